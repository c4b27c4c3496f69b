// The tests' door to the private members of the import engine.
#pragma once
#include "einvoice/clsImportFattureXML.h"

namespace ravo {

class ImportFattureXMLAccesso {
public:
    explicit ImportFattureXMLAccesso(clsImportFattureXML& x) : m(x) {}
    QString GetCodiceIvaDaParametri(const CodiciStandardFE& p, double a, QString& n) { return m.GetCodiceIvaDaParametri(p, a, n); }
    QString GetCodiceIvaRiepilogo(const CodiciStandardFE& p, double a, QString& n) { return m.GetCodiceIvaRiepilogo(p, a, n); }
    QString GetCodiceIvaReverseCharge(const CodiciStandardFE& p, const QString& n) { return m.GetCodiceIvaReverseCharge(p, n); }
    QString ConvertiModalitaPagamento(const QString& s) { return m.ConvertiModalitaPagamento(s); }
    bool IsNotaCredito(const QString& s) { return m.IsNotaCredito(s); }
    double ConvertiNumeroXML(const QString& s) { return m.ConvertiNumeroXML(s); }
    QString ConvertiDataXML(const QString& s) { return m.ConvertiDataXML(s); }
    void DividiNumeroDocumento(const QString& s, QString& n, QString& serie) { m.DividiNumeroDocumento(s, n, serie); }

private:
    clsImportFattureXML& m;
};

} // namespace ravo
