// frmDistinteBonificiSelezione ("Selezione effetti"): the supplier due dates of one
// type of effect that no saved list holds, due by a limit date, offered for
// ticking. The ticked ones are appended to the transfer list's grid (cell by
// cell) on Ok; the window writes nothing. Due dates already in the list being
// edited (saved or not) are left out. The running total is checked against the
// (negative) amount limit after each mouse press on the grid, as a warning only.
#pragma once
#include "runtime/Currency.h"
#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
class clsBanche;
class clsDistinteBonifici;
}

namespace ravo::client {

class FormEvents;

class frmDistinteBonificiSelezione : public QDialog {
    Q_OBJECT
public:
    explicit frmDistinteBonificiSelezione(QWidget* parent = nullptr);
    ~frmDistinteBonificiSelezione() override;

    // Set by the opener before Localizza_Record.
    FlexGrid* objGrigliaPadre = nullptr;
    qint16 COLONNA_NUMEFF_FORMPADRE = 0;
    Currency TotaleGiàInDistinta;
    QString Tipo_di_Effetto() const { return m_tipo; }
    void setTipo_di_Effetto(const QString& tipo);

    void Init_Griglie();
    void Localizza_Record();
    void Aggiorna_Totali();
    Q_INVOKABLE void SelezionaTutto();
    Q_INVOKABLE void DeselezionaTutto();
    Q_INVOKABLE void Ok();
    Q_INVOKABLE void Chiudi();

    QLabel* lblTipoEffetto = nullptr;
    QLineEdit* txtImportoLimite = nullptr;
    QLineEdit* txtDataLimite = nullptr;
    QLineEdit* txtTotaleImporto = nullptr;
    QLineEdit* txtTotaleSelezione = nullptr;
    FlexGrid* vsScadenze = nullptr;
    ActiveBar* acbControlli = nullptr;

private:
    void premuto(int button, int row);

    FormEvents* m_eventi = nullptr;
    std::unique_ptr<clsDistinteBonifici> objDistinteBonifici;
    std::unique_ptr<clsBanche> objBanche;
    QString m_tipo;
};

} // namespace ravo::client
