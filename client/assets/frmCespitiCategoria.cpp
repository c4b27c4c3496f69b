// The row editor of the fixed-asset categories.
#include "client/assets/frmCespitiCategoria.h"
#include "assets/clsCespitiCategorie.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/MainFrame.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "journal/clsPianoConti.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "registry/Anagrafica.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
using Disposizione::Riquadro;

namespace {

// Reads a field without surrounding spaces; used for the mandatory text, the lookups and the grid
// row.
QString testo(const QLineEdit* e) { return e->text().trimmed(); }

// A percentage as the grid and the field show it: two decimals, thousands grouped.
QString Percentuale(const Variant& v) {
    // CaricaRecord and Salva_Record both format through here, so the percentages in the grid row
    // look the same as those in the fields.
    return vb::Format(Variant(mcr::ConvertiInDouble(v)), QStringLiteral("###,###,###,###,##0.00"));
}

// Indexed like txtSottoconto: 0 ordinary cost, 1 ordinary fund, 2 anticipated cost, 3 anticipated
// fund. The labels, the column names in CaricaRecord and the arguments of SalvaRecord follow the
// same order, so a change to one must be made in all of them.
const char* const kHintSottoconto[] = {
    " Sottoconto di costo per l'ammortamento ordinario (Premere F4 per la lista dei codici) (Premere F3 per "
    "inserire un nuovo codice)",
    " Sottoconto del fondo per l'ammortamento ordinario (Premere F4 per la lista dei codici) (Premere F3 per "
    "inserire un nuovo codice)",
    " Sottoconto di costo per l'ammortamento anticipato (Premere F4 per la lista dei codici) (Premere F3 per "
    "inserire un nuovo codice)",
    " Sottoconto del fondo per l'ammortamento anticipato (Premere F4 per la lista dei codici) (Premere F3 per "
    "inserire un nuovo codice)",
};

} // namespace

// Builds the three frames first, then registers the fields with the base form and attaches the
// handlers, which need the widgets to exist.
frmCespitiCategoria::frmCespitiCategoria(QWidget* parent)
    : FormRigaCespiti(QStringLiteral("frmCespitiCategoria"), QStringLiteral("Categoria cespiti"), parent),
      m_categorie(std::make_unique<clsCespitiCategorie>()), m_piano(std::make_unique<clsPianoConti>()) {
    m_categorie->cn = Connessione();
    m_piano->cn = Connessione();
    QWidget* s = superficie();

    fraChiave = Riquadro(QStringLiteral("fraChiave"), QString(), s, 120, 60, 8295, 1155);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice"), fraChiave, 120, 240);
    lblCod->setCursor(Qt::PointingHandCursor);
    txtCodice = CampoTesto(QStringLiteral("txtCodice"), fraChiave, 10, 1440, 180, 1455);
    lblDes = Etichetta(QStringLiteral("lblDes"), QStringLiteral("Descrizione"), fraChiave, 120, 660);
    txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), fraChiave, 100, 1440, 600, 6615);

    fraPercentuali = Riquadro(QStringLiteral("fraPercentuali"),
                              QStringLiteral("Natura dei beni e percentuali di ammortamento"), s, 120, 1320, 8295, 2295);
    lblNatura = Etichetta(QStringLiteral("lblNatura"), QStringLiteral("Natura"), fraPercentuali, 120, 360);
    cmbNatura = new QComboBox(fraPercentuali);
    cmbNatura->setObjectName(QStringLiteral("cmbNatura"));
    cmbNatura->setEditable(false);
    Posiziona(cmbNatura, 3840, 300, 1935, 315);
    struct Perc { QLineEdit** campo; const char* nome; const char* etichetta; const char* caption; };
    // Each entry holds the address of a member pointer, so the loop below can create the field and
    // store it in the right member. The order is that of percentuali(), which the hints further
    // down are matched against by index.
    const Perc perc[] = {
        {&txtPercAmmOrdFisc, "txtPercAmmOrdFisc", "lblPercAmmOrdFisc", "% Ammortam. ordinario fiscale"},
        {&txtPercAmmAntFisc, "txtPercAmmAntFisc", "lblPercAmmAntFisc", "% Ammortam. anticipato fiscale"},
        {&txtPercAmmOrdCiv, "txtPercAmmOrdCiv", "lblPercAmmOrdCiv", "% Ammortam. ordinario civilistico"},
        {&txtPercAmmAntCiv, "txtPercAmmAntCiv", "lblPercAmmAntCiv", "% Ammortam. anticipato civilistico"},
    };
    for (int i = 0; i < 4; ++i) {
        // Rows are 380 apart: 720, 1100, 1480 and 1860.
        const int top = 720 + i * 380;
        Etichetta(QString::fromLatin1(perc[i].etichetta), QString::fromUtf8(perc[i].caption), fraPercentuali, 120, top + 60);
        QLineEdit* e = CampoTesto(QString::fromLatin1(perc[i].nome), fraPercentuali, 6, 3840, top, 1095);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *perc[i].campo = e;
    }

    fraSottoconti = Riquadro(QStringLiteral("fraSottoconti"),
                             QStringLiteral("Sottoconti da utilizzare per la generazione delle scritture contabili"), s,
                             120, 3720, 8295, 1935);
    const char* const etichette[] = {"S/Conto costo per ammortam. ordinario", "S/Conto fondo per ammortam. ordinario",
                                     "S/Conto costo per ammortam. anticipato", "S/Conto fondo per ammortam. anticipato"};
    for (int i = 0; i < 4; ++i) {
        // Same spacing as the percentages, starting at 360: 360, 740, 1120 and 1500.
        const int top = 360 + i * 380;
        lblSottoconto[size_t(i)] = Etichetta(QStringLiteral("lblSottoconto(%1)").arg(i), QString::fromUtf8(etichette[i]),
                                             fraSottoconti, 120, top + 60);
        // The hand cursor shows that the label can be clicked; the click opens the account list,
        // as F4 does in the field.
        lblSottoconto[size_t(i)]->setCursor(Qt::PointingHandCursor);
        txtSottoconto[size_t(i)] = CampoTesto(QStringLiteral("txtSottoconto(%1)").arg(i), fraSottoconti, 7, 3840, top, 1095);
        txtDesSottoconto[size_t(i)] =
            CampoTesto(QStringLiteral("txtDesSottoconto(%1)").arg(i), fraSottoconti, 100, 5000, top, 3135);
        // Read-only by design: the modes keep it so.
        txtDesSottoconto[size_t(i)]->setEnabled(false);
    }
    DimensioneSuperficie(8535, 5760);
    // The sizes are in twips and are converted, as resize works in pixels.
    resize(mrc::TwipInPixel(8700), mrc::TwipInPixel(6900));

    ImpostaBarra();
    Inizializza(txtCodice, txtDescrizione, lblCod,
                QStringLiteral(" Digitare il codice categoria cespite da inserire o da visualizzare.(F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione della categoria di cespiti"));
    FormEvents* ev = eventi();
    ev->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });

    CampoDati(cmbNatura, QStringLiteral(" Indicare la natura dei beni"), false);
    const char* const hintPerc[] = {" Indicare la percentuale per l'ammortamento ordinario fiscale",
                                    " Indicare la percentuale per l'ammortamento anticipato fiscale",
                                    " Indicare la percentuale per l'ammortamento ordinario civilistico",
                                    " Indicare la percentuale per l'ammortamento anticipato civilistico"};
    // Taken after the fields are created: percentuali() copies the pointers, and an earlier call
    // would return null ones.
    const auto campi = percentuali();
    for (int i = 0; i < 4; ++i) {
        QLineEdit* p = campi[size_t(i)];
        const QString hint = QString::fromUtf8(hintPerc[i]);
        // Registered with an empty hint because the focus handler that follows shows the hint
        // itself and highlights the content.
        CampoDati(p, QString(), false);
        ev->onGotFocus(p, [this, p, hint] {
            MsgBar(hint);
            mfc::EvidenziaCampo(p);
        });
        // The four handlers split the work: the two key handlers filter what is typed, validation
        // can refuse the value through Cancel, and losing the focus deals with the text left in
        // the field.
        ev->onKeyDown(p, [p](int& k, int) { mfc::KeyDownDecimale(p, k); });
        ev->onKeyPress(p, [p](int& k) { mfc::KeyPressDecimale(p, k); });
        ev->onValidate(p, [p](bool& Cancel) { mfc::ValidatePercentuale(p, Cancel); });
        ev->onLostFocus(p, [p] { mfc::LostFocusPercentuale(p); });
    }
    for (int i = 0; i < 4; ++i) {
        QLineEdit* e = txtSottoconto[size_t(i)];
        CampoDati(e, QString::fromUtf8(kHintSottoconto[i]));
        ev->onKeyDown(e, [this, i](int& KeyCode, int Shift) {
            // Any modifier, not just Shift, leaves the key alone.
            if (Shift != 0) return;
            if (KeyCode == vbkey::vbKeyF4) {
                // The key is zeroed before the list opens, so it is not handled again as a plain
                // F4.
                KeyCode = 0;
                sottocontoF4(i);
            } else if (KeyCode == vbkey::vbKeyF3) {
                KeyCode = 0;
                // Without a main frame F3 is still used up but opens nothing.
                if (MainFrame* m = mainFrame()) m->Esegui_Comando_Form(QStringLiteral("mnuPianoDeiConti"));
            }
        });
        ev->onClick(lblSottoconto[size_t(i)], [this, i] {
            // A label can be clicked even when its field is disabled, so the state is checked here
            // to keep the list from changing a locked field.
            if (txtSottoconto[size_t(i)]->isEnabled()) sottocontoF4(i);
        });
        ev->onValidate(e, [this, i](bool& Cancel) { sottocontoValidate(i, Cancel); });
    }
    CaricaComboNatura();
    // Comes last, so that nothing done while building and filling the form counts as a change made
    // by the user.
    DatiModificati = false;
}

// Defined here because the unique_ptr members need the complete classes to destroy them.
frmCespitiCategoria::~frmCespitiCategoria() = default;

// Order: ordinary fiscal, anticipated fiscal, ordinary civil, anticipated civil. Salva_Record
// passes the values by position, so swapping two entries would store them under the wrong
// percentage.
std::array<QLineEdit*, 4> frmCespitiCategoria::percentuali() const {
    return {txtPercAmmOrdFisc, txtPercAmmAntFisc, txtPercAmmOrdCiv, txtPercAmmAntCiv};
}

// The indexes double as the stored nature: 0 material, 1 intangible. CaricaRecord and Salva_Record
// depend on this order.
void frmCespitiCategoria::CaricaComboNatura() {
    cmbNatura->clear();
    cmbNatura->addItems({QStringLiteral("Materiale"), QStringLiteral("Immateriale")});
    cmbNatura->setCurrentIndex(0);
}

// The one normalised form of the key, trimmed and upper case: " ab1 " gives "AB1". Existence
// check, saving and the row key all use it, so they refer to the same record.
QString frmCespitiCategoria::codice() const { return txtCodice->text().trimmed().toUpper(); }

// Changes the case and never refuses the key; the spaces are removed by PreparaChiave.
void frmCespitiCategoria::ValidaChiave(bool& Cancel) {
    Cancel = false;
    txtCodice->setText(txtCodice->text().toUpper());
}

void frmCespitiCategoria::PreparaChiave() { txtCodice->setText(codice()); }

Variant frmCespitiCategoria::ListaF4(const QString& t) {
    return ListeF4().F4_CespitiCategorie(Variant(t), Variant(qint32(1)));
}

// Ignores its argument and checks the code currently in the field, normalised by codice().
bool frmCespitiCategoria::EsisteCodice(const QString&) { return m_categorie->ExistCespitiCategoria(Variant(codice())); }

// Returns false with the fields untouched when the record is not located. Otherwise it fills them
// all, replacing missing values with zero or an empty text.
bool frmCespitiCategoria::CaricaRecord(const QString& cod) {
    db::Recordset rs;
    if (!m_categorie->LocalizzaRecord(rs, Variant(cod.trimmed().toUpper()), clientID(), hWnd())) return false;
    auto campo = [&rs](const char* c, const Variant& def) {
        return mcr::GetValoreCampo(rs.Fields(QString::fromLatin1(c)), def);
    };
    txtDescrizione->setText(vb::AsText(campo("DescrizioneCategoria", Variant(QString()))));
    txtPercAmmOrdFisc->setText(Percentuale(campo("PercAmmOrdFisc", Variant(0))));
    txtPercAmmAntFisc->setText(Percentuale(campo("PercAmmAntFisc", Variant(0))));
    txtPercAmmOrdCiv->setText(Percentuale(campo("PercAmmOrdCiv", Variant(0))));
    txtPercAmmAntCiv->setText(Percentuale(campo("PercAmmAntCiv", Variant(0))));
    // Any nature but 1 shows (and is saved back) as material.
    cmbNatura->setCurrentIndex(mcr::ConvertiInDouble(campo("IndNatura", Variant(0))) == 1 ? 1 : 0);
    // Same order as txtSottoconto; each name is read into the field with the same index.
    const char* const colonne[] = {"SottCostoAmmOrd", "SottFondoAmmOrd", "SottCostoAmmAnt", "SottFondoAmmAnt"};
    for (int i = 0; i < 4; ++i) {
        txtSottoconto[size_t(i)]->setText(vb::AsText(campo(colonne[i], Variant(QString()))));
        // The account's description is looked up in the chart of accounts rather than read from
        // the category. No Cancel is passed, so the lookup cannot refuse the loading of the
        // record.
        txtDesSottoconto[size_t(i)]->setText(m_piano->GetDescrizioneSottoconto(Variant(testo(txtSottoconto[size_t(i)]))));
    }
    return true;
}

// Opens the account list filtered by the current text and puts the choice in the field. Reached
// from F4, from a click on the label, and from sottocontoValidate when the text is not a number.
void frmCespitiCategoria::sottocontoF4(int n) {
    QLineEdit* e = txtSottoconto[size_t(n)];
    mrc::RipristinaCampo(e);
    Variant filtro(e->text());
    const QString scelta = ApriListaF4([&](clsF4Ravo& f4) { return f4.F4_PianoDeiConti(filtro, Variant(qint32(1))); });
    // The dots must go before validation: "12.34.567" becomes "1234567". Left in, they would count
    // as non-digits and sottocontoValidate would open the list again.
    e->setText(QString(scelta).remove(QLatin1Char('.')));
    bool Cancel = false;
    // Refreshes the description for the chosen account. Its Cancel is local and ignored, as the
    // focus goes back to the field anyway.
    sottocontoValidate(n, Cancel);
    mrc::EvidenziaCampo(e);
    mfc::ImpostaFocus(e);
}

void frmCespitiCategoria::sottocontoValidate(int n, bool& Cancel) {
    Cancel = false;
    QLineEdit* e = txtSottoconto[size_t(n)];
    // Text with anything other than digits is taken as a search, not as a code: typing "abc" opens
    // the list with that filter. Cancel stays false on this path because sottocontoF4 has already
    // validated the choice and set the focus.
    if (mfc::ContieneNonCifre(e->text().trimmed())) {
        sottocontoF4(n);
        return;
    }
    ControlloCampo controllo(e);
    txtDesSottoconto[size_t(n)]->setText(m_piano->GetDescrizioneSottoconto(Variant(testo(e)), &Cancel, &controllo));
}

// Percentages and accounts are not demanded, so a category can be saved with just its code and
// description.
bool frmCespitiCategoria::Verifica_campi_obbligatori() {
    return VerificaObbligatori({{txtCodice, QStringLiteral("Il codice Categoria e' un campo obbligatorio.")},
                                {txtDescrizione, QStringLiteral("La descrizione Categoria e' un campo obbligatorio.")}});
}

// Saves the record, then prepares the matching row for the grid. If SalvaRecord fails it returns
// false before touching StringaRigaGriglia, so the grid text never describes a row that was not
// saved.
bool frmCespitiCategoria::Salva_Record(bool& Cancel) {
    Cancel = false;
    const QString cod = codice();
    const auto campi = percentuali();
    std::array<Variant, 4> p;
    // The fields hold formatted text, so each one is converted to a number before it is stored.
    for (int i = 0; i < 4; ++i) p[size_t(i)] = Variant(mcr::ConvertiInDouble(Variant(campi[size_t(i)]->text())));
    std::array<Variant, 4> s;
    for (int i = 0; i < 4; ++i) s[size_t(i)] = Variant(txtSottoconto[size_t(i)]->text());
    if (!m_categorie->SalvaRecord(Variant(cod), Variant(testo(txtDescrizione)), p[0], p[1], p[2], p[3],
                                  Variant(qint32(cmbNatura->currentIndex() == 1 ? 1 : 0)), s[0], s[1], s[2], s[3],
                                  clientID(), hWnd(), Cancel))
        return false;
    // Eleven values joined by a bar: code, description, four percentages, nature, four accounts.
    // The grid row is split by position, so this order has to match its columns.
    QStringList riga{cod, testo(txtDescrizione)};
    for (const Variant& v : p) riga << Percentuale(v);
    riga << QString::number(cmbNatura->currentIndex() == 1 ? 1 : 0);
    for (QLineEdit* e : txtSottoconto) riga << testo(e);
    StringaRigaGriglia = riga.join(QLatin1Char('|'));
    return true;
}

// Identifies the saved row by the normalised code, the same value Salva_Record has just used as
// the key.
std::vector<FormAnagrafica::RigaRegistrata> frmCespitiCategoria::RigheSalvate() {
    return {RigaDi(QStringLiteral("CespitiCategorie"),
                   registry::Chiave().Uguale(QStringLiteral("[CespitiCategorie].[CodiceCategoria]"), Variant(codice())))};
}

// Leaves txtCodice alone: the key is not part of the data being emptied. The account descriptions
// are cleared explicitly, since emptying the account fields from code does not run their
// validation.
void frmCespitiCategoria::Azzera_Campi() {
    txtDescrizione->clear();
    for (QLineEdit* e : percentuali()) e->clear();
    for (QLineEdit* e : txtSottoconto) e->clear();
    for (QLineEdit* e : txtDesSottoconto) e->clear();
    cmbNatura->setCurrentIndex(0);
}

} // namespace ravo::client
