// FatturaPA values into the system's: VAT codes of summaries, payment types,
// numbers, dates and the split of the document number.
#include "einvoice/clsImportFattureXML.h"
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "db/ResultSet.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include <algorithm>

namespace ravo {

namespace mcr = modComuniRavo;

namespace {

// Used twice: the SQL filter selects the settings by this start of the name, and Aggiungi cuts it
// off, so that "Import documento FE - Codice IVA N2.1" is kept under "CODICE IVA N2.1".
const QString kPrefisso = QStringLiteral("Import documento FE - ");

// Digits only, and at least one.
bool SoloCifre(const QString& t) { return !t.isEmpty() && client::modComuniRavo::SoloCifre(t); }

// The position of a nature in the VAT codes' nature column; -1 for none.
int PosizioneNatura(const QString& natura) {
    // The index found here is compared with [Natura operazione fattura PA] in the queries, so the
    // order of NatureIvaFatturaPA must stay in step with the stored values. The match is exact,
    // case included.
    for (size_t i = 0; i < NatureIvaFatturaPA.size(); ++i)
        if (natura == QLatin1String(NatureIvaFatturaPA[i].codice)) return int(i);
    return -1;
}

} // namespace

// ---- Standard VAT codes ----

const QString& CodiciStandardFE::Sql() {
    // Leggi and Accoda both read this by position: column 0 is the name, column 1 the value.
    static const QString sql = QStringLiteral("SELECT [Nome riferimento], [Valore riferimento] FROM [Riferimenti Standard] "
                                              "WHERE [Nome riferimento] LIKE ?");
    return sql;
}

std::vector<Variant> CodiciStandardFE::Parametri() {
    // The prefix holds neither '%' nor '_', so it needs no escaping in the LIKE pattern.
    return {Variant(kPrefisso + QLatin1Char('%'))};
}

CodiciStandardFE CodiciStandardFE::Leggi(const db::ConnectionPtr& cn) {
    CodiciStandardFE c;
    db::Recordset rs;
    rs.Open(Sql(), cn, db::LockType::ReadOnly, Parametri());
    for (; !rs.Eof(); rs.MoveNext()) c.Aggiungi(vb::AsText(rs.Fields(0).Value()), rs.Fields(1).Value());
    return c;
}

// The queued form of Leggi. The settings live inside the callback: `letti` gets a reference that
// ends with the call and must copy what it wants to keep.
void CodiciStandardFE::Accoda(const db::ConnectionPtr& cn, std::function<void(const CodiciStandardFE&)> letti) {
    cn->AccodaLettura(Sql(), Parametri(), [letti = std::move(letti)](const db::ResultSet& r) {
        CodiciStandardFE c;
        for (size_t i = 0; i < r.rows; ++i) c.Aggiungi(vb::AsText(r.at(i, 0)), r.at(i, 1));
        letti(c);
    });
}

void CodiciStandardFE::Aggiungi(const QString& nome, const Variant& v) {
    // Compared without case because LIKE treats case differently from one engine to another. It
    // also guarantees that the cut by length below removes the prefix and nothing else.
    if (!nome.startsWith(kPrefisso, Qt::CaseInsensitive)) return;
    // Keys are stored in capitals and a repeated one replaces the value before it, so of two names
    // differing in case the last row read wins. A null value becomes an empty text.
    m_valori.insert(nome.mid(kPrefisso.size()).toUpper(), v.isNull() ? QString() : vb::AsText(v).trimmed());
}

// A missing key and one stored blank both come back empty: callers can test isEmpty() but can't
// tell the two apart.
QString CodiciStandardFE::Valore(const QString& chiave) const { return m_valori.value(chiave.toUpper()); }

// `chiave` is given without the prefix, as for Valore; a value already read under it is replaced.
void CodiciStandardFE::Imposta(const QString& chiave, const QString& valore) {
    m_valori.insert(chiave.toUpper(), valore.trimmed());
}

// Tries the sub-code's own setting, then its family's, then the rate. `natura` is also an output:
// "N2.1" without a code of its own leaves here as "N2", with the value of "Codice IVA N2".
QString clsImportFattureXML::GetCodiceIvaDaParametri(const CodiciStandardFE& parametri, double aliquota,
                                                    QString& natura) {
    static const QStringList kSottocodici = {
        QStringLiteral("N2.1"), QStringLiteral("N2.2"), QStringLiteral("N3.1"), QStringLiteral("N3.2"),
        QStringLiteral("N3.3"), QStringLiteral("N3.4"), QStringLiteral("N3.5"), QStringLiteral("N3.6"),
        QStringLiteral("N6.1"), QStringLiteral("N6.2"), QStringLiteral("N6.3"), QStringLiteral("N6.4"),
        QStringLiteral("N6.5"), QStringLiteral("N6.6"), QStringLiteral("N6.7"), QStringLiteral("N6.8"),
        QStringLiteral("N6.9")};
    if (kSottocodici.contains(natura)) {
        const QString codice = parametri.Valore(QStringLiteral("Codice IVA ") + natura);
        if (!codice.isEmpty()) return codice;
    }
    // Runs even if no code is found later, so a caller that still needs the full nature must copy
    // it first. A sub-code outside the list above is shortened too: "N3.7" goes on as "N3".
    natura = natura.left(2);
    // N7 has its key like the other families: the standard-codes window stores it.
    static const QStringList kFamiglie = {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"),
                                          QStringLiteral("N4"), QStringLiteral("N5"), QStringLiteral("N6"),
                                          QStringLiteral("N7")};
    // A known family ends the search here even when its setting is empty: an operation with a
    // nature must not take the code of a plain rate.
    if (kFamiglie.contains(natura)) return parametri.Valore(QStringLiteral("Codice IVA ") + natura);
    for (int i = 1; i <= 4; ++i) {
        const double a = mcr::ConvertiInDouble(Variant(parametri.Valore(QStringLiteral("Aliquota %1").arg(i))));
        // The first of the four slots with this rate decides, even if its code is blank; later
        // slots with the same rate are not looked at.
        if (a == aliquota) return parametri.Valore(QStringLiteral("Codice IVA %1").arg(i));
    }
    return QString();
}

// The settings come first and the VAT code table is the fallback. An empty result means that
// neither gave a code.
QString clsImportFattureXML::GetCodiceIvaRiepilogo(const CodiciStandardFE& parametri, double aliquota,
                                                  QString& natura) {
    const QString naturaRiepilogo = natura.trimmed();   // before the settings shorten it
    const QString codice = GetCodiceIvaDaParametri(parametri, aliquota, natura);
    if (!codice.isEmpty()) return codice;
    // From the table only a code of the same rate and the same nature: the flags
    // alone put exempt, excluded and San Marino operations under one code.
    QString condizione;
    // Stays 0 for a summary without a nature. The ORDER BY below then ranks all the rows alike,
    // and the lowest code is taken.
    int esatta = 0;
    if (naturaRiepilogo.isEmpty()) {
        condizione = QStringLiteral(" AND coalesce([Natura operazione fattura PA], 0) = 0"
                                    " AND coalesce([Flag Split Payment fattura PA], 0) = 0"
                                    " AND coalesce([Flag Reverse Charge], 0) = 0"
                                    " AND coalesce([Acquisto Intracomunitario], 0) = 0");
    } else {
        esatta = PosizioneNatura(naturaRiepilogo);
        // -1 is an unknown nature, and 0 in the column stands for no nature. Searching with either
        // could return a code that doesn't belong to the summary's nature, so the search stops.
        if (esatta <= 0) return QString();
        // A sub-code also fits a code of its family's own nature (N2 for N2.1).
        const int famiglia = esatta > 7 ? PosizioneNatura(naturaRiepilogo.left(2)) : esatta;
        // For "N2.1" the list holds the positions of N2.1 and N2; up to position 7 both numbers
        // are the same.
        condizione = QStringLiteral(" AND [Natura operazione fattura PA] IN (%1, %2)").arg(esatta).arg(famiglia);
    }
    db::Recordset rs;
    // The CASE puts a code of the exact nature before one of its family, whatever their codes.
    // This arg() fills the ORDER BY literal alone: `condizione` already has its numbers.
    rs.Open(QStringLiteral("SELECT [Codice IVA] FROM [Codici Iva] WHERE [Aliquota] = ?") + condizione +
                QStringLiteral(" ORDER BY CASE WHEN coalesce([Natura operazione fattura PA], 0) = %1 THEN 0 ELSE 1 "
                               "END, [Codice IVA] LIMIT 1")
                    .arg(esatta),
            cn, db::LockType::ReadOnly, {Variant(mcr::ConvertiInCurrency(Variant(aliquota)))});
    return rs.Eof() ? QString() : vb::AsText(rs.Fields(0).Value()).trimmed();
}

// Keeps the given code if it carries the split payment flag; otherwise takes the lowest flagged
// code of that rate without a nature, or returns empty if there is none.
QString clsImportFattureXML::GetCodiceIvaSplitPayment(double aliquota, const QString& codice) {
    if (!codice.isEmpty()) {
        const Variant v = cn->Scalar(QStringLiteral("SELECT [Flag Split Payment fattura PA] FROM [Codici Iva] WHERE "
                                                    "[Codice IVA] = ?"),
                                     {Variant(codice)});
        // A code missing from the table or with a null flag counts as not flagged and goes on to
        // the search by rate.
        if (!v.isNull() && !v.isEmpty() && mcr::ConvertiInDouble(v) != 0) return codice;
    }
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Codice IVA] FROM [Codici Iva] WHERE [Aliquota] = ? AND "
                           "coalesce([Flag Split Payment fattura PA], 0) <> 0 AND "
                           "coalesce([Natura operazione fattura PA], 0) = 0 ORDER BY [Codice IVA] LIMIT 1"),
            cn, db::LockType::ReadOnly, {Variant(mcr::ConvertiInCurrency(Variant(aliquota)))});
    return rs.Eof() ? QString() : vb::AsText(rs.Fields(0).Value()).trimmed();
}

// Summaries with another esigibilita pass untouched. On success the summary's code may be
// replaced; on false it is unchanged and the reason is in the log.
bool clsImportFattureXML::CodiceSplitPayment(RiepilogoLetto& r, const QString& numero, LogImportFE& log) {
    if (r.esigibilita != QLatin1String("S")) return true;
    const QString codice = GetCodiceIvaSplitPayment(r.aliquota, r.codiceIva);
    if (codice.isEmpty()) {
        const QString aliquota = vb::AsText(Variant(r.aliquota));
        // Both values go in with a single arg() call, which also fills the repeated %2 and doesn't
        // replace a "%2" that the invoice number might contain.
        log.Riga(QStringLiteral("- Attenzione la fattura n. %1 riporta IVA all'aliquota '%2' in scissione dei pagamenti "
                                "(esigibilità 'S'), da versare all'Erario: impostare nella tabella dei codici IVA un "
                                "codice con aliquota %2 e il flag 'Split Payment', impossibile proseguire.")
                     .arg(numero, aliquota));
        return false;
    }
    r.codiceIva = codice;
    return true;
}

// A null result means failure, already logged; without split payment the result is not null.
// Callers must therefore test isNull(), since isEmpty() would not tell the two apart.
QString clsImportFattureXML::ContoSplitPayment(const std::vector<RiepilogoLetto>& riepiloghi, const QString& numero,
                                               LogImportFE& log) {
    const bool split = std::any_of(riepiloghi.begin(), riepiloghi.end(),
                                   [](const RiepilogoLetto& r) { return r.esigibilita == QLatin1String("S"); });
    if (!split) return QStringLiteral("");
    const Variant v = cn->Scalar(QStringLiteral("SELECT [SottIVASplitPaymentVend] FROM [Riferimenti Contabili]"));
    const QString conto = v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed();
    if (!conto.isEmpty()) return conto;
    log.Riga(QStringLiteral("- Attenzione la fattura n. %1 riporta IVA in scissione dei pagamenti (esigibilità 'S'): "
                            "indicare nella tabella dei riferimenti contabili il sottoconto 'IVA c/vendite Split "
                            "Payment' che la riceve, impossibile proseguire.")
                 .arg(numero));
    return QString();
}

// An empty result means that the type doesn't stop the import; types outside the table fall in
// this case. Otherwise the result is the complete log line.
QString clsImportFattureXML::TipoDocumentoNonImportabile(const QString& tipoDocumento, const QString& numero,
                                                         bool reverseCharge) {
    static const QHash<QString, QString> kTipi = {
        {"TD16", "integrazione fattura reverse charge interno"},
        {"TD17", "integrazione/autofattura per acquisto servizi dall'estero"},
        {"TD18", "integrazione per acquisto di beni intracomunitari"},
        {"TD19", "integrazione/autofattura per acquisto di beni ex art.17 c.2 DPR 633/72"},
        {"TD20", "autofattura per regolarizzazione e integrazione delle fatture"},
        {"TD21", "autofattura per splafonamento"},
        {"TD22", "estrazione beni da Deposito IVA"},
        {"TD23", "estrazione beni da Deposito IVA con versamento dell'IVA"},
        {"TD27", "fattura per autoconsumo o per cessioni gratuite senza rivalsa"},
        {"TD28", "acquisti da San Marino con IVA (fattura cartacea)"},
    };
    const QString t = tipoDocumento.trimmed();
    const auto it = kTipi.constFind(t);
    if (it == kTipi.constEnd()) return QString();
    // Comparing as text works because `t` is by now one of the table's keys, all "TD" and two
    // digits: TD16 to TD19 give true, TD20 and later false.
    const bool integrazione = t <= QLatin1String("TD19");
    // The reverse-charge import posts the VAT the buyer owes in both registers.
    if (integrazione && reverseCharge) return QString();
    return QStringLiteral("- Attenzione il documento n. %1 è di tipo %2 (%3): non è una fattura di acquisto dal "
                          "cedente, impossibile proseguire. %4")
        .arg(numero, t, *it,
             integrazione ? QStringLiteral("Registrare l'integrazione a mano, oppure con l'import delle fatture "
                                           "reverse charge se i riepiloghi riportano la natura N6.")
                          : QStringLiteral("Registrare il documento a mano."));
}

// "N6.3" looks for "Codice IVA N6.3 R.C." and, if that is blank, for "Codice IVA N6 R.C.". It
// needs the full nature: one already shortened by GetCodiceIvaDaParametri goes straight to the N6
// code.
QString clsImportFattureXML::GetCodiceIvaReverseCharge(const CodiciStandardFE& parametri, const QString& natura) {
    QString codice;
    // The length is tested first so that natura[3] is within the string.
    if (natura.size() == 4 && natura.startsWith(QLatin1String("N6.")) && natura[3] >= QLatin1Char('1') &&
        natura[3] <= QLatin1Char('9'))
        codice = parametri.Valore(QStringLiteral("Codice IVA ") + natura + QStringLiteral(" R.C."));
    if (codice.isEmpty()) codice = parametri.Valore(QStringLiteral("Codice IVA N6 R.C."));
    return codice;
}

// ---- Payment types, kinds, numbers, dates ----

QString clsImportFattureXML::ConvertiModalitaPagamento(const QString& ModalitaPagamento) {
    static const QHash<QString, QString> kMappa = {
        {"MP01", "CO"}, {"MP02", "AS"}, {"MP03", "AC"}, {"MP04", "CO"}, {"MP05", "BO"}, {"MP06", "RD"},
        {"MP07", "AB"}, {"MP08", "CP"}, {"MP09", "RI"}, {"MP10", "RI"}, {"MP11", "RI"}, {"MP12", "RB"},
        {"MP13", "AB"}, {"MP14", "RD"}, {"MP15", "RD"}, {"MP16", "AB"}, {"MP17", "RD"}, {"MP18", "CT"},
        {"MP19", "RI"}, {"MP20", "RI"}, {"MP21", "RI"}, {"MP22", "TT"}, {"MP23", "PA"},
    };
    // An unknown or empty type gives an empty string; the key is looked up as it is, without
    // trimming.
    return kMappa.value(ModalitaPagamento);
}

bool clsImportFattureXML::IsNotaCredito(const QString& TipoDocumento) {
    return TipoDocumento == QLatin1String("TD04");
}

// Turns the XML's decimal point into the comma handed to the conversion: "1234.56" becomes
// "1234,56". Each point is replaced, so the text must not have thousands separators.
double clsImportFattureXML::ConvertiNumeroXML(const QString& testo) {
    if (testo.isEmpty()) return 0;
    QString t = testo;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return mcr::ConvertiInDouble(Variant(t.trimmed()));
}

// Cuts by position and expects yyyy-mm-dd: "2024-03-15" gives "15/03/2024". Whatever follows the
// tenth character, such as a time zone, is dropped; the date itself is not validated.
QString clsImportFattureXML::ConvertiDataXML(const QString& testo) {
    if (testo.isEmpty()) return QString();
    return testo.mid(8, 2) + QLatin1Char('/') + testo.mid(5, 2) + QLatin1Char('/') + testo.left(4);
}

// `Numero` is taken by value, so a caller may pass the same variable as input and output although
// the outputs are cleared first. A blank number leaves both empty.
void clsImportFattureXML::DividiNumeroDocumento(QString Numero, QString& numero, QString& serie) {
    numero.clear();
    serie.clear();
    const QString t = Numero.trimmed();
    if (t.isEmpty()) return;
    QString sorgente;
    bool trovato = false;
    // The order of this list decides, not the position in the text: "FT/12-3" is split at the
    // hyphen, giving number 3 and series "FT/12".
    for (const QChar sep : {QLatin1Char(' '), QLatin1Char('-'), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('_')}) {
        const qsizetype i = t.indexOf(sep);
        if (i < 0) continue;
        trovato = true;
        const QString sinistra = t.left(i), destra = t.mid(i + 1);
        // Plain digits only: other numeric forms ("1e20") would overflow the number.
        if (SoloCifre(sinistra)) {
            // Nine digits always fit a 32-bit number. The last ones are kept: "2024000123/A" gives
            // 24000123 with series "A".
            sorgente = sinistra.right(9);
            // With digits on the left, the right part is the series whatever it holds: "15/2024"
            // is number 15, series "2024".
            serie = destra;
        } else {
            // The digits of the whole right part are joined, across any further separator:
            // "FT-12/2024" gives 122024 with series "FT".
            QString cifre;
            for (const QChar c : destra)
                if (c.isDigit() && c.unicode() < 128) cifre += c;
            // A right part without digits still needs a number, so 999999 stands in for it.
            sorgente = cifre.isEmpty() ? QStringLiteral("999999") : cifre.right(9);
            serie = sinistra;
        }
        break;
    }
    if (!trovato) {
        if (SoloCifre(t)) {
            sorgente = t.right(9);
        } else {
            const auto cifra = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
            if (cifra(t[0])) {
                qsizetype n = 0;
                while (n < t.size() && cifra(t[n])) ++n;
                // Digits at the start win over those at the end: "12AB34" gives number 12 and
                // series "AB34".
                sorgente = t.left(n);
                serie = t.mid(n);
            } else {
                qsizetype n = t.size();
                while (n > 0 && cifra(t[n - 1])) --n;
                // Takes the run of digits at the end: "FT123" gives "123" and "FT". With a letter
                // last, as in "A1B", the run is empty, the whole text becomes the series and the
                // number falls back to 999999.
                sorgente = t.mid(n);
                serie = t.left(n);
            }
            if (sorgente.isEmpty()) sorgente = QStringLiteral("999999");
            // This branch keeps six digits, not nine: "FT20240015" gives 240015.
            sorgente = sorgente.right(6);
        }
    }
    // Going through a number drops leading zeros: "000123" becomes "123".
    numero = QString::number(mcr::ConvertiInLong(Variant(sorgente)));
    // The series is cut from its end: "FATTURA-7" gives number 7 and series "FATTUR".
    serie = serie.left(6);
}

} // namespace ravo
