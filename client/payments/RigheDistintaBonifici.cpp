// The rows of a transfer list's grids; see RigheDistintaBonifici.h.
#include "payments/RigheDistintaBonifici.h"
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "db/Recordset.h"
#include "duedates/clsDistinteBonifici.h"
#include "registry/clsBanche.h"
#include "runtime/VbRuntime.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

namespace ravo::client::RigheDistintaBonifici {

namespace mcr = modComuniRavo;

// Builds the table once, on the first call, and hands out that same list afterwards, so the
// reference stays valid. The position of an entry is its column number: Celle returns its texts in
// this order and colNumero, colTipo, colImporto and colCambio count along it, so a column put in
// the middle shifts them all.
const std::vector<Colonna>& Colonne() {
    static const std::vector<Colonna> c{
        {QStringLiteral("N.Eff."), 600, FlexGrid::flexAlignCenterCenter},
        {QStringLiteral("Tipo"), 400, FlexGrid::flexAlignCenterCenter},
        {QStringLiteral("Cod.Cli."), 600, FlexGrid::flexAlignLeftCenter},
        {QStringLiteral("Rag. Sociale"), 1800, FlexGrid::flexAlignLeftCenter},
        {QStringLiteral("Banca"), 500, FlexGrid::flexAlignCenterCenter},
        {QStringLiteral("Agen."), 500, FlexGrid::flexAlignCenterCenter},
        {QStringLiteral("Des.Banca"), 1000, FlexGrid::flexAlignLeftCenter},
        {QStringLiteral("Des.Agenzia"), 1000, FlexGrid::flexAlignLeftCenter},
        {QStringLiteral("ABI/CAB"), 900, FlexGrid::flexAlignCenterCenter},
        // Wide enough for the twelve characters of an account an IBAN holds.
        {QStringLiteral("C/C "), 1000, FlexGrid::flexAlignCenterCenter},
        {QStringLiteral("IBAN"), 2200, FlexGrid::flexAlignCenterCenter},
        {QStringLiteral("Scadenza"), 800, FlexGrid::flexAlignCenterCenter},
        {QStringLiteral("Importo"), 900, FlexGrid::flexAlignRightCenter},
        {QStringLiteral("Cambio"), 20, FlexGrid::flexAlignRightCenter}};
    return c;
}

void ImpostaColonne(FlexGrid* g, const std::vector<Colonna>& colonne) {
    g->setRows(1);
    g->setFixedRows(1);
    g->setCols(int(colonne.size()));
    const QFontMetrics fm(g->horizontalHeader()->font());
    for (int c = 0; c < int(colonne.size()); ++c) {
        const Colonna& k = colonne[size_t(c)];
        g->setTextMatrix(0, c, k.titolo);
        // The heading's width in pixels plus 12 of margin, turned into twips. At 15 twips a pixel,
        // a heading of 40 pixels needs 52 * 15 = 780: a column declared 600 wide becomes 780, one
        // declared 900 stays 900.
        const int titolo = int((fm.horizontalAdvance(k.titolo) + 12) * FlexGrid::TwipsPerPixel());
        g->setColWidth(c, std::max(k.larghezza, titolo));
        g->setColAlignment(c, k.allineamento);
        // Tested on the declared width, not on the widened one: Cambio, declared 20, has just been
        // widened to fit its heading and would show otherwise.
        g->setColHidden(c, k.larghezza <= 20);
    }
}

namespace {

QString testo(db::Recordset& T, const char* colonna) {
    const Variant& v = T[QString::fromUtf8(colonna)];
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed();
}

} // namespace

QStringList Celle(db::Recordset& T, clsBanche& banche) {
    const Variant banca(testo(T, "Codice Banca"));
    const Variant agenzia(testo(T, "Codice Agenzia"));
    // Worked out first because the ABI/CAB and the account below both take it. The due date's own
    // IBAN is passed ahead of the supplier's; the two must not be swapped.
    const QString iban = clsDistinteBonifici::IbanBeneficiario(testo(T, "IBAN") + testo(T, "BBAN"),
                                                               testo(T, "IBANFornitore") + testo(T, "BBANFornitore"));
    const QString abiCab = clsDistinteBonifici::AbiCabBeneficiario(vb::AsText(banche.GetAbiBanca(banca)),
                                                                   vb::AsText(banche.GetCabBanca(banca, agenzia)), iban);
    const Variant& scadenza = T[QStringLiteral("Data Scadenza")];
    const Variant& importo = T[QStringLiteral("Importo Scadenza")];
    const Variant& cambio = T[QStringLiteral("Cambio")];
    // Same order and count as Colonne. The list window reads these cells back by number (8 the
    // ABI/CAB, 9 the account, 10 the IBAN), so a cell moved here has to move there too.
    return {testo(T, "Numero Progressivo"),
            testo(T, "Tipo di Effetto"),
            testo(T, "Codice Cliente"),
            testo(T, "Ragione Sociale"),
            testo(T, "Codice Banca"),
            testo(T, "Codice Agenzia"),
            testo(T, "Descrizione Banca"),
            testo(T, "Descrizione Agenzia"),
            abiCab,
            clsDistinteBonifici::ContoBeneficiario(testo(T, "Conto corrente"), iban),
            iban,
            scadenza.isNull() || scadenza.isEmpty() ? QString() : vb::Format(scadenza, QStringLiteral("dd/mm/yyyy")),
            mcr::FormattaImporto(importo.isNull() || importo.isEmpty() ? Variant(Currency()) : Variant(mcr::ConvertiInCurrency(importo))),
            cambio.isNull() || cambio.isEmpty() ? QStringLiteral("0") : mcr::ConvertiInStringa(cambio)};
}

} // namespace ravo::client::RigheDistintaBonifici
