// clsStampaMastrini: the ledger cards and the runs that print them (see the header).
#include "ledger/clsStampaMastrini.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "ledger/MastriniComune.h"
#include "ledger/LettoreSchede.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QFile>
#include "runtime/ScritturaFile.h"
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

const QString kTitolo = QStringLiteral("Stampa mastrini");
// A card line fills exactly this width. The part up to the protocol number takes 49 columns in
// both layouts, the two descriptions 40, debit and credit 26, the balance 14, a blank and the
// balance letter 2: 49 + 40 + 26 + 14 + 2 = 131. Widening one piece means narrowing another and
// moving the column headings with it.
constexpr int kLarghezza = 131;
// An empty line and nine heading lines, one card line, four closing lines.
constexpr int kRighePaginaScheda = 15;
// An empty line and nine heading lines, one card line, the footer.
constexpr int kRighePaginaContinua = 12;

const QString kIntestazioneArchivio1 = QStringLiteral(
    "Data     Data     Data     Numero/Serie   Num.   Descrizione operazione                           DARE        AVERE    Saldo progr.");
const QString kIntestazioneArchivio2 = QStringLiteral("Compet.  Registr. Docum.   Documento      Prot.");
const QString kIntestazione1 = QStringLiteral(
    "Data    Data e Numero Data   Numero/Serie  Num.  Descrizione operazione                           DARE        AVERE    Saldo progr.");
const QString kIntestazione2 = QStringLiteral("Compet. Registrazione Docum. Documento     Prot.");

// The supplier's value when the line is a supplier's, the customer's otherwise.
QString DaAnagrafica(const char* colonna) {
    // Both registries name their key and columns alike, so one template serves: arg puts the same
    // name in both places. DaAnagrafica("Cod agente") reads AF.[Cod agente] on a supplier's line
    // and AC.[Cod agente] on any other.
    return QStringLiteral("CASE WHEN P.[IndClienteFornitore] = 'F' THEN AF.[%1] ELSE AC.[%1] END")
        .arg(QLatin1String(colonna));
}
// The runs need only the card keys (and the registry's values for the filters):
// the sub-account's description is the card writer's, read once per card rather
// than joined to every journal line.
const QString kDaPrimaNota = QStringLiteral(" FROM [Prima Nota] P");
// Left joins keep the journal lines whose code is in neither registry; their name, zone and agent
// come out null. The joins match on the code alone, so a code used by both a customer and a
// supplier finds both rows, and the CASE of DaAnagrafica picks the right one.
const QString kAnagrafiche = QStringLiteral(
    " LEFT JOIN [Anagrafica Clienti] AC ON AC.[Codice Cliente] = P.[CodClienteFornitore]"
    " LEFT JOIN [Anagrafica Fornitori] AF ON AF.[Codice Cliente] = P.[CodClienteFornitore]");
// Both bounds are included, and a line without competence date fails the test. The bounds are the
// first two values of each statement built on this text, so any further condition must follow it
// and its values come after the dates.
const QString kPeriodo = QStringLiteral(" WHERE P.[DataCompetenza] BETWEEN ? AND ?");

// The lines of a card, by their positions in the select list.
enum CampoRiga {
    // These are the positions of ColonneRigheScheda, which must list its columns in this very
    // order: a column added or moved there without the same change here puts the wrong cell in the
    // printed line.
    fDataCompetenza, fNumeroRegistrazione, fDataRegistrazione, fDataDocumento, fNumeroDocumento, fSerieDocumento,
    fNumeroDiProtocollo, fDescrizioneCausale, fDescrizioneSupplem, fDareAvere, fImportoMovimento
};

QString L(const QString& t, int n) { return mcs::AllineaASinistra(t, n); }
QString R(const QString& t, int n) { return mcs::AllineaADestra(t, n); }
QString Spazi(int n) { return QString(n, QLatin1Char(' ')); }
QString Importo(const Currency& c) { return mcs::FormattaImporto(Variant(c)); }
// The cards never print a minus sign: the side of a balance is told by the column it stands in or
// by the letter after it.
Currency Assoluto(const Currency& c) { return c < Currency() ? -c : c; }
QString Testo(const Variant& v) { return mcs::ConvertiInStringaBis(v); }

// A flag counts only when it holds True.
bool Vero(const Variant& v) {
    // Null and empty values count as False, and so does anything that is neither a Boolean nor a
    // number. A number counts only when it compares equal to True.
    if (v.isNull() || v.isEmpty()) return false;
    if (const bool* b = v.get<bool>()) return *b;
    return v.isNumber() && v == Variant(true);
}
bool IsData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v); }

// A page length as typed, 0 when it is no number.
int RighePagina(const Variant& v) {
    // The limits are applied before the conversion because CInt cannot hold more than 32767: 40000
    // gives 32767 and -5 gives 0. A length that is not a number gives 0, which PaginaAccettata
    // then refuses like any other length that is too short.
    if (v.isNull() || v.isEmpty() || !vb::IsNumeric(v)) return 0;
    const double n = vb::CDbl(v);
    return n > 32767 ? 32767 : (n < 0 ? 0 : vb::CInt(v));
}

// Lines of text, UTF-8 with CR LF, written in large blocks.
class FileTesto {
public:
    // A file outside the run's work folder stays as it was until the new one is whole.
    explicit FileTesto(const QString& path) : m_file(path, ModoScritturaStampa(path)) {
        // The file is opened here or the constructor raises, so a FileTesto that exists can be
        // written to.
        if (!m_file.apri()) m_file.solleva();
    }
    void riga(const QString& t) {
        // Plain ASCII, as card lines mostly are, goes in as it is.
        const qsizetype inizio = m_buffer.size();
        // Room is made for the text and its CR LF in one step: "ABC" takes 5 bytes. The pointer
        // below is taken only after this, since resizing may move the buffer.
        m_buffer.resize(inizio + t.size() + 2);
        char* p = m_buffer.data() + inizio;
        for (const QChar c : t) {
            // The first character outside ASCII gives up the quick copy: the buffer goes back to
            // where this line began and the whole text is converted. For "Perù" the three bytes
            // already copied are dropped, then five bytes of UTF-8 and the line end are added.
            if (c.unicode() >= 0x80) {
                m_buffer.resize(inizio);
                m_buffer += t.toUtf8();
                m_buffer += "\r\n";
                p = nullptr;
                break;
            }
            *p++ = char(c.unicode());
        }
        // A null pointer here means that the UTF-8 branch has already written the line with its
        // ending.
        if (p) {
            *p++ = '\r';
            *p = '\n';
        }
        // The test comes after the line is added, so a block holds whole lines and may run past
        // 65536 bytes by part of one.
        if (m_buffer.size() > (1 << 16)) svuota();
    }
    // Must be called once the last line is in. The class has no destructor of its own that writes
    // the buffer, so lines still waiting there would not reach the file, and an error on closing
    // would go unreported.
    void chiudi() {
        svuota();
        if (!m_file.chiudi()) m_file.solleva();
    }

private:
    void svuota() {
        // The buffer is emptied only after the write has succeeded; a failure raises first.
        if (!m_file.scrivi(m_buffer)) m_file.solleva();
        m_buffer.resize(0);
    }
    ScritturaFile m_file;
    QByteArray m_buffer;
};

// Appends a file's bytes to another's end.
void Accoda(const QString& sorgente, const QString& destinazione) {
    QFile in(sorgente);
    // A source that does not exist adds nothing and is no error. One that exists but cannot be
    // opened raises, and does so before the destination is opened.
    if (!in.exists()) return;
    ScritturaFile out(destinazione, ScritturaFile::Modo::Accoda);
    if (!in.open(QIODevice::ReadOnly))
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Errore di accesso al file ") + sorgente);
    if (!out.apri()) out.solleva();
    while (!in.atEnd()) {
        // Copied in pieces of at most 1 MiB, so memory use does not grow with the length of the
        // print.
        if (!out.scrivi(in.read(1 << 20))) out.solleva();
    }
    if (!out.chiudi()) out.solleva();
}

// The nine heading lines of the cards' own pages and of the common pages.
std::array<QString, 9> Titoli(const QString& ragioneSociale, const QString& selezione, bool archivio) {
    const QString doppia(kLarghezza, QLatin1Char('=')), singola(kLarghezza, QLatin1Char('-'));
    // The order is that of the page's heading: the caller's selection line is the fifth element,
    // between a double and a single rule, and the two column headings follow. Both ways of paging
    // pass the nine elements on by position.
    return {QString(), doppia,
            QStringLiteral("===  STAMPA MASTRINI                  Azienda: ") + ragioneSociale + QStringLiteral("     Data: ") +
                vb::Format(Variant(vb::Date()), QStringLiteral("dd/mm/yy")) + QStringLiteral("           Pag: 1     ==="),
            doppia, selezione, singola, archivio ? kIntestazioneArchivio1 : kIntestazione1,
            archivio ? kIntestazioneArchivio2 : kIntestazione2, singola};
}

// "Dal ..." / "Al ..." of a bound that is a date, else "".
QString Limite(const char* prefisso, const Variant& v, bool breve) {
    // A bound that is no date leaves its place in the selection line blank, even though the run
    // then works with a default date. Otherwise the text is the bound as the caller gave it,
    // trimmed, or its short form where `breve` asks for it.
    if (!IsData(v)) return QString();
    const QString t = breve ? vb::AsText(mcs::FormattaDataBreve(Variant(vb::DateValue(v)))) : vb::Trim(v);
    return QLatin1String(prefisso) + t;
}

// A card line's document or protocol number: blanks for 0 or none.
QString NumeroONulla(const Variant& v) {
    // "0" and "0.00" both come out blank, because the test is on the number and not on the text. A
    // number such as "12/A" is not numeric and is printed as it stands.
    const QString t = vb::AsText(v).trimmed();
    if (t.isEmpty() || (vb::IsNumeric(v) && vb::CDbl(v) == 0)) return QString();
    return t;
}

// A card line is built in one buffer: each piece trimmed of its blanks and cut or
// padded to its width as AllineaASinistra and AllineaADestra do, with no text of
// its own (a line has some twenty pieces, a print hundreds of thousands of lines).
QStringView SenzaSpazi(QStringView t) {
    // Only the blank character is removed, not tabs or other spacing. A text of blanks alone gives
    // an empty view. The result points into the text it was given, so it must not outlive it.
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == u' ') ++b;
    while (e > b && t[e - 1] == u' ') --e;
    return t.sliced(b, e - b);
}
// n must not be negative, or the resize would cut off what is already in the line. ASinistra and
// ADestra ensure this by cutting the piece to its width before they work out the padding.
void Bianchi(QString& out, qsizetype n) { out.resize(out.size() + n, u' '); }
// Adds exactly n characters whatever the text, which keeps the columns after it in place. In 20
// columns "Causale" gets 13 blanks after it, while "Fattura di vendita merci" is cut to "Fattura
// di vendita m".
void ASinistra(QString& out, QStringView t, int n) {
    t = SenzaSpazi(t);
    if (t.size() > n) t = t.first(n);
    out += t;
    Bianchi(out, n - t.size());
}
// The same trimming and cutting as ASinistra, with the padding put first: "12" in 6 columns
// becomes four blanks and "12".
void ADestra(QString& out, QStringView t, int n) {
    t = SenzaSpazi(t);
    if (t.size() > n) t = t.first(n);
    Bianchi(out, n - t.size());
    out += t;
}
void DataInRiga(QString& out, const Variant& v, bool breve, int n) {
    QChar testo[10];
    // The date is written into the small array on the stack and k is its length. ASinistra copies
    // it into the line before the array goes out of scope.
    const int k = mastrini::TestoDataRiga(v, breve ? mastrini::FormatoData::Breve : mastrini::FormatoData::Compatta, testo);
    ASinistra(out, QStringView(testo, k), n);
}
// A cell's text as vb::AsText gives it.
QString TestoCella(const Variant& v) {
    if (const QString* s = v.get<QString>()) return *s;
    return vb::AsText(v);
}

// The selection line of a run over a range of codes (empty: "Iniziale", "Finale").
QString SelezioneCodici(const QString& da, const QString& a, const Variant& daData, const Variant& aData) {
    return QStringLiteral("Da Codice ..: ") + L(da.isEmpty() ? QStringLiteral("Iniziale") : da, 16) +
           QStringLiteral("a Codice ..: ") + L(a.isEmpty() ? QStringLiteral("Finale") : a, 16) + Spazi(42) +
           L(Limite("Dal ", daData, false), 16) + QLatin1Char(' ') + L(Limite("Al ", aData, false), 16);
}

using mastrini::Scheda;

// The lines of card i of the reader, from its empty first line to its closing block:
// the block is written too for a continuous card, otherwise returned for the pages.
std::array<QString, 4> ScriviScheda(FileTesto& out, modRavoServer::BarraStato& barra, mastrini::LettoreSchede& lettore,
                                    size_t i, const Scheda& scheda, clsSaldiContabili& saldi, clsProgAzienda& prog,
                                    const QDateTime& daData, bool stampaSaldo, bool archivio, bool continua) {
    // One pass over the card: heading, optional opening balance, one line for each journal line
    // with its running balance, then the closing block. Three sets of figures are kept: the
    // running balance, the progressive totals that start from the opening balance, and the totals
    // of the period alone.
    const Variant avar_Sottoconto(scheda.sottoconto), avar_IndCliFor(scheda.indicatore), avar_CodCliFor(scheda.codice);
    const QString sottoconto = Testo(avar_Sottoconto);
    const bool cliFor = mastrini::SchedaCliFor(avar_IndCliFor);
    const QString ind = Testo(avar_IndCliFor), cod = Testo(avar_CodCliFor);
    barra.MsgBar(QStringLiteral("Stampa sottoconto: ") + sottoconto +
                     (cliFor ? QStringLiteral("   Cliente/Fornitore: ") + cod : QString()),
                 0);
    // All start at zero. Without the opening balance the progressive totals therefore equal those
    // of the period, and the running balance starts from zero at the first line.
    Currency saldo, progDare, progAvere, perDare, perAvere;
    QString codice;
    bool ok = false;
    // A numeric code is filled with zeros to six digits: "123" of a customer prints as "000123 C".
    // A code that is no number is printed unchanged before its letter, and a card without customer
    // or supplier shows the formatted sub-account instead.
    const qlonglong numero = cod.toLongLong(&ok);
    codice = cliFor ? (ok ? QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')) : cod) + QLatin1Char(' ') + ind
                    : mcs::FormattaCodiceConto(sottoconto);
    // The reader is placed on card i before its balance and its lines are asked for. The name it
    // returns stands in the heading.
    const QString nome = lettore.Apri(i);
    out.riga(QString());
    // 81 blanks, 40 columns of name, a blank and 9 of code make up the 131 columns of the page.
    out.riga(Spazi(81) + L(nome, 40) + QLatin1Char(' ') + R(codice, 9));

    if (stampaSaldo) {
        mastrini::Componenti c;
        // The opening balance is the one at the end of the day before the period: for a period
        // from 1 April, the balance at 31 March. Taking it at daData itself would count the
        // movements of that first day twice, here and again in the lines below.
        saldo = lettore.Saldo(saldi, prog, daData.addDays(-1), c);
        progDare = c.Dare();
        progAvere = c.Avere();
        const QString s = R(Importo(Assoluto(saldo)), 13);
        // 66 blanks and the 23 characters of the label bring the amount to the debit column of the
        // lines below. A balance of 50 stands there; one of -50 stands in the credit column, 13
        // places further right, without its sign.
        out.riga(Spazi(66) + QStringLiteral("SALDO PRECEDENTE ....: ") + (saldo < Currency() ? Spazi(13) + s : s + Spazi(13)));
    }

    const Variant vuoto{QString()};
    QString riga;
    // The line's buffer is given its full size once and then used again for each line, so building
    // a line normally needs no new allocation.
    riga.reserve(kLarghezza + 8);
    db::Recordset& rs = lettore.Righe();
    // Within the two small functions below, i is a position in the select list and hides the
    // card's index. `valore` gives the cell as it is, `campo` replaces a missing value by a
    // default. References from `valore` are used only while the reader stays on this line.
    while (lettore.Riga()) {
        const auto valore = [&](int i) -> const Variant& { return rs.Fields(i).Value(); };
        const auto campo = [&](int i, const Variant& def) { return mcs::GetValoreCampo(rs.Fields(i), def); };
        const Variant& dataDoc = valore(fDataDocumento);
        const bool conDataDoc = !dataDoc.isNull() && IsData(dataDoc);
        const QString serie = vb::AsText(campo(fSerieDocumento, vuoto));
        // The slash appears only with a series: document 12 of series A prints as "12/A", one
        // without a series as "12" and a blank. The column is taken either way.
        const QChar separatore = serie.isEmpty() ? u' ' : u'/';
        const QString documento = NumeroONulla(campo(fNumeroDocumento, vuoto));
        const QString protocollo = NumeroONulla(campo(fNumeroDiProtocollo, vuoto));
        const Currency importo = mcs::ConvertiInCurrency(campo(fImportoMovimento, Variant(0)));
        // Only "D" is a debit; any other value, a missing one included, is counted and printed as
        // a credit.
        const bool dare = vb::AsText(campo(fDareAvere, vuoto)) == QLatin1String("D");
        // The amount goes into all three sets of figures at once, so they cannot drift apart. From
        // a balance of 100, a debit of 40 gives 140 and a credit of 200 then gives -60.
        if (dare) {
            saldo += importo;
            progDare += importo;
            perDare += importo;
        } else {
            saldo -= importo;
            progAvere += importo;
            perAvere += importo;
        }
        riga.resize(0);
        DataInRiga(riga, valore(fDataCompetenza), true, 8);
        riga += u' ';
        // The archive layout has wider dates and leaves out the registration number; the other
        // uses short dates and keeps it. Both must end at column 49, because the descriptions and
        // amounts that follow are shared: 9 + 9 + 9 + 6 + 1 + 6 + 6 + 3 here, 9 + 7 + 6 + 7 + 6 +
        // 1 + 6 + 1 + 6 in the other.
        if (archivio) {
            DataInRiga(riga, valore(fDataRegistrazione), true, 8);
            riga += u' ';
            if (conDataDoc) DataInRiga(riga, dataDoc, true, 8);
            else Bianchi(riga, 8);
            riga += u' ';
            ADestra(riga, documento, 6);
            riga += separatore;
            ASinistra(riga, serie, 6);
            ADestra(riga, protocollo, 6);
            Bianchi(riga, 3);
        } else {
            DataInRiga(riga, valore(fDataRegistrazione), false, 6);
            riga += u' ';
            ADestra(riga, TestoCella(valore(fNumeroRegistrazione)), 5);
            riga += u' ';
            if (conDataDoc) DataInRiga(riga, dataDoc, false, 6);
            else Bianchi(riga, 6);
            riga += u' ';
            ADestra(riga, documento, 6);
            riga += separatore;
            ADestra(riga, serie, 6);
            riga += u' ';
            ADestra(riga, protocollo, 6);
        }
        ASinistra(riga, TestoCella(valore(fDescrizioneCausale)), 20);
        ASinistra(riga, TestoCella(valore(fDescrizioneSupplem)), 20);
        // The amount takes one of two columns of 13 and the other is left blank, so the balance
        // starts at the same place on both kinds of line.
        if (dare) {
            ADestra(riga, Importo(importo), 13);
            Bianchi(riga, 13);
        } else {
            Bianchi(riga, 13);
            ADestra(riga, Importo(importo), 13);
        }
        // This is the balance after the present line, so it depends on the order in which the
        // lines are read. The sign is dropped here and given back by the letter at the end.
        ADestra(riga, Importo(Assoluto(saldo)), 14);
        riga += u' ';
        riga += mastrini::LetteraSaldo(saldo);
        out.riga(riga);
    }

    // The movement of the period alone, without the opening balance. With 100 in debit at the
    // start, a debit of 40 and a credit of 200, it is -160 and prints as "160 A", while the
    // progressive totals are 140 and 200 and the final balance is -60.
    const Currency movimento = perDare - perAvere;
    // Label, two amounts with their letters, blanks and second label take 16 + 30 + 28 + 11 + 4 =
    // 89 columns, so the progressive totals stand right under the debit and credit columns of the
    // lines.
    const QString totali = QStringLiteral(" TOTALE MOVIM.: ") + R(Importo(perDare), 13) + QStringLiteral(" D") +
                           R(Importo(perAvere), 13) + QStringLiteral(" A") + Spazi(28) + QStringLiteral("TOT. PROGR:") +
                           Spazi(4) + R(Importo(progDare), 13) + R(Importo(progAvere), 13);
    const QString saldoFinale = R(Importo(Assoluto(saldo)), 13);
    // Built to the same 89 columns as the totals above. Each balance stands on its own side with
    // the other left blank: the period's in 15 columns, letter included, the progressive one in
    // 13.
    const QString righeSaldi = QStringLiteral(" SALDO  MOVIM.: ") +
                          (movimento < Currency() ? Spazi(15) + R(Importo(-movimento) + QStringLiteral(" A"), 15)
                                                  : R(Importo(movimento) + QStringLiteral(" D"), 15) + Spazi(15)) +
                          Spazi(28) + QStringLiteral("SALDO PROG:") + Spazi(4) +
                          (saldo < Currency() ? Spazi(13) + saldoFinale : saldoFinale + Spazi(13));
    const QString singola(kLarghezza, QLatin1Char('-'));
    // On continuous cards the closing block belongs to the text, with an empty line to part it
    // from the next card. Cards on their own pages must not have it here, since the pager receives
    // it as the closing lines.
    if (continua) {
        out.riga(singola);
        out.riga(totali);
        out.riga(righeSaldi);
        out.riga(singola);
        out.riga(QString());
    }
    return {singola, totali, righeSaldi, singola};
}

// Card i of the reader on its own pages, into fileScheda (replaced), through a work file.
void SchedaSuPagine(modRavoServer::BarraStato& barra, mastrini::LettoreSchede& lettore, size_t i, const Scheda& scheda,
                    clsSaldiContabili& saldi, clsProgAzienda& prog, const QString& ragioneSociale,
                    const QDateTime& daData, bool stampaSaldo, const Variant& righe, const QString& selezione,
                    bool archivio, const QString& fileScheda) {
    // The work file is made beside the final one only to obtain a unique name; it is closed at
    // once and FileTesto then writes to it by that name. It is removed when this object goes out
    // of scope, also when an error is raised on the way.
    QTemporaryFile lavoro(fileScheda + QStringLiteral("_XXXXXX.tmp"));
    if (!lavoro.open()) throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare il file di lavoro ") + lavoro.fileTemplate());
    lavoro.close();
    FileTesto out(lavoro.fileName());
    const auto chiusura = ScriviScheda(out, barra, lettore, i, scheda, saldi, prog, daData, stampaSaldo, archivio, false);
    // The text must be closed before it is paged, as its last lines may still be in the buffer.
    out.chiudi();
    const auto t = Titoli(ragioneSociale, selezione, archivio);
    mcs::ImpaginaFileStampaEstesa(lavoro.fileName(), fileScheda, righe, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7],
                                  t[8], chiusura[0], chiusura[1], chiusura[2], chiusura[3], Variant(3), Variant(true));
}

// The common course of a run: page length checked before anything is written,
// every card written and appended in a folder of this run, then the output.
struct Corsa {
    // The four references are borrowed from the calling method and must outlive the run. The order
    // of use is fixed: build the object, set `selezione`, ask PaginaAccettata, collect the cards
    // and then call Stampa.
    clsStampaMastrini& servizio;
    modRavoServer::BarraStato& barra;
    clsSaldiContabili& saldi;
    clsProgAzienda& prog;
    QString ragioneSociale, azRagSoc, azParIva, nomeFile;
    Variant descrizionePN, saldo, noSaltoPagina, archivio, righe;
    // The period: bounds that are no date stand for 01/01/1900 and 31/12/3000.
    QDateTime da, a;
    // Filled in by each kind of run after construction, because its wording differs; it must be
    // ready before Stampa, which puts it in the page headings.
    QString selezione;

    Corsa(clsStampaMastrini& s, modRavoServer::BarraStato& b, clsSaldiContabili& sc, clsProgAzienda& p,
          const QString& ragione, const QString& azR, const QString& azP, const QString& file, const Variant& daData,
          const Variant& aData, const Variant& descrizione, const Variant& conSaldo, const Variant& noSalto,
          const Variant& perArchivio, const Variant& righePagina)
        : servizio(s), barra(b), saldi(sc), prog(p), ragioneSociale(ragione), azRagSoc(azR), azParIva(azP),
          nomeFile(file), descrizionePN(descrizione), saldo(conSaldo), noSaltoPagina(noSalto), archivio(perArchivio),
          righe(righePagina), da(mastrini::DataOPredefinita(daData, 1900, 1, 1)),
          a(mastrini::DataOPredefinita(aData, 3000, 12, 31)) {}

    bool PaginaAccettata() const {
        // The two minimums differ by three because continuous printing closes a page with one
        // footer line instead of four. A length of 14 is thus accepted for continuous cards and
        // refused for cards on their own pages.
        const int minimo = Vero(noSaltoPagina) ? kRighePaginaContinua : kRighePaginaScheda;
        if (RighePagina(righe) >= minimo) return true;
        mcs::MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Il numero di righe per pagina deve essere almeno %1.").arg(minimo), vbExclamation, kTitolo);
        return false;
    }

    // The cards are printed in the order of the list and a key given twice is printed twice. All
    // text is first gathered in one work file, and the output file is touched only after the last
    // card has been written.
    void Stampa(const std::vector<Scheda>& schede) {
        QString temp = TempFolder();
        mcs::CreaCartella(temp);
        // Each run has a folder with its own name, so two runs at the same time do not share work
        // files. It is removed with its contents when the method ends, by return or by exception.
        QTemporaryDir cartella(temp + QStringLiteral("/mastrini_XXXXXX"));
        if (!cartella.isValid()) throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare la cartella di lavoro in ") + temp);
        const QString stammast = cartella.filePath(QStringLiteral("stammast.tmp"));
        const QString mastrino = cartella.filePath(QStringLiteral("mastrino.txt"));
        // One reader serves all the cards, so that it can read ahead over the list. The calls
        // below ask for the cards by rising index.
        mastrini::LettoreSchede lettore(servizio.cn, schede, da, a);
        if (Vero(noSaltoPagina)) {
            // Continuous cards are plain lines: written straight after one another.
            FileTesto out(stammast);
            for (size_t i = 0; i < schede.size(); ++i)
                ScriviScheda(out, barra, lettore, i, schede[i], saldi, prog, da, Vero(saldo), Vero(archivio), true);
            // Closed here because the paging further down reads the same file again by name.
            out.chiudi();
        } else {
            // Creates the gathering file empty, so that there is a file to append to and to copy
            // even when the list holds no card.
            FileTesto(stammast).chiudi();
            for (size_t i = 0; i < schede.size(); ++i) {
                SchedaSuPagine(barra, lettore, i, schede[i], saldi, prog, ragioneSociale, da, Vero(saldo), righe,
                               selezione, Vero(archivio), mastrino);
                // Must follow each card at once: all of them are written to the same `mastrino`
                // file, and the next one replaces it.
                Accoda(mastrino, stammast);
            }
        }
        if (Vero(noSaltoPagina)) {
            const auto t = Titoli(ragioneSociale, selezione, Vero(archivio));
            // Continuous cards are paged once, all together, under common headings. The footer has
            // only its first line filled, which is why a shorter page is enough for them.
            mcs::ImpaginaFileStampaEstesa(
                stammast, nomeFile, righe, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],
                mcs::RigaElaboratoPresso(azRagSoc, azParIva),
                QString(), QString(), QString(), Variant(3), Variant(true));
        } else {
            // The older file stays until the new one is whole; the cause is named.
            QString errore;
            // Cards on their own pages already carry headings and closing lines, so the gathered
            // file is copied as it is.
            if (!ScritturaFile::Copia(stammast, nomeFile, &errore))
                throw RuntimeError(err::PathFileAccessError, errore);
        }
        barra.MsgBar(QStringLiteral("Operazione completata"), 0);
    }
};

void NessunDato() {
    mcs::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Nessun dato da stampare."), vbExclamation, kTitolo);
}

// Statement S: the sub-accounts moved in the period, in code order.
QString SqlSottoconti() {
    // Grouping gives one row for each sub-account, however many lines moved it. The customer or
    // supplier of a line is not looked at, so sub-accounts that customers and suppliers move are
    // listed too.
    return QStringLiteral("SELECT P.[ContoPrimaNota]") + kDaPrimaNota + kPeriodo +
           QStringLiteral(" GROUP BY P.[ContoPrimaNota] ORDER BY P.[ContoPrimaNota]");
}

// Statement CF: the customers or suppliers (the letter is the third value) moved in
// the period, with the registry's sub-account, zone and agent when asked.
QString SqlCliFor(bool filtri, bool perNome) {
    const QString nome = DaAnagrafica("Ragione Sociale");
    QString colonne = QStringLiteral("P.[ContoPrimaNota], P.[IndClienteFornitore], P.[CodClienteFornitore], ") + nome;
    // Copied before the column names are added, because GROUP BY takes the bare expressions and
    // not their "AS" names. With filters, each column added to the select list has to be added
    // here as well.
    QString gruppi = colonne;
    if (filtri) {
        colonne += QStringLiteral(", ") + DaAnagrafica("SottocontoApparten") + QStringLiteral(" AS [SottocontoApparten], ") +
                   DaAnagrafica("Codice zona") + QStringLiteral(" AS [Codice zona], ") + DaAnagrafica("Cod agente") +
                   QStringLiteral(" AS [Agente]");
        gruppi += QStringLiteral(", ") + DaAnagrafica("SottocontoApparten") + QStringLiteral(", ") + DaAnagrafica("Codice zona") +
                  QStringLiteral(", ") + DaAnagrafica("Cod agente");
    }
    // The name is given last, and only in the select list. Campo reads the cell as
    // "Ragione_Sociale", so the two spellings must agree.
    colonne.replace(nome, nome + QStringLiteral(" AS [Ragione_Sociale]"));
    // A missing name sorts first, and names without regard to case, as on the old engines.
    const QString ordine = perNome ? QStringLiteral("lower(coalesce(") + nome + QStringLiteral(", '')), P.[CodClienteFornitore]")
                                   : QStringLiteral("P.[CodClienteFornitore]");
    // The values are the two dates and then the letter "C" or "F", in that order. Sorting ends
    // with the sub-account, so the cards of one customer on several sub-accounts follow one
    // another.
    return QStringLiteral("SELECT ") + colonne + kDaPrimaNota + kAnagrafiche + kPeriodo +
           QStringLiteral(" AND P.[IndClienteFornitore] = ? GROUP BY ") + gruppi + QStringLiteral(" ORDER BY ") + ordine +
           QStringLiteral(", P.[ContoPrimaNota]");
}

QString Campo(db::Recordset& rs, const char* nome) {
    return vb::AsText(mcs::GetValoreCampo(rs.Fields(QString::fromLatin1(nome)), Variant(QString())));
}

} // namespace

// Needs the aliases P for the journal and C for the causals in the statement around it. The cards
// read these columns by position, through CampoRiga.
QString clsStampaMastrini::ColonneRigheScheda() {
    return QStringLiteral("P.[DataCompetenza], P.[NumeroRegistrazione], P.[DataRegistrazione], P.[DataDocumento], "
                          "P.[NumeroDocumento], P.[SerieDocumento], P.[NumeroDiProtocollo], C.[DescrizioneCausale], "
                          "P.[DescrizioneSupplem], P.[DareAvere], P.[ImportoMovimento]");
}

// This order also decides the running balance shown on each line. Lines without a document date
// are placed first by name, because databases differ on where nulls go by default.
QString clsStampaMastrini::OrdineRigheScheda() {
    return QStringLiteral("P.[DataCompetenza], P.[NumeroRegistrazione], P.[DataDocumento] NULLS FIRST, "
                          "P.[NumeroDocumento], P.[SerieDocumento], P.[NumeroDiProtocollo], "
                          // The line's key last: two lines of one registration on one card
                          // come in the same order on every run and on both kinds.
                          "P.[TipoRigaIvaNormale], P.[NumRigaAVideo], P.[DareAvere]");
}

// Takes three values for a sub-account (code, first date, last date) and five for a customer or
// supplier, whose letter and code come between. The left join keeps a line whose causal is not in
// the table, with a null description. Without `cliFor` all the lines of the sub-account are read,
// those of customers and suppliers included.
QString clsStampaMastrini::SqlRigheScheda(bool cliFor) {
    return QStringLiteral("SELECT ") + ColonneRigheScheda() +
           QStringLiteral(" FROM [Prima Nota] P LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
                          "WHERE P.[ContoPrimaNota] = ?") +
           (cliFor ? QStringLiteral(" AND P.[IndClienteFornitore] = ? AND P.[CodClienteFornitore] = ?") : QString()) +
           QStringLiteral(" AND P.[DataCompetenza] BETWEEN ? AND ? ORDER BY ") + OrdineRigheScheda();
}

QString clsStampaMastrini::GetDescrizioneSottoconto(const Variant& sottoconto, bool* Cancel,
                                                    modRavoServer::Controllo* ControlloDaSelezionare) {
    const QString codice = Testo(sottoconto);
    // An empty code is no error: it returns an empty description and shows nothing.
    if (codice.isEmpty()) return QString();
    // Both pointers are optional: the message is shown only when Cancel is given, and the control
    // is highlighted only when there is one. With neither, an unknown code simply returns an empty
    // text, the same as a sub-account whose description is missing.
    const auto inesistente = [&](const QString& titolo) {
        if (Cancel) modRavoServer::MsgCodiceInesistente(*Cancel, titolo);
        if (ControlloDaSelezionare) modRavoServer::EvidenziaControllo(*ControlloDaSelezionare);
        return QString();
    };
    if (codice.size() < 7) return inesistente(QStringLiteral("Inserire un sottoconto"));
    db::Recordset rs;
    // The code is split by position: "0102003" looks for group "01", account "02" and sub-account
    // "003". The check on seven characters just above ensures that all three parts are there.
    rs.Open(QStringLiteral("SELECT [Descrizione] FROM [Piano Dei Conti] WHERE [Gruppo] = ? AND [Conto] = ? AND [Sottoconto] = ?"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {Variant(codice.mid(0, 2)), Variant(codice.mid(2, 2)), Variant(codice.mid(4))});
    if (rs.Eof()) return inesistente(QString());
    return vb::AsText(mcs::GetValoreCampo(rs.Fields(0), Variant(QString())));
}

Variant clsStampaMastrini::GetRagioneSocialeCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return clsClientiFornitori::RagioneSocialeSilenziosa(cn, IndClienteFornitore, Codice_Cliente);
}

void clsStampaMastrini::Stampa_Completa_Mastrino(
    modRavoServer::BarraStato& frm_FormAttiva, const db::ConnectionPtr& cnScheda, clsSaldiContabili& objSaldiContabili,
    clsProgAzienda& objProgAzienda, const QString& RagioneSocialeAzienda, const QString&, const QString&,
    const QDateTime& daData, const QDateTime& aData, const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
    const Variant& avar_CodCliFor, const Variant&, const Variant& avar_StampaSaldo, const Variant& avar_NoSaltoPagina,
    const Variant& avar_RighePagina, const QString& avar_StringaParametri, const Variant& avar_StampaPerArchivio,
    const QString& fileScheda) {
    const bool archivio = Vero(avar_StampaPerArchivio);
    const std::vector<Scheda> scheda{{Testo(avar_Sottoconto), Testo(avar_IndCliFor), Testo(avar_CodCliFor)}};
    // A single card has a reader of its own, on the connection passed in and not on the service's.
    // The two dates are used as given: the defaults for missing bounds and the check of the page
    // length belong to Corsa and do not apply here.
    mastrini::LettoreSchede lettore(cnScheda, scheda, daData, aData);
    if (Vero(avar_NoSaltoPagina)) {
        FileTesto out(fileScheda);
        ScriviScheda(out, frm_FormAttiva, lettore, 0, scheda[0], objSaldiContabili, objProgAzienda, daData,
                     Vero(avar_StampaSaldo), archivio, true);
        out.chiudi();
        return;
    }
    SchedaSuPagine(frm_FormAttiva, lettore, 0, scheda[0], objSaldiContabili, objProgAzienda, RagioneSocialeAzienda, daData,
                   Vero(avar_StampaSaldo), avar_RighePagina, avar_StringaParametri, archivio, fileScheda);
}

void clsStampaMastrini::StampaListaMastrini(modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili,
                                            clsProgAzienda& objProgAzienda, const QString& RagioneSocialeAzienda,
                                            const QString& AzRagSoc, const QString& AzParIva, const QString& nomeFile,
                                            const Variant& avar_DaData, const Variant& avar_AData,
                                            const Variant& avar_StampaDescrizionePN, const Variant& avar_StampaSaldo,
                                            const Variant& avar_NoSaltoPagina, const Variant& avar_StampaPerArchivio,
                                            const std::vector<RigaElencoMastrini>& grdElenco,
                                            const Variant& avar_RighePagina) {
    Corsa c(*this, frm_FormAttiva, objSaldiContabili, objProgAzienda, RagioneSocialeAzienda, AzRagSoc, AzParIva, nomeFile,
            avar_DaData, avar_AData, avar_StampaDescrizionePN, avar_StampaSaldo, avar_NoSaltoPagina,
            avar_StampaPerArchivio, avar_RighePagina);
    // A list has no range of codes, so the selection line shows just the period.
    c.selezione = L(Limite("Dal ", avar_DaData, false), 16) + QLatin1Char(' ') + L(Limite("Al ", avar_AData, false), 16);
    if (!c.PaginaAccettata()) return;
    std::vector<Scheda> schede;
    // The cards come from the list as they are, in its order, without asking the journal whether
    // they moved. A card with no lines in the period still gets its heading and its totals at zero
    // movement.
    for (const RigaElencoMastrini& r : grdElenco)
        schede.push_back({r.sottoconto.trimmed(), r.indicatore.trimmed(), r.codice.trimmed()});
    c.Stampa(schede);
}

void clsStampaMastrini::StampaTutti(modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili,
                                    clsProgAzienda& objProgAzienda, const QString& RagioneSocialeAzienda,
                                    const QString& AzRagSoc, const QString& AzParIva, const QString& nomeFile,
                                    const Variant& avar_DaData, const Variant& avar_AData,
                                    const Variant& avar_StampaDescrizionePN, const Variant& avar_StampaSaldo,
                                    const Variant& avar_NoSaltoPagina, const Variant& avar_StampaPerArchivio,
                                    const Variant& avar_RighePagina) {
    Corsa c(*this, frm_FormAttiva, objSaldiContabili, objProgAzienda, RagioneSocialeAzienda, AzRagSoc, AzParIva, nomeFile,
            avar_DaData, avar_AData, avar_StampaDescrizionePN, avar_StampaSaldo, avar_NoSaltoPagina,
            avar_StampaPerArchivio, avar_RighePagina);
    c.selezione = SelezioneCodici(QString(), QString(), avar_DaData, avar_AData);
    if (!c.PaginaAccettata()) return;
    std::vector<Scheda> schede;
    // Customers come first, then suppliers, then the sub-accounts. Two separate reads keep the two
    // groups apart, each in code order.
    for (const char* lettera : {"C", "F"}) {
        db::Recordset rs;
        rs.Open(SqlCliFor(false, false), cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                {Variant(c.da), Variant(c.a), Variant(lettera)});
        for (; !rs.Eof(); rs.MoveNext())
            schede.push_back({Campo(rs, "ContoPrimaNota"), Campo(rs, "IndClienteFornitore"), Campo(rs, "CodClienteFornitore")});
    }
    db::Recordset rs;
    rs.Open(SqlSottoconti(), cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(c.da), Variant(c.a)});
    // An empty indicator and code make this the card of the whole sub-account. One moved by
    // customers or suppliers therefore appears twice in different form: split into their cards
    // above, and as a whole here.
    for (; !rs.Eof(); rs.MoveNext()) schede.push_back({Campo(rs, "ContoPrimaNota"), QString(), QString()});
    rs.Close();
    c.Stampa(schede);
}

void clsStampaMastrini::StampaSottoconti(modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili,
                                         clsProgAzienda& objProgAzienda, const QString& RagioneSocialeAzienda,
                                         const QString& AzRagSoc, const QString& AzParIva, const QString& nomeFile,
                                         const Variant& avar_DaData, const Variant& avar_AData,
                                         const Variant& avar_DaConto, const Variant& avar_AConto,
                                         const Variant& avar_StampaDescrizionePN, const Variant& avar_StampaSaldo,
                                         const Variant& avar_NoSaltoPagina, const Variant& avar_StampaPerArchivio,
                                         const Variant& avar_RighePagina) {
    const QString daConto = Testo(avar_DaConto), aConto = Testo(avar_AConto);
    Corsa c(*this, frm_FormAttiva, objSaldiContabili, objProgAzienda, RagioneSocialeAzienda, AzRagSoc, AzParIva, nomeFile,
            avar_DaData, avar_AData, avar_StampaDescrizionePN, avar_StampaSaldo, avar_NoSaltoPagina,
            avar_StampaPerArchivio, avar_RighePagina);
    c.selezione = SelezioneCodici(daConto, aConto, avar_DaData, avar_AData);
    if (!c.PaginaAccettata()) return;
    db::Recordset rs;
    rs.Open(SqlSottoconti(), cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(c.da), Variant(c.a)});
    // Nothing moved in the period, so the run ends before the output file is written.
    if (rs.Eof()) {
        NessunDato();
        return;
    }
    std::vector<Scheda> schede;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString conto = Campo(rs, "ContoPrimaNota");
        // Empty limits: no limit (codes compared as texts).
        if (!daConto.isEmpty() && conto < daConto) continue;
        // As texts, a longer code comes after its own beginning: with an upper limit of "0102",
        // sub-account "0102005" is left out. To include it the limit must be at least the full
        // code.
        if (!aConto.isEmpty() && conto > aConto) continue;
        schede.push_back({conto, QString(), QString()});
    }
    rs.Close();
    c.Stampa(schede);
}

void clsStampaMastrini::StampaMastriniCliFor(
    modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili, clsProgAzienda& objProgAzienda,
    clsParametriAzienda& objParametriAzienda, const QString& RagioneSocialeAzienda, const QString& AzRagSoc,
    const QString& AzParIva, const QString& nomeFile, const Variant& avar_DaData, const Variant& avar_AData,
    const Variant& avar_TipoStampa, const Variant& avar_DaConto, const Variant& avar_AConto,
    const Variant& avar_StampaDescrizionePN, const Variant& avar_StampaSaldo, const Variant& avar_NoSaltoPagina,
    const Variant& avar_StampaPerArchivio, const Variant& avar_RighePagina, const Variant& avar_SortRagioneSociale,
    const Variant& avar_SottocontoApparten, const Variant& avar_Agente, const Variant& avar_Zona) {
    const QString daConto = Testo(avar_DaConto), aConto = Testo(avar_AConto);
    const QString sottoconto = Testo(avar_SottocontoApparten), agente = Testo(avar_Agente), zona = Testo(avar_Zona);
    const bool perNome = Vero(avar_SortRagioneSociale);
    // A filter that is not set still takes its width in blanks, so the others keep their place.
    // The widths leave room for the value after the label: 19 less the 12 of "Sottoconto: " leaves
    // 7 characters.
    const auto filtro = [](const char* prefisso, const QString& valore, int larghezza) {
        return L(valore.isEmpty() ? QString() : QLatin1String(prefisso) + valore, larghezza);
    };
    Corsa c(*this, frm_FormAttiva, objSaldiContabili, objProgAzienda, RagioneSocialeAzienda, AzRagSoc, AzParIva, nomeFile,
            avar_DaData, avar_AData, avar_StampaDescrizionePN, avar_StampaSaldo, avar_NoSaltoPagina,
            avar_StampaPerArchivio, avar_RighePagina);
    c.selezione = QStringLiteral("Da Codice .: ") + L(daConto.isEmpty() ? QStringLiteral("Iniziale") : daConto, 16) +
                QStringLiteral("a Codice ..: ") + L(aConto.isEmpty() ? QStringLiteral("Finale") : aConto, 16) +
                QLatin1Char(' ') + filtro("Sottoconto: ", sottoconto, 19) + QLatin1Char(' ') +
                filtro("Agente: ", agente, 14) + QLatin1Char(' ') + filtro("Zona: ", zona, 9) + Spazi(2) +
                L(Limite("Dal ", avar_DaData, true), 14) + QLatin1Char(' ') + L(Limite("Al ", avar_AData, true), 14);
    if (!c.PaginaAccettata()) return;
    const QString sql = SqlCliFor(true, perNome);
    const std::vector<Variant> parametri{Variant(c.da), Variant(c.a), Variant(Testo(avar_TipoStampa))};
    // The check runs the same statement with the same values before the cards are chosen, and it
    // may clear the indicator on some lines. The read must come after it: corrected lines no
    // longer match the letter asked for and drop out of the print.
    VerificaIndicatoreCliFor(sql, parametri, objParametriAzienda);
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
    if (rs.Eof()) {
        NessunDato();
        return;
    }
    std::vector<Scheda> schede;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codice = Campo(rs, "CodClienteFornitore");
        // The limits apply to whatever the print is sorted by, the name or the code. As texts,
        // code "100" comes before "20", so a range from "20" to "30" leaves it out; with names, an
        // upper limit of "C" leaves out "Carli".
        const QString chiave = perNome ? Campo(rs, "Ragione_Sociale") : codice;
        // Empty limits: no limit; limits compared as texts, by character code.
        if (!daConto.isEmpty() && chiave < daConto) continue;
        if (!aConto.isEmpty() && chiave > aConto) continue;
        // This and the two filters below ask for an exact match with the registry. A value missing
        // there reads as an empty text, so it never matches a filter that is set.
        if (!sottoconto.isEmpty() && sottoconto != Campo(rs, "SottocontoApparten")) continue;
        if (!agente.isEmpty() && agente != Campo(rs, "Agente")) continue;
        if (!zona.isEmpty() && zona != Campo(rs, "Codice zona")) continue;
        // The card's key is always the code, even when the limits were tested on the name.
        schede.push_back({Campo(rs, "ContoPrimaNota"), Campo(rs, "IndClienteFornitore"), codice});
    }
    rs.Close();
    c.Stampa(schede);
}

void clsStampaMastrini::VerificaIndicatoreCliFor(const QString& sqlstm, const std::vector<Variant>& parametri,
                                                 clsParametriAzienda& objParametriAzienda) {
    // Read first: the corrections below change the lines the statement reads.
    std::vector<QString> anomali;
    {
        db::Recordset rs;
        rs.Open(sqlstm, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
        for (; !rs.Eof(); rs.MoveNext()) {
            if (Campo(rs, "IndClienteFornitore").isEmpty()) continue;
            const QString conto = Campo(rs, "ContoPrimaNota");
            // A sub-account is anomalous when its lines carry a customer or supplier letter while
            // the company's parameters give it none.
            if (Testo(objParametriAzienda.GetIndClienteFornitore(Variant(conto))).isEmpty()) anomali.push_back(conto);
        }
    }
    for (const QString& conto : anomali) {
        mcs::MousePointerDefault();
        Beep();
        const MsgBoxResult risposta =
            MsgBox(QStringLiteral("Rilevato l'indicatore Cliente/Fornitore per il  sottoconto ") + conto +
                       QStringLiteral(" non appartenente ai Gruppi/Conti Clienti/Fornitori indicati in 'Parametri Contabili'") +
                       QChar(13) + QStringLiteral("Vuoi correggere automaticamente l'anomalia?"),
                   vbYesNo + vbQuestion, QStringLiteral("Verifica preliminare registrazioni contabili"));
        // Any answer but yes leaves the lines as they are, and they are then printed with the
        // others.
        if (risposta == vbYes) {
            clsPrimaNota primaNota;
            // The balances must be corrected through the same connection that opens the
            // transaction below, so that they are committed or undone together with the journal
            // lines.
            primaNota.cn = cn;
            cn->BeginTrans();
            try {
                // The customer and supplier balances first lose what these lines gave them.
                db::Recordset rs;
                // The lines are read for the whole sub-account, not just for the printed period,
                // because the update below clears them all. The read has to come first: it selects
                // by the very indicator that the update empties.
                rs.Open(QStringLiteral("SELECT [IndClienteFornitore], [CodClienteFornitore], [DareAvere], [ImportoMovimento], "
                                       "[Stringa10indicatori] FROM [Prima Nota] WHERE [ContoPrimaNota] = ? "
                                       "AND [IndClienteFornitore] IN ('C', 'F')"),
                        cn, db::LockType::ReadOnly, {Variant(conto)});
                for (; !rs.Eof(); rs.MoveNext()) {
                    // The third flag tells how the line was counted. Filling up to three
                    // characters ensures there is one to take: "1" becomes "1" and two blanks and
                    // gives a blank, "020" gives "0".
                    const QString flags = vb::AsText(mcs::GetValoreCampoGrezzo(rs.Fields(QStringLiteral("Stringa10indicatori")), Variant(QString())));
                    // The amount is passed with its sign reversed and everything else as stored,
                    // so a debit of 150 is taken away again as a debit of -150.
                    primaNota.MovimentaSaldiClientiFornitori(
                        Variant(conto), Variant(Campo(rs, "IndClienteFornitore")), Variant(Campo(rs, "CodClienteFornitore")),
                        Variant(Campo(rs, "DareAvere")),
                        Variant(-mcs::ConvertiInCurrency(mcs::GetValoreCampo(rs.Fields(QStringLiteral("ImportoMovimento")), Variant(0)))),
                        Variant(vb::Mid(Variant(flags.leftJustified(3, QLatin1Char(' '))), 3, 1)));
                }
                rs.Close();
                // Clears letter and code on each line of the sub-account, whatever its date, to
                // match the balances reversed above.
                cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [IndClienteFornitore] = '', [CodClienteFornitore] = '' "
                                           "WHERE [ContoPrimaNota] = ?"),
                            {Variant(conto)});
                cn->CommitTrans();
            } catch (...) {
                // Undoes the balances and the lines of this sub-account together, then lets the
                // error go on, which also stops the print. Sub-accounts corrected earlier in the
                // loop stay corrected, since each has its own transaction.
                cn->RollbackTrans();
                throw;
            }
        }
        // Puts the wait pointer back after the question, whichever answer was given, since the
        // work goes on.
        mcs::MousePointerClessidra();
    }
}

} // namespace ravo
