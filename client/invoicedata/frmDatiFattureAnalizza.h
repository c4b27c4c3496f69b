// frmDatiFattureAnalizza ("Visualizza dati file telematico 'Trasmissione dati
// fatture'"): an invoice-data file shown as a table of its invoices with their
// counterparts (tab "Formato tabella") and as its text (tab "Formato XML"), where
// frmDatiFattureAnalizzaTrova selects the text at a line and column. Reads only.
#pragma once
#include "client/vatcomm/FinestraComunicazione.h"
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace ravo::client {

class frmDatiFattureAnalizzaTrova : public QDialog {
    Q_OBJECT
public:
    explicit frmDatiFattureAnalizzaTrova(QWidget* parent = nullptr);
    Q_INVOKABLE void cmdOk_Click();

    QLineEdit* txtRiga = nullptr;
    QLineEdit* txtColonna = nullptr;
    qint32 Riga = 0;
    qint32 colonna = 0;
    bool premutoOk = false;
};

class frmDatiFattureAnalizza : public FinestraComunicazione {
    Q_OBJECT
public:
    explicit frmDatiFattureAnalizza(QWidget* parent = nullptr);
    ~frmDatiFattureAnalizza() override;

    void Aggiorna() override {}
    void Init_Controlli() override;
    void Init_Griglie();
    bool CaricaFileDatiFatture(const QString& percorso);
    void ParseFileDatiFatture(const QString& percorso);
    Q_INVOKABLE void SelezionaFile();
    Q_INVOKABLE void TrovaRigaColonna();
    // The selection start of a line and column (from 1) in a text whose lines end
    // with CR LF; -1 before the start of the text.
    static qint64 PosizioneRigaColonna(const QString& testo, qint64 riga, qint64 colonna);

    // Tests replace them: the file to open ("" when cancelled); the find dialog shown.
    static std::function<QString(QWidget* finestra)> ScegliFile;
    std::function<void(frmDatiFattureAnalizzaTrova&)> mostraTrova;

    QTabWidget* tabStandard = nullptr;
    FlexGrid* vsRighe = nullptr;
    QPlainTextEdit* txtDati = nullptr;
    QLabel* lblNomeFile = nullptr;

protected:
    void Strumento(const QString& nome) override;
};

} // namespace ravo::client
