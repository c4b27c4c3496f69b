// frmUtenti ("Gestione utenti") lists the users of the open company;
// frmUtentiUtente ("Utente") edits one user: name, password and, for the
// supervisor, the state of every band-and-tool pair of the main window's menu.
// Only "Supervisore" adds and deletes users and changes rights.
#pragma once
#include <QDialog>
#include <QTableWidget>
#include <memory>

class QGroupBox;
class QLineEdit;
class QStatusBar;

namespace ravo {

class ActiveBar;
class clsUtenti;

// The grids of the two windows: a table whose row 0 is the heading (the
// horizontal header), as the windows count rows.
class GrigliaUtenti : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    // Rows counted with the heading.
    int Rows() const { return rowCount() + 1; }
    // The selected row counted with the heading; 0 when none.
    int Row() const { return currentRow() < 0 ? 0 : currentRow() + 1; }
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Commits a cell still being edited.
    void CommitEdit();
    bool InModifica() const { return state() == QAbstractItemView::EditingState; }
};

class frmUtentiUtente : public QDialog {
    Q_OBJECT
public:
    explicit frmUtentiUtente(QWidget* parent = nullptr);
    ~frmUtentiUtente() override;

    // In: a new user is being created. Out: saved, and the saved name.
    bool nuovoUtente = false;
    bool premutoOk = false;
    QString NomeUtente;

    void Init_Griglie();
    void CaricaListaBande();
    void CaricaListaVociTools(const QString& bandName, const QString& bandCaption);
    // Checks and saves; True when saved (the window then closes).
    bool Ok();
    bool Salva_Record();
    void MsgBar(const QString& rsMsg, int rPauseFlag);
    // The three "all" tools and the editing of the rights grid.
    void AbilitaModificaVoci(bool on);
    bool Modificato() const { return m_modificato; }
    void AzzeraModificato() { m_modificato = false; }

    QLineEdit* txtUtente;
    QLineEdit* txtPwd;
    QLineEdit* txtConfermaPwd;
    GrigliaUtenti* vsVoci;
    ActiveBar* acbControlli;

    // Close box and Esc: asks before losing typed changes.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void impostaTutti(const QString& stato);
    void esci();

    QGroupBox* gbVociMenu;
    QStatusBar* stbStato;
    std::unique_ptr<clsUtenti> m_utenti;
    bool m_modificato = false;
    bool m_chiusuraConfermata = false;
};

class frmUtenti : public QDialog {
    Q_OBJECT
public:
    explicit frmUtenti(QWidget* parent = nullptr);
    ~frmUtenti() override;

    void Init_Griglie();
    void Localizza_Record(GrigliaUtenti* griglia);
    void Ok();
    void MsgBar(const QString& rsMsg, int rPauseFlag);

    void mnuNuovo();
    void mnuModifica();
    void mnuElimina();

    GrigliaUtenti* vsGriglia;
    ActiveBar* acbControlli;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QGroupBox* fraUtenti;
    QStatusBar* stbStato;
    std::unique_ptr<clsUtenti> m_utenti;
};

} // namespace ravo
