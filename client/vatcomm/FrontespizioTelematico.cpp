/*
 * Holds the building blocks of the windows that write a telematic file, as free functions that
 * keep no state. A window passes a parent, gets back widgets that the parent owns under Qt's
 * rules, and keeps bare pointers to them. Those same pointers later come back in the lists given
 * to AbilitaCampi and CampiPerTipoSoggetto, and in the field given to Fuoco. The save dialog is
 * handed out as a closure, so a window can store it and run it when the file is asked for.
 */
#include "client/vatcomm/FrontespizioTelematico.h"
#include "controls/ActiveBar.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/TextBoxDate.h"
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ravo::client::frontespizio {

namespace dsp = Disposizione;
namespace mfc = modFormattazioneCampi;

QLabel* Etichetta(const char* nome, const char* testo, QWidget* padre, int left, int top) {
    return dsp::Etichetta(QString::fromUtf8(nome), QString::fromUtf8(testo), padre, left, top);
}

QLineEdit* Testo(const char* nome, QWidget* padre, int left, int top, int width, int max) {
    return dsp::Testo(QString::fromUtf8(nome), padre, left, top, width, max);
}

TextBoxDate* Data(const char* nome, QWidget* padre, int left, int top) {
    // The parent deletes the field, so the caller must not. 1500 by 315 twips make 100 by 21
    // pixels at 96 dpi.
    auto* d = new TextBoxDate(padre);
    d->setObjectName(QString::fromUtf8(nome));
    dsp::Posiziona(d, left, top, 1500, 315);
    return d;
}

void Sesso(const char* nomeM, const char* nomeF, QWidget* padre, int left, int top, QRadioButton*& m,
           QRadioButton*& f) {
    // Qt makes radio buttons with the same parent exclude each other, which is what lets "M" and
    // "F" work as a pair. A second pair in the same parent would join the same group.
    m = new QRadioButton(QStringLiteral("M"), padre);
    m->setObjectName(QString::fromUtf8(nomeM));
    dsp::Posiziona(m, left, top, 600, 315);
    f = new QRadioButton(QStringLiteral("F"), padre);
    f->setObjectName(QString::fromUtf8(nomeF));
    // "M" ends at left + 600, so a step of 720 leaves 120 twips between the two: with left 1560,
    // "F" starts at 2280.
    dsp::Posiziona(f, left + 720, top, 600, 315);
}

void StrumentiStampaEFile(ActiveBarBand* banda, const QString& stampa, const QString& file, const QString& chiudi) {
    // The caption comes in by value, so the removal edits a copy: "&Chiudi" stays the caption and
    // "Chiudi" becomes the tooltip.
    const auto senzaAcceleratore = [](QString c) { return c.remove(QLatin1Char('&')); };
    banda->addTool(QStringLiteral("mnuStampa"), stampa, senzaAcceleratore(stampa));
    banda->addTool(QStringLiteral("mnuElabora"), file, senzaAcceleratore(file));
    banda->addTool(QStringLiteral("mnuChiudi"), chiudi, senzaAcceleratore(chiudi))
        ->setDescription(QStringLiteral("Chiude il form"));
}

std::function<QString(const QString&, const QString&)> DialogoFileTelematico(QWidget* padre,
                                                                           const QString& estensione) {
    // The extension is copied into the closure, since the reference would dangle once this
    // function returns. padre is kept as a bare pointer, so the closure must not outlive that
    // window.
    return [padre, estensione](const QString& cartella, const QString& proposto) {
        const QString testo = QStringLiteral("File di testo (*.") + estensione + QLatin1Char(')');
        // Qt preselects the filter whose text equals this string, so it must match its entry in
        // the list below exactly. The filter the user ends on is written here and dropped.
        QString filtro = testo;
        return QFileDialog::getSaveFileName(padre, QStringLiteral("Nome da attribuire al file telematico da generare"),
                                            cartella + QLatin1Char('/') + proposto,
                                            QStringLiteral("Tutti Files (*.*);;") + testo, &filtro);
    };
}

void AbilitaCampi(const std::vector<QWidget*>& campi, bool abilita) {
    for (QWidget* c : campi) {
        if (abilita) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c, false);
    }
}

void CampiPerTipoSoggetto(int indice, const std::vector<QWidget*>& pf, const std::vector<QWidget*>& pnf) {
    // A list without a choice has index -1 and ends here, so neither group changes.
    if (indice != 0 && indice != 1) return;
    AbilitaCampi(pf, indice == 0);
    AbilitaCampi(pnf, indice == 1);
}

void CaricheDichiarante(QComboBox* lista, int ultimoCodice) {
    // A code's position is its value: the lists show no separate key, so entries must stay in code
    // order without gaps.
    static const char* const cariche[16] = {
        "   - Non specificato",
        "1  - Rappresentante legale, negoziale, socio amministratore",
        "2  - Rappresentante di minore, inabilitato, interdetto",
        "3  - Curatore fallimentare",
        "4  - Commissario liquidatore",
        "5  - Custode giudiziario",
        "6  - Rappresentante fiscale di soggetto non residente",
        "7  - Erede",
        "8  - Liquidatore (liquidazione volontaria)",
        "9  - Soggetto tenuto a presentare la dichi.IVA per c/to sogg.estinto",
        "10 - Rappresentante fiscale di sogg. non resid. art 44 comma 3",
        "11 - Soggetto esercente attività tutoria del minore o interdetto",
        "12 - Liquidatore (liquidazione volontaria di ditta individuale",
        "13 - Amministratore di condominio",
        "14 - Sogg. che sottoscrive la dich. per conto di una pubbl.amministraz.",
        "15 - Commissario liquidatore di una pubblica amministrazione"};
    // The bound is inclusive: 12 adds 13 entries, 15 adds all 16, and a larger value stops at the
    // table's end. Entries are appended, so a second call on the same list would repeat them.
    for (int i = 0; i <= ultimoCodice && i < 16; ++i) lista->addItem(QString::fromUtf8(cariche[i]));
}

void Fuoco(FormEvents* eventi, QWidget* campo) {
    if (qobject_cast<QComboBox*>(campo)) eventi->FocusDaCodice(campo);
    else mfc::ImpostaFocus(campo);
}

} // namespace ravo::client::frontespizio
