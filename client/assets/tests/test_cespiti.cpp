// The asset window: the category's rates taken only when the category changes,
// stored values at load, a new asset, restore, navigation with its question, the
// deletion that keeps the movements, the movements grid, the picture preview of
// paths that are no picture, the linked asset's F3 and the print's statement.
#include "AltroProgramma.h"
#include "QtPrinters.h"
#include "client/assets/frmCespiti.h"
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modFWRavo.h"
#include "db/Recordset.h"
#include "fields/FormEvents.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace ravo::test {
namespace {

using client::frmCespiti;
namespace mrc = client::modRavoClient;

// Fixture for the asset window. Assets, categories and movements are emptied for each test, and
// two categories with known rates are stored.
class Cespiti : public FinestraTest<frmCespiti> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The number of decimals is held in two separate process-wide variables, so both are set
        // here and both go back to 0 in TearDown; otherwise later tests would inherit the 2.
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // In the order ordinary fiscal, accelerated fiscal, ordinary civil, accelerated civil, MAC
        // has 12.5, 0, 10, 0 and AUT has 25, 25, 20, 0. The assets stored by cespite() carry other
        // rates, so a value in a box tells where it came from.
        esegui(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [PercAmmOrdFisc], "
                              "[PercAmmAntFisc], [PercAmmOrdCiv], [PercAmmAntCiv]) VALUES ('MAC', 'Macchine', 12.5, 0, 10, 0), "
                              "('AUT', 'Automezzi', 25, 25, 20, 0)"));
    }
    void TearDown() override {
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        FinestraTest::TearDown();
    }
    // Stores an asset with rates ordFisc, 2, 3 and 4, deductible share 40, limit 18075.99, state 2
    // and the used flag set. None of these rates equals the one of its category in the same
    // position.
    void cespite(const QString& codice, const QString& categoria, double ordFisc = 1) {
        esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [CodiceCategoria], "
                              "[PercAmmOrdFisc], [PercAmmAntFisc], [PercAmmOrdCiv], [PercAmmAntCiv], [PercDeducFisc], "
                              "[LimiteAmmortizzFisc], [IndStato], [FlagUsato]) VALUES (?, ?, ?, ?, 2, 3, 4, 40, 18075.99, 2, 1)"),
               {Variant(codice), Variant(QStringLiteral("Cespite ") + codice), Variant(categoria), Variant(ordFisc)});
    }
    // Opens a new window on each call and then loads the code by leaving the field with Tab. A
    // code that is not stored starts a new asset.
    void carica(const QString& codice) {
        apri();
        digita(w->txtCodiceCespite, codice);
        QTest::keyClick(w->txtCodiceCespite, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Runs the field's validation directly, without moving the focus. A test that depends on the
    // value held on entry must therefore give the field the focus first.
    void lascia(QWidget* campo, bool accettato = true) {
        EXPECT_EQ(client::FormEvents::of(w.get())->Validate(campo), accettato) << campo->objectName().toStdString();
    }
    // The column name goes into the statement text because a name cannot be a bound parameter; the
    // code is bound. A missing row and a NULL both come back as empty text, so a test for a
    // deleted asset asks for CodiceCespite, which a stored asset has filled.
    QString colonna(const QString& codice, const QString& col) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [Cespiti] WHERE [CodiceCespite] = ?").arg(col),
                                     {Variant(codice)}));
    }
};

TEST_P(Cespiti, CategoryRatesOnlyWhenTheCategoryChanges) {
    cespite(QStringLiteral("A1"), QStringLiteral("MAC"));
    carica(QStringLiteral("a1"));
    EXPECT_EQ(w->txtCodiceCespite->text(), "A1");
    // Stored rates win over the category's at load.
    EXPECT_EQ(w->txtPercAmmOrdFisc->text(), "1,00");
    // The stored 3 and not the 10 of MAC.
    EXPECT_EQ(w->txtPercAmmOrdCiv->text(), "3,00");
    EXPECT_EQ(w->txtDescrizioneCategoria->text(), "Macchine");
    EXPECT_EQ(w->cmbStato->currentIndex(), 2);
    EXPECT_TRUE(w->chkFlagUsato->isChecked());

    // Re-leaving with the code held on entry keeps the typed rates.
    w->txtCodiceCategoria->setFocus();
    // Lets the focus event be handled, so the window notes the code held on entry. The later
    // validation compares with that code to decide whether the category has changed.
    QApplication::processEvents();
    // 7 is neither the stored 1 nor the 12.5 of MAC, so a reload from either place would show.
    w->txtPercAmmOrdFisc->setText(QStringLiteral("7,00"));
    lascia(w->txtCodiceCategoria);
    EXPECT_EQ(w->txtPercAmmOrdFisc->text(), "7,00");
    // Another category: its four rates, nothing else.
    w->txtCodiceCategoria->setFocus();
    QApplication::processEvents();
    // Typed in lower case: the look-up must find AUT, and the field must end up in upper case.
    w->txtCodiceCategoria->setText(QStringLiteral("aut"));
    lascia(w->txtCodiceCategoria);
    EXPECT_EQ(w->txtCodiceCategoria->text(), "AUT");
    // The rates of AUT in the order of the boxes read below: ordinary and accelerated fiscal, then
    // ordinary and accelerated civil.
    const QStringList attese{"25,00", "25,00", "20,00", "0,00"};
    EXPECT_EQ((QStringList{w->txtPercAmmOrdFisc->text(), w->txtPercAmmAntFisc->text(), w->txtPercAmmOrdCiv->text(),
                           w->txtPercAmmAntCiv->text()}),
              attese);
    // Share, limit, state and flag belong to the asset and keep their stored values when the
    // category changes.
    EXPECT_EQ(w->txtPercDeducFisc->text(), "40,00");
    EXPECT_EQ(w->txtLimiteAmmortizzFisc->Text(), "18.075,99");
    EXPECT_EQ(w->cmbStato->currentIndex(), 2);
    EXPECT_TRUE(w->chkFlagUsato->isChecked());
    // An unknown category is refused with the look-up's message and keeps the rates.
    ui.messages.clear();
    w->txtCodiceCategoria->setText(QStringLiteral("ZZ"));
    // The refusal must come before any rate is touched, so the 25 of AUT is still there
    // afterwards.
    lascia(w->txtCodiceCategoria, false);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    EXPECT_EQ(w->txtPercAmmOrdFisc->text(), "25,00");
    w->txtCodiceCategoria->setText(QStringLiteral("AUT"));
    // Nuovo() saves the current asset before it clears the window, which is why the stored row is
    // read next.
    w->Nuovo();
    EXPECT_EQ(colonna(QStringLiteral("A1"), QStringLiteral("CodiceCategoria")), "AUT");
    // No WHERE is needed, since A1 is the one asset in the table.
    EXPECT_EQ(vb::CDbl(cn->Scalar(QStringLiteral("SELECT [PercAmmOrdFisc] FROM [Cespiti]"))), 25.0);
    // The limit went through its formatted text "18.075,99" and back without losing the cents.
    EXPECT_EQ(vb::CDbl(cn->Scalar(QStringLiteral("SELECT [LimiteAmmortizzFisc] FROM [Cespiti]"))), 18075.99);
}

TEST_P(Cespiti, NewAssetRestoreAndMandatoryFields) {
    // This code is not stored, so the window goes into a new asset: state "Attivo", nothing to
    // delete, and a movements grid with its header alone.
    carica(QStringLiteral("NUOVO"));
    EXPECT_EQ(w->cmbStato->currentText(), "Attivo");
    EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_EQ(w->vsRighe->Rows(), 1);
    ui.messages.clear();
    w->Nuovo();
    ui.answer(vbYes);
    // The mandatory fields are checked in order, the description before the category; the first
    // one missing is reported.
    EXPECT_EQ(ui.messages.at(0).prompt, "La DescrizioneCespite e' un campo obbligatorio.");
    w->txtDescrizioneCespite->setText(QStringLiteral("  "));
    ui.messages.clear();
    w->Nuovo();
    EXPECT_EQ(ui.messages.at(0).prompt, "La categoria e' un campo obbligatorio.") << "a description of blanks passes";
    // Restore of an asset never saved clears the window back to key entry.
    ui.messages.clear();
    ui.answer(vbYes);
    w->Ripristina();
    // Nothing was ever stored to go back to, so the key field is emptied and enabled again, and
    // the table still has no such row.
    EXPECT_EQ(w->txtCodiceCespite->text(), "");
    EXPECT_TRUE(w->txtCodiceCespite->isEnabled());
    EXPECT_EQ(colonna(QStringLiteral("NUOVO"), QStringLiteral("CodiceCespite")), "");
}

TEST_P(Cespiti, NavigationEndsAndCancelMovesOnUnsaved) {
    for (const char* c : {"A", "B", "C"}) cespite(QString::fromLatin1(c), QStringLiteral("MAC"));
    apri();
    // With no asset loaded yet, "next" goes to the last one, C, and not to the first.
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtCodiceCespite->text(), "C");
    // Counted beforehand, because what matters is that the step past the end adds a beep, not how
    // many there were.
    const int beep = ui.beeps;
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_GT(ui.beeps, beep);
    EXPECT_EQ(w->txtCodiceCespite->text(), "C");
    w->txtUbicazione->setFocus();
    digita(w->txtUbicazione, QStringLiteral("Magazzino"));
    ui.messages.clear();
    // Cancel at this question does not stop the move: the window goes on to B, and the text typed
    // on C is dropped without being saved.
    ui.answer(vbCancel);
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(w->txtCodiceCespite->text(), "B");
    EXPECT_EQ(colonna(QStringLiteral("C"), QStringLiteral("Ubicazione")), "");
    digita(w->txtUbicazione, QStringLiteral("Ufficio"));
    // The same answer means something else on closing: there Cancel keeps the window open, with
    // the unsaved text in it.
    ui.answer(vbCancel);
    w->close();
    EXPECT_TRUE(w->isVisible()) << "Cancel when closing keeps the window";
    // The text typed on B is still unsaved, so the test needs a No to get the window closed.
    ui.answer(vbNo);
    w->close();
}

// Each data field, the limit among them, makes a loaded asset one to save: closing
// asks, and No leaves the stored row as it was.
TEST_P(Cespiti, EveryDataFieldAsksBeforeClosing) {
    cespite(QStringLiteral("A"), QStringLiteral("MAC"));
    // Gives the linked-asset case a stored code to name.
    cespite(QStringLiteral("B"), QStringLiteral("MAC"));
    // One edit for each field, made on a freshly loaded asset, so the question on closing can come
    // from that field alone. A new data field in the window needs a line in the table below.
    struct Caso {
        const char* nome;
        std::function<void(frmCespiti*)> cambia;
    };
    const auto digitaIn = [this](QLineEdit* e, const char* t) { digita(e, QString::fromUtf8(t)); };
    const Caso casi[] = {
        {"description", [&](frmCespiti* f) { digitaIn(f->txtDescrizioneCespite, "Tornio"); }},
        {"category", [&](frmCespiti* f) { digitaIn(f->txtCodiceCategoria, "AUT"); }},
        {"ordinary fiscal rate", [&](frmCespiti* f) { digitaIn(f->txtPercAmmOrdFisc, "7"); }},
        {"accelerated fiscal rate", [&](frmCespiti* f) { digitaIn(f->txtPercAmmAntFisc, "7"); }},
        {"ordinary civil rate", [&](frmCespiti* f) { digitaIn(f->txtPercAmmOrdCiv, "7"); }},
        {"accelerated civil rate", [&](frmCespiti* f) { digitaIn(f->txtPercAmmAntCiv, "7"); }},
        {"deductible share", [&](frmCespiti* f) { digitaIn(f->txtPercDeducFisc, "7"); }},
        {"limit amount", [&](frmCespiti* f) { digitaIn(f->txtLimiteAmmortizzFisc->lineEdit(), "5000"); }},
        {"integral flag", [](frmCespiti* f) { f->chkFlagAmmIntegraleFisc->click(); }},
        {"used flag", [](frmCespiti* f) { f->chkFlagUsato->click(); }},
        {"maintenance flag", [](frmCespiti* f) { f->chkFlagManutenzioneContr->click(); }},
        {"state",
         [](frmCespiti* f) {
             // The stored state is 2, and the Down key moves the combo one entry on, as a user
             // would without opening the list.
             f->cmbStato->setFocus();
             QTest::keyClick(f->cmbStato, Qt::Key_Down);
         }},
        {"linked asset", [&](frmCespiti* f) { digitaIn(f->txtCodiceCespiteCorr, "B"); }},
        {"serial number", [&](frmCespiti* f) { digitaIn(f->txtSerialNumber, "SN1"); }},
        {"location", [&](frmCespiti* f) { digitaIn(f->txtUbicazione, "Magazzino"); }},
        {"reference", [&](frmCespiti* f) { digitaIn(f->txtRiferimento, "R1"); }},
        {"picture", [&](frmCespiti* f) { digitaIn(f->txtImmagine, "foto.jpg"); }},
    };
    // Kept as the text read from the table, so the comparison at the end does not depend on how
    // this database writes the number.
    const QString limite = colonna(QStringLiteral("A"), QStringLiteral("LimiteAmmortizzFisc"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        carica(QStringLiteral("A"));
        ASSERT_EQ(w->txtDescrizioneCespite->text(), "Cespite A");
        // Compares addresses to recognise the first case, which works because the loop variable is
        // a reference. The screenshot is thus saved once, with the asset loaded and not yet
        // changed.
        if (&c == &casi[0]) {
            const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre");
            QDir().mkpath(cartella);
            EXPECT_TRUE(w->grab().save(cartella + QStringLiteral("/frmCespiti.png")));
        }
        c.cambia(w.get());
        QApplication::processEvents();
        ui.messages.clear();
        // The answer must be waiting before close(), which asks its question before it returns.
        ui.answer(vbNo);
        w->close();
        // Exactly one question: none would mean that the field does not mark the asset as changed.
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_FALSE(w->isVisible());
        // The window is destroyed here, so the next case starts without its state.
        w.reset();
    }
    // Two columns stand for the whole row: the first field edited and the limit, whose box formats
    // its own text.
    EXPECT_EQ(colonna(QStringLiteral("A"), QStringLiteral("DescrizioneCespite")), "Cespite A");
    EXPECT_EQ(colonna(QStringLiteral("A"), QStringLiteral("LimiteAmmortizzFisc")), limite);
}

TEST_P(Cespiti, DeleteKeepsMovementsAndGridShowsThem) {
    cespite(QStringLiteral("A"), QStringLiteral("MAC"));
    // Movement 5 falls on a leap day and movement 6 has no date, so the list has to place a Null
    // among the dates.
    esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], [DataCompetenza]) "
                          "VALUES (5, '01', ?), (6, '02', NULL)"),
           {Variant(QDateTime(QDate(2024, 2, 29), QTime()))});
    // Each row has an amount on one side and a Null on the other, fiscal for movement 6 and civil
    // for movement 5.
    esegui(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                          "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (5, 1, 'A', 1234.5, NULL), "
                          "(6, 2, 'A', NULL, 7)"));
    carica(QStringLiteral("A"));
    // The header and the two movements.
    ASSERT_EQ(w->vsRighe->Rows(), 3);
    // The movement without a date first; Null numbers 0, Null texts and dates empty.
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 0), "6");
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 2), "");
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 5), "0");
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 8), "");
    // Column 10 holds the fiscal amount: the Null of movement 6 shows as "0,00", and in row 2 the
    // stored 1234.5 becomes "1.234,50".
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 10), "0,00");
    EXPECT_EQ(w->vsRighe->TextMatrix(2, 10), "1.234,50");
    EXPECT_EQ(w->vsRighe->TextMatrix(2, 2), "29/02/2024");
    // The grid shows the description of causal '01'. SetUp neither stores nor empties the causals,
    // so this relies on the ones the test company has.
    EXPECT_EQ(w->vsRighe->TextMatrix(2, 3), "ACQUISTO");
    EXPECT_TRUE(w->vsRighe->ColHidden(5));
    // The format is written with comma thousands and a decimal point, although the cells show
    // points and a decimal comma.
    EXPECT_EQ(w->vsRighe->ColFormat(10), "###,###,###,###,##0.00");
    // With 0 decimals the columns change format without a reload: the civil 7 of movement 6 then
    // reads "7".
    w->Formatta_Colonne_Valuta_Griglie(0);
    EXPECT_EQ(w->vsRighe->ColFormat(11), "###,###,###,###,##0");
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 11), "7");
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(colonna(QStringLiteral("A"), QStringLiteral("CodiceCespite")), "");
    // The deletion takes the asset's row alone; both movement rows still name 'A'.
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe] WHERE [CodiceCespite] = 'A'"))), "2");
    // A code without movements: the grid keeps its header and a double-click warns.
    carica(QStringLiteral("B"));
    // 'B' was never stored here, so it opens as a new asset, with row 0 as the whole grid.
    EXPECT_EQ(w->vsRighe->Rows(), 1);
    ui.messages.clear();
    w->ApriMovimento();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Attenzione selezionare la riga da modificare.");
}

TEST_P(Cespiti, PreviewOfPathsThatAreNoPicture) {
    cespite(QStringLiteral("A"), QStringLiteral("MAC"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("tubo"));
    // Opening a named pipe for reading normally blocks until someone opens it for writing, and
    // nobody does so here. A preview that simply opened the path would never come back.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The name says JPEG and the content is text, so the extension alone must not decide that
    // there is a picture.
    const QString testo = dir.filePath(QStringLiteral("nota.jpg"));
    {
        // The inner block closes the file, so its content is on disk before the window reads it.
        QFile f(testo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("non un'immagine");
    }
    const QString png = dir.filePath(QStringLiteral("foto.png"));
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(png));
    }
    carica(QStringLiteral("A"));
    struct Caso { QString percorso; bool anteprima; };
    // The order matters at the end: the empty path follows the one real picture, so it also shows
    // that an earlier preview is taken away.
    for (const Caso& c : {Caso{fifo, false}, Caso{testo, false}, Caso{dir.filePath(QStringLiteral("manca")), false},
                          Caso{png, true}, Caso{QString(), false}}) {
        w->txtImmagine->setText(c.percorso);
        QElapsedTimer t;
        // Milliseconds. The bound catches a preview that waits and then gives up; one that waits
        // for ever would hang the test instead.
        t.start();
        w->AggiornaAnteprima();
        EXPECT_LT(t.elapsed(), 2000) << c.percorso.toStdString();
        // The label and the picture replace each other: the label shows exactly when there is no
        // preview.
        EXPECT_EQ(w->lblAnteprima->isVisibleTo(w.get()) || !w->lblAnteprima->isHidden(), !c.anteprima)
            << c.percorso.toStdString();
        EXPECT_EQ(!w->imgAnteprima->pixmap().isNull(), c.anteprima) << c.percorso.toStdString();
        // The picture shows in the place drawn for it, not in a box shrunk to nothing.
        EXPECT_EQ(!w->imgAnteprima->isHidden(), c.anteprima) << c.percorso.toStdString();
        // The size is the same with and without a picture. A twip is 1/1440 inch, so 2400 of them
        // make 160 pixels at 96 dots per inch.
        EXPECT_EQ(w->imgAnteprima->size(), QSize(mrc::TwipInPixel(2400), mrc::TwipInPixel(2400))) << c.percorso.toStdString();
    }
    w->txtImmagine->setText(testo);
    // Saving does not depend on the preview: the path of the text file is stored as it was typed.
    w->Nuovo();
    EXPECT_EQ(colonna(QStringLiteral("A"), QStringLiteral("Immagine")), testo) << "stored all the same";
    // What follows needs a database that is a single file on disk, which PostgreSQL does not have.
    if (isPostgres()) return;
    // The company's own file as the picture: read through the engine, no picture, and
    // the program's lock on the file kept, so another program sees what it writes.
    w->txtImmagine->setText(databaseName());
    // Under POSIX, closing any descriptor of a file drops the record locks that the process holds
    // on it. A plain open and close of the company's file would thus take the engine's locks away,
    // so writes are checked during the preview and the lock after it.
    EXPECT_EQ(ScrittureVisteDaAltri(cn, databaseName(), [&] { w->AggiornaAnteprima(); }), "");
    EXPECT_TRUE(w->imgAnteprima->pixmap().isNull());
    EXPECT_TRUE(LockDelProcesso(databaseName()));
}

TEST_P(Cespiti, PrintStatementListsEveryAssetByCategory) {
    // Stored out of order, so the order of the result comes from the statement: AUT before MAC,
    // and A before B within MAC.
    cespite(QStringLiteral("Z"), QStringLiteral("AUT"));
    cespite(QStringLiteral("B"), QStringLiteral("MAC"));
    cespite(QStringLiteral("A"), QStringLiteral("MAC"));
    // An asset without a category has no category row to join, yet it must be listed, and it comes
    // first.
    esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [FlagUsato]) VALUES ('SENZA', 0)"));
    db::Recordset rs;
    rs.Open(frmCespiti::QueryStampaCespiti(), cn, db::LockType::ReadOnly);
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << vb::AsText(rs.Fields(QStringLiteral("CodiceCespite")).Value()) + QLatin1Char(':') +
                     vb::AsText(rs.Fields(QStringLiteral("FlagUsato")).Value());
    EXPECT_EQ(righe, (QStringList{"SENZA:0", "Z:1", "A:1", "B:1"}));
}

TEST_P(Cespiti, LinkedAssetF3ReturnsTheSavedCode) {
    cespite(QStringLiteral("A"), QStringLiteral("MAC"));
    carica(QStringLiteral("A"));
    ui.messages.clear();
    // The field is put in upper case even when the code is then refused, so the message refers to
    // what the user sees.
    w->txtCodiceCespiteCorr->setText(QStringLiteral("x9"));
    lascia(w->txtCodiceCespiteCorr, false);
    EXPECT_EQ(w->txtCodiceCespiteCorr->text(), "X9");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    // The asset itself is accepted as linked asset.
    w->txtCodiceCespiteCorr->setText(QStringLiteral("a"));
    lascia(w->txtCodiceCespiteCorr);
    EXPECT_EQ(w->txtDesCespiteCorr->text(), "Cespite A");
    // A window linked to the field saves a new asset and hands its code back.
    frmCespiti collegata;
    // Ties the second window to the linked-asset field of the first: the code saved there is what
    // comes back into that field.
    mrc::ImpostaLink(&collegata, w.get(), w->txtCodiceCespiteCorr, collegata.txtDescrizioneCespite,
                     collegata.txtCodiceCespite, QStringLiteral("NUOVO"), nullptr, QString());
    collegata.show();
    QApplication::processEvents();
    collegata.txtCodiceCespite->setText(QStringLiteral("NUOVO"));
    // Setting the text moves no focus, so the handler for entering the description is called by
    // hand after the code.
    collegata.txtDescrizioneCespite_GotFocus();
    collegata.txtDescrizioneCespite->setText(QStringLiteral("Nuovo bene"));
    collegata.txtCodiceCategoria->setText(QStringLiteral("MAC"));
    // Saves the new asset and hands its code back; both effects are checked below, in the field
    // and in the table.
    collegata.Ritorno();
    QApplication::processEvents();
    EXPECT_EQ(w->txtCodiceCespiteCorr->text(), "NUOVO");
    EXPECT_EQ(colonna(QStringLiteral("NUOVO"), QStringLiteral("DescrizioneCespite")), "Nuovo bene");
    // This flag is shared by the whole process and is cleared so that the next test does not find
    // a value handed back by this one.
    client::ValoreLinkRestituito = false;
}

RAVO_BOTH_KINDS(Cespiti);

} // namespace
} // namespace ravo::test
