// The transfer file's CAC records: the posting causals with their proposed sub-accounts.
#include "standardtables/clsExportRavo_Interno.h"
#include "journal/clsCausaliContabili.h"
#include "setup/clsTabRiferimenti.h"
#include <QHash>
#include <array>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace trasferimento;

namespace {

// Writes the posting causals as records of 81 fields and reads such records back into the
// database. The export gives Esporta a query, a lambda that turns the current row into a list of
// fields and a lambda that names the row by its code. The import gives Importa a lambda that fills
// a DatiCausaleContabile from the fields of one line. Both sides rest on the same positions: the
// place of a value in the export's list, counted from 1, is the number by which the import reads
// it, so a change on one side needs the same change on the other.
const Tipo kCAC{"CAC", "RavoPlus - Funzione Import Causali Contabili", "Export causale contabile: ",
                "Import causale contabile: "};

} // namespace

Variant clsExportRavo::ExportCausaliContabili(modRavoServer::BarraStato& formAttiva, clsTabRiferimenti& objTabRiferimenti,
                                               const QString& nomeFile, qint16 Separatore) {
    QHash<QString, QString> sottocontiIva;
    Esporta(cn, formAttiva, nomeFile, Separatore, kCAC, QStringLiteral("SELECT * FROM [Causali Contabili]"),
            [&](db::Recordset& rs) {
                auto t = [&rs](const char* c, const char* def) { return Valore(rs, c, Variant(QString::fromUtf8(def))); };
                auto sx = [](const QString& v, int w) { return mcs::AllineaASinistra(v, w); };
                const QString registro = t("TipoRegistroIva", ""), causale = t("TipoCausale", "");
                // The bar keeps the two parts apart: without it register "1" with type "12" and
                // register "11" with type "2" would share the key "112" and so one sub-account.
                const QString chiaveIva = registro + u'|' + causale;
                auto it = sottocontiIva.constFind(chiaveIva);
                if (it == sottocontiIva.constEnd()) {
                    Variant sottoconto{QString()}, lato;
                    objTabRiferimenti.GetSottocontoIvaCausale(Variant(registro), Variant(causale), sottoconto, lato);
                    // A pair without a sub-account is kept too, as an empty text, so the look-up
                    // is not repeated for the next causal with the same pair.
                    it = sottocontiIva.insert(chiaveIva, sottoconto.isNull() || sottoconto.isEmpty() ? QString()
                                                                                                    : vb::AsText(sottoconto));
                }
                QStringList f;
                f << sx(t("CodiceCausale", ""), 3) << sx(t("DescrizioneCausale", ""), 20);
                // Conto1 to Conto9 take fields 3 to 11. The empty field after them is number 12,
                // which puts the causal type in 13, the register in 14 and the proposed register
                // in 15.
                for (int i = 1; i <= 9; ++i) f << sx(Valore(rs, qPrintable(QStringLiteral("Conto%1").arg(i)), Variant(QString())), 4);
                f << QString() << sx(causale, 1) << sx(registro, 1)
                  << mcs::AllineaADestra(QString::number(mcs::ConvertiInSingle(rs.Fields(QStringLiteral("RegistroIVAProposto")).Value())), 2)
                  << QString() << sx(*it, 7);
                // In the filler loops the counter is the field number itself, while in the
                // sub-account loops it is the suffix of the column. The fillers 18 to 27 and 33 to
                // 35 bring the debit sub-accounts to fields 28 to 32 and the credit ones to 36 to
                // 40.
                for (int i = 18; i <= 27; ++i) f << QString();
                for (int i = 1; i <= 5; ++i)
                    f << sx(Valore(rs, qPrintable(QStringLiteral("SottocontoDare%1").arg(i)), Variant(QString())), 7);
                for (int i = 33; i <= 35; ++i) f << QString();
                for (int i = 1; i <= 5; ++i)
                    f << sx(Valore(rs, qPrintable(QStringLiteral("SottocontoAvere%1").arg(i)), Variant(QString())), 7);
                for (int i = 41; i <= 43; ++i) f << QString();
                // This run fills fields 44 to 58. The constant blanks and empty texts hold the
                // places of fields without a column here, so that the proposed series stays in 52
                // and the document flag in 56.
                f << sx(Flag(rs, "OperativitaPartite", "0"), 1) << sx(Flag(rs, "OperativitaContabile", "0"), 1)
                  << QStringLiteral(" ") << QStringLiteral(" ") << QString() << sx(Flag(rs, "FlagInsoluto", "0"), 1)
                  << QString() << QString() << sx(t("SerieProposta", ""), 6) << sx(Flag(rs, "Spostamento", "0"), 1)
                  << sx(Flag(rs, "OperativitaIntra", "0"), 1) << QString() << sx(Flag(rs, "FlagDatiDocumento", ""), 1)
                  << QString() << QStringLiteral("  ");
                for (int i = 59; i <= 66; ++i) f << QString(20, u' ');
                for (int i = 67; i <= 71; ++i) f << QString();
                f << Flag(rs, "OperativitaRitenute", "0") << QStringLiteral("0") << sx(Flag(rs, "TrasferitaQuirn", "0"), 1)
                  << QStringLiteral("0")
                  << mcs::AllineaADestra(vb::AsText(mcs::GetValoreCampo(rs.Fields(QStringLiteral("PosContrClifor")), Variant(0))), 2)
                  << sx(Flag(rs, "FlagNonUtilizzata", "0"), 1) << sx(Flag(rs, "IndQuadratura", "0"), 1)
                  // Written whole, as the withholding operativity: the fixed-asset
                  // operativities "11" and "12" cut to one character came back "1"
                  // (a purchase). A one-character value keeps the old layout.
                  << Flag(rs, "OperativitaCespiti", "0") << QStringLiteral("0") << QStringLiteral("0");
                return f;
            },
            [](db::Recordset& rs) { return Valore(rs, "CodiceCausale", Variant(QString())); });
    return Variant();
}

Variant clsExportRavo::ImportCausaliContabili(modRavoServer::BarraStato& formAttiva,
                                               clsCausaliContabili& objCausaliContabili, const QString& nomeFile,
                                               qint16 Separatore, const Variant& clientID, qint32 hWnd) {
    Importa(cn, formAttiva, nomeFile, Separatore, kCAC, 81, [&](const QStringList& f, QString& chiave) {
        // The key goes back through the reference before the code is tested. A text returned from
        // this lambda is the reason why the line was not saved; an empty text means that it was.
        chiave = f[0].left(2);
        if (chiave.trimmed().isEmpty()) return QStringLiteral("codice causale vuoto");
        // c takes the field number counted from 1, so c(2) is f[1]. Direct uses of f below count
        // from 0: f[51] is field 52.
        auto c = [&f](int n) { return Variant(f[n - 1].trimmed()); };
        DatiCausaleContabile d;
        d.codiceCausale = Variant(chiave);
        d.DescrizioneCausale = c(2);
        Variant* conti[] = {&d.Conto1, &d.Conto2, &d.Conto3, &d.Conto4, &d.Conto5, &d.Conto6, &d.Conto7, &d.Conto8, &d.Conto9};
        for (int i = 0; i < 9; ++i) *conti[i] = c(3 + i);
        d.TipoRegistroIva = c(14);
        d.TipoCausale = c(13);
        d.OperativitaPartite = c(44);
        d.OperativitaContabile = c(45);
        // The record has no field for these members, so they are handed to the save as empty
        // texts.
        for (Variant* v : {&d.IndLibero3, &d.IndLibero4, &d.IndLibero5, &d.LiberoDescrittivo1, &d.LiberoDescrittivo2,
                           &d.LiberoDescrittivo3, &d.LiberoDescrittivo4, &d.LiberoDescrittivo5, &d.RegistroIVAPropostoCorr,
                           &d.RegistroIVACRSemp, &d.SottocontoIVARSM})
            *v = Variant(QString());
        d.OperativitaIntra = c(54);
        d.serieProposta = Variant(f[51].trimmed().left(6));
        const QString registro = f[14].trimmed();
        // The number is stored with two digits, so "3" becomes "03". An empty field stays empty
        // and does not turn into "00".
        d.RegistroIVAProposto = ValoreDelCampo("RegistroIVAProposto", [&] {
            return Variant(registro.isEmpty() ? QString()
                                              : vb::Format(Variant(mcs::ConvertiInCurrency(Variant(registro)).toDouble()),
                                                           QStringLiteral("00")));
        });
        d.FlagInsoluto = c(49);
        d.Spostamento = c(53);
        d.FlagDatiDocumento = c(56);
        d.OperativitaRitenute = c(72);
        d.TrasferitaQuirn = c(74);
        d.TrasferitaSabeln = c(75);
        d.PosContrClifor = c(76);
        d.FlagNonUtilizzata = c(77);
        d.IndQuadratura = c(78);
        d.OperativitaCespiti = c(79);
        d.No_su_allegati_IVA = Variant(false);
        d.TipoRegistroIVACRSemp = Variant(QStringLiteral("0"));
        d.OperativitaIntAut = Variant(0);
        bool Cancel = false;
        // The causal goes first: when its save reports False the line ends here and its proposed
        // sub-accounts are not written.
        if (!objCausaliContabili.SalvaRecord(d, clientID, hWnd, Cancel, true)) return QStringLiteral("causale non salvata");
        std::array<Variant, 10> dare, avere;
        // The save takes ten debit and ten credit places, the record carries five of each. For i =
        // 0 the fields are 28 and 36, for i = 4 they are 32 and 40; places 5 to 9 get empty texts.
        for (int i = 0; i < 10; ++i) {
            dare[size_t(i)] = i < 5 ? c(28 + i) : Variant(QString());
            avere[size_t(i)] = i < 5 ? c(36 + i) : Variant(QString());
        }
        Cancel = false;
        objCausaliContabili.SalvaRecordSottocontiProposti(Variant(chiave), dare, avere, clientID, hWnd, Cancel, true);
        return QString();
    });
    return Variant();
}

} // namespace ravo
