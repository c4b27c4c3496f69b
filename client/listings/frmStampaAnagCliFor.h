// frmStampaAnagCliFor: the registry of the customers or of the suppliers as a
// report, synthetic or analytic, by code or by name, of the whole archive or of
// a range of codes.
#pragma once
#include "listings/FinestraStampa.h"
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace ravo {
class clsClientiFornitori;
}

namespace ravo::client {

class frmStampaAnagCliFor : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmStampaAnagCliFor(QWidget* parent = nullptr);
    ~frmStampaAnagCliFor() override;

    Q_INVOKABLE void Elabora() override;

    // The listing's record source: every registry field of the archive ("C" or
    // "F") with the descriptions of the codes it refers to, the code range (either
    // bound may be empty), by code (0) or by name (1); the analytic listing has
    // two derived columns more.
    static QString QueryElencoCliFor(const QString& archivio, const QString& daCodice, const QString& aCodice,
                                     qint16 ordine, bool analitico);

    QRadioButton* optClienti = nullptr;
    QRadioButton* optFornitori = nullptr;
    QRadioButton* optCodice = nullptr;
    QRadioButton* optRagioneSociale = nullptr;
    QRadioButton* optStampaSintetica = nullptr;
    QRadioButton* optStampaAnalitica = nullptr;
    QLabel* lbldaCodice = nullptr;
    QLineEdit* txtdaCodice = nullptr;
    QLineEdit* txtdaRagSoc = nullptr;
    QLabel* lblaCodice = nullptr;
    QLineEdit* txtaCodice = nullptr;
    QLineEdit* txtaRagSoc = nullptr;

private:
    QString archivio() const;
    void StampaElencoSintetico(const QString& archivio, const QString& daCodice, const QString& aCodice, qint16 ordine);
    void StampaElencoAnalitico(const QString& archivio, const QString& daCodice, const QString& aCodice, qint16 ordine);
    void impostaCodice(QLineEdit* codice, QLineEdit* ragione, QLabel* etichetta, const QString& aiuto);

    std::unique_ptr<clsClientiFornitori> m_cliFor;
};

} // namespace ravo::client
