/*
 * Shows, edits and saves one row of the accounting history, found by its progressive identifier.
 * The constructor builds the boxes and ties checks to them; the key, load and save steps are
 * methods left for the base class FormAnagrafica to call. Fields depend on one another: the
 * subaccount decides whether a customer or supplier code applies, the causal whether the protocol
 * is open, the currency the rate and the decimals. A disabled txtProgressivo marks data entry, an
 * enabled one key entry. The amount, rate and currency texts are remembered after each load, so
 * the account amount is recomputed only when one of them changes.
 */
#include "client/maintenance/frmStoricoPrimaNota.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "fields/BarraRecord.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "maintenance/clsStoricoPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// The text of a date box with nothing in it. Salva_Record compares txtDataReg with it to learn
// whether a registration date was given, so it must stay equal to what the empty box returns.
const QString kDataVuota = QStringLiteral("__/__/____");
// A value that FormattaData turns into null is shown as the empty mask, not as an empty string.
QString testoData(const Variant& v) {
    const Variant d = mcr::FormattaData(v);
    return d.isNull() ? kDataVuota : vb::AsText(d);
}
} // namespace

// The order matters: the data objects get their connection before Carica_Parametri reads through
// one of them, and the boxes exist before Inizializza and collegaCampi receive their pointers.
// DatiModificati is cleared last, so that the initial filling does not count as a change by the
// user.
frmStoricoPrimaNota::frmStoricoPrimaNota(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmStoricoPrimaNota"), QStringLiteral("Storico di prima nota"), parent) {
    const db::ConnectionPtr cn = Connessione();
    objStoricoPrimaNota = std::make_unique<clsStoricoPrimaNota>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objPianoConti = std::make_unique<clsPianoConti>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    objValute = std::make_unique<clsValute>();
    objParametriAzienda = std::make_unique<clsParametriAzienda>();
    objProgAzienda = std::make_unique<clsProgAzienda>();
    // One connection for all seven objects, so lookups and writes of this window go through the
    // same session.
    objStoricoPrimaNota->cn = objCausaliContabili->cn = objPianoConti->cn = objClientiFornitori->cn = objValute->cn =
        objParametriAzienda->cn = objProgAzienda->cn = cn;
    domandaChiusura = QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi salvare?");
    titoloChiusuraSemplice = true;
    f4ConModificatori = false;
    adattaLarghezza = true;
    adattaAltezza = true;
    creaControlli();
    Inizializza(txtProgressivo, txtCodCausale, lblCod,
                QStringLiteral(" Introdurre l'identificatore progressivo della registrazione."),
                QStringLiteral("Indicare il codice della causale - F4 per lista"));
    collegaCampi();
    if (!Carica_Parametri()) {
        // Without the company's parameters the window does not open.
        QTimer::singleShot(0, this, [this] { mfc::ScaricaForm(this); });
        return;
    }
    Init_Controlli();
    Azzera_Campi();
    DatiModificati = false;
}

frmStoricoPrimaNota::~frmStoricoPrimaNota() = default;

// Positions and sizes are in twips, relative to the frame that holds the control. The frames and
// boxes are Qt children, so the raw pointers kept in the members are not deleted by hand.
void frmStoricoPrimaNota::creaControlli() {
    QWidget* s = superficie();
    fraChiave = dsp::Riquadro(QStringLiteral("fraChiave"), QString(), s, 120, 60, 9300, 2640);
    lblCod = dsp::Etichetta(QStringLiteral("lblCod"), QStringLiteral("Progressivo"), fraChiave, 120, 240);
    txtProgressivo = CampoTesto(QStringLiteral("txtProgressivo"), fraChiave, 10, 1560, 240, 1300);
    dsp::Etichetta(QStringLiteral("lblUltimoProgressivo"), QStringLiteral("Ultimo progressivo"), fraChiave, 4800, 240);
    txtUltimoProgressivo = CampoTesto(QStringLiteral("txtUltimoProgressivo"), fraChiave, 0, 6600, 240, 1300);
    lblDes = dsp::Etichetta(QStringLiteral("lblDes"), QStringLiteral("Causale"), fraChiave, 120, 660);
    dsp::Collegamento(lblDes);
    txtCodCausale = CampoTesto(QStringLiteral("txtCodCausale"), fraChiave, 2, 1560, 660, 500);
    txtDesCausale = CampoTesto(QStringLiteral("txtDesCausale"), fraChiave, 30, 2100, 660, 4000);
    dsp::Etichetta(QStringLiteral("lblNumeroReg"), QStringLiteral("Numero regist."), fraChiave, 120, 1080);
    txtNumeroReg = CampoTesto(QStringLiteral("txtNumeroReg"), fraChiave, 5, 1560, 1080, 900);
    dsp::Etichetta(QStringLiteral("lblDataReg"), QStringLiteral("Data registr."), fraChiave, 4800, 1080);
    txtDataReg = new TextBoxDate(fraChiave);
    txtDataReg->setObjectName(QStringLiteral("txtDataReg"));
    dsp::Posiziona(txtDataReg, 6600, 1080, 1500);
    lblSottoconto = dsp::Etichetta(QStringLiteral("lblSottoconto"), QStringLiteral("Sottoconto"), fraChiave, 120, 1500);
    dsp::Collegamento(lblSottoconto);
    txtSottoconto = CampoTesto(QStringLiteral("txtSottoconto"), fraChiave, 7, 1560, 1500, 1000);
    txtDesSottoconto = CampoTesto(QStringLiteral("txtDesSottoconto"), fraChiave, 0, 2600, 1500, 5500);
    lblCod2 = dsp::Etichetta(QStringLiteral("lblCod2"), QStringLiteral("Cliente"), fraChiave, 120, 1920);
    dsp::Collegamento(lblCod2);
    txtCliFor = CampoTesto(QStringLiteral("txtCliFor"), fraChiave, 6, 1560, 1920, 900);
    txtRagSociale = CampoTesto(QStringLiteral("txtRagSociale"), fraChiave, 0, 2500, 1920, 5600);
    dsp::Etichetta(QStringLiteral("lblDataComp"), QStringLiteral("Data competenza"), fraChiave, 120, 2280 + 60);
    txtDataComp = new TextBoxDate(fraChiave);
    txtDataComp->setObjectName(QStringLiteral("txtDataComp"));
    dsp::Posiziona(txtDataComp, 1560, 2280 + 60, 1500);
    // The frame was created 2640 high, but its last row starts at 2280 + 60 = 2340 and needs more
    // room. With 2820 it ends at 60 + 2820 = 2880, still above FrameSede, which starts at 3000.
    fraChiave->setFixedHeight(mrc::TwipInPixel(2820));

    FrameSede = dsp::Riquadro(QStringLiteral("FrameSede"), QString(), s, 120, 3000, 9300, 2400);
    dsp::Etichetta(QStringLiteral("lblNumeroDoc"), QStringLiteral("Num. doc."), FrameSede, 120, 240);
    txtNumeroDoc = CampoTesto(QStringLiteral("txtNumeroDoc"), FrameSede, 6, 1560, 240, 900);
    dsp::Etichetta(QStringLiteral("lblSerieDoc"), QStringLiteral("/"), FrameSede, 2520, 240);
    txtSerieDoc = CampoTesto(QStringLiteral("txtSerieDoc"), FrameSede, 6, 2700, 240, 900);
    dsp::Etichetta(QStringLiteral("lblDataDoc"), QStringLiteral("Data doc."), FrameSede, 4800, 240);
    txtDataDoc = new TextBoxDate(FrameSede);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));
    dsp::Posiziona(txtDataDoc, 6600, 240, 1500);
    dsp::Etichetta(QStringLiteral("lblProtocollo"), QStringLiteral("Prot."), FrameSede, 120, 660);
    txtProtocollo = CampoTesto(QStringLiteral("txtProtocollo"), FrameSede, 6, 1560, 660, 900);
    lblValuta = dsp::Etichetta(QStringLiteral("lblValuta"), QStringLiteral("Valuta"), FrameSede, 120, 1080);
    dsp::Collegamento(lblValuta);
    txtCodValuta = CampoTesto(QStringLiteral("txtCodValuta"), FrameSede, 2, 1560, 1080, 500);
    txtDesValuta = CampoTesto(QStringLiteral("txtDesValuta"), FrameSede, 40, 2100, 1080, 2600);
    txtSimValuta = CampoTesto(QStringLiteral("txtSimValuta"), FrameSede, 30, 4740, 1080, 700);
    dsp::Etichetta(QStringLiteral("lblCambio"), QStringLiteral("Cambio"), FrameSede, 5600, 1080);
    txtCambio = new CambioBox(FrameSede);
    txtCambio->setObjectName(QStringLiteral("txtCambio"));
    dsp::Posiziona(txtCambio, 6600, 1080, 1500);
    dsp::Etichetta(QStringLiteral("lblImporto(0)"), QStringLiteral("Importo in Val."), FrameSede, 120, 1500);
    cmbDareAvere = dsp::Lista(QStringLiteral("cmbDareAvere"), FrameSede, 1560, 1500, 1000);
    // Index 0 is the amount in the row's currency, index 1 the amount in the account currency;
    // loading, recomputing and saving rely on this order.
    for (int i = 0; i < 2; ++i) {
        txtImporto[size_t(i)] = new ValutaBox(FrameSede);
        txtImporto[size_t(i)]->setObjectName(QStringLiteral("txtImporto(%1)").arg(i));
    }
    dsp::Posiziona(txtImporto[0], 2640, 1500, 1800);
    dsp::Etichetta(QStringLiteral("lblImporto(1)"), QStringLiteral("Imp. in valuta"), FrameSede, 4800, 1500);
    dsp::Posiziona(txtImporto[1], 6600, 1500, 1800);
    dsp::Etichetta(QStringLiteral("lblDescrizione"), QStringLiteral("Desc. supplem."), FrameSede, 120, 1920);
    txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), FrameSede, 20, 1560, 1920, 3000);
    DimensioneSuperficie(9540, 5520);

    // These boxes only show what a lookup found. Without a focus policy neither the Tab key nor a
    // click enters them, so they are also left out of the tab order below.
    for (QLineEdit* d : {txtUltimoProgressivo, txtDesCausale, txtDesSottoconto, txtRagSociale, txtDesValuta, txtSimValuta}) {
        d->setReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
    }
    // Tab follows this list and not the order of creation: the document series comes before the
    // number here, although its box is created after it.
    QWidget* ordine[] = {txtProgressivo, txtCodCausale, txtNumeroReg, txtDataReg, txtSottoconto, txtCliFor,
                         txtDataComp,    txtSerieDoc,   txtNumeroDoc, txtDataDoc, txtProtocollo, txtCodValuta,
                         txtCambio,      cmbDareAvere,  txtImporto[0], txtImporto[1], txtDescrizione};
    // setTabOrder links two widgets at a time, so the pairs must be chained in sequence, first to
    // second, then second to third.
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
}

void frmStoricoPrimaNota::collegaCampi() {
    FormEvents* ev = eventi();
    ev->onKeyPress(txtProgressivo, [this](int& k) { mfc::KeyPressSoloCifre(txtProgressivo, k); });

    // The causal: the base's description field (entering it loads the row).
    ImpostaCampoCodice(
        txtCodCausale,
        [](const QString& t) { return ListeF4().F4_CausaliContabili(Variant(t), Variant(qint16(1))); },
        [this](bool& Cancel) { validaCausale(Cancel); }, {false, true, nullptr});
    // Letters are a causal's code here, not a search: the check runs on any text.
    ev->onValidate(txtCodCausale, [this](bool& Cancel) {
        // While a code is being chosen from an F4 list the text in the box is about to be
        // replaced, so it is not checked yet.
        if (mfc::RicercaF4InCorso) return;
        validaCausale(Cancel);
    });
    ev->onClick(lblDes, [this] {
        // A click on the label opens the list only if the box is open, otherwise a choice could
        // change a field that is closed to the user. The other linked labels follow the same rule.
        if (txtCodCausale->isEnabled()) EseguiF4(txtCodCausale);
    });
    // textEdited comes from typing only, not from setText, so loading or clearing a row does not
    // mark the data as modified.
    connect(txtCodCausale, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });

    CampoDati(txtNumeroReg, QStringLiteral(" Numero di registrazione."));
    ev->onKeyPress(txtNumeroReg, [this](int& k) { mfc::KeyPressSoloCifre(txtNumeroReg, k); });
    // Leaving the box rewrites the number in its standard form and never holds the focus back.
    ev->onValidate(txtNumeroReg, [this](bool& Cancel) {
        Cancel = false;
        txtNumeroReg->setText(mcr::FormattaNumeroRegistrazione(Variant(txtNumeroReg->text())));
    });

    const struct {
        TextBoxDate* campo;
        const char* hint;
    } date[] = {{txtDataReg, " Data della registrazione"},
                {txtDataComp, " Data di competenza contabile."},
                {txtDataDoc, " Data del documento."}};
    for (const auto& d : date) {
        // The handlers run long after this loop and its local table are gone, so the box pointer
        // and the hint are copied and captured by value.
        TextBoxDate* campo = d.campo;
        const QString hint = QString::fromUtf8(d.hint);
        ev->onGotFocus(campo, [this, campo, hint] {
            mrc::EvidenziaCampo(campo);
            MsgBar(hint);
        });
        ev->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
        ev->onValidate(campo, [campo](bool& Cancel) { mfc::ValidateData(campo, Cancel); });
        // The signal belongs to the line edit inside the date box, hence txtData().
        connect(campo->txtData(), &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
    }

    const auto listaConti = [](const QString& t) -> Variant {
        Variant codice(t);
        const Variant v = ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
        // An empty answer is passed on as it is, so that it stays distinct from a chosen code. A
        // chosen code goes through RimuoviPunti, because the box and the group comparison work on
        // the code without points.
        return v.isEmpty() ? v : Variant(mcr::RimuoviPunti(vb::AsText(v)));
    };
    ImpostaCampoCodice(txtSottoconto, listaConti, [this](bool& Cancel) { validaSottoconto(Cancel); });
    CampoDati(txtSottoconto,
              QStringLiteral(" Introdurre codice o descrizione conto per visualizzazione situazione contabile (F4 = Lista)"));
    ev->onClick(lblSottoconto, [this] {
        if (txtSottoconto->isEnabled()) EseguiF4(txtSottoconto);
    });
    // textChanged, unlike textEdited, also follows setText and clear, so the customer or supplier
    // field keeps step with the subaccount when a row is loaded, emptied or filled from the list.
    connect(txtSottoconto, &QLineEdit::textChanged, this, [this] { aggiornaCliFor(); });

    ImpostaCampoCodice(
        txtCliFor,
        [this](const QString& t) {
            // The first letter of the caption is data: "Cliente" gives C and "Fornitore" gives F.
            // A new wording of the label must keep these initials, and validaCliFor depends on
            // them too.
            return ListeF4().F4_ClientiFornitori(Variant(lblCod2->text().left(1)), Variant(t),
                                                 Variant(txtSottoconto->text()), Variant(qint16(1)));
        },
        [this](bool& Cancel) { validaCliFor(Cancel); });
    CampoDati(txtCliFor, QStringLiteral("Indicare codice cliente/fornitore - F4 per lista"));
    ev->onClick(lblCod2, [this] {
        if (txtCliFor->isEnabled()) EseguiF4(txtCliFor);
    });

    CampoDati(txtSerieDoc, QStringLiteral(" Serie del documento."));
    ev->onValidate(txtSerieDoc, [this](bool& Cancel) {
        Cancel = false;
        if (!txtSerieDoc->text().isEmpty()) txtSerieDoc->setText(txtSerieDoc->text().toUpper());
    });
    CampoDati(txtNumeroDoc, QStringLiteral(" Numero del documento."));
    ev->onKeyPress(txtNumeroDoc, [this](int& k) { mfc::KeyPressSoloCifre(txtNumeroDoc, k); });
    CampoDati(txtProtocollo, QString());
    ev->onKeyPress(txtProtocollo, [this](int& k) { mfc::KeyPressSoloCifre(txtProtocollo, k); });

    ImpostaCampoCodice(
        txtCodValuta, [](const QString& t) { return ListeF4().F4_Valute(Variant(t), Variant(qint16(1))); },
        [this](bool& Cancel) { validaValuta(Cancel); });
    CampoDati(txtCodValuta,
              QStringLiteral(" Valuta di inserimento della registrazione (F4 = Lista) (F3 = Esegue programma)."));
    ev->onGotFocus(txtCodValuta, [this] {
        // Stores the code present on entering; validaValuta compares with it through
        // ValoreInvariato to tell a real change of currency from a mere passage through the box.
        mfc::GotFocusMemorizzaValore(txtCodValuta);
        MsgBar(QStringLiteral(" Valuta di inserimento della registrazione (F4 = Lista) (F3 = Esegue programma)."));
    });
    ev->onClick(lblValuta, [this] {
        if (txtCodValuta->isEnabled()) EseguiF4(txtCodValuta);
    });

    ev->onGotFocus(txtCambio, [this] {
        mrc::EvidenziaCampo(txtCambio);
        MsgBar(QStringLiteral(" Cambio della valuta della registrazione."));
    });
    ev->onLostFocus(txtCambio, [this] { mrc::RipristinaCampo(txtCambio); });
    // The rate is not refused here, whatever it is; leaving the box only brings the account amount
    // up to date.
    ev->onValidate(txtCambio, [this](bool& Cancel) {
        Cancel = false;
        ricalcolaSeCambiati();
    });
    CampoDati(cmbDareAvere, QString(), false);
    // Both boxes run the same check, but ricalcolaSeCambiati does not look at the second one. An
    // account amount typed by hand therefore stays until the first amount, the rate or the
    // currency changes.
    for (ValutaBox* box : txtImporto) {
        ev->onGotFocus(box, [this] { MsgBar(QStringLiteral("Indicare l'importo del movimento.")); });
        ev->onValidate(box, [this](bool& Cancel) {
            Cancel = false;
            ricalcolaSeCambiati();
        });
    }
    // Amounts and the rate: a change made while the box holds the focus is the user's.
    for (CampoImporto* box : std::initializer_list<CampoImporto*>{txtCambio, txtImporto[0], txtImporto[1]})
        connect(box, &CampoComposto::Change, this, [this, box] {
            if (box->txtValuta()->hasFocus()) DatiModificati = true;
        });
    CampoDati(txtDescrizione, QString());
}

// ---- Parameters and set-up ----

bool frmStoricoPrimaNota::Carica_Parametri() {
    ParametriPrimaNota p;
    const bool trovati = objParametriAzienda->GetParametriPrimaNota(p);
    // The groups are trimmed because GetIndClienteFornitoreFast compares them for equality with
    // exactly the first four characters of the subaccount; a padded group would never match. They
    // are copied before the result is tested, so the arrays are filled on both paths.
    for (size_t i = 0; i < 5; ++i) {
        m_gruppiClienti[i] = vb::AsText(p.GruppiContiClienti[i]).trimmed();
        m_gruppiFornitori[i] = vb::AsText(p.GruppiContiFornitori[i]).trimmed();
    }
    if (trovati) return true;
    Beep();
    MsgBox(QStringLiteral("Mancano i dati nell'archivio Parametri azienda."), vbExclamation, windowTitle());
    return false;
}

void frmStoricoPrimaNota::Init_Controlli() {
    cmbDareAvere->clear();
    // The position carries the meaning: 0 is Dare and is saved as D, 1 is Avere and is saved as A.
    // CaricaRecord and Salva_Record both depend on this order.
    cmbDareAvere->addItems({QStringLiteral("Dare"), QStringLiteral("Avere")});
    cmbDareAvere->setCurrentIndex(0);
    txtUltimoProgressivo->setText(QString::number(objStoricoPrimaNota->GetMaxIDProgressivoStoricoContabile()));
}

// Answers from the groups read by Carica_Parametri, without a query. For subaccount 1101005 the
// group is 1101: C if it is among the customer groups, otherwise F if it is among the supplier
// groups, otherwise an empty string. Customers are tried first, so a group listed in both counts
// as C. Unused, empty groups are skipped.
QString frmStoricoPrimaNota::GetIndClienteFornitoreFast(const QString& sottoconto) const {
    if (sottoconto.trimmed().isEmpty()) return {};
    const QString gruppo = sottoconto.left(4);
    for (const QString& g : m_gruppiClienti)
        if (!g.isEmpty() && g == gruppo) return QStringLiteral("C");
    for (const QString& g : m_gruppiFornitori)
        if (!g.isEmpty() && g == gruppo) return QStringLiteral("F");
    return {};
}

// ---- Key ----

void frmStoricoPrimaNota::txtCodCausale_GotFocus() {
    // As the focus entering the causal box: the key is checked and the row loaded.
    if (txtCodCausale->hasFocus()) eventi()->RunGotFocus(txtCodCausale);
    else eventi()->FocusDaCodice(txtCodCausale);
}

// An empty key is not reported as missing, because PreparaChiave puts the next identifier in its
// place.
bool frmStoricoPrimaNota::ChiaveVuota() const { return false; }

// Reduces the text to a whole number without refusing it: "00012" becomes "12". A text worth zero
// becomes "0", which PreparaChiave then treats as no identifier.
void frmStoricoPrimaNota::ValidaChiave(bool& Cancel) {
    Cancel = false;
    txtProgressivo->setText(QString::number(qint64(mcr::ConvertiInDouble(Variant(txtProgressivo->text())))));
}

// With 340 as the highest stored identifier, an empty or zero key becomes 341, while a typed 12
// stays 12. The number is only a proposal and is not reserved: another workstation can take it
// before the save, which is the case EsisteCodice deals with.
void frmStoricoPrimaNota::PreparaChiave() {
    const double id = mcr::ConvertiInDouble(Variant(txtProgressivo->text()));
    // No identifier: the next one is proposed.
    if (id <= 0) txtProgressivo->setText(QString::number(objStoricoPrimaNota->GetMaxIDProgressivoStoricoContabile() + 1));
    else txtProgressivo->setText(QString::number(qint64(id)));
}

bool frmStoricoPrimaNota::ChiaveAccettata() {
    // Compared as a double, before any narrowing: Salva_Record later passes the identifier on as a
    // qint32.
    if (mcr::ConvertiInDouble(Variant(txtProgressivo->text())) <= kMassimoProgressivo) return true;
    Beep();
    MsgBox(QStringLiteral("Valore non consentito."), vbExclamation, windowTitle());
    return false;
}

// This question has a side effect: when it answers true, txtProgressivo already holds another
// number and no longer matches the codice passed in.
bool frmStoricoPrimaNota::EsisteCodice(const QString& codice) {
    if (!objStoricoPrimaNota->ExistRegistrazione(Variant(codice))) return false;
    // Taken meanwhile: the next free one is proposed for the next save.
    txtProgressivo->setText(QString::number(objStoricoPrimaNota->GetMaxIDProgressivoStoricoContabile() + 1));
    return true;
}

bool frmStoricoPrimaNota::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*objStoricoPrimaNota, codice, successivo);
}

void frmStoricoPrimaNota::CancellaRecord(const QString& codice) { objStoricoPrimaNota->CancellaRecord(Variant(codice)); }

// ---- Load ----

bool frmStoricoPrimaNota::CaricaRecord(const QString& codice) {
    db::Recordset T;
    const bool trovato = objStoricoPrimaNota->LocalizzaRecord(T, Variant(codice), clientID(), hWnd());
    if (!trovato) {
        // With no stored row there is nothing to delete. The return comes before any box is
        // touched, so what they hold is left as it was.
        Strumento(QStringLiteral("mnuCancella"))->setEnabled(false);
        return false;
    }
    // A null column is read as an empty string, so the boxes can be filled without testing each
    // one.
    const auto testo = [&T](const char* col) {
        return vb::AsText(mcr::GetValoreCampo(T.Fields(QLatin1String(col)), Variant(QString())));
    };
    const auto data = [&T](const char* col) { return testoData(T.Fields(QLatin1String(col)).Value()); };
    txtCodCausale->setText(testo("CausaleContabile"));
    const QString numero = testo("NumeroRegistrazione");
    // A missing number is left blank and not passed to the formatter.
    txtNumeroReg->setText(numero.isEmpty() ? QString() : mcr::FormattaNumeroRegistrazione(Variant(numero)));
    txtDataReg->SetText(data("DataRegistrazione"));
    txtSottoconto->setText(testo("SottocontoMovimento"));
    const QString cliFor = testo("CodClienteFornitore");
    txtCliFor->setText(cliFor.isEmpty() ? QString() : mcr::FormattaCodiceAnagrafico(Variant(cliFor)));
    txtDataComp->SetText(data("DataCompetenza"));
    txtSerieDoc->setText(testo("SerieDocumento"));
    const double numeroDoc = mcr::ConvertiInDouble(T.Fields(QStringLiteral("NumeroDocumento")).Value());
    // Zero stands for no number and is shown as a blank box; the protocol below is treated alike.
    txtNumeroDoc->setText(numeroDoc == 0 ? QString() : QString::number(qint64(numeroDoc)));
    const double protocollo = mcr::ConvertiInDouble(T.Fields(QStringLiteral("NumeroProtocollo")).Value());
    txtProtocollo->setText(protocollo == 0 ? QString() : QString::number(qint64(protocollo)));
    txtCodValuta->setText(testo("CodiceValuta"));
    txtDescrizione->setText(testo("DescrizioneSuppleme"));

    // The currency's description, symbol and decimals; the row's own rate.
    Variant descrizione, simbolo, cambio, decimali;
    const QString valuta = txtCodValuta->text();
    int decimaliRiga = mrc::Decimali_importi;
    // The lookup takes the registration date, so txtDataReg must already be filled. The rate it
    // returns is not used on loading, since the row keeps the one it was saved with.
    if (!valuta.isEmpty() &&
        objValute->GetParametriValuta(Variant(valuta), Variant(txtDataReg->Text()), descrizione, simbolo, cambio, decimali)) {
        txtDesValuta->setText(vb::AsText(descrizione));
        txtSimValuta->setText(vb::AsText(simbolo));
        decimaliRiga = int(mcr::ConvertiInLong(decimali));
        mfc::AbilitaControllo(txtCambio);
    } else {
        txtDesValuta->clear();
        txtSimValuta->clear();
        // The rate is closed only when the row has no currency. A code that the lookup does not
        // find loses its description and symbol, but the state of the rate box is not touched.
        if (valuta.isEmpty()) mfc::DisabilitaControllo(txtCambio);
    }
    // Set before the amounts are written, so that the boxes already have the right precision when
    // the texts arrive.
    decimaliImporti(decimaliRiga);
    double rata = mcr::ConvertiInDouble(T.Fields(QStringLiteral("Cambio")).Value());
    // The account amount is obtained by dividing by the rate, so a missing or zero rate is
    // replaced by the neutral 1: 100 / 1 is still 100.
    if (T.Fields(QStringLiteral("Cambio")).Value().isNull() || rata == 0) rata = 1;
    txtCambio->SetText(mcr::FormattaCambio(Variant(rata)));
    // Only A selects Avere; any other content, a null included, falls back to Dare.
    cmbDareAvere->setCurrentIndex(testo("DareAvere") == QLatin1String("A") ? 1 : 0);
    // The amount in the line's currency, then in the account currency.
    txtImporto[0]->SetText(mcr::FormattaImporto(T.Fields(QStringLiteral("ImportoValuta")).Value(),
                                                valuta.isEmpty() ? Variant() : Variant(valuta)));
    // The box may show fewer decimals than are stored, so the full value is kept beside it. With
    // two decimals, a stored 12.3456 is shown rounded, and an untouched box still saves 12.3456.
    m_importoMovimento = mcr::ConvertiInCurrency(T.Fields(QStringLiteral("ImportoMovimento")).Value());
    txtImporto[1]->SetText(mcr::FormattaImporto(Variant(m_importoMovimento)));
    // Must follow the filling of amounts, rate and currency: remembered earlier, the old texts
    // would differ from the new ones and merely passing through a box would recompute the stored
    // amount.
    ricordaImporti();

    // The checks are run here for the descriptions they fill in. Their Cancel is ignored, so a row
    // with a code that is no longer valid is still loaded. aggiornaCliFor comes before
    // validaCliFor, which reads the letter from the caption it sets.
    bool Cancel = false;
    validaCausale(Cancel);
    aggiornaCliFor();
    validaSottoconto(Cancel);
    validaCliFor(Cancel);
    return true;
}

// Takes the texts as the boxes give them back, not the values written into them, because the later
// comparisons are also made on the boxes' texts.
void frmStoricoPrimaNota::ricordaImporti() {
    m_testoImportoMovimento = txtImporto[1]->Text();
    m_importoCaricato = txtImporto[0]->Text();
    m_cambioCaricato = txtCambio->Text();
    m_valutaCaricata = txtCodValuta->text();
}

// ---- Field checks ----

void frmStoricoPrimaNota::validaCausale(bool& Cancel) {
    Cancel = false;
    txtCodCausale->setText(txtCodCausale->text().toUpper());
    ControlloCampo c(txtCodCausale);
    const QString codice = txtCodCausale->text().trimmed();
    // An empty code is accepted here and only clears the description; that the causal is required
    // is checked at saving. For any other code the lookup can refuse it through Cancel.
    txtDesCausale->setText(codice.isEmpty() ? QString()
                                            : vb::AsText(objCausaliContabili->GetDescrizioneCausale(Variant(codice), &Cancel, &c)));
    aggiornaProtocollo();
}

void frmStoricoPrimaNota::aggiornaProtocollo() {
    // The protocol belongs to the purchases register; otherwise it is kept but closed.
    const QString codice = txtCodCausale->text().trimmed();
    // The key test comes first, so during key entry the protocol stays closed and the causal's
    // register is not queried.
    if (!txtProgressivo->isEnabled() && !codice.isEmpty() &&
        objCausaliContabili->GetTipoRegistroIvaCausaleContabile(Variant(codice)) == QLatin1String("2"))
        mfc::AbilitaControllo(txtProtocollo);
    else
        mfc::DisabilitaControllo(txtProtocollo);
}

void frmStoricoPrimaNota::DescrizioneAttivata() {
    // Data entry restores every field as it was at load: the two that depend on
    // other fields take their state again.
    aggiornaCliFor();
    // Run again because the base's reopening of the fields knows nothing of the causal; the same
    // goes for the rate, which without a currency must stay closed.
    aggiornaProtocollo();
    if (txtCodValuta->text().trimmed().isEmpty()) mfc::DisabilitaControllo(txtCambio);
}

// An empty subaccount is valid and leaves with Cancel false; otherwise the lookup gives the
// description and may set Cancel.
void frmStoricoPrimaNota::validaSottoconto(bool& Cancel) {
    Cancel = false;
    if (txtSottoconto->text().trimmed().isEmpty()) {
        txtDesSottoconto->clear();
        return;
    }
    ControlloCampo c(txtSottoconto);
    txtDesSottoconto->setText(objPianoConti->GetDescrizioneSottoconto(Variant(txtSottoconto->text()), &Cancel, &c));
}

// Decides from the subaccount whether the row concerns a customer, a supplier or neither. The
// caption it writes is read back by the F4 list and by validaCliFor, so it must run before them
// whenever the subaccount has changed.
void frmStoricoPrimaNota::aggiornaCliFor() {
    const QString ind = vb::AsText(objParametriAzienda->GetIndClienteFornitore(Variant(txtSottoconto->text())));
    if (ind == QLatin1String("C") || ind == QLatin1String("F")) {
        lblCod2->setText(ind == QLatin1String("C") ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
        lblCod2->setVisible(true);
        // Editable in data entry only (key entry keeps every data field closed).
        if (!txtProgressivo->isEnabled()) mfc::AbilitaControllo(txtCliFor);
    } else {
        lblCod2->setVisible(false);
        // Emptied as well as hidden, so that no C or F from the previous subaccount can still be
        // read from it.
        lblCod2->clear();
        mfc::DisabilitaControllo(txtCliFor, true);
        txtRagSociale->clear();
    }
}

void frmStoricoPrimaNota::validaCliFor(bool& Cancel) {
    Cancel = false;
    // Formatted before the empty test, so the test and the lookup both see the code in the form in
    // which it will be saved.
    txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
    if (txtCliFor->text().isEmpty()) {
        txtRagSociale->clear();
        return;
    }
    ControlloCampo c(txtCliFor);
    txtRagSociale->setText(vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(
        Variant(lblCod2->text().left(1)), Variant(txtCliFor->text()), Variant(txtSottoconto->text()), &Cancel, &c)));
}

// Only the first box follows the currency: the loop sets both, then the second goes back to the
// account's decimals. With a currency of 0 decimals and an account of 2, the boxes end with 0 and
// 2.
void frmStoricoPrimaNota::decimaliImporti(int decimali) {
    for (ValutaBox* box : txtImporto) box->SetDecimali(decimali);
    txtImporto[1]->SetDecimali(mrc::Decimali_importi);
}

// The state for a row without currency: rate 1, closed, and account decimals. It does not
// recompute the amount; validaValuta does so after it, while Azzera_Campi remembers the emptied
// texts.
void frmStoricoPrimaNota::valutaVuota() {
    txtDesValuta->clear();
    txtSimValuta->clear();
    txtCambio->SetText(mcr::FormattaCambio(Variant(1.0)));
    mfc::DisabilitaControllo(txtCambio);
    decimaliImporti(mrc::Decimali_importi);
}

void frmStoricoPrimaNota::validaValuta(bool& Cancel) {
    Cancel = false;
    if (txtCodValuta->text().trimmed().isEmpty()) {
        txtCodValuta->clear();
        valutaVuota();
        ricalcolaSeCambiati();
        return;
    }
    // The code is brought to two digits before the lookup, so 5 is searched and saved as 05.
    txtCodValuta->setText(QStringLiteral("%1").arg(mcr::ConvertiInLong(Variant(txtCodValuta->text())), 2, 10, QLatin1Char('0')));
    Variant descrizione, simbolo, cambio, decimali;
    // The lookup comes before the test for an unchanged code, so a currency missing from the
    // archive is refused even if the user did not touch it. The rate returned is asked for at the
    // registration date.
    if (!objValute->GetParametriValuta(Variant(txtCodValuta->text()), Variant(txtDataReg->Text()), descrizione, simbolo,
                                       cambio, decimali)) {
        Beep();
        MsgBox(QStringLiteral("Codice valuta non in archivio."), vbExclamation,
               windowTitle() + QStringLiteral(" - Codice valuta"));
        mfc::AbilitaControllo(txtCodValuta);
        mrc::EvidenziaCampo(txtCodValuta);
        // The refused currency has no decimals to offer, so the first amount goes back to the
        // account's precision; Cancel then keeps the user on the code.
        decimaliImporti(mrc::Decimali_importi);
        Cancel = true;
        return;
    }
    // The same currency as on entering: the row's own rate stays.
    if (mfc::ValoreInvariato(txtCodValuta)) return;
    txtDesValuta->setText(vb::AsText(descrizione));
    txtSimValuta->setText(vb::AsText(simbolo));
    // A new currency replaces the rate in the box, including one typed by hand.
    txtCambio->SetText(mcr::FormattaCambio(cambio));
    mfc::AbilitaControllo(txtCambio);
    decimaliImporti(int(mcr::ConvertiInLong(decimali)));
    ricalcolaSeCambiati();
    // The focus goes to the rate because the one just proposed may need correcting; leaving that
    // box recomputes the amount if it was changed.
    mfc::ImpostaFocus(txtCambio);
}

void frmStoricoPrimaNota::ricalcolaSeCambiati() {
    // The comparison is between texts, as displayed. If all three are the same as at the last load
    // or recomputation, the account amount is left alone, and with it any decimals the box does
    // not show.
    if (txtImporto[0]->Text() == m_importoCaricato && txtCambio->Text() == m_cambioCaricato &&
        txtCodValuta->text() == m_valutaCaricata)
        return;
    AggiornaImportoValutaConto();
    // The new texts become the reference, so the next box left does not repeat the calculation.
    ricordaImporti();
}

// The rate is the number of currency units for one unit of account, so the amount is divided:
// 110.00 at a rate of 1.10 gives 100.00. The full result is kept in m_importoMovimento and the box
// shows it formatted.
void frmStoricoPrimaNota::AggiornaImportoValutaConto() {
    const Currency importo = mcr::ConvertiInCurrency(Variant(txtImporto[0]->Text()));
    const Currency diviso = mcr::DividiImporto(importo, mcr::ConvertiInDouble(Variant(txtCambio->Text())));
    m_importoMovimento = diviso;
    txtImporto[1]->SetText(mcr::FormattaImporto(Variant(diviso)));
    // Remembering the text tells Salva_Record that the box holds a computed amount, so it saves
    // the unrounded value.
    m_testoImportoMovimento = txtImporto[1]->Text();
}

// ---- Save ----

bool frmStoricoPrimaNota::Verifica_campi_obbligatori() {
    // The causal is the only field required here.
    return VerificaObbligatori({{txtCodCausale, QStringLiteral("Campo obbligatorio.")}});
}

bool frmStoricoPrimaNota::SalvaRecordFinestra(bool& Cancel) {
    // The ownership question comes with no transaction open; the row and the
    // company's highest identifier are then written together.
    std::vector<RigaRegistrata> verificate;
    // A new row is not in the archive yet, so there is no existing row to verify and the list
    // stays empty.
    if (!RecordNuovo())
        verificate.push_back({QStringLiteral("Storico Contabile"), QStringLiteral("[IDProgressivo] = ?"),
                              {clsStoricoPrimaNota::Chiave(Variant(txtProgressivo->text()))}});
    // The writing is passed as a function, so that SalvaRigheVerificate can run it after the
    // verification.
    return SalvaRigheVerificate(verificate, [this](bool& c) { return Salva_Record(c); }, Cancel);
}

// Builds the whole row from the boxes, then writes it and the company's last identifier. A false
// from either write is returned to the caller.
bool frmStoricoPrimaNota::Salva_Record(bool& Cancel) {
    RigaStorico r;
    r.IDProgressivo = Variant(txtProgressivo->text());
    r.SottocontoMovimento = Variant(txtSottoconto->text());
    // Derived from the subaccount being saved and not from the caption, so it does not depend on
    // what the window is showing.
    r.IndClienteFornitore = Variant(GetIndClienteFornitoreFast(txtSottoconto->text()));
    r.CodClienteFornitore = Variant(txtCliFor->text());
    r.DataCompetenza = mcr::FormattaData(Variant(txtDataComp->Text()));
    r.numeroRegistrazione = Variant(txtNumeroReg->text());
    r.DataDocumento = mcr::FormattaData(Variant(txtDataDoc->Text()));
    r.SerieDocumento = Variant(txtSerieDoc->text());
    r.NumeroDocumento = Variant(mcr::ConvertiInDouble(Variant(txtNumeroDoc->text())));
    r.CausaleContabile = Variant(txtCodCausale->text());
    r.DescrizioneSuppleme = Variant(txtDescrizione->text());
    r.DareAvere = Variant(cmbDareAvere->currentIndex() == 0 ? QStringLiteral("D") : QStringLiteral("A"));
    // The amount as stored or computed, to its four decimals, unless the box was retyped.
    r.ImportoMovimento = Variant(txtImporto[1]->Text() == m_testoImportoMovimento
                                     ? m_importoMovimento
                                     : mcr::ConvertiInCurrency(Variant(txtImporto[1]->Text())));
    r.NumeroProtocollo = Variant(mcr::ConvertiInDouble(Variant(txtProtocollo->text())));
    // Without a registration date the accrual date is saved in its place; txtDataReg itself is not
    // changed.
    r.DataRegistrazione = mcr::FormattaData(Variant(txtDataReg->Text() == kDataVuota ? txtDataComp->Text() : txtDataReg->Text()));
    r.CodiceValuta = Variant(txtCodValuta->text());
    r.Cambio = Variant(mcr::ConvertiInDouble(Variant(txtCambio->Text())));
    r.ImportoValuta = Variant(mcr::ConvertiInCurrency(Variant(txtImporto[0]->Text())));
    // The company's last identifier is updated only after the row has been accepted; a refused row
    // returns here and leaves it as it was.
    if (!objStoricoPrimaNota->SalvaRecord(r, clientID(), hWnd(), Cancel, RecordNuovo())) return false;
    return objProgAzienda->AggiornaNumeroUltimaRegStorico(qint32(mcr::ConvertiInLong(Variant(txtProgressivo->text()))),
                                                          clientID(), hWnd());
}

void frmStoricoPrimaNota::Azzera_Campi() {
    // The row saved or left is no longer the window's: entering the causal box with the
    // key empty proposes a new identifier, never the row just shown.
    txtProgressivo->clear();
    // Clearing a subaccount that was not empty already fires aggiornaCliFor through textChanged.
    // The explicit call further down covers the box that was empty before, for which Qt sends no
    // signal.
    for (QLineEdit* e : {txtCodCausale, txtDesCausale, txtNumeroReg, txtSottoconto, txtDesSottoconto, txtCliFor,
                         txtRagSociale, txtSerieDoc, txtNumeroDoc, txtProtocollo, txtCodValuta, txtDescrizione})
        e->clear();
    for (TextBoxDate* d : {txtDataReg, txtDataComp, txtDataDoc}) d->SetText(kDataVuota);
    cmbDareAvere->setCurrentIndex(0);
    for (ValutaBox* box : txtImporto) box->SetText(QString());
    // The amount kept beside the box must go too, or the previous row's value could be saved with
    // an untouched box.
    m_importoMovimento = Currency();
    // With the codes now empty, the checks only clear descriptions and close the dependent fields;
    // their Cancel has no use here.
    bool Cancel = false;
    aggiornaCliFor();
    validaSottoconto(Cancel);
    validaCliFor(Cancel);
    validaCausale(Cancel);
    valutaVuota();
    // Last of the resets, after valutaVuota has written the rate: the empty texts become the
    // reference, and passing through the boxes of a new row does not trigger a calculation.
    ricordaImporti();
    // Read again because a save or a deletion since the last time may have changed the highest
    // identifier.
    txtUltimoProgressivo->setText(QString::number(objStoricoPrimaNota->GetMaxIDProgressivoStoricoContabile()));
}

} // namespace ravo::client
