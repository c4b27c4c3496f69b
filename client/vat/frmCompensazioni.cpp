// The settlement's offsets and deductions; see frmCompensazioni.h.
#include "client/vat/frmCompensazioni.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vat/PannelloCompensazioni.h"
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

// The widths fit together inside a frame of 8640: a caption starts at 240 and ends at 240 + 6120 =
// 6360, the field starts at 6600 and ends at 8400.
constexpr int kEtichetta = 6120, kCampo = 6600, kLarghezzaCampo = 1800;

// A label of one or two lines beside its field.
QLabel* Didascalia(const QString& nome, const QString& testo, QWidget* padre, int left, int top, int width, int altezza = 450) {
    // The parent given here owns the label and deletes it, so callers may ignore the returned
    // pointer.
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    dsp::Posiziona(l, left, top, width, altezza);
    return l;
}

// Creates an amount box owned by its parent. The object name repeats the member's name, and the
// width is a parameter because the deductions frame has three fields on a row.
ValutaBox* Importo(const QString& nome, QWidget* padre, int left, int top, int width = kLarghezzaCampo) {
    auto* b = new ValutaBox(padre);
    b->setObjectName(nome);
    b->SetMaxLength(15);
    b->SetAlignment(1);
    dsp::Posiziona(b, left, top, width, 315);
    return b;
}

// The boxes hold formatted text, so comparisons must go through the number: compared as text,
// "900,00" would come after "1.234,56".
Currency Valore(const QString& testo) { return mcr::ConvertiInCurrency(Variant(testo)); }

} // namespace

// Builds the frames from top to bottom, then wires the events, runs Inizializza() and finally
// disables the fields the user may not edit. The handlers use the member pointers, so the boxes
// must exist before the wiring.
frmCompensazioni::frmCompensazioni(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmCompensazioni"), QStringLiteral("Compensazioni e detrazioni"),
                  QStringLiteral("mnuAnnulla"), parent) {
    QWidget* s = superficie();
    // txtRigo already exists before this body builds anything; it is hidden here, not deleted, so
    // the pointer stays valid.
    txtRigo->hide();
    chiusuraSenzaValidazione = true;

    GroupBox* fraCompensazioni = dsp::Riquadro(QStringLiteral("fraCompensazioni"), QStringLiteral("Compensazioni"), s,
                                               120, 60, 8640, 2280);
    // Places only the caption; the caller puts the field 60 below the caption's top. Rows are 480
    // apart, the height of a caption, so in the first frame they start at 300, 780, 1260 and 1740
    // and touch without overlapping. A taller caption would need a wider step.
    const auto riga = [](QWidget* f, const QString& nome, const QString& testo, int top) {
        // Two lines of text: the label as high as they are.
        Didascalia(nome, testo, f, 240, top, kEtichetta, 480);
    };
    riga(fraCompensazioni, QStringLiteral("lblImportoDL241"),
         QStringLiteral("Importo di altri crediti da compesare con debito IVA risultante dalla liquidazione (DL 241/97)"),
         300);
    txtImportoDL241 = Importo(QStringLiteral("txtImportoDL241"), fraCompensazioni, kCampo, 360);
    riga(fraCompensazioni, QStringLiteral("lblCreditoInizioAnno"),
         QStringLiteral("Credito IVA inizio anno da utilizzare in liquidazione"), 780);
    txtCreditoInizioAnno = Importo(QStringLiteral("txtCreditoInizioAnno"), fraCompensazioni, kCampo, 840);
    riga(fraCompensazioni, QStringLiteral("lblCreditoInizioAnnoF24"),
         QStringLiteral("Credito IVA inizio anno già incluso in liquidazioni precedenti da trasferire su modello F24"),
         1260);
    txtCreditoInizioAnnoF24 = Importo(QStringLiteral("txtCreditoInizioAnnoF24"), fraCompensazioni, kCampo, 1320);
    riga(fraCompensazioni, QStringLiteral("lblCreditoIniziale"), QStringLiteral("Credito IVA inizio anno residuo"), 1740);
    // Shows the limit for txtCreditoInizioAnno. It is loaded from the panel but never written
    // back.
    txtCreditoIniziale = Importo(QStringLiteral("txtCreditoIniziale"), fraCompensazioni, kCampo, 1800);

    GroupBox* fraDetrazioni = dsp::Riquadro(QStringLiteral("fraDetrazioni"), QStringLiteral("Detrazioni ulteriori"), s,
                                            120, 2460, 8640, 1200);
    // The two deduction rows are alike, so a loop builds them into these arrays; the same
    // percentage fields are wired by a second loop further down.
    QLineEdit* percentuali[2];
    ValutaBox *basi[2], *detrazioni[2];
    for (int i = 0; i < 2; ++i) {
        // The first row is at 300 and the second at 720; the object names end in 1 and 2 although
        // the index starts at 0.
        const int top = 300 + i * 420;
        const QString n = QString::number(i + 1);
        // Captions start 60 above the fields so that both are centred on nearly the same line: in
        // the first row 240 + 450 / 2 = 465 for the caption, and about 457 for a field 315 high.
        Didascalia(QStringLiteral("lblPercDetrazione") + n, QStringLiteral("% Detrazione ") + n, fraDetrazioni, 240, top - 60,
                   1320);
        percentuali[i] = dsp::Testo(QStringLiteral("txtPercDetrazione") + n, fraDetrazioni, 1560, top, 780, 6);
        percentuali[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Didascalia(QStringLiteral("lblBaseDetrazione") + n, QStringLiteral("Importo calc. detraz. ") + n, fraDetrazioni,
                   2520, top - 60, 2040);
        basi[i] = Importo(QStringLiteral("txtBaseDetrazione") + n, fraDetrazioni, 4560, top, 1560);
        Didascalia(QStringLiteral("lblDetrazione") + n, QStringLiteral("Detrazione ") + n, fraDetrazioni, 6240, top - 60,
                   1080);
        detrazioni[i] = Importo(QStringLiteral("txtDetrazione") + n, fraDetrazioni, 7320, top, 1200);
    }
    // The arrays end with the constructor; the other methods reach these fields through the
    // members.
    txtPercDetrazione1 = percentuali[0];
    txtPercDetrazione2 = percentuali[1];
    txtBaseDetrazione1 = basi[0];
    txtBaseDetrazione2 = basi[1];
    txtDetrazione1 = detrazioni[0];
    txtDetrazione2 = detrazioni[1];

    GroupBox* fraForfetaria = dsp::Riquadro(QStringLiteral("fraForfetaria"), QStringLiteral("Liquidazione IVA forfetaria"),
                                            s, 120, 3780, 8640, 780);
    riga(fraForfetaria, QStringLiteral("lblDebitoCreditoForfetario"), QStringLiteral("Ulteriore IVA debito / credito"),
         240);
    txtDebitoCreditoForfetario = Importo(QStringLiteral("txtDebitoCreditoForfetario"), fraForfetaria, kCampo, 300);

    GroupBox* fraInfrannuali = dsp::Riquadro(QStringLiteral("fraInfrannuali"), QStringLiteral("Crediti IVA infrannuali"),
                                             s, 120, 4680, 8640, 1800);
    riga(fraInfrannuali, QStringLiteral("lblCreditoIVAInfrannualeInDetrazione"),
         QStringLiteral("Credito IVA infrann. art.38 bis portato in detrazione in liquidazione periodica (VP16)"), 300);
    txtCreditoIVAInfrannualeInDetrazione =
        Importo(QStringLiteral("txtCreditoIVAInfrannualeInDetrazione"), fraInfrannuali, kCampo, 360);
    riga(fraInfrannuali, QStringLiteral("lblRimborsoArt38Bis"),
         QStringLiteral("Cred. IVA infrann. art.38 bis chiesto a rimb. (VP31)"), 780);
    txtRimborsoArt38Bis = Importo(QStringLiteral("txtRimborsoArt38Bis"), fraInfrannuali, kCampo, 840);
    riga(fraInfrannuali, QStringLiteral("lblCompensazioneArt38Bis"),
         QStringLiteral("Cred. IVA infrann. art.38 bis da util. in comp. (VP32)"), 1260);
    txtCompensazioneArt38Bis = Importo(QStringLiteral("txtCompensazioneArt38Bis"), fraInfrannuali, kCampo, 1320);
    // Leaves a margin of 120 at the right and at the bottom: the frames end at 120 + 8640 = 8760,
    // the last one at 4680 + 1800 = 6480. Moving or adding a frame means changing this size too.
    DimensioneSuperficie(8880, 6600);

    // Each amount box the user can edit is registered with its help text. The remaining credit and
    // the two computed deductions are left out, and the percentages follow in the loop below
    // because they are plain line edits.
    Campo(txtImportoDL241, QStringLiteral("Inserire l'importo compensato in base al Decreto Legislativo 241/97"));
    Campo(txtCreditoInizioAnno, QStringLiteral("Parte del credito IVA annuale da utilizzare in liquidazione."));
    Campo(txtCreditoInizioAnnoF24,
          QStringLiteral("Credito IVA annuale già incluso nelle liquidazione da trasferire su F24."));
    Campo(txtBaseDetrazione1, QStringLiteral(" Importo per il calcolo della prima detrazione "));
    Campo(txtBaseDetrazione2, QStringLiteral(" Importo per il calcolo della seconda detrazione "));
    Campo(txtDebitoCreditoForfetario, QStringLiteral(" Ulteriore debito/credito regime IVA forfetario. "));
    Campo(txtCreditoIVAInfrannualeInDetrazione,
          QStringLiteral(" Credito IVA infrann. art.38bis portato in detrazione in liquidazione periodica (VP16) "));
    Campo(txtRimborsoArt38Bis, QStringLiteral(" Cred. IVA infrannuale art.38bis chiesto a rimborso (VP31) "));
    Campo(txtCompensazioneArt38Bis,
          QStringLiteral(" Credito IVA infrann. articolo 38bis da utilizzare in compensazione (VP32)"));
    const QString aiutoPerc[2] = {QStringLiteral(" Percentuale 1^ detrazione "),
                                  QStringLiteral(" Percentuale 2^ detrazione ")};
    for (int i = 0; i < 2; ++i) {
        QLineEdit* p = percentuali[i];
        // The field and its help text are captured by value: the handler runs long after the loop
        // variables and the local arrays are gone.
        eventi()->onGotFocus(p, [this, p, h = aiutoPerc[i]] {
            mfc::EvidenziaCampo(p);
            MsgBar(h);
        });
        eventi()->onKeyDown(p, [p](int& k, int) { mfc::KeyDownDecimale(p, k); });
        eventi()->onKeyPress(p, [p](int& k) { mfc::KeyPressDecimale(p, k); });
        eventi()->onLostFocus(p, [p] { mfc::LostFocusPercentuale(p); });
    }
    // A change to either percentage or either base recomputes both deductions. The cancel argument
    // is left untouched, so this handler never keeps the user in the field.
    for (QWidget* c : std::initializer_list<QWidget*>{txtBaseDetrazione1, txtBaseDetrazione2, txtPercDetrazione1,
                                                      txtPercDetrazione2})
        eventi()->onValidate(c, [this](bool&) { AggiornaDetrazioni(); });
    // Using more than the remaining credit is questioned, not forbidden. With 500,00 remaining,
    // 500,00 passes silently and 600,00 asks; Yes sets Cancel so that the amount can be corrected,
    // No accepts 600,00 as typed.
    eventi()->onValidate(txtCreditoInizioAnno, [this](bool& Cancel) {
        if (Valore(txtCreditoInizioAnno->Text()) <= Valore(txtCreditoIniziale->Text())) return;
        const int r = MsgBox(QStringLiteral("Importo superiore al credito IVA inizio anno residuo pari ") +
                                 mrc::Simbolo_valuta_conto + QLatin1Char(' ') + txtCreditoIniziale->Text() +
                                 QLatin1Char('\r') + QStringLiteral("Vuoi correggere?"),
                             vbQuestion | vbYesNo, windowTitle());
        Cancel = r == vbYes;
    });
    Inizializza();
    // The first of these only shows a limit and the other two are results of AggiornaDetrazioni(),
    // so none of them takes input.
    for (QWidget* c : std::initializer_list<QWidget*>{txtCreditoIniziale, txtDetrazione1, txtDetrazione2})
        mfc::DisabilitaControllo(c);
}

frmCompensazioni::~frmCompensazioni() = default;

// Fills the fields from the parent's panel by entry number. The numbers must agree with those in
// SalvaDati(), or a value would come back under another entry. Without a parent the fields stay as
// they are.
void frmCompensazioni::CaricaDati() {
    if (!FormPadre) return;
    // Three ways to read an entry: voce takes the text as it stands, importo formats it again as
    // an amount, percentuale as a number with two decimals.
    const auto voce = [this](int i) { return FormPadre->Compensazione(i); };
    const auto importo = [&](int i) { return mcr::FormattaImporto(Variant(voce(i))); };
    const auto percentuale = [&](int i) { return mcr::FormattaNumero(Variant(voce(i)), Variant(2)); };
    txtImportoDL241->SetText(voce(0));
    txtCreditoIniziale->SetText(voce(5));
    txtCreditoInizioAnno->SetText(voce(1));
    txtCreditoInizioAnnoF24->SetText(voce(2));
    // With no credit left there is nothing to draw on, so the field is closed. The test reads the
    // box filled just above, which is why entry 5 must be loaded first. The text loaded into the
    // closed field is still written back by SalvaDati().
    if (Valore(txtCreditoIniziale->Text()) <= Currency()) mfc::DisabilitaControllo(txtCreditoInizioAnno);
    txtPercDetrazione1->setText(percentuale(9));
    txtBaseDetrazione1->SetText(importo(10));
    txtDetrazione1->SetText(importo(11));
    txtPercDetrazione2->setText(percentuale(12));
    txtBaseDetrazione2->SetText(importo(13));
    txtDetrazione2->SetText(importo(14));
    // Must follow the loading of percentages and bases: it replaces the deductions taken from
    // entries 11 and 14 with values computed from those inputs, so that the dialog opens with
    // figures that agree.
    AggiornaDetrazioni();
    txtDebitoCreditoForfetario->SetText(importo(18));
    // Entry 17 has no field here; it only decides whether entry 18 may be edited, which needs a
    // value above zero.
    if (Valore(voce(17)) <= Currency()) mfc::DisabilitaControllo(txtDebitoCreditoForfetario);
    txtCreditoIVAInfrannualeInDetrazione->SetText(importo(22));
    txtRimborsoArt38Bis->SetText(importo(23));
    txtCompensazioneArt38Bis->SetText(importo(24));
}

// The single place where the deductions are computed, called after loading and whenever a
// percentage or a base is validated. It reads the four input fields and writes only the two result
// fields.
void frmCompensazioni::AggiornaDetrazioni() {
    const auto detrazione = [](const QString& perc, const QString& base) {
        // The base goes in as Currency and the percentage as a double; the result is turned back
        // into the text form the boxes show.
        return mcr::FormattaImporto(Variant(mcr::PercentualeImporto(Valore(base), Valore(perc).toDouble())));
    };
    txtDetrazione1->SetText(detrazione(txtPercDetrazione1->text(), txtBaseDetrazione1->Text()));
    txtDetrazione2->SetText(detrazione(txtPercDetrazione2->text(), txtBaseDetrazione2->Text()));
}

// Refuses negative values and stops at the first one, so the user sees one message at a time, in
// the order of the list. txtDebitoCreditoForfetario is not in the list: it holds a debit or a
// credit, so either sign is accepted.
bool frmCompensazioni::Verifica_campi_obbligatori() {
    const QString importo = QStringLiteral("L'importo deve essere maggiore di zero.");
    const QString percentuale = QStringLiteral("La percentuale deve essere maggiore o uguale a zero.");
    // The entries point to the two message strings above, which live until the method returns.
    // QWidget is the type shared by the amount boxes and the percentage fields.
    const std::pair<QWidget*, const QString*> controlli[] = {
        {txtImportoDL241, &importo},         {txtCreditoInizioAnno, &importo},
        {txtCreditoInizioAnnoF24, &importo}, {txtPercDetrazione1, &percentuale},
        {txtPercDetrazione2, &percentuale},  {txtBaseDetrazione1, &importo},
        {txtBaseDetrazione2, &importo},      {txtCreditoIVAInfrannualeInDetrazione, &importo},
        {txtRimborsoArt38Bis, &importo},     {txtCompensazioneArt38Bis, &importo},
    };
    for (const auto& [campo, messaggio] : controlli) {
        // Amount boxes are composite and give their text through Text(); whatever fails this cast
        // is treated as a QLineEdit. The static_cast does not check that, so a field of a third
        // kind in the list would need its own branch.
        const auto* composto = qobject_cast<CampoComposto*>(campo);
        const QString testo = composto ? composto->Text() : static_cast<QLineEdit*>(campo)->text();
        if (Valore(testo) >= Currency()) continue;
        Beep();
        MsgBox(*messaggio, vbExclamation, windowTitle());
        // Moves the focus once the message is closed, so the user lands on the field to correct.
        mfc::ImpostaFocus(campo);
        return false;
    }
    return true;
}

// Hands 13 entries back to the parent as text. Entries 5 and 17, which CaricaDati() also reads,
// are left alone because the dialog only consults them. Without a parent nothing is written.
void frmCompensazioni::SalvaDati() {
    if (!FormPadre) return;
    // The texts are all copied before the first write, so whatever the parent does on receiving
    // one entry cannot change the others.
    const std::pair<int, QString> voci[] = {
        {0, txtImportoDL241->Text()},
        {1, txtCreditoInizioAnno->Text()},
        {2, txtCreditoInizioAnnoF24->Text()},
        {9, txtPercDetrazione1->text()},
        {10, txtBaseDetrazione1->Text()},
        {11, txtDetrazione1->Text()},
        {12, txtPercDetrazione2->text()},
        {13, txtBaseDetrazione2->Text()},
        {14, txtDetrazione2->Text()},
        {18, txtDebitoCreditoForfetario->Text()},
        {22, txtCreditoIVAInfrannualeInDetrazione->Text()},
        {23, txtRimborsoArt38Bis->Text()},
        {24, txtCompensazioneArt38Bis->Text()},
    };
    for (const auto& [indice, testo] : voci) FormPadre->ImpostaCompensazione(indice, testo);
}

} // namespace ravo::client
