/*
 * Paints seven 16 by 16 pixel icons from a table of colours and shapes and returns them in the
 * table's order, which is what gives each picture its index.
 */
#include "ImmaginiAlbero.h"
#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace ravo::client {

QList<QIcon> ImmaginiAlbero() {
    struct Figura { QColor colore; bool aperta; bool foglio; };
    const Figura figure[] = {
        {QColor(70, 130, 180), false, false}, {QColor(120, 120, 120), false, true},
        {QColor(218, 165, 32), false, false}, {QColor(218, 165, 32), true, false},
        {QColor(70, 130, 180), true, false},  {QColor(34, 139, 34), false, false},
        {QColor(200, 60, 60), false, true},
    };
    QList<QIcon> l;
    for (const Figura& f : figure) {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(f.colore.darker(150));
        g.setBrush(f.colore);
        if (f.foglio) {
            g.drawRect(3, 1, 10, 13);
            g.setPen(Qt::white);
            // Three lines of writing, at y 4, 7 and 10; the next step, 13, ends the loop inside
            // the sheet's edge.
            for (int y = 4; y < 13; y += 3) g.drawLine(5, y, 11, y);
        } else {
            g.drawRect(1, 4, 14, 10);
            g.drawRect(1, 2, 6, 3);
            // Read only for folders: a sheet has taken the other branch, so its aperta has no
            // effect.
            if (f.aperta) {
                g.setBrush(f.colore.lighter(140));
                g.drawRect(3, 7, 12, 7);
            }
        }
        l << QIcon(p);
    }
    return l;
}

} // namespace ravo::client
