// FormElenco: the list window of a master table edited through a row editor: the
// grid vsElenco (list-box selection, "Liberation Sans Narrow", heading in row 0), the band
// "tlbStandard" with mnuAggiungi, mnuModifica, mnuElimina, mnuStampa and mnuEsci,
// the status bar and MsgBar. A list says how its grid looks (Init_Griglie), fills
// it (CaricaDati), opens its row editor (ApriEditor) and deletes a code
// (CancellaCodice); the add / change / delete / resize steps are here.
//
// The row editor is a window shown modally whose properties the list reads
// afterwards: premutoOk, the saved code (its own property name) and
// StringaRigaGriglia, the cells of the new grid row joined by "|".
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
}

namespace ravo::client {

class FormEvents;

class FormElenco : public QWidget {
    Q_OBJECT
public:
    // Panel 1 of stbStato: "Pronto" for an empty text, ", attendere..." added for -1.
    void MsgBar(const QString& rsMsg, int rPauseFlag = 0);

    Q_INVOKABLE void Aggiungi();
    Q_INVOKABLE void Modifica();
    Q_INVOKABLE void Elimina();
    Q_INVOKABLE void Esci();
    virtual void Init_Griglie() = 0;
    virtual void CaricaDati() = 0;
    Q_INVOKABLE virtual void Stampa() = 0;

    FlexGrid* vsElenco = nullptr;
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;

protected:
    // nome, caption and the designed width in twips of the child window.
    FormElenco(const QString& nome, const QString& caption, int larghezzaTwips, QWidget* parent);
    // At the end of the derived constructor: the grid laid out and filled.
    void Completa();

    // The row editor shown modally, its code preset (change) or empty (add). True
    // when it was confirmed; then codice and riga hold the saved code and row cells.
    virtual bool ApriEditor(const QString* codice, QString& codiceSalvato, QStringList& riga) = 0;
    // Deletes one code; False when the service kept it (the row stays).
    virtual bool CancellaCodice(const QString& codice) = 0;
    // After every selected row was tried: the codes the service kept.
    virtual void CodiciNonCancellati(const QStringList& codici) { (void)codici; }

    // The grid's heading and columns: widths in twips and FlexGrid alignments.
    struct Colonna {
        const char* intestazione;
        int larghezza;
        int allineamento;
    };
    void ImpostaColonne(std::initializer_list<Colonna> colonne);

    // A row editor of the list: the window created by name and shown modally;
    // confirmed when its premutoOk is True, the code read from proprietaCodice.
    static bool EditorRiga(const QString& finestra, const QString& campoCodice, const QString& proprietaCodice,
                           const QString* codice, QString& codiceSalvato, QStringList& riga);

    void showEvent(QShowEvent* e) override;
    FormEvents* eventi = nullptr;

private:
    void strumento(const QString& nome);
    int m_larghezza;
    bool m_primaVisualizzazione = true;
};

} // namespace ravo::client
