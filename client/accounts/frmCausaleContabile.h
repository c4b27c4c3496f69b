// frmCausaleContabile: the window that creates and changes one posting causal
// with every parameter: operativities, VAT register and document kind, proposed
// register numbers and series, admitted accounts, proposed sub-accounts, the
// simplified-accounting register, the single-stage VAT sub-account and the free
// fields. Opened modally for a result: the opener may preset the code with
// FocusDescrizione, then reads premutoOk and CausaleAttiva. One opening serves
// one causal: once loaded, its code stays read-only.
//
// A record window that departs from the shared shape in its two tools (mnuOk,
// mnuAnnulla), Enter as the confirmation, and its field rules: the VAT register
// type decides the usable document kinds and proposes one, the document kind
// the register of ventilated receipts, the accounting operativity the VAT
// register, the item operativity its two check boxes.
#pragma once
#include "fields/FormAnagrafica.h"
#include <QString>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace ravo {
class FlexGrid;
class OptionGroup;
class clsCausaliContabili;
class clsPianoConti;
class clsRiferimentiStandard;
}

namespace ravo::client {

class frmCausaleContabile : public FormAnagrafica {
    Q_OBJECT
    Q_PROPERTY(bool FocusDescrizione MEMBER FocusDescrizione)
    Q_PROPERTY(bool premutoOk MEMBER premutoOk)
    Q_PROPERTY(QString CausaleAttiva MEMBER CausaleAttiva)
public:
    explicit frmCausaleContabile(QWidget* parent = nullptr);
    ~frmCausaleContabile() override;

    // Set by an opener that preset the code: the causal loads when the window opens.
    bool FocusDescrizione = false;
    // Read by the opener after closing.
    bool premutoOk = false;
    QString CausaleAttiva;

    Q_INVOKABLE void Ok();
    Q_INVOKABLE void Chiudi();
    bool Verifica_campi_obbligatori() override;
    // The causal and its proposed sub-accounts in one transaction, after the
    // ownership question. Cancel True: refused, nothing stored.
    bool Salva_Record(bool& Cancel) override;
    void Azzera_Campi() override;
    // The description of a proposed pair: debit, " - " when both are given, credit.
    QString GetDescrizioneDareAvere(const QString& dare, const QString& avere);
    void Init_Griglie();
    // The document kinds, the ventilation register and the VAT register by the
    // register type, the kind and the accounting operativity.
    void Razionalizza_Campi();
    void CaricaCombo();

    // A list's position of a stored code (-1: the list has no entry for it), and
    // the code of a position ("" for none), by the column of the list.
    static int PosizioneCodice(const QString& colonna, int codice);
    static QString CodicePosizione(const QString& colonna, int posizione);

    QLabel* lblCod = nullptr;
    QLineEdit *txtCodiceCausale = nullptr, *txtDescrizioneCausale = nullptr;
    QTabWidget* tabSchede = nullptr;
    // Parametri
    QComboBox *cmbOperativitàContabile = nullptr, *cmbQuadratura = nullptr, *cmbOperativitàCespiti = nullptr,
              *cmbOperativitàIntra = nullptr, *cmbOperativitàRitenute = nullptr, *cmbOperativitàIntAut = nullptr;
    QLineEdit *txtSerieProposta = nullptr, *txtPosContropartita = nullptr;
    QCheckBox* chkNoSuElenchi = nullptr;
    // Partite / Scadenze
    QComboBox* cmbOperativitàPartite = nullptr;
    QCheckBox *chkSpostamento = nullptr, *chkDatiDocumento = nullptr, *chkInsoluto = nullptr;
    // IVA
    QComboBox* cmbTipoRegistroIVA = nullptr;
    QLineEdit *txtRegistroIva = nullptr, *txtRegistroIvaCorr = nullptr, *txtSottocontoIVARSM = nullptr;
    QLabel *lblRegistroIvaCorr = nullptr, *lblSottocontoIVARSM = nullptr;
    OptionGroup* optTipoCausale = nullptr;
    QRadioButton *optFattura = nullptr, *optNotaAccredito = nullptr, *optCorrispCosto = nullptr,
                 *optStornoCorrCosto = nullptr, *optIncPagFatturaSosp = nullptr, *optFatturaAcqRiv = nullptr,
                 *optNotaAccRivendita = nullptr, *optFatturaIvaEsigDiff = nullptr, *optNotaAccIvaEsigDiff = nullptr,
                 *optIncPagNAI = nullptr, *optIncPagFatturaIVACassa = nullptr, *optIncPagNAIVACassa = nullptr;
    // Conti ammessi
    FlexGrid* vsGriglia = nullptr;
    // Sottoconti proposti
    std::array<QLineEdit*, 10> txtDare{}, txtAvere{}, txtDesSottoconti{};
    // Contab. semplificata
    QComboBox* cmbTipoRegistroIVACRSemp = nullptr;
    QLineEdit* txtRegistroIVACRSemp = nullptr;
    // Campi liberi
    std::array<QLineEdit*, 5> txtDesLibero{}, txtLibero{};

protected:
    bool CaricaRecord(const QString& codice) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    bool DeviaFocusChiave() override;
    void ModoChiaveImpostato() override;
    void StrumentoFinestra(const QString& nome) override;
    void RecordSalvato() override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool caricaCausale(const QString& codiceCausale);
    void costruisci();
    // The nine lists with the column each stands for.
    std::vector<std::pair<QComboBox*, QString>> listeCodici() const;
    QString codiceLista(const QComboBox* c) const;
    void costruisciParametri(QWidget* scheda);
    void costruisciPartite(QWidget* scheda);
    void costruisciIva(QWidget* scheda);
    void costruisciContiAmmessi(QWidget* scheda);
    void costruisciSottoconti(QWidget* scheda);
    void costruisciSemplificata(QWidget* scheda);
    void costruisciLiberi(QWidget* scheda);
    void collega();
    // Rule 2 (the item check boxes by the item operativity) and Rule 3 (the
    // single-stage VAT sub-account by the register type).
    void RegolaPartite();
    void RegolaSottocontoRSM();
    // A click on a document kind, by the user or by Rule 1 selecting the default.
    void clickTipoCausale();
    void aggiornaDescrizioneCoppia(int i);
    void ricercaSottoconto(QLineEdit* campo, int riga);
    void validaSottocontoRSM(bool& Cancel);
    void validaNumeroRegistro(QLineEdit* campo);
    void descrizioniRigaGriglia(int riga);
    void grigliaValidaModifica(int riga, int colonna, bool& Cancel);
    void grigliaRiapriModifica(int riga, const QString& testo);
    // The code as loaded and saved: trimmed, upper case.
    QString codice() const;

    std::unique_ptr<clsCausaliContabili> m_causali;
    std::unique_ptr<clsPianoConti> m_piano;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    bool m_inRazionalizza = false;
    bool m_primaVisualizzazione = true;
};

} // namespace ravo::client
