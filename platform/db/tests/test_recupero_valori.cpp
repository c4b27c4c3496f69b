// The recovery's own reading of stored values: the imprint that holds a row against an
// index entry, and the texts a numeric column would hold as numbers once written again.
#include "db/sqlite/RecuperoPagine_Interno.h"
#include <QByteArray>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sqlite3.h>

using namespace ravo::db::recupero;

namespace {

quint64 DiTesto(const QByteArray& t) {
    ImprontaRapida i;
    i.Testo(t.constData(), t.size());
    return i.Valore();
}

// A row and an index entry of the same values give one imprint however the values were
// read (from the record's bytes or from the engine), and any other values another.
TEST(RecuperoValori, ImprontaDeiValori) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT 7, 2.0, 2.5, 'abc', x'616263', NULL, '', 'abcdefghijkl'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const auto colonna = [&](int c) {
        ImprontaRapida i;
        i.Colonna(st, c);
        return i.Valore();
    };
    const auto intero = [](qint64 v) {
        ImprontaRapida i;
        i.Intero(v);
        return i.Valore();
    };
    const auto reale = [](double v) {
        ImprontaRapida i;
        i.Reale(v);
        return i.Valore();
    };
    ImprontaRapida nullo, blob;
    nullo.Nullo();
    blob.Blob("abc", 3);
    EXPECT_EQ(colonna(0), intero(7));
    EXPECT_EQ(colonna(1), intero(2)); // a whole real is the integer, as a record keeps it
    EXPECT_EQ(colonna(2), reale(2.5));
    EXPECT_EQ(colonna(3), DiTesto("abc"));
    EXPECT_EQ(colonna(4), blob.Valore());
    EXPECT_EQ(colonna(5), nullo.Valore());
    EXPECT_EQ(colonna(6), DiTesto(""));
    EXPECT_EQ(colonna(7), DiTesto("abcdefghijkl"));
    sqlite3_finalize(st);
    sqlite3_close(db);

    // Values that differ in kind, length or a byte: each imprint its own.
    const std::vector<quint64> diverse{
        intero(0), intero(1), intero(-1), reale(0.5), reale(-0.5), nullo.Valore(), DiTesto(""), DiTesto(QByteArray(1, '\0')),
        DiTesto(QByteArray(8, '\0')), DiTesto(QByteArray(9, '\0')), DiTesto("abc"), blob.Valore(), DiTesto("abd"),
        DiTesto("abc "), DiTesto("ABC"), DiTesto("abcdefgh"), DiTesto("abcdefghi"), DiTesto("abcdefgH")};
    EXPECT_EQ(std::set<quint64>(diverse.begin(), diverse.end()).size(), diverse.size());
    // Several values: the same values in another order, or split otherwise, are others.
    const auto due = [](const char* a, const char* b) {
        ImprontaRapida i;
        i.Testo(a, qint64(std::strlen(a)));
        i.Testo(b, qint64(std::strlen(b)));
        return i.Valore();
    };
    EXPECT_NE(due("ab", "c"), due("a", "bc"));
    EXPECT_NE(due("ab", "cd"), due("cd", "ab"));

    // One byte changed anywhere in a text of up to three words: never the same imprint.
    std::mt19937 caso(4242);
    for (int n = 1; n <= 24; ++n) {
        QByteArray t(n, Qt::Uninitialized);
        for (char& c : t) c = char(caso());
        const quint64 prima = DiTesto(t);
        for (int k = 0; k < n; ++k) {
            QByteArray u = t;
            u[k] = char(u[k] ^ char(1 + caso() % 255));
            EXPECT_NE(DiTesto(u), prima) << n << " bytes, byte " << k;
        }
    }
}

// The texts that a column of a numeric kind holds as numbers when the row is written
// again, as the engine's affinity turns them: the recovery sets such a row aside rather
// than keep a text the engine would not have stored.
TEST(RecuperoValori, TestiCheSonoNumeri) {
    struct Caso {
        const char* testo;
        bool numero;
    };
    const Caso casi[] = {
        {"0", true},           {"12", true},          {"-12", true},       {"+12", true},        {"12.", true},
        {"12.50", true},       {".5", true},          {"1e5", true},       {"1E+05", true},      {"2.5e-3", true},
        {"12\n", true},        {"123456789012345", true},                  {"1234567890123456", false},
        {"1.23456789012345", true},                   {"1.234567890123456", false},              {"", false},
        {".", false},          {"+", false},          {"-.", false},       {"1e", false},        {"1e+", false},
        {"e5", false},         {" 12", false},        {"12 ", false},      {"12\n\n", false},    {"\n", false},
        {"1,5", false},        {"0x10", false},       {"1.2.3", false},    {"2024-01-05", false}, {"12a", false},
        {"--1", false},        {"1e5.5", false},      {"12\r", false},
    };
    for (const Caso& c : casi) {
        const QByteArray t(c.testo);
        EXPECT_EQ(NumeroBreve(reinterpret_cast<const Byte*>(t.constData()), t.size()), c.numero) << '"' << c.testo << '"';
    }
}

} // namespace
