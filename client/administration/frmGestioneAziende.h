// frmGestioneAziende ("Aziende"): the companies of the installation, one parameter
// file each in "D_AZI", and the active company named by "Aziatti.ini". From the
// list the user opens a company (the company switch), creates one (a file company
// copied from a model, or a server company registered), shows and changes one, or
// deletes one; and opens the standard-table window.
#pragma once
#include "administration/clsAziendeFile.h"
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
class clsAnagraficaAzienda;
namespace client {
class GroupBox;
}
}

namespace ravo::client {

class frmGestioneAziende : public QDialog {
    Q_OBJECT
public:
    explicit frmGestioneAziende(QWidget* parent = nullptr);
    ~frmGestioneAziende() override;

    static const QString kCaptionLista, kCaptionCreazione, kCaptionModifica;

    void Init_Controlli();
    void ImpostaGriglia();
    // The first selected company row, -1 when none.
    int GetIndiceAziendaSelezionata() const;
    Q_INVOKABLE void Ok();
    bool Verifica_campi_obbligatori();
    void MsgBar(const QString& testo, int pausa = 0);

    void NuovaAzienda();      // cmdNuovaAzienda
    void ApriAzienda();       // cmdApriAzienda
    void AnnullaAzienda();    // cmdAnnullaAzienda
    void TabelleStandard();   // cmdTabelleStandard

    // mnuDuplicaAzienda: a file company copied under a new code, which becomes active.
    void DuplicaAziendaJet();
    // The new code asked for the source code ("" when given up); tests put their own.
    static std::function<QString(QWidget* owner, const QString& sorgente)> ChiediCodiceDuplicato;

    bool CreaNuovaAziendaJet();
    bool CreaNuovaAziendaSql();
    void ModificaAziendaJet();
    void ModificaAziendaSql();

    // The folder picker and the open-file dialog; tests put their own ("" = cancelled).
    static std::function<QString(QWidget* owner, const QString& titolo, const QString& iniziale)> SfogliaCartelle;
    static std::function<QString(QWidget* owner, const QString& titolo, const QString& filtro)> ScegliFile;
    // Whether a file lies on a network file system (tests fake one).
    static std::function<bool(const QString& path)> SuFileSystemDiRete;
    // The window that opens after a creation whose company could not be opened.
    static std::function<void()> RiapriGestione;

    // The openings of the program's start-up (client/main sets them when it registers
    // the window): read the active company's files (-1 read), open a file or a server
    // company (False: not opened, told), end the program, and whether it was ended.
    struct Aperture {
        std::function<qint16()> LeggiAziendaAttiva;
        std::function<bool(QWidget* owner)> ApriAziendaJet;
        std::function<bool()> ApriAziendaSqlServer;
        std::function<void()> TerminaProgramma;
        std::function<bool()> ProgrammaTerminato;
    };
    static Aperture aperture;

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox *fraAziende = nullptr, *fraDatiAzienda = nullptr, *fraJet = nullptr, *fraSQL = nullptr,
             *FrameBox2 = nullptr;
    FlexGrid* grdAziende = nullptr;
    QPushButton *cmdNuovaAzienda = nullptr, *cmdApriAzienda = nullptr, *cmdAnnullaAzienda = nullptr,
                *cmdTabelleStandard = nullptr, *cmdArchiviSpec = nullptr, *cmdScegliModello = nullptr;
    QComboBox* cmbTipoDB = nullptr;
    QLineEdit *txtCodAzienda = nullptr, *txtNodoID = nullptr, *txtArchiviComuni = nullptr,
              *txtArchiviSpecifici = nullptr, *txtAzModello = nullptr, *txtNomeUtenteDB = nullptr,
              *txtPasswordDB = nullptr, *txtNomeServer = nullptr, *txtNomeDatabase = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void creaControlli();
    void collegaCampi();
    void tipoDB();
    void mostraDati(const QString& caption);
    // The company switch to the code; dopoCreazione: the company was just created.
    void CambiaAzienda(const QString& codice, bool dopoCreazione);
    bool puoChiudere();
    // The code of the selected row; "" after the message when none is selected.
    QString codiceSelezionato();
    void avvisa(const QString& testo, const QString& titolo = QString());
    // The standard-table window on a new archive, every table checked.
    void caricaTabelleStandard(const QString& database, const QString& password);
    // Asks the new company's Supervisore password twice; false on Annulla.
    bool ChiediPasswordSupervisore(QString& password);
    // The registration as typed, and the company service with this window's title,
    // status line and network test.
    clsAziendeFile::Registrazione registrazione() const;
    clsAziendeFile servizioFile();

    std::unique_ptr<clsAnagraficaAzienda> objAnagraficaAzienda;
    // The password shown by ApriAzienda: left as it is, the change keeps the stored one.
    QString m_passwordCaricata;
    bool m_soloVisualizza = false;
    bool m_chiusuraConfermata = false;
};

} // namespace ravo::client
