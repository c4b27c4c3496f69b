// Importo8: an amount of an e-invoice in hundred-millionths (line totals carry up
// to 8 decimals). The schema allows 11 integer digits, beyond 64 bits at this
// scale: 128 bits hold every amount and every sum a document of bounded size makes.
#pragma once

namespace ravo::importfe {

__extension__ typedef __int128 Importo8;

} // namespace ravo::importfe
