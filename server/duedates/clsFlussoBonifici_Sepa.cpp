// The SEPA credit-transfer request of a supplier transfer list (CBIPaymentRequest
// 00.04.01, the version banks accept): built with Qt's XML writer, the data tests
// of the bank's profile run while it is built, and the file kept only when none of
// them failed. A control character or a character Windows-1252 lacks in a written
// text is one of those failures, naming the field and whose data it is.
#include "core/ControlloIban.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "duedates/clsDistinteBonifici.h"
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "telematics/SchemaUfficiale.h"
#include "telematics/ScritturaXml.h"
#include "duedates/clsFlussoBonifici.h"
#include "registry/clsBanche.h"
#include "registry/clsNazioni.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsBancheAzienda.h"
#include <QHash>
#include <QSet>
#include "runtime/ScritturaFile.h"
#include <string_view>
#include <vector>

namespace ravo {

using namespace modComuniRavo;

namespace {

// A stored text as every tax and bank file judges it: ordinary blanks trimmed, a TAB or
// a line break at an end kept for the data tests to name.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::Trim(v); }
// A text cut to the room its element gives it: an XML element holds its text as it
// is, so no blank is added to fill it, and none is left where the cut fell.
QString taglio(const QString& t, int w) { return vb::Trim(Variant(t.left(w))); }
// Trimmed first and cut afterwards, so that blanks at the start do not use up the room of the
// element.
QString taglio(const Variant& v, int w) { return taglio(testo(v), w); }

// Meant for amounts that are not negative, as both callers ensure: the remainder carries its own
// sign and would spoil the decimals. 123405 gives "1234.05", the padding keeping the zero of the 5
// cents.
QString centesimiSepa(qint64 c) {
    return QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
}

// Begins with the bracket because the errore function of the builder puts the line number in front
// of it.
const QString kObbligatorio = QStringLiteral(") Campo obbligatorio non valorizzato: ");

using Xml = ScritturaXml;

} // namespace

QString clsFlussoBonifici::FormatNumeriSEPA(const Variant& v, int decimali) {
    // An empty text is ruled out separately from the numeric test. Whatever is no number counts as
    // 0, so with two decimals the result is "0.00".
    const double d = vb::IsNumeric(v) && !testo(v).isEmpty() ? ConvertiInDouble(v) : 0.0;
    // Without decimals the value is rounded to the nearest whole number, halves away from zero,
    // and not cut.
    if (decimali <= 0) return QString::number(std::llround(d));
    return SostituisciVirgolaConPunto(Variant(QString::number(d, 'f', decimali)));
}

QString clsFlussoBonifici::FormatDataSEPA(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    // A text with an underscore, left by a date mask not filled in, is no date. It is turned away
    // before the parser can make something of it.
    if (v.isString() && (vb::AsText(v).contains(u'_') || vb::AsText(v).trimmed().isEmpty())) return {};
    if (!vb::IsDate(v)) return {};
    const QDate d = vb::DateValue(v).date();
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Without a date the result is empty, whatever the time: a time alone would not be a valid moment.
QString clsFlussoBonifici::FormatDataOraSEPA(const Variant& data, const QString& ora) {
    const QString d = FormatDataSEPA(data);
    if (d.isEmpty()) return {};
    const QString o = ora.trimmed();
    // Both forms of an empty time mask count as no time and lead to midnight. A time such as
    // "14.05.09" becomes "T14:05:09", since each point is replaced.
    if (!o.isEmpty() && o != QLatin1String("__:__") && o != QLatin1String("__.__"))
        return d + u'T' + QString(o).replace(u'.', u':');
    return d + QStringLiteral("T00:00:00");
}

QString clsFlussoBonifici::ReportErroriSEPA(const QStringList& errori, const QDateTime& adesso) {
    const QString riga(129, u'-');
    QString r = riga + QStringLiteral("\r\n") + adesso.toString(QStringLiteral("dd/MM/yy HH:mm:ss")) +
                QStringLiteral(" - ERRORI RISCONTRATI IN FASE DI GENERAZIONE DELLA DISTINTA BONIFICI SEPA\r\n") + riga +
                QStringLiteral("\r\n");
    // The lines already carry their numbers from when they were collected, so they are copied as
    // they are, each with its own line end.
    for (const QString& e : errori) r += e + QStringLiteral("\r\n");
    return r;
}

// Unlike the CBI flow, this one does not stop at the first fault: it goes on through the whole
// list and collects a line for each, so the user can correct them together. The rows are loaded
// first, then the XML is built while the data is tested, and only at the end is it decided whether
// the file stays.
bool clsFlussoBonifici::MakeFlussoBonificiSEPA(const Variant& Numero_Distinta, const QString& percorso,
                                               const QString& DataEsecuzione, const QDateTime& adesso,
                                               QStringList& errori) {
    // The list comes from the caller. It must start empty, because its size gives the next line
    // number and its being empty at the end means the data passed.
    errori.clear();
    Avvisi.clear();
    // The number is the current size plus one: the first text, ") Campo ...", becomes "1) Campo
    // ...". Lines added in another way must bring their own number.
    const auto errore = [&](const QString& t) { errori << QString::number(errori.size() + 1) + t; };
    // A text cut to its element is told with the outcome, naming subject and field.
    const auto avvisaTaglio = [&](const QString& chi, const char* campo, const QString& t, int n) {
        if (const QString a = campi_telematici::Taglio(QString::fromUtf8(campo), t, n); !a.isEmpty())
            Avvisi << chi + QStringLiteral(": ") + a;
    };
    // A refused character is told once per field and subject, however many rows repeat it.
    QSet<QString> rifiutati;
    const auto ammesso = [&](const QString& valore, const char* campo, const QString& soggetto) {
        // Gives a description of the first thing Windows-1252 does not admit, or an empty text.
        // The file is UTF-8, but its texts are held to the narrower alphabet all the same.
        const QString c = caratteri_fiscali::Rifiutato(valore, caratteri_fiscali::Alfabeto::Windows1252);
        if (c.isEmpty()) return;
        const QString nome = QString::fromUtf8(campo);
        // The separator stops a subject and a field name from running together into the key of
        // another pair.
        const QString chiave = soggetto + QChar(1) + nome;
        if (rifiutati.contains(chiave)) return;
        rifiutati.insert(chiave);
        errore(QStringLiteral(") Campo errato: il campo '") + nome + QStringLiteral("' ") + soggetto +
               QStringLiteral(" contiene ") + c + QStringLiteral(", che il file non ammette"));
    };
    const Variant lista(ConvertiInLong(Numero_Distinta));
    clsAnagraficaAzienda azienda;
    clsBancheAzienda bancheAzienda;
    clsDistinteBonifici distinte;
    clsBanche banche;
    clsNazioni nazioni;
    azienda.cn = bancheAzienda.cn = distinte.cn = banche.cn = nazioni.cn = cn;

    Variant ragione, indEs, capEs, citEs, provEs, indirizzo, cap, citta, provincia, cf, piva;
    azienda.GetDatiFiscaliAzienda(ragione, indEs, capEs, citEs, provEs, indirizzo, cap, citta, provincia, cf, piva);
    // Decides which number identifies the company in both places where it is written: the tax code
    // for a natural person, the VAT number otherwise. The tests and the wording of the messages
    // follow the same choice.
    const bool personaFisica = azienda.IsPersonaFisica();
    const QString paese = nazioni.GetCodiceIsoNazione(testo(azienda.GetNazioneAzienda())).left(2);
    // Numbers checked and written as every tax and bank file cleans them.
    const QString pivaAzienda = campi_telematici::NumeroPulito(piva), cfAzienda = campi_telematici::NumeroPulito(cf);
    // These cut forms are the ones written. The tests that follow look at cfAzienda and
    // pivaAzienda, still whole, because a cut number could pass as a valid one.
    const QString nome = taglio(ragione, 40), fiscale = personaFisica ? taglio(cfAzienda, 16) : taglio(pivaAzienda, 11);
    // A TAB or a line break named first, as the lists do: it is no part of a code too long.
    const qsizetype primaDelNumero = errori.size();
    // Left empty for a company identified by its VAT number, so the branches below that deal with
    // the tax code are passed over.
    const QString carattere = personaFisica ? campi_telematici::ErroreCarattereCodice(cfAzienda) : QString();
    // The branches exclude one another, so a tax code gets one complaint at most, from the first
    // test it fails.
    if (!carattere.isEmpty())
        errore(QStringLiteral(") Campo errato: il campo codice fiscale dell'azienda ") + carattere);
    else if (personaFisica && cfAzienda.size() > 16)
        errore(QStringLiteral(") Campo errato: il codice fiscale dell'azienda '") + caratteri_fiscali::Leggibile(cfAzienda) +
               QStringLiteral("' supera le 16 posizioni del campo"));
    else if (personaFisica)
        if (const QString e = campi_telematici::ErroreCodiceFiscale(cfAzienda); !e.isEmpty())
            errore(QStringLiteral(") Campo errato: il campo codice fiscale dell'azienda ") + e);
    // The whole number, before the field cuts it: another one would name another taxpayer.
    if (!personaFisica)
        if (const QString e = campi_telematici::ErrorePartitaIva(pivaAzienda); !e.isEmpty())
            errore(QStringLiteral(") Campo errato: il campo partita IVA dell'azienda ") + e);
    // A number refused above is not told again by the character rule of its field.
    const bool numeroRifiutato = errori.size() > primaDelNumero;
    QString codiceBanca, codiceAgenzia;
    // The bank and branch codes found here are the key for the next call, which returns the
    // account to debit, the CUC and the BIC.
    distinte.GetDatiBancaAgenziaPresDistintaBonifici(lista, codiceBanca, codiceAgenzia);
    Variant sia, abi, cab, conto, firma, iban, bban, cuc, bic;
    bancheAzienda.GetDatiBancaAziendaGenerazioneFlussi(Variant(codiceBanca), Variant(codiceAgenzia), sia, abi, cab, conto,
                                                       firma, iban, bban, cuc, bic);

    {
        // Inside this block the name azienda is a text and hides the object declared above; the
        // object cannot be reached until the block ends.
        const QString azienda = QStringLiteral("dell'azienda ") + caratteri_fiscali::Leggibile(nome);
        const std::pair<const char*, QString> campi[] = {
            {"ragione sociale azienda", nome},
            {"identificativo fiscale azienda", fiscale},
            {"indirizzo azienda", taglio(indirizzo, 25)},
            {"CAP azienda", testo(cap)},
            {"città azienda", taglio(citta, 25)},
            {"codice CUC", testo(cuc)},
            {"codice ABI", testo(abi)},
            {"IBAN azienda", testo(iban) + testo(bban)},
            {"codice BIC azienda", testo(bic).left(11)},
        };
        // The identifier is left out when a line about it already exists. The other fields are
        // tested whatever happened to it.
        for (const auto& [campo, valore] : campi)
            if (!(numeroRifiutato && qstrcmp(campo, "identificativo fiscale azienda") == 0)) ammesso(valore, campo, azienda);
        const QString chi = QStringLiteral("azienda ") + caratteri_fiscali::Leggibile(nome);
        // The notices need the uncut texts and use the limits of the elements written further
        // down: 40, 25, 5 and 25. A change to one of those cuts must be made here too.
        avvisaTaglio(chi, "ragione sociale azienda", testo(ragione), 40);
        avvisaTaglio(chi, "indirizzo azienda", testo(indirizzo), 25);
        avvisaTaglio(chi, "CAP azienda", testo(cap), 5);
        avvisaTaglio(chi, "città azienda", testo(citta), 25);
    }

    // The rows, read once: their count and the control sum come first in the file.
    struct Riga {
        // Written as the instruction number and, padded to five digits, at the end of the
        // end-to-end identifier.
        qint32 progressivo;
        // Positive for an amount to pay: the stored sign is turned when the row is read.
        qint64 centesimi;
        // Trimmed but not cut. The cuts are made at writing, so the notices can still compare the
        // whole text with its limit.
        QString fornitore, valuta, nazione, banca, agenzia, nome, indirizzo, cap, localita, iban, causale;
        QString scadenza;   // its number and date, as a refusal names it
    };
    std::vector<Riga> righe;
    // The count may exceed the rows that follow. It only spares the vector from moving its
    // contents as it grows.
    righe.reserve(size_t(RigheDistinta(lista)));
    qint64 controllo = 0;
    {
        // The block closes the data set before the XML is begun, so the bank and country lookups
        // made later do not run while it is open.
        db::Recordset rs;
        // With False no row is loaded, and the list is then refused as empty at the end.
        if (distinte.LocalizzaEffettiEmissione(rs, lista, db::CursorType::ForwardOnly)) {
            // Columns found by name once, read by position on every row.
            const auto colonna = [&](const char* nome) { return Colonna(rs, nome); };
            const int cRiga = colonna("Progressivo Riga"), cImporto = colonna("Importo Scadenza"),
                      cValuta = colonna("Codice valuta"), cNazione = colonna("Codice Nazione"),
                      cBanca = colonna("Codice Banca"), cAgenzia = colonna("Codice Agenzia"),
                      cRagione = colonna("Ragione Sociale"), cIndirizzo = colonna("Indirizzo"), cCap = colonna("Cap"),
                      cLocalita = colonna("Località"), cIban = colonna("IBANFornitore"), cBban = colonna("BBANFornitore"),
                      cDocumento = colonna("Numero Documento"), cSerie = colonna("Serie"),
                      cData = colonna("Data Documento"), cCup = colonna("CUP"), cCig = colonna("CIG"),
                      cFornitore = colonna("Codice Cliente"), cScadenza = colonna("Numero Progressivo"),
                      cDataScadenza = colonna("Data Scadenza");
            const auto f = [&](int c) { return testo(rs.Fields(c).Value()); };
            // Invoices of a list share a few dates: each written once.
            QHash<qint64, QString> date;
            // The day number is the key, so two values of the same day share one formatted text. A
            // value that is not a date is formatted anew each time, as it has no day to be stored
            // under.
            const auto dataDocumento = [&](const Variant& v) {
                if (!v.isDate()) return testo(FormattaData(v));
                const qint64 giorno = v.toDate().date().toJulianDay();
                auto it = date.constFind(giorno);
                if (it == date.constEnd()) it = date.insert(giorno, testo(FormattaData(v)));
                return *it;
            };
            for (; !rs.Eof(); rs.MoveNext()) {
                Riga r;
                r.progressivo = ConvertiInLong(rs.Fields(cRiga).Value());
                // A stored -150.00 becomes 15000 cents to pay.
                r.centesimi = -Centesimi(rs.Fields(cImporto).Value());
                // Rows of zero or less stay out of the sum. Each of them gives an error line
                // later, so in a file that is kept the sum covers all the rows counted.
                if (r.centesimi > 0) controllo += r.centesimi;
                r.fornitore = f(cFornitore);
                r.valuta = f(cValuta);
                r.nazione = f(cNazione);
                r.banca = f(cBanca);
                r.agenzia = f(cAgenzia);
                r.nome = f(cRagione);
                r.indirizzo = f(cIndirizzo);
                r.cap = f(cCap);
                r.localita = f(cLocalita);
                r.iban = f(cIban) + f(cBban);
                r.scadenza = clsDistinteBonifici::NomeScadenza(rs.Fields(cScadenza).Value(), rs.Fields(cDataScadenza).Value());
                // Builds the reason for payment piece by piece, each optional part bringing its
                // own separator: document 12 of series A starts "Fattura n. 12/A del " and goes on
                // with the date.
                QString c = QStringLiteral("Fattura n. ") + QString::number(ConvertiInLong(rs.Fields(cDocumento).Value()));
                const QString serie = f(cSerie), cup = f(cCup), cig = f(cCig);
                if (!serie.isEmpty()) c += u'/' + serie;
                c += QStringLiteral(" del ") + dataDocumento(rs.Fields(cData).Value());
                if (!cup.isEmpty()) c += QStringLiteral(" - CUP: ") + cup;
                if (!cig.isEmpty()) c += QStringLiteral(" - CIG: ") + cig;
                // The unstructured remittance text of the standard holds 140 characters. A longer
                // one loses its end, where the CUP and CIG codes stand.
                r.causale = c.left(140);
                // The row is moved and not copied, so r must not be read after this line.
                righe.push_back(std::move(r));
            }
        }
    }
    // Two lists issued in one second get identifiers of their own.
    const QString msgId = adesso.toString(QStringLiteral("ddMMyyyyhhmmss")) + QString::number(vb::CLng(lista));

    // Made a block at a time; each block goes to the schema check (on its own thread)
    // and to a temporary file beside the path, which is renamed over it only when the
    // whole is sound (a ScritturaFile never committed leaves nothing). The same block
    // buffer serves the whole file: memory stays flat whatever the list's size.
    constexpr qsizetype kBlocco = 64 * 1024;
    QByteArray blocco;
    // The extra 4096 bytes are there because the size is looked at only after a whole transfer,
    // when the block has usually gone past its limit.
    blocco.reserve(kBlocco + 4096);
    // Written by hand, ahead of the writer: the declaration must be the very first thing in the
    // document.
    blocco += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    Xml x(blocco);
    VerificaSchema verifica(SchemaUfficiale::CbiPaymentRequest);
    ScritturaFile f(percorso);
    // A failed opening does not end the run. It is remembered and reported at the end, so errors
    // in the data are told first.
    bool scritto = f.open(QIODevice::WriteOnly);
    // Hands the block on once it holds at least the given number of bytes. The schema check and
    // the file receive the same bytes in the same order, so what is judged is what is stored.
    const auto passa = [&](qsizetype almeno) {
        if (blocco.size() < almeno) return;
        verifica.Aggiungi(blocco.constData(), blocco.size());
        // After one failure the flag stays false and nothing more is written, though the schema
        // check goes on. A short write counts as a failure too.
        scritto = scritto && f.write(blocco) == blocco.size();
        // Emptied with resize, which keeps the reserved memory for the next block. The writer goes
        // on adding to this same buffer.
        blocco.resize(0);
    };
    // Each chiudi closes the element opened last, so the calls must pair up exactly; one too few
    // or too many shifts the rest of the document.
    x.apri("CBIPaymentRequest", R"(xmlns="urn:CBI:xsd:CBIPaymentRequest.00.04.01")");
    x.apri("GrpHdr");
    // The moment to the second followed by the list number: list 12 on 5 March 2024 at 09:07:02
    // gives "0503202409070212".
    x.testo("MsgId", msgId);
    // The time is passed with points, the form FormatDataOraSEPA turns into colons.
    x.testo("CreDtTm", FormatDataOraSEPA(Variant(adesso.date()), adesso.time().toString(QStringLiteral("hh.mm.ss"))));
    x.testo("NbOfTxs", QString::number(righe.size()));
    x.testo("CtrlSum", centesimiSepa(controllo));
    x.apri("InitgPty");
    x.testo("Nm", nome);
    // The element is written even when empty and the fault noted beside it. The document goes on
    // being built, but any line in errori keeps it from being saved.
    if (nome.isEmpty())
        errore(kObbligatorio + QStringLiteral("NomeMittente (verificare di aver inserito la denominazione della propria "
                                              "azienda in 'Anagrafica Azienda')"));
    // The sender is identified twice, by the CUC issued by CBI and by the fiscal number under ADE.
    // Each has its own Othr element, and Issr tells them apart.
    x.apri("Id");
    x.apri("OrgId");
    x.apri("Othr");
    x.testo("Id", testo(cuc));
    if (testo(cuc).isEmpty())
        errore(kObbligatorio + QStringLiteral("Codice Univoco CBI - CUC (Verificare di aver compilato il campo 'Codice "
                                              "Univoco CBI' in 'BancheAzienda', se non si dispone di questo codice può "
                                              "essere richiesto alla propria banca)"));
    x.testo("Issr", QStringLiteral("CBI"));
    x.chiudi();
    x.apri("Othr");
    x.testo("Id", fiscale);
    if (fiscale.isEmpty())
        errore(kObbligatorio + (personaFisica ? QStringLiteral("CodiceFiscale - Per azienda di tipo Persona Fisica occorre "
                                                               "compilare in 'Anagrafica Azienda' il Codice Fiscale")
                                              : QStringLiteral("PartitaIVA - Per azienda di tipo Persona Fisica occorre "
                                                               "compilare in 'Anagrafica Azienda' la Partita IVA")));
    x.testo("Issr", QStringLiteral("ADE"));
    x.chiudi();
    x.chiudi();   // OrgId
    x.chiudi();   // Id
    x.chiudi();   // InitgPty
    // The forwarding bank is left out when there is no ABI. The lack is reported further down,
    // with the debit account, so that it gives one line and not two.
    if (!testo(abi).isEmpty()) {
        x.apri("FwdgAgt");
        x.apri("FinInstnId");
        x.apri("ClrSysMmbId");
        x.testo("MmbId", testo(abi));
        x.chiudi();
        x.chiudi();
        x.chiudi();
    }
    x.chiudi();   // GrpHdr

    x.apri("PmtInf");
    // The message holds a single payment block, so the identifier of the message can serve for the
    // block as well.
    x.testo("PmtInfId", msgId);
    x.testo("PmtMtd", QStringLiteral("TRF"));
    // Asks for a separate booking of each transfer on the account instead of one sum for the list.
    x.testo("BtchBookg", QStringLiteral("false"));
    x.apri("PmtTpInf");
    x.testo("InstrPrty", QStringLiteral("NORM"));
    x.apri("SvcLvl");
    x.testo("Cd", QStringLiteral("SEPA"));
    x.chiudi();
    x.chiudi();
    const QString esecuzione = FormatDataSEPA(Variant(DataEsecuzione));
    x.apri("ReqdExctnDt");
    x.testo("Dt", esecuzione);
    x.chiudi();
    // A date that cannot be read has become an empty text, so it is reported in the same way as a
    // missing one.
    if (esecuzione.isEmpty()) errore(kObbligatorio + QStringLiteral("Data Esecuzione Bonifico"));
    x.apri("Dbtr");
    x.testo("Nm", nome);
    // A missing name gives a second line here: it is required both of the sender and of the
    // debtor, and the two messages differ.
    if (nome.isEmpty())
        errore(kObbligatorio + QStringLiteral("NomeAziendaOrdinante (verificare di aver inserito la denominazione in "
                                              "'Anagrafica Azienda')"));
    x.apri("PstlAdr");
    x.apri("AdrTp");
    x.testo("Cd", QStringLiteral("ADDR"));
    x.chiudi();
    // These parts of the address have no test for a missing value, unlike the name and the fiscal
    // number.
    x.seValorizzato("StrtNm", taglio(indirizzo, 25));
    x.seValorizzato("PstCd", taglio(cap, 5));
    x.seValorizzato("TwnNm", taglio(citta, 25));
    x.seValorizzato("Ctry", paese);
    x.chiudi();
    x.apri("Id");
    x.apri("OrgId");
    x.apri("Othr");
    x.testo("Id", fiscale);
    if (fiscale.isEmpty())
        errore(kObbligatorio +
               (personaFisica ? QStringLiteral("CodiceFiscale Azienda Ordinante  - Per azienda di tipo Persona Fisica "
                                               "occorre compilare in 'Anagrafica Azienda' il Codice Fiscale")
                              : QStringLiteral("PartitaIVA Azienda Ordinante - Per azienda di tipo Persona Fisica occorre "
                                               "compilare in 'Anagrafica Azienda' la Partita IVA")));
    x.testo("Issr", QStringLiteral("ADE"));
    x.chiudi();
    x.chiudi();
    x.chiudi();
    x.chiudi();   // Dbtr
    // The account is stored in two parts and joined here. The test below therefore finds it
    // missing only when both are empty.
    const QString ibanAzienda = testo(iban) + testo(bban);
    x.apri("DbtrAcct");
    x.apri("Id");
    x.testo("IBAN", ibanAzienda);
    x.chiudi();
    x.chiudi();
    if (ibanAzienda.isEmpty())
        errore(kObbligatorio + QStringLiteral("IBAN Conto di Addebito (Verificare di aver compilato il campo 'IBAN' in "
                                              "'BancheAzienda')"));
    x.apri("DbtrAgt");
    x.apri("FinInstnId");
    // 11 characters is the longest form of a BIC, the one that includes the branch.
    x.seValorizzato("BICFI", testo(bic).left(11));
    x.apri("ClrSysMmbId");
    x.testo("MmbId", testo(abi).left(5));
    x.chiudi();
    x.chiudi();
    x.chiudi();
    if (testo(abi).isEmpty())
        errore(kObbligatorio + QStringLiteral("Codice ABI Conto di Addebito (Verificare di aver compilato il campo "
                                              "'CodiceABi' nell'archivio 'Banche' per la banca Azienda utilizzata sulla "
                                              "distinta)"));
    x.testo("ChrgBr", QStringLiteral("SLEV"));

    // Kept outside the loop so that the answers last for the whole list.
    QHash<QString, QString> bicBanche, isoNazioni;
    for (const Riga& r : righe) {
        x.apri("CdtTrfTxInf");
        x.apri("PmtId");
        x.testo("InstrId", QString::number(r.progressivo));
        // Ties a transfer to its message: row 7 gets the message identifier followed by "-00007".
        // It is unique in the file as long as the row numbers are.
        x.testo("EndToEndId", msgId + u'-' + QStringLiteral("%1").arg(r.progressivo, 5, 10, QLatin1Char('0')));
        x.chiudi();
        x.apri("PmtTpInf");
        x.apri("CtgyPurp");
        x.testo("Cd", QStringLiteral("SUPP"));
        x.chiudi();
        x.chiudi();
        x.apri("Amt");
        x.apri("InstdAmt", R"(Ccy="EUR")");
        // A row of zero or less is written as "0.00", because centesimiSepa expects a positive
        // amount. The line added just below keeps such a file from being saved.
        x.caratteri(r.centesimi > 0 ? centesimiSepa(r.centesimi) : QStringLiteral("0.00"));
        x.chiudi();
        x.chiudi();
        if (r.centesimi < 1) errore(QStringLiteral(") Campo errato: ImportoScadenza zero o negativo"));
        // The amount is written in euro, so any currency code at all is refused, even one that
        // says EUR.
        if (!r.valuta.isEmpty())
            errore(QStringLiteral(") Campo errato: Codice Valuta, per i bonifici SEPA la valuta deve essere necessariamente "
                                  "EUR quindi il campo CodiceValuta deve essere vuoto."));
        // The same few banks and countries over and over: each looked up once per file.
        const QString chiaveBanca = r.banca + QChar(1) + r.agenzia;
        auto bic = bicBanche.constFind(chiaveBanca);
        // Keyed by bank and branch together, since the BIC is looked up for the pair. An empty
        // answer is kept too and not asked for again.
        if (bic == bicBanche.constEnd())
            bic = bicBanche.insert(chiaveBanca, testo(banche.GetBICBanca(Variant(r.banca), Variant(r.agenzia))));
        const QString bicFornitore = *bic;
        auto iso = isoNazioni.constFind(r.nazione);
        if (iso == isoNazioni.constEnd()) iso = isoNazioni.insert(r.nazione, nazioni.GetCodiceIsoNazione(r.nazione));
        const QString paeseFornitore = *iso;
        // A missing BIC is accepted only for a supplier whose country code is "IT". An empty or
        // unknown country counts as foreign and gives the error.
        if (!bicFornitore.isEmpty()) {
            x.apri("CdtrAgt");
            x.apri("FinInstnId");
            x.testo("BICFI", bicFornitore);
            x.chiudi();
            x.chiudi();
        } else if (paeseFornitore != QLatin1String("IT")) {
            errore(kObbligatorio + QStringLiteral("Codice BIC obbligatorio per i bonifici esteri (verificare di aver "
                                                  "inserito il codice BIC Agenzia per la banca ") +
                   r.banca + u'/' + r.agenzia);
        }
        {
            const QString chi = QStringLiteral("del fornitore ") + r.fornitore + u' ' + caratteri_fiscali::Leggibile(r.nome);
            // The texts are cut as they will be in the elements, so a character beyond the cut,
            // which is not written, raises no error.
            const std::pair<const char*, QString> campi[] = {
                {"ragione sociale fornitore", taglio(r.nome, 70)},
                {"indirizzo fornitore", taglio(r.indirizzo, 70)},
                {"CAP fornitore", taglio(r.cap, 16)},
                {"località fornitore", taglio(r.localita, 35)},
                {"IBAN fornitore", r.iban},
                {"codice BIC fornitore", bicFornitore},
                {"causale", r.causale},
            };
            // Must come before the IBAN test. That test says nothing when the IBAN holds a refused
            // character, relying on this loop to have named it.
            for (const auto& [campo, valore] : campi) ammesso(valore, campo, chi);
            // A mistyped IBAN would pay another account, or none.
            if (const QString e = ravo::iban::Errore(r.iban);
                !e.isEmpty() && caratteri_fiscali::Rifiutato(r.iban, caratteri_fiscali::Alfabeto::Windows1252).isEmpty())
                errore(QStringLiteral(") Campo errato: l'IBAN '") + caratteri_fiscali::Leggibile(r.iban) +
                       QStringLiteral("' ") + chi + QStringLiteral(" (") + r.scadenza + QStringLiteral(") non è valido: ") + e);
            // Drops the four characters of "del ", since a notice begins with the subject: "del
            // fornitore 12 ..." becomes "fornitore 12 ...".
            const QString fornitore = chi.mid(4);
            // The limits 70, 70, 16 and 35 are repeated in the list above and in the elements
            // below. All three places must agree.
            avvisaTaglio(fornitore, "ragione sociale fornitore", r.nome, 70);
            avvisaTaglio(fornitore, "indirizzo fornitore", r.indirizzo, 70);
            avvisaTaglio(fornitore, "CAP fornitore", r.cap, 16);
            avvisaTaglio(fornitore, "località fornitore", r.localita, 35);
        }
        x.apri("Cdtr");
        x.testo("Nm", taglio(r.nome, 70));
        x.apri("PstlAdr");
        x.apri("AdrTp");
        x.testo("Cd", QStringLiteral("ADDR"));
        x.chiudi();
        x.seValorizzato("StrtNm", taglio(r.indirizzo, 70));
        x.seValorizzato("PstCd", taglio(r.cap, 16));
        x.seValorizzato("TwnNm", taglio(r.localita, 35));
        x.seValorizzato("Ctry", paeseFornitore);
        x.chiudi();
        x.chiudi();
        if (r.nome.isEmpty()) errore(kObbligatorio + QStringLiteral("'Ragione Sociale' fornitore"));
        x.apri("CdtrAcct");
        x.apri("Id");
        x.testo("IBAN", r.iban);
        x.chiudi();
        x.chiudi();
        // Names the supplier so that the user knows which registry entry to complete, as many rows
        // may lack the same field.
        if (r.iban.isEmpty())
            errore(kObbligatorio + QStringLiteral("IBAN beneficiario (Verificare di aver compilato il campo 'IBAN' per il "
                                                  "fornitore ") +
                   r.nome + u')');
        x.apri("RgltryRptg");
        x.testo("DbtCdtRptgInd", QStringLiteral("DEBT"));
        x.apri("Dtls");
        x.testo("Cd", QStringLiteral("INF"));
        x.chiudi();
        x.chiudi();
        x.apri("RmtInf");
        // Already cut to its 140 characters when the row was read.
        x.testo("Ustrd", r.causale);
        x.chiudi();
        x.chiudi();   // CdtTrfTxInf
        // Called after each closed transfer, but the block moves on only when it has reached 64
        // KB. The buffer thus holds little more than that plus one transfer.
        passa(kBlocco);
    }
    x.chiudi();   // PmtInf
    x.chiudi();   // CBIPaymentRequest

    // A file with errors would be rejected by the bank, or pay the wrong party.
    if (!errori.isEmpty() || righe.empty()) {
        // The number is written by hand because the list is known to be empty here. If there are
        // other errors, they are left to explain the refusal alone.
        if (righe.empty() && errori.isEmpty())
            errori << QStringLiteral("1) La distinta non contiene bonifici da emettere.");
        return false;
    }
    // A threshold of 1 passes on whatever is left. It has to come before the check is closed, or
    // the check would miss the final part with the closing tags.
    passa(1);
    // An empty text means the document conforms; otherwise it holds the reason, which becomes the
    // only line of errori.
    const QString schema = verifica.Fine();
    if (!schema.isEmpty()) {
        errori << QStringLiteral("1) Documento non conforme allo schema CBIPaymentRequest.00.04.01: ") + schema;
        return false;
    }
    // The order matters: after a failed write the second test is not evaluated, so f.chiudi() is
    // not called on an incomplete file. This failure lies outside the data, so it goes into Errore
    // and leaves errori empty.
    if (!scritto || !f.chiudi()) {
        Errore = f.messaggio();
        return false;
    }
    return true;
}

} // namespace ravo
