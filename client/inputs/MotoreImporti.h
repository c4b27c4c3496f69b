// The keystroke engine of the amount boxes (ValutaBox, CambioBox, PrezzoBox).
// It keeps a line edit's text a well-formed Italian number while the user types:
// "." groups the thousands, "," precedes exactly Decimali decimals. Two modes,
// chosen by Decimali at every event: decimal mode (the _Reali routines) inserts
// every accepted digit itself; integer mode (the _Valuta routines) lets the line
// edit insert and re-groups after each change.
//
// The engine keeps no state: it reads and writes the line edit's text, caret,
// selection and background, and its typing limit, the dynamic property
// "MaxLength" (0 or missing: no limit). A refused keystroke beeps and becomes 0.
#pragma once
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>

class QLineEdit;

namespace ravo::client::MotoreImporti {

// Key codes the engine deals in (KeyAscii); 257 is its own code for Delete.
constexpr int KeyCanc = 257;

// The number masks, n decimals.
QString MascheraModifica(int n);     // "###,###,###,###,###.00": 0 shows ",00"
QString MascheraVisualizza(int n);   // "###,###,###,###,##0.00": 0 shows "0,00"
QString MascheraPrimaCifra(int n);   // "0.00"
QString MascheraIntera();            // "##,###,###,##0"

// Caret and selection as the language's text box has them.
int SelStart(const QLineEdit* c);
int SelLength(const QLineEdit* c);
// A negative value is refused with the invalid-value error (380); a value past
// the text is kept within it. Setting SelStart clears the selection.
void ImpostaSelStart(QLineEdit* c, int v);
void ImpostaSelLength(QLineEdit* c, int v);
// The typing limit read by the full-field guard (0: none).
int MaxLength(const QLineEdit* c);
// Replaces the text; the caret stays at SelStart (within the new text), unselected.
void ImpostaTesto(QLineEdit* c, const QString& t);

// Decimal mode.
void GotFocus_Reali(QLineEdit* Controllo);
void KeyDown_Reali(QLineEdit* Controllo, int& KeyCode, int Decimali);
void KeyPress_Reali(QLineEdit* Controllo, int& KeyAscii, int Decimali);
// conDouble: CambioBox and PrezzoBox read the text with MyCdbl, ValutaBox with MyCcur.
void LostFocus_Reali(QLineEdit* Controllo, int Decimali, bool conDouble = false);

// Tolerant conversions: Null and "" give 0; a text the Italian reading refuses
// gives its leading number read with "." as the decimal point ("12abc" 12,
// "1.5x" 1.5), else 0. A value beyond the type's range gives 0 with a beep.
Currency MyCcur(const Variant& Numero);
double MyCdbl(const Variant& Numero);
// Whether two texts of a box read as one amount, as leaving the field reads them
// (conDouble as there), with no beep: "" and "0,00", "1234,5" and "1.234,50" do;
// "1,235" and "1,24" do not, nor a text beyond the type's range and the 0 it gives.
bool StessoValore(const QString& prima, const QString& dopo, bool conDouble);

// Integer mode.
void Change_Valuta(QLineEdit* Controllo);
void GotFocus_Valuta(QLineEdit* Controllo);
void KeyPress_Valuta(QLineEdit* Controllo, int& KeyAscii);
void LostFocus_Valuta(QLineEdit* Controllo);

} // namespace ravo::client::MotoreImporti
