// frmTabellaRiferimenti ("Riferimenti contabili"): the default sub-accounts,
// causals, fixed-asset causals and VAT codes of the automatic postings (the row of
// [Riferimenti Contabili] and six columns of [Tabella Azienda]) on the
// record-window base's keyless variant. The four save blocks run in one
// transaction; Enter does nothing, Esc closes.
#pragma once
#include "assets/clsCausaliCespiti.h"
#include "fields/FormAnagrafica.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "registry/clsCodiciIva.h"
#include "setup/clsTabRiferimenti.h"
#include <QHash>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ravo::client {

class GroupBox;
class SchedeCampi;

class frmTabellaRiferimenti : public FormAnagrafica {
    Q_OBJECT
public:
    // The four kinds of reference.
    enum class Tipo { Sottoconto, Causale, CausaleAmm, Iva };

    explicit frmTabellaRiferimenti(QWidget* parent = nullptr);
    ~frmTabellaRiferimenti() override;

    // No reference is mandatory.
    bool Verifica_campi_obbligatori() override { return true; }
    // The four blocks, each through its service call.
    bool Salva_Record(bool& Cancel) override { return Salva_record_01(Cancel); }
    bool Salva_record_01(bool& Cancel);
    bool Salva_record_02(bool& Cancel);
    bool Salva_record_03(bool& Cancel);
    bool Salva_record_04(bool& Cancel);
    void Azzera_Campi() override {}

    // The code box of a kind and index (the control arrays txtCodSottoconto 0-50,
    // txtCodCausale 0-25, txtCodCausaleAmm 0-10, txtCodIva 0-3), its description.
    QLineEdit* Codice(Tipo tipo, int indice) const;
    QLineEdit* Descrizione(Tipo tipo, int indice) const;
    // The code box that holds a column ("SottRicaviBolli", "Codice Iva Art 15"...).
    QLineEdit* CampoDellaColonna(const QString& colonna) const;

    SchedeCampi* tabSchede = nullptr;
    std::array<GroupBox*, 6> Frame{};
    QCheckBox* chkRicaviAccessoriSeparati;

protected:
    bool CaricaRecord(const QString& codice) override;
    bool SalvaRecordFinestra(bool& Cancel) override;

private:
    struct Campo {
        QLineEdit* codice = nullptr;
        QLineEdit* descrizione = nullptr;
        QLabel* caption = nullptr;
    };
    std::vector<Campo>& Campi(Tipo tipo);
    const std::vector<Campo>& Campi(Tipo tipo) const;
    void Lista(Tipo tipo, int indice);
    void Verifica(Tipo tipo, int indice, bool& Cancel);
    Variant Valore(const char* colonna) const;

    std::unique_ptr<clsTabRiferimenti> m_riferimenti;
    std::unique_ptr<clsPianoConti> m_pianoConti;
    std::unique_ptr<clsCausaliContabili> m_causali;
    std::unique_ptr<clsCodiciIva> m_codiciIva;
    std::unique_ptr<clsCausaliCespiti> m_causaliCespiti;
    std::vector<Campo> m_sottoconti, m_causaliCampi, m_causaliAmm, m_iva;
    QHash<QString, QLineEdit*> m_perColonna;
};

} // namespace ravo::client
