// frmGestioneDatiAllegati ("Gestione dati elenchi clienti/fornitori"): the rows of
// the annual lists extracted for one year, with the counterparts' tax codes and
// VAT numbers coloured when missing or wrong, corrected one at a time in
// frmDettaglioAllegatiCliFor or deleted. A communication grid of the frame; the
// year shown is remembered for the other annual-list windows.
#pragma once
#include "fields/DialogoRiga.h"
#include "runtime/Currency.h"
#include "telematics/clsAllagatiCliFor.h"
#include "client/vatcomm/FinestraComunicazione.h"
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsClientiFornitori;
}

namespace ravo::client {

class ValutaBox;

class frmDettaglioAllegatiCliFor : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmDettaglioAllegatiCliFor(QWidget* parent = nullptr);
    ~frmDettaglioAllegatiCliFor() override;

    void Init_Controlli();
    bool Verifica_campi_obbligatori() override;
    void Ok() override;

    // The six list kinds, in value order.
    static const QStringList& TipiAllegato();

    QComboBox* cmbControparte = nullptr;
    QLabel* lblCliFor = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagSociale = nullptr;
    ValutaBox* txtImporto[2] = {nullptr, nullptr};
    QComboBox* cmbTipo = nullptr;
    QCheckBox* chkVariazioneAP = nullptr;

    // The edit's result, read by the grid after the dialog closed.
    bool premutoOk = false;
    qint32 ID = 0;
    QString IndicatoreCliFor;
    QString CodiceCliFor;
    QString RagioneSociale;
    Currency Imponibile;
    Currency imposta;
    qint16 tipo = 0;
    bool VariazioneAP = false;

protected:
    void SalvaDati() override {}

private:
    std::unique_ptr<clsClientiFornitori> m_cliFor;
};

class frmGestioneDatiAllegati : public FinestraComunicazione {
    Q_OBJECT
public:
    explicit frmGestioneDatiAllegati(QWidget* parent = nullptr);
    ~frmGestioneDatiAllegati() override;

    void Aggiorna() override;
    QString TitoloStampa() const override;
    void CaricaDati(const QString& anno);
    Q_INVOKABLE void ModificaRigo() override;

    // Test hook: shows the dialog modally (replaced by tests to drive it).
    std::function<void(frmDettaglioAllegatiCliFor&)> mostraDettaglio;

    clsAllagatiCliFor objAllegati;

protected:
    void DopoCaricamento() override;
    qint32 CancellaRecord(const QString& id) override;

private:
    void salva(frmDettaglioAllegatiCliFor& f, int r);
};

} // namespace ravo::client
