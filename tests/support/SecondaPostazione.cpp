// A second workstation for the tests of what two workstations do at once: a second
// process of the test program on the file kind, a thread on the server kind.
#include "SecondaPostazione.h"
#include <cstdlib>
#include "DbTest.h"
#include "ui/ScriptedUserInterface.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <chrono>
#include <cstdio>
#include <exception>

namespace ravo::test {

namespace {

// Each option is recognised by its prefix and the rest of the argument is its value, so a body's
// own arguments must not begin with one of these three.
const char kOpzione[] = "--ravo-postazione=";
const char kFile[] = "--ravo-file=";
const char kRisposte[] = "--ravo-risposte=";
// The control character sets the report lines apart from the rest of the output. The literals are
// split because a hex escape takes every hex digit after it: the E of ESITO would otherwise become
// part of the number.
const QString kEsito = QStringLiteral("\x1e" "ESITO:");
const QString kMessaggio = QStringLiteral("\x1e" "MSG:");
const QString kDomanda = QStringLiteral("\x1e" "DOMANDA:");

// Built on first use, so a body can be registered while another source's statics are still being
// initialised.
QMap<QString, CorpoPostazione>& Corpi() {
    static QMap<QString, CorpoPostazione> corpi;
    return corpi;
}

// A standard exception becomes the result text, after a rollback if the connection still has a
// transaction open. A failure of the rollback itself is swallowed, so that the first error is the
// one reported.
QString Esegui(CorpoPostazione corpo, const db::ConnectionPtr& cn, const QStringList& argomenti) {
    try {
        return corpo(cn, argomenti);
    } catch (const std::exception& e) {
        try {
            if (cn && cn->TransactionLevel() > 0) cn->RollbackTrans();
        } catch (...) {
        }
        return QStringLiteral("errore: ") + QString::fromUtf8(e.what());
    }
}

// One line per message: line breaks inside travel escaped.
QString Riga(QString s) { return s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r")); }
// Undoes Riga in one pass from the left: an escaped backslash followed by the letter n comes back
// as those two characters, not as a line break. A lone backslash at the end is kept.
QString DaRiga(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

// Returns true so that the call can initialise a static variable.
bool RegistraPostazione(const char* nome, CorpoPostazione corpo) {
    // Two bodies of one name in a program: which one runs would hang on the order the
    // sources are put together in, so a test would run another test's body.
    if (Corpi().contains(QString::fromUtf8(nome))) {
        std::fprintf(stderr, "two second-workstation bodies named %s in this test program: give each its own name\n", nome);
        std::abort();
    }
    Corpi().insert(QString::fromUtf8(nome), corpo);
    return true;
}

// Gives -1 when no body is asked for, so the caller can go on with its normal run; 2 for an
// unknown name; 0 once a body has run, even if it failed, since the error travels in the result
// line.
int EseguiPostazioneRichiesta(int argc, char** argv) {
    QString nome, file;
    QStringList argomenti, risposte;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // sizeof counts the closing null, hence the minus one: "--ravo-file=" has 12 characters
        // and a sizeof of 13.
        if (a.startsWith(QLatin1String(kOpzione))) nome = a.mid(int(sizeof kOpzione) - 1);
        else if (a.startsWith(QLatin1String(kFile))) file = a.mid(int(sizeof kFile) - 1);
        else if (a.startsWith(QLatin1String(kRisposte))) risposte = a.mid(int(sizeof kRisposte) - 1).split(u',');
        else argomenti << a;
    }
    if (nome.isEmpty()) return -1;
    const CorpoPostazione corpo = Corpi().value(nome);
    if (!corpo) {
        std::fprintf(stderr, "no second-workstation body named %s\n", qPrintable(nome));
        return 2;
    }
    // The answers are queued before the body starts, in the order given.
    ScriptedUserInterface ui;
    for (const QString& r : risposte)
        if (!r.isEmpty()) ui.answer(MsgBoxResult(r.toInt()));
    QString esito;
    try {
        // Without a file the body gets no connection (it works on files itself).
        db::ConnectionPtr cn;
        if (!file.isEmpty()) {
            cn = db::Connection::OpenFile(file);
            cn->SetBusyTimeout(30000);
        }
        ConnessioneAziendaDelThread(cn.get());
        esito = Esegui(corpo, cn, argomenti);
        if (cn) cn->Close();
    } catch (const std::exception& e) {
        esito = QStringLiteral("errore: ") + QString::fromUtf8(e.what());
    }
    QByteArray out;
    // The line break in front puts the marker at the start of a line even if the body left its
    // last printed line unfinished.
    for (const auto& m : ui.messages) out += (u'\n' + kMessaggio + Riga(m.prompt)).toUtf8();
    for (const QString& d : ui.questionsInTransaction) out += (u'\n' + kDomanda + Riga(d)).toUtf8();
    out += (u'\n' + kEsito + Riga(esito) + u'\n').toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    return 0;
}

// On the file kind `ui` is not used for the answers: they go on the command line and the child
// queues them in its own interface.
SecondaPostazione::SecondaPostazione(const DbTestBase& test, const char* nome, const QStringList& argomenti,
                                     ScriptedUserInterface* ui, const std::vector<int>& risposte)
    : m_ui(ui) {
    if (test.kind() == db::Kind::SQLite) {
        AvviaProcesso(test.databaseName(), nome, argomenti, risposte, {});
        return;
    }
    const CorpoPostazione corpo = Corpi().value(QString::fromUtf8(nome));
    m_cn = test.openAgain();
    m_cn->SetBusyTimeout(30000);
    if (m_ui) {
        // The interface may already hold messages of the test: with 3 there, Raccogli starts from
        // index 3.
        m_primoMessaggio = m_ui->messages.size();
        for (int x : risposte) m_ui->answer(MsgBoxResult(x));
    }
    // The body and its arguments are copied, as the constructor's parameters may be gone while the
    // thread runs. The object itself is captured by pointer and must outlive the thread, which the
    // destructor sees to.
    m_thread = std::thread([this, corpo, argomenti] {
        ConnessioneAziendaDelThread(m_cn.get());
        m_esito = corpo ? Esegui(corpo, m_cn, argomenti) : QStringLiteral("errore: corpo sconosciuto");
        // Set last, so that whoever sees it true finds the result already written.
        m_finito = true;
    });
}

SecondaPostazione::SecondaPostazione(const QString& fileDatabase, const char* nome, const QStringList& argomenti,
                                     const std::vector<int>& risposte, const QStringList& env) {
    AvviaProcesso(fileDatabase, nome, argomenti, risposte, env);
}

void SecondaPostazione::AvviaProcesso(const QString& fileDatabase, const char* nome, const QStringList& argomenti,
                                      const std::vector<int>& risposte, const QStringList& env) {
    m_processo = std::make_unique<QProcess>();
    m_processo->setProcessChannelMode(QProcess::MergedChannels);
    if (!env.isEmpty()) {
        // The environment set on a process replaces the inherited one, so the additions start from
        // a copy of the current one.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Only the first equals sign separates: "A=b=c" sets A to "b=c".
        for (const QString& v : env) e.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        m_processo->setProcessEnvironment(e);
    }
    // An empty file name still sends the option, with no value, and the child then runs the body
    // without a connection.
    QStringList a{QLatin1String(kOpzione) + QString::fromUtf8(nome), QLatin1String(kFile) + fileDatabase};
    QStringList r;
    for (int x : risposte) r << QString::number(x);
    if (!r.isEmpty()) a << QLatin1String(kRisposte) + r.join(u',');
    a += argomenti;
    m_processo->start(QCoreApplication::applicationFilePath(), a);
    m_processo->waitForStarted(10000);
}

SecondaPostazione::~SecondaPostazione() {
    if (m_processo && m_processo->state() != QProcess::NotRunning) {
        // waitForFinished is false for a process already finished (after Finita).
        if (m_processo->state() != QProcess::NotRunning && !m_processo->waitForFinished(60000)) {
            m_processo->kill();
            m_processo->waitForFinished(5000);
        }
    }
    // The thread is joined before its connection is closed, because the body may still be using
    // it.
    if (m_thread.joinable()) AttendiIlThread();
    if (m_cn) m_cn->Close();
}

void SecondaPostazione::AttendiIlThread() {
    // A thread cannot be killed: one stuck (on a lock the test never lets go, say) ends
    // the test program with the reason, rather than hanging it until the runner's limit.
    if (!Finita(60000)) {
        ADD_FAILURE() << "the second workstation did not end within a minute";
        std::fflush(stdout);
        std::fflush(stderr);
        // Leaves without running destructors or flushing streams, hence the two flushes before it.
        std::_Exit(1);
    }
    m_thread.join();
}

// Waits at most `ms` milliseconds and gives false if the work is still going on. It collects
// nothing, so it can be called repeatedly before Esito.
bool SecondaPostazione::Finita(int ms) {
    if (m_processo) return m_processo->state() == QProcess::NotRunning || m_processo->waitForFinished(ms);
    const QDeadlineTimer fine(ms);
    while (!m_finito.load()) {
        if (fine.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void SecondaPostazione::Raccogli() {
    if (m_raccolto) return;
    // Set before the work, so the output is read and the thread joined once, however often Esito
    // is called.
    m_raccolto = true;
    if (m_processo) {
        // waitForFinished is false for a process already finished (after Finita).
        if (m_processo->state() != QProcess::NotRunning && !m_processo->waitForFinished(60000)) {
            m_processo->kill();
            m_processo->waitForFinished(5000);
            m_esito = QStringLiteral("errore: la seconda postazione non è terminata");
            return;
        }
        const QString uscita = QString::fromUtf8(m_processo->readAll());
        // Stands unless a result line is found below, so a child that died early shows all it
        // printed, errors included, as the two channels are merged.
        m_esito = QStringLiteral("errore: uscita senza esito: ") + uscita;
        for (const QString& r : uscita.split(u'\n')) {
            if (r.startsWith(kMessaggio)) m_messaggi << DaRiga(r.mid(kMessaggio.size()));
            else if (r.startsWith(kDomanda))
                ADD_FAILURE() << "the second workstation asked a question while its connection had a transaction open: "
                              << DaRiga(r.mid(kDomanda.size())).toStdString();
            else if (r.startsWith(kEsito)) m_esito = DaRiga(r.mid(kEsito.size()));
        }
        return;
    }
    AttendiIlThread();
    // Read only after the join, when the thread can no longer add messages.
    if (m_ui)
        for (size_t i = m_primoMessaggio; i < m_ui->messages.size(); ++i) m_messaggi << m_ui->messages[i].prompt;
}

// The first call blocks until the second workstation ends or its minute runs out; later ones
// return the stored text.
QString SecondaPostazione::Esito() {
    Raccogli();
    return m_esito;
}

} // namespace ravo::test
