// The supplier transfer-list window; see frmDistinteBonifici.h.
#include "payments/frmDistinteBonifici.h"
#include "payments/RigheDistintaBonifici.h"
#include "payments/frmDistinteBonificiElabora.h"
#include "payments/frmDistinteBonificiFlusso.h"
#include "payments/frmDistinteBonificiSelezione.h"
#include "print/clsKelmo.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/MainFrame.h"
#include "controls/modRavoClientFinestre.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "duedates/clsDistinteBonifici.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPianoConti.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsBancheAzienda.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace dsp = Disposizione;
namespace rdb = RigheDistintaBonifici;

namespace {

// The text of a date box with no date in it. It is compared as a whole string to tell an empty
// date from a typed one, and written back to empty a box, so it has to match the box's own mask
// character for character.
const QString kDataVuota = QStringLiteral("__/__/____");
// The effect type these lists hold. It selects the residual amount, the rows summed for the
// selection window and the due dates that window offers, and must equal the text of the grid's
// type column.
const QString kBO = QStringLiteral("BO");

// The underscore test comes first so that a half-typed date such as 12/0_/2024 is refused whatever
// IsDate makes of it.
bool DataValida(const QString& t) { return !t.contains(QLatin1Char('_')) && vb::IsDate(Variant(t)); }
// An empty, partial or impossible date becomes Null, so a save stores no date instead of failing
// on the mask text.
Variant DataONull(const QString& t) { return DataValida(t) ? Variant(vb::DateValue(Variant(t)).date()) : Variant::null(); }
// The way back from DataONull: a Null date shows as the empty mask, and that mask is read as Null
// again at the next save.
QString TestoData(const Variant& v) {
    return v.isNull() || v.isEmpty() ? kDataVuota : vb::Format(v, QStringLiteral("dd/mm/yyyy"));
}

// A bank or branch code as five digits; zero or empty: no code.
QString CodiceCinqueCifre(const QString& t) {
    const QString s = t.trimmed();
    if (s.isEmpty()) return QString();
    bool ok = false;
    // The number only serves to test the text; the padding works on the text itself. So 123 gives
    // 00123, while 0 and 00000 give no code. A code longer than five digits is returned whole,
    // since rightJustified does not cut.
    const qlonglong n = s.toLongLong(&ok);
    if (!ok || n == 0) return QString();
    return s.rightJustified(5, QLatin1Char('0'));
}

} // namespace

// How the window shows its selection dialog, by default modally. The three Mostra functions are
// replaceable, but a replacement must return only when the dialog has done its work: the callers
// read the grid or PremutoElabora straight after the call.
std::function<void(frmDistinteBonificiSelezione&)> frmDistinteBonifici::MostraSelezione =
    [](frmDistinteBonificiSelezione& f) { f.exec(); };
std::function<void(frmDistinteBonificiFlusso&)> frmDistinteBonifici::MostraFlusso = [](frmDistinteBonificiFlusso& f) {
    f.exec();
};
std::function<void(frmDistinteBonificiElabora&)> frmDistinteBonifici::MostraElabora = [](frmDistinteBonificiElabora& f) {
    f.exec();
};

// Builds the whole window in one pass: services, tools, controls, then the event wiring. The grid
// is the working copy of the list: loading fills it, cmdIns and cmdCan change it, and totals,
// checks and saving read it back. Issuing and printing first save the list, unless it is already
// issued; posting requires an issued one.
frmDistinteBonifici::frmDistinteBonifici(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmDistinteBonifici"), QStringLiteral("Distinte bonifici a fornitori"), parent) {
    const db::ConnectionPtr cn = Connessione();
    objDistinteBonifici = std::make_unique<clsDistinteBonifici>();
    objPianoConti = std::make_unique<clsPianoConti>();
    objBancheAzienda = std::make_unique<clsBancheAzienda>();
    objAnagraficaAzienda = std::make_unique<clsAnagraficaAzienda>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    objBanche = std::make_unique<clsBanche>();
    // All six services work on the window's own connection. A service added to the window has to
    // join this chain before its first query.
    objDistinteBonifici->cn = objPianoConti->cn = objBancheAzienda->cn = objAnagraficaAzienda->cn =
        objClientiFornitori->cn = objBanche->cn = cn;
    adattaLarghezza = true;
    adattaAltezza = true;
    sfondoInoltraFocus = false;
    f4ConModificatori = false;

    // The list's own tools.
    ActiveBarBand* banda = Strumento(QStringLiteral("mnuNuovo"))->band();
    // Names and captions of the commands that only this window has. StrumentoFinestra compares the
    // same names to choose the action, so a tool renamed here does nothing until it is renamed
    // there.
    const struct {
        const char* nome;
        const char* caption;
    } propri[] = {{"mnuStampa", "&Stampa"},
                  {"mnuEmettiFlusso", "Emetti"},
                  {"mnuAnnullaEmissione", "Ann. Emiss."},
                  {"mnuContabilizza", "Contab."},
                  {"mnuPulisci", "Pu&lisci"}};
    for (const auto& p : propri) banda->addTool(QString::fromLatin1(p.nome), QString::fromUtf8(p.caption));

    QWidget* s = superficie();
    fraTestata = dsp::Riquadro(QStringLiteral("fraTestata"), QStringLiteral("Dati di testata"), s, 120, 60, 11655, 1620);
    lblCod = dsp::Etichetta(QStringLiteral("lblCod"), QStringLiteral("Numero distinta"), fraTestata, 120, 300);
    txtNumeroDistinta = CampoTesto(QStringLiteral("txtNumeroDistinta"), fraTestata, 9, 1560, 300, 1100);
    dsp::Etichetta(QStringLiteral("lblDataDistinta"), QStringLiteral("Data"), fraTestata, 2880, 300);
    txtDataDistinta = new TextBoxDate(fraTestata);
    txtDataDistinta->setObjectName(QStringLiteral("txtDataDistinta"));
    dsp::Posiziona(txtDataDistinta, 3480, 300, 1500, 315);
    dsp::Etichetta(QStringLiteral("lblDataEsecuzione"), QStringLiteral("Data di esecuzione"), fraTestata, 5280, 300);
    txtDataEsecuzione = new TextBoxDate(fraTestata);
    txtDataEsecuzione->setObjectName(QStringLiteral("txtDataEsecuzione"));
    dsp::Posiziona(txtDataEsecuzione, 6960, 300, 1500, 315);
    lblBanca = dsp::Etichetta(QStringLiteral("lblBanca"), QStringLiteral("Banca pres."), fraTestata, 120, 720);
    txtCodiceBanca = CampoTesto(QStringLiteral("txtCodiceBanca"), fraTestata, 5, 1560, 720, 700);
    txtCodiceAgenzia = CampoTesto(QStringLiteral("txtCodiceAgenzia"), fraTestata, 5, 2310, 720, 700);
    txtDescrizioneBanca = CampoTesto(QStringLiteral("txtDescrizioneBanca"), fraTestata, 40, 3060, 720, 5400);
    lblSottoconto0 = dsp::Etichetta(QStringLiteral("lblSottoconto(0)"), QStringLiteral("C/Banca contab."), fraTestata, 120, 1140);
    txtSottoconto0 = CampoTesto(QStringLiteral("txtSottoconto(0)"), fraTestata, 7, 1560, 1140, 1100);
    txtDesSottoconto0 = CampoTesto(QStringLiteral("txtDesSottoconto(0)"), fraTestata, 30, 2710, 1140, 5750);

    fraStato = dsp::Riquadro(QStringLiteral("fraStato"), QString(), s, 120, 1740, 11655, 540);
    chkEffettiEmessi = dsp::Casella(QStringLiteral("chkEffettiEmessi"), QStringLiteral("Eff. emessi"), fraStato, 120, 120, 1300);
    chkContabilizzata =
        dsp::Casella(QStringLiteral("chkContabilizzata"), QStringLiteral("Contabilizzata"), fraStato, 1560, 120, 1500);
    dsp::Etichetta(QStringLiteral("lblNumReg"), QStringLiteral("Num. Reg."), fraStato, 3300, 120);
    txtNumReg = CampoTesto(QStringLiteral("txtNumReg"), fraStato, 5, 4200, 120, 800);
    dsp::Etichetta(QStringLiteral("lblDataReg"), QStringLiteral("Data Reg."), fraStato, 5250, 120);
    txtDataReg = CampoTesto(QStringLiteral("txtDataReg"), fraStato, 10, 6150, 120, 1200);
    txtDataReg->setAlignment(Qt::AlignHCenter);
    dsp::Etichetta(QStringLiteral("lblTotale"), QStringLiteral("Totale"), fraStato, 7650, 120);
    txtTotaleDistinta = new ValutaBox(fraStato);
    txtTotaleDistinta->setObjectName(QStringLiteral("txtTotaleDistinta"));
    dsp::Posiziona(txtTotaleDistinta, 8400, 120, 1800, 315);

    fraLimiti = dsp::Riquadro(QStringLiteral("fraLimiti"), QStringLiteral("Limiti di presentazione"), s, 120, 2340, 11655, 960);
    const int intestazione = 240, riga = 540;
    dsp::Etichetta(QStringLiteral("lblTipoEffetto"), QStringLiteral("Tipo effetto"), fraLimiti, 120, intestazione);
    dsp::Etichetta(QStringLiteral("lblImportoMax"), QStringLiteral("Importo max."), fraLimiti, 1800, intestazione);
    dsp::Etichetta(QStringLiteral("lblDataLimite"), QStringLiteral("Data limite"), fraLimiti, 3780, intestazione);
    dsp::Etichetta(QStringLiteral("lblResidui"), QStringLiteral("Residui"), fraLimiti, 5460, intestazione);
    dsp::Etichetta(QStringLiteral("lblBonifici"), QStringLiteral("Bonifici bancari"), fraLimiti, 120, riga);
    txtMaxBonifici = new ValutaBox(fraLimiti);
    txtMaxBonifici->setObjectName(QStringLiteral("txtMaxBonifici"));
    dsp::Posiziona(txtMaxBonifici, 1800, riga, 1800, 315);
    txtDataBonifici = new TextBoxDate(fraLimiti);
    txtDataBonifici->setObjectName(QStringLiteral("txtDataBonifici"));
    dsp::Posiziona(txtDataBonifici, 3780, riga, 1500, 315);
    txtResBonifici = new ValutaBox(fraLimiti);
    txtResBonifici->setObjectName(QStringLiteral("txtResBonifici"));
    dsp::Posiziona(txtResBonifici, 5460, riga, 1800, 315);
    // Makes a button of the limits frame. The frame must exist already: it is the parent of the
    // button and, by Qt's rules, the one that deletes it.
    const auto pulsante = [this](const QString& nome, QStyle::StandardPixmap figura, const QString& suggerimento) {
        auto* b = new QPushButton(fraLimiti);
        b->setObjectName(nome);
        b->setIcon(QApplication::style()->standardIcon(figura));
        b->setToolTip(suggerimento);
        return b;
    };
    cmdPassaBOButton = pulsante(QStringLiteral("cmdPassaBO"), QStyle::SP_ArrowLeft, QStringLiteral("Seleziona l'intero residuo"));
    dsp::Posiziona(cmdPassaBOButton, 7320, riga, 420, 315);
    cmdInsButton = pulsante(QStringLiteral("cmdIns"), QStyle::SP_FileIcon, QStringLiteral("Aggiungi effetti alla distinta"));
    dsp::Posiziona(cmdInsButton, 10260, riga, 600, 315);
    cmdCanButton = pulsante(QStringLiteral("cmdCan"), QStyle::SP_TrashIcon, QStringLiteral("Togli l'effetto selezionato"));
    dsp::Posiziona(cmdCanButton, 10920, riga, 600, 315);

    vsScadenze = new FlexGrid(s);
    vsScadenze->setObjectName(QStringLiteral("vsScadenze"));
    dsp::Posiziona(vsScadenze, 120, 3390, 11895, 3900);
    DimensioneSuperficie(12135, 7400);

    // Read-only fields.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDescrizioneBanca, txtDesSottoconto0, txtNumReg, txtDataReg,
                                                      txtTotaleDistinta, txtResBonifici, chkEffettiEmessi})
        mfc::DisabilitaControllo(w, false);

    // The order of the Tab key. Qt links the controls two by two, so the pairs must be set from
    // the first to the last, each starting where the one before ended; a control added to the
    // window belongs here too.
    QWidget* ordine[] = {txtNumeroDistinta, txtDataDistinta, txtDataEsecuzione, txtCodiceBanca, txtCodiceAgenzia,
                         txtSottoconto0, chkContabilizzata, txtMaxBonifici, txtDataBonifici, cmdPassaBOButton,
                         cmdInsButton, cmdCanButton, vsScadenze};
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    Init_Griglie();
    nomeDescrizione = QStringLiteral("txtDataDistinta");
    Inizializza(txtNumeroDistinta, txtDataDistinta->txtData(), lblCod,
                QStringLiteral(" Numero progressivo della distinta (F4 = Lista)"),
                QStringLiteral(" Data di creazione della distinta effetti."));
    // The list's own commands by the keyboard too: Alt keys, apart from the Control keys
    // of the standard tools (Control+E deletes the list).
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuEmettiFlusso"), QStringLiteral("Emet&ti"),
                             {QKeySequence(QStringLiteral("Alt+T"))});
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuAnnullaEmissione"), QStringLiteral("A&nn. Emiss."),
                             {QKeySequence(QStringLiteral("Alt+N"))});
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuContabilizza"), QStringLiteral("Conta&b."),
                             {QKeySequence(QStringLiteral("Alt+B"))});
    Disposizione::Collegamento(lblBanca);
    Disposizione::Collegamento(lblSottoconto0);

    // Every user edit marks the list changed; values set by code do not.
    const auto modificato = [this] {
        // The counter is above zero while Imposta runs, so a change made inside it, by loading,
        // clearing or proposing a value, leaves the mark alone.
        if (m_impostazione == 0) DatiModificati = true;
    };
    for (CampoComposto* c : std::initializer_list<CampoComposto*>{txtDataDistinta, txtDataEsecuzione, txtDataBonifici,
                                                                  txtMaxBonifici})
        connect(c, &CampoComposto::Change, this, modificato);
    CampoDati(txtDataEsecuzione, QStringLiteral(" Data di esecuzione dei bonifici"));
    CampoDati(txtCodiceBanca, QStringLiteral(" Digitare il Codice Banca azienda presso cui presentare la distinta effetti "
                                             "(Premere F4 per la lista dei codici) (Premere F3 per inserire una nuova banca)"));
    CampoDati(txtCodiceAgenzia,
              QStringLiteral(" Digitare il codice agenzia di appoggio per la distinta da presentare. (Premere F4 per la "
                             "lista dei codici) (Premere F3 per inserire una nuova nazione)"));
    CampoDati(txtMaxBonifici, QStringLiteral(" Digitare l'importo massimo degli effetti da presentare"));
    CampoDati(txtDataBonifici, QStringLiteral(" Digitare la Data di Scadenza limite per le Bonifici da presentare"));
    CampoDati(txtSottoconto0, QStringLiteral(" Sottoconto utilizzato per la contabilizzazione (Premere F4 per la lista "
                                             "dei codici) (Premere F3 per inserire un nuovo codice)"));
    CampoDati(chkEffettiEmessi, QStringLiteral(" Indica che gli effetti sono stati emessi."), false);
    CampoDati(chkContabilizzata, QStringLiteral(" Indica che la distinta è stata contabilizzata."), false);

    // Stops characters other than digits while they are typed. ValidaBanca and ValidaAgenzia still
    // test the whole text when the field is left, because text can get into a field without a key
    // press for each character.
    for (QLineEdit* e : {txtNumeroDistinta, txtCodiceBanca, txtCodiceAgenzia})
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    // Entering the execution date proposes the list date, else today.
    eventi()->onGotFocus(txtDataEsecuzione, [this] {
        if (txtDataEsecuzione->Text() == kDataVuota) {
            const QString d = txtDataDistinta->Text();
            // Through Imposta, so that merely passing through the field does not mark the list as
            // changed and bring up a question about saving.
            Imposta([&] {
                txtDataEsecuzione->SetText(DataValida(d) ? d : QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            });
        }
        mrc::EvidenziaCampo(txtDataEsecuzione);
        MsgBar(QStringLiteral(" Data di esecuzione dei bonifici"));
    });
    eventi()->onValidate(txtDataDistinta->txtData(), [this](bool& Cancel) { mfc::ValidateData(txtDataDistinta, Cancel); });
    for (TextBoxDate* d : {txtDataEsecuzione, txtDataBonifici})
        eventi()->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });

    for (QLineEdit* e : {txtCodiceBanca, txtCodiceAgenzia})
        eventi()->onKeyDown(e, [this](int& KeyCode, int Shift) {
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            // The key is passed by reference: set to zero, it counts as handled and goes no
            // further once the list is open.
            KeyCode = 0;
            ListaBanche();
        });
    // The label opens the same list as F4. The field's state is tested because the label can still
    // be clicked when the field is disabled, and the choice would then change a locked code.
    eventi()->onClick(lblBanca, [this] {
        if (txtCodiceBanca->isEnabled()) ListaBanche();
    });
    eventi()->onValidate(txtCodiceBanca, [this](bool& Cancel) { ValidaBanca(Cancel); });
    eventi()->onValidate(txtCodiceAgenzia, [this](bool& Cancel) { ValidaAgenzia(Cancel); });
    eventi()->onKeyDown(txtSottoconto0, [this](int& KeyCode, int Shift) {
        if (Shift != 0) return;
        if (KeyCode == vbkey::vbKeyF4) {
            KeyCode = 0;
            ListaSottoconti();
        } else if (KeyCode == vbkey::vbKeyF3) {
            KeyCode = 0;
            // Opens the chart of accounts through the main window; with no main window the key
            // does nothing.
            if (MainFrame* m = mainFrame()) m->Esegui_Comando_Form(QStringLiteral("mnuPianoConti"));
        }
    });
    eventi()->onClick(lblSottoconto0, [this] {
        if (txtSottoconto0->isEnabled()) ListaSottoconti();
    });
    eventi()->onValidate(txtSottoconto0, [this](bool& Cancel) { ValidaSottoconto(Cancel); });
    // Connected to clicked and not to toggled: Qt emits clicked for the user's action and not for
    // setChecked, so loading a list does not bring up the warning.
    connect(chkContabilizzata, &QCheckBox::clicked, this, [this] { ContabilizzataCliccata(); });

    connect(cmdPassaBOButton, &QPushButton::clicked, this, [this] { cmdPassaBO(); });
    connect(cmdInsButton, &QPushButton::clicked, this, [this] { cmdIns(); });
    connect(cmdCanButton, &QPushButton::clicked, this, [this] { cmdCan(); });
    MsgBar(QString());
}

// Defined here, where the service classes are complete: the unique_ptr members need their full
// definition to delete them.
frmDistinteBonifici::~frmDistinteBonifici() = default;

// Runs f with the changed mark held off. It counts instead of using a flag because the calls nest:
// Azzera_Campi calls Aggiorna_Totali inside its own Imposta, the counter goes 1, 2, 1, 0, and the
// inner end does not switch the mark back on too early.
void frmDistinteBonifici::Imposta(const std::function<void()>& f) {
    ++m_impostazione;
    try {
        f();
    } catch (...) {
        // A failed read must not leave the counter raised, or later edits by the user would no
        // longer mark the list and could be lost on closing. The error itself goes on to the
        // caller.
        --m_impostazione;
        throw;
    }
    --m_impostazione;
}

void frmDistinteBonifici::Init_Griglie() {
    // Set before the columns are laid out: ImpostaColonne measures the headings in the header's
    // font, which a Qt child takes from its parent unless it has its own.
    vsScadenze->setFont(QFont(QStringLiteral("Liberation Sans Narrow"), 8));
    rdb::ImpostaColonne(vsScadenze, rdb::Colonne());
    vsScadenze->setColFormat(rdb::colImporto, QStringLiteral("###,###,##0.00"));
    vsScadenze->setExplorerBar(false);
}

// ---- Key and modes ----

bool frmDistinteBonifici::ChiaveVuota() const { return txtNumeroDistinta->text().trimmed().isEmpty(); }

// Proposes the highest stored number plus one: after list 41 it gives 42, and gaps left by deleted
// lists are not filled. The number is not reserved, so another window can propose the same one;
// Salva_Record deals with that when it stores the list.
void frmDistinteBonifici::PropostaNumero() {
    txtNumeroDistinta->setText(QString::number(objDistinteBonifici->GetMaxDiNumeroDistinta() + 1));
}

// In key entry there is no loaded list to print, so printing stays off until CaricaRecord turns it
// on. A number already in the field is kept, and only an empty field gets the proposal.
void frmDistinteBonifici::ModoChiaveImpostato() {
    Strumento(QStringLiteral("mnuStampa"))->setEnabled(false);
    if (txtNumeroDistinta->text().trimmed().isEmpty()) PropostaNumero();
}

void frmDistinteBonifici::DescrizioneAttivata() {
    // A date already present, loaded or typed, is left as it is.
    if (txtDataDistinta->Text() != kDataVuota) return;
    Imposta([this] { txtDataDistinta->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))); });
    // The field has the focus already: a date typed now takes the proposal's place
    // from its first digit, instead of being lost past its end.
    txtDataDistinta->txtData()->setCursorPosition(0);
}

// A list closed without a choice gives an empty Variant, which the caller can tell from a chosen
// number.
Variant frmDistinteBonifici::ListaF4(const QString& testo) {
    const QString scelta = ListeF4().F4_DistinteBonifici(testo);
    return scelta.isEmpty() ? Variant() : Variant(scelta.trimmed());
}

bool frmDistinteBonifici::RecordVicino(QString& codice, bool successivo) {
    // In key entry the search starts from no list: the lowest or the highest.
    Variant n(property("Tag").toString().isEmpty() ? QString() : codice.trimmed());
    // The service takes n as the starting point and puts the number it found in its place. The
    // caller's codice is changed only on success, so at either end of the archive it keeps the
    // number it had.
    const bool trovato = successivo ? objDistinteBonifici->RecordSuccessivo(n) : objDistinteBonifici->RecordPrecedente(n);
    if (trovato) codice = vb::AsTrimmedText(n);
    return trovato;
}

// Tells whether the number on screen is that of a stored list, which a reload can read again.
bool frmDistinteBonifici::RipristinaRicarica() {
    return objDistinteBonifici->ExistNumeroDistinta(Variant(txtNumeroDistinta->text().trimmed()));
}

// ---- Loading ----

bool frmDistinteBonifici::CaricaRecord(const QString& codice) {
    const Variant numero(codice.trimmed());
    bool trovato = false;
    Strumento(QStringLiteral("mnuStampa"))->setEnabled(true);
    // The whole load runs with the changed mark held off, as a list just read has nothing to save.
    // When the header is not found its fields are left alone, but the grid, the residual and the
    // total are still refreshed and the result is false.
    Imposta([&] {
        db::Recordset T;
        trovato = objDistinteBonifici->LocalizzaRecord(T, numero, clientID(), hWnd());
        if (trovato) {
            txtDataDistinta->SetText(TestoData(T[QStringLiteral("Data Distinta")]));
            txtDataEsecuzione->SetText(TestoData(T[QStringLiteral("Data Esecuzione")]));
            txtCodiceBanca->setText(vb::AsTrimmedText(T[QStringLiteral("Codice Banca")]));
            txtCodiceAgenzia->setText(vb::AsTrimmedText(T[QStringLiteral("Codice Agenzia")]));
            const Variant& massimo = T[QStringLiteral("ImportoLimiteBO")];
            txtMaxBonifici->SetText(massimo.isNull() || massimo.isEmpty() ? QStringLiteral("0")
                                                                         : mcr::FormattaImporto(massimo));
            txtDataBonifici->SetText(TestoData(T[QStringLiteral("DataLimiteBO")]));
            // Marks the tick as set by code, which ContabilizzataCliccata reads to keep quiet. It
            // goes back to false at once, so that the next click of the user is judged normally.
            m_caricamento = true;
            chkContabilizzata->setChecked(mcr::CheckInBoolean(T[QStringLiteral("Contabilizzata")]));
            m_caricamento = false;
            // The issued state is read from the due dates, not from the header.
            chkEffettiEmessi->setChecked(objDistinteBonifici->ExistEffettiEmessiDistinta(numero));
            txtNumReg->setText(vb::AsTrimmedText(T[QStringLiteral("numeroRegistrazione")]));
            txtDataReg->setText(TestoData(T[QStringLiteral("DataRegistrazione")]));
            txtSottoconto0->setText(vb::AsTrimmedText(T[QStringLiteral("SottocontoBanca")]));
            // Both descriptions are looked up from the codes in the fields, so they have to come
            // after the lines that fill those codes.
            txtDescrizioneBanca->setText(
                vb::AsTrimmedText(objBancheAzienda->GetDescrizioneBanca(Variant(txtCodiceBanca->text()), Variant(txtCodiceAgenzia->text()))));
            txtDesSottoconto0->setText(txtSottoconto0->text().isEmpty()
                                           ? QString()
                                           : objPianoConti->GetDescrizioneSottoconto(Variant(txtSottoconto0->text())));
        }
        T.Close();
        // The grid's cell stays where the user was (the focus may be in it), as far as
        // the list shown has that row.
        const int riga = vsScadenze->currentRow(), colonna = vsScadenze->currentColumn();
        vsScadenze->Clear();
        // The rows are gathered first and handed to the grid in one call, once the data set is
        // closed. Celle reads the current row of T, so each row must be converted before MoveNext.
        std::vector<QStringList> righe;
        if (objDistinteBonifici->LocalizzaRecordRighe(T, numero))
            for (; !T.Eof(); T.MoveNext()) righe.push_back(rdb::Celle(T, *objBanche));
        T.Close();
        vsScadenze->AppendRows(righe);
        // With the fifth row current and a new list of three rows, no cell is set. A row of -1,
        // meaning no current cell, is excluded by the first test.
        if (riga >= 0 && riga < vsScadenze->model()->rowCount()) vsScadenze->setCurrentCell(riga, colonna);
        AggiornaResidui();
        Aggiorna_Totali();
    });
    return trovato;
}

// ---- Totals ----

Currency frmDistinteBonifici::GetTotaleEffettiPerTipo(const QString& tipo) const {
    Currency totale;
    // Starts from 1 because row 0 is the heading. The sum comes from the grid's texts and so
    // includes rows not saved yet: two transfers of -100.00 and -250.50 give -350.50.
    for (int r = 1; r < vsScadenze->Rows(); ++r)
        if (vsScadenze->TextMatrix(r, rdb::colTipo) == tipo)
            totale += mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(r, rdb::colImporto)));
    return totale;
}

// Adds up all the rows, whatever their type. Salva_Record stores the total as this box shows it,
// so every change to the rows has to be followed by this call, or the header would be saved with
// an old total.
void frmDistinteBonifici::Aggiorna_Totali() {
    Currency totale;
    for (int r = 1; r < vsScadenze->Rows(); ++r)
        totale += mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(r, rdb::colImporto)));
    Imposta([&] { txtTotaleDistinta->SetText(mcr::FormattaImporto(Variant(totale))); });
}

// The residual comes from the service and not from the grid: it is read again after a load and
// after a save, and stays still while rows are only added or removed on screen.
void frmDistinteBonifici::AggiornaResidui() {
    const Variant residuo = objDistinteBonifici->GetResiduiTipoEffetto(Variant(kBO));
    Imposta([&] { txtResBonifici->SetText(mcr::FormattaImporto(Variant(mcr::ConvertiInCurrency(residuo)))); });
}

// ---- Rows ----

void frmDistinteBonifici::cmdIns() {
    // Transfers are negative amounts, so the limit has to be below zero as well: -5000.00 goes on,
    // while 0.00 and 200.00 stop here with the message.
    const Currency massimo = mcr::ConvertiInCurrency(Variant(txtMaxBonifici->Text()));
    if (massimo >= Currency()) {
        Beep();
        MsgBox(QStringLiteral("Indicare l'importo limite per i bonifici."), vbExclamation, windowTitle());
        mfc::ImpostaFocus(vsScadenze);
        return;
    }
    if (txtDataBonifici->Text() == kDataVuota) {
        // No limit date: the service would pick due dates by an empty date.
        Beep();
        MsgBox(mfc::CampoObbligatorio(txtDataBonifici), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtDataBonifici);
        return;
    }
    // The row count from before the dialog, compared afterwards: a dialog closed without adding
    // anything leaves the list unmarked.
    const int prima = vsScadenze->Rows();
    {
        // The dialog works directly on this window's grid through objGrigliaPadre. Type, total
        // already in the list, limit amount and limit date are set before Localizza_Record, which
        // does its search ahead of the dialog being shown; a value set later would miss that
        // search.
        frmDistinteBonificiSelezione f(this);
        f.COLONNA_NUMEFF_FORMPADRE = rdb::colNumero;
        f.objGrigliaPadre = vsScadenze;
        f.setTipo_di_Effetto(kBO);
        // Only the transfers already in the grid, saved or not, so that the dialog can count them
        // against the limit together with the new choices.
        f.TotaleGiàInDistinta = GetTotaleEffettiPerTipo(kBO);
        f.txtImportoLimite->setText(txtMaxBonifici->Text());
        f.txtDataLimite->setText(txtDataBonifici->Text());
        f.Localizza_Record();
        MostraSelezione(f);
        f.objGrigliaPadre = nullptr;
    }
    if (vsScadenze->Rows() != prima) DatiModificati = true;
    Aggiorna_Totali();
    mfc::ImpostaFocus(vsScadenze);
}

void frmDistinteBonifici::cmdCan() {
    int riga = vsScadenze->FirstSelectedRow();
    // With no row selected the last one goes: with a heading and three due dates Rows() is 4 and
    // row 3 is removed. With the heading alone riga stays -1.
    if (riga == -1 && vsScadenze->Rows() > 1) riga = vsScadenze->Rows() - 1;
    // Row 0 is the heading and must stay. The removal touches the grid only; the due date is
    // released in the archive when the list is saved, by Salva_Record_Righe.
    if (riga > 0 && riga < vsScadenze->Rows()) {
        vsScadenze->RemoveItem(riga);
        DatiModificati = true;
    }
    Aggiorna_Totali();
}

void frmDistinteBonifici::cmdPassaBO() {
    // Copies the whole residual as the limit. It is not wrapped in Imposta: this is the user's own
    // choice, and the change it raises marks the list as an edit would.
    txtMaxBonifici->SetText(txtResBonifici->Text().trimmed());
    mfc::ImpostaFocus(txtMaxBonifici);
}

// ---- Field look-ups ----

void frmDistinteBonifici::ListaBanche() {
    mrc::RipristinaCampo(txtCodiceBanca);
    const QString scelta = ApriListaF4([this](clsF4Ravo& f4) {
        return f4.F4_BancheAzienda(Variant(txtCodiceBanca->text()), Variant(qint16(1)));
    });
    // No choice made: the codes, the descriptions and the changed mark stay as they were.
    if (scelta.isEmpty()) return;
    // The choice is a fixed layout: bank in the first five characters, one separator, branch in
    // the next five. From "01234 00567" come 01234 and 00567; short codes padded with blanks are
    // trimmed.
    txtCodiceBanca->setText(scelta.mid(0, 5).trimmed());
    txtCodiceAgenzia->setText(scelta.mid(6, 5).trimmed());
    DatiModificati = true;
    bool Cancel = false;
    // Codes set by code do not pass through the fields' own validation, so it is called here. The
    // bank goes first because an empty bank clears the branch, and the branch check then looks up
    // the description of the final pair.
    ValidaBanca(Cancel);
    ValidaAgenzia(Cancel);
}

void frmDistinteBonifici::ValidaBanca(bool& Cancel) {
    Cancel = false;
    // Text that is not a number is taken as a request for the list. The return matters:
    // ListaBanche has already validated whatever was chosen, and going on would repeat it.
    if (mfc::ContieneNonCifre(txtCodiceBanca->text())) {
        ListaBanche();
        return;
    }
    txtCodiceBanca->setText(CodiceCinqueCifre(txtCodiceBanca->text()));
    if (txtCodiceBanca->text().isEmpty()) {
        // A branch has no meaning without its bank. Its check is run again to refresh the
        // description, with a flag of its own, so that its outcome does not hold the focus in the
        // bank field.
        txtCodiceAgenzia->clear();
        bool c = false;
        ValidaAgenzia(c);
    }
}

void frmDistinteBonifici::ValidaAgenzia(bool& Cancel) {
    Cancel = false;
    if (mfc::ContieneNonCifre(txtCodiceAgenzia->text())) {
        ListaBanche();
        return;
    }
    txtCodiceAgenzia->setText(CodiceCinqueCifre(txtCodiceAgenzia->text()));
    ControlloCampo controllo(txtCodiceAgenzia);
    // Looked up by bank and branch together. The service can set Cancel, which keeps the focus in
    // the branch field and also stops the account proposal below.
    txtDescrizioneBanca->setText(vb::AsTrimmedText(objBancheAzienda->GetDescrizioneBanca(
        Variant(txtCodiceBanca->text()), Variant(txtCodiceAgenzia->text()), &Cancel, &controllo)));
    // The posting account proposed from the chosen bank, where none is given yet.
    if (Cancel || txtCodiceBanca->text().isEmpty() || !txtSottoconto0->text().trimmed().isEmpty()) return;
    const QString conto = vb::AsTrimmedText(
        objBancheAzienda->GetSottocontoBanca(Variant(txtCodiceBanca->text()), Variant(txtCodiceAgenzia->text())));
    // A bank with no account of its own proposes nothing and leaves the field empty for the user.
    if (conto.isEmpty()) return;
    txtSottoconto0->setText(conto);
    // A separate flag: a problem with the proposed account must not hold the user in the branch
    // field, which is itself correct.
    bool c = false;
    ValidaSottoconto(c);
}

void frmDistinteBonifici::ListaSottoconti() {
    mrc::RipristinaCampo(txtSottoconto0);
    const QString scelta = ApriListaF4([this](clsF4Ravo& f4) {
        Variant codice(txtSottoconto0->text());
        return f4.F4_PianoDeiConti(codice, Variant(qint16(1)));
    });
    // The dots are removed before ValidaSottoconto sees the code: it treats anything but digits as
    // a request for the list and would open it again.
    txtSottoconto0->setText(mcr::RimuoviPunti(scelta));
    DatiModificati = true;
    bool Cancel = false;
    ValidaSottoconto(Cancel);
    mfc::ImpostaFocus(txtSottoconto0);
}

// Runs when the field is left, after a choice from the list and after the account proposed by
// ValidaAgenzia. It fills the description, and the service sets Cancel when the account is to be
// refused.
void frmDistinteBonifici::ValidaSottoconto(bool& Cancel) {
    Cancel = false;
    if (mfc::ContieneNonCifre(txtSottoconto0->text())) {
        ListaSottoconti();
        return;
    }
    ControlloCampo controllo(txtSottoconto0);
    txtDesSottoconto0->setText(objPianoConti->GetDescrizioneSottoconto(Variant(txtSottoconto0->text()), &Cancel, &controllo));
}

void frmDistinteBonifici::ContabilizzataCliccata() {
    // Only the user taking the tick off brings up the warning; putting it on, or a value set by
    // code, does not. Nothing is reversed here: the journal entries stay, and the message says
    // they have to be changed by hand.
    if (m_caricamento || chkContabilizzata->isChecked()) return;
    Beep();
    MsgBox(QStringLiteral("Attenzione, sono presenti delle scritture di Prima Nota collegate alla distinta che dovranno "
                          "essere variate manualmente."),
           vbExclamation, windowTitle());
}

// ---- Checks, saving, deleting ----

bool frmDistinteBonifici::Verifica_campi_obbligatori() {
    // Shows the reason, moves to the field at fault and returns false, so each check below is a
    // single return. A null focus is for faults of the whole list, which no single field can put
    // right.
    const auto rifiuta = [this](const QString& messaggio, QWidget* focus) {
        Beep();
        MsgBox(mfc::MessaggioCampo(messaggio, focus), vbExclamation, windowTitle());
        if (focus && focus->isEnabled()) mfc::ImpostaFocus(focus);
        return false;
    };
    // Tested first: an issued list is not saved at all, whatever its fields hold. To change it the
    // issue has to be cancelled, which takes this tick off.
    if (chkEffettiEmessi->isChecked())
        return rifiuta(QStringLiteral("Impossibile salvare le modifiche alla distinta: esistono uno o piu' effetti che "
                                      "risultano emessi."),
                       nullptr);
    // One row means the heading alone, so a list with no due dates is refused.
    if (vsScadenze->Rows() <= 1) return rifiuta(QStringLiteral("Inserire almeno un effetto da presentare."), nullptr);
    if (txtNumeroDistinta->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Il numero distinta è un campo obbligatorio."), txtNumeroDistinta);
    // Stricter than a comparison with the empty mask: a half-typed or impossible date is refused
    // too, which DataONull would otherwise store as Null without a word.
    if (!DataValida(txtDataDistinta->Text()))
        return rifiuta(QStringLiteral("La data della distinta è un campo obbligatorio."), txtDataDistinta);
    if (!DataValida(txtDataEsecuzione->Text()))
        return rifiuta(QStringLiteral("La data di esecuzione dei bonifici è un campo obbligatorio."), txtDataEsecuzione);
    if (txtCodiceBanca->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Il codice banca è un campo obbligatorio."), txtCodiceBanca);
    if (txtCodiceAgenzia->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Il codice agenzia è un campo obbligatorio."), txtCodiceAgenzia);
    const Currency massimo = mcr::ConvertiInCurrency(Variant(txtMaxBonifici->Text()));
    // A limit amount needs its limit date. With the amount at zero this check is passed over and
    // the next one refuses the list, so what gets through has both.
    if (massimo != Currency() && txtDataBonifici->Text() == kDataVuota)
        return rifiuta(QStringLiteral("Campo obbligatorio."), txtDataBonifici);
    if (massimo == Currency()) return rifiuta(QStringLiteral("Devi impostare almeno un importo."), txtMaxBonifici);
    return true;
}

// Stores header and rows in one verified save. False means nothing was accepted; Cancel is also
// set when the number was taken or a due date was refused, after the user has been told. Other
// database errors go on to the caller.
bool frmDistinteBonifici::Salva_Record(bool& Cancel) {
    Cancel = false;
    // Emptied at each save, so that a due date refused last time is not reported again when this
    // save fails for another reason.
    m_scadenzaRifiutata.clear();
    const Variant numero(txtNumeroDistinta->text().trimmed());
    const auto proponi = [this] {
        // Stored meanwhile by another window or workstation: the next free number, the data kept.
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
        PropostaNumero();
    };
    // A first look that spares a useless attempt. It is not enough alone: two windows can both
    // find 42 free, and the second one to write gets the duplicate key handled further down.
    if (RecordNuovo() && objDistinteBonifici->ExistNumeroDistinta(numero)) {
        proponi();
        Cancel = true;
        return false;
    }
    const Variant id = clientID();
    const qint32 h = hWnd();
    bool scritto = false;
    try {
        // Checked under the lock, asked with none open: no question while a
        // transaction holds the company's locks.
        scritto = SalvaRigheVerificate(
            {{QStringLiteral("Distinte Bonifici"), QStringLiteral("[Numero Distinta] = ?"), {Variant(vb::CLng(numero))}}},
            [&](bool& c) {
                // Header first, then the rows under the same number. A false from either step
                // makes the whole callback false.
                if (!objDistinteBonifici->SalvaRecord(
                        numero, DataONull(txtDataDistinta->Text()), DataONull(txtDataEsecuzione->Text()),
                        Variant(txtCodiceBanca->text().trimmed()), Variant(txtCodiceAgenzia->text().trimmed()),
                        Variant(mcr::ConvertiInCurrency(Variant(txtMaxBonifici->Text()))),
                        DataONull(txtDataBonifici->Text()),
                        Variant(mcr::ConvertiInCurrency(Variant(txtTotaleDistinta->Text()))),
                        chkEffettiEmessi->isChecked(), chkContabilizzata->isChecked(), Variant(txtNumReg->text()),
                        DataONull(txtDataReg->text()), Variant(txtSottoconto0->text()), id, h, c, RecordNuovo(), true))
                    return false;
                return Salva_Record_Righe(c);
            },
            Cancel);
    } catch (const db::DbError& e) {
        // Only a duplicate key on a new list means that the number was taken in the meantime. The
        // same error on a list already stored, or a different error, has another cause and must
        // not be hidden behind a new number.
        if (e.Number() != db::dberr::DuplicateKey || !RecordNuovo()) throw;
        proponi();
        Cancel = true;
        return false;
    }
    // Reported here and not where it is found, because Salva_Record_Righe runs inside the save,
    // where a message would keep the locks waiting for the user. The empty string tells the other
    // failures apart, which give no message here.
    if (!scritto && !m_scadenzaRifiutata.isEmpty()) {
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("La scadenza n. %1 è già presentata in un'altra distinta.").arg(m_scadenzaRifiutata),
               vbExclamation, windowTitle());
        Cancel = true;
    }
    return scritto;
}

// Writes the rows anew: releases every due date of the stored list, deletes the stored rows, then
// marks and stores those in the grid. With 10, 11 and 12 stored and 10, 12 and 15 in the grid, 11
// ends up free and 15 taken. To be called only within the verified save, since between these steps
// the list is incomplete.
bool frmDistinteBonifici::Salva_Record_Righe(bool& Cancel) {
    (void)Cancel;
    const Variant numero(txtNumeroDistinta->text().trimmed());
    const Variant banca(txtCodiceBanca->text().trimmed());
    const Variant agenzia(txtCodiceAgenzia->text().trimmed());
    const Variant data = DataONull(txtDataDistinta->Text());
    // Before the deletion: the due dates to release are found through the stored rows, and once
    // those are gone they would stay marked as presented.
    objDistinteBonifici->SmarcaPresentazioneDistintaTutteLeRighe(numero);
    objDistinteBonifici->CancellaRecordRighe(numero);
    bool scritta = false;
    for (int r = 1; r < vsScadenze->Rows(); ++r) {
        Variant scadenza(vsScadenze->TextMatrix(r, rdb::colNumero).trimmed());
        // A false here means that the due date is already in another list. Its number is kept for
        // the message of Salva_Record and the save stops, so one due date is not paid through two
        // lists.
        if (!objDistinteBonifici->AggiornaFlagPresentatoInDistinta(scadenza, true, banca, agenzia, data, numero)) {
            m_scadenzaRifiutata = vsScadenze->TextMatrix(r, rdb::colNumero).trimmed();
            return false;
        }
        // The row's place in the grid is stored as its progressive number, and the printed list
        // follows that order. After a removal the rows are therefore numbered from 1 again without
        // gaps.
        if (!objDistinteBonifici->SalvaRecordRighe(
                numero, Variant(qint32(r)), scadenza, Variant(vsScadenze->TextMatrix(r, rdb::colTipo).trimmed()),
                clientID(), hWnd(), Variant(mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(r, rdb::colImporto))))))
            return false;
        scritta = true;
    }
    // Still false when the grid holds no due dates, so an empty list does not count as saved.
    return scritta;
}

// The save has marked or released due dates, so the amount still to be presented may be different
// now.
void frmDistinteBonifici::RecordSalvato() { AggiornaResidui(); }

// An issued list cannot be deleted while its due dates are marked as issued; AnnullaEmissione has
// to clear that state first.
bool frmDistinteBonifici::CancellazioneAmmessa() {
    if (!chkEffettiEmessi->isChecked()) return true;
    MsgBox(QStringLiteral("Impossibile cancellare la distinta: esistono uno o piu' effetti che risultano emessi."),
           vbExclamation, windowTitle());
    return false;
}

void frmDistinteBonifici::CancellaRecord(const QString& codice) {
    const Variant numero(codice.trimmed());
    // The list's own due dates are released through its stored rows: a due date on
    // screen only may belong to another list by now and is left alone.
    bool Cancel = false;
    SalvaRigheVerificate(
        {{QStringLiteral("Distinte Bonifici"), QStringLiteral("[Numero Distinta] = ?"), {Variant(vb::CLng(numero))}}},
        [&](bool&) {
            // The release goes before the deletions, as it depends on the stored rows. The three
            // steps run in one verified save, so that no due date is left tied to a list that is
            // gone.
            objDistinteBonifici->SmarcaPresentazioneDistintaTutteLeRighe(numero);
            objDistinteBonifici->CancellaRecord(numero);
            objDistinteBonifici->CancellaRecordRighe(numero);
            return true;
        },
        Cancel);
}

void frmDistinteBonifici::Azzera_Campi() {
    Imposta([this] {
        vsScadenze->Clear();
        for (QLineEdit* e : {txtNumeroDistinta, txtCodiceBanca, txtCodiceAgenzia, txtSottoconto0, txtNumReg})
            e->clear();
        // The dates get the mask and not an empty string: the checks for a missing date compare
        // with that text and would take an empty string for a date.
        for (TextBoxDate* d : {txtDataDistinta, txtDataEsecuzione, txtDataBonifici}) d->SetText(kDataVuota);
        txtDataReg->setText(kDataVuota);
        for (ValutaBox* v : {txtMaxBonifici, txtResBonifici, txtTotaleDistinta}) v->SetText(QString());
        m_caricamento = true;
        chkContabilizzata->setChecked(false);
        m_caricamento = false;
        chkEffettiEmessi->setChecked(false);
        txtDescrizioneBanca->clear();
        txtDesSottoconto0->clear();
        // With the grid emptied this puts a formatted zero in the total box, in place of the empty
        // text set above.
        Aggiorna_Totali();
    });
}

void frmDistinteBonifici::StrumentoFinestra(const QString& nome) {
    // Issuing, posting and printing act on the field being left: its check first.
    const bool valida = nome == QLatin1String("mnuStampa") || nome == QLatin1String("mnuEmettiFlusso") ||
                        nome == QLatin1String("mnuContabilizza");
    // The command is dropped when the field refuses its value, so a wrong code is not saved or
    // issued. Cancelling an issue and clearing the window do not depend on that field and skip the
    // check.
    if (valida && !eventi()->ValidateActiveControl()) return;
    if (nome == QLatin1String("mnuStampa")) Stampa();
    else if (nome == QLatin1String("mnuEmettiFlusso")) EmettiFlusso();
    else if (nome == QLatin1String("mnuAnnullaEmissione")) AnnullaEmissione();
    else if (nome == QLatin1String("mnuContabilizza")) Contabilizza();
    else if (nome == QLatin1String("mnuPulisci")) Pulisci();
}

// ---- Issue, cancellation, posting, print ----

bool frmDistinteBonifici::VerificaRigheDistinta() {
    // Shows the message and returns false, so each check ends the whole verification at its first
    // fault.
    const auto rifiuta = [this](const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbExclamation, windowTitle());
        return false;
    };
    const auto riga = [](int r) { return QStringLiteral("Attenzione per la riga n. %1").arg(r); };
    const int righe = vsScadenze->Rows();
    // Each check goes through all the rows before the next one starts, so a missing ABI/CAB on row
    // 5 is reported ahead of a zero amount on row 2. Complete means 11 characters: five digits,
    // one separator and five digits. An ABI without its CAB is shorter and stops here.
    for (int r = 1; r < righe; ++r)
        if (vsScadenze->TextMatrix(r, 8).size() != 11)
            return rifiuta(riga(r) + QStringLiteral(" mancano i dati ABI e CAB o sono incompleti, impossibile proseguire."));
    for (int r = 1; r < righe; ++r) {
        const Currency importo = mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(r, rdb::colImporto)));
        if (importo == Currency())
            return rifiuta(riga(r) + QStringLiteral(" l'importo del bonifico è zero, impossibile proseguire."));
        // Outgoing payments carry a minus sign: -150.00 is good, while 150.00 would be a credit
        // from the supplier and cannot go into a transfer.
        if (importo > Currency())
            return rifiuta(riga(r) + QStringLiteral(" l'importo del bonifico è maggiore di zero, gli importi indicati nella "
                                                    "distinta bonifici devono avere valore negativo, impossibile proseguire."));
    }
    for (int r = 1; r < righe; ++r)
        if (vsScadenze->TextMatrix(r, 9).isEmpty())
            // The row reads the due date's account, else the one its Italian IBAN holds:
            // what to fill in, and where, for the row to read it at the next loading.
            return rifiuta(riga(r) + QStringLiteral(" manca l'indicazione del numero di conto del fornitore, impossibile "
                                                    "proseguire.") +
                           QChar(13) +
                           QStringLiteral("Fornitore %1 %2: indicare il \"Numero C/C\" della scadenza n. %3 o un IBAN "
                                          "italiano, poi richiamare la distinta.")
                               .arg(vsScadenze->TextMatrix(r, 2), vsScadenze->TextMatrix(r, 3),
                                    vsScadenze->TextMatrix(r, 0)));
    for (int r = 1; r < righe; ++r)
        if (vsScadenze->TextMatrix(r, 10).isEmpty())
            return rifiuta(riga(r) + QStringLiteral(" manca l'IBAN del fornitore, impossibile proseguire."));
    // The tax code comes from the supplier registry and not from the grid, so one entered in the
    // meantime is found without loading the list again. The check is last because it needs a
    // look-up for each row, worth making only when the grid's own data are complete.
    for (int r = 1; r < righe; ++r) {
        const QString fornitore = vsScadenze->TextMatrix(r, 2);
        if (!vb::AsTrimmedText(objClientiFornitori->GetCodiceFiscaleCliFor(Variant(QStringLiteral("F")), Variant(fornitore))).isEmpty())
            continue;
        return rifiuta(QStringLiteral("Attenzione per il fornitore ") + fornitore + QLatin1Char(' ') +
                       vsScadenze->TextMatrix(r, 3) + QStringLiteral(" utilizzato nella riga n. %1").arg(r) +
                       QStringLiteral(" non è stato caricato in anagrafica il CODICE FISCALE, impossibile proseguire."));
    }
    return true;
}

// Asked for a list already issued, which Verifica_campi_obbligatori would refuse to save. Yes
// means going on with the list as stored, leaving out what was changed on screen.
bool frmDistinteBonifici::ProsegueSenzaSalvare() {
    Beep();
    return MsgBox(QStringLiteral("Per la la distinta selezionata è già stato generato il flusso.") + QChar(13) +
                      QStringLiteral("Proseguo ugualmente senza salvare eventuali modifiche?"),
                  vbYesNo + vbQuestion, windowTitle()) == vbYes;
}

bool frmDistinteBonifici::SalvaPerProseguire() {
    if (!Verifica_campi_obbligatori()) return false;
    // Opened after the checks, so that their messages do not appear under an hourglass; it lasts
    // until the method returns.
    Clessidra clessidra;
    // A refused or failed save stops here: the file or the print would show the stored list, not this one.
    if (!salva()) return false;
    // What is on screen is now what is stored, so closing has nothing to ask, and a list that was
    // new a moment ago can now be deleted.
    DatiModificati = false;
    Strumento(QStringLiteral("mnuCancella"))->setEnabled(true);
    return true;
}

void frmDistinteBonifici::EmettiFlusso() {
    // The rows are checked before the save and also for a list already issued, because the file
    // needs bank codes, account, IBAN and tax code, which an ordinary save does not ask for.
    if (!VerificaRigheDistinta()) return;
    if (chkEffettiEmessi->isChecked()) {
        if (!ProsegueSenzaSalvare()) return;
    } else if (!SalvaPerProseguire()) {
        return;
    }
    ApriGenerazioneFlusso();
}

void frmDistinteBonifici::ApriGenerazioneFlusso() {
    const Variant numero(txtNumeroDistinta->text().trimmed());
    // Declared outside the block so that the dialog outlives it: building and filling take place
    // under the hourglass, which is gone by the time the dialog waits for the user.
    std::unique_ptr<frmDistinteBonificiFlusso> f;
    {
        Clessidra clessidra;
        f = std::make_unique<frmDistinteBonificiFlusso>(this);
        f->txtNumeroDistinta->setText(txtNumeroDistinta->text().trimmed());
        // Both dates come from the stored list and not from the fields, as an issued list may show
        // changes that were not saved, and the file is made from what is stored.
        f->txtDataDistinta->setText(objDistinteBonifici->GetDataDistinta(numero));
        f->txtDataEsecuzione->setText(objDistinteBonifici->GetDataEsecuzione(numero));
    }
    MostraFlusso(*f);
    // The issue stored the mark itself: the window shows what is stored, nothing to save.
    if (f->PremutoElabora) chkEffettiEmessi->setChecked(true);
}

void frmDistinteBonifici::AnnullaEmissione() {
    if (!chkEffettiEmessi->isChecked()) {
        Beep();
        MsgBox(QStringLiteral("Per la distinta corrente non risultano emessi gli effetti."), vbExclamation, windowTitle());
        return;
    }
    const Variant numero(txtNumeroDistinta->text().trimmed());
    // An enabled number field means that the window is still in key entry, with no list loaded.
    // Without this test the cancellation could reach a list whose number was merely typed.
    if (txtNumeroDistinta->isEnabled() || vb::CLng(numero) == 0) {
        Beep();
        return;
    }
    if (MsgBox(QStringLiteral("Sei sicuro di voler annullare l'emissione di tutti effetti per la distinta selezionata?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    // The due dates and the header together (no list issued by halves), through the
    // one save of its row: a list another window or workstation holds is asked about,
    // with no transaction open, and a No writes nothing.
    bool Cancel = false;
    if (!SalvaRigheVerificate(
            {{QStringLiteral("Distinte Bonifici"), QStringLiteral("[Numero Distinta] = ?"), {Variant(vb::CLng(numero))}}},
            [&](bool&) {
                // First the due dates, then the header of the same list. CaricaRecord reads the
                // issued state from the due dates, so a header changed alone would show as issued
                // again at the next loading.
                objDistinteBonifici->AggiornaFlagEffettiEmessi(numero, false);
                objDistinteBonifici->AggiornaEffettiEmessiInDistinta(numero, false);
                return true;
            },
            Cancel))
        return;
    // Done only after the archive has accepted the change. With the tick off, saving and deleting
    // the list are allowed again, since both test this box.
    chkEffettiEmessi->setChecked(false);
    DatiModificati = true;
    Beep();
    MsgBox(QStringLiteral("Emissione degli effetti annullata correttamente."), vbExclamation, windowTitle());
}

// Posts a list to the journal through the posting dialog. The list must be issued and not yet
// posted, which keeps the same payments from being registered twice. The dialog is built under the
// hourglass, shown without it, and its outcome is read from PremutoElabora.
void frmDistinteBonifici::Contabilizza() {
    if (!chkEffettiEmessi->isChecked()) {
        Beep();
        MsgBox(QStringLiteral("La distinta selezionata non è ancora stata consolidata con l'emissione del flusso.") +
                   QChar(13) + QStringLiteral("Impossibile proseguire con la contabilizzazione."),
               vbExclamation, windowTitle());
        return;
    }
    if (chkContabilizzata->isChecked()) {
        Beep();
        MsgBox(QStringLiteral("Attenzione, la distinta è già contabilizzata. Impossibile proseguire."), vbExclamation,
               windowTitle());
        return;
    }
    const Variant numero(txtNumeroDistinta->text().trimmed());
    std::unique_ptr<frmDistinteBonificiElabora> f;
    {
        Clessidra clessidra;
        f = std::make_unique<frmDistinteBonificiElabora>(this);
        f->txtNumeroDistinta->setText(txtNumeroDistinta->text().trimmed());
        f->txtDataDistinta->SetText(TestoData(Variant(objDistinteBonifici->GetDataDistinta(numero))));
    }
    // Without the company's references the window said why and closes at once.
    if (!f->RiferimentiCaricati()) return;
    MostraElabora(*f);
    if (!f->PremutoElabora) return;
    // The tick records a posting already done, so it is set as a value from code and not as an
    // action of the user.
    m_caricamento = true;
    chkContabilizzata->setChecked(true);
    m_caricamento = false;
    // The registration the service stored on the list: a later save writes it back as shown.
    db::Recordset T;
    T.Open(QStringLiteral("SELECT [numeroRegistrazione], [DataRegistrazione] FROM [Distinte Bonifici] "
                          "WHERE [Numero Distinta] = ?"),
           Connessione(), db::CursorType::Static, db::LockType::ReadOnly, {Variant(vb::CLng(numero))});
    // If the list is no longer there, the two registration fields keep what they showed.
    if (!T.Eof()) {
        txtNumReg->setText(vb::AsTrimmedText(T[QStringLiteral("numeroRegistrazione")]));
        txtDataReg->setText(TestoData(T[QStringLiteral("DataRegistrazione")]));
    }
    // The posting stored the list's mark and registration: closing has nothing to
    // save (an issued list could not be saved again anyway).
}

// The print reads the archive, not the grid. A list not yet issued is saved first, and a failed
// save stops the print; for an issued one the user confirms printing it as stored.
void frmDistinteBonifici::Stampa() {
    if (chkEffettiEmessi->isChecked()) {
        if (!ProsegueSenzaSalvare()) return;
    } else if (!SalvaPerProseguire()) {
        return;
    }
    StampaReportDistinta(vb::CLng(Variant(txtNumeroDistinta->text().trimmed())));
}

// Builds the report's query for one list, a row for each due date in the stored order. The bank
// and currency joins are LEFT, so a due date without them is still printed. The amount is the one
// stored on the row, else the due date's residual. The document text joins number and series: 125
// with series A gives 125/A, 125 with a blank series gives 125, and no number gives an empty text.
QString frmDistinteBonifici::QueryStampaDistinta(qint32 numero) {
    // Type codes with the wording the report prints for them. A code missing from this table gets
    // no description, as the CASE built from it has no ELSE.
    const char* const tipi[][2] = {{"TR", "Tratta "},       {"RB", "Ricevuta bancaria"}, {"AB", "Avviso bancario"},
                                   {"RD", "Rimessa diretta"}, {"CO", "Contanti"},          {"CE", "Cessioni"},
                                   {"BO", "Bonifico"},       {"CT", "Contrassegno"},      {"AC", "Assegno circolare"},
                                   {"RI", "RID"},            {"AS", "Assegno Banc."},     {"CP", "Carta pagam."},
                                   {"GR", "Giroconto"},      {"TT", "Trattenute"},        {"PA", "PagoPA"}};
    QString descrizione = QStringLiteral("CASE s.[Tipo di Effetto]");
    // Codes and wordings go into the SQL between single quotes just as they are, so a wording with
    // an apostrophe would have to have it doubled in the table.
    for (const auto& t : tipi)
        descrizione += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(t[0]), QLatin1String(t[1]));
    descrizione += QStringLiteral(" END");
    // The supplier bank's own row of [Banche Clienti] (no branch) gives the ABI, the branch's row the CAB.
    return QStringLiteral(
               "SELECT r.[Numero Distinta], d.[Data Distinta], d.[Data Esecuzione], d.[Codice Banca] AS [BancaAz], "
               "d.[Codice Agenzia] AS [AgenziaAz], ba.[Descrizione] AS [DescrizioneBancaAz], "
               "ba.[Località] AS [LocalitaBancaAz], ba.[Codice ABI] AS [ABIBancaAz], ba.[Codice CAB] AS [CABBancaAz], "
               "r.[Numero Progressivo], r.[Progressivo Riga], s.[Ragione Sociale], s.[Codice Banca], s.[Codice Agenzia], "
               "coalesce(s.[Descrizione Banca], '') || '  ' || coalesce(s.[Descrizione Agenzia], '') AS [DesBanca], "
               "b.[Codice ABI], bc.[Codice CAB], s.[Data Scadenza], s.[Codice valuta], "
               "coalesce(r.[Importo], %1) AS [Importo Scadenza], s.[Tipo di Effetto], v.[Simbolo valuta], s.[Cambio], "
               "s.[Numero Documento], s.[Serie], "
               "CASE WHEN s.[Numero Documento] IS NULL THEN '' ELSE CAST(s.[Numero Documento] AS TEXT) || "
               "CASE WHEN coalesce(rtrim(s.[Serie]), '') = '' THEN '' ELSE '/' || rtrim(s.[Serie]) END END "
               "AS [TestoDocumento], %2 AS [DesTipoEffetto] "
               "FROM [Distinte Bonifici Righe] r "
               "INNER JOIN [Scadenziario] s ON s.[Numero Progressivo] = r.[Numero Progressivo] "
               "INNER JOIN [Distinte Bonifici] d ON d.[Numero Distinta] = r.[Numero Distinta] "
               "LEFT JOIN [Banche Azienda] ba ON ba.[Codice banca] = d.[Codice Banca] "
               "AND ba.[Codice agenzia] = d.[Codice Agenzia] "
               "LEFT JOIN [Banche Clienti] b ON b.[Codice Banca] = s.[Codice Banca] AND coalesce(b.[Codice Agenzia], '') = '' "
               "LEFT JOIN [Banche Clienti] bc ON bc.[Codice Banca] = s.[Codice Banca] "
               "AND bc.[Codice Agenzia] = s.[Codice Agenzia] AND coalesce(s.[Codice Agenzia], '') <> '' "
               "LEFT JOIN [Valute] v ON v.[Codice valuta] = s.[Codice valuta] "
               "WHERE d.[Numero Distinta] = %3 ORDER BY r.[Numero Distinta], r.[Progressivo Riga]")
        .arg(clsDistinteBonifici::SqlResiduo(QStringLiteral("s")), descrizione, QString::number(numero));
}

void frmDistinteBonifici::StampaReportDistinta(qint32 numero) {
    QString sql = QueryStampaDistinta(numero);
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(QStringLiteral("STAMPA DISTINTA BONIFICI"));
    k.setnomeReport(mrc::PathApplicazione() + QStringLiteral("/Stampa distinta bonifici.xml"));
    // Zero means that no destination was chosen: the method ends before the report is connected to
    // the archive.
    if (k.SelectPrintDestination() == 0) return;
    k.ConnectReportToDB(mrc::ArchivioAzienda, sql, mrc::PasswordDatabase);
    Variant ragione, indirizzo, cap, localita, provincia, indFiscale, capFiscale, locFiscale, provFiscale, cf, piva;
    // The service fills eleven values in a fixed order, so all the variables must be passed even
    // though only the first five, name and address, go onto the report.
    objAnagraficaAzienda->GetDatiFiscaliAzienda(ragione, indirizzo, cap, localita, provincia, indFiscale, capFiscale,
                                                locFiscale, provFiscale, cf, piva);
    k.SetTestoParametro(QStringLiteral("@denominazioneazienda"), vb::AsTrimmedText(ragione));
    k.SetTestoParametro(QStringLiteral("@indirizzoazienda"), vb::AsTrimmedText(indirizzo));
    k.SetTestoParametro(QStringLiteral("@capazienda"), vb::AsTrimmedText(cap));
    k.SetTestoParametro(QStringLiteral("@localitaazienda"), vb::AsTrimmedText(localita));
    k.SetTestoParametro(QStringLiteral("@provinciaazienda"), vb::AsTrimmedText(provincia));
    // One format for the single amount and for the total, so that both show the same number of
    // decimals.
    const QString formato = mrc::GetFormatoNumero(mrc::Decimali_importi);
    k.SetOutputFormatCampo(QStringLiteral("txtImporto"), formato);
    k.SetOutputFormatCampo(QStringLiteral("txtImportoTotale"), formato);
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso());
    k.ShowReport(window());
}

} // namespace ravo::client
