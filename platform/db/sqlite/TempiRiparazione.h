// Moments of the repair's threads, printed to the error stream only when RAVO_TEMPI is set
// (a developer's measure of where the time goes; never the product's output): each line the
// seconds since the process's first moment, what happened and on what.
#pragma once
#include <QString>

namespace ravo::db {

void NotaTempo(const char* cosa, const QString& su = QString());

} // namespace ravo::db
