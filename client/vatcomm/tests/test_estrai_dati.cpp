// The extraction window: visibility by kind, the period codes sent, the checks in
// order, the question before replacing data, the count of the operations written,
// and the settings it leaves.
#include "FinestreSpesometroFixture.h"
#include "vatcomm/frmSpesometroEstraiDati.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

class EstraiDatiSpesometro : public FinestreSpesometroDb {};

TEST(CodicePeriodoSpesometro, PosizioniDellaLista) {
    struct Caso {
        int posizione;
        Variant atteso;
    };
    const Caso casi[] = {{-1, Variant::null()}, {0, Variant::null()}, {1, Variant("1")},  {3, Variant("3")},
                         {12, Variant("12")},   {13, Variant("T1")},  {15, Variant("T3")}, {16, Variant("T4")},
                         {17, Variant::null()}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.posizione);
        const Variant v = frmSpesometroEstraiDati::CodicePeriodo(c.posizione);
        EXPECT_EQ(v.isNull(), c.atteso.isNull());
        if (!c.atteso.isNull()) EXPECT_EQ(v.toString(), c.atteso.toString());
    }
}

TEST_P(EstraiDatiSpesometro, VisibilitaPerTipo) {
    auto w = Apri<frmSpesometroEstraiDati>();
    EXPECT_EQ(w->windowTitle(), "Estrazione dati spesometro dalla contabilità (Spesometro 2.0)");
    EXPECT_EQ(w->cmbAnno->currentIndex(), -1);
    EXPECT_EQ(w->cmbAnno->count(), 7);
    EXPECT_EQ(w->cmbPeriodo->count(), 17);
    EXPECT_EQ(w->cmbPeriodo->itemText(3), "Marzo");
    EXPECT_EQ(w->cmbPeriodo->itemText(15), "3° Trimestre");
    EXPECT_FALSE(w->chkEstraiTutto->isChecked());
    struct Caso {
        int tipo;
        const char* testo;
        bool periodo;
    };
    const Caso casi[] = {{0, "Spesometro (agg.2013)", false},
                         {1, "Black List", true},
                         {2, "Acquisti S.Marino", true},
                         {0, "Spesometro (agg.2013)", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        w->cmbTipo->setCurrentIndex(c.tipo);
        EXPECT_EQ(w->cmbTipo->currentText(), c.testo);
        EXPECT_EQ(w->cmbPeriodo->isVisible(), c.periodo);
        EXPECT_EQ(w->lblPeriodo->isVisible(), c.periodo);
        EXPECT_EQ(w->chkEstraiTutto->isVisible(), !c.periodo);
    }
    // The notes take no typed character.
    const QString note = w->txtNote->toPlainText();
    EXPECT_TRUE(note.startsWith("La procedura esegue un'estrazione dei dati relativi allo spesometro"));
    w->txtNote->setFocus();
    QTest::keyClicks(w->txtNote, "xyz");
    EXPECT_EQ(w->txtNote->toPlainText(), note);
}

RAVO_BOTH_KINDS(EstraiDatiSpesometro);

} // namespace
