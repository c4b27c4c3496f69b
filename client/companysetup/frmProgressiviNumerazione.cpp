/*
 * Shows the company's document numbering series in a grid and writes the edited set back as a
 * whole. Each stored series becomes a row of display texts, a dialog edits one row at a time, and
 * saving parses the texts back into series. So the texts are also the data: whatever the load
 * writes in a cell must be readable by the parser. A copy of the series as last loaded or saved is
 * kept as a baseline, and a save reads the stored ones again and compares the two before it
 * writes.
 */
#include "frmProgressiviNumerazione.h"
#include "fields/BarraRecord.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "core/modRavoServer.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "frmProgressivoNumerazione.h"
#include "inputs/TextBoxDate.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <set>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace rg = RigheGriglia;

namespace {

// The position of each text equals the number it begins with. ApriRiga reads that number back from
// the cell and uses it as the combo's index, so the order and the leading number must stay in
// step.
const char* const kTipiProgressivo[] = {"0 = Documenti di trasporto", "1 = Fatture vendita", "2 = Protocolli",
                             "3 = Registri correspettivi", "4 = Registri correspett. ventil.",
                             "5 = Fatture in sospensione", "6 = Ordini a fornitori", "7 = Impegni da clienti",
                             "8 = Documentale", "9 = Non definito"};


// The values a document issued elsewhere moves: last number, its date, last stamped.
bool StessiNumeri(const SerieNumerazione& a, const SerieNumerazione& b) {
    // Null, empty and blank dates all become an invalid QDate and so count as equal. Only the day
    // is compared, not the time.
    const auto data = [](const Variant& v) {
        return v.isNull() || v.isEmpty() || vb::AsTrimmedText(v).isEmpty() ? QDate() : vb::CDate(v).date();
    };
    // Both sides go through the same conversions because after a save the baseline holds values
    // parsed from cells, while the other side comes from recordset fields.
    return mcr::ConvertiInLong(a.NumeroUltimoDoc) == mcr::ConvertiInLong(b.NumeroUltimoDoc) &&
           mcr::ConvertiInLong(a.NumeroUltimoDocBollato) == mcr::ConvertiInLong(b.NumeroUltimoDocBollato) &&
           data(a.DataUltimoDoc) == data(b.DataUltimoDoc);
}

} // namespace

frmProgressiviNumerazione::frmProgressiviNumerazione(QWidget* parent)
    : QWidget(parent), m_progressivi(std::make_unique<clsProgrNumerazione>()),
      m_causali(std::make_unique<clsCausaliContabili>()) {
    setObjectName(QStringLiteral("frmProgressiviNumerazione"));
    setWindowTitle(QStringLiteral("Progressivi numerazione"));
    // Both objects use the one connection, which has to be in place before Carica_Griglia reads
    // the series and the register descriptions.
    m_progressivi->cn = mrc::ConnessioneAziendaAttiva();
    m_causali->cn = m_progressivi->cn;

    const Cornice cornice = CreaCornice(this, 1, true);
    vsSfondo = cornice.vsSfondo;
    m_superficie = cornice.superficie;
    m_superficie->setMinimumSize(mrc::TwipInPixel(9600), mrc::TwipInPixel(3000));
    m_superficie->installEventFilter(this);
    stbStato = cornice.stbStato;

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuSalva"), QStringLiteral("Salva"), QStringLiteral("Salva i dati"));
    b->addTool(QStringLiteral("mnuAggiorna"), QStringLiteral("Aggiorna"), QStringLiteral("Aggiorna"));
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"), QStringLiteral("Esci"))
        ->setDescription(QStringLiteral("Chiude il form"));
    acbControlli->attach(static_cast<QWidget*>(this));
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        // Closing may destroy this window while the handler is still running; the guarded pointer
        // then turns null and the catch does nothing.
        QPointer<frmProgressiviNumerazione> guardia(this);
        try {
            if (t->Name() == QLatin1String("mnuSalva")) Ok();
            else if (t->Name() == QLatin1String("mnuAggiorna")) Aggiorna();
            else if (t->Name() == QLatin1String("mnuChiudi")) mfc::ScaricaForm(this);
        } catch (const std::exception&) {
            if (guardia) ui().SetHourglass(false);
        }
    });

    const rg::Pulsanti p = rg::CreaPulsanti(m_superficie);
    cmdIns = p.cmdIns;
    cmdVar = p.cmdVar;
    cmdCanc = p.cmdCanc;
    int left = 120;
    // Left edges fall at 120, 780 and 1440 twips; a width of 615 in steps of 660 leaves 45 between
    // buttons.
    for (QPushButton* b : {cmdIns, cmdVar, cmdCanc}) {
        b->move(mrc::TwipInPixel(left), mrc::TwipInPixel(60));
        b->resize(mrc::TwipInPixel(615), mrc::TwipInPixel(315));
        left += 660;
    }
    vsProgressivi = new FlexGrid(m_superficie);
    vsProgressivi->setObjectName(QStringLiteral("vsProgressivi"));
    vsProgressivi->move(mrc::TwipInPixel(60), mrc::TwipInPixel(440));

    m_eventi = FormEvents::install(this);
    // Enter and Esc do nothing in this window.
    m_eventi->onFormKeyPress([](int& k) {
        if (k == 13 || k == 27) k = 0;
    });
    connect(cmdIns, &QPushButton::clicked, this, [this] { ApriRiga(true); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { ApriRiga(false); });
    connect(vsProgressivi, &FlexGrid::GridDblClick, this, [this] { ApriRiga(false); });
    vsProgressivi->setInvioComeDoppioClic(true);
    connect(cmdCanc, &QPushButton::clicked, this, [this] {
        // Only the grid row goes here. Salva_Record later hands over the rows that remain.
        rg::RimuoviRiga(vsProgressivi);
        DatiModificati = true;
    });

    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::InizializzaControlliForm(this, 315, Variant(qint32(mrc::Decimali_importi)));
    Init_Griglie();
    // A failed read does not stop the window from opening. If SerieRegistrate itself throws here,
    // the baseline stays empty, so series found in the table at the next save count as changes
    // made elsewhere.
    try {
        Carica_Griglia();
    } catch (const std::exception&) {
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Errore durante la lettura dei progressivi."), vbExclamation, windowTitle());
    }
    // Reset last, so that nothing done while building the window counts as an edit.
    DatiModificati = false;
}

frmProgressiviNumerazione::~frmProgressiviNumerazione() = default;

// The column order is shared by position with Carica_Griglia, SerieDaCelle and ApriRiga, which use
// plain indexes 0 to 9. Moving or inserting a column means changing all of them.
void frmProgressiviNumerazione::Init_Griglie() {
    QFont font(QStringLiteral("Liberation Sans Narrow"), 8);
    const int centro = FlexGrid::flexAlignCenterCenter, sinistra = FlexGrid::flexAlignLeftCenter;
    rg::ImpostaGriglia(vsProgressivi,
                       {{QString(), 300, centro},
                        {QStringLiteral("Tipo progressivo"), 1700, sinistra},
                        {QStringLiteral("Tipo registro"), 1300, sinistra},
                        {QStringLiteral("O/I"), 1100, sinistra},
                        {QStringLiteral("Num.Reg."), 800, centro},
                        {QStringLiteral("Dep."), 500, centro},
                        {QStringLiteral("Serie"), 800, centro},
                        {QStringLiteral("Num.Ult.Doc."), 1000, centro},
                        {QStringLiteral("Data Ult.Doc."), 1000, centro},
                        {QStringLiteral("N.Ult.Doc.Boll."), 1000, centro}},
                       font);
}

// Register type 0 covers several kinds, told apart by the indicator: "0" with "I" gives "7 =
// Impegni da clienti", "0" with none gives the transport documents. Types 1 to 5 map straight to
// their text, and other types, blank included, give "9 = Non definito". Type 0 with an unlisted
// indicator gives an empty text.
QString frmProgressiviNumerazione::GetTipoProgressivo(const QString& TipoRegistro, const QString& IndOrdiniImpegni) {
    if (TipoRegistro == QLatin1String("0")) {
        static const QString indicatori[] = {QString(), QStringLiteral("O"), QStringLiteral("I"), QStringLiteral("D")};
        static const int tipi[] = {0, 6, 7, 8};
        for (int i = 0; i < 4; ++i)
            if (IndOrdiniImpegni == indicatori[i]) return QString::fromUtf8(kTipiProgressivo[tipi[i]]);
        return QString();
    }
    // The length test matters because this is a text comparison: "12" also sorts between "1" and
    // "5", and would then index past the end of the table.
    if (TipoRegistro.size() == 1 && TipoRegistro >= QLatin1String("1") && TipoRegistro <= QLatin1String("5"))
        return QString::fromUtf8(kTipiProgressivo[TipoRegistro.toInt()]);
    return QString::fromUtf8(kTipiProgressivo[9]);
}

// Out-of-range numbers are clamped: -1 gives the text of 0, and 12 gives that of 9.
QString frmProgressiviNumerazione::TestoTipo(int tipo) { return QString::fromUtf8(kTipiProgressivo[qBound(0, tipo, 9)]); }

QString frmProgressiviNumerazione::TestoIndicatore(const QString& ind) {
    if (ind.isEmpty()) return QStringLiteral("0 = Non definito");
    if (ind == QLatin1String("O")) return QStringLiteral("1 = Ordine");
    if (ind == QLatin1String("I")) return QStringLiteral("2 = Impegno");
    if (ind == QLatin1String("D")) return QStringLiteral("3 = Documentale");
    // An indicator the screens do not know is shown and saved as it is.
    return ind;
}

// Inverse of TestoIndicatore: "2 = Impegno" gives back "I". Only the first character decides, and
// a text starting with anything but 0 to 3 comes back trimmed, which is how an unknown indicator
// survives a load and a save.
QString frmProgressiviNumerazione::IndicatoreDaTesto(const QString& testo) {
    const QString t = testo.trimmed();
    const QString primo = t.left(1);
    if (primo == QLatin1String("0")) return QString();
    if (primo == QLatin1String("1")) return QStringLiteral("O");
    if (primo == QLatin1String("2")) return QStringLiteral("I");
    if (primo == QLatin1String("3")) return QStringLiteral("D");
    return t;
}

// Turns the cells of a row back into a series, undoing what Carica_Griglia wrote. Column 0, the
// running number, and column 1, derived from type and indicator, are not read.
SerieNumerazione frmProgressiviNumerazione::SerieDaCelle(const QStringList& celle) {
    SerieNumerazione s;
    // Takes a code of one or two characters: "3 = ..." yields "3" and "12 = ..." yields "12". A
    // text that starts with the equals sign has no code and yields an empty type.
    const QString tipo = celle.value(2).left(2).trimmed();
    s.TipoRegistro = Variant(tipo == QLatin1String("=") ? QString() : tipo);
    s.IndOrdiniImpegni = Variant(IndicatoreDaTesto(celle.value(3)));
    s.NumeroRegistro = Variant(mcr::ConvertiInStringa(Variant(celle.value(4))));
    s.Deposito = Variant(mcr::ConvertiInStringa(Variant(celle.value(5))));
    s.SerieDocumento = Variant(mcr::ConvertiInStringa(Variant(celle.value(6))));
    s.NumeroUltimoDoc = Variant(mcr::ConvertiInLong(Variant(celle.value(7))));
    s.DataUltimoDoc = mcr::FormattaData(Variant(celle.value(8)));
    s.NumeroUltimoDocBollato = Variant(mcr::ConvertiInLong(Variant(celle.value(9))));
    return s;
}

// Identity of a series: five fields, trimmed and upper-cased, without the last numbers and date.
// The separator keeps neighbours apart, so deposit "1" with series "2" differs from deposit "12"
// with no series.
QString frmProgressiviNumerazione::ChiaveSerie(const SerieNumerazione& s) {
    return QStringList{vb::AsTrimmedText(s.TipoRegistro), vb::AsTrimmedText(s.IndOrdiniImpegni), vb::AsTrimmedText(s.NumeroRegistro), vb::AsTrimmedText(s.Deposito),
                       vb::AsTrimmedText(s.SerieDocumento)}
        .join(QChar(0x1f))
        .toUpper();
}

// Reads the table afresh at each call. It serves both the load, which keeps the result as the
// baseline, and the check in Salva_Record, which compares against it. The list is empty when
// LocalizzaTuttiRecord returns false.
std::vector<SerieNumerazione> frmProgressiviNumerazione::SerieRegistrate() {
    std::vector<SerieNumerazione> out;
    db::Recordset T;
    if (!m_progressivi->LocalizzaTuttiRecord(T)) return out;
    for (; !T.Eof(); T.MoveNext()) {
        SerieNumerazione s;
        s.TipoRegistro = T.Fields(QStringLiteral("TipoRegistro")).Value();
        s.IndOrdiniImpegni = T.Fields(QStringLiteral("IndOrdiniImpegni")).Value();
        s.NumeroRegistro = T.Fields(QStringLiteral("NumeroRegistro")).Value();
        s.Deposito = T.Fields(QStringLiteral("Deposito")).Value();
        s.SerieDocumento = T.Fields(QStringLiteral("SerieDocumento")).Value();
        s.NumeroUltimoDoc = T.Fields(QStringLiteral("NumeroUltimoDoc")).Value();
        s.DataUltimoDoc = T.Fields(QStringLiteral("DataUltimoDoc")).Value();
        s.NumeroUltimoDocBollato = T.Fields(QStringLiteral("NumeroUltimoDocBollato")).Value();
        out.push_back(s);
    }
    return out;
}

// Rebuilds grid and baseline together from one read, so they describe the same state. An exception
// leaves the hourglass on; the constructor and the toolbar handler turn it off in their catch
// blocks.
void frmProgressiviNumerazione::Carica_Griglia() {
    vsProgressivi->Clear();
    ui().SetHourglass(true);
    m_caricate = SerieRegistrate();
    std::vector<QStringList> righe;
    int n = 1;
    for (const SerieNumerazione& s : m_caricate) {
        const QString tipo = vb::AsTrimmedText(s.TipoRegistro);
        const QString ind = vb::AsTrimmedText(s.IndOrdiniImpegni);
        QString registro;
        if (!tipo.isEmpty()) {
            QString descrizione;
            try {
                descrizione = vb::AsTrimmedText(m_causali->GetDescrizioneTipoRegistroIva(Variant(tipo)));
            } catch (const std::exception&) {
                // A code that is no number has no text.
            }
            // The code is written even when the description is empty, because SerieDaCelle
            // recovers the type from the start of this text.
            registro = tipo + QStringLiteral(" = ") + descrizione;
        }
        const Variant data = s.DataUltimoDoc;
        righe.push_back({QString::number(n++), GetTipoProgressivo(tipo, ind), registro, TestoIndicatore(ind),
                         vb::AsTrimmedText(s.NumeroRegistro), vb::AsTrimmedText(s.Deposito), vb::AsTrimmedText(s.SerieDocumento), vb::AsTrimmedText(s.NumeroUltimoDoc),
                         data.isNull() || data.isEmpty() ? QString() : vb::Format(data, QStringLiteral("dd/mm/yyyy")),
                         vb::AsTrimmedText(s.NumeroUltimoDocBollato)});
    }
    vsProgressivi->AppendRows(righe);
    ui().SetHourglass(false);
    DatiModificati = false;
}

QStringList frmProgressiviNumerazione::Celle(int riga) const {
    QStringList celle;
    for (int c = 0; c < vsProgressivi->Cols(); ++c) celle << vsProgressivi->TextMatrix(riga, c);
    return celle;
}

// Saves all rows in one go. Returns true only when they were written; Cancel ends true only on a
// key clash or when the user refuses to overwrite, so another failed save returns false with
// Cancel false.
bool frmProgressiviNumerazione::Salva_Record(bool& Cancel) {
    Cancel = false;
    std::vector<SerieNumerazione> serie;
    // Row 0 holds the headings, so data starts at 1.
    for (int r = 1; r < vsProgressivi->Rows(); ++r) serie.push_back(SerieDaCelle(Celle(r)));

    // What other workstations did since the load, checked under the lock and asked
    // about with none open, before any write.
    db::Connection& cn = *m_progressivi->cn;
    bool occupato = false;
    // Gives -1 when a series added here already exists in the table, 1 when the stored series
    // differ from the baseline, 0 when they match. The lock is taken before the second read, so
    // the comparison works on data read while holding it.
    const auto verifica = [&] {
        modRavoServer::BloccaLavoro(m_progressivi->cn, QStringLiteral("ProgressiviNumerazione"), 0);
        std::set<QString> caricate, registrate;
        for (const SerieNumerazione& s : m_caricate) caricate.insert(ChiaveSerie(s));
        const std::vector<SerieNumerazione> adesso = SerieRegistrate();
        for (const SerieNumerazione& s : adesso) registrate.insert(ChiaveSerie(s));
        for (const SerieNumerazione& s : serie) {
            const QString k = ChiaveSerie(s);
            // Added here and stored meanwhile elsewhere: never written over.
            if (!caricate.count(k) && registrate.count(k)) return occupato = true, -1;
        }
        // Differing key sets mean a series was added or removed elsewhere. If the sets match, the
        // numbers are compared: 41 in the baseline and 42 stored now makes the result 1.
        bool variate = caricate != registrate;
        for (const SerieNumerazione& s : adesso) {
            if (variate) break;
            for (const SerieNumerazione& c : m_caricate)
                if (ChiaveSerie(c) == ChiaveSerie(s) && !StessiNumeri(c, s)) variate = true;
        }
        return variate ? 1 : 0;
    };
    ui().SetHourglass(true);
    const EsitoSovrascrittura esito = ConfermaSovrascritturaRecord(cn, verifica, [&] {
        return m_progressivi->SalvaTuttiRecord(serie, mrc::clientID, mrc::HandleFinestra(this), Cancel);
    });
    ui().SetHourglass(false);
    if (occupato) {
        Beep();
        MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
    }
    // This replaces whatever SalvaTuttiRecord put in Cancel.
    Cancel = occupato || esito == EsitoSovrascrittura::Rifiutato;
    const bool scritto = esito == EsitoSovrascrittura::Salvato;
    // What is stored now is what a later save compares with.
    if (scritto) m_caricate = serie;
    return scritto;
}

// The modified flag is cleared only after a successful save, so a refused or failed one leaves the
// edits marked as pending.
void frmProgressiviNumerazione::Ok() {
    if (SalvaConAvviso(this, [this](bool& Cancel) { return Salva_Record(Cancel); },
                       QStringLiteral("Errore in fase di salvataggio")))
        DatiModificati = false;
}

// The question is asked whether or not there are edits, since the modified flag is not consulted.
// The reload also renews the baseline that the next save compares with.
void frmProgressiviNumerazione::Aggiorna() {
    Beep();
    if (MsgBox(QStringLiteral("Attenzione aggiornando la tabella si perdono eventuali variazioni non salvate. Proseguo?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    Carica_Griglia();
}

void frmProgressiviNumerazione::MsgBar(const QString& testo, bool pausa) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

// Opens the row dialog on a new or existing row. A new row gets the index just past the last one.
// Nothing is copied back here: the dialog is given this window and the row number to work with.
void frmProgressiviNumerazione::ApriRiga(bool nuova) {
    const int riga = nuova ? vsProgressivi->Rows() : rg::RigaCorrente(vsProgressivi);
    if (riga < 1) return;
    frmProgressivoNumerazione f(this);
    f.setForm_Padre(this);
    f.setRigo(riga);
    f.cmbTipoDocumento_Click();
    if (!nuova) {
        const QStringList c = Celle(riga);
        const QString tipo = c.value(1).left(2).trimmed();
        f.cmbTipoDocumento->setCurrentIndex(tipo.isEmpty() ? 0 : qBound(0, tipo.toInt(), 9));
        // Called by hand once the type is set and before the remaining fields are filled, so the
        // row's own values are applied after anything this handler does.
        f.cmbTipoDocumento_Click();
        f.cmbTipoRegistro->setCurrentIndex(qBound(0, c.value(2).left(2).trimmed().toInt(), 9));
        f.cmbTipoOI->setCurrentIndex(qBound(0, c.value(3).left(1).toInt(), 3));
        f.txtRegistroIva->setText(c.value(4).trimmed());
        f.txtDeposito->setText(c.value(5).trimmed());
        f.txtSerieDoc->setText(c.value(6).trimmed());
        f.txtNumeroDoc->setText(c.value(7).trimmed());
        const QString data = c.value(8).trimmed();
        // A cell without a valid date puts the blank mask in the box.
        f.txtData->SetText(vb::IsDate(Variant(data)) ? data : QStringLiteral("__/__/____"));
        f.txtUltimoDocBollato->setText(c.value(9).trimmed());
        mfc::DisabilitaControllo(f.cmbTipoDocumento);
    }
    f.exec();
    // The row count is read again because the grid may have changed while the dialog was open.
    if (!nuova && riga < vsProgressivi->Rows()) {
        vsProgressivi->setIsSelected(riga, true);
        vsProgressivi->setRow(riga);
        vsProgressivi->setFocus();
    }
    DatiModificati = true;
}

void frmProgressiviNumerazione::closeEvent(QCloseEvent* e) {
    // The window closes only if ConfermaAbbandono returns true. The save it may run is skipped
    // when the mandatory-field check fails.
    if (ConfermaAbbandono(this, QStringLiteral("Vuoi mantenere le modifiche?"),
                          windowTitle() + QStringLiteral(" - Dati modificati"),
                          [this](bool& Cancel) { return Verifica_campi_obbligatori() && Salva_Record(Cancel); },
                          QStringLiteral("Errore in fase di salvataggio")))
        e->accept();
    else
        e->ignore();
}

void frmProgressiviNumerazione::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Show events can come more than once in a window's life; the initial sizing is done only at
    // the first, so later ones keep the size the user chose.
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        mrc::DimensionaForm(this, false, false);
        sub->resize(sub->width() + mrc::TwipInPixel(200), sub->height());
    }
}

bool frmProgressiviNumerazione::eventFilter(QObject* o, QEvent* e) {
    // The grid fills the surface: its width less 100 twips, its height less 500.
    if (o == m_superficie && e->type() == QEvent::Resize)
        vsProgressivi->resize(std::max(0, m_superficie->width() - mrc::TwipInPixel(100)),
                              std::max(0, m_superficie->height() - mrc::TwipInPixel(500)));
    return QWidget::eventFilter(o, e);
}

} // namespace ravo::client
