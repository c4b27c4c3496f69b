// Window handles of the ownership stamp: one non-zero id per window instance,
// kept while the window lives, never shared by two live windows.
#include "CommonTestEnv.h"
#include "common/modRavoClient.h"
#include <QWidget>
#include <memory>
#include <set>
#include <unistd.h>
#include <vector>

namespace mrc = ravo::client::modRavoClient;

namespace {

class HandleTest : public ravo::test::CommonTest {};

TEST_F(HandleTest, TwoWindowsGetTwoHandles) {
    QWidget principale;
    auto* figlio1 = new QWidget(&principale);   // child windows share a top level, not a handle
    auto* figlio2 = new QWidget(&principale);
    const qint32 h1 = mrc::HandleFinestra(figlio1);
    const qint32 h2 = mrc::HandleFinestra(figlio2);
    EXPECT_NE(h1, 0);
    EXPECT_NE(h2, 0);
    EXPECT_NE(h1, h2);
    EXPECT_EQ(mrc::HandleFinestra(figlio1), h1) << "the same window keeps its handle";
    EXPECT_NE(mrc::HandleFinestra(&principale), h1);
    EXPECT_EQ(mrc::HandleFinestra(nullptr), 0);
    // The process id in the high bits keeps the windows of two programs apart.
    EXPECT_EQ(quint32(h1) >> 10, quint32(::getpid()));
    EXPECT_EQ(quint32(h2) >> 10, quint32(::getpid()));
}

TEST_F(HandleTest, LiveWindowsNeverShareAHandleAndAClosedOneIsNotReusedAtOnce) {
    std::vector<std::unique_ptr<QWidget>> finestre;
    std::set<qint32> visti;
    for (int i = 0; i < 1500; ++i) {
        finestre.push_back(std::make_unique<QWidget>());
        // Close the oldest ones as we go, so the slots wrap around while others are open.
        if (finestre.size() > 600) finestre.erase(finestre.begin());
        std::set<qint32> vivi;
        if (i % 250 == 0 || i == 1499) {
            for (const auto& f : finestre) vivi.insert(mrc::HandleFinestra(f.get()));
            EXPECT_EQ(vivi.size(), finestre.size()) << "step " << i;
            EXPECT_EQ(vivi.count(0), 0u);
        } else {
            mrc::HandleFinestra(finestre.back().get());
        }
    }
    auto vecchia = std::make_unique<QWidget>();
    const qint32 h = mrc::HandleFinestra(vecchia.get());
    vecchia.reset();
    QWidget nuova;
    EXPECT_NE(mrc::HandleFinestra(&nuova), h);
}

} // namespace
