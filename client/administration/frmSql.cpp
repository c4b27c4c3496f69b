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
    const int margine = int(120 / FlexGrid::TwipsPerPixel());
    l->setContentsMargins(margine, margine, margine, margine);
    l->addWidget(txtSql);
    stbStato = BarraStatoDialogo(this, cornice.layout);
    // Never narrower than the status line its text box shows.
    const int riga = stbStato->fontMetrics().horizontalAdvance(kSuggerimentoTesto) + int(600 / FlexGrid::TwipsPerPixel());
    superficie->setMinimumSize(std::max(int(3000 / FlexGrid::TwipsPerPixel()), riga), int(1500 / FlexGrid::TwipsPerPixel()));
    resize(int(9000 / FlexGrid::TwipsPerPixel()), int(6000 / FlexGrid::TwipsPerPixel()));
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    MsgBar(QString());

    FormEvents* fe = FormEvents::install(this);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        try {
            if (t->Name() == QLatin1String("mnuEsegui")) {
                if (fe->ValidateActiveControl()) Esegui();
            } else if (t->Name() == QLatin1String("mnuImporta")) {
                Importa();
            } else if (t->Name() == QLatin1String("mnuEsci")) {
                close();
            }
        } catch (const RuntimeError&) {
            ui().SetHourglass(false);
        }
    });
    fe->onGotFocus(txtSql, [this] { MsgBar(kSuggerimentoTesto); });
}

void frmSql::MsgBar(const QString& rsMsg, int rPauseFlag) { stbStato->MsgBar(rsMsg, rPauseFlag); }

void frmSql::errore(long numero, const QString& descrizione) {
    ui().SetHourglass(false);
    Beep();
    // A statement the data layer refuses before it acts: its sentence says why.
    if (numero == db::dberr::IstruzioneNonAmmessa) {
        MsgBox(descrizione, vbExclamation, windowTitle());
        txtSql->setFocus();
        return;
    }
    MsgBox(QStringLiteral("Errore non gestito. Codice:") + QString::number(numero) + kCr + descrizione, vbExclamation,
           windowTitle());
}

void frmSql::Esegui() {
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
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    if (!cn) return;
    // The trial: run, then undone at once.
    long righe = 0;
    {
        Clessidra clessidra;
        try {
            cn->BeginTrans();
            righe = db::EseguiIstruzioniUtente(*cn, testo);
            cn->RollbackTrans();
        } catch (const RuntimeError& e) {
            if (cn->TransactionLevel() > 0) cn->RollbackTrans();
            return errore(e.Number(), e.Description());
        }
    }
    Beep();
    if (MsgBox(QStringLiteral("Le istruzioni sql possono essere eseguite. Vuoi confermare"), vbYesNo + vbQuestion,
               windowTitle()) != vbYes)
        return;
    Clessidra clessidra;
    try {
        cn->BeginTrans();
        const long ora = db::EseguiIstruzioniUtente(*cn, testo);
        if (ora != righe) {
            cn->RollbackTrans();
            ui().SetHourglass(false);
            Beep();
            MsgBox(QStringLiteral("I dati sono cambiati dopo la prova (righe interessate: ") + QString::number(righe) +
                       QStringLiteral(" nella prova, ") + QString::number(ora) +
                       QStringLiteral(" ora): nessuna modifica eseguita. Ripetere il comando."),
                   vbExclamation, windowTitle());
            return;
        }
        cn->CommitTrans();
    } catch (const RuntimeError& e) {
        if (cn->TransactionLevel() > 0) cn->RollbackTrans();
        errore(e.Number(), e.Description());
    }
}

bool frmSql::ImportaFile(const QString& file) {
    QByteArray dati;
    if (!db::LeggiFile(file, dati)) return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8.decode(dati);
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        testo = cp1252.isValid() ? cp1252.decode(dati) : QString::fromLatin1(dati);
    }
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (testo.endsWith(QLatin1Char('\n'))) testo.chop(1);
    // Joined by a line break: a comment at a line's end stays within its line.
    const QString prima = txtSql->toPlainText();
    txtSql->setPlainText(prima.isEmpty() ? testo : prima + QLatin1Char('\n') + testo);
    return true;
}

void frmSql::Importa() {
    const QString file = frmGestioneAziende::ScegliFile(
        this, QStringLiteral("Importa"), QStringLiteral("File ascii (*.txt);;File sql (*.sql);;Tutti Files (*)"));
    if (file.isEmpty()) return;
    ImportaFile(file);
}

} // namespace ravo::client
