// Fixture of the import tests: a company with VAT number 09876543210, a small
// chart, purchase causals, two VAT codes with their standard settings, one known
// supplier, and the services wired as the import window wires them.
#pragma once
#include "Accesso.h"
#include "FatturaDiProva.h"
#include "ValidazioneSchema.h"
#include "PianoContiTest.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modFWRavo.h"
#include "einvoice/ServiziImportPropri.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "registry/clsCodiciIva.h"
#include "ui/ScriptedUserInterface.h"
#include <QTemporaryDir>
#include <functional>

namespace ravo::test {

// The services of an import on one connection, with the settings the fixture's
// chart and causals give.
struct ServiziImportProva : ServiziImportPropriFE {
    // Starts from the base class's services and fills in the accounts and causals; the qualified
    // call matters, since a plain Servizi(pn) here would call itself without end. The result is
    // returned by value, so a test can change one setting without touching the next call's.
    ServiziImportFE Servizi(clsPrimaNota& pn) {
        ServiziImportFE s = ServiziImportPropriFE::Servizi(pn);
        // The codes below must match rows that ImportDb::SetUp inserts: 0401001, 0402001, 0601001
        // and the 0701xxx accounts in the chart, FA and NA among the causals. Rename one there and
        // it must be renamed here too.
        s.avar_FornitoriStandard = "0401001";
        s.avar_CausaleFattureAcq = "FA";
        s.avar_CausaleNoteCreditoAcq = "NA";
        s.avar_IvaAcquisti = "0601001";
        s.avar_CostiStandard = "0701001";
        s.avar_CostiAccessori = "0701003";
        s.avar_ErarioContoRitenute = "0402001";
        s.avar_CassaPrevidenza = "0701010";
        s.codicePagamentoTmp = "";
        s.sottocontoAppartenTmp = "0401001";
        return s;
    }
};

class ImportDb : public PrimaNotaDb, protected ServiziImportProva {
protected:
    ScriptedUserInterface ui;
    // QTemporaryDir deletes its folder when destroyed, so the invoice files last as long as the
    // fixture object.
    QTemporaryDir dir;
    qint16 m_decimali = 0;
    int m_file = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked again here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        Collega(cn);
        // The number of decimals is a global that outlives the fixture: it is read before being
        // overwritten, so that TearDown can put it back.
        m_decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        const char* const conti[][3] = {
            {"04", "Debiti", "0"},           {"0401", "Fornitori", "0"},     {"0401001", "Fornitori Italia", "0"},
            {"0402001", "Erario ritenute", "0"}, {"06", "Crediti", "0"},     {"0601001", "IVA su acquisti", "0"},
            {"07", "Costi", "1"},            {"0701", "Acquisti", "1"},      {"0701001", "Merci", "1"},
            {"0701002", "Servizi", "1"},     {"0701003", "Oneri accessori", "1"}, {"0701009", "Prestazioni", "1"},
            {"0701010", "Cassa previdenza", "1"},
        };
        InserisciPianoConti(cn, conti);
        // FA and NA are the defaults of Servizi(); FP is in no default setting, so a test that
        // wants it must name it in services of its own.
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [OperativitaContabile], "
                    "[TipoRegistroIva], [TipoCausale], [RegistroIVAProposto]) VALUES "
                    "('FA', 'Fattura acquisto', '0', '2', 'F', '01'), ('NA', 'Nota credito acquisto', '0', '2', 'N', '01'), "
                    "('FP', 'Fattura professionista', '0', '2', 'F', '01')");
        cn->Execute("DELETE FROM [Tabella Azienda]");
        cn->Execute("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Partita Iva]) VALUES ('Acquirente Srl', '09876543210')");
        // Emptied first so that a rate or nature can only resolve to one of the three codes
        // inserted next.
        cn->Execute("DELETE FROM [Codici Iva]");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES "
                    "('22', 22, 'Iva 22%'), ('10', 10, 'Iva 10%'), ('N22', 0, 'Non soggetta')");
        // The pattern covers the prefix that Imposta puts before each key, so this must run before
        // the calls below or it would delete what they store.
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Import documento FE%'");
        // "Aliquota n" and "Codice IVA n" work as a pair: a summary at rate 10 matches the second
        // rate and takes the second code, "10". A nature has a key of its own, so N2.2 gives N22.
        Imposta("Aliquota 1", "22");
        Imposta("Codice IVA 1", "22");
        Imposta("Aliquota 2", "10");
        Imposta("Codice IVA 2", "10");
        Imposta("Codice IVA N2.2", "N22");
        for (const char* t : {"Scadenziario", "Banche Clienti", "Trascodifiche"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        // The supplier below looks its country up by ISO code, so a row for IT has to exist; it is
        // added only when the table has none, to avoid a second one.
        if (vb::CLng(cn->Scalar("SELECT count(*) FROM [Nazioni] WHERE [Codice ISO] = 'IT'")) == 0)
            cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES ('IT', 'Italia', 'IT')");
        // min() keeps the subquery to a single value even if several countries carry the ISO code
        // IT.
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Nazione], [SottocontoApparten]) VALUES ('000001', 'Fornitore Spa', '01234567890', "
                    "(SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT'), '0401001')");
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    // Hides the inherited two-argument version and supplies the fixture's own pn, so callers give
    // just the connection.
    void Collega(const db::ConnectionPtr& c) { ServiziImportProva::Collega(c, pn); }
    // Adds the common prefix: "Aliquota 1" is stored as "Import documento FE - Aliquota 1".
    void Imposta(const QString& chiave, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard("Import documento FE - " + chiave, Variant(valore));
    }
    ServiziImportFE Servizi() { return ServiziImportProva::Servizi(pn); }
    // The counter rises before use, giving fattura1.xml, fattura2.xml and so on, so importing the
    // same invoice twice reads two separate files. A failed write marks the test as failed but
    // still returns the path.
    QString File(const FatturaDiProva& f) {
        const QString path = dir.filePath(QStringLiteral("fattura%1.xml").arg(++m_file));
        EXPECT_TRUE(f.Scrivi(path));
        return path;
    }
    // Imports the invoice; the log lines in `log`.
    bool Importa(const FatturaDiProva& f, LogImportFE& log, qint32& numero, const QString& data = QString(),
                 ServiziImportFE* servizi = nullptr) {
        // Works on a copy, so fields the import may set are not changed in the caller's object; a
        // null pointer means the default services.
        ServiziImportFE s = servizi ? *servizi : Servizi();
        return importFE.ImportFatturaPAPRPrimaNota(nullptr, File(f), data, s, log, numero, Variant("PC1"), 7);
    }
    // A document refused by a failure raised inside its registration: the log holds
    // the error line alone; lines, balances, counters and due dates are as before
    // and no transaction stays open.
    void SenzaTracce(const std::function<bool(LogImportFE&)>& importa, const char* rigaErrore) {
        // Both pictures of the database must be taken before the import runs, as they are what the
        // state afterwards is compared with.
        const QString prima = Istantanea();
        const long scadenze = Conta("SELECT count(*) FROM [Scadenziario]");
        LogImportFE log;
        EXPECT_FALSE(importa(log));
        // Joining the whole log makes any extra line, before or after the error, fail the
        // comparison.
        EXPECT_EQ(log.righe.join("\n").toStdString(), rigaErrore);
        EXPECT_EQ(Istantanea(), prima);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), scadenze);
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
    // The rows of registration n as "kind|row|side|account|amount|VAT code|taxable|supplier|description".
    QStringList Righe(int n) {
        // Registration numbers are stored as five-digit text, so n = 7 is looked up as '00007'.
        QStringList out;
        AccodaRighe(out, QStringLiteral("SELECT [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
                                        "[ImportoMovimento], [CodiceIva], [Imponibile], [CodClienteFornitore], "
                                        "[DescrizioneSupplem] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '%1' "
                                        "ORDER BY [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]")
                                .arg(n, 5, 10, QLatin1Char('0')));
        // Nulls become empty fields, so an expected row cannot tell a null from an empty string.
        for (QString& r : out) r.replace("<null>", "");
        return out;
    }
    // Debit less credit of the accounting rows of registration n.
    Currency Sbilancio(int n) {
        // Rows of 122 in debit and 100 plus 22 in credit give 0. A number with no rows gives 0 as
        // well, through coalesce, so a zero alone does not prove that the registration exists.
        return Leggi(QStringLiteral("SELECT coalesce(sum(CASE WHEN [DareAvere] = 'D' THEN [ImportoMovimento] ELSE "
                                    "-[ImportoMovimento] END), 0) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '%1'")
                         .arg(n, 5, 10, QLatin1Char('0')))
            .toCurrency();
    }
};


// The import fixture with what a reverse-charge document needs: customers' and VAT
// transit accounts, the six causals (and one of another register), two
// reverse-charge VAT codes with their settings, and the services wired likewise.
class ImportRCDb : public ImportDb {
protected:
    // The services keep a pointer to this object, which is why it is a member and not a local of
    // ServiziRC().
    clsCodiciIva codiciIva;

    void SetUp() override {
        ImportDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        codiciIva.cn = cn;
        const char* const conti[][3] = {{"05", "Clienti", "0"},
                                        {"0501", "Clienti", "0"},
                                        {"0501001", "Clienti Italia", "0"},
                                        {"0602001", "IVA transitoria reverse charge", "0"},
                                        {"0403001", "IVA su vendite", "0"}};
        InserisciPianoConti(cn, conti);
        // AR, VR and CR serve invoices, AN, VN and CN credit notes. In each trio the register type
        // is 2, 1 and 0, the last with no proposed register. VX has type 2 like AR, and no default
        // service names it.
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [OperativitaContabile], "
                    "[TipoRegistroIva], [TipoCausale], [RegistroIVAProposto]) VALUES "
                    "('AR', 'Annotazione acquisti RC', '0', '2', 'F', '01'), "
                    "('VR', 'Annotazione vendite RC', '0', '1', 'F', '01'), "
                    "('CR', 'Rilevazione costo RC', '0', '0', '', ''), "
                    "('AN', 'Annotazione acquisti RC nc', '0', '2', 'N', '01'), "
                    "('VN', 'Annotazione vendite RC nc', '0', '1', 'N', '01'), "
                    "('CN', 'Rilevazione costo RC nc', '0', '0', '', ''), "
                    "('VX', 'Non vendite', '0', '2', 'F', '01')");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES "
                    "('RC22', 22, 'Reverse charge 22%'), ('RC10', 10, 'Reverse charge 10%')");
        // A sub-code's own key comes before its family's: N6.2 gives RC10, while N6.3, which has
        // no key here, falls back to N6 and gives RC22.
        Imposta("Codice IVA N6 R.C.", "RC22");
        Imposta("Codice IVA N6.2 R.C.", "RC10");
        // With no customers left, any customer row found after an import was written during the
        // test.
        cn->Execute("DELETE FROM [Anagrafica Clienti]");
    }
    ServiziImportRevChargeFE ServiziRC() { return ServiziRC(Servizi(), codiciIva); }
public:
    // The reverse-charge services over the given ordinary ones (any connection).
    static ServiziImportRevChargeFE ServiziRC(const ServiziImportFE& ordinari, clsCodiciIva& codici) {
        ServiziImportRevChargeFE s;
        // Assigns just the base part, carrying over all the ordinary settings; the reverse-charge
        // fields are then filled in below.
        static_cast<ServiziImportFE&>(s) = ordinari;
        s.objCodiciIVA = &codici;
        s.avar_ClientiStandard = "0501001";
        s.sottocontoAppartenCliTmp = "0501001";
        s.CodiceCausale_AnnotazioneAcquisti_Fatt = "AR";
        s.CodiceCausale_AnnotazioneVendite_Fatt = "VR";
        s.CodiceCausale_RilevazioneCosto_Fatt = "CR";
        s.CodiceCausale_AnnotazioneAcquisti_NC = "AN";
        s.CodiceCausale_AnnotazioneVendite_NC = "VN";
        s.CodiceCausale_RilevazioneCosto_NC = "CN";
        s.contoTransitoIVA = "0602001";
        s.avar_IvaVendite = "0403001";
        s.serieDocVendite = "RC";
        return s;
    }

protected:
    bool ImportaRC(const FatturaDiProva& f, LogImportFE& log, qint32& numero, ServiziImportRevChargeFE* servizi = nullptr) {
        // The registration date is fixed here, unlike in Importa, where the caller may pass one.
        const ServiziImportRevChargeFE s = servizi ? *servizi : ServiziRC();
        return importFE.ImportFatturaPAPRPrimaNotaRevCharge(nullptr, File(f), "31/03/2019", s, log, numero, Variant("PC1"), 7);
    }
};

} // namespace ravo::test
