// frmProgressiviNumerazione ("Progressivi numerazione"): every numbering series
// of the company in the grid vsProgressivi. Rows are added and changed in the
// dialog frmProgressivoNumerazione and removed with a button; "mnuSalva" rewrites
// the whole table from the grid in one transaction. A series that another
// workstation issued a number on, added or deleted since the list was loaded
// brings the ownership question first, so issued numbers are never put back
// without the user's consent.
#pragma once
#include "fields/GrigliaModificabile.h"
#include "journal/clsCausaliContabili.h"
#include "setup/clsProgrNumerazione.h"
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
}

namespace ravo::client {

class FormEvents;

class frmProgressiviNumerazione : public QWidget, public GrigliaModificabile {
    Q_OBJECT
public:
    explicit frmProgressiviNumerazione(QWidget* parent = nullptr);
    ~frmProgressiviNumerazione() override;

    void Init_Griglie();
    void Carica_Griglia();
    // The series kind text of a register type and indicator ("" for a register
    // type "0" with an unknown indicator).
    static QString GetTipoProgressivo(const QString& TipoRegistro, const QString& IndOrdiniImpegni);
    // The grid text of a series kind, 0 to 9 ("1 = Fatture vendita").
    static QString TestoTipo(int tipo);
    // The indicator's grid text, and back from a grid or list text.
    static QString TestoIndicatore(const QString& IndOrdiniImpegni);
    static QString IndicatoreDaTesto(const QString& testo);
    // A series from the ten cells of a grid row.
    static SerieNumerazione SerieDaCelle(const QStringList& celle);
    // The five key parts as one comparable text.
    static QString ChiaveSerie(const SerieNumerazione& s);

    bool Verifica_campi_obbligatori() { return true; }
    bool Salva_Record(bool& Cancel);
    Q_INVOKABLE void Ok();
    Q_INVOKABLE void Aggiorna();
    void MsgBar(const QString& testo, bool pausa = false);

    ActiveBar* acbControlli = nullptr;
    QScrollArea* vsSfondo = nullptr;
    StatusBar* stbStato = nullptr;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdCanc;
    FlexGrid* vsProgressivi;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ApriRiga(bool nuova);
    QStringList Celle(int riga) const;
    std::vector<SerieNumerazione> SerieRegistrate();

    QWidget* m_superficie;
    FormEvents* m_eventi;
    bool m_primaVisualizzazione = true;
    // The series as the list loaded them, to see what changed meanwhile.
    std::vector<SerieNumerazione> m_caricate;
    std::unique_ptr<clsProgrNumerazione> m_progressivi;
    std::unique_ptr<clsCausaliContabili> m_causali;
};

} // namespace ravo::client
