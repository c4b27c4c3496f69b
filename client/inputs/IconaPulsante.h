// The 16 x 16 pictures of the registry windows' small buttons, drawn by our code.
#pragma once
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace ravo::client {

// A transparent 16 x 16 picture drawn antialiased, without outlines, by `disegno`.
template <typename Disegno>
QIcon IconaPulsante(Disegno disegno) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    disegno(g);
    g.end();
    return QIcon(p);
}

} // namespace ravo::client
