// CommandWSFE ("Ravo.CommandWSFE"): the recipient-code button beside the
// e-invoicing fields of the customer and supplier window. Its pop-up writes one of
// the three conventional recipient codes, fills the registry fields with the data
// of a public-administration office read from the public-administration index
// through the exchange client's query tool, opens the index's page where an
// authorisation id is requested, and stores that id as a company secret.
// It keeps no data: it works on the host's boxes, bound at every focus.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolButton;
class QUrl;

namespace ravo {
class clsRiferimentiStandard;
}
namespace ravo::client::JSON {
class Valore;
}

namespace ravo::client {

class CommandWSFE : public QWidget {
    Q_OBJECT
public:
    explicit CommandWSFE(QWidget* parent = nullptr);

    // Settings of the company's settings store.
    static const QString kComandoVexorin;     // the query tool's path
    static const QString kAuthID;             // the authorisation id (protected)
    static const QString kIndirizzoPagina;    // the index's web host (no default)
    static const QString kComandoPredefinito; // the tool's path when none is stored

    // The host's controls, bound at every focus; read only when a command runs.
    void setComboboxTipoSoggetto(QComboBox* c) { m_tipoSoggetto = c; }
    void setTextboxIDUnivoco(QLineEdit* t) { m_idUnivoco = t; }
    void setTextboxRagioneSociale(QLineEdit* t) { m_ragioneSociale = t; }
    void setTextboxProvincia(QLineEdit* t) { m_provincia = t; }
    void setTextboxLocalità(QLineEdit* t) { m_localita = t; }
    void setTextboxCap(QLineEdit* t) { m_cap = t; }
    void setTextboxIndirizzo(QLineEdit* t) { m_indirizzo = t; }
    void setTextboxTelefono(QLineEdit* t) { m_telefono = t; }
    void setTextboxFax(QLineEdit* t) { m_fax = t; }
    void setTextboxEmail(QLineEdit* t) { m_email = t; }
    void setTextboxContatto(QLineEdit* t) { m_contatto = t; }
    void setTextboxCF(QLineEdit* t) { m_cf = t; }
    QComboBox* ComboboxTipoSoggetto() const { return m_tipoSoggetto; }
    QLineEdit* TextboxIDUnivoco() const { return m_idUnivoco; }
    // The host's settings store (its connection set); not owned.
    clsRiferimentiStandard* objRiferimentiStandard = nullptr;

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v);
    QString Tag() const;
    void SetTag(const QString& v);

    void mnuSette0_Click();
    void mnuSetteX_Click();
    void mnuSanMarino_Click();
    void mnuWizard_Click();
    void mnuRichiediAuthID_Click();
    void mnuInserisciAuthID_Click();

    // The request page: https, the stored host, "/documentale/n-webservices.php";
    // an invalid QUrl when no usable host is stored.
    QUrl IndirizzoRichiesta() const;

    // The authorisation-id prompt (masked); nullopt for Cancel. Tests put a script.
    static std::function<std::optional<QString>(QWidget* owner, const QString& prompt, const QString& titolo)>
        ChiediAuthID;
    // How long the query tool may run before it is stopped.
    static int TimeoutSecondi;

    QToolButton* cmdWSFE;
    QMenu* mnuPopup;
    QAction* mnuSette0;
    QAction* mnuSetteX;
    QAction* mnuSanMarino;
    QAction* mnuSep2;
    QAction* mnuWizard;
    QAction* mnuSep1;
    QAction* mnuRichiediAuthID;
    QAction* mnuInserisciAuthID;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void cmdWSFE_Click();
    void codiceFisso(const QString& codice);
    // The answer's members into the bound boxes.
    void compila(const JSON::Valore& risposta);

    QPointer<QComboBox> m_tipoSoggetto;
    QPointer<QLineEdit> m_idUnivoco, m_ragioneSociale, m_provincia, m_localita, m_cap, m_indirizzo, m_telefono, m_fax,
        m_email, m_contatto, m_cf;
};

// The query tool's answer file as text: UTF-8, or Windows-1252 when the bytes are
// no valid UTF-8.
QString DecodificaRispostaWSFE(const QByteArray& byte);

} // namespace ravo::client
