// Moments of the repair's threads, for a developer's measure.
#include "db/sqlite/TempiRiparazione.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace ravo::db {

void NotaTempo(const char* cosa, const QString& su) {
    static const bool attivi = std::getenv("RAVO_TEMPI") != nullptr;
    if (!attivi) return;
    static const auto inizio = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    // One call of the stream a line: lines of several threads stay whole.
    std::fprintf(stderr, "tempo %8.3f %s %s\n", s, cosa, su.toUtf8().constData());
}

} // namespace ravo::db
