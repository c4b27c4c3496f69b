// The older telematic file writer: the same engine without warnings and checks,
// its pages quadro after quadro under one running module number per record kind,
// compared with the current writer on the same data.
#include "FileSpesometroFixture.h"
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>

using namespace ravo;
using namespace ravo::test;

namespace {

using G = GeneratoreFileSpesometro;

Variant& Flag(ParametriFileSpesometro& p, G::Quadro q) {
    Variant* flag[] = {&p.quadroFA, &p.quadroSA, &p.quadroBL, &p.quadroFE, &p.quadroFR, &p.quadroNE,
                       &p.quadroNR, &p.quadroDF, &p.quadroFN, &p.quadroSE, &p.quadroTU};
    return *flag[q];
}

// Module texts 1..n of a quadro as given (slot 0 unused).
void Moduli(G& g, G::Quadro q, const QStringList& testi) {
    g.quadri[q].moduli.assign(1, QString());
    for (const QString& t : testi) g.quadri[q].moduli.push_back(t);
    g.quadri[q].contatoreModulo = qint32(testi.size());
}
QString M(const char* codice) { return F(QString::fromLatin1(codice), QStringLiteral("1"), true); }

// "quadro:module text:number:start" of each page.
QStringList Piano(const std::vector<G::Pagina>& pagine) {
    QStringList out;
    for (const G::Pagina& p : pagine)
        out << QStringLiteral("%1:%2:%3:%4").arg(G::Sigla(p.quadro)).arg(p.indice).arg(p.numero).arg(p.da);
    return out;
}

// The layout of both writers on hand-made module lists, no database.
TEST(SpesometroFileAnteriore, Impaginazione) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<G::Quadro, QStringList>> moduli;
        std::vector<G::Quadro> richiesti;
        QStringList anterioreC, anterioreD, correnteC, correnteD;
        std::vector<G::Quadro> bianchiCorrente;
    };
    const QString lungo = M("NE001001") + QString(2400 - 24, QLatin1Char('x'));
    const Caso casi[] = {
        {"BL 2, FA 1, SA not asked; FE 1, FN 2",
         {{G::BL, {M("BL001001"), M("BL001001")}},
          {G::FA, {M("FA001001")}},
          {G::SA, {M("SA001001")}},
          {G::FE, {M("FE001001")}},
          {G::FN, {M("FN001001"), M("FN001001")}}},
         {G::BL, G::FA, G::FE, G::FN},
         {"BL:1:1:0", "BL:2:2:0", "FA:1:3:0"},
         {"FE:1:1:0", "FN:1:2:0", "FN:2:3:0"},
         {"BL:1:1:0", "FA:1:1:0", "BL:2:2:0"},
         {"FE:1:1:0", "FN:1:1:0", "FN:2:2:0"},
         {}},
        {"DF and FE",
         {{G::DF, {M("DF001001"), M("DF001001")}}, {G::FE, {M("FE001001")}}},
         {G::DF, G::FE},
         {},
         {"FE:1:1:0", "DF:1:2:0", "DF:2:3:0"},
         {},
         {"DF:1:1:0", "FE:1:1:0", "DF:2:2:0"},
         {}},
        {"a module of 2,400 characters",
         {{G::NE, {lungo}}},
         {G::NE},
         {},
         {"NE:1:1:0", "NE:1:1:1800"},
         {},
         {"NE:1:1:0", "NE:1:1:1800"},
         {}},
        {"six FN rows: an empty last entry",
         {{G::FN, {M("FN001001"), M("FN001001"), QString()}}},
         {G::FN},
         {},
         {"FN:1:1:0", "FN:2:2:0"},
         {},
         {"FN:1:1:0", "FN:2:2:0"},
         {}},
        {"a blank module inside the list",
         {{G::TU, {M("TU001001"), QString(24, QLatin1Char(' ')), M("TU001001")}}, {G::SE, {M("SE001001")}}},
         {G::TU, G::SE},
         {},
         {"SE:1:1:0", "TU:1:2:0", "TU:3:3:0"},
         {},
         {"SE:1:1:0", "TU:1:1:0", "TU:3:3:0"},
         {G::TU}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        clsSpesometro2013 s;
        ParametriFileSpesometro p = Parametri("/tmp");
        for (G::Quadro q : c.richiesti) Flag(p, q) = Variant(1);
        for (bool anteriore : {true, false}) {
            SCOPED_TRACE(anteriore ? "older" : "current");
            G g(s, p, anteriore);
            for (const auto& [q, testi] : c.moduli) Moduli(g, q, testi);
            std::vector<G::Quadro> bianchiC, bianchiD;
            EXPECT_EQ(Piano(g.Impaginazione(true, &bianchiC)), anteriore ? c.anterioreC : c.correnteC);
            EXPECT_EQ(Piano(g.Impaginazione(false, &bianchiD)), anteriore ? c.anterioreD : c.correnteD);
            EXPECT_TRUE(bianchiC.empty());
            EXPECT_EQ(bianchiD, anteriore ? std::vector<G::Quadro>{} : c.bianchiCorrente);
        }
    }
}

// Module lists and numbers past the old 16-bit counters: 40,000 BL operations
// (one a module) and 198,000 FE invoices (33,000 modules of six).
TEST(SpesometroFileAnteriore, OltreIlLimiteDei16Bit) {
    clsSpesometro2013 s;
    ParametriFileSpesometro p = Parametri("/tmp");
    p.quadroBL = p.quadroFE = Variant(1);
    G g(s, p, true);
    const int bl = 40000, fe = 198000;
    g.IniziaQuadro(G::BL, true);
    for (int i = 1; i <= bl; ++i) {
        g.Accoda(QStringLiteral("BL001001"), Variant(i), QStringLiteral("NP"));
        g.ChiudiRiga(G::BL);
    }
    g.ChiudiQuadro(G::BL);
    g.IniziaQuadro(G::FE, true);
    for (int i = 1; i <= fe; ++i) {
        g.Accoda(QStringLiteral("FE%1").arg(g.quadri[G::FE].contatoreRiga, 3, 10, QLatin1Char('0')) + "010", Variant(i),
                 QStringLiteral("NP"));
        g.ChiudiRiga(G::FE);
    }
    g.ChiudiQuadro(G::FE);
    EXPECT_EQ(g.quadri[G::BL].contatoreModulo, bl + 1);
    EXPECT_EQ(g.quadri[G::FE].contatoreModulo, fe / 6 + 1);
    EXPECT_EQ(g.quadri[G::BL].moduli[size_t(bl)], F("BL001001", QString::number(bl), true));
    EXPECT_EQ(g.quadri[G::FE].moduli[size_t(fe / 6)].left(48),
              F("FE001010", QString::number(fe - 5), true) + F("FE002010", QString::number(fe - 4), true));
    EXPECT_TRUE(g.quadri[G::FE].moduli[size_t(fe / 6 + 1)].isEmpty());
    for (bool anteriore : {true, false}) {
        SCOPED_TRACE(anteriore ? "older" : "current");
        G h(s, p, anteriore);
        h.quadri = g.quadri;
        for (bool tipoC : {true, false}) {
            const std::vector<G::Pagina> pagine = h.Impaginazione(tipoC);
            const qint32 n = tipoC ? bl : fe / 6;
            ASSERT_EQ(pagine.size(), size_t(n));
            qint32 fuoriPosto = 0;
            for (size_t i = 0; i < pagine.size(); ++i)
                if (pagine[i].numero != qint32(i) + 1 || pagine[i].indice != qint32(i) + 1) ++fuoriPosto;
            EXPECT_EQ(fuoriPosto, 0);
            EXPECT_EQ(pagine.back().numero, n);
        }
    }
}

class SpesometroFileAnterioreDb : public SpesometroFileDb {
protected:
    // The company's small year: 7 FE with a summary document and one without any
    // identification, FR with a zero purchase, 11 NE with a positive note, NR.
    void Anno() {
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                    "('C00009', 'Senza numeri', '', '', 'IT', 1)");
        for (int i = 1; i <= 6; ++i)
            Documento("C", i == 3 ? "C00005" : i == 4 ? "C00009" : "C00001", i, "10/01/2013", 100 * i - 250,
                      22 * i - 55);
        Documento("C", "C00001", 7, "16/01/2013", 1500, 330, true);
        Documento("F", "F00001", 8, "17/01/2013", 200, 44, false, 1);
        Documento("F", "F00001", 9, "18/01/2013", 0, 0, false, 2);
        for (int i = 1; i <= 11; ++i)
            Documento("C", "C00001", 20 + i, "10/02/2013", i == 5 ? 40 : -10 * i, i == 5 ? 8.8 : -2.2 * i, false, 0,
                      true);
        Documento("F", "F00001", 40, "11/02/2013", -500, -110, false, 7, true);
    }
    // "quadro:number" of each page record.
    static QStringList Pagine(const QStringList& r) {
        QStringList out;
        for (const QString& x : r)
            if (x.startsWith('C') || x.startsWith('D')) out << Pos(x, 90, 91) + ":" + Pos(x, 18, 25);
        return out;
    }
};

// Both writers on one year: records A, B, E, Z and every module text the same,
// the same number of C and D records, other order and numbers; the member writes
// what the engine's older mode writes.
TEST_P(SpesometroFileAnterioreDb, StessiModuliDelloScrittoreCorrente) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    ParametriFileSpesometro pc = Parametri(dir.path());
    pc.quadroFE = pc.quadroFR = pc.quadroNE = pc.quadroNR = Variant(1);
    ParametriFileSpesometro pa = pc;
    pa.nomeFile = dir.path() + "/anteriore.txt";
    pa.nomeFileSegnalazioni = dir.path() + "/non-scritto.txt";
    G corrente(s, pc);
    corrente.Esegui();
    const size_t boxCorrente = interfaccia.messages.size();
    G anteriore(s, pa, true);
    anteriore.Esegui();
    ASSERT_EQ(interfaccia.messages.size(), 2 * boxCorrente);
    const QStringList rc = Records(pc.nomeFile), ra = Records(pa.nomeFile);
    ASSERT_EQ(rc.size(), ra.size());
    ASSERT_GE(ra.size(), 4);
    EXPECT_EQ(ra[0], rc[0]);
    EXPECT_EQ(ra[1], rc[1]);
    EXPECT_EQ(ra[ra.size() - 2], rc[rc.size() - 2]);
    EXPECT_EQ(ra.last(), rc.last());
    for (int q = 0; q < G::NumeroQuadri; ++q) {
        SCOPED_TRACE(G::Sigla(G::Quadro(q)).toStdString());
        EXPECT_EQ(anteriore.quadri[size_t(q)].contatoreModulo, corrente.quadri[size_t(q)].contatoreModulo);
        EXPECT_EQ(anteriore.quadri[size_t(q)].moduli, corrente.quadri[size_t(q)].moduli);
    }
    EXPECT_EQ(anteriore.operazioni, corrente.operazioni);
    EXPECT_EQ(anteriore.pagineC, corrente.pagineC);
    EXPECT_EQ(anteriore.pagineD, corrente.pagineD);
    EXPECT_EQ(Pagine(rc), (QStringList{"FE:00000001", "FR:00000001", "NE:00000001", "NR:00000001", "FE:00000002",
                                        "NE:00000002"}));
    EXPECT_EQ(Pagine(ra), (QStringList{"FE:00000001", "FE:00000002", "FR:00000003", "NE:00000004", "NE:00000005",
                                        "NR:00000006"}));
    // Each page record of one is a page record of the other, module number aside.
    QStringList corpiC, corpiA;
    for (int i = 2; i < rc.size() - 2; ++i) corpiC << rc[i].left(17) + rc[i].mid(25);
    for (int i = 2; i < ra.size() - 2; ++i) corpiA << ra[i].left(17) + ra[i].mid(25);
    corpiC.sort();
    corpiA.sort();
    EXPECT_EQ(corpiA, corpiC);
    EXPECT_FALSE(QFile::exists(pa.nomeFileSegnalazioni));
    EXPECT_EQ(pa.numeroSegnalazioni, 0);
    EXPECT_GT(pc.numeroSegnalazioni, 0);

    ParametriFileSpesometro pm = pa;
    pm.nomeFile = dir.path() + "/membro.txt";
    EXPECT_EQ(Anteriore(s, pm), 0);
    EXPECT_EQ(LeggiFile(pm.nomeFile), LeggiFile(pa.nomeFile));
}

// The year written by the older member, byte for byte as its golden copy (the same
// on both kinds), and its records where the layout puts them.
TEST_P(SpesometroFileAnterioreDb, FileComeIlGolden) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = p.quadroFR = p.quadroNE = p.quadroNR = Variant(1);
    EXPECT_EQ(Anteriore(s, p), 0);
    const QByteArray scritto = LeggiFile(p.nomeFile);
    if (qEnvironmentVariableIsSet("RAVO_SCRIVI_GOLDEN"))
        QFile::copy(p.nomeFile, CartellaGolden() + "/nsp00_anno_anteriore.txt");
    EXPECT_EQ(scritto, LeggiFile(CartellaGolden() + "/nsp00_anno_anteriore.txt"));
    const QStringList r = Records(p.nomeFile);
    ASSERT_EQ(r.size(), 10);
    QString tipi;
    for (const QString& x : r) tipi += x.left(1);
    EXPECT_EQ(tipi, "ABDDDDDDEZ");
    for (int i = 2; i < 8; ++i) {
        EXPECT_EQ(Pos(r[i], 2, 17), "01234567897     ");
        EXPECT_EQ(Pos(r[i], 26, 89), Blank(64));
        EXPECT_EQ(Pos(r[i], 1890, 1898), Blank(8) + "A");
    }
    // FE module 2 holds the seventh invoice alone, at place 001.
    EXPECT_EQ(Pos(r[3], 18, 25) + Pos(r[3], 90, 97), "00000002FE001003");
    EXPECT_FALSE(Pos(r[3], 90, 1889).contains("FE002"));
    // The invoice without identification starts at its date.
    EXPECT_TRUE(Pos(r[2], 90, 1889).contains(F("FE003011", "11", true) + F("FE004007", "10012013", true)));
    EXPECT_EQ(Pos(r[8], 90, 1889), (F("TA004001", "6", true) + F("TA004002", "1", true) + F("TA005001", "2", true) +
                                    F("TA006001", "11", true) + F("TA007001", "1", true))
                                       .leftJustified(1800));
    EXPECT_EQ(Pos(r[9], 1, 51), "Z" + Blank(14) + "000000001000000000000000006000000001");
    // The one box: the invoice without VAT number and tax code.
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    EXPECT_TRUE(interfaccia.messages[0].prompt.startsWith(
        "Rilevato soggetto con fattura senza partita IVA e senza codice fiscale per creazione record tipo FE"));
}

// A user interface that notes whether a transaction was open at each box.
struct InterfacciaInTransazione : ScriptedUserInterface {
    db::ConnectionPtr cn;
    std::vector<int> livelli;
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        livelli.push_back(cn->TransactionLevel());
        return ScriptedUserInterface::MsgBox(prompt, style, title);
    }
};

// A quadro asked for without operations: its box alone (pointer, beep, title),
// shown with no transaction open (FA and SA rebuild the year's totals first), its
// flag kept in record B, no page, no field in E, result 0, no other file. BL of
// a kind without black list or non-residents (2) is not looked up at all.
TEST_P(SpesometroFileAnterioreDb, QuadroSenzaOperazioni) {
    ASSERT_TRUE(dir.isValid());
    // Operations of another year only.
    Documento("C", "C00001", 1, "10/01/2012", 100, 22);
    cn->Execute("UPDATE [Spesometro2013Riepilogato] SET [Anno] = 2012");
    InterfacciaInTransazione ui;
    ui.cn = cn;
    setUserInterface(&ui);
    struct Caso {
        G::Quadro quadro;
        int tipo;
        const char* periodo;
        bool box;
    };
    const Caso casi[] = {{G::FA, 0, "", true}, {G::SA, 0, "", true}, {G::BL, 0, "", true}, {G::BL, 1, "T1", true},
                         {G::BL, 2, "T1", false}, {G::FE, 0, "", true}, {G::FR, 0, "", true}, {G::NE, 0, "", true},
                         {G::NR, 0, "", true}, {G::DF, 0, "", true}, {G::FN, 0, "", true}, {G::SE, 0, "", true},
                         {G::SE, 2, "3", true}, {G::TU, 0, "", true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(G::Sigla(c.quadro).toStdString() + " kind " + std::to_string(c.tipo));
        ui.messages.clear();
        ui.livelli.clear();
        ui.beeps = 0;
        ui.hourglass = true;
        ParametriFileSpesometro p = Parametri(dir.path());
        p.nomeFileSegnalazioni = dir.path() + "/mai.txt";
        p.indiceTipo = Variant(c.tipo);
        p.PeriodoRiferimento = Variant(c.periodo);
        Flag(p, c.quadro) = Variant(1);
        EXPECT_EQ(Anteriore(s, p), 0);
        ASSERT_EQ(ui.messages.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(ui.messages[0].prompt,
                      "Errore nel 'Quadro " + G::Sigla(c.quadro) +
                          QString::fromUtf8("': è stato richiesto ma non sono state trovate operazioni."));
            EXPECT_EQ(ui.messages[0].title, "Stampa di controllo spesometro e generazione del file telematico");
            EXPECT_EQ(ui.messages[0].style, vbExclamation);
            EXPECT_EQ(ui.beeps, 1);
            EXPECT_FALSE(ui.hourglass);
            EXPECT_EQ(ui.livelli, std::vector<int>{0});
        }
        const QStringList r = Records(p.nomeFile);
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[0].left(1) + r[1].left(1) + r[2].left(1) + r[3].left(1), "ABEZ");
        QString flag(11, QLatin1Char('0'));
        flag[int(c.quadro)] = QLatin1Char('1');
        EXPECT_EQ(Pos(r[1], 118, 129), flag + "1");
        EXPECT_EQ(Pos(r[2], 90, 1889), Blank(1800));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"NSP00.txt"});
    }
    setUserInterface(&interfaccia);
}

// A file sent on one's own account: supplier "01", the signer's tax code (the
// obliged subject's without one), the caller's intermediary emptied.
TEST_P(SpesometroFileAnterioreDb, IntermediarioEFornitore) {
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        const char* nome;
        int impegno;
        const char* firmatario;
        QString a21_38;
        bool svuotato;
    };
    const Caso casi[] = {
        {"in proprio, firmatario", 0, "RSSMRA70A01F205V", "01RSSMRA70A01F205V", true},
        {"in proprio, senza firmatario", 0, "", "01" + QString("01234567897").leftJustified(16), true},
        {"dall'intermediario", 2, "RSSMRA70A01F205V", "10NTRMDR80A01H501T", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ParametriFileSpesometro p = Parametri(dir.path());
        p.indiceImpegnoTrasmettere = Variant(c.impegno);
        p.codiceFiscaleSTC = Variant(c.firmatario);
        EXPECT_EQ(Anteriore(s, p), 0);
        const QStringList r = Records(p.nomeFile);
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(Pos(r[0], 21, 38), c.a21_38);
        EXPECT_EQ(vb::AsText(p.codiceFiscaleIntermediario), c.svuotato ? QString() : QString("NTRMDR80A01H501T"));
    }
}

// Seven and twelve FE invoices, eleven NE notes, six FN operations with a
// non-resident: modules, places and pages (an empty last entry takes no number).
TEST_P(SpesometroFileAnterioreDb, ModuliPieni) {
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        G::Quadro quadro;
        int documenti;
        qint32 contatore;
        QStringList pagine;
        QString ultimoPosto;   // the last module's last place
    };
    const Caso casi[] = {
        {G::FE, 7, 2, {"FE:00000001", "FE:00000002"}, "FE001"},
        {G::FE, 12, 3, {"FE:00000001", "FE:00000002"}, "FE006"},
        {G::NE, 11, 2, {"NE:00000001", "NE:00000002"}, "NE001"},
        {G::FN, 6, 3, {"FN:00000001", "FN:00000002"}, "FN003"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.documenti);
        cn->Execute("DELETE FROM [Spesometro2013Riepilogato]");
        for (int i = 1; i <= c.documenti; ++i) {
            if (c.quadro != G::FN) {
                Documento("C", "C00001", i, "10/03/2013", 10 * i, 2 * i, false, 0, c.quadro == G::NE);
                continue;
            }
            const QByteArray registrazione = QByteArray::number(8000 + i);
            Scrivi(Op{0, "", "C", "C00004", registrazione.constData(), "10/03/2013", Variant(i), "A", 0, 10.0 * i,
                      2.0 * i, 2, 2});
        }
        ParametriFileSpesometro p = Parametri(dir.path());
        Flag(p, c.quadro) = Variant(1);
        G g(s, p, true);
        g.Esegui();
        const G::StatoQuadro& st = g.quadri[c.quadro];
        EXPECT_EQ(st.contatoreModulo, c.contatore);
        const QStringList r = Records(p.nomeFile);
        EXPECT_EQ(Pagine(r), c.pagine);
        ASSERT_GE(r.size(), 4);
        const QString ultima = Pos(r[r.size() - 3], 90, 1889).trimmed();
        const qsizetype posto = ultima.lastIndexOf(G::Sigla(c.quadro) + "0");
        EXPECT_EQ(ultima.mid(posto, 5), c.ultimoPosto);
        const int perModulo = G::RighePerModulo(c.quadro);
        EXPECT_TRUE(Pos(r[2], 90, 1889).contains(G::Sigla(c.quadro) + QStringLiteral("%1").arg(perModulo, 3, 10, QLatin1Char('0'))));
        EXPECT_FALSE(Pos(r[2], 90, 1889).contains(G::Sigla(c.quadro) + QStringLiteral("%1").arg(perModulo + 1, 3, 10, QLatin1Char('0'))));
    }
    EXPECT_TRUE(interfaccia.messages.empty());
}

// A module text longer than a page goes out as two records: record Z counts the
// records written, not the modules.
TEST_P(SpesometroFileAnterioreDb, RecordZContaIPezziDiUnModuloLungo) {
    ASSERT_TRUE(dir.isValid());
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFN = p.quadroBL = p.quadroSE = Variant(1);
    G g(s, p, true);
    g.leggiQuadri = false;
    const QString lungo = M("FN001001") + QString(2400 - 24, QLatin1Char('x'));
    Moduli(g, G::FN, {lungo, M("FN001001")});
    Moduli(g, G::SE, {M("SE001001") + QString(3700 - 24, QLatin1Char('y'))});
    Moduli(g, G::BL, {M("BL001001")});
    g.Esegui();
    const QStringList r = Records(p.nomeFile);
    QString tipi;
    for (const QString& x : r) tipi += x.left(1);
    EXPECT_EQ(tipi, "ABC" + QString(6, 'D') + "EZ");
    EXPECT_EQ(Pos(r.back(), 1, 51), "Z" + Blank(14) + "000000001" + "000000001" + "000000006" + "000000001");
    // The pieces follow each other under one module number.
    EXPECT_EQ(Pos(r[3], 18, 25), "00000001");
    EXPECT_EQ(Pos(r[4], 18, 25), "00000001");
    EXPECT_EQ(Pos(r[4], 90, 1889), QString(600, QLatin1Char('x')).leftJustified(1800));
    EXPECT_EQ(Pos(r[5], 18, 25), "00000002");
    EXPECT_EQ(Pos(r[8], 18, 25), "00000003");
}

// The older writer runs no check on an operation: wrong signs and zero amounts are
// written as any other, with no line and no box.
TEST_P(SpesometroFileAnterioreDb, NessunaVerificaSulleOperazioni) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00001", 1, "10/01/2013", -100, -22);
    Documento("C", "C00001", 2, "11/01/2013", 0, 0);
    Documento("F", "F00001", 3, "12/01/2013", -50, -11, false, 1);
    Documento("C", "C00001", 4, "13/01/2013", 30, 6.6, false, 0, true);
    Documento("F", "F00001", 5, "14/01/2013", 0, 0, false, 2, true);
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '' WHERE [Codice Cliente] = 'F00001'");
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = p.quadroFR = p.quadroNE = p.quadroNR = Variant(1);
    EXPECT_EQ(Anteriore(s, p), 0);
    EXPECT_TRUE(interfaccia.messages.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"NSP00.txt"});
    const QStringList r = Records(p.nomeFile);
    EXPECT_EQ(Pagine(r), (QStringList{"FE:00000001", "FR:00000002", "NE:00000003", "NR:00000004"}));
    ASSERT_EQ(r.size(), 8);
    EXPECT_TRUE(Pos(r[2], 90, 1889).contains(F("FE001010", "100", true) + F("FE001011", "22", true)));
    // The supplier without a VAT number: no identification field, nothing said.
    EXPECT_TRUE(Pos(r[3], 90, 1889).startsWith(F("FR001003", "12012013", true)));
    EXPECT_TRUE(Pos(r[5], 90, 1889).startsWith(F("NR001002", "14012013", true)));
}

// A character the file cannot hold in the 40th module record, and a folder that
// does not exist: the error reaches the caller, the old file stays, nothing else
// is left behind.
TEST_P(SpesometroFileAnterioreDb, ErroreLasciaIlFileVecchio) {
    ASSERT_TRUE(dir.isValid());
    for (int i = 1; i <= 240; ++i) Documento("C", "C00001", i, "10/04/2013", i, 0.22 * i);
    cn->Execute("UPDATE [Spesometro2013Riepilogato] SET [SerieDocumento] = ? WHERE [NumeroDocumento] = 235",
                {Variant(QString::fromUtf8("ł"))});
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    {
        QFile f(p.nomeFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vecchio");
    }
    try {
        Anteriore(s, p);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        // The subject whose document it is, not the module page that holds forty; the
        // character as the user typed it, not its capital.
        EXPECT_TRUE(e.Description().contains(QString::fromUtf8("Il carattere «ł» (U+0142) del campo FE")))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("(quadro FE, cliente C00001 Alfa S.p.A.)")) << e.Description().toStdString();
    }
    EXPECT_EQ(LeggiFile(p.nomeFile), "vecchio");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"NSP00.txt"});

    ParametriFileSpesometro q = Parametri(dir.path() + "/manca");
    q.quadroFE = Variant(1);
    try {
        Anteriore(s, q);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/manca"));
}

RAVO_BOTH_KINDS(SpesometroFileAnterioreDb);

} // namespace
