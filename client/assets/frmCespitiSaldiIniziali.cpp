// The opening-balance window; see frmCespitiSaldiIniziali.h.
#include "client/assets/frmCespitiSaldiIniziali.h"
#include "assets/clsCausaliCespiti.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "assets/clsCespitiMovimenti.h"
#include "client/assets/frmCespiti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/cWaitForMDI.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

const QString kCaption = QStringLiteral("Caricamento saldi iniziali cespiti");
// The text of a date box with nothing entered. It is not empty, so a test for emptiness alone does
// not recognise a missing date; see EData.
const QString kDataVuota = QStringLiteral("__/__/____");

// Label and missing-field message of one causal. Both are UTF-8 literals with accented letters,
// hence the fromUtf8 wherever they are shown.
struct CausaleSaldi {
    const char* etichetta;
    const char* messaggio;
};
// The position in this table identifies the causal throughout the window: the same index selects
// its label, code and description fields, its code in Carica_Causali_Ammortamento and its place in
// DatiSaldiIniziali::causali. A reordering must be made in all of them together.
const CausaleSaldi kTabellaCausali[frmCespitiSaldiIniziali::kCausali] = {
    {"Causale ammort. ordinario", "La causale di ammortamento ordinario è un campo obbligatorio."},
    {"Causale ammmort. anticip.", "La causale di ammortamento anticipato è un campo obbligatorio."},
    {"Causale acquisto cespiti", "La causale di acquisto cespite è un campo obbligatorio."},
    {"Causale rivalutaz. cespiti", "La causale di rivalutazione cespite è un campo obbligatorio."},
    {"Causale svalutaz. cespiti", "La causale di svalutazione cespite è un campo obbligatorio."},
    {"Causale dismissione cespiti", "La causale dismissione cespite è un campo obbligatorio."},
    {"Causale manutenz. cespiti", "La causale di manutenzione cespite è un campo obbligatorio."},
    {"Causale oneri e spese cespiti",
     "La causale per la movimentazione di oneri e spese cespite è un campo obbligatorio."},
    {"Caus. variaz. fondo amm. ord.",
     "La causale per la variazione del fondo ammortamento ordinario è un campo obbligatorio."},
    {"Caus. variaz. fondo amm. ant.",
     "La causale per la variazione del fondo ammortamento anticipato è un campo obbligatorio."},
    {"Caus. variaz. plusval. reinvest.",
     "La causale per la variazione della plusvalenza reinvestita un campo obbligatorio."},
};

// The row order carries meaning: calcola reads and writes rows 0 to 10 by number,
// Verifica_campi_obbligatori tests rows 0, 1, 6 and 7, and Dati copies the rows by position.
// Inserting a row means renumbering those places.
const char* const kImporti[frmCespitiSaldiIniziali::kRighe] = {
    "Costo d'acquisto", "Oneri e spese", "Man./Riparaz. increm.", "Rivalutazioni", "Svalutazioni", "Valore cespite",
    "Fondo amm. ordinario", "Fondo amm. anticipato", "Residuo da ammortizz.", "Plusvalenza", "Minusvalenza",
    "Plusvalenze reinvestite"};

// Amounts live in the boxes as formatted text; there is no separate numeric copy. Each calculation
// therefore starts from what the user sees, through this function, and writes its result back
// through ScriviImporto.
double Importo(const ValutaBox* b) { return mcr::ConvertiInDouble(Variant(b->Text())); }
void ScriviImporto(ValutaBox* b, double v) { b->SetText(mcr::FormattaImporto(Variant(v))); }
// Tells a code from a name. Empty text counts as digits, so an emptied field takes the code path
// in validaCliFor and does not open the list; "120" is a code, "Rossi 2" is not.
bool SoloCifre(const QString& t) {
    for (const QChar ch : t)
        if (!ch.isDigit()) return false;
    return true;
}
// Runs one F4 list with the global flag RicercaF4InCorso raised and returns the chosen code as
// text. An empty or null choice becomes an empty string, which the callers write into their field
// as it is.
QString ApriListaF4(const std::function<Variant(clsF4Ravo&)>& lista) {
    Variant scelta;
    mfc::RicercaF4InCorso = true;
    try {
        scelta = lista(FormAnagrafica::ListeF4());
    } catch (...) {
        // The flag must come down on this path too: left raised by an exception, it would keep
        // telling the rest of the program that a list is open.
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    return scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta);
}

// The emptiness test comes first, then IsDate, which also turns down the unfilled mask.
bool EData(const TextBoxDate* d) {
    const QString t = d->Text().trimmed();
    return !t.isEmpty() && vb::IsDate(Variant(t));
}

} // namespace

// The order of the body matters: the connection goes to the data objects, the controls are
// created, collega attaches handlers to them, Init_Controlli sets their starting state, and the
// causals are loaded last because that step needs both the connection and the finished fields.
frmCespitiSaldiIniziali::frmCespitiSaldiIniziali(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCespitiSaldiIniziali"), kCaption, Comando::Elabora, parent, false, true),
      m_amm(std::make_unique<clsCespitiAmm>()), m_movimenti(std::make_unique<clsCespitiMovimenti>()),
      m_causali(std::make_unique<clsCausaliCespiti>()), m_categorie(std::make_unique<clsCespitiCategorie>()),
      m_cespiti(std::make_unique<clsCespiti>()), m_parametri(std::make_unique<clsParametriAzienda>()),
      m_progressivi(std::make_unique<clsProgAzienda>()), m_riferimenti(std::make_unique<clsTabRiferimenti>()),
      m_cliFor(std::make_unique<clsClientiFornitori>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // All nine data objects get the same connection. In particular m_movimenti and m_cespiti,
    // which are passed together to the generation, work on the same one.
    m_amm->cn = m_movimenti->cn = m_causali->cn = m_categorie->cn = m_cespiti->cn = m_parametri->cn =
        m_progressivi->cn = m_riferimenti->cn = m_cliFor->cn = cn;
    creaControlli();
    collega();
    Init_Controlli();
    Inizializza(cmbAnno);
    for (ValutaBox* b : txtImportoMovimentoFisc) b->SetAlignment(1);
    for (ValutaBox* b : txtImportoMovimentoCiv) b->SetAlignment(1);
    Carica_Causali_Ammortamento();
}

frmCespitiSaldiIniziali::~frmCespitiSaldiIniziali() = default;

// Builds the header and the two tab pages and fills the member pointers that the other methods
// use. Positions are plain arithmetic: the tab begins 120 from the left and is 10800 wide, and the
// surface is 240 wider, which leaves 120 on each side.
void frmCespitiSaldiIniziali::creaControlli() {
    constexpr int kLarghezza = 10800;
    QWidget* s = superficie();
    GroupBox* fraTestata = dsp::Riquadro(QStringLiteral("fraTestata"), QString(), s, 120, 60, kLarghezza, 1020);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno scheda contabile"), fraTestata, 240, 180);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fraTestata, 2400, 180, 1080);
    cmbAnno->setEditable(true);
    dsp::Etichetta(QStringLiteral("lblDataSaldoFinale"),
                   QStringLiteral("Data reg. mov. cespiti se diversi da acquisto e dismissione"), fraTestata, 3720, 180);
    txtDataSaldoFinale = new TextBoxDate(fraTestata);
    txtDataSaldoFinale->setObjectName(QStringLiteral("txtDataSaldoFinale"));
    dsp::Posiziona(txtDataSaldoFinale, 9060, 180, 1500);
    lblCodiceCespite = dsp::Etichetta(QStringLiteral("lblCodiceCespite"), QStringLiteral("Codice cespite"), fraTestata, 240, 600);
    dsp::Collegamento(lblCodiceCespite);
    txtCodiceCespite = dsp::Testo(QStringLiteral("txtCodiceCespite"), fraTestata, 2400, 600, 2400, 23);
    txtDesCespite = dsp::Testo(QStringLiteral("txtDesCespite"), fraTestata, 4860, 600, kLarghezza - 4860 - 240, 255);

    tabSchede = new QTabWidget(s);
    tabSchede->setObjectName(QStringLiteral("tabSchede"));
    dsp::Posiziona(tabSchede, 120, 1200, kLarghezza, 5400);

    // Balances on the left, documents and the sale on the right.
    auto* valori = new QWidget;
    // Created without a parent; addTab below gives the page to the tab widget, which then owns it
    // together with its controls.
    valori->setObjectName(QStringLiteral("ValoriScheda"));
    dsp::Etichetta(QStringLiteral("lblFiscale"), QStringLiteral("Valore fiscale"), valori, 2580, 120);
    dsp::Etichetta(QStringLiteral("lblCivilistico"), QStringLiteral("Valore civilistico"), valori, 4140, 120);
    auto importo = [&](const QString& nome, QWidget* padre, int left, int top) {
        auto* b = new ValutaBox(padre);
        b->setObjectName(nome);
        b->SetMaxLength(15);
        dsp::Posiziona(b, left, top, 1500, 315);
        return b;
    };
    for (int i = 0; i < kRighe; ++i) {
        // Rows are 380 apart: row 0 stands at 420 and row 11 at 4600. The civil column begins at
        // 4140 and is 1500 wide, so it ends at 5640, just before the right-hand part at 5820.
        const int top = 420 + i * 380;
        lblImporto[size_t(i)] =
            dsp::Etichetta(QStringLiteral("lblImporto(%1)").arg(i), QString::fromUtf8(kImporti[i]), valori, 120, top);
        txtImportoMovimentoFisc[size_t(i)] = importo(QStringLiteral("txtImportoMovimentoFisc(%1)").arg(i), valori, 2580, top);
        txtImportoMovimentoCiv[size_t(i)] = importo(QStringLiteral("txtImportoMovimentoCiv(%1)").arg(i), valori, 4140, top);
    }
    constexpr int kDestra = 5820, kGruppo = kLarghezza - kDestra - 180;
    // Builds one document group and returns its controls through the reference parameters. It is
    // run twice: the empty suffix gives the purchase fields, "Ven" those of the sale, so the
    // object names stay distinct. With kGruppo at 4800, the name field is 4800 - 2760 - 120 = 1920
    // wide.
    auto documento = [&](const QString& gruppo, const QString& caption, int top, const QString& suffisso,
                         const QString& controparte, QLabel*& lbl, QLineEdit*& codice, QLineEdit*& nome,
                         QLineEdit*& numero, QLineEdit*& serie, TextBoxDate*& data) {
        GroupBox* g = dsp::Riquadro(gruppo, caption, valori, kDestra, top, kGruppo, 1500);
        lbl = dsp::Etichetta(QStringLiteral("lblCliFor") + suffisso, controparte, g, 180, 300);
        dsp::Collegamento(lbl);
        codice = dsp::Testo(QStringLiteral("txtCliFor") + suffisso, g, 1860, 300, 840, 40);
        nome = dsp::Testo(QStringLiteral("txtRagioneSociale") + suffisso, g, 2760, 300, kGruppo - 2760 - 120, 100);
        dsp::Etichetta(QStringLiteral("lblNumeroDoc") + suffisso, QStringLiteral("Num. / serie doc."), g, 180, 700);
        numero = dsp::Testo(QStringLiteral("txtNumeroDoc") + suffisso, g, 1860, 700, 1080, 9);
        serie = dsp::Testo(QStringLiteral("txtSerieDoc") + suffisso, g, 3000, 700, 780, 10);
        dsp::Etichetta(QStringLiteral("lblDataDoc") + suffisso, QStringLiteral("Data doc."), g, 180, 1100);
        data = new TextBoxDate(g);
        data->setObjectName(QStringLiteral("txtDataDoc") + suffisso);
        dsp::Posiziona(data, 1860, 1100, 1500);
    };
    documento(QStringLiteral("fraDatiDoc"), QStringLiteral("Documento di acquisto"), 120, QString(),
              QStringLiteral("Fornitore"), lblCliFor, txtCliFor, txtRagioneSociale, txtNumeroDoc, txtSerieDoc, txtDataDoc);
    documento(QStringLiteral("GroupBox2"), QStringLiteral("Documento di vendita / dismissione"), 1740,
              QStringLiteral("Ven"), QStringLiteral("Cliente"), lblCliForVen, txtCliForVen, txtRagioneSocialeVen,
              txtNumeroDocVen, txtSerieDocVen, txtDataDocVen);
    const int etichetta = kDestra + 180, campo = kDestra + 2760;
    dsp::Etichetta(QStringLiteral("lblImportoVendita"), QStringLiteral("Valore di vendita / dismissione"), valori, etichetta, 3480);
    txtImportoVendita = importo(QStringLiteral("txtImportoVendita"), valori, campo, 3480);
    dsp::Etichetta(QStringLiteral("lblPercDeducFisc"), QStringLiteral("% Deducibilità fiscale"), valori, etichetta, 3900);
    txtPercDeducFisc = dsp::Testo(QStringLiteral("txtPercDeducFisc"), valori, campo, 3900, 900, 6);
    dsp::Etichetta(QStringLiteral("lblLimiteAmmortizzFisc"), QStringLiteral("Limite ammort. fiscale"), valori, etichetta, 4320);
    txtLimiteAmmortizzFisc = importo(QStringLiteral("txtLimiteAmmortizzFisc"), valori, campo, 4320);
    tabSchede->addTab(valori, QStringLiteral("Valori scheda contabile"));

    // The causals.
    auto* riferimenti = new QWidget;
    riferimenti->setObjectName(QStringLiteral("Riferimenti"));
    // One line per causal, in the order of kTabellaCausali. This page is the second tab, index 1,
    // which Verifica_campi_obbligatori relies on when it brings a missing causal into view.
    for (int i = 0; i < kCausali; ++i) {
        const int top = 120 + i * 380;
        lblCausaleAmm[size_t(i)] = dsp::Etichetta(QStringLiteral("lblCausaleAmm(%1)").arg(i),
                                                  QString::fromUtf8(kTabellaCausali[i].etichetta), riferimenti, 240, top);
        dsp::Collegamento(lblCausaleAmm[size_t(i)]);
        txtCodCausaleAmm[size_t(i)] = dsp::Testo(QStringLiteral("txtCodCausaleAmm(%1)").arg(i), riferimenti, 3000, top, 735, 4);
        txtDesCausaleAmm[size_t(i)] = dsp::Testo(QStringLiteral("txtDesCausaleAmm(%1)").arg(i), riferimenti, 3795, top, 5400, 50);
    }
    tabSchede->addTab(riferimenti, QStringLiteral("Riferimenti"));
    DimensioneSuperficie(kLarghezza + 240, 6720);
}

// Connects the controls to the methods below. The handlers capture member pointers and indexes by
// value, because they run long after the loops and local variables here have ended.
void frmCespitiSaldiIniziali::collega() {
    FormEvents* ev = eventi();
    Suggerimento(cmbAnno, QStringLiteral("Indicare l'anno per la generazione dei movimenti dei cespiti (quello "
                                         "dell'esercizio precedente al primo esercizio da gestire con il software)"),
                 false);
    ev->onKeyPress(cmbAnno, [this](int& k) {
        // Lets through character 8, the backspace, and the digits; other characters are replaced
        // by 0 and answered with a beep. Letters thus stay out of the year even though the combo
        // box is editable.
        if (k == 8 || (k >= '0' && k <= '9')) return;
        k = 0;
        Beep();
    });
    ev->onValidate(cmbAnno, [this](bool& Cancel) {
        Cancel = false;
        Aggiorna_Data_Saldo_Finale();
    });
    // A year picked from the list updates the date at once, while a typed year does so when the
    // field is validated.
    connect(cmbAnno, qOverload<int>(&QComboBox::activated), this, [this](int) { Aggiorna_Data_Saldo_Finale(); });

    // F4 (without Shift) and F3 on a code field.
    auto tasti = [ev](QWidget* campo, std::function<void()> f4, std::function<void()> f3) {
        ev->onKeyDown(campo, [f4, f3](int& KeyCode, int Shift) {
            // Combinations with Shift are left alone and keep whatever other meaning they have.
            if (Shift & vbkey::vbShiftMask) return;
            if (KeyCode == vbkey::vbKeyF4) {
                KeyCode = 0;
                // The key is zeroed before the list opens, so the code reported back is 0 however
                // the list ends.
                f4();
            } else if (KeyCode == vbkey::vbKeyF3 && f3) {
                KeyCode = 0;
                f3();
            }
        });
    };
    Suggerimento(txtCodiceCespite, QStringLiteral(" Indicare il codice del cespite per la generazione dei dati contabili "
                                                  "(F4=Lista, F3=Apri archivio)"));
    tasti(txtCodiceCespite, [this] { f4Cespite(); },
          [this] {
              mrc::ApriFinestraCollegata(QStringLiteral("frmCespiti"), this, txtCodiceCespite,
                                         txtCodiceCespite->text().trimmed());
          });
    ev->onClick(lblCodiceCespite, [this] { f4Cespite(); });
    ev->onValidate(txtCodiceCespite, [this](bool& Cancel) { validaCespite(Cancel); });

    for (int i = 0; i < kCausali; ++i) {
        QLineEdit* c = txtCodCausaleAmm[size_t(i)];
        Suggerimento(c, QString::fromUtf8(kTabellaCausali[i].etichetta));
        tasti(c, [this, i] { f4Causale(i); }, {});
        ev->onClick(lblCausaleAmm[size_t(i)], [this, i] { f4Causale(i); });
        ev->onValidate(c, [this, i](bool& Cancel) { validaCausale(i, Cancel); });
    }

    // Groups what differs between supplier and customer, so that both sides share the same
    // handlers. The type, "F" or "C", goes on to the list, the lookup and the linked window.
    struct Controparte {
        QLineEdit *codice, *nome;
        QLabel* etichetta;
        QString tipo, hint;
    };
    for (const Controparte& p :
         {Controparte{txtCliFor, txtRagioneSociale, lblCliFor, QStringLiteral("F"),
                      QStringLiteral("Indicare il codice o la denominazione del fornitore (F4 = Lista, F3 = Nuovo)")},
          Controparte{txtCliForVen, txtRagioneSocialeVen, lblCliForVen, QStringLiteral("C"),
                      QStringLiteral("Indicare il codice o la denominazione del cliente (F4 = Lista, F3 = Nuovo)")}}) {
        Suggerimento(p.codice, p.hint);
        // p is captured by copy: the two Controparte objects are temporaries of the loop's list
        // and are gone when collega returns.
        tasti(p.codice, [this, p] { f4CliFor(p.codice, p.nome, p.tipo); },
              [this, p] {
                  // The code is brought to its standard form and written back before the linked
                  // window opens, so the field and that window start from the same code.
                  const QString codice = mcr::FormattaCodiceAnagrafico(Variant(p.codice->text()));
                  p.codice->setText(codice);
                  mrc::ApriFinestraCollegata(QStringLiteral("frmClientiFornitori"), this, p.codice, codice, p.tipo);
              });
        ev->onClick(p.etichetta, [this, p] { f4CliFor(p.codice, p.nome, p.tipo); });
        ev->onValidate(p.codice, [this, p](bool& Cancel) { validaCliFor(p.codice, p.nome, p.tipo, Cancel); });
    }
    Suggerimento(txtDataDoc, QStringLiteral(" Data del documento di acquisto"));
    Suggerimento(txtDataDocVen, QStringLiteral(" Data del documento di vendita"));
    for (TextBoxDate* d : {txtDataDoc, txtDataDocVen}) ev->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });
    Suggerimento(txtSerieDoc, QStringLiteral(" Serie del documento di acquisto"));
    Suggerimento(txtSerieDocVen, QStringLiteral(" Serie del documento di vendita"));
    for (QLineEdit* s : {txtSerieDoc, txtSerieDocVen})
        ev->onValidate(s, [s](bool& Cancel) {
            // A series does not block leaving the field; it is merely turned to upper case.
            Cancel = false;
            if (!s->text().isEmpty()) s->setText(s->text().toUpper());
        });
    Suggerimento(txtNumeroDoc, QStringLiteral(" Numero del documento di acquisto"));
    Suggerimento(txtNumeroDocVen, QStringLiteral(" Numero del documento di vendita"));
    for (QLineEdit* n : {txtNumeroDoc, txtNumeroDocVen}) ev->onKeyPress(n, [n](int& k) { mfc::KeyPressSoloCifre(n, k); });

    for (int i = 0; i < kRighe; ++i) {
        const QString riga = QString::fromUtf8(kImporti[i]);
        Suggerimento(txtImportoMovimentoFisc[size_t(i)], QStringLiteral("Metodo fiscale: ") + riga, false);
        // Any validated row recalculates its whole column. The fiscal and civil columns are
        // independent of each other, and the handler leaves Cancel untouched.
        ev->onValidate(txtImportoMovimentoFisc[size_t(i)], [this](bool&) { Calcola_Valori_Fiscali(); });
        Suggerimento(txtImportoMovimentoCiv[size_t(i)], QStringLiteral("Metodo civilistico: ") + riga, false);
        ev->onValidate(txtImportoMovimentoCiv[size_t(i)], [this](bool&) { Calcola_Valori_Civilistici(); });
    }
    Suggerimento(txtImportoVendita, QStringLiteral("Indicare il prezzo di vendita (viene utilizzato sia per il calcolo "
                                                   "nel metodo fiscale che civilistico)"),
                 false);
    // The sale price is a single field used by both methods, so a change has to refresh the gain
    // or loss in both columns.
    ev->onValidate(txtImportoVendita, [this](bool&) {
        Calcola_Valori_Fiscali();
        Calcola_Valori_Civilistici();
    });
}

void frmCespitiSaldiIniziali::Init_Controlli() {
    // Years from 2000 to the next one; a typed year is taken as it is.
    cmbAnno->clear();
    // In 2030, for example, the list would run from 2000 to 2031. The extra year allows for a
    // current date just before the turn of the year.
    for (int y = 2000; y <= QDate::currentDate().year() + 1; ++y) cmbAnno->addItem(QString::number(y));
    // Qt selects the first item added to an empty combo box. Without this reset the window would
    // open with 2000 already chosen, and the mandatory check on the year would pass unnoticed.
    cmbAnno->setCurrentIndex(-1);
    cmbAnno->setEditText(QString());
    tabSchede->setCurrentIndex(0);
    for (QLineEdit* d : txtDesCausaleAmm) mfc::DisabilitaControllo(d);
    // These fields are filled by lookups or by the chosen year, not by typing. The list type is
    // spelled out because the controls have different classes and no common type would be deduced.
    for (QWidget* c : std::initializer_list<QWidget*>{txtDesCespite, txtRagioneSociale, txtRagioneSocialeVen,
                                                      txtPercDeducFisc, txtLimiteAmmortizzFisc, txtDataSaldoFinale})
        mfc::DisabilitaControllo(c);
}

// Proposes the causals set in the company references. When these are missing it warns and returns
// false with the code fields still untouched; the constructor ignores the result, so the window
// opens and the codes can be typed by hand.
bool frmCespitiSaldiIniziali::Carica_Causali_Ammortamento() {
    RiferimentiAmmortamenti r;
    if (!m_riferimenti->GetRiferimentiAmmortamenti(r)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti Azienda."), vbExclamation, kCaption);
        return false;
    }
    // Must follow the order of kTabellaCausali entry by entry, since a code gets its label and its
    // role from its position alone.
    const QString codici[kCausali] = {r.CausAmAmmOrd,      r.CausAmAmmAnt,         r.CausAmAcquisto,
                                      r.CausAmRivalutazione, r.CausAmSvalutazione,  r.CausAmDismissione,
                                      r.CausAmManutenzione,  r.CausAmOneriSpese,    r.CausAmVarFondoAmmOrd,
                                      r.CausAmVarFondoAmmAnt, r.CausAmPlusvalReinvestita};
    for (int i = 0; i < kCausali; ++i) txtCodCausaleAmm[size_t(i)]->setText(codici[i]);
    for (int i = 0; i < kCausali; ++i) {
        // The validation is run here for its side effect, the description beside the code. Nobody
        // is leaving a field at this point, so the Cancel it may set is dropped.
        bool Cancel = false;
        validaCausale(i, Cancel);
    }
    return true;
}

// The registration date is the last day of the chosen year: 2023 gives 31/12/2023. When the text
// converts to 0, the empty mask is shown instead. The field is disabled, so this is how it gets
// its value; Dati passes on the year and not this date.
void frmCespitiSaldiIniziali::Aggiorna_Data_Saldo_Finale() {
    const qint32 anno = mcr::ConvertiInLong(Variant(cmbAnno->currentText().trimmed()));
    txtDataSaldoFinale->SetText(anno == 0 ? kDataVuota : QStringLiteral("31/12/") + QString::number(anno));
}

// Recalculates one column from the typed rows. Example: cost 10000, expenses 500, maintenance 0,
// revaluations 1000 and write-downs 500 give a value of 11000; funds of 4000 and 1000 leave a
// residue of 6000. Rows 5, 8, 9 and 10 are overwritten on each call, so a figure typed there does
// not last; row 11 is not touched.
void frmCespitiSaldiIniziali::calcola(std::array<ValutaBox*, kRighe>& c) {
    const double valore = Importo(c[0]) + Importo(c[1]) + Importo(c[2]) + Importo(c[3]) - Importo(c[4]);
    ScriviImporto(c[5], valore);
    // Reads the value back from row 5 after it was written, so the residue starts from the amount
    // as displayed. This line must therefore stay after the write.
    const double residuo = Importo(c[5]) - Importo(c[6]) - Importo(c[7]);
    ScriviImporto(c[8], residuo);
    const double S = Importo(txtImportoVendita);
    // With a residue of 6000, a price of 7000 gives a gain of 1000 and a price of 5000 a loss of
    // 1000. A price of 0 means no sale, and then both rows become 0; otherwise the whole residue
    // would show up as a loss.
    const double d = S != 0 ? S - residuo : 0;
    // Both rows are written each time, at least one of them with 0, so a gain left from an earlier
    // price disappears when the new price gives a loss.
    ScriviImporto(c[9], d > 0 ? d : 0);
    ScriviImporto(c[10], d < 0 ? -d : 0);
}

void frmCespitiSaldiIniziali::Calcola_Valori_Fiscali() { calcola(txtImportoMovimentoFisc); }
void frmCespitiSaldiIniziali::Calcola_Valori_Civilistici() { calcola(txtImportoMovimentoCiv); }

// Opens the asset list with the current text as its search, then validates the choice so that the
// description, limit and percentage follow the new code. Focus goes back to the code field
// whatever the outcome, which is why the local Cancel is not looked at.
void frmCespitiSaldiIniziali::f4Cespite() {
    mrc::RipristinaCampo(txtCodiceCespite);
    const QString testo = txtCodiceCespite->text();
    txtCodiceCespite->setText(ApriListaF4(
        [&](clsF4Ravo& f4) { return f4.F4_Cespiti(Variant(testo), Variant(qint16(1))); }));
    bool Cancel = false;
    validaCespite(Cancel);
    mrc::EvidenziaCampo(txtCodiceCespite);
    mfc::ImpostaFocus(txtCodiceCespite);
}

// Brings the code to trimmed upper case, looks it up and fills the fields that depend on it.
// GetDescrizioneCespite receives the address of Cancel, and through it the lookup can refuse the
// code.
void frmCespitiSaldiIniziali::validaCespite(bool& Cancel) {
    Cancel = false;
    const QString codice = txtCodiceCespite->text().trimmed().toUpper();
    // Written back when different: setText on a line edit moves the cursor and clears the
    // selection and the undo history, even if the text is the same.
    if (codice != txtCodiceCespite->text()) txtCodiceCespite->setText(codice);
    ControlloCampo campo(txtCodiceCespite);
    const Variant des = m_cespiti->GetDescrizioneCespite(Variant(codice), &Cancel, &campo);
    txtDesCespite->setText(des.isNull() || des.isEmpty() ? QString() : vb::AsText(des));
    if (Cancel) return;
    // An empty code is not an error here. The limit and the percentage are blanked without asking
    // the database; the obligation to enter a code is checked before the generation.
    if (codice.isEmpty()) {
        txtLimiteAmmortizzFisc->SetText(QString());
        txtPercDeducFisc->clear();
        return;
    }
    ScriviImporto(txtLimiteAmmortizzFisc, m_cespiti->GetLimiteAmmortizzFisc(Variant(codice)));
    txtPercDeducFisc->setText(vb::Format(Variant(m_cespiti->GetPercDeducFisc(Variant(codice))), QStringLiteral("0.00")));
}

void frmCespitiSaldiIniziali::f4Causale(int i) {
    QLineEdit* c = txtCodCausaleAmm[size_t(i)];
    mrc::RipristinaCampo(c);
    const QString testo = c->text();
    c->setText(ApriListaF4(
        [&](clsF4Ravo& f4) { return f4.F4_CausaliCespiti(Variant(testo), Variant(qint16(1))); }));
    bool Cancel = false;
    validaCausale(i, Cancel);
    mrc::EvidenziaCampo(c);
    mfc::ImpostaFocus(c);
}

// Shows the description of causal i and puts its code in upper case. It serves three callers:
// leaving the field, a choice from the F4 list and the initial load, so i must be a valid index
// from 0 to kCausali - 1.
void frmCespitiSaldiIniziali::validaCausale(int i, bool& Cancel) {
    Cancel = false;
    QLineEdit* c = txtCodCausaleAmm[size_t(i)];
    ControlloCampo campo(c);
    const Variant des = m_causali->GetDescrizione(Variant(c->text().trimmed()), &Cancel, &campo);
    txtDesCausaleAmm[size_t(i)]->setText(des.isNull() || des.isEmpty() ? QString() : vb::AsText(des));
    const QString maiuscolo = c->text().toUpper();
    if (maiuscolo != c->text()) c->setText(maiuscolo);
}

// Supplier and customer share this method; the caller passes the pair of fields and the type. The
// text already typed becomes the search text of the list.
void frmCespitiSaldiIniziali::f4CliFor(QLineEdit* codice, QLineEdit* nome, const QString& tipo) {
    mrc::RipristinaCampo(codice);
    const QString testo = codice->text();
    codice->setText(ApriListaF4([&](clsF4Ravo& f4) {
        return f4.F4_ClientiFornitori(Variant(tipo), Variant(testo), Variant(), Variant(qint16(1)));
    }));
    bool Cancel = false;
    // This test keeps the two methods from calling each other without end: validaCliFor opens the
    // list for text that is not all digits, so it is called back with digits or an empty field
    // alone.
    if (SoloCifre(codice->text().trimmed())) validaCliFor(codice, nome, tipo, Cancel);
    mrc::EvidenziaCampo(codice);
    mfc::ImpostaFocus(codice);
}

// Accepts a code or a name. Digits are formatted as a code and looked up, with Cancel set by the
// lookup when needed; other text is handed to the list, and the choice comes back here through
// f4CliFor.
void frmCespitiSaldiIniziali::validaCliFor(QLineEdit* codice, QLineEdit* nome, const QString& tipo, bool& Cancel) {
    Cancel = false;
    const QString testo = codice->text().trimmed();
    if (!SoloCifre(testo)) {
        // A name typed in the code field: the list searches it.
        f4CliFor(codice, nome, tipo);
        return;
    }
    const QString c = mcr::FormattaCodiceAnagrafico(Variant(testo));
    if (c != codice->text()) codice->setText(c);
    ControlloCampo campo(codice);
    const Variant r = m_cliFor->GetRagioneSocialeCliFor(Variant(tipo), Variant(c), Variant(), &Cancel, &campo);
    nome->setText(r.isNull() || r.isEmpty() ? QString() : vb::AsText(r));
}

// Runs in two stages. A missing year, asset or causal stops at once with its message; the later
// checks record a refusal in esito and go on, and none of them sets it back to true.
bool frmCespitiSaldiIniziali::Verifica_campi_obbligatori() {
    // Returns false in every case, so that a check can warn, move the focus and give its result in
    // a single statement.
    auto avvisa = [this](QWidget* campo, const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbExclamation, kCaption);
        mfc::ImpostaFocus(campo);
        return false;
    };
    if (cmbAnno->currentText().trimmed().isEmpty()) return avvisa(cmbAnno, QStringLiteral("Campo obbligatorio."));
    const QString codice = txtCodiceCespite->text().trimmed();
    if (codice.isEmpty()) return avvisa(txtCodiceCespite, QStringLiteral("Campo obbligatorio."));
    for (int i = 0; i < kCausali; ++i) {
        if (!txtCodCausaleAmm[size_t(i)]->text().trimmed().isEmpty()) continue;
        // The causals are on the second tab, and a field on a hidden page cannot take the focus,
        // so the page is shown first.
        tabSchede->setCurrentIndex(1);
        return avvisa(txtCodCausaleAmm[size_t(i)], QString::fromUtf8(kTabellaCausali[i].messaggio));
    }
    bool esito = true;
    // Asked here, before the generation's transaction opens.
    const qint32 n = m_movimenti->GetNumeroMovimentiCespite(codice);
    // Existing movements do not forbid the generation; the user is asked, and No refuses it. This
    // guards against loading the opening balance of the same asset twice by mistake.
    if (n != 0) {
        Beep();
        if (MsgBox(QStringLiteral("Attenzione per il cespite '") + codice + QStringLiteral("' sono già stati caricati n. ") +
                       QString::number(n) +
                       QStringLiteral(" movimenti, si desidera proseguire ugualmente con la generazione dei movimenti "
                                      "di riporto saldo?"),
                   vbQuestion | vbYesNo, kCaption) == vbNo)
            esito = false;
    }
    // Cost, expenses and the two depreciation funds need the purchase date, whichever column holds
    // the amount. For instance, an ordinary fund of 4000 in the civil column alone is enough to
    // require it.
    for (const int i : {0, 1, 6, 7}) {
        if ((Importo(txtImportoMovimentoFisc[size_t(i)]) != 0 || Importo(txtImportoMovimentoCiv[size_t(i)]) != 0) &&
            !EData(txtDataDoc))
            esito = avvisa(txtDataDoc, QStringLiteral("La data di acquisto è un campo obbligatorio."));
    }
    // The sale date is needed when there is a price; with a price of 0 the sale document may stay
    // blank.
    if (Importo(txtImportoVendita) != 0 && !EData(txtDataDocVen))
        esito = avvisa(txtDataDocVen, QStringLiteral("Nel caso in cui è valorizzato il campo 'Valore di "
                                                     "vendita/dismissione' la data di vendita/dismissione è un campo "
                                                     "obbligatorio."));
    return esito;
}

// Takes a plain copy of the window's entries, so the generation works without knowing the
// controls. Amounts become numbers, codes are trimmed and dates stay as text. The array positions
// are those of kTabellaCausali and kImporti.
DatiSaldiIniziali frmCespitiSaldiIniziali::Dati() const {
    DatiSaldiIniziali d;
    d.anno = cmbAnno->currentText().trimmed();
    d.codiceCespite = txtCodiceCespite->text().trimmed();
    for (int i = 0; i < kCausali; ++i) d.causali[size_t(i)] = txtCodCausaleAmm[size_t(i)]->text().trimmed();
    d.fornitore = txtCliFor->text().trimmed();
    d.serieAcquisto = txtSerieDoc->text().trimmed();
    d.numeroAcquisto = txtNumeroDoc->text().trimmed();
    d.dataAcquisto = txtDataDoc->Text();
    d.cliente = txtCliForVen->text().trimmed();
    d.serieVendita = txtSerieDocVen->text().trimmed();
    d.numeroVendita = txtNumeroDocVen->text().trimmed();
    d.dataVendita = txtDataDocVen->Text();
    for (int i = 0; i < kRighe; ++i) {
        d.fisc[size_t(i)] = Importo(txtImportoMovimentoFisc[size_t(i)]);
        d.civ[size_t(i)] = Importo(txtImportoMovimentoCiv[size_t(i)]);
    }
    d.vendita = Importo(txtImportoVendita);
    return d;
}

// Checks, copies the entries, generates, reports, and then opens the asset window for checking.
// The fields are cleared at the end and after a successful run alone, so a run without movements
// leaves the entries in place to be corrected.
void frmCespitiSaldiIniziali::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    MsgBar(QStringLiteral("Generazione scheda in corso"), 0);
    const DatiSaldiIniziali d = Dati();
    QString righe;
    // A failure rolls the whole asset back; the entries stay for another attempt.
    const qint32 scritti = GeneraMovimentiSaldiIniziali(d, *m_movimenti, *m_cespiti, mrc::Decimali_importi,
                                                        mrc::clientID, mrc::HandleFinestra(this), righe);
    Beep();
    // Zero movements ends the run here: the asset window is not opened and nothing is cleared.
    if (scritti == 0) {
        MsgBox(QStringLiteral("Non è stato generato alcun movimento per l'aggiornamento della scheda contabile del "
                              "cespite."),
               vbExclamation, kCaption);
        return;
    }
    MsgBox(QStringLiteral("Operazione conclusa con successo sono stati generati i seguenti movimenti cespiti:\r\n") + righe,
           vbExclamation, kCaption);
    // Uses the code kept in d, not the field, so it does not depend on when Azzera_Campi empties
    // the window.
    verificaNellaFinestraCespiti(d.codiceCespite);
    Azzera_Campi();
    mfc::ImpostaFocus(txtCodiceCespite);
}

// Opens the asset window on the asset just processed, with most of its menu hidden, so that the
// generated movements can be looked at and the window closed.
void frmCespitiSaldiIniziali::verificaNellaFinestraCespiti(const QString& codice) {
    mcr::MousePointerClessidra();
    auto* f = new frmCespiti;
    // The window deletes itself when it is closed, so nobody here has to free it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->txtCodiceCespite->setText(codice);
    // Called directly because setting the text from code moves no focus, and the handler would not
    // run by itself at this point.
    f->txtDescrizioneCespite_GotFocus();
    f->setWindowTitle(kCaption + QStringLiteral(" -> Verifica movimenti generati"));
    mcr::MousePointerDefault();
    for (const char* nome : {"mnuPrecedente", "mnuSuccessivo", "mnuSep1", "mnuNuovo", "mnuCancella", "mnuRipristina",
                             "mnuRitorno", "mnuSep2", "mnuStampa", "mnuGuidaInLinea"})
        if (ActiveBarTool* t = f->acbControlli->Tool(kBanda, QString::fromLatin1(nome))) t->setVisible(false);
    if (ActiveBarTool* t = f->acbControlli->Tool(kBanda, QStringLiteral("mnuChiudi"))) t->setVisible(true);
    // A QPointer becomes null when the window deletes itself, whereas a plain pointer would be
    // left dangling while the wait goes on.
    QPointer<QWidget> finestra(f);
    mrc::MostraFiglio(f);
    mfc::ImpostaFocus(f->txtDescrizioneCespite);
    // Disabling this window disables its controls too, so no second generation can be started from
    // it while the check is under way.
    setEnabled(false);
    cWaitForMDI attesa;
    attesa.setChildForm(finestra, this);
}

// Clears what belongs to one asset and its documents. The year and the causals stay, so several
// assets of the same year can be loaded one after another without entering them again.
void frmCespitiSaldiIniziali::Azzera_Campi() {
    for (QLineEdit* e : {txtCodiceCespite, txtDesCespite, txtCliFor, txtRagioneSociale, txtSerieDoc, txtNumeroDoc,
                         txtCliForVen, txtRagioneSocialeVen, txtSerieDocVen, txtNumeroDocVen})
        e->clear();
    txtImportoVendita->SetText(QString());
    // Empties the calculated rows together with the typed ones; leaving them out would show the
    // value and residue of the previous asset beside empty entries.
    for (int i = 0; i < kRighe; ++i) {
        txtImportoMovimentoFisc[size_t(i)]->SetText(QString());
        txtImportoMovimentoCiv[size_t(i)]->SetText(QString());
    }
    // A blank date is written as the mask, the same form Aggiorna_Data_Saldo_Finale uses when
    // there is no year.
    txtDataDoc->SetText(kDataVuota);
    txtDataDocVen->SetText(kDataVuota);
}

} // namespace ravo::client
