/*
 * Lets the user type or import SQL commands and run them on the active company's database. Esegui
 * runs the text twice, each time in a separate session: a trial that is rolled back, then, after a
 * confirmation, the real run, committed only if it touches as many rows as the trial did. Failures
 * of either run go through errore, which uses FraseDellErrore to put an Italian explanation before
 * the engine's message. ImportaFile only adds text to the edit box; nothing is executed until
 * Esegui is called.
 */
#include "frmSql.h"
#include "db/sqlite/SqliteFile.h"
#include "client/administration/CorniceDialogo.h"
#include "client/administration/frmGestioneAziende.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Connection.h"
#include "db/IstruzioniUtente.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QFile>
#include <algorithm>
#include <QPlainTextEdit>
#include <QStringConverter>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

namespace {
const QString kCr = QStringLiteral("\r");

// Used twice: as the status line when the box gets the focus, and in the constructor to measure
// how wide the window must be to show it.
const QString kSuggerimentoTesto = QStringLiteral("Introdurre una Query di comando (non restituente record).");
} // namespace

frmSql::frmSql(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSql"));
    setWindowTitle(QStringLiteral("Esecuzione comandi SQL"));
    const CorniceDialogo cornice =
        CreaCorniceDialogo(this, acbControlli,
                           {{"mnuEsegui", "E&segui"}, {"mnuImporta", "&Importa"}, {"mnuEsci", "&Esci"}});
    QWidget* superficie = cornice.superficie;
    txtSql = new QPlainTextEdit(superficie);
    txtSql->setObjectName(QStringLiteral("txtSql"));
    txtSql->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text follows the window's size, a margin all round.
    auto* l = new QVBoxLayout(superficie);
    // 120 twips turned into whole pixels, for instance 8 when a pixel is 15 twips.
    const int margine = int(120 / FlexGrid::TwipsPerPixel());
    l->setContentsMargins(margine, margine, margine, margine);
    l->addWidget(txtSql);
    stbStato = BarraStatoDialogo(this, cornice.layout);
    // Never narrower than the status line its text box shows.
    const int riga = stbStato->fontMetrics().horizontalAdvance(kSuggerimentoTesto) + int(600 / FlexGrid::TwipsPerPixel());
    // The larger of the two widths wins. With 15 twips per pixel the fixed one is 200 pixels and
    // riga is the text plus 40, so the hint decides as soon as it is wider than 160 pixels.
    superficie->setMinimumSize(std::max(int(3000 / FlexGrid::TwipsPerPixel()), riga), int(1500 / FlexGrid::TwipsPerPixel()));
    resize(int(9000 / FlexGrid::TwipsPerPixel()), int(6000 / FlexGrid::TwipsPerPixel()));
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    MsgBar(QString());

    FormEvents* fe = FormEvents::install(this);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        try {
            if (t->Name() == QLatin1String("mnuEsegui")) {
                // Only execution asks the active control to validate; importing and leaving do
                // not.
                if (fe->ValidateActiveControl()) Esegui();
            } else if (t->Name() == QLatin1String("mnuImporta")) {
                Importa();
            } else if (t->Name() == QLatin1String("mnuEsci")) {
                close();
            }
        } catch (const RuntimeError&) {
            // Clears the pointer for errors that escape a command. Those raised while the SQL runs
            // are already caught in Esegui and shown by errore.
            ui().SetHourglass(false);
        }
    });
    fe->onGotFocus(txtSql, [this] { MsgBar(kSuggerimentoTesto); });
}

void frmSql::MsgBar(const QString& rsMsg, int rPauseFlag) { stbStato->MsgBar(rsMsg, rPauseFlag); }

void frmSql::errore(long numero, const QString& descrizione) {
    // Called from inside catch blocks while a Clessidra may still be alive, so the pointer is
    // restored here before a box opens.
    ui().SetHourglass(false);
    Beep();
    // A statement the data layer refuses before it acts: its sentence says why.
    if (numero == db::dberr::IstruzioneNonAmmessa) {
        // Shown without code or added phrase, and the focus goes back to the text so that the
        // statement can be corrected.
        MsgBox(descrizione, vbExclamation, windowTitle());
        txtSql->setFocus();
        return;
    }
    // The engine's own words come after a sentence of ours, unless the layer already
    // began its description with one (a cause the user can act on).
    MsgBox(QStringLiteral("Errore non gestito. Codice:") + QString::number(numero) + kCr +
               FraseDellErrore(descrizione) + descrizione,
           vbExclamation, windowTitle());
}

QString frmSql::FraseDellErrore(const QString& motore) {
    // Lower-cased only for the searches on the engine's words; the check on Italian openings at
    // the end uses the original text, capitals included. The order of the tests counts, since the
    // first match wins. Each phrase ends with a space because errore appends the description
    // directly to it.
    const QString m = motore.toLower();
    // "interrupted" is SQLite's wording for a stopped statement, the other is PostgreSQL's for an
    // expired timeout.
    if (m.contains(QLatin1String("interrupted")) || m.contains(QLatin1String("canceling statement due to statement timeout")))
        return QStringLiteral("I comandi sono stati fermati: hanno superato il tempo concesso. ");
    if (m.contains(QLatin1String("canceling statement due to user request")))
        return QStringLiteral("I comandi sono stati fermati su richiesta. ");
    if (m.contains(QLatin1String("inside a transaction block")) || m.contains(QLatin1String("within a transaction")))
        return QStringLiteral("I comandi sono eseguiti in una transazione della finestra, e questo non vi si esegue: ");
    // Must come before the test on tables: "function foo() does not exist" also contains "does not
    // exist" and would otherwise be reported as a missing table or column. "permission denied for
    // function foo" lacks that ending and falls to the next test.
    if (m.contains(QLatin1String("no such function")) ||
        (m.contains(QLatin1String("function ")) && m.contains(QLatin1String("does not exist"))))
        return QStringLiteral("Una funzione indicata non esiste nell'archivio: ");
    if (m.contains(QLatin1String("not authorized")) || m.contains(QLatin1String("permission denied")) ||
        m.contains(QLatin1String("must be owner")))
        return QStringLiteral("I comandi non sono permessi all'utente con cui sono eseguiti: ");
    if (m.contains(QLatin1String("syntax error")))
        return QStringLiteral("I comandi contengono un errore di sintassi: ");
    if (m.contains(QLatin1String("no such table")) || m.contains(QLatin1String("does not exist")) ||
        m.contains(QLatin1String("no such column")))
        return QStringLiteral("Una tabella o una colonna indicata non esiste nell'archivio: ");
    // A description the layer began with its Italian sentence needs no other.
    static const QStringList kItaliane = {QStringLiteral("L'"), QStringLiteral("Il "), QStringLiteral("La "),
                                          QStringLiteral("Lo "), QStringLiteral("I "), QStringLiteral("Le "),
                                          QStringLiteral("Non "), QStringLiteral("Impossibile")};
    // An empty result means the description stands by itself in the message built by errore.
    for (const QString& p : kItaliane)
        if (motore.startsWith(p)) return QString();
    return QStringLiteral("L'archivio dell'azienda ha rifiutato i comandi: ");
}

void frmSql::Esegui() {
    // Read once, so that the trial and the real run execute exactly the same text.
    const QString testo = txtSql->toPlainText();
    if (testo.trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Introdurre una stringa di comando SQL"), vbOKOnly, QStringLiteral("Ravo 7"));
        txtSql->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("Prima di avviare comandi SQL è consigliata l'esecuzione delle copie degli archivi.") + kCr +
                   QStringLiteral("Proseguo con l'esecuzione dei comandi?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    // This connection never runs the user's text: it serves to open the two sessions and, at the
    // end, to have its catalogue refreshed.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    if (!cn) return;
    // Each run in a session of its own, closed with it: nothing the text leaves in a
    // session (a temporary object, a cursor, a lock) reaches the program's connection or
    // waits in the session while a question is shown.
    const auto fine = [](db::ConnectionPtr& sessione) {
        // Null when opening the session threw before the assignment, so the error paths can call
        // this without checking.
        if (!sessione) return;
        // Errors while closing are dropped because this also runs inside catch blocks, where a new
        // exception would hide the one about to be reported. An open transaction is rolled back
        // first, so leaving early cannot save anything.
        try {
            if (sessione->IsOpen() && sessione->TransactionLevel() > 0) sessione->RollbackTrans();
            sessione->Close();
        } catch (const RuntimeError&) {
        }
        sessione.reset();
    };
    // The trial: run, then undone at once.
    long righe = 0;
    {
        // The block ends the hourglass before the confirmation; righe is declared outside it
        // because the real run needs the count.
        Clessidra clessidra;
        db::ConnectionPtr prova;
        try {
            prova = db::ApriSessioneUtente(*cn, m_limiteMs);
            prova->BeginTrans();
            righe = db::EseguiIstruzioniUtente(*prova, testo);
            prova->RollbackTrans();
            fine(prova);
        } catch (const RuntimeError& e) {
            fine(prova);
            // Leaves the method, so a text that fails the trial is not offered for confirmation.
            return errore(e.Number(), e.Description());
        }
    }
    Beep();
    if (MsgBox(QStringLiteral("Le istruzioni sql possono essere eseguite. Vuoi confermare"), vbYesNo + vbQuestion,
               windowTitle()) != vbYes)
        return;
    Clessidra clessidra;
    db::ConnectionPtr sessione;
    try {
        sessione = db::ApriSessioneUtente(*cn, m_limiteMs);
        sessione->BeginTrans();
        const long ora = db::EseguiIstruzioniUtente(*sessione, testo);
        // If the trial touched 12 rows and this run 15, the transaction is still open and fine
        // rolls it back, leaving the data as they were. The test has to stay before CommitTrans.
        if (ora != righe) {
            fine(sessione);
            ui().SetHourglass(false);
            Beep();
            MsgBox(QStringLiteral("I dati sono cambiati dopo la prova (righe interessate: ") + QString::number(righe) +
                       QStringLiteral(" nella prova, ") + QString::number(ora) +
                       QStringLiteral(" ora): nessuna modifica eseguita. Ripetere il comando."),
                   vbExclamation, windowTitle());
            return;
        }
        sessione->CommitTrans();
        fine(sessione);
    } catch (const RuntimeError& e) {
        // The session is closed before the message, so no transaction or lock is held while the
        // user reads it. There is no return here, unlike in the trial, so the refresh below also
        // follows a failed run.
        fine(sessione);
        errore(e.Number(), e.Description());
    }
    // What the program's connection learnt of the tables may have changed.
    cn->InvalidateCatalog();
    // PostgreSQL keeps prepared statements for each session, and the tables behind those of the
    // program's connection may just have been changed from another one.
    if (cn->kind() == db::Kind::PostgreSQL) db::engine::PgDimenticaPreparate(*cn);
}

bool frmSql::ImportaFile(const QString& file) {
    QByteArray dati;
    // The edit box is not touched until the file has been read, so a false result leaves its text
    // as it was.
    if (!db::LeggiFile(file, dati)) return false;
    // Stateless because the whole file is decoded in one call: a sequence cut off at the end
    // counts as an error instead of waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8.decode(dati);
    // One invalid sequence is enough to decode the whole file again. The byte E0 followed by a
    // space, "à" in windows-1252, is not valid UTF-8; plain ASCII reads the same either way.
    // Latin-1 steps in when Qt offers no windows-1252 converter.
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        testo = cp1252.isValid() ? cp1252.decode(dati) : QString::fromLatin1(dati);
    }
    // Pairs first, then single carriage returns: in the opposite order "a\r\nb" would become two
    // line breaks.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Takes off one final line break only, so "a\n\n" keeps one.
    if (testo.endsWith(QLatin1Char('\n'))) testo.chop(1);
    // Joined by a line break: a comment at a line's end stays within its line.
    const QString prima = txtSql->toPlainText();
    // The imported text goes after what is already there, so several files can be gathered in one
    // run. setPlainText also clears the undo history, so the import cannot be undone from the
    // keyboard.
    txtSql->setPlainText(prima.isEmpty() ? testo : prima + QLatin1Char('\n') + testo);
    return true;
}

void frmSql::Importa() {
    const QString file = frmGestioneAziende::ScegliFile(
        this, QStringLiteral("Importa"), QStringLiteral("File ascii (*.txt);;File sql (*.sql);;Tutti Files (*)"));
    // An empty name means that no file was chosen.
    if (file.isEmpty()) return;
    ImportaFile(file);
}

} // namespace ravo::client
