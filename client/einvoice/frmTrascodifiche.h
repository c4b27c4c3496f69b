// frmTrascodifiche ("Tabelle trascodifica codici clienti/fornitori"): the code
// mappings of one customer or supplier and archive kind, kept in a grid and saved
// as a whole. In call mode the e-invoice import hands it the supplier and the
// codes of an invoice that have no mapping yet; the table is the only answer.
#pragma once
#include "fields/ConfermaSovrascritturaRecord.h"
#include <QDialog>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
class clsClientiFornitori;
class clsPianoConti;
class clsTrascodifiche;
}

namespace ravo::client {

class FormEvents;
class GroupBox;
class frmTrascodifica;

class frmTrascodifiche : public QDialog {
    Q_OBJECT
public:
    explicit frmTrascodifiche(QWidget* parent = nullptr);
    ~frmTrascodifiche() override;

    bool ModalitaRichiamata() const { return m_richiamata; }
    void setModalitaRichiamata(bool on);

    void Init_Controlli();
    void Init_Griglie();
    void Azzera_Campi();
    bool Verifica_campi_obbligatori();
    // Writes the grid in one transaction; clear: the key's stored set is replaced.
    // Without clear, through SalvaRigheVerificate: a stored row another window
    // stamped asks, with no transaction open, and a No writes nothing (Rifiutato).
    // NonSalvato after a failure (rolled back) or when nothing may be written.
    EsitoSovrascrittura Salva_Record(bool clear);
    void MsgBar(const QString& testo, bool pausa = false);
    // Whether a data row holds the code, regardless of letter case.
    bool PresenteCodiceEsterno(const QString& codice) const;

    // The import's call: the supplier, its name and the codes without a mapping as
    // rows of the grid, the window shown modally until it closes.
    void RichiamaPerImport(const QString& codiceFornitore, const QString& ragioneSociale, const QStringList& codici);

    Q_INVOKABLE void Nuovo();
    Q_INVOKABLE void Ritorno();
    Q_INVOKABLE void Pulisci();
    Q_INVOKABLE void Chiudi();

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox* GroupBox1;
    QLabel* lblTipo;
    QLabel* lblTipoArchivio;
    QComboBox* cmbTipo;
    QLineEdit* txtCliFor;
    QLineEdit* txtRagioneSociale;
    QComboBox* cmbTipoArchivio;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdCanc;
    FlexGrid* vsElenco;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString LetteraTipo() const;
    void ModoChiave();
    void EntrataDati();
    void ValidaCliFor(bool& Cancel, bool inValidazione);
    void ListaCliFor(const QString& ricerca, bool inValidazione);
    void Carica_Griglia();
    bool Cancella_Record(const QString& codiceEsterno);
    void Inserisci_Riga();
    void Modifica_Riga();
    void Elimina_Riga();
    std::unique_ptr<frmTrascodifica> PreparaDialogo();
    void DimensionaGriglia();
    QStringList Celle(int riga) const;

    QWidget* m_superficie = nullptr;
    FormEvents* m_eventi = nullptr;
    bool m_richiamata = false;
    bool m_centrata = false;
    std::unique_ptr<clsTrascodifiche> m_trascodifiche;
    std::unique_ptr<clsPianoConti> m_pianoConti;
    std::unique_ptr<clsClientiFornitori> m_cliFor;
};

} // namespace ravo::client
