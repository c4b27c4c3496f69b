// clsEstrattoContoContabile: the statement of account of one customer or
// supplier. For each document of a period: a header row, the document row, its
// due dates (unpaid ones raise the balances), the payments of each due date and
// the document's balance, with a running balance over the whole statement. The
// rows go into the work table [Elaborazione Estratto Conto Ravo], a temporary
// table of the connection, under the caller's ClientName; the window's grid and
// the print read them back in ID order.
//
// The work rows are written in one transaction of the connection (a savepoint
// inside the caller's); a database error rolls them back and reaches the caller.
#pragma once
#include "core/FormEstrattoConto.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsValute;
class clsPrimaNota;
class clsCausaliContabili;

class clsEstrattoContoContabile {
public:
    db::ConnectionPtr cn;

    static const QString TabellaElaborazione;   // "Elaborazione Estratto Conto Ravo"

    // The document a payment row belongs to (the rows take its kind, code and name).
    struct Documento {
        QString tipo, codice, ragioneSociale;
    };

    // Writes the payment rows of one due date, lowering both balances by each
    // payment; numeroRiga advances by one per row.
    void AggiungiPagamenti(modRavoServer::FormEstrattoConto* objFormAttiva, const QString& clientName,
                           qint32& numeroRiga, qint32 Numero_progressivo, Currency& SaldoPartita,
                           Currency& SaldoProgressivo, const Documento& TP);
    // Total paid on one due date (0 without payments).
    Currency GetPagatoNumeroProgressivoEffetto(qint32 Numero_progressivo);
    // What is paid on one document: its due dates' payments less its unpaid
    // amounts; due dates cancelled by a unification stay out.
    Currency GetPagatoPartita(const Variant& avarTipoCliFor, const Variant& avarCodiceCliFor,
                              const Variant& avar_NumeroDoc, const Variant& avar_SerieDoc, const Variant& avar_DataDoc);
    // "Nota di credito" or "Fattura emessa" for a warehouse causal; an unknown one
    // warns and gives "".
    QString StringaDocumento(const QString& codice_causale);

    // Builds the statement (see above). CausAnticipiDDT, CausAnticipoForn and
    // avar_DataRiferimento are accepted and not used. Bounds that are no date run
    // from 01/01/1980 to 31/12/2050. No document: "Nessun dato da elaborare.",
    // False. True when TE (the caller's rows, by ID) has a row.
    bool MakeEstrattoConto(modRavoServer::FormEstrattoConto* objFormAttiva, const QString& clientName,
                           clsValute& objValute, clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
                           const Variant& CausAnticipiDDT, const Variant& CausAnticipoForn,
                           const Variant& avarTipoCliFor, const Variant& avarCodiceCliFor, const Variant& avar_DaData,
                           const Variant& avar_AData, const Variant& avar_DataRiferimento, db::Recordset& TE);

    // The work table of this connection, made when missing.
    static void CreaTabellaElaborazione(const db::ConnectionPtr& cn);
    // The amount as the statement writes it: the account currency's decimals,
    // thousands grouped.
    static QString TestoImporto(const Currency& importo);
    // The description of a document, of an effect type and of a payment.
    static QString DescrizioneDocumento(const QString& tipo, const Currency& importoDocumento);
    static QString DescrizioneEffetto(const QString& tipoEffetto);
    static QString DescrizionePagamento(const QString& tipo, const Currency& importoPagato);
};

} // namespace ravo
