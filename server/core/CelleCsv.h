// The cells of a ";"-separated file meant for a spreadsheet: a field is quoted
// when it holds a separator, a quote or a line break (its quotes doubled), and a
// text the spreadsheet would run as a formula is written so that it reads as text.
#pragma once
#include <QString>
#include <QStringView>

namespace ravo::csv {

// One field as it stands, quoted when it must be.
QString Campo(QStringView testo);
// A formula that gives the text (="…", its quotes doubled), as a quoted field: the
// spreadsheet keeps its leading zeros and blanks and never runs what it holds. A
// text whose formula would pass the spreadsheet's 8,192 characters is written as a
// plain quoted field instead.
QString Formula(QStringView testo);
// Formula(testo) appended to out.
void AccodaFormula(QString& out, QStringView testo);
// A text cell: as it stands, unless a spreadsheet would run it (it begins with
// "=", "+", "-" or "@" and is not a number), then as Formula.
QString Cella(QStringView testo);
// Cella(testo) appended to out.
void AccodaCella(QString& out, QStringView testo);
// True for a text a spreadsheet would take for a formula.
bool SembraFormula(QStringView testo);

} // namespace ravo::csv
