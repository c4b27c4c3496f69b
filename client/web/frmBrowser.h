// frmBrowser: the program's own browser window, opened by the web button for one
// command. It shows only http and https pages, and gives the button the page
// model of what it shows: a snapshot of the document's elements and reachable
// frames, whose values and clicks go back to the very elements of that document.
// Values reach the page as JSON data, never as script text.
#pragma once
#include "inputs/PaginaWeb.h"
#include <QJsonValue>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QWebEngineView;

namespace ravo::client {

class frmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget* owner = nullptr);

    void Apri(const QUrl& indirizzo);
    bool Occupato() const { return m_occupato; }
    QWebEngineView* view() const { return m_view; }

    // Runs a function of the program's own script world on the page and waits
    // for its JSON result; the argument is passed as JSON data. Raises when the
    // page does not answer in time or the window is gone.
    QJsonValue Chiama(const QString& funzione, const QJsonValue& argomento, int timeoutMs = 10000);

private:
    QWebEngineView* m_view;
    QLineEdit* txtIndirizzo;
    bool m_occupato = false;
};

// The page model of one command's window.
std::shared_ptr<FinestraBrowser> ApriBrowserWeb(const QUrl& indirizzo, QWidget* owner);
// Makes the web button open its pages in frmBrowser.
void InstallaBrowserWeb();

} // namespace ravo::client
