// frmImportFattureXMLOpzioni ("Parametri import fatture XML"): three options of
// the e-invoice import: the exchange client's database file, the archive folder
// the import's choosers start in, and the folder imported files are moved to.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ravo {
class ActiveBar;
class StatusBar;
class clsRiferimentiStandard;
}

namespace ravo::client {

class frmImportFattureXMLOpzioni : public QDialog {
    Q_OBJECT
public:
    // nome: the settings object name the position keys end with ("prima nota").
    explicit frmImportFattureXMLOpzioni(const QString& nomeOggettoParametri, QWidget* parent = nullptr);
    ~frmImportFattureXMLOpzioni() override;

    // The handler of the import window's tool "mnuOpzioni": the options of "prima nota", modally.
    static void ApriOpzioni(QWidget* parent);

    const QString& nomeOggettoParametri() const { return m_nome; }
    void CaricaImpostazioni();
    void SalvaImpostazioni();
    Q_INVOKABLE void Ok();
    void MsgBar(const QString& testo, bool pausa = false);

    // The file chooser of cmdSfogliaCartella: the chosen file, or "" when cancelled
    // (tests put their own in its place).
    static std::function<QString(QWidget* parent, const QString& filtro)> ScegliFile;

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    QLineEdit* txtPathArchiviDalvo = nullptr;
    QPushButton* cmdSfogliaCartella = nullptr;
    QPushButton* cmdGenera = nullptr;
    QComboBox* cmbDirectoryIniziale = nullptr;
    QComboBox* cmbDirectorySpostamento = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CaricaListeCartelle();
    QString ChiaveIniziale() const;
    QString ChiaveSpostamento() const;

    QString m_nome;
    bool m_centrata = false;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
};

} // namespace ravo::client
