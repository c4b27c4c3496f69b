// The seller of an imported invoice in the supplier and customer archives: the
// look-ups, the bank data of a payment detail, and the creation of a missing
// counterpart as one short unit of work.
#include "einvoice/clsImportFattureXML.h"
#include "journal/clsPrimaNota.h"
#include "common/modComuniRavo.h"
#include "core/ControlloIban.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "einvoice/ImportFEComune.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsPagamenti.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include <algorithm>

namespace ravo {

namespace mcr = modComuniRavo;

namespace {

const QString kFornitori = QStringLiteral("Anagrafica Fornitori");
const QString kClienti = QStringLiteral("Anagrafica Clienti");

QString Primo(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params) {
    db::Recordset rs;
    rs.Open(sql, cn, db::LockType::ReadOnly, params);
    return rs.Eof() ? QString() : vb::AsText(rs.Fields(0).Value()).trimmed();
}

// The first row (`sql` reads the code, then the number) whose stored number, cleaned as
// every file and look-up cleans it, is `numero`'s: one stored with a blank at an end or
// inside, or a no-break space pasted with it, is the same subject, and a second one made
// for it would split its account. Failing that, the first whose cleaned number is
// `numero`'s once the characters no number holds are left out (a TAB, a zero-width space,
// a soft hyphen, "ł") and look-alikes are read as what they look like (a full-width
// digit, a Cyrillic "О", the prefix "IT"): the subject the user meant, whose number the
// files refuse, so named.
// Asked only when the stored spelling did not match as it is: it walks the rows that
// have a number.
struct NumeroTrovato {
    QString codice, memorizzato;
    bool rifiutato = false;
};
NumeroTrovato PrimoPerNumeroPulito(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params,
                                   const QString& numero) {
    const QString cercato = campi_telematici::CodicePulito(numero);
    if (cercato.isEmpty()) return {};
    db::Recordset rs;
    rs.Open(sql, cn, db::LockType::ReadOnly, params);
    NumeroTrovato visto;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString n = campi_telematici::NumeroPulito(rs.Fields(1).Value());
        if (n == cercato) return {vb::AsText(rs.Fields(0).Value()).trimmed(), {}, false};
        if (visto.codice.isEmpty() && campi_telematici::ComeAppare(n) == cercato)
            visto = {vb::AsText(rs.Fields(0).Value()).trimmed(), vb::AsText(rs.Fields(1).Value()), true};
    }
    return visto;
}

// The rows of `colonna` PrimoPerNumeroPulito walks for `numero`: those with a number
// whose cleaned form can be its cleaned one, which are few, read by the engine itself:
// its characters in order with anything between them (blanks, any case), or a
// character beyond printable ASCII (a no-break space, a letter the capitals fold). A
// cleaned number beyond ASCII keeps every row that has a number. Its values go at the
// end of `valori`.
QString NumeriSimili(const db::ConnectionPtr& cn, const QString& colonna, const QString& numero,
                     std::vector<Variant>& valori) {
    const QString cercato = campi_telematici::CodicePulito(numero);
    const QString ogni = QStringLiteral("coalesce(%1, '') <> ''").arg(colonna);
    if (!std::all_of(cercato.begin(), cercato.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }))
        return ogni;
    QString modello = QStringLiteral("%");
    for (const QChar c : cercato) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) modello += QLatin1Char('\\');
        modello += c;
        modello += QLatin1Char('%');
    }
    valori.emplace_back(modello);
    const bool server = cn->kind() == db::Kind::PostgreSQL;
    return QStringLiteral("%1 AND (%2 %3 ? ESCAPE '\\' OR %4)")
        .arg(ogni, colonna, server ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"),
             server ? QStringLiteral("%1::text ~ '[^ -~]'").arg(colonna) : QStringLiteral("%1 GLOB '*[^ -~]*'").arg(colonna));
}

// A number the run's list holds: anything but capitals and digits in it, or the
// country prefix.
bool NonScrittoPulito(const QString& t) {
    return t.startsWith(QLatin1String("IT")) ||
           std::any_of(t.begin(), t.end(), [](QChar c) { return !(c >= u'0' && c <= u'9') && !(c >= u'A' && c <= u'Z'); });
}

// Digits only, and at least one.
bool SoloCifre(const QString& t) { return !t.isEmpty() && client::modComuniRavo::SoloCifre(t); }

} // namespace

// ---- Look-ups ----

QString clsImportFattureXML::PerNumeroPulito(const QString& tabella, const QString& colonna, const QString& sql,
                                             std::vector<Variant> dopo, const QString& numero) {
    const QString cercato = campi_telematici::CodicePulito(numero);
    if (cercato.isEmpty()) return QString();
    const QString a = QStringLiteral("a.[%1]").arg(colonna);
    std::vector<Variant> v;
    QString filtro;
    if (!m_lettureCorsa) {
        filtro = NumeriSimili(cn, a, numero, v);
    } else {
        // A row not in the run's list is written clean: only the cleaned number itself
        // can be its spelling.
        const QString chiave = tabella + QLatin1Char('|') + colonna;
        if (!m_lettureCorsa->numeriNonPuliti.contains(chiave)) {
            LeggiNumeriNonPuliti(tabella);
            cn->Sincronizza();
        }
        const QStringList codici = m_lettureCorsa->numeriNonPuliti.value(chiave).value(cercato);
        if (codici.isEmpty() && cercato == numero) return QString();
        QStringList condizioni;
        if (cercato != numero) {
            condizioni << a + QStringLiteral(" = ?");
            v.emplace_back(cercato);
        }
        if (!codici.isEmpty()) {
            condizioni << QStringLiteral("a.[Codice Cliente] IN (%1)")
                              .arg(QStringList(codici.size(), QStringLiteral("?")).join(QLatin1Char(',')));
            for (const QString& c : codici) v.emplace_back(c);
        }
        filtro = QLatin1Char('(') + condizioni.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    for (Variant& d : dopo) v.push_back(std::move(d));
    const NumeroTrovato t = PrimoPerNumeroPulito(cn, sql.arg(filtro), v, numero);
    if (t.rifiutato && m_avvisiRicerca) {
        const QString pulito = campi_telematici::NumeroPulito(Variant(t.memorizzato));
        qsizetype i = campi_telematici::PrimoRifiutato(pulito);
        if (i < 0) i = campi_telematici::PrimoSosia(pulito);
        *m_avvisiRicerca << QStringLiteral("- Attenzione il %1 con codice %2 ha nel campo '%3' il valore '%4', con il "
                                           "carattere %5 che i file fiscali non ammettono: il documento è attribuito a "
                                           "questo %1, correggere i dati anagrafici.")
                                .arg(tabella == kFornitori ? QStringLiteral("fornitore") : QStringLiteral("cliente"),
                                     t.codice, colonna, caratteri_fiscali::Leggibile(t.memorizzato),
                                     i < 0 ? QString() : caratteri_fiscali::Descrivi(pulito, i));
    }
    return t.codice;
}

void clsImportFattureXML::LeggiNumeriNonPuliti(const QString& tabella, bool soloNuovi) {
    // Both columns in one pass of the table. The file kind notes the engine's count of
    // the other connections' commits: while it stays, the list stays whole. The server
    // kind notes the oldest transaction still open when the list is read: a row written
    // since carries a transaction no older, and only such rows are read again.
    const bool server = cn->kind() == db::Kind::PostgreSQL;
    LettureImportFE* letture = m_lettureCorsa;
    soloNuovi = soloNuovi && server && letture->primaTransazione.contains(tabella);
    if (!server) {
        letture->versioneDati[tabella] = vb::CLng(cn->Scalar(QStringLiteral("PRAGMA data_version")));
    } else if (!soloNuovi) {
        cn->AccodaLettura(QStringLiteral("SELECT (pg_snapshot_xmin(pg_current_snapshot())::text::bigint % 4294967296)::text"),
                          {}, [letture, tabella](const db::ResultSet& righe) {
                              if (righe.rows == 1) letture->primaTransazione[tabella] = vb::AsText(righe.at(0, 0));
                          });
    }
    const auto nonPulito = [&](const char* c) {
        return server ? QStringLiteral("[%1]::text ~ '[^0-9A-Z]|^IT'").arg(QLatin1String(c))
                      : QStringLiteral("([%1] GLOB '*[^0-9A-Z]*' OR [%1] GLOB 'IT*')").arg(QLatin1String(c));
    };
    QString condizione = nonPulito("Partita Iva") + QStringLiteral(" OR ") + nonPulito("Codice Fiscale");
    std::vector<Variant> parametri;
    if (soloNuovi) {
        // The cheap test first (the planner would put the patterns first in an AND).
        condizione = QStringLiteral("CASE WHEN age(xmin) <= age(?::xid) THEN %1 ELSE false END").arg(condizione);
        parametri.emplace_back(letture->primaTransazione.value(tabella));
    }
    // Sent with the next statement that waits for an answer (at once on the file kind).
    cn->AccodaLettura(QStringLiteral("SELECT [Codice Cliente], [Partita Iva], [Codice Fiscale] FROM [%1] WHERE %2 "
                                     "ORDER BY [Codice Cliente]")
                          .arg(tabella, condizione),
                      parametri, [letture, tabella, soloNuovi](const db::ResultSet& righe) {
                          const QString chiavi[] = {tabella + QStringLiteral("|Partita Iva"),
                                                    tabella + QStringLiteral("|Codice Fiscale")};
                          QHash<QString, QStringList> perNumero[2];
                          if (soloNuovi)
                              for (int c = 0; c < 2; ++c) perNumero[c] = letture->numeriNonPuliti.value(chiavi[c]);
                          for (size_t r = 0; r < righe.rows; ++r) {
                              const QString codice = vb::AsText(righe.at(r, 0)).trimmed();
                              for (int c = 0; c < 2; ++c) {
                                  const Variant& v = righe.at(r, size_t(c + 1));
                                  if (!v.isNull() && NonScrittoPulito(vb::AsText(v)))
                                      AggiungiNumeroNonPulito(perNumero[c], v, codice);
                              }
                          }
                          for (int c = 0; c < 2; ++c) letture->numeriNonPuliti.insert(chiavi[c], perNumero[c]);
                      });
}

void clsImportFattureXML::AggiungiNumeroNonPulito(QHash<QString, QStringList>& perNumero, const Variant& memorizzato,
                                                  const QString& codice) {
    const QString n = campi_telematici::NumeroPulito(memorizzato);
    const auto aggiungi = [&](const QString& chiave) {
        QStringList& codici = perNumero[chiave];
        if (!codici.contains(codice)) codici << codice;
    };
    aggiungi(n);
    // Also as it looks (without the characters no number holds, its look-alikes read as
    // what they look like), for its look-up to name the stored one.
    if (const QString visto = campi_telematici::ComeAppare(n); visto != n && !visto.isEmpty()) aggiungi(visto);
}

QString clsImportFattureXML::GetCodiceDaPartitaIva(const QString& tabella, const QString& partitaIva,
                                                   const QString& iso, QString* senzaNazione,
                                                   const QStringList& colonne, std::vector<Variant>* valori) {
    const QString t = QLatin1Char('[') + tabella + QLatin1Char(']');
    const QString conNazione = QStringLiteral("SELECT a.[Codice Cliente], a.[Partita Iva]%3 FROM %1 a INNER JOIN [Nazioni] n "
                                              "ON a.[Codice Nazione] = n.[Codice Nazione] WHERE %2 AND n.[Codice ISO] = ? "
                                              "ORDER BY a.[Codice Cliente], a.[Obsoleto] DESC");
    QString altre;
    for (const QString& c : colonne) altre += QStringLiteral(", a.[%1]").arg(c);
    QString codice;
    // Read already with the other look-ups of a supplier, in one statement.
    const LettureFornitoreFE* letto = tabella == kFornitori ? m_fornitoreLetto : m_clienteLetto;
    if (letto) {
        codice = letto->conNazione;
        if (valori && !codice.isEmpty()) *valori = letto->valori;
    } else {
        db::Recordset rs;
        rs.Open(conNazione.arg(t, QStringLiteral("a.[Partita Iva] = ?"), altre) + QStringLiteral(" LIMIT 1"), cn,
                db::LockType::ReadOnly, {Variant(partitaIva), Variant(iso)});
        if (!rs.Eof()) {
            codice = vb::AsText(rs.Fields(0).Value()).trimmed();
            // Null as the look-up of one column reads it: an empty text.
            if (valori)
                for (int i = 2; i < 2 + int(colonne.size()); ++i)
                    valori->push_back(modComuniRavo::GetValoreCampo(rs.Fields(i), Variant(QString())));
        }
    }
    if (codice.isEmpty())
        codice = PerNumeroPulito(tabella, QStringLiteral("Partita Iva"), conNazione.arg(t, QStringLiteral("%1"), QString()),
                                 {Variant(iso)}, partitaIva);
    if (!codice.isEmpty() || !senzaNazione) return codice;
    if (valori) valori->clear();
    // A row of that VAT number whose country is empty or unknown is the same
    // seller: creating another one at every import would split its account.
    const QString senzaValida = QStringLiteral("SELECT a.[Codice Cliente], a.[Partita Iva] FROM %1 a WHERE %2 AND "
                                               "(coalesce(a.[Codice Nazione], '') = '' OR NOT EXISTS (SELECT 1 FROM "
                                               "[Nazioni] n WHERE n.[Codice Nazione] = a.[Codice Nazione])) "
                                               "ORDER BY a.[Codice Cliente]")
                                    .arg(t);
    QString senza = letto ? letto->senzaNazione
                          : Primo(cn, senzaValida.arg(QStringLiteral("a.[Partita Iva] = ?")) + QStringLiteral(" LIMIT 1"),
                                  {Variant(partitaIva)});
    if (valori && letto && !senza.isEmpty()) *valori = letto->valoriSenzaNazione;
    if (senza.isEmpty()) senza = PerNumeroPulito(tabella, QStringLiteral("Partita Iva"), senzaValida, {}, partitaIva);
    *senzaNazione = senza;
    return senza;
}

QString clsImportFattureXML::GetCodiceFornitoreDaPartitaIva(const QString& partitaIva, const QString& iso,
                                                            QString* senzaNazione) {
    return GetCodiceDaPartitaIva(kFornitori, partitaIva, iso, senzaNazione);
}

QString clsImportFattureXML::GetCodiceClienteDaPartitaIva(const QString& partitaIva, const QString& iso,
                                                          QString* senzaNazione) {
    return GetCodiceDaPartitaIva(kClienti, partitaIva, iso, senzaNazione);
}

QString clsImportFattureXML::GetCodiceFornitoreDaCodiceFiscale(const QString& codiceFiscale, const QString& iso) {
    const QString sql = QStringLiteral("SELECT a.[Codice Cliente], a.[Codice Fiscale] FROM [Anagrafica Fornitori] a "
                                       "INNER JOIN [Nazioni] n ON a.[Codice Nazione] = n.[Codice Nazione] WHERE %1 AND "
                                       "n.[Codice ISO] = ? ORDER BY a.[Codice Cliente], a.[Obsoleto] DESC");
    const QString codice =
        m_fornitoreLetto ? m_fornitoreLetto->perCodiceFiscale
                         : Primo(cn, sql.arg(QStringLiteral("a.[Codice Fiscale] = ?")) + QStringLiteral(" LIMIT 1"),
                                 {Variant(codiceFiscale), Variant(iso)});
    if (!codice.isEmpty()) return codice;
    return PerNumeroPulito(kFornitori, QStringLiteral("Codice Fiscale"), sql, {Variant(iso)}, codiceFiscale);
}

QString clsImportFattureXML::GetCodiceClienteDaCodiceFiscale(const QString& codiceFiscale) {
    const QString sql = QStringLiteral("SELECT a.[Codice Cliente], a.[Codice Fiscale] FROM [Anagrafica Clienti] a "
                                       "INNER JOIN [Nazioni] n ON a.[Codice Nazione] = n.[Codice Nazione] WHERE %1 "
                                       "ORDER BY a.[Codice Cliente], a.[Obsoleto] DESC");
    const QString codice =
        m_clienteLetto ? m_clienteLetto->perCodiceFiscale
                       : Primo(cn, sql.arg(QStringLiteral("a.[Codice Fiscale] = ?")) + QStringLiteral(" LIMIT 1"),
                               {Variant(codiceFiscale)});
    if (!codice.isEmpty()) return codice;
    return PerNumeroPulito(kClienti, QStringLiteral("Codice Fiscale"), sql, {}, codiceFiscale);
}

QString clsImportFattureXML::GetCodiceNazioneDaISO(const QString& iso) {
    return Primo(cn, QStringLiteral("SELECT [Codice Nazione] FROM [Nazioni] WHERE [Codice ISO] = ? "
                                    "ORDER BY [Codice Nazione] LIMIT 1"),
                 {Variant(iso)});
}

QString clsImportFattureXML::GetMaxCodice(const QString& tabella) {
    // Only six-digit numeric codes count: "A00001" would sort above every number.
    const QString sei = cn->kind() == db::Kind::PostgreSQL
                            ? QStringLiteral("[Codice Cliente]::text ~ '^[0-9]{6}$'")
                            : QStringLiteral("[Codice Cliente] GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'");
    return Primo(cn,
                 QStringLiteral("SELECT [Codice Cliente] FROM [%1] WHERE %2 ORDER BY [Codice Cliente] DESC LIMIT 1")
                     .arg(tabella, sei),
                 {});
}

QString clsImportFattureXML::GetMaxCodiceFornitore() { return GetMaxCodice(kFornitori); }
QString clsImportFattureXML::GetMaxCodiceCliente() { return GetMaxCodice(kClienti); }

bool clsImportFattureXML::GetCodiceBancaDaABI(const QString& abi, QString& codiceBanca) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Codice Banca] FROM [Banche Clienti] WHERE [Codice ABI] = ? "
                           "ORDER BY [Codice Banca], [Codice Agenzia] LIMIT 1"),
            cn, db::LockType::ReadOnly, {Variant(abi)});
    codiceBanca = rs.Eof() ? QString() : vb::AsText(rs.Fields(0).Value()).trimmed();
    return !rs.Eof();
}

bool clsImportFattureXML::GetCodiceAgenziaDaABICAB(const QString& abi, const QString& cab, QString& codiceAgenzia) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Codice Agenzia] FROM [Banche Clienti] WHERE [Codice ABI] = ? AND [Codice CAB] = ? "
                           "ORDER BY [Codice Banca], [Codice Agenzia] LIMIT 1"),
            cn, db::LockType::ReadOnly, {Variant(abi), Variant(cab)});
    codiceAgenzia = rs.Eof() ? QString() : vb::AsText(rs.Fields(0).Value()).trimmed();
    return !rs.Eof();
}

QString clsImportFattureXML::CercaControparte(const QString& Ind_CliFor, const QString& partitaIva,
                                             const QString& codiceFiscale, const QString& iso,
                                             QStringList& righeLog, const QStringList& colonne,
                                             std::vector<Variant>* valori) {
    const bool fornitore = Ind_CliFor == QLatin1String("F");
    QString codice;
    if (valori) valori->clear();
    // A stored number found only once its unseen characters are left out is named here.
    struct Avvisi {
        QStringList*& dove;
        QStringList* const prima;
        Avvisi(QStringList*& d, QStringList& r) : dove(d), prima(d) { dove = &r; }
        ~Avvisi() { dove = prima; }
    } avvisi(m_avvisiRicerca, righeLog);
    if (!partitaIva.trimmed().isEmpty()) {
        QString senzaNazione;
        codice = GetCodiceDaPartitaIva(fornitore ? kFornitori : kClienti, partitaIva, iso, &senzaNazione, colonne, valori);
        if (!senzaNazione.isEmpty())
            righeLog << QStringLiteral("- Attenzione il %1 con codice %2 non ha una nazione valida, verificare i dati "
                                       "anagrafici.")
                            .arg(fornitore ? QStringLiteral("fornitore") : QStringLiteral("cliente"), senzaNazione);
    }
    if (codice.isEmpty() && !codiceFiscale.trimmed().isEmpty()) {
        codice = fornitore ? GetCodiceFornitoreDaCodiceFiscale(codiceFiscale, iso)
                           : GetCodiceClienteDaCodiceFiscale(codiceFiscale);
        // Read with the other look-ups: the columns of that row came with its code.
        const LettureFornitoreFE* letto = fornitore ? m_fornitoreLetto : m_clienteLetto;
        if (valori && letto && !codice.isEmpty() && codice == letto->perCodiceFiscale) *valori = letto->valoriCodiceFiscale;
    }
    return codice;
}

// ---- Bank data ----

QString clsImportFattureXML::CodiceBancarioDaCercare(const QString& codice) {
    return SoloCifre(codice) && codice.size() < 5 ? codice.rightJustified(5, QLatin1Char('0')) : codice;
}

const CreazioneLettaFE* clsImportFattureXML::BancaLetta(const PagamentoBancaFE& banca) const {
    if (banca.idPaeseCedente != QLatin1String("IT")) return nullptr;
    const QString abi = CodiceBancarioDaCercare(banca.abi), cab = CodiceBancarioDaCercare(banca.cab);
    if (abi.isEmpty()) return nullptr;
    const auto questa = [&](const CreazioneLettaFE* l) { return l && BancaTrovata(*l) && abi == l->abi && cab == l->cab; };
    if (questa(m_creazioneLetta)) return m_creazioneLetta;
    if (m_altreBanche)
        for (const CreazioneLettaFE& l : *m_altreBanche)
            if (questa(&l)) return &l;
    return nullptr;
}

bool clsImportFattureXML::PreparaDatiBancari(clsBanche& objBanche, const QString& idPaeseCedente, QString& abiTmp,
                                             QString& cabTmp, const QString& bicTmp, const QString& ibanCompletoTmp,
                                             const QString& istitutoFinanziarioTmp, DatiBancariFE& out,
                                             const Variant& clientID, qint32 hWnd, const CreazioneLettaFE* letta) {
    const QString iban = ibanCompletoTmp.trimmed();
    if (idPaeseCedente != QLatin1String("IT")) {
        out.codiceBancaTmp.clear();
        out.codiceAgenziaTmp.clear();
        out.numeroContoTmp.clear();
        if (!iban.isEmpty()) {
            out.ibanTmp = iban.left(4);
            out.bbanTmp = iban.mid(4);
        }
        return true;
    }
    abiTmp = CodiceBancarioDaCercare(abiTmp);
    cabTmp = CodiceBancarioDaCercare(cabTmp);
    if (iban.size() == 27) {
        out.ibanTmp = iban.left(4);
        out.bbanTmp = iban.mid(4);
        // The account only from an Italian IBAN whose check digits and CIN hold: a
        // mistyped one, or San Marino's of the same shape, names no account of ours.
        out.numeroContoTmp = iban::Italiano(iban).conto;
    }
    if (abiTmp.isEmpty()) return true;
    // The codes read with the look-ups, for these very ABI and CAB.
    const auto letto = [&](int i, QString& codice) {
        const Variant& v = letta->valori[size_t(i)];
        codice = v.isNull() ? QString() : vb::AsText(v).trimmed();
        return !v.isNull();
    };
    if (letta && (!letta->letta || letta->abi != abiTmp || letta->cab != cabTmp)) return false;
    if (!(letta ? letto(CreazioneLettaFE::Banca, out.codiceBancaTmp) : GetCodiceBancaDaABI(abiTmp, out.codiceBancaTmp))) {
        if (letta) return false;
        if (objBanche.ExistCodice(Variant(abiTmp), Variant(QString()))) return true;
        bool cancel = false;
        if (!objBanche.SalvaRecord(Variant(abiTmp), Variant(QString()), Variant(istitutoFinanziarioTmp.left(15)),
                                   Variant(abiTmp), Variant(QString()), Variant(QString()), Variant(QString()),
                                   Variant(QString()), clientID, hWnd, cancel))
            return true;
        out.codiceBancaTmp = abiTmp;
    }
    if (cabTmp.isEmpty()) return true;
    if (letta ? letto(CreazioneLettaFE::Agenzia, out.codiceAgenziaTmp)
              : GetCodiceAgenziaDaABICAB(abiTmp, cabTmp, out.codiceAgenziaTmp))
        return true;
    if (letta) return false;
    if (objBanche.ExistCodice(Variant(abiTmp), Variant(cabTmp))) return true;
    bool cancel = false;
    if (objBanche.SalvaRecord(Variant(abiTmp), Variant(cabTmp), Variant(QStringLiteral("Agenzia")), Variant(abiTmp),
                              Variant(cabTmp), Variant(bicTmp), Variant(QString()), Variant(QString()), clientID, hWnd,
                              cancel))
        out.codiceAgenziaTmp = cabTmp;
    return true;
}

// ---- Writing a counterpart ----

void clsImportFattureXML::ImpostaNodoID(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    modRavoServer::MarcaRecordUtente(T, clientID, hWnd);
}

std::vector<std::pair<QString, QString>> clsImportFattureXML::ColonneCliFor(const ServiziControparteFE& s,
                                                                          const ControparteFE& d) {
    // An empty code names no row: nothing read for it.
    const auto dato = [](const QString& codice) { return !codice.trimmed().isEmpty(); };
    // A description read with the look-ups, as the service gives it (trimmed, "" for none).
    const CreazioneLettaFE* const letta =
        m_creazioneLetta && m_creazioneLetta->valori.size() == size_t(CreazioneLettaFE::Quante) ? m_creazioneLetta : nullptr;
    const auto descrizione = [&](int i, const std::function<Variant()>& leggi) {
        if (!letta) return vb::AsText(leggi());
        // No row: no description, as the service gives it.
        const Variant& v = letta->valori[size_t(i)];
        return v.isNull() ? QString() : vb::Trim(v);
    };
    const QString descrizionePagamento =
        s.objPagamenti && dato(d.Codice_Pagamento)
            ? descrizione(CreazioneLettaFE::Pagamento,
                          [&] { return s.objPagamenti->GetDescrizionePagamento(Variant(d.Codice_Pagamento)); })
            : QString();
    const QString descrizioneListino =
        s.objAnagraficaListini && dato(d.Numero_Listino)
            ? descrizione(CreazioneLettaFE::Listino,
                          [&] { return s.objAnagraficaListini->GetDescrizioneListino(Variant(d.Numero_Listino)); })
            : QString();
    const QString descrizioneBanca =
        s.objBanche && dato(d.Codice_Banca)
            ? descrizione(CreazioneLettaFE::DescrizioneBanca,
                          [&] { return s.objBanche->GetDescrizioneBanca(Variant(d.Codice_Banca), Variant(QString())); })
            : QString();
    const QString descrizioneAgenzia =
        !dato(d.Codice_agenzia) ? descrizioneBanca
        : s.objBanche && dato(d.Codice_Banca)
            ? descrizione(CreazioneLettaFE::DescrizioneAgenzia,
                          [&] {
                              return s.objBanche->GetDescrizioneBanca(Variant(d.Codice_Banca), Variant(d.Codice_agenzia));
                          })
            : QString();
    const std::pair<const char*, QString> colonne[] = {
        {"Codice Cliente", d.Codice_Cliente},   {"Ragione Sociale", d.Ragione_Sociale},
        {"Ragione Sociale 2", d.Ragione_Sociale_2}, {"Partita IVA", d.Partita_Iva},
        {"Codice Fiscale", d.Codice_Fiscale},   {"Codice nazione", d.Codice_Nazione},
        {"Indirizzo", d.Indirizzo},             {"Cap", d.Cap},
        {"Località", d.Localita},               {"Provincia", d.Provincia},
        {"E-mail", d.E_mail},                   {"Codice Pagamento", d.Codice_Pagamento},
        {"Descrizione pagamento", descrizionePagamento}, {"Numero listino", d.Numero_Listino},
        {"Descrizione Listino", descrizioneListino}, {"Codice Valuta", d.Codice_valuta},
        {"SottocontoApparten", d.SottocontoApparten}, {"User Web", d.User_Web},
        {"Password Web", d.Password_Web},       {"Libero1", d.Libero1_CliFor},
        {"Libero2", d.Libero2_CliFor},          {"Codice Banca", d.Codice_Banca},
        {"Descrizione Banca", descrizioneBanca}, {"Codice Agenzia", d.Codice_agenzia},
        {"Descrizione Agenzia", descrizioneAgenzia}, {"Numero C/C", d.numero_C_C},
        {"IBAN", d.IBAN},                       {"BBAN", d.BBAN},
    };
    std::vector<std::pair<QString, QString>> out;
    for (const auto& [nome, valore] : colonne) out.emplace_back(QString::fromUtf8(nome), valore);
    return out;
}

bool clsImportFattureXML::Make_CliFor(const ServiziControparteFE& s, const QString& Ind_CliFor,
                                      const ControparteFE& d, const Variant& clientID, qint32 hWnd) {
    const QString tabella = Ind_CliFor == QLatin1String("F") ? kFornitori : kClienti;
    db::Recordset T;
    // No row is ever read for writing over: the row is inserted, and a code
    // stored meanwhile makes the insertion fail on the key.
    T.Open(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(tabella), cn, db::LockType::Optimistic);
    T.AddNew();
    for (const auto& [nome, valore] : ColonneCliFor(s, d)) {
        db::Field f = T.Fields(nome);
        // Cut to the column as declared: outside data must not fail the save.
        f = Variant(f.DefinedSize() > 0 ? valore.left(f.DefinedSize()) : valore);
    }
    ImpostaNodoID(T, clientID, hWnd);
    T.Update();
    T.Close();
    return true;
}

void clsImportFattureXML::BloccaControparte(const QString& Ind_CliFor, const QString& iso, const QString& partitaIva,
                                            const QString& codiceFiscale) {
    // Keyed by the cleaned number: two spellings of one seller wait for each other.
    const QString pi = campi_telematici::CodicePulito(partitaIva);
    const QString chiave = !pi.isEmpty() ? iso.trimmed().toUpper() + pi : campi_telematici::CodicePulito(codiceFiscale);
    // Sent with the look-up that follows it, which runs under it.
    modRavoServer::AccodaBloccoLavoro(cn, QStringLiteral("Controparte FE ") + Ind_CliFor, chiave);
}

std::function<QString()> clsImportFattureXML::CercaDoppia(clsPrimaNota& primaNota, const QDate& dataDocumento,
                                                         qint32 numeroDocumento, const QString& serie,
                                                         const QString& codiceFornitore, const QString& tipoCausale,
                                                         const QString& tipoRegistro, const QString& registro,
                                                         const QString& numero) {
    return [&primaNota, dataDocumento, numeroDocumento, serie, codiceFornitore, tipoCausale, tipoRegistro, registro,
            numero]() {
        Variant esistente = Variant(QString());
        if (!primaNota.ExistsRegistrazioneDocumento(esistente, Variant(dataDocumento), Variant(numeroDocumento),
                                                    Variant(serie), Variant(QStringLiteral("F")),
                                                    Variant(codiceFornitore), Variant(tipoCausale),
                                                    Variant(tipoRegistro), Variant(registro), numero))
            return QString();
        return vb::AsText(esistente);
    };
}

QString clsImportFattureXML::AvvisoSottocontoMancante(const QString& tipo, const QString& codice, const QString& numero,
                                                      const QString& sottoconto) {
    return QStringLiteral("- Attenzione per il %1 con codice %2 (utilizzato nella fattura %3) è stato impostato il "
                          "sottoconto %4 non esistente nel piano dei conti.")
        .arg(tipo, codice, numero, sottoconto);
}

clsImportFattureXML::Ricontrollo clsImportFattureXML::RicontrollaDoppia(clsPrimaNota& primaNota,
                                                                       const std::function<QString()>& giaRegistrata,
                                                                       QString& doppiaAccettata, LogImportFE& log,
                                                                       const std::function<void()>& sottoIlBlocco,
                                                                       const std::function<bool(const QString&)>& accodaVerifica) {
    // The same document from another workstation is either stored and met here,
    // or waits for this one.
    primaNota.BloccaProgressiviPrimaNota();
    if (sottoIlBlocco) sottoIlBlocco();
    if (accodaVerifica && accodaVerifica(doppiaAccettata)) return Ricontrollo::Prosegui;
    const QString doppia = giaRegistrata();
    if (doppia.isEmpty() || doppia == doppiaAccettata) return Ricontrollo::Prosegui;
    cn->RollbackTrans();
    if (!ConfermaDoppia(doppia, log)) return Ricontrollo::Annulla;
    doppiaAccettata = doppia;
    return Ricontrollo::Ripeti;
}

void clsImportFattureXML::NotaControparteCreata(const QString& Ind_CliFor, const ControparteFE& dati) {
    if (!m_lettureCorsa) return;
    const QString tabella = Ind_CliFor == QLatin1String("F") ? kFornitori : kClienti;
    // The run's next documents find it by its cleaned number, however they spell it.
    for (const auto& [colonna, numero] :
         {std::pair{"Partita Iva", &dati.Partita_Iva}, std::pair{"Codice Fiscale", &dati.Codice_Fiscale}}) {
        auto it = m_lettureCorsa->numeriNonPuliti.find(tabella + QLatin1Char('|') + QLatin1String(colonna));
        if (it != m_lettureCorsa->numeriNonPuliti.end() && NonScrittoPulito(*numero))
            AggiungiNumeroNonPulito(*it, Variant(*numero), dati.Codice_Cliente);
    }
}

bool clsImportFattureXML::CreaControparte(const ServiziControparteFE& servizi, const QString& Ind_CliFor,
                                          ControparteFE& dati, const QString& idPaeseISO,
                                          const PagamentoBancaFE* banca, const Variant& clientID, qint32 hWnd,
                                          QString& rigaLog, bool* trovata, QStringList* avvisiTrovata) {
    if (trovata) *trovata = false;
    const bool fornitore = Ind_CliFor == QLatin1String("F");
    const QString chi = fornitore ? QStringLiteral("fornitore") : QStringLiteral("cliente");
    for (int tentativo = 1;; ++tentativo) {
        const qint32 codice = mcr::ConvertiInLong(Variant(fornitore ? GetMaxCodiceFornitore() : GetMaxCodiceCliente())) + 1;
        if (codice >= 1000000) {
            rigaLog = QStringLiteral("- Attenzione il codice attribuito al nuovo %1 ha superato il valore limite 999999, "
                                     "impossibile proseguire")
                          .arg(chi);
            return false;
        }
        const QString nazione = GetCodiceNazioneDaISO(idPaeseISO);
        if (nazione.isEmpty()) {
            rigaLog = QStringLiteral("- Attenzione non esiste nessuna nazione con il codice ISO '%1', impossibile proseguire")
                          .arg(idPaeseISO);
            return false;
        }
        dati.Codice_Cliente = QStringLiteral("%1").arg(codice, 6, 10, QLatin1Char('0'));
        dati.Codice_Nazione = nazione;
        if (m_codiceScelto) m_codiceScelto(dati.Codice_Cliente);
        cn->BeginTrans();
        try {
            // Another workstation importing the same counterpart waits here and then
            // finds the one this creates.
            BloccaControparte(Ind_CliFor, idPaeseISO, dati.Partita_Iva, dati.Codice_Fiscale);
            // Under the lock the run's list of the numbers not written clean is read again
            // (on the server kind its rows written since): a seller another workstation
            // stored meanwhile is seen.
            const QString tabella = fornitore ? kFornitori : kClienti;
            if (m_lettureCorsa && m_lettureCorsa->numeriNonPuliti.contains(tabella + QStringLiteral("|Partita Iva")) &&
                (cn->kind() == db::Kind::PostgreSQL ||
                 vb::CLng(cn->Scalar(QStringLiteral("PRAGMA data_version"))) != m_lettureCorsa->versioneDati.value(tabella)))
                LeggiNumeriNonPuliti(tabella, true);
            QStringList avvisi;
            const QString esistente = CercaControparte(Ind_CliFor, dati.Partita_Iva, dati.Codice_Fiscale, idPaeseISO, avvisi);
            if (!esistente.isEmpty()) {
                cn->CommitTrans();
                dati.Codice_Cliente = esistente;
                if (trovata) *trovata = true;
                if (avvisiTrovata) *avvisiTrovata << avvisi;
                return true;
            }
            if (banca && servizi.objBanche) {
                QString abi = banca->abi, cab = banca->cab;
                DatiBancariFE b;
                PreparaDatiBancari(*servizi.objBanche, banca->idPaeseCedente, abi, cab, banca->bic, banca->iban,
                                   banca->istitutoFinanziario, b, clientID, hWnd);
                dati.Codice_Banca = b.codiceBancaTmp;
                dati.Codice_agenzia = b.codiceAgenziaTmp;
                dati.IBAN = b.ibanTmp;
                dati.BBAN = b.bbanTmp;
                dati.numero_C_C = b.numeroContoTmp;
            }
            Make_CliFor(servizi, Ind_CliFor, dati, clientID, hWnd);
            cn->CommitTrans();
            NotaControparteCreata(Ind_CliFor, dati);
            return true;
        } catch (const db::DbError& e) {
            cn->RollbackTrans();
            if (e.Number() == db::dberr::DuplicateKey && tentativo < 5) continue;
            rigaLog = QStringLiteral("- Errore durante la creazione del %1: %2").arg(chi, e.Description());
            return false;
        } catch (const RuntimeError& e) {
            cn->RollbackTrans();
            rigaLog = QStringLiteral("- Errore durante la creazione del %1: %2").arg(chi, e.Description());
            return false;
        }
    }
}

} // namespace ravo
