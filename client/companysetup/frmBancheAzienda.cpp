/*
 * Builds and runs the record window for a company bank, whose key has two parts: the bank code and
 * the agency code. The constructor lays out the fields and wires their events. CaricaRecord then
 * fills them from the tables and Salva_Record gathers them back into one structure. The bank code
 * is read from its own field, while the agency code travels as the codice argument, so both must
 * belong to the same record when a method runs. Stamp rows beyond the ten on screen are held in
 * m_altriBolli between loading and saving.
 */
#include "fields/LunghezzaMassima.h"
#include "frmBancheAzienda.h"
#include "common/modComuniRavo.h"
#include "inputs/Disposizione.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Closing sentence shared by the two CalcolaBBAN messages about missing data.
const QString kImpossibile = QStringLiteral("Impossibile calcolare i codici.");

// The formatted reading, used for most fields on loading; Testo below reads the plain value, as
// the BIC and the sub-account codes need.
QString Formattato(const db::Field& f) { return vb::AsText(mcr::GetValoreCampoFormattato(f, QString())); }
QString Testo(const db::Field& f) { return vb::AsText(mcr::GetValoreCampo(f, Variant(QString()))); }
Variant Stringa(const QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); }
// Compares as a number, not as text, so a code of zeros such as 00000 counts as missing too.
bool ValoreZero(const QString& t) { return mcr::ConvertiInCurrency(Variant(t)) == Currency(); }

} // namespace

// The order matters: connections first, because Init_Controlli reads a parameter through one of
// them; then the controls, because the tab order, the key set-up and the handlers all take their
// pointers.
frmBancheAzienda::frmBancheAzienda(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmBancheAzienda"), QStringLiteral("Banche azienda"), parent),
      m_banche(std::make_unique<clsBancheAzienda>()), m_pianoConti(std::make_unique<clsPianoConti>()),
      m_parametri(std::make_unique<clsParametriAzienda>()), m_azienda(std::make_unique<clsAnagraficaAzienda>()),
      m_nazioni(std::make_unique<clsNazioni>()) {
    m_banche->cn = Connessione();
    m_pianoConti->cn = Connessione();
    m_parametri->cn = Connessione();
    m_azienda->cn = Connessione();
    m_nazioni->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    f4ConModificatori = false;
    domandaChiusura = QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi salvare?");
    titoloChiusuraSemplice = true;
    QWidget* s = superficie();

    // The frames share the left edge 120 and the width 9255; top and height are what varies.
    auto gruppo = [s](const char* nome, const char* caption, int top, int altezza) {
        return Disposizione::Riquadro(QString::fromLatin1(nome), QString::fromUtf8(caption), s, 120, top, 9255, altezza);
    };
    // Creates a field together with its label, named by replacing the first three letters: txtAbi
    // gets lblAbi. The label sits at left and 60 lower, the field 1380 further right, so left 120
    // and top 300 give a label at 120, 360 and a field at 1500, 300. An empty caption creates no
    // label. Names go through fromUtf8 because txtLocalità has an accented letter.
    auto campo = [](const char* nome, const char* etichetta, QWidget* g, int maxLength, int left, int top, int width) {
        if (etichetta[0]) Posiziona(Etichetta(QStringLiteral("lbl") + QString::fromUtf8(nome).mid(3), QString::fromUtf8(etichetta), g), left, top + 60);
        QLineEdit* e = CampoTesto(QString::fromUtf8(nome), g, maxLength);
        Posiziona(e, left + 1380, top, width, 315);
        return e;
    };

    fraChiave = gruppo("fraChiave", "", 60, 1020);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice banca"), fraChiave);
    Posiziona(lblCod, 120, 300);
    // Five characters, the same width ListaF4 cuts out of the chosen key.
    txtCodiceBanca = CampoTesto(QStringLiteral("txtCodiceBanca"), fraChiave, 5);
    Posiziona(txtCodiceBanca, 1500, 240, 735, 315);
    lblCod2 = Etichetta(QStringLiteral("lblCod2"), QStringLiteral("Codice agenzia"), fraChiave);
    Posiziona(lblCod2, 2520, 300);
    txtCodiceAgenzia = CampoTesto(QStringLiteral("txtCodiceAgenzia"), fraChiave, 5);
    Posiziona(txtCodiceAgenzia, 3900, 240, 735, 315);
    txtDescrizioneBanca = campo("txtDescrizioneBanca", "Descrizione", fraChiave, 40, 120, 600, 4095);
    txtLocalita = campo("txtLocalità", "Località", fraChiave, 25, 5700, 240, 2055);

    auto* frame2 = gruppo("Frame2", "Codifica A.B.I. utilizzata per emissione effetti", 1140, 1500);
    txtAbi = campo("txtAbi", "Codice ABI", frame2, 5, 120, 300, 735);
    txtCab = campo("txtCab", "Codice CAB", frame2, 5, 2520, 300, 735);
    txtContoOrdinante = campo("txtContoOrdinante", "Numero C/C", frame2, 12, 4920, 300, 1695);
    txtCodiceBIC = campo("txtCodiceBIC", "Codice BIC", frame2, 15, 120, 660, 1935);
    Posiziona(Etichetta(QStringLiteral("lblFormatoBban"), QStringLiteral("CIN + ABI + CAB + Conto Corrente"), frame2), 4020,
              720);
    // Holds just the head of the IBAN, two letters for the country and two check digits. The rest
    // is in txtBban, whose 30 characters bring the total to 34, the longest an IBAN can be.
    txtIban = campo("txtIban", "IBAN", frame2, 4, 120, 1020, 615);
    txtBban = CampoTesto(QStringLiteral("txtBban"), frame2, 30);
    ImpostaContinuazione(txtIban, txtBban);  // a whole IBAN fills both
    Posiziona(Etichetta(QStringLiteral("lblBban"), QStringLiteral("BBAN"), frame2), 2520, 1080);
    Posiziona(txtBban, 3000, 1020, 3615, 315);
    cmdCalcolaBBAN = new QPushButton(frame2);
    cmdCalcolaBBAN->setObjectName(QStringLiteral("cmdCalcolaBBAN"));
    cmdCalcolaBBAN->setIcon(QApplication::style()->standardIcon(QStyle::SP_BrowserReload));
    Posiziona(cmdCalcolaBBAN, 6720, 1020, 435, 315);

    auto* frame5 = gruppo("Frame5", "Dati contabili", 2700, 1020);
    // Index 0 is the current account and index 1 the SBF one; loading, saving and the list rely on
    // this order. The rows fall at tops 300 and 660.
    for (int i = 0; i < 2; ++i) {
        const QString indice = QStringLiteral("(%1)").arg(i);
        const int top = 300 + 360 * i;
        lblSottoconto[size_t(i)] = Etichetta(QStringLiteral("lblSottoconto") + indice,
                                             i == 0 ? QStringLiteral("S/Conto C/C") : QStringLiteral("S/Conto SBF"), frame5);
        Posiziona(lblSottoconto[size_t(i)], 120, top + 60);
        txtSottoconto[size_t(i)] = CampoTesto(QStringLiteral("txtSottoconto") + indice, frame5, 7);
        Posiziona(txtSottoconto[size_t(i)], 1500, top, 975, 315);
        txtDesSottoconto[size_t(i)] = CampoTesto(QStringLiteral("txtDesSottoconto") + indice, frame5, 30);
        Posiziona(txtDesSottoconto[size_t(i)], 2520, top, 4095, 315);
        // The description is output: ValidaSottoconto writes it from the code, so it takes no
        // typing and stays out of the tab order.
        txtDesSottoconto[size_t(i)]->setEnabled(false);
        mfc::ImpostaBackColor(txtDesSottoconto[size_t(i)], mrc::ColoreSolaLettura);
    }

    auto* frame1 = gruppo("Frame1", "Dati per generazione flussi RIBA/BONIFICI/RID", 3780, 1020);
    txtCodiceSia = campo("txtCodiceSia", "Codice SIA", frame1, 5, 120, 300, 735);
    txtRifMittente = campo("txtRifMittente", "Rifer. Mittente", frame1, 26, 2520, 300, 3015);
    txtFirmaAzienda = campo("txtFirmaAzienda", "Firma azienda", frame1, 20, 120, 660, 2415);
    txtCodiceCUC = campo("txtCodiceCUC", "Codice CUC", frame1, 35, 4020, 660, 1695);
    Posiziona(Etichetta(QStringLiteral("lblCUCSepa"), QStringLiteral("(per flussi XML SEPA)"), frame1), 7140, 720);

    auto* frame3 = gruppo("Frame3", "Bolli virtuali", 4860, 1020);
    txtIntendenza = campo("txtIntendenza", "Prov. intend. fin.", frame3, 15, 120, 300, 2055);
    txtNumAutor = campo("txtNumAutor", "N. autorizzaz.", frame3, 14, 4020, 300, 1935);
    Posiziona(Etichetta(QStringLiteral("lblDataAutor"), QStringLiteral("Data autorizzaz."), frame3), 120, 720);
    txtDataAutor = new TextBoxDate(frame3);
    txtDataAutor->setObjectName(QStringLiteral("txtDataAutor"));
    Posiziona(txtDataAutor, 1500, 660, 1575, 315);
    Posiziona(Etichetta(QStringLiteral("lblPlafond"), QStringLiteral("Plafond"), frame3), 4020, 720);
    txtPlafond = new ValutaBox(frame3);
    txtPlafond->setObjectName(QStringLiteral("txtPlafond"));
    txtPlafond->SetMaxLength(15);
    txtPlafond->SetAlignment(1);
    Posiziona(txtPlafond, 5400, 660, 1695, 315);

    auto* frame7 = gruppo("Frame7", "Progressivi bolli utilizzati", 5940, 2340);
    // Column headings for the two blocks of stamp rows, at lefts 120 and 4680, the same offsets as
    // the fields below them.
    for (int blocco = 0; blocco < 2; ++blocco) {
        const int left = 120 + blocco * 4560;
        Posiziona(Etichetta(QStringLiteral("lblValore(%1)").arg(blocco), QStringLiteral("Valore"), frame7), left, 240);
        Posiziona(Etichetta(QStringLiteral("lblNumero(%1)").arg(blocco), QStringLiteral("Numero"), frame7), left + 1860,
                  240);
    }
    // Ten value and number pairs in two blocks of five, filled downwards: i / 5 picks the block
    // and i % 5 the row. Pair 7 is in the second block, third row, at left 4680 and top 540 + 2 *
    // 345 = 1230.
    for (int i = 0; i < 10; ++i) {
        const int left = 120 + (i / 5) * 4560, top = 540 + (i % 5) * 345;
        auto* v = new ValutaBox(frame7);
        v->setObjectName(QStringLiteral("txtValBollo(%1)").arg(i));
        v->SetMaxLength(15);
        v->SetAlignment(1);
        Posiziona(v, left, top, 1695, 315);
        txtValBollo[size_t(i)] = v;
        txtQtaBollo[size_t(i)] = CampoTesto(QStringLiteral("txtQtaBollo(%1)").arg(i), frame7, 5);
        txtQtaBollo[size_t(i)]->setAlignment(Qt::AlignRight);
        Posiziona(txtQtaBollo[size_t(i)], left + 1860, top, 855, 315);
    }

    auto* frame4 = gruppo("Frame4", "Note", 8340, 660);
    txtNote = CampoTesto(QStringLiteral("txtNote"), frame4, 40);
    Posiziona(txtNote, 120, 240, 8955, 315);
    DimensioneSuperficie(9495, 9060);

    QList<QWidget*> ordine = {txtCodiceBanca, txtCodiceAgenzia, txtDescrizioneBanca, txtLocalita, txtAbi, txtCab,
                              txtContoOrdinante, txtCodiceBIC, txtIban, txtBban, cmdCalcolaBBAN, txtSottoconto[0],
                              txtSottoconto[1], txtCodiceSia, txtRifMittente, txtFirmaAzienda, txtCodiceCUC,
                              txtIntendenza, txtNumAutor, txtDataAutor, txtPlafond};
    // Value and number alternate, so Tab goes from a value to the number beside it before moving
    // down a row.
    for (int i = 0; i < 10; ++i) ordine << txtValBollo[size_t(i)] << txtQtaBollo[size_t(i)];
    ordine << txtNote;
    // setTabOrder links two widgets at a time, so the chain is built from neighbours and starts at
    // index 1.
    for (qsizetype i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    MsgBar(QString());
    // Needs the authorisation fields to exist already, since it may disable them.
    Init_Controlli();
    // The bank code is registered as the second key field; the agency code, passed to Inizializza
    // below, is the one the other methods receive as codice.
    ImpostaChiave2(txtCodiceBanca,
                   QStringLiteral(" Digitare il Codice Banca da inserire o da visualizzare. (Premere F4 per la lista dei "
                                  "codici) (Premere F3 per inserire una nuova banca)"));
    for (QLabel* l : {lblCod, lblCod2, lblSottoconto[0], lblSottoconto[1]}) Disposizione::Collegamento(l);
    // The labels open the list themselves (both key parts at once).
    Inizializza(txtCodiceAgenzia, txtDescrizioneBanca, nullptr,
                QStringLiteral(" Digitare il Codice Agenzia da inserire o da visualizzare. (Premere F4 per la lista dei "
                               "codici) (Premere F3 per inserire una nuova agenzia)"),
                QStringLiteral(" Digitare la Descrizione della Banca Azienda"));

    // F4 in the bank code, or a click on either key label; F4 in the agency does nothing.
    eventi()->onKeyDown(txtCodiceBanca, [this](int& KeyCode, int Shift) {
        // Plain F4, with no Shift, Ctrl or Alt. Setting KeyCode to 0 uses up the key, so nothing
        // after this handler acts on it as F4.
        if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
        KeyCode = 0;
        ListaBanche();
    });
    eventi()->onKeyDown(txtCodiceAgenzia, [](int& KeyCode, int) {
        if (KeyCode == vbkey::vbKeyF4) KeyCode = 0;
    });
    for (QLabel* l : {lblCod, lblCod2})
        eventi()->onClick(l, [this] {
            // A label can still be clicked while its field is disabled, so the test keeps the key
            // from being changed by the list at that point.
            if (txtCodiceBanca->isEnabled()) ListaBanche();
        });
    // Filters typed characters; the length limit of five comes from the fields themselves.
    for (QLineEdit* e : {txtCodiceBanca, txtCodiceAgenzia, txtAbi, txtCab})
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    // Never refuses the code, it just rewrites it in the ABI/CAB form that PreparaChiave also
    // applies. The agency code gets the same treatment in ValidaChiave.
    eventi()->onValidate(txtCodiceBanca, [this](bool& Cancel) {
        Cancel = false;
        txtCodiceBanca->setText(mcr::FormattaCodiceAbiCab(Variant(txtCodiceBanca->text())));
    });
    for (QLineEdit* e : {txtAbi, txtCab}) {
        CampoDati(e, QString(), false);
        eventi()->onGotFocus(e, [e] { mrc::EvidenziaCampoBis(e); });
        eventi()->onLostFocus(e, [e] { mrc::RipristinaCampo(e); });
        // Same rewriting as for the key, so that an ABI or CAB typed here has the same form as one
        // copied from the key by CaricaRecord.
        eventi()->onValidate(e, [e](bool& Cancel) {
            Cancel = false;
            e->setText(mcr::FormattaCodiceAbiCab(Variant(e->text())));
        });
    }
    // Field and status-bar hint pairs, registered in one loop. The texts contain accented letters,
    // hence fromUtf8.
    const struct {
        QWidget* c;
        const char* hint;
    } campi[] = {{txtLocalita, " Digitare la Località della Banca Azienda"},
                 {txtContoOrdinante, " Conto ordinante da riportate sulle RIBA"},
                 {txtCodiceBIC, "Indicare il codice BIC"},
                 {txtIban, "Codice IBAN formato da Codice ISO Nazione (2 car.)+check digit(2 car.)+BBAN"},
                 {txtBban, "Codice BBAN formato da CIN(1 car.)+ABI(5 car.)+CAB(5 car.)+C/C(12 car.)"},
                 {txtSottoconto[0], "Sottoconto c/c (F4=Lista)"},
                 {txtSottoconto[1], "Sottoconto SBF (F4=Lista)"},
                 {txtCodiceSia, " Codice SIA per le RIBA"},
                 {txtRifMittente, " Riferimento del 'mittente' da riportare sulle RIBA"},
                 {txtFirmaAzienda, " Firma azienda da riportare sulle RIBA"},
                 {txtCodiceCUC, " Codice univoco CBI (utilizzato nei flussi XML SEPA)"},
                 {txtIntendenza, " Indicare i dati relativi all'autorizzazione dei bolli virtuali"},
                 {txtNumAutor, " Indicare i dati relativi all'autorizzazione dei bolli virtuali"},
                 {txtDataAutor, " Indicare i data autorizzazione "},
                 {txtNote, " Digitare eventuali annotazioni"}};
    for (const auto& c : campi) CampoDati(c.c, QString::fromUtf8(c.hint));
    CampoDati(txtPlafond, QStringLiteral(" Indicare il plafond utilizzabile per i bolli virtuali"), false);
    // These two are composite controls with a Change signal of their own, which has to mark the
    // record as modified. The casts give the braced list a single element type.
    for (CampoComposto* b : {static_cast<CampoComposto*>(txtDataAutor), static_cast<CampoComposto*>(txtPlafond)})
        connect(b, &CampoComposto::Change, this, [this] { DatiModificati = true; });
    eventi()->onValidate(txtDataAutor, [this](bool& Cancel) { mfc::ValidateData(txtDataAutor, Cancel); });
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the handler runs long after the loop has ended.
        eventi()->onValidate(txtSottoconto[size_t(i)], [this, i](bool& Cancel) { ValidaSottoconto(i, Cancel); });
        eventi()->onKeyDown(txtSottoconto[size_t(i)], [this, i](int& KeyCode, int Shift) {
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            KeyCode = 0;
            ListaSottoconti(i);
        });
        // The label stands in for F4, with the same guard on a disabled field as the key labels.
        eventi()->onClick(lblSottoconto[size_t(i)], [this, i] {
            if (txtSottoconto[size_t(i)]->isEnabled()) ListaSottoconti(i);
        });
    }
    for (int i = 0; i < 10; ++i) {
        ValutaBox* v = txtValBollo[size_t(i)];
        QLineEdit* q = txtQtaBollo[size_t(i)];
        CampoDati(v, QStringLiteral(" Valore del bollo"), false);
        // As with the plafond, the value field marks the record as modified through its Change
        // signal.
        connect(v, &CampoComposto::Change, this, [this] { DatiModificati = true; });
        CampoDati(q, QStringLiteral(" Numero bolli utilizzati"));
        eventi()->onKeyPress(q, [q](int& k) { mfc::KeyPressSoloCifre(q, k); });
    }
    connect(cmdCalcolaBBAN, &QPushButton::clicked, this, [this] { CalcolaBBAN(); });
    // Every key scrolls the surface to the field that has the focus.
    eventi()->onFormKeyDown([this](int&, int) { mfc::ScorriAControlloForm(this); });
}

frmBancheAzienda::~frmBancheAzienda() = default;

void frmBancheAzienda::Init_Controlli() {
    // A parameter other than 0 leaves the four virtual stamp fields usable. With 0 they are
    // disabled but still loaded, and Salva_Record still writes what they show, so the stored
    // authorisation is carried through a save.
    if (m_parametri->AutorizzazioneBolliVirtuali() != 0) return;
    for (QWidget* c : {static_cast<QWidget*>(txtIntendenza), static_cast<QWidget*>(txtNumAutor),
                       static_cast<QWidget*>(txtDataAutor), static_cast<QWidget*>(txtPlafond)})
        mfc::DisabilitaControllo(c);
}

// ---- Key ----

void frmBancheAzienda::ValidaChiave(bool& Cancel) {
    // Handles the agency part alone; the bank part has its own validate handler in the
    // constructor.
    Cancel = false;
    txtCodiceAgenzia->setText(mcr::FormattaCodiceAbiCab(Variant(txtCodiceAgenzia->text())));
}

void frmBancheAzienda::PreparaChiave() {
    // Brings both parts to the stored form again, for the case where a key is used without its
    // fields having been left and validated.
    txtCodiceBanca->setText(mcr::FormattaCodiceAbiCab(Variant(txtCodiceBanca->text())));
    txtCodiceAgenzia->setText(mcr::FormattaCodiceAbiCab(Variant(txtCodiceAgenzia->text())));
}

bool frmBancheAzienda::ChiaveVuota() const {
    // Either part missing makes the whole key empty, because a record is found by the pair.
    return ValoreZero(txtCodiceBanca->text()) || ValoreZero(txtCodiceAgenzia->text());
}

QWidget* frmBancheAzienda::CampoChiaveVuota() const {
    // Meant for use once ChiaveVuota has returned true: the bank is tested first, and the agency
    // is returned in the remaining cases, even if it is filled.
    return ValoreZero(txtCodiceBanca->text()) ? txtCodiceBanca : txtCodiceAgenzia;
}

void frmBancheAzienda::ListaBanche() {
    mrc::RipristinaCampo(txtCodiceBanca);
    // Marks that a list is open while focus moves away from the field. The flag is shared by the
    // whole module, so it is cleared on the exception path as well; left set, it would outlast
    // this search.
    mfc::RicercaF4InCorso = true;
    Variant scelta;
    try {
        scelta = ListaF4(txtCodiceBanca->text());
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    // ListaF4 has already written the bank code, so just the agency is left to fill in.
    txtCodiceAgenzia->setText(vb::AsText(scelta));
    mfc::ImpostaFocus(txtDescrizioneBanca);
}

// The list gives "bank/agency": the bank goes to its field, the agency is the result.
Variant frmBancheAzienda::ListaF4(const QString& testo) {
    const Variant scelta = ListeF4().F4_BancheAzienda(Variant(testo), Variant(qint16(1)));
    // No choice becomes an empty key. Both mid calls then return empty strings, which blanks the
    // bank code and the agency code together.
    const QString chiave = scelta.isNull() || scelta.isEmpty() ? QString() : vb::AsText(scelta);
    // Fixed positions: in 01234/56789 the bank is characters 0 to 4, the slash is at 5 and the
    // agency starts at 6.
    txtCodiceBanca->setText(chiave.mid(0, 5));
    return Variant(chiave.mid(6, 5));
}

bool frmBancheAzienda::RecordVicino(QString& codice, bool successivo) {
    // Both parts go in as the starting point and come back as the neighbouring key, which may
    // belong to another bank. Without a neighbour the method returns before touching the field or
    // codice.
    Variant banca(txtCodiceBanca->text());
    Variant agenzia(codice);
    const bool trovato = successivo ? m_banche->RecordSuccessivo(banca, agenzia) : m_banche->RecordPrecedente(banca, agenzia);
    if (!trovato) return false;
    txtCodiceBanca->setText(vb::AsText(banca));
    codice = vb::AsText(agenzia);
    return true;
}

bool frmBancheAzienda::EsisteCodice(const QString& codice) {
    return m_banche->ExistCodice(Variant(txtCodiceBanca->text()), Variant(codice));
}

// Looks up the pair on screen, bank and agency, in the table.
bool frmBancheAzienda::RipristinaRicarica() { return EsisteCodice(txtCodiceAgenzia->text()); }

// ---- Loading ----

bool frmBancheAzienda::CaricaRecord(const QString& codice) {
    db::Recordset T;
    // The bank comes from the screen and the agency from the argument, so txtCodiceBanca must be
    // set before this method is called.
    const bool trovato = m_banche->LocalizzaRecord(T, Variant(txtCodiceBanca->text()), Variant(codice), clientID(), hWnd());
    if (trovato) {
        txtDescrizioneBanca->setText(Formattato(T.Fields(QStringLiteral("Descrizione"))));
        txtLocalita->setText(Formattato(T.Fields(QStringLiteral("Località"))));
        txtAbi->setText(Formattato(T.Fields(QStringLiteral("Codice ABI"))));
        txtCab->setText(Formattato(T.Fields(QStringLiteral("Codice CAB"))));
        txtContoOrdinante->setText(Formattato(T.Fields(QStringLiteral("Conto ordinante"))));
        txtCodiceBIC->setText(Testo(T.Fields(QStringLiteral("Codice BIC"))));
        txtIban->setText(Formattato(T.Fields(QStringLiteral("IBAN"))));
        txtBban->setText(Formattato(T.Fields(QStringLiteral("BBAN"))));
        // Read without formatting, since ValidaSottoconto below takes a code made of digits and
        // opens the list for anything else.
        txtSottoconto[0]->setText(Testo(T.Fields(QStringLiteral("Sottoconto Banca cc"))));
        txtSottoconto[1]->setText(Testo(T.Fields(QStringLiteral("Sottoconto Banca sbf"))));
        txtCodiceSia->setText(Formattato(T.Fields(QStringLiteral("Codice SIA"))));
        txtRifMittente->setText(Formattato(T.Fields(QStringLiteral("Riferimento mittente"))));
        txtFirmaAzienda->setText(Formattato(T.Fields(QStringLiteral("Firma azienda"))));
        txtCodiceCUC->setText(Formattato(T.Fields(QStringLiteral("CodiceCUC"))));
        txtIntendenza->setText(Formattato(T.Fields(QStringLiteral("Intendenza"))));
        txtNumAutor->setText(Formattato(T.Fields(QStringLiteral("Numero autorizzazione"))));
        // The empty mask is passed along for a date without a value, the same text Azzera_Campi
        // puts in the field.
        txtDataAutor->SetText(
            vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("Data autorizzazione")), QStringLiteral("__/__/____"))));
        txtPlafond->SetText(Formattato(T.Fields(QStringLiteral("Plafond"))));
        txtNote->setText(Formattato(T.Fields(QStringLiteral("Note"))));
        // The bank row has been read in full, so the recordset is closed before the sub-account
        // lookups start.
        T.Close();
        // Reuses the field validation to fill the two descriptions. Its Cancel is dropped: a code
        // that is no longer in the chart of accounts must not stop the bank from being shown.
        for (int i = 0; i < 2; ++i) {
            bool Cancel = false;
            ValidaSottoconto(i, Cancel);
        }
    } else {
        // A new bank gets its key as the proposed ABI and CAB: key 01234 and 56789 gives ABI 01234
        // and CAB 56789. The user can still change them.
        txtAbi->setText(txtCodiceBanca->text());
        txtCab->setText(codice);
    }
    // Runs for a new key too, because it also clears the stamp rows left by the previous bank.
    Localizza_Record_Bolli_Utilizzati();
    return trovato;
}

void frmBancheAzienda::Localizza_Record_Bolli_Utilizzati() {
    // Cleared before the query, since the method returns early when the bank has no stamp rows.
    for (int i = 0; i < 10; ++i) {
        txtValBollo[size_t(i)]->SetText(QString());
        txtQtaBollo[size_t(i)]->clear();
    }
    m_altriBolli.clear();
    db::Recordset T;
    if (!m_banche->LocalizzaRecordBolliUtilizzati(T, Variant(txtCodiceBanca->text()), Variant(txtCodiceAgenzia->text()),
                                                  clientID(), hWnd()))
        return;
    // The move to the next row is in the loop header, so the continue below advances the recordset
    // as well.
    for (int i = 0; !T.Eof(); T.MoveNext(), ++i) {
        const Variant valore = mcr::GetValoreCampo(T.Fields(QStringLiteral("Valore bollo")), Variant(QString()));
        const Variant numero = mcr::GetValoreCampo(T.Fields(QStringLiteral("Qta bollo")), Variant(QStringLiteral("0")));
        // The window has room for ten rows. With twelve stored, rows 0 to 9 are shown and the last
        // two are kept aside, to be written back by RigheBolliUtilizzati.
        if (i >= 10) {
            m_altriBolli.push_back({valore, numero});
            continue;
        }
        txtQtaBollo[size_t(i)]->setText(vb::AsText(numero));
        txtValBollo[size_t(i)]->SetText(mcr::FormattaImporto(valore));
    }
}

// ---- Sub-accounts ----

void frmBancheAzienda::ListaSottoconti(int i) {
    QLineEdit* e = txtSottoconto[size_t(i)];
    mrc::RipristinaCampo(e);
    Variant codice(e->text());
    // Same bracket as in ListaBanche: set for the time the list is open and cleared on both ways
    // out.
    mfc::RicercaF4InCorso = true;
    Variant scelta;
    try {
        scelta = ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    // The dots must go before the code is validated: ValidaSottoconto would take a code with other
    // characters than digits for a name and open the list again. They would also use up places in
    // a field of seven characters. No choice empties the field.
    e->setText(scelta.isNull() || scelta.isEmpty() ? QString() : mcr::RimuoviPunti(vb::AsText(scelta)));
    DatiModificati = true;
    // Fills in the description for the new code. The result is not needed, because the focus goes
    // back to this field in either case.
    bool Cancel = false;
    ValidaSottoconto(i, Cancel);
    mrc::EvidenziaCampo(e);
    mfc::ImpostaFocus(e);
}

void frmBancheAzienda::ValidaSottoconto(int i, bool& Cancel) {
    Cancel = false;
    QLineEdit* e = txtSottoconto[size_t(i)];
    if (mfc::ContieneNonCifre(e->text())) {
        // A name rather than a code: the list, searched by it.
        ListaSottoconti(i);
        // The list has already validated its choice and written the description, so a second
        // lookup here would repeat it. Cancel stays false.
        return;
    }
    // The lookup receives the address of Cancel and so decides whether the field can be left; a
    // refused code is highlighted below.
    txtDesSottoconto[size_t(i)]->setText(m_pianoConti->GetDescrizioneSottoconto(Variant(e->text()), &Cancel));
    if (Cancel) mrc::EvidenziaCampo(e);
}

// ---- Checks and saving ----

bool frmBancheAzienda::Verifica_campi_obbligatori() {
    // ABI and CAB are tested by value, so zeros are refused like a blank. The first one missing
    // stops the check, with one message at a time.
    const struct {
        QLineEdit* e;
        const char* messaggio;
    } codici[] = {{txtAbi, "Il codice ABI e' un campo obbligatorio."}, {txtCab, "Il codice CAB e' un campo obbligatorio."}};
    for (const auto& c : codici) {
        if (!ValoreZero(c.e->text())) continue;
        Beep();
        MsgBox(QString::fromUtf8(c.messaggio), vbExclamation, windowTitle());
        // Enabled before it gets the focus, since a disabled widget cannot take it.
        mfc::AbilitaControllo(c.e);
        mfc::ImpostaFocus(c.e);
        return false;
    }
    // A number without its value would be stored under the value 0 and never shown again.
    for (int i = 0; i < 10; ++i) {
        // A row passes when its number is zero, whatever its value. Number 3 with an empty value
        // stops the save, while a value of 2.00 with no number goes through.
        if (mcr::ConvertiInDouble(Variant(txtQtaBollo[size_t(i)]->text())) == 0) continue;
        if (mcr::ConvertiInCurrency(Variant(txtValBollo[size_t(i)]->Text())) != Currency()) continue;
        Beep();
        MsgBox(mfc::CampoObbligatorio(txtValBollo[size_t(i)]), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtValBollo[size_t(i)]);
        return false;
    }
    return true;
}

// Returns the ten rows on screen, blank ones included as value 0 and number 0, followed by the
// rows kept aside. Twelve stored rows therefore come back as twelve. Salva_Record calls it at the
// moment of writing.
std::vector<RigaBolli> frmBancheAzienda::RigheBolliUtilizzati() const {
    std::vector<RigaBolli> righe;
    for (int i = 0; i < 10; ++i)
        righe.push_back({Variant(mcr::ConvertiInCurrency(Variant(txtValBollo[size_t(i)]->Text()))),
                         Variant(mcr::ConvertiInDouble(Variant(txtQtaBollo[size_t(i)]->text())))});
    // Without this the stamp rows that had no room on screen would be missing from what is handed
    // over for saving.
    righe.insert(righe.end(), m_altriBolli.begin(), m_altriBolli.end());
    return righe;
}

bool frmBancheAzienda::Salva_Record(bool& Cancel) {
    Cancel = false;
    // These two values serve both as the key of the saved record and as the parameters of the
    // condition that identifies its row, in the order of the question marks: bank, then agency.
    const Variant banca = Stringa(txtCodiceBanca);
    const Variant agenzia = Stringa(txtCodiceAgenzia);
    DatiBancaAzienda d;
    d.Codice_Banca = banca;
    d.Codice_Agenzia = agenzia;
    d.Descrizione = Stringa(txtDescrizioneBanca);
    d.Localita = Stringa(txtLocalita);
    d.codice_ABI = Stringa(txtAbi);
    d.codice_CAB = Stringa(txtCab);
    d.Codice_BIC = Stringa(txtCodiceBIC);
    // Index 1 is SBF and index 0 the current account, matching CaricaRecord; swapping them would
    // exchange the two accounts at the next load.
    d.Sottoconto_Banca_sbf = Stringa(txtSottoconto[1]);
    d.Sottoconto_Banca_cc = Stringa(txtSottoconto[0]);
    d.Note = Stringa(txtNote);
    d.Codice_SIA = Stringa(txtCodiceSia);
    d.Riferimento_mittente = Stringa(txtRifMittente);
    d.conto_ordinante = Stringa(txtContoOrdinante);
    d.Firma_azienda = Stringa(txtFirmaAzienda);
    d.Intendenza = Stringa(txtIntendenza);
    d.Numero_autorizzazione = Stringa(txtNumAutor);
    // Goes through the date conversion and not through Stringa, because an empty date field holds
    // the mask __/__/____ rather than an empty text.
    d.Data_autorizzazione = mcr::FormattaData(Variant(txtDataAutor->Text()));
    d.Plafond = Variant(mcr::ConvertiInCurrency(Variant(txtPlafond->Text())));
    d.IBAN = Stringa(txtIban);
    d.BBAN = Stringa(txtBban);
    d.CodiceCUC = Stringa(txtCodiceCUC);
    // Checked under the lock, asked with none open: no question while a transaction holds the company's locks.
    return SalvaRigheVerificate(
        {{QStringLiteral("Banche Azienda"), QStringLiteral("[Codice Banca] = ? AND [Codice Agenzia] = ?"), {banca, agenzia}}},
        [&](bool& c) { return m_banche->SalvaRecordConBolli(d, RigheBolliUtilizzati(), clientID(), hWnd(), c); },
        Cancel);
}

// The bank and its stamp rows go together.
void frmBancheAzienda::CancellaRecord(const QString& codice) {
    // The agency comes from the argument and the bank from the screen, as in CaricaRecord, so the
    // bank field must still show the record being deleted.
    const Variant banca(txtCodiceBanca->text()), agenzia(codice);
    bool Cancel = false;
    SalvaInTransazione(
        [&](bool&) {
            // Both deletions use the same pair and sit in one transaction, so that stamp rows are
            // not left behind without their bank.
            m_banche->CancellaRecord(banca, agenzia);
            m_banche->CancellaRecordBolliUtilizzati(banca, agenzia);
            return true;
        },
        Cancel);
}

void frmBancheAzienda::Azzera_Campi() {
    // Clears both parts of the key along with the data. The date, plafond and stamp values follow
    // separately because they are composite controls with SetText in place of clear.
    for (QLineEdit* e : {txtCodiceBanca, txtCodiceAgenzia, txtDescrizioneBanca, txtLocalita, txtAbi, txtCab,
                         txtContoOrdinante, txtCodiceBIC, txtIban, txtBban, txtSottoconto[0], txtSottoconto[1],
                         txtCodiceSia, txtRifMittente, txtFirmaAzienda, txtCodiceCUC, txtIntendenza, txtNumAutor,
                         txtNote})
        e->clear();
    txtDataAutor->SetText(QStringLiteral("__/__/____"));
    txtPlafond->SetText(QString());
    for (int i = 0; i < 10; ++i) {
        txtValBollo[size_t(i)]->SetText(QString());
        txtQtaBollo[size_t(i)]->clear();
    }
    // Rows kept aside belong to the bank just cleared; left here, they could be saved under the
    // next one.
    m_altriBolli.clear();
    for (QLineEdit* d : txtDesSottoconto) d->clear();
}

// ---- BBAN and IBAN ----

void frmBancheAzienda::CalcolaBBAN() {
    // Gives an empty text both when the company has no country and when the country has no ISO
    // code, which is why a single message covers the two cases. It reads the data at each call,
    // here for the test and again for the IBAN.
    const auto iso = [this] {
        const QString nazione = vb::AsText(m_azienda->GetNazioneAzienda()).trimmed();
        return nazione.isEmpty() ? QString() : m_nazioni->GetCodiceIsoNazione(nazione).trimmed();
    };
    if (iso().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Non è stata specificata alcuna nazione azienda oppure una nazione senza codice ISO.") +
                   QChar(13) + kImpossibile,
               vbInformation, windowTitle());
        return;
    }
    // Blanks alone count as missing, because the texts are trimmed first.
    if (txtContoOrdinante->text().trimmed().isEmpty() || txtCab->text().trimmed().isEmpty() ||
        txtAbi->text().trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Per poter effettuare il calcolo dei codici IBAN e BBAN deveno essere specificati il codice "
                              "ABI, il codice CAB (banca/agenzia) ed il numero di conto corrente.") +
                   QChar(13) + kImpossibile,
               vbInformation, windowTitle());
        return;
    }
    // Computed before the overwrite question, so an account number that does not fit ends the
    // method with both fields untouched. The parts are 1 for the CIN, 5 for the ABI, 5 for the CAB
    // and 12 for the account: 23 characters, or 27 with the four at the head of the IBAN.
    const QString bban = mcr::CalcolaBban(txtAbi->text(), txtCab->text(), txtContoOrdinante->text());
    if (bban.isEmpty()) {
        // More than twelve letters and digits: no BBAN holds them.
        Beep();
        MsgBox(QStringLiteral("Numero di conto corrente troppo lungo."), vbExclamation, windowTitle());
        return;
    }
    // Asks before replacing a BBAN already present; any answer other than yes leaves the codes as
    // they are.
    if (!txtBban->text().trimmed().isEmpty()) {
        Beep();
        if (MsgBox(QStringLiteral("Attenzione, verranno sovrascritti gli attuali codici IBAN e BBAN.") + QChar(13) +
                       QStringLiteral("Vuoi continuare con il calcolo dei nuovi codici?"),
                   vbYesNo + vbInformation, windowTitle()) != vbYes)
            return;
    }
    txtBban->setText(bban);
    // The BBAN has to come first, since the check digits of an IBAN are worked out from the BBAN
    // and the country code.
    txtIban->setText(mcr::CalcolaIban(bban, iso()));
    // The codes were written by the program and not typed, so the record is marked as modified
    // explicitly.
    DatiModificati = true;
}

} // namespace ravo::client
