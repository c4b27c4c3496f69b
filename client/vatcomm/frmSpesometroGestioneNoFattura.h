// frmSpesometroGestioneNoFattura: the operations without invoice of a year, typed
// by hand (no invoice exists to extract), added, changed and deleted through
// frmSpesometroDettagliNoFattura. A communication grid of the frame.
#pragma once
#include "fields/DialogoRiga.h"
#include "runtime/Currency.h"
#include "client/vatcomm/FinestraComunicazione.h"
#include "vatcomm/clsSpesometro2013.h"
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsClientiFornitori;
}

namespace ravo::client {

class TextBoxDate;
class ValutaBox;

class frmSpesometroDettagliNoFattura : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmSpesometroDettagliNoFattura(QWidget* parent = nullptr);
    ~frmSpesometroDettagliNoFattura() override;

    void Init_Controlli();
    bool Verifica_campi_obbligatori() override;
    void Ok() override;

    QComboBox* cmbControparte = nullptr;
    QLabel* lblCliFor = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagSociale = nullptr;
    TextBoxDate* txtDataDoc = nullptr;
    ValutaBox* txtImporto[1] = {nullptr};
    QComboBox* cmbNoleggio = nullptr;
    QComboBox* cmbTipoSoggetto = nullptr;

    bool premutoOk = false;
    qint32 ID = 0;
    QString IndicatoreCliFor;
    QString CodiceCliFor;
    QString RagioneSociale;
    QString DataOperazione;
    qint16 IndTipoNoleggio = 0;
    Currency ImportoDocumento;

protected:
    void SalvaDati() override {}

private:
    std::unique_ptr<clsClientiFornitori> m_cliFor;
};

class frmSpesometroGestioneNoFattura : public FinestraComunicazione {
    Q_OBJECT
public:
    explicit frmSpesometroGestioneNoFattura(QWidget* parent = nullptr);
    ~frmSpesometroGestioneNoFattura() override;

    void Aggiorna() override;
    QString TitoloStampa() const override;
    void CaricaDati(qint32 anno);
    Q_INVOKABLE void AggiungiRigo() override;
    Q_INVOKABLE void ModificaRigo() override;

    // Test hook: shows the editor modally (replaced by tests to drive it).
    std::function<void(frmSpesometroDettagliNoFattura&)> mostraEditor;

    clsSpesometro2013 objSpesometro;

protected:
    void DopoCaricamento() override;
    qint32 CancellaRecord(const QString& id) override;

private:
    void salva(frmSpesometroDettagliNoFattura& f, int r);
};

} // namespace ravo::client
