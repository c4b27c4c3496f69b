// frmScriptWeb ("Script per compilazione automatica della pagina Web"): edits the
// auto-fill script of a record's web page, with the placeholder legend and the
// commands of the script language beside it.
#pragma once
#include <QDialog>

class QPlainTextEdit;

namespace ravo {
class ActiveBar;
}

namespace ravo::client {

class frmScriptWeb : public QDialog {
    Q_OBJECT
public:
    explicit frmScriptWeb(QWidget* parent = nullptr);

    // Copies the script (lines joined by CR LF) into testoScript and closes with premutoOk.
    void Elabora();
    // Writes the example script into Temp and opens it; every error is ignored.
    void CreaEsempioScript();
    static QString FileEsempio();

    QString testoScript;
    bool premutoOk = false;

    QPlainTextEdit* txtVariabili;
    QPlainTextEdit* txtComandi;
    QPlainTextEdit* txtScript;
    ActiveBar* acbControlli;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace ravo::client
