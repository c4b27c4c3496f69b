/*
 * Copies the active company's archive or restores it, either in-process through the murvex engine
 * or by launching a command stored in the company's settings. The toolbar's mnuOk reaches Elabora,
 * which picks one of four routines from the checked radio button; each asks for confirmation
 * first, and a refusal leaves the dialog open with nothing changed. The archive path, password and
 * shared connection come from modRavoClient, so both restores disconnect that shared database
 * before the file is overwritten. The internal restore reopens the company afterwards, while the
 * external one ends the program through a hook of frmGestioneAziende.
 */
#include "frmCopie.h"
#include "client/administration/CorniceDialogo.h"
#include "client/administration/frmGestioneAziende.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "db/Connection.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRadioButton>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
const QString kCaption = QStringLiteral("Gestione copie");
const QString kTitoloEsito = QStringLiteral("Ravo 7 - Gestione copie");
const QString kCr = QStringLiteral("\r");

// Both the folder creation in Init_Controlli and the path built by FileCopiaInterna go through
// here, so the two cannot drift apart.
QString CartellaCopie() { return mrc::PathApplicazione() + QStringLiteral("/COPIE_IN"); }
} // namespace

// The detached child outlives this program, which ripristinoEsterno relies on: it asks the program
// to end right after the launch.
std::function<bool(const QString&, const QStringList&)> frmCopie::AvviaComando =
    [](const QString& programma, const QStringList& argomenti) { return QProcess::startDetached(programma, argomenti); };

frmCopie::frmCopie(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCopie"));
    setWindowTitle(kCaption);
    setModal(true);
    objRiferimentiStandard = std::make_unique<clsRiferimentiStandard>();
    // The reader works on the connection of the company open at construction; it may be null, and
    // Init_Controlli tests it before reading.
    objRiferimentiStandard->cn = mrc::ConnessioneAziendaAttiva();
    // The widgets must exist before Init_Controlli, which checks a radio button and writes into
    // the labels.
    creaControlli();
    mfc::CentraForm(this);
    Init_Controlli();
}

// Defined here because the unique_ptr member needs the complete clsRiferimentiStandard to delete
// it, and the header only forward-declares that class.
frmCopie::~frmCopie() = default;

void frmCopie::creaControlli() {
    const CorniceDialogo cornice = CreaCorniceDialogo(this, acbControlli, {{"mnuOk", "&Ok"}, {"mnuEsci", "&Esci"}});
    QWidget* superficie = cornice.superficie;

    fraOperazioni = dsp::Riquadro(QStringLiteral("fraOperazioni"), QStringLiteral("Tipo di operazione sugli archivi"),
                                  superficie, 120, 60, 7800, 1500);
    // No button may be checked while this method is still building: the handler runs
    // opzioneScelta, which dereferences two of the buttons and the command labels created further
    // down.
    auto opzione = [this](const char* nome, const char* caption, int left, int top) {
        auto* o = new QRadioButton(QString::fromUtf8(caption), fraOperazioni);
        o->setObjectName(QString::fromLatin1(nome));
        dsp::Posiziona(o, left, top, 3400, 300);
        // One change of choice emits toggled twice, off for the old button and on for the new one;
        // reacting only to "on" refreshes the labels once, after the new state is in place.
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) opzioneScelta();
        });
        return o;
    };
    optCopiaInterna = opzione("optCopiaInterna", "Copia interna", 240, 360);
    optCopiaEsterna = opzione("optCopiaEsterna", "Copia esterna", 240, 900);
    optRipristinoInterno = opzione("optRipristinoInterno", "Ripristino da interno", 4000, 360);
    optRipristinoEsterno = opzione("optRipristinoEsterno", "Ripristino da esterno", 4000, 900);

    auto valore = [superficie](const char* nome, int top) {
        auto* l = new QLabel(superficie);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFrameShape(QFrame::StyledPanel);
        dsp::Posiziona(l, 2700, top, 5220, 300);
        return l;
    };
    lblComandoBackup = dsp::Etichetta(QStringLiteral("lblComandoBackup"), QStringLiteral("Comando backup"), superficie, 240, 1700);
    lblBackup = valore("lblBackup", 1700);
    lblComandoRestore =
        dsp::Etichetta(QStringLiteral("lblComandoRestore"), QStringLiteral("Comando restore"), superficie, 240, 2100);
    lblRestore = valore("lblRestore", 2100);
    dsp::Etichetta(QStringLiteral("lblEtichettaDataCopia"), QStringLiteral("Data ultima copia interna"), superficie, 240,
                   2500);
    lblDataCopiaInterna = valore("lblDataCopiaInterna", 2500);

    // Sizes are in twips and become pixels here. The group box ends at 120 + 7800 = 7920 and the
    // value labels at 2700 + 5220 = 7920, so a width of 8100 leaves a right margin of 180; a
    // control placed further out needs a larger figure.
    superficie->setMinimumSize(int(8100 / FlexGrid::TwipsPerPixel()), int(2960 / FlexGrid::TwipsPerPixel()));
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        try {
            if (t->Name() == QLatin1String("mnuOk")) Elabora();
            else if (t->Name() == QLatin1String("mnuEsci")) close();
        } catch (const RuntimeError&) {
            // A RuntimeError leaving an operation stops at this handler instead of passing through
            // Qt's signal dispatch; the pointer is reset in case the operation was interrupted
            // while the hourglass was showing.
            ui().SetHourglass(false);
        }
    });
}

// The command rows matter only to the two external choices. Both rows appear together, so choosing
// the external copy also shows the restore command.
void frmCopie::opzioneScelta() {
    const bool esterna = optCopiaEsterna->isChecked() || optRipristinoEsterno->isChecked();
    for (QLabel* l : {lblComandoBackup, lblBackup, lblComandoRestore, lblRestore}) l->setVisible(esterna);
}

// The name depends only on the company code, so each company has one internal copy and a new one
// takes its place. Trimming and upper-casing keep the name stable on file systems that distinguish
// case: "abc " gives ABCCOPCG.MDB.
QString frmCopie::FileCopiaInterna() {
    return CartellaCopie() + QLatin1Char('/') + mrc::CodiceAziendaAttiva.trimmed().toUpper() + QStringLiteral("COPCG.MDB");
}

void frmCopie::Init_Controlli() {
    QString cartella = CartellaCopie();
    try {
        mcr::CreaCartella(cartella);
    } catch (const RuntimeError&) {
        // Said by the copy that cannot be written there.
    }
    optCopiaInterna->setChecked(true);
    // Checking a button that was off already runs opzioneScelta through toggled; this direct call
    // covers a button that was already on, when no signal is emitted.
    opzioneScelta();
    QString backup, restore;
    // Without a connection both texts stay empty, and ComandoValido then turns down either
    // external operation.
    if (objRiferimentiStandard->cn) {
        backup = vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(QStringLiteral("Comando backup"))));
        restore = vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(QStringLiteral("Comando restore"))));
    }
    // These labels are also where the commands are kept: copiaEsterna and ripristinoEsterno read
    // them back from the label text, so text added or shortened for display would change what is
    // run.
    lblBackup->setText(backup);
    lblRestore->setText(restore);
    AggiornaDataCopiaInterna();
}

// The date is the file's modification time, not a stored value. The same text is quoted in the
// second question of ripristinoInterno, so it has to describe the file that would be restored.
void frmCopie::AggiornaDataCopiaInterna() {
    const QFileInfo f(FileCopiaInterna());
    lblDataCopiaInterna->setText(f.isFile() ? QLocale().toString(f.lastModified(), QLocale::ShortFormat)
                                            : QStringLiteral("Copia assente"));
}

// splitCommand keeps double-quoted parts together: "/opt/my tools/save" -a x, with the path in
// quotes, gives that path as the program and -a and x as arguments. A bare name such as save fails
// the absolute-path test, since PATH is not searched. The output parameters may already be
// overwritten when the result is false, so callers use them only after true.
bool frmCopie::ComandoValido(const QString& comando, QString& programma, QStringList& argomenti) {
    argomenti = QProcess::splitCommand(comando.trimmed());
    if (argomenti.isEmpty()) return false;
    programma = argomenti.takeFirst();
    const QFileInfo f(programma);
    // The permission bits themselves: for the superuser every file passes the access test.
    return f.isAbsolute() && f.isFile() &&
           (f.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
}

// The style argument adds the icon and, for the irreversible restore, the default button to the
// Yes/No pair. Any answer other than vbYes counts as a refusal.
bool frmCopie::domanda(const QString& testo, int stile, const QString& titolo) {
    Beep();
    return MsgBox(testo, vbYesNo + stile, titolo) == vbYes;
}

void frmCopie::Elabora() {
    if (optCopiaInterna->isChecked()) copiaInterna();
    else if (optCopiaEsterna->isChecked()) copiaEsterna();
    else if (optRipristinoInterno->isChecked()) ripristinoInterno();
    else if (optRipristinoEsterno->isChecked()) ripristinoEsterno();
}

void frmCopie::copiaInterna() {
    const QString archivio = mrc::ArchivioAzienda.trimmed();
    if (!domanda(QStringLiteral("La copia interna crea una copia dell'archivio ") + archivio +
                     QStringLiteral(" non compressa, essa è consigliata prima di ogni procedura che se non completata può "
                                    "compromettere l'integrità referenziale degli archivi.") +
                     kCr + kCr + QStringLiteral("Continuo con la copia interna?"),
                 vbQuestion, QStringLiteral("GESTIONE COPIE - Comando copia interna")))
        return;
    bool copiato;
    QString errore;
    {
        // Lives only until the closing brace, so it is destroyed before either message box opens.
        Clessidra clessidra;
        // Through the engine, while the company stays open: the pages still in its
        // log are part of the copy; the old copy is replaced only by a whole one.
        copiato = murvex::CopiaArchivio(archivio, mrc::PasswordDatabase, FileCopiaInterna(), true, &errore);
    }
    if (!copiato) {
        // The engine's own explanation is appended after a blank line only when it supplied one.
        MsgBox(QStringLiteral("Errore. File non copiato.") + (errore.isEmpty() ? QString() : kCr + kCr + errore),
               vbCritical, windowTitle());
    } else {
        Beep();
        MsgBox(QStringLiteral("Operazione terminata con successo."), vbExclamation, kTitoloEsito);
    }
    // Reached after a failed copy as well as a good one; a declined question is what leaves the
    // dialog open.
    accept();
}

void frmCopie::copiaEsterna() {
    if (!domanda(QStringLiteral("Per la copia esterna viene utilizzata la riga di comando inserita nei parametri azienda, si "
                                "rammenta che si deve selezionare la directory che contiene gli archivi ???ARCHI.MDB delle "
                                "aziende es. C:\\PROGRAMMI\\TOLMEX\\ARCHIVI") +
                     kCr + kCr + QStringLiteral("Vuoi continuare?"),
                 vbQuestion, QStringLiteral("GESTIONE COPIE - Copia esterna")))
        return;
    QString programma;
    QStringList argomenti;
    // Checked before the checkpoint and the launch, so an unusable command changes nothing and
    // leaves the dialog open.
    if (!ComandoValido(lblBackup->text(), programma, argomenti)) {
        Beep();
        MsgBox(QStringLiteral("Comando di backup non valido."), vbExclamation, windowTitle());
        return;
    }
    // The committed pages into the file itself, so a copy of the file holds them.
    if (const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva()) {
        // A checkpoint that raises an error does not hold back the external command.
        try {
            cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } catch (const RuntimeError&) {
        }
    }
    // The dialog closes without waiting for the program to finish, so no outcome of the copy is
    // reported here.
    AvviaComando(programma, argomenti);
    accept();
}

void frmCopie::riapriAzienda() {
    // The hook is a replaceable callback that may be unset, hence the test before the call.
    if (frmGestioneAziende::aperture.ApriAziendaJet) frmGestioneAziende::aperture.ApriAziendaJet(this);
}

void frmCopie::ripristinoInterno() {
    // An overwrite that cannot be undone: Enter on either question gives it up.
    if (!domanda(QStringLiteral("Il ripristino sovrascrive i dati attuali con quelli salvati al momento dell'ultima copia "
                                "interna.") +
                     kCr + kCr + QStringLiteral("Continuo con il ripristino?"),
                 vbQuestion + vbDefaultButton2, QStringLiteral("GESTIONE COPIE - Comando RIPRISTINO")))
        return;
    if (!domanda(QStringLiteral("Si richiede una seconda conferma per la sovrascrittura irreversibile dei dati attuali con "
                                "quelli contenuti nella copia interna creata in data ") +
                     lblDataCopiaInterna->text() + kCr + kCr + QStringLiteral("Continuo con il ripristino?"),
                 vbQuestion + vbDefaultButton2, QStringLiteral("GESTIONE COPIE - Comando RIPRISTINO COPIE PRECEDENTI")))
        return;
    const QString copia = FileCopiaInterna();
    // Tested before the disconnection, so a missing copy leaves the company open and its archive
    // untouched.
    if (!mcr::EsisteFile(copia)) {
        Beep();
        MsgBox(QStringLiteral("File ") + copia + QStringLiteral(" non trovato.") + kCr + kCr +
                   QStringLiteral("Impossibile continuare."),
               vbExclamation, QStringLiteral("GESTIONE COPIE - Comando ripristina"));
        return;
    }
    const QString archivio = mrc::ArchivioAzienda.trimmed();
    murvex::EsitoRipristino esito;
    {
        Clessidra clessidra;
        // The program's own connection has to go first, or it would still hold the archive that is
        // about to be replaced. From here on each outcome must lead to riapriAzienda.
        if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
        esito = murvex::RipristinaArchivio(copia, mrc::PasswordDatabase, archivio);
        // A copy made under an older prototype is aligned again by the opening.
        if (esito == murvex::EsitoRipristino::Riuscito) clsMurvex::SetKeyIni(clsMurvex::FileConvers(), archivio, QString());
        // Called whatever the outcome, because the connection was dropped before the attempt;
        // after a failure it opens the archive again so the user can go on working.
        riapriAzienda();
    }
    // This outcome keeps the dialog open, so the user can close the other program and try again;
    // the other two outcomes close it.
    if (esito == murvex::EsitoRipristino::InUso) {
        // Another program holds the file: nothing was replaced.
        Beep();
        MsgBox(murvex::TestoErroreInUso() + QStringLiteral(": ") + archivio, vbExclamation, windowTitle());
        return;
    }
    if (esito == murvex::EsitoRipristino::Fallito) {
        MsgBox(QStringLiteral("Errore. File non copiato."), vbCritical, windowTitle());
    } else {
        Beep();
        MsgBox(QStringLiteral("Operazione terminata con successo."), vbExclamation, kTitoloEsito);
    }
    accept();
}

void frmCopie::ripristinoEsterno() {
    if (!domanda(QStringLiteral("Per il ripristino esterno viene utilizzata la riga di comando 'Ripristino', il programma "
                                "Ravo 7 sarà chiuso automaticamente.") +
                     kCr + QStringLiteral("Vuoi continuare?"),
                 vbQuestion, QStringLiteral("GESTIONE COPIE - Ripristino da esterno")))
        return;
    QString programma;
    QStringList argomenti;
    // Validated while the company is still connected: a bad command returns here without
    // disconnecting anything.
    if (!ComandoValido(lblRestore->text(), programma, argomenti)) {
        Beep();
        MsgBox(QStringLiteral("Comando di ripristino non valido."), vbExclamation, windowTitle());
        return;
    }
    // Releases the archive so that the external program can overwrite it. Unlike the internal
    // restore, nothing reopens the company, because the program is about to end.
    if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
    AvviaComando(programma, argomenti);
    accept();
    // Comes last, after the command is launched and the dialog is closed, since ending the program
    // earlier could prevent the launch.
    if (frmGestioneAziende::aperture.TerminaProgramma) frmGestioneAziende::aperture.TerminaProgramma();
}

} // namespace ravo::client
