/*
 * Writes a print's body to a temporary file, has the caller's function page it into a second one,
 * and copies that over the requested file. Lines go through one checked writer, opened by the
 * constructor and closed by Pubblica, so no line can follow publication. Failures raise errors.
 */
#include "core/TestoStampa.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include <QFile>
#include "runtime/ScritturaFile.h"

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

// The work file keeps its name and its removal; its lines go through the checked writer.
TestoStampa::TestoStampa(const QString& modello) : m_modello(modello), m_file(FileLavoro(modello)) {
    // Closed but still owned: the object removes the file when destroyed, while the writer reopens
    // it by name.
    m_file->close();
    m_righe = std::make_unique<ScritturaFile>(m_file->fileName(), ScritturaFile::Modo::Tronca);
    if (!m_righe->apri()) m_righe->solleva();
}

// Defined here because ScritturaFile is incomplete in the header.
TestoStampa::~TestoStampa() = default;

void TestoStampa::operator<<(const QString& riga) {
    if (!m_righe->scrivi(riga.toUtf8() + "\r\n")) m_righe->solleva();
}

void TestoStampa::Pubblica(const QString& nomeFile,
                           const std::function<void(const QString&, const QString&)>& impagina) {
    // Closing first gives impagina the complete body.
    if (!m_righe->chiudi()) m_righe->solleva();
    auto paginato = FileLavoro(QLatin1Char('~') + m_modello);
    paginato->close();
    impagina(m_file->fileName(), paginato->fileName());
    QString errore;
    if (!ScritturaFile::Copia(paginato->fileName(), nomeFile, &errore))
        throw RuntimeError(err::PathFileAccessError, errore);
}

} // namespace ravo
