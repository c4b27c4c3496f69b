/*
 * Runs maintenance on a company archive file, plus two clean-up commands on the company that is
 * currently open. Elabora sends the chosen option to compatta or converti. Both take the path from
 * archivio(), drop the shared mrc::objDB connection unless a refused file was given, pass the file
 * through controllaORipara, work on it only if that returns true, then call riapri and close the
 * dialog. Ristruttura and RettificaPrimaNota instead work through mrc::objDB while it is
 * connected. The path set by ImpostaArchivioRifiutato decides which file is worked on, whether
 * connections are touched and whether the two buttons are enabled.
 */
#include "frmManutenzioneArchivi.h"
#include "client/administration/CorniceDialogo.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFile.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsDB.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/RecuperoPagine.h"
#include "db/sqlite/RegistroLog.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "jetmaint/ControlloManutenzione.h"
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
const QString kCr = QStringLiteral("\r");
// Built on each call instead of being held in a constant like kCr, so PathApplicazione() is not
// asked during static initialisation.
QString Prototipo() { return mrc::PathApplicazione() + QStringLiteral("/Ravo.mdb"); }
} // namespace

frmManutenzioneArchivi::frmManutenzioneArchivi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManutenzioneArchivi"));
    setWindowTitle(QStringLiteral("Manutenzione Archivi"));
    setModal(true);
    // acbControlli is still null at this point and is filled by this call; the attach, the
    // shortcuts and the ToolClick connection further down all depend on it.
    const CorniceDialogo cornice =
        CreaCorniceDialogo(this, acbControlli, {{"mnuElabora", "Ela&bora"}, {"mnuEsci", "&Esci"}});
    QWidget* superficie = cornice.superficie;
    stbStato = BarraStatoDialogo(this, cornice.layout);

    fraMenu = dsp::Riquadro(QStringLiteral("fraMenu"), QString(), superficie, 120, 60, 7200, 2100);
    const char* voci[] = {"Recupera e compatta archivi", "Conversione archivi azienda all'ultima versione."};
    for (int i = 0; i < 2; ++i) {
        // The array index is the meaning of the choice: Elabora tests element 0 for compaction and
        // takes the other as conversion. Reordering voci without changing Elabora would make the
        // captions lie. The vertical positions come out as 240 and 720.
        optManutenzione[size_t(i)] = new QRadioButton(QString::fromUtf8(voci[i]), fraMenu);
        optManutenzione[size_t(i)]->setObjectName(QStringLiteral("optManutenzione(%1)").arg(i));
        dsp::Posiziona(optManutenzione[size_t(i)], 360, 240 + i * 480, 6600, 300);
    }
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // there is a choice at every moment and Elabora needs no branch for "nothing selected".
    optManutenzione[0]->setChecked(true);
    cmdRistruttura = new QPushButton(QStringLiteral("Ristruttura database"), fraMenu);
    cmdRistruttura->setObjectName(QStringLiteral("cmdRistruttura"));
    dsp::Posiziona(cmdRistruttura, 360, 1320, 3000, 480);
    cmdRettificaPrimaNota = new QPushButton(QStringLiteral("Verifica prima nota"), fraMenu);
    cmdRettificaPrimaNota->setObjectName(QStringLiteral("cmdRettificaPrimaNota"));
    dsp::Posiziona(cmdRettificaPrimaNota, 3720, 1320, 3000, 480);
    Label1 = dsp::Etichetta(QStringLiteral("Label1"),
                            QStringLiteral("Attenzione, prima di procedere con l'elaborazione creare delle copie sicure"),
                            superficie, 120, 2280);
    // Height of the surface in twips. It stays 2700 when there are no copies to list and is
    // recomputed from the real height of the label when there are.
    int altezza = 2700;
    // Where the user finds again the file as it was before a log was applied on his word.
    if (const QStringList copie = db::registrolog::CopieSenzaRegistro(mrc::ArchivioAzienda); !copie.isEmpty()) {
        lblCopieRegistro = dsp::Etichetta(
            QStringLiteral("lblCopieRegistro"),
            (copie.size() == 1 ? QStringLiteral("Copia dell'archivio com'era prima di applicare il registro delle modifiche: ")
                               : QStringLiteral("Copie dell'archivio com'era prima di applicare il registro delle modifiche: ")) +
                copie.join(QStringLiteral("; ")),
            superficie, 120, 2580);
        lblCopieRegistro->setWordWrap(true);
        // The width has to be fixed before adjustSize, because the height of a word-wrapped label
        // depends on it.
        lblCopieRegistro->setFixedWidth(int(7200 / FlexGrid::TwipsPerPixel()));
        lblCopieRegistro->adjustSize();
        // The label's height is in pixels and is turned back into twips before it is added. With
        // 15 twips per pixel, a label 40 pixels high gives 2580 + 600 + 120 = 3300.
        altezza = 2580 + int(lblCopieRegistro->height() * FlexGrid::TwipsPerPixel()) + 120;
    }
    // 7440 is the frame's width of 7200 plus its left offset of 120 repeated on the right. With 15
    // twips per pixel the minimum width is 496 pixels.
    superficie->setMinimumSize(int(7440 / FlexGrid::TwipsPerPixel()), int(altezza / FlexGrid::TwipsPerPixel()));
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::CentraForm(this);
    MsgBar(QString());

    FormEvents* fe = FormEvents::install(this);
    // Last stop for a RuntimeError raised by a command: the hourglass is cleared and the error
    // goes no further, without a message. Whatever the user must read has to be shown before the
    // exception gets here, as compatta and converti do through erroreNonGestito. Exceptions of
    // other types pass through.
    auto protetto = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const RuntimeError&) {
            ui().SetHourglass(false);
        }
    };
    // Elabora starts only if the control that has the focus validates; leaving with mnuEsci asks
    // for no validation. The two push buttons below do not go through this check either.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe, protetto](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuElabora")) {
            if (fe->ValidateActiveControl()) protetto([this] { Elabora(); });
        } else if (t->Name() == QLatin1String("mnuEsci")) {
            close();
        }
    });
    connect(cmdRistruttura, &QPushButton::clicked, this, [this, protetto] { protetto([this] { Ristruttura(); }); });
    connect(cmdRettificaPrimaNota, &QPushButton::clicked, this,
            [this, protetto] { protetto([this] { RettificaPrimaNota(); }); });
}

void frmManutenzioneArchivi::MsgBar(const QString& rsMsg, int rPauseFlag) { stbStato->MsgBar(rsMsg, rPauseFlag); }

void frmManutenzioneArchivi::ImpostaArchivioRifiutato(const QString& archivio) {
    // The path is stored trimmed, so a blank one counts as no refusal: "  " becomes empty, both
    // buttons are enabled again and archivio() goes back to the company's own path.
    m_rifiutato = archivio.trimmed();
    for (QPushButton* b : {cmdRistruttura, cmdRettificaPrimaNota}) b->setEnabled(m_rifiutato.isEmpty());
}

QString frmManutenzioneArchivi::archivio() const {
    // Either way the caller gets a trimmed path, since m_rifiutato was trimmed when it was stored.
    return m_rifiutato.isEmpty() ? mrc::ArchivioAzienda.trimmed() : m_rifiutato;
}

void frmManutenzioneArchivi::Elabora() {
    // Both branches end by closing the dialog, except when the user declines the first question of
    // compatta, which leaves the window open for another choice.
    if (optManutenzione[0]->isChecked()) compatta();
    else converti();
}

void frmManutenzioneArchivi::erroreNonGestito(const RuntimeError& e) {
    // The hourglass goes off before the modal box, otherwise the user would have to answer the
    // message under a busy pointer.
    ui().SetHourglass(false);
    Beep();
    MsgBox(TestoErrore(e), vbExclamation, windowTitle());
}

bool frmManutenzioneArchivi::riapri() {
    // The refused company is opened again by the opening that refused it, login and all.
    if (!m_rifiutato.isEmpty()) return false;
    // The new object is put in place before the file is examined. When a problem is found below,
    // mrc::objDB is therefore not null, yet no connection was attempted on it.
    mrc::objDB = std::make_shared<clsDB>();
    bool aperta = false;
    // A file still damaged (or read-only) is not worked on: the program stays without a company.
    const QString problema = db::ProblemaArchivio(mrc::ArchivioAzienda, mrc::PasswordDatabase);
    if (!problema.isEmpty()) {
        ui().SetHourglass(false);
        Beep();
        MsgBox(problema, vbExclamation, windowTitle());
        return false;
    }
    // An exception here is caught so that aperta stays false and the message below is shown as
    // well: the user reads the reason first, then which archive could not be opened again.
    try {
        aperta = mrc::objDB->ConnettiDatabaseJet(Variant(mrc::ArchivioAzienda), Variant(mrc::PasswordDatabase), false);
    } catch (const RuntimeError& e) {
        erroreNonGestito(e);
    }
    if (!aperta) {
        // The main window stays without a company.
        Beep();
        MsgBox(QStringLiteral("Impossibile riaprire l'archivio ") + mrc::ArchivioAzienda + QLatin1Char('.'), vbExclamation,
               windowTitle());
    }
    return aperta;
}

void frmManutenzioneArchivi::compatta() {
    Beep();
    // Asked before anything is closed, so answering No leaves the company connected and the window
    // as it was.
    if (MsgBox(QStringLiteral("L'operazione compatta gli archivi e ne controlla l'integrità.") + kCr + kCr +
                   QStringLiteral("Vuoi continuare?"),
               vbYesNo + vbQuestion, QStringLiteral("Compattamento e recupero archivi")) != vbYes)
        return;
    const QString archivio = this->archivio();
    {
        // The surrounding block sets the lifetime of this object: it lasts through the reopening
        // and is destroyed before accept() closes the dialog.
        Clessidra clessidra;
        // A refused company was never connected: its opening goes on with this object.
        if (m_rifiutato.isEmpty()) {
            // Disconnecting explicitly matters because objDB is a shared pointer: reset() only
            // gives up this reference, and another holder would keep the object alive. It must
            // happen before the check and the FileLibero test, which need the file released by
            // this program.
            if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
            mrc::objDB.reset();
        }
        // Each step below is the condition for the next: check or recovery, then the test that
        // nobody else holds the file, then the safety copy, then the compaction. A failure at one
        // of them leaves the later ones undone, and control still reaches riapri.
        try {
            // The check first: a log that is not the file's is named as such, not as a file in use.
            bool completo = true;
            const bool lavorabile = controllaORipara(archivio, &completo);
            if (lavorabile && !completo) {
                // The recovered file lacks rows the last good copy holds: neither copied over
                // it nor compacted (it was just written anew); the recovery's text said so.
            } else if (lavorabile && !murvex::FileLibero(archivio, mrc::PasswordDatabase)) {
                ui().SetHourglass(false);
                Beep();
                MsgBox(murvex::TestoErroreInUso() + QStringLiteral(": ") + archivio, vbExclamation, windowTitle());
            } else if (lavorabile) {
                // The safety copy through the engine: the pages of the log come with it.
                if (mrc::CopiaArchivioSicurezza(archivio)) {
                    // Reached only when the safety copy was made, so the archive is not compacted
                    // without one. CompattaArchivio fills both sizes, which are shown in bytes
                    // only for the outcome Riuscito.
                    qint64 prima = 0, dopo = 0;
                    const murvex::EsitoCompattazione esito =
                        murvex::CompattaArchivio(archivio, mrc::PasswordDatabase, prima, dopo,
                                                 [this](const QString& t, int f) { MsgBar(t, f); });
                    // Cleared once for the three outcomes, since each of them ends in a message
                    // box.
                    ui().SetHourglass(false);
                    Beep();
                    if (esito == murvex::EsitoCompattazione::Riuscito)
                        MsgBox(QStringLiteral("Compattazione e recupero di ") + archivio +
                                   QStringLiteral(" completata con successo.") + kCr + kCr +
                                   QStringLiteral("Dimensione iniziale del file:") + QString::number(prima) +
                                   QStringLiteral(" byte") + kCr + QStringLiteral("Dimensione finale del file: ") +
                                   QString::number(dopo) + QStringLiteral(" byte"),
                               vbExclamation, QStringLiteral("COMPATTAZIONE"));
                    else if (esito == murvex::EsitoCompattazione::InUso)
                        MsgBox(murvex::TestoErroreInUso() + QStringLiteral(": ") + archivio, vbExclamation, windowTitle());
                    else
                        MsgBox(QStringLiteral("Si è verificato un errore durante il tentativo di compattamento/recupero."),
                               vbExclamation, windowTitle());
                }
            }
        } catch (const RuntimeError& e) {
            // Handled here and not left to the ToolClick handler, so that the company is reopened
            // and the dialog closed after an error too.
            erroreNonGestito(e);
        }
        // Outside the try on purpose: mrc::objDB was reset above, and without this call the
        // program would go on with a null one after a failure. For a refused file it returns at
        // once.
        riapri();
    }
    // The dialog closes with an accepted result whatever the outcome was; the messages shown
    // before are what tells the user how it went.
    accept();
}

bool frmManutenzioneArchivi::controllaORipara(const QString& archivio, bool* completo) {
    // Starts as true and is lowered only after a recovery, so it has a meaning only when the
    // method returns true. Every early false return leaves it at true.
    if (completo) *completo = true;
    // Name of the safety copy, derived from the archive's path without its extension, the same
    // base used for the "-DANNEGGIATO" name in the question below.
    const QString bak = mcr::TogliEstensione(Variant(archivio)) + QStringLiteral(".BAK");
    QStringList trovato;
    // The connection lives only inside this block. It must be gone before the recovery, which
    // works on the same file by path; if the check throws, leaving the block gives up the pointer
    // as well.
    try {
        // A file cut short is opened too (the cut named first): the recovery reads the pages it still has.
        const db::ConnectionPtr cn = db::ApriPerRecupero(archivio, mrc::PasswordDatabase);
        trovato = murvex::ControlloConAvanzamento(*cn, [this](const QString& t, int f) { MsgBar(t, f); });
        cn->Close();
    } catch (const RuntimeError& e) {
        // A log that is not the file's, or a file the engine cannot read at all.
        ui().SetHourglass(false);
        // The description is shown as it is, without the wording of erroreNonGestito, and the
        // false result makes compatta and converti skip the rest of their work.
        Beep();
        MsgBox(e.Description(), vbExclamation, windowTitle());
        return false;
    }
    // No findings means a sound file: the user is asked nothing and the caller goes on.
    if (trovato.isEmpty()) return true;
    // A damaged file never replaces the last good safety copy.
    ui().SetHourglass(false);
    Beep();
    // The safety copy is named only when there is one.
    const QString copia = QFileInfo::exists(bak) ? kCr + kCr + QStringLiteral("La copia di sicurezza ") + bak +
                                                       QStringLiteral(" non viene sostituita.")
                                                 : QString();
    // No is the default button, so pressing Enter by habit does not start a rebuild. The
    // "-DANNEGGIATO" name is worked out here only to announce it; after the recovery the real one
    // is read from FileDanneggiato.
    if (MsgBox(db::DescrizioneDanno(archivio, trovato) + QStringLiteral(".") + copia + kCr + kCr +
                   QStringLiteral("Si desidera tentare il recupero dell'archivio? Viene ricostruito dalle righe delle "
                                  "sue tabelle; il file danneggiato resta come ") +
                   murvex::NomeLibero(mcr::TogliEstensione(Variant(archivio)) + QStringLiteral("-DANNEGGIATO")) +
                   QLatin1Char('.'),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Compattamento e recupero archivi")) != vbYes)
        return false;
    // Put back on because the question above turned it off, while the caller's Clessidra is still
    // in scope and does not set it again by itself.
    ui().SetHourglass(true);
    // The last good copy kept before the recovery under a name no maintenance replaces:
    // whether it survives never rests on what the recovery counts.
    const QString conservata = murvex::ConservaCopiaPrimaDelRecupero(archivio);
    clsMurvex murvex;
    // Two results come back through pointers: dopo supplies the reasons quoted when the recovery
    // fails, recuperate the account by table that is compared, judged and described when it
    // succeeds.
    QStringList dopo;
    std::vector<db::TabellaRecuperata> recuperate;
    const bool riparato = murvex.RiparaDatabaseJet(archivio, mrc::PasswordDatabase, &dopo, &recuperate, Prototipo(),
                                                   [this](const QString& t, int f) { MsgBar(t, f); });
    ui().SetHourglass(false);
    Beep();
    // The false result also keeps compatta from copying the still damaged file over the .BAK that
    // this message tells the user to restore.
    if (!riparato) {
        MsgBox(QStringLiteral("Recupero di ") + archivio + QStringLiteral(" non riuscito (") +
                   dopo.join(QStringLiteral("; ")) + QStringLiteral("): l'archivio è rimasto com'era.") + kCr + kCr +
                   QStringLiteral("Ripristinare l'ultima copia di sicurezza (") + bak +
                   QStringLiteral(", se presente, o una copia esterna) da Gestione copie."),
               vbExclamation, windowTitle());
        return false;
    }
    // Held to the last good copy too: a table with far fewer rows than it held is said.
    murvex::ConfrontaConLaCopia(conservata.isEmpty() ? bak : conservata, mrc::PasswordDatabase, recuperate);
    // Evaluated after the comparison above, which is handed the same list; keep the two in this
    // order.
    const bool intero = murvex::RecuperoCompleto(recuperate);
    // A last good copy that could not be kept under a name of its own is not replaced
    // either: it would rest on the recovery's own count.
    const bool copiaTenuta = !conservata.isEmpty() || !QFileInfo::exists(bak);
    // Two conditions must hold. With no .BAK on disk there was nothing to keep, so the second is
    // met even if conservata is empty. With a .BAK present and conservata empty it fails, and
    // compatta then skips both the copy and the compaction even though no row was lost.
    if (completo) *completo = intero && copiaTenuta;
    // Read from the object after the repair, because a free name asked for now need not be the one
    // the damaged file was given.
    const QString danneggiato = murvex.FileDanneggiato;
    // Rows lost or set aside: the copies that still hold them are named, and none is replaced.
    const QString copie =
        intero ? (copiaTenuta ? QString()
                              : kCr + kCr + QStringLiteral("La copia di sicurezza ") + bak +
                                    QStringLiteral(" non viene sostituita con l'archivio recuperato: non è stato possibile "
                                                   "conservarla con un nome suo prima del recupero."))
               : kCr + kCr +
                     (QFileInfo::exists(bak)
                          ? QStringLiteral("La copia di sicurezza ") + bak +
                                QStringLiteral(" non viene sostituita con l'archivio recuperato: è l'ultima copia "
                                               "completa dell'archivio. Il file danneggiato resta come ") +
                                danneggiato + QLatin1Char('.')
                          : QStringLiteral("Dall'archivio recuperato non viene creata la copia di sicurezza ") + bak +
                                QStringLiteral(": il file danneggiato, com'era, resta come ") + danneggiato +
                                QLatin1Char('.'));
    // One message carries the whole result: the account by table, the kept copy if there is one,
    // and the text in copie, which is empty only when the recovery is complete and the previous
    // copy is not at risk.
    MsgBox(QStringLiteral("Recupero di ") + archivio +
               QStringLiteral(" completato: l'archivio è stato ricostruito e il controllo non trova più errori.") + kCr +
               kCr + murvex::DescrizioneRecupero(recuperate) + kCr + kCr +
               QStringLiteral("Verificare gli ultimi dati registrati.") +
               (conservata.isEmpty()
                    ? QString()
                    : kCr + kCr + QStringLiteral("L'ultima copia di sicurezza, com'era prima del recupero, resta come ") +
                          conservata +
                          QStringLiteral(": nessuna manutenzione la sostituisce; eliminarla quando non serve più.")) +
               copie,
           vbExclamation, QStringLiteral("Compattamento e recupero archivi"));
    // The caller still has work to do on the file, so the busy pointer returns after the message.
    ui().SetHourglass(true);
    return true;
}

void frmManutenzioneArchivi::converti() {
    // Unlike compatta, no question comes first: a sound file goes straight to the alignment, and
    // only a damaged one makes controllaORipara ask.
    const QString archivio = this->archivio();
    {
        Clessidra clessidra;
        // A refused company was never connected: its opening goes on with this object.
        if (m_rifiutato.isEmpty()) {
            if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
            mrc::objDB.reset();
        }
        try {
            // One object serves both calls. The && runs them in order: no alignment on a file that
            // was left damaged, and no update of the alignment information unless the alignment
            // itself returned true. completo is not requested, so any file returned as workable is
            // aligned.
            clsMurvex murvex;
            auto barra = [this](const QString& t, int f) { MsgBar(t, f); };
            // A damaged file is recovered (or left) first: the alignment copies what it reads.
            if (controllaORipara(archivio) && murvex.EseguiAllineamentoArchivi(barra, Prototipo(), archivio, mrc::PasswordDatabase))
                murvex.AggiornaInfoUltimoAllineamento(barra, Prototipo(), archivio);
        } catch (const RuntimeError& e) {
            erroreNonGestito(e);
        }
        // Runs after success, refusal and error alike, because the connection was given up before
        // the work began.
        riapri();
    }
    accept();
}

void frmManutenzioneArchivi::Ristruttura() {
    if (MsgBox(QStringLiteral("Il comando eseguirà una riorganizzazione della struttura dati, prima di procedere con "
                              "l'operazione si consiglia di eseguire delle copie sicure.") +
                   kCr + QStringLiteral("Proseguo con l'operazione?"),
               vbYesNo + vbQuestion, QStringLiteral("ravo")) != vbYes)
        return;
    // This command uses the open connection and does not close it, so with no company there is
    // nothing to do and it ends quietly.
    if (!mrc::objDB) return;
    // The mark tested here is the one SetNuovoDBRavo sets at the end, which makes the
    // reorganisation a one-time operation for each database.
    if (mrc::objDB->IsNuovoDBRavo()) {
        Beep();
        MsgBox(QStringLiteral("Attenzione il database è già stato riorganizzato, impossibile proseguire."), vbExclamation,
               windowTitle());
        return;
    }
    try {
        mrc::objDB->AggiornaCampiDb();
    } catch (const RuntimeError& e) {
        // The update did not run whole (its log cut by a full disk): not marked, it can run again.
        Beep();
        MsgBox(e.Description(), vbExclamation, windowTitle());
        return;
    }
    // Must stay last: it is reached only when AggiornaCampiDb came back without an error, and from
    // then on the test above refuses another run.
    mrc::objDB->SetNuovoDBRavo();
}

void frmManutenzioneArchivi::RettificaPrimaNota() {
    if (MsgBox(QStringLiteral("Il comando eseguirà una serie di verifiche e eventuali rettifiche dei dati di 'prima nota', "
                              "prima di procedere con l'operazione si consiglia di eseguire delle copie sicure.") +
                   kCr + QStringLiteral("Proseguo con l'operazione?"),
               vbYesNo + vbQuestion, QStringLiteral("ravo")) != vbYes)
        return;
    if (!mrc::objDB) return;
    // Declared outside the block so that the hourglass object is gone before the result is shown.
    // Unlike Ristruttura, no mark is checked or set, so the check can be repeated. A RuntimeError
    // leaves from here to the button's handler and no result message appears.
    bool ok;
    {
        Clessidra clessidra;
        ok = mrc::objDB->RistrutturaPrimaNota();
    }
    Beep();
    MsgBox(ok ? QStringLiteral("Operazioni di verifica e riorganizzazione dei dati di prima nota concluse con successo.")
              : QStringLiteral("Attenzione si sono verificati errori durante l'esecuzione delle operazioni di verifica e "
                               "riorganizzazione dei dati di prima nota."),
           vbExclamation, windowTitle());
}

} // namespace ravo::client
