#include "QtUserInterface.h"
#include "controls/ActiveBar.h"
#include "controls/MainFrame.h"
#include "frmPasswordDB.h"
#include "ui/UiDefaults.h"
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace ravo {

MsgBoxResult QtUserInterface::MsgBox(const QString& prompt, int style, const QString& title) {
    if ((style & 7) != vbOKOnly) CheckQuestion(prompt);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Ravo") : title);
    // Messages join their lines with carriage returns, as the services write them.
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // The answers carry their letter: in the box the letter alone answers, as Alt and the letter do.
    struct B { MsgBoxResult r; QString text; QMessageBox::ButtonRole role; };
    std::vector<B> buttons;
    switch (style & 7) {
    case vbOKCancel: buttons = {{vbOK, "OK", QMessageBox::AcceptRole}, {vbCancel, "&Annulla", QMessageBox::RejectRole}}; break;
    case vbAbortRetryIgnore: buttons = {{vbAbort, "Interrompi", QMessageBox::RejectRole}, {vbRetry, "Riprova", QMessageBox::AcceptRole}, {vbIgnore, "Ignora", QMessageBox::AcceptRole}}; break;
    case vbYesNoCancel: buttons = {{vbYes, "&Sì", QMessageBox::YesRole}, {vbNo, "&No", QMessageBox::NoRole}, {vbCancel, "&Annulla", QMessageBox::RejectRole}}; break;
    case vbYesNo: buttons = {{vbYes, "&Sì", QMessageBox::YesRole}, {vbNo, "&No", QMessageBox::NoRole}}; break;
    case vbRetryCancel: buttons = {{vbRetry, "Riprova", QMessageBox::AcceptRole}, {vbCancel, "&Annulla", QMessageBox::RejectRole}}; break;
    case vbNoCancel: buttons = {{vbNo, "&No", QMessageBox::NoRole}, {vbCancel, "&Annulla", QMessageBox::RejectRole}}; break;
    default: buttons = {{vbOK, "OK", QMessageBox::AcceptRole}}; break;
    }
    const MsgBoxResult def = DefaultButtonOf(style);
    std::vector<std::pair<QPushButton*, MsgBoxResult>> map;
    for (const auto& b : buttons) {
        QPushButton* pb = box.addButton(b.text, b.role);
        map.emplace_back(pb, b.r);
        if (b.r == def) box.setDefaultButton(pb);
    }
    const bool hg = m_hourglass;
    if (hg) QApplication::restoreOverrideCursor(); // a box never shows under an hourglass
    box.exec();
    if (hg) QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const auto& [pb, r] : map)
        if (box.clickedButton() == pb) return r;
    // Escape: the cancel-like answer of the set; where No acts, only Annulla leaves everything as it was.
    if ((style & 7) == vbNoCancel) return vbCancel;
    for (const auto& b : buttons)
        if (b.r == vbCancel || b.r == vbNo) return b.r;
    return buttons.front().r;
}

void QtUserInterface::Beep() { QApplication::beep(); }

void QtUserInterface::SetHourglass(bool on) {
    if (on == m_hourglass) return; // the hourglass does not nest: the last call wins
    m_hourglass = on;
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void QtUserInterface::SetStatusText(const QString& text) {
    MainFrame* f = mainFrame();
    if (!f) return;
    f->MsgBar(text, 0);
    // Said while the program works without returning to its events (a check of every
    // page of the company file): the status bar is painted at once, nothing else runs.
    if (ActiveBar* barra = f->acbControlli())
        if (ActiveBarBand* stato = barra->Band(QStringLiteral("staBarraStato")))
            if (QWidget* w = stato->widget(); w && w->isVisible()) w->repaint();
}

std::optional<QString> QtUserInterface::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    CheckQuestion(prompt);
    bool ok = false;
    QString t = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? QStringLiteral("Ravo") : title,
                                      prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return t;
}

// The prompt of the database password. Its window's values stand between the
// showings of one question; the close box sets nothing.
PasswordPromptAnswer QtUserInterface::PasswordPrompt(const QString& caption, const QString& prompt, const QString& fileName) {
    CheckQuestion(prompt);
    frmPasswordDB f(QApplication::activeWindow());
    f.setWindowTitle(caption);
    f.ImpostaMessaggio(prompt);
    f.ImpostaNomeDatabase(fileName);
    const bool hg = m_hourglass;
    if (hg) QApplication::restoreOverrideCursor();
    f.exec();
    if (hg) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (f.result() == QDialog::Accepted) return {PasswordPromptAnswer::Ok, f.PasswordDB};
    if (f.PremutoAnnulla) return {PasswordPromptAnswer::Annulla, {}};
    return {PasswordPromptAnswer::Chiuso, {}};
}

QtUserInterface::~QtUserInterface() { delete m_attesa; }

// Modal to the whole program: while the statement waits, only the notice takes input,
// so nothing else reaches the busy connection.
void QtUserInterface::AttesaServerIniziata(const QString& testo) {
    delete m_attesa;
    m_attesa = new QProgressDialog(QApplication::activeWindow());
    auto* etichetta = new QLabel(testo);
    etichetta->setWordWrap(true);   // two lines of a readable width, not one across the screen
    etichetta->setMinimumWidth(etichetta->fontMetrics().averageCharWidth() * 60);
    m_attesa->setLabel(etichetta);
    m_attesa->setCancelButtonText(QStringLiteral("Annulla"));
    m_attesa->setRange(0, 0);
    m_attesa->setWindowTitle(QStringLiteral("Ravo"));
    m_attesa->setWindowModality(Qt::ApplicationModal);
    m_attesa->setMinimumDuration(0);
    m_attesa->setAutoReset(false);
    m_attesa->setAutoClose(false);
    if (m_hourglass) QApplication::restoreOverrideCursor();
    m_attesa->show();
    QApplication::processEvents();
}

bool QtUserInterface::AttesaServerAnnullata() {
    if (!m_attesa) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    return m_attesa->wasCanceled();
}

void QtUserInterface::AttesaServerFinita() {
    if (!m_attesa) return;
    delete m_attesa;
    m_attesa = nullptr;
    if (m_hourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
}

} // namespace ravo
