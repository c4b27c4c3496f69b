// The schema checks of the official files; see SchemaUfficiale.h.
#include "telematics/SchemaUfficiale.h"
#include <QFile>
#include <QHash>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <mutex>
#include <thread>
#include <vector>

namespace ravo {

namespace {

// Schemas are read under this scheme, so that what they import resolves beside them.
constexpr char kSchema[] = "ravo-schemi:/";

const char* NomeFile(SchemaUfficiale s) {
    switch (s) {
    case SchemaUfficiale::CbiPaymentRequest: return "CBIPaymentRequest.00.04.01.xsd";
    case SchemaUfficiale::DatiFattura: return "DatiFatturav2.0.xsd";
    // Kept as published, in its folders: its "../../common/" imports land beside it.
    case SchemaUfficiale::Ivp17: return "ivp17/lipe/fornituraIvp_2017_v1.xsd";
    }
    return "";
}

// The built-in files, read once and kept: the parser points into them.
const QByteArray* Risorsa(const QString& nome) {
    static std::mutex m;
    static QHash<QString, QByteArray*> lette;
    std::lock_guard<std::mutex> lock(m);
    if (auto it = lette.find(nome); it != lette.end()) return it.value();
    QFile f(QStringLiteral(":/ravo/schemi/") + nome);
    QByteArray* dati = f.open(QIODevice::ReadOnly) ? new QByteArray(f.readAll()) : nullptr;
    lette.insert(nome, dati);
    return dati;
}

xmlExternalEntityLoader gPrecedente = nullptr;

// The signature schema that published schemas import by its W3C address.
constexpr char kFirmaW3c[] = "http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd";

// Files of our scheme come from the program; anything on the network is refused;
// the rest goes to the loader that was there before.
xmlParserInputPtr Caricatore(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
    QByteArray u(url ? url : "");
    if (u == kFirmaW3c) u = QByteArray(kSchema) + "xmldsig-core-schema.xsd";
    if (u.startsWith(kSchema)) {
        const QByteArray* dati = Risorsa(QString::fromUtf8(u.mid(int(sizeof(kSchema)) - 1)));
        if (!dati) return nullptr;
        xmlParserInputBufferPtr buf =
            xmlParserInputBufferCreateMem(dati->constData(), int(dati->size()), XML_CHAR_ENCODING_NONE);
        if (!buf) return nullptr;
        xmlParserInputPtr in = xmlNewIOInputStream(ctxt, buf, XML_CHAR_ENCODING_NONE);
        if (in) in->filename = reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(u.constData())));
        return in;
    }
    if (u.startsWith("http:") || u.startsWith("https:") || u.startsWith("ftp:")) return nullptr;
    return gPrecedente ? gPrecedente(url, id, ctxt) : nullptr;
}

xmlSchemaPtr Compila(SchemaUfficiale s) {
    const QByteArray* xsd = Risorsa(QString::fromLatin1(NomeFile(s)));
    if (!xsd) return nullptr;
    const QByteArray url = QByteArray(kSchema) + NomeFile(s);
    xmlDocPtr doc = xmlReadMemory(xsd->constData(), int(xsd->size()), url.constData(), nullptr, XML_PARSE_NONET);
    if (!doc) return nullptr;
    xmlSchemaParserCtxtPtr p = xmlSchemaNewDocParserCtxt(doc);
    xmlSchemaPtr schema = nullptr;
    if (p) {
        xmlSchemaSetParserStructuredErrors(p, [](void*, xmlErrorPtr) {}, nullptr);
        schema = xmlSchemaParse(p);
        xmlSchemaFreeParserCtxt(p);
    }
    // The compiled schema keeps what it needs of the document.
    if (!schema) xmlFreeDoc(doc);
    return schema;
}

// The compiled schemas, once for the program (libxml2's schemas are read-only once built).
xmlSchemaPtr Schema(SchemaUfficiale s) {
    static std::once_flag inizio;
    std::call_once(inizio, [] {
        xmlInitParser();
        gPrecedente = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(Caricatore);
    });
    static xmlSchemaPtr cbi = Compila(SchemaUfficiale::CbiPaymentRequest);
    static xmlSchemaPtr datiFattura = Compila(SchemaUfficiale::DatiFattura);
    static xmlSchemaPtr ivp17 = Compila(SchemaUfficiale::Ivp17);
    switch (s) {
    case SchemaUfficiale::CbiPaymentRequest: return cbi;
    case SchemaUfficiale::DatiFattura: return datiFattura;
    case SchemaUfficiale::Ivp17: return ivp17;
    }
    return nullptr;
}

struct Raccolta {
    std::vector<ErroreSchema> errori;
    int massimo;
};

// Validates what `leggi` gives (libxml2's read callback, 0 at the end) while it is
// parsed: no tree of the whole document is built.
std::vector<ErroreSchema> Valida(SchemaUfficiale s, xmlInputReadCallback leggi, void* contesto, int massimo) {
    xmlSchemaPtr schema = Schema(s);
    if (!schema) return {{0, 0, QStringLiteral("schema %1 non disponibile").arg(QLatin1String(NomeFile(s)))}};
    Raccolta r{{}, massimo};
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        v,
        [](void* ctx, xmlErrorPtr e) {
            auto* out = static_cast<Raccolta*>(ctx);
            if (int(out->errori.size()) < out->massimo)
                out->errori.push_back({e->line, e->int2, QString::fromUtf8(e->message).trimmed()});
        },
        &r);
    xmlSchemaSetValidOptions(v, 0);
    xmlParserInputBufferPtr ingresso = xmlParserInputBufferCreateIO(leggi, nullptr, contesto, XML_CHAR_ENCODING_NONE);
    // The parser owns the input buffer.
    const int rc = ingresso ? xmlSchemaValidateStream(v, ingresso, XML_CHAR_ENCODING_NONE, nullptr, nullptr) : -1;
    xmlSchemaFreeValidCtxt(v);
    if (rc != 0 && r.errori.empty()) r.errori.push_back({0, 0, QStringLiteral("documento non valido (%1)").arg(rc)});
    return r.errori;
}

QString Testo(const std::vector<ErroreSchema>& errori) {
    QString out;
    for (const ErroreSchema& e : errori) {
        if (out.size() >= 2000) break;
        if (!out.isEmpty()) out += QLatin1Char(' ');
        out += (e.linea > 0 ? QStringLiteral("riga %1: ").arg(e.linea) : QString()) + e.messaggio;
    }
    return out;
}

std::vector<ErroreSchema> ValidaMemoria(SchemaUfficiale schema, const QByteArray& documento, int massimo) {
    // The caller's bytes handed over a block at a time: no copy of the whole.
    struct Lettura {
        const char* p;
        qsizetype resto;
    } lettura{documento.constData(), documento.size()};
    return Valida(
        schema,
        [](void* ctx, char* buffer, int len) -> int {
            auto* l = static_cast<Lettura*>(ctx);
            const int n = int(std::min<qsizetype>(len, l->resto));
            std::memcpy(buffer, l->p, size_t(n));
            l->p += n;
            l->resto -= n;
            return n;
        },
        &lettura, massimo);
}

} // namespace

QString ErroriSchema(SchemaUfficiale schema, const QByteArray& documento) {
    return Testo(ValidaMemoria(schema, documento, 40));
}

std::vector<ErroreSchema> ElencoErroriSchema(SchemaUfficiale schema, const QByteArray& documento, int massimo) {
    return ValidaMemoria(schema, documento, massimo);
}

qsizetype PosizioneErrore(const QByteArray& documento, const ErroreSchema& errore) {
    if (errore.linea <= 0) return -1;
    const char* p = documento.constData();
    const char* fine = p + documento.size();
    for (int l = 1; l < errore.linea && p < fine; ++p)
        if (*p == '\n') ++l;
    // Columns count characters from 1: a UTF-8 continuation byte starts none.
    for (int c = 1; c < errore.colonna && p < fine; ++c) {
        ++p;
        while (p < fine && (uchar(*p) & 0xC0) == 0x80) ++p;
    }
    return p - documento.constData();
}

struct VerificaSchema::Stato {
    SchemaUfficiale schema;
    std::mutex m;
    std::condition_variable cv;
    std::deque<QByteArray> blocchi;
    bool finito = false, fermato = false;
    QByteArray corrente;   // the block being read (the thread's own)
    qsizetype letti = 0;
    QString errori;
    std::vector<ErroreSchema> elenco;
    std::thread t;

    // The read callback: waits for a block, 0 once the document is over (or the check stopped).
    int leggi(char* buffer, int len) {
        if (letti == corrente.size()) {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return !blocchi.empty() || finito || fermato; });
            if (fermato || blocchi.empty()) return 0;
            corrente = std::move(blocchi.front());
            blocchi.pop_front();
            letti = 0;
        }
        const int n = int(std::min<qsizetype>(len, corrente.size() - letti));
        std::memcpy(buffer, corrente.constData() + letti, size_t(n));
        letti += n;
        return n;
    }
};

VerificaSchema::VerificaSchema(SchemaUfficiale schema) : d(std::make_unique<Stato>()) {
    d->schema = schema;
    Schema(schema);   // compiled here, before the thread uses it
    d->t = std::thread([s = d.get()] {
        s->elenco = Valida(
            s->schema, [](void* ctx, char* buffer, int len) { return static_cast<Stato*>(ctx)->leggi(buffer, len); }, s,
            100);
        s->errori = Testo(s->elenco);
    });
}

VerificaSchema::~VerificaSchema() {
    if (!d->t.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->fermato = true;
    }
    d->cv.notify_one();
    d->t.join();
}

void VerificaSchema::Aggiungi(const char* dati, qsizetype n) {
    if (n <= 0) return;
    QByteArray blocco(dati, n);   // a copy of its own: the caller's buffer keeps growing
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->blocchi.push_back(std::move(blocco));
    }
    d->cv.notify_one();
}

const std::vector<ErroreSchema>& VerificaSchema::Elenco() const { return d->elenco; }

QString VerificaSchema::Fine() {
    if (d->t.joinable()) {
        {
            std::lock_guard<std::mutex> lock(d->m);
            d->finito = true;
        }
        d->cv.notify_one();
        d->t.join();
    }
    return d->errori;
}

} // namespace ravo
