/*
 * Points the key file and the settings at one folder that lasts as long as the test program, and
 * gives each test a new program folder and a new scripted user interface, so settings left by one
 * test can still be read by the next.
 */
#include "CommonTestEnv.h"
#include "FileProva.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include <QFileInfo>
#include <QSettings>

namespace ravo::test {

QString cartellaProva()
{
    // Created at the first call and removed when the program exits.
    static QTemporaryDir dir;
    return dir.path();
}

void CommonTest::SetUp()
{
    const QString base = cartellaProva();
    qputenv("RAVO_KEY_FILE", QFile::encodeName(base + QStringLiteral("/config/ravo/key")));
    // Must run before a test creates its QSettings, because existing objects keep their old path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, base + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, base + QStringLiteral("/settings"));
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    qputenv("RAVO_HOME", QFile::encodeName(m_home->path()));
    ui = std::make_unique<ScriptedUserInterface>();
    client::modRavoClient::AzzeraValoriAzienda();
}

void CommonTest::TearDown()
{
    client::modComuniRavo::RegistraApriUrl({});
    client::modComuniRavo::RegistraEseguiMail({});
    ui.reset();
    m_home.reset();
}

QString CommonTest::scrivi(const QString& relativo, const QByteArray& bytes) const
{
    return ScriviFileProva(home(), relativo, bytes);
}

QByteArray CommonTest::leggi(const QString& path) const
{
    return LeggiFileProva(path);
}

} // namespace ravo::test
