// The ledger print on both kinds: cards against golden files character by
// character (customer and sub-account cards, both layouts, with and without the
// balance brought forward, own pages and continuous), the cards and the order
// each run chooses, the filters of the customer run, the refusals, and the
// indicator check with its answers.
#include "DbTest.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "ledger/clsSaldiContabili.h"
#include "ledger/clsStampaMastrini.h"
#include "ledger/LettoreSchede.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include "BarraTesti.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

using namespace ravo;

namespace {

struct BarraMastrini : test::BarraTesti {
    // The cards written, as their status texts say.
    QStringList Schede() const {
        QStringList s;
        for (const QString& t : testi)
            if (t.startsWith(QLatin1String("Stampa sottoconto: "))) s << t.mid(19).replace(QStringLiteral("   Cliente/Fornitore: "), QStringLiteral("/"));
        return s;
    }
};

QString CartellaDati() {
    QString sorgente = QStringLiteral(__FILE__);
    if (QFileInfo(sorgente).isRelative())
        sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
    return QFileInfo(sorgente).dir().filePath(QStringLiteral("data"));
}

QString Leggi(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing %1>").arg(path);
    return QString::fromUtf8(f.readAll());
}

const QString kAzienda = QStringLiteral("Ditta Prova S.p.A.").leftJustified(40);

class StampaMastrini : public test::DbTest {
protected:
    QTemporaryDir home;
    ScriptedUserInterface ui;
    BarraMastrini barra;
    clsStampaMastrini stampa;
    clsSaldiContabili saldi;
    clsProgAzienda prog;
    clsParametriAzienda parametri;
    qint16 decimali = 0;
    QString uscita;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        uscita = home.filePath(QStringLiteral("StamMast.txt"));
        modRavoServer::cnGlobale = cn;
        decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        stampa.cn = saldi.cn = prog.cn = parametri.cn = cn;
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Progressivi Azienda Ravo", "Anagrafica Clienti",
                              "Anagrafica Fornitori"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        cn->Execute("UPDATE [Parametri Ravo] SET [GruppoConto1Clienti] = '9701', [GruppoConto2Clienti] = '', "
                    "[GruppoConto3Clienti] = '', [GruppoConto4Clienti] = '', [GruppoConto5Clienti] = '', "
                    "[GruppoConto1Fornitori] = '9703', [GruppoConto2Fornitori] = '', [GruppoConto3Fornitori] = '', "
                    "[GruppoConto4Fornitori] = '', [GruppoConto5Fornitori] = ''");
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                    "('97', '01', '001', 'Clienti Italia'), ('97', '01', '002', 'Clienti Estero'), "
                    "('97', '02', '001', 'Banca prova conto corrente ordinario'), ('97', '03', '001', 'Fornitori Italia')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES "
                    "('X1', 'Fattura di vendita differita'), ('X2', 'Incasso')");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten], "
                    "[Codice zona], [Cod agente], [SaldoInizProgress], [SaldoDareProgress], [SaldoAvereProgress]) VALUES "
                    "('000123', 'Rossi Mario S.r.l.', '9701001', 'N', '000001', 200, 50, 20), "
                    "('000200', 'bianchi Luca', '9701001', 'S', '000002', 0, 0, 0), "
                    "('000300', 'Verdi Anna', '9701002', 'N', '000002', 0, 0, 0)");
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) VALUES "
                    "('000123', 'Fornitore Alfa', '9703001')");
        cn->Execute("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)", {Variant(vb::DateSerial(2023, 12, 31))});
        cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                    "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]) VALUES ('97', '01', '001', 1000, 0, 0)");
        // January (before the period), then February and March.
        Riga("00001", "", "001", "D", "9701001", "C", "000123", "15/01/2024", "10/01/2024", 15, "A", 3, "X1",
             "vendita merce varia e servizi", "122");
        Riga("00002", "", "001", "A", "9701001", "C", "000123", "20/02/2024", "", 0, "", 0, "X2", "", "150");
        Riga("00003", "", "001", "A", "9701001", "", "", "20/02/2024", "19/02/2024", 7, "", 0, "X1", "bonifico", "22");
        Riga("00004", "", "001", "D", "9701001", "C", "000123", "05/03/2024", "05/03/2024", 123456, "BIS", 77, "ZZ",
             "saldo fattura numero 15 del 10/01", "1234567.89");
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimali;
        modRavoServer::cnGlobale.reset();
        qunsetenv("RAVO_HOME");
        DbTest::TearDown();
    }

    void Riga(const char* numero, const char* tipo, const char* n, const char* da, const char* conto, const char* ind,
              const char* cod, const char* competenza, const char* documento, int numDoc, const char* serie, int protocollo,
              const char* causale, const char* supplem, const char* importo) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataRegistrazione], [DataCompetenza], "
                    "[DataDocumento], [NumeroDocumento], [SerieDocumento], [NumeroDiProtocollo], [CodiceCausale], "
                    "[DescrizioneSupplem], [ImportoMovimento], [Stringa10indicatori]) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '  0       ')",
                    {Variant(numero), Variant(tipo), Variant(n), Variant(da), Variant(conto), Variant(ind), Variant(cod),
                     Variant(vb::CDate(Variant(competenza))), Variant(vb::CDate(Variant(competenza))),
                     *documento ? Variant(vb::CDate(Variant(documento))) : Variant::null(), Variant(numDoc), Variant(serie),
                     Variant(protocollo), Variant(causale), Variant(supplem),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(importo)))});
    }

    // One card into a file of the test; the text with today's date masked.
    QString Scheda(const char* conto, const char* ind, const char* cod, bool saldo, bool continua, bool archivio,
                   int righe) {
        const QString file = home.filePath(QStringLiteral("scheda.txt"));
        stampa.Stampa_Completa_Mastrino(barra, cn, saldi, prog, kAzienda, QString(), QString(), vb::DateSerial(2024, 2, 1),
                                        vb::DateSerial(2024, 12, 31), Variant(conto), Variant(ind), Variant(cod),
                                        Variant(false), Variant(saldo), Variant(continua), Variant(righe),
                                        QStringLiteral("Selezione di prova"), Variant(archivio), file);
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).join(QLatin1Char(',')), QStringLiteral("scheda.txt"))
            << "no work file remains";
        return Oggi(Leggi(file));
    }
    static QString Oggi(QString t) {
        return t.replace(vb::Format(Variant(vb::Date()), QStringLiteral("dd/mm/yy")), QStringLiteral("GG/MM/AA"));
    }
    // Compares with data/<name>; RAVO_GOLDEN_WRITE=1 writes the file instead.
    void Golden(const QString& testo, const char* nome) {
        const QString path = CartellaDati() + QLatin1Char('/') + QLatin1String(nome);
        if (qEnvironmentVariableIsSet("RAVO_GOLDEN_WRITE")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(testo.toUtf8());
            return;
        }
        const QStringList attese = Leggi(path).split(QStringLiteral("\r\n"));
        const QStringList righe = testo.split(QStringLiteral("\r\n"));
        for (int i = 0; i < std::max(attese.size(), righe.size()); ++i)
            EXPECT_EQ(righe.value(i).toStdString(), attese.value(i).toStdString()) << nome << " line " << i + 1;
    }
    void Tutti(const Variant& da, const Variant& a, bool continua = true, int righe = 110) {
        stampa.StampaTutti(barra, saldi, prog, kAzienda, QStringLiteral("Studio Elaborazioni S.r.l.").leftJustified(40),
                           QStringLiteral("01234567890"), uscita, da, a, Variant(false), Variant(true), Variant(continua),
                           Variant(false), Variant(righe));
    }
    QStringList CliFor(const char* tipo, const char* da, const char* a, bool perNome, const char* sottoconto = "",
                       const char* agente = "", const char* zona = "") {
        barra.testi.clear();
        stampa.StampaMastriniCliFor(barra, saldi, prog, parametri, kAzienda, QString(), QString(), uscita, Variant(""),
                                    Variant("__/__/____"), Variant(tipo), Variant(da), Variant(a), Variant(false),
                                    Variant(false), Variant(true), Variant(false), Variant(110), Variant(perNome),
                                    Variant(sottoconto), Variant(agente), Variant(zona));
        return barra.Schede();
    }
};

} // namespace

TEST_P(StampaMastrini, SchedeComeIFileAttesi) {
    // Customer, archive layout, balance brought forward, own pages of 16 lines (two card lines each).
    Golden(Scheda("9701001", "C", "000123", true, false, true, 16), "scheda_cliente_archivio_saldo_pagine.txt");
    // Customer, ordinary layout, no balance brought forward, continuous.
    Golden(Scheda("9701001", "C", "000123", false, true, false, 110), "scheda_cliente_continua.txt");
    // Sub-account, ordinary layout, balance brought forward, one page of 30 lines barred to its end.
    Golden(Scheda("9701001", "", "", true, false, false, 30), "scheda_sottoconto_saldo_pagina.txt");
    // Sub-account, archive layout, continuous, no balance brought forward.
    Golden(Scheda("9701001", "", "", false, true, true, 110), "scheda_sottoconto_archivio_continua.txt");
    // A supplier card without lines: heading with its code, zero totals.
    Golden(Scheda("9703001", "F", "123", true, true, false, 110), "scheda_fornitore_senza_righe.txt");
    EXPECT_EQ(barra.testi.value(0), QStringLiteral("Stampa sottoconto: 9701001   Cliente/Fornitore: 000123"));
    EXPECT_EQ(barra.testi.value(2), QStringLiteral("Stampa sottoconto: 9701001"));
}

TEST_P(StampaMastrini, StampaContinuaConIntestazioneComuneEPiePagina) {
    // Two chosen cards under the common heading, pages of 14 lines (three card lines each).
    stampa.StampaListaMastrini(barra, saldi, prog, kAzienda, QStringLiteral("Studio Elaborazioni S.r.l.").leftJustified(40),
                               QStringLiteral("01234567890"), uscita, Variant("01/02/2024"), Variant("__/__/____"),
                               Variant(false), Variant(true), Variant(true), Variant(false),
                               {{QStringLiteral("9701001"), QStringLiteral("C"), QStringLiteral("000123")},
                                {QStringLiteral("9702001"), QString(), QString()}},
                               Variant(14));
    Golden(Oggi(Leggi(uscita)), "lista_continua.txt");
    EXPECT_EQ(barra.testi.last(), QStringLiteral("Operazione completata"));
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Temp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "the run's work folder is gone";

    // Page by page: the cards as written, each numbered from 1; a company name longer
    // than 40 makes the title longer than 131, never cut.
    barra.testi.clear();
    const QString lungo = QStringLiteral("Ditta con una ragione sociale lunga cinquanta car");
    stampa.StampaListaMastrini(barra, saldi, prog, lungo, QString(), QString(), uscita, Variant("01/02/2024"),
                               Variant(""), Variant(false), Variant(true), Variant(false), Variant(false),
                               {{QStringLiteral("9701001"), QStringLiteral("C"), QStringLiteral("000123")},
                                {QStringLiteral("9702001"), QString(), QString()}},
                               Variant(16));
    const QString testo = Leggi(uscita);
    EXPECT_EQ(testo.count(QStringLiteral("Pag:     1 ===")), 2);
    EXPECT_EQ(testo.count(QStringLiteral("Pag:     3 ===")), 1);
    EXPECT_EQ(testo.count(QStringLiteral("Pag:     4 ===")), 0);
    const QString titolo = testo.split(QStringLiteral("\r\n")).value(3);
    EXPECT_EQ(titolo.size(), 91 + lungo.size());
    EXPECT_TRUE(titolo.contains(QStringLiteral("Azienda: ") + lungo + QStringLiteral("     Data: ")));
    EXPECT_TRUE(titolo.endsWith(QStringLiteral("Pag:     1 ===")));
}

TEST_P(StampaMastrini, OrdineDiStampaTutti) {
    // Customer 000123 also on a second sub-account, and a supplier with the same code.
    Riga("00005", "", "001", "A", "9701002", "C", "000123", "06/03/2024", "", 0, "", 0, "X2", "", "5");
    Riga("00006", "", "001", "A", "9703001", "F", "000123", "07/03/2024", "", 0, "", 0, "X2", "", "9");
    Riga("00007", "", "001", "D", "9702001", "", "", "07/03/2024", "", 0, "", 0, "X2", "", "9");
    Riga("00008", "", "001", "D", "9701001", "C", "000009", "08/03/2024", "", 0, "", 0, "X2", "", "1");
    Tutti(Variant(""), Variant(""));
    EXPECT_EQ(barra.Schede().join(QLatin1Char(' ')),
              QStringLiteral("9701001/000009 9701001/000123 9701002/000123 9703001/000123 9701001 9701002 9702001 9703001"));
    // Only the period's movements choose the cards.
    barra.testi.clear();
    Tutti(Variant("07/03/2024"), Variant("07/03/2024"));
    EXPECT_EQ(barra.Schede().join(QLatin1Char(' ')), QStringLiteral("9703001/000123 9702001 9703001"));
    // A period without lines: the common heading and footer, no card.
    barra.testi.clear();
    Tutti(Variant("01/01/2030"), Variant(""));
    EXPECT_TRUE(barra.Schede().isEmpty());
    const QString testo = Leggi(uscita);
    EXPECT_TRUE(testo.contains(QStringLiteral("ELABORATO PRESSO : Studio Elaborazioni S.r.l.")));
    EXPECT_TRUE(testo.contains(QStringLiteral("Da Codice ..: Iniziale        a Codice ..: Finale          ")));
}

// The run reads its cards' names and lines a block of cards at a time: blocks of two
// (a block's cards in any order, of one kind, a card listed twice, one without lines,
// a code too short or unknown) give the same file as one card a block, and a card
// printed alone gives the same lines.
TEST_P(StampaMastrini, BlocchiDiSchedeComeUnaPerVolta) {
    Riga("00005", "", "001", "A", "9701002", "C", "000300", "06/03/2024", "", 0, "", 0, "X2", "verdi", "5");
    Riga("00006", "", "001", "A", "9703001", "F", "000123", "07/03/2024", "", 0, "", 0, "X2", "alfa", "9");
    Riga("00007", "", "001", "D", "9702001", "", "", "07/03/2024", "", 0, "", 0, "X2", "banca", "9");
    const auto q = [](const char* s) { return QString::fromUtf8(s); };
    const std::vector<RigaElencoMastrini> elenco{
        {q("9702001"), q(""), q("")},          {q("9701001"), q("C"), q("000123")}, {q("9703001"), q("F"), q("000123")},
        {q("9701002"), q("C"), q("000300")},   {q("9701001"), q("C"), q("000200")}, {q("9701001"), q("C"), q("000123")},
        {q("9701"), q(""), q("")},             {q("9709999"), q(""), q("")},       {q("9701001"), q(""), q("")},
        {q("9703001"), q("F"), q("999999")}};
    struct Ripristino {
        int blocco = mastrini::LettoreSchede::SchedePerBlocco;
        ~Ripristino() { mastrini::LettoreSchede::SchedePerBlocco = blocco; }
    } ripristino;
    for (const bool continua : {true, false}) {
        QString attesa;
        QStringList schedeAttese;
        for (const int blocco : {1, 2, 500}) {
            mastrini::LettoreSchede::SchedePerBlocco = blocco;
            barra.testi.clear();
            stampa.StampaListaMastrini(barra, saldi, prog, kAzienda, QString(), QString(), uscita, Variant("01/02/2024"),
                                       Variant(""), Variant(false), Variant(true), Variant(continua), Variant(false),
                                       elenco, Variant(40));
            const QString testo = Oggi(Leggi(uscita));
            if (blocco == 1) {
                attesa = testo;
                schedeAttese = barra.Schede();
                // Each card's name and lines where they belong.
                for (const char* t : {"Rossi Mario S.r.l.", "Fornitore Alfa", "Verdi Anna", "bianchi Luca",
                                      "Banca prova conto corrente", "Clienti Italia", "verdi", "alfa", "banca"})
                    EXPECT_TRUE(testo.contains(QString::fromUtf8(t))) << t;
                EXPECT_EQ(testo.count(QStringLiteral("saldo fattura numero")), 3) << "customer 000123 twice, and 9701001";
                continue;
            }
            EXPECT_EQ(barra.Schede(), schedeAttese) << blocco;
            EXPECT_EQ(testo.toStdString(), attesa.toStdString()) << "blocks of " << blocco << (continua ? ", continuous" : "");
        }
    }
    // One card on its own pages, alone, as the run wrote it.
    mastrini::LettoreSchede::SchedePerBlocco = 2;
    QFile::remove(uscita);
    const QString sola = Scheda("9701002", "C", "000300", true, false, false, 30);
    EXPECT_TRUE(sola.contains(QStringLiteral("Verdi Anna")));
    EXPECT_TRUE(sola.contains(QStringLiteral("verdi")));
    EXPECT_TRUE(ui.messages.empty());
}

// The cards' file on a full disk (nothing or part of it written, continuous or on
// their own pages): the run stops with the cause and the old file stays whole. With
// only the output's own disk full (the work files in Temp whole) the copy into place
// fails, and nothing but the old file is in its folder.
TEST_P(StampaMastrini, DiscoPienoLasciaIlVecchioFile) {
    Riga("00005", "", "001", "A", "9701002", "C", "000123", "06/03/2024", "", 0, "", 0, "X2", "", "5");
    QDir(home.path()).mkpath(QStringLiteral("Uscite"));
    const QString tutto = uscita, soloUscita = home.filePath(QStringLiteral("Uscite/StamMast.txt"));
    struct Caso {
        bool continua;
        qint64 liberi;
        bool soloUscita;
    };
    for (const Caso c : {Caso{true, 0, false}, Caso{true, 3000, false}, Caso{false, 0, false}, Caso{false, 3000, false},
                         Caso{true, 100, true}, Caso{false, 100, true}}) {
        SCOPED_TRACE(std::to_string(c.liberi) + (c.continua ? " continua" : " pagine") +
                     (c.soloUscita ? " uscita" : ""));
        uscita = c.soloUscita ? soloUscita : tutto;
        {
            QFile f(uscita);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("stampa di ieri");
        }
        ScritturaFile::ProvaDiscoPieno(c.liberi, QFileInfo(uscita).absolutePath());
        QString errore;
        try {
            Tutti(Variant(""), Variant(""), c.continua);
        } catch (const RuntimeError& e) {
            errore = e.Description();
        }
        ScritturaFile::ProvaDiscoPieno(-1);
        // The first file the disk refuses is named: a work file in Temp or the cards' file.
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Impossibile scrivere il file ")) &&
                    errore.endsWith(QStringLiteral(": disco pieno, liberare spazio e riprovare.")))
            << errore.toStdString();
        EXPECT_EQ(Leggi(uscita), QStringLiteral("stampa di ieri"));
        if (c.soloUscita) {
            EXPECT_EQ(errore,
                      QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.")
                          .arg(uscita));
            EXPECT_EQ(QDir(home.filePath(QStringLiteral("Uscite"))).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("StamMast.txt")});
        }
    }
}

TEST_P(StampaMastrini, FiltriDeiClientiEFornitori) {
    Riga("00005", "", "001", "A", "9701001", "C", "000200", "06/03/2024", "", 0, "", 0, "X2", "", "5");
    Riga("00006", "", "001", "A", "9701002", "C", "000300", "07/03/2024", "", 0, "", 0, "X2", "", "9");
    Riga("00007", "", "001", "A", "9701002", "C", "000400", "07/03/2024", "", 0, "", 0, "X2", "", "9");
    struct Caso {
        const char *da, *a;
        bool perNome;
        const char *sottoconto, *agente, *zona, *attese;
    } casi[] = {
        // By code, no limits: every customer moved, the one without registry row too.
        {"", "", false, "", "", "", "9701001/000123 9701001/000200 9701002/000300 9701002/000400"},
        {"000200", "000300", false, "", "", "", "9701001/000200 9701002/000300"},
        // By name: the missing name first, then by name without regard to case; the
        // limits compare by character code, so a small initial lies above "Verdi".
        {"", "", true, "", "", "", "9701002/000400 9701001/000200 9701001/000123 9701002/000300"},
        {"R", "Verdi", true, "", "", "", "9701001/000123"},
        {"R", "Verdi Anna", true, "", "", "", "9701001/000123 9701002/000300"},
        {"", "", false, "9701002", "", "", "9701002/000300"},
        {"", "", false, "", "000002", "", "9701001/000200 9701002/000300"},
        {"", "", false, "", "000002", "N", "9701002/000300"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(CliFor("C", c.da, c.a, c.perNome, c.sottoconto, c.agente, c.zona).join(QLatin1Char(' ')).toStdString(),
                  c.attese)
            << c.da << "-" << c.a << " " << c.perNome << " " << c.sottoconto << c.agente << c.zona;
    const QString testo = Leggi(uscita);
    EXPECT_TRUE(testo.contains(QStringLiteral("Da Codice .: Iniziale        a Codice ..: Finale           ")
                                   + QStringLiteral("                    Agente: 000002 Zona: N    ")));
    EXPECT_TRUE(ui.messages.empty());
    // No supplier moved in the period: the message, no file.
    QFile::remove(uscita);
    EXPECT_TRUE(CliFor("F", "", "", false).isEmpty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da stampare."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Stampa mastrini"));
    EXPECT_FALSE(QFile::exists(uscita));
}

TEST_P(StampaMastrini, ChiaviCheDifferisconoPerMaiuscole) {
    // Keys that differ only by case (sub-accounts, customer codes, an indicator), two
    // lines of one registration on one card, a code stored with a trailing blank (its
    // card finds no line under the trimmed code), lines before the period, suppliers.
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                "('97', '02', 'abc', 'Cassa minuscola'), ('97', '02', '002', 'Banca due')");
    Riga("00005", "", "001", "D", "9702abc", "", "", "06/03/2024", "", 0, "", 0, "X2", "cassa-uno", "10");
    Riga("00006", "", "001", "A", "9702ABC", "", "", "06/03/2024", "", 0, "", 0, "X2", "cassa-due", "3");
    Riga("00007", "", "001", "D", "9702Abc", "", "", "01/03/2024", "", 0, "", 0, "X2", "cassa-tre", "7");
    Riga("00008", "", "001", "D", "9701001", "C", "ab1", "09/03/2024", "", 0, "", 0, "X2", "minuscolo", "11");
    Riga("00009", "", "001", "A", "9701001", "C", "AB1", "09/03/2024", "", 0, "", 0, "X2", "maiuscolo", "2");
    Riga("00010", "", "001", "D", "9701001", "c", "Ab1", "10/03/2024", "", 0, "", 0, "X2", "indicatore", "4");
    Riga("00011", "", "003", "D", "9701002", "C", "000300", "11/03/2024", "11/03/2024", 5, "", 9, "X1", "riga-tre", "30");
    Riga("00011", "", "001", "D", "9701002", "C", "000300", "11/03/2024", "11/03/2024", 5, "", 9, "X1", "riga-uno", "10");
    Riga("00011", "", "002", "A", "9701002", "C", "000300", "11/03/2024", "11/03/2024", 5, "", 9, "X1", "riga-due", "20");
    Riga("00012", "", "001", "A", "9703001", "F", "000123", "12/03/2024", "", 0, "", 0, "X2", "fornitura caffè", "8");
    Riga("00013", "", "001", "D", "9702002 ", "", "", "12/03/2024", "", 0, "", 0, "X2", "spazio", "6");
    Riga("00014", "", "001", "D", "9702002", "", "", "10/01/2024", "", 0, "", 0, "X2", "prima del periodo", "1");

    for (const bool continua : {true, false}) {
        barra.testi.clear();
        Tutti(Variant("01/02/2024"), Variant("31/12/2024"), continua, 110);
        const QString testo = Leggi(uscita);
        const QString schede = barra.Schede().join(QLatin1Char(' '));
        // One card for the three spellings of a sub-account, its lines by date.
        EXPECT_EQ(schede.count(QStringLiteral("9702abc"), Qt::CaseInsensitive), 1) << schede.toStdString();
        const qsizetype tre = testo.indexOf(QStringLiteral("cassa-tre")), uno = testo.indexOf(QStringLiteral("cassa-uno")),
                        due = testo.indexOf(QStringLiteral("cassa-due"));
        EXPECT_TRUE(tre >= 0 && tre < uno && uno < due) << tre << " " << uno << " " << due;
        // The lines of one registration on one card by their line number, with the
        // running balance after each.
        const QStringList righe = testo.split(QStringLiteral("\r\n"));
        QStringList registrazione;
        for (const QString& r : righe) {
            const qsizetype i = r.indexOf(QStringLiteral("riga-"));
            if (i >= 0) registrazione << r.mid(i, 8) + QLatin1Char(' ') + r.right(16).simplified();
        }
        const QString ordine = QStringLiteral("riga-uno 10,00 D|riga-due 10,00 A|riga-tre 20,00 D");
        EXPECT_EQ(registrazione.join(QLatin1Char('|')), ordine + QLatin1Char('|') + ordine)
            << "on the customer's card, then on the sub-account's";
        // The stored blank keeps that line off the card of the trimmed code, which comes empty.
        EXPECT_FALSE(testo.contains(QStringLiteral("spazio")));
        EXPECT_TRUE(barra.Schede().contains(QStringLiteral("9702002"))) << schede.toStdString();
        // A line with a letter beyond ASCII is written in UTF-8, as wide as the others.
        const QStringList accentate = righe.filter(QStringLiteral("fornitura caffè"));
        ASSERT_EQ(accentate.size(), 2) << "on the supplier's card and on the sub-account's";
        EXPECT_EQ(accentate[0].size(), righe.filter(QStringLiteral("cassa-uno")).value(0).size());
        // A customer's spellings on one card, and on the sub-account's.
        EXPECT_EQ(schede.count(QStringLiteral("9701001/ab1"), Qt::CaseInsensitive), 1) << schede.toStdString();
        EXPECT_EQ(testo.count(QStringLiteral("minuscolo")), 2);
        EXPECT_EQ(testo.count(QStringLiteral("maiuscolo")), 2);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(StampaMastrini, RighePerPaginaTroppoPocheRifiutate) {
    Tutti(Variant(""), Variant(""), true, 11);
    Tutti(Variant(""), Variant(""), false, 14);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Il numero di righe per pagina deve essere almeno 12."));
    EXPECT_EQ(ui.messages[1].prompt, QStringLiteral("Il numero di righe per pagina deve essere almeno 15."));
    EXPECT_FALSE(QFile::exists(uscita));
    EXPECT_TRUE(barra.testi.isEmpty());
    Tutti(Variant(""), Variant(""), false, 15);
    EXPECT_TRUE(QFile::exists(uscita));
}

TEST_P(StampaMastrini, VerificaIndicatoreConRisposte) {
    // A customer line on the bank's sub-account, outside the customer groups.
    Riga("00005", "", "001", "D", "9702001", "C", "000200", "06/03/2024", "", 0, "", 0, "X2", "", "40");
    Riga("00006", "", "001", "A", "9702001", "C", "000200", "07/03/2023", "", 0, "", 0, "X2", "", "15");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 40, [SaldoAverePeriodo] = 15 WHERE [Codice Cliente] = '000200'");
    const auto stato = [&] {
        return vb::AsText(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE [ContoPrimaNota] = '9702001' AND "
                                     "[IndClienteFornitore] = 'C'")) +
               " " + Currency::fromDouble(cn->Scalar("SELECT [SaldoDarePeriodo] FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000200'").toDouble()).toDecimalText() +
               " " + Currency::fromDouble(cn->Scalar("SELECT [SaldoAverePeriodo] FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000200'").toDouble()).toDecimalText();
    };
    ui.answer(vbNo);
    EXPECT_EQ(CliFor("C", "", "", false).join(QLatin1Char(' ')),
              QStringLiteral("9701001/000123 9702001/000200"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("Rilevato l'indicatore Cliente/Fornitore per il  sottoconto 9702001 non appartenente ai "
                             "Gruppi/Conti Clienti/Fornitori indicati in 'Parametri Contabili'\rVuoi correggere "
                             "automaticamente l'anomalia?"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Verifica preliminare registrazioni contabili"));
    EXPECT_EQ(ui.messages[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(stato(), QStringLiteral("2 40 15"));

    // Yes: both lines cleared, also the one outside the period, and the customer's
    // balances lose what they gave; the print no longer holds that card.
    ui.answer(vbYes);
    EXPECT_EQ(CliFor("C", "", "", false).join(QLatin1Char(' ')), QStringLiteral("9701001/000123"));
    EXPECT_EQ(stato(), QStringLiteral("0 0 0"));
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE [ContoPrimaNota] = '9702001' AND "
                                    "[CodClienteFornitore] = ''")),
              QStringLiteral("2"));
}

// The balance brought forward read by blocks against the one-card balance at a date,
// component by component: cards with and without a compacted row or lines before the
// day (customers, suppliers, sub-accounts, a code unknown, too short or spelt in
// another case, a card listed twice), opening lines and lines of no period total,
// days on a line's date, on the compaction's and the day after it, before the
// journal, past the century correction, and a journal never compacted.
TEST_P(StampaMastrini, SaldoPrecedentePerBlocchiComePerScheda) {
    const auto flag = [&](const char* numero, const char* conto, const char* ind, const char* cod, const char* da,
                          const char* competenza, const char* importo, const char* indicatori) {
        // Registered on 15/01/2024, whatever its competence.
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataRegistrazione], [DataCompetenza], "
                    "[CodiceCausale], [ImportoMovimento], [Stringa10indicatori]) VALUES (?, '', '001', ?, ?, ?, ?, ?, ?, 'X2', ?, ?)",
                    {Variant(numero), Variant(da), Variant(conto), Variant(ind), Variant(cod), Variant(vb::DateSerial(2024, 1, 15)),
                     *competenza ? Variant(vb::CDate(Variant(competenza))) : Variant::null(),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(importo))), Variant(indicatori)});
    };
    // An opening line on the compaction's day (registered after it), a line of no
    // period total, one without competence date, lines of other cards before the period.
    flag("00020", "9701001", "C", "000123", "A", "31/12/2023", "40", "  1       ");
    flag("00021", "9701001", "C", "000123", "D", "10/01/2024", "1000", "  9       ");
    flag("00022", "9701001", "", "", "D", "", "77", "  0       ");
    flag("00023", "9703001", "F", "000123", "A", "02/01/2024", "13.5", "  0");
    flag("00024", "9702abc", "", "", "D", "03/01/2024", "8", "  2       ");
    flag("00025", "9701002", "C", "000300", "D", "14/01/2024", "6", "");
    cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]) VALUES ('97', '02', 'ABC', -5, 3, 1), "
                "('97', '03', '001', 0, 0, 12)");
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [SaldoInizProgress] = -7, [SaldoAvereProgress] = 2");
    const auto q = [](const char* s) { return QString::fromUtf8(s); };
    const std::vector<mastrini::Scheda> schede{
        {q("9701001"), q("C"), q("000123")}, {q("9701001"), q("C"), q("000200")}, {q("9701002"), q("C"), q("000300")},
        {q("9701001"), q("C"), q("000999")}, {q("9703001"), q("F"), q("000123")}, {q("9703001"), q("F"), q("123")},
        {q("9701001"), q(""), q("")},        {q("9702ABC"), q(""), q("")},        {q("9702001"), q(""), q("")},
        {q("9709999"), q(""), q("")},        {q("9701"), q(""), q("")},           {q("9701001"), q("C"), q("000123")},
        {q("9703001"), q(""), q("")},        {q("9701001"), q(""), q("")}};
    struct Ripristino {
        int blocco = mastrini::LettoreSchede::SchedePerBlocco;
        ~Ripristino() { mastrini::LettoreSchede::SchedePerBlocco = blocco; }
    } ripristino;
    const auto componenti = [](const mastrini::Componenti& c) {
        return QStringList{c.inizialeProgr.toDecimalText(), c.dareProgr.toDecimalText(), c.avereProgr.toDecimalText(),
                           c.inizialePeriodo.toDecimalText(), c.darePeriodo.toDecimalText(), c.averePeriodo.toDecimalText()}
            .join(QLatin1Char(' '))
            .toStdString();
    };
    const QDateTime giorni[] = {vb::DateSerial(2023, 12, 31), vb::DateSerial(2023, 12, 30), vb::DateSerial(2024, 1, 9),
                                vb::DateSerial(2024, 1, 10),  vb::DateSerial(2024, 3, 4),   vb::DateSerial(2024, 12, 31),
                                vb::DateSerial(1899, 12, 31), vb::DateSerial(2081, 1, 1),   vb::DateSerial(2124, 2, 29)};
    int diversiDaZero = 0;
    for (const bool compattato : {true, false}) {
        if (!compattato) cn->Execute("DELETE FROM [Progressivi Azienda Ravo]");
        for (const QDateTime& giorno : giorni) {
            std::vector<Currency> attesi;
            std::vector<std::string> attese;
            for (const mastrini::Scheda& s : schede) {
                mastrini::Componenti c;
                attesi.push_back(mastrini::SaldoADataScheda(saldi, prog, Variant(giorno), Variant(s.sottoconto),
                                                            Variant(s.indicatore), Variant(s.codice), c));
                attese.push_back(componenti(c));
                if (attesi.back() != Currency()) ++diversiDaZero;
            }
            for (const int blocco : {1, 2, 3, 500}) {
                mastrini::LettoreSchede::SchedePerBlocco = blocco;
                mastrini::LettoreSchede lettore(cn, schede, vb::DateSerial(2024, 1, 1), vb::DateSerial(2024, 12, 31));
                for (size_t i = 0; i < schede.size(); ++i) {
                    lettore.Apri(i);
                    mastrini::Componenti c;
                    const Currency saldo = lettore.Saldo(saldi, prog, giorno, c);
                    const std::string dove = (schede[i].sottoconto + QLatin1Char('/') + schede[i].codice + QStringLiteral(" at ") +
                                              giorno.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" blocks of ") +
                                              QString::number(blocco) + (compattato ? QString() : QStringLiteral(", never compacted")))
                                                 .toStdString();
                    EXPECT_EQ(saldo.toDecimalText(), attesi[i].toDecimalText()) << dove;
                    EXPECT_EQ(componenti(c), attese[i]) << dove;
                }
            }
        }
    }
    EXPECT_GT(diversiDaZero, 20) << "the fixture's cards carry balances";
    // The day after the compaction: the registry's 200 + 50 - 20, the opening line of
    // the compaction's day (-40); the line of no period total never counts.
    mastrini::LettoreSchede lettore(cn, schede, vb::DateSerial(2024, 1, 1), vb::DateSerial(2024, 12, 31));
    cn->Execute("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)", {Variant(vb::DateSerial(2023, 12, 31))});
    lettore.Apri(0);
    mastrini::Componenti c;
    EXPECT_EQ(lettore.Saldo(saldi, prog, vb::DateSerial(2024, 1, 31), c).toDecimalText(), QStringLiteral("312"))
        << "230 - 40 + 122 of 15/01";
    EXPECT_EQ(componenti(c), "200 50 20 -40 122 0");
}

RAVO_BOTH_KINDS(StampaMastrini);
