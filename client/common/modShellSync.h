// Starting an outside program and waiting for its end: an argument list, never a
// shell line, and a time-out.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ravo::client::modShellSync {

// The exit code of the program. Raises RuntimeError: 53 (source "ShellSync") when the
// program cannot be started; &H8004AA00 when it ended by a crash, so no exit code
// exists; &H8004AA03 when it did not end within the time-out (it is then stopped).
// timeoutMs < 0 waits without limit.
int ShellSync(const QString& programma, const QStringList& argomenti, int timeoutMs = -1);
// The same, with `ingresso` written to the program's standard input, which is then
// closed: the way to hand a program a secret, which a command line would show to
// every user of the machine.
int ShellSync(const QString& programma, const QStringList& argomenti, int timeoutMs, const QByteArray& ingresso);

} // namespace ravo::client::modShellSync
