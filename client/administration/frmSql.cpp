#include "frmSql.h"
#include "db/sqlite/SqliteFile.h"
#include "client/administration/CorniceDialogo.h"
#include "client/administration/frmGestioneAziende.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Connection.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QFile>
#include <algorithm>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

namespace {
const QString kCr = QStringLiteral("\r");

// The text with its comments and quoted parts blanked, so only the statements' own
// words remain.
QString SoloIstruzioni(const QString& t) {
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('-') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('-')) {
            while (i < t.size() && t.at(i) != QLatin1Char('\n')) ++i;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('*')) {
            const qsizetype f = t.indexOf(QStringLiteral("*/"), i + 2);
            i = f < 0 ? t.size() : f + 2;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar chiusa = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < t.size() && t.at(i) != chiusa) ++i;
            ++i;
            out += QLatin1Char(' ');
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}
const QString kSuggerimentoTesto = QStringLiteral("Introdurre una Query di comando (non restituente record).");
} // namespace

frmSql::frmSql(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSql"));
    setWindowTitle(QStringLiteral("Esecuzione comandi SQL"));
    const CorniceDialogo cornice =
        CreaCorniceDialogo(this, acbControlli,
                           {{"mnuEsegui", "E&segui"}, {"mnuImporta", "&Importa"}, {"mnuEsci", "&Esci"}});
    QWidget* superficie = cornice.superficie;
    txtSql = new QPlainTextEdit(superficie);
    txtSql->setObjectName(QStringLiteral("txtSql"));
    txtSql->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text follows the window's size, a margin all round.
    auto* l = new QVBoxLayout(superficie);
    const int margine = int(120 / FlexGrid::TwipsPerPixel());
    l->setContentsMargins(margine, margine, margine, margine);
    l->addWidget(txtSql);
    stbStato = BarraStatoDialogo(this, cornice.layout);
    // Never narrower than the status line its text box shows.
    const int riga = stbStato->fontMetrics().horizontalAdvance(kSuggerimentoTesto) + int(600 / FlexGrid::TwipsPerPixel());
    superficie->setMinimumSize(std::max(int(3000 / FlexGrid::TwipsPerPixel()), riga), int(1500 / FlexGrid::TwipsPerPixel()));
    resize(int(9000 / FlexGrid::TwipsPerPixel()), int(6000 / FlexGrid::TwipsPerPixel()));
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    MsgBar(QString());

    FormEvents* fe = FormEvents::install(this);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        try {
            if (t->Name() == QLatin1String("mnuEsegui")) {
                if (fe->ValidateActiveControl()) Esegui();
            } else if (t->Name() == QLatin1String("mnuImporta")) {
                Importa();
            } else if (t->Name() == QLatin1String("mnuEsci")) {
                close();
            }
        } catch (const RuntimeError&) {
            ui().SetHourglass(false);
        }
    });
    fe->onGotFocus(txtSql, [this] { MsgBar(kSuggerimentoTesto); });
}

void frmSql::MsgBar(const QString& rsMsg, int rPauseFlag) { stbStato->MsgBar(rsMsg, rPauseFlag); }

QString frmSql::IstruzioneTransazione(const QString& testo) {
    static const QRegularExpression re(QStringLiteral("\\b(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QString s = SoloIstruzioni(testo);
    // CASE ... END of an expression is no statement.
    static const QRegularExpression caso(QStringLiteral("\\bCASE\\b"), QRegularExpression::CaseInsensitiveOption);
    qsizetype casiAperti = 0;
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString parola = m.captured(1).toUpper();
        if (parola == QLatin1String("END")) {
            casiAperti = 0;
            for (auto c = caso.globalMatch(s.left(m.capturedStart())); c.hasNext(); c.next()) ++casiAperti;
            qsizetype finiti = 0;
            for (auto e = re.globalMatch(s.left(m.capturedStart())); e.hasNext();)
                if (e.next().captured(1).toUpper() == QLatin1String("END")) ++finiti;
            if (casiAperti > finiti) continue;
        }
        return parola;
    }
    return QString();
}

QString frmSql::IstruzioneConnessione(const QString& testo) {
    // Looks only: at the schema, at the file's pages, at what the engine offers.
    static const QStringList kLetture{
        QStringLiteral("table_info"),      QStringLiteral("table_xinfo"),     QStringLiteral("table_list"),
        QStringLiteral("index_list"),      QStringLiteral("index_info"),      QStringLiteral("index_xinfo"),
        QStringLiteral("foreign_key_list"), QStringLiteral("foreign_key_check"), QStringLiteral("integrity_check"),
        QStringLiteral("quick_check"),     QStringLiteral("database_list"),   QStringLiteral("collation_list"),
        QStringLiteral("function_list"),   QStringLiteral("module_list"),     QStringLiteral("pragma_list"),
        QStringLiteral("compile_options"), QStringLiteral("page_count"),      QStringLiteral("freelist_count")};
    static const QRegularExpression pragma(QStringLiteral("^\\s*PRAGMA\\b\\s*(?:\\w+\\s*\\.\\s*)?(\\w*)\\s*(\\S?)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sessione(QStringLiteral("^\\s*(SET|RESET|DISCARD)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString& istruzione : SoloIstruzioni(testo).split(QLatin1Char(';'))) {
        if (const QRegularExpressionMatch m = pragma.match(istruzione); m.hasMatch()) {
            const QString nome = m.captured(1).toLower();
            // A look takes at most a table's name: never a value given to it.
            if (!kLetture.contains(nome) || m.captured(2) == QLatin1String("="))
                return QStringLiteral("PRAGMA ") + (nome.isEmpty() ? QStringLiteral("…") : nome);
        }
        if (const QRegularExpressionMatch m = sessione.match(istruzione); m.hasMatch()) return m.captured(1).toUpper();
    }
    return QString();
}

void frmSql::errore(long numero, const QString& descrizione) {
    ui().SetHourglass(false);
    Beep();
    MsgBox(QStringLiteral("Errore non gestito. Codice:") + QString::number(numero) + kCr + descrizione, vbExclamation,
           windowTitle());
}

void frmSql::Esegui() {
    const QString testo = txtSql->toPlainText();
    if (testo.trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Introdurre una stringa di comando SQL"), vbOKOnly, QStringLiteral("Ravo 7"));
        txtSql->setFocus();
        return;
    }
    const QString vietata = IstruzioneTransazione(testo);
    if (!vietata.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("L'istruzione ") + vietata +
                   QStringLiteral(" non è ammessa: i comandi sono eseguiti in una transazione della finestra."),
               vbExclamation, windowTitle());
        txtSql->setFocus();
        return;
    }
    if (const QString impostazione = IstruzioneConnessione(testo); !impostazione.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("L'istruzione ") + impostazione +
                   QStringLiteral(" non è ammessa: cambia le impostazioni della connessione all'archivio dell'azienda, "
                                  "che il programma tiene da sé."),
               vbExclamation, windowTitle());
        txtSql->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("Prima di avviare comandi SQL è consigliata l'esecuzione delle copie degli archivi.") + kCr +
                   QStringLiteral("Proseguo con l'esecuzione dei comandi?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    if (!cn) return;
    // The trial: run, then undone at once.
    long righe = 0;
    {
        Clessidra clessidra;
        try {
            cn->BeginTrans();
            righe = cn->Execute(testo);
            cn->RollbackTrans();
        } catch (const RuntimeError& e) {
            if (cn->TransactionLevel() > 0) cn->RollbackTrans();
            return errore(e.Number(), e.Description());
        }
    }
    Beep();
    if (MsgBox(QStringLiteral("Le istruzioni sql possono essere eseguite. Vuoi confermare"), vbYesNo + vbQuestion,
               windowTitle()) != vbYes)
        return;
    Clessidra clessidra;
    try {
        cn->BeginTrans();
        const long ora = cn->Execute(testo);
        if (ora != righe) {
            cn->RollbackTrans();
            ui().SetHourglass(false);
            Beep();
            MsgBox(QStringLiteral("I dati sono cambiati dopo la prova (righe interessate: ") + QString::number(righe) +
                       QStringLiteral(" nella prova, ") + QString::number(ora) +
                       QStringLiteral(" ora): nessuna modifica eseguita. Ripetere il comando."),
                   vbExclamation, windowTitle());
            return;
        }
        cn->CommitTrans();
    } catch (const RuntimeError& e) {
        if (cn->TransactionLevel() > 0) cn->RollbackTrans();
        errore(e.Number(), e.Description());
    }
}

bool frmSql::ImportaFile(const QString& file) {
    QByteArray dati;
    if (!db::LeggiFile(file, dati)) return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8.decode(dati);
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        testo = cp1252.isValid() ? cp1252.decode(dati) : QString::fromLatin1(dati);
    }
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (testo.endsWith(QLatin1Char('\n'))) testo.chop(1);
    // Joined by a line break: a comment at a line's end stays within its line.
    const QString prima = txtSql->toPlainText();
    txtSql->setPlainText(prima.isEmpty() ? testo : prima + QLatin1Char('\n') + testo);
    return true;
}

void frmSql::Importa() {
    const QString file = frmGestioneAziende::ScegliFile(
        this, QStringLiteral("Importa"), QStringLiteral("File ascii (*.txt);;File sql (*.sql);;Tutti Files (*)"));
    if (file.isEmpty()) return;
    ImportaFile(file);
}

} // namespace ravo::client
