// The reader of received FatturaPA files over libxml2, in place of the old DOM.
#include "einvoice/DocumentoFE.h"
#include "db/sqlite/SqliteFile.h"
#include "common/modComuniRavo.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace ravo {

namespace {

// libxml2 keeps the local name and the prefix apart, so they are joined again: prefix "p" and name
// "FatturaElettronica" give "p:FatturaElettronica". A default namespace has no prefix and leaves
// the bare name.
QString NomeNodo(const xmlNode* n) {
    QString nome = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    if (n->ns && n->ns->prefix)
        nome = QString::fromUtf8(reinterpret_cast<const char*>(n->ns->prefix)) + QLatin1Char(':') + nome;
    return nome;
}

// A declaration of a 16- or 32-bit encoding over bytes that are not: libxml2 would
// read the bytes in the declared encoding and may make a document of garbage.
bool CodificaIncoerente(const QByteArray& testo) {
    if (testo.startsWith("\xFF\xFE") || testo.startsWith("\xFE\xFF")) return false;   // a real BOM
    // The "<" that opens the file is 3C 00 or 00 3C in UTF-16, so a zero among the first two bytes
    // means the wide encoding is real.
    if (testo.size() >= 2 && (testo[0] == 0 || testo[1] == 0)) return false;          // UTF-16 without BOM
    static const QRegularExpression dichiarazione(
        QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']\s*(utf-?16|utf-?32|ucs-?2|ucs-?4)[^"']*["'])"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the pattern can run before the real encoding is
    // known.
    return dichiarazione.match(QString::fromLatin1(testo.left(200))).hasMatch();
}

// Whether the element's name as written ("prefix:name" or "name") is the step.
bool NomeUguale(const xmlNode* n, const QByteArray& passo) {
    const char* nome = reinterpret_cast<const char*>(n->name);
    if (n->ns && n->ns->prefix) {
        const char* prefisso = reinterpret_cast<const char*>(n->ns->prefix);
        const qsizetype lp = qsizetype(qstrlen(prefisso));
        // For the step "p:Body" and prefix "p", lp is 1: the size test protects passo[1], which
        // must be ':', and the comparison starts at offset 2.
        return passo.size() > lp && passo.startsWith(QByteArrayView(prefisso, lp)) && passo[lp] == ':' &&
               qstrcmp(passo.constData() + lp + 1, nome) == 0;
    }
    return qstrcmp(passo.constData(), nome) == 0;
}

// Pre-order walk with the number of steps matched on the ancestor chain (greedy
// matching of a subsequence is exact for "descendant at any depth").
void Cammina(const xmlNode* n, const QList<QByteArray>& passi, int presi, std::vector<DocumentoFE::Nodo>& out,
               bool soloPrimo) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        // Each sibling starts again from the count of its ancestors; advancing `presi` itself
        // would let one sibling's match count for the next.
        int k = presi;
        if (NomeUguale(n, passi[k])) {
            if (k == passi.size() - 1) {
                // k stays on the last step, so an element of the same name nested inside this one
                // is selected too. Pushing before the descent is what gives document order.
                out.push_back(n);
                if (soloPrimo) return;
            } else {
                // One element uses up one step at most; the next step is looked for among its
                // descendants.
                ++k;
            }
        }
        Cammina(n->children, passi, k, out, soloPrimo);
        // A match found deeper down must also stop the loops of the outer levels, or their next
        // siblings would add more.
        if (soloPrimo && !out.empty()) return;
    }
}

} // namespace

DocumentoFE::~DocumentoFE() { Libera(); }

// Every Nodo handed out points into this tree, so it is invalid after a new load or the
// destructor. The null pointer lets this run again without a second free.
void DocumentoFE::Libera() {
    if (m_doc) xmlFreeDoc(m_doc);
    m_doc = nullptr;
}

namespace {
bool Rifiuta(QString* motivo, const QString& testo) {
    if (motivo) *motivo = testo;
    return false;
}
QString Grandezza() {
    return QStringLiteral("il file supera i %1 MB che una fattura elettronica può avere").arg(DocumentoFE::kDimensioneMassima >> 20);
}
} // namespace

bool DocumentoFE::Carica(const QString& nomeFile, QString* motivo) {
    // Freed before any check, so a refused file never leaves the previous document readable.
    Libera();
    if (const QString causa = db::CausaFileNonLeggibile(nomeFile); !causa.isEmpty()) return Rifiuta(motivo, causa);
    // Checked on the file's size first, so that an oversized file is not read into memory.
    if (QFileInfo(nomeFile).size() > kDimensioneMassima) return Rifiuta(motivo, Grandezza());
    QByteArray dati;
    QString errore;
    if (!db::LeggiFile(nomeFile, dati, &errore)) return Rifiuta(motivo, errore);
    return CaricaDaTesto(dati, motivo);
}

bool DocumentoFE::CaricaDaTesto(const QByteArray& xml, QString* motivo) {
    Libera();
    if (xml.isEmpty()) return Rifiuta(motivo, QStringLiteral("il file è vuoto"));
    if (xml.size() > kDimensioneMassima) return Rifiuta(motivo, Grandezza());
    if (CodificaIncoerente(xml))
        return Rifiuta(motivo, QStringLiteral("la codifica dichiarata nel file non è quella dei suoi byte"));
    // No network, no DTD, no entities: a DOCTYPE is refused by the loader.
    QString errore;
    m_doc = static_cast<xmlDoc*>(client::modComuniRavo::CaricaDocumentoXmlDaTesto(xml, &errore));
    // Without this a document with no root would count as loaded, since Caricato looks only at
    // m_doc.
    if (m_doc && !xmlDocGetRootElement(m_doc)) {
        Libera();
        errore = QStringLiteral("il documento non ha un elemento radice");
    }
    if (!m_doc) return Rifiuta(motivo, errore.isEmpty() ? QStringLiteral("documento XML non valido") : errore);
    return true;
}

QString DocumentoFE::PrefissoRadice() const {
    const xmlNode* radice = m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
    if (!radice || !radice->ns || !radice->ns->prefix) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(radice->ns->prefix));
}

std::vector<DocumentoFE::Nodo> DocumentoFE::Seleziona(const QString& percorso, bool soloPrimo) const {
    std::vector<Nodo> out;
    if (!m_doc) return out;
    QList<QByteArray> passi = percorso.toUtf8().split('/');
    passi.removeAll(QByteArray());   // "a//b" splits into "a", "", "b"
    if (passi.isEmpty()) return out;
    const QString prefisso = PrefissoRadice();
    // With root prefix "p", "FatturaElettronica//DatiGenerali" becomes "p:FatturaElettronica",
    // "DatiGenerali". The prefix goes to the first step whatever it names, so a path has to begin
    // with the root's name.
    if (!prefisso.isEmpty()) passi[0] = prefisso.toUtf8() + ':' + passi[0];
    Cammina(xmlDocGetRootElement(m_doc), passi, 0, out, soloPrimo);
    return out;
}

DocumentoFE::Nodo DocumentoFE::Singolo(const QString& percorso) const {
    const std::vector<Nodo> out = Seleziona(percorso, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<DocumentoFE::Nodo> DocumentoFE::Lista(const QString& percorso) const { return Seleziona(percorso, false); }

QString DocumentoFE::Nome(Nodo n) { return n ? NomeNodo(n) : QString(); }

QString DocumentoFE::Testo(Nodo n, const QString& predefinito) {
    // The default stands only for a missing element: one that is present but empty gives "".
    if (!n) return predefinito;
    // libxml2 allocates this copy for the caller, hence the xmlFree once QString has its own.
    xmlChar* c = xmlNodeGetContent(n);
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(c)).trimmed();
    xmlFree(c);
    return t;
}

std::vector<std::pair<QString, DocumentoFE::Nodo>> DocumentoFE::Figli(Nodo n) {
    std::vector<std::pair<QString, Nodo>> out;
    if (!n) return out;
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) out.emplace_back(NomeNodo(c), c);
    return out;
}

QString DocumentoFE::TestoFiglio(Nodo n, const QString& nome) {
    if (!n) return QString();
    // The first child of that name decides, even when its text is empty; `nome` must carry the
    // prefix if the file writes one.
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && NomeNodo(c) == nome) return Testo(c);
    return QString();
}

} // namespace ravo
