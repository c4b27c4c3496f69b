// frmSql ("Esecuzione comandi SQL"): runs one text of SQL typed or loaded by the
// user on the open company, for repairs no other window offers. The text first
// runs as a trial rolled back at once; after the user's Yes it runs again and is
// committed, so no question ever waits with a transaction open. Each run goes in a
// session of its own, closed with it, under the data layer's guard
// (db/IstruzioniUtente.h): a statement that would end the window's transaction, change
// the connection's settings or reach beyond the company's data is refused, in any form,
// and nothing the text leaves in a session reaches the program's connection.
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

    // How long a text may run before the engine stops it (the tests shorten it).
    void ImpostaLimite(int millisecondi) { m_limiteMs = millisecondi; }
    // The Italian sentence put before an engine's error text ("" when the text has one).
    static QString FraseDellErrore(const QString& motore);

private:
    void errore(long numero, const QString& descrizione);
    int m_limiteMs = 10 * 60 * 1000;   // db::LimiteSessioneUtenteMs
};

} // namespace ravo::client
