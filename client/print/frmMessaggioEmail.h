// frmMessaggioEmail ("Nuovo messaggio"): recipients, subject, text and attachments
// of a message, completed by the user before it leaves; and InviaMessaggio, the
// one entry through which the program sends a message, on a window that may never
// be shown. The sending path follows ClientPosta: 0 the workstation's mail client
// (xdg-email), 1 the advanced mail-client path of the mail sender, 2 the internal
// SMTP sender (certified mail when the message goes as PEC).
#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ravo {
class ActiveBar;
class clsRiferimentiStandard;
}

namespace ravo::client {

class frmMessaggioEmail : public QDialog {
    Q_OBJECT
public:
    explicit frmMessaggioEmail(QWidget* parent = nullptr);
    ~frmMessaggioEmail() override;

    // Set by the caller before sending; the load puts the first three at 0.
    qint16 ClientPosta = 0;
    qint32 Priorita = 0;
    bool ConfermaLettura = false;
    bool inviaTramitePEC = false;

    // Sends one message through the path of ClientPosta, with the first
    // avar_numeroAllegati attachments. True when the path took the message; a
    // failure has been reported to the user (an unknown ClientPosta included).
    bool InviaMessaggio(const QString& avar_Destinatario, const QString& avar_Oggetto, const QString& avar_Messaggio,
                        const QStringList& avar_NomeAllegati, bool bln_InviaDirettamente, qint16 avar_numeroAllegati,
                        bool tramitePEC);
    bool Verifica_campi_obbligatori();
    // One message per recipient entry, each with every attachment. The served
    // entries leave the list; the window closes when all were served and otherwise
    // stays open with the rest.
    Q_INVOKABLE void Elabora();
    void Init_Controlli();

    // The recipient, subject and text fields and one attachment, as the print
    // object fills them before showing the window.
    void Compila(const QString& destinatario, const QString& oggetto, const QString& messaggio,
                 const QStringList& allegati);
    // Shows the window modally (tests install their own showing).
    void MostraModale();

    // Entries of the recipient list: 31 blanks, then the recipient text.
    static constexpr int kRientro = 31;

    // The open prompt of the attachments (tipo 1, every file) and of a recipients
    // file (tipo 2, text files preselected): the chosen path, "" when cancelled.
    using SceltaFile = std::function<QString(QWidget* finestra, int tipo)>;
    static void RegistraSceltaFile(SceltaFile scelta);
    using Mostra = std::function<void(frmMessaggioEmail& finestra)>;
    static void RegistraMostra(Mostra mostra);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void aggiungiDestinatario();
    void rimuovi(QListWidget* lista);
    void aggiungiAllegato();
    void leggiDestinatari();
    void aggiungiVoce(const QString& testo);

    QLineEdit* txtDestinatario;
    QPushButton* cmdIns;
    QPushButton* cmdCanc;
    QListWidget* lstDestinatari;
    QComboBox* cmbArchiviEmail;
    QPushButton* cmdSelezionaDa;
    QLineEdit* txtOggetto;
    QPlainTextEdit* txtMessaggio;
    QListWidget* lstAllegati;
    QPushButton* cmdInsAttachment;
    QPushButton* cmdCancAttachment;
    ActiveBar* acbControlli;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
};

// Registers the window for the dispatcher ("mnuInviaMessaggio") and makes it the
// print object's e-mail destination.
void RegistraMessaggioEmail();

} // namespace ravo::client
