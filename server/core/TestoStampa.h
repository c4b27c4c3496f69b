// The work files of the text prints: the body written one line at a time into a
// work file of the run, paged into a second one, and the caller's file replaced
// whole by the result. Both work files have names of their own in the program's
// "Temp" folder, so two runs never share them, and are removed on every way out.
#pragma once
#include <QString>
#include <QTemporaryFile>
#include <functional>
#include <memory>

namespace ravo {

class ScritturaFile;

// A work file of the run, opened; modello is a QTemporaryFile template
// ("Nome_XXXXXX.tmp") under TempFolder(). Error 75 when it cannot be made.
std::unique_ptr<QTemporaryFile> FileLavoro(const QString& modello);

// The body of a print, one line at a time (UTF-8, CR LF, as the pagination reads it).
class TestoStampa {
public:
    explicit TestoStampa(const QString& modello);
    ~TestoStampa();
    void operator<<(const QString& riga);
    // Closes the body and pages it through `impagina` (source, destination) into a
    // second work file, which then replaces nomeFile whole; nomeFile is untouched
    // when anything before the last write fails.
    void Pubblica(const QString& nomeFile, const std::function<void(const QString&, const QString&)>& impagina);

private:
    QString m_modello;
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<ScritturaFile> m_righe;
};

} // namespace ravo
