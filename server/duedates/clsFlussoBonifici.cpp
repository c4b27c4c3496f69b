// The CBI flow of a supplier transfer list; see clsFlussoBonifici.h.
#include "duedates/clsFlussoBonifici.h"
#include "core/ControlloIban.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "duedates/clsDistinteBonifici.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsBancheAzienda.h"
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "telematics/FileTracciato.h"
#include <QFile>
#include <QHash>
#include <cmath>
#include <cstdlib>

namespace ravo {

using namespace modComuniRavo;
using Campo = FileTracciato::Campo;

namespace {

// A stored text as every tax and bank file judges it: ordinary blanks trimmed, a TAB or
// a line break at an end kept for the record's check to name (trimmed away it would
// hide a typing fault).
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::Trim(v); }
// A number or a code as every file writes it.
QString codice(const Variant& v) { return campi_telematici::NumeroPulito(v); }


// A stored text held in a field of that width: cut or blank-filled.
QString fisso(const Variant& v, int w) { return testo(v).left(w).leftJustified(w, u' '); }

// Whole number in w digits with leading zeros, cut to its first w characters.
QString cifre(qint64 n, int w) { return QStringLiteral("%1").arg(n, w, 10, QLatin1Char('0')).left(w); }

// An account number: blanks removed, right-aligned in 12 and zero-filled.
QString contoCorrente(const Variant& v) {
    // Inner blanks go too, so "12 34 567" becomes "000001234567". A longer number keeps its first
    // 12 characters, and an empty one becomes twelve zeros.
    QString t = testo(v).remove(u' ');
    return t.size() >= 12 ? t.left(12) : QString(12 - t.size(), u'0') + t;
}

} // namespace

// Null, empty and non-numeric values all end as w zeros, so a numeric field of the flow is filled
// even where the registry holds nothing. A number with more than w digits keeps its leading ones.
QString clsFlussoBonifici::FormatN(const Variant& v, int w) {
    const QString t = testo(v);
    bool numero = !t.isEmpty() && vb::IsNumeric(v);
    if (!numero) return QString(w, u'0');
    // Decimals are rounded to the nearest whole number, halves away from zero, before the zeros
    // are added: 3069 in 5 digits gives "03069".
    return cifre(qint64(std::llround(ConvertiInDouble(v))), w);
}

// The case is changed before the alignment, so the width is applied to the text as it will be
// written.
QString clsFlussoBonifici::FormatAN(const Variant& v, int w) { return AllineaASinistra(caratteri_fiscali::Maiuscolo(testo(v)), w); }

// Takes a true date or a text. Whatever cannot be read as a date gives six zeros rather than an
// error, so callers need no test of their own.
QString clsFlussoBonifici::FormatDataCBI(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QStringLiteral("000000");
    // A stored date (the usual case): no text to read back.
    if (v.isDate()) {
        const QDate d = v.toDate().date();
        if (!d.isValid()) return QStringLiteral("000000");
        // The digits are composed as one number and then padded: 5 March 2024 is 5 * 10000 + 3 *
        // 100 + 24 = 50324, written "050324". The padding restores the zero that days 1 to 9 lose.
        const int n = d.day() * 10000 + d.month() * 100 + d.year() % 100;
        return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    }
    // A text that still holds an underscore, as an input mask not filled in does, or nothing but
    // blanks counts as no date before any parsing is tried.
    if (v.isString() && (vb::AsText(v).contains(u'_') || vb::AsText(v).trimmed().isEmpty())) return QStringLiteral("000000");
    if (!vb::IsDate(v)) return QStringLiteral("000000");
    const QDate d = vb::DateValue(v).date();
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
}

// Case does not count in the comparison, and the first column that matches wins. A missing column
// stops the caller through the error raised below, so the positions it goes on to use are real
// ones.
int clsFlussoBonifici::Colonna(db::Recordset& rs, const char* nome) {
    const QString n = QString::fromUtf8(nome);
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(n, Qt::CaseInsensitive) == 0) return i;
    rs.Fields(n);   // raises "item not found"
    return -1;
}

long clsFlussoBonifici::RigheDistinta(const Variant& lista) const {
    db::Recordset rs;
    // Counts the stored rows of the list, not those of the issue data set. MakeFlussoBonificiSEPA
    // uses the number just to reserve memory, so a larger count does no harm there.
    rs.Open(QStringLiteral("SELECT count(*) FROM [Distinte Bonifici Righe] WHERE [Numero Distinta] = ?"), cn,
            db::LockType::ReadOnly, {lista});
    return rs.Eof() ? 0 : ConvertiInLong(rs.Fields(0).Value());
}

// raw() counts ten-thousandths, so 100 of them make a cent. 12.345 is 123450; adding 50 and
// dividing by 100 gives 1235, while 12.3449 gives 1234.
qint64 clsFlussoBonifici::Centesimi(const Variant& importo) {
    const qint64 r = ConvertiInCurrency(importo).raw();
    // The rounding works on the absolute value because integer division drops the remainder
    // towards zero. The sign comes back at the end, so -12.345 gives -1235, the mirror of the
    // positive case.
    const qint64 a = r < 0 ? -r : r;
    return (a + 50) / 100 * (r < 0 ? -1 : 1);
}

// Checks the bank and the company first, then writes a PC record, seven records for each transfer
// (10, 17, 20, 30, 40, 50, 70) and the closing EF record with the totals. It stops at the first
// fault, leaving its text in Errore; texts that are merely too long go to Avvisi and do not stop
// it.
bool clsFlussoBonifici::MakeFlussoBonifici(const Variant& Numero_Distinta, const QString& percorso,
                                           const QString& DataDistinta, const QString& NomeSupporto) {
    Errore.clear();
    Avvisi.clear();
    // Adds a line to Avvisi only when the text does not fit in n characters. It needs the whole
    // text: one already cut to its field would raise no notice.
    const auto taglio = [&](const QString& chi, const char* campo, const QString& t, int n) {
        if (const QString a = campi_telematici::Taglio(QString::fromUtf8(campo), t.trimmed(), n); !a.isEmpty())
            Avvisi << caratteri_fiscali::Leggibile(chi) + QStringLiteral(": ") + a;
    };
    const Variant lista(ConvertiInLong(Numero_Distinta));
    clsAnagraficaAzienda azienda;
    clsBancheAzienda bancheAzienda;
    clsDistinteBonifici distinte;
    clsBanche banche;
    clsClientiFornitori fornitori;
    // The helpers all work on the connection of this object, so they read the same data, including
    // whatever its open transaction has changed.
    azienda.cn = bancheAzienda.cn = distinte.cn = banche.cn = fornitori.cn = cn;

    Variant ragione, indEs, capEs, citEs, provEs, indirizzo, cap, citta, provincia, cf, piva;
    azienda.GetDatiFiscaliAzienda(ragione, indEs, capEs, citEs, provEs, indirizzo, cap, citta, provincia, cf, piva);
    QString codiceBanca, codiceAgenzia;
    // The list gives the codes of its presentation bank and branch, and these are the key to the
    // bank data read next, so the two calls cannot change places.
    distinte.GetDatiBancaAgenziaPresDistintaBonifici(lista, codiceBanca, codiceAgenzia);
    Variant sia, abi, cab, conto, firma, iban, bban, cuc, bic;
    bancheAzienda.GetDatiBancaAziendaGenerazioneFlussi(Variant(codiceBanca), Variant(codiceAgenzia), sia, abi, cab, conto,
                                                       firma, iban, bban, cuc, bic);
    // The bank cannot route a flow without its sender and the ordering account.
    const std::pair<const char*, Variant> obbligatori[] = {
        {"Codice SIA", sia}, {"Codice ABI", abi}, {"Codice CAB", cab}, {"Conto ordinante", conto}};
    // The first empty field ends the run. This happens before the file is opened, so nothing has
    // been written by then.
    for (const auto& [nome, valore] : obbligatori)
        if (testo(valore).isEmpty()) {
            Errore = QStringLiteral("Manca il %1 della banca di presentazione %2/%3.")
                         .arg(QString::fromLatin1(nome), codiceBanca, codiceAgenzia);
            return false;
        }

    // ABI and CAB are brought to five digits here once, because the PC and EF records and each
    // record 10 repeat them. A list date that cannot be read becomes "000000".
    const QString siaT = testo(sia), abiN = FormatN(abi, 5), cabN = FormatN(cab, 5), contoT = testo(conto),
                  data = FormatDataCBI(Variant(DataDistinta));
    // The company texts are the same for each transfer, so they are cut and blank-filled once,
    // outside the loop. The company name ends at exactly 30 characters.
    const QString ragioneAzienda = fisso(ragione, 40).left(30), indirizzoAzienda = fisso(indirizzo, 25),
                  cittaAzienda = fisso(citta, 25);
    // The limits 30, 25 and 25 are those of the cuts just above. Change one and the other must
    // follow, or the notices will not match what the file holds.
    taglio(QStringLiteral("azienda"), "ragione sociale azienda", testo(ragione), 30);
    taglio(QStringLiteral("azienda"), "indirizzo azienda", testo(indirizzo), 25);
    taglio(QStringLiteral("azienda"), "citta azienda", testo(citta), 25);
    // Numbers checked and written without blanks of any kind.
    const QString pivaAzienda = codice(piva), cfAzienda = codice(cf);
    // The VAT number has precedence, and the tax code stands in when there is none. Both cuts, to
    // 11 and to 16, are harmless only because the checks below refuse a number that does not
    // qualify before anything is written.
    const QString pivaOCf = pivaAzienda.isEmpty() ? fisso(Variant(cfAzienda), 16) : fisso(Variant(pivaAzienda), 11);
    // A TAB or a line break named first, as the lists do: it is no part of a code too long.
    if (pivaAzienda.isEmpty())
        if (const QString e = campi_telematici::ErroreCarattereCodice(cfAzienda); !e.isEmpty()) {
            Errore = QStringLiteral("Il campo codice fiscale dell'azienda ") + e +
                     QStringLiteral(": impossibile generare il flusso.");
            return false;
        }
    // fisso has already cut pivaOCf to 16 characters, so the length is tested on cfAzienda, which
    // is still whole.
    if (pivaAzienda.isEmpty() && cfAzienda.size() > 16) {
        Errore = QStringLiteral("Il codice fiscale dell'azienda \"%1\" supera le 16 posizioni del campo: impossibile "
                                "generare il flusso.")
                     .arg(caratteri_fiscali::Leggibile(cfAzienda));
        return false;
    }
    // The bank hands the record to the tax authority: another number would name another taxpayer.
    if (const QString e = campi_telematici::ErrorePartitaIva(pivaAzienda); !e.isEmpty()) {
        Errore = QStringLiteral("Il campo partita IVA dell'azienda ") + e + QStringLiteral(": impossibile generare il flusso.");
        return false;
    }
    // A company without a VAT number is named by its tax code, of the same rule as every file's.
    if (pivaAzienda.isEmpty())
        if (const QString e = campi_telematici::ErroreCodiceFiscale(cfAzienda); !e.isEmpty()) {
            // With no VAT number this point is reached only because the VAT test above lets an
            // empty one through. One of the two numbers is therefore checked in full, whichever
            // goes into record 20.
            Errore = QStringLiteral("Il campo codice fiscale dell'azienda ") + e +
                     QStringLiteral(": impossibile generare il flusso.");
            return false;
        }
    // Sent to a temporary file as it is made, renamed over the path only when whole.
    FileTracciato file(120);
    // The comma expression stores the reason and then returns False. Each failed write further
    // down leaves the method in the same way.
    if (!file.Apri(percorso)) return (Errore = file.Errore()), false;
    // A refused character is reported with whose data it is.
    QString soggetto = QStringLiteral("distinta %1").arg(vb::AsText(lista));
    // soggetto is captured by reference. Assigning it before a record changes whose name a refusal
    // carries, which the loop relies on when it passes from supplier to company and back.
    auto scrivi = [&](const std::vector<Campo>& c) { return file.AggiungiRecord(c, soggetto); };
    // The widths of a record add up to the 120 characters given to the constructor: here
    // 3+5+5+6+20+67+5+2+1+6. A field made wider must take its room from a filler.
    if (!scrivi({{"tipo", QStringLiteral(" PC"), 3}, {"mittente", siaT, 5}, {"ricevente", abiN, 5},
                 {"data creazione", data, 6}, {"nome supporto", NomeSupporto, 20}, {"filler", {}, 67},
                 {"", QStringLiteral("00000"), 5}, {"filler", {}, 2}, {"divisa", QStringLiteral("E"), 1},
                 {"filler", {}, 6}}))
        return (Errore = file.Errore()), false;

    // Both run through the loop and are written in the EF record. The total is kept in whole
    // cents, so no rounding builds up over a long list.
    qint32 bonifici = 0;
    qint64 totale = 0;
    // A list pays the same few banks over and over: each looked up once per file.
    QHash<QString, QString> abiBanche, cabAgenzie, descrizioni;
    // An empty answer is stored as well, so a bank without an ABI is also asked for just once.
    const auto abiDi = [&](const QString& b) {
        auto it = abiBanche.constFind(b);
        if (it == abiBanche.constEnd()) it = abiBanche.insert(b, testo(banche.GetAbiBanca(Variant(b))));
        return *it;
    };
    const auto cabDi = [&](const QString& b, const QString& a) {
        // The separator keeps the pairs apart: bank "1" with branch "23" and bank "12" with branch
        // "3" would otherwise share a key, and one would get the CAB of the other.
        const QString k = b + QChar(1) + a;
        auto it = cabAgenzie.constFind(k);
        if (it == cabAgenzie.constEnd()) it = cabAgenzie.insert(k, testo(banche.GetCabBanca(Variant(b), Variant(a))));
        return *it;
    };
    // The text shown for the bank is its description, a blank and the branch's description. It is
    // kept under the same bank and branch key as the CAB.
    const auto bancaDi = [&](const QString& b, const QString& a) {
        const QString k = b + QChar(1) + a;
        auto it = descrizioni.constFind(k);
        if (it == descrizioni.constEnd())
            it = descrizioni.insert(k, testo(banche.GetDescrizioneBanca(Variant(b), Variant(QString()))) + u' ' +
                                           testo(banche.GetDescrizioneAgenzia(Variant(b), Variant(a))));
        return *it;
    };
    db::Recordset rs;
    // The data set is read forwards in a single pass, which is why the number of transfers and the
    // total can stand only in the closing record.
    if (distinte.LocalizzaEffettiEmissione(rs, lista, db::CursorType::ForwardOnly)) {
        // Columns found by name once, read by position on every row.
        const auto colonna = [&](const char* nome) { return Colonna(rs, nome); };
        // A column missing from the data set raises its error here, before the first transfer is
        // written.
        const int cImporto = colonna("Importo Scadenza"), cRiga = colonna("Progressivo Riga"),
                  cEsecuzione = colonna("Data Esecuzione"), cBanca = colonna("Codice Banca"),
                  cAgenzia = colonna("Codice Agenzia"), cIban = colonna("IBAN"), cBban = colonna("BBAN"),
                  cConto = colonna("Conto corrente"), cFiscale = colonna("Codice Fiscale"),
                  cRagione = colonna("Ragione Sociale"), cRagione2 = colonna("Ragione Sociale 2"),
                  cLocalita = colonna("Località"), cProvincia = colonna("Provincia"), cIndirizzo = colonna("Indirizzo"),
                  cCap = colonna("Cap"), cDocumento = colonna("Numero Documento"), cSerie = colonna("Serie"),
                  cDataDocumento = colonna("Data Documento"), cScadenza = colonna("Numero Progressivo"),
                  cFornitore = colonna("Codice Cliente"), cIbanFornitore = colonna("IBANFornitore"),
                  cBbanFornitore = colonna("BBANFornitore"), cDataScadenza = colonna("Data Scadenza");
        // valore gives the field with its type, which FormatDataCBI and FormatN look at; campo
        // gives the trimmed text, empty for a null.
        const auto valore = [&](int c) -> const Variant& { return rs.Fields(c).Value(); };
        const auto campo = [&](int c) { return testo(rs.Fields(c).Value()); };
        for (; !rs.Eof(); rs.MoveNext()) {
            // Counted from 1 and written into each of the seven records of the transfer, where it
            // ties them together.
            ++bonifici;
            // Code and name: the name alone may be the field refused.
            const QString soggettoFornitore = QStringLiteral("fornitore %1 %2, riga %3 della distinta")
                                                  .arg(campo(cFornitore), campo(cRagione), campo(cRiga));
            soggetto = soggettoFornitore;
            // A tax code cut to its field would be another person's.
            const QString cfFornitore = codice(valore(cFiscale));
            // The same order of tests as for the company: stray characters, length, then the rule
            // of the code. The first that fails names the fault.
            if (const QString e = campi_telematici::ErroreCarattereCodice(cfFornitore); !e.isEmpty()) {
                Errore = QStringLiteral("Il campo codice fiscale fornitore ") + e + QStringLiteral(" (") +
                         caratteri_fiscali::Leggibile(soggetto) + QStringLiteral("): impossibile generare il flusso.");
                return false;
            }
            if (cfFornitore.size() > 16) {
                Errore = QStringLiteral("Il codice fiscale \"%1\" supera le 16 posizioni del campo (%2): impossibile "
                                        "generare il flusso.")
                             .arg(caratteri_fiscali::Leggibile(cfFornitore), caratteri_fiscali::Leggibile(soggetto));
                return false;
            }
            if (const QString e = campi_telematici::ErroreCodiceFiscale(cfFornitore); !e.isEmpty()) {
                Errore = QStringLiteral("Il campo codice fiscale fornitore ") + e + QStringLiteral(" (") +
                         caratteri_fiscali::Leggibile(soggetto) + QStringLiteral("): impossibile generare il flusso.");
                return false;
            }
            const Variant importo = valore(cImporto);
            // A payable due date is stored with a negative amount. The test is made on rounded
            // cents, so zero is refused, and so is -0.004, which rounds to no cents at all.
            const qint64 cent = Centesimi(importo);
            if (cent >= 0) {
                Errore = QStringLiteral("La riga %1 della distinta ha un importo non negativo: impossibile generare il flusso.")
                             .arg(campo(cRiga));
                return false;
            }
            // The sign is turned here and again in record 10. An amount of -1234.56 gives -123456
            // cents, adds 123456 to the total and is written "0000000123456".
            totale += -cent;
            const QString n7 = FormatN(Variant(bonifici), 7);
            // Each record of a transfer opens with ten characters: a blank, the two-digit type and
            // the seven-digit number, as in " 100000001" for record 10 of the first transfer.
            const auto testa = [&](const char* tipo) {
                return Campo{"tipo", QStringLiteral(" ") + QLatin1String(tipo) + n7, 10};
            };
            const QString esecuzione = FormatDataCBI(valore(cEsecuzione));
            const QString bancaF = campo(cBanca), agenziaF = campo(cAgenzia);
            // The IBAN the list's row showed (the due date's, else the supplier's), and
            // the ABI and CAB its check accepted.
            const bool ibanProprio = !(campo(cIban) + campo(cBban)).isEmpty();
            // Both parts come from the same source. If the due date has either one, neither is
            // taken from the supplier, so the halves of two different accounts are not joined.
            const QString ibanF = campo(ibanProprio ? cIban : cIbanFornitore);
            const QString bbanF = campo(ibanProprio ? cBban : cBbanFornitore);
            // A mistyped IBAN would decide the account the file names.
            if (const QString e = ravo::iban::Errore(ibanF + bbanF); !e.isEmpty()) {
                Errore = QStringLiteral("L'IBAN '%1' della %2 (%3) non è valido: %4. Correggerlo: impossibile "
                                        "generare il flusso.")
                             .arg(caratteri_fiscali::Leggibile(ibanF + bbanF),
                                  clsDistinteBonifici::NomeScadenza(valore(cScadenza), valore(cDataScadenza)),
                                  caratteri_fiscali::Leggibile(soggetto), e);
                return false;
            }
            // The answer is one text with ABI and CAB divided by a slash. value() gives an empty
            // text for a part that is absent, and FormatN then writes five zeros instead of
            // failing.
            const QStringList abiCab =
                clsDistinteBonifici::AbiCabBeneficiario(abiDi(bancaF), cabDi(bancaF, agenziaF), ibanF + bbanF).split(u'/');
            // The amount takes 13 digits and its sign has a field of its own, so -cent must be
            // positive by now. The execution date also serves as the value date.
            if (!scrivi({testa("10"), {"filler", {}, 6}, {"data esecuzione", esecuzione, 6},
                         {"data valuta", esecuzione, 6}, {"causale", QStringLiteral("48000"), 5},
                         {"importo", cifre(-cent, 13), 13}, {"segno", QStringLiteral("+"), 1},
                         {"ABI ordinante", abiN, 5}, {"CAB ordinante", cabN, 5},
                         {"conto ordinante", contoT, 12}, {"ABI beneficiario", FormatN(Variant(abiCab.value(0)), 5), 5},
                         {"CAB beneficiario", FormatN(Variant(abiCab.value(1)), 5), 5},
                         {"conto beneficiario",
                          contoCorrente(Variant(clsDistinteBonifici::ContoBeneficiario(campo(cConto), ibanF + bbanF))),
                          12},
                         {"filler", {}, 5}, {"", QStringLiteral("3"), 1},
                         {"codice fiscale fornitore", cfFornitore, 16},
                         {"", QStringLiteral("1"), 1}, {"filler", {}, 5}, {"divisa", QStringLiteral("E"), 1}}))
                return (Errore = file.Errore()), false;
            // ibanF holds the country and the check digits, bbanF the rest, split by position: 0
            // is the CIN, 1 to 5 the ABI, 6 to 10 the CAB, 11 to 22 the account. mid() past the
            // end gives an empty text, so a short BBAN leaves fields blank.
            if (!scrivi({testa("17"), {"IBAN paese", ibanF.mid(0, 2), 2}, {"IBAN controllo", ibanF.mid(2, 2), 2},
                         {"CIN", bbanF.mid(0, 1), 1}, {"ABI", bbanF.mid(1, 5), 5}, {"CAB", bbanF.mid(6, 5), 5},
                         {"conto", bbanF.mid(11, 12), 12}, {"filler", {}, 83}}))
                return (Errore = file.Errore()), false;
            // Record 20 holds company data, so a character refused there must not be blamed on the
            // supplier. The supplier's name is put back straight after.
            soggetto = QStringLiteral("azienda");
            if (!scrivi({testa("20"), {"ragione sociale azienda", ragioneAzienda, 30},
                         {"indirizzo azienda", indirizzoAzienda, 30}, {"citta azienda", cittaAzienda, 30},
                         {"partita IVA azienda", pivaOCf, 16}, {"filler", {}, 4}}))
                return (Errore = file.Errore()), false;
            soggetto = soggettoFornitore;
            const QString ragione1 = campo(cRagione);
            // The joining blank is there even when the second name is empty. In the check below it
            // counts as part of the second name, since its index equals the size of the first.
            QString nome = ragione1 + u' ' + campo(cRagione2);
            // The three lines cut the joined name anywhere: a refused character is told
            // in the registry field that holds it.
            for (qsizetype i = 0; i < std::min<qsizetype>(nome.size(), 90); ++i)
                if (!FileTracciato::Ammesso(QStringView(nome), i,
                                            i < ragione1.size() ? QStringLiteral("ragione sociale fornitore")
                                                                : QStringLiteral("ragione sociale 2 fornitore"),
                                            file.Records() + 1, soggetto, Errore))
                    return false;
            // 90 is the room of the three 30-character lines. A joined name of 70 characters fills
            // two of them and ten places of the third.
            taglio(soggetto, "ragione sociale fornitore", nome, 90);
            if (!scrivi({testa("30"), {"ragione sociale fornitore", nome.mid(0, 30), 30},
                         {"ragione sociale fornitore", nome.mid(30, 30), 30},
                         {"ragione sociale fornitore", nome.mid(60, 30), 30},
                         {"codice fiscale fornitore", cfFornitore, 16}, {"filler", {}, 4}}))
                return (Errore = file.Errore()), false;
            // The town is held to 22 characters so that the blank and a two-letter province still
            // fit in the 25 of the field.
            const QString localita = AllineaASinistra(campo(cLocalita), 22) + u' ' + campo(cProvincia);
            const QString banca = bancaDi(bancaF, agenziaF);
            taglio(soggetto, "indirizzo fornitore", campo(cIndirizzo), 30);
            taglio(soggetto, "localita fornitore", campo(cLocalita), 22);
            taglio(soggetto, "banca fornitore", banca, 50);
            if (!scrivi({testa("40"), {"indirizzo fornitore", campo(cIndirizzo), 30},
                         {"CAP fornitore", FormatN(valore(cCap), 5), 5},
                         {"localita fornitore", localita, 25}, {"banca fornitore", banca, 50}}))
                return (Errore = file.Errore()), false;
            // The wording takes 9 of the 24 characters, leaving 15 for the number and the series.
            // Document 1234 of series A gives "FATT. N. 1234A".
            const QString fattura = QStringLiteral("FATT. N. ") + QString::number(ConvertiInLong(valore(cDocumento))) +
                                    campo(cSerie);
            taglio(soggetto, "riferimento", fattura, 24);
            if (!scrivi({testa("50"), {"riferimento", fattura, 24},
                         {"data documento", FormatDataCBI(valore(cDataDocumento)), 6},
                         {"filler", {}, 80}}))
                return (Errore = file.Errore()), false;
            // The CIN is the same character already written in record 17, taken again from the
            // start of the BBAN.
            if (!scrivi({testa("70"), {"filler", {}, 22}, {"", QStringLiteral("00000"), 5}, {"filler", {}, 32},
                         {"", QStringLiteral("1"), 1},
                         {"numero scadenza", QString::number(ConvertiInLong(valore(cScadenza))), 30},
                         {"filler", {}, 10}, {"CIN", bbanF.mid(0, 1), 1}, {"filler", {}, 9}}))
                return (Errore = file.Errore()), false;
        }
    }
    // The closing record belongs to the whole list, so a refusal there must no longer name the
    // last supplier.
    soggetto = QStringLiteral("distinta %1").arg(vb::AsText(lista));
    // Sender, receiver, date and support name repeat those of the PC record. The record count adds
    // one for this record itself: with a single transfer it is 1 + 7 + 1 = 9.
    if (!scrivi({{"tipo", QStringLiteral(" EF"), 3}, {"mittente", siaT, 5}, {"ricevente", abiN, 5},
                 {"data creazione", data, 6}, {"nome supporto", NomeSupporto, 20}, {"filler", {}, 6},
                 {"numero bonifici", FormatN(Variant(bonifici), 7), 7}, {"", QString(15, u'0'), 15},
                 {"totale", cifre(totale, 15), 15},
                 {"numero record", FormatN(Variant(file.Records() + 1), 7), 7}, {"filler", {}, 24},
                 {"divisa", QStringLiteral("E"), 1}, {"filler", {}, 6}}))
        return (Errore = file.Errore()), false;
    // Last step of all: each earlier return leaves without it, so an unfinished flow does not take
    // the place of a file already at the path.
    if (!file.Salva(percorso)) return (Errore = file.Errore()), false;
    return true;
}

} // namespace ravo
