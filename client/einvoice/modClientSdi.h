// The exchange client of the Interchange System (SdI): the program and arguments
// that start it for the open company, and the start itself. The client is started
// only as an absolute path of an existing executable file, with an argument list
// (never a shell line), and is not waited for.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ravo {
class clsRiferimentiStandard;
}

namespace ravo::client::modClientSdi {

struct Comando {
    QString programma;
    QStringList argomenti;
};

// "Comando client SDI" with "Parametro client SDI" split as a command line, every
// "<azienda>" replaced by the company code; with no command set, the default
// program "C:\Dalvo\Dalvo.exe" with "-A:<company>" and "-P:<archive root>".
Comando ComandoClientSdi(clsRiferimentiStandard& riferimenti, const QString& codiceAzienda,
                         const QString& cartellaAzienda);

// Starts the client of the open company; a program that is no executable file
// here gives a beep and the warning, titled `titolo`. True when it was started.
bool AvviaClientSdi(const QString& titolo);

// The starter of outside programs (tests put a recorder in its place).
extern std::function<bool(const QString& programma, const QStringList& argomenti)> AvviaProgramma;

} // namespace ravo::client::modClientSdi
