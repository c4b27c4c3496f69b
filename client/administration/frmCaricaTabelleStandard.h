// frmCaricaTabelleStandard ("Carica dati tabelle contabili standard"): loads into a
// company the standard tables of the prototype database: chart of accounts, posting
// causals (ordinary or simplified), references with the default sub-accounts,
// parameters, the counter-entry archive shared with the sales product, and the
// fixed-asset causals, categories and parameters. Each ticked load is one
// transaction; its messages show after it has ended.
#pragma once
#include "fields/FinestraElaborazione.h"
#include "standardtables/clsCaricaTabelleStandard.h"
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ravo::client {

class frmCaricaTabelleStandard : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCaricaTabelleStandard(QWidget* parent = nullptr);
    ~frmCaricaTabelleStandard() override;

    // A file company being created, not yet open in the program: the loads go to
    // that file through a connection of the window's own. False (told) when it
    // cannot be opened: the window does not open.
    bool ApriAziendaFile(const QString& percorso, const QString& password);

    void Elabora() override;
    bool Carica_Riferimenti();
    // False when the prototype or the company could not be opened.
    bool Caricato() const { return m_caricato; }
    int exec() override;

    // The prototype database; tests put their own.
    static std::function<QString()> Prototipo;

    std::array<QCheckBox*, 9> chkElaborazione{};
    QLineEdit *txtContoClienti = nullptr, *txtContoFornitori = nullptr, *txtSottocontoBanca = nullptr,
              *txtCostiStandard = nullptr, *txtRicaviStandard = nullptr;
    QLabel* lblAttenzione = nullptr;

    // The service (tests reach its connections).
    std::unique_ptr<clsCaricaTabelleStandard> objCaricaTabelleStandard;

private:
    void creaControlli();
    // One ticked load in a transaction of its own: the failure messages it returns
    // show after the commit. False after an unexpected error (rolled back, told).
    bool passo(const QString& stato, const std::function<QStringList()>& lavoro, bool& errori);
    // The question before a load of the causals that would remove the company's own:
    // each named with the registrations that use it.
    static QString DomandaCausaliProprie(const std::vector<clsCaricaTabelleStandard::CausaleFuoriStandard>& proprie);

    bool m_caricato = false;
};

} // namespace ravo::client
