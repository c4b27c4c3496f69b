// A company for the trial settlement tests: the services the settlement window
// hands over (company data, progressives, fixed amounts, a register service that
// records what it is asked), a program folder of the test's own, journal lines
// made one call each and the finished print read back as lines.
#pragma once
#include "DbTest.h"
#include "core/ProgramFolder.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsImportiFissi.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/clsLiquidazioneIva.h"
#include "vat/clsProgressiviIva.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <functional>

namespace ravo::test {

// Keeps the status messages in the order they arrive, so a test can check what the window was
// told; the numeric argument is ignored.
struct FinestraLiquidazione : modRavoServer::BarraStato {
    QStringList testi;
    void MsgBar(const QString& rsMsg, int) override { testi << rsMsg; }
};

// Answers with fixed company data. The two addresses differ in every part, so a print that takes a
// field from the wrong one shows it, whereas cf and pi hold the same digits and cannot be told
// apart.
struct AziendaLiquidazione : FonteDatiFiscali {
    // Called at each read (a test acts from there while a print is being made).
    std::function<void()> allaLettura;
    bool GetDatiFiscaliAzienda(Variant& rs, Variant& ie, Variant& ce, Variant& le, Variant& pe, Variant& id, Variant& cd,
                               Variant& ld, Variant& pd, Variant& cf, Variant& pi) override {
        // Runs before the values are filled in, so whatever the hook does has already happened
        // when the caller receives the data.
        if (allaLettura) allaLettura();
        // At 53 characters this name is longer than the 40 to which AzRagSoc is padded below.
        rs = Variant("ALFA BETA COMMERCIO ALL'INGROSSO DI FERRAMENTA S.R.L.");
        ie = Variant("Via Verdi 2");
        ce = Variant("40100");
        le = Variant("Bologna");
        pe = Variant("BO");
        id = Variant("Via Roma 1");
        cd = Variant("20100");
        ld = Variant("Milano");
        pd = Variant("MI");
        cf = Variant("01234567890");
        pi = Variant("01234567890");
        return true;
    }
};

// Stands for the register service: records the calls the sections make and builds
// each totals table the sections read from the rows a test gives for the register
// in hand (an empty table when it gives none). Rows are SQL value lists in the
// table's column order.
struct RegistriIvaRegistrati : RegistriIvaLiquidazione {
    // The tables are built and the descriptions read on this connection, not on the one passed to
    // the calls, so it must be set before the service is used; SetUp does it.
    db::ConnectionPtr cn;
    // One entry per recorded call, in order: the method name, followed by a blank and the register
    // when the call gives one, as in "MakeTable_RegistroIvaVenditeCorpo 1".
    QStringList chiamate;
    // Key "<table>/<register number>".
    QHash<QString, QStringList> righe;
    // Deferred VAT is keyed "1/" plus the register number for sales and "2/" plus the number for
    // purchases; receipts are keyed by the number alone. A key that a test has not set gives a
    // zero amount.
    QHash<QString, Currency> differita, corrispettivi;
    // The register in hand, as last noted. Most totals calls carry no number, so they depend on
    // the body call made just before them to pick their rows.
    QString numero;
    // Called at each call, after it is recorded (a test looks at the run from there).
    std::function<void(const QString&)> aOgniChiamata;

    // The entry and the register in hand are both updated before the hook runs, so a test looking
    // from there sees the state that includes the current call. An empty number leaves the
    // register in hand as it was.
    void Nota(const char* nome, const QString& n = {}) {
        chiamate << QString::fromLatin1(nome) + (n.isEmpty() ? QString() : QLatin1Char(' ') + n);
        if (!n.isEmpty()) numero = n;
        if (aOgniChiamata) aOgniChiamata(chiamate.last());
    }
    // Builds a totals table from a column list written with neutral type words, which are turned
    // into those of the database in use. The prefix goes into the table name but not into the key
    // of the rows.
    void Tabella(const QString& prefisso, const QString& nome, const QString& colonne) {
        // The same table is made again for the next register, so the previous one has to go first.
        modRavoServer::EliminaTabella(cn, prefisso + nome);
        const bool pg = cn->kind() == db::Kind::PostgreSQL;
        QString c = colonne;
        // Text compares without regard to case on both databases. The replacement is
        // case-sensitive and touches the capital type words alone, so column names must not
        // contain TEXT, MONEY, DOUBLE or YESNO in capitals.
        c.replace("TEXT", pg ? "citext" : "TEXT COLLATE NOCASE")
            .replace("MONEY", pg ? "numeric(19,4)" : "CURRENCY")
            .replace("DOUBLE", pg ? "double precision" : "DOUBLE")
            .replace("YESNO", pg ? "smallint" : "INTEGER");
        cn->Execute(QStringLiteral("CREATE TEMP TABLE [%1%2] (%3)").arg(prefisso, nome, c));
        cn->InvalidateCatalog();
        // For register 1 the key is "Registro iva vendite totali/1", and a row could read '22',
        // 22, '1', 100, 22, 0, 0. The values go into the statement as they are, so text needs its
        // own quotes.
        for (const QString& r : righe.value(nome + '/' + numero))
            cn->Execute(QStringLiteral("INSERT INTO [%1%2] VALUES (%3)").arg(prefisso, nome, r));
    }
    // Layout shared by the sales, deferred sales and separated receipts totals. The causal type is
    // the third column here but the last in the purchases layout, so rows cannot be moved from one
    // to the other.
    void Vendite(const QString& prefisso, const char* nome) {
        Tabella(prefisso, QString::fromLatin1(nome),
                "[CodiceIva] TEXT, [Aliquota] DOUBLE, [TipoCausale] TEXT, [SommadiImponibileRigo] MONEY, "
                "[SommadiImposta] MONEY, [ProgressivoImponibile] MONEY, [ProgressivoImposta] MONEY");
    }
    // Layout shared by the purchases and deferred purchases totals; the non-deductible flag is a
    // number, so rows give it as 0 or 1.
    void Acquisti(const QString& prefisso, const char* nome) {
        Tabella(prefisso, QString::fromLatin1(nome),
                "[CodiceIva] TEXT, [Aliquota] DOUBLE, [TotaleImponibile] MONEY, [TotaleImposta] MONEY, "
                "[Indeducibile] YESNO, [ProgressivoImponibile] MONEY, [ProgressivoImposta] MONEY, [TipoCausale] TEXT");
    }

    Currency GetTotaliIvaDifferitaVenditeSim(const db::ConnectionPtr&, const QString& n, const QDate&, const QDate&,
                                             const QString&) override {
        Nota("GetTotaliIvaDifferitaVenditeSim", n);
        return differita.value("1/" + n);
    }
    Currency GetTotaliIvaDifferitaAcquistiSim(const db::ConnectionPtr&, const QString& n, const QDate&, const QDate&,
                                              const QString&) override {
        Nota("GetTotaliIvaDifferitaAcquistiSim", n);
        return differita.value("2/" + n);
    }
    // Builds no body table: it records the call and sets the register whose rows the totals call
    // after it will use. The other body calls work the same way.
    void MakeTable_RegistroIvaVenditeCorpo(const db::ConnectionPtr&, const QString& n, const QDate&, const QDate&,
                                           const QString&, bool, const QString&) override {
        Nota("MakeTable_RegistroIvaVenditeCorpo", n);
    }
    void MakeTable_RegistroIvaVenditeTotali(const db::ConnectionPtr&, const QString& pre) override {
        Nota("MakeTable_RegistroIvaVenditeTotali");
        Vendite(pre, "Registro iva vendite totali");
    }
    void MakeTable_RegistroIvaDifferitaVenditeCorpo(const db::ConnectionPtr&, const QString& n, const QDate&, const QDate&,
                                                    const QString&, bool) override {
        Nota("MakeTable_RegistroIvaDifferitaVenditeCorpo", n);
    }
    void MakeTable_RegistroIvaDifferitaVenditeTotali(const db::ConnectionPtr&, const QString& pre) override {
        Nota("MakeTable_RegistroIvaDifferitaVenditeTotali");
        Vendite(pre, "Registro iva differita vendite totali");
    }
    void MakeTable_RegistroIvaAcquistiCorpo(const db::ConnectionPtr&, const QString& n, const QDate&, const QDate&,
                                            const QString&, bool) override {
        Nota("MakeTable_RegistroIvaAcquistiCorpo", n);
    }
    void MakeTable_RegistroIvaAcquistiTotali(const db::ConnectionPtr&, const QString& pre) override {
        Nota("MakeTable_RegistroIvaAcquistiTotali");
        Acquisti(pre, "Registro iva acquisti totali");
    }
    void MakeTable_RegistroIvaDifferitaAcquistiCorpo(const db::ConnectionPtr&, const QString& n, const QDate&,
                                                     const QDate&, const QString&, bool) override {
        Nota("MakeTable_RegistroIvaDifferitaAcquistiCorpo", n);
    }
    void MakeTable_RegistroIvaDifferitaAcquistiTotali(const db::ConnectionPtr&, const QString& pre) override {
        Nota("MakeTable_RegistroIvaDifferitaAcquistiTotali");
        Acquisti(pre, "Registro iva differita acquisti totali");
    }
    bool MakeTable_RegistroIvaCorrispettiviScorporoCorpo(const db::ConnectionPtr&, const QString& n, const QDate&,
                                                         const QDate&, const QString&, bool, const QString&) override {
        Nota("MakeTable_RegistroIvaCorrispettiviScorporoCorpo", n);
        return true;
    }
    bool MakeTable_RegistroIvaCorrispettiviScorporoTotali(const db::ConnectionPtr&, const QString& pre) override {
        Nota("MakeTable_RegistroIvaCorrispettiviScorporoTotali");
        Vendite(pre, "Registro iva corrispettivi scorporo totali");
        return true;
    }
    // No receipts are gathered here; GetCorrispettiviPeriodo answers from the amounts given by the
    // test.
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(const db::ConnectionPtr&, const QString& n, const QDate&,
                                                             const QDate&, const QString&, bool, const QString&) override {
        Nota("MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo", n);
        return true;
    }
    // Receives the register number itself, so unlike the other totals calls it does not depend on
    // a body call before it. The share is not calculated: the rows come ready from the test.
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(const db::ConnectionPtr&, const QString& pre,
                                                                             const QDate&, const QString& n) override {
        Nota("MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim", n);
        // Same columns and order as the work table of the real service, with DOUBLE amounts where
        // the other totals use MONEY.
        Tabella(pre, "Registro iva corrispettivi ventilazione totali",
                "[CodiceIva] TEXT, [Aliquota] DOUBLE, [SommadiImponibileRigo] DOUBLE, [SommadiImposta] DOUBLE, "
                "[ProgressivoImponibile] DOUBLE, [ProgressivoImposta] DOUBLE, [BaseVentilazione] DOUBLE");
        return true;
    }
    // The entry holds the record type and then the number, while the amount is looked up by number
    // alone, so one value serves every record type.
    Currency GetTotaliIvaDifferitaVenditeBol(const db::ConnectionPtr&, const QString& tipoRecord,
                                             const QString& n) override {
        Nota("GetTotaliIvaDifferitaVenditeBol", tipoRecord + ' ' + n);
        return differita.value("1/" + n);
    }
    Currency GetTotaliIvaDifferitaAcquistiBol(const db::ConnectionPtr&, const QString& tipoRecord,
                                              const QString& n) override {
        Nota("GetTotaliIvaDifferitaAcquistiBol", tipoRecord + ' ' + n);
        return differita.value("2/" + n);
    }
    // Goes through the trial version, so the call is recorded under the Sim name and takes its
    // rows from the same key. The progressives and the month have no effect on the result.
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(const db::ConnectionPtr& c, const QString& pre,
                                                                             clsProgressiviIva&, const QString& n,
                                                                             const Variant&) override {
        return MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(c, pre, QDate(), n);
    }
    // Has no register argument and answers for the register in hand, so a call that sets the
    // number must come first.
    Currency GetCorrispettiviPeriodo(const db::ConnectionPtr&, const QString&) override {
        Nota("GetCorrispettiviPeriodo");
        return corrispettivi.value(numero);
    }
    // Reads the real VAT code table, so a code used in the rows needs a record there to have a
    // description; without one the text is empty. This call is not recorded.
    QString GetDescrizioneIva(const Variant& codice) override {
        const Variant d = cn->Scalar("SELECT [Descrizione Iva] FROM [Codici Iva] WHERE [Codice Iva] = ?", {codice});
        return d.isNull() ? QString() : vb::AsText(d);
    }
};

// The payment data of the settlement window, with the knobs the tests turn.
struct VersamentoProva : DatiVersamento {
    bool stampa = false;
    double maggiorazione = 0;
    // Returned as it stands by TipoVersamento; being a Variant, it also lets a test try a null or
    // a text value.
    Variant tipo = Variant(0);
    bool StampaDatiVersamento() const override { return stampa; }
    double PercMaggiorazioneTrim() const override { return maggiorazione; }
    QString CodiceAzienda() const override { return "03069"; }
    QString DescrizioneAzienda() const override { return "Banca Prova"; }
    QString CodiceDipendenzaVersam() const override { return "01600"; }
    QString DescrizioneDipendenza() const override { return "Filiale 1"; }
    QString Località() const override { return "Milano"; }
    QString Provincia() const override { return "MI"; }
    QString DataVersamento() const override { return "16/07/2024"; }
    Variant TipoVersamento() const override { return tipo; }
};

// A trial settlement of June 2024, quarterly, on the settlements register, over
// every register, with the services given and the print written to nomeFile.
inline void ParametriDiProva(ParametriLiquidazioneSimulazione& p, FinestraLiquidazione& finestra,
                             AziendaLiquidazione& azienda, clsProgressiviIva& progIva, clsProgAzienda& prog,
                             clsImportiFissi& fissi, RegistriIvaLiquidazione& registri, const QString& nomeFile) {
    // The parameters keep the addresses of these objects and do not own them, so the objects must
    // outlive p. In the fixture they are all members of the same instance.
    p.formAttiva = &finestra;
    p.objAnagraficaAzienda = &azienda;
    p.objProgressiviIVA = &progIva;
    p.objProgressiviAzienda = &prog;
    p.objImportiFissi = &fissi;
    p.objRegistriIva = &registri;
    // Padded with blanks to 40 characters, as a fixed-width field would arrive: 14 letters and
    // blanks of the name and 26 blanks after it.
    p.AzRagSoc = Variant(QStringLiteral("STUDIO BIANCHI").leftJustified(40));
    p.AzParIva = Variant("09876543210");
    p.nomeFile = Variant(nomeFile);
    p.avar_RegimeIva = Variant("T");
    p.avar_Mese = Variant(6);
    p.avar_Anno = Variant("2024");
    p.avar_RegistroStampa = Variant("L");
    p.avar_RighePagina = Variant(110);
    // The four register selections start out equal; a test that wants another choice changes the
    // field after this call.
    for (Variant* v : {&p.NumRegIVAVenditeLiq, &p.NumRegIVAAcquistiLiq, &p.NumRegIVACorrispScorpLiq,
                       &p.NumRegIVACorrispVentilLiq})
        *v = Variant(99);
    // The work tables take this prefix, as in "_Registro iva vendite totali".
    p.avar_PrefissoTabelleTmp = Variant("_");
}

// Gives each test its own program folder and an empty journal, and joins the services to one
// connection. It also changes process-wide state (the global connection, the amount decimals and
// RAVO_HOME), which TearDown has to put back.
class LiquidazioneFixture : public DbTest {
protected:
    // The folder and what was printed in it are removed when the fixture is destroyed, so tests do
    // not see each other's files.
    QTemporaryDir home;
    QByteArray vecchiaHome;
    clsLiquidazioneIva liq;
    clsProgAzienda prog;
    clsImportiFissi fissi;
    clsProgressiviIva progIva;
    FinestraLiquidazione finestra;
    AziendaLiquidazione azienda;
    RegistriIvaRegistrati registri;
    ScriptedUserInterface ui;
    ParametriLiquidazioneSimulazione p;
    // Counter for the journal registration numbers, new with each test.
    int numero = 0;
    qint16 decimali = 0;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function but not this one, so it
        // is tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        vecchiaHome = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", home.path().toUtf8());
        modRavoServer::cnGlobale = cn;
        // One connection for all of them, because a temporary table is visible just to the
        // connection that made it: the totals built by the register service must be readable by
        // the settlement.
        liq.cn = prog.cn = fissi.cn = progIva.cn = registri.cn = cn;
        // The setting is shared by the whole process, so its value is kept before two decimals are
        // imposed; the amounts printed then do not depend on what ran earlier.
        decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        // The journal lines a test finds are those it adds with Riga.
        cn->Execute("DELETE FROM [Prima Nota]");
        ParametriDiProva(p, finestra, azienda, progIva, prog, fissi, registri,
                         home.path() + QStringLiteral("/Temp/Liqiva.txt"));
    }
    void TearDown() override {
        // A settlement that stopped halfway may leave nested transactions open; they are undone
        // one level at a time while the connection is still there, hence before the base TearDown.
        if (cn && cn->IsOpen())
            while (cn->TransactionLevel() > 0) cn->RollbackTrans();
        modRavoServer::cnGlobale.reset();
        modFWRavo::Decimali_importi = decimali;
        qputenv("RAVO_HOME", vecchiaHome);
        DbTest::TearDown();
    }

    // One journal line; competence and VAT dates the same unless given.
    void Riga(const char* tipoRiga, const char* tipoRegistro, const Variant& registro, const QDate& competenza,
              const QDate& competenzaIva = QDate()) {
        // The counter gives 00001, 00002 and so on, so lines of one test never share a number.
        // Without a valid VAT date the competence date is stored in both columns.
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [DataCompetenza], [DataCompetenzaIVA]) "
                    "VALUES (?, ?, '001', 'D', ?, ?, ?, ?)",
                    {Variant(QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0'))), Variant(tipoRiga),
                     Variant(tipoRegistro), registro, Variant(competenza),
                     Variant(competenzaIva.isValid() ? competenzaIva : competenza)});
    }

    // The text after the last line break is an empty piece, which is dropped: "a", break, "b",
    // break gives two lines. Blank lines inside the print stay, so positions can be checked. A
    // file that cannot be opened and an empty one both give an empty list.
    QStringList Stampa() const {
        QFile f(vb::AsText(p.nomeFile));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList righe = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
        return righe;
    }
    // Lists files and not folders, in the folder where the print is written, so a test can see
    // whether a run left anything beside it.
    QStringList FileTemp() const { return QDir(home.path() + QStringLiteral("/Temp")).entryList(QDir::Files); }
    // The prompts of the messages shown to the user, in the order in which they were recorded.
    QStringList Avvisi() const {
        QStringList a;
        for (const auto& m : ui.messages) a << m.prompt;
        return a;
    }
};

} // namespace ravo::test
