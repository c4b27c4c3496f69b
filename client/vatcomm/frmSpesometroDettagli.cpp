// The operation editor of the VAT communication; see frmSpesometroDettagli.h.
#include "client/vatcomm/frmSpesometroDettagli.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/CampoCliFor.h"
#include <QApplication>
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

// Enabled or disabled; a disabled box or list is also cleared when asked.
void stato(QWidget* w, bool abilitato, bool pulisci = true)
{
    // The enabled state changes first, then the clearing. Unchecking a checked box emits toggled,
    // so for boxes wired to SetStatoControlli this call can ask for another pass of the rules.
    // Widgets that are neither a box nor a list are only enabled or disabled.
    w->setEnabled(abilitato);
    if (abilitato || !pulisci) return;
    if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(false);
    else if (auto* l = qobject_cast<QComboBox*>(w)) l->setCurrentIndex(0);
}

// Hiding also unchecks, because QuadroPer and Ok read isChecked and a hidden tick would still
// count. Showing leaves the tick as it was.
void visibile(QCheckBox* c, bool mostra)
{
    c->setVisible(mostra);
    if (!mostra) c->setChecked(false);
}

// True is stored as -1 and false as 0, the Visual Basic convention, so test these fields against
// zero and not against 1.
qint16 flag(const QCheckBox* c) { return c->isChecked() ? qint16(-1) : qint16(0); }

} // namespace

// Works in a fixed order: create the controls, fill the lists, attach the field events, connect
// the change signals, then run the rules once. Filling before connecting keeps the rules from
// running on half-filled lists.
frmSpesometroDettagli::frmSpesometroDettagli(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmSpesometroDettagli"), QStringLiteral("Dettaglio spesometro"),
                  QStringLiteral("mnuChiudi"), parent),
      m_cliFor(std::make_unique<clsClientiFornitori>())
{
    m_cliFor->cn = mrc::ConnessioneAziendaAttiva();
    QWidget* s = superficie();
    // xl is the left edge of the labels, xc that of the input fields and h the step from one row
    // to the next: the first row is at y 120, the second at 540.
    constexpr int xl = 120, xc = 2760, h = 420;
    int y = 120;
    // y is captured by reference, so each call puts its label on the current row; capturing by
    // value would stack every label on the first one.
    const auto riga = [&](const char* nome, const char* caption) {
        QLabel* l = dsp::Etichetta(QString::fromLatin1(nome), QString::fromUtf8(caption), s, xl, y);
        return l;
    };
    riga("lblTipo", "Tipo di comunicazione");
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), s, xc, y, 2700);
    // The row-number field is not created here, only moved onto this surface and hidden. It stays
    // in use out of sight: Ok converts its text into ID.
    txtRigo->setParent(s);
    Posiziona(txtRigo, 11400, y, 900, 315);
    txtRigo->setVisible(false);
    y += h;
    riga("lblControparte", "Tipo controparte/operazione");
    cmbControparte = dsp::Lista(QStringLiteral("cmbControparte"), s, xc, y, 3300);
    y += h;
    lblCliFor = dsp::Etichetta(QStringLiteral("lblCliFor"), QStringLiteral("Cliente"), s, xl, y);
    dsp::Collegamento(lblCliFor);
    txtCliFor = CampoTesto(QStringLiteral("txtCliFor"), s, 6, xc, y, 900);
    txtRagSociale = CampoTesto(QStringLiteral("txtRagSociale"), s, 100, xc + 960, y, 6300);
    txtRagSociale->setReadOnly(true);
    y += h;
    riga("lblTipoSoggetto", "Tipo di soggetto");
    cmbTipoSoggetto = dsp::Lista(QStringLiteral("cmbTipoSoggetto"), s, xc, y, 3600);
    y += h;
    riga("lblArea", "Area nazione soggetto");
    cmbArea = dsp::Lista(QStringLiteral("cmbArea"), s, xc, y, 2700);
    y += h;
    chkBlackList = dsp::Casella(QStringLiteral("chkBlackList"), QStringLiteral("Nazione a fiscalità privilegiata"), s,
                                xl, y, 3300);
    lblTipoOperazioneBlackList = dsp::Etichetta(QStringLiteral("lblTipoOperazioneBlackList"),
                                                QStringLiteral("Tipo oper. con paese fiscalità priv."), s, 3600, y);
    cmbTipoOperazioneBlackList = dsp::Lista(QStringLiteral("cmbTipoOperazioneBlackList"), s, 6600, y, 3600);
    y += h;
    chkSanMarino = dsp::Casella(QStringLiteral("chkSanMarino"),
                                QStringLiteral("La nazione è San Marino (forza annotazione nel quadro SE)"), s, xl, y, 7200);
    y += h;
    chkNotaVariazione = dsp::Casella(QStringLiteral("chkNotaVariazione"), QStringLiteral("Nota di variazione"), s, xl, y,
                                     3300);
    y += h;
    // Both boxes are created before being placed because they share one row: index 0 is the
    // taxable amount and index 1 the tax, the order Verifica_campi_obbligatori and Ok rely on.
    for (int i = 0; i < 2; ++i) {
        txtImporto[i] = new ValutaBox(s);
        txtImporto[i]->setObjectName(QStringLiteral("txtImporto(%1)").arg(i));
    }
    riga("lblImponibile", "Imponibile");
    Posiziona(txtImporto[0], xc, y, 1800, 315);
    dsp::Etichetta(QStringLiteral("lblImposta"), QStringLiteral("Imposta"), s, 4860, y);
    Posiziona(txtImporto[1], 6600, y, 1800, 315);
    y += h;
    riga("lblDataDoc", "Data documento");
    txtDataDoc = new TextBoxDate(s);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));
    Posiziona(txtDataDoc, xc, y, 1500, 315);
    dsp::Etichetta(QStringLiteral("lblNumeroDoc"), QStringLiteral("Numero documento"), s, 4860, y);
    txtNumeroDoc = CampoTesto(QStringLiteral("txtNumeroDoc"), s, 6, 6600, y, 900);
    txtNumeroDoc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dsp::Etichetta(QStringLiteral("lblBarra"), QStringLiteral("/"), s, 7560, y);
    txtSerieDoc = CampoTesto(QStringLiteral("txtSerieDoc"), s, 6, 7740, y, 900);
    y += h;
    riga("lblDataReg", "Data registrazione");
    txtDataReg = new TextBoxDate(s);
    txtDataReg->setObjectName(QStringLiteral("txtDataReg"));
    Posiziona(txtDataReg, xc, y, 1500, 315);
    y += h;
    riga("lblQuadro", "Quadro");
    txtQuadro = CampoTesto(QStringLiteral("txtQuadro"), s, 200, xc, y, 8100);
    txtQuadro->setReadOnly(true);
    y += h;
    lblNonValido = dsp::Etichetta(QStringLiteral("lblNonValido"), QStringLiteral("(non valido)"), s, xc, y);
    {
        QPalette p = lblNonValido->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        lblNonValido->setPalette(p);
    }
    y += h - 60;

    // The controls inside the frame are children of fraFlag, so their coordinates start from its
    // corner and not from the surface.
    fraFlag = dsp::Riquadro(QStringLiteral("fraFlag"), QString(), s, xl, y, 12600, 2220);
    dsp::Etichetta(QStringLiteral("lblNoleggio"), QStringLiteral("Tipo noleggio/leasing"), fraFlag, 120, 240);
    cmbNoleggio = dsp::Lista(QStringLiteral("cmbNoleggio"), fraFlag, 2640, 240, 2700);
    chkDocRiepilogativo = dsp::Casella(QStringLiteral("chkDocRiepilogativo"), QStringLiteral("Documento riepilogativo"),
                                       fraFlag, 120, 660, 3300);
    chkIVANonEsposta = dsp::Casella(QStringLiteral("chkIVANonEsposta"), QStringLiteral("IVA non esposta"), fraFlag, 3600,
                                    660, 3000);
    chkAutofattura = dsp::Casella(QStringLiteral("chkAutofattura"), QStringLiteral("Autofattura"), fraFlag, 120, 1080, 3300);
    chkReverseCharge = dsp::Casella(QStringLiteral("chkReverseCharge"), QStringLiteral("Operazione in Reverse Charge"),
                                    fraFlag, 3600, 1080, 4200);
    chkTurismo = dsp::Casella(QStringLiteral("chkTurismo"),
                              QStringLiteral("Operazione >= 1000 euro in contanti legata al turismo nei confronti di pers. "
                                             "fisiche extra UE (art. 3 comma 1 DL 16/2012)"),
                              fraFlag, 120, 1500, 12360);
    // The frame's height of 2220 plus a gap of 60; a taller frame needs a larger step here or the
    // note would overlap it.
    y += 2280;
    auto* nota = new QLabel(QStringLiteral("N.B. Partita IVA, Codice Fiscale, Codice Nazione, Codice UIC nazione e dati "
                                           "anagrafici dei soggetti vengono letti dinamicamente dai relativi archivi."),
                            s);
    nota->setObjectName(QStringLiteral("lblNota"));
    nota->setWordWrap(true);
    Posiziona(nota, xl, y, 12600, 480);
    // The size follows the last control: the note is 480 high and 60 is left below it, while 12840
    // is the 12600 width with 120 on either side.
    DimensioneSuperficie(12840, y + 540);

    Inizializza();
    Init_Controlli();
    mfc::DisabilitaControllo(txtQuadro);
    mfc::DisabilitaControllo(txtRagSociale);

    // Counterpart code: F4 and letters open the look-up of the chosen archive.
    Campo(txtCliFor, QStringLiteral("Indicare il codice cliente/fornitore desiderato - F4 per lista"));
    ImpostaCampoCliFor(*eventi(), txtCliFor, txtRagSociale, lblCliFor, *m_cliFor);
    for (QWidget* c : {static_cast<QWidget*>(txtDataDoc), static_cast<QWidget*>(txtDataReg)}) {
        Campo(c, QString());
        // c is captured by value because the handler runs long after the loop variable has gone.
        eventi()->onValidate(c, [c](bool& Cancel) { mfc::ValidateData(c, Cancel); });
    }
    Campo(txtSerieDoc, QStringLiteral(" Indicare la serie del documento."));
    // Never refuses the value, it only turns the series to upper case: "a1" becomes "A1" on
    // leaving the field.
    eventi()->onValidate(txtSerieDoc, [this](bool& Cancel) {
        Cancel = false;
        if (!txtSerieDoc->text().isEmpty()) txtSerieDoc->setText(txtSerieDoc->text().toUpper());
    });
    Campo(txtNumeroDoc, QStringLiteral(" Indicare il numero del documento."));
    eventi()->onKeyPress(txtNumeroDoc, [this](int& k) { mfc::KeyPressSoloCifre(txtNumeroDoc, k); });
    for (QWidget* c : {static_cast<QWidget*>(txtImporto[0]), static_cast<QWidget*>(txtImporto[1]),
                       static_cast<QWidget*>(cmbTipo), static_cast<QWidget*>(cmbControparte),
                       static_cast<QWidget*>(cmbTipoSoggetto), static_cast<QWidget*>(cmbArea),
                       static_cast<QWidget*>(cmbTipoOperazioneBlackList), static_cast<QWidget*>(cmbNoleggio)})
        Campo(c, QString());

    // Change handling: the rules run again; the self-invoice and reverse charge exclude each other.
    for (QComboBox* c : {cmbArea, cmbTipoSoggetto})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { SetStatoControlli(); });
    // Index 1 is the supplier and any other index shows the customer caption. The label is resized
    // because the two captions differ in length, and the rules run afterwards since they depend on
    // the counterpart.
    connect(cmbControparte, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        lblCliFor->setText(i == 1 ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"));
        lblCliFor->adjustSize();
        SetStatoControlli();
    });
    // chkSanMarino is not read by regole, but it does change the quadro, which SetStatoControlli
    // recomputes at its end.
    for (QCheckBox* c : {chkBlackList, chkNotaVariazione, chkSanMarino, chkTurismo})
        connect(c, &QCheckBox::toggled, this, [this] { SetStatoControlli(); });
    // Reacts only to a tick. Clearing the other box emits toggled(false), which its own handler
    // ignores, so the two cannot call each other endlessly.
    connect(chkAutofattura, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkReverseCharge->setChecked(false);
    });
    connect(chkReverseCharge, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkAutofattura->setChecked(false);
    });
    // The lists were filled before the signals were connected, so nothing has applied the rules
    // yet; without this call the dialog would open with its controls in an unadjusted state.
    SetStatoControlli();
}

frmSpesometroDettagli::~frmSpesometroDettagli() = default;

void frmSpesometroDettagli::Init_Controlli()
{
    // Each list restarts from its first entry, so calling this again discards the choices made.
    const auto riempi = [](QComboBox* c, const QStringList& voci) {
        c->clear();
        c->addItems(voci);
        c->setCurrentIndex(0);
    };
    // The position of an entry is its value: Ok stores the index, and regole, QuadroPer and the
    // checks compare it with fixed numbers. Inserting or reordering entries, in this list or those
    // below, changes the meaning of stored rows and of the rules.
    riempi(cmbTipo, {QStringLiteral("Spesometro (aqg.2013)"), QStringLiteral("Black List")});
    riempi(cmbTipoOperazioneBlackList,
           {QStringLiteral("Non definito"), QStringLiteral("Imponibile relativo a beni"),
            QStringLiteral("Imponibile relativo a servizi"), QStringLiteral("Non imponibile relativo a beni"),
            QStringLiteral("Non imponibile relativo a servizi"), QStringLiteral("Esente"),
            QStringLiteral("Non soggetto relativo a beni"), QStringLiteral("Non soggetto relativo a servizi")});
    riempi(cmbArea, {QStringLiteral("Italiana"), QStringLiteral("Comunitaria"), QStringLiteral("Extra-comunitaria")});
    riempi(cmbTipoSoggetto, {QStringLiteral("Titolare di Partita IVA"), QStringLiteral("Non titolare di Partita IVA"),
                             QStringLiteral("Non residente persona giuridica"), QStringLiteral("Non residente persona fisica"),
                             QStringLiteral("Non residente assoc. senza pers. giurid.")});
    riempi(cmbControparte, {QStringLiteral("Cliente/Operazione attiva"), QStringLiteral("Fornitore/Operazione passiva")});
    // What is stored is the position, not the letter: "B=Caravan" gives 2. Position 0 means no
    // hire, which is why the checks test for an index above zero.
    riempi(cmbNoleggio, {QStringLiteral(" =Non è un noleggio"), QStringLiteral("A=Autovettura"), QStringLiteral("B=Caravan"),
                         QStringLiteral("C=Altri veicoli"), QStringLiteral("D=Unità di diporto"),
                         QStringLiteral("E=Aereomobili")});
}

// ---- Control-state rules ----

void frmSpesometroDettagli::SetStatoControlli()
{
    // A box the rules clear runs them again through its change handling: the rules
    // are run to their fixed point once, from the outermost call.
    if (m_inRegole) {
        // A nested call only leaves a request for another pass. Running the rules here would
        // change controls while the outer pass is still working with the values it read at its
        // start.
        m_ancora = true;
        return;
    }
    m_inRegole = true;
    int giri = 0;
    do {
        // Cleared before the pass, so that afterwards it tells whether this very pass changed a
        // wired control.
        m_ancora = false;
        // Example: the area goes from 2 to 0 with the black-list box ticked. The first pass hides
        // and unchecks the box, which requests another; the second finds nothing to change and the
        // loop ends. The counter stops the loop after eight passes, even if the rules should keep
        // undoing one another.
        regole();
    } while (m_ancora && ++giri < 8);
    m_inRegole = false;
    // Runs after the last pass so the quadro is worked out from the settled boxes, once per outer
    // call.
    ImpostaQuadro();
}

void frmSpesometroDettagli::regole()
{
    // Area, counterpart, subject type and credit note are the inputs. The rules never alter these
    // four, so the values read here stay valid for the whole pass.
    const int A = cmbArea->currentIndex(), C = cmbControparte->currentIndex(), S = cmbTipoSoggetto->currentIndex();
    const bool N = chkNotaVariazione->isChecked();
    // Italian and EU areas share one set of rules. Black list, San Marino and tourism belong to
    // area 2 only, so here they are cleared as well as hidden or disabled.
    if (A == 0 || A == 1) {
        visibile(chkBlackList, false);
        visibile(chkSanMarino, false);
        stato(chkTurismo, false);
        if (N) {
            for (QWidget* w : {static_cast<QWidget*>(chkDocRiepilogativo), static_cast<QWidget*>(cmbNoleggio),
                               static_cast<QWidget*>(chkAutofattura), static_cast<QWidget*>(chkReverseCharge)})
                stato(w, false);
        } else if (C == 0) {
            // For a customer all but reverse charge are available; a supplier row, below, may use
            // that one too.
            stato(chkDocRiepilogativo, true);
            stato(cmbNoleggio, true);
            stato(chkAutofattura, true);
            stato(chkReverseCharge, false);
        } else if (C == 1) {
            for (QWidget* w : {static_cast<QWidget*>(chkDocRiepilogativo), static_cast<QWidget*>(cmbNoleggio),
                               static_cast<QWidget*>(chkAutofattura), static_cast<QWidget*>(chkReverseCharge)})
                stato(w, true);
        }
    } else if (A == 2) {
        // Only made visible, with its tick untouched: the user's choice has to survive every pass.
        chkBlackList->setVisible(true);
        // Tourism can be chosen for subject types 3 and 4 only; going from 3 to 2, for instance,
        // disables the box and removes its tick.
        stato(chkTurismo, S == 3 || S == 4);
        if (C == 0) {
            visibile(chkSanMarino, false);
            stato(chkDocRiepilogativo, false);
            stato(chkAutofattura, false);
            stato(chkReverseCharge, false);
            stato(cmbNoleggio, true);
        } else if (C == 1) {
            chkSanMarino->setVisible(true);
            for (QWidget* w : {static_cast<QWidget*>(chkDocRiepilogativo), static_cast<QWidget*>(cmbNoleggio),
                               static_cast<QWidget*>(chkAutofattura), static_cast<QWidget*>(chkReverseCharge)})
                stato(w, false);
        }
    }
    // Tourism, only while it can be chosen.
    if (chkTurismo->isEnabled()) {
        // A tourism tick disables and clears these three controls. If the black-list box was
        // ticked, clearing it requests one more pass, and that pass hides the black-list kind.
        const bool T = chkTurismo->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(chkIVANonEsposta), static_cast<QWidget*>(cmbNoleggio),
                           static_cast<QWidget*>(chkBlackList)})
            stato(w, !T);
    }
    // The black-list kind is shown with the box; hidden, it keeps its entry.
    const bool B = chkBlackList->isChecked();
    // Visibility follows the tick and not the area: an area other than 2 has already cleared the
    // tick by this point.
    lblTipoOperazioneBlackList->setVisible(B);
    cmbTipoOperazioneBlackList->setVisible(B);
}

// ---- Quadro rules ----

frmSpesometroDettagli::Quadro frmSpesometroDettagli::QuadroPer(int C, int A, int S, bool T, bool B, bool SM, bool N)
{
    // C, A and S are list positions: C 0 is active and 1 passive, A 2 is outside the EU, S 0 and 1
    // are the resident types and 2 to 4 the non-resident ones. The result depends on the arguments
    // alone, so every combination can be tried without the dialog.
    const bool italia = A == 0 || A == 1, estero = A == 2;
    const bool residente = S == 0 || S == 1, nonResidente = S >= 2 && S <= 4;
    const QString soggetto12 = QStringLiteral("(tipo soggetto spesometro deve essere 1,2)");
    if (C == 0) {
        // Within Italy and the EU a resident type is valid with or without the credit-note tick;
        // T, B and SM are not looked at.
        if (italia && residente)
            return N ? Quadro{QStringLiteral("Quadro NE - Note di variazione emesse (Operazioni attive)"), false}
                     : Quadro{QStringLiteral("Quadro FE - Fatture emesse e documenti riepilogativi (Operazioni attive)"),
                              false};
        if (italia && nonResidente) return {soggetto12, true};
        if (estero && residente) return {QStringLiteral("(tipo soggetto spesometro deve essere 2, 3, 4)"), true};
        // The order of the tests sets the priority: tourism, then black list, then the general
        // case. Example: C 0, A 2, S 3 with only B set gives the BL/BL002002 text, valid; adding N
        // gives the BL credit-note text marked invalid. In area 2 a credit note is invalid in
        // every branch, although the text still names the case.
        if (estero && nonResidente) {
            if (T)
                return N ? Quadro{QStringLiteral("TU - Note di variaz. legate al turismo - Art. 3 comma 1 DL 16/2012 "
                                                 "(Operazioni attive)"),
                                  true}
                         : Quadro{QStringLiteral("TU - Operazioni legate al turismo - Art. 3 comma 1 DL 16/2012 "
                                                 "(Operazioni attive)"),
                                  false};
            if (B)
                return N ? Quadro{QStringLiteral("BL - Note di variaz. attive con paesi con fiscalità privilegiata"), true}
                         : Quadro{QStringLiteral("BL/BL002002 - Operazioni attive con paesi con fiscalità privilegiata"),
                                  false};
            return N ? Quadro{QStringLiteral("FN - Note di variazione con soggetti non residenti (Operazioni attive)"), true}
                     : Quadro{QStringLiteral("FN - Operazioni con soggetti non residenti (Operazioni attive)"), false};
        }
    } else if (C == 1) {
        if (italia && residente)
            return N ? Quadro{QStringLiteral("NR - Note di variazione ricevute (Operazioni attive)"), false}
                     : Quadro{QStringLiteral("FR - Fatture ricevute e documenti riepilogativi (Operazioni passive)"), false};
        if (italia && nonResidente) return {soggetto12, true};
        if (estero && residente)
            return {QStringLiteral("(per acquisti Extra UE tipo soggetto spesom. deve essere 2, 3, 4)"), true};
        if (estero && nonResidente) {
            // Tourism comes first here too, but for a passive operation it is refused whatever the
            // other boxes say.
            if (T) return {QStringLiteral("(le operaz. relative al turismo sono solo attive)"), true};
            // This pair must be tested before B alone, which would otherwise catch the San Marino
            // rows. San Marino without B falls through to the general case at the end.
            if (B && SM)
                return N ? Quadro{QStringLiteral("SE - Note var. da operatori di San Marino (Operazioni passive)"), true}
                         : Quadro{QStringLiteral("SE - Acquisti da operatori di San Marino (Operazioni passive)"), false};
            if (B)
                return N ? Quadro{QStringLiteral("BL - Note di var. per operaz. con paesi a fiscalità privil. "
                                                 "(Operazioni passive)"),
                                  true}
                         : Quadro{QStringLiteral("BL - Acquisti di servizi da non resid. e Acquisti da oper. San Marino "
                                                 "(Operazioni passive)"),
                                  false};
            return N ? Quadro{QStringLiteral("Note di variazione da soggetti non residenti (Operazioni passive)"), true}
                     : Quadro{QStringLiteral("SE - Acquisti di servizi da non resid. e Acquisti da oper. San Marino "
                                             "(Operazioni passive)"),
                              false};
        }
    }
    // Reached when an index is outside the expected values, such as -1 for a list without a
    // selection: the text is empty and the row is not marked invalid.
    return {QString(), false};
}

void frmSpesometroDettagli::ImpostaQuadro()
{
    // Hidden before the type is looked at, so for the Black List type the early return leaves no
    // invalid mark. The quadro text then stays as it was.
    lblNonValido->setVisible(false);
    if (cmbTipo->currentIndex() == 1) return;
    const Quadro q = QuadroPer(cmbControparte->currentIndex(), cmbArea->currentIndex(), cmbTipoSoggetto->currentIndex(),
                               chkTurismo->isChecked(), chkBlackList->isChecked(), chkSanMarino->isChecked(),
                               chkNotaVariazione->isChecked());
    txtQuadro->setText(q.testo);
    // The descriptions can be longer than the field; with the cursor at the start, the beginning
    // with the quadro's code is what shows.
    txtQuadro->setCursorPosition(0);
    lblNonValido->setVisible(q.nonValido);
}

// ---- Checks and results ----

bool frmSpesometroDettagli::avviso(const QString& messaggio, QWidget* focus)
{
    // The result is always false, so a check can show its message and fail in a single return
    // statement. A null focus leaves the focus where it is.
    Beep();
    MsgBox(messaggio, vbExclamation, windowTitle());
    if (focus) {
        // A disabled widget cannot take the focus, so the target is enabled first.
        focus->setEnabled(true);
        mfc::ImpostaFocus(focus);
        // The common routine moves the focus only to text fields; boxes and lists take it too.
        const QWidget* ora = QApplication::focusWidget();
        // The focus may rest on an inner child of a composite control; that counts as arrived and
        // is not moved again.
        if (ora != focus && !focus->isAncestorOf(ora)) focus->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

// Stops at the first failed check, so the user sees one message at a time and the order below
// decides which. No result field is written here.
bool frmSpesometroDettagli::Verifica_campi_obbligatori()
{
    const Currency I = mcr::ConvertiInCurrency(Variant(txtImporto[0]->Text()));
    const Currency V = mcr::ConvertiInCurrency(Variant(txtImporto[1]->Text()));
    // Any text that is not a date, not just a blank one, gets the same "Campo obbligatorio."
    // message.
    const auto data = [](const TextBoxDate* d) { return vb::IsDate(Variant(d->Text())); };
    if (txtCliFor->text().trimmed().isEmpty()) return avviso(QStringLiteral("Campo obbligatorio."), txtCliFor);
    if (!data(txtDataDoc)) return avviso(QStringLiteral("Campo obbligatorio."), txtDataDoc);
    if (!data(txtDataReg)) return avviso(QStringLiteral("Campo obbligatorio."), txtDataReg);
    // The threshold is on taxable amount plus tax: 820 + 180 is accepted, 900 + 99 is refused.
    // With tourism ticked, two zero amounts already stop here and not at the zero check further
    // down.
    if (chkTurismo->isChecked() && I + V < Currency(1000))
        return avviso(QStringLiteral("Le operazioni legate al turismo da comunicare devono avere importo maggiore o "
                                     "uguale a 1000 Euro."),
                      nullptr);
    if (cmbNoleggio->currentIndex() > 0 && chkAutofattura->isChecked())
        return avviso(QStringLiteral("Non è ammessa la contestuale indicazione di noleggio ed autofattura."),
                      chkAutofattura);
    if (chkDocRiepilogativo->isChecked() && chkAutofattura->isChecked())
        return avviso(QStringLiteral("Non è ammessa la contestuale indicazione di documento riepilogativo ed autofattura."),
                      chkAutofattura);
    if ((I + V).isZero())
        return avviso(QStringLiteral("Almeno uno dei due valori importo ed imposta deve essere diverso da zero."),
                      txtImporto[0]);
    // The 22% bound on the amounts rounded to the cent, halves away from zero, exactly.
    const Currency massima = I.timesRate(Currency::fromDecimalText(QStringLiteral("0.22")), 2);
    const Currency imposta2 = V.timesRate(Currency(1), 2);
    // With 100.00 the limit is 22.00, so a tax of 22.00 passes and 22.01 fails; with 10.03 it is
    // 2.2066, rounded to 2.21. Negative amounts turn the comparison round: for -100.00 the limit
    // is -22.00 and -22.01 fails. A zero taxable amount meets neither condition, so a row with tax
    // alone is not bounded.
    if ((I > Currency() && massima < imposta2) || (I < Currency() && massima > imposta2))
        return avviso(QStringLiteral("L'imposta non può essere maggiore del 22% dell'importo."), txtImporto[1]);
    if (chkAutofattura->isChecked() && chkReverseCharge->isChecked())
        return avviso(QStringLiteral("Non è ammessa la contestuale indicazione di autofattura e reverse charge."),
                      chkAutofattura);
    if (chkIVANonEsposta->isChecked() && !V.isZero())
        return avviso(QStringLiteral("Nel caso di IVA non esposta l'imposta deve essere zero."), txtImporto[1]);
    // The same "F" or "C" that Ok stores, so the code is looked up in the archive the saved row
    // will refer to.
    const QString cliFor = cmbControparte->currentIndex() == 1 ? QStringLiteral("F") : QStringLiteral("C");
    if (!txtCliFor->text().trimmed().isEmpty() &&
        !m_cliFor->ExistClienteFornitore(Variant(cliFor), Variant(txtCliFor->text())))
        return avviso(QStringLiteral("Cliente/Fornitore inesistente."), txtCliFor);
    // Entry 0 is "Non definito", the state the list starts in, so ticking the black-list box
    // obliges the user to choose a kind.
    if (chkBlackList->isChecked() && cmbTipoOperazioneBlackList->currentIndex() == 0)
        return avviso(QStringLiteral("Indicare il tipo di operazione con paese a fiscalità privilegiata (black list)."),
                      cmbTipoOperazioneBlackList);
    // isHidden reports whether the label itself was hidden, whereas isVisible would also be false
    // while the dialog is not on screen and let an invalid row through.
    if (!lblNonValido->isHidden())
        return avviso(QStringLiteral("Configurazione riga non valida, verificare la configurazione della riga."), nullptr);
    // With the ordinary type selected, a black-list row is refused even when its quadro is valid.
    if (cmbTipo->currentIndex() == 0 && chkBlackList->isChecked())
        return avviso(QStringLiteral("Configurazione riga non valida, le operazioni relative ai paesi Black List devono "
                                     "essere indicate in una comunicazione separata."),
                      nullptr);
    return true;
}

void frmSpesometroDettagli::Ok()
{
    // A failed check leaves the dialog open and every result field as it was; the fields are
    // filled only from values that passed.
    if (!Verifica_campi_obbligatori()) return;
    ID = mcr::ConvertiInLong(Variant(txtRigo->text()));
    tipo = qint16(cmbTipo->currentIndex());
    FlagBlackList = flag(chkBlackList);
    FlagSanMarino = flag(chkSanMarino);
    // The kind keeps its entry while hidden, so it can be other than zero with FlagBlackList at 0;
    // read the two together.
    IndTipoOperazBlackList = qint16(cmbTipoOperazioneBlackList->currentIndex());
    IndSoggettoSpesometro = qint16(cmbTipoSoggetto->currentIndex());
    AreaNazione = qint16(cmbArea->currentIndex());
    IndicatoreCliFor = cmbControparte->currentIndex() == 1 ? QStringLiteral("F") : QStringLiteral("C");
    CodiceCliFor = txtCliFor->text();
    RagioneSociale = txtRagSociale->text();
    Imponibile = mcr::ConvertiInCurrency(Variant(txtImporto[0]->Text()));
    imposta = mcr::ConvertiInCurrency(Variant(txtImporto[1]->Text()));
    // Dates are handed over as the text of the boxes, already checked to be dates, and not as date
    // values.
    dataDocumento = txtDataDoc->Text();
    dataRegistrazione = txtDataReg->Text();
    SerieDocumento = txtSerieDoc->text();
    numeroDocumento = txtNumeroDoc->text();
    FlagNotaVariazione = flag(chkNotaVariazione);
    FlagDocRiepilogativo = flag(chkDocRiepilogativo);
    FlagIVANonEsposta = flag(chkIVANonEsposta);
    IndTipoNoleggio = qint16(cmbNoleggio->currentIndex());
    FlagAutofattura = flag(chkAutofattura);
    FlagReverseCharge = flag(chkReverseCharge);
    FlagOperazTurismo = flag(chkTurismo);
    premutoOk = -1;
    // Set before accept, which ends the dialog, so that the flag is in place by the time closing
    // is handled.
    chiusuraSenzaValidazione = true;
    accept();
}

void frmSpesometroDettagli::Esci()
{
    // Marks the edit as abandoned before closing. The other result fields are not reset, so
    // premutoOk has to be checked before they are used.
    premutoOk = 0;
    close();
}

} // namespace ravo::client
