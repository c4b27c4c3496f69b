// FileDatiFatture: the writer of the invoice-data communication file (DatiFattura
// 2.0, "DAT20") of one year and period: issued invoices (DTE), received invoices
// (DTR) or the cancellation of a file already sent (ANN), with its anomaly log.
//
// What the schema would refuse (postcodes, tax codes, VAT numbers, lengths,
// characters) and what no tax file may carry (a control character, a character
// Windows-1252 lacks) is looked for first and logged in Italian, naming the
// subject, the document and the field: such a period gives no file; so does a
// period without documents, which the schema would refuse. A name or address longer
// than its element is cut, with a warning line giving the text left out. A foreign
// postcode the schema does not take (not five digits) is left out, as the schema
// allows. Each file is then checked against the official schema before it is kept,
// the last guard: a file the schema refuses is not written (an older one of that
// name stays), its errors go to the log with the subject whose block holds them,
// and the send progressive is not advanced. A period of more than 1,000
// counterparts, or of more than 1,000 documents of one counterpart (the schema's
// limits), is written as several files, each with a send progressive of its own.
// The progressives are reserved once the documents and their rows are read and
// before anything is written, with an update that holds only while the stored value
// is still the one the window showed, so two workstations never send two files under
// one number; a file not written gives its numbers back.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>

namespace ravo {

struct RichiestaFileDatiFatture {
    QString nomeFile;              // the (first) file
    QString anno;                  // as stored in [Anno]
    qint16 periodo = 0;            // the period's position
    QString progressivoInvio;      // the number of this file: the shown progressive + 1
    qint16 indiceTipoDati = 0;     // 0 DTE, 1 DTR, 2 ANN
    QString idFileRettAnn;         // a file to correct or cancel, "" for none
    QString posizioneFileRettAnn;  // the invoice's position in it, "" for all
    QString nomeFileLog;
    QString codiceFiscaleDich;     // "" for none
    QString codiceCaricaDich;      // "1" ... "15", "" for none
    bool documentiRiepilogativi = false;
    // The start of the name of a further file of the same period ("IT<tax code>_DF_"),
    // followed by its progressive and ".xml" in the folder of the first.
    QString prefissoNome;
};

class FileDatiFatture {
public:
    db::ConnectionPtr cn;
    modRavoServer::BarraStato* barra = nullptr;   // the window's status line, or none
    Variant clientID;                             // the workstation, for the duplicate check

    // Writes the file(s) and the log. numeroLog grows by one for every anomaly line
    // and every schema error logged. True once every file is saved and the
    // progressive stored; False with `errore` set when nothing was kept (the
    // progressive taken meanwhile, data the file cannot carry, a file refused by the
    // schema, a file that could not be written). `scritti` receives the paths written.
    bool MakeFileDatiFatture(const RichiestaFileDatiFatture& r, qint32& numeroLog, QStringList& scritti,
                             QString& errore);

    // "1234.50": a point, the given decimals, no grouping, halves away from zero;
    // "0" (or zero with the decimals) for a value that is not a number.
    static QString FormatNumeri(const Variant& Numero, qint16 numeroDecimali);
    // "yyyy-mm-dd", "" for a value that is not a date.
    static QString FormatDataDatiFatture(const Variant& avar_Data);
    // Five digits at least; "00001" for a value that is not a number.
    static QString FormatProgressivoInvio(const Variant& valore);
    // The nature as the file carries it ("N1" ... "N7"; a sub-code as its parent),
    // "" for a taxable code or a code without a row.
    QString GetCodiceNaturaIva(const QString& codiceIva);
    // Checks the document against the schema; on errors appends their records to
    // the log, adds their number to numeroErroriRiscontrati and gives False.
    bool ValidaTramiteXSD(QStringList& log, qint32& numeroErroriRiscontrati, const QByteArray& documento);

    // The key of the last send progressive.
    static const QString kChiaveProgressivo;
    // The stored last progressive (0 when none or not a number).
    qint32 ProgressivoMemorizzato();
    // Counterparts in one file at most.
    static constexpr int kMassimoControparti = 1000;
};

} // namespace ravo
