// The code lists of the posting causals: for each coded column of [Causali
// Contabili] its codes in list order, with the caption the causal window shows
// and, for the VAT register types, the description the look-ups give. The
// causal window fills its lists and document-kind buttons from here.
#pragma once
#include <QString>
#include <vector>

namespace ravo::causali {

struct VoceCodice {
    QString colonna;      // the column of [Causali Contabili] that stores the code
    QString codice;       // as stored: "0", "11", ";"
    QString didascalia;   // empty for a code that no causal can take (register types 7 and 9)
    QString descrizione;  // register types only: GetDescrizioneTipoRegistroIva's text
};

// Every code of every list, list by list, each list in the window's order.
const std::vector<VoceCodice>& CodiciCausaliContabili();

// The items a list of the window offers (the codes with a caption), in order: an
// item's position in the result is its position in the window's list.
std::vector<VoceCodice> VociOfferte(const QString& colonna);

} // namespace ravo::causali
