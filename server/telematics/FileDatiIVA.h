// FileDatiIVA: the writer of the periodic VAT settlement communication file
// (IVP17) of one quarter, from the frontispiece and the module rows of the
// window's grid, with its anomaly report.
//
// A code the schema would refuse, or a control character or one outside basic
// Latin in any of them, is reported first, naming the field and its subject; then
// the document is checked against the official schema before it is kept, the last
// guard, each error with the part of the communication that holds it. Either way
// the file is not written and the progressive is not advanced. The progressive is reserved first (see
// ProgressivoInvio.h); a file not kept gives it back. The file is written whole
// or not at all.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ravo {

// The frontispiece as the window shows it.
struct FrontespizioDatiIVA {
    QString codiceFiscaleDichiarante;   // as typed; blank for none
    QString codiceCarica;               // "1" ... "15", "" for none
    QString codiceFiscaleSoggetto;
    QString anno;
    qint16 trimestre = 0;               // 0 first quarter ... 3 fourth
    int modalita = 0;                   // 0 monthly, 1 art. 7 DPR 542/1999, 2 art. 74 c.4 DPR 633/1972
    QString partitaIVA;
    QString codiceFiscaleSocieta;
    bool firmaDichiarazione = false;
    QString codFiscIntermediario;
    qint16 impegno = 0;                 // 0 none, 1 taxpayer, 2 intermediary
    QString dataImpegno;                // the date box's text ("__/__/____" when empty)
    bool firmaIntermediario = false;
    bool flagConferma = false;
};

// A module row: the 19 cells of the grid (month, quarter, subcontracting flag,
// exceptional-event code, fifteen amounts as displayed).
using RigaModuloIVA = QStringList;

class FileDatiIVA {
public:
    db::ConnectionPtr cn;

    // The key of the last progressive.
    static const QString kChiaveProgressivo;

    // "1234,50": a comma, the given decimals, no grouping, halves away from zero;
    // "0" (or zero with the decimals) for a value that is not a number.
    static QString FormatNumeri(const Variant& valore, qint16 decimali = 0);
    // "ddmmyyyy", "" for a value that is not a date.
    static QString FormatDataFornitura(const Variant& valore);
    // Five digits at least; "00001" for a value that is not a number.
    static QString FormatProgressivoFile(const Variant& valore);
    // The rows ascending by a column: numbers as numbers, the rest as texts after them.
    static void OrdinaRighe(std::vector<RigaModuloIVA>& righe, int colonna);

    // The document of the quarter (rows in the order given); `moduli` receives the
    // modules written, `parti` (when given) where the frontispiece and each module begin.
    static QByteArray Documento(const FrontespizioDatiIVA& f, const std::vector<RigaModuloIVA>& righe, int& moduli,
                                std::vector<std::pair<qsizetype, QString>>* parti = nullptr);
    // The report lines of what the schema or the character rule of the tax files
    // would refuse in the quarter's data, each naming the field and its subject.
    static QStringList Rifiuti(const FrontespizioDatiIVA& f, const std::vector<RigaModuloIVA>& righe);

    // Writes the file of number `progressivo` and the report (UTF-8, replaced).
    // anomalie grows by one per anomaly line and per schema error. True once the
    // file is saved and the progressive stored; False with `errore` set when no
    // file was kept. The saved file is opened.
    bool MakeFornitura(const QString& percorso, const FrontespizioDatiIVA& f, const std::vector<RigaModuloIVA>& righe,
                       qint32 progressivo, qint16& anomalie, const QString& percorsoReport, QString& errore);
};

} // namespace ravo
