// The schema check of the SEPA request; see SchemaCbi.h.
#include "duedates/SchemaCbi.h"
#include <QFile>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <mutex>
#include <thread>

namespace ravo {

namespace {

// The compiled schema, once for the program (libxml2's schemas are read-only once built).
xmlSchemaPtr Schema() {
    static xmlSchemaPtr schema = [] () -> xmlSchemaPtr {
        xmlInitParser();
        QFile f(QStringLiteral(":/ravo/schemi/CBIPaymentRequest.00.04.01.xsd"));
        if (!f.open(QIODevice::ReadOnly)) return nullptr;
        const QByteArray xsd = f.readAll();
        xmlSchemaParserCtxtPtr p = xmlSchemaNewMemParserCtxt(xsd.constData(), int(xsd.size()));
        if (!p) return nullptr;
        xmlSchemaSetParserStructuredErrors(p, [](void*, xmlErrorPtr) {}, nullptr);
        xmlSchemaPtr s = xmlSchemaParse(p);
        xmlSchemaFreeParserCtxt(p);
        return s;
    }();
    return schema;
}

// Validates what `leggi` gives (libxml2's read callback, 0 at the end) while it is
// parsed: no tree of the whole document is built.
QString Valida(xmlInputReadCallback leggi, void* contesto) {
    xmlSchemaPtr schema = Schema();
    if (!schema) return QStringLiteral("schema CBIPaymentRequest.00.04.01 non disponibile");
    QString errori;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        v,
        [](void* ctx, xmlErrorPtr e) {
            auto* out = static_cast<QString*>(ctx);
            if (out->size() < 2000) {
                if (!out->isEmpty()) *out += QLatin1Char(' ');
                *out += QStringLiteral("riga %1: ").arg(e->line) + QString::fromUtf8(e->message).trimmed();
            }
        },
        &errori);
    xmlSchemaSetValidOptions(v, 0);
    xmlParserInputBufferPtr ingresso = xmlParserInputBufferCreateIO(leggi, nullptr, contesto, XML_CHAR_ENCODING_NONE);
    // The parser owns the input buffer.
    const int rc = ingresso ? xmlSchemaValidateStream(v, ingresso, XML_CHAR_ENCODING_NONE, nullptr, nullptr) : -1;
    xmlSchemaFreeValidCtxt(v);
    if (rc != 0 && errori.isEmpty()) errori = QStringLiteral("documento non valido (%1)").arg(rc);
    return errori;
}

} // namespace

QString ErroriSchemaCbiPaymentRequest(const QByteArray& documento) {
    // The caller's bytes handed over a block at a time: no copy of the whole.
    struct Lettura {
        const char* p;
        qsizetype resto;
    } lettura{documento.constData(), documento.size()};
    return Valida(
        [](void* ctx, char* buffer, int len) -> int {
            auto* l = static_cast<Lettura*>(ctx);
            const int n = int(std::min<qsizetype>(len, l->resto));
            std::memcpy(buffer, l->p, size_t(n));
            l->p += n;
            l->resto -= n;
            return n;
        },
        &lettura);
}

struct VerificaSchemaCbi::Stato {
    std::mutex m;
    std::condition_variable cv;
    std::deque<QByteArray> blocchi;
    bool finito = false, fermato = false;
    QByteArray corrente;   // the block being read (the thread's own)
    qsizetype letti = 0;
    QString errori;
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

VerificaSchemaCbi::VerificaSchemaCbi() : d(std::make_unique<Stato>()) {
    Schema();   // compiled here, before the thread uses it
    d->t = std::thread([s = d.get()] {
        s->errori = Valida([](void* ctx, char* buffer, int len) { return static_cast<Stato*>(ctx)->leggi(buffer, len); },
                           s);
    });
}

VerificaSchemaCbi::~VerificaSchemaCbi() {
    if (!d->t.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->fermato = true;
    }
    d->cv.notify_one();
    d->t.join();
}

void VerificaSchemaCbi::Aggiungi(const char* dati, qsizetype n) {
    if (n <= 0) return;
    QByteArray blocco(dati, n);   // a copy of its own: the caller's buffer keeps growing
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->blocchi.push_back(std::move(blocco));
    }
    d->cv.notify_one();
}

QString VerificaSchemaCbi::Fine() {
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
