#include "core/TestoStampa.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include <QFile>
#include <QSaveFile>

namespace ravo {

namespace {

[[noreturn]] void ErroreFile(const QString& percorso, const QString& testo) {
    throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile scrivere il file ") + percorso + QStringLiteral(": ") + testo);
}

} // namespace

std::unique_ptr<QTemporaryFile> FileLavoro(const QString& modello) {
    QString cartella = TempFolder();
    modComuniRavo::CreaCartella(cartella);
    auto f = std::make_unique<QTemporaryFile>(cartella + QLatin1Char('/') + modello);
    if (!f->open()) ErroreFile(f->fileTemplate(), f->errorString());
    return f;
}

TestoStampa::TestoStampa(const QString& modello) : m_modello(modello), m_file(FileLavoro(modello)) {}

void TestoStampa::operator<<(const QString& riga) {
    const QByteArray b = riga.toUtf8() + "\r\n";
    if (m_file->write(b) != b.size()) ErroreFile(m_file->fileName(), m_file->errorString());
}

void TestoStampa::Pubblica(const QString& nomeFile,
                           const std::function<void(const QString&, const QString&)>& impagina) {
    if (!m_file->flush()) ErroreFile(m_file->fileName(), m_file->errorString());
    m_file->close();
    auto paginato = FileLavoro(QLatin1Char('~') + m_modello);
    paginato->close();
    impagina(m_file->fileName(), paginato->fileName());
    QFile letto(paginato->fileName());
    if (!letto.open(QIODevice::ReadOnly)) ErroreFile(paginato->fileName(), letto.errorString());
    QSaveFile out(nomeFile);
    if (!out.open(QIODevice::WriteOnly)) ErroreFile(nomeFile, out.errorString());
    while (!letto.atEnd()) {
        const QByteArray blocco = letto.read(1 << 16);
        if (out.write(blocco) != blocco.size()) ErroreFile(nomeFile, out.errorString());
    }
    if (!out.commit()) ErroreFile(nomeFile, out.errorString());
}

} // namespace ravo
