// frmKelmoReportParametri ("Parametri"): the values a report's parameter file asks
// for. The file beside the layout ("<layout>.ini") holds the layout's own SELECT,
// written with placeholders, and one line per parameter:
//   IdParametro|Tipo|Default|Parametro|Valore     (Tipo 0 text, 1 number, 2 date)
// The values never become text of the statement: each placeholder turns into a
// positional parameter bound with the row's typed value.
#pragma once
#include "print/clsKelmo.h"
#include "runtime/Variant.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QPlainTextEdit;
class QTabBar;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
} // namespace ravo

namespace ravo::client {

// One parameter line of the file, its fields in file order.
struct ParametroReport {
    QString IdParametro, Tipo, Default, Parametro, Valore;
    static ParametroReport DaRiga(const QString& riga);   // missing fields are empty
};

// A statement with "?" in place of the placeholders, and the values in the order of the "?".
struct IstruzioneParametrica {
    QString sql;
    std::vector<Variant> parametri;
};

// Replaces each placeholder of the statement (whole tokens, the longest name first,
// never inside literals or bracketed names) by "?" with the row's value: text as
// text, number as Currency, date as a date (Null when empty or not a date). A row of
// another kind leaves its placeholder. The value is Valore, or Default when empty.
IstruzioneParametrica SostituisciParametri(const QString& sqlstm, const std::vector<ParametroReport>& righe);

// The statement is one SELECT, with no placeholder left in it.
bool IstruzioneSelezioneValida(const QString& sqlstm);

class frmKelmoReportParametri : public QDialog {
    Q_OBJECT
public:
    explicit frmKelmoReportParametri(QWidget* parent = nullptr);

    // Reads the parameter file into the window. False, after saying why, when the
    // file is missing or its statement is not one SELECT.
    bool CaricaDati(const QString& nomeFileIni);
    // Reads the file: the statement (its lines joined by blanks) and the parameter lines.
    static void CaricaFileIni(const QString& nomeFileParametri, QString& sqlstm, QStringList& matriceParametri);
    void InitGriglie();
    // "OK" or "Chiudi".
    void Esegui_Comando_Form(const QString& comando);
    // The grid's values into the statement, as positional parameters.
    void RigeneraSql(QString& sqlstm, std::vector<Variant>& parametri) const;
    void MsgBar(const QString& testo, bool pausa = false);
    // A cell of the grid is being edited.
    bool CellaInModifica() const;
    // Runs a tool of the toolbar as a click does.
    void strumento(const QString& nome);

    // Read by the print object after the window has closed.
    bool premutoOk = false;
    QString sqlStmConParametri;
    std::vector<Variant> parametriSql;

    FlexGrid* vsGriglia = nullptr;
    QTabBar* tabParametri = nullptr;
    QPlainTextEdit* txtSQL = nullptr;
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void applicaTab(int indice);
    bool valoreAccettato(int riga, const QString& testo);
    void suggerimento();

    QWidget* pnlParametri = nullptr;
    QWidget* pnlSql = nullptr;
    QString m_fileIni;
};

// The print object's parameter step: fills the window from the file, shows it
// modally and hands back its results.
clsKelmo::EsitoParametri ChiediParametriReport(const QString& nomeFileIni);

} // namespace ravo::client
