/*
 * Turns a choice in the pop-up into a call. The two commands that need a number read it from the
 * host's box when they run, not before, and both go through numeroPresente first. The dialling one
 * joins PrefissoCentralino and the box's text into one string, which Componi plays character by
 * character through SuonaTono and Attendi. These two are static and shared by all the buttons, and
 * both block, so the command returns only after the last tone.
 */
#include "CommandPhone.h"
#include "ComandoPulsante.h"
#include "IconaPulsante.h"
#include "common/clsIni.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "frmParametriPhone.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace ravo::client {

namespace {

// Plays a WAV file to its end before returning. Only the sound's own events run
// meanwhile: the user's keys and clicks wait, as they wait for a synchronous sound.
void suonaFino(const QString& file) {
    if (!QFileInfo::exists(file)) {
        QApplication::beep(); // the platform's own sound stands in for a missing tone
        return;
    }
    QSoundEffect effetto;
    QEventLoop attesa;
    // playingChanged may also report "not playing" before the tone has begun; the wait ends only
    // on a stop that follows a start.
    bool iniziato = false;
    QObject::connect(&effetto, &QSoundEffect::playingChanged, &attesa, [&] {
        if (effetto.isPlaying()) iniziato = true;
        else if (iniziato) attesa.quit();
    });
    // A file that cannot be played may never start, so an error ends the wait as well.
    QObject::connect(&effetto, &QSoundEffect::statusChanged, &attesa, [&] {
        if (effetto.status() == QSoundEffect::Error) attesa.quit();
    });
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &attesa, &QEventLoop::quit);
    // The five seconds include loading. A longer tone is cut off, since effetto is destroyed on
    // return.
    limite.start(5000); // no sound device: give up rather than hang
    effetto.setSource(QUrl::fromLocalFile(file));
    effetto.play();
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
}

// A desk telephone with its keys.
QIcon iconaTelefono() {
    return IconaPulsante([](QPainter& g) {
        g.setBrush(QColor(0x2E, 0x6E, 0xB5));
        g.drawRoundedRect(QRectF(1, 3, 14, 4), 2, 2); // handset
        g.drawRoundedRect(QRectF(3, 7, 10, 8), 2, 2); // body
        g.setBrush(Qt::white);
        // Two rows of three keys: x is 4.5, 7.2, 9.9 and y is 9, 11.7, so the last key ends at
        // 11.5 and 13.3, still inside the body.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) g.drawRect(QRectF(4.5 + c * 2.7, 9 + r * 2.7, 1.6, 1.6));
    });
}

} // namespace

std::function<void(const QString&)> CommandPhone::SuonaTono = suonaFino;
// Sleeps without handling events. ms must not be negative: the cast to ulong would make it a huge
// wait.
std::function<void(int)> CommandPhone::Attendi = [](int ms) { QThread::msleep(ulong(ms)); };

CommandPhone::CommandPhone(QWidget* parent) : QWidget(parent) {
    cmdTelefono = new QToolButton(this);
    cmdTelefono->setObjectName(QStringLiteral("cmdTelefono"));
    cmdTelefono->setIcon(iconaTelefono());
    cmdTelefono->setToolTip(QStringLiteral("Chiama con Skype o con combinatore telefonico"));
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuSkype = mnuPopup->addAction(QStringLiteral("Chiama con Skype"));
    mnuSkype->setObjectName(QStringLiteral("mnuSkype"));
    mnuCombinatore = mnuPopup->addAction(QStringLiteral("Altoparlanti come combinatore telefonico"));
    mnuCombinatore->setObjectName(QStringLiteral("mnuCombinatore"));
    mnuSep = mnuPopup->addSeparator();
    mnuSep->setObjectName(QStringLiteral("mnuSep"));
    mnuParametriPhone = mnuPopup->addAction(QStringLiteral("Parametri combinatore telefonico"));
    mnuParametriPhone->setObjectName(QStringLiteral("mnuParametriPhone"));
    // popup() returns at once, and the chosen entry arrives later through triggered. The menu
    // opens at the button's lower left corner.
    connect(cmdTelefono, &QToolButton::clicked, this,
            [this] { mnuPopup->popup(cmdTelefono->mapToGlobal(QPoint(0, cmdTelefono->height()))); });
    connect(mnuSkype, &QAction::triggered, this, &CommandPhone::mnuSkype_Click);
    connect(mnuCombinatore, &QAction::triggered, this, &CommandPhone::mnuCombinatore_Click);
    connect(mnuParametriPhone, &QAction::triggered, this, &CommandPhone::mnuParametriPhone_Click);
    resize(22, 22);
}

void CommandPhone::SetEnabled(bool v) {
    setEnabled(v);
    cmdTelefono->setEnabled(v);
}

// Kept as a dynamic property of the inner button; "" until one is set.
QString CommandPhone::Tag() const { return cmdTelefono->property("Tag").toString(); }
void CommandPhone::SetTag(const QString& v) { cmdTelefono->setProperty("Tag", v); }

// "+39 02 1" becomes "skype:+39%2002%201?call". The result is already encoded, which is why
// mnuSkype_Click parses it with fromEncoded.
QString CommandPhone::IndirizzoChiamata(const QString& numero) {
    return QStringLiteral("skype:") + QString::fromLatin1(QUrl::toPercentEncoding(numero, "+")) + QStringLiteral("?call");
}

QString CommandPhone::PrefissoCentralino() {
    clsIni ini;
    ini.setFileName(modRavoClient::PathApplicazione() + QStringLiteral("/Phone.ini"));
    ini.setApplicationKey(QStringLiteral("ParametriGenerali"));
    return ini.GetValueAllowStringEmpty(QStringLiteral("PrefissoCentralino"), QString()).trimmed();
}

// "0,12" plays 0.wav, waits a second, then plays 1.wav and 2.wav. Only the ASCII digits count, as
// each one names a file in the program folder.
void CommandPhone::Componi(const QString& stringa) {
    const QString cartella = modRavoClient::PathApplicazione();
    for (const QChar c : stringa) {
        if (c >= u'0' && c <= u'9') SuonaTono(cartella + QLatin1Char('/') + c + QStringLiteral(".wav"));
        else if (c == u',') Attendi(1000);
    }
}

void CommandPhone::esegui(const QString& titolo, const std::function<void()>& comando) {
    EseguiComandoPulsante(titolo, comando);
}

// Callers must have checked m_box. Blanks alone pass as a number. The focus moves after the
// message is closed.
bool CommandPhone::numeroPresente(const QString& messaggio, const QString& titolo) {
    if (!m_box->text().isEmpty()) return true;
    MsgBox(messaggio, vbExclamation, titolo);
    m_box->setFocus();
    return false;
}

void CommandPhone::mnuSkype_Click() {
    // The QPointer is also null once the bound box has been destroyed.
    if (!m_box) return; // never bound by its window
    esegui(QStringLiteral("Metodo mnuSkype"), [this] {
        if (!numeroPresente(QStringLiteral("Indicare il numero di telefono da chiamare con Skype."),
                            QStringLiteral("Metodo mnuSkype")))
            return;
        // Not reported when no calling application takes it.
        modComuniRavo::ApriIndirizzo(m_box->window(),
                                     QUrl::fromEncoded(IndirizzoChiamata(m_box->text()).toLatin1(), QUrl::StrictMode));
    });
}

void CommandPhone::mnuCombinatore_Click() {
    if (!m_box) return;
    esegui(QStringLiteral("Metodo mnuCombinatore"), [this] {
        if (!numeroPresente(QStringLiteral("Indicare il numero di telefono da chiamare con il combinatore telefonico."),
                            QStringLiteral("Metodo mnuCombinatore")))
            return;
        // With the prefix "0," and the number "02 1" the string is "0,02 1": 0, a pause, then 0,
        // 2, 1.
        Componi(PrefissoCentralino() + m_box->text());
    });
}

// Needs no number, so it works with no box bound.
void CommandPhone::mnuParametriPhone_Click() {
    esegui(QStringLiteral("Metodo mnuParametriPhone"), [this] {
        ui().SetHourglass(true);
        ui().SetHourglass(false);
        frmParametriPhone f(window());
        f.exec();
    });
}

void CommandPhone::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    cmdTelefono->setGeometry(0, 0, width(), height());
}

} // namespace ravo::client
