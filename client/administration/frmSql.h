// frmSql ("Esecuzione comandi SQL"): runs one text of SQL typed or loaded by the
// user on the open company, for repairs no other window offers. The text first
// runs as a trial rolled back at once; after the user's Yes it runs again and is
// committed, so no question ever waits with a transaction open. Both runs go under
// the data layer's guard (db/IstruzioniUtente.h): a statement that would end the
// window's transaction or change the connection's settings is refused, in any form.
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
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    QPlainTextEdit* txtSql = nullptr;

private:
    void errore(long numero, const QString& descrizione);
};

} // namespace ravo::client
