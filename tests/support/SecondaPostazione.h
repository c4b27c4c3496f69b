// SecondaPostazione: another workstation on the test's company. On the file kind it
// is a second process of the same test program (the lock that guards a company file
// is the operating system's, between processes); on the server kind a thread with a
// connection of its own.
//
//   RAVO_SECONDA_POSTAZIONE(Paga) { ... return "esito"; }   // at namespace scope
//   SecondaPostazione b(*this, "Paga", {"12", "100"});
//   EXPECT_FALSE(b.Finita(300)) << "waits for the first";
//   cn->CommitTrans();
//   EXPECT_EQ(b.Esito(), "esito");
//
// The body runs on its own connection, with the arguments given; what it returns is
// the outcome, and the message boxes it showed are kept (answered with the box's
// default button unless answers are given). An exception is the outcome "errore: " + its text.
#pragma once
#include "AvvioProgrammaTest.h"
#include "db/Connection.h"
#include <QProcess>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace ravo {
class ScriptedUserInterface;
}

namespace ravo::test {

class DbTestBase;

using CorpoPostazione = QString (*)(const db::ConnectionPtr& cn, const QStringList& argomenti);

bool RegistraPostazione(const char* nome, CorpoPostazione corpo);


class SecondaPostazione {
public:
    // ui: the test's scripted interface, which a thread's messages reach (server kind).
    // risposte: the answers to the body's message boxes, in order (then the default button).
    SecondaPostazione(const DbTestBase& test, const char* nome, const QStringList& argomenti = {},
                      ScriptedUserInterface* ui = nullptr, const std::vector<int>& risposte = {});
    // A second process on the database file (none when empty: the body gets no
    // connection), for tests outside DbTest; env: variables set for it ("NAME=value").
    SecondaPostazione(const QString& fileDatabase, const char* nome, const QStringList& argomenti = {},
                      const std::vector<int>& risposte = {}, const QStringList& env = {});
    ~SecondaPostazione();
    SecondaPostazione(const SecondaPostazione&) = delete;
    SecondaPostazione& operator=(const SecondaPostazione&) = delete;

    // True when the body ended within ms milliseconds.
    bool Finita(int ms);
    // Waits for the end (at most a minute) and gives the body's outcome.
    QString Esito();
    // The messages the body showed, after Esito().
    const QStringList& Messaggi() const { return m_messaggi; }

private:
    void Raccogli();
    void AttendiIlThread();
    void AvviaProcesso(const QString& fileDatabase, const char* nome, const QStringList& argomenti,
                       const std::vector<int>& risposte, const QStringList& env);

    std::unique_ptr<QProcess> m_processo;
    std::thread m_thread;
    std::atomic<bool> m_finito{false};
    db::ConnectionPtr m_cn;
    ScriptedUserInterface* m_ui = nullptr;
    size_t m_primoMessaggio = 0;
    bool m_raccolto = false;
    QString m_esito;
    QStringList m_messaggi;
};

} // namespace ravo::test

#define RAVO_SECONDA_POSTAZIONE(nome)                                                                       \
    static QString nome(const ::ravo::db::ConnectionPtr& cn, const QStringList& argomenti);                 \
    [[maybe_unused]] static const bool nome##_registrata = ::ravo::test::RegistraPostazione(#nome, nome);   \
    static QString nome([[maybe_unused]] const ::ravo::db::ConnectionPtr& cn,                               \
                        [[maybe_unused]] const QStringList& argomenti)
