// A file the program offers to show, on a desktop without a program for it: a
// text opens in the program's own viewer; anything else is reported with the
// place where the file is.
#include "AltroProgramma.h"
#include "CommonTestEnv.h"
#include "common/frmVisualizzaTesto.h"
#include "common/modComuniRavo.h"
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <unistd.h>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {

class Visualizza : public ravo::test::CommonTest {
protected:
    void SetUp() override {
        CommonTest::SetUp();
        mcr::RegistraGestoreDesktop([this](const QString& tipo) {
            chiesti << tipo;
            return false;
        });
    }
    void TearDown() override {
        mcr::RegistraGestoreDesktop(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmVisualizzaTesto*>(w)) delete w;
        CommonTest::TearDown();
    }
    static std::vector<frmVisualizzaTesto*> visualizzatori() {
        std::vector<frmVisualizzaTesto*> v;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmVisualizzaTesto*>(w); t && t->isVisible()) v.push_back(t);
        return v;
    }
    QStringList chiesti;
};

TEST_F(Visualizza, SenzaProgrammaDelDesktop) {
    struct Caso {
        const char* nome;
        QByteArray contenuto;
        bool testo;
    };
    const Caso casi[] = {
        {"allineamento.txt", "Tabella Prima Nota: aggiunto il campo KeyScadenze\nFine\n", true},
        {"ravo.log", QByteArray("Modifica di \xc3\xa0 e \xe2\x82\xac\n"), true},
        {"registro.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = scrivi(QStringLiteral("Temp/") + QString::fromLatin1(c.nome), c.contenuto);
        ui->messages.clear();
        mcr::MostraDocumento(nullptr, file);
        QApplication::processEvents();
        const auto v = visualizzatori();
        if (c.testo) {
            ASSERT_EQ(v.size(), 1u);
            EXPECT_EQ(v[0]->txtTesto->toPlainText(), QString::fromUtf8(c.contenuto));
            EXPECT_EQ(v[0]->windowTitle(), QString::fromLatin1(c.nome));
            EXPECT_EQ(v[0]->findChild<QLabel*>(QStringLiteral("lblPercorso"))->text(), file);
            EXPECT_TRUE(ui->messages.empty());
            QDir().mkpath(QDir::tempPath() + QStringLiteral("/ravo-immagini"));
            v[0]->grab().save(QDir::tempPath() + QStringLiteral("/ravo-immagini/frmVisualizzaTesto.png"));
            v[0]->cmdChiudi->click();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(visualizzatori().empty());
        } else {
            EXPECT_TRUE(v.empty());
            ASSERT_EQ(ui->messages.size(), 1u);
            EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Nessun programma del desktop apre questo file.\r"
                                                             "Il file si trova in:\r") + file);
        }
    }
    EXPECT_EQ(chiesti, (QStringList{"text/plain", "text/x-log", "application/pdf"}));
}

// The open company's own database given to the viewer: read through the engine, so
// the process keeps its lock and another program still sees what the company writes.
TEST_F(Visualizza, IlDatabaseDellAziendaApertaTieneIlLock) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const db::ConnectionPtr cn = db::Connection::CreateFile(f);
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(cn, f, [&] { EXPECT_TRUE(frmVisualizzaTesto::Mostra(f)); }), "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(f));
    const auto v = visualizzatori();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0]->txtTesto->toPlainText().startsWith(QStringLiteral("SQLite format 3")));
    cn->Close();
}

// One of the open company's files given to the viewer, under any name or link: it goes
// to no program of the desktop (nothing asks its type, nothing opens it), the refusal
// names it, and the process keeps its lock.
TEST_F(Visualizza, UnFileDellAziendaApertaNonVaAlDesktop) {
    struct Caso {
        const char* documento; // beside the company file "AZIENDA"
        bool collegamento;     // a hard link of that name to the company file itself
        bool simbolico;        // a symbolic link of that name to the company file itself
        const char* archivio;  // the refusal names the company file: a companion's
    };
    const Caso casi[] = {
        {"", false, false, nullptr},          {"-wal", false, false, "AZIENDA"},   {"-shm", false, false, "AZIENDA"},
        {"foto.jpg", true, false, nullptr},   {"fattura.pdf", false, true, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.documento);
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("AZIENDA"));
        const db::ConnectionPtr cn = db::Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE Prima (n INTEGER)"));
        const QString nome = QString::fromLatin1(c.documento);
        const QString documento = c.collegamento || c.simbolico ? dir.filePath(nome) : f + nome;
        if (c.collegamento) {
            ASSERT_EQ(::link(QFile::encodeName(f).constData(), QFile::encodeName(documento).constData()), 0);
        }
        if (c.simbolico) {
            ASSERT_TRUE(QFile::link(f, documento));
        }
        ASSERT_TRUE(QFileInfo(documento).isFile());
        chiesti.clear();
        ui->messages.clear();
        EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(cn, f, [&] { mcr::MostraDocumento(nullptr, documento); }), "");
        EXPECT_TRUE(ravo::test::LockDelProcesso(f));
        EXPECT_TRUE(chiesti.isEmpty()) << chiesti.join(u' ').toStdString();
        EXPECT_TRUE(visualizzatori().empty());
        ASSERT_EQ(ui->messages.size(), 1u);
        const QString atteso =
            c.archivio ? QStringLiteral("Il file '%1' è il registro o l'indice dell'archivio '%2' aperto nel programma: "
                                        "non si apre con un altro programma.")
                             .arg(documento, f)
                       : QStringLiteral("Il file '%1' è l'archivio di un'azienda aperto nel programma: non si apre con un "
                                        "altro programma.")
                             .arg(documento);
        EXPECT_EQ(ui->messages[0].prompt, atteso);
        cn->Close();
    }
}

} // namespace
