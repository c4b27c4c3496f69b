// clsImportiFissi: fixed amounts of the company.
#include "clsImportiFissi.h"
#include "SetupUtil.h"

namespace ravo {

namespace {

// Reads and writes the company's fixed amounts through one shared SELECT that has neither WHERE
// nor ORDER BY, so the code counts on the table holding a single row. Opening and saving hand that
// row to the set-up helpers together with the client and window identity. The two VAT getters go
// through Leggi instead, which only reads and passes no identity.
const QString kSelect = QStringLiteral("SELECT [Importi Fissi].* FROM [Importi Fissi]");

// Fills every output even when the table is empty: each becomes a 16-bit 0 and the result is
// false, so a caller must test the result to tell a missing row from stored zeros.
bool Leggi(const db::ConnectionPtr& cn, std::initializer_list<std::pair<const char*, Variant*>> uscite) {
    db::Recordset rs;
    rs.Open(kSelect, cn);
    const bool riga = !rs.Eof();
    for (const auto& [colonna, uscita] : uscite)
        *uscita = riga ? setup::Campo(rs, QString::fromLatin1(colonna), Variant(qint16(0))) : Variant(qint16(0));
    return riga;
}

} // namespace

bool clsImportiFissi::LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, kSelect, {}, clientID, hWnd);
}

bool clsImportiFissi::SalvaRecord(const ImportiFissi& v, const Variant& clientID, qint32 hWnd, bool& Cancel) {
    std::vector<setup::Assegnazione> a;
    // The arrays count from 0 and the columns from 1: i = 0 writes [Fino a 1] and [Importo 1], i =
    // 9 writes [Fino a 10] and [Importo 10].
    for (int i = 0; i < 10; ++i) {
        a.push_back({QStringLiteral("Fino a %1").arg(i + 1), v.Fino_a[i]});
        a.push_back({QStringLiteral("Importo %1").arg(i + 1), v.Importo[i]});
    }
    a.push_back({QStringLiteral("Bollo tratta italiana"), v.Bollo_tratta_italiana});
    a.push_back({QStringLiteral("Bollo tratta estera"), v.Bollo_tratta_estera});
    a.push_back({QStringLiteral("Arrotondamento bollo tratta"), v.Arrotondamento_bollo_tratta});
    a.push_back({QStringLiteral("Valore minimo bollo tratta"), v.Valore_minimo_bollo_tratta});
    a.push_back({QStringLiteral("Bollo fattura esente"), v.Bollo_fattura_esente});
    a.push_back({QStringLiteral("Importo minimo fattura"), v.Importo_minimo_fattura});
    a.push_back({QStringLiteral("ImportoMinLiqIva"), v.ImportoMinLiqIva});
    a.push_back({QStringLiteral("PercCalcoloAcconto"), v.PercCalcoloAcconto});
    a.push_back({QStringLiteral("ImportoMinAcconto"), v.ImportoMinAcconto});
    a.push_back({QStringLiteral("PercMaggTrim"), v.PercMaggTrim});
    a.push_back({QStringLiteral("PercForfSemp"), v.PercForfSemp});
    db::Recordset rs;
    rs.Open(kSelect, cn, db::LockType::Optimistic);
    return setup::SalvaRiga(rs, a, clientID, hWnd, Cancel, true);
}

bool clsImportiFissi::GetImportiFissiLiquidazioneIva(Variant& PercCalcoloAcconto, Variant& ImportoMinAcconto,
                                                     Variant& ImportoMinLiqIva) {
    return Leggi(cn, {{"PercCalcoloAcconto", &PercCalcoloAcconto},
                      {"ImportoMinAcconto", &ImportoMinAcconto},
                      {"ImportoMinLiqIva", &ImportoMinLiqIva}});
}

bool clsImportiFissi::GetImportiFissiLiquidazioneIva2(Variant& PercMaggTrim, Variant& PercForfSemp) {
    return Leggi(cn, {{"PercMaggTrim", &PercMaggTrim}, {"PercForfSemp", &PercForfSemp}});
}

} // namespace ravo
