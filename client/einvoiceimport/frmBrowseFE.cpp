/*
 * Lists the files of a folder in a grid and lets the user confirm one. Typing a folder or picking
 * one ends in CaricaFattureCartella, which reads the directory, unwraps signed files, reads the
 * invoice headers and fills the grid in one step. The folder last listed is kept in
 * m_cartellaElencata; the validation of the field compares against it, and Ok builds the result
 * from it, so grid and result refer to the same folder. Ok stores the path and the flag before
 * accepting the dialog, while Esci rejects it and leaves both at their initial values. Positions
 * are designed in twips and recomputed from the window's width at each resize.
 */
#include "frmBrowseFE.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "einvoice/clsImportFattureXML.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "modFattureFirmate.h"
#include "modSystemIcons.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <vector>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

// A replaceable function, so the picker can be exchanged without touching the window;
// SfogliaCartella treats an unset function like a cancelled choice.
std::function<QString(QWidget*, const QString&)> frmBrowseFE::ScegliCartella = [](QWidget* owner, const QString& iniziale) {
    return mcr::SfogliaCartelle(iniziale, owner, QStringLiteral("&Selezionare la directory con i file fatture da importare:"));
};

namespace {

// The surface as designed (twips): the frame of the folder above the grid.
constexpr int kLarghezza = 14520, kGrigliaTop = 900, kAltezza = kGrigliaTop + 4800 + 120;
// All twips; kFrameTop is relative to the surface, kCampoTop to the frame that holds the field and
// its button.
constexpr int kFrameTop = 60, kFrameAltezza = 735, kCampoTop = 300, kPulsante = 375;

// Takes twips and applies pixels; the coordinates are relative to the parent of the control, so a
// child of the frame is placed inside the frame.
void Posiziona(QWidget* c, int left, int top, int width, int height) {
    c->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    c->resize(mrc::TwipInPixel(width), mrc::TwipInPixel(height));
}

// The seller or the buyer as the grid shows it: the name of a firm, else the
// surname, a blank and the first name.
QString Soggetto(const QString& denominazione, const QString& cognome, const QString& nome) {
    // A firm's name wins even when surname and first name are present. With all three empty the
    // result is one blank, not an empty text.
    return denominazione.isEmpty() ? cognome + QLatin1Char(' ') + nome : denominazione;
}

// The document date as written in the invoice ("yyyy-mm-dd") shown "dd/mm/yyyy";
// a text that is no such date as it is.
QString DataDocumento(const QString& testo) {
    // Ten characters are exactly "yyyy-MM-dd", so a time zone after the date is cut:
    // "2024-03-15+01:00" is read as "2024-03-15" and shown "15/03/2024".
    const QDate d = QDate::fromString(testo.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : testo;
}

} // namespace

// Builds everything in code: helpers, surface, toolbar, controls, then the handlers. The handlers
// come after the controls they capture, and the grid's columns and the window's size come last
// because they need the finished controls.
frmBrowseFE::frmBrowseFE(QWidget* parent)
    : QDialog(parent), objImport(std::make_unique<clsImportFattureXML>()),
      objRiferimentiStandard(std::make_unique<clsRiferimentiStandard>()) {
    setObjectName(QStringLiteral("frmBrowseFE"));
    setWindowTitle(QStringLiteral("Selezione fattura elettronica cartella"));
    setModal(true);
    // The import object and the settings object work on the same company connection, which must be
    // active before the window is created.
    objImport->cn = objRiferimentiStandard->cn = mrc::ConnessioneAziendaAttiva();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_superficie = new QWidget(this);
    m_superficie->setObjectName(QStringLiteral("superficie"));
    lay->addWidget(m_superficie, 1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel();
    lay->addWidget(stbStato);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&OK"), QStringLiteral("OK"));
    b->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("&Annulla"), QStringLiteral("Annulla"));
    b->addTool(QStringLiteral("mnuApriCartella"), QStringLiteral("Apri cartella"), QStringLiteral("Apri cartella"));
    acbControlli->attach(static_cast<QWidget*>(this));

    fraCartella = new GroupBox(m_superficie);
    fraCartella->setObjectName(QStringLiteral("fraCartella"));
    fraCartella->SetCaption(QStringLiteral("Cartella"));
    txtCartella = new QLineEdit(fraCartella);
    txtCartella->setObjectName(QStringLiteral("txtCartella"));
    cmdSfogliaCartella = new QPushButton(fraCartella);
    cmdSfogliaCartella->setObjectName(QStringLiteral("cmdSfogliaCartella"));
    cmdSfogliaCartella->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdSfogliaCartella->setToolTip(QStringLiteral("Sfoglia"));
    // Enter is not the button's: it has no effect of its own in this window.
    cmdSfogliaCartella->setAutoDefault(false);
    vsGriglia = new FlexGrid(m_superficie);
    vsGriglia->setObjectName(QStringLiteral("vsGriglia"));
    vsGriglia->setToolTip(QStringLiteral("Click sull'intestazione della colonna per eseguirne ordinamento crescente/decrescente."));
    Posiziona(fraCartella, 120, kFrameTop, kLarghezza - 360, kFrameAltezza);
    Posiziona(txtCartella, 120, kCampoTop, kLarghezza - 360 - 700, 315);
    Posiziona(cmdSfogliaCartella, kLarghezza - 360 - kPulsante - 100, kCampoTop, kPulsante, 315);
    Posiziona(vsGriglia, 120, kGrigliaTop, kLarghezza - 360, kAltezza - kGrigliaTop - 120);
    m_superficie->resize(mrc::TwipInPixel(kLarghezza), mrc::TwipInPixel(kAltezza));
    setTabOrder(txtCartella, cmdSfogliaCartella);
    setTabOrder(cmdSfogliaCartella, vsGriglia);

    m_eventi = FormEvents::install(this);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        const QString& nome = t->Name();
        if (nome == QLatin1String("mnuOk")) {
            // The field in use is validated first, so a folder typed but not yet left is listed
            // before Ok looks at the current row; a refused validation stops the confirmation.
            if (m_eventi->ValidateActiveControl()) Ok();
        } else if (nome == QLatin1String("mnuAnnulla")) {
            Esci();
        } else if (nome == QLatin1String("mnuApriCartella")) {
            mcr::ApriDocumento(this, txtCartella->text());
        }
    });
    m_eventi->onFormKeyPress([this](int& k) {
        if (k == 27) {
            // Zero consumes the key, so Esc closes through Esci and is not handled a second time.
            k = 0;
            Esci();
        } else if (k == 13) {
            k = 0;
        }
    });
    // A folder typed in the field is listed when the field is left, as one chosen by the picker.
    m_eventi->onValidate(txtCartella, [this](bool&) {
        // The comparison spares a second reading of the same folder, which would also repeat the
        // warnings about its unreadable files. After a choice with the picker the two texts are
        // already equal.
        if (txtCartella->text() != m_cartellaElencata) CaricaFattureCartella(txtCartella->text());
    });
    connect(cmdSfogliaCartella, &QPushButton::clicked, this, [this] { SfogliaCartella(); });
    // A double click takes the same way as the toolbar, so the row check in Ok covers the heading
    // too.
    connect(vsGriglia, &FlexGrid::GridDblClick, this, [this] { Ok(); });

    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);
    Init_Griglie();
    stbStato->MsgBar(QString(), 0);

    // The default size: the designed surface under the toolbar, above the status bar.
    int altezza = m_superficie->height() + stbStato->sizeHint().height();
    for (ActiveBarBand* banda : acbControlli->Bands())
        if (banda->Type() == BandType::Toolbar) altezza += banda->widget()->sizeHint().height();
    resize(m_superficie->width(), altezza);
}

// Defined here, where the import and settings classes are complete; in the header they are just
// declared, and a unique_ptr cannot delete an incomplete type.
frmBrowseFE::~frmBrowseFE() = default;

void frmBrowseFE::Init_Griglie() {
    struct Definizione {
        const char* titolo;
        int larghezza;
        int allineamento;
    };
    // The order must follow the enum Colonna, since the index of an entry is the column it
    // describes. A new column needs its place in the enum, here and in the cells built by
    // CaricaFattureCartella.
    const Definizione colonne[kColonne] = {
        {"Nome file", 2700, FlexGrid::flexAlignLeftCenter},   {"Ultima modifica", 1300, FlexGrid::flexAlignCenterCenter},
        {"Numero doc.", 1500, FlexGrid::flexAlignCenterCenter}, {"Data doc.", 1200, FlexGrid::flexAlignCenterCenter},
        {"Cedente", 3000, FlexGrid::flexAlignLeftCenter},     {"Cessionario", 3000, FlexGrid::flexAlignLeftCenter},
        {"Importo doc.", 1100, FlexGrid::flexAlignRightCenter}};
    QFont f(QStringLiteral("Liberation Sans Narrow"), 8);
    f.setBold(false);
    vsGriglia->setFont(f);
    vsGriglia->setSelectionModeSetting(FlexGrid::flexSelectionByRow);
    vsGriglia->setFixedRows(1);
    vsGriglia->setCols(kColonne);
    vsGriglia->setRows(1);
    for (int c = 0; c < kColonne; ++c) {
        vsGriglia->setTextMatrix(0, c, QString::fromUtf8(colonne[c].titolo));
        vsGriglia->setColWidth(c, colonne[c].larghezza);
        vsGriglia->setColAlignment(c, colonne[c].allineamento);
        vsGriglia->setColDataType(c, FlexGrid::flexDTString);
    }
    // These calls come after the loop, which has typed the columns as text. As dates, 02/01/2024
    // sorts before 01/02/2024; as texts the order would be the opposite.
    vsGriglia->setColDataType(colModifica, FlexGrid::flexDTDate);
    vsGriglia->setColDataType(colData, FlexGrid::flexDTDate);
    vsGriglia->setColFormat(colImporto, QStringLiteral("###,###,##0.00"));
}

// Fills the field without listing anything: the grid stays as it is until CaricaFattureCartella is
// called or the field is validated.
void frmBrowseFE::SetDirectoryIniziale(const QString& directoryIniziale) { txtCartella->setText(directoryIniziale); }

void frmBrowseFE::CaricaFattureCartella(const QString& nomeCartella) {
    modFattureFirmate::CartellaLavoro(QStringLiteral("Temp"));
    // The old rows go before the folder is tested, so a missing folder leaves the heading alone.
    // The name is recorded even then, and leaving the field again does not repeat the attempt.
    vsGriglia->setRows(1);
    m_cartellaElencata = nomeCartella;
    if (!mcr::EsisteCartella(Variant(nomeCartella))) return;
    Clessidra clessidra;
    // Every name is taken before the first file is read: an unwrapped copy never joins the list.
    const QFileInfoList files = QDir(nomeCartella).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Rows and icons are gathered side by side and reach the grid after the last file, so the grid
    // is not touched while warnings are on screen.
    std::vector<QStringList> righe;
    std::vector<QIcon> icone;
    righe.reserve(size_t(files.size()));
    icone.reserve(size_t(files.size()));
    for (const QFileInfo& file : files) {
        const QString percorso = file.filePath();
        // Lower case makes "FATTURA.P7M" and "fattura.p7m" follow the same branch.
        const QString estensione = mcr::EstensioneFile(Variant(percorso)).toLower();
        // Stays empty for a file that is neither signed nor XML, and for a signed one that could
        // not be unwrapped; such a file is still listed, without invoice data.
        QString daLeggere;
        if (estensione == QLatin1String("p7m")) {
            const QString estratto = modFattureFirmate::PercorsoEstratto(percorso);
            bool estrattoOk = false;
            // An exception counts as a failed extraction, so one bad file does not end the listing
            // of the others.
            try {
                estrattoOk = modFattureFirmate::EstraiFatturaFirmata(*objImport, *objRiferimentiStandard, percorso, estratto,
                                                                     nullptr);
            } catch (const std::exception&) {
                // The settings of the exchange client unreadable: a file that is not unwrapped.
            }
            if (estrattoOk) {
                daLeggere = estratto;
            } else {
                Beep();
                MsgBox(modFattureFirmate::MessaggioEstrazioneFallita(percorso, estratto),
                       vbExclamation, windowTitle());
            }
        } else if (estensione == QLatin1String("xml")) {
            daLeggere = percorso;
        }
        // Name and last change always of the listed file, never of an unwrapped copy.
        QStringList celle = {file.fileName(), file.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm"))};
        // Without a readable invoice the row keeps two cells, and the remaining columns stay
        // blank.
        if (!daLeggere.isEmpty()) {
            const QString leggibile = modFattureFirmate::CopiaLeggibile(daLeggere);
            TestataFE t;
            QString motivo;
            // Both conditions are needed: a file that is no invoice and gives no reason is listed
            // without a message, so ordinary XML files do not disturb the user.
            if (objImport->LeggiTestata(leggibile, t, &motivo) == clsImportFattureXML::TipoFE::Nessuno &&
                !motivo.isEmpty()) {
                // Named by the file listed, not by a copy read in its place.
                Beep();
                MsgBox(clsImportFattureXML::TestoNonCaricato(percorso, motivo), vbExclamation, windowTitle());
            }
            // Removes a temporary copy alone. When no copy was needed both paths are the same, and
            // without this test the listed file itself would be deleted.
            if (leggibile != daLeggere) QFile::remove(leggibile);
            // The cells are appended in the order of Colonna from colNumero to colImporto.
            celle << t.numeroDocumento << DataDocumento(t.dataDocumento)
                  << Soggetto(t.denominazioneCedente, t.cognomeCedente, t.nomeCedente)
                  << Soggetto(t.DenominazioneCessionario, t.CognomeCessionario, t.NomeCessionario)
                  << mcr::FormattaImporto(Variant(t.importoTotaleDocumento));
        }
        righe.push_back(std::move(celle));
        // An icon is stored even when it is null, so that icone[i] always belongs to righe[i].
        QIcon icona;
        modSystemIcons::GetFileIcon(icona, percorso);
        icone.push_back(icona);
    }
    vsGriglia->AppendRows(righe);
    // Row 0 is the heading, so icone[0] goes to row 1. The pictures are set right after the rows
    // are appended, while the grid still has the order of the list.
    for (size_t i = 0; i < icone.size(); ++i)
        if (!icone[i].isNull()) vsGriglia->setCellPicture(int(i) + 1, colNome, icone[i]);
}

// Leaves the window open when no file row is current; row 0 is the heading and does not count as a
// choice.
void frmBrowseFE::Ok() {
    const int riga = vsGriglia->Row();
    if (riga <= 0 || riga >= vsGriglia->Rows()) {
        Beep();
        MsgBox(QStringLiteral("Selezionare il file da importare"), vbInformation, windowTitle());
        return;
    }
    // The listed folder is used rather than the text of the field, which may have changed since.
    // The slash is added just when absent: "/dati/fe" and "/dati/fe/" both give "/dati/fe/a.xml".
    QString cartella = m_cartellaElencata;
    if (!cartella.endsWith(QLatin1Char('/'))) cartella += QLatin1Char('/');
    nomeFileSelezionato = cartella + vsGriglia->TextMatrix(riga, colNome);
    premutoOk = true;
    accept();
}

void frmBrowseFE::Esci() { reject(); }

void frmBrowseFE::SfogliaCartella() {
    QString cartella = txtCartella->text();
    try {
        // The folder in the field is created first so that the picker can start in it.
        mcr::CreaCartella(cartella);
    } catch (const std::exception&) {
        // A folder that cannot be made: the picker starts where it can.
    }
    const QString scelta = ScegliCartella ? ScegliCartella(this, cartella) : QString();
    if (scelta.isEmpty()) return;
    // The listing records this same text in m_cartellaElencata, so the validation of the field
    // finds nothing to do.
    txtCartella->setText(scelta);
    CaricaFattureCartella(scelta);
}

void frmBrowseFE::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window may be shown more than once, for instance after being hidden; it is centred and the
    // grid focused the first time alone, so a later position or focus is kept.
    if (m_mostrata) return;
    m_mostrata = true;
    mfc::CentraForm(this);
    vsGriglia->setFocus();
}

void frmBrowseFE::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Dimensiona();
}

// The frame, its field and button and the grid follow the window's width; the
// grid takes the height down to the status bar. A size too small for a control
// (a minimised window) leaves that control as it is.
void frmBrowseFE::Dimensiona() {
    // Works in twips with the margins of the constructor, so both give the same layout at the
    // designed width.
    const int larghezza = mrc::PixelInTwip(width());
    const int frame = larghezza - 360;
    if (frame > 0) {
        fraCartella->resize(mrc::TwipInPixel(frame), fraCartella->height());
        vsGriglia->resize(mrc::TwipInPixel(frame), vsGriglia->height());
    }
    // At the designed width the frame is 14160: the field runs from 120 to 13580 and a button of
    // 375 starts at 13685, which leaves 105 between them. Changing 700 or 100 alone could make
    // them overlap.
    if (frame - 700 > 0) txtCartella->resize(mrc::TwipInPixel(frame - 700), txtCartella->height());
    const int sinistra = frame - mrc::PixelInTwip(cmdSfogliaCartella->width()) - 100;
    if (sinistra > 0) cmdSfogliaCartella->move(mrc::TwipInPixel(sinistra), cmdSfogliaCartella->y());
    // This part is in pixels, as the heights come from the widgets; the surface ends where the
    // status bar begins.
    const int altezza = m_superficie->height() - vsGriglia->y() - mrc::TwipInPixel(120);
    if (altezza > 0) vsGriglia->resize(vsGriglia->width(), altezza);
}

} // namespace ravo::client
