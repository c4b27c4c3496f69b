// The transfer file's PCO records: the chart of accounts with its balances.
#include "standardtables/clsExportRavo_Interno.h"
#include "journal/clsPianoConti.h"

namespace ravo {

namespace mcs = modComuniRavo;
using namespace trasferimento;

namespace {

// Writes the chart of accounts, joined with its balances, as lines of 11 fields, and reads such
// lines back into account records. The two directions are not symmetrical: the export writes the
// level and six balances, while the import takes only the code, the description and the two
// balance-sheet fields. Fields are matched by position, so the export's order and the import's
// indexes have to change together.
const Tipo kPCO{"PCO", "RavoPlus - Funzione Import Piano dei Conti", "Export sottoconto: ", "Import sottoconto: "};

} // namespace

Variant clsExportRavo::ExportPianoConti(modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
                                         qint16 Separatore) {
    // The left join keeps accounts that have no balances row. Conto and Sottoconto may be Null or
    // empty on either side, and coalesce makes the two compare equal; without it a Null would
    // match nothing and the balances would be lost. In the ordering it also puts a group before
    // its accounts, and an account before its sub-accounts.
    const QString sql = QStringLiteral(
        "SELECT P.[Gruppo], P.[Conto], P.[Sottoconto], P.[Descrizione], P.[IndDiBilancio], P.[SottocontoInBilancio], "
        "S.[SaldoInizialePeriodo], S.[SaldoDarePeriodo], S.[SaldoAverePeriodo], S.[SaldoInizialeProgr], "
        "S.[DareProgressivo], S.[AvereProgressivo] FROM [Piano Dei Conti] P LEFT JOIN [Saldi Piano Dei Conti] S ON "
        "P.[Gruppo] = S.[CodiceGruppo] AND coalesce(P.[Conto], '') = coalesce(S.[CodiceConto], '') AND "
        "coalesce(P.[Sottoconto], '') = coalesce(S.[CodiceSottoconto], '') "
        "ORDER BY P.[Gruppo], coalesce(P.[Conto], ''), coalesce(P.[Sottoconto], ''), P.[Descrizione]");
    // Joins the parts that are present: group "10" with account "01" and no sub-account gives
    // "1001". The same text serves as the code to export and as the row's key.
    auto codice = [](db::Recordset& rs) {
        return Valore(rs, "Gruppo", Variant(QString())) + Valore(rs, "Conto", Variant(QString())) +
               Valore(rs, "Sottoconto", Variant(QString()));
    };
    Esporta(cn, formAttiva, nomeFile, Separatore, kPCO, sql,
            [&codice](db::Recordset& rs) {
                const QString c = codice(rs);
                QStringList f;
                f << mcs::AllineaADestra(vb::AsText(mcs::CodiceContoExport(Variant(c))), 7)
                  << vb::AsText(mcs::LivelloConto(Variant(c)))
                  << mcs::AllineaASinistra(Valore(rs, "Descrizione", Variant(QString())), 30);
                // These become f[3] to f[8], in this order. An account without balances gets 0 in
                // each.
                for (const char* s : {"SaldoInizialePeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo", "SaldoInizialeProgr",
                                      "DareProgressivo", "AvereProgressivo"})
                    f << mcs::ImportoExport(mcs::GetValoreCampo(rs.Fields(QString::fromLatin1(s)), Variant(0)), Variant(true));
                f << vb::AsText(mcs::SottocontoInBilancioExport(Variant(Valore(rs, "IndDiBilancio", Variant(QString())))))
                  << Valore(rs, "SottocontoInBilancio", Variant(QStringLiteral("0")));
                return f;
            },
            codice);
    return Variant();
}

Variant clsExportRavo::ImportPianoConti(modRavoServer::BarraStato& formAttiva, clsPianoConti& objPianoConti,
                                         const QString& nomeFile, qint16 Separatore, const Variant& clientID,
                                         qint32 hWnd) {
    Importa(cn, formAttiva, nomeFile, Separatore, kPCO, 11, [&](const QStringList& f, QString& chiave) {
        const QString codice = f[0];
        RecordPianoConti r;
        // The code is cut by position, two, two and three characters, so it is not trimmed first:
        // "1001000" gives "10", "01" and "000". Zeros in the last two parts mean the level is
        // absent, so that record is saved with an empty sub-account and the key "1001".
        const QString gruppo = codice.mid(0, 2), conto = codice.mid(2, 2), sottoconto = codice.mid(4, 3);
        r.Gruppo = Variant(gruppo);
        r.Conto = Variant(conto == QLatin1String("00") ? QString() : conto);
        r.sottoconto = Variant(sottoconto == QLatin1String("000") ? QString() : sottoconto);
        chiave = gruppo + vb::AsText(r.Conto) + vb::AsText(r.sottoconto);
        // Val gives 0 for "00" and for text that does not start with a number, so such groups are
        // refused before anything is saved.
        if (gruppo.trimmed().isEmpty() || vb::Val(Variant(gruppo)) == 0) return QStringLiteral("codice vuoto o zero");
        r.Descrizione = Variant(f[2].trimmed());
        // Folds the file's section number into the stored indicator: 1 and 2 give "0", 3 and 4
        // give "1", 5 gives "2". A blank field reads as 0 and, like any other number, leaves the
        // indicator empty.
        const double sezione = ValoreDelCampo("IndDiBilancio", [&] { return vb::Val(Variant(f[9])); });
        r.IndDiBilancio = Variant(sezione == 1 || sezione == 2   ? QStringLiteral("0")
                                  : sezione == 3 || sezione == 4 ? QStringLiteral("1")
                                  : sezione == 5                 ? QStringLiteral("2")
                                                                 : QString());
        r.SottocontoInBilancio = Variant(f[10]);
        // No field of the line feeds these members, so they are set to the empty text before the
        // record is saved.
        for (Variant* v : {&r.IndAmmortamenti, &r.CompATerzi, &r.CollegamentoPirm, &r.Libero1, &r.Libero2, &r.Libero3,
                           &r.Libero4, &r.Libero5, &r.LiberoDescrittivo1, &r.LiberoDescrittivo2, &r.LiberoDescrittivo3,
                           &r.LiberoDescrittivo4, &r.LiberoDescrittivo5, &r.Riferimento1Iva11, &r.Riferimento2Iva11,
                           &r.Riferimento3Iva11, &r.Riferimento4Iva11, &r.Riferimento5Iva11, &r.Iva11Segno1,
                           &r.Iva11Segno2, &r.Iva11Segno3, &r.Iva11Segno4, &r.Iva11Segno5, &r.IndiceRicBilancio,
                           &r.TrasfQuirn, &r.MovimCentriCosto, &r.TrasfSabeln, &r.QuadSabeln})
            *v = Variant(QString());
        bool Cancel = false;
        objPianoConti.SalvaRecord(r, clientID, hWnd, Cancel, true);
        return QString();
    });
    return Variant();
}

} // namespace ravo
