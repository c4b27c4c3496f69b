// frmPianoContiConto: the one window that creates and changes a row of the chart
// of accounts, at any level (group, account, sub-account), with its balance row.
// Opened modally for a result: the opener fills code fields and a FocusDes flag,
// then reads premutoOk and the three codes. One window, one row: once loaded, its
// codes stay read-only. A record window that departs from the shared shape in its
// three-level key, its two tools (mnuOk, mnuAnnulla), Enter as the confirmation
// and its save of two rows in one transaction.
#pragma once
#include "fields/FormAnagrafica.h"
#include "journal/clsPianoConti.h"
#include "runtime/Currency.h"
#include <QString>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace ravo::client {

class GroupBox;
class LabelBox;
class ValutaBox;

class frmPianoContiConto : public FormAnagrafica {
    Q_OBJECT
    Q_PROPERTY(bool FocusDesGruppo MEMBER FocusDesGruppo)
    Q_PROPERTY(bool FocusDesConto MEMBER FocusDesConto)
    Q_PROPERTY(bool FocusDesSottoconto MEMBER FocusDesSottoconto)
    Q_PROPERTY(bool premutoOk MEMBER premutoOk)
    Q_PROPERTY(QString GruppoAttivo MEMBER GruppoAttivo)
    Q_PROPERTY(QString ContoAttivo MEMBER ContoAttivo)
    Q_PROPERTY(QString SottocontoAttivo MEMBER SottocontoAttivo)
public:
    explicit frmPianoContiConto(QWidget* parent = nullptr);
    ~frmPianoContiConto() override;

    // Set by the opener before showing: load that level's row at once.
    bool FocusDesGruppo = false;
    bool FocusDesConto = false;
    bool FocusDesSottoconto = false;
    // Read by the opener after closing.
    bool premutoOk = false;
    QString GruppoAttivo, ContoAttivo, SottocontoAttivo;

    Q_INVOKABLE void Init_Controlli();
    Q_INVOKABLE void Ok();
    Q_INVOKABLE void Chiudi();
    Q_INVOKABLE void RefreshSaldi();
    bool Verifica_campi_obbligatori() override;
    // The chart row and, with "Varia saldi" checked, the balance row, in one
    // transaction after the ownership question. Cancel True: refused, nothing stored.
    bool Salva_Record(bool& Cancel) override;
    // The balance row alone (inside Salva_Record's transaction); True without a
    // write when "Varia saldi" is not checked.
    bool Salva_Record_Saldi(bool& Cancel);
    void Disabilita_Campi_Gruppo();
    void Disabilita_Campi_Conto();
    void Disabilita_Campi_Sottoconto();
    void Azzera_Campi() override;

    GroupBox* fmDatiTestata = nullptr;
    QLineEdit *txtCodGruppo = nullptr, *txtDesGruppo = nullptr, *txtCodConto = nullptr, *txtDesConto = nullptr,
              *txtCodSConto = nullptr, *txtDesSConto = nullptr;
    QLabel *lblCod = nullptr, *lblDes = nullptr, *lblCod2 = nullptr, *lblDes2 = nullptr, *lblCod3 = nullptr,
           *lblDes3 = nullptr;
    QTabWidget* tabSchede = nullptr;
    QComboBox* cmbSezioneBilancio = nullptr;
    QLabel* lblSezioneBilancio = nullptr;
    QCheckBox* chkInBilancio = nullptr;
    QCheckBox* chkMovimentaCentri = nullptr;
    QLineEdit* txtIndiceRiclassificazione = nullptr;
    LabelBox* LabelBox7 = nullptr;
    std::array<QLineEdit*, 5> txtRifIva{};
    std::array<QComboBox*, 5> cmbSegnoIva{};
    std::array<QLabel*, 5> lblIva{};
    QCheckBox* chkVariaSaldi = nullptr;
    std::array<ValutaBox*, 8> txtImporto{};
    std::array<QLineEdit*, 8> txtDA{};
    std::array<QLineEdit*, 5> txtLibero{};
    std::array<QLineEdit*, 5> txtDesLibero{};
    std::array<QLabel*, 5> lblLibero{};
    std::array<QLabel*, 5> lblDesLibero{};

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString&) override {}
    bool RecordVicino(QString&, bool) override { return false; }
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString&) override { return Variant(); }
    void showEvent(QShowEvent* e) override;
    void StrumentoFinestra(const QString& nome) override;

private:
    enum Livello { Gruppo, Conto, Sottoconto };
    struct Intestazione {
        QLineEdit* codice;
        QLineEdit* descrizione;
        QLabel* etichettaCodice;
        QLabel* etichettaDescrizione;
        int cifre;
    };
    const Intestazione& intestazione(Livello l) const { return m_livelli[l]; }
    Livello livelloCorrente() const;
    bool inModoChiave() const;

    void costruisci();
    void collega();
    void codiceGotFocus(Livello l);
    void codiceValidate(Livello l, bool& Cancel);
    void descrizioneGotFocus(Livello l);
    void ricercaF4(Livello l);
    void modoChiaveLivello(Livello l);
    // False when the row could not be read (told why, nothing loaded).
    bool Carica_Record();
    void Carica_Record_Saldi();
    // The six stored amounts of the code's balance row (none when there is no row).
    std::optional<std::array<Variant, 6>> LeggiSaldi();
    void variaSaldiClick();
    bool ScriviRigaPiano(bool& Cancel);
    void bloccaCampi(bool sezione, bool inBilancio, bool centri, bool rifIva, std::initializer_list<int> liberi);

    std::unique_ptr<clsPianoConti> m_piano;
    std::array<Intestazione, 3> m_livelli{};
    bool m_ricercaF4 = false;       // the lookup flag: set by the first F4, never cleared
    bool m_caricato = false;        // Carica_Record has run
    bool m_primaVisualizzazione = true;
    // The balance row as it was when the tab was loaded, for the store's check.
    std::optional<std::array<Variant, 6>> m_saldiCaricati;
};

} // namespace ravo::client
