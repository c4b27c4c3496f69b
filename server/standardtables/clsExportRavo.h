// clsExportRavo: the archive transfer file. Each record kind has an export member,
// which writes the company's rows into a new text file (Windows-1252, one record a
// line ended by CR LF, fields joined by one separator character and encoded to the
// kind's widths), and an import member, which reads such a file and saves each
// record through the master-data object of its kind.
//
// The file has no escape: a value holding the separator, CR, LF or a character
// Windows-1252 cannot carry stops the export with a message naming the kind, the key
// and the field, and leaves no file. An import saves each record in a transaction of
// its own; a line it cannot take (empty, too few fields, an empty code) is not saved
// and goes to the batch-error report "Temp/ErroriImport" + kind + ".txt". A record
// the database refuses (a value too long for its column, a text where a number goes)
// ends the import with ErroreImport, whose Italian text names the line, the file and
// the field; the records before it stay imported.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/RuntimeError.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>

namespace ravo {

// An import stopped at a record that could not be stored; Description() is the
// message for the user. The error number is the database's.
class ErroreImport : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

class clsAgenti;
class clsAnagraficaListini;
class clsBanche;
class clsCausaliContabili;
class clsClientiFornitori;
class clsCodiciIva;
class clsNazioni;
class clsPagamenti;
class clsPianoConti;
class clsPrimaNota;
class clsSpedizioni;
class clsTabRiferimenti;
class clsValute;
class clsZone;

class clsExportRavo {
public:
    db::ConnectionPtr cn;

    Variant ExportPianoConti(modRavoServer::BarraStato& formAttiva, const QString& nomeFile, qint16 Separatore);
    Variant ImportPianoConti(modRavoServer::BarraStato& formAttiva, clsPianoConti& objPianoConti, const QString& nomeFile,
                             qint16 Separatore, const Variant& clientID, qint32 hWnd);

    Variant ExportCodiciIVA(modRavoServer::BarraStato& formAttiva, const QString& nomeFile, qint16 Separatore);
    Variant ImportCodiciIVA(modRavoServer::BarraStato& formAttiva, clsCodiciIva& objCodiciIVA, const QString& nomeFile,
                            qint16 Separatore, const Variant& clientID, qint32 hWnd);
    Variant ExportValute(modRavoServer::BarraStato& formAttiva, const QString& nomeFile, qint16 Separatore);
    Variant ImportValute(modRavoServer::BarraStato& formAttiva, clsValute& objValute, const QString& nomeFile,
                         qint16 Separatore, const Variant& clientID, qint32 hWnd);

    // The causal's VAT sub-account (field 17) comes from objTabRiferimenti, asked once
    // per register and causal type for the length of one export.
    Variant ExportCausaliContabili(modRavoServer::BarraStato& formAttiva, clsTabRiferimenti& objTabRiferimenti,
                                   const QString& nomeFile, qint16 Separatore);
    // The causal's columns and its proposed sub-accounts are saved together, in one
    // transaction per line.
    Variant ImportCausaliContabili(modRavoServer::BarraStato& formAttiva, clsCausaliContabili& objCausaliContabili,
                                   const QString& nomeFile, qint16 Separatore, const Variant& clientID, qint32 hWnd);

    // PRI: every journal line, one record each, in registration order. The causal's
    // type and operativity come from objCausaliContabili, asked once per causal for
    // the length of one export. PrefissoCli / PrefissoFor (either may be empty)
    // replace the leading digits of the customer and supplier codes.
    Variant ExportPrimaNota(modRavoServer::BarraStato& formAttiva, clsCausaliContabili& objCausaliContabili,
                            const QString& nomeFile, qint16 Separatore, const QString& PrefissoCli,
                            const QString& PrefissoFor);
    // The consecutive lines of one file number form one registration, stored whole in
    // one transaction under the counters' row lock: its own number when free, else
    // the next one. The journal's warnings are shown once each at the end; a line
    // without a registration number goes to the batch-error report. On the server
    // kind the journal is analysed whenever the lines the import has stored reach
    // kRigheAnalisiPrimaNota, then twice that, four times and so on, so that its
    // look-ups are not planned for the journal as it was at the start (empty, for a
    // new company) while the import fills it.
    static constexpr qint64 kRigheAnalisiPrimaNota = 1000;
    // Whether the import analyses the journal after a registration that took its
    // stored lines from prima to dopo.
    static bool AnalisiPrimaNota(qint64 prima, qint64 dopo);
    Variant ImportPrimaNota(modRavoServer::BarraStato& formAttiva, clsPrimaNota& objPrimaNota, const QString& nomeFile,
                            qint16 Separatore, const QString& PrefissoCli, const QString& PrefissoFor,
                            const Variant& clientID, qint32 hWnd);

    // CLI ("C") or FOR ("F"): every customer or supplier, one record each. The ISO
    // code of the country and the ABI and CAB of the bank are asked once per code.
    Variant ExportCliFor(modRavoServer::BarraStato& formAttiva, clsNazioni& objNazioni, clsBanche& objBancheClienti,
                         const Variant& FlagCliFor, const QString& PrefissoCli, const QString& PrefissoFor,
                         const QString& nomeFile, qint16 Separatore);
    // The five blocks of a record saved together (SalvaRecordCompleto: one read and
    // one write of the row) in one transaction; a code that reads empty or 0 is
    // not saved (batch-error report). ConPrimaNota: the same run imports the journal
    // too, whose lines move the period balances, so the record's three period
    // balances are not stored (the progressive ones are). Returns False.
    bool ImportCliFor(modRavoServer::BarraStato& formAttiva, clsClientiFornitori& objClientiFornitori,
                      clsCodiciIva& objCodiciIVA, clsZone& objZone, clsPagamenti& objPagamenti, clsBanche& objBanche,
                      clsAnagraficaListini& objAnagraficaListini, clsAgenti& objAgenti, clsSpedizioni& objSpedizioni,
                      const Variant& FlagCliFor, const QString& nomeFile, qint16 Separatore, const QString& PrefissoCli,
                      const QString& PrefissoFor, const Variant& clientID, qint32 hWnd, bool ConPrimaNota = false);

    // The query of the journal export: the columns the record carries, in registration order.
    static QString SqlEsportaPrimaNota();
    // The query of the customers' or suppliers' export: the columns their record carries.
    static QString SqlEsportaCliFor(bool fornitori);

    // The code prefix: the prefix replaces as many leading characters of the code as
    // it has ("000123" with "9" gives "900123"); an empty prefix leaves it.
    static QString ApplicaPrefisso(const QString& codice, const QString& prefisso);

    // A separator code the file can use: 1 to 255, and not a character the field
    // encodings write themselves (a digit, ".", "-", blank, CR, LF).
    static bool SeparatoreValido(int codice);
    // The path of a kind's batch-error report in the program's Temp folder.
    static QString FileErroriImport(const QString& tipo);
};

} // namespace ravo
