#include "CommandMappe.h"
#include "IconaPulsante.h"
#include "common/modComuniRavo.h"
#include "controls/modRavoClientFinestre.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QToolButton>
#include <QUrl>

namespace ravo::client {

namespace {

QString testo(const QPointer<QLineEdit>& box) { return box ? box->text() : QString(); }

// A value in map-query form, percent-encoded but for the "+" and "," of the form,
// so that "&", "#" or "?" in a street add no parameter of their own.
QString valore(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v, "+,")); }

QString inizio() { return CommandMappe::IndirizzoServizio() + QStringLiteral("maps?hl=it&f=q"); }

void apri(QWidget* owner, const QString& indirizzo) {
    if (indirizzo.isEmpty()) return;
    // Any failure of the browser is silent.
    modComuniRavo::ApriIndirizzo(owner, QUrl::fromEncoded(indirizzo.toLatin1(), QUrl::StrictMode));
}

// A map pin.
QIcon iconaMappa() {
    return IconaPulsante([](QPainter& g) {
        g.setBrush(QColor(0xC0, 0x30, 0x30));
        g.drawEllipse(QRectF(3.5, 1, 9, 9));
        g.drawPolygon(QPolygonF({QPointF(4.5, 7.5), QPointF(11.5, 7.5), QPointF(8, 15)}));
        g.setBrush(Qt::white);
        g.drawEllipse(QRectF(6, 3.5, 4, 4));
    });
}

} // namespace

CommandMappe::CommandMappe(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mapStandard"));
    cmdLocalizza = new QToolButton(this);
    cmdLocalizza->setObjectName(QStringLiteral("cmdLocalizza"));
    cmdLocalizza->setIcon(iconaMappa());
    cmdLocalizza->setAutoRaise(false);
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuMappa = mnuPopup->addAction(QStringLiteral("Mostra sulla mappa"));
    mnuMappa->setObjectName(QStringLiteral("mnuMappa"));
    mnuPercorso = mnuPopup->addAction(QStringLiteral("Mostra percorso"));
    mnuPercorso->setObjectName(QStringLiteral("mnuPercorso"));
    connect(cmdLocalizza, &QToolButton::clicked, this, &CommandMappe::cmdLocalizza_Click);
    connect(mnuMappa, &QAction::triggered, this, &CommandMappe::mnuMappa_Click);
    connect(mnuPercorso, &QAction::triggered, this, &CommandMappe::mnuPercorso_Click);
    resize(22, 22);
}

void CommandMappe::SetControlliDestinazioneFrom(QLineEdit* controlloIndirizzo, QLineEdit* controlloCAP,
                                                QLineEdit* controlloLocalita, QLineEdit* controlloProvincia,
                                                QLineEdit* controlloDescrizioneNazione) {
    m_indirizzo = controlloIndirizzo;
    m_cap = controlloCAP;
    m_localita = controlloLocalita;
    m_provincia = controlloProvincia;
    m_nazione = controlloDescrizioneNazione;
}

void CommandMappe::SetEnabled(bool v) {
    setEnabled(v);
    cmdLocalizza->setEnabled(v);
}

QString CommandMappe::Tag() const { return cmdLocalizza->property("Tag").toString(); }
void CommandMappe::SetTag(const QString& v) { cmdLocalizza->setProperty("Tag", v); }

QString CommandMappe::IndirizzoServizio() {
    const QString predefinito = QStringLiteral("https://www.google.com/");
    QString s = QSettings(QStringLiteral("Ravo"), QStringLiteral("Ravo"))
                    .value(QStringLiteral("Parametri Mappe/IndirizzoServizio"))
                    .toString()
                    .trimmed();
    const QUrl u(s, QUrl::StrictMode);
    // Only a web address: a setting that names anything else is not used.
    if (s.isEmpty() || !u.isValid() || u.host().isEmpty() ||
        (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return predefinito;
    if (!s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
    return s;
}

QString CommandMappe::destinazione() const {
    return modRavoClient::ComponiIndirizzo(testo(m_indirizzo), testo(m_cap), testo(m_localita), testo(m_provincia),
                                           testo(m_nazione));
}

QString CommandMappe::IndirizzoMappa() const { return inizio() + QStringLiteral("&q=") + valore(destinazione()); }

QString CommandMappe::GetStringGoogleMapPercorso() const {
    const QString da = m_indirizzoFrom;
    const QString a = destinazione();
    if (!da.isEmpty() && !a.isEmpty())
        return inizio() + QStringLiteral("&saddr=") + valore(da) + QStringLiteral("&daddr=") + valore(a);
    if (!a.isEmpty()) return inizio() + QStringLiteral("&q=") + valore(a);
    if (!da.isEmpty()) return inizio() + QStringLiteral("&q=") + valore(da);
    return {};
}

// The host binds the boxes before any click; unbound, there is nothing to show.
bool CommandMappe::vincolato() const { return m_indirizzo || m_cap || m_localita || m_provincia || m_nazione; }

void CommandMappe::mnuMappa_Click() {
    if (vincolato()) apri(window(), IndirizzoMappa());
}

void CommandMappe::mnuPercorso_Click() {
    if (vincolato()) apri(window(), GetStringGoogleMapPercorso());
}

void CommandMappe::cmdLocalizza_Click() {
    mnuPopup->popup(cmdLocalizza->mapToGlobal(QPoint(0, cmdLocalizza->height())));
}

void CommandMappe::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    cmdLocalizza->setGeometry(0, 0, width(), height());
}

} // namespace ravo::client
