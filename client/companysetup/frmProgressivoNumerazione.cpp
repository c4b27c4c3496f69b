/*
 * Builds a dialog for one row of the numbering grid and writes the row back as ten texts. Choosing
 * a kind in the first list drives the rest: it opens or closes the fields and sets the register
 * type, the indicator and the fixed key parts. Before the row is accepted, the required fields are
 * checked and its key is compared with the other rows of the grid. The check and the write both
 * need the list window, so setForm_Padre must come first; without it there is no comparison and
 * nothing is written.
 */
#include "frmProgressivoNumerazione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "frmProgressiviNumerazione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;

namespace {

// The position of an entry must equal its leading digit, because Proponi_Campi_Chiave selects by
// number: setCurrentIndex(3) has to show "3 = CORRISPETTIVI IN SCORPORO".
const char* const kTipiRegistro[] = {"0 = NESSUNO",
                                     "1 = VENDITE",
                                     "2 = ACQUISTI",
                                     "3 = CORRISPETTIVI IN SCORPORO",
                                     "4 = CORRISPETTIVI IN VENTILAZIONE",
                                     "5 = SOSPENSIONE",
                                     "6 = INCASSO FATT. ESIGIBILITA' DIFFERITA",
                                     "7 = FATT. VENDITA IVA AD ESIG. DIFFERITA",
                                     "8 = PAGAMENTO FATTURE CON ESIG. DIFF.",
                                     "9 = FATT. ACQUISTI IVA AD ESIG. DIFF."};
// Position and digit agree here too: kind 7 selects index 7 - 5 = 2, "2 = Impegno".
const char* const kTipiOI[] = {"0 = Non definito", "1 = Ordine", "2 = Impegno", "3 = Document."};

void Apri(QWidget* c, bool aperto) {
    if (aperto) mfc::AbilitaControllo(c);
    else mfc::DisabilitaControllo(c);
}

// "7" becomes "07" (Format "00"), a value of 0 stays as typed.
void FormattaNumero(QLineEdit* e, const QString& maschera, bool ancheZero) {
    const QString t = e->text().trimmed();
    // A field left empty stays empty and does not turn into "00" or "000".
    if (t.isEmpty()) return;
    const double v = vb::Val(Variant(t));
    // With ancheZero a typed "0" is padded too: the deposit becomes "000", while a register number
    // "0" stays "0".
    if (v == 0 && !ancheZero) return;
    e->setText(vb::Format(Variant(v), maschera));
}

} // namespace

frmProgressivoNumerazione::frmProgressivoNumerazione(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmProgressivoNumerazione"), QStringLiteral("Progressivo numerazione"),
                  QStringLiteral("mnuChiudi"), parent) {
    fraTipoProgressivo = new GroupBox(superficie());
    fraTipoProgressivo->setObjectName(QStringLiteral("fraTipoProgressivo(0)"));
    Posiziona(fraTipoProgressivo, 120, 60, 6855, 4200);
    QWidget* f = fraTipoProgressivo;
    Etichetta(QStringLiteral("lblRigo"), QStringLiteral("Rigo"), f, 120, 300);
    // The row number field comes from the base class. setParent moves a widget to the corner of
    // its new parent, so it is placed only afterwards.
    txtRigo->setParent(f);
    Posiziona(txtRigo, 2160, 240, 795, 315);
    auto lista = [f](const QString& nome, int top) {
        auto* c = new QComboBox(f);
        c->setObjectName(nome);
        Posiziona(c, 2160, top, 4455, 315);
        return c;
    };
    const int passo = 390;
    int top = 240 + passo;
    Etichetta(QStringLiteral("lblTipoDocumento"), QStringLiteral("Tipo di documento"), f, 120, top + 60);
    cmbTipoDocumento = lista(QStringLiteral("cmbTipoDocumento"), top);
    top += passo;
    Etichetta(QStringLiteral("lblTipoRegistro"), QStringLiteral("Tipo di registro"), f, 120, top + 60);
    cmbTipoRegistro = lista(QStringLiteral("cmbTipoRegistro(0)"), top);
    top += passo;
    Etichetta(QStringLiteral("lblTipoOI"), QStringLiteral("O/I"), f, 120, top + 60);
    cmbTipoOI = lista(QStringLiteral("cmbTipoOI"), top);
    // Captures top by reference and moves it one step down before placing the field, so the order
    // of the calls is the order on the screen: after the lists at 630, 1020 and 1410 the register
    // number lands at 1800.
    auto testo = [f, &top, passo](const QString& nome, const QString& etichetta, int lunghezza, int larghezza) {
        top += passo;
        Etichetta(QStringLiteral("lbl") + nome, etichetta, f, 120, top + 60);
        return CampoTesto(nome, f, lunghezza, 2160, top, larghezza);
    };
    txtRegistroIva = testo(QStringLiteral("txtRegistroIva(0)"), QStringLiteral("Numero registro"), 2, 435);
    txtDeposito = testo(QStringLiteral("txtDeposito"), QStringLiteral("Deposito"), 3, 555);
    txtSerieDoc = testo(QStringLiteral("txtSerieDoc"), QStringLiteral("Serie"), 6, 915);
    txtNumeroDoc = testo(QStringLiteral("txtNumeroDoc"), QStringLiteral("Numero ultimo doc."), 6, 915);
    // The date field has its own class and is placed by hand. It must advance top itself, or the
    // next field would cover it.
    top += passo;
    Etichetta(QStringLiteral("lblData"), QStringLiteral("Data ultimo doc."), f, 120, top + 60);
    txtData = new TextBoxDate(f);
    txtData->setObjectName(QStringLiteral("txtData(0)"));
    Posiziona(txtData, 2160, top, 1575, 315);
    txtUltimoDocBollato = testo(QStringLiteral("txtUltimoDocBollato"), QStringLiteral("Num. ult. doc. bollato"), 6, 915);
    DimensioneSuperficie(7095, 4380);
    QWidget* ordine[] = {cmbTipoDocumento, cmbTipoRegistro, cmbTipoOI, txtRegistroIva, txtDeposito,
                         txtSerieDoc, txtNumeroDoc, txtData, txtUltimoDocBollato};
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    Inizializza();
    Init_Controlli();
    Campo(cmbTipoDocumento, QString());
    Campo(txtRegistroIva, QStringLiteral(" Numero di registro IVA."));
    Campo(txtDeposito, QStringLiteral(" Codice deposito."));
    Campo(txtSerieDoc, QStringLiteral(" Serie del documento."));
    Campo(txtNumeroDoc, QStringLiteral(" Numero del documento."));
    Campo(txtData, QStringLiteral(" Digitare data"));
    Campo(txtUltimoDocBollato, QStringLiteral(" Numero del numero ultimo documento bollato."));
    // The pointer is captured by value, since the handlers run long after the loop variable is
    // gone.
    for (QLineEdit* e : {txtRegistroIva, txtDeposito, txtNumeroDoc, txtUltimoDocBollato})
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    eventi()->onKeyPress(txtSerieDoc, [this](int& k) { mfc::KeyPressSoloLettere(txtSerieDoc, k); });
    // Cancel is cleared, so leaving this field is never refused; a register number of zero is only
    // turned down in Verifica_campi_obbligatori.
    eventi()->onValidate(txtRegistroIva, [this](bool& Cancel) {
        Cancel = false;
        FormattaNumero(txtRegistroIva, QStringLiteral("00"), false);
    });
    // Typing "0" gives "000", the same text that Proponi_Campi_Chiave writes for kinds 1 to 5.
    eventi()->onValidate(txtDeposito, [this](bool& Cancel) {
        Cancel = false;
        FormattaNumero(txtDeposito, QStringLiteral("000"), true);
    });
    eventi()->onValidate(txtSerieDoc, [this](bool& Cancel) {
        Cancel = false;
        const QString t = txtSerieDoc->text().toUpper();
        if (t != txtSerieDoc->text()) txtSerieDoc->setText(t);
    });
    eventi()->onValidate(txtData, [this](bool& Cancel) { mfc::ValidateData(txtData, Cancel); });
    // Connected after the lists are filled, so filling them proposes nothing. The signal also
    // comes when code changes the index: whoever loads a row must set the kind first and the key
    // fields after it, or the proposal overwrites them.
    connect(cmbTipoDocumento, &QComboBox::currentIndexChanged, this, [this] { cmbTipoDocumento_Click(); });
}

frmProgressivoNumerazione::~frmProgressivoNumerazione() = default;

// Entries are appended without clearing the lists, so a second call would double them and break
// the match between position and number.
void frmProgressivoNumerazione::Init_Controlli() {
    // The list's first entry ends with a blank, as the rows it writes show it.
    for (int tipo = 0; tipo < 10; ++tipo)
        cmbTipoDocumento->addItem(frmProgressiviNumerazione::TestoTipo(tipo) + (tipo == 0 ? QStringLiteral(" ") : QString()));
    cmbTipoDocumento->setCurrentIndex(0);
    for (const char* t : kTipiRegistro) cmbTipoRegistro->addItem(QString::fromUtf8(t));
    cmbTipoRegistro->setCurrentIndex(0);
    for (const char* t : kTipiOI) cmbTipoOI->addItem(QString::fromUtf8(t));
    cmbTipoOI->setCurrentIndex(0);
}

void frmProgressivoNumerazione::cmbTipoDocumento_Click() {
    // Nothing while the lists are being filled.
    if (cmbTipoRegistro->count() == 0) return;
    const int tipo = cmbTipoDocumento->currentIndex();
    Gestione_Campi_Attivi(tipo);
    Proponi_Campi_Chiave(tipo);
}

void frmProgressivoNumerazione::Gestione_Campi_Attivi(int tipo) {
    // Both lists are closed for every kind, because their values follow from the kind.
    mfc::DisabilitaControllo(cmbTipoRegistro);
    mfc::DisabilitaControllo(cmbTipoOI);
    struct Stati {
        bool registro, deposito, serie, bollato;
    };
    // The values in braces below go by position: register, deposit, series, last stamped number.
    // Kind 2, for example, opens the register number and the stamped number and closes deposit and
    // series. An unknown kind returns before the four fields are touched.
    Stati s{};
    switch (tipo) {
    case 0: case 6: case 7: s = {false, true, true, false}; break;
    case 1: case 3: case 4: case 5: s = {true, false, true, true}; break;
    case 2: s = {true, false, false, true}; break;
    case 8: s = {false, false, false, false}; break;
    default: return;
    }
    Apri(txtRegistroIva, s.registro);
    Apri(txtDeposito, s.deposito);
    Apri(txtSerieDoc, s.serie);
    Apri(txtUltimoDocBollato, s.bollato);
}

void frmProgressivoNumerazione::Proponi_Campi_Chiave(int tipo) {
    switch (tipo) {
    case 0: case 6: case 7: case 8:
        cmbTipoRegistro->setCurrentIndex(0);
        // The order, commitment and document kinds 6, 7 and 8 map to the indicators 1, 2 and 3;
        // kind 0 has indicator 0.
        cmbTipoOI->setCurrentIndex(tipo == 0 ? 0 : tipo - 5);
        txtRegistroIva->setText(QStringLiteral("00"));
        if (tipo == 8) txtDeposito->clear();
        break;
    case 1: case 2: case 3: case 4: case 5:
        // For kinds 1 to 5 the register type has the same number as the kind.
        cmbTipoRegistro->setCurrentIndex(tipo);
        cmbTipoOI->setCurrentIndex(0);
        txtDeposito->setText(QStringLiteral("000"));
        // Kind 2 closes the series field, so a series typed under another kind must not stay in
        // the key.
        if (tipo == 2) txtSerieDoc->clear();
        break;
    default: break;
    }
}

bool frmProgressivoNumerazione::Verifica_campi_obbligatori() {
    const int tipo = cmbTipoDocumento->currentIndex();
    if (tipo == 0 && txtDeposito->text().trimmed().isEmpty()) return Obbligatorio(txtDeposito);
    // The "00" proposed for kinds 0, 6, 7 and 8 counts as zero. After a change from kind 6 to kind
    // 1 the row is therefore refused until a register number is entered.
    if (tipo >= 1 && tipo <= 5 && mcr::ConvertiInCurrency(Variant(txtRegistroIva->text())) == Currency())
        return Obbligatorio(txtRegistroIva);
    // The same five key parts in another row would overwrite it when the list is saved.
    if (Form_Padre) {
        // The typed row and the grid rows go through the same two conversions, so the keys are
        // compared in one form.
        const QString chiave = frmProgressiviNumerazione::ChiaveSerie(frmProgressiviNumerazione::SerieDaCelle(Celle()));
        const FlexGrid* g = Form_Padre->vsProgressivi;
        for (int r = 1; r < g->Rows(); ++r) {
            // The row being edited is left out, otherwise an unchanged row would be reported as
            // its own duplicate.
            if (r == Rigo()) continue;
            QStringList celle;
            for (int c = 0; c < g->Cols(); ++c) celle << g->TextMatrix(r, c);
            if (frmProgressiviNumerazione::ChiaveSerie(frmProgressiviNumerazione::SerieDaCelle(celle)) != chiave) continue;
            Beep();
            MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
            // The focus goes to the first of these fields that is enabled. The document number is
            // no part of what the kind opens or closes and serves as the last resort.
            for (QWidget* c : {static_cast<QWidget*>(txtRegistroIva), static_cast<QWidget*>(txtDeposito),
                               static_cast<QWidget*>(txtSerieDoc), static_cast<QWidget*>(txtNumeroDoc)})
                if (c->isEnabled()) {
                    mfc::ImpostaFocus(c);
                    break;
                }
            return false;
        }
    }
    return true;
}

QStringList frmProgressivoNumerazione::Celle() const {
    // The order is that of the grid columns, and SerieDaCelle reads the cells back by position. A
    // cell moved here must move there and in the grid as well. The lists give their whole text,
    // such as "1 = VENDITE", not just the number.
    return {txtRigo->text(),
            cmbTipoDocumento->currentText(),
            cmbTipoRegistro->currentText(),
            cmbTipoOI->currentText(),
            txtRegistroIva->text(),
            txtDeposito->text(),
            txtSerieDoc->text(),
            txtNumeroDoc->text(),
            mcr::DataOVuoto(Variant(txtData->Text())),
            txtUltimoDocBollato->text()};
}

void frmProgressivoNumerazione::SalvaDati() {
    // The pointer is a QPointer and becomes null when the list window is destroyed; the row is
    // then dropped. Otherwise only the grid changes, and the database follows when the list is
    // saved.
    if (!Form_Padre) return;
    RigheGriglia::ScriviRiga(Form_Padre->vsProgressivi, Rigo(), Celle());
}

} // namespace ravo::client
