// The purchase of an asset as a user keys it from the menu, in the program started
// as it starts: Archivi > Codici IVA opened and left open, Contabilità > Prima nota,
// a purchase under causal 65 keyed and saved by Ctrl+N, its due dates generated,
// then "Prima nota -> Generazione movimenti cespiti": the rows page by its letter,
// Tab to the add command, Space, "Riga movimento cespite" typed and stored by
// Ctrl+O, the movement saved by Ctrl+S. The row window opens whole, inside the
// work area, as it does from the asset menu; each window that took the keyboard
// stays in front of the one opened before the journal.
#include "PrimaNotaDaTastiera.h"
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;
namespace pnt = ravo::test::primanota;

namespace {

class AcquistoCespiteDalMenu : public ProgrammaAvviato {
public:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral(
            "INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
            "[SottocontoApparten], [Codice Pagamento]) VALUES ('000005', 'Bianchi Srl', '1401001', '001')"));
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [PercDeducFisc], "
                                   "[LimiteAmmortizzFisc]) VALUES ('A', 'Tornio', 0, 0)"));
    }
    // The child windows of the work area from the back to the front, by name.
    QStringList pila() const {
        QStringList l;
        for (QMdiSubWindow* s : m->mdiArea()->subWindowList(QMdiArea::StackingOrder))
            if (s->isVisible() && s->widget()) l << s->widget()->objectName();
        return l;
    }
    // How the row window shows at its opening: its frame's size, scroll bars shown,
    // the surface whole, the frame inside the work area.
    struct Apertura {
        QSize cornice;
        QStringList barre;
        bool intera = false, dentro = false;
    };
    Apertura misura(QWidget* r) const {
        Apertura a;
        QWidget* cornice = r->parentWidget();
        a.cornice = cornice->size();
        for (QScrollBar* b : r->findChildren<QScrollBar*>())
            if (b->isVisible())
                a.barre << (b->orientation() == Qt::Horizontal ? QStringLiteral("orizzontale")
                                                               : QStringLiteral("verticale"));
        auto* sfondo = r->findChild<QScrollArea*>(QStringLiteral("vsSfondo"));
        a.intera = sfondo && sfondo->widget() && sfondo->viewport()->width() >= sfondo->widget()->width() &&
                   sfondo->viewport()->height() >= sfondo->widget()->height();
        a.dentro = QRect(QPoint(0, 0), m->mdiArea()->viewport()->size()).contains(cornice->geometry());
        return a;
    }
};

TEST_P(AcquistoCespiteDalMenu, RigaDelMovimentoInteraEGiornaleDavanti) {
    avvia();
    QWidget* iva = apriDalMenu({{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuCodiciIva"}});
    ASSERT_NE(iva, nullptr);
    QWidget* pn = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    ASSERT_NE(pn, nullptr);
    ASSERT_TRUE(pnt::Testata(pn, QStringLiteral("20032026"), QStringLiteral("65")));
    ASSERT_TRUE(pnt::Documento(pn, QStringLiteral("20032026"), QStringLiteral("1")));
    ASSERT_TRUE(
        pnt::RigaContabile(pn, {{}, QStringLiteral("1401001"), QStringLiteral("000005"), QStringLiteral("1220")}))
        << messaggi().toStdString();
    ASSERT_TRUE(pnt::RigaContabile(pn, {QStringLiteral("0202002"), {}, {}, QStringLiteral("1000")}))
        << messaggi().toStdString();
    ASSERT_TRUE(pnt::RigaIvaDigitata(pn, {QStringLiteral("022"), QStringLiteral("1000")}));

    enum class Fase { Scadenze, Movimento, Fatto };
    Fase fase = Fase::Scadenze;
    bool riga = false;
    Apertura apertura, assestata;
    QStringList pilaDopoRiga;
    QString davantiDopoRiga;
    Tasto(Qt::Key_N, Qt::ControlModifier, [&] {
        QWidget* a = pnt::FinestraDavanti(m->mdiArea());
        QWidget* f = QApplication::focusWidget();
        if (!a || !f || !a->isAncestorOf(f)) return false;
        if (fase == Fase::Scadenze && a->objectName() == QLatin1String("frmScadenze")) {
            fase = Fase::Movimento;
            Scrivi(QStringLiteral("1220"));
            if (pnt::Raggiungi(a, "cmdGeneraScadenze")) Tasto(Qt::Key_Space);
            Tasto(Qt::Key_T, Qt::ControlModifier);
            return false;
        }
        if (fase != Fase::Movimento || a->objectName() != QLatin1String("frmCespitiMovimenti")) return false;
        fase = Fase::Fatto;
        Tasto(Qt::Key_G, Qt::AltModifier);
        QStringList visti;
        if (!TabFino(a, "cmdIns", 10, &visti)) {
            ADD_FAILURE() << "Tab never reached the add command: " << visti.join(u' ').toStdString();
            return true;
        }
        Tasto(Qt::Key_Space, Qt::NoModifier, [&] {
            QWidget* r = finestraAttiva();
            QWidget* fr = QApplication::focusWidget();
            if (!r || r->objectName() != QLatin1String("frmCespitiMovimentiRiga") || !fr || !r->isAncestorOf(fr))
                return false;
            riga = true;
            apertura = misura(r);
            // And once what its first field sets (the status bar's hint) has been drawn.
            QTest::qWait(100);
            assestata = misura(r);
            QDir().mkpath(QStringLiteral("finestre"));
            r->parentWidget()->grab().save(QStringLiteral("finestre/percorso-frmCespitiMovimentiRiga.png"));
            EXPECT_TRUE(FuocoIn(r, "txtCodiceCespite")) << NomeFuoco().toStdString();
            Scrivi(QStringLiteral("A"));
            Tab();
            Tasto(Qt::Key_O, Qt::ControlModifier);
            return true;
        });
        pilaDopoRiga = pila();
        davantiDopoRiga =
            pnt::FinestraDavanti(m->mdiArea()) ? pnt::FinestraDavanti(m->mdiArea())->objectName() : QString();
        Tasto(Qt::Key_S, Qt::ControlModifier);
        return true;
    });
    ASSERT_TRUE(riga) << "no row window with the focus; focus " << NomeFuoco().toStdString() << "\n"
                      << messaggi().toStdString();
    for (const Apertura& a : {apertura, assestata}) {
        EXPECT_TRUE(a.barre.isEmpty()) << "scroll bars, frame " << a.cornice.width() << "x" << a.cornice.height()
                                       << ": " << a.barre.join(u' ').toStdString();
        EXPECT_TRUE(a.intera) << "the surface does not show whole";
        EXPECT_TRUE(a.dentro) << "the frame is not inside the work area";
    }

    // The row stored, the movement window in front; the window opened before the
    // journal stays behind the journal and the movement.
    EXPECT_EQ(davantiDopoRiga, QStringLiteral("frmCespitiMovimenti"));
    EXPECT_LT(pilaDopoRiga.indexOf(QStringLiteral("frmCodiciIva")),
              pilaDopoRiga.indexOf(QStringLiteral("frmPrimaNota")))
        << pilaDopoRiga.join(u' ').toStdString();
    EXPECT_EQ(pilaDopoRiga.value(pilaDopoRiga.size() - 1), QStringLiteral("frmCespitiMovimenti"))
        << pilaDopoRiga.join(u' ').toStdString();
    EXPECT_EQ(
        conta(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe] r INNER JOIN [CespitiMovimentiTestate] t "
                             "ON t.[NumeroMovimento] = r.[NumeroMovimento] WHERE t.[NumeroRegistrazione] = '00001' "
                             "AND r.[CodiceCespite] = 'A' AND r.[ImportoMovimentoFisc] = 1000")),
        1)
        << messaggi().toStdString();
    // The movement saved: the journal in front with the keyboard, over the VAT codes.
    EXPECT_TRUE(conLaTastiera(pn));
    const QStringList fine = pila();
    EXPECT_EQ(fine.value(fine.size() - 1), QStringLiteral("frmPrimaNota")) << fine.join(u' ').toStdString();
}

RAVO_BOTH_KINDS(AcquistoCespiteDalMenu);

} // namespace
