// The settlement module editor.
#include "invoicedata/frmDatiIVADettagli.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ValutaBox.h"
#include "invoicedata/frmDatiIVA.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// VP6 and VP14, both sides.
constexpr int kVP6D = 4, kVP6C = 5, kVP7 = 6, kVP8 = 7, kVP9 = 8, kVP10 = 9, kVP11 = 10, kVP12 = 11, kVP13 = 12,
              kVP14D = 13, kVP14C = 14;
// Caption and column (0 debts, 1 credits) of each amount.
const struct {
    // Captions are UTF-8 because VP7 carries a euro sign, so they have to be read with
    // QString::fromUtf8. The position in the table is the index used by txtImporto, lblImporto and
    // the kVP constants; a row moved here would shift every one of them.
    const char* caption;
    int colonna;
} kImporti[15] = {
    {"VP2 - Totali operazioni attive (al netto dell'IVA)", 0},
    {"VP3 - Totale operazioni passive (al netto dell'IVA)", 1},
    {"VP4 - IVA esigibile", 0},
    {"VP5 - IVA detratta", 1},
    {"VP6 - IVA dovuta", 0},
    {"VP6 - IVA dovuta", 1},
    {"VP7 - Debito periodo preced. non sup. a 25,82 €", 0},
    {"VP8 - Credito periodo precedente", 1},
    {"VP9 - Credito anno precedente", 1},
    {"VP10 - Versamenti auto UE", 1},
    {"VP11 - Crediti d'imposta", 1},
    {"VP12 - Interessi dovuti per liquidazioni trimestrali", 0},
    {"VP13 - Acconto dovuto", 1},
    {"VP14 - IVA da versare", 0},
    {"VP14 - IVA da versare", 1},
};
// Background of the four computed boxes VP6 and VP14, which tells them apart from amounts that are
// merely disabled for the period.
const QColor kCalcolato = FlexGrid::ColoreVB(0xFFFFC0);
} // namespace

frmDatiIVADettagli::frmDatiIVADettagli(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmDatiIVADettagli"), QStringLiteral("Dettaglio comunicazione IVA trimestrale"),
                  QStringLiteral("mnuChiudi"), parent) {
    QWidget* s = superficie();
    GroupBox* vp1 = dsp::Riquadro(QStringLiteral("fraVP1"), QStringLiteral("VP1"), s, 120, 60, 11400, 1140);
    Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), vp1, 120, 300);
    txtAnno = CampoTesto(QStringLiteral("txtAnno"), vp1, 4, 720, 240, 735);
    txtAnno->setReadOnly(true);
    Etichetta(QStringLiteral("lblMese"), QStringLiteral("Mese"), vp1, 1680, 300);
    txtMese = CampoTesto(QStringLiteral("txtMese"), vp1, 2, 2280, 240, 435);
    txtDesMese = CampoTesto(QStringLiteral("txtDesMese"), vp1, 20, 2760, 240, 1500);
    txtDesMese->setReadOnly(true);
    // The name is derived from the month number, so Tab passes over it.
    txtDesMese->setFocusPolicy(Qt::NoFocus);
    Etichetta(QStringLiteral("lblTrimestre"), QStringLiteral("Trimestre"), vp1, 4440, 300);
    cmbTrimestre = dsp::Lista(QStringLiteral("cmbTrimestre"), vp1, 5400, 240, 2100);
    chkSubfornitura = dsp::Casella(QStringLiteral("chkSubfornitura"), QStringLiteral("Subfornitura"), vp1, 7800, 270, 1500);
    Etichetta(QStringLiteral("lblEventi"), QStringLiteral("Eventi ecc."), vp1, 120, 720);
    cmbEventiEccezionali = dsp::Lista(QStringLiteral("cmbEventiEccezionali"), vp1, 1200, 660, 3300);
    Etichetta(QStringLiteral("lblRigo"), QStringLiteral("Rigo"), vp1, 9480, 300);
    // txtRigo is inherited from DialogoRiga; here it is only moved into the VP1 frame and placed.
    txtRigo->setParent(vp1);
    Posiziona(txtRigo, 10080, 240, 735, 315);
    // The first character of this caption is the settlement mode that Mensile() reads, so the text
    // is state and not just decoration. Until it is replaced the editor works monthly.
    lblModalitaLiquidazione = Etichetta(QStringLiteral("lblModalitaLiquidazione"),
                                        QStringLiteral("0 = Liquidazione mensile"), vp1, 4800, 720);

    GroupBox* dati = dsp::Riquadro(QStringLiteral("fraDatiContabili"), QStringLiteral("DATI CONTABILI"), s, 120, 1260,
                                   11400, 5340);
    int top = 300;
    // Each amount takes a row of 360 units starting at 300. VP2 stands at 300, VP3 at 660, the
    // headings at 1020 and VP4 at 1380; both VP14 boxes end up at 4980, just inside the 5340 of
    // the frame.
    for (int i = 0; i < 15; ++i) {
        // The headings stand between VP3 and VP4; the two sides of VP6 and VP14 share a row.
        if (i == 2) {
            dsp::Intestazione(QStringLiteral("LabelBox2"), QStringLiteral("DEBITI"), dati, 6240, top, 2100);
            dsp::Intestazione(QStringLiteral("LabelBox1"), QStringLiteral("CREDITI"), dati, 8880, top, 2100);
            top += 360;
        }
        const bool secondo = i == kVP6C || i == kVP14C;
        // Undoes the advance made by the debit side. VP6 debit is placed at 2100 and moves top to
        // 2460, and the credit side goes back to 2100.
        if (secondo) top -= 360;
        lblImporto[size_t(i)] =
            Etichetta(QStringLiteral("lblImporto(%1)").arg(i), QString::fromUtf8(kImporti[i].caption), dati, 120, top + 60);
        // The credit side of VP6 and VP14 shares the debit side's caption.
        if (secondo) lblImporto[size_t(i)]->hide();
        auto* b = new ValutaBox(dati);
        b->setObjectName(QStringLiteral("txtImporto(%1)").arg(i));
        b->SetMaxLength(15);
        // Debts go in the left column at 6240 and credits in the right one at 8880, under their
        // headings.
        Posiziona(b, kImporti[i].colonna == 0 ? 6240 : 8880, top, 2100, 315);
        txtImporto[size_t(i)] = b;
        top += 360;
    }
    DimensioneSuperficie(11640, 6720);

    Init_Controlli();
    Inizializza();
    // SetStatoControlli never touches these four, so disabling them once is enough. The palette is
    // set after the disabling so that this background is the one that stays.
    for (int i : {kVP6D, kVP6C, kVP14D, kVP14C}) {
        mfc::DisabilitaControllo(txtImporto[size_t(i)]);
        QPalette p = txtImporto[size_t(i)]->palette();
        p.setColor(QPalette::Base, kCalcolato);
        txtImporto[size_t(i)]->setPalette(p);
    }
    Campo(txtMese, QStringLiteral("Indicare il mese"));
    FormEvents* ev = eventi();
    ev->onKeyPress(txtMese, [this](int& k) { mfc::KeyPressSoloCifre(txtMese, k); });
    // The month is handled in two steps: validation picks the quarter and the enabled fields, then
    // the loss of focus rewrites the text as two digits with its name. Cancel stays false, so the
    // user is never held in the field; a wrong period is refused by Verifica_campi_obbligatori.
    ev->onValidate(txtMese, [this](bool& Cancel) {
        Cancel = false;
        ValidaMese();
    });
    ev->onLostFocus(txtMese, [this] { EsciMese(); });
    ev->onValidate(cmbTrimestre, [this](bool& Cancel) {
        Cancel = false;
        const int i = cmbTrimestre->currentIndex();
        if (i >= 0) {
            // A quarter is stored under its last month: index 2, the third quarter, gives (2 + 1)
            // * 3 = 9, written "09". With no quarter chosen the month is left as it is.
            txtMese->setText(QStringLiteral("%1").arg((i + 1) * 3, 2, 10, QLatin1Char('0')));
            txtDesMese->setText(mcr::NomeMese(Variant((i + 1) * 3)));
        }
        SetStatoControlli();
    });
    for (ValutaBox* b : txtImporto) {
        ev->onGotFocus(b, [this] { MsgBar(QString()); });
        // Leaving an amount can change which other fields are open, since VP11 depends on VP8, VP9
        // and VP10, and it changes the computed totals, so both are refreshed for any of the
        // fifteen boxes.
        ev->onValidate(b, [this](bool& Cancel) {
            Cancel = false;
            SetStatoControlli();
            AggiornaTotali();
        });
    }
}

frmDatiIVADettagli::~frmDatiIVADettagli() = default;

void frmDatiIVADettagli::Init_Controlli() {
    // The order is significant: index + 1 is the quarter number written to the grid and compared
    // with the other rows.
    for (const char* t : {"Primo trimestre", "Secondo trimestre", "Terzo trimestre", "Quarto trimestre"})
        cmbTrimestre->addItem(QString::fromLatin1(t));
    cmbTrimestre->setCurrentIndex(-1);
    // SalvaDati takes the first two characters, trimmed, as the code, so these entries give an
    // empty text, "1" and "9". A new entry must keep its code within those two characters.
    for (const char* t : {"   - Non specificato", "1  - Vittime di rich. estorsive", "9  - Altro"})
        cmbEventiEccezionali->addItem(QString::fromLatin1(t));
    cmbEventiEccezionali->setCurrentIndex(0);
}

// Any caption that does not begin with '1' or '2' counts as monthly, an empty one included.
bool frmDatiIVADettagli::Mensile() const { return !lblModalitaLiquidazione->text().startsWith(QLatin1Char('1')) &&
                                                  !lblModalitaLiquidazione->text().startsWith(QLatin1Char('2')); }

// Reads the text of the box at each call, so a value just written with SetText is seen by the next
// call. AggiornaTotali relies on this.
Currency frmDatiIVADettagli::Importo(int indice) const {
    return mcr::ConvertiInCurrency(Variant(txtImporto[size_t(indice)]->Text()));
}

void frmDatiIVADettagli::ValidaMese() {
    const float m = mcr::ConvertiInSingle(Variant(txtMese->text()));
    // Integer division maps months 1-3 to index 0 and 10-12 to index 3; month 5 gives (5 - 1) / 3
    // = 1, the second quarter. Anything outside 1-12 selects the first quarter.
    cmbTrimestre->setCurrentIndex(m >= 1 && m <= 12 ? (int(m) - 1) / 3 : 0);
    SetStatoControlli();
}

// Runs when the focus leaves the month. A value outside 1-12 empties both the number and the name,
// while "5" becomes "05" with the name of the month beside it.
void frmDatiIVADettagli::EsciMese() {
    const Currency m = mcr::ConvertiInCurrency(Variant(txtMese->text()));
    if (m < Currency(1) || m > Currency(12)) {
        txtMese->clear();
        txtDesMese->clear();
    } else {
        const int n = int(m.toDouble());
        txtMese->setText(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        txtDesMese->setText(mcr::NomeMese(Variant(n)));
    }
    mrc::RipristinaCampo(txtMese);
}

// Enables the fields that the mode and the period allow. It reads the month or quarter and the
// credits from the controls, so it has to run again after any of them changes.
void frmDatiIVADettagli::SetStatoControlli() {
    const auto stato = [](QWidget* c, bool on) {
        if (on) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c);
    };
    bool vp8 = true, vp12 = true, vp13 = false;
    // The period field of the mode is the one typed into; the other follows it.
    if (Mensile()) {
        stato(txtMese, true);
        stato(cmbTrimestre, false);
        const float m = mcr::ConvertiInSingle(Variant(txtMese->text()));
        // VP8 is closed in January, as it is in the first quarter below, and VP13 opens only in
        // December or the fourth quarter. VP12 stays closed for a monthly filer. Comparing floats
        // with == is exact here because these are small whole numbers.
        vp8 = m != 1;
        vp12 = false;
        vp13 = m == 12;
    } else {
        stato(txtMese, false);
        stato(cmbTrimestre, true);
        const int t = cmbTrimestre->currentIndex();
        vp8 = t != 0;
        vp13 = t == 3;
    }
    stato(txtImporto[kVP8], vp8);
    stato(txtImporto[kVP12], vp12);
    stato(txtImporto[kVP13], vp13);
    // VP11 is open only while VP8, VP9 and VP10 are all zero; a single credit of 0,01 in one of
    // them closes it.
    stato(txtImporto[kVP11], Importo(kVP8).isZero() && Importo(kVP9).isZero() && Importo(kVP10).isZero());
}

void frmDatiIVADettagli::AggiornaTotali() {
    const auto scrivi = [this](int i, Currency v) { txtImporto[size_t(i)]->SetText(mcr::FormattaImporto(Variant(v))); };
    // VP4 less VP5 goes to one side of VP6 and zero to the other: 220 and 100 give a debt of 120,
    // 100 and 220 a credit of 120.
    const Currency d = Importo(2) - Importo(3);
    scrivi(kVP6D, d >= Currency() ? d : Currency());
    scrivi(kVP6C, d < Currency() ? -d : Currency());
    // VP6 must already be written, because its two sides are read back from the boxes. With a VP6
    // debt of 120, VP7 at 10 and VP8 at 200, t is 130 - 200 = -70 and VP14 shows a credit of 70.
    // When t is zero both sides show zero.
    const Currency t = (Importo(kVP6D) + Importo(kVP7) + Importo(kVP12)) -
                       (Importo(kVP6C) + Importo(kVP8) + Importo(kVP9) + Importo(kVP10) + Importo(kVP11) + Importo(kVP13));
    scrivi(kVP14D, t > Currency() ? t : Currency());
    scrivi(kVP14C, t <= Currency() ? -t : Currency());
}

// Tells the reason, moves the focus to the field and always returns false, so that a check can
// refuse with a single return.
bool frmDatiIVADettagli::rifiuta(QWidget* campo, const QString& messaggio) {
    Beep();
    MsgBox(messaggio, vbExclamation, windowTitle());
    if (qobject_cast<QComboBox*>(campo)) campo->setFocus(Qt::OtherFocusReason);
    else mfc::ImpostaFocus(campo);
    return false;
}

// Stops at the first failure, in the order period, VP7, VP8, VP10. Without a parent window there
// is no grid to compare with and the duplicate check is passed over.
bool frmDatiIVADettagli::Verifica_campi_obbligatori() {
    FlexGrid* g = objFormPadre ? objFormPadre->vsIVA : nullptr;
    // Another row of the grid with the same month (column 0) or quarter (column 1).
    const auto occupato = [&](int colonna, float valore) {
        if (!g) return false;
        // Row 0 holds the captions. The row being edited is skipped, otherwise a module saved
        // again with its own period would be refused; if Rigo() is 0 no row is skipped.
        for (int r = 1; r < g->Rows(); ++r)
            if (r != Rigo() && mcr::ConvertiInSingle(Variant(g->TextMatrix(r, colonna))) == valore) return true;
        return false;
    };
    if (Mensile()) {
        const float m = mcr::ConvertiInSingle(Variant(txtMese->text()));
        if (m == 0) return rifiuta(txtMese, QStringLiteral("Campo obbligatorio."));
        if (occupato(0, m)) return rifiuta(txtMese, QStringLiteral("Il mese indicato è già presente nella tabella"));
    } else {
        const int t = cmbTrimestre->currentIndex();
        if (t < 0) return rifiuta(cmbTrimestre, QStringLiteral("Campo obbligatorio."));
        if (occupato(1, float(t + 1)))
            return rifiuta(cmbTrimestre, QStringLiteral("Il trimestre indicato è già presente nella tabella"));
    }
    const Currency vp7 = Importo(kVP7);
    // Both limits are accepted: 0 and 25,82 pass, 25,83 and -0,01 are refused. The limit is built
    // from decimal text, so no binary fraction enters the comparison.
    if (vp7 < Currency() || vp7 > Currency::fromDecimalText(QStringLiteral("25.82")))
        return rifiuta(txtImporto[kVP7], QStringLiteral("Previsto un valore fra 0 e 25,82 euro"));
    const QString formato =
        QStringLiteral("Formato del campo non conforme alle specifiche dell'amministrazione finanziaria.");
    if (Importo(kVP8) < Currency()) return rifiuta(txtImporto[kVP8], formato);
    if (Importo(kVP10) < Currency()) return rifiuta(txtImporto[kVP10], formato);
    return true;
}

void frmDatiIVADettagli::SalvaDati() {
    if (!objFormPadre) return;
    FlexGrid* g = objFormPadre->vsIVA;
    // The cells follow the grid's columns: month, quarter, subcontracting flag, event code, then
    // the fifteen amounts in columns 4 to 18. The month goes through int, so "05" is stored as
    // "5". Verifica_campi_obbligatori looks for duplicates in columns 0 and 1.
    QStringList celle{QString::number(int(mcr::ConvertiInSingle(Variant(txtMese->text())))),
                      QString::number(cmbTrimestre->currentIndex() + 1),
                      chkSubfornitura->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                      cmbEventiEccezionali->currentText().left(2).trimmed()};
    for (ValutaBox* b : txtImporto) celle << b->Text();
    const int r = Rigo();
    if (r > 0 && r < g->Rows()) {
        g->RemoveItem(r);
        // After the removal a row that was the last has r equal to Rows(), so it is appended
        // instead. With captions and three modules, editing row 3 leaves Rows() at 3 and the
        // append puts it back at 3; the index r is therefore valid in both cases.
        g->InsertRow(celle, r < g->Rows() ? r : -1);
        g->setIsSelected(r, true);
        indiceRigaModificata = r;
    } else {
        g->InsertRow(celle);
        // Earlier selections are dropped so that the new module is the only selected row.
        for (int i = 1; i < g->Rows(); ++i) g->setIsSelected(i, false);
        g->setIsSelected(g->Rows() - 1, true);
        indiceRigaModificata = g->Rows() - 1;
    }
    // Set only once the grid holds the row. Without a parent window the method returns earlier and
    // the flag is not raised.
    premutoOk = true;
}

} // namespace ravo::client
