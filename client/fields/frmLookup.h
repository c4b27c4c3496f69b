// frmLookup: the value list of every F4 lookup. It runs one SQL statement on the
// company database, shows the rows in a grid and hands back the key of the row
// the user picks. The statement runs as one read-only query in a read-only
// transaction, so the statement text (shown and editable on the "SQL" tab) can
// never change data. Column widths the user saves live in the settings store per
// computer and per list title.
#pragma once
#include "runtime/Variant.h"
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;

namespace ravo::db {
class Recordset;
}

namespace ravo {

class ActiveBar;
class FlexGrid;

class frmLookup : public QDialog {
    Q_OBJECT
public:
    explicit frmLookup(QWidget* parent = nullptr);

    QString Sql() const;
    void setSql(const QString& sql);
    // The result: Empty (unset) until a command sets it.
    const Variant& ChiaveSelezionata() const { return m_chiave; }
    const Variant& ColonnaCodice() const { return m_colonnaCodice; }
    void setColonnaCodice(const Variant& v) { m_colonnaCodice = v; }
    void setTabAttivo(const Variant& v);

    // "OK", "Chiudi", "Esegui", "Help"; anything else does nothing.
    Q_INVOKABLE void Esegui_Comando_Form(const QString& avar_Comando);
    void EseguiQuery();
    void MsgBar(const QString& rsMsg, int rPauseFlag);
    void SalvaFormatoGriglia();
    void CaricaFormatoGriglia();
    // The settings-store name of a column's saved width.
    QString NomeFormatoColonna(int colonna) const;

    ActiveBar* acbControlli() const { return m_barra; }
    FlexGrid* vsGriglia() const { return m_griglia; }
    QTabWidget* tabLookup() const { return m_tab; }
    QPlainTextEdit* txtSQL() const { return m_sql; }

    // A statement the list accepts: one SELECT (or WITH ... SELECT), nothing after it.
    static bool IstruzioneConsentita(const QString& sql);

private:
    bool caricaDati(db::Recordset& rs, const QString& sql);
    void impostaTab(int indice);

    ActiveBar* m_barra;
    QTabWidget* m_tab;
    FlexGrid* m_griglia;
    QPlainTextEdit* m_sql;
    QStatusBar* m_stato;
    QLabel* m_pannello;
    Variant m_chiave;
    Variant m_colonnaCodice;
    Variant m_tabAttivo;
};

} // namespace ravo
