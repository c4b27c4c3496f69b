/*
 * Keeps a list of the fields painted in the focus colour and repaints them as the focus moves.
 * ColoreCampoImpostato feeds it: the focus colour lists a field, while another colour removes it
 * and is remembered as its plain one. A newly coloured field and the application's focusChanged
 * signal both ask for the same deferred pass, which compares the listed fields with the focus
 * widget. A field that lost the focus stays listed, marked by a dynamic property on the widget, so
 * that the pass can give it the focus colour again.
 */
#include "EvidenziaUnica.h"
#include "modRavoClientFinestre.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace ravo::client {

using namespace modRavoClient;

namespace {

constexpr const char* kSospesa = "ravoEvidenzaSospesa";
constexpr const char* kColorePiano = "ravoColorePiano";

// The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor daBGR(unsigned bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// As the windows colour a field: its BackColor when it has one, else its palette.
void colora(QWidget* w, unsigned bgr) {
    if (w->metaObject()->indexOfProperty("BackColor") >= 0) {
        w->setProperty("BackColor", bgr);
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::All, QPalette::Base, daBGR(bgr));
    p.setColor(QPalette::All, QPalette::Window, daBGR(bgr));
    if (qobject_cast<QComboBox*>(w)) p.setColor(QPalette::All, QPalette::Button, daBGR(bgr));
    w->setPalette(p);
}

// The colour last told through piana() wins; a field that was told none is judged by whether it
// can be edited now.
unsigned colorePiano(const QWidget* w) {
    const QVariant v = w->property(kColorePiano);
    if (v.isValid()) return v.toUInt();
    const auto* e = qobject_cast<const QLineEdit*>(w);
    return w->isEnabled() && !(e && e->isReadOnly()) ? ColoreEditabile : ColoreSolaLettura;
}

class Evidenze : public QObject {
public:
    Evidenze() : QObject(qApp) {
        connect(qApp, &QApplication::focusChanged, this, [this] { rivediPoi(); });
    }
    void gialla(QWidget* w) {
        w->setProperty(kSospesa, QVariant());
        for (const QPointer<QWidget>& p : m_gialle)
            if (p == w) return rivediPoi();
        m_gialle.emplace_back(w);
        rivediPoi();
    }
    void piana(QWidget* w, unsigned bgr) {
        w->setProperty(kSospesa, QVariant());
        w->setProperty(kColorePiano, bgr);
        std::erase_if(m_gialle, [w](const QPointer<QWidget>& p) { return !p || p == w; });
    }

private:
    // After the focus has settled: a field's validation may take it back.
    void rivediPoi() {
        // Several requests in one turn of the event loop share one pass. The flag is cleared
        // before rivedi() runs, so a focus change during the pass can ask for another.
        if (m_inAttesa) return;
        m_inAttesa = true;
        QTimer::singleShot(0, this, [this] {
            m_inAttesa = false;
            rivedi();
        });
    }
    void rivedi() {
        std::erase_if(m_gialle, [](const QPointer<QWidget>& p) { return !p; });
        QWidget* f = QApplication::focusWidget();
        if (!f) return; // the program is not the active one: nothing moved within it
        for (const QPointer<QWidget>& p : m_gialle) {
            QWidget* w = p.data();
            // A composite field counts as focused when the focus is on a widget inside it.
            const bool haFocus = f == w || w->isAncestorOf(f);
            const bool sospesa = w->property(kSospesa).toBool();
            if (!haFocus && !sospesa) {
                w->setProperty(kSospesa, true);
                colora(w, colorePiano(w));
            } else if (haFocus && sospesa) {
                w->setProperty(kSospesa, QVariant());
                colora(w, ColoreEvidenziato);
            }
        }
    }

    std::vector<QPointer<QWidget>> m_gialle;
    bool m_inAttesa = false;
};

Evidenze& evidenze() {
    // Built at the first use, after ColoreCampoImpostato has checked qApp, because the constructor
    // connects to it and takes it as parent.
    static Evidenze* e = new Evidenze;
    return *e;
}

} // namespace

void ColoreCampoImpostato(QWidget* campo, unsigned bgr) {
    if (!campo || !qApp) return;
    if (bgr == ColoreEvidenziato)
        evidenze().gialla(campo);
    else
        evidenze().piana(campo, bgr);
}

} // namespace ravo::client
