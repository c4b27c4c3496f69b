// The three settlement services as the settlement window calls them. The window
// holds its own forwarder to clsLiquidazioneIva; a test may hand it another.
#pragma once
#include <QString>

namespace ravo {
struct ParametriLiquidazioneSimulazione;
struct ParametriLiquidazioneBollata;
struct ParametriAccontoIva;
} // namespace ravo

namespace ravo::client {

class ServiziLiquidazioneIva {
public:
    virtual ~ServiziLiquidazioneIva() = default;
    // Each returns True with one transaction open on the program's connection, or
    // False, having reported why, with none.
    virtual bool LiquidazioneIvaSimulazione(ParametriLiquidazioneSimulazione& p) = 0;
    virtual bool LiquidazioneIvaBollata(ParametriLiquidazioneBollata& p) = 0;
    virtual bool AccontoIva(ParametriAccontoIva& p) = 0;
    // The notice a final run leaves for after its commit; empty when none.
    virtual QString AvvisoDatiIva() const = 0;
};

} // namespace ravo::client
