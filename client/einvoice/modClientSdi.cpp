/*
 * Builds the start command of the exchange client from stored settings, checks it and passes it to
 * a replaceable starter. AvviaClientSdi takes the active company's connection, code and archive
 * folder from modRavoClient, lets ComandoClientSdi turn them into program and arguments, and then
 * either starts the program or beeps and warns.
 */
#include "modClientSdi.h"
#include "common/modRavoClient.h"
#include "core/clsRiferimentiStandard.h"
#include "modFattureXML.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QFileInfo>
#include <QProcess>

namespace ravo::client::modClientSdi {

namespace mrc = modRavoClient;

// startDetached returns as soon as the process is launched, so true says nothing about how the
// client ran or ended.
std::function<bool(const QString&, const QStringList&)> AvviaProgramma = [](const QString& programma,
                                                                           const QStringList& argomenti) {
    return QProcess::startDetached(programma, argomenti);
};

Comando ComandoClientSdi(clsRiferimentiStandard& riferimenti, const QString& codiceAzienda,
                         const QString& cartellaAzienda) {
    Comando c;
    c.programma = vb::AsText(riferimenti.GetRiferimentoStandard(Variant(QStringLiteral("Comando client SDI")),
                                                                Variant(QString())));
    QString parametri = vb::AsText(
        riferimenti.GetRiferimentoStandard(Variant(QStringLiteral("Parametro client SDI")), Variant(QString())));
    // Done before splitCommand cuts the text at blanks: "-A:<azienda>" with company 01 becomes the
    // single argument "-A:01".
    parametri.replace(QStringLiteral("<azienda>"), codiceAzienda);
    // With no command stored, the stored parameters are dropped too, and the default program gets
    // its own two arguments.
    if (c.programma.isEmpty()) {
        c.programma = QStringLiteral("C:\\Dalvo\\Dalvo.exe");
        // Each value one argument: a root with blanks stays whole.
        c.argomenti = {QStringLiteral("-A:") + codiceAzienda,
                       QStringLiteral("-P:") + modFattureXML::GetPathArchivioSdi(riferimenti, codiceAzienda,
                                                                                 cartellaAzienda, Variant(QStringLiteral("0")))};
        return c;
    }
    c.argomenti = QProcess::splitCommand(parametri);
    return c;
}

bool AvviaClientSdi(const QString& titolo) {
    clsRiferimentiStandard riferimenti;
    riferimenti.cn = mrc::ConnessioneAziendaAttiva();
    const Comando c = ComandoClientSdi(riferimenti, mrc::CodiceAziendaAttiva, mrc::PathArchiviAzienda);
    const QFileInfo programma(c.programma);
    // The order matters: an empty AvviaProgramma must be caught before the call, which would
    // otherwise throw std::bad_function_call. A failed start shares the "not found" message.
    if (!programma.isAbsolute() || !programma.isFile() || !programma.isExecutable() || !AvviaProgramma ||
        !AvviaProgramma(c.programma, c.argomenti)) {
        Beep();
        MsgBox(QStringLiteral("File '") + c.programma +
                   QStringLiteral("' non trovato, assicurarsi di aver installato correttamente il software di "
                                  "comunicazione con il Sistema di Interscambio denominato 'Dalvo'"),
               vbExclamation, titolo);
        return false;
    }
    return true;
}

} // namespace ravo::client::modClientSdi
