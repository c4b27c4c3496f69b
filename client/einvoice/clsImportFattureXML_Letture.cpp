// The settings an import run reads once: with a run's reads the first file reads
// them and the others take them; without, each file reads them anew.
#include "einvoice/clsImportFattureXML.h"
#include "core/modRavoServer.h"
#include "core/modComuniRavo.h"
#include "journal/clsCausaliContabili.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"

namespace ravo {

namespace mcs = modComuniRavo;

QString clsImportFattureXML::PartitaIvaAzienda(const ServiziImportFE& s) {
    if (s.letture && s.letture->pivaAzienda) return *s.letture->pivaAzienda;
    const QString piva = s.objAnagraficaAzienda ? vb::AsText(s.objAnagraficaAzienda->GetPartitaIVAAzienda()) : QString();
    if (s.letture) s.letture->pivaAzienda = piva;
    return piva;
}

CodiciStandardFE clsImportFattureXML::CodiciStandard(const ServiziImportFE& s) {
    if (s.letture && s.letture->codici) return *s.letture->codici;
    CodiciStandardFE c = CodiciStandardFE::Leggi(cn);
    if (s.letture) s.letture->codici = c;
    return c;
}

QString clsImportFattureXML::TipoCausale(const ServiziImportFE& s, const QString& causale) {
    if (s.letture)
        if (const auto it = s.letture->tipiCausale.constFind(causale); it != s.letture->tipiCausale.cend()) return *it;
    const QString tipo = s.objCausaliContabili->GetTipoCausale(Variant(causale));
    if (s.letture) s.letture->tipiCausale.insert(causale, tipo);
    return tipo;
}

QString clsImportFattureXML::TipoRegistroCausale(const ServiziImportFE& s, const QString& causale) {
    if (s.letture)
        if (const auto it = s.letture->tipiRegistroCausale.constFind(causale); it != s.letture->tipiRegistroCausale.cend())
            return *it;
    const QString tipo = s.objCausaliContabili->GetTipoRegistroIvaCausaleContabile(Variant(causale));
    if (s.letture) s.letture->tipiRegistroCausale.insert(causale, tipo);
    return tipo;
}

QString clsImportFattureXML::RegistroPropostoCausale(const ServiziImportFE& s, const QString& causale) {
    if (s.letture)
        if (const auto it = s.letture->registriProposti.constFind(causale); it != s.letture->registriProposti.cend())
            return *it;
    Variant registro;
    s.objCausaliContabili->GetRegistroIVAProposto(Variant(causale), registro);
    QString testo = vb::AsText(registro).trimmed();
    // "01" when it reads as 0 (empty, "00").
    if (mcs::ConvertiInSingle(Variant(testo)) == 0) testo = QStringLiteral("01");
    if (s.letture) s.letture->registriProposti.insert(causale, testo);
    return testo;
}

Variant clsImportFattureXML::AliquotaCodiceIva(const ServiziImportFE& s, clsCodiciIva& codici, const QString& codice) {
    if (s.letture)
        if (const auto it = s.letture->aliquote.constFind(codice); it != s.letture->aliquote.cend()) return *it;
    const Variant aliquota = codici.GetAliquotaIva(Variant(codice));
    if (s.letture) s.letture->aliquote.insert(codice, aliquota);
    return aliquota;
}

int clsImportFattureXML::DecimaliValuta(const ServiziImportFE& s) {
    if (s.letture && s.letture->decimali) return *s.letture->decimali;
    const int decimali = modRavoServer::GetDecimaliValuta(Variant(QString()), cn);
    if (s.letture) s.letture->decimali = decimali;
    return decimali;
}

} // namespace ravo
