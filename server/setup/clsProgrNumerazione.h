// clsProgrNumerazione: numbering series of documents and protocols
// ([Progressivi Numerazione Ravo], one row per series of five key parts). The next
// number is only proposed (last number + 1, or 1); the journal save stores it.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ravo {

namespace db {
struct ResultSet;
}

// One series as the numbering screens list and save it.
struct SerieNumerazione {
    Variant TipoRegistro, IndOrdiniImpegni, NumeroRegistro, Deposito, SerieDocumento;
    Variant NumeroUltimoDoc, DataUltimoDoc, NumeroUltimoDocBollato;
};

class clsProgrNumerazione {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& TipoRegistro, const Variant& IndOrdiniImpegni,
                         const Variant& NumeroRegistro, const Variant& Deposito, const Variant& SerieDocumento,
                         const Variant& clientID, qint32 hWnd);
    // Every series, in the order the database returns them; false when there is none.
    bool LocalizzaTuttiRecord(db::Recordset& T);
    bool SalvaRecord(const Variant& TipoRegistro, const Variant& IndOrdiniImpegni, const Variant& NumeroRegistro,
                     const Variant& Deposito, const Variant& SerieDocumento, const Variant& NumeroUltimoDoc,
                     const Variant& DataUltimoDoc, const Variant& NumeroUltimoDocBollato, const Variant& clientID,
                     qint32 hWnd, bool& Cancel);
    bool CancellaRecord(const Variant& TipoRegistro, const Variant& IndOrdiniImpegni, const Variant& NumeroRegistro,
                        const Variant& Deposito, const Variant& SerieDocumento);
    // The proposed next protocol of a purchase register / document of a series;
    // dataUltimo (when given) receives GetDataUltimoDocumento's answer for the
    // register, from the same read.
    Variant GetNumeroNuovoProtocollo(const Variant& NumeroRegistro, QString* dataUltimo = nullptr);
    // Announces the register's row the next GetNumeroNuovoProtocollo of this transaction
    // reads: on the server kind it goes with the next statement that waits for an
    // answer. Called under the lock the protocol is taken under, so the row read is the
    // one the save stands on. Nothing on the file kind nor outside a transaction.
    void PrecaricaNuovoProtocollo(const Variant& NumeroRegistro);
    // Server kind inside a transaction, in place of that read: a caller that stored the
    // register's last protocol itself (ultimo, dataUltimo) and foresees the next one sends
    // the check that the row still holds them with its writes; the server refuses the
    // transaction (rifiutata raises) when another save moved it. False elsewhere: the
    // caller reads the row.
    // ultimo 0 without a date stands for a register that holds no protocol yet (no row,
    // or one at 0 without a date), as the read finds it.
    bool AccodaVerificaProtocollo(const Variant& NumeroRegistro, qint32 ultimo, const QDate& dataUltimo,
                                  std::function<void()> rifiutata);
    // Server kind inside a transaction (a run's reads before its registrations): the
    // register's last protocol and its date read with the next statement that waits for
    // an answer, as GetNumeroNuovoProtocollo reads them; letto gets them (0 without a date
    // for a register that holds none), what AccodaVerificaProtocollo checks. letto is not
    // called for a row the check could not tell (a number without a date): the first
    // registration then reads it.
    void AccodaUltimoProtocollo(const Variant& NumeroRegistro, std::function<void(qint32 ultimo, const QDate& data)> letto);
    Variant GetNumeroNuovoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                    const Variant& SerieDocumento);
    // The same, read with the next statement that waits for an answer (server kind) or
    // at once (file kind); letto gets the number.
    void AccodaNumeroNuovoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                    const Variant& SerieDocumento, std::function<void(const Variant&)> letto);
    // The series' last number as NumeroNuovoDocumentoPrevisto checks it (no row or Null
    // counting 0), read with the next statement that waits for an answer: what a caller
    // foresees its next number from. letto is not called for a value that proposes no
    // number: the caller then reads the number.
    void AccodaUltimoNumeroDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                     const Variant& SerieDocumento, std::function<void(qint32 ultimo)> letto);
    // The number after `ultimo`, the series' last as the caller knows it from its own
    // last document, without a read: on the server kind inside a transaction the server
    // checks with the writes, under the lock the number is taken under, that the series
    // still stands at it (no row counting 0), and refuses the transaction otherwise
    // (DuplicateKey with letture::kPrevisioneRifiutata, `rifiutata` run first). False,
    // nothing sent, elsewhere: the caller reads the number.
    bool NumeroNuovoDocumentoPrevisto(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                      const Variant& SerieDocumento, qint32 ultimo, Variant& numero,
                                      std::function<void()> rifiutata = {});
    // "dd/mm/yyyy" of the last document of the series, or "".
    QString GetDataUltimoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                   const Variant& SerieDocumento);
    Variant AzzeraProgressiviNumerazione();
    Variant AzzeraNumerazioneDocumentiStampati();
    // Stores the highest number printed on the final register (adding the series when
    // missing); never asks.
    bool SalvaNumeroUltimoDocBollato(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                     const Variant& SerieDocumento, const Variant& NumeroUltimoDocBollato,
                                     const Variant& clientID, qint32 hWnd);

    // The numbering screens' save of their whole list: every series is deleted and the
    // list written again, in one transaction. A refused or failed save leaves the
    // stored series as they were (Cancel true and false on a refusal).
    bool SalvaTuttiRecord(const std::vector<SerieNumerazione>& serie, const Variant& clientID, qint32 hWnd,
                          bool& Cancel);

private:
    struct ProtocolloAnnunciato {
        quint64 transazione = 0;
        QString registro;
        std::shared_ptr<const db::ResultSet> righe;   // set when the answer came
    };
    std::shared_ptr<ProtocolloAnnunciato> m_protocollo;
};

} // namespace ravo
