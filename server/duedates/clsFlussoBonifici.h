// clsFlussoBonifici: the bank files of a supplier transfer list, written from the
// list's issue data set: the CBI fixed-length flow (Windows-1252, CR LF, 120-byte
// records) and the SEPA credit-transfer request (CBIPaymentRequest 00.04.01). A
// file is kept only when it is sound: otherwise nothing is left at the path, the
// result is False and Errore (CBI) or the error lines (SEPA) say why.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ravo {

class clsFlussoBonifici {
public:
    db::ConnectionPtr cn;

    // ---- CBI ----
    // The list's flow at `percorso`. Refused (False, Errore set, no file): a
    // presentation bank without SIA, ABI, CAB or ordering account; a row whose
    // amount is not negative; a character without a Windows-1252 byte.
    bool MakeFlussoBonifici(const Variant& Numero_Distinta, const QString& percorso, const QString& DataDistinta,
                            const QString& NomeSupporto);
    QString Errore;
    // The texts the last file (CBI or SEPA) cut to their fields: subject, field and
    // the part left out, for the window to show with the outcome.
    QStringList Avvisi;

    // A number in w digits with leading zeros (w zeros for anything else).
    static QString FormatN(const Variant& valore, int larghezza);
    // Upper case, left-aligned in w.
    static QString FormatAN(const Variant& valore, int larghezza);
    // "ddmmyy", "000000" for no date.
    static QString FormatDataCBI(const Variant& valore);
    // Whole cents of a stored amount, halves away from zero.
    static qint64 Centesimi(const Variant& importo);

    // ---- SEPA ----
    // The list's credit-transfer request (CBIPaymentRequest 00.04.01) at
    // `percorso`, stamped with `adesso`. The data tests (company A to H, each row R1
    // to R5) give the report's lines in `errori` ("1) ...", numbered); with any line
    // no file is kept and the result is False, as for a document the official schema
    // refuses.
    bool MakeFlussoBonificiSEPA(const Variant& Numero_Distinta, const QString& percorso, const QString& DataEsecuzione,
                                const QDateTime& adesso, QStringList& errori);
    // The error report: two rules around the title with the moment, then the lines.
    static QString ReportErroriSEPA(const QStringList& errori, const QDateTime& adesso);

    // A number with "." and that many decimals, no grouping ("0" or "0.00" for anything else).
    static QString FormatNumeriSEPA(const Variant& valore, int decimali);
    // "yyyy-mm-dd", "" for no date.
    static QString FormatDataSEPA(const Variant& valore);
    // The date, "T" and the time ("." as ":"), or "T00:00:00" without a time.
    static QString FormatDataOraSEPA(const Variant& data, const QString& ora);

private:
    // The position of a column of the data set (found by name once, read by position on every row).
    static int Colonna(db::Recordset& rs, const char* nome);
    // The rows of a list: an upper bound of its transfers, to size what holds them at once.
    long RigheDistinta(const Variant& lista) const;
};

} // namespace ravo
