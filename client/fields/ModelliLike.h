// LIKE patterns typed by the user, read alike by both database kinds.
#pragma once
#include <QString>

namespace ravo {

// Every LIKE of the statement followed by a pattern literal gets "ESCAPE '\'", with
// the pattern's "\" doubled: the server kind takes "\" as its escape character
// unless told, the file kind has none, so typed "\" finds the same rows on both.
// "%" and "_" stay wildcards. A LIKE that already names its escape is left alone,
// and so are names in brackets and other literals.
QString LikeConEscape(const QString& sql);

} // namespace ravo
