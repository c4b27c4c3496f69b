// clsStampaMastrini: the ledger print. A card is the statement of one sub-account,
// or of one customer or supplier inside it, over a period of competence dates, as
// 131-column text: heading line, balance brought forward, one line per journal
// line with its running balance, period and progressive totals. The runs choose
// the cards (a list, everything moved, customers or suppliers with filters, a
// range of sub-accounts) and join them in one file, each card on its own pages or
// all of them under one common heading.
//
// Every run works in a folder of its own under Temp, so two prints never write
// over each other's work files; only the caller's nomeFile remains.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <vector>

namespace ravo {

class clsParametriAzienda;
class clsProgAzienda;
class clsSaldiContabili;

// A chosen card of the print dialog's list: sub-account, "C"/"F"/"" and the code.
struct RigaElencoMastrini {
    QString sottoconto, indicatore, codice;
};

class clsStampaMastrini {
public:
    db::ConnectionPtr cn;

    // The cards listed, in their order; a card without lines in the period is printed all the same.
    void StampaListaMastrini(modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili,
                             clsProgAzienda& objProgAzienda, const QString& RagioneSocialeAzienda,
                             const QString& AzRagSoc, const QString& AzParIva, const QString& nomeFile,
                             const Variant& avar_DaData, const Variant& avar_AData,
                             const Variant& avar_StampaDescrizionePN, const Variant& avar_StampaSaldo,
                             const Variant& avar_NoSaltoPagina, const Variant& avar_StampaPerArchivio,
                             const std::vector<RigaElencoMastrini>& grdElenco, const Variant& avar_RighePagina);
    // Customers by code, suppliers by code, then every sub-account moved in the period.
    void StampaTutti(modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili,
                     clsProgAzienda& objProgAzienda, const QString& RagioneSocialeAzienda, const QString& AzRagSoc,
                     const QString& AzParIva, const QString& nomeFile, const Variant& avar_DaData,
                     const Variant& avar_AData, const Variant& avar_StampaDescrizionePN,
                     const Variant& avar_StampaSaldo, const Variant& avar_NoSaltoPagina,
                     const Variant& avar_StampaPerArchivio, const Variant& avar_RighePagina);
    // The customers ("C") or suppliers ("F") moved in the period, by name or by code,
    // within the range (empty limits: no limit) and the optional filters.
    void StampaMastriniCliFor(modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili,
                              clsProgAzienda& objProgAzienda, clsParametriAzienda& objParametriAzienda,
                              const QString& RagioneSocialeAzienda, const QString& AzRagSoc, const QString& AzParIva,
                              const QString& nomeFile, const Variant& avar_DaData, const Variant& avar_AData,
                              const Variant& avar_TipoStampa, const Variant& avar_DaConto, const Variant& avar_AConto,
                              const Variant& avar_StampaDescrizionePN, const Variant& avar_StampaSaldo,
                              const Variant& avar_NoSaltoPagina, const Variant& avar_StampaPerArchivio,
                              const Variant& avar_RighePagina, const Variant& avar_SortRagioneSociale,
                              const Variant& avar_SottocontoApparten, const Variant& avar_Agente,
                              const Variant& avar_Zona);
    // For every row of the statement (its values bound in order) that carries a
    // customer/supplier indicator on a sub-account outside the customer and
    // supplier groups, asks whether to correct it; a Yes clears indicator and code
    // of the sub-account's lines, taking back their effect on the customer and
    // supplier balances first, in one transaction.
    void VerificaIndicatoreCliFor(const QString& sqlstm, const std::vector<Variant>& parametri,
                                  clsParametriAzienda& objParametriAzienda);
    // The sub-accounts moved in the period within the range (empty limits: no limit).
    void StampaSottoconti(modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili,
                          clsProgAzienda& objProgAzienda, const QString& RagioneSocialeAzienda,
                          const QString& AzRagSoc, const QString& AzParIva, const QString& nomeFile,
                          const Variant& avar_DaData, const Variant& avar_AData, const Variant& avar_DaConto,
                          const Variant& avar_AConto, const Variant& avar_StampaDescrizionePN,
                          const Variant& avar_StampaSaldo, const Variant& avar_NoSaltoPagina,
                          const Variant& avar_StampaPerArchivio, const Variant& avar_RighePagina);

    // Writes one card into fileScheda (replaced): on its own pages, or, with
    // avar_NoSaltoPagina, as plain lines for the run to paginate.
    void Stampa_Completa_Mastrino(modRavoServer::BarraStato& frm_FormAttiva, const db::ConnectionPtr& cn,
                                  clsSaldiContabili& objSaldiContabili, clsProgAzienda& objProgAzienda,
                                  const QString& RagioneSocialeAzienda, const QString& AzRagSoc,
                                  const QString& AzParIva, const QDateTime& daData, const QDateTime& aData,
                                  const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                  const Variant& avar_CodCliFor, const Variant& avar_StampaDescrizionePN,
                                  const Variant& avar_StampaSaldo, const Variant& avar_NoSaltoPagina,
                                  const Variant& avar_RighePagina, const QString& avar_StringaParametri,
                                  const Variant& avar_StampaPerArchivio, const QString& fileScheda);
    // The description of a sub-account; "" for an empty, short or unknown code. With
    // Cancel given, a short or unknown code is reported and sets it; the control, when
    // given, is highlighted.
    QString GetDescrizioneSottoconto(const Variant& sottoconto, bool* Cancel = nullptr,
                                     modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // The name of customer ("C") or supplier ("F") Codice_Cliente, trimmed; "" when none.
    Variant GetRagioneSocialeCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);

    // The lines of a card ("?" for the sub-account, [indicator, code,] the two dates).
    static QString SqlRigheScheda(bool cliFor);
    // Its select list (of [Prima Nota] P and [Causali Contabili] C) and its order.
    static QString ColonneRigheScheda();
    static QString OrdineRigheScheda();
};

} // namespace ravo
