#include "clsViewPicture.h"
#include "db/sqlite/SqliteFile.h"
#include "ui/UserInterface.h"
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ravo {

QString VersioneProgramma() {
    constexpr int major = 7, minor = 0, revision = 0;
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor, 2, 10, QLatin1Char('0')).arg(revision, 4, 10,
                                                                                       QLatin1Char('0'));
}

frmViewLogo::frmViewLogo(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmViewLogo"));
    setWindowTitle(QStringLiteral("Ravo"));
    setModal(true);
    setWindowOpacity(190.0 / 255.0);
    resize(480, 320);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setScaledContents(true);
    imgLogo->hide();
    lblVersione = new QLabel(QStringLiteral("Release"), this);
    lblVersione->setObjectName(QStringLiteral("lblVersione"));
    lblVersione->setAlignment(Qt::AlignRight);
    auto* copyright = new QLabel(QStringLiteral("Ravo 7 - Tutti i diritti riservati"), this);
    copyright->setObjectName(QStringLiteral("lblDiritti"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(5, 5, 5, 5);
    v->addWidget(imgLogo, 1);
    v->addWidget(lblVersione);
    v->addWidget(copyright);
    // Centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void frmViewLogo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_attivato) {
        m_attivato = true;
        QTimer::singleShot(0, this, &frmViewLogo::Form_Activate);
    }
}

void frmViewLogo::Form_Activate() {
    lblVersione->setText(QStringLiteral("Versione ") + VersioneProgramma());
    if (QFileInfo::exists(m_immagine)) {
        // Read through the one reader: the path may name a file the program holds.
        QByteArray dati;
        QPixmap immagine;
        if (db::LeggiFile(m_immagine, dati)) immagine.loadFromData(dati);
        imgLogo->setPixmap(immagine);
        imgLogo->show();
        // The dialog's own message loop keeps the window painted and responsive
        // until the time is up (a steady clock: midnight changes nothing).
        QTimer::singleShot(std::max(0, int(m_durata)) * 1000, Qt::PreciseTimer, this, &QDialog::accept);
        return;
    }
    Beep();
    MsgBox(QStringLiteral("Impossibile trovare l'immagine"), vbExclamation, windowTitle().toUpper());
    accept();
}

qint16 clsViewPicture::ViewLogo(const QString& Immagine, qint16 Durata) {
    frmViewLogo f;
    f.setImmagine(Immagine);
    f.setDurata(Durata);
    // Modal, with a loop of our own: the window may close itself while it is being
    // shown (no image), before a dialog's own loop would be running.
    f.setWindowModality(Qt::ApplicationModal);
    bool chiuso = false;
    QEventLoop attesa;
    QObject::connect(&f, &QDialog::finished, &attesa, [&] {
        chiuso = true;
        attesa.quit();
    });
    f.show();
    if (!chiuso) attesa.exec();
    return 0;
}

} // namespace ravo
