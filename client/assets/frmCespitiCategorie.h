// frmCespitiCategorie: the list of the fixed-asset categories, from which they are
// added and changed (through frmCespitiCategoria), deleted and printed.
#pragma once
#include "fields/FormElenco.h"
#include <memory>

namespace ravo {
class clsCespitiCategorie;
}

namespace ravo::client {

class frmCespitiCategorie : public FormElenco {
    Q_OBJECT
public:
    explicit frmCespitiCategorie(QWidget* parent = nullptr);
    ~frmCespitiCategorie() override;

    void Init_Griglie() override;
    void CaricaDati() override;
    void Stampa() override;
    // The statement of the print, for both kinds.
    static QString QueryStampaCategorie();

protected:
    bool ApriEditor(const QString* codice, QString& codiceSalvato, QStringList& riga) override;
    bool CancellaCodice(const QString& codice) override;

private:
    std::unique_ptr<clsCespitiCategorie> m_categorie;
};

} // namespace ravo::client
