// DocumentoFE: one received FatturaPA file, parsed once, read by element paths.
//
// A path is element names joined by "//", the first being the root's name without
// prefix ("FatturaElettronica//FatturaElettronicaBody//DatiGenerali//..."). The
// root receives the prefix written on the root element; the other names are
// matched as written in the file (prefix included, namespace never looked at),
// each "//" a descent of any depth. Selected elements come in document order.
//
// The file is outside input: no network, no DTD, no entity, no DOCTYPE, a size
// limit; a file that breaks any of this does not load (no root element).
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace ravo {

class DocumentoFE {
public:
    using Nodo = const _xmlNode*;
    // Larger files are not loaded (a FatturaPA sent through the exchange system
    // is at most a few megabytes, attachments included).
    static constexpr qint64 kDimensioneMassima = 64 * 1024 * 1024;

    DocumentoFE() = default;
    explicit DocumentoFE(const QString& nomeFile) { Carica(nomeFile); }
    ~DocumentoFE();
    DocumentoFE(const DocumentoFE&) = delete;
    DocumentoFE& operator=(const DocumentoFE&) = delete;

    // False (and no root) when the file is missing, too large, not well-formed,
    // has a DOCTYPE, or its declared encoding does not fit its bytes; the cause in
    // Italian in `motivo` when given.
    bool Carica(const QString& nomeFile, QString* motivo = nullptr);
    bool CaricaDaTesto(const QByteArray& xml, QString* motivo = nullptr);
    bool Caricato() const { return m_doc != nullptr; }

    // The prefix of the root element as written ("" without one or without root).
    QString PrefissoRadice() const;
    // The first element the path selects, or nullptr.
    Nodo Singolo(const QString& percorso) const;
    // Every element the path selects, in document order.
    std::vector<Nodo> Lista(const QString& percorso) const;

    // The element's name as written in the file ("p:FatturaElettronica").
    static QString Nome(Nodo n);
    // The text of the element and all its descendants, trimmed; predefinito for no element.
    static QString Testo(Nodo n, const QString& predefinito = QString());
    // The direct child elements with their names, in document order.
    static std::vector<std::pair<QString, Nodo>> Figli(Nodo n);
    // The text of the first direct child element of that name ("" when none).
    static QString TestoFiglio(Nodo n, const QString& nome);
    // The single reading's text ("" for no element).
    QString Valore(const QString& percorso) const { return Testo(Singolo(percorso)); }

private:
    void Libera();
    std::vector<Nodo> Seleziona(const QString& percorso, bool soloPrimo) const;
    _xmlDoc* m_doc = nullptr;
};

} // namespace ravo
