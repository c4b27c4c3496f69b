// The transfer file's CIV records: the VAT codes.
#include "standardtables/clsExportRavo_Interno.h"
#include "registry/clsCodiciIva.h"

namespace ravo {

namespace mcs = modComuniRavo;
using namespace trasferimento;

namespace {

// Writes the VAT code table out as lines of 31 fields and reads such lines back into records. Both
// directions pass lambdas to the shared frames, Esporta and Importa, which see one row or one line
// at a time. The layout is held by position alone: the order in which the export appends its
// fields must match the zero-based indexes the import reads, so a field moved on one side has to
// move on the other.
const Tipo kCIV{"CIV", "RavoPlus - Funzione Import Codici IVA", "Export codice IVA: ", "Import codice IVA: "};

} // namespace

Variant clsExportRavo::ExportCodiciIVA(modRavoServer::BarraStato& formAttiva, const QString& nomeFile, qint16 Separatore) {
    Esporta(cn, formAttiva, nomeFile, Separatore, kCIV, QStringLiteral("SELECT * FROM [Codici Iva]"),
            [](db::Recordset& rs) {
                auto t = [&rs](const char* c, const char* def) { return Valore(rs, c, Variant(QString::fromUtf8(def))); };
                // A Null rate counts as 0, so the field still holds a number. The column name is
                // read as UTF-8 because "Percentuale indetraibilità" has an accented letter.
                auto perc = [&rs](const char* c) {
                    return mcs::AllineaADestra(
                        mcs::PercentualeExport(mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(c)), Variant(0))), 9);
                };
                QStringList f;
                // NumeroCodice drops leading zeros and gives "0" for a blank code: "022" leaves as
                // "22 ", and the import's format puts the zero back. The constant blanks, empty
                // texts and zeros keep the later fields in their places.
                f << mcs::AllineaASinistra(NumeroCodice(t("Codice IVA", "")), 3) << mcs::AllineaASinistra(t("Descrizione Iva", ""), 20)
                  << perc("Aliquota") << perc("Percentuale indetraibilità") << QString(5, u' ') << QString(5, u' ')
                  << QString() << QString() << QString() << Flag(rs, "Flag Monte Acquisti", "0")
                  << mcs::AllineaASinistra(NumeroCodice(t("Codice IVA ventilare", "")), 3) << QStringLiteral(" ")
                  << QStringLiteral(" ") << Flag(rs, "Flag Fatture Esenti", "0") << Flag(rs, "Flag Articolo 8", "") << QString()
                  << QStringLiteral("0") << QStringLiteral("0") << Flag(rs, "Acquisto Intracomunitario", "0") << QString()
                  << QString() << QString() << QStringLiteral("0");
                // Here i counts fields from 1: 23 are already in the list, these five empty ones
                // make 28, and the last three reach the 31 the import asks for. The type appended
                // next is therefore f[28] there.
                for (int i = 24; i <= 28; ++i) f << QString();
                f << t("Tipo allegato clifor", "0") << QStringLiteral("0") << QStringLiteral("0");
                return f;
            },
            [](db::Recordset& rs) { return Valore(rs, "Codice IVA", Variant(QString())); });
    return Variant();
}

Variant clsExportRavo::ImportCodiciIVA(modRavoServer::BarraStato& formAttiva, clsCodiciIva& objCodiciIVA,
                                        const QString& nomeFile, qint16 Separatore, const Variant& clientID, qint32 hWnd) {
    Importa(cn, formAttiva, nomeFile, Separatore, kCIV, 31, [&](const QStringList& f, QString& chiave) {
        auto codice = [](const QString& testo) {
            const double n = mcs::ConvertiInCurrency(Variant(testo.trimmed())).toDouble();
            // "22 " becomes "022"; a value of 0 becomes the empty text, which the caller treats as
            // no code.
            return n != 0 ? vb::Format(Variant(n), QStringLiteral("000")) : QString();
        };
        chiave = ValoreDelCampo("Codice IVA", [&] { return codice(f[0]); });
        if (chiave.isEmpty()) return QStringLiteral("codice IVA vuoto o zero");
        DatiCodiceIva d;
        d.CodiceIva = Variant(chiave);
        d.Descrizione_Iva = Variant(f[1].trimmed());
        d.aliquota = ValoreDelCampo("Aliquota", [&] { return Variant(vb::Val(Variant(f[2].trimmed()))); });
        d.Percentuale_indetraibilità =
            ValoreDelCampo("Percentuale indetraibilità", [&] { return Variant(vb::Val(Variant(f[3].trimmed()))); });
        d.Flag_Articolo_8 = Variant(f[14].trimmed());
        d.Flag_Fatture_Esenti = Variant(f[13].trimmed());
        d.Flag_Altre_Esenzioni = Variant(QStringLiteral("0"));
        d.Acquisto_Intracomunitario = Variant(f[18].trimmed());
        d.Flag_Monte_Acquisti = Variant(f[9].trimmed());
        // A blank field skips the conversion, and the "0" exported for a missing code ends as the
        // empty text too.
        d.CodiceIva_ventilare = ValoreDelCampo(
            "CodiceIva ventilare", [&] { return Variant(f[10].trimmed().isEmpty() ? QString() : codice(f[10])); });
        d.Codice_IVA_detraibile = Variant(QString());
        d.Tipo_allegato_clifor =
            ValoreDelCampo("Tipo allegato clifor", [&] { return Variant(vb::Val(Variant(f[28].trimmed()))); });
        d.Tipo_operazione_black_list = d.Tipo_operazione_spesometro = Variant(0);
        for (Variant* v : {&d.Codice_EDI, &d.Descrizione_Iva_Estesa, &d.Libero_1, &d.Libero_2, &d.Libero_3, &d.Nota_su_documenti})
            *v = Variant(QString());
        d.Natura_operazione_fattura_PA = d.Flag_Split_Payment_fattura_PA = d.Flag_Reverse_Charge = Variant(0);
        bool Cancel = false;
        objCodiciIVA.SalvaRecord(d, clientID, hWnd, Cancel, true);
        // The empty text tells Importa the line was taken; any other text is the reason it was
        // refused.
        return QString();
    });
    return Variant();
}

} // namespace ravo
