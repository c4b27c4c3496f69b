/*
 * Fills a company's accounting tables from a prototype database, one transaction per load. The
 * constructor builds the controls, opens the prototype, takes the connection of the company open
 * in the program and shows the prototype's five default sub-accounts; ApriAziendaFile can then
 * point the same service at another company file. m_caricato records whether both ends are open,
 * and exec does not show the window without it. Elabora puts its questions first, then hands an
 * ordered list of steps to passo, which runs them one at a time. The steps share one service
 * object, whose connections and notice collector passo manages around each of them.
 */
#include "frmCaricaTabelleStandard.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/ProgramFolder.h"
#include "db/DbError.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "standardtables/clsCaricaTabelleStandard.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace mcr = modComuniRavo;

// The constructor calls this, so a replacement has to be in place before the window is created.
std::function<QString()> frmCaricaTabelleStandard::Prototipo = [] { return ProgramFolder() + QStringLiteral("/Ravo.mdb"); };

namespace {

const QString kCaption = QStringLiteral("Carica dati tabelle contabili standard");

// Gives the text of a field without outer spaces, so a field holding only spaces counts as blank
// in the reference load.
QString Codice(const QLineEdit* campo) { return campo->text().trimmed(); }

} // namespace

// The order matters: the service must exist before its connections are opened, and Inizializza is
// given the first check box, which creaControlli creates.
frmCaricaTabelleStandard::frmCaricaTabelleStandard(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCaricaTabelleStandard"), kCaption, Comando::Elabora, parent) {
    objCaricaTabelleStandard = std::make_unique<clsCaricaTabelleStandard>();
    creaControlli();
    Inizializza(chkElaborazione[0]);

    // Read once, so the path named in the error message is the one that was tried.
    const QString prototipo = Prototipo();
    try {
        objCaricaTabelleStandard->ConnettiDatabaseOrigine(Variant(prototipo));
    } catch (const RuntimeError& e) {
        Beep();
        MsgBox(QStringLiteral("Impossibile aprire il database prototipo ") + prototipo + QStringLiteral(": ") +
                   e.Description(),
               vbCritical, kCaption);
        // m_caricato is still false here, so exec returns Rejected and ApriAziendaFile has no
        // prototype to load from.
        return;
    }
    // The program's connection to its company (one connection per program).
    objCaricaTabelleStandard->cn = mrc::ConnessioneAziendaAttiva();
    // With no company open in the program the window stays unloaded until ApriAziendaFile succeeds
    // in opening a file.
    m_caricato = objCaricaTabelleStandard->cn != nullptr;
    // The result is not needed: when the prototype has no such row the user has been told, the
    // five fields stay blank and the window can still open.
    Carica_Riferimenti();
}

frmCaricaTabelleStandard::~frmCaricaTabelleStandard() {
    if (objCaricaTabelleStandard) objCaricaTabelleStandard->DisconnettiDatabase();
}

int frmCaricaTabelleStandard::exec() { return m_caricato ? FinestraElaborazione::exec() : int(Rejected); }

// Replaces the company connection taken by the constructor. Without an open prototype it returns
// false with no message of its own, because the constructor has already shown one.
bool frmCaricaTabelleStandard::ApriAziendaFile(const QString& percorso, const QString& password) {
    if (!objCaricaTabelleStandard->cnDbPrototipo) return false;
    try {
        objCaricaTabelleStandard->ConnettiDatabaseDestinazione(Variant(percorso), Variant(password));
    } catch (const RuntimeError& e) {
        // Drops whatever connection the constructor had set, so that after a failed opening no
        // load can reach the company open in the program instead of the requested file.
        objCaricaTabelleStandard->cn.reset();
        m_caricato = false;
        Beep();
        MsgBox(QStringLiteral("Impossibile aprire il database ") + percorso + QStringLiteral(": ") + e.Description(),
               vbCritical, kCaption);
        return false;
    }
    m_caricato = true;
    return true;
}

void frmCaricaTabelleStandard::creaControlli() {
    QWidget* s = superficie();
    GroupBox* Frame4 = dsp::Riquadro(QStringLiteral("Frame4"), QString(), s, 120, 60, 10560, 780);
    lblAttenzione = dsp::Etichetta(QStringLiteral("lblAttenzione"),
                                   QStringLiteral("ATTENZIONE: Questa procedura inserisce i dati contabili di base "
                                                  "predefiniti, sovrascrivendo vostre eventuali variazioni ad essi."),
                                   Frame4, 240, 240);
    lblAttenzione->setWordWrap(true);
    dsp::Posiziona(lblAttenzione, 240, 200, 10080, 480);
    lblAttenzione->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));

    GroupBox* Frame3 = dsp::Riquadro(QStringLiteral("Frame3"), QStringLiteral("Elaborazioni"), s, 120, 960, 5700, 3480);
    // The number is the index in chkElaborazione that Elabora reads, while the position in this
    // list sets only the row on screen. The causals, for example, are on the third row but keep
    // index 1.
    const std::pair<int, const char*> elaborazioni[] = {
        {0, "Carica piano dei conti standard"},
        {2, "Carica riferimenti contabili standard"},
        {1, "Carica causali contabili standard"},
        {3, "Carica parametri contabili standard"},
        {4, "Attiva su Tolmex7 l'archivio p.conti/causali di ravo"},
        {5, "Carica causali ammortamenti standard"},
        {6, "Carica categorie cespiti standard"},
        {7, "Carica parametri ammortamenti standard"},
    };
    // Rows are 390 apart: the eighth starts at 320 + 7 * 390 = 3050, inside the frame's height of
    // 3480. A further load needs a taller frame and surface.
    int y = 320;
    for (const auto& [indice, caption] : elaborazioni) {
        chkElaborazione[size_t(indice)] = dsp::Casella(QStringLiteral("chkElaborazione(%1)").arg(indice),
                                                        QString::fromUtf8(caption), Frame3, 240, y, 5300);
        y += 390;
    }

    GroupBox* Frame2 =
        dsp::Riquadro(QStringLiteral("Frame2"), QStringLiteral("Sottoconti standard"), s, 5940, 960, 4740, 2340);
    const std::pair<const char*, const char*> campi[] = {
        {"txtContoClienti", "S/conto clienti standard"},     {"txtContoFornitori", "S/conto fornitori standard"},
        {"txtSottocontoBanca", "S/conto banca az. standard"}, {"txtCostiStandard", "S/conto costi standard"},
        {"txtRicaviStandard", "S/conti ricavi standard"},
    };
    // Runs parallel to campi: entry i here receives the field built from entry i there, so both
    // lists must change together, as must the bound of the loop.
    QLineEdit** destinazioni[] = {&txtContoClienti, &txtContoFornitori, &txtSottocontoBanca, &txtCostiStandard,
                                  &txtRicaviStandard};
    y = 320;
    for (size_t i = 0; i < 5; ++i) {
        // The label takes the field's name with its first three letters replaced: txtContoClienti
        // gives lblContoClienti.
        const QString nome = QString::fromLatin1(campi[i].first);
        dsp::Etichetta(QStringLiteral("lbl") + nome.mid(3), QString::fromUtf8(campi[i].second), Frame2, 240, y);
        QLineEdit* t = dsp::Testo(nome, Frame2, 3300, y, 1200, 7);
        // The user can neither type here nor tab into it: the codes come from the prototype and
        // Elabora writes them to the company as shown.
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        mfc::ImpostaBackColor(t, mfc::ColoreSolaLettura);
        *destinazioni[i] = t;
        y += 390;
    }

    GroupBox* Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QStringLiteral("Opzioni"), s, 5940, 3420, 4740, 1020);
    // Index 8 is an option and not a load: it has no step in Elabora, which reads it to choose
    // between the simplified and the ordinary tables.
    chkElaborazione[8] = dsp::Casella(QStringLiteral("chkElaborazione(8)"),
                                      QStringLiteral("Piano conti/causali contabilità semplificata"), Frame1, 240, 420, 4300);
    DimensioneSuperficie(10800, 4560);
}

// Reads the five codes into local variants first, so a missing row returns false with the fields
// untouched.
bool frmCaricaTabelleStandard::Carica_Riferimenti() {
    Variant clienti, fornitori, banca, costi, ricavi;
    if (!objCaricaTabelleStandard->GetSottocontiStandard(clienti, fornitori, banca, costi, ricavi)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio 'Tabella Azienda' del database prototipo."), vbExclamation,
               kCaption);
        return false;
    }
    txtContoClienti->setText(vb::AsText(clienti));
    txtContoFornitori->setText(vb::AsText(fornitori));
    txtSottocontoBanca->setText(vb::AsText(banca));
    // Each default in its own field: costs to costs, revenues to revenues.
    txtCostiStandard->setText(vb::AsText(costi));
    txtRicaviStandard->setText(vb::AsText(ricavi));
    return true;
}

// Sets errori when the work returns failure messages and never clears it, so one flag gathers the
// outcome of the whole run. A returned failure still commits and gives true; only a RuntimeError
// gives false. Other exceptions roll back and go on to the caller.
bool frmCaricaTabelleStandard::passo(const QString& stato, const std::function<QStringList()>& lavoro, bool& errori) {
    clsCaricaTabelleStandard& c = *objCaricaTabelleStandard;
    MsgBar(stato, 0);
    AvvisiDifferiti avvisi;
    // The service holds a pointer to this local collector, so each way out of the method must set
    // it back to null before the collector is destroyed. Collecting the notices keeps message
    // boxes from holding the transaction open while they wait for the user.
    c.avvisi = &avvisi;
    QStringList falliti;
    try {
        c.cn->BeginTrans();
        falliti = lavoro();
        c.cn->CommitTrans();
    } catch (const RuntimeError& e) {
        // A rollback can fail too, for instance when BeginTrans itself was what failed. That
        // second error is swallowed so that the first one is the one told.
        try {
            c.cn->RollbackTrans();
        } catch (...) {
        }
        c.avvisi = nullptr;
        // Notices gathered before the error are shown after the rollback and ahead of the error
        // itself, in the order things happened.
        avvisi.Mostra();
        mcr::MousePointerDefault();
        MsgBar(QString(), 0);
        Beep();
        MsgBox(TestoErrore(e), vbCritical, kCaption);
        return false;
    } catch (...) {
        try {
            c.cn->RollbackTrans();
        } catch (...) {
        }
        c.avvisi = nullptr;
        mcr::MousePointerDefault();
        throw;
    }
    c.avvisi = nullptr;
    avvisi.Mostra();
    // The transaction is over by now, so these boxes can wait for an answer without holding locks.
    for (const QString& f : falliti) {
        errori = true;
        mcr::MousePointerDefault();
        Beep();
        MsgBox(f, vbExclamation, kCaption);
    }
    return true;
}

// Builds one line per causal, parted by carriage returns. With 23 causals it lists the first 20
// and adds "e altre 3."; with exactly 20 it adds nothing.
QString frmCaricaTabelleStandard::DomandaCausaliProprie(
    const std::vector<clsCaricaTabelleStandard::CausaleFuoriStandard>& proprie) {
    // A long list is cut: the count of the others says what is left out.
    constexpr std::size_t kMostrate = 20;
    QString testo = QStringLiteral("Le seguenti causali contabili dell'azienda non sono tra le causali standard:");
    for (std::size_t i = 0; i < proprie.size() && i < kMostrate; ++i) {
        const auto& p = proprie[i];
        testo += QLatin1Char('\r') + p.codice.trimmed() + QStringLiteral(" - ") + p.descrizione + QStringLiteral(": ") +
                 (p.registrazioni == 0   ? QStringLiteral("non usata")
                  : p.registrazioni == 1 ? QStringLiteral("usata in 1 registrazione")
                                         : QStringLiteral("usata in %1 registrazioni").arg(p.registrazioni));
    }
    if (proprie.size() > kMostrate) testo += QStringLiteral("\re altre %1.").arg(proprie.size() - kMostrate);
    return testo + QLatin1Char('\r') +
           QStringLiteral("Eliminarle con il caricamento delle causali standard? (No: vengono mantenute)");
}

// Everything that needs an answer is asked before the first transaction begins. Then the ticked
// steps run in order, the accounting regime is set and the final message is shown.
void frmCaricaTabelleStandard::Elabora() {
    const auto spuntata = [this](int i) { return chkElaborazione[size_t(i)]->isChecked(); };
    bool almenoUna = false;
    for (int i = 0; i <= 8; ++i) almenoUna = almenoUna || spuntata(i);
    if (!almenoUna) {
        Beep();
        MsgBox(QStringLiteral("Selezionare almeno una elaborazione"), vbExclamation, kCaption);
        return;
    }
    Beep();
    if (MsgBox(QStringLiteral("Stai procedendo al caricamento dei dati standard. Desideri continuare?"),
               vbYesNo + vbQuestion, kCaption) != vbYes)
        return;

    clsCaricaTabelleStandard& c = *objCaricaTabelleStandard;
    // Read once, so the question on the causals, the chart and causals loads and the regime
    // written at the end all follow the same choice.
    const bool semplificati = spuntata(8);
    // The company's own causals the load would remove, asked about before any
    // transaction; the load checks again under its lock that they are still these.
    std::vector<clsCaricaTabelleStandard::CausaleFuoriStandard> proprie;
    // Stays false when there are no such causals or the load is not ticked, so removal needs an
    // explicit yes.
    bool rimuoviProprie = false;
    if (spuntata(1)) {
        try {
            proprie = c.CausaliFuoriStandard(semplificati);
        } catch (const RuntimeError& e) {
            Beep();
            MsgBox(TestoErrore(e), vbCritical, kCaption);
            return;
        }
        if (!proprie.empty()) {
            Beep();
            // No is the default button, so pressing Enter keeps the company's causals. Answering
            // no does not stop the run: the standard causals are still loaded.
            rimuoviProprie = MsgBox(DomandaCausaliProprie(proprie), vbYesNo + vbQuestion + vbDefaultButton2, kCaption) == vbYes;
        }
    }
    mcr::MousePointerClessidra();
    bool errori = false;
    // Turns a service result into what passo expects: an empty list for success, one message for
    // failure.
    auto se = [](bool esito, const char* messaggio) {
        return esito ? QStringList() : QStringList{QString::fromUtf8(messaggio)};
    };

    // indice is the check box that enables the step, or -1 for a step that runs every time; stato
    // is the status bar text; lavoro is called by passo inside the transaction.
    struct Passo {
        int indice;
        const char* stato;
        std::function<QStringList()> lavoro;
    };
    // The list order is the run order and matches the rows on screen, not the indexes: with
    // everything ticked it is 0, 2, 1, 3, 4, 5, 6, 7 and then -1. The lambdas capture Elabora's
    // locals by reference, so they must not outlive this call.
    const std::vector<Passo> passi = {
        {0, "Caricamento piano dei conti standard.",
         [&] {
             // Journal lines and balances keep their sub-account.
             const QString usato = c.SottocontoMovimentatoMancante(semplificati);
             // A code returned here refuses the load before the chart is touched. It is an
             // ordinary failure, so the steps after it still run.
             if (!usato.isEmpty())
                 return QStringList{QStringLiteral("Impossibile caricare il piano dei conti standard: il sottoconto ") +
                                    usato + QStringLiteral(" ha movimenti o saldi.")};
             return se(c.CaricaPianoDeiContiStandard(this, semplificati),
                       "Riscontrato errori in fase di caricamento del piano dei conti standard.");
         }},
        {2, "Caricamento riferimenti standard.",
         [&] {
             // The result is kept for the end: the sub-accounts and fixed amounts below are
             // written whichever way this load went.
             const bool fatto = c.CaricaRiferimentiContabiliStandard(this);
             const Variant clienti(Codice(txtContoClienti)), fornitori(Codice(txtContoFornitori)),
                 banca(Codice(txtSottocontoBanca)), costi(Codice(txtCostiStandard)), ricavi(Codice(txtRicaviStandard));
             // A blank standard sub-account is not written anywhere.
             c.SetSottocontiStandard(clienti, fornitori, banca, costi, ricavi, true);
             qint32 righe = 0;
             c.SetSottocontoStandardAClienti(clienti, righe);
             c.SetSottocontoStandardAFornitori(fornitori, righe);
             for (const Variant& s : {clienti, fornitori, banca, costi, ricavi})
                 if (!vb::AsText(s).isEmpty()) c.InsertContropartiteStandard(s, Variant(c.GetDesSottocontoStandard(s)));
             // Carries the five amounts from the read to the write. The letters skip c, which
             // already names the service here.
             Variant a, b, d, e, f;
             // Without the prototype's row the company keeps its amounts.
             if (c.GetImportiFissiRavoStandard(a, b, d, e, f)) c.SetImportiFissiRavoStandard(a, b, d, e, f);
             return se(fatto, "Riscontrato errori in fase di caricamento dei riferimenti contabili standard.");
         }},
        {1, "Caricamento causali contabili standard.",
         [&] {
             // Set by the load when the causals or their registrations no longer match the list
             // the user was asked about. It separates that refusal, which the user can settle by
             // repeating the load, from a plain failure.
             bool cambiate = false;
             if (c.CaricaCausaliContabiliStandard(semplificati, proprie, rimuoviProprie, cambiate)) return QStringList();
             if (cambiate)
                 return QStringList{QStringLiteral("Le causali contabili dell'azienda o le registrazioni che le usano "
                                                   "sono cambiate dopo la domanda: le causali standard non sono state "
                                                   "caricate. Ripetere il caricamento.")};
             return QStringList{QStringLiteral("Riscontrato errori in fase di caricamento delle causali contabili standard.")};
         }},
        {3, "Caricamento parametri contabili standard.",
         [&] {
             // With the parameters, the price list new counterparts are given.
             return se(c.CaricaParametriContabiliStandard(this) && c.CaricaListiniStandard(),
                       "Riscontrato errori in fase di caricamento dei parametri contabili standard.");
         }},
        {4, "Impostazione archivio contropartite/causali condiviso Ravo/Gestionale.",
         [&] {
             return se(c.SetArchivioContropartiteRavo(),
                       "Riscontrato errori in fase di impostazione archivio contropartite condiviso.");
         }},
        {5, "Caricamento causali ammortamenti standard",
         [&] {
             return se(c.CaricaCausaliCespitiStandard(this),
                       "Riscontrato errori in fase di caricamento delle causali ammortamenti standard.");
         }},
        {6, "Caricamento categorie cespiti standard",
         [&] {
             return se(c.CaricaCespitiCategorieStandard(this),
                       "Riscontrato errori in fase di caricamento delle categorie cespiti standard.");
         }},
        {7, "Caricamento parametri cespiti standard",
         [&] {
             // Two loads share this transaction. The second runs even if the first reports
             // failure, so the step can return no message, one or two.
             QStringList falliti = se(c.CaricaParametriCespitiStandard(this),
                                      "Riscontrato errori in fase di caricamento dei parametri cespiti standard.");
             // passo sets the status text once per step, so the second load has to announce
             // itself.
             MsgBar(QStringLiteral("Caricamento riferimenti cespiti standard"), 0);
             falliti += se(c.CaricaRiferimentiCespitiStandard(this),
                           "Riscontrato errori in fase di caricamento dei riferimenti cespiti standard.");
             return falliti;
         }},
        // Every load gives the countries still without it the tax authority's code and
        // the black-list flag (an older company has none; a typed code stays).
        {-1, "Caricamento codici nazioni standard.",
         [&] {
             c.CaricaCodiciNazioniStandard();
             // This step has no failure message of its own; only an exception can make it fail.
             return QStringList();
         }},
    };
    for (const Passo& p : passi) {
        // The sign must be tested first: spuntata(-1) would turn the index into a huge size_t and
        // read outside the array of nine check boxes.
        if (p.indice >= 0 && !spuntata(p.indice)) continue;
        // An unexpected error ends the run: the loads after it are not run.
        if (!passo(QString::fromUtf8(p.stato), p.lavoro, errori)) return;
    }

    // Only the chart, the causals and the parameters bring the regime with them. A run of just the
    // fixed-asset loads, 5 to 7, leaves the company's regime as it was. The value is 1 for
    // simplified and 0 for ordinary.
    if (spuntata(0) || spuntata(1) || spuntata(3)) {
        c.SetRegimeContabile(semplificati ? 1 : 0);
        Beep();
        MsgBox(semplificati ? QStringLiteral("Impostato il regime contabile semplificato")
                            : QStringLiteral("Impostato il regime contabile ordinario"),
               vbExclamation, kCaption);
    }
    // Cleared before the closing message, so the status bar does not go on naming the last step
    // and the hourglass is gone while the box waits.
    MsgBar(QString(), 0);
    mcr::MousePointerDefault();
    // A run with a failed load is not told as a success.
    if (errori) return;
    Beep();
    MsgBox(QStringLiteral("Elaborazione completata con successo"), vbExclamation, kCaption);
}

} // namespace ravo::client
