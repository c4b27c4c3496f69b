// The bank-file window of a transfer list; see frmDistinteBonificiFlusso.h.
#include "payments/frmDistinteBonificiFlusso.h"
#include "payments/ImpaginaElabora.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modRavoServer.h"
#include "duedates/clsDistinteBonifici.h"
#include "duedates/clsFlussoBonifici.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "runtime/ScritturaFile.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace cmr = ::ravo::client::modComuniRavo;
namespace dsp = Disposizione;

namespace {
// Key of the stored support name: the constructor reads by it and done writes by it, so changing
// the text leaves the last name stored under the old key unread.
const QString kSupporto = QStringLiteral("Export flusso bonifici - Nome supporto");
}

// Elabora reaches this through ScegliFile. The flag changes just the file-name filters; a
// cancelled dialog and an empty selection both come back as "", which Elabora takes as nothing to
// do.
QString frmDistinteBonificiFlusso::DialogoFile(QWidget* w, bool sepa) {
    // In the data folder, not wherever the program was started from.
    QFileDialog d(w, QString(), mrc::PathApplicazione());
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilters(sepa ? QStringList{QStringLiteral("File in formato XML (*.XML)"), QStringLiteral("Tutti Files (*.*)")}
                          : QStringList{QStringLiteral("File di testo (*.txt)"), QStringLiteral("Tutti Files (*.*)")});
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().first();
}

// Static, so one replacement serves all windows of the class: Elabora calls this variable and not
// DialogoFile.
std::function<QString(QWidget*, bool)> frmDistinteBonificiFlusso::ScegliFile = frmDistinteBonificiFlusso::DialogoFile;

std::function<QDateTime()> frmDistinteBonificiFlusso::Adesso = [] { return QDateTime::currentDateTime(); };

frmDistinteBonificiFlusso::frmDistinteBonificiFlusso(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDistinteBonificiFlusso"));
    setWindowTitle(QStringLiteral("Generazione flusso bonifici"));
    setModal(true);
    // The three data objects share this one connection. Elabora opens its transaction on the
    // connection of objDistinteBonifici, so both updates made through that object fall inside it.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objDistinteBonifici = std::make_unique<clsDistinteBonifici>();
    objFlusso = std::make_unique<clsFlussoBonifici>();
    objRiferimentiStandard = std::make_unique<clsRiferimentiStandard>();
    objDistinteBonifici->cn = objFlusso->cn = objRiferimentiStandard->cn = cn;

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuElabora"), QStringLiteral("&Elabora"), QStringLiteral("Genera il flusso"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("E&sci"), QStringLiteral("Esce"));

    auto* gruppo = new GroupBox(this);
    gruppo->setObjectName(QStringLiteral("fraFlusso"));
    gruppo->setFixedSize(mrc::TwipInPixel(6000), mrc::TwipInPixel(2250));
    const char* etichette[] = {"Formato", "Numero distinta", "Data distinta", "Data esecuzione bonifici",
                               "Nome supporto CBI"};
    // The labels start at 150 twips and step down by 400, giving 150, 550, 950, 1350 and 1750, the
    // same tops as the five fields below. A row moved here must be moved there too.
    for (int i = 0; i < 5; ++i)
        dsp::Etichetta(QStringLiteral("Label%1").arg(i + 1), QString::fromLatin1(etichette[i]), gruppo, 120, 150 + i * 400);
    cmbFormato = dsp::Lista(QStringLiteral("cmbFormato"), gruppo, 2400, 150, 3400);
    txtNumeroDistinta = dsp::Testo(QStringLiteral("txtNumeroDistinta"), gruppo, 2400, 550, 1200, 0);
    txtDataDistinta = dsp::Testo(QStringLiteral("txtDataDistinta"), gruppo, 2400, 950, 1200, 0);
    txtDataEsecuzione = dsp::Testo(QStringLiteral("txtDataEsecuzione"), gruppo, 2400, 1350, 1200, 0);
    txtNomeSupporto = dsp::Testo(QStringLiteral("txtNomeSupporto"), gruppo, 2400, 1750, 2400, 20);
    // The number and the dates are shown, not typed: without focus they leave the keyboard to the
    // format and the support name. Elabora reads these texts as they stand, so they must be filled
    // before it runs.
    for (QLineEdit* t : {txtNumeroDistinta, txtDataDistinta, txtDataEsecuzione}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        mfc::DisabilitaControllo(t, false);
    }
    // Elabora relies on this order: index 0 takes the CBI branch and index 1 the SEPA one, which
    // is preselected below.
    cmbFormato->addItems({QStringLiteral("Formato CBI"), QStringLiteral("Formato SEPA (SCT)")});
    cmbFormato->setCurrentIndex(1);

    // stbStato must be set before the MsgBar call that ends the constructor, since MsgBar uses the
    // pointer without a test.
    stbStato = ImpaginaElabora(this, gruppo, acbControlli);

    m_eventi = FormEvents::install(this);
    m_eventi->onGotFocus(txtNomeSupporto, [this] { mrc::EvidenziaCampoBis(txtNomeSupporto); });
    m_eventi->onLostFocus(txtNomeSupporto, [this] { mrc::RipristinaCampo(txtNomeSupporto); });
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormElabora(this, k); });
    // reject() ends in done(), so leaving by mnuEsci stores the support name as well.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuElabora")) Elabora();
        else if (t->Name() == QLatin1String("mnuEsci")) reject();
    });

    // An empty reading falls back to the default, so the field does not open blank.
    const QString supporto = vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(kSupporto)));
    txtNomeSupporto->setText(supporto.isEmpty() ? QStringLiteral("DIST.BONIFICI") : supporto);
    MsgBar(QString());
}

// Defined here, where the classes held by unique_ptr are complete; the header just declares them.
frmDistinteBonificiFlusso::~frmDistinteBonificiFlusso() = default;

void frmDistinteBonificiFlusso::MsgBar(const QString& testo, int pausa) { stbStato->MsgBar(testo, pausa); }

// A report of the run in Temp under a name of its own, in UTF-8: its name when whole
// on disk, else "" (one cut by a full disk is removed).
QString frmDistinteBonificiFlusso::Report(const QString& prefisso, const QString& testo) {
    const QString cartella = mrc::PathApplicazione() + QStringLiteral("/Temp");
    QDir().mkpath(cartella);
    // The X's are replaced by characters that make the name unique, so an earlier report with the
    // same prefix is not overwritten.
    QTemporaryFile report(cartella + QLatin1Char('/') + prefisso + QStringLiteral("_XXXXXX.txt"));
    // Without this the file would be deleted when report goes out of scope, just after Scrivi has
    // filled it.
    report.setAutoRemove(false);
    // The temporary file gives the name; the checked writer the bytes.
    if (!report.open()) return QString();
    // The final name exists once open() has succeeded, so it is read here; the file is then closed
    // before Scrivi writes to the same path.
    const QString nome = report.fileName();
    report.close();
    if (ScritturaFile::Scrivi(nome, testo.toUtf8())) return nome;
    QFile::remove(nome);
    return QString();
}

// The order is fixed: choose the path, write the file, mark the list in the database, report the
// cut texts, close. The early returns leave PremutoElabora as it was and the window open, so the
// user can try again.
void frmDistinteBonificiFlusso::Elabora() {
    const int formato = cmbFormato->currentIndex();
    // currentIndex() is -1 when nothing is selected; without this test that case would fall into
    // the SEPA branch.
    if (formato != 0 && formato != 1) return;
    const QString percorso = ScegliFile(this, formato == 1);
    if (percorso.isEmpty()) {
        Beep();
        return;
    }
    const Variant lista(txtNumeroDistinta->text().trimmed());
    // In the SEPA error branch and in the block on cut texts a local QString of the same name
    // hides this flag and holds the path of the report.
    bool scritto = false;
    if (formato == 0) {
        scritto = objFlusso->MakeFlussoBonifici(lista, percorso, txtDataDistinta->text(), txtNomeSupporto->text());
        if (!scritto) {
            Beep();
            MsgBox(objFlusso->Errore, vbExclamation, windowTitle());
            return;
        }
    } else {
        // A SEPA failure comes in two forms: with errori empty there is a single reason in Errore,
        // shown as it is; with entries in it they go into a report.
        QStringList errori;
        // Read once, so that the file and its error report are given the same moment.
        const QDateTime adesso = Adesso();
        scritto = objFlusso->MakeFlussoBonificiSEPA(lista, percorso, txtDataEsecuzione->text(), adesso, errori);
        if (!scritto) {
            Beep();
            if (errori.isEmpty()) {
                MsgBox(objFlusso->Errore, vbExclamation, windowTitle());
                return;
            }
            // The report gets a name of its own in Temp, in UTF-8; the message names it
            // and the program's own viewer shows it, whatever the desktop has.
            const QString scritto =
                Report(QStringLiteral("ErroriGenerazioneDistintaSEPA"), clsFlussoBonifici::ReportErroriSEPA(errori, adesso));
            QString testo = QStringLiteral("Attenzione durante la generazione della distinta bonifici sepa sono stati "
                                           "riscontrati una serie di errori, si consiglia di correggerli e di rigenerare "
                                           "la distinta.");
            if (!scritto.isEmpty()) testo += QLatin1Char('\r') + cmr::ReportScrittoIn(scritto);
            MsgBox(testo, vbExclamation, windowTitle());
            if (!scritto.isEmpty()) cmr::MostraReport(scritto);
            return;
        }
        // Done for SEPA alone, and before the transaction: if the update below fails, the file has
        // already been written and handed over.
        modRavoServer::ApriDocumento(percorso);
    }
    // The due dates and the header together: a list is never issued by halves.
    const db::ConnectionPtr cn = objDistinteBonifici->cn;
    // The inner try undoes a half-made update and rethrows; the outer one shows the message.
    // BeginTrans stays outside the inner try because, if it fails, there is no transaction to roll
    // back.
    try {
        cn->BeginTrans();
        try {
            objDistinteBonifici->AggiornaFlagEffettiEmessi(lista, true);
            objDistinteBonifici->AggiornaEffettiEmessiInDistinta(lista, true);
            cn->CommitTrans();
        } catch (...) {
            cn->RollbackTrans();
            throw;
        }
    } catch (const std::exception& e) {
        Beep();
        MsgBox(QStringLiteral("Errore durante l'aggiornamento della distinta: ") + QString::fromUtf8(e.what()),
               vbExclamation, windowTitle());
        return;
    }
    // Written as the fields allow, and not in silence: the cut texts with the outcome,
    // the first ones in the box and all of them in the report it names.
    if (const QStringList& tagli = objFlusso->Avvisi; !tagli.isEmpty()) {
        // With 12 cut texts the box lists the first 10, adds "... e altri 2." and the report holds
        // all 12. With 10 or fewer the box has them all and no report is made. If the report
        // cannot be written, the box still appears, without a file name.
        constexpr qsizetype kPrimi = 10;
        QString testo = (tagli.size() == 1 ? QStringLiteral("Il flusso è stato generato con 1 testo troncato alla "
                                                            "larghezza del suo campo:\n")
                                           : QStringLiteral("Il flusso è stato generato con %1 testi troncati alla "
                                                            "larghezza del loro campo:\n")
                                                 .arg(tagli.size())) +
                        tagli.mid(0, kPrimi).join(QLatin1Char('\n'));
        QString scritto;
        if (tagli.size() > kPrimi) {
            testo += QStringLiteral("\n... e altri %1.").arg(tagli.size() - kPrimi);
            scritto = Report(QStringLiteral("TestiTroncatiDistintaBonifici"), tagli.join(QStringLiteral("\r\n")) +
                                                                                  QStringLiteral("\r\n"));
            if (!scritto.isEmpty()) testo += QLatin1Char('\r') + cmr::ReportScrittoIn(scritto);
        }
        MsgBox(testo, vbExclamation, windowTitle());
        if (!scritto.isEmpty()) cmr::MostraReport(scritto);
    }
    // Reached after the commit, with or without cut texts: these are a warning and do not undo the
    // issue of the list.
    PremutoElabora = true;
    accept();
}

void frmDistinteBonificiFlusso::done(int r) {
    // Every way out keeps the support name for the next file.
    if (!m_salvato) {
        // Raised before the write, so a later call to done on the same window does not store the
        // name again.
        m_salvato = true;
        objRiferimentiStandard->SetRiferimentoStandard(Variant(kSupporto), Variant(txtNomeSupporto->text()));
    }
    QDialog::done(r);
}

void frmDistinteBonificiFlusso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

} // namespace ravo::client
