// The two windows over the folders where prints leave files: frmKelmoGestioneStampe
// ("Gestione stampe", the stored prints of "Stampe") and frmGestioneDocumentiPDF
// ("Gestione documenti PDF generati", "Documenti PDF"). Twins: one class, the
// differences given by the subclass. Each is shown modally, and the caller reads
// fileName after it closes (empty: nothing chosen).
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ravo {
class ActiveBar;
}

namespace ravo::client {

class frmGestioneFile : public QDialog {
    Q_OBJECT
public:
    ~frmGestioneFile() override;

    // The folder shown. A folder that is missing or cannot be read shows the
    // program folder instead.
    QString CurrentDirectory() const;
    void setCurrentDirectory(const QString& cartella);
    // The chosen file's full path, set by Ok; empty when nothing was chosen.
    QString fileName() const { return m_fileName; }
    void setfileName(const QString& v) { m_fileName = v; }

    // The selected file of the list (folder + "/" + entry), empty when none.
    QString FileSelezionato() const;
    // Selects the entry of that name in the list; False when it is not there.
    bool SelezionaFile(const QString& nome);

    Q_INVOKABLE void Ok();
    Q_INVOKABLE void EliminaFile();
    Q_INVOKABLE void Esci();
    Q_INVOKABLE void InviaFile();
    Q_INVOKABLE void ApriCartella();
    Q_INVOKABLE void Sfoglia();

    // Shows the window modally (tests install their own showing).
    void MostraModale();
    using Mostra = std::function<void(frmGestioneFile& finestra)>;
    static void RegistraMostra(Mostra mostra);
    // The folder picker of cmdSfoglia: the chosen folder, "" when cancelled.
    using SceltaCartella = std::function<QString(QWidget* owner, const QString& iniziale, const QString& titolo)>;
    static void RegistraSceltaCartella(SceltaCartella scelta);

    ActiveBar* acbControlli = nullptr;

protected:
    frmGestioneFile(const QString& nome, const QString& caption, const QString& titoloSfoglia, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // The window's own tools beyond the common ones.
    virtual void Strumento(const QString& nome) { (void)nome; }

private:
    void aggiornaLista();

    QLineEdit* txtPercorso = nullptr;
    QPushButton* cmdSfoglia = nullptr;
    QListWidget* filListaFile = nullptr;
    QString m_cartella;
    QString m_fileName;
    QString m_titoloSfoglia;
};

class frmKelmoGestioneStampe : public frmGestioneFile {
    Q_OBJECT
public:
    explicit frmKelmoGestioneStampe(QWidget* parent = nullptr);
    // Takes the content out of a signed ".p7m" file (any other file as it is) and
    // opens it with the desktop's program.
    Q_INVOKABLE void DecodificaP7M();

    // The open-file prompt of DecodificaP7M: the chosen path, "" when cancelled.
    using SceltaFile = std::function<QString(QWidget* owner)>;
    static void RegistraSceltaFile(SceltaFile scelta);

protected:
    void Strumento(const QString& nome) override;
};

class frmGestioneDocumentiPDF : public frmGestioneFile {
    Q_OBJECT
public:
    explicit frmGestioneDocumentiPDF(QWidget* parent = nullptr);
};

} // namespace ravo::client
