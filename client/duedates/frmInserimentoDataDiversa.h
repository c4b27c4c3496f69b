// frmInserimentoDataDiversa: the modal prompt of the date from which the due dates
// of payment terms counting from "another date" start. It cannot be left without a
// valid date: OK, the close box and Esc all insist on one.
#pragma once
#include "ui/DataDiversaPrompt.h"
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {

class frmInserimentoDataDiversa : public QDialog {
    Q_OBJECT
public:
    explicit frmInserimentoDataDiversa(QWidget* parent = nullptr);

    // Null until a valid date is confirmed.
    QDate DataDiversa;

    void cmdOK_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // True with DataDiversa set when the text is a date; otherwise the beep, the
    // message and the focus back on the text.
    bool DataValida();

    QLabel* Label1;
    QLineEdit* txtData;
    QPushButton* cmdOK;
};

// The program's start-date prompt: the dialog, shown modally over the active window.
class PromptDataDiversaQt : public DataDiversaPrompt {
public:
    std::optional<QDate> Chiedi() override;
};

} // namespace ravo
