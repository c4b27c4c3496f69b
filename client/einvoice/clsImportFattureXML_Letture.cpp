// The settings an import run reads once: with a run's reads the first file reads
// them and the others take them; without, each file reads them anew.
#include "einvoice/clsImportFattureXML.h"
#include "core/modRavoServer.h"
#include "journal/clsCausaliContabili.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"

namespace ravo {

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

int clsImportFattureXML::DecimaliValuta(const ServiziImportFE& s) {
    if (s.letture && s.letture->decimali) return *s.letture->decimali;
    const int decimali = modRavoServer::GetDecimaliValuta(Variant(QString()), cn);
    if (s.letture) s.letture->decimali = decimali;
    return decimali;
}

} // namespace ravo
