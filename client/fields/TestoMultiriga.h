// The typing limit of a multi-line text box: what the user types or pastes is cut
// to the limit; text that code sets is kept whole (a longer stored value is shown
// and saved back as it was).
#pragma once
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace ravo::client {

inline void LimitaDigitazione(QPlainTextEdit* campo, int limite) {
    campo->setProperty("MaxLength", limite);
    QObject::connect(campo, &QPlainTextEdit::textChanged, campo, [campo, limite] {
        if (!campo->hasFocus()) return;
        const QString t = campo->toPlainText();
        if (t.size() <= limite) return;
        const QSignalBlocker blocco(campo);
        campo->setPlainText(t.left(limite));
        campo->moveCursor(QTextCursor::End);
    });
}

} // namespace ravo::client
