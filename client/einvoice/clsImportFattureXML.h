// clsImportFattureXML: the import engine of received FatturaPA documents (ordinary,
// simplified, ordinary with reverse-charge summaries): kind tests, date readers,
// Base64 routines for signed files, attachments, the header parse of the browser,
// and the code maps that turn FatturaPA values into the system's codes.
#pragma once
#include "db/Connection.h"
#include "einvoice/DocumentoFE.h"
#include "runtime/Variant.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace ravo {

// (DocumentoFE: the loaded file.)

// The standard VAT codes of the import: every setting whose name begins with
// "Import documento FE - ", read in one query per document.
class CodiciStandardFE {
public:
    static CodiciStandardFE Leggi(const db::ConnectionPtr& cn);
    // The trimmed value of "Import documento FE - " + chiave ("" when missing or Null).
    QString Valore(const QString& chiave) const;
    void Imposta(const QString& chiave, const QString& valore);   // for callers that build them by hand

private:
    QHash<QString, QString> m_valori;   // keyed by the upper-case suffix
};

// The sixteen header values the browser shows, in the order of the parse members.
struct TestataFE {
    QString idPaeseCedente, IDCodiceCedente, CodiceFiscaleCedente, denominazioneCedente, cognomeCedente, nomeCedente;
    QString IdPaeseCessionario, IdCodiceCessionario, CodiceFiscaleCessionario, DenominazioneCessionario,
        CognomeCessionario, NomeCessionario;
    QString tipoDocumento, dataDocumento, numeroDocumento;
    double importoTotaleDocumento = 0;
};

class clsImportFattureXML {
public:
    db::ConnectionPtr cn;

    // ---- Kind tests and date readers (each loads the file anew) ----
    // A file that does not load: beep and "Impossibile caricare il file XML".
    bool IsFatturaOrdinaria(const QString& nomeFile);
    bool IsFatturaSemplificata(const QString& nomeFile);
    // Some VAT summary has a Natura beginning with "N6".
    bool IsFatturaReverseCharge(const QString& nomeFile);
    // The document date as written ("yyyy-mm-dd"), "" when missing.
    QString GetDataFatturaOrdinaria(const QString& nomeFile);
    QString GetDataFatturaSemplificata(const QString& nomeFile);

    // ---- Bytes and Base64 ----
    QByteArray FileIntoString(const QString& lp);
    // Every character in the Base64 alphabet, "=", CR or LF ("" is True).
    bool IsBase64String(const QString& stringa);
    // Lenient Base64: anything outside the alphabet is skipped, a short last group dropped.
    QByteArray DecodeFile(const QByteArray& LpStr);
    // 1-based position of the first (sPosition 0) or last (otherwise) occurrence; -1 when none.
    qint32 GetCharPos(const QString& LpStr, QChar lFindChar, qint16 sPosition);
    // The file holds exactly the bytes, replaced atomically.
    void SaveFile(const QString& lpFile, const QByteArray& lpData);

    // ---- Header parse of the browser ----
    bool ParseFatturaElettronicaPAPR(const QString& nomeFile, TestataFE& t);
    bool ParseFatturaElettronicaPRS(const QString& nomeFile, TestataFE& t);

    // ---- Attachments ----
    // Writes every attachment of the ordinary invoice into its folder under
    // pathFilesTmp; indiceAllegati counts them, tabellaAllegati[1..n] their paths
    // (entry 0 stays empty). File names never leave that folder.
    bool ShowAttachmentsFatturaPAPR(const QString& nomeFile, const QString& pathFilesTmp, qint32& indiceAllegati,
                                    QStringList& tabellaAllegati);
    // pathFilesTmp + "/" + the invoice's file name with "." and " " turned into "_".
    QString GetPathAttachmentTmp(const QString& pathFilesTmp, const QString& nomeFile);
    void SalvaAllegato(const QString& nomeFile, const QByteArray& Attachment);

private:
    friend class ImportFattureXMLAccesso;   // the tests' door to the private members

    QString GetTestoNodo(DocumentoFE::Nodo nodo, const QString& predefinito);

    // ---- Code maps and conversions ----
    QString GetCodiceIvaDaParametri(const CodiciStandardFE& parametri, double aliquota, QString& natura);
    QString GetCodiceIvaRiepilogo(const CodiciStandardFE& parametri, double aliquota, QString& natura);
    QString GetCodiceIvaReverseCharge(const CodiciStandardFE& parametri, const QString& natura);
    QString ConvertiModalitaPagamento(const QString& ModalitaPagamento);
    bool IsNotaCredito(const QString& TipoDocumento);
    double ConvertiNumeroXML(const QString& testo);
    QString ConvertiDataXML(const QString& testo);
    void DividiNumeroDocumento(QString Numero, QString& numero, QString& serie);

    bool ParseTestata(const QString& nomeFile, const QString& radice, bool semplificata, TestataFE& t);
};

} // namespace ravo
