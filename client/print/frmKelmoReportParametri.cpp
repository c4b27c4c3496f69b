#include "print/frmKelmoReportParametri.h"
#include "core/FileTesto.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/modFormattazioneCampi.h"
#include "print/arKelmoReport.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <functional>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

enum Colonna { colId = 0, colTipo = 1, colDefault = 2, colParametro = 3, colValore = 4 };

// Tipo read as the file's number: 0 (also empty or not a number) text, 1 number, 2 date.
int tipo(const QString& t)
{
    return int(std::lround(double(mcr::ConvertiInSingle(Variant(t)))));
}

// The editor of Valore: a wrong value keeps it open (the key that would end the edit
// is refused after the message); leaving it otherwise drops the wrong text.
class DelegatoValore : public QStyledItemDelegate {
public:
    using Verifica = std::function<bool(int riga, const QString& testo)>;
    DelegatoValore(QObject* parent, Verifica verifica) : QStyledItemDelegate(parent), m_verifica(std::move(verifica)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_riga = index.row() + 1;   // below the heading
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* editor = qobject_cast<QLineEdit*>(o);
        if (!editor)
            return QStyledItemDelegate::eventFilter(o, e);
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab) {
                m_inVerifica = true;
                const bool ok = m_verifica(m_riga, editor->text());
                m_inVerifica = false;
                if (!ok)
                    return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // The message box takes the focus while it is shown: the edit stays.
            if (m_inVerifica)
                return true;
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* le = qobject_cast<QLineEdit*>(editor);
        // Leaving the cell by the mouse: a wrong value is not kept.
        if (le && !le->text().isEmpty() && !accettabile(le->text(), index))
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    bool accettabile(const QString& testo, const QModelIndex& index) const
    {
        const int t = tipo(index.model()->index(index.row(), colTipo).data().toString());
        return (t != 1 || vb::IsNumeric(Variant(testo))) && (t != 2 || vb::IsDate(Variant(testo)));
    }

    Verifica m_verifica;
    mutable int m_riga = 0;
    bool m_inVerifica = false;
};

bool carattereNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

ParametroReport ParametroReport::DaRiga(const QString& riga)
{
    const QStringList f = riga.split(QLatin1Char('|'));
    const auto campo = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    return {campo(0), campo(1), campo(2), campo(3), campo(4)};
}

IstruzioneParametrica SostituisciParametri(const QString& sqlstm, const std::vector<ParametroReport>& righe)
{
    // The longest name first: "@da1" is never read as "@da" followed by "1".
    std::vector<const ParametroReport*> ordine;
    for (const ParametroReport& r : righe)
        if (!r.IdParametro.isEmpty())
            ordine.push_back(&r);
    std::stable_sort(ordine.begin(), ordine.end(), [](const ParametroReport* a, const ParametroReport* b) {
        return a->IdParametro.size() > b->IdParametro.size();
    });
    IstruzioneParametrica out;
    const QString& s = sqlstm;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // Literals and bracketed names are copied whole.
            const QChar fine = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = s.indexOf(fine, i + 1);
            j = j < 0 ? s.size() : j + 1;
            out.sql += QStringView(s).mid(i, j - i);
            i = j;
            continue;
        }
        const ParametroReport* trovato = nullptr;
        if (i == 0 || !carattereNome(s.at(i - 1))) {
            for (const ParametroReport* r : ordine) {
                const qsizetype n = r->IdParametro.size();
                if (QStringView(s).mid(i, n) == r->IdParametro &&
                    (i + n >= s.size() || !carattereNome(s.at(i + n)) || !carattereNome(r->IdParametro.back()))) {
                    trovato = r;
                    break;
                }
            }
        }
        if (!trovato) {
            out.sql += c;
            ++i;
            continue;
        }
        const QString valore = trovato->Valore.isEmpty() ? trovato->Default : trovato->Valore;
        switch (tipo(trovato->Tipo)) {
        case 0:
            out.parametri.emplace_back(valore);
            break;
        case 1:
            out.parametri.emplace_back(ravo::modComuniRavo::ConvertiInCurrency(Variant(valore)));
            break;
        case 2:
            out.parametri.push_back(!valore.trimmed().isEmpty() && vb::IsDate(Variant(valore))
                                        ? Variant(vb::CDate(Variant(valore)).date())
                                        : Variant::null());
            break;
        default:
            // Another kind leaves its placeholder in the statement.
            out.sql += trovato->IdParametro;
            i += trovato->IdParametro.size();
            continue;
        }
        out.sql += QLatin1Char('?');
        i += trovato->IdParametro.size();
    }
    return out;
}

bool IstruzioneSelezioneValida(const QString& sqlstm)
{
    try {
        VerificaIstruzione(sqlstm, QString());
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

frmKelmoReportParametri::frmKelmoReportParametri(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKelmoReportParametri"));
    setWindowTitle(QStringLiteral("Parametri"));
    resize(480, 360);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("Ok"), QStringLiteral("Conferma i parametri"))
        ->setPicture(style()->standardIcon(QStyle::SP_DialogOkButton));
    b->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("Annulla"), QStringLiteral("Annulla"))
        ->setPicture(style()->standardIcon(QStyle::SP_DialogCancelButton));

    tabParametri = new QTabBar(this);
    tabParametri->setObjectName(QStringLiteral("tabParametri"));
    tabParametri->addTab(QStringLiteral("Parametri"));
    tabParametri->addTab(QStringLiteral("SQL"));
    pnlParametri = new QWidget(this);
    pnlParametri->setObjectName(QStringLiteral("pnlParametri"));
    pnlSql = new QWidget(this);
    pnlSql->setObjectName(QStringLiteral("pnlSql"));
    vsGriglia = new FlexGrid(pnlParametri);
    vsGriglia->setObjectName(QStringLiteral("vsGriglia"));
    (new QVBoxLayout(pnlParametri))->addWidget(vsGriglia);
    txtSQL = new QPlainTextEdit(pnlSql);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    (new QVBoxLayout(pnlSql))->addWidget(txtSQL);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel(QStringLiteral("pnlMessaggi"));

    acbControlli->attach(static_cast<QWidget*>(this));
    auto* lay = static_cast<QVBoxLayout*>(layout());
    lay->addWidget(tabParametri);
    lay->addWidget(pnlParametri, 1);
    lay->addWidget(pnlSql, 1);
    lay->addWidget(stbStato);

    modRavoClient::ImpostaScorciatoieTastiera(acbControlli);
    InitGriglie();
    connect(tabParametri, &QTabBar::currentChanged, this, &frmKelmoReportParametri::applicaTab);
    tabParametri->setCurrentIndex(0);
    applicaTab(0);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { strumento(t->Name()); });
    connect(vsGriglia, &FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
        if (col != colValore) {
            Beep();
            cancel = true;
        }
    });
    vsGriglia->setItemDelegateForColumn(colValore, new DelegatoValore(vsGriglia, [this](int riga, const QString& t) {
        return valoreAccettato(riga, t);
    }));
    connect(vsGriglia, &FlexGrid::RowColChange, this, &frmKelmoReportParametri::suggerimento);
}

void frmKelmoReportParametri::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    modFormattazioneCampi::CentraForm(this);
}

void frmKelmoReportParametri::InitGriglie()
{
    vsGriglia->setFont(QFont(QStringLiteral("Arial"), 8));
    vsGriglia->setCols(5);
    vsGriglia->setFixedRows(1);
    vsGriglia->setFixedCols(0);
    vsGriglia->setRows(1);
    const char* titoli[] = {"IdParametro", "Tipo", "Default", "Parametro", "Valore"};
    for (int c = 0; c < 5; ++c)
        vsGriglia->setTextMatrix(0, c, QString::fromLatin1(titoli[c]));
    vsGriglia->setColWidth(colParametro, 4500);
    vsGriglia->setColWidth(colValore, 1800);
    vsGriglia->setColAlignment(colParametro, FlexGrid::flexAlignLeftCenter);
    vsGriglia->setColAlignment(colValore, FlexGrid::flexAlignCenterCenter);
    for (int c : {colId, colTipo, colDefault})
        vsGriglia->setColHidden(c, true);
    vsGriglia->setSelectionModeSetting(FlexGrid::flexSelectionFree);
    vsGriglia->setEditable(true);
    vsGriglia->setExplorerBar(false);
}

void frmKelmoReportParametri::applicaTab(int indice)
{
    if (indice == 0) {
        pnlParametri->setVisible(true);
        pnlSql->setVisible(false);
    } else if (indice == 1) {
        pnlParametri->setVisible(false);
        pnlSql->setVisible(true);
    }
}

void frmKelmoReportParametri::CaricaFileIni(const QString& nomeFileParametri, QString& sqlstm, QStringList& matriceParametri)
{
    enum { Nessuna, Selezione, Parametri } sezione = Nessuna;
    for (const QString& riga : FileTesto::LeggiRighe(nomeFileParametri)) {
        // A header is the whole line, exactly; one with blanks around it is a line of the section.
        if (riga == QLatin1String("[Istruzione di selezione]")) {
            sezione = Selezione;
            continue;
        }
        if (riga == QLatin1String("[Parametri]")) {
            sezione = Parametri;
            continue;
        }
        if (sezione == Nessuna || riga.startsWith(QLatin1Char('\'')) || riga.trimmed().isEmpty())
            continue;
        if (sezione == Selezione)
            sqlstm = (sqlstm + QLatin1Char(' ') + riga).trimmed();
        else
            matriceParametri << riga;
    }
}

bool frmKelmoReportParametri::CaricaDati(const QString& nomeFileIni)
{
    m_fileIni = nomeFileIni;
    if (!mcr::EsisteFile(nomeFileIni)) {
        Beep();
        MsgBox(QStringLiteral("File ") + nomeFileIni + QStringLiteral(" non trovato."), vbExclamation,
               QStringLiteral("Funzione CaricaParametri()"));
        return false;
    }
    QString sqlstm;
    QStringList righe;
    CaricaFileIni(nomeFileIni, sqlstm, righe);
    std::vector<ParametroReport> parametri;
    for (const QString& r : righe)
        parametri.push_back(ParametroReport::DaRiga(r));
    // Checked as it will run: a placeholder of no known kind stays and is refused.
    if (!IstruzioneSelezioneValida(SostituisciParametri(sqlstm, parametri).sql)) {
        Beep();
        MsgBox(QStringLiteral("L'istruzione di selezione del file %1 non è una sola istruzione SELECT.").arg(nomeFileIni),
               vbExclamation, QStringLiteral("Funzione CaricaParametri()"));
        return false;
    }
    for (const ParametroReport& p : parametri)
        vsGriglia->InsertRow({p.IdParametro, p.Tipo, p.Default, p.Parametro, p.Valore});
    if (vsGriglia->Rows() > 1) {
        vsGriglia->setRow(1);
        vsGriglia->setCol(colValore);
    }
    txtSQL->setPlainText(sqlstm);
    return true;
}

bool frmKelmoReportParametri::valoreAccettato(int riga, const QString& testo)
{
    if (testo.isEmpty())
        return true;
    const int t = tipo(vsGriglia->TextMatrix(riga, colTipo));
    if (t == 1 && !vb::IsNumeric(Variant(testo))) {
        Beep();
        MsgBox(QStringLiteral("Per questo campo è richiesto un valore numerico."), vbExclamation, windowTitle());
        return false;
    }
    if (t == 2 && !vb::IsDate(Variant(testo))) {
        Beep();
        MsgBox(QStringLiteral("Per questo campo è richiesto un valore di tipo data."), vbExclamation, windowTitle());
        return false;
    }
    return true;
}

void frmKelmoReportParametri::suggerimento()
{
    const int r = vsGriglia->Row();
    if (r < 1 || r >= vsGriglia->Rows())
        return;
    QString testo = QStringLiteral("Parametro: ") + vsGriglia->TextMatrix(r, colId);
    const QString def = vsGriglia->TextMatrix(r, colDefault);
    if (!def.isEmpty())
        testo += QStringLiteral(" (Valore di default: ") + def + QLatin1Char(')');
    MsgBar(testo);
}

void frmKelmoReportParametri::MsgBar(const QString& testo, bool pausa)
{
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

bool frmKelmoReportParametri::CellaInModifica() const
{
    // The cell's editor lives in the viewport while it is open; closing hides it.
    for (const QWidget* w : vsGriglia->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(vsGriglia->viewport()) && w->inherits("QLineEdit"))
            return true;
    return false;
}

void frmKelmoReportParametri::strumento(const QString& nome)
{
    if (CellaInModifica()) {
        Beep();
        MsgBox(QStringLiteral("Completare la modifica ai valori."), vbExclamation, windowTitle());
        return;
    }
    if (nome == QLatin1String("mnuOk"))
        Esegui_Comando_Form(QStringLiteral("OK"));
    else if (nome == QLatin1String("mnuAnnulla"))
        Esegui_Comando_Form(QStringLiteral("Chiudi"));
}

void frmKelmoReportParametri::RigeneraSql(QString& sqlstm, std::vector<Variant>& parametri) const
{
    std::vector<ParametroReport> righe;
    for (int r = 1; r < vsGriglia->Rows(); ++r)
        righe.push_back({vsGriglia->TextMatrix(r, colId), vsGriglia->TextMatrix(r, colTipo),
                         vsGriglia->TextMatrix(r, colDefault), vsGriglia->TextMatrix(r, colParametro),
                         vsGriglia->TextMatrix(r, colValore)});
    IstruzioneParametrica i = SostituisciParametri(sqlstm, righe);
    sqlstm = std::move(i.sql);
    parametri = std::move(i.parametri);
}

void frmKelmoReportParametri::Esegui_Comando_Form(const QString& comando)
{
    if (comando == QLatin1String("OK")) {
        // The statement may have been edited on the "SQL" tab: it must still be one SELECT.
        QString sql = txtSQL->toPlainText();
        std::vector<Variant> valori;
        RigeneraSql(sql, valori);
        if (!IstruzioneSelezioneValida(sql)) {
            Beep();
            MsgBox(QStringLiteral("L'istruzione di selezione del file %1 non è una sola istruzione SELECT.").arg(m_fileIni),
                   vbExclamation, windowTitle());
            return;
        }
        sqlStmConParametri = sql;
        parametriSql = std::move(valori);
        premutoOk = true;
        accept();
    } else if (comando == QLatin1String("Chiudi")) {
        premutoOk = false;
        reject();
    }
}

clsKelmo::EsitoParametri ChiediParametriReport(const QString& nomeFileIni)
{
    frmKelmoReportParametri f;
    clsKelmo::EsitoParametri esito;
    esito.caricato = f.CaricaDati(nomeFileIni);
    if (!esito.caricato)
        return esito;
    f.exec();
    esito.premutoOk = f.premutoOk;
    esito.sqlStmConParametri = f.sqlStmConParametri;
    esito.parametri = f.parametriSql;
    return esito;
}

} // namespace ravo::client
