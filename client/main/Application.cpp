#include "Application.h"
#include "client/duedates/frmInserimentoDataDiversa.h"
#include "inputs/ToniTelefonici.h"
#include "print/ReportLayout.h"
#include "QtUserInterface.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "db/MemoriaRisultati.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPolygonF>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include "runtime/ScritturaFile.h"
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <filesystem>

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

namespace {
// After a minute without keys or clicks the heap gives back what freed results left
// in it: a large inquiry read once is not carried while the program waits.
class RestituzioneMemoriaInattivo : public QObject {
public:
    explicit RestituzioneMemoriaInattivo(QObject* parent) : QObject(parent) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(60 * 1000);
        QObject::connect(&m_timer, &QTimer::timeout, [] { db::RestituisciMemoriaRisultati(); });
        m_timer.start();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            m_timer.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QTimer m_timer;
};
} // namespace

void PreparaSegnali() { std::signal(SIGXFSZ, SIG_IGN); }

void initApplication(QApplication& app) {
    PreparaSegnali();
    db::TrattieniMemoriaRisultati();
    app.installEventFilter(new RestituzioneMemoriaInattivo(&app));
    QApplication::setOrganizationName(QStringLiteral("Ravo"));
    QApplication::setApplicationName(QStringLiteral("Ravo"));
    // The system's formats are the Italian ones whatever the workstation says:
    // decimal ",", thousands ".", dates dd/MM/yyyy. The runtime never reads the
    // process locale; this only makes Qt's own widgets agree with it.
    QLocale it(QLocale::Italian, QLocale::Italy);
    QLocale::setDefault(it);
    CaricaTraduzioneQt(app);
    // The windows' layouts are in twips for an 8-point dialog font: the program
    // uses one of those metrics, and the twips scale to it (modRavoClient).
    QApplication::setFont(client::modRavoClient::FontProgramma());
    static QtUserInterface qtUi;
    setUserInterface(&qtUi);
    static PromptDataDiversaQt promptDataDiversa;
    setDataDiversaPrompt(&promptDataDiversa);
    app.setWindowIcon(IconaProgramma());
    app.setDesktopFileName(QStringLiteral("ravo"));
}

QTranslator* CaricaTraduzioneQt(QApplication& app, const QString& cartella) {
    const QString dove = cartella.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : cartella;
    auto* t = new QTranslator(&app);
    if (!t->load(QStringLiteral("qtbase_it"), dove)) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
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

QImage IconaProgramma(int lato) {
    QImage img(lato, lato, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lato / 64.0, lato / 64.0);
    // The logo's blue, a ledger page with its ruled lines and a tick.
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(0x1F, 0x3A, 0x68));
    g.setColorAt(1, QColor(0x5B, 0x8D, 0xC9));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(14, 10, 36, 44), 3, 3);
    p.setPen(QPen(QColor(0x5B, 0x8D, 0xC9), 2.5));
    for (int y = 20; y <= 44; y += 8) p.drawLine(QPointF(19, y), QPointF(45, y));
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 2.5));
    p.drawLine(QPointF(31, 12), QPointF(31, 52));
    p.setPen(QPen(QColor(0x2E, 0x9E, 0x4F), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(34, 44), QPointF(41, 51), QPointF(56, 32)}));
    p.end();
    return img;
}

QIcon IconaProgramma() {
    QIcon icona;
    for (int lato : {16, 24, 32, 48, 64, 128, 256}) icona.addPixmap(QPixmap::fromImage(IconaProgramma(lato)));
    return icona;
}

namespace {

bool stessoContenuto(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20)) return false;
    }
    return true;
}

} // namespace

void InstallaRisorse(const QString& cartellaRisorse) {
    const QString cartella = client::modRavoClient::PathApplicazione();
    QDir().mkpath(cartella + QStringLiteral("/Temp"));
    const QString logo = cartella + QStringLiteral("/LOGOINI.JPG");
    if (!QFileInfo::exists(logo)) {
        ScritturaFile f(logo);
        if (f.open(QIODevice::WriteOnly) && LogoIniziale().save(&f, "JPG", 90)) f.chiudi();
    }
    // The dialler's telephone tones, made by our own code.
    client::InstallaToniTelefonici(cartella);
    // The report layouts a newer program brings.
    client::print::AggiornaLayout();
    const QString prototipo = cartellaRisorse + QStringLiteral("/Ravo.mdb");
    const QString copia = cartella + QStringLiteral("/Ravo.mdb");
    if (cartellaRisorse.isEmpty() || !QFileInfo::exists(prototipo)) return;
    // Only a newer prototype replaces the copy, and the copy keeps its date: the
    // alignment of a company compares that date with the one it last aligned to,
    // so a copy made again at every start would ask to align at every start.
    const QFileInfo installato(prototipo), locale(copia);
    if (locale.exists() && (installato.lastModified() <= locale.lastModified() || stessoContenuto(prototipo, copia))) {
        if (installato.lastModified() < locale.lastModified() && stessoContenuto(prototipo, copia))
            client::modComuniRavo::ImpostaDataFile(copia, installato.lastModified());
        return;
    }
    client::modComuniRavo::CopiaPrototipo(prototipo, copia);
}

void InstallaRisorse() { InstallaRisorse(client::modRavoClient::CartellaRisorse()); }

} // namespace ravo
