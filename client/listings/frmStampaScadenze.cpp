// The due-date print dialog and its report; see frmStampaScadenze.h.
#include "listings/frmStampaScadenze.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "registry/clsAgenti.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsGruppiCliFor.h"
#include "registry/clsPagamenti.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsBancheAzienda.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

// The first two letters of an entry are data: Selezione cuts them off as the payment type, so \"RB
// Ric.Bancaria\" filters on \"RB\". Position 0 means no filter. A new entry must start with its
// two-letter code, and \"Tutti\" must stay first.
const char* const kPagamenti[] = {"Tutti", "RD Rimessa diretta", "RB Ric.Bancaria", "TR Tratta", "AB Avviso banc.",
                                  "CE Cessioni", "BO Bonifico", "AC Assegno Cir.", "CT Contrassegno", "RI R.I.D.",
                                  "CO Contanti", "AS Assegno Ban.", "CP Carta Pag.", "GR Giroconto", "TT Trattenute",
                                  "PA PagoPA"};
// The position in this list minus one is the ageing bucket used by the query: \"Tutti\" gives -1,
// \"Scaduto\" 0, \"60 gg.\" 2 and \"Oltre\" 8. The order must therefore follow kGiorni.
const char* const kPeriodi[] = {"Tutti", "Scaduto", "30 gg.", "60 gg.", "90 gg.", "120 gg.", "150 gg.", "180 gg.",
                                "360 gg.", "Oltre"};
// Runs parallel to kGiorni, entry by entry. The ninth label, for dates beyond the last limit, is
// written directly in fascia.
const char* const kFasce[] = {"Scaduto", "A 30 giorni", "A 60 giorni", "A 90 giorni", "A 120 giorni", "A 150 giorni",
                              "A 180 giorni", "A 360 giorni"};
// The limits must stay in ascending order, because fascia stops at the first one that holds.
// Adding a limit also means changing kFasce, kPeriodi, the loop bound of 8 and the number of the
// closing bucket.
constexpr int kGiorni[] = {0, 30, 60, 90, 120, 150, 180, 360};

// Has the same signature as dataSql, so either can be passed to intervallo as the function that
// turns a bound into SQL.
QString lit(const QString& v) { return ravo::modComuniRavo::TestoSQL(Variant(v)); }

// A "dd/mm/yyyy" text as the date literal both engines read.
QString dataSql(const QString& v) { return ravo::modComuniRavo::DataSQL(Variant(v)); }

// The moment of the print plus some days, in the engine's own terms.
QString adesso(int giorni, bool pg) {
    // For 30 days PostgreSQL gets (localtimestamp + interval '30 days') and the other engine
    // datetime('now', 'localtime', '+30 days'). Zero days leaves the offset out. The time of day
    // is included, so a due date held as today's midnight already counts as past.
    if (pg) return giorni ? QStringLiteral("(localtimestamp + interval '%1 days')").arg(giorni) : QStringLiteral("localtimestamp");
    return giorni ? QStringLiteral("datetime('now', 'localtime', '+%1 days')").arg(giorni)
                  : QStringLiteral("datetime('now', 'localtime')");
}

// The ageing bucket 0..8 (labels when `etichette`): the first limit the due date
// does not pass; no due date fails every test and falls in the last.
QString fascia(bool pg, bool etichette) {
    // A due date 45 days ahead fails the tests for now and for 30 days and meets the one for 60,
    // so it gives 2 or 'A 60 giorni'; one 400 days ahead gives 8. Numbers and labels come from the
    // same loop, which keeps them on the same limits.
    QString s = QStringLiteral("CASE");
    for (int i = 0; i < 8; ++i)
        s += QStringLiteral(" WHEN [Scadenziario].[Data Scadenza] <= %1 THEN %2")
                 .arg(adesso(kGiorni[i], pg), etichette ? lit(QString::fromUtf8(kFasce[i])) : QString::number(i));
    return s + (etichette ? QStringLiteral(" ELSE 'Oltre 360 giorni' END") : QStringLiteral(" ELSE 8 END"));
}

// Both bounds are inclusive and each may be missing: with only an upper bound of 000200 the result
// is (column <= '000200'). With neither, an empty string comes back, which the caller has to drop
// before joining the conditions. The bounds go through valore, so the caller chooses between text
// and date literals.
QString intervallo(const QString& espressione, const QString& da, const QString& a, QString (*valore)(const QString&)) {
    if (!da.isEmpty() && !a.isEmpty())
        return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(espressione, valore(da), valore(a));
    if (!da.isEmpty()) return QStringLiteral("(%1 >= %2)").arg(espressione, valore(da));
    if (!a.isEmpty()) return QStringLiteral("(%1 <= %2)").arg(espressione, valore(a));
    return QString();
}

// The query joins both registries on the code alone, so a code present in both brings two
// candidate agents. The type of the due date decides: 'CL' reads the customer, any other type the
// supplier. kGruppo follows the same rule.
const QString kAgente = QStringLiteral(
    "(CASE WHEN [Scadenziario].[Tipo] = 'CL' THEN [Anagrafica Clienti].[Cod agente] ELSE [Anagrafica Fornitori].[Cod agente] END)");
const QString kGruppo = QStringLiteral(
    "(CASE WHEN [Scadenziario].[Tipo] = 'CL' THEN [Anagrafica Clienti].[Codice gruppo] ELSE [Anagrafica Fornitori].[Codice gruppo] END)");
// A rate of 0 or none counts as 1: amounts are divided by the due date's own rate.
const QString kCambio =
    QStringLiteral("(CASE WHEN coalesce([Scadenziario].[Cambio], 0) = 0 THEN 1 ELSE [Scadenziario].[Cambio] END)");

} // namespace

frmStampaScadenze::frmStampaScadenze(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmStampaScadenze"), QStringLiteral("Stampa scadenze"), true, parent),
      m_azienda(std::make_unique<clsAnagraficaAzienda>()), m_valute(std::make_unique<clsValute>()),
      m_cliFor(std::make_unique<clsClientiFornitori>()), m_pagamenti(std::make_unique<clsPagamenti>()),
      m_bancheAzienda(std::make_unique<clsBancheAzienda>()), m_banche(std::make_unique<clsBanche>()),
      m_agenti(std::make_unique<clsAgenti>()), m_gruppi(std::make_unique<clsGruppiCliFor>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    m_azienda->cn = cn;
    m_valute->cn = cn;
    m_cliFor->cn = cn;
    m_bancheAzienda->cn = cn;
    m_banche->cn = cn;
    m_agenti->cn = cn;
    m_gruppi->cn = cn;

    using namespace Disposizione;
    QWidget* s = superficie();
    GroupBox* FrameBox1 = Riquadro(QStringLiteral("FrameBox1"), QStringLiteral("Tipo scadenze"), s, 120, 60, 5775, 675);
    const char* const tipi[] = {"Tutte", "Clienti", "Fornitori", "Altro"};
    const char* const aiuti[] = {"Stampa tutte le scadenze", "Stampa le scadenze clienti", "Stampa le scadenze fornitori",
                                 "Stampa le altre scadenze"};
    // The button's index carries the meaning: indicatore reads 1 as customers, 2 as suppliers and
    // 3 as other, so the texts above must keep this order. The clicked signal answers the user
    // only; setChecked from code does not raise it.
    for (int i = 0; i < 4; ++i) {
        optTipoScadenze[i] = new QRadioButton(QString::fromUtf8(tipi[i]), FrameBox1);
        optTipoScadenze[i]->setObjectName(QStringLiteral("optTipoScadenze(%1)").arg(i));
        Posiziona(optTipoScadenze[i], 240 + i * 1380, 300, 1260, 255);
        Suggerimento(optTipoScadenze[i], QString::fromUtf8(aiuti[i]), false);
        connect(optTipoScadenze[i], &QRadioButton::clicked, this, [this] { tipoScadenzeClick(); });
    }
    GroupBox* Frame2 = Riquadro(QStringLiteral("Frame2"), QString(), s, 6015, 60, 3255, 675);
    Etichetta(QStringLiteral("lblDataStampa"), QStringLiteral("Data di stampa"), Frame2, 120, 240);
    txtDataStampa = new TextBoxDate(Frame2);
    txtDataStampa->setObjectName(QStringLiteral("txtDataStampa"));
    Posiziona(txtDataStampa, 1440, 240, 1695, 315);

    GroupBox* Frame1 = Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 795, 9150, 480);
    chkStampaInsoluti = Casella(QStringLiteral("chkStampaInsoluti"), QStringLiteral("Stampa solo insoluti"), Frame1, 240, 120, 3000);

    GroupBox* Frame16 = Riquadro(QStringLiteral("Frame16"), QString(), s, 120, 1290, 9150, 1155);
    // The label's name is made by swapping the three-letter prefix: \"cmbStato\" gets a label
    // called \"lblStato\". Names passed here must therefore have a prefix of exactly three
    // letters.
    auto lista = [Frame16](const QString& nome, const QString& caption, int left, int top) {
        Etichetta(QStringLiteral("lbl") + nome.mid(3), caption, Frame16, left, top);
        QComboBox* c = Lista(nome, Frame16, left + 1800, top, 2535);
        return c;
    };
    cmbStato = lista(QStringLiteral("cmbStato"), QStringLiteral("Stato delle scadenze"), 120, 150);
    cmbTipoOrdinamento = lista(QStringLiteral("cmbTipoOrdinamento"), QStringLiteral("Tipo di ordinamento"), 4680, 150);
    cmbTipoPagamento = lista(QStringLiteral("cmbTipoPagamento"), QStringLiteral("Tipo di pagamamento"), 120, 510);
    cmbTipoPeriodo = lista(QStringLiteral("cmbTipoPeriodo"), QStringLiteral("Tipo di periodo"), 4680, 510);
    cmbTipoPresentazione = lista(QStringLiteral("cmbTipoPresentazione"), QStringLiteral("Tipo presentazione"), 120, 870);
    // Replaces the height of 1155 given at creation. The frame now ends at 1290 + 1275 = 2565,
    // just above Frame4, which starts at 2625.
    Posiziona(Frame16, 120, 1290, 9150, 1275);

    GroupBox* Frame4 = Riquadro(QStringLiteral("Frame4"), QStringLiteral("Selezioni"), s, 120, 2625, 9150, 2775);
    // The label and field pointers are taken by reference, so one call fills four members. Label
    // names come from the field names, as in lista.
    auto coppia = [Frame4](QLabel*& l1, QLineEdit*& t1, const QString& n1, const QString& c1, QLabel*& l2,
                           QLineEdit*& t2, const QString& n2, const QString& c2, int top, int w) {
        l1 = Etichetta(QStringLiteral("lbl") + n1.mid(3), c1, Frame4, 240, top);
        t1 = Testo(n1, Frame4, 1680, top, w, 50);
        l2 = Etichetta(QStringLiteral("lbl") + n2.mid(3), c2, Frame4, 4680, top);
        t2 = Testo(n2, Frame4, 6120, top, w, 50);
    };
    // The captions are empty because tipoScadenzeClick writes them according to the chosen type.
    // The two labels are then renamed, since the derived names would be lblDaCodice and
    // lblACodice, and given a minimum width so that the later text has room.
    coppia(lblDaCliFor, txtDaCodice, QStringLiteral("txtDaCodice"), QString(), lblACliFor, txtACodice,
           QStringLiteral("txtACodice"), QString(), 300, 855);
    lblDaCliFor->setObjectName(QStringLiteral("lblDaCliFor"));
    lblACliFor->setObjectName(QStringLiteral("lblACliFor"));
    lblDaCliFor->setMinimumWidth(mrc::TwipInPixel(1400));
    lblACliFor->setMinimumWidth(mrc::TwipInPixel(1400));
    coppia(lblDaGruppo, txtDaGruppo, QStringLiteral("txtDaGruppo"), QStringLiteral("Da gruppo"), lblAGruppo, txtAGruppo,
           QStringLiteral("txtAGruppo"), QStringLiteral("A gruppo"), 660, 855);
    coppia(lblDaAgente, txtDaAgente, QStringLiteral("txtDaAgente"), QStringLiteral("Da agente"), lblAAgente, txtAAgente,
           QStringLiteral("txtAAgente"), QStringLiteral("Ad agente"), 1020, 855);
    lblSottoconto = Etichetta(QStringLiteral("lblSottoconto"), QStringLiteral("Sottoconto"), Frame4, 240, 1380);
    txtSottoconto = Testo(QStringLiteral("txtSottoconto"), Frame4, 1680, 1380, 1095, 50);
    lblValuta = Etichetta(QStringLiteral("lblValuta"), QStringLiteral("Valuta"), Frame4, 4680, 1380);
    txtCodValuta = Testo(QStringLiteral("txtCodValuta"), Frame4, 6120, 1380, 495, 50);
    txtDesValuta = Testo(QStringLiteral("txtDesValuta"), Frame4, 6720, 1380, 2190, 0);
    lblBanca = Etichetta(QStringLiteral("lblBanca"), QStringLiteral("Banca cli/for"), Frame4, 240, 1740);
    txtCodiceBanca = Testo(QStringLiteral("txtCodiceBanca"), Frame4, 1680, 1740, 735, 5);
    txtCodiceAgenzia = Testo(QStringLiteral("txtCodiceAgenzia"), Frame4, 2520, 1740, 735, 5);
    lblBancaPres = Etichetta(QStringLiteral("lblBancaPres"), QStringLiteral("Banca pres."), Frame4, 4680, 1740);
    txtCodiceBancaPres = Testo(QStringLiteral("txtCodiceBancaPres"), Frame4, 6120, 1740, 735, 5);
    txtCodiceAgenziaPres = Testo(QStringLiteral("txtCodiceAgenziaPres"), Frame4, 6960, 1740, 735, 5);
    auto dataBox = [Frame4](const QString& nome, const QString& caption, int left, int top) {
        Etichetta(QStringLiteral("lbl") + nome.mid(3), caption, Frame4, left, top);
        auto* d = new TextBoxDate(Frame4);
        d->setObjectName(nome);
        Posiziona(d, left + 1440, top, 1695, 315);
        return d;
    };
    txtDaData = dataBox(QStringLiteral("txtDaData"), QStringLiteral("Da data scadenza"), 240, 2100);
    txtAData = dataBox(QStringLiteral("txtAData"), QStringLiteral("A data scadenza"), 4680, 2100);
    txtDaDataDoc = dataBox(QStringLiteral("txtDaDataDoc"), QStringLiteral("Da data doc."), 240, 2460);
    txtADataDoc = dataBox(QStringLiteral("txtADataDoc"), QStringLiteral("A data doc."), 4680, 2460);
    // Gives the frame its final height, which has to hold the last row of dates at 2460. It ends
    // at 2625 + 2955 = 5580, inside the height of 5700 passed to Completa.
    Posiziona(Frame4, 120, 2625, 9150, 2955);
    txtDesValuta->setReadOnly(true);
    txtDesValuta->setFocusPolicy(Qt::NoFocus);

    // ---- Field rules ----
    ImpostaCampoData(txtDataStampa, QStringLiteral("Data di stampa"), RuoloData::DataStampa);
    ImpostaCampoData(txtDaData, QStringLiteral("Indicare data scadenza iniziale da stampare"), RuoloData::Inizio);
    // The final due date is given txtDaData as its partner, so its rule can relate the end of the
    // range to the start. The document dates below are set up without such a link.
    ImpostaCampoData(txtAData, QStringLiteral("Indicare data scadenza finale da stampare"), RuoloData::FineDopoInizio,
                     txtDaData);
    ImpostaCampoData(txtDaDataDoc, QStringLiteral("Indicare la data documento iniziale da stampare"), RuoloData::Inizio);
    ImpostaCampoData(txtADataDoc, QStringLiteral("Indicare la data documento finale da stampare"), RuoloData::Fine);
    Suggerimento(cmbTipoOrdinamento, QStringLiteral("Selezionare il tipo di ordinamento desiderato."), false);
    Suggerimento(cmbTipoPagamento, QStringLiteral("Selezionare il tipo di pagamento desiderato."), false);
    Suggerimento(cmbTipoPeriodo, QStringLiteral("Selezionare il tipo di periodo desiderato."), false);
    Suggerimento(cmbTipoPresentazione, QStringLiteral("Selezionare il tipo di presentazione desiderato."), false);

    // Returns a validator tied to one field. It only rewrites the code in its formatted form and
    // leaves the bool alone, so an unknown code is not refused here. The formatting matters
    // because the query compares codes as text, where '10' comes before '9'.
    const auto sei = [](QLineEdit* c) {
        return [c](bool&) { c->setText(mcr::FormattaCodiceAnagrafico(Variant(c->text()))); };
    };
    // The handlers outlive the loop, so the field reaches them through sei, which copies the
    // pointer. The search lambda captures just this object.
    for (auto [campo, etichetta, aiuto] :
         {std::tuple{txtDaCodice, lblDaCliFor, QStringLiteral("Codice Iniziale - F4 per lista")},
          std::tuple{txtACodice, lblACliFor, QStringLiteral("Codice finale - F4 per lista")}})
        ImpostaCampoCodice(
            campo, etichetta, aiuto,
            [this](const QString& t) {
                // The \"other\" type has no list of its own, so its letter is replaced by an empty
                // kind. The choice is read when the list opens and so follows the button selected
                // at that moment.
                return ListeF4().F4_ClientiFornitori(Variant(indicatore() == QLatin1String("A") ? QString() : indicatore()),
                                                     Variant(t), Variant(QString()), Variant(qint16(1)));
            },
            sei(campo));
    const QString aiutoGruppo =
        QStringLiteral("Codice del gruppo a cui appartiene il cliente/fornitore (F4 per lista) (F3 per nuovo codice)");
    for (auto [campo, etichetta] : {std::pair{txtDaGruppo, lblDaGruppo}, std::pair{txtAGruppo, lblAGruppo}})
        ImpostaCampoCodice(
            campo, etichetta, aiutoGruppo,
            [](const QString& t) { return ListeF4().F4_GruppiCliFor(Variant(t), Variant(qint16(1))); }, sei(campo));
    for (auto [campo, etichetta] : {std::pair{txtDaAgente, lblDaAgente}, std::pair{txtAAgente, lblAAgente}})
        ImpostaCampoCodice(
            campo, etichetta, QStringLiteral(" Digitare il codice dell'agente - F4 per lista"),
            [](const QString& t) { return ListeF4().F4_Agenti(Variant(t), Variant(qint16(1))); }, sei(campo));
    // The validator does nothing on purpose of the rule: a typed sub-account is taken as it stands
    // and, if it matches nothing, the report simply has no rows for it. Only a code picked from
    // the list passes through RimuoviPunti.
    ImpostaCampoCodice(
        txtSottoconto, lblSottoconto, QStringLiteral("Sottoconto di appartenenza in contabilità - F4 per lista"),
        [](const QString& t) -> Variant {
            Variant codice(t);
            const Variant v = ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
            return v.isEmpty() ? v : Variant(mcr::RimuoviPunti(vb::AsText(v)));
        },
        [](bool&) {});
    ImpostaCampoCodice(
        txtCodValuta, lblValuta,
        QStringLiteral("Indicare la valuta per le scadenze da stampare - F4 per lista, F3 per eseguire programma"),
        [](const QString& t) { return ListeF4().F4_Valute(Variant(t), Variant(qint16(1))); },
        [this](bool& Cancel) { validaValuta(Cancel); });
    // Stores the code found on entry, which validaValuta compares with the code on exit. The
    // highlight and the message bar text are set in this handler as well.
    eventi()->onGotFocus(txtCodValuta, [this] {
        m_valutaInEntrata = txtCodValuta->text();
        mrc::EvidenziaCampo(txtCodValuta);
        MsgBar(QStringLiteral("Indicare la valuta per le scadenze da stampare - F4 per lista, F3 per eseguire programma"));
    });
    impostaBanca(txtCodiceBanca, txtCodiceAgenzia, lblBanca, false,
                 QStringLiteral(" Inserire il Codice Banca di appoggio del cliente/fornitore (F4 = lista codici) (F3 = "
                                "Esegue programma)"),
                 QStringLiteral(" Inserire il codice agenzia di appoggio del cliente/fornitore"));
    impostaBanca(txtCodiceBancaPres, txtCodiceAgenziaPres, lblBancaPres, true,
                 QStringLiteral(" Immettere il codice banca della propria azienda comunicato al cliente/fornitore (Premere "
                                "F4 per la lista dei codici) (Premere F3 per una nuova banca)"),
                 QStringLiteral(" Inserire il codice agenzia della propria azienda comunicato al cliente/fornitore. "
                                "(Premere F4 per la lista dei codici) (Premere F3 per inserire una nuova banca)"));

    Completa(9390, 5700, optTipoScadenze[0]);
    DimensionaComeFiglio(false, false);
    // Comes after the layout, since it fills the lists, picks the starting choices and enables or
    // disables fields through tipoScadenzeClick.
    Init_Controlli();
    mfc::DisabilitaCampo(txtDesValuta);
}

frmStampaScadenze::~frmStampaScadenze() = default;

// Sets up one bank and agency pair; the constructor calls it for the customer's or supplier's bank
// and for the company's own. The flag aziendale only decides which list is searched, the rest of
// the behaviour being common to both.
void frmStampaScadenze::impostaBanca(QLineEdit* banca, QLineEdit* agenzia, QLabel* etichetta, bool aziendale,
                                     const QString& aiutoBanca, const QString& aiutoAgenzia) {
    // The list's key holds the bank in characters 1-5 and the agency in 7-11.
    const auto ricerca = [this, banca, agenzia, aziendale](const QString& t) -> Variant {
        const Variant v = aziendale ? ListeF4().F4_BancheAzienda(Variant(t), Variant(qint16(1)))
                                    : ListeF4().F4_Banche(Variant(t), Variant(qint16(1)));
        // Leaving here on an empty result keeps the agency untouched when nothing was chosen.
        if (v.isEmpty()) return v;
        const QString chiave = vb::AsText(v);
        // One choice fills two fields: the agency is written here as a side effect, while the bank
        // travels back as the return value. mid counts from 0, so with a key such as
        // \"01234-05678\" mid(6, 5) gives \"05678\" and left(5) gives \"01234\".
        agenzia->setText(mcr::FormattaCodiceAbiCab(Variant(chiave.mid(6, 5).trimmed())));
        return Variant(chiave.left(5).trimmed());
    };
    // Emptying the bank empties the agency too; otherwise the agency left behind would go on
    // filtering the report by itself.
    ImpostaCampoCodice(banca, etichetta, aiutoBanca, ricerca, [banca, agenzia](bool&) {
        banca->setText(mcr::FormattaCodiceAbiCab(Variant(banca->text())));
        if (banca->text().isEmpty()) agenzia->clear();
    });
    ImpostaSoloCifre(banca, aiutoBanca);
    ImpostaCampoCodice(agenzia, nullptr, aiutoAgenzia, ricerca, [agenzia](bool&) {
        agenzia->setText(mcr::FormattaCodiceAbiCab(Variant(agenzia->text())));
    });
    ImpostaSoloCifre(agenzia, aiutoAgenzia);
    // F4 in the agency opens the bank's list.
    eventi()->onKeyDown(agenzia, [banca](int& KeyCode, int Shift) {
        // Only the plain key is redirected; with Shift or another modifier it passes through.
        // Setting KeyCode to 0 uses the key up, so the agency does not react to it a second time.
        // The search then runs for the bank field, and ricerca writes the agency.
        if (KeyCode == vbkey::vbKeyF4 && Shift == 0) {
            KeyCode = 0;
            EseguiF4(banca);
        }
    });
}

// Ends in one of three ways: an empty code clears the description and is accepted, a known code is
// formatted and accepted, an unknown one is refused through Cancel.
void frmStampaScadenze::validaValuta(bool& Cancel) {
    QString codice = txtCodValuta->text().trimmed();
    if (codice.isEmpty()) {
        txtDesValuta->clear();
        return;
    }
    // Formatting comes before the lookup and the comparison with the entry value, so typing \"1\"
    // over \"01\" counts as no change.
    codice = vb::Format(Variant(codice), QStringLiteral("00"));
    txtCodValuta->setText(codice);
    Variant descrizione, simbolo, cambio, decimali;
    if (m_valute->GetParametriValuta(Variant(codice), Variant(vb::Date()), descrizione, simbolo, cambio, decimali)) {
        // The description is rewritten only for a code different from the one last accepted or
        // found on entry. The stored code is then moved forward, so a second validation without a
        // new focus compares with the right value.
        if (codice != m_valutaInEntrata) txtDesValuta->setText(vb::AsText(descrizione));
        m_valutaInEntrata = codice;
        return;
    }
    // The field is made usable and highlighted again before Cancel is raised, so the user stays in
    // it with the wrong code ready to be overwritten.
    Beep();
    MsgBox(QStringLiteral("Codice valuta non in archivio."), vbOKOnly + vbExclamation,
           windowTitle() + QStringLiteral(" - Codice valuta"));
    mfc::AbilitaControllo(txtCodValuta);
    mrc::EvidenziaCampo(txtCodValuta);
    Cancel = true;
}

// Meant to run once: addItem and addItems append, so a second call would double the entries and
// upset the positions that Selezione reads. The selections are set after the lists are filled,
// because an index has no effect on an empty list.
void frmStampaScadenze::Init_Controlli() {
    cmbStato->addItems({QStringLiteral("Non pagate o parz."), QStringLiteral("Tutte")});
    cmbTipoPresentazione->addItems(
        {QStringLiteral("Tutti"), QStringLiteral("Sconto"), QStringLiteral("Incasso"), QStringLiteral("S.B.F.")});
    for (const char* p : kPeriodi) cmbTipoPeriodo->addItem(QString::fromUtf8(p));
    // Positions are values here: 0, 1 and 2 reach the query, the title and the layout as the
    // order. Inserting an entry in the middle would change the meaning of those that follow.
    cmbTipoOrdinamento->addItems(
        {QStringLiteral("Codice Cli/For"), QStringLiteral("Data scadenza"), QStringLiteral("Ragione Sociale Cli/For")});
    for (const char* p : kPagamenti) cmbTipoPagamento->addItem(QString::fromUtf8(p));
    cmbStato->setCurrentIndex(0);
    cmbTipoPresentazione->setCurrentIndex(0);
    cmbTipoPeriodo->setCurrentIndex(0);
    cmbTipoOrdinamento->setCurrentIndex(1);
    cmbTipoPagamento->setCurrentIndex(0);
    // The dialog starts with the narrower choice: until the box is cleared, the report holds only
    // rows whose Insoluto is not zero.
    chkStampaInsoluti->setChecked(true);
    optTipoScadenze[0]->setChecked(true);
    // Called by hand because setChecked does not emit clicked; without it the captions and the
    // enabled state would not match the first button.
    tipoScadenzeClick();
}

// The letter is compared with the first character of the stored type, so \"C\" matches 'CL'. An
// empty result, for the first button, means no restriction on the type.
QString frmStampaScadenze::indicatore() const {
    if (optTipoScadenze[1]->isChecked()) return QStringLiteral("C");
    if (optTipoScadenze[2]->isChecked()) return QStringLiteral("F");
    if (optTipoScadenze[3]->isChecked()) return QStringLiteral("A");
    return QString();
}

// Brings captions and fields in line with the chosen type. The code, group, agent, sub-account and
// bank fields are open only for customers or suppliers. It reads the state from the buttons, so it
// can be called at any time and repeated without harm.
void frmStampaScadenze::tipoScadenzeClick() {
    const QString ind = indicatore();
    const bool cliFor = ind == QLatin1String("C") || ind == QLatin1String("F");
    lblDaCliFor->setText(ind == QLatin1String("C") ? QStringLiteral("Da cliente")
                         : ind == QLatin1String("F") ? QStringLiteral("Da fornitore") : QString());
    lblACliFor->setText(ind == QLatin1String("C") ? QStringLiteral("A cliente")
                        : ind == QLatin1String("F") ? QStringLiteral("A fornitore") : QString());
    const std::pair<QLabel*, const char*> etichette[] = {{lblDaGruppo, "Da gruppo"}, {lblAGruppo, "A gruppo"},
                                                         {lblDaAgente, "Da agente"}, {lblAAgente, "Ad agente"},
                                                         {lblSottoconto, "Sottoconto"}};
    for (auto [l, t] : etichette) l->setText(cliFor ? QString::fromUtf8(t) : QString());
    // The codes are cleared when the fields close, since Selezione reads disabled fields too and a
    // leftover code would still filter. Moving between customers and suppliers does not pass
    // through the clearing branch, so the typed range stays.
    for (QLineEdit* c : {txtDaCodice, txtACodice}) {
        if (cliFor) {
            mfc::AbilitaCampo(c);
        } else {
            c->clear();
            mfc::DisabilitaCampo(c);
        }
        c->setEnabled(cliFor);
    }
    for (QLineEdit* c : {txtDaGruppo, txtAGruppo, txtDaAgente, txtAAgente, txtSottoconto}) {
        if (cliFor) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c, true);
        c->setEnabled(cliFor);
    }
    // Only the two labels are hidden; the bank fields next to them remain in view, disabled.
    lblBanca->setVisible(cliFor);
    lblBancaPres->setVisible(cliFor);
    // The bank fields keep what they hold when they close: it still restricts the print.
    for (QLineEdit* c : {txtCodiceBanca, txtCodiceAgenzia, txtCodiceBancaPres, txtCodiceAgenziaPres}) {
        if (cliFor) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c, false);
        c->setEnabled(cliFor);
    }
}

// Copies the state of the dialog into a plain structure. From here on the query and the report
// parameters work on this copy and not on the widgets, so the printed selection and the rows come
// from the same values.
SelezioneScadenze frmStampaScadenze::Selezione() const {
    SelezioneScadenze s;
    s.archivio = indicatore();
    s.daCodice = txtDaCodice->text();
    s.aCodice = txtACodice->text();
    // Position 0 is \"Tutti\" and must give an empty type; cutting its first two letters would
    // instead filter on \"Tu\".
    s.tipoEffetto = cmbTipoPagamento->currentIndex() > 0 ? cmbTipoPagamento->currentText().left(2) : QString();
    s.daDataScadenza = TestoDataCampo(txtDaData);
    s.aDataScadenza = TestoDataCampo(txtAData);
    s.daDataDocumento = TestoDataCampo(txtDaDataDoc);
    s.aDataDocumento = TestoDataCampo(txtADataDoc);
    s.stato = qint16(cmbStato->currentIndex());
    s.presentazione = qint16(cmbTipoPresentazione->currentIndex());
    s.bancaPresentazione = txtCodiceBancaPres->text();
    s.agenziaPresentazione = txtCodiceAgenziaPres->text();
    s.banca = txtCodiceBanca->text();
    s.agenzia = txtCodiceAgenzia->text();
    s.daAgente = txtDaAgente->text();
    s.aAgente = txtAAgente->text();
    s.daGruppo = txtDaGruppo->text();
    s.aGruppo = txtAGruppo->text();
    s.soloInsoluti = chkStampaInsoluti->isChecked();
    s.ordine = qint16(cmbTipoOrdinamento->currentIndex());
    // Shifts the list position to the bucket number: 0 becomes -1, meaning all periods, and 3
    // (\"60 gg.\") becomes 2, the number fascia gives to that range.
    s.periodo = qint16(cmbTipoPeriodo->currentIndex() - 1);
    s.sottoconto = txtSottoconto->text();
    s.valuta = txtCodValuta->text();
    return s;
}

void frmStampaScadenze::Elabora() {
    // The mask with its blanks is how an empty date field reads, so comparing with an empty string
    // would not catch it. Nothing is read or printed until a date is present.
    if (txtDataStampa->Text() == QLatin1String("__/__/____")) {
        rifiuta(txtDataStampa, QStringLiteral("Campo obbligatorio"));
        return;
    }
    StampaReportStampaScadenze(Selezione());
}

// Builds the whole SELECT from the selection and the engine flag alone, with no access to widgets
// or data, so the same input gives the same text. Typed values enter it through lit or dataSql,
// which make them literals.
QString frmStampaScadenze::IstruzioneStampaScadenze(const SelezioneScadenze& s, bool pg) {
    // With state 0 the amount is what is left to pay: 1000 with 400 paid gives 600, and a missing
    // payment counts as 0. With any other state the full amount is used. The expression feeds the
    // amount columns and the filter on open items.
    const QString aperto = s.stato == 0
                               ? QStringLiteral("([Scadenziario].[Importo Scadenza] - coalesce([Scadenziario].[Importo Pagato], 0))")
                               : QStringLiteral("([Scadenziario].[Importo Scadenza])");
    // The same numeric expression serves as a column, as the period filter and in the sorting, so
    // a row cannot be filtered under one bucket and sorted under another.
    const QString b = fascia(pg, false);
    // The sign decides the column: an amount of 600 goes to Attivo, one of -50 gives Attivo 0 and
    // Passivo 50, while Residuo keeps the sign. All three are divided by the rate, so 600 at a
    // rate of 2 prints as 300. GruCodCliFor puts the type letter before the code, which keeps
    // customer C000123 apart from supplier F000123 in the groups.
    const QStringList colonne = {
        QStringLiteral("substr([Scadenziario].[Tipo], 1, 1) AS [IndCliFor]"),
        QStringLiteral("[Scadenziario].[Codice Cliente] AS [CodCliFor]"),
        QStringLiteral("[Scadenziario].[Ragione Sociale] AS [RagCliFor]"),
        QStringLiteral("[Scadenziario].[Tipo di Effetto] AS [TipoEffetto]"),
        QStringLiteral("[Scadenziario].[Data Scadenza] AS [DataScadenza]"),
        QStringLiteral("[Scadenziario].[Numero Progressivo] AS [NumEff]"),
        QStringLiteral("[Scadenziario].[Numero Documento] AS [NumDoc]"),
        QStringLiteral("[Scadenziario].[Serie] AS [SerDoc]"),
        QStringLiteral("[Scadenziario].[NumeroDiProtocollo] AS [Protocollo]"),
        QStringLiteral("[Scadenziario].[Data Documento] AS [DataDoc]"),
        QStringLiteral("[Scadenziario].[Cambio]"),
        QStringLiteral("[Valute].[Simbolo valuta] AS [SimVal]"),
        QStringLiteral("%1 / %2 AS [Residuo]").arg(aperto, kCambio),
        QStringLiteral("(CASE WHEN %1 >= 0 THEN %1 ELSE 0 END) / %2 AS [Attivo]").arg(aperto, kCambio),
        QStringLiteral("(CASE WHEN %1 < 0 THEN -(%1) ELSE 0 END) / %2 AS [Passivo]").arg(aperto, kCambio),
        b + QStringLiteral(" AS [IndGruppoDataScadenza]"),
        fascia(pg, true) + QStringLiteral(" AS [DesGruppoDataScadenza]"),
        QStringLiteral("[Scadenziario].[Tipo presentazione]"),
        QStringLiteral("[Scadenziario].[Codice Banca presentazione]"),
        QStringLiteral("[Scadenziario].[Codice Agenzia presentazione]"),
        kAgente + QStringLiteral(" AS [CodAgente]"),
        kGruppo + QStringLiteral(" AS [CodGruppo]"),
        QStringLiteral("[Scadenziario].[Codice Banca]"),
        QStringLiteral("[Scadenziario].[Descrizione Banca]"),
        QStringLiteral("[Scadenziario].[Codice Agenzia]"),
        QStringLiteral("[Scadenziario].[Descrizione Agenzia]"),
        QStringLiteral("substr([Scadenziario].[Tipo], 1, 1) || [Scadenziario].[Codice Cliente] AS [GruCodCliFor]"),
        QStringLiteral("[Scadenziario].[Note]"),
        QStringLiteral("[Scadenziario].[Descrizione]")};
    // Left joins keep due dates that have no currency or no registry entry, such as those of the
    // \"other\" type. The registries are joined on the code without regard to the type, which is
    // why columns taken from them need a choice like that of kAgente.
    const QString from = QStringLiteral(
        "FROM [Scadenziario] LEFT JOIN [Valute] ON [Scadenziario].[Codice valuta] = [Valute].[Codice valuta] "
        "LEFT JOIN [Anagrafica Fornitori] ON [Scadenziario].[Codice Cliente] = [Anagrafica Fornitori].[Codice Cliente] "
        "LEFT JOIN [Anagrafica Clienti] ON [Scadenziario].[Codice Cliente] = [Anagrafica Clienti].[Codice Cliente]");

    // Collects the conditions that are later joined with AND. intervallo may add empty strings to
    // the list, which are removed before the join.
    QStringList c;
    if (!s.archivio.isEmpty()) c << QStringLiteral("(substr([Scadenziario].[Tipo], 1, 1) = %1)").arg(lit(s.archivio));
    c << intervallo(QStringLiteral("[Scadenziario].[Codice Cliente]"), s.daCodice, s.aCodice, lit);
    if (!s.tipoEffetto.isEmpty()) c << QStringLiteral("([Scadenziario].[Tipo di Effetto] = %1)").arg(lit(s.tipoEffetto));
    c << intervallo(QStringLiteral("[Scadenziario].[Data Scadenza]"), s.daDataScadenza, s.aDataScadenza, dataSql);
    c << intervallo(QStringLiteral("[Scadenziario].[Data Documento]"), s.daDataDocumento, s.aDataDocumento, dataSql);
    // Leaves out what is fully paid. The division cannot fail on a zero rate, because kCambio
    // turns it into 1.
    if (s.stato == 0) c << QStringLiteral("((%1 / %2) <> 0)").arg(aperto, kCambio);
    // The due-date window stores its list position ("0" discount, also for an empty
    // value; "1" collection; "2" subject to collection); the letter codes are read too.
    const QString presentazione = QStringLiteral("coalesce(trim([Scadenziario].[Tipo presentazione]), '')");
    // The dialog's position is one higher than the stored one, since its first entry is \"Tutti\":
    // choosing 2 (\"Incasso\") looks for '1' or 'IN'. Position 0 adds no condition.
    if (s.presentazione == 1) c << QStringLiteral("(%1 IN ('0', '', 'SC'))").arg(presentazione);
    else if (s.presentazione == 2) c << QStringLiteral("(%1 IN ('1', 'IN'))").arg(presentazione);
    else if (s.presentazione == 3) c << QStringLiteral("(%1 IN ('2', 'SB'))").arg(presentazione);
    if (!s.bancaPresentazione.isEmpty())
        c << QStringLiteral("([Scadenziario].[Codice Banca presentazione] = %1)").arg(lit(s.bancaPresentazione));
    if (!s.agenziaPresentazione.isEmpty())
        c << QStringLiteral("([Scadenziario].[Codice Agenzia presentazione] = %1)").arg(lit(s.agenziaPresentazione));
    if (!s.banca.isEmpty()) c << QStringLiteral("([Scadenziario].[Codice Banca] = %1)").arg(lit(s.banca));
    if (!s.agenzia.isEmpty()) c << QStringLiteral("([Scadenziario].[Codice Agenzia] = %1)").arg(lit(s.agenzia));
    // As soon as one bound is given, due dates without an agent drop out, because a comparison
    // with Null is not true. The same holds for the group on the next line.
    c << intervallo(kAgente, s.daAgente, s.aAgente, lit);
    c << intervallo(kGruppo, s.daGruppo, s.aGruppo, lit);
    if (s.soloInsoluti) c << QStringLiteral("(coalesce([Scadenziario].[Insoluto], 0) <> 0)");
    // Bucket 0, overdue, is a real choice, so the test must be against -1 and not against zero.
    if (s.periodo != -1) c << QStringLiteral("(%1 = %2)").arg(b).arg(s.periodo);
    // The Null test is needed because NULL <> 2 is not true in SQL and would lose the rows without
    // a flag. This condition is added unconditionally, so the WHERE clause always has at least one
    // term and the brackets around it are never empty.
    c << QStringLiteral("([Scadenziario].[Flag Unificata] <> 2 OR [Scadenziario].[Flag Unificata] IS NULL)");
    // The sub-account lives in the registry, so the type decides which joined table is asked. With
    // no type, or with \"A\", the value is left out of the query.
    if (!s.sottoconto.isEmpty() && s.archivio == QLatin1String("C"))
        c << QStringLiteral("([Anagrafica Clienti].[SottocontoApparten] = %1)").arg(lit(s.sottoconto));
    else if (!s.sottoconto.isEmpty() && s.archivio == QLatin1String("F"))
        c << QStringLiteral("([Anagrafica Fornitori].[SottocontoApparten] = %1)").arg(lit(s.sottoconto));
    if (!s.valuta.isEmpty()) c << QStringLiteral("([Scadenziario].[Codice valuta] = %1)").arg(lit(s.valuta));
    // Must run before the join: an empty entry would leave two ANDs side by side and break the
    // statement.
    c.removeAll(QString());

    QString ordine;
    // PostgreSQL sorts Nulls last in ascending order and SQLite sorts them first; stating it gives
    // the same sequence on both.
    const QString scadenza = QStringLiteral("[Scadenziario].[Data Scadenza] NULLS FIRST");
    // Order 0 goes by type, code and date; order 1 starts from the bucket, so undated rows, which
    // fall in bucket 8, open the last group instead of the report. Order 2 uses the name in place
    // of the code. Any other value leaves ordine empty and the statement unsorted but valid.
    if (s.ordine == 0)
        ordine = QStringLiteral("ORDER BY [Scadenziario].[Tipo], [Scadenziario].[Codice Cliente], %1, %2").arg(scadenza, b);
    else if (s.ordine == 1)
        ordine = QStringLiteral("ORDER BY %1, %2, [Scadenziario].[Tipo], [Scadenziario].[Codice Cliente]").arg(b, scadenza);
    else if (s.ordine == 2)
        ordine = QStringLiteral("ORDER BY [Scadenziario].[Tipo], [Scadenziario].[Ragione Sociale] NULLS FIRST, %1, %2")
                     .arg(scadenza, b);
    return QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QLatin1Char(' ') + from +
           QStringLiteral(" WHERE (") + c.join(QStringLiteral(" AND ")) + QStringLiteral(") ") + ordine + QLatin1Char(';');
}

// Orders 0 and 2 have their own titles; 1 and any other value get the one by due date.
QString frmStampaScadenze::TitoloReport(qint16 ordine) {
    if (ordine == 0) return QStringLiteral("Stampa scadenzario per clienti/fornitori");
    if (ordine == 2) return QStringLiteral("Stampa scadenzario per ragione sociale clienti/fornitori");
    return QStringLiteral("Stampa scadenzario per data scadenza");
}

// Orders 0 and 2 share a layout, since both list the rows by customer or supplier and differ only
// in sorting by code or by name.
QString frmStampaScadenze::LayoutReport(qint16 ordine) {
    return ordine == 1 ? QStringLiteral("/Stampa scadenzario.xml") : QStringLiteral("/Stampa scadenzario per clifor.xml");
}

// Turns a selection into a report: it picks the SQL dialect, resolves the codes into descriptions
// for the heading, and passes title, layout and query to StampaReport. All three depend on
// s.ordine, so the sorting fits the layout in use.
void frmStampaScadenze::StampaReportStampaScadenze(const SelezioneScadenze& s) {
    // The pointer is tested before kind() is asked. Without a connection pg is false, and the
    // statement is built in the other dialect.
    const bool pg = mrc::ConnessioneAziendaAttiva() && mrc::ConnessioneAziendaAttiva()->kind() == db::Kind::PostgreSQL;
    const QString ind = s.archivio;
    const bool cliFor = ind == QLatin1String("C") || ind == QLatin1String("F");
    // A name can be looked up only when the kind is known, because the same code may belong to a
    // customer and to a supplier. For the other types the heading gets an empty name and no lookup
    // is made.
    auto ragione = [this, &ind, cliFor](const QString& codice) {
        return cliFor ? vb::AsText(m_cliFor->GetRagioneSocialeCliFor(Variant(ind), Variant(codice))) : QString();
    };
    const QString tipo = ind.isEmpty() ? QStringLiteral("Tutte")
                         : ind == QLatin1String("C") ? QStringLiteral("Clienti")
                         : ind == QLatin1String("F") ? QStringLiteral("Fornitori") : QStringLiteral("Altre");
    const QString importi = mrc::GetFormatoNumero(mrc::Decimali_importi);
    // Pairs report fields with number formats: the effect number has no decimals, the rate uses
    // the decimals set for exchange rates, and the amounts added below share one format.
    std::vector<Formato> formati = {{QStringLiteral("txtNumEff"), QStringLiteral("0")},
                                    {QStringLiteral("txtCambio"), mrc::GetFormatoNumero(mrc::Decimali_Cambi)}};
    for (const char* f : {"txtAttivo", "txtPassivo", "txtTotAttivo", "txtTotPassivo", "txtTotGenAttivo", "txtTotGenPassivo",
                          "txtSaldoGenerale"})
        formati.push_back({QString::fromLatin1(f), importi});
    // The totals by customer or supplier are added for the same two orders that LayoutReport sends
    // to the layout by customer or supplier. The two conditions have to change together.
    if (s.ordine == 0 || s.ordine == 2)
        for (const char* f : {"txtTotAttivoCliFor", "txtTotPassivoCliFor"}) formati.push_back({QString::fromLatin1(f), importi});
    // The parameters serve the heading; the filtering is already in the statement. The bank is
    // looked up twice, with an empty agency for the bank's own description and with the agency
    // code for that of the branch.
    StampaReport(
        TitoloReport(s.ordine), LayoutReport(s.ordine), IstruzioneStampaScadenze(s, pg),
        {{QStringLiteral("@tipoScadenze"), tipo},
         {QStringLiteral("@daCodCliFor"), s.daCodice},
         {QStringLiteral("@aCodCliFor"), s.aCodice},
         {QStringLiteral("@tipo_di_effetto"), s.tipoEffetto},
         {QStringLiteral("@daDataScadenza"), s.daDataScadenza},
         {QStringLiteral("@aDataScadenza"), s.aDataScadenza},
         {QStringLiteral("@daDataDocumento"), s.daDataDocumento},
         {QStringLiteral("@aDataDocumento"), s.aDataDocumento},
         {QStringLiteral("@Codice_Banca_presentazione"), s.bancaPresentazione},
         {QStringLiteral("@Codice_Agenzia_presentazione"), s.agenziaPresentazione},
         {QStringLiteral("@Codice_Banca"), s.banca},
         {QStringLiteral("@Codice_Agenzia"), s.agenzia},
         {QStringLiteral("@daCodAgente"), s.daAgente},
         {QStringLiteral("@aCodAgente"), s.aAgente},
         {QStringLiteral("@daCodiceGruppo"), s.daGruppo},
         {QStringLiteral("@aCodiceGruppo"), s.aGruppo},
         {QStringLiteral("@daRagCliFor"), ragione(s.daCodice)},
         {QStringLiteral("@aRagCliFor"), ragione(s.aCodice)},
         {QStringLiteral("@des_tipo_di_effetto"), vb::AsText(m_pagamenti->GetDesTipoPagamento(Variant(s.tipoEffetto)))},
         {QStringLiteral("@Des_Banca_presentazione"),
          vb::AsText(m_bancheAzienda->GetDescrizioneBanca(Variant(s.bancaPresentazione), Variant(s.agenziaPresentazione)))},
         {QStringLiteral("@Des_Banca"), vb::AsText(m_banche->GetDescrizioneBanca(Variant(s.banca), Variant(QString())))},
         {QStringLiteral("@Des_Agenzia"), vb::AsText(m_banche->GetDescrizioneBanca(Variant(s.banca), Variant(s.agenzia)))},
         {QStringLiteral("@daRagAgente"), vb::AsText(m_agenti->GetRagioneSocialeAgente(Variant(s.daAgente)))},
         {QStringLiteral("@aRagAgente"), vb::AsText(m_agenti->GetRagioneSocialeAgente(Variant(s.aAgente)))},
         {QStringLiteral("@daDesGruppo"), vb::AsText(m_gruppi->GetDescrizioneGruppo(Variant(s.daGruppo)))},
         {QStringLiteral("@aDesGruppo"), vb::AsText(m_gruppi->GetDescrizioneGruppo(Variant(s.aGruppo)))},
         {QStringLiteral("@sottoconto"), s.sottoconto},
         {QStringLiteral("@dessottoconto"), QString()},
         {QStringLiteral("@valuta"), s.valuta},
         {QStringLiteral("@desvaluta"), vb::AsText(m_valute->GetDescrizioneValuta(Variant(s.valuta)))}},
        formati, QStringLiteral("  -  P.IVA: "));
}

} // namespace ravo::client
