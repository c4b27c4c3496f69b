// The single due-date dialog; see frmEffetto.h.
#include "fields/LunghezzaMassima.h"
#include "client/duedates/frmEffetto.h"
#include "core/ControlloIban.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "client/duedates/DisposizioneScadenze.h"
#include "duedates/clsScadenze.h"
#include "client/duedates/frmScadenzePagamenti.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/FormAnagrafica.h"
#include "fields/RigheGriglia.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsNazioni.h"
#include "setup/clsBancheAzienda.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace sc = disposizioneScadenze;

namespace {

// Edits one due date in a modal dialog and writes it back as a row of the opener's grid
// "vsScadenze". The opener is reached through Form_Padre, which also gives the exchange rate, the
// currency and the customer or supplier, each looked up by control name. Ok checks the fields,
// writes the row, copies the bank data into public members and then accepts; Esci just closes.
// Which fields can be edited depends on three things that two methods weigh together: whether the
// bill is in a presentation list, the unification state and the payment type.
const QString kMascheraVuota = QStringLiteral("__/__/____");
constexpr int kLarghezza = 9000;

// The first two characters are the code that SetStatoControlliPresentazione tests, and Celle
// writes the whole text into the grid. A changed entry therefore affects both the rules and the
// stored rows.
const char* const kTipiPagamento[] = {
    "RD Rimessa diretta", "CO Contanti",    "RB Ric.Bancaria", "TR Tratta",     "AB Avviso banc.",
    "CE Cessioni",        "BO Bonifico",    "AC Assegno Cir.", "CT Contrassegno", "RI R.I.D.",
    "AS Assegno Banc.",   "CP Carta Pagam.", "GR Giroconto",   "TT Trattenute", "PA PagoPA"};


// A date box's text as a grid cell: only a date is written (an empty box gives "").
QString DataDi(const TextBoxDate* box) {
    // The untouched mask and a half-typed date both give "", while "31/12/2024" goes through as it
    // stands.
    const QString t = box->Text();
    return t == kMascheraVuota || !vb::IsDate(Variant(t)) ? QString() : t;
}

// The grid's notation for a flag: "x" when ticked, an empty cell otherwise.
QString X(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("x") : QString(); }

} // namespace

// A replaceable function, so the list can be run without a modal loop. The window passed in is a
// local of MostraPagamenti and is gone once that method returns.
std::function<void(frmScadenzePagamenti&)> frmEffetto::MostraElencoPagamenti = [](frmScadenzePagamenti& f) { f.exec(); };

frmEffetto::frmEffetto(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmEffetto"), QStringLiteral("Effetto/Scadenza"), QStringLiteral("mnuChiudi"), parent),
      objBanche(std::make_unique<clsBanche>()), objClientiFornitori(std::make_unique<clsClientiFornitori>()),
      objScadenze(std::make_unique<clsScadenze>()), objNazioni(std::make_unique<clsNazioni>()),
      objBancheAzienda(std::make_unique<clsBancheAzienda>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // The five data objects share the active company's connection; one left out would have none
    // when its lookup runs.
    objBanche->cn = objClientiFornitori->cn = objScadenze->cn = objNazioni->cn = objBancheAzienda->cn = cn;

    QWidget* s = superficie();
    // Editable amounts in the document's currency. Their decimals are set later, in
    // Inizializza_Controlli, once the opener's currency can be asked for.
    auto importo = [](const char* nome, QWidget* padre, int left, int top) {
        auto* v = new ValutaBox(padre);
        v->setObjectName(QString::fromLatin1(nome));
        v->SetMaxLength(15);
        dsp::Posiziona(v, left, top, 1600);
        return v;
    };
    // The account-currency twin of an amount: a plain right-aligned field that Aggiorna_Totali
    // fills and that is disabled further down.
    auto conto = [](const char* nome, QWidget* padre, int left, int top) {
        QLineEdit* e = sc::Testo(nome, padre, left, top, 1600, 0);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    // Two label and field pairs share a row, at x1/c1 and x2/c2, and rows are 400 twips apart. The
    // first frame starts at 200 and has eight rows, so the last one sits at 200 + 7 × 400 = 3000,
    // inside the frame's 3360.
    constexpr int kPasso = 400, x1 = 120, c1 = 2300, x2 = 4700, c2 = 6900;

    // The due date and its amounts.
    GroupBox* fraScadenza = dsp::Riquadro(QStringLiteral("fraScadenza"), QString(), s, 120, 60, kLarghezza, 3360);
    int y = 200;
    sc::Etichetta("lblTipoPagamento", QStringLiteral("Tipo pagamento"), fraScadenza, x1, y);
    cmbTipoPagamento = dsp::Lista(QStringLiteral("cmbTipoPagamento"), fraScadenza, c1, y, 2200);
    sc::Etichetta("lblProgressivoScadenza", QStringLiteral("Progressivo effetto"), fraScadenza, x2, y);
    // The number, the slash and the row share the right-hand column: the number runs from 6600 to
    // 7600, the slash is at 7660 and the row goes from 7800 to 8400.
    txtProgressivoScadenza = sc::Testo("txtProgressivoScadenza", fraScadenza, c2 - 300, y, 1000, 0);
    sc::Etichetta("lblRigo", QStringLiteral("/"), fraScadenza, c2 + 760, y);
    // The row field comes from the base dialog and already exists. It is moved into the frame
    // first because its position is then relative to the frame.
    txtRigo->setParent(fraScadenza);
    Posiziona(txtRigo, c2 + 900, y, 600, 315);
    txtRigo->setToolTip(QStringLiteral("Rigo"));
    y += kPasso;
    sc::Etichetta("lblDataScadenza", QStringLiteral("Data  scadenza"), fraScadenza, x1, y);
    txtDataScadenza = sc::Data("txtDataScadenza", fraScadenza, c1, y);
    sc::Etichetta("lblDataPagamento", QStringLiteral("Data ultimo pagamento"), fraScadenza, x2, y);
    txtDataPagamento = sc::Data("txtDataPagamento", fraScadenza, c2, y);
    y += kPasso;
    sc::Etichetta("lblDescrizione", QStringLiteral("Descrizione"), fraScadenza, x1, y);
    txtDescrizione = sc::Testo("txtDescrizione", fraScadenza, c1, y, 2600, 20);
    y += kPasso;
    const QString conto_ = QStringLiteral(" ") + mrc::Simbolo_valuta_conto;
    sc::Etichetta("lblImportoPagareValuta", QStringLiteral("Imp. da pagare in val."), fraScadenza, x1, y);
    txtImportoPagareValuta = importo("txtImportoPagareValuta", fraScadenza, c1, y);
    // This label and the three like it are kept as members because Inizializza_Controlli rewrites
    // their text with the currency symbol.
    lblImportoPagare = sc::Etichetta("lblImportoPagare", QStringLiteral("Imp. da pagare in"), fraScadenza, x2, y);
    txtImportoPagare = conto("txtImportoPagare", fraScadenza, c2, y);
    y += kPasso;
    sc::Etichetta("lblImportoPagatoValuta", QStringLiteral("Importo pagato in val."), fraScadenza, x1, y);
    txtImportoPagatoValuta = importo("txtImportoPagatoValuta", fraScadenza, c1, y);
    lblImportoPagato = sc::Etichetta("lblImportoPagato", QStringLiteral("Importo pagato in"), fraScadenza, x2, y);
    txtImportoPagato = conto("txtImportoPagato", fraScadenza, c2, y);
    y += kPasso;
    sc::Etichetta("lblImportoPagatoPNValuta", QStringLiteral("Imp. p. coll. PN in val."), fraScadenza, x1, y);
    txtImportoPagatoPNValuta = importo("txtImportoPagatoPNValuta", fraScadenza, c1, y);
    cmdPagamenti = new QPushButton(fraScadenza);
    cmdPagamenti->setObjectName(QStringLiteral("cmdPagamenti"));
    cmdPagamenti->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdPagamenti->setToolTip(QStringLiteral("Mostra dettagli incassi/pagamenti collegati a prima nota"));
    Posiziona(cmdPagamenti, c1 + 1660, y, 420, 315);
    lblImportoPagatoPN =
        sc::Etichetta("lblImportoPagatoPN", QStringLiteral("Imp. pag. coll. PN in"), fraScadenza, x2, y);
    txtImportoPagatoPN = conto("txtImportoPagatoPN", fraScadenza, c2, y);
    y += kPasso;
    sc::Etichetta("lblBolloValuta", QStringLiteral("Bollo in valuta"), fraScadenza, x1, y);
    txtBolloValuta = importo("txtBolloValuta", fraScadenza, c1, y);
    lblBollo = sc::Etichetta("lblBollo", QStringLiteral("Bollo in"), fraScadenza, x2, y);
    txtBollo = conto("txtBollo", fraScadenza, c2, y);
    y += kPasso;
    sc::Etichetta("lblNote", QStringLiteral("Note"), fraScadenza, x1, y);
    txtNote = sc::Testo("txtNote", fraScadenza, c1, y, kLarghezza - c1 - 120, 255);

    // The customer's bank.
    const int topBanca = 60 + 3360 + 60;
    GroupBox* fraBanca = dsp::Riquadro(QStringLiteral("fraBanca"), QString(), s, 120, topBanca, kLarghezza, 960);
    y = 160;
    lblBanca = sc::Etichetta("lblBanca", QStringLiteral("Banca/Agenzia"), fraBanca, x1, y);
    dsp::Collegamento(lblBanca);
    lblBanca->setCursor(Qt::PointingHandCursor);
    txtCodiceBanca = sc::Testo("txtCodiceBanca", fraBanca, c1 - 900, y, 800, 5);
    txtDescrizioneBanca = sc::Testo("txtDescrizioneBanca", fraBanca, c1 - 40, y, 2900, 0);
    txtCodiceAgenzia = sc::Testo("txtCodiceAgenzia", fraBanca, c1 + 2920, y, 800, 5);
    txtDescrizioneAgenzia = sc::Testo("txtDescrizioneAgenzia", fraBanca, c1 + 3780, y, kLarghezza - c1 - 3900, 0);
    y += kPasso;
    sc::Etichetta("lblContoCorrente", QStringLiteral("Conto corrente"), fraBanca, x1, y);
    txtContoCorrente = sc::Testo("txtContoCorrente", fraBanca, c1 - 900, y, 2200, 20);
    sc::Etichetta("lblIban", QStringLiteral("IBAN"), fraBanca, c1 + 1420, y);
    // Four characters for the country and check digits and thirty for the rest make 34, the
    // longest IBAN the standard allows. Verifica_campi_obbligatori joins the two parts again
    // before checking them.
    txtIban = sc::Testo("txtIban", fraBanca, c1 + 1900, y, 700, 4);
    sc::Etichetta("lblBban", QStringLiteral("+ BBAN"), fraBanca, c1 + 2660, y);
    txtBban = sc::Testo("txtBban", fraBanca, c1 + 3300, y, 2900, 30);
    ImpostaContinuazione(txtIban, txtBban);  // a whole IBAN fills both
    cmdCalcolaBBAN = new QPushButton(fraBanca);
    cmdCalcolaBBAN->setObjectName(QStringLiteral("cmdCalcolaBBAN"));
    cmdCalcolaBBAN->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdCalcolaBBAN->setToolTip(QStringLiteral("Calcola i codici BBAN e IBAN"));
    Posiziona(cmdCalcolaBBAN, kLarghezza - 540, y, 420, 315);

    // The presentation to the bank (shown only) and the states.
    const int topStati = topBanca + 960 + 60;
    GroupBox* fraStati = dsp::Riquadro(QStringLiteral("fraStati"), QString(), s, 120, topStati, kLarghezza, 2360);
    y = 160;
    sc::Etichetta("lblTipoPresentazione", QStringLiteral("Tipo di presentazione"), fraStati, x1, y);
    cmbTipoPresentazione = dsp::Lista(QStringLiteral("cmbTipoPresentazione"), fraStati, c1, y, 1400);
    sc::Etichetta("lblDataPresentazione", QStringLiteral("Data di presentazione"), fraStati, x2, y);
    txtDataPresentazione = sc::Data("txtDataPresentazione", fraStati, c2, y);
    y += kPasso;
    sc::Etichetta("lblBancaPresentazione", QStringLiteral("Banca di presentazione"), fraStati, x1, y);
    txtCodiceBancaPres = sc::Testo("txtCodiceBancaPres", fraStati, c1, y, 800, 0);
    txtCodiceAgenziaPres = sc::Testo("txtCodiceAgenziaPres", fraStati, c1 + 860, y, 800, 0);
    txtDescrizioneBancaPres = sc::Testo("txtDescrizioneBancaPres", fraStati, c1 + 1720, y, kLarghezza - c1 - 1840, 0);
    y += kPasso + 60;
    chkInDistinta = dsp::Casella(QStringLiteral("chkInDistinta"), QStringLiteral("Presentato in distinta"), fraStati, x1, y, 2300);
    chkStampato = dsp::Casella(QStringLiteral("chkStampato"), QStringLiteral("Emesso"), fraStati, 2600, y, 1300);
    chkScadenzaSospesa = dsp::Casella(QStringLiteral("chkScadenzaSospesa"), QStringLiteral("Scadenza sospesa"), fraStati, x2, y, 2000);
    chkContabilizzato = dsp::Casella(QStringLiteral("chkContabilizzato"), QStringLiteral("Contabilizzato"), fraStati, c2, y, 1900);
    y += kPasso;
    chkDaInsoluto = dsp::Casella(QStringLiteral("chkDaInsoluto"), QStringLiteral("Generata da insoluto"), fraStati, x1, y, 2300);
    lblNumeroEffettoInsoluto =
        sc::Etichetta("lblNumeroEffettoInsoluto", QStringLiteral("Numero effetto insoluto"), fraStati, 2600, y);
    txtNumeroEffettoInsoluto = sc::Testo("txtNumeroEffettoInsoluto", fraStati, x2 + 300, y, 1500, 20);
    txtNumeroEffettoInsoluto->setAlignment(Qt::AlignRight);
    y += kPasso;
    sc::Etichetta("lblUnificazione", QStringLiteral("Tipo di scadenza"), fraStati, x1, y);
    cmbUnificazione = dsp::Lista(QStringLiteral("cmbUnificazione"), fraStati, c1, y, 2400);
    // Comes to 9240 by 6980 twips: the frame width plus 120 on each side, and the last frame's
    // bottom (4500 + 2360) plus 120.
    DimensioneSuperficie(kLarghezza + 240, topStati + 2360 + 120);

    // Placed after the last widget is made, because the set-up works on them through their
    // pointers, and before the signals are connected below, so that first set-up values do not
    // reach those handlers.
    Inizializza();
    // Shown only: the presentation, the descriptions, the account-currency amounts, the key.
    for (QWidget* c : std::initializer_list<QWidget*>{
             txtImportoPagatoPNValuta, txtImportoPagare, txtImportoPagato, txtImportoPagatoPN, txtBollo,
             txtDescrizioneBanca, txtDescrizioneAgenzia, cmbTipoPresentazione, txtCodiceBancaPres,
             txtCodiceAgenziaPres, txtDescrizioneBancaPres, txtDataPresentazione, txtProgressivoScadenza})
        mfc::DisabilitaControllo(c);

    // Field events.
    FormEvents* ev = eventi();
    Campo(txtCodiceBanca, QStringLiteral(" Codice Banca - F4 per lista codici."));
    Campo(txtCodiceAgenzia, QStringLiteral(" Codice agenzia"));
    Campo(txtContoCorrente, QStringLiteral("Conto corrente"));
    Campo(txtIban, QStringLiteral("Codice IBAN formato da Codice ISO Nazione (2 car.)+check digit(2 car.)+BBAN"));
    Campo(txtBban, QStringLiteral("Codice BBAN formato da CIN(1 car.)+ABI(5 car.)+CAB(5 car.)+C/C(12 car.)"));
    Campo(txtDataScadenza, QStringLiteral(" Data scadenza del frazionamento "));
    Campo(txtDataPagamento, QStringLiteral(" Data dell'avvenuto pagamento "));
    Campo(txtDescrizione, QStringLiteral("Descrizione "));
    Campo(txtNote, QStringLiteral("Note "));
    Campo(txtNumeroEffettoInsoluto,
          QStringLiteral("Numero di effetto che insoluto da cui è stato generato questo effetto."));
    // Amount boxes, the payment list and the check boxes get just a status bar hint on focus; the
    // text fields above go through Campo instead.
    const std::pair<QWidget*, const char*> suggerimenti[] = {
        {txtImportoPagareValuta, "Importo da pagare in valuta"},
        {txtImportoPagatoValuta, "Importo pagato in valuta"},
        {txtBolloValuta, "Importo del bollo in valuta"},
        {cmbTipoPagamento, "Tipo di pagamento per l'effetto"},
        {chkInDistinta, "Indica se l'effetto è già stato presentato in distinta"},
        {chkStampato, "Indica che si tratta di un effetto già stampato/emesso"},
        {chkScadenzaSospesa, "Indica che si tratta di una scadenza sospesa"},
        {chkDaInsoluto, "Indica che si tratta di una scadenza generata da un precedente insoluto"},
        {chkContabilizzato, "Indica che l'effetto è stato contabilizzato in prima nota."},
    };
    for (const auto& [campo, hint] : suggerimenti) {
        // UTF-8, unlike the Latin-1 conversion used for control names, since some hints contain
        // accented letters.
        const QString h = QString::fromUtf8(hint);
        // The text is captured by value because the loop's variables are gone when the focus event
        // comes.
        ev->onGotFocus(campo, [this, h] { MsgBar(h); });
    }
    for (QLineEdit* e : {txtCodiceBanca, txtCodiceAgenzia, txtNumeroEffettoInsoluto})
        ev->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    ev->onValidate(txtCodiceBanca, [this](bool& Cancel) { txtCodiceBanca_Validate(Cancel); });
    ev->onValidate(txtCodiceAgenzia, [this](bool& Cancel) { txtCodiceAgenzia_Validate(Cancel); });
    ev->onValidate(txtDataScadenza, [this](bool& Cancel) { mfc::ValidateData(txtDataScadenza, Cancel); });
    ev->onValidate(txtDataPagamento, [this](bool& Cancel) { mfc::ValidateData(txtDataPagamento, Cancel); });
    // Leaving one of the editable amounts refreshes the account-currency fields. Cancel is
    // ignored, so focus is not held back here.
    for (ValutaBox* b : {txtImportoPagareValuta, txtImportoPagatoValuta, txtBolloValuta})
        ev->onValidate(b, [this](bool&) { Aggiorna_Totali(); });
    for (QLineEdit* e : {txtCodiceBanca, txtCodiceAgenzia})
        ev->onKeyDown(e, [this](int& KeyCode, int Shift) {
            // Plain F4 opens the bank list from either code field; with Shift, Ctrl or Alt the key
            // is left alone.
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            // Set to zero to mark the key as used, following the VB KeyDown convention, before the
            // list takes over.
            KeyCode = 0;
            F4Banche();
        });
    ev->onClick(lblBanca, [this] {
        // The label is a second way into the bank list, so it respects the same lock as the code
        // field, for example on a due date cancelled by unification.
        if (txtCodiceBanca->isEnabled()) F4Banche();
    });
    // The states follow the boxes also when the opener sets them.
    connect(chkInDistinta, &QCheckBox::toggled, this, [this] { SetStatoControlliPresentazione(); });
    // The slot does not change this box or chkInDistinta, so it cannot set itself off again.
    connect(chkDaInsoluto, &QCheckBox::toggled, this, [this] { SetStatoControlliPresentazione(); });
    connect(chkContabilizzato, &QCheckBox::toggled, this, [this](bool acceso) {
        // The warning is for removing the tick. Code that sets the box itself can raise
        // boolBloccaAvvisi first, since toggled also fires on setChecked when the value changes.
        if (acceso || boolBloccaAvvisi) return;
        Beep();
        MsgBox(QStringLiteral("Attenzione, quando una scadenza è in stato contabilizzata sono presenti delle scritture "
                              "di Prima Nota collegate ad essa che devono essere variate manualmente."),
               vbExclamation, windowTitle());
    });
    // The unification state decides on nearly the whole form, so the choice is applied at once and
    // not on Ok.
    connect(cmbUnificazione, &QComboBox::currentIndexChanged, this, [this] { SetStatoControlliUnificazione(); });
    connect(cmdPagamenti, &QPushButton::clicked, this, [this] { MostraPagamenti(); });
    connect(cmdCalcolaBBAN, &QPushButton::clicked, this, [this] { cmdCalcolaBBAN_Click(); });

    // The load applies the presentation state once, with no data yet.
    SetStatoControlliPresentazione();
    MsgBar(QString());
}

// Needs the complete types of the data objects, which this file includes, to destroy them through
// unique_ptr.
frmEffetto::~frmEffetto() = default;

// Finds a control of the opener by type and object name. The result is null without an opener or a
// match, so callers must test it.
template <class T> T* frmEffetto::padre(const char* nome) const {
    if (!Form_Padre) return nullptr;
    // This dialog may itself be a child of the opener and findChildren is recursive, so a field of
    // the same name in here could come up first. The dialog and its descendants are passed over
    // for that reason.
    for (T* c : Form_Padre->findChildren<T*>(QString::fromLatin1(nome)))
        if (static_cast<const QObject*>(c) != this && !isAncestorOf(c)) return c;
    return nullptr;
}

// A missing control reads as an empty text, so callers need no test of their own.
QString frmEffetto::testoPadre(const char* nome) const {
    QWidget* c = padre<QWidget>(nome);
    return c ? mfc::Testo(c) : QString();
}

double frmEffetto::cambioPadre() const {
    const double cambio = mcr::ConvertiInDouble(Variant(testoPadre("txtCambio")));
    // A missing, empty or zero rate counts as 1. Aggiorna_Totali divides by this value, so it must
    // not be zero.
    return cambio == 0 ? 1.0 : cambio;
}

bool frmEffetto::inDistinta() const {
    // Asked again on each call with the number now in the box, so the answer follows a number the
    // opener fills in after construction.
    return objScadenze->EffettoCollegatoADistinta(Variant(txtProgressivoScadenza->text()));
}

// ---- Set-up ----

void frmEffetto::Inizializza_Controlli() {
    // Emptied before filling, so a second set-up does not list the types twice. The two lists
    // below do the same.
    cmbTipoPagamento->clear();
    for (const char* t : kTipiPagamento) cmbTipoPagamento->addItem(QString::fromLatin1(t));
    cmbTipoPagamento->setCurrentIndex(0);
    cmbTipoPresentazione->clear();
    cmbTipoPresentazione->addItems({QStringLiteral("Sconto"), QStringLiteral("Incasso"), QStringLiteral("S.B.F.")});
    cmbTipoPresentazione->setCurrentIndex(0);
    {
        // clear() and the first insertion each change the current index. Without the blocker, a
        // set-up run after the signals are connected would apply the field states halfway through
        // the refill.
        const QSignalBlocker blocco(cmbUnificazione);
        cmbUnificazione->clear();
        cmbUnificazione->addItems({QStringLiteral("Scadenza normale"), QStringLiteral("Scadenza unificata"),
                                   QStringLiteral("Annullata da unificaz.")});
        cmbUnificazione->setCurrentIndex(0);
    }
    // Called by hand because the blocked signal could not do it.
    SetStatoControlliUnificazione();
    // The amounts are typed with the decimals of the document's currency.
    int decimali = mrc::Decimali_importi;
    // An opener without a currency field, or with an empty one, gives "" and leaves the default
    // decimals in force.
    const QString valuta = testoPadre("txtCodValuta").trimmed();
    int dalPadre = 0;
    // The opener is known only as a widget, so its method is called by name. invokeMethod returns
    // false when there is no such method, and the default number of decimals then stays.
    if (!valuta.isEmpty() && Form_Padre &&
        QMetaObject::invokeMethod(Form_Padre, "GetDecimaliValuta", Q_RETURN_ARG(int, dalPadre), Q_ARG(QString, valuta)))
        decimali = dalPadre;
    mfc::ImpostaDecimaliValutaBox(this, decimali);
    const QString simbolo = QStringLiteral(" ") + mrc::Simbolo_valuta_conto;
    lblImportoPagare->setText(QStringLiteral("Imp. da pagare in") + simbolo);
    lblImportoPagato->setText(QStringLiteral("Importo pagato in") + simbolo);
    lblImportoPagatoPN->setText(QStringLiteral("Imp. pag. coll. PN in") + simbolo);
    lblBollo->setText(QStringLiteral("Bollo in") + simbolo);
    // The texts have grown by the symbol since the constructor placed the labels; without a new
    // size their end would be cut off.
    for (QLabel* l : {lblImportoPagare, lblImportoPagato, lblImportoPagatoPN, lblBollo}) l->adjustSize();
}

void frmEffetto::SetStatoControlliPresentazione() {
    // Being in a presentation list outranks the other rules: type, unification and both flags are
    // locked, and the return keeps the tests below from unlocking them.
    if (inDistinta()) {
        for (QWidget* c : std::initializer_list<QWidget*>{cmbTipoPagamento, cmbUnificazione, chkInDistinta, chkStampato})
            mfc::DisabilitaControllo(c);
        return;
    }
    // Index 2 is a due date cancelled by unification, which SetStatoControlliUnificazione has
    // locked completely. Going on would enable some of its boxes again.
    if (cmbUnificazione->currentIndex() == 2) return;
    // "RB Ric.Bancaria" gives "RB"; the rest of the entry plays no part in the rules.
    const QString tipo = cmbTipoPagamento->currentText().left(2);
    if (tipo == QLatin1String("RB") || tipo == QLatin1String("TR") || tipo == QLatin1String("AB")) {
        mfc::AbilitaControllo(chkInDistinta);
        // For RB, TR and AB the issued flag depends on the list flag: taking the tick off
        // chkInDistinta also clears chkStampato and locks it, and putting it back unlocks the box
        // but leaves it unticked.
        if (!chkInDistinta->isChecked()) {
            mfc::DisabilitaControllo(chkStampato);
            chkStampato->setChecked(false);
        } else {
            mfc::AbilitaControllo(chkStampato);
        }
    } else {
        // The other types cannot be marked as in a list, so their issued flag can be set freely.
        mfc::DisabilitaControllo(chkInDistinta);
        mfc::AbilitaControllo(chkStampato);
    }
    // The number of the unpaid bill can be edited just while the flag is on. Its text is kept when
    // the flag goes off, and Celle still writes it.
    if (chkDaInsoluto->isChecked()) {
        mfc::AbilitaControllo(lblNumeroEffettoInsoluto);
        mfc::AbilitaControllo(txtNumeroEffettoInsoluto);
    } else {
        mfc::DisabilitaControllo(lblNumeroEffettoInsoluto);
        mfc::DisabilitaControllo(txtNumeroEffettoInsoluto);
    }
}

void frmEffetto::SetStatoControlliUnificazione() {
    // cmbUnificazione is left out of this group on purpose of the logic: locking it here would
    // leave no way back from the cancelled state.
    const std::initializer_list<QWidget*> campi{lblBanca,         txtCodiceBanca,         txtCodiceAgenzia,
                                                cmbTipoPagamento, txtDescrizione,         txtContoCorrente,
                                                txtDataScadenza,  txtImportoPagareValuta, txtImportoPagatoValuta,
                                                txtDataPagamento, txtBolloValuta};
    // Positions count here, not texts: 0 is normal, 1 unified and 2 cancelled, in the order
    // Inizializza_Controlli adds them. Celle relies on the same order.
    if (cmbUnificazione->currentIndex() == 2) {
        for (QWidget* c : campi) mfc::DisabilitaControllo(c);
        for (QWidget* c : std::initializer_list<QWidget*>{chkInDistinta, chkStampato, chkDaInsoluto, chkScadenzaSospesa,
                                                          chkContabilizzato})
            mfc::DisabilitaControllo(c);
        return;
    }
    for (QWidget* c : campi) mfc::AbilitaControllo(c);
    // Without this test, the two flags locked for a bill in a presentation list would become
    // editable again through a change of unification state.
    if (!inDistinta()) {
        mfc::AbilitaControllo(chkInDistinta);
        mfc::AbilitaControllo(chkStampato);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{chkDaInsoluto, chkScadenzaSospesa, chkContabilizzato})
        mfc::AbilitaControllo(c);
}

void frmEffetto::Aggiorna_Totali() {
    // Read once, so the four amounts are converted at the same rate.
    const double cambio = cambioPadre();
    const std::pair<ValutaBox*, QLineEdit*> coppie[] = {{txtImportoPagareValuta, txtImportoPagare},
                                                        {txtImportoPagatoValuta, txtImportoPagato},
                                                        {txtImportoPagatoPNValuta, txtImportoPagatoPN},
                                                        {txtBolloValuta, txtBollo}};
    // Each currency amount is divided by the rate: 100 at a rate of 2 shows 50, and at the
    // fallback rate of 1 both columns agree. The results are for display, as Celle writes the
    // currency amounts alone.
    for (const auto& [valuta, conto] : coppie)
        conto->setText(mcr::FormattaImporto(
            Variant(mcr::DividiImporto(mcr::ConvertiInCurrency(Variant(valuta->Text())), cambio))));
}

bool frmEffetto::Verifica_campi_obbligatori() {
    // Reports the missing field, moves the focus there and returns false, so that a check can end
    // with a single return. A disabled field is reported but does not get the focus.
    auto ferma = [this](QWidget* campo) {
        Beep();
        MsgBox(mfc::CampoObbligatorio(campo), vbExclamation, windowTitle());
        // The amount box too (the shared focus routine moves only to text fields).
        if (campo->isEnabled()) eventi()->FocusDaCodice(campo);
        return false;
    };
    // The checks run in order and stop at the first failure: date, amount, then IBAN. The user
    // sees one message at a time.
    if (txtDataScadenza->Text() == kMascheraVuota) return ferma(txtDataScadenza);
    // Compared with zero after conversion, so an empty box and "0,00" are treated alike when both
    // convert to zero. A negative amount passes.
    if (mcr::ConvertiInCurrency(Variant(txtImportoPagareValuta->Text())) == Currency()) return ferma(txtImportoPagareValuta);
    // A mistyped IBAN would decide the account the transfer list's file pays to.
    if (const QString iban = txtIban->text() + txtBban->text(); !::ravo::iban::Errore(iban).isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("L'IBAN '%1' non è valido: %2.").arg(iban.trimmed(), ::ravo::iban::Errore(iban)),
               vbExclamation, windowTitle());
        // The focus goes to the first part whichever half is wrong, because the check covers the
        // two joined.
        eventi()->FocusDaCodice(txtIban);
        return false;
    }
    return true;
}

// ---- Bank fields ----

void frmEffetto::txtCodiceBanca_Validate(bool& Cancel) { campiBanca().UscitaBanca(Cancel); }

void frmEffetto::txtCodiceAgenzia_Validate(bool& Cancel) { campiBanca().UscitaAgenzia(Cancel); }

void frmEffetto::F4Banche() { campiBanca().F4(); }

CampiBanca frmEffetto::campiBanca() const {
    // A temporary set of pointers to this dialog's fields and bank object, built anew for each
    // call. It owns nothing and must not outlive the dialog.
    return {txtCodiceBanca, txtDescrizioneBanca, txtCodiceAgenzia, txtDescrizioneAgenzia, objBanche.get()};
}

// ---- The row ----

QStringList frmEffetto::Celle() const {
    const int unificazione = cmbUnificazione->currentIndex();
    // 21 cells whose order must match the columns of the opener's grid. Three kinds of value are
    // encoded: flags as "x" or empty, unification as empty, "x" or "A" for positions 0, 1 and 2,
    // and the presentation type as its position, with -1 (no choice) stored as 0. Bank, agency and
    // IBAN are not among the cells; Ok hands them over separately.
    return {cmbTipoPagamento->currentText(),
            DataDi(txtDataScadenza),
            txtImportoPagareValuta->Text(),
            txtImportoPagatoValuta->Text(),
            X(chkInDistinta),
            X(chkStampato),
            X(chkScadenzaSospesa),
            X(chkDaInsoluto),
            unificazione == 1 ? QStringLiteral("x") : unificazione == 2 ? QStringLiteral("A") : QString(),
            txtDescrizione->text(),
            txtProgressivoScadenza->text(),
            DataDi(txtDataPagamento),
            txtNote->text(),
            txtBolloValuta->Text(),
            txtContoCorrente->text(),
            QString::number(std::max(0, cmbTipoPresentazione->currentIndex())),
            txtCodiceBancaPres->text(),
            txtCodiceAgenziaPres->text(),
            DataDi(txtDataPresentazione),
            X(chkContabilizzato),
            txtNumeroEffettoInsoluto->text()};
}

void frmEffetto::SalvaDati() {
    FlexGrid* g = padre<FlexGrid>("vsScadenze");
    // With no opener or no such grid, nothing is written, and Ok still goes on to accept.
    if (!g) return;
    // A row number below 1 stands for a new due date and goes to the index after the last row. In
    // a grid of 5 rows, 0 writes to row 5, while 3 rewrites row 3.
    RigheGriglia::ScriviRiga(g, Rigo() < 1 ? g->Rows() : Rigo(), Celle());
}

void frmEffetto::Ok() {
    // A failed check leaves the dialog open, with the grid and the result members untouched.
    if (!Verifica_campi_obbligatori()) return;
    SalvaDati();
    premutoOk = true;
    // Copied before accept() so the opener can read the bank data once the dialog has closed.
    // premutoOk tells it that these values were confirmed.
    CodiceBancaEffetto = txtCodiceBanca->text();
    CodiceAgenziaEffetto = txtCodiceAgenzia->text();
    ContoCorrenteEffetto = txtContoCorrente->text();
    IBANEffetto = txtIban->text();
    BBANEffetto = txtBban->text();
    accept();
}

// Leaves without SalvaDati and without setting premutoOk, so the opener's row stays as it was.
void frmEffetto::Esci() { close(); }

void frmEffetto::MostraPagamenti() {
    frmScadenzePagamenti f(this);
    {
        Clessidra clessidra;
        // The bill's number and the amount to pay go in before the rows are loaded and the totals
        // worked out, so that both steps find them in place.
        f.txtProgressivoScadenza->setText(txtProgressivoScadenza->text());
        f.txtTotali[0]->SetText(txtImportoPagareValuta->Text());
        f.Localizza_Record();
        f.Aggiorna_Totali();
    }
    MostraElencoPagamenti(f);
}

// ---- IBAN and BBAN ----

void frmEffetto::cmdCalcolaBBAN_Click() {
    QComboBox* tipo = padre<QComboBox>("cmbTipo");
    // -1 stands for an opener without a "cmbTipo" list and leads to the same path as an unexpected
    // choice: no country is looked up.
    const int indice = tipo ? tipo->currentIndex() : -1;
    QString nazione;
    // Position 0 is looked up as a customer ("C") and 1 as a supplier ("F"), with the code taken
    // from the opener's txtCliFor.
    if (indice == 0 || indice == 1)
        nazione = vb::AsText(objClientiFornitori->GetNazioneCliFor(Variant(indice == 0 ? QStringLiteral("C") : QStringLiteral("F")),
                                                              Variant(testoPadre("txtCliFor"))));
    // With no country the ISO code stays empty, and the calculation is still called with it.
    const QString iso = nazione.trimmed().isEmpty() ? QString() : objNazioni->GetCodiceIsoNazione(nazione);
    campiBanca().CalcolaBbanIban(windowTitle(), iso, txtContoCorrente, txtBban, txtIban);
}

void frmEffetto::showEvent(QShowEvent* e) {
    // The company bank the bill was presented to, by name (nothing said when unknown).
    if (!txtCodiceBancaPres->text().trimmed().isEmpty())
        txtDescrizioneBancaPres->setText(vb::AsText(objBancheAzienda->GetDescrizioneBanca(
            Variant(txtCodiceBancaPres->text().trimmed()), Variant(txtCodiceAgenziaPres->text().trimmed()))));
    // Values set from code do not pass through the validate events, so the account-currency
    // amounts are worked out here from what the opener has loaded.
    Aggiorna_Totali();
    DialogoRiga::showEvent(e);
}

} // namespace ravo::client
