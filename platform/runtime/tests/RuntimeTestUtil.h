// Small helpers shared by the runtime's tests.
#pragma once
#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include "runtime/Variant.h"
#include "runtime/VbRuntime.h"
#include <QDateTime>
#include <functional>

namespace runtimetest {

// The error number a call raises, 0 when it returns normally.
inline long errorOf(const std::function<void()>& f) {
    try { f(); } catch (const ravo::RuntimeError& e) { return e.Number(); }
    return 0;
}

inline QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC);
}

inline ravo::Currency cur(const char* text) { return ravo::Currency::fromDecimalText(QString::fromLatin1(text)); }

inline QString str(const QDateTime& d) { return ravo::vb::CStr(ravo::Variant(d)); }

} // namespace runtimetest
