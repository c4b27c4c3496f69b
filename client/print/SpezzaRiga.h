// Cutting a line of text to the width of the page.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace ravo::client::print {

// A line cut into the pieces that fit the width: at the last blank that fits, or at
// the last character that fits when a word alone is wider; blanks at a cut are
// dropped. `misura` gives the width of a text. Each character is measured once and
// each piece once more, so a line costs its length, not its square.
QStringList SpezzaRiga(const QString& riga, double larghezza, const std::function<double(QStringView)>& misura);

} // namespace ravo::client::print
