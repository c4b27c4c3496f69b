// The tests' door to the private members of the import engine.
#pragma once
#include "einvoice/clsImportFattureXML.h"

namespace ravo {

// Forwards each call to the engine unchanged, so the tests run the engine's own code and not a
// copy of it. Reaching private members takes a friend declaration in the engine, which is tied to
// this class name and namespace: renaming or moving the class breaks the access.
class ImportFattureXMLAccesso {
public:
    // Keeps a reference only: the engine must outlive this object.
    explicit ImportFattureXMLAccesso(clsImportFattureXML& x) : m(x) {}
    // The parameters taken by plain reference, such as n here, are passed through to the engine,
    // so a test must supply a named variable and can read it after the call.
    QString GetCodiceIvaDaParametri(const CodiciStandardFE& p, double a, QString& n) { return m.GetCodiceIvaDaParametri(p, a, n); }
    QString GetCodiceIvaRiepilogo(const CodiciStandardFE& p, double a, QString& n) { return m.GetCodiceIvaRiepilogo(p, a, n); }
    QString GetCodiceIvaReverseCharge(const CodiciStandardFE& p, const QString& n) { return m.GetCodiceIvaReverseCharge(p, n); }
    QString GetCodiceIvaSplitPayment(double a, const QString& c) { return m.GetCodiceIvaSplitPayment(a, c); }
    QString ConvertiModalitaPagamento(const QString& s) { return m.ConvertiModalitaPagamento(s); }
    bool IsNotaCredito(const QString& s) { return m.IsNotaCredito(s); }
    double ConvertiNumeroXML(const QString& s) { return m.ConvertiNumeroXML(s); }
    QString ConvertiDataXML(const QString& s) { return m.ConvertiDataXML(s); }
    void DividiNumeroDocumento(const QString& s, QString& n, QString& serie) { m.DividiNumeroDocumento(s, n, serie); }

    QString GetCodiceFornitoreDaPartitaIva(const QString& p, const QString& i, QString* s = nullptr) { return m.GetCodiceFornitoreDaPartitaIva(p, i, s); }
    QString GetCodiceFornitoreDaCodiceFiscale(const QString& c, const QString& i) { return m.GetCodiceFornitoreDaCodiceFiscale(c, i); }
    QString GetCodiceClienteDaPartitaIva(const QString& p, const QString& i, QString* s = nullptr) { return m.GetCodiceClienteDaPartitaIva(p, i, s); }
    QString GetCodiceClienteDaCodiceFiscale(const QString& c) { return m.GetCodiceClienteDaCodiceFiscale(c); }
    QString GetCodiceNazioneDaISO(const QString& i) { return m.GetCodiceNazioneDaISO(i); }
    QString GetMaxCodiceFornitore() { return m.GetMaxCodiceFornitore(); }
    QString GetMaxCodiceCliente() { return m.GetMaxCodiceCliente(); }
    bool GetCodiceBancaDaABI(const QString& a, QString& b) { return m.GetCodiceBancaDaABI(a, b); }
    bool GetCodiceAgenziaDaABICAB(const QString& a, const QString& c, QString& g) { return m.GetCodiceAgenziaDaABICAB(a, c, g); }
    // Fixes the last two arguments at "PC1" and 7, so tests need not supply them. abi and cab are
    // not const: the engine may change the caller's variables, so fresh values belong in each
    // call.
    void PreparaDatiBancari(clsBanche& b, const QString& paese, QString& abi, QString& cab, const QString& bic,
                            const QString& iban, const QString& istituto, DatiBancariFE& out) {
        m.PreparaDatiBancari(b, paese, abi, cab, bic, iban, istituto, out, Variant("PC1"), 7);
    }
    void LeggiCorsaInUnGiro(const ServiziImportFE& s, const QStringList& altreCausali = {}, bool conClienti = false) {
        m.LeggiCorsaInUnGiro(s, altreCausali, conClienti);
    }
    QString PartitaIvaAzienda(const ServiziImportFE& s) { return m.PartitaIvaAzienda(s); }
    CodiciStandardFE CodiciStandard(const ServiziImportFE& s) { return m.CodiciStandard(s); }
    QString TipoCausale(const ServiziImportFE& s, const QString& c) { return m.TipoCausale(s, c); }
    QString TipoRegistroCausale(const ServiziImportFE& s, const QString& c) { return m.TipoRegistroCausale(s, c); }
    QString RegistroPropostoCausale(const ServiziImportFE& s, const QString& c) { return m.RegistroPropostoCausale(s, c); }
    int DecimaliValuta(const ServiziImportFE& s) { return m.DecimaliValuta(s); }
    // Replaces the callback held in the engine. It stays there after this object is gone, so
    // whatever the function captures by reference must live as long as the engine may call it.
    void PrimaDellaRiga(std::function<void(int)> f) { m.m_primaDellaRiga = std::move(f); }
    void PrimaDellaScadenza(std::function<void(int)> f) { m.m_primaDellaScadenza = std::move(f); }
    void CodiceScelto(std::function<void(const QString&)> f) { m.m_codiceScelto = std::move(f); }

private:
    // The engine itself, not a copy: several of these objects on one engine see the same state and
    // the same callbacks.
    clsImportFattureXML& m;
};

} // namespace ravo
