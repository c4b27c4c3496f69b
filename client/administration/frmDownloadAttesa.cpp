/*
 * Animates a small picture while two files are transferred one after the other, then closes as
 * Accepted or Rejected. The owner fills the four name fields after construction and before exec,
 * and reads RisultatoDownload afterwards. One timer drives the whole sequence: its ticks advance
 * the picture and one of them queues StartDownload, which stops the timer and ends the dialog.
 */
#include "frmDownloadAttesa.h"
#include "common/modComuniRavo.h"
#include "fields/modFormattazioneCampi.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace ravo::client {

namespace mcr = modComuniRavo;

int frmDownloadAttesa::TimeoutTrasferimento = 60;
// 512 MiB, or 536,870,912 bytes; the cast keeps the multiplication in 64 bits, which matters if
// the figure is raised.
qint64 frmDownloadAttesa::DimensioneMassima = qint64(512) * 1024 * 1024;

namespace {

// A downward arrow over a tray with three dots; the lit dot moves with the frame.
QPixmap disegnaFotogramma(int n) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x1F, 0x4E, 0x9A));
    g.drawRect(QRectF(13, 2, 6, 11));
    QPainterPath punta;
    punta.moveTo(7, 12);
    punta.lineTo(25, 12);
    punta.lineTo(16, 21);
    punta.closeSubpath();
    g.drawPath(punta);
    g.setBrush(QColor(0x60, 0x60, 0x60));
    g.drawRect(QRectF(4, 24, 24, 3));
    // The dots start at x = 7, 14 and 21. With n = 1 the middle one is green and the others grey.
    for (int i = 0; i < 3; ++i) {
        g.setBrush(i == n ? QColor(0x2E, 0xA0, 0x43) : QColor(0xC8, 0xC8, 0xC8));
        g.drawEllipse(QRectF(7 + i * 7, 28, 4, 4));
    }
    return p;
}

} // namespace

frmDownloadAttesa::frmDownloadAttesa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDownloadAttesa"));
    setWindowTitle(QStringLiteral("Download aggiornamenti"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(16, 14, 24, 14);
    riga->setSpacing(14);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    riga->addWidget(Image1);
    for (int i = 0; i < 3; ++i) {
        // These labels are never shown: they only hold the three pictures that Image1 displays in
        // turn.
        Fotogramma[i] = new QLabel(this);
        Fotogramma[i]->setObjectName(QStringLiteral("Fotogramma(%1)").arg(i));
        Fotogramma[i]->setPixmap(disegnaFotogramma(i));
        Fotogramma[i]->hide();
    }
    Image1->setPixmap(Fotogramma[0]->pixmap());
    lblAttesa = new QLabel(QStringLiteral("Download aggiornamenti in corso ..."), this);
    lblAttesa->setObjectName(QStringLiteral("lblAttesa"));
    riga->addWidget(lblAttesa);
    riga->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ten ticks of 100 ms give the window about a second on screen before the transfers begin.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmDownloadAttesa::Timer1_Timer);
    Timer1->start();
    adjustSize();
    modFormattazioneCampi::CentraForm(this);
}

frmDownloadAttesa::~frmDownloadAttesa() = default;

void frmDownloadAttesa::Timer1_Timer() {
    ++m_fotogramma;
    ++m_tick;
    // The counter is raised first, so it runs 1, 2, 3 and the pictures 0, 1, 2 before it returns
    // to 0. m_tick is not reset, so its comparison with 10 matches once and the download is queued
    // once.
    Image1->setPixmap(Fotogramma[m_fotogramma - 1]->pixmap());
    if (m_fotogramma == 3) m_fotogramma = 0;
    Image1->repaint();
    // Outside this slot, or the timer would not fire again until the download ends.
    if (m_tick == 10) QMetaObject::invokeMethod(this, &frmDownloadAttesa::StartDownload, Qt::QueuedConnection);
}

void frmDownloadAttesa::StartDownload() {
    // Both parts or nothing: a signature alone or a file alone cannot be checked.
    RisultatoDownload =
        mcr::ScaricaFileDaUrl(NomeFileUrl, NomeFilePc, TimeoutTrasferimento, DimensioneMassima) &&
        mcr::ScaricaFileDaUrl(NomeFirmaUrl, NomeFirmaPc, TimeoutTrasferimento, DimensioneMassimaFirma);
    // Set before the dialog ends, so that reject lets a closing request through from here on.
    m_finito = true;
    Timer1->stop();
    done(RisultatoDownload ? Accepted : Rejected);
}

void frmDownloadAttesa::reject() {
    // Esc and the close box wait for the download to end.
    if (m_finito) QDialog::reject();
}

} // namespace ravo::client
