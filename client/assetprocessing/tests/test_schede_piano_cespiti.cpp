// The asset-card and depreciation-plan prints: the rows each selection prints
// and their order (category, asset, year; in the plan tangible goods before
// intangible ones), the work-table tag, the fiscal and civil layouts with their
// titles, formats and totals, the year field of the plan, the service's message
// for an empty selection and a cancelled destination.
#include "QtPrinters.h"
#include "assetprocessing/frmCespitiStampaSchede.h"
#include "assetprocessing/frmStampaPianoAmm.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/ReportTestEnv.h"
#include "StampaCespitiTest.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {


// Common ground of the two print tests: a small set of assets whose figures can be worked out by
// hand, helpers that build and read the cards in the work table, and a scripted run of the print
// command. W is the window under test.
template <class W> class SchedeTest : public StampaCespitiTest<W> {
public:
    using FinestraTest<W>::esegui;
    using FinestraTest<W>::cn;
    using FinestraTest<W>::w;
    using FinestraTest<W>::ui;
    using StampaCespitiTest<W>::pagine;

    SchedeTest()
        : StampaCespitiTest<W>({"Stampa schede fiscali cespiti.xml", "Stampa schede civilistiche cespiti.xml",
                                "Stampa piano amm fiscale.xml", "Stampa piano amm civilistico.xml"}) {}

    void SetUp() override {
        StampaCespitiTest<W>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        // The previous number of decimals is kept for TearDown, because the tests themselves
        // switch it to 0 halfway to check the amount formats.
        m_decimali = mrc::Decimali_importi;
        mrc::Decimali_importi = 2;
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe",
                              "Causali Cespiti"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // Each code carries its movement type in its name. In the expected figures K1 amounts
        // appear as historic cost, K2 as sale proceeds and K11 as depreciation.
        for (int k : {1, 2, 11})
            esegui(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [TipoMovimentazione]) VALUES (?, ?)"),
                   {Variant(QStringLiteral("K%1").arg(k)), Variant(k)});
        // IndNatura 0 is printed as tangible and 1 as intangible. VUOTA stays without assets on
        // purpose, for the empty selection.
        esegui(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [IndNatura]) "
                              "VALUES ('MAT', 'Macchinari', 0), ('ATT', 'Attrezzature', 0), ('IMM', 'Brevetti', 1), "
                              "('VUOTA', 'Senza cespiti', 0)"));
        // X's category has no row.
        esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [CodiceCategoria]) VALUES "
                              "('A', 'Tornio', 'MAT'), ('B', 'Fresa', 'MAT'), ('C', 'Brevetto', 'IMM'), "
                              "('E', 'Trapano', 'ATT'), ('X', 'Orfano', 'NOC')"));
        // A costs 1000 and loses 100 a year, which leaves 900, 800 and 700 at the end of 2021,
        // 2022 and 2023.
        mov("A", "K1", QDate(2021, 3, 1), 1000);
        mov("A", "K11", QDate(2021, 12, 31), 100);
        mov("A", "K11", QDate(2022, 12, 31), 100);
        mov("A", "K11", QDate(2023, 12, 31), 100);
        mov("B", "K1", QDate(2021, 6, 1), 500);
        mov("B", "K11", QDate(2021, 12, 31), 50);
        mov("B", "K11", QDate(2022, 4, 30), 25);
        // B is sold for 600 when 500 - 50 - 25 = 425 is left to depreciate, so its gain is 600 -
        // 425 = 175.
        mov("B", "K2", QDate(2022, 5, 1), 600);
        mov("C", "K1", QDate(2022, 1, 10), 2000);
        mov("C", "K11", QDate(2022, 12, 31), 400);
        mov("C", "K11", QDate(2023, 12, 31), 400);
        // E and X have movements in one year each, 2022 and 2023, so each gets a single card. X
        // has no depreciation at all.
        mov("E", "K1", QDate(2022, 1, 1), 700);
        mov("E", "K11", QDate(2022, 12, 31), 70);
        mov("X", "K1", QDate(2023, 2, 1), 333);
        // The same tag the windows write their cards under, so that righeTag(tag) can count what a
        // window's run has left in the work table.
        tag = modComuniRavo::GetNomeComputer2();
    }
    void TearDown() override {
        // The window goes first, while the decimals and the database it was opened with are still
        // in place.
        w.reset();
        mrc::Decimali_importi = m_decimali;
        StampaCespitiTest<W>::TearDown();
    }
    // Keeps the title and layout of the latest print; a second print in the same test overwrites
    // them. The layout's folder is dropped so that the name compares the same wherever the files
    // lie.
    void Stampato(clsKelmo& k) override {
        titolo = k.titoloReport();
        layout_ = QFileInfo(k.nomeReport()).fileName();
    }
    // One movement of one row; the deductible part of a depreciation is 80%.
    void mov(const char* cespite, const char* causale, const QDate& data, double importo) {
        // Movements are numbered from 1 in the order of the calls, which links the header to its
        // row and keeps the numbers unique within a test.
        ++m_numero;
        // The 80% applies to K11 alone: a depreciation of 100 is stored with 80 deductible, while
        // a purchase or a sale counts in full. The civil amount equals the fiscal one, so both
        // layouts can be checked against the same figures.
        const bool amm = QByteArray(causale) == "K11";
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                              "[DataMovimento], [DataCompetenza], [DataDocumento], [Cambio]) VALUES (?, ?, ?, ?, ?, 1)"),
               {Variant(m_numero), Variant(QString::fromLatin1(causale)), Variant(QDateTime(data, QTime())),
                Variant(QDateTime(data, QTime())), Variant(QDateTime(data, QTime()))});
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                              "[ImportoMovimentoFisc], [ImportoMovimentoFiscDed], [ImportoMovimentoCiv]) "
                              "VALUES (?, 1, ?, ?, ?, ?)"),
               {Variant(m_numero), Variant(QString::fromLatin1(cespite)), Variant(importo),
                Variant(amm ? importo * 0.8 : importo), Variant(importo)});
    }
    // Every asset's cards under the tag, as the service builds them for an empty selection.
    void costruisci() {
        // Fills the work table without opening a window, so the queries can be tested on their
        // own. The data above give nine cards: three for A, two each for B and C, one each for E
        // and X.
        clsCespiti cespiti;
        cespiti.cn = cn;
        clsCespitiAmm amm;
        amm.cn = cn;
        amm.MakeDatiStampaSchedeCespiti(nullptr, tag, cespiti, QString(), QString(), QString(), 0);
    }
    // Turns each record into one text, in the order the query returns them. A query without
    // records gives an empty list.
    QStringList righe(const QString& sql, const std::function<QString(db::Recordset&)>& riga) {
        QStringList out;
        db::Recordset rs;
        rs.Open(sql, cn);
        for (; !rs.Eof(); rs.MoveNext()) out << riga(rs);
        return out;
    }
    static QString testo(db::Recordset& rs, const char* campo) {
        const Variant v = rs.Fields(QString::fromLatin1(campo)).Value();
        // A null field becomes an empty text, so a missing category description can be compared
        // like any other value.
        return v.isNull() ? QString() : vb::AsText(v);
    }
    static double numero(db::Recordset& rs, const char* campo) {
        return vb::CDbl(rs.Fields(QString::fromLatin1(campo)).Value());
    }
    long righeTag(const QString& t) {
        db::Recordset rs;
        // Counts the cards of a single tag, whatever other tags are in the table.
        rs.Open(QStringLiteral("SELECT count(*) AS n FROM [%1] WHERE [ClientName] = ?").arg(clsCespitiAmm::TabellaSchede),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(t)});
        return vb::CLng(rs.Fields(0).Value());
    }
    // Clicks Stampa with the destination dialog answered (1 preview, -1 cancel).
    size_t stampa(int destinazione) {
        // The script has to exist before the tool is triggered, because the destination dialog
        // opens and is answered within that click.
        CopioneDestinazione copione({[destinazione](frmKelmoDestinazioneStampa& f) {
            // Leaves the dialog without choosing a destination or pressing OK, which is the
            // cancelled case.
            if (destinazione < 0) return;
            // The option's name carries the destination number: 1 looks for optTipoStampa(1).
            f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(%1)").arg(destinazione))->click();
            f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                ->action()
                ->trigger();
        }});
        this->strumento(QStringLiteral("mnuStampa"));
        // The number of dialogs shown lets a test require that the print got as far as asking for
        // a destination, and asked once.
        return copione.mostrati();
    }
    // Looks for a text equal to s as a whole on the pages collected so far, not for a part of one:
    // "1.000" is not found in "1.000,00". Tests that print twice clear pagine in between, or the
    // first print would answer for the second.
    bool ha(const QString& s) const {
        for (const auto& p : pagine)
            if (std::find(p.begin(), p.end(), s) != p.end()) return true;
        return false;
    }

    QString titolo, layout_, tag;

private:
    qint16 m_decimali = 2;
    int m_numero = 0;
};

// ---------------- Asset cards ----------------

class SchedeCespiti : public SchedeTest<frmCespitiStampaSchede> {
public:
    // Shortens each card to asset and year, such as "A2021", which is enough to check selection
    // and order.
    QStringList anni(const QString& categoria, const QString& da, const QString& a, qint16 natura) {
        return righe(frmCespitiStampaSchede::QuerySchedeCespiti(tag, categoria, da, a, natura), [](db::Recordset& rs) {
            return testo(rs, "CodiceCespite") + QString::number(vb::CLng(rs.Fields(QStringLiteral("Anno")).Value()));
        });
    }
};

TEST_P(SchedeCespiti, SelectionsOrderAndTag) {
    costruisci();
    // Another workstation's rows stay out of this print.
    esegui(QStringLiteral("INSERT INTO [%1] ([ClientName], [NumeroRiga], [CodiceCespite], [Anno]) VALUES "
                          "('ALTRO PC', 1, 'A', 2030)")
               .arg(clsCespitiAmm::TabellaSchede));
    // An empty bound leaves that side of the range open, and both bounds are included: B to B
    // gives B's cards. natura is 0 for all assets, 1 for tangible and 2 for intangible ones.
    struct Caso {
        const char *nome, *categoria, *da, *a;
        qint16 natura;
        QStringList attese;
    };
    // The order follows the category code, not the asset: X without a category row, then ATT (E),
    // IMM (C) and MAT (A and B). That is why E and C come before A.
    const std::vector<Caso> casi = {
        {"all: category (unknown first), asset, year", "", "", "", 0,
         {"X2023", "E2022", "C2022", "C2023", "A2021", "A2022", "A2023", "B2021", "B2022"}},
        {"up to B", "", "", "B", 0, {"A2021", "A2022", "A2023", "B2021", "B2022"}},
        {"from C", "", "C", "", 0, {"X2023", "E2022", "C2022", "C2023"}},
        {"one asset", "", "B", "B", 0, {"B2021", "B2022"}},
        {"category", "MAT", "", "", 0, {"A2021", "A2022", "A2023", "B2021", "B2022"}},
        {"tangible leaves out the unknown category", "", "", "", 1,
         {"E2022", "A2021", "A2022", "A2023", "B2021", "B2022"}},
        {"intangible", "", "", "", 2, {"C2022", "C2023"}},
        {"an apostrophe matches nothing and breaks nothing", "", "A'", "A'", 0, {}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(RigheUnite(anni(QString::fromLatin1(c.categoria), QString::fromLatin1(c.da), QString::fromLatin1(c.a),
                                  c.natura)),
                  RigheUnite(c.attese))
            << c.nome;

    // The selection cases check which cards come out; this one checks the figures on them, for the
    // category with both a plain asset and a sold one.
    const QStringList valori = righe(
        frmCespitiStampaSchede::QuerySchedeCespiti(tag, QStringLiteral("MAT"), QString(), QString(), 0),
        [](db::Recordset& rs) {
            return QStringLiteral("%1%2 costo%3 amm%4 ded%5 res%6 vend%7 plus%8 civ%9")
                .arg(testo(rs, "CodiceCespite"), testo(rs, "Anno"))
                .arg(numero(rs, "CostoStoricoFisc"))
                .arg(numero(rs, "AmmFisc"))
                .arg(numero(rs, "AmmFiscDed"))
                .arg(numero(rs, "ResiduoDaAmmFisc"))
                .arg(numero(rs, "VenditaDismissioneFisc"))
                .arg(numero(rs, "PlusValFisc"))
                .arg(numero(rs, "AmmCiv"));
        });
    // The residual falls by the whole depreciation, not by its deductible part: A goes from 1000
    // to 900, although 80 of the 100 is deductible. B's 2022 card shows the residual before the
    // sale, 425, next to the 600 received and the gain of 175.
    EXPECT_EQ(RigheUnite(valori), RigheUnite(QStringList{"A2021 costo1000 amm100 ded80 res900 vend0 plus0 civ100",
                                   "A2022 costo1000 amm100 ded80 res800 vend0 plus0 civ100",
                                   "A2023 costo1000 amm100 ded80 res700 vend0 plus0 civ100",
                                   "B2021 costo500 amm50 ded40 res450 vend0 plus0 civ50",
                                   "B2022 costo500 amm25 ded20 res425 vend600 plus175 civ25"}));
    // The foreign row is still in the table, so its absence from the lists above comes from the
    // queries' filter on the tag.
    EXPECT_EQ(righeTag(QStringLiteral("ALTRO PC")), 1);
}

TEST_P(SchedeCespiti, FiscalAndCivilPrintsWithTheirTotals) {
    apri();
    EXPECT_EQ(w->windowTitle(), "Stampa schede contabili cespiti");
    EXPECT_EQ(w->cmbTipoSchede->currentText(), "Schede fiscali cespiti");
    EXPECT_EQ(w->cmbNatura->currentText(), "Tutti");
    // Tangible assets: this leaves A, B and E, and with them the totals below. C is intangible and
    // X has no category row.
    w->cmbNatura->setCurrentIndex(1);
    ASSERT_EQ(stampa(1), 1u);
    EXPECT_EQ(titolo, "Stampa schede fiscali cespiti");
    EXPECT_EQ(layout_, "Stampa schede fiscali cespiti.xml");
    EXPECT_TRUE(ha(QStringLiteral("Materiale")));
    EXPECT_FALSE(ha(QStringLiteral("Brevetto"))) << "intangible left out";
    // A gives 300 and 240 deductible, B 75 and 60, so category MAT gives 375 and 300. E's 70 and
    // 56 bring the overall totals to 445 and 356. The text "300,00" stands for two of these
    // totals, which this search cannot tell apart.
    EXPECT_TRUE(ha(QStringLiteral("1.000,00")));
    // Per asset, per category and overall: the depreciation and its deductible part.
    for (const char* t : {"300,00", "240,00", "75,00", "60,00", "375,00", "300,00", "445,00", "356,00"})
        EXPECT_TRUE(ha(QString::fromLatin1(t))) << t;
    EXPECT_TRUE(ui.messages.empty());

    pagine.clear();
    // Changed while the window stays open: the next print must take up the new number of decimals
    // without the window being opened again.
    mrc::Decimali_importi = 0;
    w->cmbTipoSchede->setCurrentIndex(1);
    w->cmbNatura->setCurrentIndex(0);
    w->txtCodiceCespite[0]->setText(QStringLiteral("A"));
    w->txtCodiceCespite[1]->setText(QStringLiteral("A"));
    ASSERT_EQ(stampa(1), 1u);
    EXPECT_EQ(titolo, "Stampa schede civllistiche cespiti");
    EXPECT_EQ(layout_, "Stampa schede civilistiche cespiti.xml");
    EXPECT_TRUE(ha(QStringLiteral("Tornio"))) << "the range's descriptions in the header";
    EXPECT_TRUE(ha(QStringLiteral("1.000"))) << "civil value in the amount format";
    EXPECT_FALSE(ha(QStringLiteral("1.000,00")));
    EXPECT_FALSE(ha(QStringLiteral("Fresa")));
    EXPECT_TRUE(ha(QStringLiteral("300")));
    // One card for each of A's three years; cards of the first, wider print would have raised the
    // count.
    EXPECT_EQ(righeTag(tag), 3) << "the window's run replaced the tag's cards with A's";

    // An asset code without a row still bounds the range, and the print says nothing of it.
    pagine.clear();
    w->txtCodiceCespite[0]->setText(QStringLiteral("B"));
    w->txtCodiceCespite[1]->setText(QStringLiteral("D"));
    // B and C lie between the bounds, A before them and E after. C is printed although it is
    // intangible, because the nature choice was set back to all.
    ASSERT_EQ(stampa(1), 1u);
    EXPECT_TRUE(ha(QStringLiteral("Fresa")));
    EXPECT_TRUE(ha(QStringLiteral("Brevetto")));
    EXPECT_FALSE(ha(QStringLiteral("Tornio")));
    EXPECT_FALSE(ha(QStringLiteral("Trapano")));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(SchedeCespiti, EmptySelectionAndCancelledDestination) {
    apri();
    // A category without assets: the service's message, then an empty report.
    w->txtCodiceCategoria->setText(QStringLiteral("VUOTA"));
    // The category itself exists, so its description still appears on the report although no asset
    // belongs to it.
    ASSERT_EQ(stampa(1), 1u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Non è stato trovato nessun cespite per i parametri di selezione indicati");
    EXPECT_FALSE(pagine.empty());
    EXPECT_TRUE(ha(QStringLiteral("Senza cespiti")));
    EXPECT_FALSE(ha(QStringLiteral("Totale cespite"))) << "no card line";
    EXPECT_EQ(righeTag(tag), 0);

    // Cancelled: nothing printed, the cards stay for the next run.
    pagine.clear();
    w->txtCodiceCategoria->clear();
    // The dialog is shown and then cancelled. The cards are built before the destination is asked
    // for, so all nine are in the table although nothing is printed.
    EXPECT_EQ(stampa(-1), 1u);
    EXPECT_TRUE(pagine.empty());
    EXPECT_EQ(righeTag(tag), 9);
}

RAVO_BOTH_KINDS(SchedeCespiti);

// ---------------- Depreciation plan ----------------

class PianoAmm : public SchedeTest<frmStampaPianoAmm> {
public:
    // Records the date of the last depreciation run, from which the plan window proposes its year.
    // It has to be called before apri(), since the proposal is made when the window opens.
    void UltimoCalcolo(const QDate& d) {
        clsProgAzienda prog;
        prog.cn = cn;
        prog.AggiornaDataUltimoCalcoloAmm(QDateTime(d, QTime()), Variant(QStringLiteral("NODO1")), 1);
    }
};

TEST_P(PianoAmm, YearProposalAndRefusal) {
    apri();
    EXPECT_EQ(w->windowTitle(), "Stampa piano di ammortamento");
    // Without a recorded run the field starts blank, which is the state the refusal below needs.
    EXPECT_EQ(w->cmbAnno->currentText(), QString()) << "no depreciation run recorded";
    ASSERT_GE(w->cmbAnno->count(), 2);
    EXPECT_EQ(w->cmbAnno->itemText(0), "2000");
    // The list runs from 2000 to the year after the current one, so its end is worked out from
    // today's date and not written as a constant.
    EXPECT_EQ(w->cmbAnno->itemText(w->cmbAnno->count() - 1), QString::number(QDate::currentDate().year() + 1));

    // The year is checked before anything is built: the tag's cards stay as they were.
    costruisci();
    // Triggered directly and not through stampa(): the blank year stops the print before the
    // destination dialog, so there is nothing to answer.
    strumento(QStringLiteral("mnuStampa"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Campo obbligatorio");
    EXPECT_EQ(ui.messages[0].title, "Stampa piano di ammortamento");
    EXPECT_TRUE(pagine.empty());
    EXPECT_EQ(righeTag(tag), 9);

    UltimoCalcolo(QDate(2031, 12, 31));
    // The open window keeps its blank year; a new one is needed to read the recorded date.
    w.reset();
    apri();
    EXPECT_EQ(w->cmbAnno->currentText(), "2031") << "proposed beyond the list";
    EXPECT_EQ(w->cmbAnno->findText(QStringLiteral("2031")), -1);

    // A year that is no number is year 0: a plan without lines.
    w->cmbAnno->setEditText(QStringLiteral("abc"));
    // Leading digits count and the rest is ignored: "2022x" gives 2022, and "abc", which has none,
    // gives 0. Unlike a blank field, such a text passes the mandatory check and the print goes
    // ahead.
    EXPECT_EQ(frmStampaPianoAmm::AnnoDaTesto(QStringLiteral("abc")), 0);
    EXPECT_EQ(frmStampaPianoAmm::AnnoDaTesto(QStringLiteral("2022x")), 2022);
    ASSERT_EQ(stampa(1), 1u);
    EXPECT_FALSE(pagine.empty());
    EXPECT_FALSE(ha(QStringLiteral("Tornio")));
    EXPECT_FALSE(ha(QStringLiteral("Totale categoria")));
}

TEST_P(PianoAmm, TangibleBeforeIntangibleAndSoldAssets) {
    costruisci();
    // One plan line as text: nature, category, asset, depreciation, rate, sale and gain. The three
    // empty texts leave category and assets unrestricted, so year and nature alone decide what
    // comes out.
    const auto piano = [&](qint16 anno, qint16 natura) {
        return righe(frmStampaPianoAmm::QueryPianoAmmortamento(tag, anno, QString(), QString(), QString(), natura),
                     [](db::Recordset& rs) {
                         return QStringLiteral("%1 %2 %3 amm%4 %5% vend%6 plus%7")
                             .arg(testo(rs, "DesNatura"), testo(rs, "CodiceCategoria"), testo(rs, "CodiceCespite"))
                             .arg(numero(rs, "AmmFisc"))
                             .arg(numero(rs, "PercAmmOrdFisc"))
                             .arg(numero(rs, "VenditaDismissioneFisc"))
                             .arg(numero(rs, "PlusValFisc"));
                     });
    };
    // The rates are the year's depreciation over the cost: 70 of 700 and 100 of 1000 give 10%, 25
    // of 500 gives 5%, 400 of 2000 gives 20%. IMM would sort between ATT and MAT by code, but
    // nature comes first and moves it to the end.
    EXPECT_EQ(RigheUnite(piano(2022, 0)), RigheUnite(QStringList{"BENI MATERIALI ATT E amm70 10% vend0 plus0",
                                           "BENI MATERIALI MAT A amm100 10% vend0 plus0",
                                           "BENI MATERIALI MAT B amm25 5% vend600 plus175",
                                           "BENI IMMATERIALI IMM C amm400 20% vend0 plus0"}));
    // X was bought in 2023 and never depreciated, so its line shows 0 and 0%. E is missing because
    // its movements are all in 2022.
    EXPECT_EQ(RigheUnite(piano(2023, 0)), RigheUnite(QStringList{"BENI MATERIALI NOC X amm0 0% vend0 plus0",
                                           "BENI MATERIALI MAT A amm100 10% vend0 plus0",
                                           "BENI IMMATERIALI IMM C amm400 20% vend0 plus0"}))
        << "B, sold in 2022, has no line; X without a category row among the tangible goods";
    EXPECT_EQ(RigheUnite(piano(2023, 2)), RigheUnite(QStringList{"BENI IMMATERIALI IMM C amm400 20% vend0 plus0"}));
    // The first movement is of March 2021, so there is nothing to plan for 2020.
    EXPECT_TRUE(piano(2020, 0).isEmpty());
}

TEST_P(PianoAmm, FiscalAndCivilPrintsWithTheirTotals) {
    UltimoCalcolo(QDate(2022, 12, 31));
    apri();
    ASSERT_EQ(w->cmbAnno->currentText(), "2022");
    // Both natures are printed. A's 100 and B's 25 make 125 for MAT, E's 70 brings the tangible
    // goods to 195, and C's 400 brings the whole plan to 595.
    ASSERT_EQ(stampa(1), 1u);
    EXPECT_EQ(titolo, "Stampa piano di ammortamento fiscale");
    EXPECT_EQ(layout_, "Stampa piano amm fiscale.xml");
    EXPECT_TRUE(ha(QStringLiteral("BENI MATERIALI")));
    EXPECT_TRUE(ha(QStringLiteral("BENI IMMATERIALI")));
    EXPECT_TRUE(ha(QStringLiteral("10,00"))) << "rate format";
    // Per category (MAT 125), per nature (195 tangible) and overall (595).
    for (const char* t : {"125,00", "195,00", "595,00"}) EXPECT_TRUE(ha(QString::fromLatin1(t))) << t;
    // Its purchase is of February 2023, after the printed year.
    EXPECT_FALSE(ha(QStringLiteral("Orfano"))) << "X has no line in 2022";

    pagine.clear();
    // With no decimals the amounts lose theirs, while the rates must still print as "10,00": the
    // two formats are independent.
    mrc::Decimali_importi = 0;
    w->cmbTipoSchede->setCurrentIndex(1);
    ASSERT_EQ(stampa(1), 1u);
    EXPECT_EQ(titolo, "Stampa piano di ammortamento civilistico");
    EXPECT_EQ(layout_, "Stampa piano amm civilistico.xml");
    EXPECT_TRUE(ha(QStringLiteral("1.000"))) << "the historic cost in the amount format";
    EXPECT_FALSE(ha(QStringLiteral("1.000,00")));
    // The same overall total as in the fiscal plan, since the movements carry equal fiscal and
    // civil amounts; here it prints without decimals.
    EXPECT_TRUE(ha(QStringLiteral("595")));
    EXPECT_TRUE(ha(QStringLiteral("10,00"))) << "rates keep two decimals";
    EXPECT_TRUE(ui.messages.empty());
}

RAVO_BOTH_KINDS(PianoAmm);

} // namespace
