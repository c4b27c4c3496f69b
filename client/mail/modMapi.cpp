/*
 * Hands a message to the desktop mail client by running xdg-email and translates the outcome into
 * Simple MAPI codes. InviaEmailMapiAvanzata builds the argument list, stops at the first missing
 * attachment or unusable recipient, then runs the program through the registered runner or,
 * without one, through ShellSync. A failure is shown in a message box with the text of
 * DescrizioneErroreMapi before false is returned.
 */
#include "mail/modMapi.h"
#include "common/modComuniRavo.h"
#include "common/modShellSync.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QFileInfo>

namespace ravo::client::modMapi {

namespace {

// Holds the replacement runner for the whole process; while it is empty, the real program is
// started.
Esecutore& esecutore()
{
    static Esecutore e;
    return e;
}

// The pointer goes back to its default shape first, so that a busy cursor does not stay over the
// message box.
void messaggio(const char* prefisso, qint32 codice)
{
    modComuniRavo::MousePointerDefault();
    MsgBox(QLatin1String(prefisso) + QString::number(codice) + QStringLiteral(" - Descrizione errore: ") +
               DescrizioneErroreMapi(codice),
           vbExclamation, QStringLiteral("InviaEmailMapiAvanzata"));
}

} // namespace

void RegistraEsecutore(Esecutore e)
{
    esecutore() = std::move(e);
}

QString DescrizioneErroreMapi(qint32 codice)
{
    // The index is the code itself, so the order must not change. The null entry at 7 keeps the
    // later codes in place, and code 7 is answered as "MAPI Error 7".
    static const char* const testi[27] = {"",
                                          "User Abort",
                                          "Failure",
                                          "LogIn Failure",
                                          "Disk Full",
                                          "Insufficient Memory",
                                          "Access Denied",
                                          nullptr,
                                          "Too Many Sessions",
                                          "Too Many Files",
                                          "Too Many Recipients",
                                          "Attachment Not Found",
                                          "Attachment Open Failure",
                                          "Attachment Write Failure",
                                          "Unknown Recipient",
                                          "Bad Recipient Type",
                                          "No Messages",
                                          "Invalid Message",
                                          "Text Too Large",
                                          "Invalid Session",
                                          "Type Not Suppported",
                                          "Ambiguous Recipient",
                                          "Message in Use",
                                          "Network Failure",
                                          "Invalid Edit Fields",
                                          "Invalid Recipient",
                                          "Not Supported"};
    if (codice >= 0 && codice <= 26 && testi[codice])
        return QLatin1String(testi[codice]);
    return QStringLiteral("MAPI Error ") + QString::number(codice);
}

bool InviaEmailMapiAvanzata(const QString& destinatario, const QString& oggetto, const QString& testo,
                            const QStringList& allegati, bool inviaDirettamente, qint16 numeroAllegati)
{
    (void)inviaDirettamente;   // the mail client always shows its compose window
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), oggetto, QStringLiteral("--body"), testo};
    // numeroAllegati limits how many entries of the list are taken; zero or a negative count
    // attaches none, and a count beyond the list stops at its end.
    for (int i = 0; i < numeroAllegati && i < allegati.size(); ++i) {
        if (!QFileInfo(allegati[i]).isFile()) {
            messaggio("Messaggio non inviato. Errore = ", 11);
            return false;
        }
        // The absolute path does not depend on the directory the program runs in.
        args << QStringLiteral("--attach") << QFileInfo(allegati[i]).absoluteFilePath();
    }
    // The recipient text is one name, as given; it never becomes an option of the program.
    const QString nome = destinatario.trimmed();
    // A recipient such as "--attach" would be read as an option by xdg-email, so it is refused
    // with code 14 before anything is started.
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('-'))) {
        messaggio("MAPIResolveName fallito. Errore = ", 14);
        return false;
    }
    args << nome;
    int uscita = 0;
    try {
        uscita = esecutore() ? esecutore()(QStringLiteral("xdg-email"), args)
                             : modShellSync::ShellSync(QStringLiteral("xdg-email"), args, 300000);
    } catch (const RuntimeError& e) {
        // Error 53 counts as a program that could not be started and ends as code 3; any other
        // RuntimeError is treated like exit status 4 and ends as code 2.
        uscita = e.Number() == 53 ? -1 : 4;
    }
    // xdg-email: 1 syntax, 2 a file missing, 3 no mail client or tool, 4 the action failed.
    qint32 codice = 0;
    // Exit status 2 becomes 11 (attachment not found), while 1, 4 and other positive values become
    // 2 (failure).
    if (uscita < 0 || uscita == 3)
        codice = 3;
    else if (uscita == 2)
        codice = 11;
    else if (uscita != 0)
        codice = 2;
    // Code 3 gets its own prefix, because no mail client was reached at all.
    if (codice == 3) {
        messaggio("Logon fallito. Errore = ", codice);
        return false;
    }
    if (codice != 0) {
        messaggio("Messaggio non inviato. Errore = ", codice);
        return false;
    }
    return true;
}

} // namespace ravo::client::modMapi
