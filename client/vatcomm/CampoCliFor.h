// The counterpart code field of the VAT-communication editors: F4 (or a click on
// its caption, or letters typed in it) opens the look-up of the archive that the
// caption names ("Cliente" or "Fornitore"); leaving it puts the code in its six
// digits and shows the name, a missing code being refused by the name look-up.
#pragma once

class QLabel;
class QLineEdit;

namespace ravo {
class clsClientiFornitori;
}

namespace ravo::client {

class FormEvents;

void ImpostaCampoCliFor(FormEvents& eventi, QLineEdit* txtCliFor, QLineEdit* txtRagSociale, QLabel* lblCliFor,
                        clsClientiFornitori& cliFor);

} // namespace ravo::client
