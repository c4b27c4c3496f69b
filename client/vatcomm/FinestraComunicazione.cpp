// The frame of the communication grid windows; see FinestraComunicazione.h.
#include "client/vatcomm/FinestraComunicazione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFile.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "print/StampaGriglia.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

namespace {
const QString kBanda = QStringLiteral("tlbStandard");
const QString kMenu = QStringLiteral("mnuOpzioniGriglia");

// A legend swatch takes the same &HBBGGRR value as the grid cells, so it goes through ColoreVB as
// they do: 0xFF has 255 in the low byte, which is red. The label fills its own background because
// Qt would otherwise leave the palette's Window colour unpainted on a child widget.
QWidget* riquadro(quint32 colore, QWidget* parent)
{
    auto* r = new QLabel(parent);
    r->setFixedSize(mrc::TwipInPixel(300), mrc::TwipInPixel(200));
    r->setAutoFillBackground(true);
    QPalette p = r->palette();
    p.setColor(QPalette::Window, FlexGrid::ColoreVB(colore));
    r->setPalette(p);
    r->setFrameShape(QFrame::Box);
    return r;
}
} // namespace

// Builds the widgets and connections but loads nothing: while this constructor runs the derived
// part does not exist yet, so a call to Aggiorna or Init_Controlli from here would miss the
// overrides. Lists, selections and rows wait for Completa.
FinestraComunicazione::FinestraComunicazione(const Impostazioni& impostazioni, QWidget* parent)
    : QWidget(parent), m_imp(impostazioni)
{
    setObjectName(m_imp.nome);
    setWindowTitle(m_imp.caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    cn = mrc::ConnessioneAziendaAttiva();
    objRiferimentiStandard.cn = cn;

    vsMovimenti = new FlexGrid(this);
    vsMovimenti->setObjectName(QStringLiteral("vsMovimenti"));
    vsMovimenti->setSelectionModeSetting(FlexGrid::flexSelectionByRow);
    vsMovimenti->setExplorerBar(false);
    vsMovimenti->setFixedRows(1);
    // No fixed column, so column 0 is a data column; it carries the row's key, which the load, the
    // delete and the check before a save rely on. The single fixed row makes data rows start at 1.
    vsMovimenti->setFixedCols(0);
    vsMovimenti->setRows(1);
    // The design-time grid: the heading of the columns the window loads, so that a
    // row added before any load has its cells.
    vsMovimenti->setCols(std::max<int>(1, int(m_imp.intestazioni.size())));
    for (int c = 0; c < m_imp.intestazioni.size(); ++c) vsMovimenti->setTextMatrix(0, c, m_imp.intestazioni.at(c));
    if (!m_imp.intestazioni.isEmpty()) vsMovimenti->AutoSize(0, vsMovimenti->Cols() - 1);
    QFont f = vsMovimenti->font();
    f.setFamily(QStringLiteral("Liberation Sans Narrow"));
    vsMovimenti->setFont(f);
    if (!m_imp.tooltipGriglia.isEmpty()) vsMovimenti->setToolTip(m_imp.tooltipGriglia);

    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel(QString());

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(kBanda, QStringLiteral("Standard"), BandType::Toolbar);
    if (!m_imp.tipi.isEmpty()) mnuTipo = b->addComboBox(QStringLiteral("mnuTipo"), QStringLiteral("Tipo"));
    if (!m_imp.anni.isEmpty()) mnuAnno = b->addComboBox(QStringLiteral("mnuAnno"), QStringLiteral("Anno"));
    if (!m_imp.periodi.isEmpty()) mnuPeriodo = b->addComboBox(QStringLiteral("mnuPeriodo"), QStringLiteral("Periodo"));
    combo(mnuTipo, m_imp.ricaricaTipo);
    combo(mnuAnno, m_imp.ricaricaAnno);
    combo(mnuPeriodo, m_imp.ricaricaPeriodo);
    if (m_imp.strumentiStandard) {
        b->addTool(QStringLiteral("mnuAggiorna"), m_imp.captionAggiorna);
        b->addSeparator();
        if (m_imp.strumentoAggiungi) b->addTool(QStringLiteral("mnuAggiungi"), QStringLiteral("&Aggiungi"));
        b->addTool(QStringLiteral("mnuModifica"), QStringLiteral("&Modifica"));
        b->addTool(QStringLiteral("mnuElimina"), QStringLiteral("E&limina"));
        b->addSeparator();
        b->addTool(QStringLiteral("mnuStampa"), QStringLiteral("Stampa"));
        b->addSeparator();
        b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Chiude il form"));
    }
    ActiveBarBand* menu = acbControlli->addBand(kMenu, m_imp.captionMenu, BandType::Popup);
    menu->addTool(QStringLiteral("mnuExportCSV"), m_imp.captionExport);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(vsMovimenti, 1);
    if (m_imp.legenda) {
        // The legend: swatches, the anomalies' title, the export hint, the window's own text.
        Picture1 = new QWidget(this);
        Picture1->setObjectName(QStringLiteral("Picture1"));
        auto* righe = new QVBoxLayout(Picture1);
        righe->setContentsMargins(mrc::TwipInPixel(90), mrc::TwipInPixel(60), mrc::TwipInPixel(90),
                                  mrc::TwipInPixel(60));
        righe->setSpacing(mrc::TwipInPixel(60));
        auto* l = new QHBoxLayout;
        righe->addLayout(l);
        l->setSpacing(mrc::TwipInPixel(90));
        if (!m_imp.titoloLegenda.isEmpty()) {
            auto* t = new QLabel(m_imp.titoloLegenda, Picture1);
            QFont g = t->font();
            g.setBold(true);
            t->setFont(g);
            l->addWidget(t);
        }
        l->addWidget(riquadro(kErrato, Picture1));
        l->addWidget(new QLabel(QStringLiteral("Errato"), Picture1));
        l->addWidget(riquadro(kMancante, Picture1));
        l->addWidget(new QLabel(QStringLiteral("Mancante"), Picture1));
        m_titoloLegenda = new QLabel(QStringLiteral("ANOMALIE SU CODICI FISCALI E PARTITE IVA"), Picture1);
        l->addWidget(m_titoloLegenda);
        l->addStretch(1);
        auto* s = new QLabel(m_imp.suggerimentoLegenda, Picture1);
        s->setObjectName(QStringLiteral("lblSuggerimento"));
        l->addWidget(s);
        if (!m_imp.testoLegenda.isEmpty()) {
            // The window's own line of the legend, read-only, under the swatches.
            auto* testo = new QLineEdit(m_imp.testoLegenda, Picture1);
            testo->setObjectName(QStringLiteral("txtLegenda"));
            testo->setReadOnly(true);
            testo->setCursorPosition(0);
            testo->setMinimumWidth(testo->fontMetrics().horizontalAdvance(m_imp.testoLegenda) + mrc::TwipInPixel(180));
            righe->addWidget(testo);
        }
        lay->addWidget(Picture1);
    }
    lay->addWidget(stbStato);
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::PosizionaAreaClient(this, vsMovimenti, acbControlli);
    // The tools' keys and Esc as in every other window: Esc leaves as Esci does.
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    FormEvents::install(this)->onFormKeyPress([this](int& k) {
        if (k != vbkey::vbKeyEscape) return;
        k = 0;
        ChiudiFinestra();
    });

    // The export is taken out before the dispatch, so a window that overrides Strumento keeps it
    // without handling its name; it changes the export through mnuExportCSV_Click instead.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuExportCSV")) mnuExportCSV_Click();
        else Strumento(t->Name());
    });
    connect(vsMovimenti->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int sezione) { OrdinaPerColonna(sezione); });
    if (m_imp.doppioClic) {
        connect(vsMovimenti, &FlexGrid::GridDblClick, this, [this] { ModificaRigo(); });
        vsMovimenti->setInvioComeDoppioClic(true);
    }
    connect(vsMovimenti, &FlexGrid::MouseDown, this, [this](int button, int shift, int, int) {
        if (button != 2 || shift != 0) return;
        if (QMenu* m = acbControlli->Band(kMenu)->menu()) m->popup(QCursor::pos());
    });
    resize(mrc::TwipInPixel(m_imp.larghezzaTwips > 0 ? m_imp.larghezzaTwips : 14000),
           mrc::TwipInPixel(m_imp.altezzaTwips));
}

FinestraComunicazione::~FinestraComunicazione() = default;

// TextEntered comes from the bar as a whole, so each connected handler compares the tool that
// changed with its own: a choice in mnuAnno reloads through the handler made for mnuAnno and is
// ignored by the others. A null tool is accepted, which lets the constructor pass all three
// pointers unchecked.
void FinestraComunicazione::combo(ActiveBarTool* t, bool ricarica)
{
    if (!t) return;
    if (QComboBox* c = t->comboBox()) c->setEditable(false);
    if (!ricarica) return;
    connect(acbControlli, &ActiveBar::TextEntered, this, [this, t](ActiveBarTool* scelto) {
        if (scelto == t) Aggiorna();
    });
}

// To be called last in the derived constructor, when its members and overrides are in place. The
// order of the final steps matters: the lists must be filled before a remembered selection can be
// found in them, and the selections restored before Aggiorna, which loads with the current ones.
void FinestraComunicazione::Completa()
{
    // The tools' keys: the standard ones by their table, the window's own by the letter
    // their caption marks (TastiPropri). Without them the grid's commands are the mouse's alone.
    for (int i = 0; i < acbControlli->Band(kBanda)->ToolCount(); ++i) {
        const ActiveBarTool* t = acbControlli->Band(kBanda)->Tool(i);
        if (!t->IsSeparator() && !QKeySequence::mnemonic(t->Caption()).isEmpty())
            m_strumentiMarcati.push_back({t->Name(), t->Caption()});
    }
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);
    mfc::InizializzaControlliForm(this);
    Init_Controlli();
    RipristinaSelezioniToolbar();
    Aggiorna();
    MsgBar(QString());
}

void FinestraComunicazione::MsgBar(const QString& rsMsg, int rPauseFlag)
{
    stbStato->MsgBar(rsMsg, rPauseFlag);
}

// ---- Selectors ----

void FinestraComunicazione::Init_Controlli()
{
    const auto riempi = [](ActiveBarTool* t, const QStringList& voci) {
        if (!t) return;
        for (const QString& v : voci) t->AddItem(v);
        t->comboBox()->setCurrentIndex(0);
    };
    riempi(mnuAnno, m_imp.anni);
    riempi(mnuPeriodo, m_imp.periodi);
    riempi(mnuTipo, m_imp.tipi);
}

QString FinestraComunicazione::GetAnnoFromToolbar() const
{
    return mnuAnno ? mnuAnno->comboBox()->currentText() : QString();
}

qint16 FinestraComunicazione::GetIndiceTipoFromToolbar() const
{
    return mnuTipo ? qint16(mnuTipo->comboBox()->currentIndex()) : qint16(0);
}

QString FinestraComunicazione::GetPeriodoFromToolbar() const
{
    // The list index is turned into the window's period code: with codicePeriodo unset, index 3
    // gives "3", otherwise the function decides. SalvaSelezioniToolbar stores the bare index and
    // not this code.
    if (!mnuPeriodo) return QString();
    const int i = mnuPeriodo->comboBox()->currentIndex();
    return m_imp.codicePeriodo ? m_imp.codicePeriodo(i) : QString::number(i);
}

void FinestraComunicazione::SetAnnoToolbar(const Variant& anno)
{
    if (!mnuAnno) return;
    const int i = mnuAnno->comboBox()->findText(vb::AsText(anno), Qt::MatchExactly);
    if (i >= 0) mnuAnno->comboBox()->setCurrentIndex(i);
}

namespace {
void seleziona(ActiveBarTool* t, const Variant& indice)
{
    if (!t) return;
    const int i = int(mcr::ConvertiInSingle(indice));
    if (i >= 0 && i < t->comboBox()->count()) t->comboBox()->setCurrentIndex(i);
}
} // namespace

void FinestraComunicazione::SetTipoToolbar(const Variant& indice) { seleziona(mnuTipo, indice); }
void FinestraComunicazione::SetPeriodoToolbar(const Variant& indice) { seleziona(mnuPeriodo, indice); }

void FinestraComunicazione::RipristinaSelezioniToolbar()
{
    if (!cn) return;
    Variant tipo, anno, periodo;
    if (!m_imp.chiaveTipo.isEmpty())
        tipo = objRiferimentiStandard.GetRiferimentoStandard(Variant(m_imp.chiaveTipo), Variant(m_imp.predefinitoTipo));
    if (!m_imp.chiaveAnno.isEmpty())
        anno = objRiferimentiStandard.GetRiferimentoStandard(Variant(m_imp.chiaveAnno), Variant(QString()));
    if (!m_imp.chiavePeriodo.isEmpty())
        periodo = objRiferimentiStandard.GetRiferimentoStandard(Variant(m_imp.chiavePeriodo),
                                                                Variant(m_imp.predefinitoPeriodo));
    if (!m_imp.chiaveTipo.isEmpty()) SetTipoToolbar(tipo);
    if (!m_imp.chiaveAnno.isEmpty()) SetAnnoToolbar(anno);
    if (!m_imp.chiavePeriodo.isEmpty()) SetPeriodoToolbar(periodo);
}

// Type and period are stored as list indexes, as SetTipoToolbar and SetPeriodoToolbar read them,
// but the year as its text. Inserting or reordering entries in tipi or periodi therefore makes an
// index already stored point to another entry, while the years can change position freely.
void FinestraComunicazione::SalvaSelezioniToolbar()
{
    if (!cn) return;
    if (!m_imp.chiaveAnno.isEmpty() && mnuAnno)
        objRiferimentiStandard.SetRiferimentoStandard(Variant(m_imp.chiaveAnno), Variant(GetAnnoFromToolbar()));
    if (!m_imp.chiavePeriodo.isEmpty() && mnuPeriodo)
        objRiferimentiStandard.SetRiferimentoStandard(Variant(m_imp.chiavePeriodo),
                                                      Variant(QString::number(mnuPeriodo->comboBox()->currentIndex())));
    if (!m_imp.chiaveTipo.isEmpty() && mnuTipo)
        objRiferimentiStandard.SetRiferimentoStandard(Variant(m_imp.chiaveTipo),
                                                      Variant(QString::number(mnuTipo->comboBox()->currentIndex())));
}

// ---- Data ----

QString FinestraComunicazione::TestoCella(const Variant& v)
{
    // The texts made here serve both the grid and the comparison before a save: the loaded row and
    // the stored row read again go through the same conversion, so a format changed here changes
    // on both sides. Null gives an empty text, which the colour methods count as missing.
    if (v.isNull() || v.isEmpty()) return QString();
    if (const bool* b = v.get<bool>()) return *b ? QStringLiteral("-1") : QStringLiteral("0");
    if (const QDateTime* d = v.get<QDateTime>()) {
        if (d->time() == QTime(0, 0)) {
            // Written by hand: the calendar's formatter costs more than the rest of a
            // cell, and a grid holds hundreds of thousands of dates.
            int a = 0, m = 0, g = 0;
            d->date().getDate(&a, &m, &g);
            // Limited to years of up to four digits, because the buffer has four places for them.
            // For 5 March 2024 the divisions give 0 and 5, 0 and 3, then 2, 0 (2024 / 100 is 20,
            // whose remainder by 10 is 0), 2 and 4: 05/03/2024. Other years go through toString
            // below.
            if (a > 0 && a <= 9999) {
                const QChar t[10] = {QChar(u'0' + g / 10), QChar(u'0' + g % 10), QChar(u'/'),
                                     QChar(u'0' + m / 10), QChar(u'0' + m % 10), QChar(u'/'),
                                     QChar(u'0' + a / 1000), QChar(u'0' + a / 100 % 10),
                                     QChar(u'0' + a / 10 % 10), QChar(u'0' + a % 10)};
                return QString(t, 10);
            }
            return d->date().toString(QStringLiteral("dd/MM/yyyy"));
        }
        return d->toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return vb::AsText(v);
}

// Reads the whole recordset into memory and closes it before the grid's rows are replaced, then
// fills the grid in one go. With trovato false the grid is cut back to its heading row and
// DopoCaricamento does not run, so formats and computed columns set there must not be counted on
// for an empty grid.
void FinestraComunicazione::CaricaRecordset(db::Recordset& T, bool trovato, bool intestazioneSeVuoto)
{
    Clessidra cl;
    FlexGrid& g = *vsMovimenti;
    const int campi = T.IsOpen() ? T.FieldCount() : 0;
    QStringList nomi;
    for (int c = 0; c < campi; ++c) nomi << (c < m_imp.intestazioni.size() ? m_imp.intestazioni.at(c) : T.Fields(c).Name());
    const auto intestazione = [&] {
        if (g.Cols() < campi) g.setCols(campi);
        for (int c = 0; c < campi; ++c) {
            g.setTextMatrix(0, c, nomi.at(c));
            g.setColAlignment(c, c == 0 ? FlexGrid::flexAlignLeftCenter : FlexGrid::flexAlignGeneral);
        }
    };
    if (!trovato) {
        if (intestazioneSeVuoto) {
            g.setRow(0);
            intestazione();
        }
        g.setRows(1);
        return;
    }
    // The rows read into the texts of their columns, then into the grid at once; each
    // row remembered as loaded, for the check before a change, while its texts are at hand.
    std::vector<std::vector<QString>> colonne(static_cast<size_t>(campi));
    db::RigheLette caricate;
    const std::vector<int>& memorizzate = m_memorizzata.colonneGriglia;
    const bool ricorda = !memorizzate.empty() && campi > 0;
    {
        T.MoveFirst();
        std::vector<const db::Field*> campo;
        campo.reserve(size_t(campi));
        for (int c = 0; c < campi; ++c) campo.push_back(&T.Fields(c));
        if (const long quante = T.RecordCount(); quante > 0) {
            for (auto& testi : colonne) testi.reserve(size_t(quante));
            if (ricorda) caricate.reserve(quante);
        }
        // A stored column beyond the loaded ones is left out, as the row never had it.
        std::vector<const std::vector<QString>*> confrontate;
        // These pointers refer to vectors inside colonne, whose outer size is fixed above; they
        // must be done with before colonne is moved into the grid, which the enclosing block
        // ensures.
        for (int c : memorizzate)
            if (c < campi) confrontate.push_back(&colonne[size_t(c)]);
        for (size_t r = 0; !T.Eof(); T.MoveNext(), ++r) {
            for (int c = 0; c < campi; ++c) colonne[size_t(c)].push_back(TestoCella(campo[size_t(c)]->Value()));
            // Works on row r of the texts, so it has to follow the push_back of that row. The key
            // is the number in column 0: a query loaded with this check in use must have its ID
            // first, since a text that is not a number becomes 0.
            if (ricorda)
                caricate.ricorda(colonne[0][r].toInt(), qsizetype(confrontate.size()),
                                 [&](qsizetype i) { return QStringView((*confrontate[size_t(i)])[r]); });
        }
        T.Close();   // its rows are in the texts now
    }
    const int rigaCorrente = g.Row(), colonnaCorrente = g.Col();
    g.setUpdatesEnabled(false);
    g.setRows(1);
    g.setCols(campi);
    // The window sets its formats again after the load; the rows go in as read.
    for (int c = 0; c < g.Cols(); ++c)
        if (!g.ColFormat(c).isEmpty()) g.setColFormat(c, QString());
    intestazione();
    m_caricate = std::move(caricate);
    g.AppendColumns(std::move(colonne));
    g.AutoSize(0, g.Cols() - 1);
    // Comes after AutoSize so that widths set by the window win, and before the current cell is
    // restored, since it may add columns.
    DopoCaricamento();
    g.setCol(0);
    // The position is restored by number, not by key: if row 12 was current and the reload gives 8
    // data rows, Rows() is 9, 12 exceeds 8 and the old row is not set again.
    if (rigaCorrente <= g.Rows() - 1) g.setRow(rigaCorrente);
    // A grid just loaded has its first row current: the first Enter opens it.
    if (g.Row() < 1 && g.Rows() > 1) g.setRow(1);
    if (colonnaCorrente <= g.Cols() - 1) g.setCol(colonnaCorrente);
    g.setUpdatesEnabled(true);
}

quint32 FinestraComunicazione::ColorePartitaIVA(const QString& testo)
{
    if (testo.isEmpty()) return kMancante;
    return mcr::VerificaPartitaIva(testo) ? kValido : kErrato;
}

quint32 FinestraComunicazione::ColoreCodiceFiscale(const QString& testo)
{
    if (testo.isEmpty()) return kMancante;
    // An Italian company's tax code can be an 11-digit number of the same form as its VAT number,
    // so a text of length 11 gets the VAT check; other lengths, such as the 16 characters of a
    // person's code, get the tax-code check.
    const bool valido = testo.size() == 11 ? mcr::VerificaPartitaIva(testo) : mcr::VerificaCodiceFiscale(testo);
    return valido ? kValido : kErrato;
}

void FinestraComunicazione::ImpostaColorazioneGriglia()
{
    FlexGrid& g = *vsMovimenti;
    // One pass per column; rows of one colour in a row are coloured as one range.
    const auto colora = [&](int col, quint32 (*colore)(const QString&)) {
        if (col < 0 || col >= g.Cols()) return;
        int inizio = 1;
        quint32 corrente = 0;
        for (int r = 1; r < g.Rows(); ++r) {
            const quint32 c = colore(g.TextMatrix(r, col));
            // Example with rows 1 to 5 white, white, red, red, white: row 3 differs, so 1 to 2 are
            // painted white and inizio becomes 3; row 5 differs, so 3 to 4 are painted red. The
            // last run is left to the line after the loop. At row 1 the r > inizio test is false,
            // as corrente holds no row's colour yet.
            if (r > inizio && c != corrente) {
                g.setCellBackColor(inizio, col, r - 1, col, FlexGrid::ColoreVB(corrente));
                inizio = r;
            }
            corrente = c;
        }
        if (g.Rows() > inizio) g.setCellBackColor(inizio, col, g.Rows() - 1, col, FlexGrid::ColoreVB(corrente));
    };
    colora(m_imp.colonnaPartitaIVA, &ColorePartitaIVA);
    colora(m_imp.colonnaCodiceFiscale, &ColoreCodiceFiscale);
}

// ---- Commands ----

void FinestraComunicazione::Strumento(const QString& nome)
{
    if (nome == QLatin1String("mnuAggiorna")) Aggiorna();
    else if (nome == QLatin1String("mnuAggiungi")) AggiungiRigo();
    else if (nome == QLatin1String("mnuModifica")) ModificaRigo();
    else if (nome == QLatin1String("mnuElimina")) EliminaRigo();
    else if (nome == QLatin1String("mnuStampa")) StampaGriglia();
    else if (nome == QLatin1String("mnuEsci")) ChiudiFinestra();
}

QLabel* FinestraComunicazione::AggiungiNomeFile()
{
    // The label returned belongs to the tool bar, which deletes it; the caller keeps the pointer
    // to change the text and must expect null when the band has no tool bar.
    QToolBar* t = acbControlli->Band(kBanda)->toolBar();
    if (!t) return nullptr;
    t->addSeparator();
    auto* l = new QLabel(QStringLiteral("Nome file: "), t);
    l->setObjectName(QStringLiteral("lblEtichettaNomeFile"));
    t->addWidget(l);
    auto* nome = new QLabel(QStringLiteral("(nessun file selezionato)"), t);
    nome->setObjectName(QStringLiteral("lblNomeFile"));
    t->addWidget(nome);
    return nome;
}

bool FinestraComunicazione::RigoValido()
{
    if (vsMovimenti->Row() >= 1 && vsMovimenti->Row() < vsMovimenti->Rows()) return true;
    Beep();
    MsgBox(QStringLiteral("Selezionare un rigo valido."), vbExclamation, windowTitle());
    return false;
}

std::optional<QStringList> FinestraComunicazione::valoriMemorizzati(qint32 id, bool lock)
{
    db::Recordset rs;
    // The column names are joined with "], [" inside the outer brackets of the template: ID and
    // Data become [ID], [Data]. FOR UPDATE is added for PostgreSQL when lock is set; that lock
    // lasts until the transaction ends, so the locked read has to run in the same transaction as
    // the write.
    rs.Open(QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = ?%3")
                .arg(m_memorizzata.colonneTabella.join(QStringLiteral("], [")), m_memorizzata.tabella,
                     lock && cn->kind() == db::Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
            cn, db::LockType::ReadOnly, {Variant(id)});
    if (rs.Eof()) return std::nullopt;
    QStringList valori;
    for (int c = 0; c < rs.FieldCount(); ++c) valori << TestoCella(rs.Fields(c).Value());
    return valori;
}

// Hands two steps to ConfermaSovrascritturaRecord: verifica tells whether the row changed, the
// second lambda writes it. A false return has two meanings, told apart by annullato: true when the
// user declined to overwrite, false when the save itself did not go through.
bool FinestraComunicazione::SalvaConVerifica(qint32 id, const std::function<bool(qint32& nuovoID)>& scrivi,
                                             bool& annullato)
{
    annullato = false;
    qint32 nuovo = 0;
    const bool verificare = id > 0 && !m_memorizzata.tabella.isEmpty();
    // The file kind's transaction holds the write lock from its start; the server
    // kind locks the row it reads. Gone, or other values than loaded: changed.
    const auto verifica = [&] {
        if (!verificare) return 0;
        const std::optional<QStringList> ora = valoriMemorizzati(id, true);
        return ora && m_caricate.uguale(id, *ora) ? 0 : 1;
    };
    const EsitoSovrascrittura esito = ConfermaSovrascritturaRecord(*cn, verifica, [&] {
        if (!scrivi(nuovo)) return false;
        // Without this a second save of the same row from this window would be compared with the
        // values of the first load and take the user's own change for someone else's. The read is
        // made by the key scrivi returned, which for a new row is not known earlier.
        if (const auto v = valoriMemorizzati(nuovo, false)) m_caricate.ricorda(nuovo, *v);
        return true;
    }, windowTitle());
    annullato = esito == EsitoSovrascrittura::Rifiutato;
    return esito == EsitoSovrascrittura::Salvato;
}

// Adds the messages to SalvaConVerifica. nuovoID is set as soon as scrivi returns, even when it
// refuses or the save fails later, so the caller should use it only after a true result.
bool FinestraComunicazione::SalvaRigo(qint32 id, const std::function<bool(qint32& nuovoID)>& scrivi, qint32& nuovoID)
{
    bool annullato = false, salvato = false;
    try {
        salvato = SalvaConVerifica(id, [&](qint32& n) {
            const bool ok = scrivi(n);
            nuovoID = n;
            return ok;
        }, annullato);
    } catch (const std::exception&) {
        // A save the database refused: reported as any refused save.
        salvato = false;
    }
    if (annullato) return false;
    if (!salvato) {
        Beep();
        MsgBox(QStringLiteral("Errore in fase di salvataggio dei dati."), vbExclamation, windowTitle());
    }
    return salvato;
}

// The text of column 0 is the key handed to CancellaRecord. The grid row goes only if at least one
// record was deleted; the base version of CancellaRecord returns 0, so a window without an
// override keeps its rows.
void FinestraComunicazione::EliminaRigo()
{
    if (!RigoValido()) return;
    const int r = vsMovimenti->Row();
    if (MsgBox(QStringLiteral("Sei conferma l'eliminazione del rigo selezionato?"), vbYesNo | vbQuestion,
               windowTitle()) != vbYes)
        return;
    if (CancellaRecord(vsMovimenti->TextMatrix(r, 0)) > 0) vsMovimenti->RemoveItem(r);
}

void FinestraComunicazione::OrdinaPerColonna(int colonna)
{
    // Needs at least one data row. Sorting does not upset the check before a save, since the
    // loaded rows are remembered by key and not by grid position.
    if (vsMovimenti->Rows() < 2 || colonna < 0 || colonna >= vsMovimenti->Cols()) return;
    vsMovimenti->SortByColumn(colonna, true);
}

void FinestraComunicazione::StampaGriglia()
{
    const QString titolo = TitoloStampa();
    if (titolo.isEmpty()) return;
    mrc::PrintGrid(*vsMovimenti, titolo, m_imp.orizzontale, 300);
}

void FinestraComunicazione::mnuExportCSV_Click()
{
    mrc::EsportaGrigliaCSV(vsMovimenti, this);
}

void FinestraComunicazione::ChiudiFinestra()
{
    mfc::ScaricaForm(this);
}

void FinestraComunicazione::closeEvent(QCloseEvent* e)
{
    // The selections are written at the first close event; the flag is set before the write so
    // that a second event, or one arriving during it, does not write again.
    if (!m_salvate) {
        m_salvate = true;
        SalvaSelezioniToolbar();
    }
    QWidget::closeEvent(e);
}

// Runs at the first show and not from the constructor, because window() returns the main window,
// with its menus, once this widget is inside it. Example: "&Estrai dati" with e already taken
// tries the initials, finds d free and becomes "Estrai &dati" with Alt+D; if d were taken too, the
// search would go on letter by letter with s.
void FinestraComunicazione::TastiPropri()
{
    // The letters already taken: the main menu's titles, then each tool given one.
    QString prese;
    if (QWidget* principale = window(); principale && principale != this)
        for (QMenuBar* barra : principale->findChildren<QMenuBar*>())
            for (QAction* a : barra->actions())
                if (const QKeySequence m = QKeySequence::mnemonic(a->text()); !m.isEmpty())
                    prese += QKeySequence(m[0].key()).toString().toLower();
    for (const auto& [nome, caption] : m_strumentiMarcati) {
        const ActiveBarTool* t = acbControlli->Tool(kBanda, nome);
        if (!t || !t->action() || !t->action()->shortcuts().isEmpty()) continue;
        QString testo = caption;
        const qsizetype marcata = testo.indexOf(QLatin1Char('&'));
        testo.remove(marcata, 1);
        // The marked letter, else the first free one of the caption, the initials first.
        qsizetype dove = -1;
        const auto libera = [&](qsizetype i) {
            const QChar c = testo.at(i).toLower();
            return c.unicode() < 128 && c.isLetterOrNumber() && !prese.contains(c);
        };
        if (marcata >= 0 && marcata < testo.size() && libera(marcata)) dove = marcata;
        for (qsizetype i = 0; dove < 0 && i < testo.size(); ++i)
            if ((i == 0 || testo.at(i - 1) == QLatin1Char(' ')) && libera(i)) dove = i;
        for (qsizetype i = 0; dove < 0 && i < testo.size(); ++i)
            if (libera(i)) dove = i;
        if (dove < 0) continue;
        // Reserved before the next tool is looked at, so two tools handled by this loop cannot
        // receive the same letter. The insertion below shifts the letter by one, hence dove + 1.
        prese += testo.at(dove).toLower();
        testo.insert(dove, QLatin1Char('&'));
        mrc::ImpostaTastoProprio(acbControlli, nome, testo,
                                 {QKeySequence(QStringLiteral("Alt+") + testo.at(dove + 1).toUpper())});
    }
}

void FinestraComunicazione::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    TastiPropri();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        mrc::DimensionaForm(this, false, false);
        if (m_imp.larghezzaTwips > 0) sub->resize(mrc::TwipInPixel(m_imp.larghezzaTwips), sub->height());
        // Wide enough for every tool of the band, as far as the main window allows.
        if (QToolBar* t = acbControlli->Band(kBanda)->toolBar()) {
            // Needed width: the tools, the difference between subwindow and content, and a margin.
            // With tools of 900 pixels, 810 against 800 and a margin of 8 the result is 918; if
            // the space from the subwindow's left edge to the viewport's right edge is 850, it
            // stops at 850.
            const int serve = t->sizeHint().width() + (sub->width() - width()) + mrc::TwipInPixel(120);
            const int area = sub->mdiArea() ? sub->mdiArea()->viewport()->width() - sub->x() : serve;
            if (sub->width() < serve) sub->resize(std::min(serve, area), sub->height());
        }
    }
}

} // namespace ravo::client
