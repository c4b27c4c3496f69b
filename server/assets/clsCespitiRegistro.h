// clsCespitiRegistro: the data of the fixed-assets book of a year, in the card work
// table of clsCespitiAmm.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include <QString>

namespace ravo {

class clsCespiti;
class clsCespitiAmm;

class clsCespitiRegistro {
public:
    db::ConnectionPtr cn;

    // The tag's rows replaced by the cards, up to anno, of every asset in use by
    // anno (a purchase with competence in anno or before), the totals of a sold
    // asset zeroed in its sale year. No asset in the register: the message. Always 0.
    qint16 MakeDatiStampaGiornaleCespiti(modRavoServer::BarraStato* objFormAttiva, const QString& clientName,
                                         qint16 anno, clsCespiti& objCespiti, clsCespitiAmm& objCespitiAmm);
};

} // namespace ravo
