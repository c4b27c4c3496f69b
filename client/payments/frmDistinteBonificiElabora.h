// frmDistinteBonificiElabora ("Contabilizzazione distinta bonifici"): posts one
// issued supplier transfer list into one journal registration through
// clsElaboraFatture.ContabilizzaDistintaBonifici, which writes the rows, pays and
// flags the due dates and marks the list posted in one transaction. The accounts
// and the causal come from the company's references (shown only); the user types
// the commissions. A posting that wrote nothing leaves the window open.
#pragma once
#include "core/modRavoServer.h"
#include <QDialog>
#include <memory>

class QLineEdit;

namespace ravo {
class ActiveBar;
class StatusBar;
class clsBancheAzienda;
class clsCausaliContabili;
class clsClientiFornitori;
class clsDistinteBonifici;
class clsElaboraFatture;
class clsPrimaNota;
class clsSaldaconto;
class clsScadenze;
class clsTabRiferimenti;
}

namespace ravo::client {

class FormEvents;
class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmDistinteBonificiElabora : public QDialog, public modRavoServer::BarraStato {
    Q_OBJECT
public:
    explicit frmDistinteBonificiElabora(QWidget* parent = nullptr);
    ~frmDistinteBonificiElabora() override;

    // False (having said why) when the company has no references: the window is not to be shown.
    bool Carica_Riferimenti();
    bool Verifica_campi_obbligatori();
    Q_INVOKABLE void Elabora();
    void MsgBar(const QString& testo, int pausa = 0) override;

    // True once a registration was made.
    bool PremutoElabora = false;
    // Whether the references were read (the opener shows the window only then).
    bool RiferimentiCaricati() const { return m_riferimenti; }

    QLineEdit* txtNumeroDistinta = nullptr;
    TextBoxDate* txtDataDistinta = nullptr;
    ValutaBox* txtImportoCommissioni = nullptr;
    GroupBox* fraRiferimenti = nullptr;
    QLineEdit* txtContoClienti = nullptr;
    QLineEdit* txtContoFornitori = nullptr;
    QLineEdit* txtSottocontoBanca = nullptr;
    QLineEdit* txtSottocontoCommissioni = nullptr;
    QLineEdit* txtCausaleBonifici = nullptr;
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    FormEvents* m_eventi = nullptr;
    bool m_riferimenti = false;
    std::unique_ptr<clsElaboraFatture> objElaboraFatture;
    std::unique_ptr<clsTabRiferimenti> objTabRiferimenti;
    std::unique_ptr<clsDistinteBonifici> objDistinteBonifici;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsBancheAzienda> objBancheAzienda;
    std::unique_ptr<clsSaldaconto> objSaldaconto;
    std::unique_ptr<clsScadenze> objScadenze;
};

} // namespace ravo::client
