// Errors raised by the runtime and the data-access layer: a number and a text,
// the way callers test them (Err.Number / Err.Description).
#pragma once
#include <QString>
#include <stdexcept>

namespace ravo {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(long number, const QString& description, const QString& source = {})
        : std::runtime_error(description.toStdString()), m_number(number),
          m_description(description), m_source(source) {}
    long Number() const { return m_number; }
    const QString& Description() const { return m_description; }
    const QString& Source() const { return m_source; }

private:
    long m_number;
    QString m_description;
    QString m_source;
};

// The runtime's own error numbers that callers test.
namespace err {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long FileNotFound = 53;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccessError = 75;   // a file that cannot be written, renamed or removed
constexpr long InvalidUseOfNull = 94;
}

} // namespace ravo
