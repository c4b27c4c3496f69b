// frmKelmoDestinazioneStampa ("Scelta destinazione di stampa"): where a print goes
// (printer, preview, stored print, PDF, e-mail with the PDF, HTML, RTF, Excel),
// the copies and the print object's mail options. The print object fills the
// members, shows the dialog modally and reads them back (SelectPrintDestination).
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace ravo {
class ActiveBar;
}

namespace ravo::client {

class frmKelmoDestinazioneStampa : public QDialog {
    Q_OBJECT
public:
    explicit frmKelmoDestinazioneStampa(QWidget* parent = nullptr);

    // 0 to 8 (0 none), -1 after "mnuStampante", -2 after "mnuPagina".
    qint32 DestinazioneStampa() const { return m_destinazione; }
    QString CurrentPrinter() const { return m_currentPrinter; }
    void setCurrentPrinter(const QString& v);
    QString Port() const { return m_port; }
    void setPort(const QString& v);
    QString Report() const { return m_report; }
    void setReport(const QString& v);
    QString EMAIL() const { return m_email; }
    void setEMAIL(const QString& v);
    qint32 Copies() const { return m_copies; }
    void setCopies(qint32 v);
    bool EmailDiretto() const { return m_emailDiretto; }
    void setEmailDiretto(bool v);
    bool Comprimi() const { return m_comprimi; }
    void setComprimi(bool v);
    bool ApriDocumento() const { return m_apriDocumento; }
    void setApriDocumento(bool v);
    qint16 ClientPosta() const { return m_client[0]; }
    void setClientPosta(qint16 v) { impostaClient(0, v); }
    qint32 Priorita() const { return m_priorita[0]; }
    void setPriorita(qint32 v) { impostaPriorita(0, v); }
    bool ConfermaLettura() const { return m_conferma[0]; }
    void setConfermaLettura(bool v) { impostaConferma(0, v); }
    qint16 ClientPostaPEC() const { return m_client[1]; }
    void setClientPostaPEC(qint16 v) { impostaClient(1, v); }
    qint32 PrioritaPEC() const { return m_priorita[1]; }
    void setPrioritaPEC(qint32 v) { impostaPriorita(1, v); }
    bool ConfermaLetturaPEC() const { return m_conferma[1]; }
    void setConfermaLetturaPEC(bool v) { impostaConferma(1, v); }
    QString fileName() const { return m_fileName; }
    QString FileNamePDF() const { return m_fileNamePDF; }
    // The address is a certified one: "PEC:" before it and the "PEC" tab in front.
    void MostraInvioPEC();

    // Switches off an option (0 to 7) and its picture.
    void DisabledPeripheral(qint32 NumberPeripheral);
    // The selected option as DestinazioneStampa, its file asked first; the dialog
    // stays open when the file prompt is cancelled.
    Q_INVOKABLE void Ok();

    // "DOC_" + a unique stamp + ".PDF" in the program folder's "Documenti PDF"
    // (created first).
    static QString NomeFilePDFAutomatico();
    // The save prompt of the file options: folder, the two filters (the second one
    // preselected), the proposed name; "" when cancelled. The program asks with the
    // file dialog, confirming an overwrite; tests install their own.
    using SceltaFile = std::function<QString(QWidget* finestra, const QString& cartella, const QStringList& filtri,
                                             const QString& proposto)>;
    static void RegistraSceltaFile(SceltaFile scelta);

protected:
    void done(int r) override;
    void showEvent(QShowEvent* e) override;

private:
    void clicOpzione(int indice);
    void impostaClient(int scheda, qint16 v);
    void impostaPriorita(int scheda, qint32 v);
    void impostaConferma(int scheda, bool v);
    void abilitaScheda(int scheda);
    void prendiCopie();
    QString chiediFile(const QString& cartella, const QStringList& filtri, const QString& proposto = {});
    void chiudiCon(qint32 destinazione);

    ActiveBar* acbControlli = nullptr;
    QRadioButton* optTipoStampa[8] = {};
    QLabel* imgOutput[8] = {};
    QLabel* lblStampante = nullptr;
    QLabel* lblPercorso = nullptr;
    QLabel* lblReport = nullptr;
    QLabel* lblEmailLabel = nullptr;
    QLabel* lblEmail = nullptr;
    QLineEdit* txtCopie = nullptr;
    QScrollBar* vscCopie = nullptr;
    QCheckBox* chkEmailDiretto = nullptr;
    QCheckBox* chkComprimi = nullptr;
    QCheckBox* chkApriDocumento = nullptr;
    QTabWidget* tabParametriEmail = nullptr;
    // Index 0 the "Email standard" tab, 1 the "PEC" tab.
    QComboBox* cmbClientPosta[2] = {};
    QComboBox* cmbPriorita[2] = {};
    QLabel* lblPriorita[2] = {};
    QCheckBox* chkConfermaLettura[2] = {};
    QPushButton* cmdConfiguraEmailSender[2] = {};
    QLabel* lblFattoreScala = nullptr;

    qint32 m_destinazione = 0;
    QString m_currentPrinter, m_port, m_report, m_email;
    qint32 m_copies = 1;
    bool m_emailDiretto = false, m_comprimi = false, m_apriDocumento = false;
    qint16 m_client[2] = {0, 0};
    qint32 m_priorita[2] = {3, 3};
    bool m_conferma[2] = {false, false};
    QString m_fileName, m_fileNamePDF;
};

} // namespace ravo::client
