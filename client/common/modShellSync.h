// Starting an outside program and waiting for its end: an argument list, never a
// shell line, and a time-out.
#pragma once
#include <QString>
#include <QStringList>

namespace ravo::client::modShellSync {

// The exit code of the program. Raises RuntimeError: 53 (source "ShellSync") when the
// program cannot be started; &H8004AA00 when it ended by a crash, so no exit code
// exists; &H8004AA03 when it did not end within the time-out (it is then stopped).
// timeoutMs < 0 waits without limit.
int ShellSync(const QString& programma, const QStringList& argomenti, int timeoutMs = -1);

} // namespace ravo::client::modShellSync
