// Fixture of the journal posting tests: the small chart, four causals (normal,
// opening, closing and one of an unknown operativity), one customer, and readers
// of the balances as "opening/debit/credit" texts.
#pragma once
#include "JournalFixture.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"

namespace ravo::test {

// Puts the database into a known state before each test, posts lines through clsPrimaNota and
// reads the result back as comparable text. A test builds a line with Riga, changes the fields it
// cares about and hands it to Salva, so its balances move by the real posting code. Saldo,
// SaldoCliFor and SommaSaldi then look at the balances, and Istantanea at lines, balances and
// counters together. Everything goes through the one connection cn, so the readers also see work
// that is still inside an open transaction. Azzera allows several rounds in one test.
class PrimaNotaDb : public JournalDb {
protected:
    clsPrimaNota pn;

    void SetUp() override {
        JournalDb::SetUp();
        // A return in the base SetUp leaves only that method, so the test is repeated here before
        // cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        pn.cn = cn;
        PianoDeiConti();
        cn->Execute("DELETE FROM [Causali Contabili]");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [OperativitaContabile]) VALUES "
                    "('01', 'Normale', '0'), ('AP', 'Apertura', '1'), ('CH', 'Chiusura', '2'), ('NN', 'Altra', '9')");
        cn->Execute("DELETE FROM [Anagrafica Clienti]");
        cn->Execute("DELETE FROM [Anagrafica Fornitori]");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('000123', 'Rossi')");
        Azzera();
    }

    // No lines, no balances, no series counters.
    void Azzera() {
        // Deleting lines directly takes no balance back, so the balances have to be emptied in the
        // same call. Customers and suppliers carry theirs in their own master row, which is why
        // those columns are set to Null and the rows stay.
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
        cn->Execute("DELETE FROM [Progressivi Numerazione Ravo]");
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            cn->Execute(QString("UPDATE [%1] SET [SaldoInizPeriodo] = NULL, [SaldoDarePeriodo] = NULL, [SaldoAverePeriodo] = NULL").arg(t));
    }

public:
    // A line of registration `numero` with the fixture's dates.
    static RigaPrimaNota Riga(const QString& numero, const char* tipo, const char* riga, const char* dareAvere,
                              const char* conto, const char* importo, const char* causale) {
        // The account is seven characters, group, account and sub-account: "0105003" is 01, 05,
        // 003. The amount is parsed from decimal text, so "0.1" never passes through a binary
        // fraction.
        RigaPrimaNota r;
        r.DataRegistrazione = Variant("01/03/2024");
        r.NumeroRegistrazione = Variant(numero);
        r.TipoRigaIvaNormale = Variant(tipo);
        r.NumRigaAVideo = Variant(riga);
        r.DareAvere = Variant(dareAvere);
        r.ContoPrimaNota = Variant(conto);
        r.DataCompetenza = Variant("01/03/2024");
        r.TipoRegistroIva = Variant("0");
        r.NumRegistroIva = Variant("00");
        r.DataDocumento = Variant("01/03/2024");
        r.CodiceCausale = Variant(causale);
        r.ImportoMovimento = Variant(Currency::fromDecimalText(QString::fromLatin1(importo)));
        r.Cambio = Variant(1.0);
        return r;
    }
protected:
    void Salva(const RigaPrimaNota& r) {
        bool cancel = false;
        // A failed ASSERT leaves only Salva: the test is marked as failed, but its following lines
        // still run.
        ASSERT_TRUE(pn.SalvaRecord(r, Variant("PC1"), 1, cancel));
    }

    static QString Importo(const Variant& v) { return v.isNull() ? "0" : v.toCurrency().toDecimalText(); }

    // "opening/debit/credit" of the code's balance row (Null read as 0), "none" without one.
    QString Saldo(const QString& conto) {
        db::Recordset rs;
        // The chart may hold a missing part as Null or as '', and coalesce makes both compare
        // equal to an empty part.
        rs.Open("SELECT [SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM [Saldi Piano Dei Conti] "
                "WHERE [CodiceGruppo] = ? AND coalesce([CodiceConto], '') = ? AND coalesce([CodiceSottoconto], '') = ?",
                cn, db::LockType::ReadOnly, {Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)), Variant(conto.mid(4, 3))});
        if (rs.Eof()) return "none";
        return Importo(rs[QString("SaldoInizialePeriodo")]) + "/" + Importo(rs[QString("SaldoDarePeriodo")]) + "/" +
               Importo(rs[QString("SaldoAverePeriodo")]);
    }
    // The same for a customer or supplier; a missing row reads as zeros.
    QString SaldoCliFor(const QString& tabella, const QString& codice) {
        db::Recordset rs;
        rs.Open(QString("SELECT [SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM [%1] WHERE [Codice Cliente] = ?").arg(tabella),
                cn, db::LockType::ReadOnly, {Variant(codice)});
        if (rs.Eof()) return "0/0/0";
        return Importo(rs[QString("SaldoInizPeriodo")]) + "/" + Importo(rs[QString("SaldoDarePeriodo")]) + "/" +
               Importo(rs[QString("SaldoAverePeriodo")]);
    }
    // Every period balance of every table, in absolute value: 0 when all are back to zero.
    Currency SommaSaldi() {
        Currency s;
        // abs is taken on each column before the sum, so a leftover of 100 and one of -100 give
        // 200 and not 0. The outer coalesce covers an empty table, where sum returns Null.
        s += Leggi("SELECT coalesce(sum(abs(coalesce([SaldoInizialePeriodo], 0)) + abs(coalesce([SaldoDarePeriodo], 0)) + "
                   "abs(coalesce([SaldoAverePeriodo], 0))), 0) FROM [Saldi Piano Dei Conti]").toCurrency();
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            s += Leggi(QString("SELECT coalesce(sum(abs(coalesce([SaldoInizPeriodo], 0)) + abs(coalesce([SaldoDarePeriodo], 0)) + "
                               "abs(coalesce([SaldoAverePeriodo], 0))), 0) FROM [%1]").arg(t)).toCurrency();
        return s;
    }
    // Each row of the statement as "value|value|..." (Null as "<null>"), appended to out.
    void AccodaRighe(QStringList& out, const QString& sql) {
        db::Recordset rs;
        rs.Open(sql, cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campi;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const Variant& v = rs.Fields(i).Value();
                // Null is caught before Importo, which would turn it into "0", so a snapshot tells
                // a Null balance from a zero one. Text goes through AsText, so a code such as
                // "00001" keeps its leading zeros.
                campi << (v.isNull() ? "<null>" : v.isNumber() && !v.isString() ? Importo(v) : vb::AsText(v));
            }
            out << campi.join("|");
        }
    }
    // Lines, balances and counters as one text, to compare before and after.
    QString Istantanea() {
        // Every multi-row query is ordered by its key columns, so the order of insertion does not
        // matter. Dates, causals and flag strings are not included: a change to those alone goes
        // unnoticed. Azzera does not reset UltimaRegistrazionePN, so snapshots taken on either
        // side of it match only if that number is unchanged.
        QStringList out;
        auto righe = [&](const QString& sql) { AccodaRighe(out, sql); };
        righe("SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
              "[ImportoMovimento] FROM [Prima Nota] ORDER BY 1, 2, 3, 4");
        righe("SELECT [CodiceGruppo], [CodiceConto], [CodiceSottoconto], [SaldoInizialePeriodo], [SaldoDarePeriodo], "
              "[SaldoAverePeriodo] FROM [Saldi Piano Dei Conti] ORDER BY 1, 2, 3");
        righe("SELECT [Codice Cliente], [SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM [Anagrafica Clienti] ORDER BY 1");
        righe("SELECT [Codice Cliente], [SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM [Anagrafica Fornitori] ORDER BY 1");
        righe("SELECT [TipoRegistro], [NumeroRegistro], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc] "
              "FROM [Progressivi Numerazione Ravo] ORDER BY 1, 2, 3");
        righe("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]");
        return out.join("\n");
    }
};

} // namespace ravo::test
