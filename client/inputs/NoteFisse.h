// NoteFisse: the usage notes of a processing window, a text box that shows fixed
// lines and discards every typed character (Tab, Esc and Enter still reach the window).
#pragma once
#include "inputs/Disposizione.h"
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringList>

namespace ravo::client {

class NoteFisse : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    // The window's "txtNote" in padre, placed in twips, its lines wrapped or not.
    static NoteFisse* Crea(QWidget* padre, int left, int top, int width, int height, LineWrapMode aCapo) {
        auto* n = new NoteFisse(padre);
        n->setObjectName(QStringLiteral("txtNote"));
        n->setLineWrapMode(aCapo);
        // Tab moves on as in every other field: the notes take no typed character.
        n->setTabChangesFocus(true);
        Disposizione::Posiziona(n, left, top, width, height);
        return n;
    }

    // The lines, in UTF-8, one a line in note.
    template <class Righe> static void MostraRighe(QPlainTextEdit* note, const Righe& righe) {
        QStringList testo;
        for (const char* r : righe) testo << QString::fromUtf8(r);
        note->setPlainText(testo.join(QLatin1Char('\n')));
    }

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
