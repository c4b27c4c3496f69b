// A small company for the year-change tests: a chart with both sections, memo
// summaries and a group without section, a customer and a supplier sub-account, the
// closing and opening causals; journal lines and compacted balances made one call
// each; the run with the window's arguments; the lines it wrote read back as texts.
#pragma once
#include "DbTest.h"
#include "PianoContiTest.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "maintenance/clsCambioEsercizio.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include <functional>

namespace ravo::test {

// Keeps the status texts of a run in order of arrival. A text is stored before azione is called,
// so the action finds it already in testi.
struct BarraRegistrata : modRavoServer::BarraStato {
    QStringList testi;
    std::function<void(const QString&)> azione;   // run on each text, to act in mid-run
    void MsgBar(const QString& rsMsg, int) override {
        testi << rsMsg;
        if (azione) azione(rsMsg);
    }
};

// Text of a value, Null read as "".
inline QString T(const Variant& v) { return v.isNull() ? QString() : vb::AsText(v); }

// Builds the amount from decimal text with a point, such as "1234.50", so no binary floating value
// comes in between and amounts can be compared exactly.
inline Currency Euro(const char* importo) { return Currency::fromDecimalText(QString::fromLatin1(importo)); }

// A test lays down lines and balances with Riga, Progressivo and CliFor, starts the year change
// with Esegui and compares what Righe reads back. The four account constants are codes of the
// chart that SetUp inserts; changing one here means changing the chart as well.
class CambioEsercizioFixture : public DbTest {
public:
    // Summary sub-accounts of the memo section, the result account on the balance sheet.
    static constexpr const char* kProfittiPerdite = "0901001";
    static constexpr const char* kChiusura = "0901002";
    static constexpr const char* kApertura = "0901003";
    static constexpr const char* kRisultato = "0203001";

    // Takes a fresh registration number per call, so the first call writes "00001" and the second
    // "00002", with one line each. For several lines in one registration, call RigaNumero with the
    // same number.
    void Riga(const char* dareAvere, const char* conto, const char* importo, const char* ind = "", const char* cod = "",
              const char* data = "01/06/2024") {
        ++numero;
        RigaNumero(numero, dareAvere, conto, importo, ind, cod, data);
    }
    // Writes under the number given and leaves the counter of Riga alone, so a later Riga may land
    // on a number already used here.
    void RigaNumero(int n, const char* dareAvere, const char* conto, const char* importo, const char* ind = "",
                    const char* cod = "", const char* data = "01/06/2024") {
        // An empty text stores Null in both the competence and the registration date; otherwise
        // the two columns get the same day.
        const Variant d = QByteArray(data).isEmpty() ? Variant::null() : Variant(vb::CDate(Variant(data)));
        // The number is stored as text padded to five digits, which makes text order equal to
        // number order. The line number comes from one counter shared by the registrations of a
        // test, so it does not restart at "001" for a new one; after "999" it wraps to "000". The
        // third flag is "0", an ordinary line and not an opening one.
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [DataRegistrazione], "
                    "[CodiceCausale], [ImportoMovimento], [Stringa10indicatori]) VALUES (?, '', ?, ?, ?, ?, ?, ?, ?, 'NO', ?, "
                    "'  0       ')",
                    {Variant(QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'))),
                     Variant(QStringLiteral("%1").arg(++rigaLibera % 1000, 3, 10, QLatin1Char('0'))), Variant(dareAvere),
                     Variant(conto), Variant(ind), Variant(cod), d, d, Variant(Euro(importo))});
    }
    // Stores the compacted balance of a sub-account given as one seven-character code.
    void Progressivo(const char* conto, const char* iniz, const char* dare, const char* avere) {
        const QString c = QString::fromLatin1(conto);
        // The code is cut into group, account and sub-account: "0101001" becomes "01", "01" and
        // "001".
        cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                    "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]) VALUES (?, ?, ?, ?, ?, ?)",
                    {Variant(c.mid(0, 2)), Variant(c.mid(2, 2)), Variant(c.mid(4)), Variant(Euro(iniz)), Variant(Euro(dare)),
                     Variant(Euro(avere))});
    }
    // A customer ("C") or supplier ("F") of a sub-account, with its compacted balances.
    void CliFor(const char* ind, const char* codice, const char* conto, const char* iniz = "0", const char* dare = "0",
                const char* avere = "0") {
        // Only "C" selects the customer table; any other indicator goes to the suppliers. One
        // statement serves both, as the two tables share the column names, [Codice Cliente]
        // included.
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten], "
                                   "[SaldoInizProgress], [SaldoDareProgress], [SaldoAvereProgress]) VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(QByteArray(ind) == "C" ? QStringLiteral("Anagrafica Clienti") : QStringLiteral("Anagrafica Fornitori")),
                    {Variant(codice), Variant(QStringLiteral("Ditta %1").arg(QLatin1String(codice))), Variant(conto),
                     Variant(Euro(iniz)), Variant(Euro(dare)), Variant(Euro(avere))});
    }

    // The run as the window makes it: no period start, the closing competence date as
    // the period end.
    bool Esegui(const char* chiusura = "31/12/2024", const Variant& descrizioneChiusura = Variant("BILANCIO CHIUSURA"),
                const char* dataApertura = "01/01/2025", const char* causaleChiusura = "CH") {
        // The closing date is passed twice, as competence date and as period end, and so is the
        // opening date. The cancel flag is local and dropped, so a test learns of a refusal from
        // the returned value or from the messages in ui.
        bool cancel = false;
        return cambio.CambioEsercizioRavo(barra, primaNota, causali, progressivi, Variant(""), Variant(chiusura),
                                          Variant("01/01/2025"), Variant(chiusura), Variant(kProfittiPerdite),
                                          Variant(causaleChiusura), descrizioneChiusura, Variant(kRisultato),
                                          Variant(kChiusura), Variant(kApertura), Variant(dataApertura), Variant(dataApertura),
                                          Variant("AP"), Variant("BILANCIO APERTURA"), Variant("PC01"), 77, cancel);
    }

    // The lines of registrations numbered from `da`, one text each:
    // "number|line|side|sub-account|indicator|code|amount".
    QStringList Righe(int da = 1) {
        // With da set to the first number after the test's own lines, the result holds only what
        // the run wrote.
        QStringList out;
        db::Recordset rs;
        // The comparison is between texts and works because the bound is padded like the stored
        // numbers: da = 3 is bound as "00003".
        rs.Open("SELECT [NumeroRegistrazione], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], [IndClienteFornitore], "
                "[CodClienteFornitore], [ImportoMovimento] FROM [Prima Nota] WHERE [NumeroRegistrazione] >= ? "
                "ORDER BY [NumeroRegistrazione], [NumRigaAVideo]",
                cn, db::LockType::ReadOnly, {Variant(QStringLiteral("%1").arg(da, 5, 10, QLatin1Char('0')))});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            // The first six columns are taken as text. Null and an empty text both come out as "",
            // so a test cannot tell them apart here.
            for (int i = 0; i < 6; ++i) c << (rs.Fields(i).Value().isNull() ? QString() : vb::AsText(rs.Fields(i).Value()));
            // The amount goes through Currency, so its text has one form however the database
            // returns the number.
            c << modComuniRavo::ConvertiInCurrency(rs.Fields(6).Value()).toDecimalText();
            out << c.join(u'|');
        }
        return out;
    }
    db::ConnectionPtr connessione() const { return cn; }
    // For queries that yield a single number, such as a count.
    long Conta(const QString& sql, const std::vector<Variant>& v = {}) { return vb::CLng(cn->Scalar(sql, v)); }

protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, so it has to be
        // tested again here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Code that reaches for the global connection must work on the same database as the
        // objects wired on the next line. TearDown lets go of it before the base class takes the
        // connection down.
        modRavoServer::cnGlobale = cn;
        cambio.cn = primaNota.cn = causali.cn = progressivi.cn = cn;
        // Emptied first, so that the rows a test sees are those of this fixture and its own.
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Piano Dei Conti", "Causali Contabili",
                              "Anagrafica Clienti", "Anagrafica Fornitori"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        // Code, description and section. Length gives the level: two characters for a group, four
        // for an account, seven for a sub-account. Only groups carry a section: "0" for the
        // balance sheet, "1" for costs and revenues, "2" for the memo groups "08" and "09".
        const char* piano[][3] = {
            {"01", "Attivo", "0"},          {"0101", "Liquidità", ""},           {"0101001", "Cassa", ""},
            {"0102", "Crediti", ""},        {"0102001", "Clienti Italia", ""},   {"02", "Passivo", "0"},
            {"0201", "Debiti", ""},         {"0201001", "Fornitori Italia", ""}, {"0202", "Capitale", ""},
            {"0202001", "Capitale sociale", ""}, {"0203", "Risultato", ""},      {"0203001", "Utile (perdita) d'esercizio", ""},
            {"05", "Costi", "1"},           {"0501", "Acquisti", ""},            {"0501001", "Merci", ""},
            {"0501002", "Materie", ""},     {"0501003", "Servizi", ""},          {"06", "Ricavi", "1"},
            {"0601", "Vendite", ""},        {"0601001", "Merci c/vendite", ""},  {"08", "Conti d'ordine", "2"},
            {"0801", "Beni di terzi", ""},  {"0801001", "Beni in deposito", ""}, {"09", "Riepilogo", "2"},
            {"0901", "Conti di riepilogo", ""}, {"0901001", "Profitti e perdite", ""}, {"0901002", "Bilancio di chiusura", ""},
            {"0901003", "Bilancio di apertura", ""}};
        InserisciPianoConti(cn, piano);
        // "CH" and "AP" are the codes Esegui hands to the run by default, and "NO" is the one
        // RigaNumero puts on the lines.
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
                    "[OperativitaContabile]) VALUES ('CH', 'Chiusura conti', '0', '2'), ('AP', 'Apertura conti', '0', '1'), "
                    "('NO', 'Normale', '0', '0')");
        // Has to follow the insert, so that the cache is filled from the three causals just
        // stored.
        clsPrimaNota::AggiornaCacheCausali(cn);
    }
    // The global pointer is released first; otherwise it would still hold this test's connection
    // while the base class cleans up, and carry it into the next test.
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

public:
    ScriptedUserInterface ui;
    clsCambioEsercizio cambio;
    clsPrimaNota primaNota;
    clsCausaliContabili causali;
    clsProgAzienda progressivi;
    BarraRegistrata barra;
    // Both start again from 0 in each test, since the framework builds a new fixture object per
    // test.
    int numero = 0, rigaLibera = 0;
};

} // namespace ravo::test
