// The heap keeps what a closed result freed, for the next scan, and gives it back to
// the system when asked: a large inquiry read once is not carried for the program's life.
#include "DbTestFixture.h"
#include "db/MemoriaRisultati.h"
#include <QFile>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;

namespace {

// The process's resident size in MB, as the system counts it.
double ResidenteMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> campi = f.readAll().split(' ');
    if (campi.size() < 2) return -1;
    return campi[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

TEST(DbMemoriaRisultati, ClosedLargeResultGivenBack) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator holds freed memory in its quarantine: what the heap gives
    // back cannot show in the resident size there.
    GTEST_SKIP() << "measured only without AddressSanitizer";
#endif
    TrattieniMemoriaRisultati();
    EXPECT_GT(MemoriaTrattenibile(), 0u);
    EXPECT_LE(MemoriaTrattenibile(), 512u * 1024 * 1024);
    QTemporaryDir dir;
    const ConnectionPtr cn = Connection::CreateFile(dir.filePath(QStringLiteral("MEMORIA.MDB")));
    cn->Execute(QStringLiteral("CREATE TABLE [Righe] ([Id] INTEGER PRIMARY KEY, [Testo] TEXT)"));
    // 400,000 rows of 80 characters: well over 100 MB once read into a static result.
    cn->Execute(QStringLiteral("INSERT INTO [Righe] WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 400000) SELECT i, printf('%080d', i) FROM n"));
    RestituisciMemoriaRisultati();
    const double prima = ResidenteMb();
    ASSERT_GT(prima, 0);
    double letto = 0;
    long righe = 0;
    {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT [Id], [Testo] FROM [Righe] ORDER BY [Id]"), cn, CursorType::Static);
        for (; !rs.Eof(); rs.MoveNext()) ++righe;
        letto = ResidenteMb();
        rs.Close();
    }
    ASSERT_EQ(righe, 400000);
    // The result did take memory, or the test would show nothing.
    ASSERT_GT(letto - prima, 60.0) << "prima " << prima << " MB, letto " << letto << " MB";
    const double chiuso = ResidenteMb();
    RestituisciMemoriaRisultati();
    const double restituito = ResidenteMb();
    EXPECT_LT(restituito - prima, 30.0) << "prima " << prima << " MB, letto " << letto << " MB, chiuso " << chiuso
                                        << " MB, restituito " << restituito << " MB";
}

} // namespace
