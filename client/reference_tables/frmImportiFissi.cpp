/*
 * Shows and edits the single row of fixed amounts. The constructor builds the controls, wires
 * their checks, loads the row, closes the brackets that follow the first zero limit and then
 * clears the changed flag, in that order. Loading runs from clsImportiFissi into the text fields,
 * and saving converts the same texts back into an ImportiFissi structure. The field index ties
 * these steps together: bracket i keeps its limit at i and its stamp at i + 10.
 */
#include "frmImportiFissi.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Amount fields 20-25 and the percentages, with their columns.
struct Colonna { int indice; const char* colonna; };
// The number is the position in txtImporto. CaricaRecord reads these pairs, while Salva_Record
// names its fields one by one, so a new amount has to be added in both places.
const Colonna kImporti[] = {{20, "Arrotondamento bollo tratta"}, {21, "Valore minimo bollo tratta"},
                            {22, "Bollo fattura esente"},        {23, "Importo minimo fattura"},
                            {24, "ImportoMinLiqIva"},            {25, "ImportoMinAcconto"}};
// Here the number is the position in txtPercentuale, with the same split between loading by table
// and saving by name.
const Colonna kPercentuali[] = {{0, "Bollo tratta italiana"}, {1, "Bollo tratta estera"}, {2, "PercCalcoloAcconto"},
                                {3, "PercMaggTrim"},          {4, "PercForfSemp"}};

// Limits are compared through this as numbers, not as text: as text "1000" would sort before
// "200".
Currency Importo(const ValutaBox* b) { return mcr::ConvertiInCurrency(Variant(b->Text())); }

} // namespace

// The controls come first because the tab order, the handlers and the loading all use the pointers
// stored in the two arrays.
frmImportiFissi::frmImportiFissi(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmImportiFissi"), QStringLiteral("Importi Fissi"), parent),
      m_importi(std::make_unique<clsImportiFissi>()) {
    m_importi->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    QWidget* s = superficie();

    // The frames share left edge and width, so a caller gives just top and height. 120 + 6075
    // leaves a right margin of 120 in the surface width of 6315.
    auto riquadro = [s](const char* nome, const char* caption, int top, int height) {
        auto* g = new GroupBox(s);
        g->setObjectName(QString::fromLatin1(nome));
        g->SetCaption(QString::fromUtf8(caption));
        Posiziona(g, 120, top, 6075, height);
        return g;
    };
    // Object name and array position come from the same i. The calls below must cover 0 to 25
    // without a gap, since the later loops use every element without testing for null.
    auto importo = [this](int i, QWidget* padre, int left, int top) {
        auto* b = new ValutaBox(padre);
        b->setObjectName(QStringLiteral("txtImporto(%1)").arg(i));
        b->SetMaxLength(15);
        Posiziona(b, left, top, 1695, 315);
        txtImporto[size_t(i)] = b;
    };
    // Same contract as for the amounts, for positions 0 to 4; the text is limited to 6 characters.
    auto percentuale = [this](int i, QWidget* padre, int left, int top) {
        txtPercentuale[size_t(i)] = CampoTesto(QStringLiteral("txtPercentuale(%1)").arg(i), padre, 6);
        txtPercentuale[size_t(i)]->setAlignment(Qt::AlignRight);
        Posiziona(txtPercentuale[size_t(i)], left, top, 855, 315);
    };
    auto etichetta = [](const char* nome, const char* caption, QWidget* padre, int left, int top) {
        Posiziona(Etichetta(QString::fromLatin1(nome), QString::fromUtf8(caption), padre), left, top);
    };

    Frame1 = riquadro("Frame1", "Bolli su tratte", 60, 1755);
    etichetta("Label10", "Bollo su tratte italiane", Frame1, 240, 360);
    percentuale(0, Frame1, 3960, 300);
    etichetta("Label2", "Su tratte estere", Frame1, 240, 720);
    percentuale(1, Frame1, 3960, 660);
    etichetta("Label16", "Arrotondamento", Frame1, 240, 1080);
    importo(20, Frame1, 3960, 1020);
    etichetta("Label3", "Valore minimo", Frame1, 240, 1440);
    importo(21, Frame1, 3960, 1380);

    Frame2 = riquadro("Frame2", "Bolli su fatture esenti", 1875, 1035);
    etichetta("Label7", "Importo del bollo", Frame2, 240, 360);
    importo(22, Frame2, 3960, 300);
    etichetta("Label4", "Importo minimo della fattura", Frame2, 240, 720);
    importo(23, Frame2, 3960, 660);

    Frame7 = riquadro("Frame7", "Bolli su ricevute", 2970, 3975);
    auto* picture = new QWidget(Frame7);
    picture->setObjectName(QStringLiteral("Picture1"));
    Posiziona(picture, 5880, 240, 75, 75);
    // One row per bracket, 360 apart: row 0 starts at 300 and row 9 at 3540, ending at 3855 inside
    // the frame's 3975. Labels sit 60 lower than their fields.
    for (int i = 0; i < 10; ++i) {
        const int top = 300 + i * 360;
        Posiziona(Etichetta(QStringLiteral("lblFinoA(%1)").arg(i), QStringLiteral("Fino a "), Frame7), 240, top + 60);
        importo(i, Frame7, 960, top);
        Posiziona(Etichetta(QStringLiteral("lblImporto(%1)").arg(i), QStringLiteral("Importo"), Frame7), 3000,
                  top + 60);
        importo(i + 10, Frame7, 3960, top);
    }

    Frame3 = riquadro("Frame3", "Parametri per IVA", 7005, 2115);
    etichetta("Label8", "Importo minimo liquidazione", Frame3, 240, 360);
    importo(24, Frame3, 3960, 300);
    etichetta("Label1", "% per calcolo acconto IVA", Frame3, 240, 720);
    percentuale(2, Frame3, 3960, 660);
    etichetta("Label9", "Importo minimo acconto IVA", Frame3, 240, 1080);
    importo(25, Frame3, 3960, 1020);
    etichetta("Label6", "% maggiorazione liquid. IVA trimestrale", Frame3, 240, 1440);
    percentuale(3, Frame3, 3960, 1380);
    etichetta("Label5", "% forfettaria liquid. IVA semplificata", Frame3, 240, 1800);
    percentuale(4, Frame3, 3960, 1740);
    // The last frame ends at 7005 + 2115 = 9120; 120 more gives the height. A taller frame moves
    // all the tops below it and this total.
    DimensioneSuperficie(6315, 9240);

    // Tab order: the bills, the exempt invoices, the brackets row by row, the VAT values.
    QList<QWidget*> ordine = {txtPercentuale[0], txtPercentuale[1], txtImporto[20], txtImporto[21], txtImporto[22],
                              txtImporto[23]};
    // Limit and stamp alternate, so Tab crosses a row before going down to the next.
    for (int i = 0; i < 10; ++i) ordine << txtImporto[size_t(i)] << txtImporto[size_t(i + 10)];
    ordine << txtImporto[24] << txtPercentuale[2] << txtImporto[25] << txtPercentuale[3] << txtPercentuale[4];
    // Qt links two widgets per call, so 31 fields need 30 calls, each starting from the widget
    // that the call before ended on.
    for (qsizetype i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    InizializzaSenzaChiave(txtPercentuale[0]);

    for (int i = 0; i < 26; ++i) {
        ValutaBox* b = txtImporto[size_t(i)];
        // The tests run upwards, so "i < 20" stands for 10 to 19.
        const QString hint = i < 10    ? QStringLiteral(" Importo superiore scaglione calcolo bolli")
                             : i < 20  ? QStringLiteral(" Importo del bollo per lo scaglione")
                             : i == 20 ? QStringLiteral(" Arrotondamento per bolli su tratte")
                             : i == 21 ? QStringLiteral(" Valore minimo del bollo.")
                                       : QStringLiteral("");
        CampoDati(b, hint, false);
        connect(b, &CampoComposto::Change, this, [this] { DatiModificati = true; });
        // Just the limits are checked on leaving. The index is captured by value because the
        // handler runs long after the loop has ended.
        if (i < 10) eventi()->onValidate(b, [this, i](bool& Cancel) { ValidaFinoA(i, Cancel); });
    }
    for (int i = 0; i < 5; ++i) {
        QLineEdit* p = txtPercentuale[size_t(i)];
        // Qt raises textEdited for the user's typing and not for setText, so filling in the loaded
        // percentages does not count as a change.
        connect(p, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
        eventi()->onGotFocus(p, [this, p] {
            mfc::EvidenziaCampo(p);
            MsgBar(QString());
        });
        eventi()->onKeyDown(p, [p](int& k, int) { mfc::KeyDownDecimale(p, k); });
        eventi()->onKeyPress(p, [p](int& k) { mfc::KeyPressDecimale(p, k); });
        eventi()->onLostFocus(p, [p] { mfc::LostFocusPercentuale(p); });
        eventi()->onValidate(p, [this, i](bool& Cancel) { ValidaPercentuale(i, Cancel); });
    }

    // A row that cannot be read is told; nothing can be saved from it.
    Localizza_Record();
    // Reads the limits that the loading has just put in the fields, so it has to follow it.
    Imposta_Layout_Importi_Fissi();
    // Stays last: loading and closing brackets both write to the amount boxes, whose Change signal
    // sets this flag.
    DatiModificati = false;
}

frmImportiFissi::~frmImportiFissi() = default;

// The code is ignored because the table has a single row. On failure the method returns before
// touching a field.
bool frmImportiFissi::CaricaRecord(const QString&) {
    db::Recordset T;
    if (!m_importi->LocalizzaRecord(T, clientID(), hWnd())) return false;
    auto testo = [&T](const QString& colonna) {
        return vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(colonna), QString()));
    };
    // Columns count from 1 and fields from 0: i = 0 reads "Fino a 1" and "Importo 1" into fields 0
    // and 10, i = 9 reads "Fino a 10" and "Importo 10" into 9 and 19.
    for (int i = 0; i < 10; ++i) {
        txtImporto[size_t(i)]->SetText(testo(QStringLiteral("Fino a %1").arg(i + 1)));
        txtImporto[size_t(i + 10)]->SetText(testo(QStringLiteral("Importo %1").arg(i + 1)));
    }
    for (const Colonna& c : kImporti) txtImporto[size_t(c.indice)]->SetText(testo(QString::fromLatin1(c.colonna)));
    for (const Colonna& c : kPercentuali)
        txtPercentuale[size_t(c.indice)]->setText(testo(QString::fromLatin1(c.colonna)));
    return true;
}

void frmImportiFissi::Imposta_Layout_Importi_Fissi() {
    bool chiudi = false;
    for (int i = 0; i < 10; ++i) {
        if (chiudi) {
            for (ValutaBox* b : {txtImporto[size_t(i)], txtImporto[size_t(i + 10)]}) {
                mfc::DisabilitaCampo(b);
                b->SetText(QString());
            }
        }
        // Tested after the row has been handled, so the first row with a zero limit stays open for
        // entry. With limits 100, 500, 0 the rows 0 to 2 stay open and 3 to 9 are shut.
        if (Importo(txtImporto[size_t(i)]) == Currency()) chiudi = true;
    }
}

// Keeps the limits in rising order and without holes. With 500 in the row before, 300 is refused
// with a message and the focus is held, while 500 passes.
void frmImportiFissi::ValidaFinoA(int i, bool& Cancel) {
    Cancel = false;
    ValutaBox* b = txtImporto[size_t(i)];
    const Currency v = Importo(b);
    if (v != Currency()) {
        // An equal limit is accepted; the first bracket has nothing before it.
        if (i > 0 && v < Importo(txtImporto[size_t(i - 1)])) {
            Beep();
            MsgBox(QStringLiteral("Valore inferiore al precedente!"), vbExclamation, windowTitle());
            mrc::EvidenziaCampo(b);
            Cancel = true;
        }
        return;
    }
    // A zero limit ends the list of brackets. For i = 3 this empties field 3, then shuts and
    // empties 4 to 9 and 14 to 19; the row's own stamp, field 13, keeps its text.
    b->SetText(QString());
    for (int j = i + 1; j < 10; ++j)
        for (ValutaBox* c : {txtImporto[size_t(j)], txtImporto[size_t(j + 10)]}) {
            mfc::DisabilitaControllo(c);
            c->SetText(QString());
        }
}

void frmImportiFissi::ValidaPercentuale(int i, bool& Cancel) {
    QLineEdit* p = txtPercentuale[size_t(i)];
    // The shared check goes first, and if it refuses the value the range test and its second
    // message are skipped.
    mfc::ValidatePercentuale(p, Cancel);
    if (Cancel) return;
    const Currency v = mcr::ConvertiInCurrency(Variant(p->text()));
    // Both ends belong to the range: -100 and 100 pass, 101 is refused.
    if (v >= Currency(-100) && v <= Currency(100)) return;
    Beep();
    MsgBox(QStringLiteral("Valore errato."), vbExclamation, windowTitle());
    mfc::AbilitaControllo(p);
    Cancel = true;
    mfc::ImpostaFocus(p);
}

// Takes the values from the displayed texts, so it saves what the user sees. Success and Cancel
// are those reported by clsImportiFissi.
bool frmImportiFissi::Salva_Record(bool& Cancel) {
    auto importo = [this](int i) { return Variant(Importo(txtImporto[size_t(i)])); };
    // Percentages are converted to single precision, whereas the amounts stay Currency.
    auto percentuale = [this](int i) {
        return Variant(mcr::ConvertiInSingleBis(Variant(txtPercentuale[size_t(i)]->text())));
    };
    ImportiFissi v;
    for (int i = 0; i < 10; ++i) {
        v.Fino_a[size_t(i)] = importo(i);
        v.Importo[size_t(i)] = importo(i + 10);
    }
    v.Bollo_tratta_italiana = percentuale(0);
    v.Bollo_tratta_estera = percentuale(1);
    v.Arrotondamento_bollo_tratta = importo(20);
    v.Valore_minimo_bollo_tratta = importo(21);
    v.Bollo_fattura_esente = importo(22);
    v.Importo_minimo_fattura = importo(23);
    v.ImportoMinLiqIva = importo(24);
    v.PercCalcoloAcconto = percentuale(2);
    v.ImportoMinAcconto = importo(25);
    v.PercMaggTrim = percentuale(3);
    v.PercForfSemp = percentuale(4);
    return m_importi->SalvaRecord(v, clientID(), hWnd(), Cancel);
}

// The row has no key, so the table name alone identifies it.
std::vector<FormAnagrafica::RigaRegistrata> frmImportiFissi::RigheSalvate() {
    return {{QStringLiteral("Importi Fissi"), QString(), {}}};
}

// Empties the texts only; brackets that were shut stay shut.
void frmImportiFissi::Azzera_Campi() {
    for (ValutaBox* b : txtImporto) b->SetText(QString());
    for (QLineEdit* p : txtPercentuale) p->clear();
}

} // namespace ravo::client
