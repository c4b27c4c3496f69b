// The exchange client's archive folders of a company.
#include "einvoice/modFattureXML.h"
#include "core/modComuniRavo.h"
#include "runtime/VbRuntime.h"

namespace ravo::modFattureXML {

namespace {

// Indexed by kind minus 1: kind 3 reads entry 2, "/IN_FAT/DaElaborarePrimaNota". Reordering the
// entries changes the meaning of the kinds, and a new entry also needs the 1-5 range tests below
// widened.
const QString kRicevute[] = {QStringLiteral("/IN_FAT/DaElaborare"), QStringLiteral("/IN_FAT/DaElaborareMagazzino"),
                             QStringLiteral("/IN_FAT/DaElaborarePrimaNota"), QStringLiteral("/IN_FAT/ElaborateMagazzino"),
                             QStringLiteral("/IN_FAT/ElaboratePrimaNota")};

} // namespace

QString GetPathArchivioSdi(clsRiferimentiStandard& objRiferimentiStandard, const QString& codiceAzienda,
                           const QString& cartellaAzienda, const Variant& tipo) {
    QString radice;
    // Compared as text: just "1" selects the custom root, and a setting that falls back to its
    // default "0" gives the standard one.
    if (vb::AsText(objRiferimentiStandard.GetRiferimentoStandard(Variant("Archivio SDI: Usa path personalizzato"),
                                                                 Variant("0"))) == QLatin1String("1")) {
        radice = vb::AsText(objRiferimentiStandard.GetRiferimentoStandard(Variant("Archivio SDI: Path personalizzato"),
                                                                          Variant(QString())));
        radice.replace(QStringLiteral("<azienda>"), codiceAzienda);
    } else {
        radice = cartellaAzienda + QStringLiteral("/SDI_FILES/") + codiceAzienda;
    }
    // 1 and 2 are exact in a float, so testing with == is reliable here.
    const float k = modComuniRavo::ConvertiInSingle(tipo);
    if (k == 1) return radice + QStringLiteral("/OUT_FAT/DaFirmare");
    if (k == 2) return radice + QStringLiteral("/OUT_FAT/DaInviare");
    return radice;
}

QString GetPathFattureRicevute(clsRiferimentiStandard& objRiferimentiStandard, const QString& codiceAzienda,
                               const QString& cartellaAzienda, qint16 tipo) {
    // Must come before the table access: it keeps tipo - 1 within 0 to 4.
    if (tipo < 1 || tipo > 5) return QString();
    return GetPathArchivioSdi(objRiferimentiStandard, codiceAzienda, cartellaAzienda, Variant("0")) +
           kRicevute[tipo - 1];
}

QString GetPathSpostamentoFatture(clsRiferimentiStandard& objRiferimentiStandard, const QString& codiceAzienda,
                                  const QString& cartellaAzienda, qint16 tipo) {
    if (tipo < 1 || tipo > 5) return QString();
    // Only kind 1 has a target of its own. For kinds 2 to 5 the result equals that of
    // GetPathFattureRicevute, so source and target folder coincide; kind 4 gives
    // "/IN_FAT/ElaborateMagazzino" in both.
    return GetPathArchivioSdi(objRiferimentiStandard, codiceAzienda, cartellaAzienda, Variant("0")) +
           (tipo == 1 ? QStringLiteral("/IN_FAT/DaConservare") : kRicevute[tipo - 1]);
}

} // namespace ravo::modFattureXML
