// frmProgressiviIva ("Progressivi IVA"): the VAT progressives that the final
// register prints and settlements carry forward, one family per tab of
// tabTipoProgressivi (period and year amounts per register and VAT code, the
// registers' last final print, the purchase pool, the receipts, the stored
// settlements), shown in the grid vsIva. Rows are added and changed in the
// dialog frmProgressivoIva and removed with a button; a save rewrites the tab's
// whole family from the grid in one transaction, after the ownership question
// when another window or workstation changed the family since the load.
#pragma once
#include "fields/GrigliaModificabile.h"
#include "vat/clsProgressiviIva.h"
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
class TabStrip;
class clsCausaliContabili;
class clsCodiciIva;
}

namespace ravo::client {

class FormEvents;

class frmProgressiviIva : public QWidget, public GrigliaModificabile {
    Q_OBJECT
public:
    explicit frmProgressiviIva(QWidget* parent = nullptr);
    ~frmProgressiviIva() override;

    // The grid's layout for family tipo (0-5), with its header row alone; another
    // tipo sets only the font.
    void Init_Griglie(int tipo);
    // The layout and the rows of the selected tab's family.
    void RiallineaTab();
    bool Verifica_campi_obbligatori() { return true; }
    void MsgBar(const QString& testo, bool pausa = false);
    // The family of the selected tab (its index less 1).
    int TipoSelezionato() const;

    // Rewrites family tipo from the grid, all or nothing. Cancel comes back True
    // when the user declined to overwrite what another holder changed (nothing
    // written); a failure writes nothing either. True when every row was stored.
    bool Salva_Record(int tipo, bool& Cancel);
    // Saves the selected tab and closes; a failed save keeps the window open.
    Q_INVOKABLE void Ok();

    // The row dialog for a new row, for the current row, and the removal.
    void cmdIns_Click();
    void cmdVar_Click();
    void cmdCanc_Click();

    // The key of a grid row of family tipo (register type, numbers, code or month,
    // as they are stored), for the dialog's duplicate check and the save.
    static QString ChiaveRiga(int tipo, const QStringList& celle);
    // The cells of a grid row.
    QStringList Celle(int riga) const;

    ActiveBar* acbControlli = nullptr;
    QScrollArea* vsSfondo = nullptr;
    StatusBar* stbStato = nullptr;
    TabStrip* tabTipoProgressivi = nullptr;
    FlexGrid* vsIva = nullptr;
    QPushButton* cmdIns = nullptr;
    QPushButton* cmdVar = nullptr;
    QPushButton* cmdCanc = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Carica_Griglia(int tipo);
    void Salva_E_Chiudi();
    void ApriRiga(bool nuova);
    // Before a change of tab: the save question when rows are unsaved.
    void tabTipoProgressivi_BeforeClick(bool& Cancel);
    // The stored family as comparable texts (stamps left out), sorted; the
    // settlements' amounts the grid does not show, by month.
    QStringList FamigliaRegistrata(int tipo, QHash<QString, LiquidazioneIva>* nascosti = nullptr);
    bool ScriviFamiglia(int tipo, bool& Cancel);
    void Ridimensiona();

    QWidget* m_superficie = nullptr;
    FormEvents* m_eventi = nullptr;
    bool m_primaVisualizzazione = true;
    std::unique_ptr<clsProgressiviIva> m_progressivi;
    std::unique_ptr<clsCodiciIva> m_codiciIva;
    std::unique_ptr<clsCausaliContabili> m_causali;
    // The family as loaded or last saved, to see what others changed meanwhile.
    int m_tipoCaricato = -1;
    QStringList m_caricata;
    QHash<QString, LiquidazioneIva> m_nascosti;
};

} // namespace ravo::client
