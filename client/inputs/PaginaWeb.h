// The page model that the web button's script and object list walk: a document's
// elements in document order and its frames, and the page the program opened for
// one command. The browser window implements it; tests use an in-memory page.
#pragma once
#include <QString>
#include <memory>
#include <optional>

namespace ravo::client {

class OggettoPagina {
public:
    virtual ~OggettoPagina() = default;
    // The name attribute; nullopt when the element has none (ids are never looked at).
    virtual std::optional<QString> Nome() const = 0;
    // The element's type property: "" for an element without one, "text" for an
    // input without a type attribute.
    virtual QString Tipo() const = 0;
    // The value property ("" without one).
    virtual QString Valore() const = 0;
    // Sets the value property, what the page submits (not the markup attribute).
    virtual void ImpostaValore(const QString& valore) = 0;
    virtual void Click() = 0;
};

class DocumentoPagina {
public:
    virtual ~DocumentoPagina() = default;
    virtual int NumeroOggetti() const = 0;
    virtual OggettoPagina* Oggetto(int indice) = 0;
    virtual int NumeroFrame() const = 0;
    // nullptr for a frame whose document cannot be reached (another site's page).
    virtual DocumentoPagina* Frame(int indice) = 0;
};

// The browser window of one command. Page calls that fail raise RuntimeError.
class FinestraBrowser {
public:
    virtual ~FinestraBrowser() = default;
    // True while the page is loading.
    virtual bool Occupato() const = 0;
    // The HTML document shown now; nullptr when there is none (a page that is no
    // HTML, a closed window). The caller keeps it for a whole run: a later page
    // that a click loads is another document.
    virtual std::shared_ptr<DocumentoPagina> Documento() = 0;
    // The address shown now.
    virtual QString IndirizzoCorrente() const = 0;
};

} // namespace ravo::client
