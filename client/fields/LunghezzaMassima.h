// The maximum length of a text field: the most characters the user may type,
// paste or drop into it. Text that code sets is never cut, so a stored value
// longer than its field is shown and saved back whole (QLineEdit::setMaxLength
// would cut it). The limit is the field's "MaxLength" property, which the key
// routines of the fields read too.
#pragma once

class QWidget;
class QLineEdit;

namespace ravo::client {

// Sets the field's maximum length (0: none) and limits typing, pasting and drops to it.
void ImpostaMaxLength(QLineEdit* campo, int n);
// Sets the maximum length only, for a field whose own key routine keeps it (the
// amount boxes' engine, the percentage routines).
void ImpostaMaxLengthRoutine(QLineEdit* campo, int n);
// The field's maximum length, its "MaxLength" property; 0 when there is none.
int MaxLength(const QWidget* campo);
// A field whose text goes on in another: the IBAN head (country and check digits)
// and its BBAN. A whole IBAN pasted or dropped into the head fills both (blanks
// dropped), and typing on past the head's length goes on in the second field.
void ImpostaContinuazione(QLineEdit* campo, QLineEdit* seguente);

} // namespace ravo::client
