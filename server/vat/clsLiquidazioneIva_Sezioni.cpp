// clsLiquidazioneIva: the register sections of the trial settlement, the summary
// by VAT code and the settlement computation. Not built yet: the run lists the
// registers and writes the print's pages without them.
#include "clsLiquidazioneIva.h"

namespace ravo {

void clsLiquidazioneIva::SezioneRegistroFatture(int, const QString&, ParametriLiquidazioneSimulazione&) {}
void clsLiquidazioneIva::SezioneCorrispettivi(int, const QString&, ParametriLiquidazioneSimulazione&) {}
void clsLiquidazioneIva::RiepilogoECalcolo(ParametriLiquidazioneSimulazione&) {}

} // namespace ravo
