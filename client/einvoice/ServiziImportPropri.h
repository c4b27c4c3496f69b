// The services of an e-invoice import owned together and put on one connection, as
// every caller of the import wires them (the import window, the tests, the bench).
// The journal service stays the caller's: it holds the registrations the caller
// reads back.
#pragma once
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsScadenze.h"
#include "einvoice/clsImportFattureXML.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsPagamenti.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "telematics/clsTrascodifiche.h"

namespace ravo {

struct ServiziImportPropriFE {
    clsImportFattureXML importFE;
    clsClientiFornitori clifor;
    clsCausaliContabili causali;
    clsElaboraFatture elabora;
    clsPagamenti pagamenti;
    clsAnagraficaListini listini;
    clsProgrNumerazione progr;
    clsScadenze scadenze;
    clsBanche banche;
    clsTrascodifiche trascodifiche;
    clsAnagraficaAzienda azienda;
    // The current run's reads of the settings (none before the first run).
    std::shared_ptr<LettureImportFE> letture;

    void Collega(const db::ConnectionPtr& c, clsPrimaNota& pn) {
        importFE.cn = clifor.cn = causali.cn = elabora.cn = pagamenti.cn = listini.cn = progr.cn = scadenze.cn =
            banche.cn = trascodifiche.cn = azienda.cn = pn.cn = c;
    }
    // A run begins: its files read the settings once, at the first.
    void InizioElaborazione() { letture = std::make_shared<LettureImportFE>(); }
    // The services only: the accounts, causals and defaults are the caller's to set.
    ServiziImportFE Servizi(clsPrimaNota& pn) {
        ServiziImportFE s;
        s.objPagamenti = &pagamenti;
        s.objAnagraficaListini = &listini;
        s.objBanche = &banche;
        s.objClientiFornitori = &clifor;
        s.objPrimaNota = &pn;
        s.objCausaliContabili = &causali;
        s.objElaboraFatture = &elabora;
        s.objProgrNumerazione = &progr;
        s.objScadenze = &scadenze;
        s.objTrascodifiche = &trascodifiche;
        s.objAnagraficaAzienda = &azienda;
        s.letture = letture;
        return s;
    }
};

} // namespace ravo
