/*
 * Shows a dialog with the program version, the database product of the open company and a slogan
 * that scrolls like a ticker. The constructor reads these values once, so an open dialog does not
 * follow a later change of company. It then measures the finished labels to fix the width of the
 * scrolling line, which is why the measuring comes after the texts are set. From there a timer
 * rotates the slogan through Label1, and showEvent places the window.
 */
#include "frmAbout.h"
#include "clsViewPicture.h"
#include "common/modRavoClient.h"
#include "db/Connection.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace ravo {

namespace mrc = client::modRavoClient;

// The blanks are part of the scroll: with them the text is 110 characters long, so the slogan
// leaves the label before it comes round again. The width measured in the constructor uses the
// trimmed text, without them.
QString frmAbout::Slogan() {
    return QStringLiteral("Ravo 7: La scelta giusta per la tua azienda!") + QString(66, QLatin1Char(' '));
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Ravo 7"));
    auto* v = new QVBoxLayout(this);
    // Labels go into the layout in the order of the calls, so moving a call moves the line on
    // screen.
    auto mk = [this, v](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        v->addWidget(l);
        return l;
    };
    daAnimazione = mk("daAnimazione", QString());
    daAnimazione->setAlignment(Qt::AlignCenter);
    Label1 = mk("Label1", QStringLiteral("Ravo 7: il software di ultima generazione per la tua azienda"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    Label1->setFont(mono);
    Label9 = mk("Label9", QStringLiteral("Executable revision: "));
    Label4 = mk("Label4", QStringLiteral("Versione ADO in uso:"));
    Label7 = mk("Label7", QStringLiteral("DBMS Name: "));
    mk("Label2", QStringLiteral("Ravo - programma di contabilità generale. Tutti i diritti riservati."));
    auto* cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    v->addWidget(cmdOk, 0, Qt::AlignRight);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Load.
    Label9->setText(Label9->text() + QStringLiteral(" ") + VersioneProgramma());
    // With no company open, Label4 and Label7 keep only their captions.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    if (cn && cn->IsOpen()) {
        const bool pg = cn->kind() == db::Kind::PostgreSQL;
        // Stays empty when the query fails: the product name is then shown without a version, and
        // the window still opens.
        QString versione;
        try {
            versione = cn->Scalar(pg ? QStringLiteral("select current_setting('server_version')")
                                     : QStringLiteral("select sqlite_version()"))
                           .toString();
        } catch (const std::exception&) {
        }
        Label4->setText(Label4->text() + QStringLiteral("Ravo data access ") + VersioneProgramma());
        Label7->setText(Label7->text() + (pg ? QStringLiteral("PostgreSQL ") : QStringLiteral("SQLite ")) + versione);
    }
    const QString gif = mrc::PathApplicazione() + QStringLiteral("/animazioneingranaggi.gif");
    if (QFileInfo::exists(gif)) {
        // The dialog owns the movie. When the file is missing or not valid, daAnimazione stays an
        // empty label.
        auto* movie = new QMovie(gif, QByteArray(), this);
        if (movie->isValid()) {
            daAnimazione->setMovie(movie);
            movie->start();
        }
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::Timer1_Timer);
    Timer1->start();
    // The scrolling line shows through a window as wide as the other lines (at least
    // the slogan's own text): the dialog is sized once for its contents and the
    // longer scrolling text never widens it.
    int larghezza = Label1->fontMetrics().horizontalAdvance(Slogan().trimmed());
    for (QLabel* l : findChildren<QLabel*>())
        if (l != Label1 && l != daAnimazione) larghezza = std::max(larghezza, l->sizeHint().width());
    Label1->setFixedWidth(larghezza);
    // The slogan scrolls through the label: it shows cut on purpose.
    Label1->setProperty("testoScorrevole", true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The dialog now follows its layout's size hint and cannot be resized by hand.
    v->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void frmAbout::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the window that opened it, or on the screen.
    const QWidget* padre = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (padre && padre->isVisible()) area = padre->frameGeometry();
    else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
    // Worked example: a centre of (500, 400) and a frame of 300 by 200 put the top left corner at
    // (350, 300). The frame's size counts, title bar included, so this runs after the base class
    // has handled the show.
    if (area.isValid()) {
        const QRect cornice = frameGeometry();
        move(area.center() - QPoint(cornice.width() / 2, cornice.height() / 2) + (pos() - cornice.topLeft()));
    }
}

// Rotates the text left by m_posizione characters. At 1 the label gets the last 109 characters
// followed by the first one; at 110 the right part is empty and the whole slogan stands in its
// starting place. The next value, 111, goes back to 1, so one round takes 110 ticks, or 33
// seconds.
void frmAbout::Timer1_Timer() {
    const QString s = Slogan();
    const int n = int(s.size());
    Label1->setText(s.right(n - m_posizione) + s.left(m_posizione));
    if (++m_posizione > n) m_posizione = 1;
}

} // namespace ravo
