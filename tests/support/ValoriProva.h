#pragma once
// Amounts and dates as the tests write them: C("1234.56"), D("2024-03-31").
#include "runtime/Currency.h"
#include <QDate>
#include <QString>

namespace ravo::test {

inline Currency C(const char* t) { return Currency::fromDecimalText(QString::fromLatin1(t)); }
inline QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), Qt::ISODate); }

} // namespace ravo::test
