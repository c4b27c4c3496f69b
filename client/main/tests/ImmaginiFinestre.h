// What a look at a window finds wrong, measured on its widgets: a control that
// lies outside the view (past its container's edge or the surface's visible
// part), a control under a sibling, a caption or a value wider than its control.
// Controls are the widgets a window places; the parts of composite controls
// (a combo's box, a grid's bars, a date box's button) are the control's own.
#pragma once
#include "inputs/GroupBox.h"
#include "inputs/LabelBox.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolBar>
#include <vector>

namespace ravo::test {

struct DifettoFinestra {
    QString controllo;
    QString difetto;
};

namespace immagini {

inline QString nomeDi(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline QString senzaAcceleratori(QString t) {
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// Widgets whose children are controls the window placed.
inline bool contenitore(const QWidget* w) {
    const QMetaObject* mo = w->metaObject();
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject ||
           qobject_cast<const client::GroupBox*>(w) || qobject_cast<const client::LabelBox*>(w) ||
           qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QStackedWidget*>(w);
}

// The controls of a container, in the container's coordinates.
inline std::vector<QWidget*> figli(QWidget* padre) {
    std::vector<QWidget*> v;
    for (QObject* o : padre->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || !c->isVisibleTo(padre) || qobject_cast<QToolBar*>(c)) continue;
        // A label box's own shape and caption lie under what it holds.
        if (qobject_cast<client::LabelBox*>(padre) &&
            (c->objectName() == QLatin1String("shaShape") || c->objectName() == QLatin1String("lblLabel")))
            continue;
        v.push_back(c);
    }
    return v;
}

class Esame {
public:
    Esame(QWidget* finestra, QSize area) : m_finestra(finestra), m_area(area) {}

    std::vector<DifettoFinestra> esegui() {
        visita(m_finestra, QRect(QPoint(0, 0), m_finestra->size()), false);
        return std::move(m_difetti);
    }

private:
    void difetto(const QWidget* w, const QString& cosa) { m_difetti.push_back({nomeDi(w), cosa}); }

    // `vista`: the part of `padre` that shows, in padre's coordinates; `scorre`:
    // the window may leave part of this container to the vertical scroll bar.
    void visita(QWidget* padre, QRect vista, bool scorre) {
        const std::vector<QWidget*> controlli = figli(padre);
        if (qEnvironmentVariableIsSet("RAVO_ESAME_DEBUG"))
            for (QWidget* c : controlli)
                qInfo("%s > %s %s %d,%d %dx%d", qPrintable(nomeDi(padre)), qPrintable(nomeDi(c)), c->metaObject()->className(),
                      c->x(), c->y(), c->width(), c->height());
        for (QWidget* c : controlli) {
            const QRect r = c->geometry();
            const QRect dentro = r & QRect(QPoint(0, 0), padre->size());
            const QRect visto = r & vista;
            if (dentro != r) {
                difetto(c, QStringLiteral("oltre il bordo di %1 (%2,%3 %4x%5 in %6x%7)")
                               .arg(nomeDi(padre)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                               .arg(padre->width()).arg(padre->height()));
            } else if (visto != r) {
                difetto(c, QStringLiteral("fuori vista (%1,%2 %3x%4, visibile %5,%6 %7x%8)")
                                   .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                   .arg(visto.x()).arg(visto.y()).arg(visto.width()).arg(visto.height()));
            }
            esaminaTesto(c);
            const QRect vistaFiglio = visto.translated(-r.topLeft());
            if (auto* s = qobject_cast<QScrollArea*>(c)) {
                if (QWidget* sup = s->widget()) {
                    // The surface shows through the viewport, scrolled.
                    const QRect porta(s->viewport()->mapTo(s, QPoint(0, 0)), s->viewport()->size());
                    QRect v = (porta & vistaFiglio).translated(-porta.topLeft());
                    v.translate(-sup->pos());
                    // A window as high as the main window lets the rest scroll.
                    const bool piena = m_area.isValid() && m_finestra->parentWidget() &&
                                       m_finestra->parentWidget()->geometry().bottom() >= m_area.height() - 3;
                    // Then only the width must show: the height is the scroll bar's.
                    if (scorre || piena) v = QRect(v.left(), -1000000, v.width(), 2000000);
                    visita(sup, v, scorre || piena);
                }
            } else if (auto* t = qobject_cast<QTabWidget*>(c)) {
                for (int i = 0; i < t->count(); ++i)
                    if (QWidget* pagina = t->widget(i); pagina && pagina->isVisibleTo(t))
                        visita(pagina, vistaFiglio.translated(-pagina->mapTo(t, QPoint(0, 0))), scorre);
            } else if (contenitore(c)) {
                visita(c, vistaFiglio, scorre);
            }
        }
        // Siblings that cover one another (a few pixels of touching borders aside).
        for (size_t i = 0; i < controlli.size(); ++i)
            for (size_t j = i + 1; j < controlli.size(); ++j) {
                const QRect a = controlli[i]->geometry(), b = controlli[j]->geometry();
                const QRect x = a & b;
                // A box drawn around its neighbours holds them whole.
                if ((riquadro(controlli[i]) && a.contains(b)) || (riquadro(controlli[j]) && b.contains(a))) continue;
                if (x.width() > 3 && x.height() > 3)
                    difetto(controlli[j], QStringLiteral("sotto/sopra %1").arg(nomeDi(controlli[i])));
            }
        // Captions on one line whose texts run into one another.
        for (QWidget* a : controlli)
            for (QWidget* b : controlli) {
                const QRect fa = testoEtichetta(a), fb = testoEtichetta(b);
                if (a == b || fa.isNull() || fb.isNull() || fb.left() < fa.left()) continue;
                const bool stessaRiga = fa.top() < fb.bottom() && fb.top() < fa.bottom();
                if (stessaRiga && fb.left() - fa.right() < 5 && fb.left() > fa.left())
                    difetto(b, QStringLiteral("attaccata a %1").arg(nomeDi(a)));
            }
    }

    static bool riquadro(const QWidget* w) {
        return qobject_cast<const client::LabelBox*>(w) || qobject_cast<const client::GroupBox*>(w) ||
               qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QFrame::staticMetaObject;
    }

    // Where a one-line label's text is drawn, in its parent's coordinates (null for other controls).
    static QRect testoEtichetta(QWidget* w) {
        auto* l = qobject_cast<QLabel*>(w);
        if (!l || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText)
            return {};
        const int larghezza = QFontMetrics(l->font()).horizontalAdvance(senzaAcceleratori(l->text()));
        const QRect cr = l->contentsRect();
        int x = cr.left();
        if (l->alignment() & Qt::AlignRight) x = cr.right() - larghezza;
        else if (l->alignment() & Qt::AlignHCenter) x = cr.left() + (cr.width() - larghezza) / 2;
        return QRect(l->x() + x, l->y() + cr.top(), larghezza, cr.height());
    }

    void esaminaTesto(QWidget* c) {
        const QFontMetrics fm(c->font());
        // A caption still showing the control's own name was never set.
        if (auto* lb = qobject_cast<client::LabelBox*>(c)) {
            if (auto* l = lb->findChild<QLabel*>(QStringLiteral("lblLabel"), Qt::FindDirectChildrenOnly);
                l && l->isVisibleTo(lb) && l->text() == l->objectName())
                difetto(c, QStringLiteral("didascalia segnaposto \"%1\"").arg(l->text()));
        }
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->objectName().isEmpty() && l->text() == l->objectName())
            difetto(c, QStringLiteral("didascalia segnaposto \"%1\"").arg(l->text()));
        // A ticker scrolls its text through its box on purpose.
        if (c->property("testoScorrevole").toBool()) return;
        if (auto* l = qobject_cast<QLabel*>(c)) {
            if (l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull()) return;
            const QString t = l->hasSelectedText() ? l->text() : senzaAcceleratori(l->text());
            const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            if (l->wordWrap()) {
                if (l->heightForWidth(l->width()) > l->height() + 1)
                    difetto(c, QStringLiteral("didascalia \"%1\" più alta del controllo").arg(t));
            } else if (fm.horizontalAdvance(t) > cr.width() + 1 || fm.height() > cr.height() + 2) {
                difetto(c, QStringLiteral("didascalia \"%1\" più larga del controllo (%2 > %3)")
                               .arg(t).arg(fm.horizontalAdvance(t)).arg(cr.width()));
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            if (b->text().isEmpty()) return;
            const int serve = (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                                  ? b->sizeHint().width()
                                  : fm.horizontalAdvance(senzaAcceleratori(b->text())) + 6;
            if (serve > b->width() + 1)
                difetto(c, QStringLiteral("didascalia \"%1\" più larga del controllo (%2 > %3)")
                               .arg(senzaAcceleratori(b->text())).arg(serve).arg(b->width()));
        } else if (auto* g = qobject_cast<client::GroupBox*>(c)) {
            const QString t = g->TestoMisurato();
            if (!t.isEmpty() && fm.horizontalAdvance(t) + 16 > g->width())
                difetto(c, QStringLiteral("titolo \"%1\" più largo della cornice").arg(t));
        } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
            const QString t = e->displayText();
            if (t.isEmpty()) return;
            const QMargins m = e->textMargins();
            // The frame and the few pixels the style keeps on each side.
            const int spazio = e->width() - m.left() - m.right() - (e->hasFrame() ? 6 : 2);
            if (fm.horizontalAdvance(t) > spazio)
                difetto(c, QStringLiteral("testo \"%1\" più largo della casella (%2 > %3)")
                               .arg(t).arg(fm.horizontalAdvance(t)).arg(spazio));
        } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            const QString t = cb->currentText();
            if (t.isEmpty()) return;
            QStyleOptionComboBox o;
            o.initFrom(cb);
            o.editable = cb->isEditable();
            const QRect campo = cb->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, cb);
            if (fm.horizontalAdvance(t) > campo.width() + 1)
                difetto(c, QStringLiteral("voce \"%1\" più larga della lista (%2 > %3)")
                               .arg(t).arg(fm.horizontalAdvance(t)).arg(campo.width()));
        }
        // Composite controls: their own line edits (a date box's text) count as values.
        if (!contenitore(c) && !qobject_cast<QAbstractScrollArea*>(c) && !qobject_cast<QComboBox*>(c) &&
            !qobject_cast<QLineEdit*>(c))
            for (QLineEdit* interno : c->findChildren<QLineEdit*>())
                if (interno->isVisibleTo(c)) esaminaTesto(interno);
    }

    QWidget* m_finestra;
    QSize m_area;
    std::vector<DifettoFinestra> m_difetti;
};

} // namespace immagini

// The defects of a window as it shows now. `area`: the main window's free area
// for a child window (a window that reaches its bottom may scroll), invalid for a dialog.
inline std::vector<DifettoFinestra> DifettiFinestra(QWidget* finestra, QSize area = QSize()) {
    return immagini::Esame(finestra, area).esegui();
}

} // namespace ravo::test
