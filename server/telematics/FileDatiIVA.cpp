// The periodic VAT settlement communication file and its anomaly report.
#include "telematics/FileDatiIVA.h"
#include "telematics/CampiTelematici.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "telematics/FileDatiFatture.h"
#include "telematics/ProgressivoInvio.h"
#include "runtime/VbRuntime.h"
#include "telematics/CaratteriFiscali.h"
#include "telematics/SchemaUfficiale.h"
#include "telematics/ScritturaXml.h"
#include <QDateTime>
#include "runtime/ScritturaFile.h"
#include <algorithm>

namespace ravo {

namespace mcs = modComuniRavo;

// The same key serves to reserve a number and to give it back. Changing the text would part the
// count from the value already stored under it.
const QString FileDatiIVA::kChiaveProgressivo = QStringLiteral("Liquidazioni periodiche - Progressivo file");

namespace {
const QString kRiga(123, QLatin1Char('-'));

// An amount cell as displayed ("1.234,56"), exact.
Currency Importo(const QString& cella) { return mcs::ConvertiInCurrency(Variant(cella)); }

bool Tra(QChar c, char16_t da, char16_t a) { return c.unicode() >= da && c.unicode() <= a; }
// True for an empty text too, so each use here also requires 11 characters.
bool Cifre(QStringView v) {
    for (const QChar c : v)
        if (!Tra(c, u'0', u'9')) return false;
    return true;
}
// The schema's tax code: 11 digits, or the 16 characters of a person's code.
bool CodiceFiscaleValido(QStringView v) {
    // Shape only: the check character is left to ErroreCodiceFiscale, which MotivoCodice calls
    // once the shape holds. Small letters fail, so the code must have gone through CodiciPuliti
    // first.
    if (v.size() == 11) return Cifre(v);
    if (v.size() != 16) return false;
    static const char kForma[] = "AAAAAANNANNANNNA";   // A a letter, N a digit or its letter for omocodia
    for (int i = 0; i < 16; ++i) {
        const QChar c = v[i];
        const bool lettera = Tra(c, u'A', u'Z');
        // Where the form has N, the ten letters stand for 0 to 9 in order, so a year "80" may also
        // be written "UL". Where it has A, any capital passes, even one that is no month letter.
        if (kForma[i] == 'A' ? !lettera : !(Tra(c, u'0', u'9') || QStringView(u"LMNPQRSTUV").contains(c))) return false;
    }
    return true;
}

// The reason a code of the frontispiece is refused, "" when the schema takes it.
QString MotivoCodice(QStringView v, bool obbligatorio, int tipo /*0 tax code, 1 VAT number, 2 numeric tax code*/) {
    if (v.isEmpty()) return obbligatorio ? QStringLiteral("è obbligatorio e non è valorizzato") : QString();
    const QString c = caratteri_fiscali::Rifiutato(v, caratteri_fiscali::Alfabeto::Ascii);
    if (!c.isEmpty()) return QStringLiteral("contiene ") + c + QStringLiteral(", che il file non ammette");
    if (const QString e = campi_telematici::ErrorePrefissoPaese(v.toString()); !e.isEmpty()) return e;
    // A VAT number, or a company's tax code of 11 digits, with its check digit: another
    // would name another taxpayer.
    if (tipo != 1) {
        if (const QString e = campi_telematici::ErroreCodiceNumerico(v.toString()); !e.isEmpty()) return e;
    } else if (v.size() == 11 && Cifre(v) && Tra(v[0], u'0', u'7') && !mcs::VerificaPartitaIva(v.toString())) {
        return campi_telematici::ErrorePartitaIva(v.toString());
    }
    switch (tipo) {
    case 0:
        // The shape first, as the schema words it; then a person's check character.
        return !CodiceFiscaleValido(v) ? QStringLiteral("vale '") + v.toString() +
                                             QStringLiteral("' ma deve contenere un codice fiscale (11 cifre o 16 "
                                                            "caratteri)")
                                       : campi_telematici::ErroreCodiceFiscale(v.toString());
    case 1:
        return v.size() == 11 && Cifre(v) && Tra(v[0], u'0', u'7')
                   ? QString()
                   : QStringLiteral("vale '") + v.toString() +
                         QStringLiteral("' ma deve contenere una partita IVA (11 cifre, la prima da 0 a 7)");
    default:
        return v.size() == 11 && Cifre(v) ? QString()
                                          : QStringLiteral("vale '") + v.toString() +
                                                QStringLiteral("' ma deve contenere un codice fiscale numerico (11 "
                                                               "cifre)");
    }
}

// The frontispiece's codes as every file writes them: without blanks, in capitals.
FrontespizioDatiIVA CodiciPuliti(FrontespizioDatiIVA f) {
    for (QString* c : {&f.codiceFiscaleDichiarante, &f.codiceFiscaleSoggetto, &f.partitaIVA, &f.codiceFiscaleSocieta,
                       &f.codFiscIntermediario})
        *c = campi_telematici::CodicePulito(*c);
    return f;
}

// How a report line names a module.
QString NomeModulo(const RigaModuloIVA& r, int modalita) {
    return modalita == 0 ? QStringLiteral("modulo del mese ") + r.value(0).trimmed()
                         : QStringLiteral("modulo del trimestre ") + r.value(1).trimmed();
}
} // namespace

QString FileDatiIVA::FormatNumeri(const Variant& valore, qint16 decimali) {
    // The invoice-data writer's exact rounding, with the comma this file wants.
    QString t = FileDatiFatture::FormatNumeri(valore, decimali);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString FileDatiIVA::FormatDataFornitura(const Variant& valore) {
    // The empty mask "__/__/____" is not a date and ends here as "", which makes Documento leave
    // the element out.
    if (valore.isNull() || valore.isEmpty() || !vb::IsDate(valore)) return QString();
    // 5 March 2024 gives "05032024".
    return vb::CDate(valore).date().toString(QStringLiteral("ddMMyyyy"));
}

// Shares the invoice-data format, so 7 gives "00007" in both kinds of file.
QString FileDatiIVA::FormatProgressivoFile(const Variant& valore) { return FileDatiFatture::FormatProgressivoInvio(valore); }

void FileDatiIVA::OrdinaRighe(std::vector<RigaModuloIVA>& righe, int colonna) {
    // Cells "10", "x", "2" come out as "2", "10", "x"; compared as texts, "10" would precede "2".
    // The sort is stable, so rows with equal cells keep the order they had. A column a row lacks
    // reads as "" and sorts among the texts.
    std::stable_sort(righe.begin(), righe.end(), [colonna](const RigaModuloIVA& a, const RigaModuloIVA& b) {
        bool na = false, nb = false;
        const double x = a.value(colonna).trimmed().toDouble(&na), y = b.value(colonna).trimmed().toDouble(&nb);
        if (na && nb) return x < y;
        if (na != nb) return na;
        return a.value(colonna) < b.value(colonna);
    });
}

// Builds the whole file in memory and refuses nothing: wrong values are written as they are, for
// Rifiuti and the schema check to find. MakeFornitura therefore calls it before either check.
QByteArray FileDatiIVA::Documento(const FrontespizioDatiIVA& dati, const std::vector<RigaModuloIVA>& righe, int& moduli,
                                  std::vector<std::pair<qsizetype, QString>>* parti) {
    const FrontespizioDatiIVA f = CodiciPuliti(dati);
    QByteArray out("<?xml version='1.0' encoding='UTF-8' standalone='yes'?>");
    // Notes the offset reached so far, so it must be called just before the element it names is
    // opened. As the text only grows, the offsets come out in ascending order, which the search in
    // MakeFornitura relies on.
    const auto parte = [&](const QString& nome) {
        if (parti) parti->push_back({out.size(), nome});
    };
    // The order is tied to the grid: name 0 goes with cell 4 and name 14 with cell 18. It is also
    // the order in which the elements are written, so a name moved here without its column would
    // put an amount under the wrong heading.
    static const char* const kImporti[15] = {
        "iv:TotaleOperazioniAttive", "iv:TotaleOperazioniPassive", "iv:IvaEsigibile", "iv:IvaDetratta",
        "iv:IvaDovuta", "iv:IvaCredito", "iv:DebitoPrecedente", "iv:CreditoPeriodoPrecedente",
        "iv:CreditoAnnoPrecedente", "iv:VersamentiAutoUE", "iv:CreditiImposta", "iv:InteressiDovuti",
        "iv:Acconto", "iv:ImportoDaVersare", "iv:ImportoACredito"};
    ScritturaXml x(out, true);
    x.aCapo();
    parte(QStringLiteral("intestazione"));
    x.apri("iv:Fornitura", "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                           "xmlns:iv=\"urn:www.agenziaentrate.gov.it:specificheTecniche:sco:ivp\"");
    // Decides both elements that carry the declarant's code, one in the heading and one in the
    // frontispiece, so they appear together or not at all.
    const bool dichiarante = !f.codiceFiscaleDichiarante.trimmed().isEmpty();
    x.apri("iv:Intestazione");
    x.testo("iv:CodiceFornitura", QStringLiteral("IVP17"));
    if (dichiarante) x.testo("iv:CodiceFiscaleDichiarante", f.codiceFiscaleDichiarante);
    if (!f.codiceCarica.isEmpty()) x.testo("iv:CodiceCarica", f.codiceCarica);
    x.chiudi();
    // The schema requires the communication's identifier.
    x.apri("iv:Comunicazione", "identificativo=\"00001\"");
    parte(QStringLiteral("frontespizio"));
    x.apri("iv:Frontespizio");
    x.testo("iv:CodiceFiscale", f.codiceFiscaleSoggetto);
    // The year goes through the number format with no decimals, so a year that is not a number is
    // written as "0".
    x.testo("iv:AnnoImposta", FormatNumeri(Variant(f.anno), 0));
    x.testo("iv:PartitaIVA", f.partitaIVA);
    if (dichiarante) x.testo("iv:CFDichiarante", f.codiceFiscaleDichiarante);
    if (!f.codiceCarica.isEmpty()) x.testo("iv:CodiceCaricaDichiarante", f.codiceCarica);
    if (!f.codiceFiscaleSocieta.trimmed().isEmpty()) x.testo("iv:CodiceFiscaleSocieta", f.codiceFiscaleSocieta);
    // This signature is always written, as 1 or 0, while the intermediary's signature and the
    // confirmation flag below appear only when set.
    x.testo("iv:FirmaDichiarazione", f.firmaDichiarazione ? QStringLiteral("1") : QStringLiteral("0"));
    if (!f.codFiscIntermediario.trimmed().isEmpty()) x.testo("iv:CFIntermediario", f.codFiscIntermediario);
    if (f.impegno > 0) x.testo("iv:ImpegnoPresentazione", QString::number(f.impegno));
    const QString data = FormatDataFornitura(Variant(f.dataImpegno));
    if (!data.isEmpty()) x.testo("iv:DataImpegno", data);
    if (f.firmaIntermediario) x.testo("iv:FirmaIntermediario", QStringLiteral("1"));
    if (f.flagConferma) x.testo("iv:FlagConferma", QStringLiteral("1"));
    x.chiudi();
    x.apri("iv:DatiContabili");
    // Set here, whatever the caller passed, and then counts only the rows that get past the month
    // filter.
    moduli = 0;
    for (const RigaModuloIVA& r : righe) {
        const int mese = int(mcs::ConvertiInLong(Variant(r.value(0))));
        // trimestre counts from 0: 0 keeps months 1 to 3 and 3 keeps 10 to 12. The month cell
        // decides in every modalita, quarterly ones included, and a month of 0 belongs to no
        // quarter. Rifiuti uses the same filter; the two must stay alike, or rows would be
        // reported that the file does not hold, or the reverse.
        if (mese < f.trimestre * 3 + 1 || mese > f.trimestre * 3 + 3) continue;
        QString trimestre;
        // In modalita 1 the fourth quarter is written as 5, while modalita 2 keeps the cell's own
        // number, 4 included. For modalita 0 the text stays empty and the month is written
        // instead.
        if (f.modalita == 1)
            trimestre = mcs::ConvertiInDouble(Variant(r.value(1))) == 4 ? QStringLiteral("5") : r.value(1).trimmed();
        else if (f.modalita == 2)
            trimestre = r.value(1).trimmed();
        ++moduli;
        parte(NomeModulo(r, f.modalita));
        x.apri("iv:Modulo");
        if (f.modalita != 0 && !trimestre.isEmpty()) x.testo("iv:Trimestre", trimestre);
        if (f.modalita == 0 && mese != 0) x.testo("iv:Mese", QString::number(mese));
        const int sub = int(mcs::ConvertiInSingle(Variant(r.value(2))));
        // The sign is dropped, so a flag held as -1 is written as 1.
        if (sub != 0) x.testo("iv:Subfornitura", QString::number(std::abs(sub)));
        // Written untrimmed, exactly as the cell holds it, which is why Rifiuti compares it
        // untrimmed too.
        if (!r.value(3).isEmpty()) x.testo("iv:EventiEccezionali", r.value(3));
        for (int c = 0; c < 15; ++c) {
            const Currency v = Importo(r.value(4 + c));
            // A zero amount leaves its element out. The cell "1.234,56" is read as an exact amount
            // and written as "1234,56".
            if (!v.isZero()) x.testo(kImporti[c], FormatNumeri(Variant(v), 2));
        }
        x.chiudi();
    }
    // Closes, in turn, iv:DatiContabili, iv:Comunicazione and iv:Fornitura.
    x.chiudi();
    x.chiudi();
    x.chiudi();
    return out;
}

// Finds every refused field in one pass, one line each, so the user can correct them together. An
// empty list means nothing was found here; the schema check still follows.
QStringList FileDatiIVA::Rifiuti(const FrontespizioDatiIVA& dati, const std::vector<RigaModuloIVA>& righe) {
    const FrontespizioDatiIVA f = CodiciPuliti(dati);
    QStringList out;
    const auto codice = [&](const char* soggetto, const char* campo, const QString& valore, bool obbligatorio, int tipo) {
        // A code of blanks alone is passed as an empty view, so it counts as missing: an error for
        // the two mandatory codes, nothing for the others, which Documento then omits.
        const QString motivo = MotivoCodice(valore.trimmed().isEmpty() ? QStringView() : QStringView(valore), obbligatorio, tipo);
        if (!motivo.isEmpty())
            out << QStringLiteral("Frontespizio, %1: il campo '%2' ").arg(QString::fromUtf8(soggetto), QString::fromUtf8(campo)) +
                       motivo + QLatin1Char('.');
    };
    codice("contribuente", "Codice fiscale", f.codiceFiscaleSoggetto, true, 0);
    codice("contribuente", "Partita IVA", f.partitaIVA, true, 1);
    codice("dichiarante", "Codice fiscale del dichiarante", f.codiceFiscaleDichiarante, false, 0);
    // Type 2 because only the 11-digit form is accepted here; a person's 16-character code would
    // be refused.
    codice("società dichiarante", "Codice fiscale della società dichiarante", f.codiceFiscaleSocieta, false, 2);
    codice("intermediario", "Codice fiscale dell'intermediario", f.codFiscIntermediario, false, 0);
    for (const RigaModuloIVA& r : righe) {
        const int mese = int(mcs::ConvertiInLong(Variant(r.value(0))));
        if (mese < f.trimestre * 3 + 1 || mese > f.trimestre * 3 + 3) continue;
        const QString eventi = r.value(3);
        // An empty cell is fine because no element is written for it. Otherwise the match is
        // exact: "1" passes, " 1" is reported.
        if (eventi.isEmpty() || eventi == QLatin1String("1") || eventi == QLatin1String("9")) continue;
        const QString c = caratteri_fiscali::Rifiutato(eventi, caratteri_fiscali::Alfabeto::Ascii);
        out << QStringLiteral("Contribuente %1, %2: il campo 'Eventi eccezionali' ")
                       .arg(f.codiceFiscaleSoggetto.trimmed(), NomeModulo(r, f.modalita)) +
                   (c.isEmpty() ? QStringLiteral("vale '") + eventi + QStringLiteral("' ma può valere solo 1 o 9.")
                                : QStringLiteral("contiene ") + c + QStringLiteral(", che il file non ammette."));
    }
    return out;
}

// Control runs in a fixed order: build the document, check it, reserve the number, save the file,
// save the report. The number is taken only after the checks, so a refused document leaves the
// count untouched.
bool FileDatiIVA::MakeFornitura(const QString& percorso, const FrontespizioDatiIVA& f,
                                const std::vector<RigaModuloIVA>& righe, qint32 progressivo, qint16& anomalie,
                                const QString& percorsoReport, QString& errore) {
    // The heading is there from the start, so a run without anomalies also leaves a report,
    // holding just these lines.
    QStringList report = {kRiga,
                          QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) +
                              QStringLiteral(" - ERRORI RISCONTRATI DURANTE LA FASE DI GENERAZIONE DEL FILE "
                                             "'COMUNICAZ. IVA PERIODICA'"),
                          kRiga};
    // Takes the report by reference and writes all its lines as they stand at the call, so each
    // exit below calls it after adding its own lines.
    const auto salvaReport = [&] {
        ScritturaFile r(percorsoReport);
        return r.open(QIODevice::WriteOnly) && r.write((report.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) >= 0 &&
               r.chiudi();
    };
    int moduli = 0;
    std::vector<std::pair<qsizetype, QString>> parti;
    const QByteArray documento = Documento(f, righe, moduli, &parti);
    // An unexpected number of modules is a warning: it is logged and counted, but the test that
    // stops the file looks only at rifiuti and errori. A monthly taxpayer with two months filled
    // in still gets a file if the schema accepts it.
    if (f.modalita != 0 && moduli != 1) {
        report << QStringLiteral("Numero moduli errato, per i soggetti con liquidazione trimestrale normalmente è "
                                 "atteso un modulo, è stata riscontrata la presenza di n.%1 moduli.")
                      .arg(moduli);
        ++anomalie;
    } else if (f.modalita == 0 && moduli != 3) {
        report << QStringLiteral("Numero moduli errato, per i soggetti con liquidazione mensile normalmente sono "
                                 "attesi 3 moduli, è stata riscontrata la presenza di n.%1 moduli.")
                      .arg(moduli);
        ++anomalie;
    }
    // What the file cannot carry, named before the schema check.
    const QStringList rifiuti = Rifiuti(f, righe);
    report << rifiuti;
    anomalie = qint16(anomalie + rifiuti.size());
    // ValidaTramiteXSD, the last guard: the schema's errors, one record each, with
    // the part of the communication that holds it.
    const std::vector<ErroreSchema> errori = ElencoErroriSchema(SchemaUfficiale::Ivp17, documento);
    if (!errori.empty()) {
        report << QString() << kRiga
               << QStringLiteral("ERRORI RISCONTRATI DURANTE LA VERIFICA DEL FILE TRAMITE LO SCHEMA UFFICIALE (XSD)")
               << kRiga;
        for (const ErroreSchema& e : errori) {
            report << QStringLiteral("Linea    : %1").arg(e.linea) << QStringLiteral("Colonna  : %1").arg(e.colonna);
            const qsizetype pos = PosizioneErrore(documento, e);
            QString dove;
            // The last part that begins at or before the error wins. With parts at 60, 400 and
            // 900, an error at 500 belongs to the one at 400. A negative position, or one before
            // the first part, leaves the name empty and the line out.
            for (const auto& [inizio, nome] : parti)
                if (pos >= 0 && inizio <= pos) dove = nome;
            if (!dove.isEmpty()) report << QStringLiteral("Parte    : ") + dove;
            report << QStringLiteral("Messaggio: ") + caratteri_fiscali::Leggibile(e.messaggio) << QString();
            ++anomalie;
        }
    }
    if (!rifiuti.isEmpty() || !errori.empty()) {
        salvaReport();
        // When both kinds of error are present the message speaks of the data, since those lines
        // name the fields to correct.
        errore = !rifiuti.isEmpty()
                     ? QStringLiteral("Alcuni dati non possono essere trasmessi così come sono: il file non è stato "
                                      "salvato. Correggere i dati indicati nel file ") +
                           percorsoReport + QStringLiteral(" e ripetere la generazione.")
                     : QStringLiteral("Il file generato non rispetta lo schema ufficiale della comunicazione periodica "
                                      "IVA: il file non è stato salvato. Le segnalazioni sono riportate nel file ") +
                           percorsoReport + QLatin1Char('.');
        return false;
    }
    Variant letto;
    // letto is filled here and handed to RestituisciProgressivo if the save fails, so it must be
    // kept until the file is closed. A refusal means the number is no longer free; nothing was
    // reserved and nothing is given back.
    if (!RiservaProgressivo(cn, kChiaveProgressivo, progressivo, progressivo, letto)) {
        salvaReport();
        errore = QStringLiteral("Il progressivo file %1 è già stato utilizzato da un'altra postazione: "
                                "verificare il numero dell'ultimo file inviato e ripetere la generazione.")
                     .arg(progressivo);
        return false;
    }
    ScritturaFile file(percorso);
    // The tests stop at the first failure: a short write counts as one, and the file is closed
    // only after a full write. Any of the three gives the number back.
    if (!file.open(QIODevice::WriteOnly) || file.write(documento) != documento.size() || !file.chiudi()) {
        RestituisciProgressivo(cn, kChiaveProgressivo, letto, progressivo);
        errore = file.messaggio();
        report << errore;
        salvaReport();
        return false;
    }
    // The file is already saved and its number used, so a report that cannot be written does not
    // turn the result to False. The caller may thus get True with errore set.
    if (!salvaReport()) errore = QStringLiteral("Impossibile scrivere il file ") + percorsoReport;
    if (mcs::EsisteFile(percorso)) modRavoServer::ApriDocumento(percorso);
    return true;
}

} // namespace ravo
