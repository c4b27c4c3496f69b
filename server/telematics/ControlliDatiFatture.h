// What the schema of the invoice data (and the character rule of every tax file)
// refuses, checked by the writer before the schema runs, so that the log names the
// subject, the document and the field instead of a column of a one-line file. Each
// check gives "" or the reason, worded to follow the subject in an anomaly line
// (", il campo 'Cap' ...").
#pragma once
#include "telematics/CaratteriFiscali.h"
#include <QString>
#include <QStringView>

namespace ravo::controlli_dati_fatture {

using caratteri_fiscali::Alfabeto;

// A text of the file: present when it must be, at most `massimo` characters (0 for
// no limit), every character in the alphabet.
QString Testo(const char* campo, QStringView valore, Alfabeto alfabeto, bool obbligatorio, int massimo = 0);
// Five digits, the only postcode the schema takes.
bool CapValido(QStringView cap);
// An Italian subject's postcode: "" when empty or five digits.
QString CapItaliano(QStringView cap);
// Exactly two capital letters (a country's ISO code, a province).
QString Sigla(const char* campo, QStringView valore);
// A tax code of any subject: a person's code of 16 characters by its shape and check
// character, a code of digits only 11 with its check digit (the third argument is
// kept for the callers that named the numeric check, now made for every code).
QString CodiceFiscale(const char* campo, QStringView valore, bool numericoControllato = false);
// An Italian VAT number: "" when empty or 11 digits with the right check digit.
QString PartitaIvaItaliana(const char* campo, const QString& valore);
// An amount as the file writes it ("-1234.50"): at most 11 digits before the point.
QString Importo(const char* campo, const QString& testo);
// A whole number from 1 to `massimo`, digits only.
QString Numero(const char* campo, QStringView valore, int massimo);

} // namespace ravo::controlli_dati_fatture
