// The character rule of the XML files for the tax authority: a control character
// (CR, LF, TAB ...) or a character Windows-1252 lacks is refused, never dropped or
// replaced, and the refusal names the field and the subject. Where the schema is
// stricter than Windows-1252 (its Latin-1 or basic-Latin texts) the same routine
// refuses what the schema would, so the user reads which subject to correct
// instead of the parser's message.
#pragma once
#include <QString>
#include <QStringView>

namespace ravo::caratteri_fiscali {

enum class Alfabeto {
    Windows1252,   // any character of Windows-1252 but the control characters
    Latin1,        // printable Latin-1: the schemas' "Latin" texts
    Ascii,         // printable basic Latin: the schemas' codes and numbers
};

// How a message shows a character, by its own code point: «Ł» (U+0141), «😀»
// (U+1F600); a control character by its name and code ("TAB (U+0009)"), since
// written itself it would break the message's line; an invisible or bidirectional
// one ("invisibile U+200B"), a blank ("spazio U+00A0") and half a pair ("non valido
// U+D83D") by code alone.
QString Descrivi(char32_t c);
// The character at position i of the text (a pair read whole) described.
QString Descrivi(QStringView testo, qsizetype i);

// "" when every character of the text is in the alphabet; else the first refused
// one described ("il carattere «Ł» (U+0141)").
QString Rifiutato(QStringView testo, Alfabeto alfabeto);

// The text as a message line can show it: a control character, a line or
// paragraph separator, an invisible or bidirectional character and half a pair
// become their code in brackets ("Alfa[U+000D]Beta", "x[U+202E]y").
QString Leggibile(const QString& testo);

// Upper case for a fixed-width tax file: a character whose capital Windows-1252
// lacks (ł, µ) stays as it is, so that the file takes it or its refusal names the
// character the user typed.
QString Maiuscolo(const QString& testo);

} // namespace ravo::caratteri_fiscali
