// The invoice-data XML file and its anomaly log.
#include "telematics/FileDatiFatture.h"
#include "telematics/SostituzioneFile.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "registry/Anagrafica.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsNazioni.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "telematics/CampiTelematici.h"
#include "telematics/ControlliDatiFatture.h"
#include "telematics/ProgressivoInvio.h"
#include "telematics/SchemaUfficiale.h"
#include "telematics/ScritturaXml.h"
#include "telematics/clsDatiFatture.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <map>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

namespace ravo {

namespace mcs = modComuniRavo;
namespace ctl = controlli_dati_fatture;

// Key of the stored last number of this file type. ProgressivoMemorizzato reads it, the writer
// reserves and gives back numbers under it: all of them must use the same text, or a reservation
// would count on a different stored value from the one the window shows.
const QString FileDatiFatture::kChiaveProgressivo = QStringLiteral("Comunicazione dati fatture - Progressivo file");

namespace {

const QString kRiga(123, QLatin1Char('-'));

// Counts UTF-16 units, as avvisaTaglio's size() test does, so the two agree on when a text is cut;
// a text within n comes back whole.
QString Tronca(const QString& s, int n) { return s.left(n); }

// One counterpart of the period as the summary query gives it. Each Voce points into the vector of
// these, so that vector must not grow or be sorted once Suddividi has run.
struct Controparte {
    QString indicatore, codice, nome;
};

// The index is the document type stored with the registration: 0 is TD01, 7 is TD12. An index
// outside 0-7 must be tested before the array is read; the writer does so at both places that use
// it.
const char* const kTipi[8] = {"TD01", "TD04", "TD05", "TD07", "TD08", "TD10", "TD11", "TD12"};

// A counterpart's block in one file: its documents from `da` up to `a` (excluded).
struct Voce {
    // Not owned: it points into the vector given to Suddividi, which has to outlive the parts.
    const Controparte* controparte;
    // Positions in the counterpart's document list. da == 0 marks its first block, the one in
    // which the writer counts and checks the subject.
    int da, a;
};

constexpr int kMassimoDocumenti = 1000;

// The files of a period: each takes at most 1,000 counterparts and 1,000 documents
// of one counterpart. A counterpart with more documents goes on in the files after,
// one block in each, so that no file holds a counterpart twice; the counterparts
// after it fill the first file with room.
template <class Documenti>
std::vector<std::vector<Voce>> Suddividi(const std::vector<Controparte>& controparti, Documenti documenti) {
    // Starts with one empty part, so the result always has at least one file. The annulment, which
    // has no counterparts, gets its single file this way.
    std::vector<std::vector<Voce>> parti(1);
    size_t libera = 0;   // the first file with room for a counterpart
    for (const Controparte& c : controparti) {
        // The count comes from the caller; the writer gives the size of the counterpart's document
        // list, so the ranges made here stay inside that list.
        const int n = documenti(c);
        // Each counterpart starts again from the first file with room, not from the last file
        // used. After one with 2500 documents has opened three files, the next one still goes into
        // the first.
        size_t f = libera;
        // The da == 0 test gives a counterpart without documents one empty block (0, 0). With 2500
        // documents the blocks are 0-1000, 1000-2000 and 2000-2500; with exactly 1000 there is
        // one, since 1000 < 1000 ends the loop.
        for (int da = 0; da == 0 || da < n; da += kMassimoDocumenti) {
            while (f < parti.size() && int(parti[f].size()) >= FileDatiFatture::kMassimoControparti) ++f;
            // At most one new file is needed per block: f goes up by one after a file that exists,
            // so it can reach the size of the list but not pass it.
            if (f == parti.size()) parti.emplace_back();
            parti[f].push_back({&c, da, std::min(n, da + kMassimoDocumenti)});
            // The next block of the same counterpart must go into a later file, or one file would
            // hold the counterpart twice.
            ++f;
        }
        while (libera < parti.size() && int(parti[libera].size()) >= FileDatiFatture::kMassimoControparti) ++libera;
    }
    // The order of the parts is the order of the sending numbers: part 0 takes the first reserved
    // number, part 1 the next.
    return parti;
}

// The company's data, as the file writes them.
struct Azienda {
    // All texts, personaFisica too: the writer converts it to a number and refuses a value that is
    // neither 0 nor 1, quoting the text as stored.
    QString ragioneSociale, partitaIva, indirizzo, citta, provincia, cap, codiceFiscale, iso, personaFisica, nome,
        cognome;
};

QString Ora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")); }

} // namespace

// ---- Formatters ----

QString FileDatiFatture::FormatNumeri(const Variant& Numero, qint16 numeroDecimali) {
    // A negative number of decimals counts as none.
    const int dec = std::max<int>(0, numeroDecimali);
    const bool numerico = !Numero.isNull() && !Numero.isEmpty() && vb::IsNumeric(Numero) &&
                          !(Numero.isString() && vb::Trim(Numero).isEmpty());
    // No number is written as a zero with the decimals asked for: "0.00" for two, "0" for none.
    // Null, empty, a blank text and a text that is no number all end here.
    if (!numerico) return dec == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(dec, QLatin1Char('0'));
    if (Numero.type() == Variant::Type::Currency) {
        // Exact: the ten-thousandths rounded once, halves away from zero.
        const qint64 raw = Numero.toCurrency().raw();
        // A Currency holds ten-thousandths, so up to four decimals can be made with whole numbers
        // alone. More than four fall through to the mask below.
        if (dec <= 4) {
            // The ten-thousandths in one unit of the last decimal written: 100 for two decimals, 1
            // for four, 10000 for none.
            qint64 passo = 1;
            for (int i = dec; i < 4; ++i) passo *= 10;
            // Half a step is added away from zero before the division, which truncates. With two
            // decimals, 1.2350 is raw 12350: (12350 + 50) / 100 = 124, so "1.24"; -1.2350 gives
            // -124. With four decimals the step is 1 and its half 0, so nothing changes.
            const qint64 q = (raw >= 0 ? raw + passo / 2 : raw - passo / 2) / passo;
            qint64 scala = 1;
            for (int i = 0; i < dec; ++i) scala *= 10;
            // Split without the sign, because the remainder of a negative number is negative in
            // C++ and would put a second "-" after the point.
            const qint64 a = q < 0 ? -q : q;
            // The sign is taken from the rounded value and written by itself. -0.50 keeps it
            // although its whole part is 0 ("-0.50"), while -0.004 rounds to 0 and becomes "0.00",
            // not "-0.00".
            QString t = (q < 0 ? QStringLiteral("-") : QString()) + QString::number(a / scala);
            // The decimals are filled with zeros on the left: 1.05 has remainder 5, written "05";
            // without the filling it would read 1.5.
            if (dec > 0) t += QLatin1Char('.') + QString::number(a % scala).rightJustified(dec, QLatin1Char('0'));
            return t;
        }
    }
    // The last "0" of the whole part forces a digit before the point, so a half is "0.50" and not
    // ".50"; the "#" places add nothing when they are empty.
    const QString maschera =
        QStringLiteral("#################0") + (dec > 0 ? QStringLiteral(".") + QString(dec, QLatin1Char('0')) : QString());
    // Currency keeps an amount exact; Format rounds its halves away from zero.
    const Variant valore = Numero.type() == Variant::Type::Currency ? Numero : Variant(mcs::ConvertiInDouble(Numero));
    // Format may write a decimal comma, while the XML amounts need a point.
    return mcs::SostituisciVirgolaConPunto(Variant(vb::Format(valore, maschera)));
}

// "" stands for "no date": the writer's date check turns it into a refusal. The year-month-day
// order also lets that check compare two dates as plain texts.
QString FileDatiFatture::FormatDataDatiFatture(const Variant& avar_Data) {
    if (avar_Data.isNull() || avar_Data.isEmpty() || !vb::IsDate(avar_Data)) return QString();
    return vb::CDate(avar_Data).date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The number filled with zeros to five digits, 42 as "00042"; a value that is no number gives
// "00001". The ProgressivoInvio element, the names of the files after the first and the log lines
// all take it from here, so they agree.
QString FileDatiFatture::FormatProgressivoInvio(const Variant& valore) {
    const bool numerico = !valore.isNull() && !valore.isEmpty() && vb::IsNumeric(valore) &&
                          !(valore.isString() && vb::Trim(valore).isEmpty());
    return vb::Format(numerico ? valore : Variant(1), QStringLiteral("00000"));
}

// From a VAT code to its nature code in two steps: the registry gives the nature's position,
// CodiceNatura turns the position into the code. "" when the position has no code.
QString FileDatiFatture::GetCodiceNaturaIva(const QString& codiceIva) {
    clsCodiciIva iva;
    iva.cn = cn;
    QString codice = codiceIva;
    return clsDatiFatture::CodiceNatura(iva.GetNaturaIVAFatturaPA(codice)).value_or(QString());
}

namespace {
// The log's records of the schema's errors; false when there are any. `soggetto`
// names whose data an error concerns ("" when it cannot tell).
bool RegistraErroriXSD(QStringList& log, qint32& numeroErroriRiscontrati, const std::vector<ErroreSchema>& errori,
                       const std::function<QString(const ErroreSchema&)>& soggetto = {}) {
    // Without errors nothing is added, not even the heading, so a log with this section has at
    // least one schema error in it.
    if (errori.empty()) return true;
    log << QString() << QString() << QString() << kRiga
        << Ora() + QStringLiteral(" - ERRORI RISCONTRATI DURANTE LA FASE DI VERIFICA OFFLINE DEL FILE 'FATTURA "
                                  "ELETTRONICA' TRAMITE FILE XSD")
        << kRiga;
    for (const ErroreSchema& e : errori) {
        log << QStringLiteral("Linea    : %1").arg(e.linea) << QStringLiteral("Colonna  : %1").arg(e.colonna);
        // The function may be absent, as when ValidaTramiteXSD calls; calling an empty
        // std::function would throw. The subject line is also left out when the function returns
        // "".
        const QString chi = soggetto ? soggetto(e) : QString();
        if (!chi.isEmpty()) log << QStringLiteral("Soggetto : ") + chi;
        // The schema quotes the refused text: shown as the Italian lines show it, by code.
        log << QStringLiteral("Messaggio: ") + caratteri_fiscali::Leggibile(e.messaggio) << QString();
        ++numeroErroriRiscontrati;
    }
    return false;
}
} // namespace

// The check of a finished document on its own, with no subjects named in the log. The writer does
// not pass through here: it checks each file while building it and calls RegistraErroriXSD with a
// function that finds the subject.
bool FileDatiFatture::ValidaTramiteXSD(QStringList& log, qint32& numeroErroriRiscontrati, const QByteArray& documento) {
    return RegistraErroriXSD(log, numeroErroriRiscontrati, ElencoErroriSchema(SchemaUfficiale::DatiFattura, documento));
}

// The stored number as a whole number, with "0" handed over as the default value. It is a plain
// reading and reserves nothing; the writer's reservation tests the stored value again.
qint32 FileDatiFatture::ProgressivoMemorizzato() {
    clsRiferimentiStandard rif;
    rif.cn = cn;
    return mcs::ConvertiInLong(rif.GetRiferimentoStandard(Variant(kChiaveProgressivo), Variant("0")));
}

// ---- The writer ----

bool FileDatiFatture::MakeFileDatiFatture(const RichiestaFileDatiFatture& r, qint32& numeroLog, QStringList& scritti,
                                          QString& errore) {
    // The steps run in a fixed order: read all the data, divide it into files, reserve the
    // numbers, build and check every file in memory, write the work files, save the log, put the
    // files in place. Each failure after the reservation gives the numbers back before returning
    // false, so a new early return below it must do the same.
    const int tipo = r.indiceTipoDati;
    // Cleaned once here, so that the value written in the header and the value checked are the
    // same.
    const QString codiceFiscaleDich = campi_telematici::CodicePulito(r.codiceFiscaleDich);
    // 0 is the issued side (DTE), 1 the received side (DTR), 2 the annulment of a file already
    // sent, which reads no counterparts or documents.
    const bool dte = tipo == 0, dtr = tipo == 1, ann = tipo == 2;
    const QString lato = dtr ? QStringLiteral("F") : QStringLiteral("C");
    // The log starts with its heading and is saved on success too, so a run without anomalies
    // leaves a file with just these three lines.
    QStringList log = {kRiga, Ora() + QStringLiteral(" - ANOMALIE RISCONTRATE DURANTE LA GENERAZIONE DEL FILE TELEMATICO"),
                       kRiga};
    // An anomaly by itself is advice: it is logged and counted in the caller's numeroLog, but the
    // file is still produced.
    const auto anomalia = [&](const QString& riga) {
        log << riga;
        ++numeroLog;
    };
    // What the file cannot carry: logged as an anomaly, and no file is kept.
    int rifiuti = 0;
    // The checks return "" when the value is good, so their result can be passed straight in. A
    // reason counts twice: in numeroLog as a log line, and in rifiuti, which later stops all the
    // files and not just the one at fault.
    const auto rifiuta = [&](const QString& soggetto, const QString& motivo) {
        if (motivo.isEmpty()) return;
        anomalia(soggetto + motivo);
        ++rifiuti;
    };
    // A text longer than its element is cut, as the file's rule says, and the cut is
    // told with what was left out.
    const auto avvisaTaglio = [&](const QString& soggetto, const char* campo, const QString& testo, int n) {
        // Takes the whole text, not the cut one, because the message tells what was left out. A
        // cut counts as an anomaly, not as a refusal.
        if (testo.size() <= n) return;
        anomalia(soggetto + QStringLiteral(", ") + campi_telematici::Taglio(QString::fromUtf8(campo), testo, n));
    };
    // Writes the whole log collected so far, so it can be called again after more lines are added.
    // Most failing exits ignore its result, having a message of their own; the call before the
    // files are placed passes `errore` and stops on failure.
    const auto salvaLog = [&](QString* messaggio = nullptr) {
        ScritturaFile f(r.nomeFileLog);
        const QByteArray dati = (log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        // The close is part of the success test: a write can be accepted and still fail when the
        // file is completed.
        const bool ok = f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size() && f.chiudi();
        if (!ok && messaggio) *messaggio = f.messaggio();
        return ok;
    };

    clsDatiFatture dati;
    dati.cn = cn;
    const Variant anno(r.anno), periodo(qint32(r.periodo));

    // Duplicate VAT numbers and tax codes of the side.
    if (dte || dtr) {
        // Runs before the two look-ups of duplicates below, which take the same clientID.
        dati.MakeElaborazioneCliForDoppi(clientID, Variant(0), anno, periodo);
        const QString chi = dte ? QStringLiteral("Cliente") : QStringLiteral("Fornitore");
        const QString blocco = dte ? QStringLiteral("<CessionarioCommittenteDTE>") : QStringLiteral("<CedentePrestatoreDTR>");
        db::Recordset rs;
        for (const bool pi : {true, false}) {
            // The value as the file writes it and every subject that shares it, by code:
            // the same line on both kinds, whichever spelling the engine groups under.
            std::map<QString, QString> valori;
            if (pi ? dati.LocalizzaCliForPartitaIVADoppia(rs, clientID, lato)
                   : dati.LocalizzaCliForCodiceFiscaleDoppio(rs, clientID, lato))
                for (; !rs.Eof(); rs.MoveNext()) {
                    // Read by position, because this one loop serves both the VAT number query and
                    // the tax code query.
                    const QString valore = vb::AsText(rs.Fields(3).Value());
                    // emplace keeps the first spelling of each cleaned number: "0123 456" and
                    // "0123456" make one entry, hence one log line, and SoggettiDoppi is asked
                    // with the spelling met first.
                    valori.emplace(campi_telematici::NumeroPulito(Variant(valore)), valore);
                }
            rs.Close();
            // Duplicates are told through anomalia, not rifiuta: the file can still be sent. The
            // map also puts the lines in order of cleaned number.
            for (const auto& [pulito, valore] : valori)
                anomalia(chi + (pi ? QStringLiteral(" con 'Partita IVA' duplicata: ")
                                   : QStringLiteral(" con 'Codice Fiscale' duplicato: ")) +
                         caratteri_fiscali::Leggibile(pulito) + QStringLiteral(" - ") +
                         caratteri_fiscali::Leggibile(
                             dati.SoggettiDoppi(clientID, lato, pi ? "PartitaIVA" : "CodiceFiscale", valore)
                                 .join(QStringLiteral(", "))) +
                         QStringLiteral(" (duplicazione del blocco ") + blocco + QStringLiteral(" per lo stesso soggetto)"));
        }
    }

    // The company.
    Azienda az;
    {
        clsAnagraficaAzienda a;
        a.cn = cn;
        QString nazione, tribunale, cciaa, telefono, fax, email, web, nascita, sesso, luogo, provNascita;
        double capitale = 0;
        a.GetDatiAzienda(az.ragioneSociale, az.partitaIva, az.indirizzo, az.citta, az.provincia, az.cap, nazione,
                         tribunale, cciaa, az.codiceFiscale, telefono, fax, capitale, email, web);
        // The person's data that the file does not carry (birth, sex, place) go into throwaway
        // variables, because the call returns them all together.
        a.GetDatiPersonaFisicaAzienda(az.personaFisica, az.nome, az.cognome, nascita, sesso, luogo, provNascita);
        clsNazioni n;
        n.cn = cn;
        // The file wants the ISO code, not the registry's own nation code. It goes both into the
        // VAT number's country and into the address.
        az.iso = n.GetCodiceIsoNazione(nazione);
        // Numbers and codes as every file writes them: without blanks, a TAB refused by name.
        az.partitaIva = campi_telematici::CodicePulito(az.partitaIva);
        az.codiceFiscale = campi_telematici::CodicePulito(az.codiceFiscale);
    }

    // The counterparts of the period.
    std::vector<Controparte> controparti;
    // For an annulment the list stays empty, and Suddividi still returns the one file it needs.
    if (dte || dtr) {
        db::Recordset rs;
        // Takes the same year, period, side and summary-documents choice as the header and row
        // queries below. The three must keep matching arguments, or counterparts would appear
        // without documents, or documents without rows.
        dati.LocalizzaRiepilogoCliForFatture(rs, anno, periodo, Variant(lato), r.documentiRiepilogativi);
        for (; !rs.Eof(); rs.MoveNext())
            controparti.push_back({vb::AsText(rs.Fields("IndicatoreCliFor").Value()),
                                   vb::AsText(rs.Fields("CodiceCliFor").Value()), QString()});
    }

    // The side's documents and their counterparts' registry data, read in one pass each.
    struct Documento {
        QString numeroRegistrazione, serie, esteso;
        // The dates stay as read, without conversion, so that a Null or a value that is no date
        // reaches the check, which names the document and the field.
        Variant numero, dataDocumento, dataRegistrazione;
        int tipo;
    };
    // Keyed by the counterpart's code as the query returns it, and looked up with
    // Controparte::codice, also as returned. The order in each list is the order in the file, and
    // the ranges of Voce are positions in it.
    QHash<QString, std::vector<Documento>> documentiDi;
    struct Anagrafe {
        QString ragSoc, ragSoc2, codFisc, pIva, indirizzo, cap, localita, provincia, nazione, flag, nome, cognome;
    };
    // Keyed by the code trimmed and in capitals; the look-up in the writer's loop must shape its
    // key in the same way.
    QHash<QString, Anagrafe> anagrafe;
    if (dte || dtr) {
        db::Recordset rs;
        dati.LocalizzaDatiFattureTestateLato(rs, anno, periodo, Variant(lato), r.documentiRiepilogativi);
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto campo = [&](const char* n) {
                return mcs::GetValoreCampo(rs.Fields(QLatin1String(n)), Variant(QString()));
            };
            // The values are given by position, in the order of Documento's fields: a field added
            // or moved there must be moved here too.
            documentiDi[vb::AsText(rs.Fields("CodiceCliFor").Value())].push_back(
                {vb::AsText(campo("NumeroRegistrazione")), vb::AsText(campo("SerieDocumento")),
                 vb::AsText(campo("NumeroDocumentoEsteso")), campo("NumeroDocumento"),
                 rs.Fields("DataDocumento").Value(), rs.Fields("DataRegistrazione").Value(),
                 int(mcs::ConvertiInLong(campo("TipoDocumento")))});
        }
        // The same recordset is opened again below for the registry rows.
        rs.Close();
        // Customers and suppliers sit in two tables. The name is put into the text because a table
        // name cannot be a bound parameter; it is one of these two constants, while the values are
        // bound.
        const QString archivio = dtr ? QStringLiteral("Anagrafica Fornitori") : QStringLiteral("Anagrafica Clienti");
        // Reads in one query just the registry rows of subjects with documents in the period,
        // instead of one query per counterpart. A year that is no whole number is bound as -1.
        rs.Open(QStringLiteral("SELECT a.* FROM [%1] a WHERE a.[Codice Cliente] IN (SELECT [CodiceCliFor] "
                               "FROM [DatiFattureTestate] WHERE [Tipo] = 0 AND [Anno] = ? AND [Periodo] = ? "
                               "AND [IndicatoreCliFor] = ?)")
                    .arg(archivio),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                {Variant(clsDatiFatture::Intero(anno).value_or(-1)), Variant(qint32(r.periodo)), Variant(lato)});
        const auto formattato = [&](const char* n) {
            return vb::AsText(mcs::GetValoreCampoFormattato(rs.Fields(QString::fromUtf8(n)), QString()));
        };
        const auto testo = [&](const char* n, const QString& def = QString()) {
            return registry::TestoCampo(rs, QString::fromUtf8(n), def);
        };
        // insert replaces an earlier row with the same key, so of two codes that differ by case or
        // outer blanks the last one read stays. VAT number and tax code are cleaned here, once,
        // for both the writing and the checks.
        for (; !rs.Eof(); rs.MoveNext())
            anagrafe.insert(vb::AsText(rs.Fields("Codice Cliente").Value()).trimmed().toUpper(),
                            {testo("Ragione Sociale"), testo("Ragione Sociale 2"),
                             campi_telematici::CodicePulito(testo("Codice Fiscale")),
                             campi_telematici::CodicePulito(testo("Partita Iva")), formattato("Indirizzo"), formattato("Cap"), formattato("Località"),
                             formattato("Provincia"), vb::AsText(rs.Fields("Codice Nazione").Value()),
                             testo("Persona Fisica", QStringLiteral("0")), testo("Nome"), testo("Cognome")});
    }

    // The files: at most 1,000 counterparts each and 1,000 documents of one
    // counterpart; the documents beyond go on, in order, into the next files.
    const std::vector<std::vector<Voce>> parti = Suddividi(controparti, [&](const Controparte& c) {
        // A counterpart without header rows counts 0 documents and gets one block with an empty
        // range, which the document loop passes over.
        const auto d = documentiDi.constFind(c.codice);
        return d == documentiDi.constEnd() ? 0 : int(d->size());
    });

    // The rows of the side's documents, read in one pass, before a number is taken:
    // a read that fails leaves nothing reserved.
    struct RigaDoc {
        Currency imponibile, imposta, aliquota;
        // Null means the row has no nature, which is different from a position that has no code;
        // both leave the Natura element out.
        Variant natura;
        bool split;
    };
    // Keyed by registration number: the document loop takes a document's VAT rows from here
    // without another query.
    QHash<QString, std::vector<RigaDoc>> righeDi;
    if (dte || dtr) {
        db::Recordset rs;
        dati.LocalizzaDatiFattureRigheCliFor(rs, anno, periodo, Variant(lato), r.documentiRiepilogativi);
        // A Null or empty amount counts as zero.
        const auto importo = [](const Variant& v) {
            return v.isNull() || v.isEmpty() ? Currency() : mcs::ConvertiInCurrency(v);
        };
        // Columns by position: 0 the registration, 3 the rate, 4 the taxable amount, 5 the tax, 6
        // the nature, 7 the split payment. A Null in the last one means no split payment. A change
        // to the order of the query's columns must be repeated here.
        for (; !rs.Eof(); rs.MoveNext())
            righeDi[vb::AsText(rs.Fields(0).Value()).trimmed()].push_back(
                {importo(rs.Fields(4).Value()), importo(rs.Fields(5).Value()), importo(rs.Fields(3).Value()),
                 rs.Fields(6).Value(), !rs.Fields(7).Value().isNull() && vb::CBool(rs.Fields(7).Value())});
    }

    // The schema wants at least one counterpart: a period without documents is told
    // in Italian before a number is taken.
    if ((dte || dtr) && controparti.empty()) {
        // This exit comes before the reservation, so there is no number to give back. An annulment
        // is left out of the test, having no counterparts by nature.
        anomalia((dte ? QStringLiteral("DTE - ") : QStringLiteral("DTR - ")) +
                 QStringLiteral("Il periodo scelto non contiene documenti da comunicare"));
        salvaLog();
        errore = QStringLiteral("Il periodo scelto non contiene documenti da comunicare: il file non è stato generato.");
        return false;
    }

    // The numbers, reserved before anything is written: the stored value must still
    // be the one the window showed.
    const qint32 primo = mcs::ConvertiInLong(Variant(r.progressivoInvio));
    // One number per file, both ends included: starting at 42 with three files, the numbers are
    // 42, 43 and 44.
    const qint32 ultimo = primo + qint32(parti.size()) - 1;
    // Filled by the reservation and handed back by restituisci, which needs it together with the
    // last number reserved.
    Variant letto;
    const bool riservato = RiservaProgressivo(cn, kChiaveProgressivo, primo, ultimo, letto);
    // Nothing was taken here, so nothing is given back; the log is still saved.
    if (!riservato) {
        salvaLog();
        errore = QStringLiteral("Il progressivo di invio %1 è già stato utilizzato da un'altra postazione: "
                                "verificare il numero dell'ultimo file inviato e ripetere la generazione.")
                     .arg(primo);
        return false;
    }
    // To be called on every failing exit from here on. On success it is not called, and the
    // reservation stands as the stored number.
    const auto restituisci = [&] { RestituisciProgressivo(cn, kChiaveProgressivo, letto, ultimo); };

    // The files stay in memory until all of them have passed. documenti, erroriSchema and
    // soggettiDi have one entry per file in the same order, and the check after the loop reads
    // them by one index.
    std::vector<QByteArray> documenti;
    std::vector<std::vector<ErroreSchema>> erroriSchema;
    // Where each subject's block begins in each file, to name whose data the schema refused.
    std::vector<std::vector<std::pair<qsizetype, QString>>> soggettiDi;
    try {
        clsNazioni naz;
        naz.cn = cn;
        // Each nation is looked up once per run: many counterparts share a few nations.
        QHash<QString, QString> iso;
        const auto isoDi = [&](const QString& nazione) {
            auto it = iso.find(nazione);
            if (it == iso.end()) it = iso.insert(nazione, naz.GetCodiceIsoNazione(nazione));
            return it.value();
        };
        // Counts counterparts over all the files, not within one, for the progress message.
        qint32 contatore = 0;
        for (size_t parte = 0; parte < parti.size(); ++parte) {
            const bool primaParte = parte == 0;
            soggettiDi.emplace_back();
            // Notes the size of the text so far as the start of the subject's block, so it must be
            // called before the block's first element is written. The offsets grow, which the
            // search for an error's subject relies on.
            const auto soggetto = [&](QByteArray& o, const QString& chi) { soggettiDi.back().push_back({o.size(), chi}); };
            QByteArray out;
            out.reserve(1 << 20);
            ScritturaXml x(out, true);
            x.aCapo();
            // The schema check reads the file while it is made.
            VerificaSchema verifica(SchemaUfficiale::DatiFattura);
            // How much of `out` the schema check has already received. It is an offset and not a
            // pointer because the buffer can move when it grows.
            qsizetype passati = 0;
            const auto passa = [&] {
                verifica.Aggiungi(out.constData() + passati, out.size() - passati);
                passati = out.size();
            };
            out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
            x.apri("ns3:DatiFattura", "xmlns:ns2=\"http://www.w3.org/2000/09/xmldsig#\" "
                                      "xmlns:ns3=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v2.0\" "
                                      "versione=\"DAT20\"");
            soggetto(out, QStringLiteral("intestazione del file"));
            x.apri("DatiFatturaHeader");
            // Each file carries its own number, the first reserved one plus its position.
            x.testo("ProgressivoInvio", FormatProgressivoInvio(Variant(primo + qint32(parte))));
            if (!codiceFiscaleDich.isEmpty()) {
                x.apri("Dichiarante");
                x.testo("CodiceFiscale", codiceFiscaleDich);
                x.testo("Carica", r.codiceCaricaDich);
                x.chiudi();
                // The declarant is written in every file but checked in the first, so that one
                // fault is not logged once per file.
                if (primaParte) {
                    const QString d =
                        QStringLiteral("Dichiarante: ") + caratteri_fiscali::Leggibile(codiceFiscaleDich) + QLatin1Char(' ');
                    rifiuta(d, ctl::CodiceFiscale("Codice fiscale", codiceFiscaleDich, true));
                    // Digits only, from 1 to 15.
                    rifiuta(d, ctl::Numero("Codice carica", r.codiceCaricaDich, 15));
                }
            }
            x.chiudi();
            if (ann) {
                soggetto(out, QStringLiteral("annullamento"));
                x.apri("ANN");
                x.testo("IdFile", r.idFileRettAnn);
                // For an annulment the position may be missing: the element is then left out and
                // not checked. For a correction, further down, it is required.
                if (!r.posizioneFileRettAnn.isEmpty()) x.testo("Posizione", r.posizioneFileRettAnn);
                x.chiudi();
                // No first-file test is needed: without counterparts there is a single part.
                rifiuta(QStringLiteral("ANN - Annullamento "),
                        ctl::Testo("Id file", r.idFileRettAnn, ctl::Alfabeto::Ascii, true, 18));
                if (!r.posizioneFileRettAnn.isEmpty())
                    rifiuta(QStringLiteral("ANN - Annullamento "), ctl::Numero("Posizione", r.posizioneFileRettAnn, 9999999));
            } else if (dte || dtr) {
                x.apri(dte ? "DTE" : "DTR");
                // The company.
                const QString testaAzienda = (dte ? QStringLiteral("DTE - Azienda: ") : QStringLiteral("DTR - Azienda: ")) +
                                             caratteri_fiscali::Leggibile(az.ragioneSociale) + QLatin1Char(' ');
                soggetto(out, QStringLiteral("azienda ") + caratteri_fiscali::Leggibile(az.ragioneSociale));
                x.apri(dte ? "CedentePrestatoreDTE" : "CessionarioCommittenteDTR");
                x.apri("IdentificativiFiscali");
                x.apri("IdFiscaleIVA");
                x.testo("IdPaese", az.iso);
                x.testo("IdCodice", az.partitaIva);
                x.chiudi();
                // The tax code is optional here; an empty element is avoided by leaving it out.
                if (!az.codiceFiscale.isEmpty()) x.testo("CodiceFiscale", az.codiceFiscale);
                x.chiudi();
                // On the received side the missing VAT number of the company has this message of
                // its own. The general check below is then told that the field is not mandatory,
                // so the same lack is not counted twice.
                if (dtr && az.partitaIva.isEmpty() && primaParte) {
                    anomalia(QStringLiteral("DTR - PartitaIVAAzienda: deve essere valorizzato la partita IVA"));
                    ++rifiuti;
                }
                x.apri("AltriDatiIdentificativi");
                // A value other than 0 or 1 writes no name at all; the checks below refuse it, so
                // a file without the name is not kept.
                const float pfAzienda = mcs::ConvertiInSingle(Variant(az.personaFisica));
                if (pfAzienda == 0) {
                    x.testo("Denominazione", Tronca(az.ragioneSociale, 80));
                } else if (pfAzienda == 1) {
                    x.testo("Nome", Tronca(az.nome, 60));
                    x.testo("Cognome", Tronca(az.cognome, 60));
                }
                x.apri("Sede");
                x.testo("Indirizzo", Tronca(az.indirizzo, 60));
                x.testo("CAP", az.cap);
                x.testo("Comune", Tronca(az.citta, 60));
                if (!az.provincia.isEmpty()) x.testo("Provincia", az.provincia);
                x.testo("Nazione", az.iso);
                x.chiudi();
                x.chiudi();
                x.chiudi();
                // The company stands in every file and is checked in the first: with three files a
                // wrong postcode still gives one line.
                if (primaParte) {
                    const QString& t = testaAzienda;
                    // Compared exactly, capitals included, because the code is written in the file
                    // just as it stands.
                    if (az.iso != QLatin1String("IT"))
                        rifiuta(t, QStringLiteral(", il codice ISO della nazione dell'azienda deve essere IT (valore '") +
                                       az.iso + QStringLiteral("')"));
                    const QString e = ctl::Testo("Partita Iva", az.partitaIva, ctl::Alfabeto::Ascii, !dtr, 28);
                    // The Italian rule is asked when the general check found nothing, so one wrong
                    // value gives one reason and not two.
                    rifiuta(t, e.isEmpty() ? ctl::PartitaIvaItaliana("Partita Iva", az.partitaIva) : e);
                    if (!az.codiceFiscale.isEmpty()) rifiuta(t, ctl::CodiceFiscale("Codice Fiscale", az.codiceFiscale, true));
                    if (pfAzienda == 0) {
                        // The check sees the cut text, because that is what the file carries: a
                        // refused character beyond the 80th does not stop the file. The cut itself
                        // is told by the next call, which needs the whole text.
                        rifiuta(t, ctl::Testo("Ragione Sociale", Tronca(az.ragioneSociale, 80), ctl::Alfabeto::Latin1, true));
                        avvisaTaglio(t, "Ragione Sociale", az.ragioneSociale, 80);
                    } else if (pfAzienda == 1) {
                        rifiuta(t, ctl::Testo("Nome", Tronca(az.nome, 60), ctl::Alfabeto::Latin1, true));
                        avvisaTaglio(t, "Nome", az.nome, 60);
                        rifiuta(t, ctl::Testo("Cognome", Tronca(az.cognome, 60), ctl::Alfabeto::Latin1, true));
                        avvisaTaglio(t, "Cognome", az.cognome, 60);
                    } else
                        rifiuta(t, QStringLiteral(", il campo 'Persona fisica' dell'azienda vale '") +
                                       caratteri_fiscali::Leggibile(az.personaFisica) + QStringLiteral("' ma deve valere 0 o 1"));
                    rifiuta(t, ctl::Testo("Indirizzo", Tronca(az.indirizzo, 60), ctl::Alfabeto::Latin1, true));
                    avvisaTaglio(t, "Indirizzo", az.indirizzo, 60);
                    // CapItaliano accepts an empty postcode, so its "" at this point can only mean
                    // an empty one. For the company that is a fault too, and gets its own message.
                    if (!ctl::CapValido(az.cap))
                        rifiuta(t, ctl::CapItaliano(az.cap).isEmpty()
                                       ? QStringLiteral(", il campo 'Cap' è obbligatorio e non è valorizzato")
                                       : ctl::CapItaliano(az.cap));
                    rifiuta(t, ctl::Testo("Città", Tronca(az.citta, 60), ctl::Alfabeto::Latin1, true));
                    avvisaTaglio(t, "Città", az.citta, 60);
                    if (!az.provincia.isEmpty()) rifiuta(t, ctl::Sigla("Provincia", az.provincia));
                }

                const QString chi = dte ? QStringLiteral("DTE - Cliente: ") : QStringLiteral("DTR - Fornitore: ");
                for (const Voce& voce : parti[parte]) {
                    // The pointer leads into `controparti`, which has not changed since the files
                    // were divided.
                    const Controparte& c = *voce.controparte;
                    // A counterpart without a registry row: empty values, not a natural person.
                    const Anagrafe ag = anagrafe.value(c.codice.trimmed().toUpper(), Anagrafe{{}, {}, {}, {}, {}, {}, {}, {},
                                                                                             {}, QStringLiteral("0"), {}, {}});
                    // Names for the fields of `ag`, which lives as long as this turn of the loop;
                    // no text is copied.
                    const QString &ragSoc = ag.ragSoc, &ragSoc2 = ag.ragSoc2, &codFisc = ag.codFisc, &pIva = ag.pIva,
                                  &indirizzo = ag.indirizzo, &cap = ag.cap, &localita = ag.localita,
                                  &provincia = ag.provincia, &flag = ag.flag, &nome = ag.nome, &cognome = ag.cognome;
                    // Empty when the nation has no ISO code, or when there is no registry row. The
                    // subject is then refused once, after the address.
                    const QString isoCf = isoDi(ag.nazione);
                    // A counterpart is counted and checked once, in the file of its first documents.
                    const bool primaVoce = voce.da == 0;
                    if (primaVoce) ++contatore;
                    // The progress bar is optional: without one the run just shows nothing.
                    if (barra && primaVoce) {
                        barra->MsgBar((dte ? QStringLiteral("Cliente n.") : QStringLiteral("Fornitore n.")) +
                                          QString::number(contatore) + QStringLiteral(": ") + c.codice +
                                          QLatin1Char(' ') + ragSoc,
                                      0);
                    }
                    // Opens the subject's log lines. The code comes first, so the line still
                    // identifies the subject when the name is empty.
                    const QString testa = chi + caratteri_fiscali::Leggibile(c.codice) + QLatin1Char(' ') +
                                          caratteri_fiscali::Leggibile(ragSoc) + QLatin1Char(' ');
                    const auto anomaliaSoggetto = [&](const QString& riga) {
                        if (primaVoce) anomalia(riga);
                    };
                    const auto rifiutaSoggetto = [&](const QString& t, const QString& motivo) {
                        if (primaVoce) rifiuta(t, motivo);
                    };
                    const auto taglioSoggetto = [&](const char* campo, const QString& testo, int n) {
                        if (primaVoce) avvisaTaglio(testa, campo, testo, n);
                    };
                    // Takes the side's label off the front of `testa`, leaving code and name for
                    // the "Soggetto" line of a schema error.
                    soggetto(out, (dte ? QStringLiteral("cliente ") : QStringLiteral("fornitore ")) + testa.mid(chi.size()).trimmed());
                    x.apri(dte ? "CessionarioCommittenteDTE" : "CedentePrestatoreDTR");
                    x.apri("IdentificativiFiscali");
                    // On the received side the element is written even when the number is empty,
                    // and the lack is refused below. On the issued side a customer may have a tax
                    // code alone, so the element is left out.
                    if (dtr || !pIva.isEmpty()) {
                        x.apri("IdFiscaleIVA");
                        x.testo("IdPaese", isoCf);
                        x.testo("IdCodice", pIva);
                        x.chiudi();
                    }
                    if (!codFisc.isEmpty()) x.testo("CodiceFiscale", codFisc);
                    x.chiudi();
                    // On the issued side one of the two identifiers is enough: a private customer
                    // with just a tax code passes.
                    if (dte && pIva.isEmpty() && codFisc.isEmpty())
                        rifiutaSoggetto(testa, QStringLiteral(", deve essere valorizzato almeno un campo fra codice fiscale e "
                                                              "partita IVA"));
                    if (dtr && pIva.isEmpty()) rifiutaSoggetto(testa, QStringLiteral(", deve essere valorizzata la partita IVA"));
                    if (dtr || !pIva.isEmpty()) {
                        // An empty ISO code is not refused here but after the address, where the
                        // message explains which field to fill in; otherwise one lack would give
                        // two lines.
                        if (!isoCf.isEmpty()) rifiutaSoggetto(testa, ctl::Sigla("Codice Nazione (codice ISO)", isoCf));
                        // Not mandatory at this point, because a missing number has already been
                        // told above. At most 28 characters, printable basic Latin.
                        const QString e = ctl::Testo("Partita Iva", pIva, ctl::Alfabeto::Ascii, false, 28);
                        // A foreign VAT number follows its own country's rule.
                        rifiutaSoggetto(testa, e.isEmpty() && isoCf.compare(QLatin1String("IT"), Qt::CaseInsensitive) == 0
                                                   ? ctl::PartitaIvaItaliana("Partita Iva", pIva)
                                                   : e);
                    }
                    if (!codFisc.isEmpty()) rifiutaSoggetto(testa, ctl::CodiceFiscale("Codice Fiscale", codFisc));
                    x.apri("AltriDatiIdentificativi");
                    // Without a registry row the flag is "0", so the subject is handled as a
                    // company with no name and ends in the refusal below.
                    const float pf = mcs::ConvertiInSingle(Variant(flag));
                    // The second line only when it holds something: no trailing blank.
                    const QString unito = ragSoc2.trimmed().isEmpty() ? ragSoc : ragSoc + QLatin1Char(' ') + ragSoc2;
                    if (pf == 0) {
                        // A blank name writes no element and gives the advice line; the test after
                        // this block then also refuses the subject.
                        if (!unito.trimmed().isEmpty()) {
                            x.testo("Denominazione", Tronca(unito, 80));
                            rifiutaSoggetto(testa, ctl::Testo("Ragione Sociale", Tronca(unito, 80), ctl::Alfabeto::Latin1, false));
                            taglioSoggetto("Ragione Sociale", unito, 80);
                        } else
                            anomaliaSoggetto(testa + (dte ? QStringLiteral(", si consiglia di valorizzare la 'denominazione' "
                                                                   "(campo non obbligatorio)")
                                                  : QStringLiteral(", si consigli di valorizzare la 'Denominazione' "
                                                                   "(campo non obbligatorio)")));
                    } else if (pf == 1) {
                        // First name and surname are tested apart, so each missing one gets its
                        // own advice line.
                        if (!nome.trimmed().isEmpty()) {
                            x.testo("Nome", Tronca(nome, 60));
                            rifiutaSoggetto(testa, ctl::Testo("Nome", Tronca(nome, 60), ctl::Alfabeto::Latin1, false));
                            taglioSoggetto("Nome", nome, 60);
                        } else
                            anomaliaSoggetto(testa + (dte ? QStringLiteral(", per le persone fisiche si consiglia di valorizzare "
                                                                   "il 'nome' (campo non obbligatorio)")
                                                  : QStringLiteral(", per le persone fisiche si consiglia di valorizzare "
                                                                   "il 'Nome' (campo non obbligatorio)")));
                        if (!cognome.trimmed().isEmpty()) {
                            x.testo("Cognome", Tronca(cognome, 60));
                            rifiutaSoggetto(testa, ctl::Testo("Cognome", Tronca(cognome, 60), ctl::Alfabeto::Latin1, false));
                            taglioSoggetto("Cognome", cognome, 60);
                        } else
                            anomaliaSoggetto(testa + (dte ? QStringLiteral(", per le persone fisiche si consiglia di valorizzare "
                                                                   "il 'cognome' (campo non obbligatorio)")
                                                  : QStringLiteral(", per le persone fisiche si consiglia di valorizzare "
                                                                   "il 'Cognome' (campo non obbligatorio)")));
                    }
                    // The lines above are advice; the schema itself wants a name: the
                    // denomination, or both first name and surname.
                    if (pf == 0 || pf == 1) {
                        // A company needs the denomination, a person both names: a person with a
                        // surname alone is refused. The conditional covers the whole "or" on its
                        // right.
                        if (pf == 0 ? unito.trimmed().isEmpty() : nome.trimmed().isEmpty() || cognome.trimmed().isEmpty())
                            rifiutaSoggetto(testa, QStringLiteral(", lo schema del file richiede la denominazione oppure "
                                                                  "nome e cognome: il soggetto non può essere trasmesso "
                                                                  "senza"));
                    } else
                        rifiutaSoggetto(testa, QStringLiteral(", il campo 'Persona Fisica' vale '") +
                                                   caratteri_fiscali::Leggibile(flag) +
                                                   QStringLiteral("' ma deve valere 0 o 1"));
                    // An empty ISO code counts as not Italian, so the Italian rules for postcode
                    // and province are not applied to a subject whose country is unknown.
                    const bool italiano = isoCf.compare(QLatin1String("IT"), Qt::CaseInsensitive) == 0;
                    // The block is opened when at least one of its parts has a value, so an empty
                    // address element is not written.
                    if (!isoCf.isEmpty() || !cap.isEmpty() || !localita.isEmpty() || !indirizzo.isEmpty() ||
                        !provincia.isEmpty()) {
                        x.apri("Sede");
                        if (!indirizzo.isEmpty()) x.testo("Indirizzo", Tronca(indirizzo, 60));
                        // A foreign postcode is left out unless it is one the schema takes (five
                        // digits); an Italian one that is not is refused below.
                        if (!cap.isEmpty() && (italiano || ctl::CapValido(cap))) x.testo("CAP", cap);
                        if (!localita.isEmpty()) x.testo("Comune", Tronca(localita, 60));
                        // A province is written for Italian subjects; one stored for a foreign
                        // subject is left out without a message.
                        if (italiano && !provincia.isEmpty()) x.testo("Provincia", provincia);
                        if (!isoCf.isEmpty()) x.testo("Nazione", isoCf);
                        x.chiudi();
                    }
                    x.chiudi();
                    // Mandatory here although the element above is left out when empty: the
                    // missing address is named in the log and the file is not kept.
                    rifiutaSoggetto(testa, ctl::Testo("Indirizzo", Tronca(indirizzo, 60), ctl::Alfabeto::Latin1, true));
                    taglioSoggetto("Indirizzo", indirizzo, 60);
                    if (italiano) rifiutaSoggetto(testa, ctl::CapItaliano(cap));
                    rifiutaSoggetto(testa, ctl::Testo("Località", Tronca(localita, 60), ctl::Alfabeto::Latin1, true));
                    taglioSoggetto("Località", localita, 60);
                    if (italiano && !provincia.isEmpty()) rifiutaSoggetto(testa, ctl::Sigla("Provincia", provincia));
                    // Second half of the ISO code check: an empty code is refused here for any
                    // counterpart, and the shape of the code is tested just where the VAT number
                    // block above did not do it, for a customer without a VAT number.
                    if (isoCf.isEmpty())
                        rifiutaSoggetto(testa, QStringLiteral(", la nazione non ha un codice ISO (campo 'Codice Nazione' "
                                                      "dell'anagrafica o della tabella delle nazioni)"));
                    else if (!dtr && pIva.isEmpty())
                        rifiutaSoggetto(testa, ctl::Sigla("Codice Nazione (codice ISO)", isoCf));

                    // Static, so that the reference below stays valid when the counterpart has no
                    // documents; the range is then empty and nothing is read from it.
                    static const std::vector<Documento> kNessuno;
                    const auto docs = documentiDi.constFind(c.codice);
                    const std::vector<Documento>& tutti = docs == documentiDi.constEnd() ? kNessuno : docs.value();
                    // The range was cut from the size of this same list, so the index needs no
                    // test; the list must not change between the division and this loop.
                    for (int iDoc = voce.da; iDoc < voce.a; ++iDoc) {
                        const Documento& doc = tutti[size_t(iDoc)];
                        const int tipoDoc = doc.tipo;
                        // Types 1 and 4 are TD04 and TD08, the credit notes: their amounts are
                        // written with the sign reversed, so a stored -100.00 becomes 100.00.
                        const bool segno = tipoDoc == 1 || tipoDoc == 4;
                        const QString& serie = doc.serie;
                        const Variant& numeroDoc = doc.numero;
                        QString numero = vb::Format(Variant(mcs::ConvertiInLong(numeroDoc)), QStringLiteral("#####0"));
                        // Number 12 of series A is written "12/A".
                        if (!serie.isEmpty()) numero += QLatin1Char('/') + serie;
                        const QString& esteso = doc.esteso;
                        // On the received side the supplier's own full number is preferred when
                        // there is one; the issued side always uses number and series.
                        const QString numeroScritto = dtr && !esteso.isEmpty() ? esteso : numero;
                        const QString d = testa + QStringLiteral(", documento n. ") + caratteri_fiscali::Leggibile(numeroScritto);
                        {
                            // Refused without the first-block test: a document belongs to one
                            // block of one file, so its faults are told once anyway, also in the
                            // files after the first.
                            rifiuta(d, ctl::Testo("Numero documento", numeroScritto, ctl::Alfabeto::Ascii, true, 20));
                            // The limit is 6 and not the end of kTipi: type 7 has a name, TD12,
                            // but is refused. The message shows that name, or the bare number for
                            // a type outside the list, such as 9.
                            if (tipoDoc < 0 || tipoDoc > 6)
                                rifiuta(d, QStringLiteral(", il tipo documento %1 non è previsto dallo schema del file")
                                               .arg(tipoDoc >= 0 && tipoDoc < 8 ? QString::fromLatin1(kTipi[tipoDoc])
                                                                                : QString::number(tipoDoc)));
                            const auto data = [&](const char* campo, const Variant& v) {
                                const QString t = FormatDataDatiFatture(v);
                                if (t.isEmpty()) return QStringLiteral(", il campo '") + QString::fromUtf8(campo) +
                                                        QStringLiteral("' non contiene una data");
                                // Comparing texts works because both are year-month-day with zeros
                                // filled in: "1969-12-31" sorts before "1970-01-01".
                                if (t < QLatin1String("1970-01-01"))
                                    return QStringLiteral(", il campo '") + QString::fromUtf8(campo) +
                                           QStringLiteral("' contiene una data anteriore al 1970");
                                return QString();
                            };
                            rifiuta(d, data("Data documento", doc.dataDocumento));
                            // The registration date is checked where it is written, on the
                            // received side.
                            if (dtr) rifiuta(d, data("Data registrazione", doc.dataRegistrazione));
                        }
                        x.apri(dte ? "DatiFatturaBodyDTE" : "DatiFatturaBodyDTR");
                        x.apri("DatiGenerali");
                        // An unknown type writes an empty element. The refusal above already stops
                        // the file, and the writing goes on so that the rest is checked in the
                        // same run.
                        x.testo("TipoDocumento", tipoDoc >= 0 && tipoDoc < 8 ? QString::fromLatin1(kTipi[tipoDoc]) : QString());
                        x.testo("Data", FormatDataDatiFatture(doc.dataDocumento));
                        x.testo("Numero", numeroScritto);
                        if (dtr) x.testo("DataRegistrazione", FormatDataDatiFatture(doc.dataRegistrazione));
                        x.chiudi();
                        const auto trovate = righeDi.constFind(doc.numeroRegistrazione);
                        // Both branches of the loop's expression are then lasting objects, so the
                        // rows are walked without a copy; a registration without rows simply gives
                        // no summary block.
                        static const std::vector<RigaDoc> kNessuna;
                        for (const RigaDoc& riga : trovate == righeDi.constEnd() ? kNessuna : trovate.value()) {
                            const Currency imponibile = segno ? -riga.imponibile : riga.imponibile;
                            const Currency imposta = segno ? -riga.imposta : riga.imposta;
                            // The rate keeps its sign on credit notes too.
                            const Currency rate = riga.aliquota;
                            const Variant& posizione = riga.natura;
                            // The Null is tested before the conversion to a number, so that it
                            // cannot be taken for a position. A position without a code gives ""
                            // as well.
                            const QString natura =
                                posizione.isNull()
                                    ? QString()
                                    : clsDatiFatture::CodiceNatura(mcs::ConvertiInLong(posizione)).value_or(QString());
                            // Made once and used for both the check and the element, so the limit
                            // on the digits is measured on the very text the file carries.
                            const QString testoImponibile = FormatNumeri(Variant(imponibile), 2);
                            const QString testoImposta = FormatNumeri(Variant(imposta), 2);
                            rifiuta(d, ctl::Importo("Imponibile", testoImponibile));
                            rifiuta(d, ctl::Importo("Imposta", testoImposta));
                            x.apri("DatiRiepilogo");
                            x.testo("ImponibileImporto", testoImponibile);
                            x.apri("DatiIVA");
                            x.testo("Imposta", testoImposta);
                            x.testo("Aliquota", FormatNumeri(Variant(rate), 2));
                            x.chiudi();
                            if (!natura.isEmpty()) {
                                x.testo("Natura", natura);
                                // Tested on the exact amounts, not on the texts of two decimals: a
                                // tax of 0.004 is not zero here although the file shows "0.00".
                                const bool ivaZero = imposta.isZero(), aliquotaZero = rate.isZero();
                                const QString documento = QStringLiteral("Fattura n. ") + vb::AsText(numeroDoc) +
                                                          QLatin1Char(' ') + serie;
                                // These three messages are advice and do not stop the file. On the
                                // issued side a row with a nature is told when tax and rate are
                                // both non-zero. On the received side N6 is told when either is
                                // zero, and any other nature when either is non-zero: tax 22.00 at
                                // 22% passes with N6 and is told with N4.
                                if (dte && !ivaZero && !aliquotaZero)
                                    anomalia(QStringLiteral("DTE - ") + documento +
                                             QStringLiteral(", per le fatture emesse se il campo Natura è valorizzato "
                                                            "imponibile o aliquota devono essere uguali a zero."));
                                else if (dtr && natura == QLatin1String("N6") && (ivaZero || aliquotaZero))
                                    anomalia(QStringLiteral("DTR - ") + documento + QStringLiteral(" del fornitore ") +
                                             c.codice +
                                             QStringLiteral(", per le fatture ricevute se il campo Natura ha valore N6 "
                                                            "imponibile ed aliquota devono essere diversi da zero"));
                                else if (dtr && natura != QLatin1String("N6") && (!ivaZero || !aliquotaZero))
                                    anomalia(QStringLiteral("DTR - ") + documento + QStringLiteral(" del fornitore ") +
                                             c.codice +
                                             QStringLiteral(", per le fatture ricevute se il campo Natura ha valore "
                                                            "diverso da N6 e non è vuoto imponibile ed aliquota "
                                                            "devono essere uguali a zero"));
                            }
                            // "S" for split payment, "I" for VAT due at once.
                            x.testo("EsigibilitaIVA", riga.split ? QStringLiteral("S") : QStringLiteral("I"));
                            x.chiudi();
                        }
                        x.chiudi();
                    }
                    x.chiudi();
                    // The schema check gets the text in pieces of a little over 256 KiB, at the
                    // end of a counterpart, instead of at every element. `out` itself is kept
                    // whole, because it is what gets saved.
                    if (out.size() - passati > 256 * 1024) passa();
                }
                // With a file id the run corrects a file already sent: every file made carries the
                // block, and its values are checked in the first.
                if (!r.idFileRettAnn.isEmpty()) {
                    soggetto(out, QStringLiteral("rettifica"));
                    x.apri("Rettifica");
                    x.testo("IdFile", r.idFileRettAnn);
                    x.testo("Posizione", r.posizioneFileRettAnn);
                    x.chiudi();
                    if (primaParte) {
                        const QString t = dte ? QStringLiteral("DTE - Rettifica") : QStringLiteral("DTR - Rettifica");
                        if (r.posizioneFileRettAnn.isEmpty()) {
                            anomalia(dte ? QStringLiteral("DTE - Rettifica, blocco campo 'Posizione' obbligatorio e non "
                                                          "valorizzato")
                                         : QStringLiteral("DTR - Rettifica, campo 'Posizione' obbligatorio e non "
                                                          "valorizzato"));
                            // Counted by hand because this message has its own opening and does
                            // not go through rifiuta; without it a correction with no position
                            // would not be stopped here.
                            ++rifiuti;
                        } else rifiuta(t, ctl::Numero("Posizione", r.posizioneFileRettAnn, 9999999));
                        rifiuta(t, ctl::Testo("Id file", r.idFileRettAnn, ctl::Alfabeto::Ascii, true, 18));
                    }
                }
                x.chiudi();
            }
            x.chiudi();
            // The rest of the text, closing tags included, has to reach the check before it is
            // told that the document has ended and asked for its errors.
            passa();
            verifica.Fine();
            erroriSchema.push_back(verifica.Elenco());
            documenti.push_back(out);
        }
    } catch (...) {
        // A failure while building gives the numbers back and saves what the log holds, then
        // passes the exception on to the caller unchanged.
        restituisci();
        salvaLog();
        throw;
    }

    // Every file checked before any is kept; the schema stays the last guard, each
    // of its errors told with the subject whose block holds it.
    bool validi = true;
    // The call stands before "&& validi", so it runs for every file even after one has failed: the
    // log gets the errors of all files at once.
    for (size_t i = 0; i < erroriSchema.size(); ++i)
        validi = RegistraErroriXSD(log, numeroLog, erroriSchema[i], [&](const ErroreSchema& e) {
                     const qsizetype pos = PosizioneErrore(documenti[i], e);
                     QString chi;
                     // The starts are in growing order, so the last one not beyond the error wins:
                     // with blocks at 300, 900 and 2000, an error at 1500 belongs to the one at
                     // 900. A negative position means the place is unknown and leaves the name
                     // empty.
                     for (const auto& [inizio, nome] : soggettiDi[i])
                         if (pos >= 0 && inizio <= pos) chi = nome;
                     // With several files the number is added even when no subject was found, as
                     // it still tells which file the error is in.
                     if (documenti.size() > 1)
                         chi += QStringLiteral(" (file con progressivo di invio %1)")
                                    .arg(FormatProgressivoInvio(Variant(primo + qint32(i))));
                     return chi;
                 }) && validi;
    if (rifiuti > 0 || !validi) {
        restituisci();
        salvaLog();
        // When there are both refusals and schema errors the message speaks of the refusals, which
        // name the field to correct; the log holds both.
        errore = rifiuti > 0
                     ? QStringLiteral("Alcuni dati non possono essere trasmessi così come sono (%1): il "
                                      "file non è stato salvato. Correggere i dati indicati nel file %2 e ripetere la "
                                      "generazione.")
                           .arg(rifiuti == 1 ? QStringLiteral("1 segnalazione")
                                             : QStringLiteral("%1 segnalazioni").arg(rifiuti))
                           .arg(r.nomeFileLog)
                     : QStringLiteral("Il file generato non rispetta lo schema ufficiale della comunicazione dati "
                                      "fatture: il file non è stato salvato. Le segnalazioni sono riportate nel file ") +
                           r.nomeFileLog + QLatin1Char('.');
        return false;
    }
    QStringList percorsi;
    // The first file takes the name the user chose; the others go into the same folder under the
    // prefix and their own number. Starting at 42, the second one ends in "00043.xml".
    for (size_t i = 0; i < documenti.size(); ++i)
        percorsi << (i == 0 ? r.nomeFile
                            : QFileInfo(r.nomeFile).dir().filePath(r.prefissoNome +
                                                                   FormatProgressivoInvio(Variant(primo + qint32(i))) +
                                                                   QStringLiteral(".xml")));
    // Every file whole under a work name first, then each renamed into place: a run
    // that fails leaves none of its files, and the older files of those names stay.
    QStringList lavori;
    // Removes the work files completed so far, leaving the files already in the folder alone.
    const auto annullaLavori = [&] {
        for (const QString& l : std::as_const(lavori)) QFile::remove(l);
    };
    for (size_t i = 0; i < documenti.size(); ++i) {
        const QFileInfo destinazione(percorsi[int(i)]);
        // A hidden name in the destination's own folder, so that the later rename does not have to
        // cross from one disk to another.
        const QString lavoro =
            destinazione.absolutePath() + QStringLiteral("/.") + destinazione.fileName() + QStringLiteral(".nuovo");
        // Asked before writing: a destination that cannot be replaced stops the run while nothing
        // has been put in place yet.
        QString causa = ScritturaFile::FileProtetto(percorsi[int(i)]);
        if (causa.isEmpty()) {
            ScritturaFile f(lavoro);
            if (f.apri() && f.scrivi(documenti[i]) && f.chiudi()) {
                // Listed once complete, so the list holds whole files and stays in step with
                // `percorsi`.
                lavori << lavoro;
            } else {
                causa = f.causa();
                // One whose folder could not be synced has its name already: it goes too.
                QFile::remove(lavoro);
            }
        }
        // One file that fails stops them all, since the files of a period belong together.
        if (!causa.isEmpty()) {
            // Their numbers go back: none of the files is sent.
            annullaLavori();
            restituisci();
            salvaLog();
            errore = QStringLiteral("Impossibile scrivere il file %1: %2.")
                         .arg(QDir::toNativeSeparators(percorsi[int(i)]), causa);
            return false;
        }
    }
    // The report whole on the disk first: a run whose report is not written (its
    // folder not synced) places no file and stores nothing.
    if (!salvaLog(&errore)) {
        annullaLavori();
        restituisci();
        return false;
    }
    // All the files in place, their folder synced, or none: the older files come back
    // when one cannot be placed, and the numbers go back before anything is stored.
    QStringList sostituiti;
    if (!SostituisciTutti(lavori, percorsi, sostituiti, errore)) {
        restituisci();
        salvaLog();
        return false;
    }
    // At this point each destination has its work file, so this adds all of the paths.
    scritti << percorsi.mid(0, lavori.size());
    // Opened once everything is in place; a path no longer found is passed over and does not
    // change the result.
    for (const QString& p : scritti)
        if (mcs::EsisteFile(p)) modRavoServer::ApriDocumento(p);
    return true;
}

} // namespace ravo
