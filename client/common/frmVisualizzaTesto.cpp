#include "common/frmVisualizzaTesto.h"
#include "db/sqlite/SqliteFile.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace ravo::client {

namespace {

// Prints and logs are UTF-8; a text from a Windows peer is Windows-1252.
QString leggiTesto(const QByteArray& dati) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8(dati);
    if (!utf8.hasError()) return testo;
    QStringDecoder ansi("windows-1252");
    return ansi.isValid() ? ansi(dati) : QString::fromLatin1(dati);
}

} // namespace

frmVisualizzaTesto::frmVisualizzaTesto(const QString& file, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVisualizzaTesto"));
    setWindowTitle(QFileInfo(file).fileName());
    auto* l = new QVBoxLayout(this);
    txtTesto = new QPlainTextEdit(this);
    txtTesto->setObjectName(QStringLiteral("txtTesto"));
    txtTesto->setReadOnly(true);
    txtTesto->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTesto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->addWidget(txtTesto);
    auto* riga = new QHBoxLayout;
    auto* percorso = new QLabel(QFileInfo(file).absoluteFilePath(), this);
    percorso->setObjectName(QStringLiteral("lblPercorso"));
    percorso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    riga->addWidget(percorso, 1);
    cmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setDefault(true);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    riga->addWidget(cmdChiudi);
    l->addLayout(riga);
    // Read through the engine: the file may be any the user picked, the company's database too.
    if (QByteArray dati; !file.isEmpty() && db::LeggiFile(file, dati)) txtTesto->setPlainText(leggiTesto(dati));
    // Wide enough for a 131-column print where the screen allows it.
    const int colonne = txtTesto->fontMetrics().horizontalAdvance(QString(132, QLatin1Char('0')));
    QSize dimensione(colonne + 60, 560);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        dimensione = dimensione.boundedTo(s->availableSize() * 9 / 10);
    resize(dimensione);
}

namespace {

// A viewer opened over a window outlives it, as the program it stands for would:
// when that window goes (a modal window closing after the run whose log is shown),
// the viewer passes to the window under it, or stands alone.
class Sopravvive : public QObject {
public:
    Sopravvive(QWidget* viewer, QWidget* finestra) : QObject(viewer), m_viewer(viewer) {
        finestra->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Hide || e->spontaneous() || o != m_viewer->parentWidget()) return false;
        auto* finestra = static_cast<QWidget*>(o);
        finestra->removeEventFilter(this);
        QWidget* sotto = finestra->parentWidget() ? finestra->parentWidget()->window() : nullptr;
        const QRect dove = m_viewer->geometry();
        m_viewer->setParent(sotto, m_viewer->windowFlags());
        m_viewer->setGeometry(dove);
        m_viewer->show();
        if (sotto) new Sopravvive(m_viewer, sotto);
        deleteLater();
        return false;
    }

private:
    QWidget* m_viewer;
};

} // namespace

bool frmVisualizzaTesto::Mostra(const QString& file) {
    if (QByteArray dati; !db::LeggiFile(file, dati)) return false;
    QWidget* sopra = QApplication::activeWindow();
    auto* v = new frmVisualizzaTesto(file, sopra);
    v->setAttribute(Qt::WA_DeleteOnClose);
    if (sopra) new Sopravvive(v, sopra);
    v->show();
    v->raise();
    v->activateWindow();
    return true;
}

} // namespace ravo::client
