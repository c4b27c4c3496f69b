// F6 in an account field: the ledger view, created once, filled with the account
// (and the customer or supplier) and run; closed with the journal window.
#include "PrimaNotaTest.h"
#include "controls/FormRegistry.h"
#include <QPointer>

using namespace ravo;
using namespace ravo::test;

namespace {

// The ledger view as the journal window reaches it: controls by name and Elabora.
class VistaMastrini : public QWidget {
    Q_OBJECT
public:
    VistaMastrini() {
        for (const char* nome : {"txtSottoconto", "txtDesSottoconto", "txtCliFor", "txtRagSociale"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(nome));
        }
        griglia = new FlexGrid(this);
        griglia->setObjectName(QStringLiteral("vsMovimenti"));
        griglia->setCols(2);
        griglia->setRows(40);
    }
    Q_INVOKABLE void Elabora() { ++elaborazioni; }
    QString testo(const char* nome) const { return findChild<QLineEdit*>(QString::fromLatin1(nome))->text(); }
    int elaborazioni = 0;
    FlexGrid* griglia;
};

class Mastrino : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        FormRegistry::Register(QStringLiteral("frmVisualizzaMastrini"), [this] {
            ++create;
            auto* v = new VistaMastrini;
            ultima = v;
            return v;
        });
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                              "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', '0601001')"));
        apri();
        modoDati();
    }
    void TearDown() override {
        FormRegistry::Unregister(QStringLiteral("frmVisualizzaMastrini"));
        PrimaNotaTest::TearDown();
    }
    int create = 0;
    QPointer<VistaMastrini> ultima;
};

TEST_P(Mastrino, F6ApreLaVista) {
    w->txtDare->setText(QStringLiteral("0802001"));
    w->txtDare->setFocus();
    QTest::keyClick(w->txtDare, Qt::Key_F6);
    ASSERT_TRUE(ultima);
    EXPECT_EQ(create, 1);
    EXPECT_TRUE(ultima->isVisible());
    EXPECT_EQ(ultima->windowTitle(), QStringLiteral("Prima nota->Visualizza mastrini"));
    EXPECT_EQ(ultima->testo("txtSottoconto"), QStringLiteral("0802001"));
    EXPECT_EQ(ultima->testo("txtDesSottoconto"), QStringLiteral("CASSA CONTANTI"));
    EXPECT_TRUE(ultima->testo("txtCliFor").isEmpty());
    EXPECT_EQ(ultima->elaborazioni, 1);
    EXPECT_GT(ultima->griglia->TopRow(), 1);   // scrolled to its end

    // Closed by the user, shown again by the next F6, the same window.
    ultima->hide();
    w->txtDare->setText(QStringLiteral("0601001"));
    w->txtCliFor->setText(QStringLiteral("000012"));
    attiva();
    QTest::keyClick(w->txtDare, Qt::Key_F6);
    EXPECT_EQ(create, 1);
    EXPECT_TRUE(ultima->isVisible());
    EXPECT_EQ(ultima->testo("txtCliFor"), QStringLiteral("000012"));
    EXPECT_EQ(ultima->testo("txtRagSociale"), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(ultima->elaborazioni, 2);

    // A view the journal window flags as unloaded is not filled.
    ultima->setProperty("FlagIsUnload", true);
    w->txtDare->setText(QStringLiteral("0802002"));
    w->txtCliFor->clear();
    // F6 sets the flag False again before filling.
    attiva();
    QTest::keyClick(w->txtDare, Qt::Key_F6);
    EXPECT_EQ(ultima->testo("txtSottoconto"), QStringLiteral("0802002"));
    EXPECT_TRUE(ultima->testo("txtRagSociale").isEmpty());
    EXPECT_EQ(ultima->elaborazioni, 3);

    // The journal window takes its view along when it closes.
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(!ultima || !ultima->isVisible());
}

RAVO_BOTH_KINDS(Mastrino);

} // namespace

#include "test_mastrino.moc"
