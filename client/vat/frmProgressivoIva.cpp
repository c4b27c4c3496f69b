// The VAT progressive row dialog; see frmProgressivoIva.h.
#include "client/vat/frmProgressivoIva.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormAnagrafica.h"
#include "fields/clsF4Ravo.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vat/frmProgressiviIva.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// The position in the list is the register type's number, and CaricaRiga sets the index from it,
// so entries must not be reordered. The text goes to the grid as it is and is read back from its
// first two characters: "6 = INCASSO..." gives 6.
const char* const kTipiRegistro[10] = {"0 = NESSUNO",
                                       "1 = VENDITE",
                                       "2 = ACQUISTI",
                                       "3 = CORRISPETTIVI IN SCORPORO",
                                       "4 = CORRISPETTIVI IN VENTILAZIONE",
                                       "5 = SOSPENSIONE",
                                       "6 = INCASSO FATT. ESIGIBILITA' DIFFERITA",
                                       "7 = FATT. VENDITA IVA AD ESIG. DIFFERITA",
                                       "8 = PAGAMENTO FATTURE CON ESIG. DIFF.",
                                       "9 = FATT. ACQUISTI IVA AD ESIG. DIFF."};

// The group of each family: tabs 1 and 2 share the first.
int Gruppo(int tipo) { return tipo <= 1 ? 0 : tipo - 1; }

// Distance in twips between two field rows of a group: row n lies at 240 + n * 390, so row 3 at
// 1410.
constexpr int kPasso = 390;
// Width and height of each group, in twips.
constexpr int kLarghezza = 8160;
// Each height has to hold the group's last field: in group 4 that one starts at 4410 and is 315
// high, so it ends at 4725, within 5220. A row added to a group may need more here; MostraGruppo
// sizes the dialog from it.
constexpr int kAltezze[5] = {2670, 1500, 2280, 1500, 5220};

// Two digits for a number other than 0; 0 or empty as typed.
void DueCifre(QLineEdit* e) {
    // The field then shows the number the way frmProgressiviIva::ChiaveRiga compares it: 7 becomes
    // 07, 12 stays 12.
    const QString t = e->text().trimmed();
    if (t.isEmpty()) return;
    const double v = vb::Val(Variant(t));
    if (v == 0) return;
    e->setText(vb::Format(Variant(v), QStringLiteral("00")));
}

QString DataRiga(const TextBoxDate* d) {
    // A date field left blank holds text that is no date; it reaches the grid as an empty cell.
    const QString t = d->Text();
    return vb::IsDate(Variant(t)) ? t : QString();
}

} // namespace

// Builds the five groups at the same place, one over the other; MostraGruppo shows one of them.
// The fields are created once and kept in arrays whose indices the other methods use. The key,
// focus and validation events are attached after Inizializza and Init_Controlli have run.
frmProgressivoIva::frmProgressivoIva(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmProgressivoIva"), QStringLiteral("Progressivo IVA"), QStringLiteral("mnuChiudi"),
                  parent),
      m_codiciIva(std::make_unique<clsCodiciIva>()) {
    m_codiciIva->cn = mrc::ConnessioneAziendaAttiva();
    QWidget* s = superficie();
    Etichetta(QStringLiteral("lblRigo"), QStringLiteral("Rigo"), s, 240, 120);
    Posiziona(txtRigo, 1800, 60, 795, 315);

    for (int g = 0; g < 5; ++g) {
        fraTipoProgressivo[size_t(g)] = new GroupBox(s);
        fraTipoProgressivo[size_t(g)]->setObjectName(QStringLiteral("fraTipoProgressivo(%1)").arg(g));
        Posiziona(fraTipoProgressivo[size_t(g)], 120, 480, kLarghezza, kAltezze[g]);
    }
    const auto riga = [](int n) { return 240 + n * kPasso; };
    const auto lista = [](int i, QWidget* f, int top) {
        auto* c = new QComboBox(f);
        c->setObjectName(QStringLiteral("cmbTipoRegistro(%1)").arg(i));
        Posiziona(c, 1800, top, 4455, 315);
        return c;
    };
    const auto importo = [](int i, QWidget* f, int left, int top) {
        auto* v = new ValutaBox(f);
        v->setObjectName(QStringLiteral("txtImporto(%1)").arg(i));
        v->SetMaxLength(18);
        v->SetAlignment(1);
        Posiziona(v, left, top, 1800, 315);
        return v;
    };
    const auto data = [](int i, QWidget* f, int left, int top) {
        auto* d = new TextBoxDate(f);
        d->setObjectName(QStringLiteral("txtData(%1)").arg(i));
        Posiziona(d, left, top, 1500, 315);
        return d;
    };
    const auto registro = [](int i, QWidget* f, int top) {
        Etichetta(QStringLiteral("lblRegistroIva(%1)").arg(i), QStringLiteral("Numero registro"), f, 120, top + 60);
        return CampoTesto(QStringLiteral("txtRegistroIva(%1)").arg(i), f, 2, 1800, top, 435);
    };
    // Unlike the other helpers this one stores its controls itself, as one call makes a label, a
    // code and a description. The index counts the VAT code fields, not the groups: 0 is in group
    // 0, 1 in group 2.
    const auto codice = [this](int i, QWidget* f, int top) {
        auto* l = Etichetta(QStringLiteral("lblCodiceIva(%1)").arg(i), QStringLiteral("Codice IVA"), f, 120, top + 60);
        l->setCursor(Qt::PointingHandCursor);
        lblCodiceIva[size_t(i)] = l;
        txtCodiceIva[size_t(i)] = CampoTesto(QStringLiteral("txtCodiceIva(%1)").arg(i), f, 3, 1800, top, 555);
        txtDescrizioneIva[size_t(i)] =
            CampoTesto(QStringLiteral("txtDescrizioneIva(%1)").arg(i), f, 40, 2460, top, 4500);
    };

    // Group 0: period and year amounts.
    QWidget* f = fraTipoProgressivo[0];
    Etichetta(QStringLiteral("lblTipoRegistro(0)"), QStringLiteral("Tipo di registro"), f, 120, riga(0) + 60);
    cmbTipoRegistro[0] = lista(0, f, riga(0));
    txtRegistroIva[0] = registro(0, f, riga(1));
    codice(0, f, riga(2));
    Etichetta(QStringLiteral("lblImporto(0)"), QStringLiteral("Imponibile"), f, 120, riga(3) + 60);
    txtImporto[0] = importo(0, f, 1800, riga(3));
    Etichetta(QStringLiteral("lblImporto(1)"), QStringLiteral("Imposta"), f, 120, riga(4) + 60);
    txtImporto[1] = importo(1, f, 1800, riga(4));

    // Group 1: the registers' last final print.
    f = fraTipoProgressivo[1];
    Etichetta(QStringLiteral("lblTipoRegistro(1)"), QStringLiteral("Tipo di registro"), f, 120, riga(0) + 60);
    cmbTipoRegistro[1] = lista(1, f, riga(0));
    txtRegistroIva[1] = registro(1, f, riga(1));
    Etichetta(QStringLiteral("lblData(1)"), QStringLiteral("Data ultima stampa"), f, 120, riga(2) + 60);
    txtData[1] = data(1, f, 1800, riga(2));

    // Group 2: the purchase pool.
    f = fraTipoProgressivo[2];
    txtRegistroIva[2] = registro(2, f, riga(0));
    codice(1, f, riga(1));
    Etichetta(QStringLiteral("lblImporto(2)"), QStringLiteral("Imp. monte acquisti"), f, 120, riga(2) + 60);
    txtImporto[2] = importo(2, f, 1800, riga(2));
    Etichetta(QStringLiteral("lblLibero(0)"), QStringLiteral("Libero 1"), f, 120, riga(3) + 60);
    txtLibero = CampoTesto(QStringLiteral("txtLibero(0)"), f, 3, 1800, riga(3), 555);

    // Group 3: the receipts.
    f = fraTipoProgressivo[3];
    txtRegistroIva[3] = registro(3, f, riga(0));
    Etichetta(QStringLiteral("lblImporto(3)"), QStringLiteral("Corrisp. periodo"), f, 120, riga(1) + 60);
    txtImporto[3] = importo(3, f, 1800, riga(1));
    Etichetta(QStringLiteral("lblImporto(4)"), QStringLiteral("Corrisp. annuo"), f, 120, riga(2) + 60);
    txtImporto[4] = importo(4, f, 1800, riga(2));

    // Group 4: a stored settlement. Left the payment, right the amounts in the
    // order of the settlement, each with the sign it takes there.
    f = fraTipoProgressivo[4];
    Etichetta(QStringLiteral("lblPeriodo(4)"), QStringLiteral("Mese"), f, 120, riga(0) + 60);
    txtPeriodo = CampoTesto(QStringLiteral("txtPeriodo(4)"), f, 2, 1500, riga(0), 435);
    Etichetta(QStringLiteral("lblData(0)"), QStringLiteral("Data versam."), f, 120, riga(1) + 60);
    txtData[0] = data(0, f, 1500, riga(1));
    Etichetta(QStringLiteral("lblAzienda"), QStringLiteral("Cod. Azienda"), f, 120, riga(2) + 60);
    txtAzienda = CampoTesto(QStringLiteral("txtAzienda"), f, 5, 1500, riga(2), 795);
    Etichetta(QStringLiteral("lblDipendenza"), QStringLiteral("Dipend."), f, 120, riga(3) + 60);
    txtDipendenza = CampoTesto(QStringLiteral("txtDipendenza"), f, 5, 1500, riga(3), 795);
    Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo"), f, 120, riga(4) + 60);
    txtTipo = CampoTesto(QStringLiteral("txtTipo"), f, 1, 1500, riga(4), 315);
    // The order of voci is the order on screen, while indice is the slot in txtImporto, which
    // follows the grid: slot i is column i + 1. "Credito precedente" is the third line but slot 9,
    // column 10. Lines can be moved freely; an indice cannot be changed alone.
    struct Voce {
        int indice;
        const char* segno;
        const char* etichetta;
    };
    const Voce voci[] = {{5, "+", "IVA a debito"},          {6, "-", "IVA a credito"},
                         {9, "-", "Credito precedente"},    {10, "-", "Imp. compensato"},
                         {7, "-", "Ult. detraz. 1"},        {8, "-", "Ult. detraz. 2"},
                         {11, "+", "Cred. dich.ann.trasf."}, {13, "+", "Cred. infr. chiesto rimb."},
                         {14, "+", "Cred. Infr. compensato"}, {12, "+", "Interessi"}};
    int n = 0;
    for (const Voce& v : voci) {
        Etichetta(QStringLiteral("lblSegno(%1)").arg(v.indice), QLatin1String(v.segno), f, 3300, riga(n) + 60);
        Etichetta(QStringLiteral("lblImporto(%1)").arg(v.indice), QString::fromUtf8(v.etichetta), f, 3540, riga(n) + 60);
        txtImporto[size_t(v.indice)] = importo(v.indice, f, 6180, riga(n));
        ++n;
    }
    // After ten amounts n is 10: the rule is drawn in row 10, and the amount paid goes in row 11,
    // raised by 120 twips to sit closer to it.
    auto* linea = new QFrame(f);
    linea->setObjectName(QStringLiteral("linTotale"));
    linea->setFrameShape(QFrame::HLine);
    Posiziona(linea, 3300, riga(n) + 60, 4680, 30);
    ++n;
    Etichetta(QStringLiteral("lblImporto(15)"), QStringLiteral("IVA versata"), f, 3540, riga(n) - 120 + 60);
    txtImporto[15] = importo(15, f, 6180, riga(n) - 120);

    // Shown but not typed in: the descriptions come from the VAT code, and the other three pass
    // from CaricaRiga to Riga unchanged, so a save writes them back as they were.
    for (QLineEdit* e : {txtDescrizioneIva[0], txtDescrizioneIva[1], txtAzienda, txtDipendenza, txtTipo})
        mfc::DisabilitaControllo(e);

    Inizializza();
    Init_Controlli();
    for (QLineEdit* e : txtRegistroIva) {
        Campo(e, QStringLiteral(" Numero di registro IVA."));
        // The filter lets the user type digits only, and on leaving the field 3 turns into 03.
        // Cancel stays False, so the field can be left empty; Verifica_campi_obbligatori asks for
        // it later.
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
        eventi()->onValidate(e, [e](bool& Cancel) {
            Cancel = false;
            DueCifre(e);
        });
    }
    Campo(txtPeriodo, QString());
    eventi()->onKeyPress(txtPeriodo, [this](int& k) { mfc::KeyPressSoloCifre(txtPeriodo, k); });
    eventi()->onValidate(txtPeriodo, [this](bool& Cancel) {
        Cancel = false;
        DueCifre(txtPeriodo);
    });
    for (TextBoxDate* d : txtData) {
        Campo(d, QStringLiteral(" Digitare data"));
        eventi()->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });
    }
    for (ValutaBox* v : txtImporto)
        if (v) eventi()->onGotFocus(v, [this] { MsgBar(QString()); });
    Campo(txtLibero, QString());
    for (int i = 0; i < 2; ++i) {
        QLineEdit* e = txtCodiceIva[size_t(i)];
        Campo(e, QStringLiteral("Digitare il Codice Iva (F4 = Lista)"));
        eventi()->onValidate(e, [this, i](bool& Cancel) { txtCodiceIva_Validate(i, Cancel); });
        eventi()->onKeyDown(e, [this, i](int& KeyCode, int Shift) {
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            KeyCode = 0;
            ListaCodiciIva(i);
        });
        eventi()->onClick(lblCodiceIva[size_t(i)], [this, i] {
            // The label opens the same list as F4. On an existing row CaricaRiga disables the
            // code, and a click must not change it then.
            if (txtCodiceIva[size_t(i)]->isEnabled()) ListaCodiciIva(i);
        });
    }
    MostraGruppo(0, true);
}

frmProgressivoIva::~frmProgressivoIva() = default;

void frmProgressivoIva::Init_Controlli() {
    for (QComboBox* c : cmbTipoRegistro) {
        c->clear();
        for (const char* t : kTipiRegistro) c->addItem(QString::fromUtf8(t));
        c->setCurrentIndex(0);
    }
}

// Switches the dialog to family tipo. The m_tipo set here decides which fields Riga and
// Verifica_campi_obbligatori read, so this call must precede them. For the settlements the surface
// is 8400 by 5820 twips (480 + 5220 + 120).
void frmProgressivoIva::MostraGruppo(int tipo, bool nuova) {
    m_tipo = tipo;
    const int gruppo = Gruppo(tipo);
    for (int g = 0; g < 5; ++g) fraTipoProgressivo[size_t(g)]->setVisible(g == gruppo);
    DimensioneSuperficie(kLarghezza + 240, 480 + kAltezze[gruppo] + 120);
    // Only the settlements get a minimum height, a larger one when an existing row is changed; 0
    // takes it away again for the shorter groups.
    setMinimumHeight(gruppo == 4 ? mrc::TwipInPixel(nuova ? 7000 : 7500) : 0);
}

// Fills one group from the cells of a grid row; cell n is grid column n, and Riga gives the fields
// back in the same order. At the end the fields that make up the key are disabled, so an existing
// row keeps its key: another key means deleting the row and adding a new one.
void frmProgressivoIva::CaricaRiga(int tipo, const QStringList& celle) {
    const auto c = [&](int i) { return celle.value(i).trimmed(); };
    const auto tipoRegistro = [&](QComboBox* lista) {
        const QString t = celle.value(1).left(2).trimmed();
        lista->setCurrentIndex(qBound(0, t.isEmpty() ? 0 : int(vb::Val(Variant(t))), 9));
    };
    const auto data = [&](TextBoxDate* d, int i) {
        d->SetText(vb::IsDate(Variant(c(i))) ? vb::CDate(Variant(c(i))).date().toString(QStringLiteral("dd/MM/yyyy"))
                                             : QStringLiteral("__/__/____"));
    };
    std::vector<QWidget*> chiave;
    switch (tipo) {
    case 0:
    case 1:
        tipoRegistro(cmbTipoRegistro[0]);
        txtRegistroIva[0]->setText(c(2));
        txtCodiceIva[0]->setText(c(3));
        txtDescrizioneIva[0]->setText(c(4));
        txtImporto[0]->SetText(c(5));
        txtImporto[1]->SetText(c(6));
        chiave = {cmbTipoRegistro[0], txtRegistroIva[0], lblCodiceIva[0], txtCodiceIva[0]};
        break;
    case 2:
        tipoRegistro(cmbTipoRegistro[1]);
        txtRegistroIva[1]->setText(c(2));
        data(txtData[1], 3);
        chiave = {cmbTipoRegistro[1], txtRegistroIva[1]};
        break;
    case 3:
        txtRegistroIva[2]->setText(c(1));
        txtCodiceIva[1]->setText(c(2));
        txtDescrizioneIva[1]->setText(c(3));
        txtImporto[2]->SetText(c(4));
        txtLibero->setText(c(5));
        chiave = {txtRegistroIva[2], lblCodiceIva[1], txtCodiceIva[1]};
        break;
    case 4:
        txtRegistroIva[3]->setText(c(1));
        txtImporto[3]->SetText(c(2));
        txtImporto[4]->SetText(c(3));
        chiave = {txtRegistroIva[3]};
        break;
    case 5:
        txtPeriodo->setText(c(1));
        data(txtData[0], 2);
        txtAzienda->setText(c(3));
        txtDipendenza->setText(c(4));
        txtTipo->setText(c(5));
        // Field i comes from cell i + 1: the debit, field 5, from cell 6, and the amount paid,
        // field 15, from cell 16.
        for (int i = 5; i <= 15; ++i) txtImporto[size_t(i)]->SetText(c(i + 1));
        chiave = {txtPeriodo};
        break;
    default: break;
    }
    for (QWidget* w : chiave) mfc::DisabilitaControllo(w);
}

// Builds the grid row from the fields of the current family, row number first, in the column order
// of Colonne in frmProgressiviIva.cpp. SalvaDati writes it to the grid, and
// Verifica_campi_obbligatori takes from it the key to compare. An unknown m_tipo yields the row
// number alone.
QStringList frmProgressivoIva::Riga() const {
    QStringList r{txtRigo->text().trimmed()};
    switch (m_tipo) {
    case 0:
    case 1:
        r << cmbTipoRegistro[0]->currentText() << txtRegistroIva[0]->text() << txtCodiceIva[0]->text()
          << txtDescrizioneIva[0]->text() << txtImporto[0]->Text() << txtImporto[1]->Text();
        break;
    case 2: r << cmbTipoRegistro[1]->currentText() << txtRegistroIva[1]->text() << DataRiga(txtData[1]); break;
    case 3:
        r << txtRegistroIva[2]->text() << txtCodiceIva[1]->text() << txtDescrizioneIva[1]->text()
          << txtImporto[2]->Text() << txtLibero->text();
        break;
    case 4: r << txtRegistroIva[3]->text() << txtImporto[3]->Text() << txtImporto[4]->Text(); break;
    case 5:
        r << txtPeriodo->text() << DataRiga(txtData[0]) << txtAzienda->text() << txtDipendenza->text()
          << txtTipo->text();
        for (int i = 5; i <= 15; ++i) r << txtImporto[size_t(i)]->Text();
        break;
    default: break;
    }
    return r;
}

// Two steps: the key fields must be filled, then no other grid row may have the same key. Each
// case names in primoChiave the first text field of its key, where the focus goes on a duplicate.
bool frmProgressivoIva::Verifica_campi_obbligatori() {
    QWidget* primoChiave = nullptr;
    switch (m_tipo) {
    case 0:
    case 1:
        if (!CampiObbligatori({txtRegistroIva[0], txtCodiceIva[0]})) return false;
        primoChiave = txtRegistroIva[0];
        break;
    case 2:
        if (!CampiObbligatori({txtRegistroIva[1]})) return false;
        primoChiave = txtRegistroIva[1];
        break;
    case 3:
        if (!CampiObbligatori({txtRegistroIva[2], txtCodiceIva[1]})) return false;
        primoChiave = txtRegistroIva[2];
        break;
    case 4:
        if (!CampiObbligatori({txtRegistroIva[3]})) return false;
        primoChiave = txtRegistroIva[3];
        break;
    case 5: {
        if (!CampiObbligatori({txtPeriodo})) return false;
        const double mese = vb::Val(Variant(txtPeriodo->text()));
        // The month is read as a number, so 01 and 1 are the same. 0 and 14 are refused and the
        // focus returns to the field; 13 is admitted beside the twelve months.
        if (mese < 1 || mese > 13) {
            Beep();
            MsgBox(QStringLiteral("Valore non consentito (Ammessi 1-13)."), vbExclamation, windowTitle());
            mfc::ImpostaFocus(txtPeriodo);
            return false;
        }
        primoChiave = txtPeriodo;
        break;
    }
    default: return true;
    }
    // Two rows of one key would store one and lose the other.
    if (Form_Padre) {
        // The same function makes the key of the row being edited and of those in the grid, so 3
        // and 03 count as one register.
        const QString chiave = frmProgressiviIva::ChiaveRiga(m_tipo, Riga());
        for (int r = 1; r < Form_Padre->vsIva->Rows(); ++r) {
            // A row may keep its own key. For a new row Rigo() is one past the last, so none is
            // skipped.
            if (r == Rigo()) continue;
            if (frmProgressiviIva::ChiaveRiga(m_tipo, Form_Padre->Celle(r)) == chiave) {
                Beep();
                MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
                // On an existing row the key fields are disabled and cannot take the focus.
                if (primoChiave->isEnabled()) mfc::ImpostaFocus(primoChiave);
                return false;
            }
        }
    }
    return true;
}

// Writes to the window's grid only; the database changes when the window saves the tab. Without a
// parent there is no grid to write to.
void frmProgressivoIva::SalvaDati() {
    if (!Form_Padre) return;
    RigheGriglia::ScriviRiga(Form_Padre->vsIva, Rigo(), Riga());
}

// Runs when the code field is validated, and from ListaCodiciIva. It formats the code and fetches
// its description; an empty code, or 0, clears both.
void frmProgressivoIva::txtCodiceIva_Validate(int i, bool& Cancel) {
    QLineEdit* e = txtCodiceIva[size_t(i)];
    const QString t = e->text().trimmed();
    for (const QChar ch : t)
        if (!ch.isDigit()) {
            // A text that is not all digits opens the list instead of being looked up. The return
            // matters, since ListaCodiciIva calls back here itself once the text consists of
            // digits.
            ListaCodiciIva(i);
            return;
        }
    e->setText(t.isEmpty() || t.toLongLong() == 0 ? QString() : mcr::FormattaCodiceIva(Variant(t)));
    if (e->text().isEmpty()) {
        txtDescrizioneIva[size_t(i)]->clear();
        return;
    }
    bool annulla = false;
    txtDescrizioneIva[size_t(i)]->setText(
        vb::AsText(m_codiciIva->GetDescrizioneIva(Variant(e->text()), &annulla)).trimmed());
    // When the lookup sets annulla, the validation is cancelled and the field highlighted, so the
    // code can be corrected.
    if (annulla) {
        Cancel = true;
        mrc::EvidenziaCampo(e);
    }
}

void frmProgressivoIva::ListaCodiciIva(int i) {
    QLineEdit* e = txtCodiceIva[size_t(i)];
    mrc::RipristinaCampo(e);
    const Variant scelta = FormAnagrafica::ListeF4().F4_CodiciIva(Variant(e->text()), Variant(qint16(1)));
    if (!scelta.isNull() && !scelta.isEmpty() && !vb::AsText(scelta).trimmed().isEmpty())
        e->setText(vb::AsText(scelta).trimmed());
    bool annulla = false;
    const QString t = e->text().trimmed();
    bool cifre = true;
    for (const QChar ch : t) cifre = cifre && ch.isDigit();
    // Validated only when all digits: otherwise a list closed without a choice on a text like AB
    // would make txtCodiceIva_Validate open it again, without end. An empty text passes and clears
    // the description. annulla is not read afterwards, as the focus returns to the field in either
    // case.
    if (cifre) txtCodiceIva_Validate(i, annulla);
    mrc::EvidenziaCampo(e);
    e->setFocus();
}

} // namespace ravo::client
