// FinestraAlbero: what the tree windows of the chart of accounts and of the
// causals share: the tree with its pictures, the status bar, the toolbar band
// "tlbStandard", the place and width inside the main window, MsgBar, the print
// dialog opened by name (its tool disabled while it is not in the build) and Esci.
#pragma once
#include <QString>
#include <QWidget>

namespace ravo {
class ActiveBar;
class ActiveBarBand;
class StatusBar;
class TreeView;
}

namespace ravo::client {

class FormEvents;

class FinestraAlbero : public QWidget {
    Q_OBJECT
public:
    // Flag -1: the message and ", attendere..."; otherwise the message as given.
    void MsgBar(const QString& rsMsg, int rPauseFlag = 0);
    Q_INVOKABLE void Stampa();
    Q_INVOKABLE void Esci();

    StatusBar* stbStato = nullptr;
    ActiveBar* acbControlli = nullptr;

protected:
    FinestraAlbero(const QString& nome, const QString& caption, const QString& nomeAlbero,
                   const QString& pannello, int larghezzaTwips, bool adattaLarghezza, const QString& stampa,
                   QWidget* parent);
    // The band the window adds its tools to; then CompletaBarra.
    ActiveBarBand* Banda() const;
    // Layout, shortcuts and the print tool's state; clicks go to StrumentoFinestra.
    void CompletaBarra();
    virtual void StrumentoFinestra(const QString& nome) = 0;
    void showEvent(QShowEvent* e) override;

    TreeView* albero = nullptr;
    FormEvents* eventi = nullptr;

private:
    QString m_stampa;
    int m_larghezza;
    bool m_adattaLarghezza;
    bool m_primaVisualizzazione = true;
};

// The hourglass for the length of a command.
class ClessidraAlbero {
public:
    ClessidraAlbero();
    ~ClessidraAlbero();
};

} // namespace ravo::client
