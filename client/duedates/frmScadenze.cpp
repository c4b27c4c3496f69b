// The due-date window: state, loading and saving; see frmScadenze.h.
#include "client/duedates/frmScadenze.h"
#include "core/ControlloIban.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "client/duedates/DisposizioneScadenze.h"
#include "duedates/clsScadenze.h"
#include "client/duedates/frmEffetto.h"
#include "fields/BarraRecord.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "core/modRavoServer.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "registry/clsSedi.h"
#include "registry/clsValute.h"
#include "telematics/clsPAContratti.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace sc = disposizioneScadenze;

namespace {

const QString kCaption = QStringLiteral("Scadenze");
// The text of a date box with no date in it. apriDocumentoDigitato compares with it to tell that
// the date is missing, and the reset and the load write it to blank a date.
const QString kMascheraVuota = QStringLiteral("__/__/____");
constexpr int kLarghezza = 9350;   // the groups and the grid: the window's 9600 twips less 250

// Null becomes an empty string and the padding around the text is cut, so callers can test with
// isEmpty().
QString Campo(db::Recordset& rs, const char* nome) {
    return vb::AsText(mcr::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), Variant(QString()))).trimmed();
}
// A null or anything else that is not a date gives an empty cell, which cmdVar_Click later skips
// when it fills the date boxes.
QString Data(db::Recordset& rs, const char* nome) {
    const Variant v = rs.Fields(QString::fromUtf8(nome)).Value();
    return vb::IsDate(v) ? vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
// Null and empty are ruled out before the conversion and count as false.
bool Flag(db::Recordset& rs, const char* nome) {
    const Variant v = rs.Fields(QString::fromUtf8(nome)).Value();
    return !v.isNull() && !v.isEmpty() && vb::CBool(v);
}
// The grid keeps its flags as this text. StopScadenzaBloccata, cmdVar_Click and Salva_Record
// compare with exactly "x", so any other mark would be read, and stored, as false.
QString X(bool b) { return b ? QStringLiteral("x") : QString(); }
// An amount cell: the account currency's decimals; the grid's column format shows the currency's.
QString Importo(db::Recordset& rs, const char* nome) {
    // A null amount is shown as a formatted zero, so the totals and the save find a number in the
    // cell.
    const Variant v = rs.Fields(QString::fromUtf8(nome)).Value();
    return mcr::FormattaImporto(v.isNull() ? Variant(Currency()) : v);
}

QPushButton* Pulsante(const char* nome, QStyle::StandardPixmap figura, const QString& testo, QWidget* padre) {
    auto* b = new QPushButton(padre);
    b->setObjectName(QString::fromLatin1(nome));
    if (testo.isEmpty()) b->setIcon(QApplication::style()->standardIcon(figura));
    else b->setText(testo);
    return b;
}

// One entry per grid column, taken by position in Init_Griglie.
struct ColonnaGriglia {
    const char* caption;
    int larghezza;   // 0: the grid's default
    int allineamento;
    bool visibile;
};
// The position is the column number: entry c describes column c, and CelleScadenza returns its 21
// cells in the same order. A column added or moved has to change here, there and in the col
// constants together. The hidden columns are not spare: Salva_Record deletes the stored rows and
// writes them again from the grid, so the note, the payment date or the stamp amount would be lost
// without their cells.
const ColonnaGriglia kGriglia[] = {
    {"Tipo pagamento", 1200, FlexGrid::flexAlignLeftCenter, true},
    {"Data scadenza", 1000, FlexGrid::flexAlignCenterCenter, true},
    {"Imp. da pagare in val.", 1500, FlexGrid::flexAlignRightCenter, true},
    {"Imp. pagato in val.", 1500, FlexGrid::flexAlignRightCenter, true},
    {"Distinta", 650, FlexGrid::flexAlignCenterCenter, true},
    {"Emesso", 650, FlexGrid::flexAlignCenterCenter, true},
    {"Sospeso", 650, FlexGrid::flexAlignCenterCenter, true},
    {"Da insol.", 650, FlexGrid::flexAlignCenterCenter, true},
    {"Unific.", 650, FlexGrid::flexAlignCenterCenter, true},
    {"Descrizione", 2000, FlexGrid::flexAlignLeftCenter, false},
    {"Numero Progressivo", 1400, FlexGrid::flexAlignLeftCenter, false},
    {"Data Pagamento", 1500, FlexGrid::flexAlignLeftCenter, false},
    {"Note", 1500, FlexGrid::flexAlignLeftCenter, false},
    {"Importo Bollo", 1500, FlexGrid::flexAlignLeftCenter, false},
    {"Conto corrente", 1500, FlexGrid::flexAlignLeftCenter, false},
    {"Tipo presentazione", 1000, FlexGrid::flexAlignLeftCenter, false},
    {"Codice Banca presentazione", 1000, FlexGrid::flexAlignLeftCenter, false},
    {"Codice Agenzia presentazione", 1500, FlexGrid::flexAlignLeftCenter, false},
    {"Data presentazione", 1000, FlexGrid::flexAlignLeftCenter, false},
    {"Contabil.", 650, FlexGrid::flexAlignCenterCenter, true},
    {"Num.Eff.Insoluto", 0, FlexGrid::flexAlignLeftCenter, false},
};

// The 21 cells of a stored due date.
QStringList CelleScadenza(db::Recordset& rs) {
    QString tipo = Campo(rs, "Tipo di Effetto");
    // Padding keeps the type in the first two characters of the cell. A one-letter type "B"
    // becomes "B " followed by a space and the description, so left(2) finds it in cmdVar_Click
    // and in Salva_Record, which trims it back to "B".
    tipo = tipo.left(2).leftJustified(2, QLatin1Char(' '));
    QString unificata;
    const Variant u = rs.Fields(QStringLiteral("Flag Unificata")).Value();
    // 1 is shown as "x", 2 as "A" and 0 or null as blank. Salva_Record and cmdVar_Click turn the
    // letters back into the same numbers, so the three places must agree.
    const qint32 n = u.isNull() || u.isEmpty() ? 0 : mcr::ConvertiInLong(u);
    if (n == 1) unificata = QStringLiteral("x");
    else if (n == 2) unificata = QStringLiteral("A");
    const Variant insoluto = rs.Fields(QStringLiteral("Numero effetto insoluto")).Value();
    // The list is positional and follows kGriglia. A value left out would shift the ones after it
    // into the wrong columns.
    return {tipo + QLatin1Char(' ') + clsScadenze::GetDesTipoPagamento(Variant(tipo.trimmed())),
            Data(rs, "Data Scadenza"),
            Importo(rs, "Importo Scadenza"),
            Importo(rs, "Importo Pagato"),
            X(Flag(rs, "Distinta")),
            X(Flag(rs, "Emesso")),
            X(Flag(rs, "Sospeso")),
            X(Flag(rs, "Insoluto")),
            unificata,
            Campo(rs, "Descrizione"),
            Campo(rs, "Numero Progressivo"),
            Data(rs, "Data pagamento"),
            Campo(rs, "Note"),
            Importo(rs, "Importo Bollo"),
            Campo(rs, "Conto Corrente"),
            Campo(rs, "Tipo presentazione"),
            Campo(rs, "Codice Banca presentazione"),
            Campo(rs, "Codice Agenzia presentazione"),
            Data(rs, "Data presentazione"),
            X(Flag(rs, "Contabilizzato")),
            insoluto.isNull() || insoluto.isEmpty() ? QString() : vb::AsText(insoluto)};
}

} // namespace

// The way the due-date dialog is run, kept in a replaceable function. cmdIns_Click and
// cmdVar_Click read premutoOk as soon as it returns, so a replacement must also come back only
// after the dialog has its answer, as the modal exec() does.
std::function<void(frmEffetto&)> frmScadenze::MostraEffetto = [](frmEffetto& f) { f.exec(); };

// Builds the window in an order that later steps depend on: connection, toolbar, controls, event
// handler, initial values, and then the connections to the fields. The handlers use the control
// pointers and m_eventi, so neither can be created later than collegaEventi.
frmScadenze::frmScadenze(QWidget* parent)
    : QWidget(parent), objValute(std::make_unique<clsValute>()), objScadenze(std::make_unique<clsScadenze>()),
      objClientiFornitori(std::make_unique<clsClientiFornitori>()), objSedi(std::make_unique<clsSedi>()),
      objPagamenti(std::make_unique<clsPagamenti>()), objBanche(std::make_unique<clsBanche>()),
      objNazioni(std::make_unique<clsNazioni>()), objPAContratti(std::make_unique<clsPAContratti>()) {
    setObjectName(QStringLiteral("frmScadenze"));
    setWindowTitle(kCaption);
    setProperty("Tag", QString());
    // The eight registry objects share the active company's connection, so the look-ups and the
    // saving of due dates work on the same database.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objValute->cn = objScadenze->cn = objClientiFornitori->cn = objSedi->cn = objPagamenti->cn = objBanche->cn =
        objNazioni->cn = objPAContratti->cn = cn;

    acbControlli = BarraStandardRecord(this);
    ActiveBarBand* b = acbControlli->Band(QStringLiteral("tlbStandard"));
    b->addTool(QStringLiteral("mnuCerca"), QStringLiteral("C&erca"), QStringLiteral("Cerca"))
        ->setDescription(QStringLiteral("Ricerca le scadenze di un documento"));
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("&Chiudi"), QStringLiteral("Chiudi"))
        ->setDescription(QStringLiteral("Chiude il form"));
    creaControlli();
    acbControlli->attach(static_cast<QWidget*>(this));
    // Ctrl+letter for each tool, its letter underlined (Ritorno Ctrl+T, Chiudi Ctrl+H).
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    // The tools are told apart by name. Those that replace or delete the data validate the field
    // being edited first, because choosing a tool may not make that field lose the focus and run
    // its own check.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        const QString& nome = t->Name();
        if (nome == QLatin1String("mnuChiudi")) {
            close();
        } else if (nome == QLatin1String("mnuNuovo")) {
            // Remembered before Nuovo moves the focus and may disable the field. It is highlighted
            // again only if it is still enabled afterwards.
            QWidget* attivo = m_eventi->activeControl();
            if (!m_eventi->ValidateActiveControl()) return;
            Nuovo();
            if (attivo && attivo->isEnabled()) mfc::EvidenziaControllo(attivo);
        } else if (nome == QLatin1String("mnuRitorno")) {
            Ritorno();
        } else if (nome == QLatin1String("mnuCancella") || nome == QLatin1String("mnuRipristina")) {
            QWidget* attivo = m_eventi->activeControl();
            // Deleting validates the active field first. Restoring doesn't, so a half-typed value
            // that would be refused can't block the way back.
            if (nome == QLatin1String("mnuCancella")) {
                if (!m_eventi->ValidateActiveControl()) return;
                Cancella();
            } else {
                Ripristina();
            }
            if (attivo && attivo->isEnabled() && attivo->isVisible()) mfc::EvidenziaControllo(attivo);
        } else if (nome == QLatin1String("mnuCerca")) {
            Ricerca();
        } else if (nome == QLatin1String("mnuPrecedente")) {
            Precedente();
        } else if (nome == QLatin1String("mnuSuccessivo")) {
            Successivo();
        }
    });
    // Must exist before collegaEventi, which registers its handlers on it. The toolbar handler
    // above uses it too, but not until a tool is clicked.
    m_eventi = FormEvents::install(this);
    Modificato = false;
    mfc::InizializzaControlliForm(this, 315, Variant(qint32(mrc::Decimali_importi)));
    // Runs before the handlers are connected, so filling the combo and the grid does not set them
    // off.
    Init_Controlli();
    collegaEventi();
    collegaCampi();
    MsgBar(QString());
}

// Defined here, where the registry classes held by unique_ptr are complete types, which their
// deletion needs.
frmScadenze::~frmScadenze() = default;

// Creates the controls with positions and widths in twips. Inside the two groups and the button
// and totals strips the coordinates are fixed; a vertical layout at the end stacks those blocks
// with the grid.
void frmScadenze::creaControlli() {
    auto importo = [](const char* nome, QWidget* padre, int left, int top, int width) {
        auto* v = new ValutaBox(padre);
        v->setObjectName(QString::fromLatin1(nome));
        dsp::Posiziona(v, left, top, width);
        return v;
    };
    // The fields on a surface that scrolls when the window is smaller than they need.
    const Cornice cornice = CreaCornice(this, 1, true);
    stbStato = cornice.stbStato;
    QWidget* s = cornice.superficie;
    m_superficie = s;

    Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 0, 0, kLarghezza, 1320);
    // y is the top of the current row, and each row is 400 twips below the one before. The three
    // rows of this group start at 120, 520 and 920 and fit its height of 1320. A further row needs
    // a taller group, here and in setFixedHeight below.
    int y = 120;
    sc::Etichetta("lblTipo", QStringLiteral("Tipo"), Frame1, 120, y);
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), Frame1, 1100, y, 1300);
    txtCliFor = sc::Testo("txtCliFor", Frame1, 2460, y, 900, 6);
    txtRagioneSociale = sc::Testo("txtRagioneSociale", Frame1, 3420, y, kLarghezza - 3540, 0);
    y += 400;
    txtIndirizzo = sc::Testo("txtIndirizzo", Frame1, 1100, y, 3300, 0);
    txtCap = sc::Testo("txtCap", Frame1, 4460, y, 700, 0);
    txtLocalità = sc::Testo("txtLocalità", Frame1, 5220, y, 3000, 0);
    txtProvincia = sc::Testo("txtProvincia", Frame1, 8280, y, kLarghezza - 8400, 0);
    y += 400;
    sc::Etichetta("lblDataDoc", QStringLiteral("Data doc."), Frame1, 120, y);
    txtDataDoc = sc::Data("txtDataDoc", Frame1, 1100, y);
    sc::Etichetta("lblNumeroDoc", QStringLiteral("Num. doc."), Frame1, 2800, y);
    txtNumeroDoc = sc::Testo("txtNumeroDoc", Frame1, 3800, y, 900, 6);
    txtNumeroDoc->setAlignment(Qt::AlignRight);
    sc::Etichetta("lblSerieDoc", QStringLiteral("/"), Frame1, 4760, y);
    txtSerieDoc = sc::Testo("txtSerieDoc", Frame1, 4900, y, 800, 6);
    sc::Etichetta("lblProgressivoDocumento", QStringLiteral("Progressivo"), Frame1, 6300, y);
    txtProgressivoDocumento = sc::Testo("txtProgressivoDocumento", Frame1, 7500, y, 1200, 0);

    // 60 twips below the first group. The layout set up at the end has the last word on where the
    // groups stand.
    const int top2 = 1380;
    Frame2 = dsp::Riquadro(QStringLiteral("Frame2"), QString(), s, 0, top2, kLarghezza, 3340);
    // Eight rows follow, the last starting at 120 + 7 x 400 = 2920 within the 3340 of the group.
    y = 120;
    lblValuta = sc::Etichetta("lblValuta", QStringLiteral("Valuta"), Frame2, 120, y);
    txtCodValuta = sc::Testo("txtCodValuta", Frame2, 1700, y, 500, 2);
    txtSimValuta = sc::Testo("txtSimValuta", Frame2, 2260, y, 600, 0);
    txtDesValuta = sc::Testo("txtDesValuta", Frame2, 2920, y, 2600, 0);
    sc::Etichetta("lblCambio", QStringLiteral("Cambio"), Frame2, 5700, y);
    txtCambio = new CambioBox(Frame2);
    txtCambio->setObjectName(QStringLiteral("txtCambio"));
    dsp::Posiziona(txtCambio, 6700, y, 1500);
    y += 400;
    sc::Etichetta("lblTotaleDocValuta", QStringLiteral("Tot. doc. in valuta"), Frame2, 120, y);
    txtTotaleDocValuta = importo("txtTotaleDocValuta", Frame2, 1700, y, 1600);
    lblTotaleDoc = sc::Etichetta("lblTotaleDoc", QStringLiteral("Totale doc. in"), Frame2, 3500, y);
    txtTotaleDoc = importo("txtTotaleDoc", Frame2, 4900, y, 1600);
    txtIvaDoc = importo("txtIvaDoc", Frame2, 6700, y, 1500);
    y += 400;
    sc::Etichetta("lblCodicePagamento", QStringLiteral("Pagamento"), Frame2, 120, y);
    txtCodicePagamento = sc::Testo("txtCodicePagamento", Frame2, 1700, y, 600, 3);
    txtDesPagamento = sc::Testo("txtDesPagamento", Frame2, 2360, y, kLarghezza - 2480, 0);
    y += 400;
    sc::Etichetta("lblBancadappoggio", QStringLiteral("Banca ap."), Frame2, 120, y);
    txtCodiceBanca = sc::Testo("txtCodiceBanca", Frame2, 1700, y, 800, 5);
    txtDescrizioneBanca = sc::Testo("txtDescrizioneBanca", Frame2, 2560, y, 2900, 0);
    txtCodiceAgenzia = sc::Testo("txtCodiceAgenzia", Frame2, 5520, y, 800, 5);
    txtDescrizioneAgenzia = sc::Testo("txtDescrizioneAgenzia", Frame2, 6380, y, kLarghezza - 6500, 0);
    y += 400;
    sc::Etichetta("lblNumeroCC", QStringLiteral("Numero C/C"), Frame2, 120, y);
    txtNumeroCC = sc::Testo("txtNumeroCC", Frame2, 1700, y, 2300, 20);
    sc::Etichetta("lblIban", QStringLiteral("IBAN"), Frame2, 4200, y);
    txtIban = sc::Testo("txtIban", Frame2, 4800, y, 700, 4);
    txtBban = sc::Testo("txtBban", Frame2, 5560, y, 3100, 30);
    ImpostaContinuazione(txtIban, txtBban);  // a whole IBAN fills both
    cmdCalcolaBBAN = Pulsante("cmdCalcolaBBAN", QStyle::SP_BrowserReload, QString(), Frame2);
    dsp::Posiziona(cmdCalcolaBBAN, 8720, y, 420, 315);
    cmdCalcolaBBAN->setToolTip(QStringLiteral("Calcola i codici BBAN e IBAN"));
    y += 400;
    sc::Etichetta("lblDescrizione", QStringLiteral("Descrizione"), Frame2, 120, y);
    txtDescrizione = sc::Testo("txtDescrizione", Frame2, 1700, y, 2300, 20);
    sc::Etichetta("lblRecapito", QStringLiteral("Recapito"), Frame2, 4200, y);
    txtCodRec = sc::Testo("txtCodRec", Frame2, 5100, y, 800, 6);
    txtDesRec = sc::Testo("txtDesRec", Frame2, 5960, y, kLarghezza - 6080, 0);
    y += 400;
    sc::Etichetta("lblCodContratto(0)", QStringLiteral("Contratto PA"), Frame2, 120, y);
    // The index is part of the object name, as in "txtTotali(2)", so code that looks the field up
    // by name must include the brackets.
    txtCodContratto[0] = sc::Testo("txtCodContratto(0)", Frame2, 1700, y, 3700, 35);
    y += 400;
    sc::Etichetta("lblNumReg", QStringLiteral("Num. Reg."), Frame2, 120, y);
    txtNumReg = sc::Testo("txtNumReg", Frame2, 1700, y, 900, 5);
    sc::Etichetta("lblDataReg", QStringLiteral("Data"), Frame2, 2900, y);
    txtDataReg = sc::Data("txtDataReg", Frame2, 3500, y);
    sc::Etichetta("lblProtocollo", QStringLiteral("Protocollo"), Frame2, 5300, y);
    txtProtocollo = sc::Testo("txtProtocollo", Frame2, 6400, y, 900, 6);
    txtProtocollo->setAlignment(Qt::AlignRight);

    // Gets no position of its own: the layout gives it the space the other blocks leave.
    vsScadenze = new FlexGrid(s);
    vsScadenze->setObjectName(QStringLiteral("vsScadenze"));

    auto* pulsanti = new QWidget(s);
    pulsanti->setObjectName(QStringLiteral("picPulsanti"));
    pulsanti->setFixedHeight(mrc::TwipInPixel(480));
    cmdIns = Pulsante("cmdIns", QStyle::SP_FileIcon, QString(), pulsanti);
    cmdVar = Pulsante("cmdVar", QStyle::SP_FileDialogDetailedView, QString(), pulsanti);
    cmdCanc = Pulsante("cmdCanc", QStyle::SP_TrashIcon, QString(), pulsanti);
    cmdGeneraScadenze = Pulsante("cmdGeneraScadenze", QStyle::SP_MediaPlay, QString(), pulsanti);
    cmdInsoluta = Pulsante("cmdInsoluta", QStyle::SP_BrowserReload, QString(), pulsanti);
    dsp::Posiziona(cmdIns, 0, 60, 420, 360);
    dsp::Posiziona(cmdVar, 480, 60, 420, 360);
    dsp::Posiziona(cmdCanc, 960, 60, 420, 360);
    dsp::Posiziona(cmdGeneraScadenze, 1560, 60, 420, 360);
    dsp::Posiziona(cmdInsoluta, 2040, 60, 420, 360);
    cmdGeneraScadenze->setToolTip(QStringLiteral("Genera automaticamente le scadenze dal pagamento"));
    cmdInsoluta->setToolTip(QStringLiteral("Riapre la scadenza selezionata a seguito di un insoluto."));
    cmdIns->setToolTip(QStringLiteral("Inserisce una nuova scadenza"));
    cmdVar->setToolTip(QStringLiteral("Varia la scadenza selezionata"));
    cmdCanc->setToolTip(QStringLiteral("Elimina la scadenza selezionata"));

    auto* totali = new QWidget(s);
    totali->setObjectName(QStringLiteral("picTotali"));
    totali->setFixedHeight(mrc::TwipInPixel(840));
    lblTotaleValuta = sc::Etichetta("lblTotaleValuta", QStringLiteral("Totale in valuta"), totali, 120, 0);
    lblTotale = sc::Etichetta("lblTotale", QStringLiteral("Totale in"), totali, 120, 420);
    // Two rows of two boxes. The first row is in the document's currency, the second in the
    // account's; the left column is the amount due, the right one the amount paid. Index 3, for
    // instance, lands at 2300 + 1560 = 3860 across and 420 down. Aggiorna_Totali and
    // Verifica_campi_obbligatori rely on this numbering.
    for (int i = 0; i < 4; ++i) {
        auto* t = new ValutaBox(totali);
        t->setObjectName(QStringLiteral("txtTotali(%1)").arg(i));
        dsp::Posiziona(t, 2300 + (i % 2) * 1560, (i / 2) * 420, 1500);
        txtTotali[size_t(i)] = t;
    }

    auto* v = new QVBoxLayout(s);
    v->setContentsMargins(mrc::TwipInPixel(60), mrc::TwipInPixel(60), mrc::TwipInPixel(60), 0);
    v->setSpacing(mrc::TwipInPixel(60));
    Frame1->setFixedHeight(mrc::TwipInPixel(1320));
    Frame2->setFixedHeight(mrc::TwipInPixel(3340));
    Frame1->setMinimumWidth(mrc::TwipInPixel(kLarghezza));
    Frame2->setMinimumWidth(mrc::TwipInPixel(kLarghezza));
    v->addWidget(Frame1);
    v->addWidget(Frame2);
    // The stretch factor of 1 is given to the grid alone, so extra window height goes to the list
    // of due dates while the other blocks keep theirs.
    v->addWidget(vsScadenze, 1);
    v->addWidget(pulsanti);
    v->addWidget(totali);
    vsScadenze->setMinimumHeight(mrc::TwipInPixel(1800));

    // Display only: the party's name and address, the descriptions, the totals.
    for (QWidget* c : std::initializer_list<QWidget*>{txtRagioneSociale, txtIndirizzo, txtCap, txtLocalità,
                                                      txtProvincia, txtProgressivoDocumento, txtSimValuta, txtDesValuta,
                                                      txtTotaleDoc, txtIvaDoc, txtDesPagamento, txtDescrizioneBanca,
                                                      txtDescrizioneAgenzia, txtDesRec, txtTotali[0], txtTotali[1],
                                                      txtTotali[2], txtTotali[3]})
        mfc::DisabilitaControllo(c);
}

// Connects the fields to their checks. A check refuses a field by setting Cancel. The header texts
// are watched through textEdited, which Qt emits for typing but not for setText, so a load or a
// reset does not mark the document as changed.
void frmScadenze::collegaEventi() {
    m_eventi->onFormKeyPress([this](int& k) {
        // With the return tool visible the form's keys follow the return handling, otherwise that
        // for a new document. The tool is looked up at each key press, so a later change of its
        // visibility counts.
        const ActiveBarTool* ritorno = acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"));
        if (ritorno && ritorno->Visible()) mfc::KeyPressFormRitorno(this, k);
        else mfc::KeyPressFormNuovo(this, txtDataDoc, k, false);
    });
    // Entering the kind combo puts the window back to key entry. Nuovo depends on this: it just
    // enables the combo and gives it the focus.
    m_eventi->onGotFocus(cmbTipo, [this] { ImpostaModoChiave8(); });
    m_eventi->onValidate(txtCliFor, [this](bool& Cancel) { validaCliFor(Cancel); });
    m_eventi->onValidate(txtCodicePagamento, [this](bool& Cancel) { validaPagamento(Cancel); });
    m_eventi->onValidate(txtCodiceBanca, [this](bool& Cancel) { validaBanca(Cancel); });
    m_eventi->onValidate(txtCodiceAgenzia, [this](bool& Cancel) { validaAgenzia(Cancel); });
    m_eventi->onValidate(txtCodRec, [this](bool& Cancel) { validaRecapito(Cancel); });
    m_eventi->onValidate(txtCodValuta, [this](bool& Cancel) { validaValuta(Cancel); });
    m_eventi->onValidate(txtDataDoc, [this](bool& Cancel) { mfc::ValidateData(txtDataDoc, Cancel); });
    // Refreshes the converted total and the sums when the field is left. Cancel is ignored, so the
    // user can leave with a total that does not yet match; the save checks it.
    m_eventi->onValidate(txtTotaleDocValuta, [this](bool&) { Aggiorna_Totali(); });
    // Entering the total is the moment the typed key is complete: the document is looked up here,
    // not on leaving the number.
    m_eventi->onGotFocus(txtTotaleDocValuta, [this] { apriDocumentoDigitato(); });
    m_eventi->onGotFocus(cmdIns, [this] { MsgBar(QStringLiteral("Premere per la inserire manualmente una nuova scadenza")); });
    m_eventi->onGotFocus(cmdVar, [this] { MsgBar(QStringLiteral("Premere per la variazione di una scadenza selezionata.")); });
    m_eventi->onGotFocus(cmdCanc, [this] { MsgBar(QStringLiteral("Premere per l'eliminazione di una scadenza")); });
    connect(cmdCanc, &QPushButton::clicked, this, [this] { cmdCanc_Click(); });
    connect(cmdIns, &QPushButton::clicked, this, [this] { cmdIns_Click(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { cmdVar_Click(); });
    connect(vsScadenze, &FlexGrid::GridDblClick, this, [this] { cmdVar_Click(); });
    vsScadenze->setInvioComeDoppioClic(true);
    // The header texts that make the document changed.
    for (QLineEdit* e : {txtSerieDoc, txtNumeroDoc, txtCodContratto[0], txtNumeroCC, txtCodicePagamento, txtCodValuta,
                         txtCodiceBanca, txtCodiceAgenzia, txtDescrizione, txtCodRec, txtProtocollo, txtBban, txtIban})
        connect(e, &QLineEdit::textEdited, this, [this] { Modificato = true; });
}

// ---- Set-up ----

void frmScadenze::Init_Controlli() {
    cmbTipo->clear();
    // The wording matters beyond the display: LetteraTipo and Tipo cut their codes out of these
    // texts, so a translated or renamed entry would change the keys used in the look-ups and in
    // storage.
    cmbTipo->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornitore"), QStringLiteral("Altro")});
    cmbTipo->setCurrentIndex(0);
    Init_Griglie();
    lblTotaleDoc->setText(QStringLiteral("Totale doc. in ") + mrc::Simbolo_valuta_conto);
    lblTotale->setText(QStringLiteral("Totale in ") + mrc::Simbolo_valuta_conto);
    // The labels were sized for the shorter text, before the currency symbol was added.
    lblTotaleDoc->adjustSize();
    lblTotale->adjustSize();
}

// Prepares an empty grid with one fixed header row, so data rows run from 1 to Rows() - 1 in the
// loops of this class.
void frmScadenze::Init_Griglie() {
    QFont f(QStringLiteral("Liberation Sans Narrow"), 8);
    f.setBold(false);
    vsScadenze->setFont(f);
    vsScadenze->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    vsScadenze->setCols(kColonne);
    vsScadenze->setFixedRows(1);
    vsScadenze->setRows(1);
    for (int c = 0; c < kColonne; ++c) {
        const ColonnaGriglia& k = kGriglia[c];
        vsScadenze->setTextMatrix(0, c, QString::fromLatin1(k.caption));
        // A width of 0 in the table leaves the column at the grid's own default.
        if (k.larghezza > 0) vsScadenze->setColWidth(c, k.larghezza);
        vsScadenze->setColAlignment(c, k.allineamento);
        vsScadenze->setColHidden(c, !k.visibile);
    }
    // A starting format with two decimals. impostaDecimali replaces it when a currency is
    // validated or a document is loaded.
    vsScadenze->setColFormat(colImportoScadenza, QStringLiteral("###,###,##0.00"));
    vsScadenze->setColFormat(colImportoPagato, QStringLiteral("###,###,##0.00"));
}

void frmScadenze::Formatta_Colonne_Valuta_Griglie(int DecimaliValuta) {
    // The grid keeps its amounts as text: a format with fewer decimals than an amount
    // already there carries would round it, and the save would store it rounded.
    for (int r = 1; r < vsScadenze->Rows(); ++r)
        for (int c : {int(colImportoScadenza), int(colImportoPagato)}) {
            // raw() is the amount as a whole number in units of 1/Scale, so the remainder holds
            // its four decimals. For 12.50 the remainder is 5000: three zeros are stripped and one
            // decimal is left. A whole amount has remainder 0 and stops at no decimals.
            const Currency v = mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(r, c)));
            qint64 resto = v.raw() % Currency::Scale;
            int decimali = 4;
            while (decimali > 0 && resto % 10 == 0) {
                resto /= 10;
                --decimali;
            }
            // The amounts can raise the number of decimals but not lower it. A currency without
            // decimals and a cell of 10.25 give a format with two.
            DecimaliValuta = std::max(DecimaliValuta, decimali);
        }
    // Three decimals give a format ending in "0.000"; with none the decimal point is left out as
    // well.
    const QString formato = DecimaliValuta <= 0
                                ? QStringLiteral("###,###,###,###,##0")
                                : QStringLiteral("###,###,###,###,##0.") + QString(DecimaliValuta, QLatin1Char('0'));
    vsScadenze->setColFormat(colImportoScadenza, formato);
    vsScadenze->setColFormat(colImportoPagato, formato);
}

void frmScadenze::MsgBar(const QString& testo, bool pausa) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

// "C", "F" or "A": the letter with which the party, payment, bank and address look-ups are made.
QString frmScadenze::LetteraTipo() const { return cmbTipo->currentText().left(1); }
// "CL", "FO" or "AL": the kind as it enters the stored document's key. It is not interchangeable
// with LetteraTipo, which the registries expect.
QString frmScadenze::Tipo() const { return cmbTipo->currentText().left(2).toUpper(); }

// Puts the window in key entry: the five fields that identify a document are passed by object
// name, together with the field that follows them. The same five are listed in ImpostaModoDati8
// and used as the key in Localizza_Record, so a change to the key touches each of these places.
void frmScadenze::ImpostaModoChiave8() {
    mfc::ImpostaModoChiave8({cmbTipo->objectName(), txtCliFor->objectName(), txtDataDoc->objectName(),
                             txtSerieDoc->objectName(), txtNumeroDoc->objectName()},
                            txtTotaleDocValuta->objectName(), this);
    AttivaStrumentiRecord(acbControlli, false, false, false);
    // Searching for a document belongs to key entry. The tool is turned off again once a document
    // is open.
    if (ActiveBarTool* t = acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuCerca"))) t->setEnabled(true);
    MsgBar(QStringLiteral(" Indicare il tipo di scadenza"));
}

void frmScadenze::ImpostaModoDati8() {
    mfc::ImpostaModoDati8({cmbTipo->objectName(), txtCliFor->objectName(), txtDataDoc->objectName(),
                           txtSerieDoc->objectName(), txtNumeroDoc->objectName()},
                          QString(), this);
}

// Acts on the ValutaBox controls found anywhere in the window, the boxes in account currency
// included, and then on the two amount columns of the grid.
void frmScadenze::impostaDecimali(int decimali) {
    for (ValutaBox* b : findChildren<ValutaBox*>()) b->SetDecimali(decimali);
    Formatta_Colonne_Valuta_Griglie(decimali);
}

// ---- Header look-ups run by the load and the reset ----

void frmScadenze::validaCliFor(bool& Cancel) {
    Cancel = false;
    // The code is brought to its stored form before the look-up and shown that way, so later uses
    // of the field find the same key.
    txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
    ControlloCampo c(txtCliFor);
    if (LetteraTipo() == QLatin1String("A")) {
        // Other parties have no registry: only an empty code passes.
        txtRagioneSociale->clear();
        if (!txtCliFor->text().isEmpty()) {
            modRavoServer::MsgCodiceInesistente(Cancel, QStringLiteral("Clienti/Fornitori"));
            modRavoServer::EvidenziaControllo(c);
        }
    } else {
        txtRagioneSociale->setText(vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(
            Variant(LetteraTipo()), Variant(txtCliFor->text()), Variant(), &Cancel, &c)));
    }
    // Stay empty for "Altro", so the address of a previously shown customer or supplier is cleared
    // instead of left behind.
    Variant nome, indirizzo, cap, localita, provincia;
    if (LetteraTipo() != QLatin1String("A"))
        objClientiFornitori->GetIntestazioneCliFor(Variant(LetteraTipo()), Variant(txtCliFor->text()), nome, indirizzo,
                                                   cap, localita, provincia);
    txtIndirizzo->setText(vb::AsText(indirizzo));
    txtCap->setText(vb::AsText(cap));
    txtLocalità->setText(vb::AsText(localita));
    txtProvincia->setText(vb::AsText(provincia));
}

void frmScadenze::validaPagamento(bool& Cancel) {
    Cancel = false;
    // Only a code with a non-zero numeric value is reformatted. An empty one is passed on as it
    // is, which is how Azzera_Campi clears the description.
    if (mcr::ConvertiInCurrency(Variant(txtCodicePagamento->text())) != Currency())
        txtCodicePagamento->setText(mcr::FormattaCodicePagamento(Variant(txtCodicePagamento->text())));
    ControlloCampo c(txtCodicePagamento);
    txtDesPagamento->setText(
        vb::AsText(objPagamenti->GetDescrizionePagamento(Variant(txtCodicePagamento->text()), &Cancel, &c)));
    // Shown from its first letter even where the box is narrower than the text.
    txtDesPagamento->setCursorPosition(0);
}

void frmScadenze::validaBanca(bool& Cancel) { campiBanca().ValidaBanca(Cancel); }

void frmScadenze::validaAgenzia(bool& Cancel) { campiBanca().ValidaAgenzia(Cancel); }

// Groups the four bank fields with the bank registry for one check or search. It is built afresh
// at each call and owns nothing: the registry still belongs to objBanche.
CampiBanca frmScadenze::campiBanca() const {
    return {txtCodiceBanca, txtDescrizioneBanca, txtCodiceAgenzia, txtDescrizioneAgenzia, objBanche.get()};
}

void frmScadenze::validaRecapito(bool& Cancel) {
    Cancel = false;
    // A numeric code is padded to six digits, 12 becoming "000012". Zero and empty text are left
    // as typed.
    if (mcr::ConvertiInSingle(Variant(txtCodRec->text())) != 0)
        txtCodRec->setText(QStringLiteral("%1").arg(mcr::ConvertiInLong(Variant(txtCodRec->text())), 6, 10, QLatin1Char('0')));
    ControlloCampo c(txtCodRec);
    // An address code means something only within its party, so the kind and the party's code must
    // already be in their fields when this runs.
    txtDesRec->setText(vb::AsText(objSedi->GetDescrizione(Variant(LetteraTipo()), Variant(txtCliFor->text()),
                                                     Variant(txtCodRec->text()), &Cancel, &c)));
}

// Aligns the rate, the decimals and the totals with the currency code. With campo true it also
// behaves as a field being left: a code with non-digits opens the search, and an unchanged code
// keeps the rate typed by the user.
void frmScadenze::validaValuta(bool& Cancel, bool campo) {
    Cancel = false;
    // While an F4 search is under way the check steps aside, since the search window takes the
    // focus from the field before a code has been chosen.
    if (mfc::RicercaF4InCorso) return;
    if (campo && mfc::ContieneNonCifre(txtCodValuta->text().trimmed())) {
        f4Valuta();
        return;
    }
    const QString codice = txtCodValuta->text().trimmed();
    // No code means the account's own currency: the rate is 1 and locked, and the decimals are
    // those of the account.
    if (codice.isEmpty()) {
        txtDesValuta->clear();
        txtSimValuta->clear();
        mfc::DisabilitaControllo(txtCambio);
        txtCambio->SetText(mcr::FormattaCambio(Variant(1.0)));
        impostaDecimali(mrc::Decimali_importi);
        Aggiorna_Totali();
        return;
    }
    // A single digit is padded to two, "5" becoming "05", before the look-up.
    txtCodValuta->setText(QStringLiteral("%1").arg(codice, 2, QLatin1Char('0')));
    Variant descrizione, simbolo, cambio, decimali;
    // The document's date is part of the look-up, so the date should be in its field before the
    // currency is checked.
    if (objValute->GetParametriValuta(Variant(txtCodValuta->text()), Variant(txtDataDoc->Text()), descrizione, simbolo,
                                      cambio, decimali)) {
        // Left with the code it had on entry: the rate the user may have typed stays.
        if (campo && mfc::ValoreInvariato(txtCodValuta)) return;
        txtDesValuta->setText(vb::AsText(descrizione));
        txtSimValuta->setText(vb::AsText(simbolo));
        txtCambio->SetText(mcr::FormattaCambio(cambio));
        mfc::AbilitaControllo(txtCambio);
        // The decimals are set before the totals are rewritten below, so the boxes receive them
        // with the right precision.
        impostaDecimali(int(mcr::ConvertiInLong(decimali)));
    } else {
        // An unknown code is refused and the decimals go back to the account's, so the boxes are
        // not left with those of the previous currency.
        Beep();
        MsgBox(QStringLiteral("Codice valuta non in archivio."), vbExclamation, windowTitle() + QStringLiteral(" - Codice valuta"));
        Cancel = true;
        mrc::EvidenziaCampo(txtCodValuta);
        impostaDecimali(mrc::Decimali_importi);
    }
    Aggiorna_Totali();
}

// ---- Reset and load ----

void frmScadenze::Azzera_Campi() {
    // Goes first, because the checks run further down read the kind from this combo.
    cmbTipo->setCurrentIndex(0);
    for (QLineEdit* e : {txtCliFor, txtNumeroDoc, txtSerieDoc, txtCodValuta, txtCodRec, txtCodiceBanca,
                         txtCodiceAgenzia, txtNumeroCC, txtIban, txtBban, txtDescrizione, txtCodicePagamento,
                         txtProgressivoDocumento, txtNumReg, txtProtocollo, txtCodContratto[0]})
        e->clear();
    txtTotaleDocValuta->SetText(QString());
    txtTotaleDoc->SetText(QString());
    txtDataDoc->SetText(kMascheraVuota);
    txtDataReg->SetText(kMascheraVuota);
    txtCambio->SetText(mcr::FormattaCambio(Variant(1.0)));
    // The checks run on the emptied fields to clear the names and descriptions beside them. Their
    // verdict is dropped: an empty field is what is wanted here.
    bool Cancel = false;
    validaCliFor(Cancel);
    validaValuta(Cancel);
    validaBanca(Cancel);
    validaAgenzia(Cancel);
    validaPagamento(Cancel);
    validaRecapito(Cancel);
    // validaValuta has already computed the totals with the old rows still in the grid, hence the
    // second Aggiorna_Totali at the end, after the rows are gone.
    vsScadenze->setRows(1);
    // Without this the next document would be compared at saving with the state of the one just
    // left.
    m_caricati.clear();
    Modificato = false;
    Aggiorna_Totali();
}

// Opens the document whose key has been typed. The enabled combo is the sign that key entry is
// still on. Localizza_Record disables it, so coming back to this field later does not load the
// document again over the user's changes.
void frmScadenze::apriDocumentoDigitato() {
    if (cmbTipo->isEnabled()) {
        auto obbligatorio = [this](QWidget* campo) {
            Beep();
            MsgBox(QStringLiteral("Campo obbligatorio"), vbExclamation, windowTitle());
            mfc::ImpostaFocus(campo);
        };
        // A party code is required for customers and suppliers. For "Altro" it may be missing.
        if (LetteraTipo() != QLatin1String("A") && mcr::ConvertiInCurrency(Variant(txtCliFor->text())) == Currency())
            return obbligatorio(txtCliFor);
        if (txtDataDoc->Text() == kMascheraVuota) return obbligatorio(txtDataDoc);
        if (mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text())) == Currency()) return obbligatorio(txtNumeroDoc);
        ImpostaModoDati8();
        // Turned on before the load, which disables the delete tool again when the document turns
        // out to be new.
        AttivaStrumentiRecord(acbControlli, true, true, true);
        if (ActiveBarTool* t = acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuCerca")))
            t->setEnabled(false);
        Localizza_Record();
    }
    MsgBar(QStringLiteral(" Indicare il totale del documento in valuta."));
}

// True only when the document has been stored. Nuovo and Ritorno clear the fields on that answer
// alone, so a refusal or a failure loses nothing.
bool frmScadenze::salvaDocumento() {
    if (!Verifica_campi_obbligatori()) return false;
    bool Cancel = false;
    // A refusal (Cancel) or a failure (said by the save) keeps the window with its data.
    return Salva_Record(Cancel);
}

void frmScadenze::Nuovo() {
    // The save is attempted whether or not Modificato is set, and its checks decide.
    if (!salvaDocumento()) return;
    Azzera_Campi();
    // Enabled before it is given the focus, since a disabled control can't take it. The focus then
    // brings back key entry through the handler set in collegaEventi.
    mfc::AbilitaControllo(cmbTipo);
    mfc::ImpostaFocus(cmbTipo);
}

void frmScadenze::Ritorno() {
    if (!m_eventi->ValidateActiveControl()) return;
    if (!salvaDocumento()) return;
    // Emptying the fields also resets Modificato, so the close that follows does not ask about
    // changes just saved.
    Azzera_Campi();
    close();
}

// A picture of the document as stored now, by the same key as the load. Salva_Record compares it
// with m_caricati to notice changes made elsewhere in the meantime.
QStringList frmScadenze::statoMemorizzato() {
    return objScadenze->StatoDocumento(Variant(Tipo()), Variant(txtCliFor->text()), Variant(txtDataDoc->Text()),
                                       Variant(txtSerieDoc->text()),
                                       Variant(mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text()))));
}

qint32 frmScadenze::nuovoProgressivoDocumento() {
    qint32 numero = 0;
    InTransazione([&] {
        numero = objScadenze->GetNuovoProgressivoDocumento(mrc::clientID, mrc::HandleFinestra(this));
        return true;
    });
    return numero;
}

// Looks the typed key up and fills the window. A stored document brings its own header and due
// dates; for a new one the header is proposed from the party's registry. Returns whether the
// document was found. The key fields are locked in both cases, as they identify what the save will
// replace.
bool frmScadenze::Localizza_Record() {
    for (QWidget* c : std::initializer_list<QWidget*>{cmbTipo, txtCliFor, txtDataDoc, txtNumeroDoc, txtSerieDoc})
        mfc::DisabilitaControllo(c);
    vsScadenze->setRows(1);
    bool trovato = false;
    {
        // The block closes the recordset and ends the Clessidra before the checks below, which may
        // show message boxes.
        Clessidra clessidra;
        const qint32 hWnd = mrc::HandleFinestra(this);
        db::Recordset T;
        trovato = objScadenze->LocalizzaRecordDocumento(
            T, Variant(Tipo()), Variant(txtCliFor->text()), Variant(txtDataDoc->Text()), Variant(txtSerieDoc->text()),
            Variant(mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text()))), mrc::clientID, hWnd);
        if (trovato && !T.Eof()) {
            const Variant progressivo = T.Fields(QStringLiteral("Progressivo Documento")).Value();
            // A missing group key reads as 0, the value that asks for a new one further down.
            qint32 gruppo = progressivo.isNull() || progressivo.isEmpty() ? 0 : mcr::ConvertiInLong(progressivo);
            const QString codiceValuta = Campo(T, "Codice Valuta");
            // The header is taken from the first record. Salva_Record repeats the same header
            // fields in each due date of the document, so any of its records would do.
            txtTotaleDocValuta->SetText(Importo(T, "Importo Documento"));
            txtCodValuta->setText(codiceValuta);
            // The rate can be typed only when there is a foreign currency, as in validaValuta.
            if (codiceValuta.isEmpty()) mfc::DisabilitaControllo(txtCambio);
            else mfc::AbilitaControllo(txtCambio);
            txtDesValuta->setText(codiceValuta.isEmpty() ? QString() : vb::AsText(objValute->GetDescrizioneValuta(Variant(codiceValuta))));
            txtSimValuta->setText(vb::AsText(objValute->GetSimboloValuta(Variant(codiceValuta))));
            const Variant cambio = T.Fields(QStringLiteral("Cambio")).Value();
            // A missing or zero rate becomes 1, because Aggiorna_Totali divides the amounts by it.
            const double c = cambio.isNull() || cambio.isEmpty() ? 1.0 : mcr::ConvertiInDouble(cambio);
            txtCambio->SetText(mcr::FormattaCambio(Variant(c == 0 ? 1.0 : c)));
            txtCodRec->setText(Campo(T, "Codice recap"));
            impostaDecimali(int(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant(codiceValuta)))));
            txtDescrizione->setText(Campo(T, "Descrizione"));
            // The payment code is not among the data Salva_Record stores with a due date, so it is
            // taken again from the party's registry at each load.
            txtCodicePagamento->setText(
                vb::AsText(objClientiFornitori->GetPagamentoCliFor(Variant(LetteraTipo()), Variant(txtCliFor->text()))));
            txtNumeroCC->setText(Campo(T, "Conto Corrente"));
            txtCodiceBanca->setText(Campo(T, "Codice Banca"));
            txtCodiceAgenzia->setText(Campo(T, "Codice Agenzia"));
            txtIban->setText(Campo(T, "IBAN"));
            txtBban->setText(Campo(T, "BBAN"));
            txtCodContratto[0]->setText(Campo(T, "PA codice contratto 1"));
            txtNumReg->setText(Campo(T, "numeroRegistrazione"));
            const QString dataReg = Data(T, "DataRegistrazione");
            txtDataReg->SetText(dataReg.isEmpty() ? kMascheraVuota : dataReg);
            const Variant protocollo = T.Fields(QStringLiteral("NumeroDiProtocollo")).Value();
            txtProtocollo->setText(protocollo.isNull() || protocollo.isEmpty() ? QStringLiteral("0") : vb::AsText(protocollo));
            std::vector<QStringList> righe;
            for (; !T.Eof(); T.MoveNext()) righe.push_back(CelleScadenza(T));
            // The rows have been copied into memory, so the recordset is closed before the updates
            // below touch the same records.
            T.Close();
            // A document without a group key takes one from the counter, reserved, in
            // a short transaction of its own (a max + 1 could give two documents one key).
            if (gruppo == 0) {
                gruppo = nuovoProgressivoDocumento();
                InTransazione([&] {
                    // The records are addressed one by one by their own number, since they have no
                    // common group key yet. After this they share the new one, and the save can
                    // delete them by it.
                    for (const QStringList& r : righe)
                        objScadenze->cn->Execute(
                            QStringLiteral("UPDATE [Scadenziario] SET [Progressivo Documento] = ? WHERE [Numero Progressivo] = ?"),
                            {Variant(gruppo), Variant(mcr::ConvertiInLong(Variant(r.at(colNumeroProgressivo))))});
                    return true;
                });
            }
            txtProgressivoDocumento->setText(QString::number(gruppo));
            vsScadenze->AppendRows(righe);
            AttivaStrumentiRecord(acbControlli, true, true, true);
            if (ActiveBarTool* t = acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuCerca")))
                t->setEnabled(false);
        } else {
            // An empty recordset counts as not found, whatever the look-up answered, so the
            // defaults for a new document apply.
            trovato = false;
        }
    }
    bool Cancel = false;
    if (trovato) {
        // Here the checks fill in the names beside the codes just loaded. validaValuta is left out
        // on purpose of the stored rate: it can replace it with the registry's.
        validaCliFor(Cancel);
        validaPagamento(Cancel);
        validaBanca(Cancel);
        validaAgenzia(Cancel);
        validaRecapito(Cancel);
    } else {
        // A new document starts from the party's own currency, bank, account, IBAN, payment and
        // address. Without a party code there is nothing to propose.
        if (!txtCliFor->text().trimmed().isEmpty()) {
            const Variant lettera(LetteraTipo()), codice(txtCliFor->text());
            txtCodValuta->setText(vb::AsText(objClientiFornitori->GetValutaCliFor(lettera, codice)));
            txtCodiceBanca->setText(vb::AsText(objClientiFornitori->GetBancaCliFor(lettera, codice)));
            txtCodiceAgenzia->setText(vb::AsText(objClientiFornitori->GetAgenziaCliFor(lettera, codice)));
            txtNumeroCC->setText(vb::AsText(objClientiFornitori->GetContoCorrenteCliFor(lettera, codice)));
            txtIban->setText(vb::AsText(objClientiFornitori->GetIBANCliFor(lettera, codice)));
            txtBban->setText(vb::AsText(objClientiFornitori->GetBBANCliFor(lettera, codice)));
            txtCodicePagamento->setText(vb::AsText(objClientiFornitori->GetPagamentoCliFor(lettera, codice)));
            txtCodRec->setText(vb::AsText(objSedi->GetPrimaDestinazione(lettera, codice, Variant(QStringLiteral("S")))));
            validaCliFor(Cancel);
            // Unlike the branch for a stored document, this one does want the rate and the
            // decimals that belong to the proposed currency.
            validaValuta(Cancel);
            validaBanca(Cancel);
            validaAgenzia(Cancel);
            validaPagamento(Cancel);
            validaRecapito(Cancel);
        }
        if (ActiveBarTool* t = acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuCancella")))
            t->setEnabled(false);
    }
    // Read after any group key has been assigned above, so that the window's own write is part of
    // the picture and not mistaken later for somebody else's.
    m_caricati = trovato ? statoMemorizzato() : QStringList{};
    // Placed after the fields have been filled and checked, so a document just opened counts as
    // unchanged.
    Modificato = false;
    Aggiorna_Totali();
    return trovato;
}

// ---- Totals ----

void frmScadenze::Aggiorna_Totali() {
    // The rate is foreign units per unit of account currency: amounts are divided by it, so 110 at
    // a rate of 1.1 makes 100.
    double cambio = mcr::ConvertiInDouble(Variant(txtCambio->Text()));
    const Currency documento = mcr::DividiImporto(mcr::ConvertiInCurrency(Variant(txtTotaleDocValuta->Text())), cambio);
    txtTotaleDoc->SetText(mcr::FormattaImporto(Variant(documento)));
    Currency dovuto, pagato;
    for (int r = 1; r < vsScadenze->Rows(); ++r) {
        // A due date marked as coming from an unpaid one repeats an amount already counted. With
        // rows of 100 and 100 "x" the total is 100, which is what Verifica_campi_obbligatori
        // compares with the document.
        if (vsScadenze->TextMatrix(r, colInsoluto) == QLatin1String("x")) continue;
        dovuto += mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(r, colImportoScadenza)));
        pagato += mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(r, colImportoPagato)));
    }
    const QString valuta = txtCodValuta->text().trimmed();
    const Variant codice = valuta.isEmpty() ? Variant() : Variant(valuta);
    txtTotali[0]->SetText(vb::AsText(objValute->FormatValuta(Variant(dovuto), codice)));
    txtTotali[1]->SetText(vb::AsText(objValute->FormatValuta(Variant(pagato), codice)));
    // The sum is converted, not the single rows, just as the document's total is converted in one
    // go. Rounded to two decimals, two amounts of 1.00 at rate 3 make 0.67 this way but 0.66 row
    // by row, and the save would find the two totals different.
    txtTotali[2]->SetText(mcr::FormattaImporto(Variant(mcr::DividiImporto(dovuto, cambio))));
    txtTotali[3]->SetText(mcr::FormattaImporto(Variant(mcr::DividiImporto(pagato, cambio))));
}

// ---- Taking a due date out ----

bool frmScadenze::StopScadenzaBloccata(int Rigo) {
    auto cella = [this, Rigo](int c) { return vsScadenze->TextMatrix(Rigo, c); };
    QString righe;
    const QChar cr(13);
    if (mcr::ConvertiInCurrency(Variant(cella(colImportoPagato))) != Currency())
        righe += cr + QStringLiteral("- Scadenza parzialmente o totalmente pagata.");
    if (cella(colDistinta) == QLatin1String("x")) righe += cr + QStringLiteral("- Scadenza presentata in distinta.");
    if (cella(colEmesso) == QLatin1String("x")) righe += cr + QStringLiteral("- Scadenza emessa.");
    // Any mark counts here, "x" as well as "A".
    if (!cella(colUnificata).isEmpty()) righe += cr + QStringLiteral("- Scadenza unificata.");
    if (cella(colContabilizzato) == QLatin1String("x")) righe += cr + QStringLiteral("- Scadenza contabilizzata.");
    const qint32 numero = mcr::ConvertiInLong(Variant(cella(colNumeroProgressivo)));
    // A due date added in this window and not yet saved has no number, so nothing in the database
    // can refer to it and the two queries are skipped.
    if (numero > 0) {
        if (objScadenze->EffettoCollegatoAPrimaNota(numero)) righe += cr + QStringLiteral("- Scadenza collegata a prima nota.");
        if (objScadenze->EffettoCollegatoAScadenzarioPagamenti(numero))
            righe += cr + QStringLiteral("- Scadenza con pagamenti collegati.");
    }
    if (righe.isEmpty()) return false;
    Beep();
    // Only an explicit Yes lets the deletion go on.
    return MsgBox(QStringLiteral("La scadenza selezionata si trova nel seguente stato: ") + righe + cr +
                      QStringLiteral("Si desidera cancellarla ugualmente?"),
                  vbYesNo + vbQuestion, windowTitle()) != vbYes;
}

void frmScadenze::cmdCanc_Click() {
    const int primo = vsScadenze->FirstSelectedRow();
    int riga = 0;
    // A selected data row is the one deleted. With no selection at all (-1) it is the last: a grid
    // of a header and three due dates has Rows() 4, so row 3 goes. A selection on the header
    // deletes nothing.
    if (primo >= 1 && primo < vsScadenze->Rows()) riga = primo;
    else if (primo == -1 && vsScadenze->Rows() > 1) riga = vsScadenze->Rows() - 1;
    if (riga > 0) {
        if (StopScadenzaBloccata(riga)) return;
        // The row leaves the grid only. The database follows at the save, where
        // EliminaRiferimentiPagamentiRigheCancellate finds the numbers that are stored but no
        // longer here.
        vsScadenze->RemoveItem(riga);
        // A due date taken out is a change: closing must ask before it is lost.
        Modificato = true;
    }
    Aggiorna_Totali();
}

// ---- Adding and changing a due date ----

int frmScadenze::GetDecimaliValuta(const QString& codice) {
    return int(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant(codice))));
}

// Bank and IBAN belong to the document's header, and Salva_Record writes them from there into each
// row. What was changed in the dialog for one due date therefore comes back to the header and
// applies to the others too.
void frmScadenze::bancaDaEffetto(const frmEffetto& f) {
    txtCodiceBanca->setText(f.CodiceBancaEffetto);
    txtCodiceAgenzia->setText(f.CodiceAgenziaEffetto);
    txtNumeroCC->setText(f.ContoCorrenteEffetto);
    txtIban->setText(f.IBANEffetto);
    txtBban->setText(f.BBANEffetto);
    // The checks are run for the descriptions; a refusal is not passed on to the caller.
    bool Cancel = false;
    validaBanca(Cancel);
    validaAgenzia(Cancel);
}

void frmScadenze::cmdIns_Click() {
    // Read before the dialog runs. The current row, if it is a data row, proposes its bank account
    // for the new one.
    const int corrente = vsScadenze->Row();
    {
        frmEffetto f(this);
        f.Form_Padre = this;
        // Comes before the values are set, so that the preparation of the dialog's controls can't
        // overwrite them.
        f.Inizializza_Controlli();
        f.txtCodiceBanca->setText(txtCodiceBanca->text());
        f.txtCodiceAgenzia->setText(txtCodiceAgenzia->text());
        f.txtContoCorrente->setText(corrente >= 1 && corrente < vsScadenze->Rows()
                                        ? vsScadenze->TextMatrix(corrente, colContoCorrente).trimmed()
                                        : QString());
        f.txtIban->setText(txtIban->text().trimmed());
        f.txtBban->setText(txtBban->text().trimmed());
        f.txtDescrizioneBanca->setText(txtDescrizioneBanca->text());
        f.txtDescrizioneAgenzia->setText(txtDescrizioneAgenzia->text());
        // One past the last row, which marks a due date that does not exist yet: with a header and
        // two rows, Rows() is 3. cmdVar_Click passes an existing row instead.
        f.setRigo(vsScadenze->Rows());
        MostraEffetto(f);
        if (f.premutoOk) {
            bancaDaEffetto(f);
            // A due date added is a change: closing must ask before it is lost.
            Modificato = true;
        }
    }
    Aggiorna_Totali();
    if (vsScadenze->Rows() > 1) {
        const int ultima = vsScadenze->Rows() - 1;
        // The old selection is removed first, otherwise cmdCanc_Click, which takes the first
        // selected row, could delete a different one from the row shown as current.
        vsScadenze->clearSelection();
        vsScadenze->setIsSelected(ultima, true);
        vsScadenze->setRow(ultima);
    }
}

void frmScadenze::cmdVar_Click() {
    const int riga = vsScadenze->Row();
    // The header and an absent current row are ignored. The grid's double click also arrives here,
    // even with no due date under it.
    if (riga < 1 || riga >= vsScadenze->Rows()) return;
    auto cella = [this, riga](int c) { return vsScadenze->TextMatrix(riga, c); };
    auto data = [](TextBoxDate* box, const QString& testo) {
        // A cell without a valid date leaves the box as Inizializza_Controlli prepared it.
        if (vb::IsDate(Variant(testo.trimmed())))
            box->SetText(vb::DateValue(Variant(testo.trimmed())).date().toString(QStringLiteral("dd/MM/yyyy")));
    };
    double cambio = mcr::ConvertiInDouble(Variant(txtCambio->Text()));
    // An empty rate reads as 0 and would otherwise be used as a divisor in inConto.
    if (cambio == 0) cambio = 1;
    const Variant valuta(txtCodValuta->text());
    auto inValuta = [&valuta](const QString& testo) {
        return mcr::FormattaImporto(Variant(mcr::ConvertiInCurrency(Variant(testo.trimmed()))), valuta);
    };
    // For the read-only counterparts in account currency: at a rate of 2, a due amount of 50 is
    // shown as 25.
    auto inConto = [cambio](const Currency& importo) {
        return mcr::FormattaImporto(Variant(mcr::DividiImporto(importo, cambio)));
    };
    {
        frmEffetto f(this);
        f.Form_Padre = this;
        f.Inizializza_Controlli();
        f.setRigo(riga);
        const QString tipo = cella(colTipoPagamento).trimmed().left(2);
        // Compared on the first two characters, the part CelleScadenza pads. If no entry matches,
        // the combo keeps its initial choice.
        for (int i = 0; i < f.cmbTipoPagamento->count(); ++i)
            if (f.cmbTipoPagamento->itemText(i).left(2) == tipo) {
                f.cmbTipoPagamento->setCurrentIndex(i);
                break;
            }
        data(f.txtDataScadenza, cella(colScadenza));
        data(f.txtDataPagamento, cella(colDataPagamento));
        f.txtDescrizione->setText(cella(colDescrizione).trimmed());
        f.txtImportoPagareValuta->SetText(inValuta(cella(colImportoScadenza)));
        f.txtImportoPagatoValuta->SetText(inValuta(cella(colImportoPagato)));
        // The amount paid through the journal is asked of the database by the due date's number.
        // It is not a grid column, and a row not yet saved asks with number 0.
        const Currency pagatoPN = Currency::fromDouble(objScadenze->GetImportoPagatoNumeroProgressivo(
            Variant(mcr::ConvertiInLong(Variant(cella(colNumeroProgressivo))))));
        f.txtImportoPagatoPNValuta->SetText(mcr::FormattaImporto(Variant(pagatoPN), valuta));
        f.txtProgressivoScadenza->setText(cella(colNumeroProgressivo).trimmed());
        f.txtImportoPagare->setText(inConto(mcr::ConvertiInCurrency(Variant(cella(colImportoScadenza)))));
        f.txtImportoPagato->setText(inConto(mcr::ConvertiInCurrency(Variant(cella(colImportoPagato)))));
        f.txtImportoPagatoPN->setText(inConto(pagatoPN));
        f.txtBolloValuta->SetText(inValuta(cella(colImportoBollo)));
        f.txtBollo->setText(inConto(mcr::ConvertiInCurrency(Variant(cella(colImportoBollo)))));
        f.txtCodiceBanca->setText(txtCodiceBanca->text());
        f.txtCodiceAgenzia->setText(txtCodiceAgenzia->text());
        f.txtContoCorrente->setText(cella(colContoCorrente).trimmed());
        f.txtIban->setText(txtIban->text().trimmed());
        f.txtBban->setText(txtBban->text().trimmed());
        f.txtDescrizioneBanca->setText(txtDescrizioneBanca->text());
        f.txtDescrizioneAgenzia->setText(txtDescrizioneAgenzia->text());
        f.chkInDistinta->setChecked(cella(colDistinta) == QLatin1String("x"));
        f.chkStampato->setChecked(cella(colEmesso) == QLatin1String("x"));
        f.chkDaInsoluto->setChecked(cella(colInsoluto) == QLatin1String("x"));
        f.chkScadenzaSospesa->setChecked(cella(colSospeso) == QLatin1String("x"));
        const QString presentazione = cella(colTipoPresentazione).trimmed();
        if (presentazione.isEmpty() || presentazione == QLatin1String("0")) f.cmbTipoPresentazione->setCurrentIndex(0);
        else if (presentazione == QLatin1String("1")) f.cmbTipoPresentazione->setCurrentIndex(1);
        else if (presentazione == QLatin1String("2")) f.cmbTipoPresentazione->setCurrentIndex(2);
        f.txtCodiceBancaPres->setText(cella(colCodiceBancaPresentazione).trimmed());
        f.txtCodiceAgenziaPres->setText(cella(colCodiceAgenziaPresentazione).trimmed());
        data(f.txtDataPresentazione, cella(colDataPresentazione));
        // Raised just while the stored value is put into the check box, so that the dialog can
        // tell this from a change made by the user, and lowered again before it is shown.
        f.boolBloccaAvvisi = true;
        f.chkContabilizzato->setChecked(cella(colContabilizzato) == QLatin1String("x"));
        f.boolBloccaAvvisi = false;
        const QString unificata = cella(colUnificata);
        // The position in the combo is the same number that is stored: blank 0, "x" 1, "A" 2.
        f.cmbUnificazione->setCurrentIndex(unificata == QLatin1String("x") ? 1 : unificata == QLatin1String("A") ? 2 : 0);
        f.txtNumeroEffettoInsoluto->setText(QString::number(mcr::ConvertiInLong(Variant(cella(colNumeroEffettoInsoluto)))));
        f.txtNote->setText(mcr::ConvertiInStringa(Variant(cella(colNote))));
        bool Cancel = false;
        // Run once the codes are in place, before the dialog appears, so it opens with its bank
        // fields already checked.
        f.txtCodiceBanca_Validate(Cancel);
        f.txtCodiceAgenzia_Validate(Cancel);
        MostraEffetto(f);
        if (f.premutoOk) bancaDaEffetto(f);
        Aggiorna_Totali();
    }
    // Leaves exactly this row selected and current, so a following change or deletion acts on the
    // due date just seen.
    vsScadenze->clearSelection();
    vsScadenze->setIsSelected(riga, true);
    vsScadenze->setRow(riga);
    Modificato = true;
}

// ---- Saving ----

bool frmScadenze::Verifica_campi_obbligatori() {
    auto ferma = [this](const QString& m) {
        Beep();
        MsgBox(m, vbExclamation, windowTitle());
        return false;
    };
    // The boxes are compared as amounts, not as texts, so a different number of decimals shown
    // does not count as a difference.
    auto importo = [](const ValutaBox* b) { return mcr::ConvertiInCurrency(Variant(b->Text())); };
    // The due dates must add up to the document: 100 split as 60 and 30 is refused, as 60 and 40
    // it passes. Rows marked as coming from an unpaid one are not in the sum.
    if (importo(txtTotali[0]) != importo(txtTotaleDocValuta))
        return ferma(QStringLiteral("Manca quadratura il totale documento in valuta è diverso dal totale scadenze in valuta"));
    if (importo(txtTotali[2]) != importo(txtTotaleDoc))
        return ferma(QStringLiteral("Manca quadratura il totale documento è diverso dal totale scadenze"));
    if (vsScadenze->Rows() <= 1)
        return ferma(QStringLiteral("Non sono state inserite scadenze, impossibile proseguire con la memorizzazione."));
    // A mistyped IBAN would decide the account the transfer list's file pays to.
    if (const QString iban = txtIban->text() + txtBban->text(); !::ravo::iban::Errore(iban).isEmpty()) {
        // The country part and the rest sit in two boxes and are checked joined. The focus goes to
        // the first box, wherever the mistake is.
        ferma(QStringLiteral("L'IBAN '%1' non è valido: %2.").arg(iban.trimmed(), ::ravo::iban::Errore(iban)));
        txtIban->setFocus();
        return false;
    }
    // An emptied rate is stored as 1, the neutral value.
    if (txtCambio->Text().trimmed().isEmpty()) txtCambio->SetText(mcr::FormattaCambio(Variant(1.0)));
    return true;
}

// Releases what refers to due dates taken out of the grid. It compares the grid with the stored
// document, so it has to run before Salva_Record deletes the stored records. What it did is added
// to report for the user.
void frmScadenze::EliminaRiferimentiPagamentiRigheCancellate(QString& report) {
    // With 10, 11 and 12 stored and 10, 12 and a new row in the grid, the set is {0, 10, 12} and
    // 11 is the one removed. New rows enter as 0.
    std::set<qint32> nellaGriglia;
    for (int r = 1; r < vsScadenze->Rows(); ++r)
        nellaGriglia.insert(mcr::ConvertiInLong(Variant(vsScadenze->TextMatrix(r, colNumeroProgressivo))));
    const qint32 hWnd = mrc::HandleFinestra(this);
    std::vector<qint32> rimosse;
    {
        // The block disposes of the recordset before the updates that follow; the numbers to work
        // on are collected in rimosse first.
        db::Recordset T;
        if (!objScadenze->LocalizzaRecordDocumento(T, Variant(Tipo()), Variant(txtCliFor->text()),
                                                   Variant(txtDataDoc->Text()), Variant(txtSerieDoc->text()),
                                                   Variant(mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text()))),
                                                   mrc::clientID, hWnd))
            return;
        for (; !T.Eof(); T.MoveNext()) {
            const Variant n = T.Fields(QStringLiteral("Numero Progressivo")).Value();
            const qint32 numero = n.isNull() || n.isEmpty() ? 0 : mcr::ConvertiInLong(n);
            if (!nellaGriglia.count(numero)) rimosse.push_back(numero);
        }
    }
    // For each removed due date the journal rows lose their reference to it and its payment
    // records are deleted. Each step adds its line only when the call reports success.
    for (const qint32 numero : rimosse) {
        qint32 righe = 0;
        if (objScadenze->RimuoviRiferimentoEffettoDaPrimaNota(numero, righe, mrc::clientID, hWnd))
            report += QStringLiteral("- Aggiornati n. %1 record di prima nota, rimosso il riferimento dell'effetto n. %2.\r")
                          .arg(righe)
                          .arg(numero);
        qint32 pagamenti = 0;
        if (objScadenze->EliminaPagamentiEffetto(numero, pagamenti))
            report += QStringLiteral("- Rimossi n. %1 record di pagamento collegati all'effetto n. %2.\r")
                          .arg(pagamenti)
                          .arg(numero);
    }
}

// Stores the document by deleting its records and writing the grid's rows again, inside one
// confirmed operation: lock, comparison with the state at load, release of references, deletion,
// writing. Cancel comes back true when the user refuses to overwrite. The return value is true
// only when the rows have been stored.
bool frmScadenze::Salva_Record(bool& Cancel) {
    Cancel = false;
    const qint32 hWnd = mrc::HandleFinestra(this);
    // Three ways to read a cell: as it stands, trimmed, and as a flag that is true for exactly
    // "x".
    auto cella = [this](int r, int c) { return Variant(vsScadenze->TextMatrix(r, c)); };
    auto testo = [this](int r, int c) { return Variant(vsScadenze->TextMatrix(r, c).trimmed()); };
    auto x = [this](int r, int c) { return Variant(vsScadenze->TextMatrix(r, c) == QLatin1String("x")); };
    auto campo = [](const QLineEdit* e) { return Variant(e->text().trimmed()); };

    QString report;
    // What another holder did to the document since the load, checked under the
    // document's lock and asked about with none open, with one question.
    const auto verifica = [&] {
        // The lock's name is the document's key joined with a separator character. Without one,
        // "1" and "23" would give the same name as "12" and "3", and two different documents would
        // block each other.
        modRavoServer::BloccaLavoro(objScadenze->cn, QStringLiteral("Scadenziario"),
                                    QStringList{Tipo(), txtCliFor->text(), txtDataDoc->Text(), txtSerieDoc->text(),
                                                txtNumeroDoc->text()}
                                        .join(QChar(0x1f)));
        // 1 asks for the question, 0 goes straight on. For a document not found at load m_caricati
        // is empty, so the same document stored by someone else since then is noticed as well.
        return statoMemorizzato() != m_caricati ? 1 : 0;
    };
    const bool salvato = SalvaConAvviso(this, [&](bool& c) {
        Clessidra clessidra;
        // Emptied at the start of each run, so that a repeated attempt does not list the same
        // operations twice.
        report.clear();
        const EsitoSovrascrittura esito = ConfermaSovrascritturaRecord(*objScadenze->cn, verifica, [&] {
            EliminaRiferimentiPagamentiRigheCancellate(report);
            // The group key of the loaded document, or 0 when the box is empty because the
            // document is new.
            qint32 gruppo = mcr::ConvertiInLong(Variant(txtProgressivoDocumento->text()));
            objScadenze->CancellaRecordDocumento(Variant(gruppo));
            // A new document takes its group key here, under the counter's lock.
            if (gruppo == 0) gruppo = objScadenze->GetNuovoProgressivoDocumento(mrc::clientID, hWnd);
            int scritte = 0;
            for (int r = 1; r < vsScadenze->Rows(); ++r) {
                ScadenzaDati d;
                // From here the values are of two kinds: header data, equal in each record of the
                // document, and data of the single row read through cella, testo and x.
                d.Progressivo_Documento = Variant(gruppo);
                d.tipo = Variant(Tipo());
                d.Data_Scadenza = mcr::FormattaData(cella(r, colScadenza));
                // The type is shown padded to two: a one-letter type is stored as it was.
                d.Tipo_di_Effetto = Variant(vsScadenze->TextMatrix(r, colTipoPagamento).left(2).trimmed());
                d.Nostra_Banca = Variant(QString());
                d.Codice_Cliente = campo(txtCliFor);
                d.Ragione_Sociale = campo(txtRagioneSociale);
                d.Indirizzo = campo(txtIndirizzo);
                d.Cap = campo(txtCap);
                d.Localita = campo(txtLocalità);
                d.Provincia = campo(txtProvincia);
                d.Codice_recap = campo(txtCodRec);
                d.Codice_Banca = campo(txtCodiceBanca);
                d.Descrizione_Banca = campo(txtDescrizioneBanca);
                d.Codice_Agenzia = campo(txtCodiceAgenzia);
                d.Descrizione_Agenzia = campo(txtDescrizioneAgenzia);
                d.NumeroDocumento = Variant(mcr::ConvertiInLong(Variant(txtNumeroDoc->text())));
                d.Serie = campo(txtSerieDoc);
                d.DataDocumento = mcr::FormattaData(Variant(txtDataDoc->Text()));
                d.CodiceValuta = campo(txtCodValuta);
                d.Cambio = Variant(mcr::ConvertiInDouble(Variant(txtCambio->Text())));
                d.Importo_Documento = Variant(mcr::ConvertiInCurrency(Variant(txtTotaleDocValuta->Text())));
                d.Importo_Scadenza = Variant(mcr::ConvertiInCurrency(cella(r, colImportoScadenza)));
                d.Importo_Pagato = Variant(mcr::ConvertiInCurrency(cella(r, colImportoPagato)));
                d.Data_pagamento = mcr::FormattaData(cella(r, colDataPagamento));
                d.Note = testo(r, colNote);
                d.Importo_Bollo = Variant(mcr::ConvertiInCurrency(cella(r, colImportoBollo)));
                d.Descrizione = testo(r, colDescrizione);
                d.Conto_corrente = testo(r, colContoCorrente);
                d.IBAN = campo(txtIban);
                d.BBAN = campo(txtBban);
                d.Distinta = x(r, colDistinta);
                d.Emesso = x(r, colEmesso);
                d.Sospeso = x(r, colSospeso);
                d.Insoluto = x(r, colInsoluto);
                d.Tipo_presentazione = testo(r, colTipoPresentazione);
                d.Codice_Banca_Presentazione = testo(r, colCodiceBancaPresentazione);
                d.Codice_Agenzia_Presentazione = testo(r, colCodiceAgenziaPresentazione);
                d.Data_presentazione = mcr::FormattaData(cella(r, colDataPresentazione));
                d.Contabilizzato = x(r, colContabilizzato);
                const QString unificata = vsScadenze->TextMatrix(r, colUnificata);
                // The inverse of what CelleScadenza does with the same column.
                d.Flag_Unificata = Variant(qint16(unificata == QLatin1String("x") ? 1 : unificata == QLatin1String("A") ? 2 : 0));
                d.numeroRegistrazione = Variant(txtNumReg->text());
                d.DataRegistrazione = mcr::FormattaData(Variant(txtDataReg->Text()));
                d.Numero_effetto_insoluto = Variant(mcr::ConvertiInLong(cella(r, colNumeroEffettoInsoluto)));
                d.NumeroDiProtocollo = Variant(mcr::ConvertiInLong(Variant(txtProtocollo->text())));
                d.PA_codice_contratto_1 = Variant(txtCodContratto[0]->text());
                // A due date already stored goes back under its own number, because journal rows
                // and payments refer to it by that. A new one passes 0.
                qint32 numero = mcr::ConvertiInLong(cella(r, colNumeroProgressivo));
                // The first row that fails ends the work with false, so the document is not
                // reported as stored with only part of its rows.
                if (!objScadenze->SalvaRecord(numero, d, mrc::clientID, hWnd, c, true)) return false;
                ++scritte;
            }
            // With no rows written the result is false as well, since the old records have been
            // deleted by now and the document would be left empty.
            if (scritte == 0) return false;
            // Shown only once the rows are written. A failed attempt leaves the box as it was, and
            // a new document asks for its key again next time.
            txtProgressivoDocumento->setText(QString::number(gruppo));
            return true;
        }, windowTitle());
        // A No is the caller's refusal as well: nothing said, the window kept.
        Cancel = esito == EsitoSovrascrittura::Rifiutato;
        // Keeps a refusal that SalvaRecord has already raised through c.
        c = c || Cancel;
        return esito == EsitoSovrascrittura::Salvato;
    });
    // The user is told about the released references after the save has succeeded, since before
    // that they could still be undone. The hourglass is turned off first because the message waits
    // for an answer.
    if (salvato && !report.isEmpty()) {
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Attenzione sono state eseguite le seguenti operazioni automatiche: ") + QChar(13) + report,
               vbExclamation, windowTitle());
    }
    // The state just written becomes the new reference. Otherwise a second save from this window
    // would take its own changes for another user's.
    if (salvato) m_caricati = statoMemorizzato();
    return salvato;
}

// ---- Window events ----

bool frmScadenze::chiusuraConsentita() {
    // Without a document number there is nothing that could be stored, so the window closes
    // without a question even if something was typed.
    if (!Modificato || txtNumeroDoc->text().trimmed().isEmpty()) return true;
    Beep();
    const MsgBoxResult r = MsgBox(QStringLiteral("Vuoi mantenere le modifiche?"), vbYesNoCancel + vbQuestion,
                                  windowTitle() + QStringLiteral(" - Dati modificati"));
    // Cancel keeps the window open, No closes it and drops the changes, Yes goes on to the save
    // below.
    if (r == vbCancel) return false;
    if (r == vbNo) return true;
    // This runs inside closeEvent, and Qt does not support exceptions leaving an event handler. A
    // failure is turned into a refusal to close, which keeps the data on screen.
    try {
        if (!m_eventi->ValidateActiveControl()) return false;
        if (!Verifica_campi_obbligatori()) return false;
        bool Cancel = false;
        // Closing only once the document is stored.
        return Salva_Record(Cancel);
    } catch (const std::exception&) {
        ui().SetHourglass(false);
        return false;
    }
}

void frmScadenze::closeEvent(QCloseEvent* e) {
    if (!chiusuraConsentita()) {
        // An ignored close event leaves the window open with its fields untouched.
        e->ignore();
        return;
    }
    e->accept();
    // Opened from another window, this one gives way to it: it hides first, then the opener is
    // shown again.
    if (Form_Padre) {
        hide();
        Form_Padre->setVisible(true);
    }
}

void frmScadenze::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Size and first focus are set once. Later showings, for instance after a minimise, keep the
    // size the user chose and the field being edited.
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) mrc::DimensionaForm(this, true, true);
    else {
        // On its own: the whole surface in view, within the screen.
        int h = m_superficie->minimumSizeHint().height() + stbStato->sizeHint().height();
        for (QToolBar* t : findChildren<QToolBar*>()) h += t->sizeHint().height();
        if (const QScreen* schermo = screen()) h = std::min(h, schermo->availableGeometry().height() - 80);
        // At least 9600 twips wide, the 9350 of the groups plus 250 for the margins, or more if
        // the surface asks for it.
        resize(std::max(mrc::TwipInPixel(9600), m_superficie->minimumSizeHint().width()), h);
    }
    // From the menu the user starts at the kind, in key-entry mode.
    if (!Form_Padre) m_eventi->FocusDaCodice(cmbTipo);
}

void frmScadenze::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

} // namespace ravo::client
