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
// and goes to the batch-error report "Temp/ErroriImport" + kind + ".txt".
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>

namespace ravo {

class clsCausaliContabili;
class clsCodiciIva;
class clsTabRiferimenti;
class clsPianoConti;
class clsValute;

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

    // A separator code the file can use: 1 to 255, and not a character the field
    // encodings write themselves (a digit, ".", "-", blank, CR, LF).
    static bool SeparatoreValido(int codice);
    // The path of a kind's batch-error report in the program's Temp folder.
    static QString FileErroriImport(const QString& tipo);
};

} // namespace ravo
