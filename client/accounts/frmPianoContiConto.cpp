/*
 * Edits one row of the chart of accounts, whose level follows from which of the three codes are
 * filled. Focus drives it: a code field puts the window in key mode, and entering the description
 * of that level pads the code, loads the row or prepares a new one, and locks the codes. Each
 * level opens and stores only its own fields. Ok saves the row and, when asked, its balances
 * through Salva_Record, which compares them with the values read at loading. The confirmed codes
 * are then left for the opener.
 */
#include "frmPianoContiConto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "fields/BarraRecord.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/Disposizione.h"
#include "inputs/LabelBox.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QTabWidget>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// The order is shared by txtImporto 0 to 5, m_saldiCaricati, the targets in Salva_Record_Saldi and
// the sums in RefreshSaldi: opening, debit and credit of the period, then the same three of the
// progressive balances. Moving one name alone would show or store an amount in the wrong place.
const char* const kColonneSaldi[] = {"SaldoInizialePeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo",
                                     "SaldoInizialeProgr",   "DareProgressivo",  "AvereProgressivo"};
// Follows the order of kColonneSaldi; the two computed totals have no entry.
const char* const kHintImporti[] = {
    "Saldo di apertura calcolato dai movimenti di periodo.",
    "Saldo Dare calcolato dai movimenti periodo",
    "Saldo Avere calcolato dai movimenti periodo",
    "Saldo di apertura calcolato dai movimenti dall'archivio progressivi: movimenti scaricati dalla prima nota allo "
    "storico contabile.",
    "Saldo Dare calcolato dai movimenti dell'archivio progressivi: movimenti scaricati dalla prima nota allo storico "
    "contabile.",
    "Saldo Avere calcolato dai movimenti dell'archivio progressivi: movimenti scaricati dalla prima nota allo storico "
    "contabile.",
};

QString testo(const QLineEdit* e) { return e->text().trimmed(); }

// The numeric value of a code part (its digits; 0 for none).
int valoreCodice(const QString& t) {
    // "007" gives 7, while an empty text, letters and "000" all give 0, so callers can treat 0 as
    // no usable code.
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// A stored list position (a number in text; Null and junk give 0).
int posizione(const Variant& v, int massimo) {
    // Drops any decimals and then checks the range: with a maximum of 2, a stored "2" gives 2,
    // while "3" or "-1" falls back to the first entry instead of an index outside the list.
    const qint64 n = mcr::ConvertiInCurrency(v).raw() / Currency::Scale;
    return n < 0 || n > massimo ? 0 : int(n);
}

// A positive balance is a debit, a negative one a credit, and zero shows no letter.
QString lato(Currency c) {
    if (c > Currency()) return QStringLiteral("D");
    if (c < Currency()) return QStringLiteral("A");
    return QString();
}

// Used along with lato: the box shows the amount without its sign, and the letter beside it
// carries the side.
Currency assoluto(Currency c) { return c < Currency() ? -c : c; }

} // namespace

frmPianoContiConto::frmPianoContiConto(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmPianoContiConto"), QStringLiteral("Conto"), parent),
      m_piano(std::make_unique<clsPianoConti>()) {
    // Keeps it a window of its own even when a parent is given.
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    m_piano->cn = Connessione();
    // The order matters: collega needs the widgets built here, and Init_Controlli fills lists that
    // must exist.
    costruisci();
    collega();
    Init_Controlli();
}

frmPianoContiConto::~frmPianoContiConto() = default;

// ---- Layout ----

void frmPianoContiConto::costruisci() {
    QWidget* s = superficie();
    fmDatiTestata = new GroupBox(s);
    fmDatiTestata->setObjectName(QStringLiteral("fmDatiTestata"));
    Posiziona(fmDatiTestata, 120, 60, 8295, 1335);
    // One entry per level, in the order of Livello, so the loop index can serve as the level. The
    // digits count is both the field's maximum length and the width to which codiceValidate pads
    // the code.
    struct Riga { const char* cod; const char* lCod; const char* capCod; const char* des; const char* lDes; const char* capDes; int cifre; };
    static const Riga righe[] = {
        {"txtCodGruppo", "lblCod", "Gruppo", "txtDesGruppo", "lblDes", "Descrizione gruppo", 2},
        {"txtCodConto", "lblCod2", "Conto", "txtDesConto", "lblDes2", "Descrizione conto", 2},
        {"txtCodSConto", "lblCod3", "Sottoconto", "txtDesSConto", "lblDes3", "Descrizione sottoconto", 3},
    };
    for (int i = 0; i < 3; ++i) {
        const Riga& r = righe[i];
        const int top = 180 + i * 380;
        QLabel* lc = Etichetta(QString::fromUtf8(r.lCod), QString::fromUtf8(r.capCod), fmDatiTestata);
        Posiziona(lc, 120, top + 60, 1095, 255);
        QLineEdit* c = CampoTesto(QString::fromUtf8(r.cod), fmDatiTestata, r.cifre);
        Posiziona(c, 1260, top, 555, 315);
        QLabel* ld = Etichetta(QString::fromUtf8(r.lDes), QString::fromUtf8(r.capDes), fmDatiTestata);
        Posiziona(ld, 1980, top + 60, 2055, 255);
        QLineEdit* d = CampoTesto(QString::fromUtf8(r.des), fmDatiTestata, 25);
        Posiziona(d, 4080, top, 4035, 315);
        // The label can be clicked: collega makes it open the lookup of its level.
        lc->setCursor(Qt::PointingHandCursor);
        // The named members set after the loop point to these same widgets, so code can work by
        // level through m_livelli or on a single field by name.
        m_livelli[i] = {c, d, lc, ld, r.cifre};
    }
    txtCodGruppo = m_livelli[Gruppo].codice;
    txtDesGruppo = m_livelli[Gruppo].descrizione;
    txtCodConto = m_livelli[Conto].codice;
    txtDesConto = m_livelli[Conto].descrizione;
    txtCodSConto = m_livelli[Sottoconto].codice;
    txtDesSConto = m_livelli[Sottoconto].descrizione;
    lblCod = m_livelli[Gruppo].etichettaCodice;
    lblDes = m_livelli[Gruppo].etichettaDescrizione;
    lblCod2 = m_livelli[Conto].etichettaCodice;
    lblDes2 = m_livelli[Conto].etichettaDescrizione;
    lblCod3 = m_livelli[Sottoconto].etichettaCodice;
    lblDes3 = m_livelli[Sottoconto].etichettaDescrizione;

    tabSchede = new QTabWidget(s);
    tabSchede->setObjectName(QStringLiteral("tabSchede"));
    Posiziona(tabSchede, 120, 1500, 8295, 3300);

    // "Parametri"
    auto* parametri = new QWidget;
    parametri->setObjectName(QStringLiteral("schParametri"));
    lblSezioneBilancio = Etichetta(QStringLiteral("lblSezioneBilancio"), QStringLiteral("Sezione bilancio"), parametri);
    Posiziona(lblSezioneBilancio, 120, 180, 1815, 255);
    cmbSezioneBilancio = Disposizione::Lista(QStringLiteral("cmbSezioneBilancio"), parametri, 1980, 120, 2655);
    chkInBilancio = Disposizione::Casella(QStringLiteral("chkInBilancio"), QStringLiteral("Sottoconto in bilancio"),
                                          parametri, 120, 540, 2655);
    chkMovimentaCentri = Disposizione::Casella(QStringLiteral("chkMovimentaCentri"),
                                               QStringLiteral("Movim. centri di costo"), parametri, 120, 900, 2655);
    Posiziona(Etichetta(QStringLiteral("Label7"), QStringLiteral("Indice riclassif."), parametri), 120, 1320, 1815, 255);
    txtIndiceRiclassificazione = CampoTesto(QStringLiteral("txtIndiceRiclassificazione"), parametri, 7);
    Posiziona(txtIndiceRiclassificazione, 1980, 1260, 1095, 315);
    LabelBox7 = new LabelBox(parametri);
    LabelBox7->setObjectName(QStringLiteral("LabelBox7"));
    LabelBox7->SetCaption(QStringLiteral("RIF. SU MODELLO IVA 11"));
    Posiziona(LabelBox7, 4920, 120, 3135, 2415);
    for (int i = 0; i < 5; ++i) {
        const int top = 480 + i * 380;
        lblIva[i] = Etichetta(QStringLiteral("lblIva(%1)").arg(i), QStringLiteral("Riga %1").arg(i + 1), parametri);
        Posiziona(lblIva[i], 5040, top + 60, 735, 255);
        txtRifIva[i] = CampoTesto(QStringLiteral("txtRifIva(%1)").arg(i), parametri, 4);
        Posiziona(txtRifIva[i], 5820, top, 855, 315);
        cmbSegnoIva[i] = Disposizione::Lista(QStringLiteral("cmbSegnoIva(%1)").arg(i), parametri, 6780, top, 735);
    }
    tabSchede->addTab(parametri, QStringLiteral("Parametri"));

    // "Saldi"
    auto* saldi = new QWidget;
    saldi->setObjectName(QStringLiteral("schSaldi"));
    chkVariaSaldi = Disposizione::Casella(QStringLiteral("chkVariaSaldi"), QStringLiteral("Varia saldi"), saldi, 120, 120, 1815);
    Posiziona(Etichetta(QStringLiteral("Label2"), QStringLiteral("Periodo"), saldi), 600, 480, 2055, 255);
    Posiziona(Etichetta(QStringLiteral("Label3"), QStringLiteral("Progressivo"), saldi), 3120, 480, 2055, 255);
    Posiziona(Etichetta(QStringLiteral("Label4"), QStringLiteral("Saldo iniziale"), saldi), 5640, 480, 2055, 255);
    Posiziona(Etichetta(QStringLiteral("Label5"), QStringLiteral("Saldo attuale"), saldi), 5640, 1260, 2055, 255);
    // The letters of the six stored amounts are fixed. The two totals start blank and get theirs
    // from RefreshSaldi according to the sign.
    static const char* const lettere[] = {"I", "D", "A", "I", "D", "A", "", ""};
    for (int i = 0; i < 8; ++i) {
        txtImporto[i] = new ValutaBox(saldi);
        txtImporto[i]->setObjectName(QStringLiteral("txtImporto(%1)").arg(i));
        txtImporto[i]->SetMaxLength(i < 6 ? 16 : 18);
        txtDA[i] = CampoTesto(QStringLiteral("txtDA(%1)").arg(i), saldi, 5);
        txtDA[i]->setAlignment(Qt::AlignCenter);
        txtDA[i]->setText(QString::fromUtf8(lettere[i]));
        int left, top;
        // The six amounts stand in two columns of three: index 4 goes to the second column at 780
        // + 1 * 380 = 1160. The totals have a third column to themselves.
        if (i < 6) {
            left = i < 3 ? 120 : 2640;
            top = 780 + (i % 3) * 380;
        } else {
            left = 5160;
            top = i == 6 ? 780 : 1560;
        }
        Posiziona(txtDA[i], left, top, 375, 315);
        Posiziona(txtImporto[i], left + 420, top, 2055, 315);
        // Amounts start closed. variaSaldiClick opens the first six on request and leaves out the
        // totals, which are computed.
        txtImporto[i]->setEnabled(false);
        txtDA[i]->setEnabled(false);
    }
    tabSchede->addTab(saldi, QStringLiteral("Saldi"));

    // "Campi liberi"
    auto* liberi = new QWidget;
    liberi->setObjectName(QStringLiteral("schCampiLiberi"));
    for (int i = 0; i < 5; ++i) {
        const int top = 120 + i * 380;
        lblLibero[i] = Etichetta(QStringLiteral("lblLibero(%1)").arg(i), QStringLiteral("Indicatore libero %1").arg(i + 1), liberi);
        Posiziona(lblLibero[i], 120, top + 60, 1695, 255);
        // The fifth indicator holds a single character, the other four up to 25.
        txtLibero[i] = CampoTesto(QStringLiteral("txtLibero(%1)").arg(i), liberi, i < 4 ? 25 : 1);
        Posiziona(txtLibero[i], 1860, top, 1815, 315);
        lblDesLibero[i] =
            Etichetta(QStringLiteral("lblDesLibero(%1)").arg(i), QStringLiteral("Descrizione libera %1").arg(i + 1), liberi);
        Posiziona(lblDesLibero[i], 3840, top + 60, 1695, 255);
        txtDesLibero[i] = CampoTesto(QStringLiteral("txtDesLibero(%1)").arg(i), liberi, 255);
        Posiziona(txtDesLibero[i], 5580, top, 2535, 315);
    }
    tabSchede->addTab(liberi, QStringLiteral("Campi liberi"));
    DimensioneSuperficie(8535, 4920);
    resize(mrc::TwipInPixel(8700), mrc::TwipInPixel(5900));

    BarraOkAnnulla();
}

void frmPianoContiConto::collega() {
    Inizializza(txtCodGruppo, txtDesGruppo, lblCod, QStringLiteral(" Digitare il codice del gruppo (F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione"));
    mcr::MousePointerDefault();
    FormEvents* ev = eventi();
    ev->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });

    // The index becomes the level and each handler captures it by value. Capturing h copies the
    // struct of widget pointers, so the handlers do not depend on the loop's reference.
    for (int i = 0; i < 3; ++i) {
        const Livello l = Livello(i);
        const Intestazione& h = m_livelli[i];
        ev->onGotFocus(h.codice, [this, l] { codiceGotFocus(l); });
        ev->onLostFocus(h.codice, [h] { mrc::RipristinaCampo(h.codice); });
        ev->onKeyPress(h.codice, [h](int& k) { mfc::KeyPressSoloCifre(h.codice, k); });
        ev->onValidate(h.codice, [this, l](bool& Cancel) { codiceValidate(l, Cancel); });
        ev->onKeyDown(h.codice, [this, l](int& KeyCode, int Shift) {
            // Only a plain F4 opens the lookup. Zeroing the code uses the key up, so it is not
            // handled a second time.
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            KeyCode = 0;
            ricercaF4(l);
        });
        ev->onClick(h.etichettaCodice, [this, l] {
            // A code that has been locked, by the opener or after loading, cannot be changed
            // through its label either.
            if (m_livelli[l].codice->isEnabled()) ricercaF4(l);
        });
        ev->onGotFocus(h.descrizione, [this, l] { descrizioneGotFocus(l); });
        ev->onLostFocus(h.descrizione, [h] { mrc::RipristinaCampo(h.descrizione); });
        // textEdited comes from typing alone, not from setText, so filling the descriptions during
        // a load does not count as an edit.
        connect(h.descrizione, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
    }

    CampoDati(cmbSezioneBilancio, QStringLiteral(" Indicare la sezione di bilancio del gruppo."), false);
    CampoDati(chkInBilancio, QStringLiteral(" Indicare se i sottoconti relativi devono comparire in bilancio"), false);
    CampoDati(chkMovimentaCentri, QStringLiteral("Movimenta centri di costo"), false);
    CampoDati(txtIndiceRiclassificazione, QStringLiteral(" Indice per riclassificazione di bilancio"));
    ev->onKeyPress(txtIndiceRiclassificazione, [this](int& k) { mfc::KeyPressSoloCifre(txtIndiceRiclassificazione, k); });
    for (int i = 0; i < 5; ++i) {
        CampoDati(txtRifIva[i], QStringLiteral("Riferimento IVA riga %1 su Modello IVA 11").arg(i + 1));
        CampoDati(cmbSegnoIva[i], QStringLiteral("Indicare il segno"), false);
        CampoDati(txtLibero[i], QStringLiteral("Indicatore libero %1").arg(i + 1));
        CampoDati(txtDesLibero[i], QStringLiteral("Campo descrittivo libero %1").arg(i + 1));
    }
    ev->onGotFocus(chkVariaSaldi, [this] { MsgBar(QStringLiteral("Modifica i saldi")); });
    connect(chkVariaSaldi, &QCheckBox::clicked, this, [this] { variaSaldiClick(); });
    for (int i = 0; i < 8; ++i) {
        ValutaBox* b = txtImporto[i];
        // Every change of an amount, typed or written here, counts as an edit.
        connect(b, &ValutaBox::Change, this, [this] { DatiModificati = true; });
        // The totals are not typed in, so they get no hint and no recalculation.
        if (i >= 6) continue;
        const QString hint = QString::fromUtf8(kHintImporti[i]);
        ev->onGotFocus(b, [this, b, hint] {
            mrc::EvidenziaCampo(b);
            MsgBar(hint);
        });
        // Leaving an amount recomputes the totals, so they follow what has been typed without
        // waiting for a save.
        ev->onLostFocus(b, [this, b] {
            mrc::RipristinaCampo(b);
            RefreshSaldi();
        });
    }
}

// The position in these lists is what the row stores, 0 to 2 for the section and 0 or 1 for the
// sign. Entries can be added at the end, together with the limits passed to posizione, but
// reordering them would change the meaning of stored rows.
void frmPianoContiConto::Init_Controlli() {
    cmbSezioneBilancio->clear();
    cmbSezioneBilancio->addItems({QStringLiteral("Situazione patrimoniale"), QStringLiteral("Conto economico"),
                                  QStringLiteral("Conti di riepilogo")});
    cmbSezioneBilancio->setCurrentIndex(0);
    for (QComboBox* c : cmbSegnoIva) {
        c->clear();
        c->addItems({QStringLiteral("+"), QStringLiteral("-")});
        c->setCurrentIndex(0);
    }
    tabSchede->setCurrentIndex(0);
}

void frmPianoContiConto::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first showing centres the window and places the focus; a later one, such as after
    // minimising, must not move the user or trigger a load.
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    mfc::CentraForm(this);
    // The first open header field, in its tab order.
    for (QLineEdit* c : {txtCodGruppo, txtDesGruppo, txtCodConto, txtDesConto, txtCodSConto, txtDesSConto}) {
        // Fields preset by the opener are disabled and skipped: with group and account fixed, the
        // focus starts on the sub-account code.
        if (!c->isEnabled()) continue;
        eventi()->FocusDaCodice(c);
        break;
    }
}

// ---- Levels and modes ----

frmPianoContiConto::Livello frmPianoContiConto::livelloCorrente() const {
    // "01" alone is a group, "01" with "02" an account, and all three filled a sub-account. A
    // sub-account code without an account still gives a group, because the account is tested
    // first.
    if (testo(txtCodConto).isEmpty()) return Gruppo;
    if (testo(txtCodSConto).isEmpty()) return Conto;
    return Sottoconto;
}

// The form's tag holds the mode: "DATI" while a row is being edited, and any other value counts as
// key entry.
bool frmPianoContiConto::inModoChiave() const { return mfc::TagForm(this) != QLatin1String("DATI"); }

void frmPianoContiConto::modoChiaveLivello(Livello l) {
    // Must stay a reference: the loop below recognises the current level by comparing addresses,
    // and a copy would match none of them.
    const Intestazione& h = m_livelli[l];
    mfc::ImpostaModoChiave(h.codice->objectName(), h.descrizione->objectName(), this);
    // Of the header labels only those of the level stay open.
    for (const Intestazione& o : m_livelli) {
        if (&o == &h) {
            mfc::AbilitaControllo(o.etichettaCodice);
            mfc::AbilitaControllo(o.etichettaDescrizione);
        } else {
            mfc::DisabilitaControllo(o.etichettaCodice);
            mfc::DisabilitaControllo(o.etichettaDescrizione);
        }
    }
    // In key mode there is no row to confirm, so only the cancel tool works. Carica_Record opens
    // Ok again.
    Strumento(QStringLiteral("mnuOk"))->setEnabled(false);
    Strumento(QStringLiteral("mnuAnnulla"))->setEnabled(true);
}

void frmPianoContiConto::codiceGotFocus(Livello l) {
    const Intestazione& h = m_livelli[l];
    // Opening for change passes through here: with FocusDesConto set, the first focus lands on the
    // group code, is sent on to the account description, and descrizioneGotFocus loads the
    // account.
    if (l == Gruppo) {
        QLineEdit* verso = nullptr;
        if (FocusDesGruppo) {
            // The flag is cleared before the focus moves, so a later return to the group code
            // behaves normally instead of jumping again.
            FocusDesGruppo = false;
            verso = txtDesGruppo;
        } else if (FocusDesConto) {
            FocusDesConto = false;
            verso = txtDesConto;
        } else if (FocusDesSottoconto) {
            FocusDesSottoconto = false;
            verso = txtDesSConto;
        }
        if (verso) {
            eventi()->FocusDaCodice(verso);
            return;
        }
        if (m_ricercaF4) return;
    }
    if (m_caricato) return;  // one window, one row
    modoChiaveLivello(l);
    mrc::EvidenziaCampo(h.codice);
    static const char* const hint[] = {" Digitare il codice del gruppo (F4 = Lista)",
                                       " Digitare il codice del conto.(F4 = Lista)",
                                       " Digitare il codice del sottoconto.(F4 = Lista)"};
    MsgBar(QString::fromUtf8(hint[l]));
    // While a code is being keyed there is no row open, hence nothing that could count as
    // modified.
    DatiModificati = false;
}

void frmPianoContiConto::codiceValidate(Livello l, bool& Cancel) {
    // Never refuses: it only pads the code to the width of its level, "5" to "05" for a group and
    // "7" to "007" for a sub-account. An empty or all-zero code stays as typed and is turned back
    // by descrizioneGotFocus.
    Cancel = false;
    QLineEdit* c = m_livelli[l].codice;
    const QString t = testo(c);
    const int v = valoreCodice(t);
    if (v != 0) c->setText(QStringLiteral("%1").arg(v, m_livelli[l].cifre, 10, QLatin1Char('0')));
}

void frmPianoContiConto::descrizioneGotFocus(Livello l) {
    const Intestazione& h = m_livelli[l];
    static const char* const hint[] = {" Digitare la descrizione", " Digitare la descrizione del conto.",
                                       " Digitare la descrizione del sottoconto."};
    // This is where a row gets loaded: the first entry into a description while its code is still
    // open. With a code locked by the opener, or with a row loaded already, the field is just
    // highlighted.
    if (h.codice->isEnabled() && !m_caricato) {
        bool Cancel = false;
        // Called directly because the focus can come from a lookup or from the opener's flags,
        // without the code field having been validated. Unpadded, "5" would look for a different
        // key than "05".
        codiceValidate(l, Cancel);
        // An all-zero part names no code: refused like an empty one.
        if (testo(h.codice).isEmpty() || valoreCodice(testo(h.codice)) == 0) {
            Beep();
            mfc::ImpostaFocus(h.codice);
            return;
        }
        mfc::ImpostaModoDati(h.codice->objectName(), h.descrizione->objectName(), this);
        if (!Carica_Record()) {
            for (const Intestazione& o : m_livelli) mfc::AbilitaControllo(o.codice);
            modoChiaveLivello(l);
            mfc::ImpostaFocus(h.codice);
            return;
        }
        // From here on the window belongs to this row: the three codes are locked, and of the
        // descriptions only the one of the loaded level can be changed.
        for (const Intestazione& o : m_livelli) {
            mfc::DisabilitaControllo(o.codice);
            mfc::DisabilitaControllo(o.etichettaCodice);
            if (&o == &h) {
                mfc::AbilitaControllo(o.descrizione);
                mfc::AbilitaControllo(o.etichettaDescrizione);
            } else {
                mfc::DisabilitaControllo(o.descrizione);
                mfc::DisabilitaControllo(o.etichettaDescrizione);
            }
        }
    }
    mrc::EvidenziaCampo(h.descrizione);
    MsgBar(QString::fromUtf8(hint[l]));
}

// ---- Lookup ----

void frmPianoContiConto::ricercaF4(Livello l) {
    // Once a row is loaded its codes are fixed, so there is nothing to choose.
    if (m_caricato) return;
    m_ricercaF4 = true;
    const Intestazione& h = m_livelli[l];
    mrc::RipristinaCampo(h.codice);
    // For a group the filter is its own code; for the lower levels group and account are joined,
    // "01" and "02" giving "0102".
    Variant filtro(l == Gruppo ? txtCodGruppo->text() : txtCodGruppo->text() + txtCodConto->text());
    Variant scelta;
    // The flag is shared through the field module and must be true just during the call. The catch
    // lowers it and rethrows, otherwise an error would leave it raised for other windows.
    mfc::RicercaF4InCorso = true;
    try {
        scelta = ListeF4().F4_PianoDeiContiCompleto(filtro, Variant(qint32(1)));
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    // An empty or Null answer means that nothing was chosen. The length tells the level: 2, 5 or 9
    // characters, because one separator stands between the parts. This differs from the tree's
    // keys, which have none.
    const QString codice = scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta).trimmed();
    std::optional<Livello> scelto;
    if (codice.size() == 2) scelto = Gruppo;
    else if (codice.size() == 5) scelto = Conto;
    else if (codice.size() == 9) scelto = Sottoconto;
    if (!scelto) {
        // Nothing chosen: from the account field its description takes the focus.
        if (l == Conto) eventi()->FocusDaCodice(txtDesConto);
        else mfc::ImpostaFocus(h.codice);
        return;
    }
    // Skips the separators at positions 2 and 5: in "01-02-003" the parts start at 0, 3 and 6. The
    // comparison with Conto relies on the enum running from group to sub-account.
    const QString g = codice.mid(0, 2);
    const QString c = *scelto >= Conto ? codice.mid(3, 2) : QString();
    const QString s = *scelto == Sottoconto ? codice.mid(6, 3) : QString();
    // Codes the opener made read-only are a parent the choice must stay under.
    const bool gruppoFisso = !txtCodGruppo->isEnabled() && !testo(txtCodGruppo).isEmpty() && l != Gruppo;
    // An account counts as fixed only under a fixed group. With 01 and 02 fixed, choosing
    // 01-03-001 from the sub-account field is refused, since "03" is not "02".
    const bool contoFisso = gruppoFisso && !txtCodConto->isEnabled() && !testo(txtCodConto).isEmpty() && l == Sottoconto;
    if ((gruppoFisso && (g != testo(txtCodGruppo) || (l == Sottoconto && *scelto == Gruppo))) ||
        (contoFisso && (*scelto == Gruppo || c != testo(txtCodConto)))) {
        Beep();
        mfc::ImpostaFocus(h.codice);
        return;
    }
    if (l == Conto) {
        // From the account field the choice gives at most the account: the account
        // of the codes now in the fields loads (an empty account code beeps there).
        txtCodGruppo->setText(g);
        // If a sub-account was chosen, its last part is dropped. If a group was chosen, the
        // account code already in the field is kept and combined with the new group.
        if (*scelto != Gruppo) {
            txtDesGruppo->setText(m_piano->GetDescrizione(Variant(g), Variant(), Variant()));
            txtCodConto->setText(c);
        }
        // Moving the focus is what starts the load: descrizioneGotFocus checks the account code
        // and reads its row.
        eventi()->FocusDaCodice(txtDesConto);
        return;
    }
    if (l == Sottoconto && *scelto == Conto) {
        // An account chosen from the sub-account field: the sub-account typed under it loads.
        txtCodGruppo->setText(g);
        // The parents' descriptions are filled here, because the choice returns codes only.
        txtDesGruppo->setText(m_piano->GetDescrizione(Variant(g), Variant(), Variant()));
        txtCodConto->setText(c);
        txtDesConto->setText(m_piano->GetDescrizione(Variant(g), Variant(c), Variant()));
        eventi()->FocusDaCodice(txtDesSConto);
        return;
    }
    // Codes below the chosen level are empty at this point, so writing all three makes
    // livelloCorrente agree with the choice: "01" clears both account and sub-account.
    txtCodGruppo->setText(g);
    txtCodConto->setText(c);
    txtCodSConto->setText(s);
    txtDesGruppo->setText(*scelto == Gruppo ? txtDesGruppo->text() : m_piano->GetDescrizione(Variant(g), Variant(), Variant()));
    if (*scelto == Sottoconto) txtDesConto->setText(m_piano->GetDescrizione(Variant(g), Variant(c), Variant()));
    else if (*scelto == Gruppo) txtDesConto->clear();
    if (*scelto != Sottoconto) txtDesSConto->clear();
    // Moves key mode to the chosen level before the focus goes to its description, since
    // descrizioneGotFocus loads only while the code of that same level is enabled.
    modoChiaveLivello(*scelto);
    eventi()->FocusDaCodice(m_livelli[*scelto].descrizione);
}

// ---- Loading ----

bool frmPianoContiConto::Carica_Record() {
    // The codes are copied as typed, because a failed attempt may change the fields; they are put
    // back before returning false.
    QStringList codici;
    for (const Intestazione& h : m_livelli) codici << h.codice->text();
    if (!Localizza_Record()) {
        // Told why: the codes as keyed, to try again.
        for (int i = 0; i < int(codici.size()); ++i) m_livelli[i].codice->setText(codici[i]);
        return false;
    }
    m_caricato = true;
    Strumento(QStringLiteral("mnuOk"))->setEnabled(true);
    Strumento(QStringLiteral("mnuAnnulla"))->setEnabled(true);
    // Must come after the load: writing the amounts raises their Change signal, which has just
    // marked the window as modified.
    DatiModificati = false;
    return true;
}

bool frmPianoContiConto::CaricaRecord(const QString&) {
    mcr::MousePointerClessidra();
    // Taken from the codes once, before the fields are filled, and used for the whole load.
    const Livello livello = livelloCorrente();
    db::Recordset rs;
    const bool trovato = m_piano->LocalizzaRecord(rs, Variant(txtCodGruppo->text()), Variant(txtCodConto->text()),
                                                  Variant(txtCodSConto->text()), clientID(), hWnd());
    if (trovato) {
        // Gives the column's value, or the default when it is Null, so that text fields come out
        // empty and lists get a number to convert.
        auto campo = [&rs](const char* nome, const Variant& def = Variant(QString())) {
            return mcr::GetValoreCampo(rs.Fields(QString::fromUtf8(nome)), def);
        };
        auto testoCampo = [&](const char* nome) { return vb::AsText(campo(nome)); };
        const QString g = testo(txtCodGruppo);
        // Starts from blank fields, since each branch below fills only the columns that its level
        // uses.
        for (QLineEdit* e : txtLibero) e->clear();
        for (QLineEdit* e : txtDesLibero) e->clear();
        for (QLineEdit* e : txtRifIva) e->clear();
        for (QComboBox* c : cmbSegnoIva) c->setCurrentIndex(0);
        chkInBilancio->setChecked(false);
        chkMovimentaCentri->setChecked(false);
        // Read at every level, as ScriviRigaPiano stores it at every level.
        txtIndiceRiclassificazione->setText(testoCampo("IndiceRicBilancio"));
        if (livello == Gruppo) {
            txtDesGruppo->setText(testoCampo("Descrizione"));
            txtDesConto->clear();
            txtDesSConto->clear();
            cmbSezioneBilancio->setCurrentIndex(posizione(campo("IndDiBilancio", Variant(qint32(0))), 2));
            txtLibero[0]->setText(testoCampo("Libero1"));
            txtDesLibero[0]->setText(testoCampo("LiberoDescrittivo1"));
        } else {
            // The row holds only its own description, so the texts of its parents are read
            // separately by their codes.
            txtDesGruppo->setText(m_piano->GetDescrizione(Variant(g), Variant(), Variant()));
            // The section is stored on the group row alone; accounts and sub-accounts show that of
            // their group and cannot change it.
            cmbSezioneBilancio->setCurrentIndex(posizione(m_piano->GetSezioneBilancio(Variant(g)), 2));
            if (livello == Conto) {
                txtDesConto->setText(testoCampo("Descrizione"));
                txtDesSConto->clear();
                chkInBilancio->setChecked(posizione(campo("SottocontoInBilancio", Variant(QStringLiteral("0"))), 1) == 1);
                txtLibero[1]->setText(testoCampo("Libero2"));
                txtLibero[2]->setText(testoCampo("Libero3"));
                txtDesLibero[1]->setText(testoCampo("LiberoDescrittivo2"));
                txtDesLibero[2]->setText(testoCampo("LiberoDescrittivo3"));
            } else {
                txtDesConto->setText(m_piano->GetDescrizione(Variant(g), Variant(txtCodConto->text()), Variant()));
                txtDesSConto->setText(testoCampo("Descrizione"));
                chkMovimentaCentri->setChecked(posizione(campo("MovimCentriCosto"), 1) == 1);
                txtLibero[3]->setText(testoCampo("Libero4"));
                txtLibero[4]->setText(testoCampo("Libero5"));
                txtDesLibero[3]->setText(testoCampo("LiberoDescrittivo4"));
                txtDesLibero[4]->setText(testoCampo("LiberoDescrittivo5"));
                // Columns are numbered from 1, fields from 0: index 0 reads "Riferimento1Iva11"
                // and "Iva11Segno1". The temporary byte array lives until the end of the full
                // expression, so the pointer stays valid throughout the call.
                for (int i = 0; i < 5; ++i) {
                    txtRifIva[i]->setText(testoCampo(QStringLiteral("Riferimento%1Iva11").arg(i + 1).toUtf8().constData()));
                    cmbSegnoIva[i]->setCurrentIndex(posizione(
                        campo(QStringLiteral("Iva11Segno%1").arg(i + 1).toUtf8().constData(), Variant(QStringLiteral("0"))), 1));
                }
            }
        }
    } else if (livello != Gruppo) {
        // A new row shows the section of its group (the first entry when none) and,
        // when the opener gave none, the stored descriptions of its parents: the
        // group description is required and would otherwise stay empty.
        const QString g = testo(txtCodGruppo);
        cmbSezioneBilancio->setCurrentIndex(posizione(m_piano->GetSezioneBilancio(Variant(g)), 2));
        if (txtDesGruppo->text().isEmpty()) txtDesGruppo->setText(m_piano->GetDescrizione(Variant(g), Variant(), Variant()));
        if (livello == Sottoconto && txtDesConto->text().isEmpty())
            txtDesConto->setText(m_piano->GetDescrizione(Variant(g), Variant(txtCodConto->text()), Variant()));
    }
    rs.Close();
    // Done for found and new rows alike, and after the filling, so the fields of other levels end
    // up closed and empty whatever was in them.
    if (livello == Gruppo) Disabilita_Campi_Gruppo();
    else if (livello == Conto) Disabilita_Campi_Conto();
    else Disabilita_Campi_Sottoconto();
    // A found row shows its balances. For a new one the amounts on screen stay as they are, and
    // only the comparison values are taken, normally the absence of a balance row.
    if (trovato) Carica_Record_Saldi();
    else m_saldiCaricati = LeggiSaldi();
    mcr::MousePointerDefault();
    return trovato;
}

// The fields of the other levels: read-only and emptied (check boxes cleared,
// signs back to "+").
void frmPianoContiConto::bloccaCampi(bool sezione, bool inBilancio, bool centri, bool rifIva,
                                     std::initializer_list<int> liberi) {
    // Locked but not emptied, unlike the rest: below the group it goes on showing the inherited
    // section.
    if (sezione) {
        mfc::DisabilitaControllo(cmbSezioneBilancio);
        mfc::DisabilitaControllo(lblSezioneBilancio);
    }
    for (auto [blocca, c] : {std::pair{inBilancio, chkInBilancio}, std::pair{centri, chkMovimentaCentri}}) {
        if (!blocca) continue;
        mfc::DisabilitaControllo(c);
        c->setChecked(false);
    }
    // With rifIva false the condition fails at once and the five rows stay open.
    for (int i = 0; rifIva && i < 5; ++i) {
        mfc::DisabilitaControllo(txtRifIva[i], true);
        mfc::DisabilitaControllo(cmbSegnoIva[i]);
        cmbSegnoIva[i]->setCurrentIndex(0);
    }
    for (int i : liberi) {
        mfc::DisabilitaControllo(txtLibero[i], true);
        mfc::DisabilitaControllo(txtDesLibero[i], true);
        mfc::DisabilitaControllo(lblLibero[i]);
        mfc::DisabilitaControllo(lblDesLibero[i]);
    }
}

// The lists count from 0, so a group keeps free field 1, an account 2 and 3, a sub-account 4 and
// 5. The same split is used by CaricaRecord and ScriviRigaPiano, and the three must change
// together.
void frmPianoContiConto::Disabilita_Campi_Gruppo() { bloccaCampi(false, true, true, true, {1, 2, 3, 4}); }
void frmPianoContiConto::Disabilita_Campi_Conto() { bloccaCampi(true, false, true, true, {0, 3, 4}); }
void frmPianoContiConto::Disabilita_Campi_Sottoconto() { bloccaCampi(true, true, false, false, {0, 1, 2}); }

void frmPianoContiConto::Azzera_Campi() {
    for (const Intestazione& h : m_livelli) {
        h.codice->clear();
        h.descrizione->clear();
    }
    cmbSezioneBilancio->setCurrentIndex(0);
    chkInBilancio->setChecked(false);
    chkMovimentaCentri->setChecked(false);
    txtIndiceRiclassificazione->clear();
    for (int i = 0; i < 5; ++i) {
        txtRifIva[i]->clear();
        cmbSegnoIva[i]->setCurrentIndex(0);
        txtLibero[i]->clear();
        txtDesLibero[i]->clear();
    }
    // The totals are not touched here; RefreshSaldi writes them.
    for (int i = 0; i < 6; ++i) mfc::ImpostaTesto(txtImporto[i], QString());
}

// ---- Balances ----

std::optional<std::array<Variant, 6>> frmPianoContiConto::LeggiSaldi() {
    // Reads the stored amounts without touching the screen. An empty optional means that no
    // balance row exists, which saldiDiversi keeps apart from a row with Null amounts. It uses the
    // same connection as the save, so within Salva_Record it reads inside that transaction.
    QString where;
    std::vector<Variant> params;
    pianoconti::CondizioneCodice(where, params, QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"),
                                 QStringLiteral("[CodiceSottoconto]"), Variant(txtCodGruppo->text()),
                                 Variant(txtCodConto->text()), Variant(txtCodSConto->text()));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Saldi Piano Dei Conti] WHERE") + where, m_piano->cn, db::LockType::ReadOnly,
            params);
    if (rs.Eof()) return std::nullopt;
    std::array<Variant, 6> v;
    // The values are kept raw, Null included, so a later comparison does not depend on formatting.
    for (int i = 0; i < 6; ++i) v[i] = rs.Fields(QString::fromUtf8(kColonneSaldi[i])).Value();
    return v;
}

void frmPianoContiConto::Carica_Record_Saldi() {
    mcr::MousePointerClessidra();
    db::Recordset rs;
    const bool trovato = m_piano->LocalizzaRecordSaldi(rs, Variant(txtCodGruppo->text()), Variant(txtCodConto->text()),
                                                       Variant(txtCodSConto->text()), clientID(), hWnd());
    const QString zero = mcr::FormattaNumeroBis(Variant(Currency()), Variant(qint32(2)));
    if (trovato) {
        std::array<Variant, 6> letti;
        for (int i = 0; i < 6; ++i) {
            const db::Field& f = rs.Fields(QString::fromUtf8(kColonneSaldi[i]));
            letti[i] = f.Value();
            QString t;
            // Only the opening balance of the period keeps Null visible, as an empty box. In the
            // other five a Null becomes zero and is shown with two decimals.
            if (i == 0) {
                const Variant v = mcr::GetValoreCampo(f, Variant(QString()));
                t = v.isString() && vb::AsText(v).isEmpty() ? QString() : mcr::FormattaNumeroBis(v, Variant(qint32(2)));
            } else {
                t = mcr::FormattaNumeroBis(Variant(mcr::ConvertiInCurrency(mcr::GetValoreCampoFormattato(f, QString()))), Variant(qint32(2)));
            }
            mfc::ImpostaTesto(txtImporto[i], t);
        }
        // What was read becomes the reference against which Salva_Record detects a change made
        // meanwhile. It is set together with the boxes, so both always describe the same reading.
        m_saldiCaricati = letti;
    } else {
        for (int i = 0; i < 6; ++i) mfc::ImpostaTesto(txtImporto[i], zero);
        m_saldiCaricati = std::nullopt;
    }
    rs.Close();
    RefreshSaldi();
    mcr::MousePointerDefault();
}

// Computes the totals from the boxes, not from the archive, so edits not saved yet are included.
// Credits are entered as positive amounts and subtracted: an opening of 100, debits of 20 and
// credits of 150, the rest zero, give 100 D at the start and 100 + 20 - 150 = -30, shown as 30 A.
void frmPianoContiConto::RefreshSaldi() {
    Currency v[6];
    for (int i = 0; i < 6; ++i) v[i] = mcr::ConvertiInCurrency(Variant(mfc::Testo(txtImporto[i])));
    const Currency iniziale = v[0] + v[3];
    const Currency attuale = v[0] + v[1] - v[2] + v[3] + v[4] - v[5];
    mfc::ImpostaTesto(txtImporto[6], mcr::AllineaADestra(Variant(mcr::FormattaNumeroBis(Variant(assoluto(iniziale)), Variant(qint32(2)))), 16));
    mfc::ImpostaTesto(txtImporto[7], mcr::AllineaADestra(Variant(mcr::FormattaNumeroBis(Variant(assoluto(attuale)), Variant(qint32(2)))), 16));
    txtDA[6]->setText(lato(iniziale));
    txtDA[7]->setText(lato(attuale));
}

// Ticking the box opens the six amounts. Removing the tick closes them and reads the row again, so
// amounts typed but not saved are dropped, and the comparison values are renewed as well.
void frmPianoContiConto::variaSaldiClick() {
    if (chkVariaSaldi->isChecked()) {
        for (int i = 0; i < 6; ++i) mfc::AbilitaControllo(txtImporto[i]);
        return;
    }
    for (int i = 0; i < 6; ++i) mfc::DisabilitaControllo(txtImporto[i]);
    Carica_Record_Saldi();
}

// ---- Checks and saving ----

bool frmPianoContiConto::Verifica_campi_obbligatori() {
    if (txtCodGruppo->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Il codice è un campo obbligatorio."), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtCodGruppo);
        return false;
    }
    if (txtDesGruppo->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("La descrizione  e' un campo obbligatorio."), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtDesGruppo);
        return false;
    }
    return true;
}

// The key is the three code fields together, so the single code passed in is not used.
bool frmPianoContiConto::EsisteCodice(const QString&) {
    return m_piano->ExistRecord(Variant(txtCodGruppo->text()), Variant(txtCodConto->text()), Variant(txtCodSConto->text()));
}

bool frmPianoContiConto::ScriviRigaPiano(bool& Cancel) {
    // Each column gets a value only at the level it belongs to and empty text elsewhere, so
    // nothing left in a closed field is stored.
    const Livello l = livelloCorrente();
    auto t = [](const QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); };
    const Variant vuoto{QString()};
    const Variant zero{QStringLiteral("0")};
    RecordPianoConti r;
    r.Gruppo = Variant(txtCodGruppo->text());
    r.Conto = l == Gruppo ? vuoto : Variant(txtCodConto->text());
    r.sottoconto = l == Sottoconto ? Variant(txtCodSConto->text()) : vuoto;
    // The table has one description column; which of the three boxes fills it depends on the
    // level.
    r.Descrizione = t(l == Gruppo ? txtDesGruppo : l == Conto ? txtDesConto : txtDesSConto);
    r.IndDiBilancio = l == Gruppo ? Variant(mcr::NumeroInStringa(Variant(qint32(cmbSezioneBilancio->currentIndex())))) : vuoto;
    r.SottocontoInBilancio = l == Conto ? Variant(chkInBilancio->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) : vuoto;
    r.IndAmmortamenti = r.CompATerzi = r.CollegamentoPirm = zero;
    r.Libero1 = l == Gruppo ? t(txtLibero[0]) : vuoto;
    r.Libero2 = l == Conto ? t(txtLibero[1]) : vuoto;
    r.Libero3 = l == Conto ? t(txtLibero[2]) : vuoto;
    r.Libero4 = l == Sottoconto ? t(txtLibero[3]) : vuoto;
    r.Libero5 = l == Sottoconto ? t(txtLibero[4]) : vuoto;
    r.LiberoDescrittivo1 = l == Gruppo ? t(txtDesLibero[0]) : vuoto;
    r.LiberoDescrittivo2 = l == Conto ? t(txtDesLibero[1]) : vuoto;
    r.LiberoDescrittivo3 = l == Conto ? t(txtDesLibero[2]) : vuoto;
    r.LiberoDescrittivo4 = l == Sottoconto ? t(txtDesLibero[3]) : vuoto;
    r.LiberoDescrittivo5 = l == Sottoconto ? t(txtDesLibero[4]) : vuoto;
    // The pointers let one loop fill the numbered members, in the same order as the fields on the
    // tab.
    Variant* rif[] = {&r.Riferimento1Iva11, &r.Riferimento2Iva11, &r.Riferimento3Iva11, &r.Riferimento4Iva11,
                      &r.Riferimento5Iva11};
    Variant* segno[] = {&r.Iva11Segno1, &r.Iva11Segno2, &r.Iva11Segno3, &r.Iva11Segno4, &r.Iva11Segno5};
    for (int i = 0; i < 5; ++i) {
        *rif[i] = l == Sottoconto ? t(txtRifIva[i]) : vuoto;
        *segno[i] = l == Sottoconto ? Variant(QString::number(cmbSegnoIva[i]->currentIndex())) : vuoto;
    }
    r.IndiceRicBilancio = t(txtIndiceRiclassificazione);
    r.TrasfQuirn = zero;
    r.MovimCentriCosto =
        l == Sottoconto ? Variant(chkMovimentaCentri->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) : vuoto;
    r.TrasfSabeln = r.QuadSabeln = zero;
    // The ownership question was asked before the transaction.
    return m_piano->SalvaRecord(r, clientID(), hWnd(), Cancel, true);
}

bool frmPianoContiConto::Salva_Record_Saldi(bool& Cancel) {
    // Without the tick there is nothing to write, and that counts as success: returning false
    // would make the whole save fail.
    if (!chkVariaSaldi->isChecked()) return true;
    SaldiSottoconto s;
    s.CodiceGruppo = Variant(mcr::ConvertiInStringa(Variant(txtCodGruppo->text())));
    s.CodiceConto = Variant(mcr::ConvertiInStringa(Variant(txtCodConto->text())));
    s.CodiceSottoconto = Variant(mcr::ConvertiInStringa(Variant(txtCodSConto->text())));
    Variant* importi[] = {&s.SaldoInizialePeriodo, &s.SaldoDarePeriodo, &s.SaldoAverePeriodo,
                          &s.SaldoInizialeProgr,   &s.DareProgressivo,  &s.AvereProgressivo};
    for (int i = 0; i < 6; ++i) *importi[i] = Variant(mcr::ConvertiInCurrency(Variant(mfc::Testo(txtImporto[i]))));
    s.SaldoContoSottocon = Variant(QStringLiteral("0"));
    return m_piano->SalvaRecordSaldi(s, clientID(), hWnd(), Cancel);
}

namespace {

// Whether two readings of a balance row differ (row present, each amount and Null).
bool saldiDiversi(const std::optional<std::array<Variant, 6>>& a, const std::optional<std::array<Variant, 6>>& b) {
    // A row that has appeared or vanished since the reading is a difference; two missing rows are
    // equal.
    if (a.has_value() != b.has_value()) return true;
    if (!a) return false;
    for (int i = 0; i < 6; ++i) {
        // Null and zero count as different. Otherwise the amounts are compared as Currency, so two
        // spellings of the same number match.
        if ((*a)[i].isNull() != (*b)[i].isNull()) return true;
        if (!(*a)[i].isNull() && mcr::ConvertiInCurrency((*a)[i]) != mcr::ConvertiInCurrency((*b)[i])) return true;
    }
    return false;
}

// A table with the names of its code columns, which differ between the two tables, so that
// locking, checking and stamping can run in one loop over both.
struct Riga {
    QString tabella, colG, colC, colS;
};
const Riga kRigaPiano{QStringLiteral("[Piano Dei Conti]"), QStringLiteral("[Gruppo]"), QStringLiteral("[Conto]"),
                      QStringLiteral("[Sottoconto]")};
const Riga kRigaSaldi{QStringLiteral("[Saldi Piano Dei Conti]"), QStringLiteral("[CodiceGruppo]"),
                      QStringLiteral("[CodiceConto]"), QStringLiteral("[CodiceSottoconto]")};

} // namespace

// Saves in two steps handed to ConfermaSovrascritturaRecord: verifica locks the rows and checks
// whose they are, scrivi stamps and writes them. Cancel comes back true when the user declines the
// overwrite or when the balances have moved.
bool frmPianoContiConto::Salva_Record(bool& Cancel) {
    Cancel = false;
    const db::ConnectionPtr& cn = m_piano->cn;
    // Codes below the current level are passed as empty text, so the condition addresses the row
    // of that level.
    const Variant g(txtCodGruppo->text()), c(livelloCorrente() == Gruppo ? QString() : txtCodConto->text()),
        s(livelloCorrente() == Sottoconto ? txtCodSConto->text() : QString());
    const bool variaSaldi = chkVariaSaldi->isChecked();
    std::vector<Riga> righe{kRigaPiano};
    // The balance row is locked, checked and stamped only when it is going to be written.
    if (variaSaldi) righe.push_back(kRigaSaldi);
    // The rows locked and checked in the write's transaction; the ownership
    // question at most once, asked with none open.
    const auto verifica = [&] {
        // Becomes 1 however many rows have changed, so that two changed rows still lead to a
        // single question.
        int variati = 0;
        for (const Riga& r : righe) {
            QString where;
            std::vector<Variant> params;
            pianoconti::CondizioneCodice(where, params, r.colG, r.colC, r.colS, g, c, s);
            // The file kind's transaction holds the write lock from its start.
            if (cn->kind() == db::Kind::PostgreSQL)
                cn->Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE").arg(r.tabella) + where + QStringLiteral(" FOR UPDATE"),
                           params);
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM %1 WHERE").arg(r.tabella) + where, cn, db::LockType::ReadOnly, params);
            // A missing row cannot have been changed by others, so a new code passes without a
            // question.
            if (!rs.Eof() && modRavoServer::RecordVariato(rs, clientID(), hWnd())) variati = 1;
        }
        // A question may follow, and the pointer must not be an hourglass while the user answers.
        if (variati > 0) mcr::MousePointerDefault();
        return variati;
    };
    bool saldiVariati = false;
    const auto scrivi = [&] {
        // Cleared at the start of each run, so the result of an earlier attempt does not carry
        // over.
        saldiVariati = false;
        // Both rows carry this window's stamp: the writes below have nothing to ask.
        for (const Riga& r : righe) {
            QString where;
            // The two stamp values come first because their placeholders precede the WHERE;
            // CondizioneCodice then appends the values of the codes in the same order as its text.
            // For a new row the update touches nothing.
            std::vector<Variant> params{clientID(), Variant(hWnd())};
            pianoconti::CondizioneCodice(where, params, r.colG, r.colC, r.colS, g, c, s);
            cn->Execute(QStringLiteral("UPDATE %1 SET [clientName] = ?, [hWnd] = ? WHERE").arg(r.tabella) + where, params);
        }
        // The balances are read again now that their row is locked: if the opening was 100 at
        // loading and is 120 here, nothing is written and false is returned.
        if (variaSaldi && saldiDiversi(LeggiSaldi(), m_saldiCaricati)) {
            // A posting moved them since the tab was loaded: storing would drop it.
            saldiVariati = true;
            return false;
        }
        // If the chart row is not written, the balances are not attempted.
        return ScriviRigaPiano(Cancel) && Salva_Record_Saldi(Cancel);
    };
    const EsitoSovrascrittura esito = ConfermaSovrascritturaRecord(*cn, verifica, scrivi);
    // The user's refusal is passed on as a cancellation, with the window still open on the typed
    // values.
    if (esito == EsitoSovrascrittura::Rifiutato) {
        Cancel = true;
        return false;
    }
    // Tested ahead of the general failure exit, which would leave without a message. The reload
    // also renews m_saldiCaricati, so a new attempt compares with the current values; the amounts
    // typed before are replaced.
    if (saldiVariati) {
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("I saldi sono stati variati da registrazioni successive: ricaricati."), vbExclamation,
               windowTitle());
        Carica_Record_Saldi();
        Cancel = true;
        return false;
    }
    if (esito != EsitoSovrascrittura::Salvato) return false;
    // The comparison values are moved to what has just been stored, otherwise another save would
    // take this window's own change for somebody else's.
    if (variaSaldi) m_saldiCaricati = LeggiSaldi();
    return true;
}

void frmPianoContiConto::Ok() {
    // Nothing is stored before a row has been loaded or found new.
    if (!m_caricato || inModoChiave()) return;
    if (!Verifica_campi_obbligatori()) return;
    {
        Clessidra cl;
        // A save that does not succeed leaves the window open and the results unset.
        if (!salva()) return;
    }
    // Set only after the save, along with the codes by which the opener finds and labels the tree
    // node.
    premutoOk = true;
    GruppoAttivo = txtCodGruppo->text();
    ContoAttivo = txtCodConto->text();
    SottocontoAttivo = txtCodSConto->text();
    // The edits are stored by now, so the window closes with none pending.
    DatiModificati = false;
    close();
}

void frmPianoContiConto::Chiudi() { close(); }

void frmPianoContiConto::StrumentoFinestra(const QString& nome) {
    if (nome == QLatin1String("mnuOk")) {
        // Ok first validates the field that has the focus, whose last input may not have been
        // checked yet. Cancel skips this, so a wrong value cannot keep the window open.
        if (eventi()->ValidateActiveControl()) Ok();
    } else if (nome == QLatin1String("mnuAnnulla")) {
        Chiudi();
    }
}

} // namespace ravo::client
