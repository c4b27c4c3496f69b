// The standard-table loading window: the ticked loads in their order, each in a
// transaction of its own, the regime set after the accounting loads, and the
// messages told after each load has ended.
#include "AzioniUtente.h"
#include "InterfacciaConAzione.h"
#include "SecondaPostazione.h"
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "client/administration/frmCaricaTabelleStandard.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "db/sqlite/FilePassword.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "standardtables/clsCaricaTabelleStandard.h"
#include "ui/ScriptedUserInterface.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// The tests compare whole prompts with these texts, so a changed accent or full stop in the
// window's wording makes them fail. The question is the first prompt of a run that has something
// ticked; kFatto closes a run in which no load reported a problem.
const QString kDomanda = QStringLiteral("Stai procedendo al caricamento dei dati standard. Desideri continuare?");
const QString kFatto = QStringLiteral("Elaborazione completata con successo");
// In these tests one of the two regime messages follows a run with load 0, 1 or 3 ticked, unless
// an error broke the run off. Loads 2 and 4 to 7 without those three end without a regime message.
const QString kOrdinario = QStringLiteral("Impostato il regime contabile ordinario");
const QString kSemplificato = QStringLiteral("Impostato il regime contabile semplificato");

// Gives each test a company database from DbTest, a private copy of the prototype to load from,
// and a scripted user interface that records the prompts. The copy lives in a temporary directory
// that is removed with the fixture, so a test may damage it freely.
class FinestraTabelleStandard : public test::DbTest {
protected:
    ScriptedUserInterface ui;
    QTemporaryDir dir;
    QString prototipo;

    // The base may skip the test or fail before there is a connection; going on would then run the
    // statements below on nothing. A fatal failure in the base returns from the base only, hence
    // the explicit check here.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prototipo = dir.filePath(QStringLiteral("Ravo.mdb"));
        ASSERT_TRUE(QFile::copy(ravo::test::PrototipoDiProva(), prototipo));
        // QFile::copy carries the permissions of the source over to the copy. A read-only
        // prototype would give a read-only copy, and the tests that alter it through prepara would
        // fail.
        QFile::setPermissions(prototipo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The hook is a static shared by every window and captures this fixture. It has to be in
        // place before a window is built, and TearDown replaces it so that no later window calls
        // into a destroyed fixture.
        frmCaricaTabelleStandard::Prototipo = [this] { return prototipo; };
        // The window finds its company through this global, so it is given the very connection on
        // which the tests check the results.
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        // The company differs from the prototype where each load writes.
        cn->Execute(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                                   "VALUES ('77', '01', '001', 'SOLO IN AZIENDA')"));
        // Each value written from here on is a marker: it differs from what the prototype holds,
        // so its replacement proves that a given load ran and its survival proves that it did not.
        cn->Execute(QStringLiteral("UPDATE [Causali Contabili] SET [DescrizioneCausale] = 'MIA' WHERE [CodiceCausale] = '01'"));
        cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET [NumRegIVAVendite] = '9', [regimeContabile] = 5, "
                                   "[SogliaAmmIntegrale] = 1"));
        cn->Execute(QStringLiteral("UPDATE [Riferimenti Contabili] SET [SottocontoCassa1] = '0802009', [CausAmAcquisto] = 'X'"));
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [SottocontoClienti] = '0601009', [ArchivioContropartite] = 0"));
        // The two fixed-asset tables start empty, so their row counts after a load come from the
        // prototype alone.
        cn->Execute(QStringLiteral("DELETE FROM [Causali Cespiti]"));
        cn->Execute(QStringLiteral("DELETE FROM [CespitiCategorie]"));
    }
    // The global lets go of the connection before the base tears the database down; in the other
    // order objDB would still hold it while the base cleans up.
    void TearDown() override {
        mrc::objDB.reset();
        frmCaricaTabelleStandard::Prototipo = [] { return QString(); };
        DbTest::TearDown();
    }
    // Changes the prototype through a short connection of its own, closed again before returning.
    // The tests call it before building the window, which already reads the prototype while it is
    // being built.
    void prepara(const QString& istruzione) {
        const db::ConnectionPtr p = db::Connection::OpenFile(prototipo);
        p->Execute(istruzione);
        p->Close();
    }
    // A null is turned into a visible text, so a failed comparison tells a null column from an
    // empty one.
    QString valore(const QString& sql) {
        const Variant v = cn->Scalar(sql);
        return v.isNull() ? QStringLiteral("<null>") : vb::AsText(v);
    }
    // The table name is put into the statement as text because a name cannot be a bound parameter;
    // the brackets let it contain spaces, as in Piano Dei Conti.
    long conta(const QString& tabella) { return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabella))); }
    long contaPrototipo(const QString& tabella) {
        const db::ConnectionPtr p = db::Connection::OpenFile(prototipo);
        const long n = vb::CLng(p->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabella)));
        p->Close();
        return n;
    }
    // Keeps the order in which the prompts appeared and drops title and style; the tests that care
    // about those read the recorded messages directly.
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : ui.messages) out << m.prompt;
        return out;
    }
    // What the loads changed, one text per table.
    QString stato() {
        // The first arg fills %1, the call with nine strings fills %2 to %10 in one pass, and the
        // last two fill %11 and %12. Nine is the most strings one such call takes, and arg
        // replaces the lowest numbers left, so a new value must be added in number order.
        return QStringLiteral("piano %1 %2|causale01 %3|param %4 %5 %6|rif %7 %8|azienda %9 %10|cespiti %11 %12")
            .arg(conta(QStringLiteral("Piano Dei Conti")))
            .arg(valore(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '77'")),
                 valore(QStringLiteral("SELECT [DescrizioneCausale] FROM [Causali Contabili] WHERE [CodiceCausale] = '01'")),
                 valore(QStringLiteral("SELECT [NumRegIVAVendite] FROM [Parametri Ravo]")),
                 valore(QStringLiteral("SELECT [regimeContabile] FROM [Parametri Ravo]")),
                 valore(QStringLiteral("SELECT [SogliaAmmIntegrale] FROM [Parametri Ravo]")),
                 valore(QStringLiteral("SELECT [SottocontoCassa1] FROM [Riferimenti Contabili]")),
                 valore(QStringLiteral("SELECT [CausAmAcquisto] FROM [Riferimenti Contabili]")),
                 valore(QStringLiteral("SELECT [SottocontoClienti] FROM [Tabella Azienda]")),
                 valore(QStringLiteral("SELECT [ArchivioContropartite] FROM [Tabella Azienda]")))
            .arg(conta(QStringLiteral("Causali Cespiti")))
            .arg(conta(QStringLiteral("CespitiCategorie")));
    }
};

// Runs the window once per case on the same company and compares both the prompts and the whole
// state. Load 8 changes nothing by itself: with load 0 it selects the simplified chart in place of
// the ordinary one.
TEST_P(FinestraTabelleStandard, OpzioniInOrdine) {
    const long piano = contaPrototipo(QStringLiteral("Piano Dei Conti")),
               semplificato = contaPrototipo(QStringLiteral("Piano Dei Conti Mod Semplificati"));
    // The state shows a chart by its number of rows, so the two charts of the prototype must
    // differ in size or the cases could not tell which one was loaded.
    ASSERT_NE(piano, semplificato);
    const QString iniziale = stato();
    // The company starts with as many accounts as the prototype plus the one added in SetUp, hence
    // piano + 1. Checking this first keeps a wrong starting point from being blamed on a load.
    EXPECT_EQ(iniziale, QStringLiteral("piano %1 1|causale01 MIA|param 9 5 1|rif 0802009 X|azienda 0601009 0|cespiti 0 0")
                            .arg(piano + 1));
    // The cases build on each other, so they cannot be reordered or run singly. For example,
    // regimeContabile starts at 5, becomes 1 with the simplified chart of "0 e 8" and 0 with "3
    // solo", and the later cases still expect that 0. The threshold stays 1 until "5 6 7" brings
    // 516,46, written with the decimal comma of AsText.
    struct Caso {
        const char* nome;
        std::vector<int> spunte;
        MsgBoxResult risposta;
        QStringList attesi;
        QString statoAtteso;
    } casi[] = {
        {"niente", {}, vbYes, {QStringLiteral("Selezionare almeno una elaborazione")}, iniziale},
        {"solo 8", {8}, vbYes, {kDomanda, kFatto}, iniziale},
        {"no alla domanda", {0, 1, 2, 3}, vbNo, {kDomanda}, iniziale},
        {"0 e 8", {0, 8}, vbYes, {kDomanda, kSemplificato, kFatto},
         QStringLiteral("piano %1 0|causale01 MIA|param 9 1 1|rif 0802009 X|azienda 0601009 0|cespiti 0 0").arg(semplificato)},
        {"3 solo", {3}, vbYes, {kDomanda, kOrdinario, kFatto},
         QStringLiteral("piano %1 0|causale01 MIA|param 1 0 1|rif 0802009 X|azienda 0601009 0|cespiti 0 0")
             .arg(semplificato)},
        {"5 6 7", {5, 6, 7}, vbYes, {kDomanda, kFatto},
         QStringLiteral("piano %1 0|causale01 MIA|param 1 0 516,46|rif 0802009 01|azienda 0601009 0|cespiti 14 16")
             .arg(semplificato)},
        {"2 e 4", {2, 4}, vbYes, {kDomanda, kFatto},
         QStringLiteral("piano %1 0|causale01 MIA|param 1 0 516,46|rif 0802001 01|azienda 0601001 1|cespiti 14 16")
             .arg(semplificato)},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // A new window for each case starts with no box ticked, while the company keeps what the
        // earlier cases loaded.
        frmCaricaTabelleStandard w;
        ASSERT_TRUE(w.Caricato());
        for (int i : k.spunte) w.chkElaborazione[size_t(i)]->setChecked(true);
        ui.messages.clear();
        // Elabora asks its question before it returns, so the answer has to be waiting beforehand.
        ui.answer(k.risposta);
        w.Elabora();
        EXPECT_EQ(messaggi(), k.attesi);
        EXPECT_EQ(stato().toStdString(), k.statoAtteso.toStdString());
        // The hourglass must also be off on the short paths, where nothing was ticked or the user
        // said No.
        EXPECT_FALSE(ui.hourglass);
    }
}

// The references ticked with Space and loaded with Ctrl+R into a company whose
// references are its own: every reference the standard row holds is loaded (the
// reverse-charge annotation, the transfer-list commissions and causal, withholdings
// and discounts among them), the fixed-asset ones stay for their own load.
TEST_P(FinestraTabelleStandard, RiferimentiDaTastieraTuttiCaricati) {
    // These columns get values other than the standard ones, so a reference that the load left out
    // would show up in the joined text below.
    cn->Execute(QStringLiteral("UPDATE [Riferimenti Contabili] SET [CausAnnotVenditeRevCh] = 'ZZ', "
                               "[SottCommissioniBancarie] = '0301003', [CausPagamentoFornBonifico] = 'ZZ', "
                               "[CausConRitenuteSubite] = 'ZZ', [SottRitenuteSubite] = '0101001', [CausConAbbuoni] = 'ZZ', "
                               "[SottAbbuoni] = '0101001'"));
    frmCaricaTabelleStandard w;
    ASSERT_TRUE(w.Caricato());
    w.show();
    // Key events and focus need a shown, active window; without this step the Space and Ctrl+R
    // below might reach nothing.
    test::AttivaFinestra(&w);
    QCheckBox* riferimenti = w.chkElaborazione[2];
    riferimenti->setFocus();
    QTest::keyClick(riferimenti, Qt::Key_Space);
    ASSERT_TRUE(riferimenti->isChecked());
    ui.messages.clear();
    ui.answer(vbYes);
    // The shortcut is sent to the check box that has the focus, not to the window, so the test
    // also covers its way up to the window's own handling.
    QTest::keyClick(riferimenti, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(messaggi(), (QStringList{kDomanda, kFatto}));
    // Joining the columns checks nine references in one comparison; a null in any of them would
    // make the whole text null. The final X is the fixed-asset causal from SetUp, which load 2
    // must leave alone, while 0802001 has replaced the 0802009 written there.
    EXPECT_EQ(valore(QStringLiteral("SELECT [CausAnnotVenditeRevCh] || ' ' || [SottCommissioniBancarie] || ' ' || "
                                    "[CausPagamentoFornBonifico] || ' ' || [CausConRitenuteSubite] || ' ' || "
                                    "[SottRitenuteSubite] || ' ' || [CausConAbbuoni] || ' ' || [SottAbbuoni] || ' ' || "
                                    "[SottocontoCassa1] || ' ' || [CausAmAcquisto] FROM [Riferimenti Contabili]")),
              QStringLiteral("32 3101008 43 54 0701007 55 3601003 0802001 X"));
}

// Any run of the load gives the company's countries without a code the tax
// authority's code and flag; a typed code stays.
TEST_P(FinestraTabelleStandard, CodiciNazioniConOgniCaricamento) {
    // This clears every country, so it has to run before the next statement, which gives FR its
    // typed code.
    cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Codice UIC] = NULL, [Nazione Black List] = 0"));
    cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Codice UIC] = '999' WHERE [Codice Nazione] = 'FR'"));
    frmCaricaTabelleStandard w;
    ASSERT_TRUE(w.Caricato());
    w.show();
    const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre");
    // save does not create directories, so the folder beside the test program is made first.
    QDir().mkpath(cartella);
    EXPECT_TRUE(w.grab().save(cartella + QStringLiteral("/frmCaricaTabelleStandard.png")));
    // Load 5 concerns the fixed assets and stands here for any load: the countries are completed
    // although nothing about them was ticked.
    w.chkElaborazione[5]->setChecked(true);
    ui.messages.clear();
    ui.answer(vbYes);
    w.Elabora();
    EXPECT_EQ(messaggi(), (QStringList{kDomanda, kFatto}));
    EXPECT_EQ(valore(QStringLiteral("SELECT [Codice UIC] FROM [Nazioni] WHERE [Codice Nazione] = 'CH'")), "071");
    EXPECT_EQ(valore(QStringLiteral("SELECT [Codice UIC] FROM [Nazioni] WHERE [Codice Nazione] = 'SM'")), "037");
    EXPECT_EQ(valore(QStringLiteral("SELECT [Codice UIC] FROM [Nazioni] WHERE [Codice Nazione] = 'FR'")), "999");
    // Both flags were set to 0 above, so a difference between CH and DE can only come from the
    // load.
    EXPECT_NE(valore(QStringLiteral("SELECT [Nazione Black List] FROM [Nazioni] WHERE [Codice Nazione] = 'CH'")),
              valore(QStringLiteral("SELECT [Nazione Black List] FROM [Nazioni] WHERE [Codice Nazione] = 'DE'")));
}

// An empty source table is reported but does not stop the run: the chart is loaded, the regime is
// still set, and kFatto is left out because one load failed. An error raised inside a load behaves
// differently, as ErroreAMetaFermaIlResto shows.
TEST_P(FinestraTabelleStandard, CausaliVuoteNelPrototipo) {
    prepara(QStringLiteral("DELETE FROM [Causali Contabili]"));
    const long causali = conta(QStringLiteral("Causali Contabili"));
    frmCaricaTabelleStandard w;
    w.chkElaborazione[0]->setChecked(true);
    w.chkElaborazione[1]->setChecked(true);
    ui.answer(vbYes);
    w.Elabora();
    EXPECT_EQ(messaggi(), (QStringList{kDomanda, QStringLiteral("Tabella 'Causali Contabili' dal DB origine vuota."),
                                       QStringLiteral("Riscontrato errori in fase di caricamento delle causali contabili standard."),
                                       kOrdinario}));
    // Message 0 is the question, so message 1 is the warning about the empty table; its title
    // names the load that gave it.
    EXPECT_EQ(ui.message(1).title, QStringLiteral("Carica causali contabili standard"));
    // The company's own causals must survive, which shows that the table is not emptied before the
    // source is known to hold rows.
    EXPECT_EQ(conta(QStringLiteral("Causali Contabili")), causali);
    EXPECT_EQ(valore(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '77'")), QStringLiteral("0"));
}

TEST_P(FinestraTabelleStandard, SottocontiAClientiEFornitori) {
    // Odd numbers get the account 0602001 and even ones none, so of the 37 customers 19 have an
    // account to replace and 18 have one to receive. The codes are padded to six digits, 000001 to
    // 000037.
    for (int i = 1; i <= 37; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [SottocontoApparten]) VALUES (?, ?)"),
                    {Variant(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))), Variant(i % 2 ? QStringLiteral("0602001") : QString())});
    for (int i = 1; i <= 12; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [SottocontoApparten]) VALUES (?, '1402001')"),
                    {Variant(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')))});
    // One of these two amounts is replaced by the load and the other has to stay, so both are set
    // to recognisable values first.
    cn->Execute(QStringLiteral("UPDATE [Importi Fissi] SET [PercCalcoloAcconto] = 1, [Fino a 1] = 77.47"));
    frmCaricaTabelleStandard w;
    // The boxes are filled while the window is built, and from the prototype: the company itself
    // holds 0601009 at this point.
    EXPECT_EQ(w.txtContoClienti->text(), QStringLiteral("0601001"));
    EXPECT_EQ(w.txtCostiStandard->text(), QStringLiteral("3001001"));
    EXPECT_EQ(w.txtRicaviStandard->text(), QStringLiteral("2001001"));
    w.chkElaborazione[2]->setChecked(true);
    ui.answer(vbYes);
    w.Elabora();
    EXPECT_EQ(messaggi(), (QStringList{kDomanda, kFatto}));
    EXPECT_EQ(valore(QStringLiteral("SELECT count(*) FROM [Anagrafica Clienti] WHERE [SottocontoApparten] = '0601001'")),
              QStringLiteral("37"));
    EXPECT_EQ(valore(QStringLiteral("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [SottocontoApparten] = '1401001'")),
              QStringLiteral("12"));
    EXPECT_EQ(conta(QStringLiteral("Contropartite")), 5);
    // The description is compared with the company's chart under the same account split into its
    // parts, 30, 01 and 001, so the test does not depend on the wording.
    EXPECT_EQ(valore(QStringLiteral("SELECT [Descrizione sottoconto] FROM [Contropartite] WHERE [Codice sottoconto] = '3001001'")),
              valore(QStringLiteral("SELECT [Descrizione] FROM [Piano Dei Conti] WHERE [Gruppo] = '30' AND [Conto] = '01' "
                                    "AND [Sottoconto] = '001'")));
    // The five amounts from the prototype, the others kept.
    EXPECT_EQ(vb::CDbl(cn->Scalar(QStringLiteral("SELECT [PercCalcoloAcconto] FROM [Importi Fissi]"))), 88.0);
    EXPECT_EQ(vb::CDbl(cn->Scalar(QStringLiteral("SELECT [Fino a 1] FROM [Importi Fissi]"))), 77.47);
}

TEST_P(FinestraTabelleStandard, ErroreAMetaFermaIlResto) {
    // The company refuses a causal of the prototype: the causal load rolls back.
    test::RifiutaInserimento(cn, isPostgres(), QStringLiteral("Causali Contabili"), QStringLiteral("CodiceCausale"),
                       QStringLiteral("02"));
    // The count together with the smallest description serves as a fingerprint: it shifts if the
    // rolled-back load left rows missing or added.
    const QString causali = valore(QStringLiteral("SELECT count(*) || ' ' || min([DescrizioneCausale]) FROM [Causali Contabili]"));
    frmCaricaTabelleStandard w;
    // The chart comes before the refused causals and the parameters after them, so one run shows
    // what is kept and what is not started.
    for (int i : {0, 1, 3}) w.chkElaborazione[size_t(i)]->setChecked(true);
    ui.answer(vbYes);
    w.Elabora();
    const QStringList m = messaggi();
    // The size is asserted because the two lines below index the list.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], kDomanda);
    // Only the beginning is compared, since the code and text that follow come from the database
    // and may differ between the two kinds.
    EXPECT_TRUE(m[1].startsWith(QStringLiteral("Errore non gestito. Codice: "))) << m[1].toStdString();
    // The chart, loaded before, stays loaded; the causals are whole; the parameters
    // after them and the regime were not run.
    EXPECT_EQ(valore(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '77'")), QStringLiteral("0"));
    EXPECT_EQ(valore(QStringLiteral("SELECT count(*) || ' ' || min([DescrizioneCausale]) FROM [Causali Contabili]")), causali);
    // The two columns are joined without a space: 95 is the 9 and the 5 written in SetUp, so
    // neither the parameters nor the regime changed.
    EXPECT_EQ(valore(QStringLiteral("SELECT [NumRegIVAVendite] || [regimeContabile] FROM [Parametri Ravo]")), QStringLiteral("95"));
    EXPECT_FALSE(ui.hourglass);
}

TEST_P(FinestraTabelleStandard, PianoRifiutatoSeUnSottocontoHaMovimenti) {
    // The movement sits on 7701001, which is group 77, account 01 and subaccount 001 of the row
    // that exists in the company alone. Loading the standard chart would remove an account that is
    // in use.
    cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                               "[DareAvere], [ContoPrimaNota], [ImportoMovimento]) VALUES ('00001', '', '001', 'D', '7701001', 10)"));
    const long piano = conta(QStringLiteral("Piano Dei Conti"));
    frmCaricaTabelleStandard w;
    w.chkElaborazione[0]->setChecked(true);
    // Load 5 is ticked as well to show that a refused chart does not hold back the loads after it;
    // its 14 causals are counted at the end.
    w.chkElaborazione[5]->setChecked(true);
    ui.answer(vbYes);
    w.Elabora();
    EXPECT_EQ(messaggi(), (QStringList{kDomanda,
                                       QStringLiteral("Impossibile caricare il piano dei conti standard: il sottoconto "
                                                      "7701001 ha movimenti o saldi."),
                                       kOrdinario}));
    EXPECT_EQ(conta(QStringLiteral("Piano Dei Conti")), piano);
    EXPECT_EQ(conta(QStringLiteral("Causali Cespiti")), 14);
}

// Opens a separate, password-protected company file in the window and loads into it. The ticks 0
// to 4 leave out 8, so the ordinary chart is expected.
TEST_P(FinestraTabelleStandard, AziendaNuovaConOpzioniSpuntate) {
    if (isPostgres()) {
        // A server company loads through the program's own connection.
        {
            // The inner block destroys the window, and the check after it requires the connection
            // to be still open: the window borrows it here and must not close it.
            frmCaricaTabelleStandard w;
            EXPECT_EQ(w.objCaricaTabelleStandard->cn, cn);
        }
        EXPECT_TRUE(cn->IsOpen());
        return;
    }
    const QString nuova = dir.filePath(QStringLiteral("NUOVA.mdb"));
    ASSERT_TRUE(QFile::copy(prototipo, nuova));
    QFile::setPermissions(nuova, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        const db::ConnectionPtr n = db::Connection::OpenFile(nuova);
        // The new company is a copy of the prototype, so the tables under test are emptied first;
        // otherwise their rows would prove nothing.
        n->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        n->Execute(QStringLiteral("DELETE FROM [Causali Contabili]"));
        n->Close();
    }
    // The password is set after the connection above has been closed, and before the window tries
    // to open the file.
    db::SetFilePassword(nuova, QString(), QStringLiteral("pw"));
    frmCaricaTabelleStandard w;
    // A wrong password leaves the window without a company, and Caricato turns false. The same
    // window must still accept the right password afterwards.
    EXPECT_FALSE(w.ApriAziendaFile(nuova, QStringLiteral("sbagliata")));
    EXPECT_FALSE(w.Caricato());
    ui.messages.clear();
    ASSERT_TRUE(w.ApriAziendaFile(nuova, QStringLiteral("pw")));
    for (int i = 0; i <= 4; ++i) w.chkElaborazione[size_t(i)]->setChecked(true);
    ui.answer(vbYes);
    w.Elabora();
    EXPECT_EQ(messaggi(), (QStringList{kDomanda, kOrdinario, kFatto}));
    // The result is read through a fresh connection with the new password, which also shows that
    // the file kept its protection.
    const db::ConnectionPtr n = db::Connection::OpenFile(nuova, QStringLiteral("pw"));
    EXPECT_EQ(vb::CLng(n->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]"))), contaPrototipo(QStringLiteral("Piano Dei Conti")));
    EXPECT_GT(vb::CLng(n->Scalar(QStringLiteral("SELECT count(*) FROM [Causali Contabili]"))), 0);
    n->Close();
    // The program's company was not touched.
    EXPECT_EQ(valore(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '77'")), QStringLiteral("1"));
}

TEST_P(FinestraTabelleStandard, PrototipoMancanteOSenzaAzienda) {
    {
        // With no prototype to open, exec must return Rejected by itself; a dialog that stayed
        // open would block the test.
        frmCaricaTabelleStandard::Prototipo = [this] { return dir.filePath(QStringLiteral("manca.mdb")); };
        frmCaricaTabelleStandard w;
        EXPECT_FALSE(w.Caricato());
        EXPECT_EQ(w.exec(), int(QDialog::Rejected));
        // One message in total: exec does not repeat the one given while the window was built.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].prompt.contains(dir.filePath(QStringLiteral("manca.mdb"))));
    }
    frmCaricaTabelleStandard::Prototipo = [this] { return prototipo; };
    prepara(QStringLiteral("DELETE FROM [Tabella Azienda]"));
    ui.messages.clear();
    frmCaricaTabelleStandard w;
    // A prototype without the company row is reported but does not disable the window; the account
    // boxes just stay empty.
    EXPECT_TRUE(w.Caricato());
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Mancano i dati nell'archivio 'Tabella Azienda' del database prototipo.")});
    EXPECT_TRUE(w.txtContoClienti->text().isEmpty());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    if (!isPostgres()) {
        EXPECT_TRUE(w.grab().save(QDir::temp().filePath(QStringLiteral("frmCaricaTabelleStandard.png"))));
    }
}

// Another workstation saves a registration under the company's own causal 99.
RAVO_SECONDA_POSTAZIONE(RegistrazioneConCausalePropria) {
    // This body runs as the second workstation, and the text it returns is what Esito hands to the
    // waiting test. A failed insert would therefore not read as "registrata".
    cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                               "[DareAvere], [CodiceCausale], [ContoPrimaNota], [ImportoMovimento]) "
                               "VALUES ('00009', '', '001', 'D', '99', '0601001', 5)"));
    return QStringLiteral("registrata");
}

// The company's own causals (99, used by two registrations, and 98, unused) are
// named with their use before the causals load, outside any transaction, No the
// default: No keeps them, Sì removes them, and the standard causals are loaded
// either way. A registration saved by another workstation under 99 after the
// question is found by the load's own check under its lock: nothing is loaded, the
// user is told.
TEST_P(FinestraTabelleStandard, CausaliProprieNominateEChieste) {
    const auto causale = [&](const char* codice, const char* descrizione) {
        cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES (?, ?)"),
                    {Variant(QString::fromLatin1(codice)), Variant(QString::fromLatin1(descrizione))});
    };
    // Adds one row, not one registration: two calls with the same number make a single
    // registration of two rows.
    const auto riga = [&](const char* numero, const char* riga) {
        cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], "
                                   "[NumRigaAVideo], [DareAvere], [CodiceCausale], [ContoPrimaNota], "
                                   "[ImportoMovimento]) VALUES (?, '', ?, 'D', '99', '0601001', 10)"),
                    {Variant(QString::fromLatin1(numero)), Variant(QString::fromLatin1(riga))});
    };
    // Three rows are written under 99 but the text says 2, because rows 001 and 002 both belong to
    // registration 00001. The lines are separated by carriage returns and sorted by code.
    const QString domanda = QStringLiteral("Le seguenti causali contabili dell'azienda non sono tra le causali standard:"
                                           "\r98 - ALTRA: non usata\r99 - MIA CAUSALE: usata in 2 registrazioni\r"
                                           "Eliminarle con il caricamento delle causali standard? (No: vengono mantenute)");
    const QString cambiate = QStringLiteral("Le causali contabili dell'azienda o le registrazioni che le usano sono "
                                            "cambiate dopo la domanda: le causali standard non sono state caricate. "
                                            "Ripetere il caricamento.");
    const QString proprie = QStringLiteral("SELECT count(*) FROM [Causali Contabili] WHERE [CodiceCausale] IN ('98', '99')");
    const QString causale01 = QStringLiteral("SELECT [DescrizioneCausale] FROM [Causali Contabili] WHERE [CodiceCausale] = '01'");
    struct Caso {
        const char* nome;
        MsgBoxResult risposta;
        bool altraPostazione;
        QStringList attesi;
        const char* proprieDopo;
        bool caricate;
    };
    // In the middle case the answer is Yes, yet both causals survive, because the other
    // workstation's registration makes the load give up. kFatto is then missing, but the regime
    // message still comes.
    const Caso casi[] = {
        {"no le mantiene", vbNo, false, {kDomanda, domanda, kOrdinario, kFatto}, "2", true},
        {"registrazione altrui dopo la domanda", vbYes, true, {kDomanda, domanda, cambiate, kOrdinario}, "2", false},
        {"si le rimuove", vbYes, false, {kDomanda, domanda, kOrdinario, kFatto}, "0", true},
    };
    for (const Caso& k : casi) {
        // Unlike OpzioniInOrdine, every round rebuilds its starting data, so these cases do not
        // depend on each other. MIA is written again each time because a successful load replaces
        // it.
        SCOPED_TRACE(k.nome);
        cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
        cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] IN ('98', '99')"));
        cn->Execute(QStringLiteral("UPDATE [Causali Contabili] SET [DescrizioneCausale] = 'MIA' WHERE [CodiceCausale] = '01'"));
        causale("98", "ALTRA");
        causale("99", "MIA CAUSALE");
        riga("00001", "001");
        riga("00001", "002");
        riga("00002", "001");
        test::InterfacciaConAzione iu;
        // Held outside the callback so that the second workstation lives until the end of the
        // round; the same pointer keeps the callback from starting it twice.
        std::unique_ptr<test::SecondaPostazione> altra;
        if (k.altraPostazione)
            iu.azione = [&](const QString& prompt) {
                // The callback sees every prompt and reacts to the causals question alone, which
                // places the other registration between the question and the load's own check.
                if (prompt != domanda || altra) return;
                altra = std::make_unique<test::SecondaPostazione>(*this, "RegistrazioneConCausalePropria");
                EXPECT_EQ(altra->Esito(), QStringLiteral("registrata"));
            };
        frmCaricaTabelleStandard w;
        ASSERT_TRUE(w.Caricato());
        w.chkElaborazione[1]->setChecked(true);
        // The answers are used in the order of the questions: the first for the general one, the
        // second for the causals.
        iu.answer(vbYes);
        iu.answer(k.risposta);
        w.Elabora();
        QStringList testi;
        for (const auto& m : iu.messages) testi << m.prompt;
        EXPECT_EQ(testi, k.attesi);
        ASSERT_GE(iu.messages.size(), 2u);
        // The level recorded with the question must be 0; with a transaction open, other
        // workstations could be kept waiting while the user thinks.
        EXPECT_EQ(iu.messages[1].transactionLevel, 0);
        // The mask 0x300 keeps the bits of the style that choose the default button, so the icon
        // and the set of buttons do not matter here.
        EXPECT_EQ(iu.messages[1].style & 0x300, int(vbDefaultButton2));
        EXPECT_EQ(valore(proprie), QString::fromLatin1(k.proprieDopo));
        EXPECT_EQ(valore(causale01) != QStringLiteral("MIA"), k.caricate) << valore(causale01).toStdString();
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// The tests above are parameterised and would not run without this instantiation. Each one runs
// once per database kind, and isPostgres tells them which.
RAVO_BOTH_KINDS(FinestraTabelleStandard);

} // namespace
