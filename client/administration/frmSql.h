// frmSql ("Esecuzione comandi SQL"): runs one text of SQL typed or loaded by the
// user on the open company, for repairs no other window offers. The text first
// runs as a trial rolled back at once; after the user's Yes it runs again and is
// committed, so no question ever waits with a transaction open.
#pragma once
#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace ravo {
class ActiveBar;
class StatusBar;
}

namespace ravo::client {

class frmSql : public QWidget {
    Q_OBJECT
public:
    explicit frmSql(QWidget* parent = nullptr);

    Q_INVOKABLE void Esegui();
    void Importa();   // mnuImporta
    void MsgBar(const QString& rsMsg, int rPauseFlag = 0);
    // Loads a file's lines, joined by a line break, after the current text; a file
    // that is not UTF-8 is read as Windows-1252.
    bool ImportaFile(const QString& file);
    // The transaction statements that would end the window's own transaction part way;
    // "" when the text has none (comments and quoted text are not looked at).
    static QString IstruzioneTransazione(const QString& testo);
    // A statement that changes the company connection's own settings, which the program
    // keeps itself (a PRAGMA other than a look at the schema or a check: the log's
    // checkpoints, the file's generation and id, the journal; a server session's SET,
    // RESET or DISCARD), as "PRAGMA user_version"; "" when the text has none.
    static QString IstruzioneConnessione(const QString& testo);

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    QPlainTextEdit* txtSql = nullptr;

private:
    void errore(long numero, const QString& descrizione);
};

} // namespace ravo::client
