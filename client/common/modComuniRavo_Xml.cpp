// E-invoice preview (libxml2 + libxslt) and the VIES VAT-number check (SOAP over
// HTTPS with Qt Network). Outside XML is parsed with no network access, no DTD and
// no entity expansion: a document with a DOCTYPE is refused outright.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include "runtime/ScritturaFile.h"
#include <QSettings>
#include <QTimer>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <memory>

namespace ravo::client::modComuniRavo {

namespace {

// Turns an invoice file and an XSLT sheet into an HTML preview file, and asks the VIES service
// whether a VAT number is valid. Both paths meet in analizza, which parses a file or a block of
// bytes and gives back either a document the caller must free or an error text. The preview loads
// the invoice first, then the sheet, transforms with file and network access forbidden, and writes
// the result. The VAT check posts a SOAP request, waits in a local event loop, and searches the
// parsed answer for its first "valid" element.
struct DocFree { void operator()(xmlDoc* d) const { xmlFreeDoc(d); } };
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Lives on the stack of analizza and is reached from the SAX callbacks through the parser
// context's _private pointer, so it must outlive the parse.
struct StatoParser {
    bool doctype = false;
};

// A DOCTYPE stops the parse at once: nothing of a DTD is read or expanded.
void suDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    // libxml2 passes the parser context itself as the callback's user data unless told otherwise,
    // which makes this cast valid.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<StatoParser*>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

// An entity declaration sets the same flag as a DOCTYPE, so both end in the same refusal message.
void suEntita(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<StatoParser*>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

// Neither entity substitution nor DTD loading is switched on here. The two NO... message flags
// only silence libxml2's printing; the error stays readable from the context afterwards.
constexpr int kOpzioniParser = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Exactly one of testo and path must be non-null; testo wins if it is given. The returned document
// belongs to the caller. On failure the result is nullptr and errore, which may itself be null,
// receives the reason.
xmlDoc* analizza(const QByteArray* testo, const QString* path, QString* errore)
{
    // A file by its path is read through the engine (it may be the open company's
    // database, whose lock a descriptor of the parser's own would drop).
    QByteArray letto;
    if (!testo) {
        if (!db::LeggiFile(*path, letto, errore))
            return nullptr;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        if (errore)
            *errore = QStringLiteral("memoria insufficiente");
        return nullptr;
    }
    StatoParser stato;
    ctxt->_private = &stato;
    // The handlers are replaced in this context's own table, so other parsers in the process keep
    // theirs. They must be in place before the read call, which does the whole parse.
    ctxt->sax->internalSubset = suDoctype;
    ctxt->sax->externalSubset = suDoctype;
    ctxt->sax->entityDecl = suEntita;
    xmlDoc* doc = nullptr;
    if (testo)
        doc = xmlCtxtReadMemory(ctxt, testo->constData(), int(testo->size()), "risposta.xml", nullptr, kOpzioniParser);
    else
        doc = xmlCtxtReadMemory(ctxt, letto.constData(), int(letto.size()), QFile::encodeName(*path).constData(),
                                nullptr, kOpzioniParser);
    QString motivo;
    // Tested first because a parse stopped by the callbacks may also look malformed, and the
    // generic message would hide the real cause.
    if (stato.doctype) {
        motivo = QStringLiteral("il documento contiene una dichiarazione DOCTYPE, che non è ammessa");
    } else if (!doc || !ctxt->wellFormed) {
        // The error record belongs to the context, so its line and message are copied into motivo
        // before the context is freed.
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        // The Italian cause first, then the parser's own words.
        motivo = QStringLiteral("il documento XML non è ben formato");
        if (e && e->line > 0)
            motivo += QStringLiteral(" alla riga %1").arg(e->line);
        if (e && e->message)
            motivo += QStringLiteral(" (") + QString::fromUtf8(e->message).trimmed() + QLatin1Char(')');
    }
    xmlFreeParserCtxt(ctxt);
    if (!motivo.isEmpty()) {
        // A refused document can still have a partly built tree, which is released here since the
        // caller only gets nullptr.
        if (doc)
            xmlFreeDoc(doc);
        if (errore)
            *errore = motivo;
        return nullptr;
    }
    return doc;
}

// No file, network or folder access from a style sheet, and no document() loads.
xmlDocPtr nessunDocumento(const xmlChar*, xmlDictPtr, int, void*, xsltLoadType)
{
    // A null answer makes libxslt treat the load as failed, which covers xsl:import and
    // xsl:include while the sheet is parsed as well as document() during the transformation.
    return nullptr;
}

// Escapes the characters &, <, > and the double quote, so "A&B" becomes "A&amp;B". Apostrophes
// pass unchanged, which is enough for the element text it is used for.
QString escapeXml(const QString& s)
{
    return s.toHtmlEscaped();
}

// QSettings cannot be copied; returning the temporary directly works because C++17 builds it in
// the caller's variable.
QSettings impostazioni()
{
    return QSettings(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
}

} // namespace

// The result is an xmlDoc behind a void pointer: the caller casts it back and must free it with
// xmlFreeDoc, as DocPtr does.
void* CaricaDocumentoXml(const QString& path, QString* errore)
{
    return analizza(nullptr, &path, errore);
}

void* CaricaDocumentoXmlDaTesto(const QByteArray& xml, QString* errore)
{
    return analizza(&xml, nullptr, errore);
}

// Reads the sheet built into the program's resources; an empty array means the resource could not
// be opened.
QByteArray FoglioStileFatturaPA()
{
    QFile f(QStringLiteral(":/ravo/xsl/FatturaPA.xsl"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString PercorsoFoglioStileFatturaPA()
{
    const QString path = modRavoClient::PathApplicazione() + QStringLiteral("/FatturaPA.xsl");
    // The built-in sheet is written only when no file is there, so a copy already in the program
    // folder, even an edited one, is kept. The path is returned in either case.
    if (!QFile::exists(path)) {
        ScritturaFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(FoglioStileFatturaPA());
            f.chiudi();
        }
    }
    return path;
}

// A document that cannot be loaded or transformed shows a message and gives false, while an output
// file that cannot be written throws RuntimeError. Callers have to handle both.
bool MakeAnteprimaFatturaElettronica(const QString& fileXml, const QString& fileXsl, const QString& fileOutput)
{
    const QString titolo = QStringLiteral("Metodo MakeAnteprimaFatturaElettronica()");
    QString errore;
    DocPtr fattura(static_cast<xmlDoc*>(CaricaDocumentoXml(fileXml, &errore)));
    if (!fattura) {
        Beep();
        MsgBox(QStringLiteral("Errore durante il caricamento del file XML '%1'\r\n%2").arg(fileXml, errore),
               vbInformation, titolo);
        return false;
    }
    xmlDoc* docXsl = static_cast<xmlDoc*>(CaricaDocumentoXml(fileXsl, &errore));
    xsltStylesheetPtr foglio = nullptr;
    if (docXsl) {
        // The loader is a global of libxslt, not a property of one sheet. It is therefore set just
        // around the parse and put back to the default with nullptr, and again around the
        // transformation.
        xsltSetLoaderFunc(nessunDocumento);
        foglio = xsltParseStylesheetDoc(docXsl);   // owns docXsl from here on
        xsltSetLoaderFunc(nullptr);
        // Without a stylesheet there is no owner for docXsl, so it is freed by hand; after a
        // success xsltFreeStylesheet frees it.
        if (!foglio) {
            xmlFreeDoc(docXsl);
            errore = QStringLiteral("il documento non è un foglio di stile XSLT valido");
        }
    }
    if (!foglio) {
        MsgBox(QStringLiteral("Errore durante il caricamento del foglio di stile '%1'\r\n%2").arg(fileXsl, errore),
               vbInformation, titolo);
        return false;
    }

    // The prohibitions must be attached to the context before the sheet is applied, because
    // libxslt consults them while running. The context only points to them, so they are freed
    // after it.
    xsltSecurityPrefsPtr sicurezza = xsltNewSecurityPrefs();
    for (xsltSecurityOption o : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                 XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(sicurezza, o, xsltSecurityForbid);
    xsltTransformContextPtr tctxt = xsltNewTransformContext(foglio, fattura.get());
    xsltSetCtxtSecurityPrefs(sicurezza, tctxt);
    xsltSetLoaderFunc(nessunDocumento);
    xmlDoc* risultato = xsltApplyStylesheetUser(foglio, fattura.get(), nullptr, nullptr, nullptr, tctxt);
    xsltSetLoaderFunc(nullptr);
    xmlChar* buffer = nullptr;
    int lunghezza = 0;
    // Serialises according to the sheet's own xsl:output settings, which is why the stylesheet is
    // passed along and must still be alive.
    if (risultato)
        xsltSaveResultToString(&buffer, &lunghezza, risultato, foglio);
    // The bytes are copied because the buffer belongs to libxml2 and is released on the next line.
    // A transformation with no output leaves html empty, and the file then holds just the line
    // end.
    const QByteArray html = buffer ? QByteArray(reinterpret_cast<const char*>(buffer), lunghezza) : QByteArray();
    xmlFree(buffer);
    if (risultato)
        xmlFreeDoc(risultato);
    xsltFreeTransformContext(tctxt);
    xsltFreeSecurityPrefs(sicurezza);
    xsltFreeStylesheet(foglio);
    if (!risultato) {
        MsgBox(QStringLiteral("Errore durante la trasformazione del file XML '%1' con il foglio di stile '%2'")
                   .arg(fileXml, fileXsl),
               vbInformation, titolo);
        return false;
    }

    ScritturaFile out(fileOutput);
    if (!out.open(QIODevice::WriteOnly))
        throw RuntimeError(err::PathFileAccessError, out.messaggio());
    out.write(html);
    out.write("\r\n");
    // The close is checked too, so true is returned only after chiudi has reported success.
    if (!out.chiudi())
        throw RuntimeError(err::PathFileAccessError, out.messaggio());
    return true;
}

// ---- VIES ----

QString IndirizzoServizioVies()
{
    QSettings s = impostazioni();
    // A missing or blank setting falls back to the public service address.
    const QString v = s.value(QStringLiteral("Parametri VIES/Indirizzo")).toString().trimmed();
    return v.isEmpty() ? QStringLiteral("https://ec.europa.eu/taxation_customs/vies/services/checkVatService") : v;
}

QString RichiestaVies(const QString& codicePaese, const QString& partitaIva)
{
    return QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:urn=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
                          "<soapenv:Header/><soapenv:Body><urn:checkVat><urn:countryCode>")
        + escapeXml(codicePaese) + QStringLiteral("</urn:countryCode><urn:vatNumber>") + escapeXml(partitaIva)
        + QStringLiteral("</urn:vatNumber></urn:checkVat></soapenv:Body></soapenv:Envelope>");
}

bool VerificaPartitaIvaVies(const QString& codicePaese, const QString& partitaIva, QString& risposta)
{
    constexpr qint64 kMassimo = 1024 * 1024;   // a VIES answer is a few hundred bytes
    QSettings s = impostazioni();
    // Text that is not a number converts to 0 and, like a negative value, becomes 30. A 0 passed
    // on to Qt would switch the timeout off.
    int secondi = s.value(QStringLiteral("Parametri VIES/Timeout"), 30).toInt();
    if (secondi <= 0)
        secondi = 30;
    const QUrl url(IndirizzoServizioVies());
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        throw RuntimeError(5, QStringLiteral("Indirizzo del servizio VIES non valido: %1").arg(url.toString()),
                           QStringLiteral("VerificaPartitaIvaVies"));

    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml;"));
    req.setTransferTimeout(secondi * 1000);
    QNetworkReply* reply = nam.post(req, RichiestaVies(codicePaese, partitaIva).toUtf8());
    bool troppoGrande = false;
    // The size is checked while data arrives, so an oversized answer is cut off at just over
    // 1,048,576 bytes instead of being collected whole. The captured locals stay valid because the
    // function does not leave before the reply has finished.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 ricevuti, qint64) {
        if (ricevuti > kMassimo) {
            troppoGrande = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would have gone by and the loop would never be
    // told to quit.
    if (!reply->isFinished())
        loop.exec();
    const QByteArray corpo = reply->readAll();
    const QNetworkReply::NetworkError errore = reply->error();
    const QString descrizione = reply->errorString();
    const bool haStato = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    reply->deleteLater();

    // Must come before the cancellation test: abort() also reports OperationCanceledError, and an
    // oversized answer would be announced as a timeout.
    if (troppoGrande)
        throw RuntimeError(5, QStringLiteral("Risposta del servizio VIES troppo lunga."),
                           QStringLiteral("VerificaPartitaIvaVies"));
    if (errore == QNetworkReply::OperationCanceledError || errore == QNetworkReply::TimeoutError)
        throw RuntimeError(long(0x80072EE2), QStringLiteral("Il servizio VIES non ha risposto entro %1 secondi.").arg(secondi),
                           QStringLiteral("VerificaPartitaIvaVies"));
    // An HTTP status proves that the server answered. A fault sent with status 500 sets an error
    // but has a status, so it goes on to the parsing below.
    if (errore != QNetworkReply::NoError && !haStato)
        throw RuntimeError(long(0x80072EFD), QStringLiteral("Servizio VIES non raggiungibile: %1").arg(descrizione),
                           QStringLiteral("VerificaPartitaIvaVies"));

    // An answer with an error status (a SOAP fault) is read like any other: no "valid" true, False.
    risposta = QString::fromUtf8(corpo);
    // The raw text is already in risposta, so the caller can show it even when it is not XML and
    // the result is false.
    DocPtr doc(static_cast<xmlDoc*>(CaricaDocumentoXmlDaTesto(corpo, nullptr)));
    if (!doc)
        return false;
    // The first element named "valid", with or without a namespace prefix.
    xmlNode* nodo = xmlDocGetRootElement(doc.get());
    while (nodo) {
        // libxml2 keeps the prefix apart from the name, so "ns2:valid" is compared as "valid".
        if (nodo->type == XML_ELEMENT_NODE && xmlStrEqual(nodo->name, BAD_CAST "valid")) {
            xmlChar* t = xmlNodeGetContent(nodo);
            const QString valore = QString::fromUtf8(reinterpret_cast<const char*>(t)).trimmed().toLower();
            xmlFree(t);
            return valore == QLatin1String("true");
        }
        // Document order: first child, else next sibling, else the next sibling of an ancestor.
        if (nodo->children) {
            nodo = nodo->children;
            continue;
        }
        // Climbs until a node has a next sibling. In <a><b><c/></b><valid/></a>, c has none, so
        // the walk moves up to b and then on to valid. Above the root the parent is the document
        // node, which ends the search.
        while (nodo && !nodo->next)
            nodo = nodo->parent && nodo->parent->type == XML_ELEMENT_NODE ? nodo->parent : nullptr;
        if (nodo)
            nodo = nodo->next;
    }
    return false;
}

} // namespace ravo::client::modComuniRavo
