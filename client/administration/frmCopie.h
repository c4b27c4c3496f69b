// frmCopie ("Gestione copie"): the backup copies of the open file company. The
// internal copy is one consistent copy per company in "COPIE_IN" of the program
// folder, restored over the company file through the engine; the external ones are
// two commands of the company's settings store, started as a program with its
// arguments (never through a shell).
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QRadioButton;

namespace ravo {
class ActiveBar;
class clsRiferimentiStandard;
namespace client {
class GroupBox;
}
}

namespace ravo::client {

class frmCopie : public QDialog {
    Q_OBJECT
public:
    explicit frmCopie(QWidget* parent = nullptr);
    ~frmCopie() override;

    void Init_Controlli();
    void AggiornaDataCopiaInterna();
    Q_INVOKABLE void Elabora();

    // The internal copy of the active company: COPIE_IN/<code>COPCG.MDB.
    static QString FileCopiaInterna();
    // A stored command split into an absolute executable program and its arguments;
    // False for a blank command or a program that is not one.
    static bool ComandoValido(const QString& comando, QString& programma, QStringList& argomenti);
    // Starts a program detached; tests put their own.
    static std::function<bool(const QString& programma, const QStringList& argomenti)> AvviaComando;

    ActiveBar* acbControlli = nullptr;
    GroupBox* fraOperazioni = nullptr;
    QRadioButton *optCopiaInterna = nullptr, *optCopiaEsterna = nullptr, *optRipristinoEsterno = nullptr,
                 *optRipristinoInterno = nullptr;
    QLabel *lblComandoBackup = nullptr, *lblComandoRestore = nullptr, *lblBackup = nullptr, *lblRestore = nullptr,
           *lblDataCopiaInterna = nullptr;

private:
    void creaControlli();
    void opzioneScelta();
    void copiaInterna();
    void copiaEsterna();
    void ripristinoInterno();
    void ripristinoEsterno();
    bool domanda(const QString& testo, int stile, const QString& titolo);
    void riapriAzienda();

    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;
};

} // namespace ravo::client
