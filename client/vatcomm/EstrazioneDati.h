// What the windows that extract a communication's data from the journal share:
// the question before replacing a period's data and the count of what was taken.
#pragma once
#include <QString>

namespace ravo::client::estrazione {

// The user's answer to avviso (the data already there) followed by the question
// to go on: true for Sì.
bool ConfermaSovrascrittura(const QString& avviso);

// The count of extracted records told under caption, and the "\Temp" folder the
// later steps write to made ready.
void AvvisaEstratti(qint32 estratti, const QString& caption);

} // namespace ravo::client::estrazione
