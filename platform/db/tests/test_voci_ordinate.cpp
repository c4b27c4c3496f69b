// The recovery's index entries sorted by row id on disk: whatever the size of a run
// sorted in memory, every entry comes back once, in order, found by its row id or by a
// span of row ids, and a row id named twice is told.
#include "DiscoPiccolo.h"
#include "db/sqlite/RecuperoPagine_Interno.h"
#include "db/DbError.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <unistd.h>

using namespace ravo::db;
using namespace ravo::db::recupero;

namespace {

TEST(VociOrdinate, OgniVoceUnaVoltaInOrdineETrovata) {
    struct Caso {
        int voci;
        size_t perSequenza;
        bool doppia;  // one row id added a second time
    };
    const Caso casi[] = {
        {0, 4, false},    {1, 4, false},     {1000, 1000, false}, {1000, 999, false}, {1000, 7, false},
        {1000, 1, false}, {9000, 4096, false}, {50, 100, true},   {1000, 7, true},    {1000, 1, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.voci << " voci, " << c.perSequenza << " per sequenza"
                                        << (c.doppia ? ", una doppia" : ""));
        // Even row ids, in an order drawn with a fixed seed; the odd ones are absent.
        std::vector<qint64> ids(size_t(c.voci));
        for (int k = 0; k < c.voci; ++k) ids[size_t(k)] = 2 * qint64(k) + 2;
        std::mt19937 caso(20270101u + unsigned(c.voci));
        std::shuffle(ids.begin(), ids.end(), caso);
        VociOrdinate voci(c.perSequenza);
        for (size_t k = 0; k < ids.size(); ++k) voci.Aggiungi(Voce{ids[k], quint64(ids[k]) * 31u, qint64(k) + 1});
        if (c.doppia) voci.Aggiungi(Voce{ids[ids.size() / 2], 7, qint64(ids.size()) + 1});
        const bool chiuse = voci.Chiudi();
        EXPECT_EQ(chiuse, !c.doppia);
        if (c.doppia) continue;
        ASSERT_EQ(voci.Quante(), c.voci);
        VociOrdinate::Lettore lettore(voci);
        Voce v;
        qint64 attesa = 2;
        while (lettore.Prossima(v)) {
            ASSERT_EQ(v.id, attesa);
            EXPECT_EQ(v.impronta, quint64(v.id) * 31u);
            EXPECT_EQ(ids[size_t(v.ordine - 1)], v.id);
            attesa += 2;
        }
        EXPECT_EQ(attesa, 2 * qint64(c.voci) + 2);
        for (qint64 id : {qint64(0), qint64(1), qint64(2), qint64(c.voci), 2 * qint64(c.voci), 2 * qint64(c.voci) + 1,
                          2 * qint64(c.voci) + 2}) {
            Voce trovata;
            const bool presente = id >= 2 && id <= 2 * qint64(c.voci) && id % 2 == 0;
            ASSERT_EQ(voci.Cerca(id, trovata), presente) << id;
            if (presente) {
                EXPECT_EQ(trovata.impronta, quint64(id) * 31u);
            }
        }
        // A span names an entry when a row id lies above its lower bound (if any) and up to its
        // upper: each bound at, beside and past the ends, held to a count of the ids.
        const qint64 ultimo = 2 * qint64(c.voci);
        for (const qint64 da : {qint64(-1), qint64(0), qint64(1), qint64(2), qint64(3), ultimo - 1, ultimo, ultimo + 1})
            for (const qint64 a : {qint64(0), qint64(1), qint64(2), qint64(3), ultimo - 1, ultimo, ultimo + 5}) {
                Limiti l;
                l.conMinimo = da >= 0;
                if (l.conMinimo) l.minimo = da;
                l.massimo = a;
                const bool attesa = std::any_of(ids.begin(), ids.end(), [&](qint64 id) { return l.Tiene(id); });
                EXPECT_EQ(voci.Tra(l), attesa) << "above " << da << " up to " << a;
            }
    }
}

// A full temporary folder is told as the data layer's full disk, in Italian, naming the
// folder: the runs spilled and the merged file alike. It needs a small tmpfs (root).
TEST(VociOrdinate, CartellaTemporaneaPienaDettaInItaliano) {
    ravo::test::DiscoPiccolo disco(64 * 1024);
    if (!disco.Montato())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): the full temporary folder is not tried";
    const QString punto = disco.Cartella();
    const ravo::test::CartellaTemporaneaDelMotore temporanei(punto);

    struct Caso {
        const char* nome;
        size_t perSequenza;
    };
    // 20,000 entries are some 480 KB, far past the 64 KB folder.
    for (const Caso& c : {Caso{"runs spilled", 1000}, Caso{"one run, the merged file", 100000}}) {
        SCOPED_TRACE(c.nome);
        VociOrdinate voci(c.perSequenza);
        try {
            for (qint64 k = 20000; k > 0; --k) voci.Aggiungi(Voce{k, quint64(k), k});
            voci.Chiudi();
            ADD_FAILURE() << "the entries were written into a full folder";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Causa(), CausaErrore::DiscoPieno) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().startsWith(FraseCausa(CausaErrore::DiscoPieno))) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QStringLiteral("cartella dei file temporanei ") + punto))
                << e.Description().toStdString();
            EXPECT_TRUE(e.Description().endsWith(punto + QLatin1Char(')'))) << e.Description().toStdString();
        }
        // Nothing of a failed run is left behind in the folder.
        EXPECT_TRUE(QDir(punto).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
}

} // namespace
