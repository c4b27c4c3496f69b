// modFattureXML: where the exchange client's archive of a company lies and how its
// folders are named. The functions only compute paths ("/" separated): they neither
// create nor test any folder.
#pragma once
#include "core/clsRiferimentiStandard.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo::modFattureXML {

// The archive root (kind "0" or anything but 1 and 2), or its outgoing folders:
// 1 "/OUT_FAT/DaFirmare", 2 "/OUT_FAT/DaInviare". The root is the custom one when
// "Archivio SDI: Usa path personalizzato" is "1" ("<azienda>" replaced by the
// company code), else <company folder>/SDI_FILES/<company code>.
QString GetPathArchivioSdi(clsRiferimentiStandard& objRiferimentiStandard, const QString& codiceAzienda,
                           const QString& cartellaAzienda, const Variant& tipo);
// Received invoices, kinds 1-5 (the positions of the import options' list); "" otherwise.
QString GetPathFattureRicevute(clsRiferimentiStandard& objRiferimentiStandard, const QString& codiceAzienda,
                               const QString& cartellaAzienda, qint16 tipo);
// Where imported files are moved: 1 "/IN_FAT/DaConservare", 2-5 as the received ones; "" otherwise.
QString GetPathSpostamentoFatture(clsRiferimentiStandard& objRiferimentiStandard, const QString& codiceAzienda,
                                  const QString& cartellaAzienda, qint16 tipo);

} // namespace ravo::modFattureXML
