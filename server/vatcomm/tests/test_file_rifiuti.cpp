// What the 2013 file must not send as it stands: a character that would split a
// record or that Windows-1252 lacks, and a tax code longer than its field, refused
// with field and subject (shown readable) by both writers; operations that no
// chosen quadro takes, black-list operations without their kind and subjects
// without a tax code, each named in the warnings; San Marino purchases of a
// black-listed San Marino in their own communication.
#include "FileSpesometroFixture.h"
#include "runtime/RuntimeError.h"
#include "telematics/CaratteriFiscali.h"
#include <algorithm>
#include <functional>

using namespace ravo;
using namespace ravo::test;

namespace {

using G = GeneratoreFileSpesometro;

QStringList AvvisiDelFile(const QString& file) {
    QStringList righe = LeggiRighe(file).mid(4);
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    return righe;
}

class FileRifiuti : public SpesometroFileDb {
protected:
    // The old pair of files, which a refused run must leave as it found them.
    void Vecchi(const ParametriFileSpesometro& p) {
        for (const QString& n : {p.nomeFile, p.nomeFileSegnalazioni}) {
            QFile f(n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("vecchio");
        }
    }
    void RestanoVecchi(const ParametriFileSpesometro& p, bool segnalazioni = true) {
        QFile f(p.nomeFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "vecchio");
        if (!segnalazioni) return;
        QFile g(p.nomeFileSegnalazioni);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.readAll(), "vecchio");
    }
    // The file of a period of the black-list or San Marino kind with one quadro.
    ParametriFileSpesometro DelPeriodo(int tipo, const char* periodo, Variant ParametriFileSpesometro::*quadro) {
        ParametriFileSpesometro p = Parametri(dir.path());
        p.indiceTipo = Variant(tipo);
        p.PeriodoRiferimento = Variant(periodo);
        p.*quadro = Variant(1);
        s.MakeFileTelematicoSpesometro(p);
        return p;
    }
    void SenzaFattura(const char* ind, const char* codice, const QDate& data, double importo) {
        cn->Execute("INSERT INTO [Spesometro2013NoFattura] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
                    "[RagioneSociale], [DataOperazione], [ImportoDocumento], [IndTipoNoleggio]) "
                    "VALUES (2013, ?, ?, 'x', ?, ?, 0)",
                    {Variant(ind), Variant(codice), Variant(data), Variant(Currency::fromDouble(importo))});
    }
    void Svuota() {
        cn->Execute("DELETE FROM [Spesometro2013Riepilogato]");
        cn->Execute("DELETE FROM [Spesometro2013NoFattura]");
    }
};

// A control character, a character Windows-1252 lacks and an invisible one, in a
// non-resident's name and address (quadri FN and BL) and in the signatory's name:
// refused, naming field, quadro and subject, the character shown by its code.
TEST_P(FileRifiuti, CaratteriRifiutatiConCampoESoggetto) {
    ASSERT_TRUE(dir.isValid());
    Op o{0, "", "C", "C00004", "07001", "05/02/2013", Variant(7), "A", 7, 500, 0, 2, 2};
    Scrivi(o);
    struct Carattere {
        const char* nome;
        QString testo;
        const char* atteso;
    };
    const Carattere caratteri[] = {
        {"tabulazione", QStringLiteral("\t"), "carattere TAB (U+0009)"},
        {"ritorno a capo", QStringLiteral("\r"), "carattere CR (U+000D)"},
        {"a capo", QStringLiteral("\n"), "carattere LF (U+000A)"},
        {"L barrata", QStringLiteral("\u0141"), "«\u0141» (U+0141)"},
        {"separatore di riga", QStringLiteral("\u2028"), "separatore di riga (U+2028)"},
    };
    struct Dove {
        const char* nome;
        const char* colonna;  // of the customer's registry; nullptr: the signatory's name
        const char* quadro;
        const char* campo;
    };
    const Dove dove[] = {
        {"nome in FN", "Ragione Sociale", "FN", "FN001007"},
        {"indirizzo in FN", "Indirizzo", "FN", "FN001010"},
        {"nome in BL", "Ragione Sociale", "BL", "BL001007"},
        {"indirizzo in BL", "Indirizzo", "BL", "BL001010"},
        {"nome del firmatario", nullptr, "FN", "nome firmatario"},
    };
    for (const bool anteriore : {false, true})
        for (const Dove& d : dove)
            for (const Carattere& c : caratteri) {
                SCOPED_TRACE(std::string(anteriore ? "anteriore, " : "corrente, ") + d.nome + ", " + c.nome);
                cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = 'Titano S.A.', "
                            "[Indirizzo] = 'Contrada 5' WHERE [Codice Cliente] = 'C00004'");
                ParametriFileSpesometro p = Parametri(dir.path());
                (QByteArray(d.quadro) == "FN" ? p.quadroFN : p.quadroBL) = Variant(1);
                if (d.colonna)
                    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [%1] = ? WHERE [Codice Cliente] = 'C00004'")
                                    .arg(QLatin1String(d.colonna)),
                                {Variant(QStringLiteral("Titano") + c.testo + QStringLiteral("Due"))});
                else
                    p.nomeSTC = Variant(QStringLiteral("Mario") + c.testo + QStringLiteral("Luigi"));
                Vecchi(p);
                const QString e = Errore(p, anteriore);
                EXPECT_TRUE(e.contains(QString::fromUtf8(c.atteso))) << e.toStdString();
                EXPECT_TRUE(e.contains(QLatin1String(d.campo))) << e.toStdString();
                // One line: the subject's name too shows its TAB or separator by the code.
                EXPECT_EQ(caratteri_fiscali::Leggibile(e), e);
                if (d.colonna) {
                    EXPECT_TRUE(e.contains(QStringLiteral("quadro %1, cliente C00004").arg(QLatin1String(d.quadro))))
                        << e.toStdString();
                    if (QByteArray(d.colonna) == "Indirizzo") {
                        EXPECT_TRUE(e.contains("Titano S.A.")) << e.toStdString();
                    }
                } else {
                    EXPECT_TRUE(e.contains("frontespizio")) << e.toStdString();
                }
                RestanoVecchi(p, !anteriore);
                interfaccia.messages.clear();
            }
    // A no-break space is a Windows-1252 character: written as it is.
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFN = Variant(1);
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00004'",
                {Variant(QStringLiteral("Titano\u00a0Tre"))});
    s.MakeFileTelematicoSpesometro(p);
    QFile f(p.nomeFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("FN001007TITANO\xa0TRE"));
}

// Nothing extracted leaves the ordinary file unsaid: an Italian counterpart whose
// registry says non-resident, and a black-list one (its own communication takes
// it), are named with their document; a subject without a tax code in SA is named too.
TEST_P(FileRifiuti, OperazioniCheNessunQuadroPrende) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                "('C00031', 'Italiana estera', '', '', 'IT', 2), ('C00032', 'Privato senza codice', '', '', 'IT', 1), "
                "('C00033', 'Comunitaria', 'FR12345678901', '', 'ZE', 2), "
                "('C00034', 'Comunitario senza partita', '', '', 'ZE', 3)");
    Op italiana{0, "", "C", "C00031", "08001", "10/03/2013", Variant(81), "A", 0, 1826, 401.72, 0, 2};
    Scrivi(italiana);
    // An EU country counts as resident: a non-resident kind there fits no quadro.
    Op comunitaria{0, "", "C", "C00033", "08003", "13/03/2013", Variant(84), "A", 0, 900, 0, 1, 2};
    Scrivi(comunitaria);
    // Without a VAT number the intra-EU lists do not take it: a non-resident's quadro does.
    Op senzaPartita{0, "", "C", "C00034", "08004", "14/03/2013", Variant(85), "A", 0, 300, 0, 1, 3};
    Scrivi(senzaPartita);
    Op offshore{0, "", "C", "C00002", "08002", "11/03/2013", Variant(82), "A", 0, 700, 0, 2, 2};
    offshore.blackList = true;
    Scrivi(offshore);
    Documento("C", "C00001", 83, "12/03/2013", 100, 22);
    cn->Execute("INSERT INTO [Spesometro2013NoFattura] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
                "[RagioneSociale], [DataOperazione], [ImportoDocumento], [IndTipoNoleggio]) VALUES "
                "(2013, 'C', 'C00032', 'x', ?, 40, 0), (2013, 'C', 'C00005', 'x', ?, 1000, 0)",
                {Variant(QDate(2013, 3, 5)), Variant(QDate(2013, 3, 6))});
    ParametriFileSpesometro p = Parametri(dir.path());
    for (Variant* q : {&p.quadroSA, &p.quadroFE, &p.quadroFR, &p.quadroNE, &p.quadroNR, &p.quadroFN, &p.quadroSE,
                       &p.quadroTU})
        *q = Variant(1);
    s.MakeFileTelematicoSpesometro(p);
    const QStringList avvisi = AvvisiDelFile(p.nomeFileSegnalazioni);
    const QString italianaRiga = QString::fromUtf8(
        "Operazione non comunicata per il soggetto C C00031 Italiana estera, documento numero 81/A del 10/03/2013 "
        "(imponibile 1.826,00): il paese (area 0, residente) e il tipo soggetto (2, non residente) non concordano, "
        "occorre correggere l'anagrafica o l'operazione.");
    EXPECT_TRUE(avvisi.contains(italianaRiga)) << avvisi.join('\n').toStdString();
    // An EU counterpart of a non-resident's kind is out of this communication by rule:
    // told as such, never sent to the registry (whose resident's kind the file refuses).
    EXPECT_TRUE(avvisi.contains(QString::fromUtf8(
        "Operazione non comunicata per il soggetto C C00033 Comunitaria, documento numero 84/A del 13/03/2013 "
        "(imponibile 900,00): operazione con un soggetto dell'Unione europea (area 1, tipo soggetto 2, non "
        "residente): non fa parte di questa comunicazione, è comunicata negli elenchi riepilogativi delle operazioni "
        "intracomunitarie.")))
        << avvisi.join('\n').toStdString();
    for (const QString& r : avvisi) {
        if (r.contains(QStringLiteral("C00033"))) {
            EXPECT_FALSE(r.contains(QStringLiteral("correggere"))) << r.toStdString();
        }
    }
    const auto una = [&](const QString& parte) {
        return std::count_if(avvisi.begin(), avvisi.end(), [&](const QString& r) { return r.contains(parte); });
    };
    EXPECT_EQ(una(QStringLiteral("C C00002 Offshore Ltd, documento numero 82/A")), 1) << avvisi.join('\n').toStdString();
    EXPECT_EQ(una(QStringLiteral("nessuno dei quadri richiesti")), 1);
    EXPECT_EQ(una(QStringLiteral("C00001")), 0) << "FE takes it";
    EXPECT_EQ(una(QStringLiteral("Quadro SA: Per il soggetto C C00032 Privato senza codice è stata riscontrata "
                                 "l'assenza del codice fiscale")),
              1)
        << avvisi.join('\n').toStdString();
    EXPECT_EQ(una(QStringLiteral("C00005")), 0) << "SA takes it";
    EXPECT_EQ(una(QStringLiteral("C00034")), 0) << "FN takes it";
    EXPECT_EQ(p.numeroSegnalazioni, avvisi.size());
    const QStringList r = Records(p.nomeFile);
    QString fn;
    for (const QString& l : r)
        if ((l.startsWith('C') || l.startsWith('D')) && l.mid(89, 2) == "FN") fn += l.mid(89, 1800);
    EXPECT_TRUE(fn.contains(F("FN001013", "85 A", false) + F("FN001015", "300", true))) << fn.toStdString();
}

// A black-list quarter: a line of a VAT code without black-list kind would go in
// BL002002 without its amounts, and is named with its VAT code; a line with a kind
// gives none.
TEST_P(FileRifiuti, BlackListSenzaTipoOperazione) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                "[Tipo operazione spesometro], [Tipo operazione black list]) VALUES ('QB0', 22, 'Senza tipo BL', 0, 0), "
                "('QB7', 22, 'Tipo BL 7', 0, 7)");
    Giornale({"00010", "001", "C", "C00002", "28/02/2013", "1", "QFT", "QB0", 700, 154});
    Giornale({"00011", "001", "C", "C00002", "01/03/2013", "1", "QFT", "Q22", 800, 176});
    // The last kind of the list (7) is a kind: no line.
    Giornale({"00012", "001", "C", "C00002", "02/03/2013", "1", "QFT", "QB7", 600, 132});
    ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "T1", "ZS"), 3);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(1, 2013, "T1"), 3);
    const ParametriFileSpesometro p = DelPeriodo(1, "T1", &ParametriFileSpesometro::quadroBL);
    const QStringList avvisi = AvvisiDelFile(p.nomeFileSegnalazioni);
    EXPECT_EQ(avvisi, QStringList{QString::fromUtf8(
                          "Quadro BL: Per il soggetto C C00002 Offshore Ltd ed il documento numero 1/A del 28/02/2013 "
                          "(imponibile 700,00) il codice IVA QB0 non ha il tipo operazione black list: l'operazione è "
                          "comunicata senza importi, occorre impostare il tipo operazione black list del codice IVA.")})
        << avvisi.join('\n').toStdString();
    // The amounts of the line with a kind are in the file, the other's are not.
    QFile f(p.nomeFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_TRUE(dati.contains("BL003001             800")) << dati.mid(1900 * 2, 400).constData();
    EXPECT_FALSE(dati.contains("700"));
}

// San Marino black-listed: its purchases still make quadro SE of the San Marino
// communication, not an empty quadro.
TEST_P(FileRifiuti, SanMarinoInBlackListNellaComunicazioneRSM) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("UPDATE [Nazioni] SET [Nazione Black List] = 1 WHERE [Codice Nazione] = 'ZS'");
    Giornale({"00017", "001", "F", "F00002", "10/06/2013", "9", "QFT", "Q22", 1000, 0});
    ASSERT_EQ(s.EstraiDatiAcquistiRSMDaPrimaNota(2, 2013, "6", "ZS"), 1);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(2, 2013, "6"), 1);
    ASSERT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = 2 AND [FlagBlackList] <> 0"), 1)
        << "the extraction marks it black-list";
    const ParametriFileSpesometro p = DelPeriodo(2, "6", &ParametriFileSpesometro::quadroSE);
    const QStringList r = Records(p.nomeFile);
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(Pos(r[2], 1, 1), "D");
    EXPECT_TRUE(r[2].contains("SE001007FORNITORE TITANO")) << r[2].left(300).toStdString();
    EXPECT_TRUE(r[2].contains("SE001011SM99999")) << r[2].left(400).toStdString();
    EXPECT_TRUE(interfaccia.messages.empty());
    EXPECT_TRUE(AvvisiDelFile(p.nomeFileSegnalazioni).isEmpty()) << AvvisiDelFile(p.nomeFileSegnalazioni).join('\n').toStdString();
}

namespace {
// A message the user can read on one line: no control character, no separator.
bool UnaRigaLeggibile(const QString& m) {
    return std::none_of(m.begin(), m.end(), [](QChar c) {
        const ushort u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029;
    });
}
} // namespace

// Each operation no chosen quadro takes is named once, with its true reason: a
// resident's credit note with VAT not shown (no FA appender sums it), a
// non-resident's credit note with FN chosen, a black-list tourism row (BL002002
// takes none: nothing is said of its amounts), a customer's operation without
// invoice with neither DF nor SA chosen (a supplier's is in no quadro by rule).
TEST_P(FileRifiuti, OgniOperazioneEsclusaUnaVoltaColSuoMotivo) {
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<void(ParametriFileSpesometro&)> scegli;
        const char* atteso;
        QStringList campi;  // in the file
    };
    const Caso casi[] = {
        {"nota con IVA non esposta e quadro FA",
         [&] {
             Documento("C", "C00001", 1, "12/03/2013", 100, 22);
             Op nota{0, "", "C", "C00001", "09002", "13/03/2013", Variant(2), "A", 0, -50, 0, 0, 0, true, true};
             Scrivi(nota);
         },
         [](ParametriFileSpesometro& p) { p.quadroFA = Variant(1); },
         "Operazione non comunicata per il soggetto C C00001 Alfa S.p.A., documento numero 2/A del 13/03/2013 "
         "(imponibile -50,00): il quadro NE, che accoglie l'operazione, non è stato richiesto, occorre richiederlo.",
         {F("FA001004", "1", true), F("FA001007", "100", true), F("FA001008", "22", true)}},
        {"nota di un non residente e quadro FN",
         [&] {
             Scrivi(Op{0, "", "C", "C00004", "07001", "05/02/2013", Variant(7), "A", 7, 500, 0, 2, 2});
             Scrivi(Op{0, "", "C", "C00004", "07002", "06/02/2013", Variant(8), "A", 8, -200, 0, 2, 2, true});
         },
         [](ParametriFileSpesometro& p) { p.quadroFN = Variant(1); },
         "Operazione non comunicata per il soggetto C C00004 Titano S.A., documento numero 8/A del 06/02/2013 "
         "(imponibile -200,00): nessuno dei quadri richiesti accoglie l'operazione (area 2, tipo soggetto 2), occorre "
         "correggere l'anagrafica o l'operazione.",
         {F("FN001015", "500", true)}},
        {"turismo in black list",
         [&] {
             Op turismo{1, "T1", "C", "C00002", "09101", "15/02/2013", Variant(9), "A", 0, 300, 0, 2, 2};
             turismo.turismo = turismo.blackList = true;
             Scrivi(turismo);
             Op vendita{1, "T1", "C", "C00002", "09102", "16/02/2013", Variant(10), "A", 0, 700, 154, 2, 2};
             vendita.blackList = true;
             vendita.tipoBL = 1;
             Scrivi(vendita);
         },
         [](ParametriFileSpesometro& p) {
             p.indiceTipo = Variant(1);
             p.PeriodoRiferimento = Variant("T1");
             p.quadroBL = Variant(1);
         },
         "Operazione non comunicata per il soggetto C C00002 Offshore Ltd, documento numero 9/A del 15/02/2013 "
         "(imponibile 300,00): nessuno dei quadri richiesti accoglie l'operazione (area 2, tipo soggetto 2), occorre "
         "correggere l'anagrafica o l'operazione.",
         {F("BL003001", "700", true)}},
        {"operazioni senza fattura e FE da solo",
         [&] {
             Documento("C", "C00001", 3, "12/03/2013", 100, 22);
             // A line break in the name would split the warning's line.
             cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00005'",
                         {Variant(QStringLiteral("Rossi\r\nAnna"))});
             SenzaFattura("C", "C00005", QDate(2013, 3, 6), 1000);
             SenzaFattura("F", "F00001", QDate(2013, 3, 7), 500);
         },
         [](ParametriFileSpesometro& p) { p.quadroFE = Variant(1); },
         "Operazione senza fattura non comunicata per il soggetto C C00005 Rossi[U+000D][U+000A]Anna, operazione del "
         "06/03/2013 "
         "(importo 1.000,00): i quadri DF, SA, che accolgono l'operazione, non sono stati richiesti, occorre "
         "richiederne uno.",
         {F("FE001010", "100", true)}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Svuota();
        c.prepara();
        ParametriFileSpesometro p = Parametri(dir.path());
        c.scegli(p);
        s.MakeFileTelematicoSpesometro(p);
        EXPECT_EQ(AvvisiDelFile(p.nomeFileSegnalazioni), QStringList{QString::fromUtf8(c.atteso)});
        EXPECT_EQ(p.numeroSegnalazioni, 1);
        QFile f(p.nomeFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString dati = QString::fromLatin1(f.readAll());
        for (const QString& campo : c.campi) EXPECT_TRUE(dati.contains(campo)) << campo.toStdString();
        EXPECT_TRUE(interfaccia.messages.empty()) << interfaccia.messages.front().prompt.toStdString();
        interfaccia.messages.clear();
    }
}

// A tax code longer than its 16 positions would be cut into another person's: in
// FE, FA, DF and SA and in the frontispiece it is refused by both writers, naming
// the code whole, the field and the subject; the old files stay.
TEST_P(FileRifiuti, CodiceFiscaleOltre16Rifiutato) {
    ASSERT_TRUE(dir.isValid());
    const QString lungo = QStringLiteral("SMTJHN80A01Z404KYZ");
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                "('C00033', 'Smith John', '', 'SMTJHN80A01Z404KYZ', 'IT', 0)");
    struct Caso {
        const char* nome;
        Variant ParametriFileSpesometro::*quadro;
        bool senzaFattura;
        bool firmatario;
        const char* campo;
        const char* soggetto;
    };
    const Caso casi[] = {
        {"FE", &ParametriFileSpesometro::quadroFE, false, false, "FE001002", "quadro FE, cliente C00033 Smith John"},
        {"FA", &ParametriFileSpesometro::quadroFA, false, false, "FA001002",
         "quadro FA, codice fiscale SMTJHN80A01Z404KYZ, cliente C00033 Smith John"},
        {"DF", &ParametriFileSpesometro::quadroDF, true, false, "DF001001", "quadro DF, cliente C00033 Smith John"},
        {"SA", &ParametriFileSpesometro::quadroSA, true, false, "SA001001",
         "quadro SA, codice fiscale SMTJHN80A01Z404KYZ, cliente C00033 Smith John"},
        {"firmatario", &ParametriFileSpesometro::quadroFE, false, true, "codice fiscale firmatario", "frontespizio"},
    };
    for (const bool anteriore : {false, true})
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(anteriore ? "anteriore, " : "corrente, ") + c.nome);
            Svuota();
            if (c.senzaFattura) SenzaFattura("C", "C00033", QDate(2013, 3, 6), 4000);
            else Documento("C", c.firmatario ? "C00001" : "C00033", 5, "12/03/2013", 100, 22);
            ParametriFileSpesometro p = Parametri(dir.path());
            p.*c.quadro = Variant(1);
            if (c.firmatario) {
                // Record A then names the intermediary: the signatory's code is met in B.
                p.indiceImpegnoTrasmettere = Variant(1);
                p.codiceFiscaleSTC = Variant(lungo.toLower());
            }
            Vecchi(p);
            const QString e = Errore(p, anteriore);
            for (const QString& parola : {QStringLiteral("\"") + lungo + QStringLiteral("\""), QString::fromUtf8(c.campo),
                                          QString::fromUtf8(c.soggetto), QStringLiteral("supera le 16 posizioni")})
                EXPECT_TRUE(e.contains(parola)) << e.toStdString() << " / " << parola.toStdString();
            RestanoVecchi(p, !anteriore);
            interfaccia.messages.clear();
        }
}

// A tab or a line separator in a field of SE, of TU and in FE's document series,
// and in the subject's own name: refused naming field and subject, every name and
// character shown by its code so the message stays one readable line.
TEST_P(FileRifiuti, CaratteriInSETUESerieFENomiLeggibili) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Codice Nazione], "
                "[Tipo soggetto allegati], [Persona Fisica], [Cognome], [Nome], [Località], [Indirizzo]) VALUES "
                "('C00034', '', 'ZS', 3, 1, 'Smith', 'John', 'Boston', 'Main Street 1')");
    const QString strano = QString::fromUtf8("Titano\tS.A.\u2028Due");
    struct Dove {
        const char* nome;
        std::function<void(const QString&)> prepara;  // given the bad text
        Variant ParametriFileSpesometro::*quadro;
        const char* campo;
        QString soggetto;
    };
    const Dove dove[] = {
        {"nome del fornitore in SE",
         [&](const QString& t) {
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = 'F00002'",
                         {Variant(QStringLiteral("Fornitore") + t + QStringLiteral("Titano"))});
             Scrivi(Op{0, "", "F", "F00002", "07101", "05/02/2013", Variant(11), "A", 11, 900, 0, 2, 2});
         },
         &ParametriFileSpesometro::quadroSE, "SE001007", QStringLiteral("quadro SE, fornitore F00002 Fornitore")},
        {"indirizzo del turista in TU",
         [&](const QString& t) {
             cn->Execute("UPDATE [Anagrafica Clienti] SET [Indirizzo] = ? WHERE [Codice Cliente] = 'C00034'",
                         {Variant(QStringLiteral("Main") + t + QStringLiteral("Street"))});
             Op o{0, "", "C", "C00034", "07102", "05/02/2013", Variant(12), "A", 12, 3000, 660, 2, 3};
             o.turismo = true;
             Scrivi(o);
         },
         &ParametriFileSpesometro::quadroTU, "TU001008", QStringLiteral("quadro TU, cliente C00034 Smith John")},
        {"serie del documento in FE",
         [&](const QString& t) {
             const QByteArray serie = (QStringLiteral("B") + t + QStringLiteral("C")).toUtf8();
             Scrivi(Op{0, "", "C", "C00001", "07103", "05/02/2013", Variant(13), serie.constData(), 13, 100, 22});
         },
         &ParametriFileSpesometro::quadroFE, "FE001009", QStringLiteral("quadro FE, cliente C00001 Alfa S.p.A.")},
        // A natural person: FN carries no company name, the refusal names it.
        {"nome del soggetto in FN, rifiutato un altro campo",
         [&](const QString& t) {
             cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ?, [Località nascita] = ? "
                         "WHERE [Codice Cliente] = 'C00004'",
                         {Variant(strano), Variant(QStringLiteral("Boston") + t + QStringLiteral("Nord"))});
             Scrivi(Op{0, "", "C", "C00004", "07104", "05/02/2013", Variant(14), "A", 14, 500, 0, 2, 3});
         },
         &ParametriFileSpesometro::quadroFN, "FN001004",
         QStringLiteral("quadro FN, cliente C00004 Titano[U+0009]S.A.[U+2028]Due")},
        {"nome del soggetto in FN, rifiutato il nome",
         [&](const QString& t) {
             cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00004'",
                         {Variant(QStringLiteral("Titano") + t + QString::fromUtf8("S.A.\u2028Due"))});
             Scrivi(Op{0, "", "C", "C00004", "07104", "05/02/2013", Variant(14), "A", 14, 500, 0, 2, 2});
         },
         &ParametriFileSpesometro::quadroFN, "FN001007", QString()},
    };
    struct Carattere {
        const char* nome;
        QString testo;
        const char* atteso;
    };
    const Carattere caratteri[] = {{"tabulazione", QStringLiteral("\t"), "TAB (U+0009)"},
                                   {"separatore di riga", QString::fromUtf8("\u2028"), "U+2028"}};
    for (const bool anteriore : {false, true})
        for (const Dove& d : dove)
            for (const Carattere& c : caratteri) {
                SCOPED_TRACE(std::string(anteriore ? "anteriore, " : "corrente, ") + d.nome + ", " + c.nome);
                Svuota();
                cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = 'Titano S.A.', "
                            "[Località nascita] = NULL WHERE [Codice Cliente] = 'C00004'");
                cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = 'Fornitore Titano' "
                            "WHERE [Codice Cliente] = 'F00002'");
                cn->Execute("UPDATE [Anagrafica Clienti] SET [Indirizzo] = 'Main Street 1' WHERE [Codice Cliente] = 'C00034'");
                d.prepara(c.testo);
                ParametriFileSpesometro p = Parametri(dir.path());
                p.*d.quadro = Variant(1);
                const QString e = Errore(p, anteriore);
                EXPECT_TRUE(e.contains(QLatin1String(d.campo))) << e.toStdString();
                EXPECT_TRUE(e.contains(QLatin1String(c.atteso))) << e.toStdString();
                const QString soggetto = d.soggetto.isEmpty()
                                             ? QStringLiteral("quadro FN, cliente C00004 Titano") +
                                                   caratteri_fiscali::Leggibile(c.testo) + QStringLiteral("S.A.[U+2028]Due")
                                             : d.soggetto;
                EXPECT_TRUE(e.contains(soggetto)) << e.toStdString() << " / " << soggetto.toStdString();
                EXPECT_TRUE(UnaRigaLeggibile(e)) << e.toStdString();
                interfaccia.messages.clear();
            }
}

// The company's name cut to its 60 places in record B: written as the record says,
// and told in the warnings with the field and the part left out (both numbers of
// the run agree).
TEST_P(FileRifiuti, DenominazioneTagliataConAvviso) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    const QString nome = QString(55, QLatin1Char('A')) + QStringLiteral(" Srl ") + QString(40, QLatin1Char('B'));
    ASSERT_EQ(nome.size(), 100);
    p.denominazioneSRC = Variant(nome);
    p.cognomeSTC = Variant(QStringLiteral("Rossi Bianchi Verdi Neri Gialli"));
    s.MakeFileTelematicoSpesometro(p);
    const QStringList avvisi = AvvisiDelFile(p.nomeFileSegnalazioni);
    EXPECT_TRUE(avvisi.contains("Frontespizio: il campo 'denominazione' ha 100 caratteri: nel file ne sono scritti 60, "
                                "la parte esclusa è '" + QString(40, QLatin1Char('B')) + "'."))
        << avvisi.join('\n').toStdString();
    EXPECT_TRUE(avvisi.contains("Frontespizio: il campo 'cognome firmatario' ha 31 caratteri: nel file ne sono scritti "
                                "24, la parte esclusa è ' GIALLI'."))
        << avvisi.join('\n').toStdString();
    EXPECT_EQ(p.numeroSegnalazioni, avvisi.size());
    const QString b = Records(p.nomeFile).value(1);
    EXPECT_TRUE(b.contains(nome.left(60).toUpper())) << b.toStdString();
}

// Where the outer rendering is the only guard: a tax code over 16 in a quadro,
// refused whole, its subject's TAB and line separator shown by code; a character
// outside the first plane in a fixed-width field named by its own code point.
TEST_P(FileRifiuti, RifiutiConNomiInvisibili) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSNNA70A41Z133YY', [Ragione Sociale] = ? "
                "WHERE [Codice Cliente] = 'C00005'",
                {Variant(QString::fromUtf16(u"Rossi\tAnna\u2028Nord"))});
    Documento("C", "C00005", 1, "10/01/2013", 100, 22);
    for (const bool anteriore : {false, true}) {
        SCOPED_TRACE(anteriore ? "anteriore" : "corrente");
        ParametriFileSpesometro p = Parametri(dir.path());
        p.quadroFE = Variant(1);
        EXPECT_EQ(Errore(p, anteriore).toStdString(),
                  "Il valore \"RSSNNA70A41Z133YY\" del campo FE001002 supera le 16 posizioni del campo (quadro FE, "
                  "cliente C00005 Rossi[U+0009]Anna[U+2028]Nord).");
        EXPECT_FALSE(QFile::exists(p.nomeFile));
        p.quadroFE = Variant(0);
        p.nomeSTC = Variant(QString::fromUtf16(u"Mario \U0001F600"));
        EXPECT_EQ(Errore(p, anteriore).toStdString(),
                  "Il carattere «\U0001F600» (U+1F600) del campo nome firmatario del record 2 non è ammesso nel file "
                  "(frontespizio).");
        // A format character of any range, in the name and as the one refused.
        p.nomeSTC = Variant(QString::fromUtf16(u"Mario\u180ELuigi"));
        EXPECT_EQ(Errore(p, anteriore).toStdString(),
                  "Il carattere invisibile U+180E del campo nome firmatario del record 2 non è ammesso nel file "
                  "(frontespizio).");
        p.nomeSTC = Variant("Mario Luigi");
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00005'",
                    {Variant(QString::fromUtf16(u"Rossi\u206AAnna\u206F"))});
        p.quadroFE = Variant(1);
        EXPECT_EQ(Errore(p, anteriore).toStdString(),
                  "Il valore \"RSSNNA70A41Z133YY\" del campo FE001002 supera le 16 posizioni del campo (quadro FE, "
                  "cliente C00005 Rossi[U+206A]Anna[U+206F]).");
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00005'",
                    {Variant(QString::fromUtf16(u"Rossi\tAnna\u2028Nord"))});
    }
}

RAVO_BOTH_KINDS(FileRifiuti);

} // namespace
