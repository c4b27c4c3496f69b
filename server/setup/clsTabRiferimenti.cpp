// clsTabRiferimenti: default accounts, causals and VAT codes of the automatic postings.
#include "clsTabRiferimenti.h"
#include "SetupUtil.h"
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using setup::Colonna;
using setup::Testo;

namespace {

// Table names are kept without brackets: UnaColonna puts the brackets around the name itself when
// it builds its statement.
const QString kRiferimenti = QStringLiteral("Riferimenti Contabili");
const QString kTabellaAzienda = QStringLiteral("Tabella Azienda");

// An output of a bundle: its column, and whether it comes from [Tabella Azienda].
template <class S> struct Uscita {
    // The column name as the database spells it, blanks included, so it can differ from the
    // member: "Codice Iva Art 15" goes with Codice_Iva_Art_15.
    const char* colonna;
    // Where LeggiFascio stores the text: the pointer to member lets one template fill bundles of
    // different types.
    QString S::*membro;
    // One entry with true is enough to make LeggiFascio open [Tabella Azienda] too; false sends
    // the column to [Riferimenti Contabili].
    bool tabellaAzienda;
};

// One token gives both the column name and the member pointer, so a member must be spelled exactly
// as its column. The macro is undefined after each table because the next one binds it to another
// struct.
#define RAVO_F(name) {#name, &RiferimentiBlocco01::name}
// The columns SalvaRecord01 writes, each paired with the member that holds its value.
const Colonna<RiferimentiBlocco01> kBlocco01[] = {
    RAVO_F(SottocontoCassa1), RAVO_F(SottocontoCassa2), RAVO_F(CausStornoIvaInded), RAVO_F(SottIVACVendite),
    RAVO_F(SottIVACAcquisti), RAVO_F(SottIVACScorporo), RAVO_F(SottIVACCorrispSc), RAVO_F(SottIVACSospensione),
    RAVO_F(SottAperturaBilancio), RAVO_F(SottChiusuraBilancio), RAVO_F(SottUtilePerditaEse), RAVO_F(CausAperturaBilancio),
    RAVO_F(CausChiusuraBilancio), RAVO_F(SottTratte), RAVO_F(SottRicevuteBancarie), RAVO_F(SottAvvisi),
    RAVO_F(CausEmissioneEffetti), RAVO_F(CausEmisFatturaClienti), RAVO_F(CausNotaCreditoClienti), RAVO_F(CausIncassoCliente),
    RAVO_F(CausOmaggio), RAVO_F(SottImponibileOmaggi), RAVO_F(SottIvaOmaggi), RAVO_F(SottRicaviStandard),
    RAVO_F(SottRicaviAccessori), RAVO_F(SottRisultatoEsercizio), RAVO_F(CausAnticipiDDT), RAVO_F(SottErarioRitenute),
    RAVO_F(CausVersamentoRitenute), RAVO_F(CausCorrispettivi), RAVO_F(SottEsigDiffVend), RAVO_F(SottEsigDiffAcq),
    RAVO_F(TipoContabRicAcc), RAVO_F(SottRicaviAccessori2), RAVO_F(SottRicaviSpeseIncasso), RAVO_F(SottRicaviSpeseTrasporto),
    RAVO_F(SottRicaviBolli), RAVO_F(CausPresentazioneEffetti),
};
#undef RAVO_F
// Stops the build when an entry is added or dropped without changing the number. It checks the
// count only: a column listed twice in place of another would pass.
static_assert(std::size(kBlocco01) == 38);

#define RAVO_F(name) {#name, &RiferimentiBlocco02::name}
// The columns SalvaRecord02 writes. They belong to the same table as kBlocco01, and no column is
// in both lists.
const Colonna<RiferimentiBlocco02> kBlocco02[] = {
    RAVO_F(SottCostiStandard), RAVO_F(SottCostiSpeseTrasporto), RAVO_F(SottCostiSpeseIncasso), RAVO_F(SottCostiSpeseAccessori),
    RAVO_F(SottCostiSpeseBolli), RAVO_F(SottCostiImponibileOmaggi), RAVO_F(SottCostiIvaOmaggi), RAVO_F(CausFatturaForn),
    RAVO_F(CausNotaCreditoForn), RAVO_F(CausPagamentoForn), RAVO_F(CausAnticipoForn), RAVO_F(CausOmaggioForn),
    RAVO_F(CausFattAcqCee), RAVO_F(CausAnnotVenditeCee), RAVO_F(CausCostoFornCee), RAVO_F(SottIVAAcqCee),
    RAVO_F(SottFornCee), RAVO_F(SottClientiCee), RAVO_F(SottCostoAcqCee), RAVO_F(CodIvaCee),
    RAVO_F(SottArrotondPassivi), RAVO_F(SottArrotondAttivi), RAVO_F(SottConvLireEuro), RAVO_F(SottAttivitaDiverse),
    RAVO_F(SottPassivitaDiverse), RAVO_F(SottOneriStraordinari), RAVO_F(SottProventiStraordinari), RAVO_F(SottRID),
    RAVO_F(SottCommissioniBancarie), RAVO_F(CausPagamentoFornBonifico), RAVO_F(CausAnnotVenditeRevCh),
};
#undef RAVO_F
static_assert(std::size(kBlocco02) == 31);

#define RAVO_F(name) {#name, &RiferimentiBlocco04::name}
// The columns SalvaRecord04 writes, again in [Riferimenti Contabili]. There is no such table for
// block 03, which goes to [Tabella Azienda] with a list written out in SalvaRecord03.
const Colonna<RiferimentiBlocco04> kBlocco04[] = {
    RAVO_F(CausAmAmmOrd), RAVO_F(CausAmAmmAnt), RAVO_F(CausAmAcquisto), RAVO_F(CausAmRivalutazione),
    RAVO_F(CausAmSvalutazione), RAVO_F(CausAmDismissione), RAVO_F(CausAmManutenzione), RAVO_F(CausAmOneriSpese),
    RAVO_F(CausAmVarFondoAmmOrd), RAVO_F(CausAmVarFondoAmmAnt), RAVO_F(CausAmPlusvalReinvestita), RAVO_F(CausConAmmOrd),
    RAVO_F(CausConAmmAnt), RAVO_F(SottIVASplitPaymentVend), RAVO_F(CausSplitPayment), RAVO_F(CausConRitenuteSubite),
    RAVO_F(SottRitenuteSubite), RAVO_F(CausConAbbuoni), RAVO_F(SottAbbuoni),
};
#undef RAVO_F
static_assert(std::size(kBlocco04) == 19);

// All the entries come from [Riferimenti Contabili], so reading this bundle opens one table only.
const Uscita<RiferimentiCambioEsercizio> kRiferimentiCambioEsercizio[] = {
    {"CausChiusuraBilancio", &RiferimentiCambioEsercizio::CausChiusuraBilancio, false},
    {"CausAperturaBilancio", &RiferimentiCambioEsercizio::CausAperturaBilancio, false},
    {"SottUtilePerditaEse", &RiferimentiCambioEsercizio::SottUtilePerditaEse, false},
    {"SottAperturaBilancio", &RiferimentiCambioEsercizio::SottAperturaBilancio, false},
    {"SottChiusuraBilancio", &RiferimentiCambioEsercizio::SottChiusuraBilancio, false},
    {"SottRisultatoEsercizio", &RiferimentiCambioEsercizio::SottRisultatoEsercizio, false},
};

// A mixed bundle: the two VAT codes and the customer, supplier and bank accounts come from
// [Tabella Azienda], the rest from [Riferimenti Contabili]. The flag must match the table that has
// the column, since LeggiFascio looks each name up only there.
const Uscita<RiferimentiElaborazioneFatture> kRiferimentiElaborazioneFatture[] = {
    {"CausIncassoCliente", &RiferimentiElaborazioneFatture::CausIncassoCliente, false},
    {"CausEmisFatturaClienti", &RiferimentiElaborazioneFatture::CausEmisFatturaClienti, false},
    {"CausNotaCreditoClienti", &RiferimentiElaborazioneFatture::CausNotaCreditoClienti, false},
    {"SottRicaviStandard", &RiferimentiElaborazioneFatture::SottRicaviStandard, false},
    {"SottRicaviAccessori", &RiferimentiElaborazioneFatture::SottRicaviAccessori, false},
    {"SottIVACVendite", &RiferimentiElaborazioneFatture::SottIVACVendite, false},
    {"SottIVACScorporo", &RiferimentiElaborazioneFatture::SottIVACScorporo, false},
    {"SottIVACSospensione", &RiferimentiElaborazioneFatture::SottIVACSospensione, false},
    {"SottEsigDiffVend", &RiferimentiElaborazioneFatture::SottEsigDiffVend, false},
    {"SottocontoCassa1", &RiferimentiElaborazioneFatture::SottocontoCassa1, false},
    {"Codice Iva Spese Incasso", &RiferimentiElaborazioneFatture::Codice_Iva_Spese_Incasso, true},
    {"Codice Iva Art 15", &RiferimentiElaborazioneFatture::Codice_Iva_Art_15, true},
    {"CausOmaggio", &RiferimentiElaborazioneFatture::CausOmaggio, false},
    {"SottImponibileOmaggi", &RiferimentiElaborazioneFatture::SottImponibileOmaggi, false},
    {"SottIvaOmaggi", &RiferimentiElaborazioneFatture::SottIvaOmaggi, false},
    {"CausEmissioneEffetti", &RiferimentiElaborazioneFatture::CausEmissioneEffetti, false},
    {"CausPresentazioneEffetti", &RiferimentiElaborazioneFatture::CausPresentazioneEffetti, false},
    {"SottTratte", &RiferimentiElaborazioneFatture::SottTratte, false},
    {"SottRicevuteBancarie", &RiferimentiElaborazioneFatture::SottRicevuteBancarie, false},
    {"SottAvvisi", &RiferimentiElaborazioneFatture::SottAvvisi, false},
    {"SottRID", &RiferimentiElaborazioneFatture::SottRID, false},
    {"SottocontoClienti", &RiferimentiElaborazioneFatture::SottocontoClienti, true},
    {"SottocontoFornitori", &RiferimentiElaborazioneFatture::SottocontoFornitori, true},
    {"SottocontoBanca", &RiferimentiElaborazioneFatture::SottocontoBanca, true},
    {"SottIVASplitPaymentVend", &RiferimentiElaborazioneFatture::SottIVASplitPaymentVend, false},
    {"CausSplitPayment", &RiferimentiElaborazioneFatture::CausSplitPayment, false},
    {"TipoContabRicAcc", &RiferimentiElaborazioneFatture::TipoContabRicAcc, false},
    {"SottRicaviAccessori2", &RiferimentiElaborazioneFatture::SottRicaviAccessori2, false},
    {"SottRicaviSpeseIncasso", &RiferimentiElaborazioneFatture::SottRicaviSpeseIncasso, false},
    {"SottRicaviSpeseTrasporto", &RiferimentiElaborazioneFatture::SottRicaviSpeseTrasporto, false},
    {"SottRicaviBolli", &RiferimentiElaborazioneFatture::SottRicaviBolli, false},
    {"CausConRitenuteSubite", &RiferimentiElaborazioneFatture::CausConRitenuteSubite, false},
    {"SottRitenuteSubite", &RiferimentiElaborazioneFatture::SottRitenuteSubite, false},
    {"CausConAbbuoni", &RiferimentiElaborazioneFatture::CausConAbbuoni, false},
    {"SottAbbuoni", &RiferimentiElaborazioneFatture::SottAbbuoni, false},
};

// A single company column, the bank account, makes this bundle read both tables.
const Uscita<RiferimentiElaborazioneScontrini> kRiferimentiElaborazioneScontrini[] = {
    {"SottocontoBanca", &RiferimentiElaborazioneScontrini::SottocontoBanca, true},
    {"CausCorrispettivi", &RiferimentiElaborazioneScontrini::CausCorrispettivi, false},
    {"SottRicaviStandard", &RiferimentiElaborazioneScontrini::SottRicaviStandard, false},
    {"SottIVACScorporo", &RiferimentiElaborazioneScontrini::SottIVACScorporo, false},
    {"SottocontoCassa1", &RiferimentiElaborazioneScontrini::SottocontoCassa1, false},
};

// SottocontoClienti, SottocontoFornitori and SottocontoBanca are company columns; the causals come
// from [Riferimenti Contabili].
const Uscita<RiferimentiEstrattoConto> kRiferimentiEstrattoConto[] = {
    {"SottocontoClienti", &RiferimentiEstrattoConto::SottocontoClienti, true},
    {"SottocontoFornitori", &RiferimentiEstrattoConto::SottocontoFornitori, true},
    {"SottocontoBanca", &RiferimentiEstrattoConto::SottocontoBanca, true},
    {"CausAnticipiDDT", &RiferimentiEstrattoConto::CausAnticipiDDT, false},
    {"CausAnticipoForn", &RiferimentiEstrattoConto::CausAnticipoForn, false},
    {"CausEmisFatturaClienti", &RiferimentiEstrattoConto::CausEmisFatturaClienti, false},
    {"CausNotaCreditoClienti", &RiferimentiEstrattoConto::CausNotaCreditoClienti, false},
    {"CausFatturaForn", &RiferimentiEstrattoConto::CausFatturaForn, false},
    {"CausNotaCreditoForn", &RiferimentiEstrattoConto::CausNotaCreditoForn, false},
};

const Uscita<RiferimentiElaborazioneBonifici> kRiferimentiElaborazioneBonifici[] = {
    {"SottocontoClienti", &RiferimentiElaborazioneBonifici::SottocontoClienti, true},
    {"SottocontoFornitori", &RiferimentiElaborazioneBonifici::SottocontoFornitori, true},
    {"SottocontoBanca", &RiferimentiElaborazioneBonifici::SottocontoBanca, true},
    {"SottCommissioniBancarie", &RiferimentiElaborazioneBonifici::SottCommissioniBancarie, false},
    {"CausPagamentoFornBonifico", &RiferimentiElaborazioneBonifici::CausPagamentoFornBonifico, false},
};

// The order differs from kBlocco04 without effect: columns are found by name, not by position.
const Uscita<RiferimentiAmmortamenti> kRiferimentiAmmortamenti[] = {
    {"CausAmAmmOrd", &RiferimentiAmmortamenti::CausAmAmmOrd, false},
    {"CausAmAmmAnt", &RiferimentiAmmortamenti::CausAmAmmAnt, false},
    {"CausAmAcquisto", &RiferimentiAmmortamenti::CausAmAcquisto, false},
    {"CausAmRivalutazione", &RiferimentiAmmortamenti::CausAmRivalutazione, false},
    {"CausAmSvalutazione", &RiferimentiAmmortamenti::CausAmSvalutazione, false},
    {"CausAmDismissione", &RiferimentiAmmortamenti::CausAmDismissione, false},
    {"CausAmManutenzione", &RiferimentiAmmortamenti::CausAmManutenzione, false},
    {"CausAmOneriSpese", &RiferimentiAmmortamenti::CausAmOneriSpese, false},
    {"CausConAmmOrd", &RiferimentiAmmortamenti::CausConAmmOrd, false},
    {"CausConAmmAnt", &RiferimentiAmmortamenti::CausConAmmAnt, false},
    {"CausAmVarFondoAmmOrd", &RiferimentiAmmortamenti::CausAmVarFondoAmmOrd, false},
    {"CausAmVarFondoAmmAnt", &RiferimentiAmmortamenti::CausAmVarFondoAmmAnt, false},
    {"CausAmPlusvalReinvestita", &RiferimentiAmmortamenti::CausAmPlusvalReinvestita, false},
};

// The country code and the supplier account are the company's; both stay available when
// [Riferimenti Contabili] has no row, though the read then answers false.
const Uscita<RiferimentiImportFattureXML> kRiferimentiImportFattureXML[] = {
    {"CausFatturaForn", &RiferimentiImportFattureXML::CausFatturaForn, false},
    {"CausNotaCreditoForn", &RiferimentiImportFattureXML::CausNotaCreditoForn, false},
    {"SottIVACAcquisti", &RiferimentiImportFattureXML::SottIVACAcquisti, false},
    {"SottCostiStandard", &RiferimentiImportFattureXML::SottCostiStandard, false},
    {"SottCostiSpeseAccessori", &RiferimentiImportFattureXML::SottCostiSpeseAccessori, false},
    {"SottCostiSpeseBolli", &RiferimentiImportFattureXML::SottCostiSpeseBolli, false},
    {"Codice Nazione", &RiferimentiImportFattureXML::Codice_Nazione, true},
    {"SottocontoFornitori", &RiferimentiImportFattureXML::SottocontoFornitori, true},
};

// Every column of [Riferimenti Contabili], the only names a caller may ask for.
const char* const kColonneRiferimenti[] = {
    "SottocontoCassa1", "SottocontoCassa2", "CausStornoIvaInded", "SottIVACVendite",
    "SottIVACAcquisti", "SottIVACScorporo", "SottIVACCorrispSc", "SottIVACSospensione",
    "SottAperturaBilancio", "SottChiusuraBilancio", "SottUtilePerditaEse", "CausAperturaBilancio",
    "CausChiusuraBilancio", "SottTratte", "SottRicevuteBancarie", "SottAvvisi",
    "CausEmissioneEffetti", "CausEmisFatturaClienti", "CausNotaCreditoClienti", "CausIncassoCliente",
    "CausOmaggio", "SottImponibileOmaggi", "SottIvaOmaggi", "SottRicaviStandard",
    "SottRicaviAccessori", "SottRisultatoEsercizio", "CausAnticipiDDT", "SottErarioRitenute",
    "CausVersamentoRitenute", "CausCorrispettivi", "SottEsigDiffVend", "SottEsigDiffAcq",
    "TipoContabRicAcc", "SottRicaviAccessori2", "SottRicaviSpeseIncasso", "SottRicaviSpeseTrasporto",
    "SottRicaviBolli", "CausPresentazioneEffetti", "SottCostiStandard", "SottCostiSpeseTrasporto",
    "SottCostiSpeseIncasso", "SottCostiSpeseAccessori", "SottCostiSpeseBolli", "SottCostiImponibileOmaggi",
    "SottCostiIvaOmaggi", "CausFatturaForn", "CausNotaCreditoForn", "CausPagamentoForn",
    "CausAnticipoForn", "CausOmaggioForn", "CausFattAcqCee", "CausAnnotVenditeCee",
    "CausCostoFornCee", "SottIVAAcqCee", "SottFornCee", "SottClientiCee",
    "SottCostoAcqCee", "CodIvaCee", "SottArrotondPassivi", "SottArrotondAttivi",
    "SottConvLireEuro", "SottAttivitaDiverse", "SottPassivitaDiverse", "SottOneriStraordinari",
    "SottProventiStraordinari", "SottRID", "SottCommissioniBancarie", "CausPagamentoFornBonifico",
    "CausAmAmmOrd", "CausAmAmmAnt", "CausAmAcquisto", "CausAmRivalutazione",
    "CausAmSvalutazione", "CausAmDismissione", "CausAmManutenzione", "CausAmOneriSpese",
    "CausConAmmOrd", "CausConAmmAnt", "CausAmVarFondoAmmOrd", "CausAmVarFondoAmmAnt",
    "CausAmPlusvalReinvestita", "SottIVASplitPaymentVend", "CausSplitPayment", "CausConRitenuteSubite",
    "SottRitenuteSubite", "CausConAbbuoni", "SottAbbuoni", "CausAnnotVenditeRevCh",
};
// 88 is the sum of the three save blocks, 38 + 31 + 19, and the names are the same. A new column
// of the table therefore needs an entry here to be read by name and one in a block to be saved.
static_assert(std::size(kColonneRiferimenti) == 88);

// The value of a column when there is nothing to read: "0" for TipoContabRicAcc, an empty text for
// the others.
QString Predefinito(const char* colonna) {
    return qstrcmp(colonna, "TipoContabRicAcc") == 0 ? QStringLiteral("0") : QString();
}

// Reads a bundle: first its [Tabella Azienda] outputs (a missing row empties them
// and does not change the result), then the [Riferimenti Contabili] ones (a missing
// row gives their defaults and false).
template <class S, std::size_t N>
bool LeggiFascio(const db::ConnectionPtr& cn, S& out, const Uscita<S> (&uscite)[N]) {
    // Set when at least one output is a company column; without it the first read is skipped
    // altogether.
    bool serveTA = false;
    for (const auto& u : uscite) serveTA = serveTA || u.tabellaAzienda;
    if (serveTA) {
        db::Recordset rs;
        setup::ApriTabella(rs, cn, kTabellaAzienda, false);
        // Tested once before the loop: with no row the fields must not be read, and the outputs
        // are emptied instead, so no value from an earlier use of out survives.
        const bool riga = !rs.Eof();
        for (const auto& u : uscite)
            if (u.tabellaAzienda) out.*(u.membro) = riga ? Testo(rs, QString::fromUtf8(u.colonna)) : QString();
    }
    // A second recordset, separate from the one above, whose scope has already closed.
    db::Recordset rs;
    setup::ApriTabella(rs, cn, kRiferimenti, false);
    const bool riga = !rs.Eof();
    // The default serves both cases: it is handed to Testo when there is a row and stored directly
    // when there is none. So TipoContabRicAcc comes out as "0" on an empty table.
    for (const auto& u : uscite)
        if (!u.tabellaAzienda)
            out.*(u.membro) =
                riga ? Testo(rs, QString::fromUtf8(u.colonna), Predefinito(u.colonna)) : Predefinito(u.colonna);
    // Speaks for [Riferimenti Contabili] alone: true does not tell that the company row was found.
    return riga;
}

// One column of the first row of a table, by the reading rule; "" without a row.
Variant UnaColonna(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonna) {
    db::Recordset rs;
    // Both names become statement text, so callers must pass fixed names or ones already checked
    // against kColonneRiferimenti. With "CausAmAcquisto" it reads SELECT [Riferimenti
    // Contabili].[CausAmAcquisto] FROM [Riferimenti Contabili]. There is no WHERE or ORDER BY: the
    // table is treated as holding one row.
    rs.Open(QStringLiteral("SELECT [%1].[%2] FROM [%1]").arg(tabella, colonna), cn);
    // An empty text, not Null, so a missing row looks to the caller like an empty column.
    if (rs.Eof()) return Variant(QString());
    return setup::Campo(rs, colonna, Variant(QString()));
}

// A column of the company table's row, read whole once in a transaction: a posting asks
// its VAT codes for every document. "" without a row, as UnaColonna.
const QString kSqlAzienda = QStringLiteral("SELECT [Tabella Azienda].* FROM [Tabella Azienda]");

// Takes one column out of the whole row that letture::Leggi gives. The statement text is the
// constant PrecaricaTabellaAzienda announces, so both speak of the same read whichever column is
// asked.
Variant ColonnaAzienda(const db::ConnectionPtr& cn, const QString& colonna) {
    return letture::Valore(letture::Leggi(cn, kSqlAzienda), colonna, Variant(QString()));
}

// Common end of the four SalvaRecord methods: opens the table and lets setup::SalvaRiga write the
// listed columns. Its answer and Cancel go back to the caller unchanged.
bool Salva(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<setup::Assegnazione>& valori,
           const Variant& clientID, qint32 hWnd, bool& Cancel) {
    // Comes before the write because ColonnaAzienda works on a row kept from an earlier read in
    // the transaction, and SalvaRecord03 changes that very row. Without it, a VAT code asked after
    // the save could still be the old one.
    letture::Dimentica(cn);
    db::Recordset rs;
    setup::ApriTabella(rs, cn, tabella, true);
    return setup::SalvaRiga(rs, valori, clientID, hWnd, Cancel, true);
}

// The decision table of the VAT account of a causal. Rows: the document kinds "",
// "0".."9", ":", ";"; each cell the account (V sales, A purchases, S receipts with
// separation, P suspended, DV/DA deferred sales/purchases) and the side.
struct Cella {
    // One of the codes "V", "A", "S", "P", "DV", "DA", which ColonnaConto turns into a column
    // name; the account itself is read from the database.
    const char* conto;
    // The text handed to the caller as the side: "Dare", "Avere" or "#".
    const char* lato;
};
// The position of a kind here is its row in every kRegistro table: "" is 0, "0" is 1, "7" is 8,
// ":" is 11 and ";" is 12. The order can change only together with all six tables. The first
// entry, a null QString, compares equal to any empty text.
const QString kTipiCausale[13] = {QString(),        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                  QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                  QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral(":"),
                                  QStringLiteral(";")};
// Short names that keep the tables below readable. Mind the quotes: A is the side "Avere", while
// "A" in quotes is the purchases account.
constexpr const char* D = "Dare";
constexpr const char* A = "Avere";
// Marks a kind with no side in that register. The account is still looked up, and "#" reaches the
// caller as it is.
constexpr const char* X = "#";
// Sales account on every row except kinds "7" and "8", which go to deferred sales. Kind "0" is
// Avere and kind "1" its reverse, Dare.
const Cella kRegistro1[13] = {{"V", X}, {"V", A}, {"V", D}, {"V", X}, {"V", X}, {"V", A}, {"V", X},
                              {"V", X}, {"DV", A}, {"DV", D}, {"V", D}, {"V", A}, {"V", D}};
// Purchases, with the sides turned round from the sales table: kind "0" is Dare, kind "1" Avere.
// Kinds "7" and "8" use the deferred purchases account, and only the empty kind has no side.
const Cella kRegistro2[13] = {{"A", X}, {"A", D}, {"A", A}, {"A", D}, {"A", A}, {"A", D}, {"A", D},
                              {"A", A}, {"DA", D}, {"DA", A}, {"A", A}, {"A", D}, {"A", A}};
// Receipts: the separation account, except for kinds "7" and "8", which share the deferred sales
// account with register 1.
const Cella kRegistro3[13] = {{"S", X}, {"S", A}, {"S", D}, {"S", A}, {"S", D}, {"S", X}, {"S", X},
                              {"S", X}, {"DV", A}, {"DV", D}, {"S", X}, {"S", X}, {"S", X}};
// Suspended VAT: only kinds "0" and "1" have a side, all the others answer "#".
const Cella kRegistro5[13] = {{"P", X}, {"P", A}, {"P", D}, {"P", X}, {"P", X}, {"P", X}, {"P", X},
                              {"P", X}, {"P", X}, {"P", X}, {"P", X}, {"P", X}, {"P", X}};
// Same as kRegistro1 but for kinds "7" and "8", which stay on the sales account instead of the
// deferred one; the sides are equal.
const Cella kRegistro6[13] = {{"V", X}, {"V", A}, {"V", D}, {"V", X}, {"V", X}, {"V", A}, {"V", X},
                              {"V", X}, {"V", A}, {"V", D}, {"V", D}, {"V", A}, {"V", D}};
// Same as kRegistro2 but for kinds "7" and "8", which stay on the purchases account.
const Cella kRegistro8[13] = {{"A", X}, {"A", D}, {"A", A}, {"A", D}, {"A", A}, {"A", D}, {"A", D},
                              {"A", A}, {"A", D}, {"A", A}, {"A", A}, {"A", D}, {"A", A}};

// Each name returned is in kColonneRiferimenti, so the lookup by name in
// GetRiferimentiSottoconti01 accepts it.
QString ColonnaConto(const char* conto) {
    const QString c = QString::fromLatin1(conto);
    if (c == QLatin1String("V")) return QStringLiteral("SottIVACVendite");
    if (c == QLatin1String("A")) return QStringLiteral("SottIVACAcquisti");
    if (c == QLatin1String("S")) return QStringLiteral("SottIVACScorporo");
    if (c == QLatin1String("P")) return QStringLiteral("SottIVACSospensione");
    if (c == QLatin1String("DV")) return QStringLiteral("SottEsigDiffVend");
    // Reached by "DA", the one code of the tables not tested above. A new code without its own
    // test would end up here as well.
    return QStringLiteral("SottEsigDiffAcq");
}

} // namespace

// The statement has no WHERE, since the table has no key to look a row up by: it is handled as a
// single row, as in the bundle reads.
bool clsTabRiferimenti::LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT [Riferimenti Contabili].* FROM [Riferimenti Contabili]"),
                                  {}, clientID, hWnd);
}

bool clsTabRiferimenti::LocalizzaRecordTabellaAzienda(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT [Tabella Azienda].* FROM [Tabella Azienda]"), {},
                                  clientID, hWnd);
}

// Writes only the 38 columns of kBlocco01. The other 50 of the table are not in the list, which is
// how the blocks can be saved one at a time.
bool clsTabRiferimenti::SalvaRecord01(const RiferimentiBlocco01& valori, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel) {
    return Salva(cn, kRiferimenti, setup::Assegnazioni(valori, kBlocco01), clientID, hWnd, Cancel);
}

bool clsTabRiferimenti::SalvaRecord02(const RiferimentiBlocco02& valori, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel) {
    return Salva(cn, kRiferimenti, setup::Assegnazioni(valori, kBlocco02), clientID, hWnd, Cancel);
}

// Unlike the other blocks this one goes to [Tabella Azienda]. The pairs are written out because
// the VAT columns have blanks in their names, which a member name cannot give.
// GetCodiceIvaEsclusoArt15 and GetCodiceIvaSpeseIncasso read two of the columns saved here.
bool clsTabRiferimenti::SalvaRecord03(const RiferimentiBlocco03& v, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel) {
    return Salva(cn, kTabellaAzienda,
                 {{QStringLiteral("SottocontoClienti"), v.SottocontoClienti},
                  {QStringLiteral("SottocontoFornitori"), v.SottocontoFornitori},
                  {QStringLiteral("SottocontoBanca"), v.SottocontoBanca},
                  {QStringLiteral("Codice Iva Standard"), v.Codice_Iva_Standard},
                  {QStringLiteral("Codice Iva Art 15"), v.Codice_Iva_Art_15},
                  {QStringLiteral("Codice Iva Spese Incasso"), v.Codice_Iva_Spese_Incasso}},
                 clientID, hWnd, Cancel);
}

bool clsTabRiferimenti::SalvaRecord04(const RiferimentiBlocco04& valori, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel) {
    return Salva(cn, kRiferimenti, setup::Assegnazioni(valori, kBlocco04), clientID, hWnd, Cancel);
}

// Reads one column chosen by the caller's text; GetSottocontoIvaCausale also comes through here
// for its account. The answer is an empty text when the table has no row.
Variant clsTabRiferimenti::GetRiferimentiSottoconti01(const Variant& Nome_campo_riferimento) {
    // The name becomes part of the statement, so only the table's own columns pass.
    const QString nome = vb::AsText(Nome_campo_riferimento);
    // Upper and lower case do not matter, but the statement gets the spelling of the list, never
    // the caller's text: "sottrid" reads [SottRID].
    for (const char* c : kColonneRiferimenti)
        if (nome.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return UnaColonna(cn, kRiferimenti, QString::fromLatin1(c));
    // An unknown name raises instead of answering "", which would look like an account not yet
    // set. An empty name matches nothing and ends here too.
    throw RuntimeError(err::InvalidProcedureCall,
                       QStringLiteral("Campo sconosciuto nei riferimenti contabili: \"%1\".").arg(nome));
}

// The same lookup over the whole list, not limited to the columns of block 02.
Variant clsTabRiferimenti::GetRiferimentiSottoconti02(const Variant& Nome_campo_riferimento) {
    return GetRiferimentiSottoconti01(Nome_campo_riferimento);
}

Variant clsTabRiferimenti::GetRiferimentiSottoconti03(const Variant& Nome_campo_riferimento) {
    return GetRiferimentiSottoconti01(Nome_campo_riferimento);
}

// Finds the table of the register, then the row of the causal's kind, and reads the account that
// cell names. Each return gives true, so the outcome shows only in the outputs: left as they were
// (Null or unknown register), emptied (register without a table, or unknown kind), or filled.
bool clsTabRiferimenti::GetSottocontoIvaCausale(const Variant& TipoRegistroIva, const Variant& TipoCausale,
                                                Variant& Sottoconto_Iva, Variant& DareAvere_Iva) {
    // The outputs are not touched here, so what the caller put in them before the call stays.
    if (TipoRegistroIva.isNull()) return true;
    const QString registro = vb::AsText(TipoRegistroIva);
    // Still null only on branches that return, so it can be indexed without a test further down.
    const Cella* tabella = nullptr;
    // The comparison is on the exact text: "1" is a register, "01" is not and falls to the last
    // branch.
    if (registro == QLatin1String("1")) tabella = kRegistro1;
    else if (registro == QLatin1String("2")) tabella = kRegistro2;
    else if (registro == QLatin1String("3")) tabella = kRegistro3;
    else if (registro == QLatin1String("5")) tabella = kRegistro5;
    else if (registro == QLatin1String("6")) tabella = kRegistro6;
    else if (registro == QLatin1String("8")) tabella = kRegistro8;
    else if (registro == QLatin1String("0") || registro == QLatin1String("4") || registro == QLatin1String("7") ||
             registro == QLatin1String("9")) {
        // These registers have no table: both outputs are emptied, wiping the caller's values, and
        // the database is not read.
        Sottoconto_Iva = QString();
        DareAvere_Iva = QString();
        return true;
    } else {
        return true; // not a register type: the caller's values stay
    }
    // Null is no document kind at all, not the empty one.
    int riga = -1;
    // Null leaves riga at -1 and empties the outputs, while an empty text finds row 0 and gives an
    // account with the side "#".
    if (!TipoCausale.isNull()) {
        const QString tipo = vb::AsText(TipoCausale);
        for (int i = 0; i < 13 && riga < 0; ++i)
            if (tipo == kTipiCausale[i]) riga = i;
    }
    // Also the way out for kinds outside the list, such as "10", which is compared whole and not
    // by its first character.
    if (riga < 0) {
        Sottoconto_Iva = QString();
        DareAvere_Iva = QString();
        return true;
    }
    // Register "2" with kind "7": riga is 8, the cell is {"DA", Dare}, so the account comes from
    // SottEsigDiffAcq and the side is "Dare".
    const Cella& c = tabella[riga];
    // With no row in [Riferimenti Contabili], or with the column empty, the account is blank but
    // the side is still set; a filled side is no proof of an account.
    Sottoconto_Iva = GetRiferimentiSottoconti01(ColonnaConto(c.conto));
    DareAvere_Iva = QString::fromLatin1(c.lato);
    return true;
}

// Selects its one column instead of the whole row. Without a row it empties the output and answers
// false.
bool clsTabRiferimenti::GetRiferimentiPrimaNota(QString& CausStornoIvaInded) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Riferimenti Contabili].[CausStornoIvaInded] FROM [Riferimenti Contabili]"), cn);
    const bool riga = !rs.Eof();
    CausStornoIvaInded = riga ? Testo(rs, QStringLiteral("CausStornoIvaInded")) : QString();
    return riga;
}

bool clsTabRiferimenti::GetRiferimentiCambioEsercizio(RiferimentiCambioEsercizio& out) {
    return LeggiFascio(cn, out, kRiferimentiCambioEsercizio);
}

// Both accounts come from the same row of one read; false, with both emptied, when there is none.
bool clsTabRiferimenti::GetRiferimentiVisualizzaMastrini(QString& SottocontoCassa1, QString& SottocontoCassa2) {
    db::Recordset rs;
    setup::ApriTabella(rs, cn, kRiferimenti, false);
    const bool riga = !rs.Eof();
    SottocontoCassa1 = riga ? Testo(rs, QStringLiteral("SottocontoCassa1")) : QString();
    SottocontoCassa2 = riga ? Testo(rs, QStringLiteral("SottocontoCassa2")) : QString();
    return riga;
}

// On false the company accounts and VAT codes may still be filled, because they come from the
// other table.
bool clsTabRiferimenti::GetRiferimentiElaborazioneFatture(RiferimentiElaborazioneFatture& out) {
    return LeggiFascio(cn, out, kRiferimentiElaborazioneFatture);
}

bool clsTabRiferimenti::GetRiferimentiElaborazioneScontrini(RiferimentiElaborazioneScontrini& out) {
    return LeggiFascio(cn, out, kRiferimentiElaborazioneScontrini);
}

// Through ColonnaAzienda, so inside a transaction it can be asked for each document without a new
// read. Also the fallback of GetCodiceIVAPrevalenteBolli.
Variant clsTabRiferimenti::GetCodiceIvaEsclusoArt15() {
    return ColonnaAzienda(cn, QStringLiteral("Codice Iva Art 15"));
}

Variant clsTabRiferimenti::GetCodiceIvaSpeseIncasso() {
    return ColonnaAzienda(cn, QStringLiteral("Codice Iva Spese Incasso"));
}

// Announces the read that the two VAT code getters above make; it returns nothing and has to be
// called before them to be of use.
void clsTabRiferimenti::PrecaricaTabellaAzienda() { letture::Precarica(cn, kSqlAzienda); }

bool clsTabRiferimenti::GetRiferimentiEstrattoConto(RiferimentiEstrattoConto& out) {
    return LeggiFascio(cn, out, kRiferimentiEstrattoConto);
}

bool clsTabRiferimenti::GetRiferimentiElaborazioneBonifici(RiferimentiElaborazioneBonifici& out) {
    return LeggiFascio(cn, out, kRiferimentiElaborazioneBonifici);
}

bool clsTabRiferimenti::GetRiferimentiAmmortamenti(RiferimentiAmmortamenti& out) {
    return LeggiFascio(cn, out, kRiferimentiAmmortamenti);
}

// Goes to UnaColonna directly: the name is a constant, so it needs no check against the list.
// Reads one column where GetRiferimentiAmmortamenti would take the whole bundle.
Variant clsTabRiferimenti::GetCausAmAcquisto() {
    return UnaColonna(cn, kRiferimenti, QStringLiteral("CausAmAcquisto"));
}

bool clsTabRiferimenti::GetRiferimentiImportFattureXML(RiferimentiImportFattureXML& out) {
    return LeggiFascio(cn, out, kRiferimentiImportFattureXML);
}

// Picks the VAT code of the exempt, zero-rate row with the largest amount. If no such row is above
// zero it takes the most negative one, and with no candidate the company's Art 15 code. It needs
// two passes, because whether a positive amount exists must be known before rows are compared.
// Rows are weighed one by one: two with the same code are not added up.
QString clsTabRiferimenti::GetCodiceIVAPrevalenteBolli(const std::vector<std::vector<Variant>>& TabellaIVA,
                                                       clsCodiciIva& objCodiciIVA) {
    // TabellaIVA is indexed column first, then row. Columns 1 (code) and 7 (amount) are read for
    // rows 1 to 5, so it needs at least 8 columns, with 6 entries in each of those two; a smaller
    // table raises instead of being read past its end.
    auto cella = [&](int colonna, int riga) -> const Variant& {
        if (colonna >= int(TabellaIVA.size()) || riga >= int(TabellaIVA[colonna].size()))
            throw RuntimeError(9, QStringLiteral("Tabella IVA del documento incompleta (colonna %1, riga %2).")
                                      .arg(colonna)
                                      .arg(riga));
        return TabellaIVA[colonna][riga];
    };
    // A row takes part when its code is an exempt code of rate exactly 0.
    struct Riga {
        // False until a row passes all the tests, so the rows left by a continue below stay out of
        // the second pass.
        bool partecipa = false;
        Currency importo;
        QString codice;
    };
    // Six places so that the index is the row number of TabellaIVA, 1 to 5.
    Riga righe[6];
    bool positivo = false;
    for (int r = 1; r <= 5; ++r) {
        const Variant& codice = cella(1, r);
        // Read before the code is tested, so an amount column that is too short raises even when
        // the row has no code.
        const Currency importo = modComuniRavo::ConvertiInCurrency(cella(7, r));
        // A code worth 0 as a number marks a row without VAT.
        if (modComuniRavo::ConvertiInDouble(codice) == 0) continue;
        Variant formattato(modComuniRavo::FormattaCodice3Bis(codice));
        const QString puro = objCodiciIVA.GetCodiceIVAPuro(formattato);
        // The exemption is tested on the bare code, before the rate is asked for.
        if (!objCodiciIVA.IsCodiceIVAEsente(puro)) continue;
        Variant vPuro(puro);
        if (modComuniRavo::ConvertiInDouble(objCodiciIVA.GetAliquotaIva(vPuro)) != 0) continue;
        righe[r] = {true, importo, puro};
        // Currency() is zero. One positive row is enough, and later negative rows do not switch it
        // back.
        positivo = positivo || importo > Currency();
    }
    QString candidato;
    bool trovato = false;
    // Has a meaning only once trovato is true; until then the first row of the right sign is taken
    // without comparing.
    Currency migliore;
    for (int r = 1; r <= 5; ++r) {
        const Riga& x = righe[r];
        // A row with a zero amount is never chosen: if all the amounts are zero, the fallback code
        // is used.
        if (!x.partecipa || x.importo.isZero()) continue;
        // With 30 and -80 the row of 30 wins, as negatives are ignored once a positive exists;
        // with -10 and -40 the row of -40 does. The comparison is strict, so among equal amounts
        // the first row stays: 10, 25, 25 gives the second.
        const bool scelta = positivo ? (x.importo > Currency() && (!trovato || x.importo > migliore))
                                     : (x.importo < Currency() && (!trovato || x.importo < migliore));
        if (scelta) {
            migliore = x.importo;
            candidato = x.codice;
            trovato = true;
        }
    }
    // The rows keep the bare code, so it is formatted again on the way out.
    if (!candidato.isEmpty()) return modComuniRavo::FormattaCodice3Bis(Variant(candidato));
    // The company's code is returned as stored, without the formatting applied above; it is empty
    // when the company table has no row.
    return vb::AsText(GetCodiceIvaEsclusoArt15());
}

} // namespace ravo
