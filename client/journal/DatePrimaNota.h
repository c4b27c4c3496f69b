// The dates of the journal-entry window's date boxes, as its checks read them.
#pragma once
#include "runtime/VbRuntime.h"
#include <QDate>
#include <QString>

namespace ravo::client::primanota {

// A complete date typed in a date box ("__/__/____" and partial dates are not).
inline bool DataCompleta(const QString& testo) {
    return !testo.contains(QLatin1Char('_')) && vb::IsDate(Variant(testo));
}
inline QDate ComeData(const QString& testo) { return vb::CDate(Variant(testo)).date(); }

} // namespace ravo::client::primanota
