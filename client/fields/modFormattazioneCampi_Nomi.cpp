// modFormattazioneCampi: a field named by the caption beside it, for the messages
// that would otherwise leave the user to guess which field they mean.
#include "modFormattazioneCampi.h"
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QRegularExpression>
#include <limits>

namespace ravo::client::modFormattazioneCampi {

namespace {

QRect nellaFinestra(const QWidget* w, const QWidget* finestra) {
    return QRect(w->mapTo(finestra, QPoint(0, 0)), w->size());
}

QString pulito(QString t) {
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

} // namespace

QString NomeCampo(QWidget* campo) {
    if (!campo) return {};
    QWidget* finestra = campo->window();
    const QRect r = nellaFinestra(campo, finestra);
    const QLabel* aSinistra = nullptr;
    const QLabel* sopra = nullptr;
    const QLabel* colonna = nullptr;
    int distanzaSinistra = std::numeric_limits<int>::max(), distanzaSopra = distanzaSinistra,
        distanzaColonna = distanzaSinistra;
    for (const QLabel* l : finestra->findChildren<QLabel*>()) {
        if (campo->isAncestorOf(l) || !l->isVisibleTo(finestra) || pulito(l->text()).isEmpty()) continue;
        const QRect e = nellaFinestra(l, finestra);
        const int centro = e.center().y();
        if (centro >= r.top() && centro <= r.bottom() && e.right() <= r.left() + 4) {
            const int d = r.left() - e.right();
            if (d < distanzaSinistra) distanzaSinistra = d, aSinistra = l;
        } else if (e.bottom() <= r.top() + 2 && r.top() - e.bottom() <= r.height() + 8 && e.left() < r.right() &&
                   e.right() > r.left()) {
            const int d = r.top() - e.bottom();
            if (d < distanzaSopra) distanzaSopra = d, sopra = l;
        } else if (l->parentWidget() == campo->parentWidget() && e.bottom() <= r.top() + 2 && e.left() < r.right() &&
                   e.right() > r.left()) {
            // The heading of a column of fields.
            const int d = r.top() - e.bottom();
            if (d < distanzaColonna) distanzaColonna = d, colonna = l;
        }
    }
    // A caption right on top of the field is its own; one on its row may be a
    // separator between fields ("/").
    if (sopra && distanzaSopra <= 6) return pulito(sopra->text());
    if (aSinistra) return pulito(aSinistra->text());
    if (sopra) return pulito(sopra->text());
    if (colonna) return pulito(colonna->text());
    // A field alone in its frame goes by the frame's title.
    for (QWidget* p = campo->parentWidget(); p && p != finestra; p = p->parentWidget()) {
        const auto* g = qobject_cast<QGroupBox*>(p);
        const QString titolo = pulito(g ? g->title() : p->property("Caption").toString());
        if (!titolo.isEmpty()) return titolo;
    }
    return {};
}

QString CampoObbligatorio(QWidget* campo) {
    const QString nome = NomeCampo(campo);
    return nome.isEmpty() ? QStringLiteral("Campo obbligatorio.")
                          : QStringLiteral("Campo obbligatorio.") + QLatin1Char('\n') + nome;
}

QString MessaggioCampo(const QString& messaggio, QWidget* campo) {
    return messaggio == QLatin1String("Campo obbligatorio.") ? CampoObbligatorio(campo) : messaggio;
}

} // namespace ravo::client::modFormattazioneCampi
