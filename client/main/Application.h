// Process-wide set-up of the program: Italian formats built in, the user
// interface for server code, application names for the settings store, and the
// program's own files in the data folder.
#pragma once
#include <QApplication>
#include <QIcon>
#include <QImage>

class QTranslator;

namespace ravo {

class RuntimeError;

// The program's application object: an error that a window lets through its event
// handler is reported ("Errore non gestito") and the program goes on, instead of
// unwinding through the event loop and ending the program.
class RavoApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// The unexpected-error box: "Errore non gestito. Codice: " + number, a carriage
// return, the description; the hourglass goes off first.
void SegnalaErroreNonGestito(const RuntimeError& e, const QString& titolo);

// Call once after the QApplication exists.
void initApplication(QApplication& app);

// The process's signals as the program needs them (initApplication sets them): a write
// past the file-size limit of the session (`ulimit -f`) fails with EFBIG, which the data
// layer gives back as a full disk, instead of ending the program with SIGXFSZ.
void PreparaSegnali();

// Loads Qt's own Italian texts (file dialogs, context and system menus, standard
// buttons) from the translations folder, or from `cartella` when given. False when
// the translation is not installed: Qt's dialogs then stay in English. The
// translator installed belongs to the application object.
QTranslator* CaricaTraduzioneQt(QApplication& app, const QString& cartella = QString());

// Writes the program's own files into the data folder when missing (the start
// logo "LOGOINI.JPG"); creates the folder and its "Temp" subfolder. The prototype
// "Ravo.mdb" of the installed resources is copied there when missing and copied
// again whenever the two differ, so the archive check sees a newer program's tables.
void InstallaRisorse(const QString& cartellaRisorse);
void InstallaRisorse();   // from the installed resources

// The start logo as the program draws it.
QImage LogoIniziale();

// The program's icon (windows and desktop launcher), drawn at the given size.
QImage IconaProgramma(int lato);
QIcon IconaProgramma();

} // namespace ravo
