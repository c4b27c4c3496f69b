// NoteFisse: the usage notes of a processing window, a text box that shows fixed
// lines and discards every typed character (Tab, Esc and Enter still reach the window).
#pragma once
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace ravo::client {

class NoteFisse : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!e->text().isEmpty() && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Escape &&
            e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
};

} // namespace ravo::client
