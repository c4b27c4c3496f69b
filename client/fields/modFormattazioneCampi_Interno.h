// What the parts of modFormattazioneCampi share: the colour conversions, the
// property test, the design-time Enabled mark and two text helpers. Internal to client/fields.
// The parts: _Proprieta (kinds and properties), _Stati (states, colours, focus
// highlight, record-window modes), _Caricamento (set-up at load), _Tasti (key
// filters, text tests, Enter and Esc, date check, percentage fields) and
// _Scorrimento (scrolling, tabs, centring).
#pragma once
#include "modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include <QColor>
#include <QMetaObject>
#include <QWidget>

namespace ravo::client::modFormattazioneCampi::interno {

inline const char* const kMarca = "_ravoEnabledProgetto";

inline QColor daBGR(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
inline quint32 aBGR(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

inline bool haProprieta(const QWidget* w, const char* nome) { return w->metaObject()->indexOfProperty(nome) >= 0; }

// The text with leading and trailing blanks removed (blanks only, as the language's Trim).
inline QString trimBlank(const QString& s) { return vb::Trim(Variant(s)); }

inline void impostaSeDiverso(QWidget* c, const QString& t) {
    if (Testo(c) != t) ImpostaTesto(c, t);
}

} // namespace ravo::client::modFormattazioneCampi::interno
