// What a look at a window finds wrong, measured on its widgets: a control that
// lies outside the view (past its container's edge or the surface's visible
// part), a control under a sibling or over a frame's border, a caption or a value
// wider than its control, an option or check box without caption, a grid heading
// wider than its column, a tab whose caption does not fit, a status text cut with
// "…", a surface that scrolls where the main window has room for all of it, and
// at the default size any scroll bar of a window not made to scroll.
// Controls are the widgets a window places; the parts of composite controls
// (a combo's box, a grid's bars, a date box's button) are the control's own.
#pragma once
#include "inputs/GroupBox.h"
#include "inputs/LabelBox.h"
#include "controls/StatusBar.h"
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <cmath>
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

// The lines a frame draws, and its caption, in its own coordinates (empty: no border).
inline std::vector<QRect> bordiRiquadro(const QWidget* w) {
    std::vector<QRect> v;
    const int l = w->width(), h = w->height();
    const auto cornice = [&](int alto, int spessore) {
        v.push_back(QRect(0, alto, l, spessore));
        v.push_back(QRect(0, h - spessore, l, spessore));
        v.push_back(QRect(0, alto, spessore, h - alto));
        v.push_back(QRect(l - spessore, alto, spessore, h - alto));
    };
    if (auto* g = qobject_cast<const client::GroupBox*>(w)) {
        if (g->BorderStyle() == 0) return v;
        const QFontMetrics fm(g->font());
        // The etched line's dark half: a field may sit on its light half.
        const int alto = g->Cornice().top();
        v.push_back(QRect(0, alto, l, 1));
        v.push_back(QRect(0, h - 2, l, 1));
        v.push_back(QRect(0, alto, 1, h - alto));
        v.push_back(QRect(l - 2, alto, 1, h - alto));
        if (!g->TestoMisurato().trimmed().isEmpty()) v.push_back(QRect(7, 0, fm.horizontalAdvance(g->TestoMisurato()) + 3, fm.height()));
    } else if (auto* b = qobject_cast<const client::LabelBox*>(w)) {
        if (b->BorderStyle() != 0 && b->BorderWidth() > 0) cornice(0, b->BorderWidth());
    } else if (w->metaObject() == &QFrame::staticMetaObject) {
        auto* f = static_cast<const QFrame*>(w);
        const int forma = f->frameShape();
        if ((forma == QFrame::Box || forma == QFrame::Panel || forma == QFrame::StyledPanel || forma == QFrame::WinPanel) &&
            f->frameWidth() > 0)
            cornice(0, f->frameWidth());
    }
    return v;
}

class Esame {
public:
    Esame(QWidget* finestra, QSize area, bool predefinita)
        : m_finestra(finestra), m_area(area), m_predefinita(predefinita) {}

    std::vector<DifettoFinestra> esegui() {
        visita(m_finestra, QRect(QPoint(0, 0), m_finestra->size()), false);
        esaminaSchede();
        esaminaIntestazioni();
        esaminaBarraDiStato();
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
                    // At the default size nothing scrolls, unless the window or the
                    // surface is made to (its property "scorrevole"); elsewhere a surface
                    // scrolls only in a direction in which the main window's area could
                    // not hold it whole.
                    const bool scorrevole = m_finestra->property("scorrevole").toBool() ||
                                            s->property("scorrevole").toBool();
                    if (m_predefinita && !scorrevole) {
                        if (s->verticalScrollBar()->isVisible())
                            difetto(s, QStringLiteral("barra di scorrimento verticale alla dimensione predefinita "
                                                      "(superficie %1 in %2)")
                                           .arg(sup->height()).arg(s->viewport()->height()));
                        if (s->horizontalScrollBar()->isVisible())
                            difetto(s, QStringLiteral("barra di scorrimento orizzontale alla dimensione predefinita "
                                                      "(superficie %1 in %2)")
                                           .arg(sup->width()).arg(s->viewport()->width()));
                    } else if (m_area.isValid() && m_finestra->parentWidget()) {
                        const QSize cornice = m_finestra->parentWidget()->size() - s->viewport()->size();
                        if (s->verticalScrollBar()->isVisible() && sup->height() + cornice.height() <= m_area.height())
                            difetto(s, QStringLiteral("barra di scorrimento verticale (superficie %1 in %2, area %3)")
                                           .arg(sup->height()).arg(s->viewport()->height()).arg(m_area.height()));
                        if (s->horizontalScrollBar()->isVisible() && sup->width() + cornice.width() <= m_area.width())
                            difetto(s, QStringLiteral("barra di scorrimento orizzontale (superficie %1 in %2, area %3)")
                                           .arg(sup->width()).arg(s->viewport()->width()).arg(m_area.width()));
                    }
                    // Then only the width must show: the height is the scroll bar's.
                    if (scorre || piena) v = QRect(v.left(), -1000000, v.width(), 2000000);
                    // A surface wider than the main window's whole area scrolls sideways:
                    // the width is the scroll bar's.
                    if (m_area.isValid() && m_finestra->parentWidget() && !m_predefinita &&
                        sup->width() + (m_finestra->parentWidget()->width() - s->viewport()->width()) > m_area.width())
                        v = QRect(-1000000, v.top(), 2000000, v.height());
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
        // Nothing lies on the lines a frame draws, nor on its caption.
        const auto sulBordo = [](const QWidget* c, const QRect& linea) { return c->geometry().intersects(linea); };
        const std::vector<QRect> bordiPadre = bordiRiquadro(padre);
        for (QWidget* c : controlli)
            for (const QRect& linea : bordiPadre)
                if (sulBordo(c, linea)) {
                    difetto(c, QStringLiteral("sul bordo di %1 (%2,%3 %4x%5 sulla linea %6,%7 %8x%9)")
                                   .arg(nomeDi(padre)).arg(c->x()).arg(c->y()).arg(c->width()).arg(c->height())
                                   .arg(linea.x()).arg(linea.y()).arg(linea.width()).arg(linea.height()));
                    break;
                }
        for (QWidget* r : controlli) {
            const std::vector<QRect> linee = bordiRiquadro(r);
            if (linee.empty()) continue;
            for (QWidget* c : controlli) {
                if (c == r || !r->geometry().contains(c->geometry())) continue;
                for (const QRect& linea : linee)
                    if (sulBordo(c, linea.translated(r->pos()))) {
                        const QRect l = linea.translated(r->pos());
                        difetto(c, QStringLiteral("sul bordo di %1 (%2,%3 %4x%5 sulla linea %6,%7 %8x%9)")
                                       .arg(nomeDi(r)).arg(c->x()).arg(c->y()).arg(c->width()).arg(c->height())
                                       .arg(l.x()).arg(l.y()).arg(l.width()).arg(l.height()));
                        break;
                    }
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
        // A caption whose text runs up to the field after it on its line.
        for (QWidget* a : controlli) {
            const QRect fa = testoEtichetta(a);
            if (fa.isNull()) continue;
            for (QWidget* b : controlli) {
                if (b == a || qobject_cast<QLabel*>(b) || riquadro(b)) continue;
                const QRect g = b->geometry();
                const bool stessaRiga = fa.top() < g.bottom() && g.top() < fa.bottom();
                if (stessaRiga && g.left() > fa.left() && g.left() - fa.right() < 4)
                    difetto(a, QStringLiteral("didascalia attaccata a %1").arg(nomeDi(b)));
            }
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
                l && l->isVisibleTo(lb)) {
                if (l->text() == l->objectName())
                    difetto(c, QStringLiteral("didascalia segnaposto \"%1\"").arg(l->text()));
                // Where the caption's text is drawn, against the box's border.
                const QRect cr = l->contentsRect();
                const QRect testo = QFontMetrics(l->font())
                                        .boundingRect(cr, int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0),
                                                      l->text())
                                        .translated(l->pos()) & cr.translated(l->pos());
                if (!l->text().isEmpty())
                    for (const QRect& linea : bordiRiquadro(lb))
                        if (testo.intersects(linea)) {
                            difetto(c, QStringLiteral("didascalia \"%1\" sul bordo").arg(l->text()));
                            break;
                        }
            }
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
            if (b->text().isEmpty() && b->icon().isNull() &&
                (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && !etichettaAccanto(b))
                difetto(c, QStringLiteral("senza didascalia"));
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

    // A caption-less box may have its caption as a label just beside it.
    static bool etichettaAccanto(const QWidget* b) {
        const QWidget* padre = b->parentWidget();
        if (!padre) return false;
        const QRect r = b->geometry();
        for (const QObject* o : padre->children()) {
            auto* l = qobject_cast<const QLabel*>(o);
            if (!l || !l->isVisibleTo(padre) || l->text().isEmpty()) continue;
            const QRect g = l->geometry();
            const bool stessaRiga = g.top() < r.bottom() && r.top() < g.bottom();
            const int distanza = g.left() >= r.right() ? g.left() - r.right() : r.left() - g.right();
            if (stessaRiga && distanza >= 0 && distanza < 12) return true;
        }
        return false;
    }

    // Tabs whose caption does not fit: the tab is narrower than it asks, or cut by the bar.
    void esaminaSchede() {
        for (QTabBar* t : m_finestra->findChildren<QTabBar*>()) {
            if (!t->isVisibleTo(m_finestra)) continue;
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i)) continue;
                const QRect r = t->tabRect(i);
                const QString testo = senzaAcceleratori(t->tabText(i));
                if (!QRect(QPoint(0, 0), t->size()).contains(r))
                    difetto(t, QStringLiteral("linguetta \"%1\" tagliata dalla barra").arg(testo));
                else if (t->elideMode() != Qt::ElideNone &&
                         QFontMetrics(t->font()).horizontalAdvance(testo) +
                                 t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t) >
                             r.width())
                    difetto(t, QStringLiteral("linguetta \"%1\" più larga della scheda (%2)").arg(testo).arg(r.width()));
            }
        }
    }

    // Grid headings wider than their columns (the grid's own font and margins).
    void esaminaIntestazioni() {
        for (QHeaderView* h : m_finestra->findChildren<QHeaderView*>()) {
            if (h->orientation() != Qt::Horizontal || !h->isVisibleTo(m_finestra) || !h->model()) continue;
            auto* vista = qobject_cast<QAbstractItemView*>(h->parentWidget());
            if (!vista || !vista->isVisibleTo(m_finestra)) continue;
            const int margine = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int s = 0; s < h->count(); ++s) {
                if (h->isSectionHidden(s) || h->sectionSize(s) <= 0) continue;
                const QString testo = h->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
                if (testo.isEmpty()) continue;
                QFont f = h->font();
                if (const QVariant vf = h->model()->headerData(s, Qt::Horizontal, Qt::FontRole); vf.canConvert<QFont>())
                    f = vf.value<QFont>();
                const QFontMetrics fm(f);
                int larghezza = 0;
                for (const QString& riga : testo.split(QLatin1Char('\n'))) larghezza = std::max(larghezza, fm.horizontalAdvance(riga));
                if (larghezza + 2 * margine > h->sectionSize(s) + 1)
                    difetto(vista, QStringLiteral("intestazione \"%1\" più larga della colonna (%2 > %3)")
                                       .arg(testo).arg(larghezza + 2 * margine).arg(h->sectionSize(s)));
            }
            if (auto* tabella = qobject_cast<QTableView*>(vista)) esaminaCelle(tabella);
        }
    }

    // The cells in view whose text the grid cuts to end in "…".
    void esaminaCelle(QTableView* t) {
        const QAbstractItemModel* m = t->model();
        const int margine = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        const int prima = std::max(0, t->rowAt(0));
        int ultima = t->rowAt(t->viewport()->height() - 1);
        if (ultima < 0) ultima = m->rowCount() - 1;
        for (int r = prima; r <= ultima && r < m->rowCount(); ++r) {
            if (t->isRowHidden(r)) continue;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (t->isColumnHidden(c) || t->columnWidth(c) <= 0) continue;
                const QModelIndex i = m->index(r, c);
                const QString testo = i.data(Qt::DisplayRole).toString();
                if (testo.isEmpty() || testo.contains(QLatin1Char('\n')) || i.data(Qt::CheckStateRole).isValid() ||
                    !i.data(Qt::DecorationRole).isNull())
                    continue;
                QFont f = t->font();
                if (const QVariant vf = i.data(Qt::FontRole); vf.canConvert<QFont>()) f = vf.value<QFont>();
                const int larghezza = QFontMetrics(f).horizontalAdvance(testo) + 2 * margine;
                if (larghezza > t->columnWidth(c) + 1) {
                    difetto(t, QStringLiteral("cella \"%1\" tagliata con \"…\" (%2 > %3)")
                                   .arg(testo).arg(larghezza).arg(t->columnWidth(c)));
                    return;
                }
            }
        }
    }

    // The status bar's texts as drawn: one cut to end in "…" does not show whole.
    void esaminaBarraDiStato() {
        for (StatusBar* b : m_finestra->findChildren<StatusBar*>()) {
            if (!b->isVisibleTo(m_finestra)) continue;
            for (QLabel* l : b->findChildren<QLabel*>()) {
                if (!l->isVisibleTo(b) || l->text().isEmpty()) continue;
                const int larghezza = QFontMetrics(l->font()).horizontalAdvance(l->text());
                if (l->text().endsWith(QChar(0x2026)) || larghezza > l->contentsRect().width())
                    difetto(b, QStringLiteral("testo \"%1\" troncato con \"…\" (%2 > %3)")
                                   .arg(l->text()).arg(larghezza).arg(l->contentsRect().width()));
            }
        }
    }

    QWidget* m_finestra;
    QSize m_area;
    bool m_predefinita;
    std::vector<DifettoFinestra> m_difetti;
};

} // namespace immagini

// The defects of a window as it shows now. `area`: the main window's free area
// for a child window (a window that reaches its bottom may scroll), invalid for a
// dialog; a surface that scrolls where that area could hold it whole is a defect.
// `predefinita`: the window shows at its default size on the screen it is made
// for, where a scroll bar is a defect unless the window is made to scroll.
inline std::vector<DifettoFinestra> DifettiFinestra(QWidget* finestra, QSize area = QSize(), bool predefinita = false) {
    return immagini::Esame(finestra, area, predefinita).esegui();
}

} // namespace ravo::test
