// The VAT progressives window; see frmProgressiviIva.h.
#include "client/vat/frmProgressiviIva.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/TabStrip.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "fields/BarraRecord.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "core/modRavoServer.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "journal/clsCausaliContabili.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vat/frmProgressivoIva.h"
#include "core/TestoErrore.h"
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace rg = RigheGriglia;

namespace {

// One grid column: header text, width and alignment. The order in which Colonne() lists them is a
// contract: Carica_Griglia fills the cells by it, ScriviFamiglia and ChiaveRiga read them by
// number, and CaricaRiga and Riga of frmProgressivoIva use the same numbers. A column moved here
// has to be moved in all of them.
struct Colonna {
    const char* titolo;
    int larghezza;
    int allineamento;
};

constexpr int C = FlexGrid::flexAlignCenterCenter, S = FlexGrid::flexAlignLeftCenter, D = FlexGrid::flexAlignRightCenter;

const std::vector<Colonna>& Colonne(int tipo) {
    static const std::vector<Colonna> importi = {{"", 300, C},         {"Tipo registro", 2500, S},   {"Num.Reg.", 900, C},
                                                 {"Cod.IVA", 900, C},  {"Descrizione IVA", 1500, S}, {"Imponibile", 1300, D},
                                                 {"Imposta", 1000, D}};
    static const std::vector<Colonna> date = {
        {"", 300, C}, {"Tipo registro", 2500, S}, {"Num.Reg.", 900, C}, {"Data ultima stampa", 1800, C}};
    static const std::vector<Colonna> monte = {{"", 300, C},          {"Num.Reg.", 900, C},
                                               {"Cod.IVA", 1000, C},  {"Descrizione IVA", 2200, S},
                                               {"Imp. Monte Acq.", 1700, D}, {"Ind. Libero", 1500, C}};
    static const std::vector<Colonna> corrispettivi = {
        {"", 300, C}, {"Num.Reg.", 900, C}, {"Corrisp.Periodo", 1700, D}, {"Corrisp.Annuo", 1700, D}};
    // The row number and then the sixteen entries of kColonneLiquidazioni in the same order, so
    // title n belongs to entry n - 1: column 16, "Iva versata", holds entry 15, Importo_versato.
    static const std::vector<Colonna> liquidazioni = {
        {"", 300, C},            {"Mese", 600, C},          {"Data Vers.", 1100, C},
        {"Cod.Az.", 800, C},     {"Cod.Dip.", 800, C},      {"T", 230, C},
        {"Iva a Deb.", 1200, D}, {"Iva a Cred.", 1200, D},  {"Ult.Detraz.1", 1200, D},
        {"Ult.Detraz.2", 1200, D}, {"Cred.Prec.", 1200, D}, {"Imp.Comp.", 1200, D},
        {"Cred.Iva Dich.Ann.Trasf", 1200, D}, {"Interessi", 1200, D}, {"Cred.Chiesto Rimb.", 1200, D},
        {"Infr.Comp.", 1200, D}, {"Iva versata", 1200, D}};
    static const std::vector<Colonna> nessuna;
    // Period and year amounts differ only in the records they show, so 0 and 1 share a layout. A
    // tipo outside 0-5 gets the empty table, which makes Init_Griglie leave the columns alone.
    switch (tipo) {
    case 0:
    case 1: return importi;
    case 2: return date;
    case 3: return monte;
    case 4: return corrispettivi;
    case 5: return liquidazioni;
    default: return nessuna;
    }
}

// The stored columns of the settlements tab, columns 1 to 16 of the grid.
const char* const kColonneLiquidazioni[16] = {
    "MeseVersamento",       "DataVersamento",       "CodiceAziendaVersam", "CodiceDipendenzaVersam",
    "TipoVersamento",       "TotaleIVADebito",      "TotaleIVACredito",    "UlterioriDetrazioni1",
    "UlterioriDetrazioni2", "CreditoUsato",         "ImportoCompensato",   "CreditoIVA",
    "Interessi",            "RimborsoArt38Bis",     "CompensazioneArt38Bis", "Importo_versato"};

// The twenty settlement amounts the grid does not show.
Variant LiquidazioneIva::* const kNascosti[20] = {
    &LiquidazioneIva::OperazioniAttive,        &LiquidazioneIva::OperazioniAttiveIntra,
    &LiquidazioneIva::OperazioniPassive,       &LiquidazioneIva::OperazioniPassiveIntra,
    &LiquidazioneIva::ImponibileOroArgento,    &LiquidazioneIva::IVAOroArgento,
    &LiquidazioneIva::IVADebitoPeriodo,        &LiquidazioneIva::IVACreditoPeriodo,
    &LiquidazioneIva::VariazioniImpostaDebito, &LiquidazioneIva::VariazioniImpostaCredito,
    &LiquidazioneIva::IVANonVersata,           &LiquidazioneIva::IVAVersataEccesso,
    &LiquidazioneIva::DebitoInferioreMinimo,   &LiquidazioneIva::CreditoPeriodoPrecedente,
    &LiquidazioneIva::IVADovuta,               &LiquidazioneIva::IVACredito,
    &LiquidazioneIva::CreditiSpeciali,         &LiquidazioneIva::AccontoVersato,
    &LiquidazioneIva::ImportoDaVersare,        &LiquidazioneIva::ImportoVersato};
// Runs parallel to kNascosti: entry i names the stored column of member i there, and both loading
// loops rely on that pairing. The last entry, ImportoVersato, is not the Importo_versato shown in
// column 16; each has its own member.
const char* const kNomiNascosti[20] = {
    "OperazioniAttive",        "OperazioniAttiveIntra",    "OperazioniPassive", "OperazioniPassiveIntra",
    "ImponibileOroArgento",    "IVAOroArgento",            "IVADebitoPeriodo",  "IVACreditoPeriodo",
    "VariazioniImpostaDebito", "VariazioniImpostaCredito", "IVANonVersata",     "IVAVersataEccesso",
    "DebitoInferioreMinimo",   "CreditoPeriodoPrecedente", "IVADovuta",         "IVACredito",
    "CreditiSpeciali",         "AccontoVersato",           "ImportoDaVersare",  "ImportoVersato"};


// The field's display text (trimmed text, amounts with the mask, dates dd/mm/yyyy).
QString Formattato(db::Recordset& T, const char* campo) {
    return vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QLatin1String(campo)), QString()));
}
// The field's plain value as text.
QString Grezzo(db::Recordset& T, const char* campo) {
    return vb::AsText(mcr::GetValoreCampo(T.Fields(QLatin1String(campo)), Variant(QString()))).trimmed();
}

// A register or month number as stored: two digits when it is a number other than 0.
QString DueCifre(const QString& testo) {
    // "7" becomes "07", "007" also "07", and "12" stays; "0", an empty text and "A1" come back
    // merely trimmed. Keys from the grid and from the database both pass here, so "7" and "07"
    // meet as one register or month.
    const QString t = testo.trimmed();
    bool numero = !t.isEmpty();
    for (const QChar c : t) numero = numero && c.isDigit();
    if (!numero || t.toLongLong() == 0) return t;
    return QStringLiteral("%1").arg(t.toLongLong(), 2, 10, QLatin1Char('0'));
}

Variant Importo(const QString& cella) { return Variant(mcr::ConvertiInCurrency(Variant(cella))); }
Variant Data(const QString& cella) { return mcr::FormattaData(Variant(cella.trimmed())); }
Variant Rifilato(const QString& cella) { return Variant(mcr::ConvertiInStringa(Variant(cella))); }

} // namespace

// The order of construction matters: the database classes get their connection, then the frame,
// toolbar, tabs and grid are made, then the events are wired, and the first tab is loaded at the
// end, when the controls it touches exist.
frmProgressiviIva::frmProgressiviIva(QWidget* parent)
    : QWidget(parent), m_progressivi(std::make_unique<clsProgressiviIva>()),
      m_codiciIva(std::make_unique<clsCodiciIva>()), m_causali(std::make_unique<clsCausaliContabili>()) {
    setObjectName(QStringLiteral("frmProgressiviIva"));
    setWindowTitle(QStringLiteral("Progressivi IVA"));
    m_progressivi->cn = m_codiciIva->cn = m_causali->cn = mrc::ConnessioneAziendaAttiva();

    const Cornice cornice = CreaCornice(this, 1, true);
    vsSfondo = cornice.vsSfondo;
    m_superficie = cornice.superficie;
    // The tabs at their least (10500 twips wide) with their margin of 60 on each side.
    m_superficie->setMinimumSize(mrc::TwipInPixel(10620), mrc::TwipInPixel(4500));
    stbStato = cornice.stbStato;

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuSalva"), QStringLiteral("Salva"), QStringLiteral("Salva i dati"));
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"), QStringLiteral("Esci"))
        ->setDescription(QStringLiteral("Chiude il form"));
    acbControlli->attach(static_cast<QWidget*>(this));
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        // Closing from the toolbar may destroy the window while this handler still runs. The
        // QPointer turns null then, and the step after the command is skipped.
        QPointer<frmProgressiviIva> guardia(this);
        if (t->Name() == QLatin1String("mnuSalva")) {
            if (SalvaConAvviso(this, [this](bool& Cancel) { return Salva_Record(TipoSelezionato(), Cancel); },
                               QStringLiteral("Errore in fase di salvataggio")))
                DatiModificati = false;
        } else if (t->Name() == QLatin1String("mnuChiudi")) {
            Salva_E_Chiudi();
        }
        if (guardia) ui().SetHourglass(false);
    });

    tabTipoProgressivi = new TabStrip(m_superficie);
    tabTipoProgressivi->setObjectName(QStringLiteral("tabTipoProgressivi"));
    tabTipoProgressivi->setTabFont(QFont(QStringLiteral("Liberation Sans Narrow"), 9));
    // Key and title of each tab. Their order defines the family numbers: TipoSelezionato takes the
    // tab's index less 1, so the first tab is 0 and the settlements are 5, and the switches on
    // tipo depend on it.
    const char* const schede[6][2] = {{"progressiviivaperiodo", "Progressivi IVA periodo"},
                                      {"progressiviivaannuali", "Progressivi IVA annuali"},
                                      {"dateultimestampe", "Date ultime stampe"},
                                      {"monteacquisti", "Monte acquisti"},
                                      {"progressivicorrispettivi", "Progressivi corrispettivi"},
                                      {"progressiviliquidazioni", "Progressivi liquidazioni"}};
    for (const auto& s : schede) tabTipoProgressivi->AddTab(QLatin1String(s[0]), QString::fromUtf8(s[1]));
    tabTipoProgressivi->move(mrc::TwipInPixel(60), mrc::TwipInPixel(60));

    const rg::Pulsanti p = rg::CreaPulsanti(tabTipoProgressivi);
    cmdIns = p.cmdIns;
    cmdVar = p.cmdVar;
    cmdCanc = p.cmdCanc;
    const int sotto = tabTipoProgressivi->ClientArea().top() + mrc::TwipInPixel(90);
    int left = 120;
    for (QPushButton* pulsante : {cmdIns, cmdVar, cmdCanc}) {
        pulsante->move(mrc::TwipInPixel(left), sotto);
        pulsante->resize(mrc::TwipInPixel(615), mrc::TwipInPixel(315));
        left += 660;
    }
    vsIva = new FlexGrid(tabTipoProgressivi);
    vsIva->setObjectName(QStringLiteral("vsIva"));
    vsIva->move(mrc::TwipInPixel(120), sotto + mrc::TwipInPixel(405));

    m_eventi = FormEvents::install(this);
    // Enter does nothing here; Esc closes the window (through its closing question).
    m_eventi->onFormKeyPress([this](int& k) {
        if (k == 27) {
            k = 0;
            mfc::ScaricaForm(this);
        } else if (k == 13) {
            k = 0;
        }
    });
    const std::pair<QPushButton*, const char*> suggerimenti[] = {
        {cmdIns, " Premere per aggiungere un nuovo progressivo."},
        {cmdVar, " Premere per modificare il progressivo selezionato."},
        {cmdCanc, " Premere per cancellare il progressivo selezionato."}};
    for (const auto& [pulsante, testo] : suggerimenti) {
        const QString hint = QString::fromUtf8(testo);
        pulsante->setToolTip(hint.trimmed());
        m_eventi->onGotFocus(pulsante, [this, hint] { MsgBar(hint, false); });
    }
    connect(cmdIns, &QPushButton::clicked, this, [this] { cmdIns_Click(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { cmdVar_Click(); });
    connect(vsIva, &FlexGrid::GridDblClick, this, [this] { cmdVar_Click(); });
    vsIva->setInvioComeDoppioClic(true);
    connect(cmdCanc, &QPushButton::clicked, this, [this] { cmdCanc_Click(); });
    // BeforeClick can still stop the change of tab by setting Cancel; Click reloads the grid. Both
    // are connected after the tabs are added, so adding them cannot start a load.
    connect(tabTipoProgressivi, &TabStrip::BeforeClick, this,
            [this](bool& Cancel) { tabTipoProgressivi_BeforeClick(Cancel); });
    connect(tabTipoProgressivi, &TabStrip::Click, this, [this] { RiallineaTab(); });

    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::InizializzaControlliForm(this, 315, Variant(qint32(mrc::Decimali_importi)));
    // Opened on its own, the window shows the six tabs and a grid of some rows.
    resize(mrc::TwipInPixel(11400), mrc::TwipInPixel(6600));
    Ridimensiona();
    // Carica_Griglia lowers the flag only when it gets to its end. Lowering it here covers a first
    // load that fails, so that no save question comes up for rows nobody changed.
    DatiModificati = false;
    RiallineaTab();
}

frmProgressiviIva::~frmProgressiviIva() = default;

// Gives -1 when SelectedIndex is 0; Salva_Record refuses that value and Init_Griglie finds no
// columns for it.
int frmProgressiviIva::TipoSelezionato() const { return tabTipoProgressivi->SelectedIndex() - 1; }

void frmProgressiviIva::Init_Griglie(int tipo) {
    QFont font(QStringLiteral("Calibri"), 9);
    font.setBold(true);
    vsIva->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    vsIva->setFont(font);
    // The settlements' one-letter payment type column is narrower than the header's default minimum.
    vsIva->horizontalHeader()->setMinimumSectionSize(mrc::TwipInPixel(150));
    const std::vector<Colonna>& colonne = Colonne(tipo);
    if (colonne.empty()) return;
    vsIva->setCols(int(colonne.size()));
    vsIva->setRows(1);
    for (int c = 0; c < int(colonne.size()); ++c) {
        vsIva->setTextMatrix(0, c, QString::fromUtf8(colonne[size_t(c)].titolo));
        vsIva->setColWidth(c, colonne[size_t(c)].larghezza);
        vsIva->setColAlignment(c, colonne[size_t(c)].allineamento);
    }
}

// Layout first, rows second, because the rows are appended to the columns that Init_Griglie sets.
// Whatever the grid held is discarded, so the question about unsaved rows must be settled before,
// as tabTipoProgressivi_BeforeClick does.
void frmProgressiviIva::RiallineaTab() {
    const int tipo = TipoSelezionato();
    Init_Griglie(tipo);
    try {
        Carica_Griglia(tipo);
    } catch (const std::exception& e) {
        // The grid stays empty: nothing half loaded is ever saved back.
        ui().SetHourglass(false);
        // The failure can come after the rows were appended, for instance in the second reading by
        // FamigliaRegistrata, so they are removed again here.
        vsIva->setRows(1);
        // -1 matches no family, so a later Salva_Record cannot take m_caricata for the current
        // state and treats the family as changed.
        m_tipoCaricato = -1;
        Beep();
        MsgBox(TestoErrore(e), vbExclamation, windowTitle());
    }
}

// Collects the records of family tipo as string lists, appends them to the grid together, and then
// remembers the stored family in m_caricata for the check in Salva_Record. Errors are left to
// RiallineaTab, which empties the grid.
void frmProgressiviIva::Carica_Griglia(int tipo) {
    vsIva->setRows(1);
    ui().SetHourglass(true);
    db::Recordset T;
    std::vector<QStringList> righe;
    QHash<QString, QString> descrizioniIva;
    const auto descrizioneIva = [&](const QString& codice) {
        auto it = descrizioniIva.find(codice);
        if (it == descrizioniIva.end())
            it = descrizioniIva.insert(codice, vb::AsText(m_codiciIva->GetDescrizioneIva(Variant(codice))).trimmed());
        return it.value();
    };
    const auto tipoRegistro = [&](db::Recordset& r) {
        // Gives a text such as "1 = ...", number first. ChiaveRiga, ScriviFamiglia and the dialog
        // take the type back from the first two characters, so the number must lead; a missing
        // description changes nothing for them.
        const QString t = Grezzo(r, "TipoRegistroIva");
        QString descrizione;
        try {
            descrizione = vb::AsText(m_causali->GetDescrizioneTipoRegistroIva(Variant(t)));
        } catch (const std::exception&) {
            // A type that is no number has no description.
        }
        return t + QStringLiteral(" = ") + descrizione;
    };
    // The hidden amounts belong to the rows being replaced; those of an earlier load must not
    // reach a later save.
    m_nascosti.clear();
    if (m_progressivi->LocalizzaTuttiRecord(T, tipo)) {
        int n = 0;
        for (; !T.Eof(); T.MoveNext()) {
            QStringList r{QString::number(++n)};
            switch (tipo) {
            case 0:
            case 1:
                r << tipoRegistro(T) << Formattato(T, "NumRegistroIva") << Formattato(T, "CodiceIva")
                  << descrizioneIva(Grezzo(T, "CodiceIva")) << Formattato(T, "Imponibile") << Formattato(T, "IVA");
                break;
            case 2:
                r << tipoRegistro(T) << Grezzo(T, "NumRegistroIva") << Formattato(T, "DataUltimaStampaBollato");
                break;
            case 3: {
                const Variant monte = T.Fields(QStringLiteral("ImportoMonteAcquisti")).Value();
                r << Formattato(T, "NumRegistroCorrisp") << Formattato(T, "CodiceIva")
                  << descrizioneIva(Grezzo(T, "CodiceIva"))
                  << (monte.isNull() || monte.isEmpty() ? QString() : mcr::ConvertiInStringa(monte))
                  << Formattato(T, "IndicatoreLibero");
                break;
            }
            case 4:
                r << Formattato(T, "NumRegistriCorrisp") << Formattato(T, "CorrispettiviPeriodo")
                  << Formattato(T, "CorrispettiviAnno");
                break;
            case 5: {
                for (const char* campo : kColonneLiquidazioni) r << Formattato(T, campo);
                LiquidazioneIva nascosti;
                for (int i = 0; i < 20; ++i)
                    nascosti.*kNascosti[i] = T.Fields(QLatin1String(kNomiNascosti[i])).Value();
                // The month is a visible cell and also, in two digits, the key under which the
                // twenty amounts without a column wait for the save.
                m_nascosti.insert(DueCifre(Grezzo(T, "MeseVersamento")), nascosti);
                break;
            }
            default: break;
            }
            righe.push_back(r);
        }
    }
    vsIva->AppendRows(righe);
    ui().SetHourglass(false);
    m_tipoCaricato = tipo;
    // Read from the database rather than built from the grid, because the grid holds formatted
    // texts and not every stored field.
    m_caricata = FamigliaRegistrata(tipo);
    DatiModificati = false;
}

// Turns each stored record into one text and sorts the list, so two readings compare equal when
// the same records are stored, in whatever order they came. With nascosti given and tipo 5 it also
// puts each month's twenty hidden amounts into the map; entries already there for other months
// stay.
QStringList frmProgressiviIva::FamigliaRegistrata(int tipo, QHash<QString, LiquidazioneIva>* nascosti) {
    QStringList firme;
    db::Recordset T;
    if (m_progressivi->LocalizzaTuttiRecord(T, tipo)) {
        for (; !T.Eof(); T.MoveNext()) {
            QStringList valori;
            for (int i = 0; i < T.FieldCount(); ++i) {
                const QString nome = T.Fields(i).Name();
                // These two stamps tell who wrote the record. ScriviFamiglia passes them anew with
                // each row, so counting them would report a change where only the writer differs.
                if (nome.compare(QLatin1String("clientName"), Qt::CaseInsensitive) == 0 ||
                    nome.compare(QLatin1String("hWnd"), Qt::CaseInsensitive) == 0)
                    continue;
                valori << vb::AsText(mcr::GetValoreCampo(T.Fields(i), Variant(QString()))).trimmed();
            }
            // The separator keeps neighbouring values apart: without it "1", "23" and "12", "3"
            // would both give "123" and look like the same record.
            firme << valori.join(QChar(0x1f));
            if (nascosti && tipo == 5) {
                LiquidazioneIva n;
                for (int i = 0; i < 20; ++i) n.*kNascosti[i] = T.Fields(QLatin1String(kNomiNascosti[i])).Value();
                nascosti->insert(DueCifre(Grezzo(T, "MeseVersamento")), n);
            }
        }
    }
    firme.sort();
    return firme;
}

QString frmProgressiviIva::ChiaveRiga(int tipo, const QStringList& celle) {
    const auto c = [&](int i) { return celle.value(i).trimmed().toUpper(); };
    switch (tipo) {
    case 0:
    case 1:
        // Type "1 = VENDITE", register "3" and code "022" give the parts 1, 03 and 022, the same
        // as a row that shows the register as "03". The VAT code is compared without any padding.
        return QStringList{celle.value(1).left(2).trimmed(), DueCifre(c(2)), c(3)}.join(QChar(0x1f));
    case 2: return QStringList{celle.value(1).left(2).trimmed(), DueCifre(c(2))}.join(QChar(0x1f));
    case 3: return QStringList{DueCifre(c(1)), c(2)}.join(QChar(0x1f));
    case 4: return DueCifre(c(1));
    case 5: return DueCifre(c(1));
    default: return QString();
    }
}

QStringList frmProgressiviIva::Celle(int riga) const {
    QStringList celle;
    for (int c = 0; c < vsIva->Cols(); ++c) celle << vsIva->TextMatrix(riga, c);
    return celle;
}

// Deletes the whole stored family and writes one record per grid row, stopping with False at the
// first that fails. It must run inside the transaction of Salva_Record: on its own, a failure
// after the deletion would leave the family incomplete. A grid with the header alone is valid and
// leaves the family empty.
bool frmProgressiviIva::ScriviFamiglia(int tipo, bool& Cancel) {
    const Variant id = mrc::clientID;
    const qint32 hWnd = mrc::HandleFinestra(this);
    if (!m_progressivi->CancellaTuttiRecord(tipo)) return false;
    for (int r = 1; r < vsIva->Rows(); ++r) {
        const QStringList c = Celle(r);
        bool scritto = false;
        switch (tipo) {
        case 0:
        case 1:
            // Tabs 0 and 1 are stored alike and told apart by the second argument alone, "D" for 0
            // and "R" for 1. Cell 4, the description, is skipped because each load looks it up
            // again.
            scritto = m_progressivi->SalvaRecord_ProgressivoIva(
                Variant(QStringLiteral("PI")), Variant(tipo == 0 ? QStringLiteral("D") : QStringLiteral("R")),
                Rifilato(c.value(1).left(2)), Rifilato(c.value(2)), Variant(c.value(3)), Importo(c.value(5)),
                Importo(c.value(6)), Variant::null(), id, hWnd, Cancel);
            break;
        case 2:
            // The last-print rows use the same method with "P2", the fixed code "00" and two zero
            // amounts; what they carry is the date, which is null for tabs 0 and 1.
            scritto = m_progressivi->SalvaRecord_ProgressivoIva(
                Variant(QStringLiteral("P2")), Variant(QStringLiteral("R")), Rifilato(c.value(1).left(2)),
                Rifilato(c.value(2)), Variant(QStringLiteral("00")), Variant(Currency()), Variant(Currency()),
                Data(c.value(3)), id, hWnd, Cancel);
            break;
        case 3:
            scritto = m_progressivi->SalvaRecord_MonteAcquisti(Rifilato(c.value(1)), Rifilato(c.value(2)),
                                                                Importo(c.value(4)), Variant(c.value(5)), id, hWnd,
                                                                Cancel);
            break;
        case 4:
            scritto = m_progressivi->SalvaRecord_CorrispettivoVen(Rifilato(c.value(1)), Importo(c.value(2)),
                                                                   Importo(c.value(3)), id, hWnd, Cancel);
            break;
        case 5: {
            LiquidazioneIva v;
            v.MeseVersamento = Rifilato(c.value(1));
            v.Importo_versato = Importo(c.value(16));
            v.CodiceAziendaVersam = Rifilato(c.value(3));
            v.CodiceDipendenzaVersam = Rifilato(c.value(4));
            v.DataVersamento = Data(c.value(2));
            v.TipoVersamento = Rifilato(c.value(5));
            Variant LiquidazioneIva::* const importi[10] = {
                &LiquidazioneIva::TotaleIVADebito,      &LiquidazioneIva::TotaleIVACredito,
                &LiquidazioneIva::UlterioriDetrazioni1, &LiquidazioneIva::UlterioriDetrazioni2,
                &LiquidazioneIva::CreditoUsato,         &LiquidazioneIva::ImportoCompensato,
                &LiquidazioneIva::CreditoIVA,           &LiquidazioneIva::Interessi,
                &LiquidazioneIva::RimborsoArt38Bis,     &LiquidazioneIva::CompensazioneArt38Bis};
            // Cell 6 + i matches kColonneLiquidazioni[5 + i]: i = 0 is TotaleIVADebito in cell 6,
            // i = 9 is CompensazioneArt38Bis in cell 15.
            for (int i = 0; i < 10; ++i) v.*importi[i] = Importo(c.value(6 + i));
            // The amounts the grid does not show stay as the settlement stored them.
            const auto trovato = m_nascosti.constFind(DueCifre(c.value(1)));
            for (int i = 0; i < 20; ++i) {
                // A month added in the dialog has no entry and gets zeros, as does an empty value.
                // Without this step a save would wipe twenty stored amounts that the user never
                // saw.
                const Variant memorizzato = trovato != m_nascosti.constEnd() ? (*trovato).*kNascosti[i] : Variant();
                v.*kNascosti[i] = memorizzato.isEmpty() ? Variant(Currency()) : memorizzato;
            }
            scritto = m_progressivi->SalvaRecord_LiquidazioneIva(v, id, hWnd, Cancel);
            break;
        }
        default: return false;
        }
        if (!scritto) return false;
    }
    return true;
}

// Takes the lock, compares with what was loaded, asks if needed, writes, and reads the family
// again as the new basis for comparison. The toolbar, Ok, the change of tab and the closing of the
// window all come through here with the family of the selected tab.
bool frmProgressiviIva::Salva_Record(int tipo, bool& Cancel) {
    if (tipo < 0 || tipo > 5) return false;
    // What another window or workstation stored since the load, checked under the
    // lock and asked about with none open, before any write.
    const auto verifica = [&] {
        modRavoServer::BloccaLavoro(m_progressivi->cn, QStringLiteral("ProgressiviIva"), qint32(tipo));
        // 0 means unchanged since the load, 1 that the question is due. A family other than the
        // loaded one counts as changed without being read.
        if (tipo == m_tipoCaricato && FamigliaRegistrata(tipo) == m_caricata) return 0;
        // The settlements' own amounts are taken as they are now.
        if (tipo == 5) FamigliaRegistrata(tipo, &m_nascosti);
        return 1;
    };
    ui().SetHourglass(true);
    bool scritto = false;
    try {
        const EsitoSovrascrittura esito =
            ConfermaSovrascritturaRecord(*m_progressivi->cn, verifica, [&] { return ScriviFamiglia(tipo, Cancel); });
        // A refusal and a failure both end in False; Cancel tells the caller that it was the user
        // who declined.
        Cancel = esito == EsitoSovrascrittura::Rifiutato;
        scritto = esito == EsitoSovrascrittura::Salvato;
    } catch (const std::exception&) {
        scritto = false;
    }
    ui().SetHourglass(false);
    if (!scritto) return false;
    DatiModificati = false;
    m_tipoCaricato = tipo;
    // What was just written becomes the state of reference, so a second save does not take the
    // first for somebody else's change. The map is emptied first because FamigliaRegistrata only
    // adds, and a month removed from the grid would linger.
    m_nascosti.clear();
    m_caricata = FamigliaRegistrata(tipo, &m_nascosti);
    return true;
}

void frmProgressiviIva::Ok() {
    // A failed save keeps the window open with the user's rows.
    if (SalvaConAvviso(this, [this](bool& Cancel) { return Salva_Record(TipoSelezionato(), Cancel); }))
        mfc::ScaricaForm(this);
}

void frmProgressiviIva::Salva_E_Chiudi() {
    if (SalvaConAvviso(this, [this](bool& Cancel) { return Salva_Record(TipoSelezionato(), Cancel); },
                       QStringLiteral("Errore in fase di salvataggio")))
        mfc::ScaricaForm(this);
}

// Runs before the change, so TipoSelezionato still names the family in the grid. Yes saves and
// goes on, No goes on and the reload drops the edits, Cancel stays on the tab.
void frmProgressiviIva::tabTipoProgressivi_BeforeClick(bool& Cancel) {
    if (!DatiModificati) return;
    Beep();
    const MsgBoxResult r = MsgBox(QStringLiteral("I dati sono stati modificati.") + QChar(13) +
                                      QStringLiteral("Vuoi salvare?"),
                                  vbYesNoCancel + vbQuestion, windowTitle());
    if (r == vbCancel) {
        Cancel = true;
        return;
    }
    if (r == vbYes &&
        !SalvaConAvviso(this, [this](bool& c) { return Salva_Record(TipoSelezionato(), c); },
                        QStringLiteral("Errore in fase di salvataggio")))
        Cancel = true;   // not stored: the rows stay on their tab
}

void frmProgressiviIva::cmdIns_Click() { ApriRiga(true); }

void frmProgressiviIva::cmdVar_Click() { ApriRiga(false); }

void frmProgressiviIva::cmdCanc_Click() {
    // Only the grid row goes. The stored record disappears at the next save of the tab, when
    // ScriviFamiglia rewrites the family from the grid.
    rg::RimuoviRiga(vsIva);
    DatiModificati = true;
}

void frmProgressiviIva::ApriRiga(bool nuova) {
    const int riga = nuova ? vsIva->Rows() : rg::RigaCorrente(vsIva);
    // A new row gets the number after the last: with the header and three rows, Rows() is 4 and so
    // is riga. Below 1 there is no data row to open.
    if (riga < 1) return;
    const int tipo = TipoSelezionato();
    if (!nuova) mcr::MousePointerClessidra();
    frmProgressivoIva f(this);
    f.Form_Padre = this;
    f.setRigo(riga);
    // MostraGruppo comes before CaricaRiga: it shows the group and stores the family number that
    // the dialog's Riga and checks go by.
    f.MostraGruppo(tipo, nuova);
    if (!nuova) f.CaricaRiga(tipo, Celle(riga));
    mcr::MousePointerDefault();
    f.exec();
    if (!nuova && riga < vsIva->Rows()) {
        vsIva->setIsSelected(riga, true);
        vsIva->setRow(riga);
        vsIva->setFocus();
    }
    DatiModificati = true;
}

void frmProgressiviIva::MsgBar(const QString& testo, bool pausa) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

void frmProgressiviIva::closeEvent(QCloseEvent* e) {
    // A False answer means that the window has to stay open, so the event is ignored and the rows
    // are kept in the grid.
    if (!ConfermaAbbandono(this, QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi salvare?"),
                           windowTitle(), [this](bool& c) { return Salva_Record(TipoSelezionato(), c); },
                           QStringLiteral("Errore in fase di salvataggio"))) {
        e->ignore();
        return;
    }
    DatiModificati = false;
    e->accept();
}

void frmProgressiviIva::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) mrc::DimensionaForm(this, false, false);
    Ridimensiona();
}

void frmProgressiviIva::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Ridimensiona();
}

void frmProgressiviIva::Ridimensiona() {
    // The window's size less the room of the toolbar and the status bar (1400
    // twips) for the tabs; the grid within them. A window under 1000 twips high
    // is left as it is.
    if (isMinimized() || height() < mrc::TwipInPixel(1000)) return;
    const int larghezza = std::max(mrc::TwipInPixel(10500), width() - mrc::TwipInPixel(350));
    const int altezza = std::max(mrc::TwipInPixel(4300), height() - mrc::TwipInPixel(1400));
    tabTipoProgressivi->resize(larghezza, altezza);
    // The constructor fixes the grid's top; its size follows the tabs. A window of 11400 by 6600
    // twips gives tabs of 11050 by 5200 and a grid 10800 wide, apart from rounding to pixels. The
    // tabs do not go below 10500 by 4300.
    const int top = vsIva->y();
    vsIva->resize(std::max(0, larghezza - mrc::TwipInPixel(250)), std::max(0, altezza - top - mrc::TwipInPixel(120)));
}

} // namespace ravo::client
