// frmStampaScadenze: the due dates as a report, chosen by kind of counterpart,
// ranges of codes, groups, agents and dates, payment type, presentation, banks,
// sub-account, currency and state; each amount in the account currency through
// the due date's own rate, each due date in its ageing bucket counted from the
// moment of the print.
#pragma once
#include "listings/FinestraStampa.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ravo {
class clsAnagraficaAzienda;
class clsValute;
class clsClientiFornitori;
class clsPagamenti;
class clsBancheAzienda;
class clsBanche;
class clsAgenti;
class clsGruppiCliFor;
}

namespace ravo::client {

class TextBoxDate;

// The 23 values of a due-date print, in the order the report routine takes them.
struct SelezioneScadenze {
    QString archivio;   // "", "C", "F", "A" (the other due dates)
    QString daCodice, aCodice, tipoEffetto;
    QString daDataScadenza, aDataScadenza, daDataDocumento, aDataDocumento;   // "dd/mm/yyyy" or ""
    qint16 stato = 0;            // 0 open amounts, 1 every due date
    qint16 presentazione = 0;    // 0 every, 1 discount, 2 collection, 3 subject to collection
    QString bancaPresentazione, agenziaPresentazione, banca, agenzia;
    QString daAgente, aAgente, daGruppo, aGruppo;
    bool soloInsoluti = false;
    qint16 ordine = 1;           // 0 counterpart code, 1 due date, 2 counterpart name
    qint16 periodo = -1;         // -1 every bucket, else 0..8
    QString sottoconto, valuta;
};

class frmStampaScadenze : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmStampaScadenze(QWidget* parent = nullptr);
    ~frmStampaScadenze() override;

    void Elabora() override;
    void Init_Controlli();
    // The selection the dialog shows, as Elabora hands it over.
    SelezioneScadenze Selezione() const;
    // The report's record source for the engine of the open company.
    static QString IstruzioneStampaScadenze(const SelezioneScadenze& s, bool postgres);
    // The statement printed on the layout of its order, with its placeholders.
    void StampaReportStampaScadenze(const SelezioneScadenze& s);
    // Title and layout of an order.
    static QString TitoloReport(qint16 ordine);
    static QString LayoutReport(qint16 ordine);

    QRadioButton* optTipoScadenze[4] = {};
    TextBoxDate* txtDataStampa = nullptr;
    QCheckBox* chkStampaInsoluti = nullptr;
    QComboBox* cmbStato = nullptr;
    QComboBox* cmbTipoOrdinamento = nullptr;
    QComboBox* cmbTipoPagamento = nullptr;
    QComboBox* cmbTipoPeriodo = nullptr;
    QComboBox* cmbTipoPresentazione = nullptr;
    QLabel* lblDaCliFor = nullptr;
    QLineEdit* txtDaCodice = nullptr;
    QLabel* lblACliFor = nullptr;
    QLineEdit* txtACodice = nullptr;
    QLabel* lblDaGruppo = nullptr;
    QLineEdit* txtDaGruppo = nullptr;
    QLabel* lblAGruppo = nullptr;
    QLineEdit* txtAGruppo = nullptr;
    QLabel* lblDaAgente = nullptr;
    QLineEdit* txtDaAgente = nullptr;
    QLabel* lblAAgente = nullptr;
    QLineEdit* txtAAgente = nullptr;
    QLabel* lblSottoconto = nullptr;
    QLineEdit* txtSottoconto = nullptr;
    QLabel* lblValuta = nullptr;
    QLineEdit* txtCodValuta = nullptr;
    QLineEdit* txtDesValuta = nullptr;
    QLabel* lblBanca = nullptr;
    QLineEdit* txtCodiceBanca = nullptr;
    QLineEdit* txtCodiceAgenzia = nullptr;
    QLabel* lblBancaPres = nullptr;
    QLineEdit* txtCodiceBancaPres = nullptr;
    QLineEdit* txtCodiceAgenziaPres = nullptr;
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    TextBoxDate* txtDaDataDoc = nullptr;
    TextBoxDate* txtADataDoc = nullptr;

private:
    void tipoScadenzeClick();
    QString indicatore() const;
    void impostaBanca(QLineEdit* banca, QLineEdit* agenzia, QLabel* etichetta, bool aziendale, const QString& aiutoBanca,
                      const QString& aiutoAgenzia);
    void validaValuta(bool& Cancel);

    QString m_valutaInEntrata;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsValute> m_valute;
    std::unique_ptr<clsClientiFornitori> m_cliFor;
    std::unique_ptr<clsPagamenti> m_pagamenti;
    std::unique_ptr<clsBancheAzienda> m_bancheAzienda;
    std::unique_ptr<clsBanche> m_banche;
    std::unique_ptr<clsAgenti> m_agenti;
    std::unique_ptr<clsGruppiCliFor> m_gruppi;
};

} // namespace ravo::client
