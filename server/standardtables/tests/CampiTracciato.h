#pragma once
// The fields of a transfer file's fixed-width record as the tests write them: a text
// right-aligned (Dx) or left-aligned (Sx) in its width, or a run of blanks (B).
#include <QByteArray>

namespace ravo::test {

inline QByteArray Dx(const char* t, int w) { return QByteArray(t).rightJustified(w, ' '); }
inline QByteArray Sx(const char* t, int w) { return QByteArray(t).leftJustified(w, ' '); }
inline QByteArray B(int n) { return QByteArray(n, ' '); }

} // namespace ravo::test
