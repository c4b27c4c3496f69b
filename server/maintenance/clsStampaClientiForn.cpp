// clsStampaClientiForn: the customer and supplier balance listing (see the header).
#include "maintenance/clsStampaClientiForn.h"
#include "core/InserimentoABlocchi.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "ledger/clsBilancioComune.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/StampeSaldi.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QFile>
#include <QTemporaryFile>
#include <functional>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace stampesaldi;

// Shared by the table's creation, the deletion of old rows and the block insert, so the name is
// written once.
const QString clsStampaClientiForn::TabellaElaborazione = QStringLiteral("Elaborazione stampa contabile clifor");

namespace {

// The sum of the body columns: 6 + 1 + 28 + 15 + 18 + 16 + 15 + 15 + 15, then a blank and the
// balance letter, make 131. The ruled lines use the same figure; changing a column in BodyLine
// means changing this too.
constexpr int kLarghezza = 131;
constexpr int kRighePaginaMinime = 12; // nine heading lines, the blank above them, one body line, the closing line

// A listed customer or supplier.
struct RigaCliFor {
    QString codice, ragioneSociale;
    Saldi saldi;
};

// The selections of a run, as the callers pass them.
struct Selezione {
    // daCodice and aCodice hold names, not codes, when perNome is set. An empty text in a bound or
    // filter means no restriction.
    QString indicatore, daCodice, aCodice, sottoconto, agente, zona, saldi;
    bool perNome;
};

// Both outputs call this first, so a wrong indicator raises its error before any row is deleted or
// any file created.
Selezione LeggiSelezione(const Variant& ind, const Variant& da, const Variant& a, const Variant& sottoconto,
                         const Variant& agente, const Variant& zona, bool perNome, const Variant& saldi) {
    // Bounds and filters compare as given, case and blanks included.
    Selezione s{Testo(ind), vb::AsText(da), vb::AsText(a), vb::AsText(sottoconto), vb::AsText(agente),
                vb::AsText(zona), Testo(saldi), perNome};
    if (s.indicatore != QLatin1String("C") && s.indicatore != QLatin1String("F"))
        throw RuntimeError(5, QStringLiteral("Indicatore cliente/fornitore non valido: \"%1\"").arg(s.indicatore));
    return s;
}

// Works on the signed balance. A balance of -50 is kept by "D" and by "<" and left out by ">";
// zero is left out by all three. Any other value, the empty text included, lists everything.
bool SaldoSelezionato(const QString& selezione, Currency saldo) {
    if (selezione == QLatin1String("D")) return saldo != Currency();
    if (selezione == QLatin1String(">")) return saldo > Currency();
    if (selezione == QLatin1String("<")) return saldo < Currency();
    return true;
}

// The one selection loop of both outputs: the archive in the chosen order, the
// range and the filters, the balances, the selection on the final balance. False
// when the archive holds no row.
bool Elabora(const db::ConnectionPtr& cn, modRavoServer::BarraStato& barra, clsSaldiContabili& saldi,
             clsProgAzienda& prog, Variant& daData, const Variant& aData, const Selezione& s,
             const std::function<void(const RigaCliFor&)>& elenca) {
    // Any value but "C" means suppliers here, which holds because LeggiSelezione has already
    // refused everything except "C" and "F".
    const QString tabella = s.indicatore == QLatin1String("C") ? QStringLiteral("Anagrafica Clienti")
                                                               : QStringLiteral("Anagrafica Fornitori");
    db::Recordset rs;
    // The code is a second sort key, so that equal names come out in the same order at each run.
    // Rows without a name come first.
    rs.Open(QStringLiteral("SELECT [Codice Cliente], [Ragione Sociale], [SottocontoApparten], [Codice Zona], "
                           "[Cod Agente] FROM [%1] ORDER BY %2")
                .arg(tabella, s.perNome ? QStringLiteral("[Ragione Sociale] NULLS FIRST, [Codice Cliente]")
                                        : QStringLiteral("[Codice Cliente]")),
            cn, db::CursorType::ForwardOnly);
    // False speaks of an empty archive only. When rows exist but the selections exclude them all,
    // the result is True and elenca is never called.
    if (rs.Eof()) return false;
    const Variant indicatore(s.indicatore), vuoto{QString()};
    // Declared outside the loop, so that one object covers all the balance requests below and ends
    // with the function, also when one of them throws.
    const clsSaldiContabili::DateFisse fisse(saldi);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codice = Testo(mcs::GetValoreCampo(rs.Fields(0), vuoto));
        const QString nome = Testo(mcs::GetValoreCampo(rs.Fields(1), vuoto));
        const QString sottoconto = Testo(mcs::GetValoreCampo(rs.Fields(2), vuoto));
        // The range follows the sort order: names when listing by name, codes otherwise.
        const QString& chiave = s.perNome ? nome : codice;
        // Both bounds are included, compared as plain texts. By name, from "B" to "C", "Bar" is
        // listed and "Cedro" is not, as "Cedro" sorts after "C". A row above the upper bound is
        // skipped without ending the loop, so nothing depends on the database sorting exactly as
        // QString compares.
        if (!s.daCodice.isEmpty() && chiave < s.daCodice) continue;
        if (!s.aCodice.isEmpty() && chiave > s.aCodice) continue;
        // The three filters ask for an exact match. They stand before the balance request, the
        // costly step, which then runs just for the rows that pass.
        if (!s.sottoconto.isEmpty() && s.sottoconto != sottoconto) continue;
        if (!s.zona.isEmpty() && s.zona != Testo(mcs::GetValoreCampo(rs.Fields(3), vuoto))) continue;
        if (!s.agente.isEmpty() && s.agente != Testo(mcs::GetValoreCampo(rs.Fields(4), vuoto))) continue;
        barra.MsgBar(codice + QLatin1Char(' ') + nome, 0);
        Currency c[6];
        // The balance selection cannot be made in the query, because the balance at the requested
        // dates is known only after this call. daData goes in as a modifiable reference, the
        // caller's own variable.
        saldi.GetSaldiADataCliFor(prog, daData, aData, Variant(sottoconto), indicatore, Variant(codice), c[0], c[1],
                                  c[2], c[3], c[4], c[5]);
        const RigaCliFor riga{codice, nome, Componi(c[0], c[1], c[2], c[3], c[4], c[5])};
        if (SaldoSelezionato(s.saldi, riga.saldi.attuale)) elenca(riga);
    }
    return true;
}

// The prints show the amount without sign and the side as a letter next to it.
Currency Assoluto(Currency c) { return c < Currency() ? -c : c; }

// An amount as the text prints show it, right-aligned in its column.
QString Importo(Currency c, int larghezza) {
    return mcs::AllineaImportoADestra(mcs::FormattaImporto(Variant(c)), larghezza);
}

// Column widths must agree with kLarghezza, with the total line and with the fixed column heading.
// Just the final balance loses its sign; the other amounts keep theirs.
QString BodyLine(const RigaCliFor& r) {
    const Saldi& s = r.saldi;
    return mcs::AllineaASinistra(r.codice, 6) + QLatin1Char(' ') + mcs::AllineaASinistra(r.ragioneSociale, 28) +
           Importo(s.iniziale, 15) + Importo(s.dareProgressivo, 18) + Importo(s.avereProgressivo, 16) +
           Importo(s.darePeriodo, 15) + Importo(s.averePeriodo, 15) + Importo(Assoluto(s.attuale), 15) +
           QLatin1Char(' ') + LetteraSaldo(s.attuale);
}

// Lines of UTF-8 text with CR LF, written in large blocks through the checked writer
// (a full disk is named as the cause, and nothing is paged from a cut body).
class FileCorpo {
public:
    // Truncates on opening, so no earlier content can survive under a shorter body. A failed
    // opening raises at once and the object is never built.
    explicit FileCorpo(const QString& path) : m_file(path, ScritturaFile::Modo::Tronca) {
        if (!m_file.apri()) m_file.solleva();
    }
    void Riga(const QString& t) {
        m_buffer += t.toUtf8();
        m_buffer += "\r\n";
        // Writes when more than 65536 bytes are waiting, so a long listing does not stay in memory
        // whole nor cost one write per line.
        if (m_buffer.size() > (1 << 16)) scarica();
    }
    // The body whole on disk.
    void Chiudi() {
        // Must be called before the file is read: the last lines are still in m_buffer, and the
        // class has no destructor that would write them.
        scarica();
        if (!m_file.chiudi()) m_file.solleva();
    }

private:
    void scarica() {
        // solleva is reached before the buffer is emptied, so a failed write stops the listing
        // instead of dropping a block.
        if (!m_file.scrivi(m_buffer)) m_file.solleva();
        m_buffer.clear();
    }
    ScritturaFile m_file;
    QByteArray m_buffer;
};

// Lines per page as a whole number of at least 12, or 0 after the refusal.
int RighePagina(const Variant& v) {
    // A text that is not a whole number takes the same way as a number that is too small. "66"
    // gives 66, "11" and "abc" give the box and 0, "40000" raises Overflow. The overflow test has
    // to come first, as 40000 would also satisfy the minimum.
    const QString t = Testo(v);
    bool intero = false;
    const int n = t.toInt(&intero);
    // The pagination counts lines in 16 bits.
    if (intero && n > 32767) throw RuntimeError(6, QStringLiteral("Overflow"));
    if (intero && n >= kRighePaginaMinime) return n;
    mcs::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Il numero di righe per pagina deve essere almeno 12."), vbExclamation,
           QStringLiteral("Stampa contabile clienti-fornitori"));
    return 0;
}

// A period bound for the heading: its text, or the word for no bound.
QString LimitePeriodo(const Variant& v, const QString& mancante) {
    // The blank date mask counts as no bound, just like an empty text.
    const QString t = Testo(v);
    return t.isEmpty() || t == QLatin1String("__/__/____") ? mancante : t;
}

} // namespace

// Uses the same arguments as the listing below, so a table made here in advance has the layout
// that the listing writes.
void clsStampaClientiForn::CreaTabellaElaborazione(const db::ConnectionPtr& cn) {
    CreaTabellaStampa(cn, TabellaElaborazione, "Codice", 6);
}

// Fills the work table with one client's listing and hands back the grand total. The rows are
// numbered in listing order, which lets a reader restore the order.
bool clsStampaClientiForn::MakeStampaContabileClientiFornitori(
    modRavoServer::BarraStato& frm_FormAttiva, const QString& clientName, clsSaldiContabili& objSaldiContabili,
    clsProgAzienda& objProgAzienda, const Variant&, const Variant&, const Variant&, const Variant&, const Variant&,
    Variant& avar_DaData, const Variant& avar_AData, const Variant& avar_IndCliFor, const Variant& avar_DaCodice,
    const Variant& avar_ACodice, const Variant& avar_SottocontoApparten, const Variant& avar_Cod_Agente,
    const Variant& avar_Codice_Zona, bool SortRagioneSociale, const Variant& avar_SelezioneSuSaldi,
    double& Totale_SaldoAttualeAssoluto, QString& Totale_DareAvereSaldoAttuale) {
    const Selezione s = LeggiSelezione(avar_IndCliFor, avar_DaCodice, avar_ACodice, avar_SottocontoApparten,
                                       avar_Cod_Agente, avar_Codice_Zona, SortRagioneSociale, avar_SelezioneSuSaldi);
    const QStringList colonne = CreaTabellaStampa(cn, TabellaElaborazione, "Codice", 6);
    // Limited to the client's own rows: the table is shared, and another workstation's listing
    // must stay.
    cn->Execute(QStringLiteral("DELETE FROM [%1] WHERE [ClientName] = ?").arg(TabellaElaborazione), {Variant(clientName)});
    // Takes the column list returned by the table's creation; the values given to Riga must follow
    // that order.
    InserimentoABlocchi tabella(cn, TabellaElaborazione, colonne);
    qint32 progressivo = 0;
    Currency totale;
    const bool dati = Elabora(cn, frm_FormAttiva, objSaldiContabili, objProgAzienda, avar_DaData, avar_AData, s,
                              [&](const RigaCliFor& r) {
                                  const Saldi& v = r.saldi;
                                  // Adds signed balances, so customers in debit and in credit
                                  // offset each other: 100 and -30 give 70 with "D", -100 and 30
                                  // give 70 with "A". Adding the absolute values stored in the
                                  // table would give 130.
                                  totale += v.attuale;
                                  tabella.Riga({Variant(clientName), Variant(++progressivo), Variant(r.codice),
                                                Variant(r.ragioneSociale), Variant(v.iniziale),
                                                Variant(v.dareProgressivo), Variant(v.avereProgressivo),
                                                Variant(v.darePeriodo), Variant(v.averePeriodo),
                                                Variant(Assoluto(v.attuale)), Variant(LetteraSaldo(v.attuale))});
                              });
    // Called after the last row, so that a block not yet full is written too.
    tabella.Scrivi();
    // Here the client's old rows are already deleted and the two total arguments are left as the
    // caller passed them.
    if (!dati) {
        NessunDato(QStringLiteral("Stampa anagrafica piano dei conti."));
        return false;
    }
    // With no row selected the totals are not assigned, so the caller should set them beforehand.
    // A total of exactly zero gets "D".
    if (progressivo > 0) {
        Totale_SaldoAttualeAssoluto = Assoluto(totale).toDouble();
        Totale_DareAvereSaldoAttuale = totale < Currency() ? QStringLiteral("A") : QStringLiteral("D");
    }
    frm_FormAttiva.MsgBar(QStringLiteral("Operazione completata"), 0);
    return true;
}

// Writes the body lines to a work file first and pages it afterwards, as the headings and the
// total are added around a body that is already complete.
void clsStampaClientiForn::StampaContabileClientiFornitori(
    modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili, clsProgAzienda& objProgAzienda,
    const Variant& RagioneSocialeAzienda, const Variant& AzRagSoc, const Variant& AzParIva, const Variant& nomeFile,
    const Variant&, const Variant& avar_DataStampa, Variant& avar_DaData, const Variant& avar_AData,
    const Variant& avar_IndCliFor, const Variant& avar_DaCodice, const Variant& avar_ACodice,
    const Variant& avar_SottocontoApparten, const Variant& avar_Cod_Agente, const Variant& avar_Codice_Zona,
    bool SortRagioneSociale, const Variant& avar_SelezioneSuSaldi, const Variant& avar_RighePagina) {
    const Selezione s = LeggiSelezione(avar_IndCliFor, avar_DaCodice, avar_ACodice, avar_SottocontoApparten,
                                       avar_Cod_Agente, avar_Codice_Zona, SortRagioneSociale, avar_SelezioneSuSaldi);
    // Checked before the work file exists, so a refusal leaves nothing behind. The box has already
    // been shown, and the method just returns.
    const int righePagina = RighePagina(avar_RighePagina);
    if (righePagina == 0) return;

    QString temp = TempFolder();
    mcs::CreaCartella(temp);
    // The XXXXXX part is replaced with a unique text, so listings running at the same time do not
    // share a file. The object deletes the file when it goes out of scope, on errors as well.
    QTemporaryFile lavoro(temp + QStringLiteral("/StamClFo_XXXXXX.tmp"));
    if (!lavoro.open()) throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare il file di lavoro in ") + temp);
    // Without a valid print date the heading shows today's.
    const QString dataStampa =
        vb::AsText(mcs::FormattaDataBreve(Variant(bilancio::IsData(avar_DataStampa) ? vb::DateValue(avar_DataStampa)
                                                                                    : vb::Date())));
    // Closed but not deleted: the object was needed to reserve the name, and FileCorpo opens the
    // same file by that name. As corpo is declared later, it is destroyed before the file is
    // removed.
    lavoro.close();
    FileCorpo corpo(lavoro.fileName());
    Saldi totali;
    // Stays blank when no row is selected; the total line is then printed with zero amounts and no
    // letter.
    QString lettera;
    const bool dati = Elabora(cn, frm_FormAttiva, objSaldiContabili, objProgAzienda, avar_DaData, avar_AData, s,
                              [&](const RigaCliFor& r) {
                                  corpo.Riga(BodyLine(r));
                                  totali += r.saldi;
                                  // Recomputed on the running total at each row, so the value left
                                  // at the end belongs to the grand total.
                                  lettera = totali.attuale < Currency() ? QStringLiteral("A") : QStringLiteral("D");
                              });
    if (!dati) {
        NessunDato(QStringLiteral("Stampa anagrafica piano dei conti."));
        return;
    }
    corpo.Riga(QString(kLarghezza, QLatin1Char('-')));
    // The label takes 11 + 21 positions and the first amount 18, 50 in all, which is where the
    // initial balance ends in the body lines (6 + 1 + 28 + 15). The widths after that are the
    // same, so the totals stand under their columns.
    corpo.Riga(QStringLiteral("T O T A L E") + QString(21, QLatin1Char(' ')) + Importo(totali.iniziale, 18) +
               Importo(totali.dareProgressivo, 18) + Importo(totali.avereProgressivo, 16) +
               Importo(totali.darePeriodo, 15) + Importo(totali.averePeriodo, 15) +
               Importo(Assoluto(totali.attuale), 15) + QLatin1Char(' ') + lettera);
    // The paging below opens the file by name, so the buffered lines and the total must be on disk
    // by then.
    corpo.Chiudi();

    const QString uguali(kLarghezza, QLatin1Char('=')), trattini(kLarghezza, QLatin1Char('-'));
    const QString titolo3 = (s.indicatore == QLatin1String("C")
                                 ? QStringLiteral("===  STAMPA CONTABILE CLIENTI         Azienda: ")
                                 : QStringLiteral("===  STAMPA CONTABILE FORNITORI       Azienda: ")) +
                            vb::AsText(RagioneSocialeAzienda) + QStringLiteral("     Data: ") + dataStampa +
                            QStringLiteral("           Pag: 1     ===");
    // Built after the run, from the same avar_DaData that the balance requests received as a
    // modifiable reference. With selection by name these six-wide fields show the names used as
    // bounds.
    const QString titolo5 = QStringLiteral(" Da Cod.: ") + mcs::AllineaASinistra(s.daCodice, 6) +
                            QStringLiteral(" a Cod.: ") + mcs::AllineaASinistra(s.aCodice, 6) +
                            QStringLiteral("Dalla data : ") +
                            mcs::AllineaASinistra(LimitePeriodo(avar_DaData, QStringLiteral("Iniziale")), 13) +
                            QStringLiteral("Alla data : ") +
                            mcs::AllineaASinistra(LimitePeriodo(avar_AData, QStringLiteral("Finale")), 13) +
                            QStringLiteral(" Sottoconto: ") + mcs::AllineaASinistra(s.sottoconto, 11) +
                            QStringLiteral(" Cod Agente: ") + mcs::AllineaASinistra(s.agente, 6);
    // Selections this listing does not receive keep their label with blanks, so the line has its
    // usual layout.
    const QString titolo6 = QStringLiteral(" Zona: ") + mcs::AllineaASinistra(s.zona, 6) +
                            QStringLiteral(" Cod. Selez.: ") + QString(4, QLatin1Char(' ')) +
                            QStringLiteral(" Codice Pagamento: ") + QString(3, QLatin1Char(' ')) +
                            QStringLiteral(" Codice Gruppo clienti/fornitori: ");
    // Fixed text laid over the widths of BodyLine; a column changed there has to be moved here by
    // hand.
    const QString titolo8 = QStringLiteral("Codice Ragione sociale                Saldo iniziale     Dare progr.    "
                                           "Avere progr.   Dare periodo  Avere periodo    Saldo attuale");
    // Takes the finished body by name together with the heading lines in printing order. lavoro is
    // still in scope, so the work file exists until the paging has ended.
    mcs::ImpaginaFileStampaEstesa(lavoro.fileName(), vb::AsText(nomeFile), Variant(righePagina), QString(), uguali,
                                  titolo3, uguali, titolo5, titolo6, trattini, titolo8, trattini,
                                  mcs::RigaElaboratoPresso(vb::AsText(AzRagSoc), vb::AsText(AzParIva)), QString(),
                                  QString(), QString(), Variant(3), Variant(true));
    frm_FormAttiva.MsgBar(QStringLiteral("Operazione completata"), 0);
}

} // namespace ravo
