/*
 * Sends message boxes, beeps and the other calls to one of three implementations, chosen afresh at
 * each call: the installed one, else the replaceable default, else a headless object that never
 * waits. Questions have a separate check, where a probe gives the company connection's open
 * transactions and a level above zero calls a handler. The installed pointers are not owned, so
 * each must be replaced or reset before its object is destroyed.
 */
#include "UserInterface.h"
#include "UiDefaults.h"
#include <QDebug>

namespace ravo {
namespace {
class HeadlessUserInterface : public UserInterface {
public:
    MsgBoxResult MsgBox(const QString&, int style, const QString&) override { return DefaultButtonOf(style); }
    void Beep() override {}
    void SetHourglass(bool) override {}
    void SetStatusText(const QString&) override {}
    std::optional<QString> InputBox(const QString&, const QString&, const QString& d) override { return d; }
};
HeadlessUserInterface g_headless;
UserInterface* g_ui = nullptr;
UserInterface* g_default = nullptr;
int (*g_probe)() = nullptr;
void logQuestion(const QString& question, int level) {
    // The question is inserted last, so a "%1" within its own text is not taken for a place
    // marker.
    qWarning().noquote() << QStringLiteral("Domanda con %1 transazioni aperte sull'archivio dell'azienda: %2")
                                .arg(level)
                                .arg(QString(question).replace(QLatin1Char('\r'), QLatin1Char(' ')));
}
void (*g_questionHandler)(const QString&, int) = &logQuestion;
} // namespace

PasswordPromptAnswer UserInterface::PasswordPrompt(const QString&, const QString&, const QString&) {
    return {PasswordPromptAnswer::Annulla, {}};
}

void UserInterface::AttesaServerIniziata(const QString&) {}
bool UserInterface::AttesaServerAnnullata() { return false; }
void UserInterface::AttesaServerFinita() {}

UserInterface& ui() { return g_ui ? *g_ui : g_default ? *g_default : g_headless; }
void setUserInterface(UserInterface* impl) { g_ui = impl; }
void setDefaultUserInterface(UserInterface* impl) { g_default = impl; }

void setCompanyTransactionProbe(int (*probe)()) { g_probe = probe; }
int CompanyTransactionLevel() { return g_probe ? g_probe() : 0; }

void CheckQuestion(const QString& question) {
    if (const int level = CompanyTransactionLevel(); level > 0 && g_questionHandler) g_questionHandler(question, level);
}
void setQuestionInTransactionHandler(void (*handler)(const QString&, int)) {
    g_questionHandler = handler ? handler : &logQuestion;
}

MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) { return ui().MsgBox(prompt, style, title); }
void Beep() { ui().Beep(); }

MsgBoxResult DefaultButtonOf(int style) {
    // For vbYesNo + vbQuestion + vbDefaultButton2, 4 + 32 + 256 = 292: the low three bits give row
    // 4, the default-button bits give column 1, and the answer is vbNo.
    const int buttons = style & 7;
    const int def = (style & 768) / 256; // 0, 1 or 2
    // Rows with fewer than three buttons repeat the last one, so vbDefaultButton3 on a two-button
    // box gives its second button.
    static const MsgBoxResult sets[7][3] = {
        {vbOK, vbOK, vbOK},           {vbOK, vbCancel, vbCancel},   {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel},      {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel},
        {vbNo, vbCancel, vbCancel}};
    return sets[buttons < 7 ? buttons : 0][def];
}

} // namespace ravo
