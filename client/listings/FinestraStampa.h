// FinestraStampa: the frame of the listing print dialogs, on the processing-window
// frame with its "mnuStampa" tool. Each dialog chooses what to list and prints
// it (its Elabora, run by "mnuStampa" and Enter), either as a fixed-width text
// print that a service writes and the print-out routine sends to a destination,
// or as a report over a query. This frame adds what the listings share: the
// close tool that waits for a valid field in some dialogs, the roles of the date
// fields, the code fields with a list, the default start of a period, the
// report-format box and its settings key, and the two output paths.
#pragma once
#include "fields/CampoCodice.h"
#include "fields/FinestraElaborazione.h"
#include "fields/FormEvents.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsF4Ravo;
}

namespace ravo::client {

class TextBoxDate;

class FinestraStampa : public FinestraElaborazione {
    Q_OBJECT
public:
    ~FinestraStampa() override;

    // The listing's print: checks the selection and prints.
    void Elabora() override = 0;
    void Stampa() override { Elabora(); }

    // The roles of the date fields (what their validation checks besides the date).
    enum class RuoloData {
        DataStampa,         // today's date on entering when empty
        Inizio,             // period start, no further check
        InizioDopoScarico,  // period start after the last journal compaction
        Fine,               // period end, no further check
        FineDopoInizio,     // period end not before the start
    };

    // The default period start: the day after the last compaction when there was
    // one, else the start of the fiscal year holding `oggi` for a closing month
    // of 1 to 12, else 1 January of `oggi`'s year.
    static QDate InizioPeriodoDefault(const Variant& ultimoScarico, const Variant& meseChiusura, const QDate& oggi);
    // The report-format box from its stored setting: the value read as a number
    // made positive; 1 ticks the box, anything else clears it.
    static bool FormatoReportDaImpostazione(const Variant& valore);

    // A parameter of a report layout and the number format of a report field.
    struct Parametro {
        QString nome;
        QString testo;
    };
    struct Formato {
        QString campo;
        QString formato;
    };

protected:
    // nome: the window's class name; validaPrima: "mnuEsci" too closes only a
    // window whose focused field is valid.
    FinestraStampa(const QString& nome, const QString& caption, bool validaPrima, QWidget* parent = nullptr);
    // A window whose command is another (Enter and mnuElabora run Elabora) and that
    // offers printing beside it; superficieAdattata as the processing frame has it.
    FinestraStampa(const QString& nome, const QString& caption, Comando comando, bool superficieAdattata,
                   QWidget* parent = nullptr);

    // Ends the construction: the surface's size in twips, the common control
    // layout, the tools' shortcuts and the first field to take the focus.
    void Completa(int larghezzaTwips, int altezzaTwips, QWidget* primoCampo);

    // ---- Fields ----
    // The program's lookup lists (one of the frame's own without a main window).
    static clsF4Ravo& ListeF4();
    // A date field: highlight and help text on entering (today for an empty print
    // date), colours back on leaving, the date check and the checks of its role.
    // `inizio` is the start that an end is compared with; `ultimoScarico` gives the
    // date of the last compaction for the start that must follow it.
    void ImpostaCampoData(TextBoxDate* campo, const QString& aiuto, RuoloData ruolo, TextBoxDate* inizio = nullptr,
                          std::function<QDate()> ultimoScarico = nullptr);
    // A code field with a list: highlight and help text on entering; F4 and a click
    // on its caption open the list on the typed text; leaving it with anything but
    // digits does the same; a code of digits goes to `verifica`.
    // `f3`, when given, is the field's F3 (the linked window).
    void ImpostaCampoCodice(QLineEdit* campo, QLabel* etichetta, const QString& aiuto, RicercaF4 ricerca,
                            FormEvents::ValidateHandler verifica, std::function<void()> f3 = nullptr);
    // The customer or supplier field of a sub-account: "Cliente"/"Fornitore" on the
    // label and the field open for a customer or supplier account (kind "C"/"F" as
    // the company's account groups say), else the label hidden and emptied, the
    // field and the name emptied and read-only.
    static void AggiornaCliFor(const QString& sottoconto, QLabel* etichetta, QLineEdit* cliFor, QLineEdit* ragione);
    // A numeric field that takes only digits (rows per page, numbers).
    void ImpostaSoloCifre(QLineEdit* campo, const QString& aiuto);

    // The default period start as the frame computes it at load: written into
    // txtDaData, the last compaction into txtDataUltimoScarico when there was one.
    QDate CaricaInizioPeriodo(TextBoxDate* txtDaData, QLineEdit* txtDataUltimoScarico);
    // The date of the last journal compaction, invalid when there was none.
    static QDate DataUltimoScarico();

    // The report-format box kept under a settings key of the company.
    void CollegaFormatoReport(QCheckBox* box, const QString& chiave, const QString& predefinito);

    // ---- Output ----
    // The text path: the service writes the file (it gets the file's path, unique
    // to this run, in the program's "Temp" folder), then the file goes to the
    // print-out with the rows per page and the text print font; the file is
    // removed afterwards. A service that wrote no file prints nothing.
    void StampaTesto(const QString& nomeFile, const std::function<void(const QString& file)>& servizio,
                     const Variant& righePagina);
    // The report path: title, layout in the program folder, destination (a cancel
    // ends silently), the query, the parameters in order, the formats, and last
    // "@elaboratopresso" with the separator before the VAT number.
    void StampaReport(const QString& titolo, const QString& layout, QString sql, const std::vector<Parametro>& parametri,
                      const std::vector<Formato>& formati = {},
                      const QString& separatorePartitaIva = QStringLiteral(" P.IVA: "));

    // The checks of a date field of that role (the date check first).
    void validaData(TextBoxDate* campo, RuoloData ruolo, TextBoxDate* inizio, const std::function<QDate()>& ultimoScarico,
                    bool& Cancel);
    // A refused value: beep, the warning titled with the caption, the focus back.
    void rifiuta(QWidget* campo, const QString& messaggio);
    // The date a date field shows; invalid for the empty mask or a text that is no date.
    static QDate DataCampo(const TextBoxDate* campo);
    // The text a date field shows when it holds a date, else "" (the empty mask too).
    static QString TestoDataCampo(const TextBoxDate* campo);

    // As a child of the main window, placed and sized as the dispatcher's child
    // windows are (the two options fit it to its surface).
    void DimensionaComeFiglio(bool adattaLarghezza, bool adattaAltezza);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_dimensiona = false, m_adattaLarghezza = false, m_adattaAltezza = false, m_mostrata = false;

    // The report-format box and its key, stored when the window closes.
    QPointer<QCheckBox> m_formatoReport;
    QString m_chiaveFormato;
};

} // namespace ravo::client
