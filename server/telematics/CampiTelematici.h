// The field rules that the files to the tax authority share (annual lists, VAT
// communication, invoice and settlement data): one routine per rule, so that every
// file writes a text, a tax code, a province or a whole number the same way, and
// refuses an Italian VAT number the same way.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <optional>
#include <vector>

namespace ravo::campi_telematici {

// Upper case, trimmed, cut or blank-padded to the width; Null raises
// InvalidUseOfNull (94).
Variant Testo(const Variant& stringa, const Variant& Lunghezza);
// A whole number (halves away from zero) zero-filled to the width, "-" before a
// negative one; the width in zeros for a value that is no number.
Variant Intero(const Variant& stringa, const Variant& Lunghezza);
// The nearest whole number of a numeric value (halves away from zero); nothing otherwise.
std::optional<qint64> NumeroIntero(const Variant& v);
// A width: the value as a whole number, never below 0.
int Larghezza(const Variant& l);
// A date as "ddmmyyyy"; "00000000" for Null, empty or no date. Made by hand: a
// file writes one per record, and QDate::toString goes through the calendar.
Variant Data(const Variant& stringa);
// Why an Italian VAT number cannot be sent: "" when it is 11 digits with a right
// check digit (or empty: whether it is mandatory is the writer's); else the reason,
// worded to follow the field ("vale '0123456789' ma ..."), a character that is no
// digit named (a letter, a TAB).
QString ErrorePartitaIva(const QString& partitaIva);
// A VAT number or a tax code as a file writes it and checks it: without blanks of
// any kind (one pasted from a web page or a PDF easily carries a no-break space).
QString SenzaSpazi(const QString& codice);
// Why a code of 11 characters (the company's, the intermediary's, the declarant's)
// cannot be sent: a code of digits only is a company's tax code, 11 digits with
// their check digit; "" for it, for an empty one and for any other (a person's code
// follows its field's own rule). Worded to follow the field ("vale '...' ma ...").
QString ErroreCodiceNumerico(const QString& codice);
// A number or a code as every file writes it: without blanks, in capitals (a letter
// whose capital Windows-1252 lacks kept as stored, for its refusal to name it).
QString CodicePulito(const QString& codice);
// A stored VAT number or tax code as a file keys it, looks it up and writes it: its
// raw text (never a trimmed reading) cleaned as CodicePulito does; "" for Null.
QString NumeroPulito(const Variant& memorizzato);
// A cleaned number without the characters no number holds (anything but letters and
// digits: a TAB, a line break, a zero-width space, a soft hyphen, "ł"): never written,
// the files refuse such a number naming the character; a look-up finds by it the
// subject the user meant, to name its stored number.
QString SenzaRifiutati(const QString& pulito);
// A cleaned number as it looks: a character that looks like a digit or a Latin capital
// (a full-width or an Arabic-Indic digit, a Cyrillic or Greek capital) read as that one,
// the characters no number holds left out as SenzaRifiutati does, and the country
// prefix "IT" left out before 11 digits or a 16-character code. Never
// written: the files refuse such a number naming the character; a look-up finds by it
// the subject the user meant, to name its stored number.
QString ComeAppare(const QString& pulito);
// Why a code cannot be sent when it begins with the country prefix "IT" before 11
// digits or 16 characters (a VAT number copied as the invoice writes it), its "I"
// named; "" otherwise.
QString ErrorePrefissoPaese(const QString& codice);
// The position of the first character of a cleaned number that the files refuse and a
// look-up reads as another (a look-alike, the country prefix's "I"); -1 when none.
qsizetype PrimoSosia(const QString& pulito);
// The position of the first character no number holds; -1 when none.
qsizetype PrimoRifiutato(const QString& codice);
// The numbers of a work table's column rewritten from their stored spelling to
// NumeroPulito's, in the rows of `condizione` (its parameters `parametri`): two
// spellings of one number then group as one, and a lookup by the cleaned number
// finds them. Inside the caller's transaction.
void PulisciNumeri(const db::ConnectionPtr& cn, const QString& tabella, const char* colonna, const QString& condizione,
                   const std::vector<Variant>& parametri);
// Why a tax code of any subject cannot be sent, "" when it can (or is empty): a
// character no code holds is named (a TAB, a line break, an accented letter); a code
// of digits only follows the numeric rule; one of 16 characters is a person's code,
// letters and digits in their places (a namesake's code has the letters LMNPQRSTUV
// for digits) with its check character; any other length is no tax code. Worded to
// follow the field ("vale '...' ma ...").
QString ErroreCodiceFiscale(const QString& codice);
// The first fault of a code that no length makes right: a character no code holds
// (a TAB, a line break, a blank inside, an accented letter), named, or the country
// prefix "IT" before 11 digits or 16 characters; "" for none.
QString ErroreCarattereCodice(const QString& codice);
// The foreign country of a counterpart's VAT number that is no Italian one: its
// registry country when abroad (ISO code), else the two letters the number begins
// with; "" when neither says so.
QString PaeseEstero(const db::ConnectionPtr& cn, bool fornitore, const QString& codice, const QString& partitaIva);
// Why a counterpart abroad cannot stand where the file takes an Italian number:
// "il soggetto è del paese FR con una partita IVA estera, ... non residente".
QString PartitaIvaEstera(const QString& paese);
// The warning of a text cut to its field: "" when the text fits; else "il campo
// '<campo>' ha N caratteri: nel file ne sono scritti n, la parte esclusa è '...'".
// Measured on the text as the file writes it.
QString Taglio(const QString& campo, const QString& testo, int n);
// The same for a file that writes its texts in capitals: measured after upper case,
// which makes one "ß" two letters.
QString TaglioMaiuscolo(const QString& campo, const QString& testo, int n);

} // namespace ravo::campi_telematici
