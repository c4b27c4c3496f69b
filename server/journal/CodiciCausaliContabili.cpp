// The code lists of the posting causals (see CodiciCausaliContabili.h).
#include "CodiciCausaliContabili.h"

namespace ravo::causali {

namespace {

struct Riga {
    // Compared as a whole name, so the "TipoRegistroIva" and "TipoRegistroIVACRSemp" rows stay two
    // separate lists.
    const char* colonna;
    const char* codice;
    // An empty caption is the signal VociOfferte uses to skip a row. The row stays in the full
    // list, so a look-up by code still finds its description.
    const char* didascalia;
    // Filled for the "TipoRegistroIva" rows, where
    // clsCausaliContabili::GetDescrizioneTipoRegistroIva reads it.
    const char* descrizione;
};

// The row order within a column is part of the contract, because VociOfferte keeps it and windows
// work by position. A position is not always the code: in "OperativitaCespiti" the codes jump from
// "6" to "11", so position 7 holds "11". In "TipoCausale" the codes ":" and ";" are the two
// characters after "9" in ASCII, so there the character minus "0" still gives the position, 10 and
// 11.
const Riga kCodici[] = {
    {"TipoCausale", "0", "Fattura", ""},
    {"TipoCausale", "1", "Nota Accredito", ""},
    {"TipoCausale", "2", "Corrispettivo o Costo", ""},
    {"TipoCausale", "3", "Storno Corrispettivo o Costo", ""},
    {"TipoCausale", "4", "Incasso/Pagamento Fattura IVA esigibilità differita/sospesa", ""},
    {"TipoCausale", "5", "Fattura Acquisto di beni destinati alla rivendita (ventilazione corrispettivi)", ""},
    {"TipoCausale", "6", "Nota Accredito di beni destinati alla rivendita (ventilazione corrispettivi)", ""},
    {"TipoCausale", "7", "Fattura IVA ad esigibilità differita/IVA per cassa", ""},
    {"TipoCausale", "8", "Nota Accredito IVA ad esigibilità differita/IVA per cassa", ""},
    {"TipoCausale", "9", "Incasso/Pagamento Nota Accredito IVA esigibilità differita", ""},
    {"TipoCausale", ":", "Incasso/Pagamento Fattura IVA per cassa", ""},
    {"TipoCausale", ";", "Incasso/Pagamento Nota Accredito IVA per cassa", ""},

    // Types 7 and 9 stand only on journal VAT lines: no caption, never offered.
    {"TipoRegistroIva", "0", "Nessuno", "NESSUNO"},
    {"TipoRegistroIva", "1", "Vendite", "VENDITE"},
    {"TipoRegistroIva", "2", "Acquisti", "ACQUISTI"},
    {"TipoRegistroIva", "3", "Corr.Scorporo", "CORRISPETTIVI IN SCORPORO"},
    {"TipoRegistroIva", "4", "Corr.Ventilazione", "CORRISPETTIVI IN VENTILAZIONE"},
    {"TipoRegistroIva", "5", "Sospensione", "SOSPENSIONE"},
    {"TipoRegistroIva", "6", "Vendite Chius. docum. IVA esig. diff./IVA per cassa",
     "INCASSO FATT. ESIGIBILITA' DIFFERITA"},
    {"TipoRegistroIva", "7", "", "FATT. VENDITA IVA AD ESIG. DIFFERITA"},
    {"TipoRegistroIva", "8", "Acquisti Chius. docum. IVA esig. diff./IVA per cassa",
     "PAGAMENTO FATTURE CON ESIG. DIFF."},
    {"TipoRegistroIva", "9", "", "FATT. ACQUISTI IVA AD ESIG. DIFF."},

    {"OperativitaContabile", "0", "Normale", ""},
    {"OperativitaContabile", "1", "Apertura di bilancio", ""},
    {"OperativitaContabile", "2", "Chiusura/rettifica di bilancio", ""},

    {"OperativitaPartite", "0", "Non movimenta", ""},
    {"OperativitaPartite", "1", "Apre partita/scadenza", ""},
    {"OperativitaPartite", "2", "Chiude partita/scadenza cliente", ""},
    {"OperativitaPartite", "3", "Chiude partita/scadenza fornitore", ""},

    {"OperativitaIntra", "0", "Non movimenta", ""},
    {"OperativitaIntra", "1", "Cessione", ""},
    {"OperativitaIntra", "2", "Rettifica Cessione", ""},
    {"OperativitaIntra", "3", "Acquisto", ""},
    {"OperativitaIntra", "4", "Rettifica Acquisto", ""},

    {"OperativitaRitenute", "0", "Non movimenta", ""},
    {"OperativitaRitenute", "1", "Fattura", ""},
    {"OperativitaRitenute", "2", "Pagamento", ""},
    {"OperativitaRitenute", "3", "Anticipo", ""},
    {"OperativitaRitenute", "4", "Fattura dopo pagam./anticipo", ""},

    {"OperativitaCespiti", "0", "Non movimenta", ""},
    {"OperativitaCespiti", "1", "Acquisto", ""},
    {"OperativitaCespiti", "2", "Vendita/Dismissione", ""},
    {"OperativitaCespiti", "3", "Manutenzione e riparazione", ""},
    {"OperativitaCespiti", "4", "Rivalutazioni", ""},
    {"OperativitaCespiti", "5", "Svalutazioni", ""},
    {"OperativitaCespiti", "6", "Oneri e spese", ""},
    {"OperativitaCespiti", "11", "Ammortamento ordinario/Ridotto", ""},
    {"OperativitaCespiti", "12", "Ammortamento anticipato", ""},

    {"IndQuadratura", "0", "Ultimo importo per differenza", ""},
    {"IndQuadratura", "1", "Nuova riga per differenza", ""},

    {"TipoRegistroIVACRSemp", "0", "Nessuno", ""},
    {"TipoRegistroIVACRSemp", "1", "Vendite", ""},
    {"TipoRegistroIVACRSemp", "2", "Acquisti", ""},
    {"TipoRegistroIVACRSemp", "3", "Corr.Scorporo", ""},
    {"TipoRegistroIVACRSemp", "4", "Corr.Ventilazione", ""},
    {"TipoRegistroIVACRSemp", "5", "Sospensione", ""},

    // Stored as a number; the code is its text.
    {"OperativitaIntAut", "0", "TD00 - Nessuna operazione", ""},
    {"OperativitaIntAut", "1", "TDXX - Selezionata dall'operatore", ""},
    {"OperativitaIntAut", "2", "TD16 - Integraz. Reverse Charge interno", ""},
    {"OperativitaIntAut", "3", "TD17 - Integraz./Autofatt. acq. servizi estero", ""},
    {"OperativitaIntAut", "4", "TD18 - Integraz. acq. beni intracomunitari", ""},
    {"OperativitaIntAut", "5", "TD19 - Integraz. acq. ex. art. 17 c.2", ""},
};

} // namespace

// The reference stays valid until the program ends, so callers may iterate over it without
// copying.
const std::vector<VoceCodice>& CodiciCausaliContabili() {
    // Built at the first call and then reused; the language makes this initialisation run once
    // even if several threads arrive together.
    static const std::vector<VoceCodice> codici = [] {
        std::vector<VoceCodice> v;
        v.reserve(std::size(kCodici));
        // The captions hold accented letters, as in "esigibilità", so the literals must be decoded
        // as UTF-8; read as Latin-1, each such letter would become two characters. The braces fill
        // VoceCodice by position, so the argument order must follow its field order.
        for (const Riga& r : kCodici)
            v.push_back({QString::fromUtf8(r.colonna), QString::fromUtf8(r.codice), QString::fromUtf8(r.didascalia),
                         QString::fromUtf8(r.descrizione)});
        return v;
    }();
    return codici;
}

// Returns copies, which the caller may change freely. An unknown column gives an empty list, not
// an error.
std::vector<VoceCodice> VociOfferte(const QString& colonna) {
    std::vector<VoceCodice> voci;
    // The column name matches in any letter case. For "TipoRegistroIva" the rows "7" and "9" drop
    // out, leaving eight items: "0" to "6" at positions 0 to 6, then "8" at position 7. To get
    // from a selected position to the stored code, read codice of that item and do not convert the
    // position itself.
    for (const VoceCodice& v : CodiciCausaliContabili())
        if (!v.didascalia.isEmpty() && v.colonna.compare(colonna, Qt::CaseInsensitive) == 0) voci.push_back(v);
    return voci;
}

} // namespace ravo::causali
