// frmLookup: see the header.
#include "frmLookup.h"
#include "FormEvents.h"
#include "modFormattazioneCampi.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsLookup.h"
#include "core/clsRiferimentiStandard.h"
#include "db/DbError.h"
#include "db/ReadOnlyScope.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace ravo {

namespace mfc = client::modFormattazioneCampi;
namespace mcr = client::modComuniRavo;

namespace {

// The colour numbers hold red in the lowest byte, the reverse of the usual RRGGBB order: 0xFBE7DB
// gives red 0xDB, green 0xE7 and blue 0xFB.
QColor daBGR(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// Skips blanks and comments from position i.
int saltaSpazi(const QString& s, int i) {
    // The result is the index of the first character that counts, or the text length when only
    // blanks and comments are left. IstruzioneConsentita compares it with the length to tell that
    // nothing follows.
    const int n = int(s.size());
    while (i < n) {
        if (s.at(i).isSpace()) { ++i; continue; }
        if (s.mid(i, 2) == QLatin1String("--")) {
            while (i < n && s.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        if (s.mid(i, 2) == QLatin1String("/*")) {
            const int fine = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = fine < 0 ? n : fine + 2;
            continue;
        }
        break;
    }
    return i;
}

} // namespace

// Works in two steps: the opening keyword, then a scan for the first semicolon that really ends
// the statement. "SELECT 1; -- fine" is accepted, "SELECT 1; DELETE FROM t" is refused. caricaDati
// calls it before anything reaches the database.
bool frmLookup::IstruzioneConsentita(const QString& sql) {
    int i = saltaSpazi(sql, 0);
    while (i < sql.size() && sql.at(i) == QLatin1Char('(')) i = saltaSpazi(sql, i + 1);
    const QString inizio = sql.mid(i, 6).toUpper();
    if (!inizio.startsWith(QLatin1String("SELECT")) && !inizio.startsWith(QLatin1String("WITH"))) return false;
    // Nothing but blanks and comments after the first ";" outside quotes, brackets and comments.
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (sql.at(i) == c) {
                    // A doubled quote is a quote inside the text, so in 'it''s; ok' the semicolon
                    // is still quoted.
                    if (i + 1 < n && sql.at(i + 1) == c) { i += 2; continue; }
                    break;
                }
                ++i;
            }
            // Steps over the closing quote. With a quote that is not closed, i ends past the
            // length, the loop stops and the text is accepted here.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int fine = int(sql.indexOf(QLatin1Char(']'), i));
            i = fine < 0 ? n : fine + 1;
        } else if (sql.mid(i, 2) == QLatin1String("--") || sql.mid(i, 2) == QLatin1String("/*")) {
            i = saltaSpazi(sql, i);
        } else if (c == QLatin1Char(';')) {
            // The first real semicolon decides: "SELECT 1;;" is refused because the second one is
            // neither blank nor comment.
            return saltaSpazi(sql, i + 1) >= n;
        } else {
            ++i;
        }
    }
    return true;
}

// Toolbar, double click and keys all lead to Esegui_Comando_Form, which leaves the result in
// m_chiave. The grid stays empty until EseguiQuery runs, so the caller sets the statement with
// setSql and then starts the query.
frmLookup::frmLookup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLookup"));
    setWindowTitle(QStringLiteral("Lista valori"));
    setModal(true);
    resize(client::modRavoClient::TwipInPixel(9315), client::modRavoClient::TwipInPixel(6930));

    m_barra = new ActiveBar(this);
    ActiveBarBand* band = m_barra->addBand(QStringLiteral("bandaLookUp"), QStringLiteral("Lista Valori"), BandType::Toolbar);
    band->addTool(QStringLiteral("mnuOk"), QStringLiteral("&OK"));
    band->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("&Annulla"));
    // Starts hidden; a caller that has filters to return to must show it.
    band->addTool(QStringLiteral("mnuFiltri"), QStringLiteral("Mostra filtri"))->setVisible(false);
    band->addTool(QStringLiteral("mnuSalvaFormato"), QStringLiteral("Salva formato griglia"));
    band->addTool(QStringLiteral("mnuEsegui"), QStringLiteral("Esegui selezione"), QStringLiteral("Esegue la ricerca"));
    m_barra->attach(static_cast<QWidget*>(this));
    client::modRavoClient::ImpostaScorciatoieTastiera(m_barra);
    connect(m_barra, &ActiveBar::ToolClick, this, [this](ActiveBarTool* tool) {
        const QString& n = tool->Name();
        if (n == QLatin1String("mnuOk")) Esegui_Comando_Form(QStringLiteral("OK"));
        else if (n == QLatin1String("mnuAnnulla")) Esegui_Comando_Form(QStringLiteral("Chiudi"));
        else if (n == QLatin1String("mnuEsegui")) Esegui_Comando_Form(QStringLiteral("Esegui"));
        else if (n == QLatin1String("mnuSalvaFormato")) SalvaFormatoGriglia();
        else if (n == QLatin1String("mnuFiltri")) {
            // This text takes the place of a key and the window closes without being accepted. The
            // caller has to recognise it before treating the result as a row's key.
            m_chiave = Variant(QStringLiteral("Riattiva filtri"));
            close();
        }
    });

    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("tabLookup"));
    auto* pnlRisultati = new QWidget;
    pnlRisultati->setObjectName(QStringLiteral("pnlRisultati"));
    auto* lr = new QVBoxLayout(pnlRisultati);
    lr->setContentsMargins(2, 2, 2, 2);
    m_griglia = new FlexGrid(pnlRisultati);
    m_griglia->setObjectName(QStringLiteral("vsGriglia"));
    m_griglia->setFixedRows(1);
    m_griglia->setFixedCols(0);
    m_griglia->setEditable(false);
    m_griglia->setSelectionModeSetting(FlexGrid::flexSelectionByRow);
    m_griglia->setExplorerBar(true);
    m_griglia->setBackColorFixed(daBGR(0xFBE7DB));
    m_griglia->setBackColorAlternate(daBGR(0xB4E7FA));
    m_griglia->setBackColorBkg(daBGR(0xC6B0A2));
    m_griglia->setFont(QFont(QStringLiteral("Calibri")));
    m_griglia->setToolTip(QStringLiteral(
        "Click sull'intestazione della colonna per eseguirne ordinamento crescente/decrescente."));
    lr->addWidget(m_griglia);
    m_tab->addTab(pnlRisultati, QStringLiteral("Risultato della query"));
    auto* pnlSql = new QWidget;
    pnlSql->setObjectName(QStringLiteral("pnlSql"));
    auto* ls = new QVBoxLayout(pnlSql);
    ls->setContentsMargins(2, 2, 2, 2);
    m_sql = new QPlainTextEdit(pnlSql);
    m_sql->setObjectName(QStringLiteral("txtSQL"));
    mfc::ImpostaBackColor(m_sql, 0xFBE7DB);
    ls->addWidget(m_sql);
    m_tab->addTab(pnlSql, QStringLiteral("SQL"));
    // The constructor creates no layout of its own: layout() is the one present once the toolbar
    // is attached, so attach has to come before this line.
    layout()->addWidget(m_tab);

    m_stato = new QStatusBar(this);
    m_stato->setObjectName(QStringLiteral("stbStato"));
    m_stato->setSizeGripEnabled(false);
    m_pannello = new QLabel(m_stato);
    m_pannello->setObjectName(QStringLiteral("stbStato(1)"));
    m_stato->addWidget(m_pannello, 1);
    layout()->addWidget(m_stato);

    connect(m_griglia, &FlexGrid::GridDblClick, this, [this] { Esegui_Comando_Form(QStringLiteral("OK")); });

    // Enter confirms and Esc closes from anywhere in the window.
    client::FormEvents* fe = client::FormEvents::install(this);
    // Enter reaches Esegui_Comando_Form by name through the meta-object, which is why that method
    // is declared invokable.
    fe->onFormKeyPress([this](int& k) { mfc::KeyPress_Form(this, m_griglia, k, true); });

    mfc::CentraForm(this);
    setTabAttivo(Variant(1));
    m_griglia->setFocus();
}

QString frmLookup::Sql() const { return m_sql->toPlainText(); }
void frmLookup::setSql(const QString& sql) { m_sql->setPlainText(sql); }

// Tabs are numbered from 1 for the caller: 1 is the result, 2 the SQL text. An Empty value selects
// the result.
void frmLookup::setTabAttivo(const Variant& v) {
    m_tabAttivo = v;
    impostaTab(v.isEmpty() ? 1 : v.toInteger());
}

// A number outside the existing tabs leaves the current tab in place.
void frmLookup::impostaTab(int indice) {
    if (indice >= 1 && indice <= m_tab->count()) m_tab->setCurrentIndex(indice - 1);
}

// OK reads the key from the current row and accepts. Chiudi closes without touching m_chiave, so a
// value from an earlier command remains.
void frmLookup::Esegui_Comando_Form(const QString& avar_Comando) {
    if (avar_Comando == QLatin1String("OK")) {
        // The code column counts from 1 and the grid's columns from 0. Empty, Null and zero all
        // mean the first column; "3" reads grid column 2.
        if (m_colonnaCodice.isEmpty() || m_colonnaCodice.isNull() || vb::Val(m_colonnaCodice) == 0)
            m_colonnaCodice = Variant(1);
        const int colonna = int(vb::Val(m_colonnaCodice)) - 1;
        const int riga = m_griglia->Row();
        // Row 0 is the heading. Without a data row, or with a column beyond the grid, OK still
        // accepts but hands back an empty text, which differs from the Empty value of a window
        // closed without a command.
        if (riga <= 0 || colonna < 0 || colonna >= m_griglia->Cols()) m_chiave = Variant(QString());
        else m_chiave = Variant(m_griglia->TextMatrix(riga, colonna));
        accept();
    } else if (avar_Comando == QLatin1String("Chiudi")) {
        close();
    } else if (avar_Comando == QLatin1String("Esegui")) {
        EseguiQuery();
    }
}

// Fills rs and tells whether there are rows to show. Every failure ends in false, so EseguiQuery
// has a single case to handle and keeps the old grid content.
bool frmLookup::caricaDati(db::Recordset& rs, const QString& sql) {
    const db::ConnectionPtr cn = client::modRavoClient::ConnessioneAziendaAttiva();
    // Tested before the connection, so a refused statement is reported even when no company is
    // open.
    if (!IstruzioneConsentita(sql)) {
        ravo::Beep();
        ravo::MsgBox(QStringLiteral("Codice errore: 5") + QLatin1Char('\r') +
                         QStringLiteral("La lista valori esegue una sola istruzione SELECT."),
                     vbExclamation, QStringLiteral("Errore in fase di esecuzione codice SQL"));
        return false;
    }
    if (!cn) return false;
    clsLookup lookup;
    lookup.cn = cn;
    // Its error is told once the read-only transaction is over.
    AvvisiDifferiti errore;
    lookup.avvisi = &errore;
    bool trovati = false;
    // Held in an optional so that the read-only scope can be ended by hand below, before the
    // function returns.
    std::optional<db::ReadOnlyScope> solaLettura;
    try {
        solaLettura.emplace(cn);
    } catch (const RuntimeError& e) {
        ravo::Beep();
        ravo::MsgBox(QStringLiteral("Codice errore: ") + QString::number(e.Number()) + QLatin1Char('\r') + e.Description(),
                     vbExclamation, QStringLiteral("Errore in fase di esecuzione codice SQL"));
        return false;
    }
    try {
        trovati = lookup.CaricaDati(rs, Variant(sql));
    } catch (const RuntimeError&) {
        trovati = false;
    }
    // Ends the read-only scope before any message: a box waiting for the user would otherwise keep
    // the transaction open.
    solaLettura.reset();
    errore.Mostra();
    return trovati;
}

// Runs the text now on the SQL tab, including what the user changed there. The grid is rebuilt
// from the recordset, then the saved widths are applied and the result tab is brought to the
// front.
void frmLookup::EseguiQuery() {
    const QString sql = m_sql->toPlainText();
    if (sql.isEmpty()) return;
    mcr::MousePointerClessidra();
    db::Recordset rs;
    if (caricaDati(rs, sql)) {
        // Repainting is held back while the cells are written one by one, and resumes once the
        // columns are sized.
        m_griglia->setUpdatesEnabled(false);
        m_griglia->setRow(0);
        const int campi = rs.FieldCount();
        m_griglia->Clear();
        m_griglia->setCols(campi);
        for (int c = 0; c < campi; ++c) {
            m_griglia->setTextMatrix(0, c, rs.Fields(c).Name());
            m_griglia->setColAlignment(c, c == 0 ? FlexGrid::flexAlignLeftCenter : FlexGrid::flexAlignGeneral);
        }
        rs.MoveFirst();
        const auto righe = rs.GetRows();   // [field][row]
        // The first field's length is the number of records.
        const int n = righe.empty() ? 0 : int(righe.front().size());
        // One row more for the heading: three records need four rows, and record 0 goes to row 1.
        m_griglia->setRows(n + 1);
        for (int c = 0; c < campi; ++c) {
            const auto& colonna = righe[size_t(c)];
            for (int r = 0; r < n; ++r) m_griglia->setTextMatrix(r + 1, c, vb::AsText(colonna[size_t(r)]));
        }
        m_griglia->AutoSize(0, campi - 1);
        m_griglia->setCol(0);
        m_griglia->setUpdatesEnabled(true);
    }
    mcr::MousePointerDefault();
    // Comes after AutoSize, which would overwrite the saved widths. Columns without one keep their
    // automatic width.
    CaricaFormatoGriglia();
    impostaTab(1);
}

void frmLookup::MsgBar(const QString& rsMsg, int rPauseFlag) {
    m_pannello->setText(client::modRavoClient::TestoMsgBar(rsMsg, rPauseFlag));
    m_pannello->repaint();
}

// Saving and loading must build the same name, for example "PC1-Lista valori-Colonna 0". The
// window title is part of it, so a caller sets the title before the query runs, and lists with
// equal titles share their widths.
QString frmLookup::NomeFormatoColonna(int colonna) const {
    return mcr::GetNomeComputer() + QLatin1Char('-') + windowTitle() + QStringLiteral("-Colonna ") +
           QString::number(colonna);
}

// Writes one setting per column. An error stops the loop at that column and is shown to the user.
void frmLookup::SalvaFormatoGriglia() {
    clsRiferimentiStandard rif;
    rif.cn = client::modRavoClient::ConnessioneAziendaAttiva();
    if (!rif.cn) return;
    try {
        for (int c = 0; c < m_griglia->Cols(); ++c)
            rif.SetRiferimentoStandardMemo(Variant(NomeFormatoColonna(c)), Variant(QString::number(m_griglia->ColWidth(c))));
    } catch (const RuntimeError& e) {
        ravo::Beep();
        ravo::MsgBox(QStringLiteral("Codice errore: ") + QString::number(e.Number()) + QLatin1Char('\r') + e.Description(),
                     vbExclamation, windowTitle());
    }
}

void frmLookup::CaricaFormatoGriglia() {
    clsRiferimentiStandard rif;
    rif.cn = client::modRavoClient::ConnessioneAziendaAttiva();
    if (!rif.cn) return;
    try {
        for (int c = 0; c < m_griglia->Cols(); ++c) {
            const Currency larghezza = mcr::ConvertiInCurrency(rif.GetRiferimentoStandardMemo(Variant(NomeFormatoColonna(c))));
            // Zero or less counts as no saved width, and a fraction is cut off.
            if (larghezza > Currency(0)) m_griglia->setColWidth(c, int(vb::Fix(Variant(larghezza))));
        }
    } catch (const std::exception&) {
        // A width that cannot be read leaves the columns from here on autosized.
    }
}

} // namespace ravo
