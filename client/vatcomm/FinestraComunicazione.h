// FinestraComunicazione: the frame of the communication grid windows (operations
// of the VAT communication, operations without invoice, the invoice-data grid,
// the viewers of generated files): the child window with the grid vsMovimenti
// between the band "tlbStandard" and the legend Picture1, the year, kind and
// period combo tools with the selections remembered in the settings store, the
// loading of the grid from a recordset, the colours of tax codes and VAT numbers,
// the heading sort, the right-click menu with the CSV export, the row delete, the
// print and the close.
//
// How a window derives from it:
// - its constructor fills an Impostazioni (what the frame shows and does: combos
//   and their lists, period codes, settings keys, legend, print, columns to
//   colour, popup texts, double-click) and passes it to the frame's constructor,
//   adds its own tools to the band and ends with Completa(), which runs
//   Init_Controlli, RipristinaSelezioniToolbar and the first Aggiorna;
// - it overrides Aggiorna (its CaricaDati with the current selector values) and,
//   in CaricaDati, hands its server recordset to CaricaRecordset, which runs the
//   common loading steps and then DopoCaricamento (its formats, widths, computed
//   columns and ImpostaColorazioneGriglia);
// - an editing grid overrides AggiungiRigo, ModificaRigo (the double-click too)
//   and CancellaRecord (the server delete that EliminaRigo calls); a print title
//   comes from TitoloStampa (empty: nothing printed); a window with its own tools
//   or export overrides Strumento or mnuExportCSV_Click.
#pragma once
#include "core/clsRiferimentiStandard.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/RigheLette.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace ravo {
class ActiveBar;
class ActiveBarTool;
class FlexGrid;
class StatusBar;
}

namespace ravo::client {

class FinestraComunicazione : public QWidget {
    Q_OBJECT
public:
    // Cell colours (&HBBGGRR).
    static constexpr quint32 kValido = 0xFFFFFF;
    static constexpr quint32 kErrato = 0xFF;
    static constexpr quint32 kMancante = 0xC0FFFF;

    struct Impostazioni {
        QString nome, caption;
        // Combo tools, in the band's order kind, year, period; an empty list: no combo.
        QStringList tipi, anni, periodi;
        // The period code of a period list index (empty: the index's decimal text).
        std::function<QString(int)> codicePeriodo;
        // Settings keys of the remembered selections and their defaults; empty: not remembered.
        QString chiaveTipo, chiaveAnno, chiavePeriodo;
        QString predefinitoTipo = QStringLiteral("0"), predefinitoPeriodo = QStringLiteral("0");
        // Which combo changes reload.
        bool ricaricaTipo = true, ricaricaAnno = true, ricaricaPeriodo = true;
        // The standard tools of the editing grids (Aggiorna ... Esci); false: the window adds its own.
        bool strumentiStandard = true;
        // Among them "Aggiungi"; false: a grid whose rows are never added by hand.
        bool strumentoAggiungi = true;
        QString captionAggiorna = QStringLiteral("Aggiorna");
        // The legend panel: shown when legenda; its title line, hint and further text.
        bool legenda = false;
        QString titoloLegenda, suggerimentoLegenda, testoLegenda;
        // The heading texts of the loaded grid, by column (the server kind reports
        // field names in its own case); beyond them the field names.
        QStringList intestazioni;
        // Columns coloured by ImpostaColorazioneGriglia (-1: none).
        int colonnaPartitaIVA = -1, colonnaCodiceFiscale = -1;
        // The right-click menu's caption and its export entry.
        QString captionMenu = QStringLiteral("Opzioni griglia"), captionExport = QStringLiteral("Export CSV");
        QString tooltipGriglia;
        bool doppioClic = true;
        bool orizzontale = true;   // print orientation
        int larghezzaTwips = 0;    // 0: the main window's frame width
        int altezzaTwips = 7500;
    };

    ~FinestraComunicazione() override;

    // Panel 1 of stbStato: "Pronto" for an empty text, ", attendere..." added for -1.
    void MsgBar(const QString& rsMsg, int rPauseFlag = 0);

    // ---- Selectors ----
    virtual void Init_Controlli();
    QString GetAnnoFromToolbar() const;
    qint16 GetIndiceTipoFromToolbar() const;
    QString GetPeriodoFromToolbar() const;
    // The year entry whose text equals anno; none: the selection stays.
    void SetAnnoToolbar(const Variant& anno);
    // The entry of that index (read as a number); outside the list: the selection stays.
    void SetTipoToolbar(const Variant& indice);
    void SetPeriodoToolbar(const Variant& indice);
    void RipristinaSelezioniToolbar();
    void SalvaSelezioniToolbar();

    // ---- Data ----
    // CaricaDati with the current selector values.
    virtual void Aggiorna() = 0;
    void ImpostaColorazioneGriglia();
    // The colour of a VAT-number cell and of a tax-code cell for their texts.
    static quint32 ColorePartitaIVA(const QString& testo);
    static quint32 ColoreCodiceFiscale(const QString& testo);
    // A recordset value as a grid cell: flags "-1" / "0", dates "dd/mm/yyyy".
    static QString TestoCella(const Variant& v);

    // ---- Commands ----
    Q_INVOKABLE virtual void AggiungiRigo() {}
    Q_INVOKABLE virtual void ModificaRigo() {}
    Q_INVOKABLE void EliminaRigo();
    Q_INVOKABLE virtual void StampaGriglia();
    Q_INVOKABLE virtual void mnuExportCSV_Click();
    Q_INVOKABLE void ChiudiFinestra();
    // The heading click: the data rows sorted ascending by that column.
    void OrdinaPerColonna(int colonna);
    // The print title; empty: nothing is printed.
    virtual QString TitoloStampa() const { return QString(); }

    FlexGrid* vsMovimenti = nullptr;
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    QWidget* Picture1 = nullptr;
    ActiveBarTool* mnuTipo = nullptr;
    ActiveBarTool* mnuAnno = nullptr;
    ActiveBarTool* mnuPeriodo = nullptr;

    db::ConnectionPtr cn;
    clsRiferimentiStandard objRiferimentiStandard;

    // Runs scrivi (the server save, False when refused) in one transaction. For an
    // existing key the stored row is read first under lock: gone, or changed since
    // the load, the question "overwrite?" is asked once outside the transaction;
    // No writes nothing (annullato set), Yes writes. The row then stored is
    // remembered under the key scrivi returned in nuovoID.
    bool SalvaConVerifica(qint32 id, const std::function<bool(qint32& nuovoID)>& scrivi, bool& annullato);
    // A row of the grid saved through SalvaConVerifica: True when stored (nuovoID its
    // key). A refused save or a database error shows "Errore in fase di salvataggio
    // dei dati."; No to the question, nothing.
    bool SalvaRigo(qint32 id, const std::function<bool(qint32& nuovoID)>& scrivi, qint32& nuovoID);

protected:
    FinestraComunicazione(const Impostazioni& impostazioni, QWidget* parent);
    // At the end of the derived constructor: selectors filled and restored, first load.
    void Completa();
    const Impostazioni& impostazioni() const { return m_imp; }

    // The common loading steps over the recordset the window's server call opened
    // (trovato: it holds rows): header row, rows, widths, DopoCaricamento, the
    // remembered current cell. intestazioneSeVuoto writes the field names also when
    // no row was found.
    void CaricaRecordset(db::Recordset& T, bool trovato, bool intestazioneSeVuoto = false);
    virtual void DopoCaricamento() {}
    // The server delete of EliminaRigo: the rows deleted.
    virtual qint32 CancellaRecord(const QString& id) { (void)id; return 0; }
    // A tool of the band clicked (the frame's dispatch by name).
    virtual void Strumento(const QString& nome);
    // "Selezionare un rigo valido." when no data row is current; false then.
    bool RigoValido();
    // The file viewers: "Nome file: " and the label of the file shown, "(nessun file
    // selezionato)" at first, at the end of the band.
    QLabel* AggiungiNomeFile();

    // ---- Rows stored by another workstation since the load ----
    // The stored columns of the window's table and their grid columns, in the same
    // order: the row as loaded is remembered by key (CaricaRecordset, before any
    // format), and a change is written only after the stored row was read again
    // under lock and found as loaded.
    struct RigaMemorizzata {
        QString tabella;
        QStringList colonneTabella;
        std::vector<int> colonneGriglia;
    };
    void setRigaMemorizzata(const RigaMemorizzata& r) { m_memorizzata = r; }

    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void combo(ActiveBarTool* t, bool ricarica);
    // The stored row's compared cells, read now (locked when lock); nothing when gone.
    std::optional<QStringList> valoriMemorizzati(qint32 id, bool lock);
    QLabel* m_titoloLegenda = nullptr;
    RigaMemorizzata m_memorizzata;
    db::RigheLette m_caricate;
    Impostazioni m_imp;
    // The window's own tools by the letter of their caption, once it shows inside
    // the main window: a letter of the main menu's titles is taken by the menu there.
    void TastiPropri();
    bool m_primaVisualizzazione = true;
    bool m_salvate = false;
    std::vector<std::pair<QString, QString>> m_strumentiMarcati;
};

} // namespace ravo::client
