// Lets gtest print Qt values readably in failure messages.
#pragma once
#include <QString>
#include <ostream>
#include <string>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace ravo::test {
// A text as a std::string, for a comparison with a literal that prints both sides.
inline std::string Std(const QString& t) { return t.toStdString(); }
} // namespace ravo::test
