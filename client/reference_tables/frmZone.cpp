/*
 * Edits a zone together with its sub-zones, all rows of [Zone Sottozone] told apart by the
 * sub-zone code. CaricaRecord puts the zone's own row in the fields and the others in vsSottozone.
 * From then on the grid is the working copy: the dialog opened by ApriSottozona and the delete
 * button work on it, and the stored rows stay as they are until Salva_Record replaces them with
 * the grid's. The grid must therefore hold the complete set of sub-zones whenever a save runs.
 */
#include "frmZone.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "frmSottozona.h"
#include "inputs/GroupBox.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace rg = RigheGriglia;

namespace {

// The zone's own row: written with three blanks, found by "", blanks or Null.
const QString kRigaZona = QStringLiteral("   ");

// The zone's fields and the grid's cells both pass through this conversion, so a text is stored
// the same way whichever of the two it comes from.
Variant Testo(const QString& t) { return Variant(mcr::ConvertiInStringa(Variant(t))); }

} // namespace

frmZone::frmZone(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmZone"), QStringLiteral("Zone/Sottozone"), parent),
      m_zone(std::make_unique<clsZone>()) {
    m_zone->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    sfondoInoltraFocus = false;
    QWidget* s = superficie();

    Frame1 = new GroupBox(s);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Posiziona(Frame1, 120, 60, 7875, 5100);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice zona"), Frame1);
    Posiziona(lblCod, 120, 300);
    txtCodiceZona = CampoTesto(QStringLiteral("txtCodiceZona"), Frame1, 2);
    Posiziona(txtCodiceZona, 1500, 240, 375, 360);
    txtDescrizioneZona = CampoTesto(QStringLiteral("txtDescrizioneZona"), Frame1, 20);
    Posiziona(txtDescrizioneZona, 1920, 240, 3075, 360);
    Label1 = Etichetta(QStringLiteral("Label1"), QStringLiteral("Sottozone"), Frame1);
    Posiziona(Label1, 120, 720);
    const rg::Pulsanti p = rg::CreaPulsanti(Frame1);
    cmdIns = p.cmdIns;
    cmdVar = p.cmdVar;
    cmdCanc = p.cmdCanc;
    Posiziona(cmdIns, 5460, 600, 735, 315);
    Posiziona(cmdVar, 6240, 600, 795, 315);
    Posiziona(cmdCanc, 7080, 600, 675, 315);
    vsSottozone = new FlexGrid(Frame1);
    vsSottozone->setObjectName(QStringLiteral("vsSottozone"));
    Posiziona(vsSottozone, 120, 960, 7635, 2775);
    // The notes take one line each, 420 apart, with boxes at 3780 and 4200. The two Libero boxes
    // share the line at 4620, the second pushed right so that its edge, 7500 + 255 = 7755, meets
    // that of the notes, 1260 + 6495 = 7755.
    for (int i = 0; i < 2; ++i) {
        const QString indice = QStringLiteral("(%1)").arg(i);
        lblNote[i] = Etichetta(QStringLiteral("lblNote") + indice, QStringLiteral("Note %1").arg(i + 1), Frame1);
        Posiziona(lblNote[i], 120, 3840 + 420 * i);
        txtNote[i] = CampoTesto(QStringLiteral("txtNote") + indice, Frame1, 40);
        Posiziona(txtNote[i], 1260, 3780 + 420 * i, 6495, 315);
        Label3[i] = Etichetta(QStringLiteral("Label3") + indice, QStringLiteral("Libero %1").arg(i + 1), Frame1);
        Posiziona(Label3[i], i == 0 ? 120 : 6420, 4680);
        txtLibero[i] = CampoTesto(QStringLiteral("txtLibero") + indice, Frame1, 1);
        Posiziona(txtLibero[i], i == 0 ? 1260 : 7500, 4620, 255, 315);
    }
    // Frame edge plus a margin of 120: 120 + 7875 + 120 = 8115 and 60 + 5100 + 120 = 5280.
    DimensioneSuperficie(8115, 5280);
    QWidget* ordine[] = {txtCodiceZona, txtDescrizioneZona, cmdIns, cmdVar, cmdCanc, vsSottozone,
                         txtNote[0], txtNote[1], txtLibero[0], txtLibero[1]};
    // Each call links a widget to the one before it, so the pairs must be set in sequence.
    // Creation order would not do: the loop above creates a note and a Libero box in turn, and Tab
    // would go from Note 1 to Libero 1 before Note 2.
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    Init_Griglie();
    Inizializza(txtCodiceZona, txtDescrizioneZona, lblCod, QStringLiteral(" Codice zona. F4 = Lista delle zone inserite"),
                QStringLiteral(" Digitare la descrizione della zona codificata."));
    for (int i = 0; i < 2; ++i) {
        CampoDati(txtNote[i], QStringLiteral("Note libere"));
        CampoDati(txtLibero[i], QStringLiteral("Campi liberi"));
    }
    const struct {
        QPushButton* b;
        const char* hint;
    } pulsanti[] = {{cmdIns, " Premere per aggiungere una nuova sottozona."},
                    {cmdVar, " Premere per modificare la sottozona selezionata."},
                    {cmdCanc, " Premere per cancellare la sottozona selezionata."}};
    for (const auto& p : pulsanti) {
        const QString hint = QString::fromUtf8(p.hint);
        // The hint is captured by copy because the string lives for one turn of the loop, while
        // the handler runs later, when the button gets the focus.
        eventi()->onGotFocus(p.b, [this, hint] { MsgBar(hint); });
    }
    connect(cmdIns, &QPushButton::clicked, this, [this] { ApriSottozona(true); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { ApriSottozona(false); });
    connect(vsSottozone, &FlexGrid::GridDblClick, this, [this] { ApriSottozona(false); });
    vsSottozone->setInvioComeDoppioClic(true);
    // Only the grid row goes. The stored sub-zone disappears at the next save, which deletes the
    // zone's sub-zones and writes back what the grid still holds.
    connect(cmdCanc, &QPushButton::clicked, this, [this] {
        DatiModificati = true;
        rg::RimuoviRiga(vsSottozone);
    });
}

frmZone::~frmZone() = default;

// The column order is shared by position with the column list in CaricaRecord, the cella(0) to
// cella(5) calls in Salva_Record and the campi array in ApriSottozona. A column moved here has to
// move in all three.
void frmZone::Init_Griglie() {
    QFont font(QStringLiteral("Calibri"), 9);
    font.setBold(true);
    rg::ImpostaGriglia(vsSottozone,
                       {{QStringLiteral("Sottozona"), 850, FlexGrid::flexAlignLeftCenter},
                        {QStringLiteral("Descrizione"), 2000, FlexGrid::flexAlignLeftCenter},
                        {QStringLiteral("Note 1"), 1400, FlexGrid::flexAlignLeftCenter},
                        {QStringLiteral("Note 2"), 1400, FlexGrid::flexAlignLeftCenter},
                        {QStringLiteral("Libero 1"), 800, FlexGrid::flexAlignCenterCenter},
                        {QStringLiteral("Libero 2"), 800, FlexGrid::flexAlignCenterCenter}},
                       font);
}

// Blanks around the code go and letters become capitals, so " a" turns into "A". The key is never
// refused.
void frmZone::ValidaChiave(bool& Cancel) {
    Cancel = false;
    const QString codice = txtCodiceZona->text().trimmed().toUpper();
    if (codice != txtCodiceZona->text()) txtCodiceZona->setText(codice);
}

// Applies the same normalising outside the field's own validation. Cancel can be ignored because
// ValidaChiave leaves it false.
void frmZone::PreparaChiave() {
    bool Cancel = false;
    ValidaChiave(Cancel);
}

// A choice gives only its zone: "A  001" is cut to "A " and trimmed to "A", so picking a sub-zone
// leads to the zone that owns it.
Variant frmZone::ListaF4(const QString& testo) {
    const Variant scelta = ListeF4().F4_Zone(Variant(testo), Variant(qint16(1)));
    // A missing choice goes back as it came, before the conversion to text could make it look like
    // an empty code.
    if (scelta.isNull() || scelta.isEmpty()) return scelta;
    // The list gives the zone padded to two characters, a blank and the sub-zone.
    return Variant(vb::AsText(scelta).left(2).trimmed());
}

// The result depends on the zone's own row alone. Sub-zones are looked up even when that row is
// missing, and if there are none the grid stays empty, having been cleared first.
bool frmZone::CaricaRecord(const QString& codice) {
    vsSottozone->Clear();
    db::Recordset T;
    const bool trovato = m_zone->LocalizzaRecord(T, Variant(codice), Variant(QString()), clientID(), hWnd());
    if (trovato) {
        txtDescrizioneZona->setText(registry::TestoCampo(T, QStringLiteral("Descrizione")));
        for (int i = 0; i < 2; ++i) {
            txtNote[i]->setText(registry::TestoCampo(T, QStringLiteral("Note %1").arg(i + 1)));
            txtLibero[i]->setText(registry::TestoCampo(T, QStringLiteral("Libero %1").arg(i + 1)));
        }
    }
    T.Close();
    db::Recordset S;
    if (m_zone->LocalizzaRecordSottozone(S, Variant(codice)))
        rg::CaricaRighe(vsSottozone, S, {"Codice Sottozona", "Descrizione", "Note 1", "Note 2", "Libero 1", "Libero 2"});
    return trovato;
}

bool frmZone::Verifica_campi_obbligatori() {
    return VerificaObbligatori({
        {txtCodiceZona, QStringLiteral("Il codice zona e' un campo obbligatorio.")},
        {txtDescrizioneZona, QStringLiteral("La descrizione zona e' un campo obbligatorio.")},
    });
}

bool frmZone::Salva_Record(bool& Cancel) {
    Cancel = false;
    const Variant zona = Testo(txtCodiceZona->text());
    const Variant id = clientID();
    const qint32 h = hWnd();
    // Checked under the lock, asked with none open: no question while a transaction holds the company's locks.
    const registry::Chiave rigaZona =
        registry::Chiave()
            .Testo(QStringLiteral("[Zone Sottozone].[Codice Zona]"), zona)
            .Testo(QStringLiteral("[Zone Sottozone].[Codice Sottozona]"), Variant(QString()),
                   registry::Confronto::SenzaSpaziFinali);
    // The condition and its parameters go along with the writes, so the zone's row is checked
    // before the function that stores it is run. Comparing without trailing blanks lets the empty
    // code match the row stored as three blanks.
    return SalvaRigheVerificate(
        {{QStringLiteral("Zone Sottozone"), rigaZona.Condizione(), rigaZona.Parametri()}},
        [&](bool& c) {
            if (!m_zone->SalvaRecord(zona, Variant(kRigaZona), Testo(txtDescrizioneZona->text()), Testo(txtNote[0]->text()),
                                     Testo(txtNote[1]->text()), Testo(txtLibero[0]->text()), Testo(txtLibero[1]->text()),
                                     id, h, c, true))
                return false;
            // The delete has to come before the loop: after it, the rows just written would be
            // lost. It is also what makes sub-zones removed from the grid disappear from the
            // table.
            m_zone->CancellaRecordSottozone(zona);
            // Row 0 holds the headings. With Rows() at 3 two sub-zones are written; with 1 none
            // are, and the zone is left without any. The first write that fails ends the work with
            // false.
            for (int r = 1; r < vsSottozone->Rows(); ++r) {
                const auto cella = [&](int col) { return Testo(vsSottozone->TextMatrix(r, col)); };
                if (!m_zone->SalvaRecord(zona, cella(0), cella(1), cella(2), cella(3), cella(4), cella(5), id, h, c, true))
                    return false;
            }
            return true;
        },
        Cancel);
}

void frmZone::Azzera_Campi() {
    for (QLineEdit* e : {txtCodiceZona, txtDescrizioneZona, txtNote[0], txtNote[1], txtLibero[0], txtLibero[1]})
        e->clear();
    // Rows left here would be saved under the next zone's code.
    vsSottozone->Clear();
}

void frmZone::CancellaRecord(const QString& codice) { m_zone->CancellaRecord(Variant(codice)); }

bool frmZone::RecordVicino(QString& codice, bool successivo) { return RecordVicinoDi(*m_zone, codice, successivo); }

// The empty sub-zone code asks for the zone's own row, as in CaricaRecord.
bool frmZone::EsisteCodice(const QString& codice) { return m_zone->ExistCodice(Variant(codice), Variant(QString())); }

bool frmZone::RipristinaRicarica() { return EsisteCodice(txtCodiceZona->text()); }

// A new sub-zone gets the index just past the last row: with the headings and two rows, Rows() is
// 3 and so is riga. Editing uses the selected row, and an index below 1 means there is none, so no
// dialog opens.
void frmZone::ApriSottozona(bool nuova) {
    DatiModificati = true;
    const int riga = nuova ? vsSottozone->Rows() : rg::RigaCorrente(vsSottozone);
    if (riga < 1) return;
    frmSottozona f(this);
    f.setForm_Padre(this);
    f.setRigo(riga);
    if (!nuova) {
        QLineEdit* campi[] = {f.txtCodiceSottozona, f.txtDescrizioneSottozona, f.txtNote[0], f.txtNote[1],
                              f.txtLibero[0], f.txtLibero[1]};
        // Fields and grid columns match by index, from the code at 0 to the second Libero at 5.
        for (int c = 0; c < 6; ++c) campi[c]->setText(vsSottozone->TextMatrix(riga, c).trimmed());
        // The code of an existing sub-zone is locked; the dialog can change only what goes with
        // it.
        mfc::DisabilitaControllo(f.txtCodiceSottozona);
    }
    // The call returns when the dialog closes, which is why f can live on the stack. It must know
    // its parent and row by then, as nothing is copied back to the grid after it.
    f.exec();
}

} // namespace ravo::client
