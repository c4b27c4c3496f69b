// An in-memory page for the web button's tests: elements with a name, a type and
// a value, frames (nullptr for another site's), and a browser window showing one
// document at a time. Every value set and every click is logged.
#pragma once
#include "inputs/PaginaWeb.h"
#include "runtime/RuntimeError.h"
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ravo::client::test {

struct ElementoMemoria : OggettoPagina {
    std::optional<QString> nome;
    QString tipo, valore;
    QStringList* log = nullptr;
    std::function<void()> alClick;
    bool illeggibile = false;

    std::optional<QString> Nome() const override {
        controlla();
        return nome;
    }
    QString Tipo() const override {
        controlla();
        return tipo;
    }
    QString Valore() const override {
        controlla();
        return valore;
    }
    void ImpostaValore(const QString& v) override {
        valore = v;
        if (log) *log << QStringLiteral("%1=%2").arg(nome.value_or(QStringLiteral("?")), v);
    }
    void Click() override {
        if (log) *log << QStringLiteral("click %1").arg(nome.value_or(QStringLiteral("?")));
        if (alClick) alClick();
    }
    void controlla() const {
        if (illeggibile) throw RuntimeError(-2147024891, QStringLiteral("Accesso negato."));
    }
};

struct DocumentoMemoria : DocumentoPagina {
    std::vector<std::unique_ptr<ElementoMemoria>> oggetti;
    std::vector<std::unique_ptr<DocumentoMemoria>> frame; // nullptr: another site's frame
    QStringList* log = nullptr;

    explicit DocumentoMemoria(QStringList* l) : log(l) {}
    // A name of "" adds an element without the name attribute.
    ElementoMemoria& aggiungi(const QString& nome, const QString& tipo, const QString& valore = {}) {
        auto e = std::make_unique<ElementoMemoria>();
        if (!nome.isEmpty()) e->nome = nome;
        e->tipo = tipo;
        e->valore = valore;
        e->log = log;
        oggetti.push_back(std::move(e));
        return *oggetti.back();
    }
    DocumentoMemoria& aggiungiFrame() {
        frame.push_back(std::make_unique<DocumentoMemoria>(log));
        return *frame.back();
    }
    void aggiungiFrameAltroSito() { frame.push_back(nullptr); }

    int NumeroOggetti() const override { return int(oggetti.size()); }
    OggettoPagina* Oggetto(int i) override { return oggetti.at(size_t(i)).get(); }
    int NumeroFrame() const override { return int(frame.size()); }
    DocumentoPagina* Frame(int i) override { return frame.at(size_t(i)).get(); }
};

struct BrowserMemoria : FinestraBrowser {
    std::shared_ptr<DocumentoMemoria> documento;
    QString indirizzo;
    mutable int occupato = 0; // polls still busy; -1 always busy

    bool Occupato() const override {
        if (occupato > 0) --occupato;
        return occupato != 0;
    }
    std::shared_ptr<DocumentoPagina> Documento() override { return documento; }
    QString IndirizzoCorrente() const override { return indirizzo; }
};

} // namespace ravo::client::test
