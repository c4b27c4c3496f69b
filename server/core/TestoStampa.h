// The work files of the text prints: the body of a print written line by line
// into a file of its own in the program's "Temp" folder, paged into a second one
// and delivered whole over the caller's file. Work files have unique names, so
// two runs from one folder never share them, and are removed on every way out;
// the caller's file is replaced only once the last page is written.
#pragma once
#include <QString>
#include <QTemporaryFile>
#include <functional>
#include <memory>

namespace ravo {

// Error 75 naming the file that could not be written.
[[noreturn]] void ErroreFileStampa(const QString& percorso, const QString& testo);

// An open work file in Temp (created when missing), named after `modello`
// ("Nome_XXXXXX.tmp"); removed when it goes out of scope.
std::unique_ptr<QTemporaryFile> FileLavoro(const QString& modello);

// The body of a print, one line at a time (UTF-8, CR LF, as the pagination reads it).
class TestoStampa {
public:
    explicit TestoStampa(const QString& modello);
    void operator<<(const QString& riga);
    // Closes the body and pages it through `impagina` (source, destination) into a
    // second work file ("~" and the body's model), which then replaces nomeFile whole.
    void Pubblica(const QString& nomeFile, const std::function<void(const QString&, const QString&)>& impagina);

private:
    QString m_modello;
    std::unique_ptr<QTemporaryFile> m_file;
};

} // namespace ravo
