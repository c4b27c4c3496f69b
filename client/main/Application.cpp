#include "Application.h"
#include "QtUserInterface.h"
#include "common/modRavoClient.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>

namespace ravo {

void SegnalaErroreNonGestito(const RuntimeError& e, const QString& titolo) {
    ui().SetHourglass(false);
    Beep();
    MsgBox(QStringLiteral("Errore non gestito. Codice: ") + QString::number(e.Number()) + QStringLiteral("\r") +
               e.Description(),
           vbCritical, titolo);
}

bool RavoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const RuntimeError& e) {
        SegnalaErroreNonGestito(e, QStringLiteral("Ravo 7"));
    } catch (const std::exception& e) {
        SegnalaErroreNonGestito(RuntimeError(0, QString::fromLocal8Bit(e.what())), QStringLiteral("Ravo 7"));
    }
    return false;
}

void initApplication(QApplication& app) {
    QApplication::setOrganizationName(QStringLiteral("Ravo"));
    QApplication::setApplicationName(QStringLiteral("Ravo"));
    // The system's formats are the Italian ones whatever the workstation says:
    // decimal ",", thousands ".", dates dd/MM/yyyy. The runtime never reads the
    // process locale; this only makes Qt's own widgets agree with it.
    QLocale it(QLocale::Italian, QLocale::Italy);
    QLocale::setDefault(it);
    static QtUserInterface qtUi;
    setUserInterface(&qtUi);
    (void)app;
}

QImage LogoIniziale() {
    QImage img(480, 270, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, QColor(0x1F, 0x3A, 0x68));
    g.setColorAt(1, QColor(0x5B, 0x8D, 0xC9));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 255, 255));
    QFont big(QStringLiteral("Liberation Sans"), 54, QFont::Bold);
    p.setFont(big);
    p.drawText(QRect(0, 40, img.width(), 110), Qt::AlignCenter, QStringLiteral("Ravo 7"));
    QFont small(QStringLiteral("Liberation Sans"), 14);
    p.setFont(small);
    p.drawText(QRect(0, 150, img.width(), 40), Qt::AlignCenter, QStringLiteral("Contabilità generale"));
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.drawLine(60, 200, img.width() - 60, 200);
    p.end();
    return img;
}

void InstallaRisorse() {
    const QString cartella = client::modRavoClient::PathApplicazione();
    QDir().mkpath(cartella + QStringLiteral("/Temp"));
    const QString logo = cartella + QStringLiteral("/LOGOINI.JPG");
    if (!QFileInfo::exists(logo)) {
        QSaveFile f(logo);
        if (f.open(QIODevice::WriteOnly) && LogoIniziale().save(&f, "JPG", 90)) f.commit();
    }
}

} // namespace ravo
