// The counterpart code field of the VAT-communication editors: F4 (or a click on
// its caption, or letters typed in it) opens the look-up of the archive that the
// caption names ("Cliente" or "Fornitore"); leaving it puts the code in its six
// digits and shows the name, a missing code being refused by the name look-up.
#pragma once
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsClientiFornitori;
}

namespace ravo::client {

class FormEvents;

void ImpostaCampoCliFor(FormEvents& eventi, QLineEdit* txtCliFor, QLineEdit* txtRagSociale, QLabel* lblCliFor,
                        clsClientiFornitori& cliFor);

// The caption of the code field following the counterpart list ("Cliente" for
// entry 0, "Fornitore" for 1), and the list filled with them, the first chosen.
void CollegaControparte(QComboBox* cmbControparte, QLabel* lblCliFor);
void RiempiControparte(QComboBox* cmbControparte);

// The archive letter of the list's choice ("F" for entry 1, "C" otherwise) when the
// code is in that archive; otherwise the beep, "Codice inesistente." titled
// titolo, the focus on the code, and "".
QString ControparteEsistente(clsClientiFornitori& cliFor, const QComboBox* cmbControparte, QLineEdit* txtCliFor,
                             const QString& titolo);

} // namespace ravo::client
