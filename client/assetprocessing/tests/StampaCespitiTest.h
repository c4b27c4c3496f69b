// What the fixed-asset print tests share: the window under test over a home of its
// own (settings too) that holds the report layouts it reads, and every page a
// print produces kept as its texts.
#pragma once
#include "print/clsKelmo.h"
#include "print/tests/ReportTestEnv.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <vector>

namespace ravo::test {

// Lines of a print joined in one text, so a failure shows them all.
inline std::string RigheUnite(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }

template <class W> class StampaCespitiTest : public FinestraTest<W> {
public:
    // The layouts (file names) the window's prints need, copied from the module's own.
    explicit StampaCespitiTest(std::initializer_list<const char*> layout) {
        for (const char* nome : layout) m_layout << QString::fromLatin1(nome);
    }

    void SetUp() override {
        FinestraTest<W>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        m_homePrima = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", QFile::encodeName(home.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
        QString sorgente = QStringLiteral(__FILE__);
        if (QFileInfo(sorgente).isRelative())
            sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
        const QDir layout(QFileInfo(sorgente).dir().filePath(QStringLiteral("../../assets/layout")));
        for (const QString& nome : m_layout)
            ASSERT_TRUE(QFile::copy(layout.filePath(nome), home.path() + QLatin1Char('/') + nome)) << nome.toStdString();
        client::clsKelmo::RegistraGestoreDestinazione(1, [this](client::clsKelmo& k, QWidget*) {
            Stampato(k);
            for (qint32 p = 0; p < k.Documento().PageCount(); ++p) pagine.push_back(SoloTesti(k.Documento(), p));
        });
    }
    void TearDown() override {
        this->w.reset();
        client::clsKelmo::RegistraGestoreDestinazione(1, {});
        if (!m_homePrima.isNull()) qputenv("RAVO_HOME", m_homePrima);
        else qunsetenv("RAVO_HOME");
        FinestraTest<W>::TearDown();
    }
    // A print reached the destination (before its pages are kept).
    virtual void Stampato(client::clsKelmo&) {}

    QTemporaryDir home;
    std::vector<std::vector<QString>> pagine;
    QByteArray m_homePrima;

private:
    QStringList m_layout;
};

} // namespace ravo::test
