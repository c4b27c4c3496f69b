#include "mail/MonitorInvio.h"
#include "fields/modFormattazioneCampi.h"
#include "mail/modInternalMailer.h"
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace ravo::client {

MonitorInvio::MonitorInvio(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void MonitorInvio::PreparaTimer(QLabel* messaggio)
{
    tmrAttiva = new QTimer(this);
    tmrAttiva->setObjectName(QStringLiteral("tmrAttiva"));
    tmrChiudi = new QTimer(this);
    tmrChiudi->setObjectName(QStringLiteral("tmrChiudi"));
    tmrAttiva->setInterval(modInternalMailer::PassoTimer());
    tmrChiudi->setInterval(modInternalMailer::PassoTimer());
    connect(tmrAttiva, &QTimer::timeout, this, [this, messaggio] {
        --m_avvio;
        if (m_avvio > 0) {
            messaggio->setText(QStringLiteral("Inizializzazione in corso ..."));
            messaggio->repaint();
            return;
        }
        messaggio->setText(QStringLiteral("Invio in corso ..."));
        messaggio->repaint();
        tmrAttiva->stop();
        AvviaInvio();
    });
    connect(tmrChiudi, &QTimer::timeout, this, [this, messaggio] {
        --m_chiusura;
        if (m_chiusura > 0) {
            messaggio->setText(QStringLiteral("Disconnessione in corso ..."));
            messaggio->repaint();
            return;
        }
        messaggio->setText(QStringLiteral("Chiusura in corso ..."));
        messaggio->repaint();
        tmrChiudi->stop();
        PrimaDiChiudere();
        accept();
    });
}

void MonitorInvio::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    modFormattazioneCampi::CentraForm(this);
    if (!tmrAttiva->isActive() && m_avvio > 0)
        tmrAttiva->start();
}

// The window closes by its timer; the close box and Esc wait for the send to end.
void MonitorInvio::closeEvent(QCloseEvent* e)
{
    if (m_inInvio) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void MonitorInvio::reject()
{
    if (m_inInvio)
        return;
    tmrAttiva->stop();
    tmrChiudi->stop();
    QDialog::reject();
}

} // namespace ravo::client
