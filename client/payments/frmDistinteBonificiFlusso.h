// frmDistinteBonificiFlusso ("Generazione flusso bonifici"): writes the bank file of
// one supplier transfer list, CBI or SEPA, through the window-free writers of
// clsFlussoBonifici, then marks the list and its due dates issued. A file with
// errors is not kept and nothing is marked: the reason or the error report (a
// file of its own in Temp, opened in the desktop's application) is shown instead.
#pragma once
#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;

namespace ravo {
class ActiveBar;
class StatusBar;
class clsDistinteBonifici;
class clsFlussoBonifici;
class clsRiferimentiStandard;
}

namespace ravo::client {

class FormEvents;

class frmDistinteBonificiFlusso : public QDialog {
    Q_OBJECT
public:
    explicit frmDistinteBonificiFlusso(QWidget* parent = nullptr);
    ~frmDistinteBonificiFlusso() override;

    Q_INVOKABLE void Elabora();
    void MsgBar(const QString& testo, int pausa = 0);

    // True once a file was written and the list flagged.
    bool PremutoElabora = false;

    // The save dialog: the chosen path, "" when cancelled (tests replace it).
    // Its arguments: the window, true for SEPA.
    static std::function<QString(QWidget*, bool)> ScegliFile;
    // The program's own dialog, opened in the data folder.
    static QString DialogoFile(QWidget* w, bool sepa);
    // The moment a SEPA file is stamped with (tests fix it).
    static std::function<QDateTime()> Adesso;

    QComboBox* cmbFormato = nullptr;
    QLineEdit* txtNumeroDistinta = nullptr;
    QLineEdit* txtDataDistinta = nullptr;
    QLineEdit* txtDataEsecuzione = nullptr;
    QLineEdit* txtNomeSupporto = nullptr;
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    static QString Report(const QString& prefisso, const QString& testo);
    FormEvents* m_eventi = nullptr;
    std::unique_ptr<clsDistinteBonifici> objDistinteBonifici;
    std::unique_ptr<clsFlussoBonifici> objFlusso;
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;
    bool m_salvato = false;
};

} // namespace ravo::client
