#include "SelezioneAlClic.h"
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace ravo::client {

namespace {

class SelezioneAlClic : public QObject {
public:
    explicit SelezioneAlClic(QObject* parent) : QObject(parent) {
        // The platform gives the focus while it delivers the press, before any
        // filter sees the press: a change of focus with the button down is the click's.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) {
            m_entrata = QGuiApplication::mouseButtons() & Qt::LeftButton ? qobject_cast<QLineEdit*>(ora) : nullptr;
        });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) break;
            auto* le = qobject_cast<QLineEdit*>(o);
            const bool entrata = le && le == m_entrata;
            m_entrata = nullptr;
            m_riseleziona = entrata && le->hasFocus() && tuttoSelezionato(le) ? le : nullptr;
            break;
        }
        case QEvent::MouseButtonRelease:
            // The box's own release keeps a selection (no drag and drop here).
            if (o == m_riseleziona && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                QLineEdit* le = m_riseleziona;
                m_riseleziona = nullptr;
                if (!le->hasSelectedText() && le->hasFocus()) le->selectAll();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    static bool tuttoSelezionato(const QLineEdit* le) {
        return le->hasSelectedText() && le->selectionStart() == 0 && le->selectedText().size() == le->text().size();
    }

    QPointer<QLineEdit> m_entrata;
    QPointer<QLineEdit> m_riseleziona;
};

} // namespace

void InstallaSelezioneAlClic() {
    static SelezioneAlClic* filtro = nullptr;
    if (filtro) return;
    filtro = new SelezioneAlClic(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace ravo::client
