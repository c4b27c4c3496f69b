// frmCausaliCespiti: the list of the fixed-asset movement causals, from which they
// are added and changed (through frmCausaleCespiti), deleted and printed. A causal
// that movements name is not deleted: its row stays and the window says so.
#pragma once
#include "fields/FormElenco.h"
#include <memory>

namespace ravo {
class clsCausaliCespiti;
}

namespace ravo::client {

class frmCausaliCespiti : public FormElenco {
    Q_OBJECT
public:
    explicit frmCausaliCespiti(QWidget* parent = nullptr);
    ~frmCausaliCespiti() override;

    void Init_Griglie() override;
    void CaricaDati() override;
    void Stampa() override;
    // The statement of the print, for both kinds, with the printed kind names.
    static QString QueryStampaCausali();

protected:
    bool ApriEditor(const QString* codice, QString& codiceSalvato, QStringList& riga) override;
    bool CancellaCodice(const QString& codice) override;
    void CodiciNonCancellati(const QStringList& codici) override;

private:
    std::unique_ptr<clsCausaliCespiti> m_causali;
};

} // namespace ravo::client
