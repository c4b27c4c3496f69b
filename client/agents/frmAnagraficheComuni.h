// frmAnagraficheComuni ("Anagrafiche comuni"): the common registry of people and
// firms that are neither customers, suppliers nor agents, one row of
// [Anagrafiche Comuni] at a time: the registry block shared with the agent
// window, saved with one service call.
#pragma once
#include "FormSoggetto.h"
#include "registry/clsAnagraficheComuni.h"
#include <memory>

namespace ravo::client {

class frmAnagraficheComuni : public FormSoggetto {
    Q_OBJECT
public:
    explicit frmAnagraficheComuni(QWidget* parent = nullptr);
    ~frmAnagraficheComuni() override;

    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodiceServizio(const QString& codice) override;
    bool RipristinaRicarica() override;
    Variant GetMaxCodice() override;

private:
    std::unique_ptr<clsAnagraficheComuni> m_comuni;
};

} // namespace ravo::client
