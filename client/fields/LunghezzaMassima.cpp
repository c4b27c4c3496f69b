// The maximum length of the text fields: see the header. Typed characters, the
// text an input method commits, the paste shortcut, the selection paste of the
// middle button, the context menu's paste and drops go through one check that
// inserts what fits.
#include "LunghezzaMassima.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>

namespace ravo::client {

namespace {

constexpr char kProprieta[] = "MaxLength";

constexpr char kSeguente[] = "_campoSeguente";

QLineEdit* seguente(const QLineEdit* le) {
    return qobject_cast<QLineEdit*>(le->property(kSeguente).value<QObject*>());
}

// A text that fills the field and goes on in the next one (a whole IBAN into its
// head): the field takes its length, the next field the rest, both replaced.
bool continua(QLineEdit* le, const QString& testo) {
    QLineEdit* dopo = seguente(le);
    QString t = testo;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    const int massimo = MaxLength(le);
    if (!dopo || !dopo->isEnabled() || dopo->isReadOnly() || t.size() <= massimo) return false;
    le->selectAll();
    le->insert(t.left(massimo));
    dopo->selectAll();
    const int limite = MaxLength(dopo);
    QString resto = t.mid(massimo);
    if (limite > 0 && resto.size() > limite) {
        resto.truncate(limite);
        QApplication::beep();
    }
    dopo->insert(resto);
    return true;
}

// Inserts what fits of the text at the caret (over the selection); true when
// anything had to be left out.
bool inserisci(QLineEdit* le, QString testo) {
    if (continua(le, testo)) return false;
    const int massimo = MaxLength(le);
    const int dopo = int(le->text().size() - le->selectedText().size());
    const int spazio = std::max(0, massimo - dopo);
    const bool tagliato = testo.size() > spazio;
    if (tagliato) {
        testo.truncate(spazio);
        QApplication::beep();
    }
    if (!testo.isEmpty()) le->insert(testo);
    return tagliato;
}

class Limite : public QObject {
public:
    explicit Limite(QLineEdit* le) : QObject(le), m_le(le) {
        connect(le, &QLineEdit::textEdited, this, [this] { m_intatto = false; });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != m_le || m_le->isReadOnly() || MaxLength(m_le) <= 0) return QObject::eventFilter(o, e);
        switch (e->type()) {
        case QEvent::FocusIn: m_intatto = true; return false;
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (ke->matches(QKeySequence::Paste)) {
                inserisci(m_le, QGuiApplication::clipboard()->text(QClipboard::Clipboard));
                return true;
            }
            const QString t = ke->text();
            if (t.isEmpty() || t.at(0).unicode() < 32 || t.at(0).unicode() == 127 ||
                (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            if (int(m_le->text().size() - m_le->selectedText().size() + t.size()) <= MaxLength(m_le)) return false;
            // Typed on at the end of a full field that goes on in another: the
            // character starts the next field, which takes the focus.
            if (QLineEdit* dopo = seguente(m_le);
                dopo && dopo->isEnabled() && !dopo->isReadOnly() && m_le->cursorPosition() == m_le->text().size()) {
                QPointer<QLineEdit> guardia(dopo);
                dopo->setFocus(Qt::TabFocusReason);
                if (guardia && QApplication::focusWidget() == dopo) {
                    dopo->selectAll();
                    inserisci(dopo, t);
                }
                return true;
            }
            // A full field not yet edited since it got the focus (a click put the
            // caret in a prefilled code): what is typed replaces it.
            if (m_intatto && m_le->selectedText().isEmpty()) {
                m_intatto = false;
                m_le->selectAll();
                return false;
            }
            QApplication::beep();
            return true;
        }
        case QEvent::InputMethod: {
            // Text an input method commits (a desktop's keyboard service types so):
            // what fits goes in, as with keys.
            auto* ie = static_cast<QInputMethodEvent*>(e);
            if (ie->commitString().isEmpty() || !ie->preeditString().isEmpty() || ie->replacementLength() != 0)
                return false;
            m_intatto = false;
            inserisci(m_le, ie->commitString());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
            m_le->setCursorPosition(m_le->cursorPositionAt(me->position().toPoint()));
            inserisci(m_le, QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::ContextMenu: {
            auto* ce = static_cast<QContextMenuEvent*>(e);
            QPointer<QMenu> menu = m_le->createStandardContextMenu();
            if (!menu) return false;
            for (QAction* a : menu->actions()) {
                if (a->objectName() != QLatin1String("edit-paste")) continue;
                disconnect(a, &QAction::triggered, nullptr, nullptr);
                connect(a, &QAction::triggered, m_le,
                        [le = m_le] { inserisci(le, QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(ce->globalPos());
            return true;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(e);
            if (!de->mimeData() || !de->mimeData()->hasText()) return false;
            m_le->setCursorPosition(m_le->cursorPositionAt(de->position().toPoint()));
            inserisci(m_le, de->mimeData()->text());
            de->acceptProposedAction();
            return true;
        }
        default: return QObject::eventFilter(o, e);
        }
    }

private:
    QLineEdit* m_le;
    bool m_intatto = false;
};

} // namespace

void ImpostaMaxLengthRoutine(QLineEdit* campo, int n) {
    if (campo) campo->setProperty(kProprieta, std::max(0, n));
}

void ImpostaMaxLength(QLineEdit* campo, int n) {
    if (!campo) return;
    ImpostaMaxLengthRoutine(campo, n);
    if (!campo->property("_limiteInstallato").toBool()) {
        campo->installEventFilter(new Limite(campo));
        campo->setProperty("_limiteInstallato", true);
    }
}

void ImpostaContinuazione(QLineEdit* campo, QLineEdit* seguente) {
    if (!campo) return;
    campo->setProperty(kSeguente, QVariant::fromValue<QObject*>(seguente));
}

int MaxLength(const QWidget* campo) {
    if (!campo) return 0;
    return std::max(0, campo->property(kProprieta).toInt());
}

} // namespace ravo::client
