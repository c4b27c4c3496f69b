// The transfer file's VAL records: the currencies.
#include "standardtables/clsExportRavo_Interno.h"
#include "registry/clsValute.h"

namespace ravo {

namespace mcs = modComuniRavo;
using namespace trasferimento;

namespace {

// Both directions below take this one constant, so export and import cannot drift apart on the
// record tag or on the titles.
const Tipo kVAL{"VAL", "RavoPlus - Funzione Import Valute", "Export Valuta: ", "Import valuta: "};

} // namespace

// Esporta gets two functions: the first turns a row into its eleven fields, the second gives the
// currency code that identifies the row. The order of the fields is a contract with ImportValute,
// which reads them by index: moving one here means moving it there.
Variant clsExportRavo::ExportValute(modRavoServer::BarraStato& formAttiva, const QString& nomeFile, qint16 Separatore) {
    Esporta(cn, formAttiva, nomeFile, Separatore, kVAL, QStringLiteral("SELECT * FROM [Valute]"),
            [](db::Recordset& rs) {
                auto t = [&rs](const char* c, const char* def) { return Valore(rs, c, Variant(QString::fromUtf8(def))); };
                // Rate and date are formatted once because each fills two places: the rate fields
                // 3 and 9, the date fields 4 and 10, counting from 0. The import reads 9 and 10.
                const QString cambio =
                    mcs::AllineaADestra(mcs::CambioExport(mcs::GetValoreCampo(rs.Fields(QStringLiteral("Cambio")), Variant(0))), 18);
                const QString data = mcs::AllineaASinistra(mcs::DataExport(rs.Fields(QStringLiteral("Data cambio")).Value()), 8);
                const Variant emu = mcs::GetValoreCampo(rs.Fields(QStringLiteral("Flag valuta EMU")), Variant(false));
                return QStringList{mcs::AllineaASinistra(NumeroCodice(t("Codice Valuta", "")), 3),
                                   mcs::AllineaASinistra(t("Descrizione valuta", ""), 30),
                                   mcs::AllineaASinistra(t("Simbolo valuta", ""), 5),
                                   cambio,
                                   data,
                                   QStringLiteral("0"),
                                   QStringLiteral("0"),
                                   t("Numero decimali valuta", "0"),
                                   vb::CBool(emu) ? QStringLiteral("1") : QStringLiteral("0"),
                                   cambio,
                                   data};
            },
            [](db::Recordset& rs) { return Valore(rs, "Codice Valuta", Variant(QString())); });
    return Variant();
}

Variant clsExportRavo::ImportValute(modRavoServer::BarraStato& formAttiva, clsValute& objValute, const QString& nomeFile,
                                     qint16 Separatore, const Variant& clientID, qint32 hWnd) {
    // The 11 matches the number of fields the export builds. The function answers with the reason
    // a record is refused, or with empty text once it is saved.
    Importa(cn, formAttiva, nomeFile, Separatore, kVAL, 11, [&](const QStringList& f, QString& chiave) {
        const double n =
            ValoreDelCampo("Codice Valuta", [&] { return mcs::ConvertiInCurrency(Variant(f[0].trimmed())).toDouble(); });
        // Returning here keeps a record without a usable code from reaching SalvaRecord.
        if (n == 0) return QStringLiteral("codice valuta vuoto o zero");
        // The number is padded to at least two digits, so 1 becomes "01" and 12 stays "12". The
        // key is set before the date and the rate are converted, so the caller already has it if
        // one of those fails.
        chiave = vb::Format(Variant(n), QStringLiteral("00"));
        Variant data = ValoreDelCampo("Data cambio", [&] { return mcs::DataImport(Variant(f[10].trimmed())); });
        const Variant cambio = ValoreDelCampo("Cambio", [&] { return Variant(vb::Val(Variant(f[9].trimmed()))); });
        bool Cancel = false;
        objValute.SalvaRecord(Variant(chiave), Variant(f[1].trimmed()), Variant(f[2].trimmed()),
                              cambio, Variant(f[7].trimmed()), Variant(f[8].trimmed()),
                              data, clientID, hWnd, Cancel, true);
        return QString();
    });
    return Variant();
}

} // namespace ravo
