// clsStampaPianoConti: the chart-of-accounts balance listing (see the header).
#include "maintenance/clsStampaPianoConti.h"
#include "core/InserimentoABlocchi.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "ledger/clsBilancioComune.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/StampeSaldi.h"
#include "setup/clsProgAzienda.h"
#include <QHash>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace stampesaldi;
using LT = schema::LogicalType;

const QString clsStampaPianoConti::TabellaSaldi = QStringLiteral("Elaborazione saldi piano conti");
const QString clsStampaPianoConti::TabellaStampa = QStringLiteral("Elaborazione stampa contabile piano conti");

namespace {

// The amount columns in the one order that the insert, the read-back and the fields of Saldi
// share. Moving a name here also means moving its value in the row written below and its index in
// the read-back.
const QStringList kImporti = {QStringLiteral("SaldoIniziale"), QStringLiteral("DareProgressivo"),
                              QStringLiteral("AvereProgressivo"), QStringLiteral("DarePeriodo"),
                              QStringLiteral("AverePeriodo")};

Currency Importo(db::Recordset& rs, int i) { return mcs::ConvertiInCurrency(mcs::GetValoreCampo(rs.Fields(i), Variant(0))); }

// One row read back from the balance table, kept in memory so that the sums can be formed before
// the first row is printed.
struct Riga {
    QString conto, descrizione;
    Saldi saldi;
};

} // namespace

void clsStampaPianoConti::CreaTabelleElaborazione(const db::ConnectionPtr& cn) {
    // The test makes the call repeatable on a connection that already has the table. Conto is 7
    // wide because the longest code joins group, account and sub-account, as in 0102003.
    if (!bilancio::EsisteTemporanea(cn, TabellaSaldi))
        bilancio::CreaTemporanea(cn, TabellaSaldi,
                                 {{"ClientName", LT::Text, 50},
                                  {"Conto", LT::Text, 7},
                                  {"Descrizione", LT::Text, 100},
                                  {"SaldoIniziale", LT::Currency, 0},
                                  {"DareProgressivo", LT::Currency, 0},
                                  {"AvereProgressivo", LT::Currency, 0},
                                  {"DarePeriodo", LT::Currency, 0},
                                  {"AverePeriodo", LT::Currency, 0},
                                  {"SaldoAttuale", LT::Currency, 0}});
    CreaTabellaStampa(cn, TabellaStampa, "Conto", 9);
}

// Works in two passes. The first stores the balances of each sub-account in TabellaSaldi; the
// second reads them back, sums them into their groups and accounts, and writes the numbered rows
// to TabellaStampa.
bool clsStampaPianoConti::MakeStampaContabilePianoConti(
    modRavoServer::BarraStato& frm_FormAttiva, const QString& clientName, clsSaldiContabili& objSaldiContabili,
    clsProgAzienda& objProgAzienda, const Variant&, const Variant&, const Variant&, const Variant&, const Variant&,
    const Variant&, Variant& avar_DaData, const Variant& avar_AData, const Variant& avar_DaGruppo,
    const Variant& avar_aGruppo, const Variant& abool_DiversiZero) {
    // An empty bound opens the range on its side: with both empty the groups run from 01 to 99,
    // both included.
    QString daGruppo = Testo(avar_DaGruppo), aGruppo = Testo(avar_aGruppo);
    if (daGruppo.isEmpty()) daGruppo = QStringLiteral("01");
    if (aGruppo.isEmpty()) aGruppo = QStringLiteral("99");

    // A part that is Null leaves the joined code Null and the row out; empty parts
    // make a group or an account row.
    db::Recordset piano;
    // The joined code is spelled out again in the WHERE because the bare name Sottoconto there
    // means the table's own column, not the alias. ORDER BY 1 sorts on the joined code.
    piano.Open(QStringLiteral("SELECT [Gruppo] || [Conto] || [Sottoconto] AS [Sottoconto], [Descrizione] "
                              "FROM [Piano Dei Conti] WHERE [Gruppo] BETWEEN ? AND ? "
                              "AND [Gruppo] || [Conto] || [Sottoconto] IS NOT NULL ORDER BY 1"),
               cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(daGruppo), Variant(aGruppo)});
    // This exit comes before any table is emptied, so rows of an earlier run under the same tag
    // stay in place. Callers must go by the return value, not by what the print table holds.
    if (piano.Eof()) {
        NessunDato(QStringLiteral("Stampa anagrafica piano dei conti."));
        return false;
    }

    CreaTabelleElaborazione(cn);
    bilancio::SvuotaTemporanea(cn, TabellaSaldi, clientName);
    // Declared outside the block below, so it lives until the method returns and spans every
    // balance call of the loop.
    const clsSaldiContabili::DateFisse fisse(objSaldiContabili);
    {
        InserimentoABlocchi saldi(cn, TabellaSaldi,
                                  QStringList{QStringLiteral("ClientName"), QStringLiteral("Conto"),
                                              QStringLiteral("Descrizione")} +
                                      kImporti + QStringList{QStringLiteral("SaldoAttuale")});
        for (; !piano.Eof(); piano.MoveNext()) {
            const QString conto = Testo(mcs::GetValoreCampo(piano.Fields(0), Variant(QString())));
            const QString descrizione = Testo(mcs::GetValoreCampo(piano.Fields(1), Variant(QString())));
            frm_FormAttiva.MsgBar(QStringLiteral("Calcolo saldi sottoconto ") + mcs::FormattaCodiceConto(conto) +
                                      QLatin1Char(' ') + descrizione,
                                  0);
            // Group and account rows take the sums of their sub-accounts below: their
            // own balances would never be used.
            Saldi s;
            // Lengths 2 and 4 mark a group such as 01 and an account such as 0102. They are stored
            // with the default balances, and the row itself still has to be written so that it
            // appears in the listing.
            if (conto.size() != 2 && conto.size() != 4) {
                Currency c[6];
                // avar_DaData goes in by reference: a start date rewritten by one call is the one
                // the next sub-accounts use, and the one the caller gets back.
                objSaldiContabili.GetSaldiADataSottoconto(objProgAzienda, avar_DaData, avar_AData, Variant(conto), c[0],
                                                          c[1], c[2], c[3], c[4], c[5]);
                s = Componi(c[0], c[1], c[2], c[3], c[4], c[5]);
            }
            saldi.Riga({Variant(clientName), Variant(conto), Variant(descrizione), Variant(s.iniziale),
                        Variant(s.dareProgressivo), Variant(s.avereProgressivo), Variant(s.darePeriodo),
                        Variant(s.averePeriodo), Variant(s.attuale)});
        }
        // Must run before the SELECT below, which would otherwise miss rows still waiting in the
        // block.
        saldi.Scrivi();
    }
    piano.Close();

    // CreaTabelleElaborazione has already made this table, so the delete finds it even on the
    // first run of a connection.
    cn->Execute(QStringLiteral("DELETE FROM [%1] WHERE [ClientName] = ?").arg(TabellaStampa), {Variant(clientName)});
    std::vector<Riga> righe;
    {
        db::Recordset rs;
        // Joining with "], [" closes and reopens the brackets around each name, giving
        // [SaldoIniziale], [DareProgressivo] and so on. Sorting by Conto puts 01 before 0102 and
        // 0102 before 0102003, which becomes the print order.
        rs.Open(QStringLiteral("SELECT [Conto], [Descrizione], [%2], [SaldoAttuale] FROM [%1] WHERE [ClientName] = ? "
                               "ORDER BY [Conto]")
                    .arg(TabellaSaldi, kImporti.join(QStringLiteral("], ["))),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(clientName)});
        // Fields 2 to 6 follow kImporti and field 7 is SaldoAttuale, so the braces fill Saldi by
        // position.
        for (; !rs.Eof(); rs.MoveNext())
            righe.push_back({Testo(mcs::GetValoreCampo(rs.Fields(0), Variant(QString()))),
                             Testo(mcs::GetValoreCampo(rs.Fields(1), Variant(QString()))),
                             {Importo(rs, 2), Importo(rs, 3), Importo(rs, 4), Importo(rs, 5), Importo(rs, 6),
                              Importo(rs, 7)}});
    }
    if (righe.empty()) {
        NessunDato(QStringLiteral("Stampa contabile piano dei conti."));
        return false;
    }

    // The sums of the groups and accounts over their sub-accounts only, so nothing
    // counts twice; codes are read trimmed, so padded ones meet their prefixes.
    QHash<QString, Saldi> somme;
    // Sub-account 0102003 adds its balances to 01 and to 0102. With final balances of 100 on
    // 0102003 and -30 on 0102004, both end at 70. This loop must finish before printing starts,
    // since a group comes ahead of its sub-accounts.
    for (const Riga& r : righe)
        if (r.conto.size() == 7) {
            somme[r.conto.left(2)] += r.saldi;
            somme[r.conto.left(4)] += r.saldi;
        }

    const bool diversiZero = bilancio::Vero(abool_DiversiZero);
    qint32 progressivo = 0;
    // The second call on the print table is made for its result, the column list of the insert.
    // The values given to each row below must keep that order.
    InserimentoABlocchi stampa(cn, TabellaStampa, CreaTabellaStampa(cn, TabellaStampa, "Conto", 9));
    for (const Riga& r : righe) {
        const QString codice = mcs::FormattaCodiceConto(r.conto);
        frm_FormAttiva.MsgBar(QStringLiteral("Stampa saldi sottoconto ") + codice + QLatin1Char(' ') + r.descrizione, 0);
        // A group or account without sub-accounts has no entry in somme, and value() then yields
        // default balances without adding one.
        const Saldi s = r.conto.size() == 2 || r.conto.size() == 4 ? somme.value(r.conto) : r.saldi;
        // Only the final balance counts here: a row whose debits and credits cancel out is dropped
        // even if its progressives are not zero. The skip comes before ++progressivo, so the
        // printed numbers have no gaps.
        if (diversiZero && s.attuale == Currency()) continue;
        // The amount is stored without its sign, and the letter is taken from the signed balance:
        // -250 is written as 250 with the letter for a negative balance.
        stampa.Riga({Variant(clientName), Variant(++progressivo), Variant(codice), Variant(r.descrizione),
                     Variant(s.iniziale), Variant(s.dareProgressivo), Variant(s.avereProgressivo),
                     Variant(s.darePeriodo), Variant(s.averePeriodo),
                     Variant(s.attuale < Currency() ? -s.attuale : s.attuale), Variant(LetteraSaldo(s.attuale))});
    }
    stampa.Scrivi();
    frm_FormAttiva.MsgBar(QStringLiteral("Operazione completata"), 0);
    return true;
}

} // namespace ravo
