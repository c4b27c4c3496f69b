// The depreciation run window.
#include "client/assets/frmCespitiCalcoloAmm.h"
#include "assets/clsCausaliCespiti.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "assets/clsCespitiMovimenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/ProgramFolder.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include "runtime/ScritturaFile.h"
#include <QTabWidget>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// Shared by the window title and the message boxes of this window, so the two cannot drift apart.
const QString kCaption = QStringLiteral("Generazione movimenti di ammortamento");
// Trims on reading, so a field holding nothing but spaces counts as empty in
// Verifica_campi_obbligatori and in the selection passed to the run.
QString testo(const QLineEdit* e) { return e->text().trimmed(); }
} // namespace

// The order of the steps matters: creaControlli makes the widgets, collega attaches handlers to
// them, and Init_Controlli fills them and already queries the database, so the connection must be
// assigned before it. The default causals come last because validaCausale writes into fields that
// must exist by then.
frmCespitiCalcoloAmm::frmCespitiCalcoloAmm(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCespitiCalcoloAmm"), kCaption, Comando::Elabora, parent, false, true),
      m_amm(std::make_unique<clsCespitiAmm>()), m_movimenti(std::make_unique<clsCespitiMovimenti>()),
      m_causali(std::make_unique<clsCausaliCespiti>()), m_categorie(std::make_unique<clsCespitiCategorie>()),
      m_cespiti(std::make_unique<clsCespiti>()), m_parametri(std::make_unique<clsParametriAzienda>()),
      m_progressivi(std::make_unique<clsProgAzienda>()), m_riferimenti(std::make_unique<clsTabRiferimenti>()) {
    // One connection is shared by all the data objects. Elabora relies on this: the last-run date
    // is written through m_progressivi while m_amm runs its transaction, and the two belong
    // together only on the same connection.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    m_amm->cn = m_movimenti->cn = m_causali->cn = m_categorie->cn = m_cespiti->cn = m_parametri->cn =
        m_progressivi->cn = m_riferimenti->cn = cn;
    creaControlli();
    collega();
    Init_Controlli();
    Inizializza(cmbAnno);
    // The company's default depreciation causals.
    RiferimentiAmmortamenti r;
    // Slot 0 is the ordinary causal and slot 1 the anticipated one; the same order holds in
    // creaControlli, Verifica_campi_obbligatori and Elabora.
    if (m_riferimenti->GetRiferimentiAmmortamenti(r)) {
        txtCodCausaleAmm[0]->setText(r.CausAmAmmOrd);
        txtCodCausaleAmm[1]->setText(r.CausAmAmmAnt);
        for (int i = 0; i < 2; ++i) {
            // The outcome is dropped on purpose of the flow: validaCausale is called here to fill
            // the description, and a default code it refuses does not stop the window from
            // opening.
            bool Cancel = false;
            validaCausale(i, Cancel);
        }
    } else {
        // The window opens all the same with both causals empty. They can be typed by hand, and
        // Verifica_campi_obbligatori refuses the run until both are there.
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti Azienda."), vbExclamation, kCaption);
    }
}

// Defined here because the header merely forward-declares the classes held by the unique_ptr
// members, and destroying them needs their full definitions.
frmCespitiCalcoloAmm::~frmCespitiCalcoloAmm() = default;

// Lays out the year frame and the two tabs. Rows on the first tab follow a running y that starts
// at 180 and grows by 400: state 180, method 580, first-year method 980, categories 1380 and 1780,
// asset 2180, check box 2580, references 2980. A new row needs its own increment, or the rows
// after it overlap.
void frmCespitiCalcoloAmm::creaControlli() {
    QWidget* s = superficie();
    GroupBox* fraAnno = dsp::Riquadro(QStringLiteral("fraAnno"), QString(), s, 120, 60, 9240, 600);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fraAnno, 240, 240);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fraAnno, 2880, 180, 1200);
    // Since the year can be typed, the other methods read currentText; the current index may not
    // match what is shown.
    cmbAnno->setEditable(true);

    tabSchede = new QTabWidget(s);
    tabSchede->setObjectName(QStringLiteral("tabSchede"));
    dsp::Posiziona(tabSchede, 120, 780, 9240, 4020);
    // Created without a parent: addTab below hands the page to the tab widget, which then owns it
    // together with the fields placed on it.
    auto* parametri = new QWidget;
    parametri->setObjectName(QStringLiteral("Parametri"));
    int y = 180;
    // Captures y by reference, so each label lands on the current row and must be created before y
    // is advanced. The extra 60 lowers the label to line up with the text of its field.
    auto riga = [&](const char* nome, const char* caption) {
        dsp::Etichetta(QString::fromLatin1(nome), QString::fromUtf8(caption), parametri, 120, y + 60);
    };
    riga("lblStato", "Stato cespiti");
    cmbStato = dsp::Lista(QStringLiteral("cmbStato"), parametri, 2760, y, 2400);
    y += 400;
    riga("lblMetodoCalcolo", "Metodi di calcolo ammortam.");
    cmbMetodoCalcolo = dsp::Lista(QStringLiteral("cmbMetodoCalcolo"), parametri, 2760, y, 2400);
    y += 400;
    riga("lblMetodoCalcoloEs1Civ", "Metodi calc. amm. 1 es. civil.");
    cmbMetodoCalcoloEs1Civ = dsp::Lista(QStringLiteral("cmbMetodoCalcoloEs1Civ"), parametri, 2760, y, 3600);
    y += 400;
    const char* const categorie[] = {"Da codice categoria", "A codice categoria"};
    // Index 0 is the lower end of the category range and 1 the upper end; Elabora passes them in
    // that order.
    for (int i = 0; i < 2; ++i) {
        dsp::Etichetta(QStringLiteral("lblCodiceCategoria(%1)").arg(i), QString::fromUtf8(categorie[i]), parametri, 120, y + 60);
        txtCodiceCategoria[size_t(i)] = dsp::Testo(QStringLiteral("txtCodiceCategoria(%1)").arg(i), parametri, 2760, y, 1200, 10);
        txtDescrizioneCategoria[size_t(i)] =
            dsp::Testo(QStringLiteral("txtDescrizioneCategoria(%1)").arg(i), parametri, 4020, y, 4920, 100);
        // The description is output, filled by validaCategoria, and cannot be typed into.
        txtDescrizioneCategoria[size_t(i)]->setEnabled(false);
        y += 400;
    }
    riga("lblCodiceCespite", "Codice cespite");
    txtCodiceCespite = dsp::Testo(QStringLiteral("txtCodiceCespite"), parametri, 2760, y, 2400, 23);
    txtDesCespite = dsp::Testo(QStringLiteral("txtDesCespite"), parametri, 5220, y, 3720, 255);
    txtDesCespite->setEnabled(false);
    y += 400;
    chkGeneraAmmortamentiInfrannuali =
        dsp::Casella(QStringLiteral("chkGeneraAmmortamentiInfrannuali"),
                     QStringLiteral("Genera ammortamento al momento dell'alienazione"), parametri, 120, y, 6000);
    y += 400;
    riga("lblRiferimenti", "Riferim. su testata movim.");
    txtRiferimenti = dsp::Testo(QStringLiteral("txtRiferimenti"), parametri, 2760, y, 6180, 255);
    tabSchede->addTab(parametri, QStringLiteral("Parametri di selezione"));

    auto* riferimenti = new QWidget;
    riferimenti->setObjectName(QStringLiteral("Riferimenti"));
    const char* const causali[] = {"Causale ammort. ordinario", "Causale ammmort. anticip."};
    for (int i = 0; i < 2; ++i) {
        const int top = 180 + i * 400;
        dsp::Etichetta(QStringLiteral("lblCodCausaleAmm(%1)").arg(i), QString::fromUtf8(causali[i]), riferimenti, 120, top + 60);
        txtCodCausaleAmm[size_t(i)] = dsp::Testo(QStringLiteral("txtCodCausaleAmm(%1)").arg(i), riferimenti, 2760, top, 735, 4);
        txtDesCausaleAmm[size_t(i)] = dsp::Testo(QStringLiteral("txtDesCausaleAmm(%1)").arg(i), riferimenti, 3555, top, 5385, 40);
        txtDesCausaleAmm[size_t(i)]->setEnabled(false);
    }
    tabSchede->addTab(riferimenti, QStringLiteral("Riferimenti"));
    // The surface is the tab widget plus a margin of 120: 120 + 9240 + 120 = 9480 wide and 780 +
    // 4020 + 120 = 4920 high. Moving or resizing the tabs means redoing both sums.
    DimensioneSuperficie(9480, 4920);
}

// Attaches hints, key filters, validation and the F4 lists. It dereferences the widgets, so it has
// to follow creaControlli.
void frmCespitiCalcoloAmm::collega() {
    FormEvents* ev = eventi();
    Suggerimento(cmbAnno, QStringLiteral("Indicare l'anno per la generazione dei movimenti di ammortamento"), false);
    ev->onKeyPress(cmbAnno, [this](int& k) { mfc::KeyPressSoloCifre(cmbAnno, k); });
    Suggerimento(cmbStato, QStringLiteral("Stato dei cespiti da elaborare"), false);
    Suggerimento(cmbMetodoCalcolo, QStringLiteral("Metodi di calcolo per i movimenti di ammortamento da generare"), false);
    Suggerimento(cmbMetodoCalcoloEs1Civ, QStringLiteral("Modalità di calcolo per l'ammortamento civilistico del primo anno"),
                 false);
    Suggerimento(chkGeneraAmmortamentiInfrannuali,
                 QStringLiteral("Genera i movimenti di ammortamento infrannuali per i cespiti dismessi nel periodo"), false);
    Suggerimento(txtRiferimenti, QStringLiteral("Riferimento da riportare nella testata del movimento di ammortamento generato"));
    // F4 (without Shift) opens the table's list; the field is validated and keeps the focus.
    auto conF4 = [this, ev](QLineEdit* campo, std::function<Variant(clsF4Ravo&, const Variant&)> lista) {
        // The field and the list function are captured by value, because the handler runs long
        // after collega has returned and its locals are gone.
        ev->onKeyDown(campo, [this, campo, lista](int& KeyCode, int Shift) {
            if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
            // Zeroing the code marks the key as used up, so it gets no further handling as an
            // ordinary F4.
            KeyCode = 0;
            Variant filtro(campo->text());
            Variant scelta;
            // The flag is shared with the field helpers and must cover the whole time the list is
            // open, hence it is raised just before the call and lowered right after it.
            mfc::RicercaF4InCorso = true;
            scelta = lista(FormAnagrafica::ListeF4(), filtro);
            mfc::RicercaF4InCorso = false;
            // A null or empty choice clears the field rather than restoring the text that was
            // there before.
            campo->setText(scelta.isNull() || scelta.isEmpty() ? QString() : vb::AsText(scelta));
            // Setting the text from code does not leave the field, so validation is run
            // explicitly; without it the description beside the field would still belong to the
            // old code.
            eventi()->Validate(campo);
            mrc::EvidenziaCampo(campo);
            mfc::ImpostaFocus(campo);
        });
    };
    const char* const hintCategoria[] = {
        " Da codice categoria, lasciare il campo vuoto per selezionare tutte le categorie (F4 = Lista) (F3 = Esegue programma)",
        " A codice categoria, lasciare il campo vuoto per selezionare tutte le categorie (F4 = Lista) (F3 = Esegue programma)"};
    const char* const hintCausale[] = {"Causale ammort. ordinario", "Causale ammmort. anticip."};
    for (int i = 0; i < 2; ++i) {
        QLineEdit* cat = txtCodiceCategoria[size_t(i)];
        Suggerimento(cat, QString::fromUtf8(hintCategoria[i]));
        // The index is captured by value: the loop variable no longer exists when the handler
        // fires.
        ev->onValidate(cat, [this, i](bool& Cancel) { validaCategoria(i, Cancel); });
        conF4(cat, [](clsF4Ravo& f4, const Variant& t) { return f4.F4_CespitiCategorie(t, Variant(qint32(1))); });
        QLineEdit* cau = txtCodCausaleAmm[size_t(i)];
        Suggerimento(cau, QString::fromUtf8(hintCausale[i]));
        ev->onValidate(cau, [this, i](bool& Cancel) { validaCausale(i, Cancel); });
        conF4(cau, [](clsF4Ravo& f4, const Variant& t) { return f4.F4_CausaliCespiti(t, Variant(qint32(1))); });
    }
    Suggerimento(txtCodiceCespite,
                 QStringLiteral(" Codice cespite richiesto, lasciare il campo vuoto per selezionare tutti i cespiti (F4 = Lista)"));
    ev->onValidate(txtCodiceCespite, [this](bool& Cancel) { validaCespite(Cancel); });
    conF4(txtCodiceCespite, [](clsF4Ravo& f4, const Variant& t) { return f4.F4_Cespiti(t, Variant(qint32(1))); });
}

// Fills the lists and sets the defaults. Elabora passes the state and the two methods as list
// indexes, so the order of the items is part of the contract with the calculation: inserting or
// moving an entry changes what a run selects.
void frmCespitiCalcoloAmm::Init_Controlli() {
    // Years from 2000 to the next one; a typed year is accepted as it is.
    cmbAnno->clear();
    // Run during 2024, the list goes from 2000 to 2025.
    for (int y = 2000; y <= QDate::currentDate().year() + 1; ++y) cmbAnno->addItem(QString::number(y));
    cmbStato->addItems({QStringLiteral("Tutti gli stati"), QStringLiteral("Attivo"), QStringLiteral("Non attivo"),
                        QStringLiteral("Rottamato"), QStringLiteral("Ceduto")});
    // Defaults to active assets; index 0 would take every state.
    cmbStato->setCurrentIndex(1);
    cmbMetodoCalcolo->addItems({QStringLiteral("Ordinario"), QStringLiteral("Anticipato")});
    cmbMetodoCalcolo->setCurrentIndex(0);
    cmbMetodoCalcoloEs1Civ->addItems(
        {QStringLiteral("Ridotto del 50% come ammort. fiscale"), QStringLiteral("Calcola i giorni effettivi")});
    // Index 1 makes the first civil year count the actual days by default, while index 0 is the
    // 50% reduction.
    cmbMetodoCalcoloEs1Civ->setCurrentIndex(1);
    const Variant ultimo = m_progressivi->GetDataUltimoCalcoloAmm();
    // Proposes the year after the last recorded run: a stored 31/12/2023 gives 2024. Without a
    // valid date the text is emptied, which also replaces the 2000 an editable list shows after
    // its first item is added; the user then has to choose a year, as Elabora refuses an empty
    // one.
    cmbAnno->setEditText(vb::IsDate(ultimo) ? QString::number(vb::DateValue(ultimo).date().year() + 1) : QString());
    tabSchede->setCurrentIndex(0);
}

// The lookup returns the description and reports a refusal through Cancel; the text found goes
// into the disabled field beside the code. Both the validation event and the constructor come
// through here.
void frmCespitiCalcoloAmm::validaCausale(int i, bool& Cancel) {
    Cancel = false;
    QLineEdit* c = txtCodCausaleAmm[size_t(i)];
    ControlloCampo controllo(c);
    txtDesCausaleAmm[size_t(i)]->setText(vb::AsText(m_causali->GetDescrizione(Variant(testo(c)), &Cancel, &controllo)));
    c->setText(c->text().toUpper());
}

void frmCespitiCalcoloAmm::validaCategoria(int i, bool& Cancel) {
    Cancel = false;
    QLineEdit* c = txtCodiceCategoria[size_t(i)];
    // The field is rewritten before the lookup, so " ab1 " is searched, and later passed to the
    // run, as "AB1".
    c->setText(testo(c).toUpper());
    ControlloCampo controllo(c);
    txtDescrizioneCategoria[size_t(i)]->setText(
        vb::AsText(m_categorie->GetDescrizioneCategoria(Variant(testo(c)), &Cancel, &controllo)));
}

// Works like validaCategoria, for the single asset. An empty code stands for all assets, as the
// field's hint says.
void frmCespitiCalcoloAmm::validaCespite(bool& Cancel) {
    Cancel = false;
    txtCodiceCespite->setText(testo(txtCodiceCespite).toUpper());
    ControlloCampo controllo(txtCodiceCespite);
    txtDesCespite->setText(vb::AsText(m_cespiti->GetDescrizioneCespite(Variant(testo(txtCodiceCespite)), &Cancel, &controllo)));
}

// Stops at the first missing value, reports it and puts the focus there. Only the year and the two
// causals are demanded; the category range and the asset may stay empty because empty means no
// restriction.
bool frmCespitiCalcoloAmm::Verifica_campi_obbligatori() {
    auto avvisa = [this](QWidget* campo, const QString& messaggio, bool riferimenti) {
        // The causals sit on the second tab, which must be brought to the front before its field
        // can take the focus.
        if (riferimenti) tabSchede->setCurrentIndex(1);
        Beep();
        MsgBox(messaggio, vbExclamation, kCaption);
        mfc::ImpostaFocus(campo);
        // Returned so that each check below can both warn and leave in one statement.
        return false;
    };
    if (cmbAnno->currentText().trimmed().isEmpty()) return avvisa(cmbAnno, QStringLiteral("Campo obbligatorio."), false);
    if (testo(txtCodCausaleAmm[0]).isEmpty())
        return avvisa(txtCodCausaleAmm[0], QStringLiteral("La causale per l'ammortamento ordinario è un campo obbligatorio."), true);
    if (testo(txtCodCausaleAmm[1]).isEmpty())
        return avvisa(txtCodCausaleAmm[1], QStringLiteral("La causale per l'ammortamento anticipato è un campo obbligatorio."), true);
    return true;
}

// The name is fixed, so successive runs share one report path.
QString frmCespitiCalcoloAmm::PercorsoReport() {
    return ProgramFolder() + QStringLiteral("/Temp/ErroriRiscontratiCalcoloAmmortamenti.Txt");
}

// Writes the errors under a dated heading between two dashed lines, then opens the result. If the
// file cannot be opened or closed successfully it returns without a message; the outcome message
// has already been shown by Elabora.
void frmCespitiCalcoloAmm::scriviReport(const QString& errori) {
    const QString percorso = PercorsoReport();
    // Opening a file for writing does not create its folder, so a missing Temp is made first.
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    const QString riga = QString(129, QLatin1Char('-')) + QStringLiteral("\r\n");
    ScritturaFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) return;
    const QString testoReport = riga + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) +
                                QStringLiteral(" - ERRORI RISCONTRATI IN FASE DI GENERAZIONE DEI MOVIMENTI DI AMMORTAMENTO\r\n") +
                                riga + errori + QStringLiteral("\r\n");
    f.write(testoReport.toUtf8());
    // The document is opened after a successful close, so that the viewer finds the complete text
    // on disk.
    if (!f.chiudi()) return;
    modRavoServer::ApriDocumento(percorso);
}

// Checks the fields, hands the selection to m_amm, then builds one message from the counters and
// the error text it gave back. An exception from the run skips the message and the report and goes
// on to the caller.
void frmCespitiCalcoloAmm::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    MsgBar(QStringLiteral("Calcolo ammortamenti in corso ..."), 0);
    const qint16 anno = qint16(mcr::ConvertiInLong(Variant(cmbAnno->currentText().trimmed())));
    // Filled by the run. Zero afterwards means nothing of that kind was generated, which is how
    // the message below decides which lines to add.
    qint32 numOrd = 0, numAnt = 0, infra = 0;
    QString riferimenti = txtRiferimenti->text();
    QString errori;
    qint16 decimali = mrc::Decimali_importi;
    // The last-run date is written with the run, inside its transaction.
    const QDateTime fineAnno(QDate(anno, 12, 31), QTime());
    // Passed to the run as a callback so that the date is stored along with the movements. It
    // records 31 December of the chosen year, not today: a run for 2023 stores 31/12/2023, and
    // Init_Controlli then proposes 2024.
    auto registraData = [&] { m_progressivi->AggiornaDataUltimoCalcoloAmm(fineAnno, mrc::clientID, mrc::HandleFinestra(this)); };
    qint32 righe = 0;
    mcr::MousePointerClessidra();
    try {
        righe = m_amm->CalcolaAmmortamento(this, *m_parametri, *m_cespiti, *m_categorie, *m_movimenti,
                                           testo(txtCodiceCategoria[0]), testo(txtCodiceCategoria[1]),
                                           testo(txtCodiceCespite), anno, qint16(cmbStato->currentIndex()),
                                           qint16(cmbMetodoCalcolo->currentIndex()),
                                           qint16(cmbMetodoCalcoloEs1Civ->currentIndex()), numOrd, numAnt,
                                           testo(txtCodCausaleAmm[0]), testo(txtCodCausaleAmm[1]), riferimenti, errori,
                                           infra, chkGeneraAmmortamentiInfrannuali->isChecked(), decimali, registraData);
    } catch (...) {
        // Pointer and status bar are restored before rethrowing, otherwise the window would keep
        // the hourglass and the "in corso" text after a failure.
        mcr::MousePointerDefault();
        MsgBar(QString(), 0);
        throw;
    }
    mcr::MousePointerDefault();
    // With no asset selected the run opened nothing: the date is recorded alone.
    if (righe == 0 && infra == 0 && errori.isEmpty()) registraData();
    // Ordinary rows and in-year rows are reported as one figure: 12 rows plus 3 in-year ones make
    // 15.
    const qint32 totale = righe + infra;
    const QString acapo = QStringLiteral("\r\n");
    QString messaggio;
    // Four texts are possible: nothing or something generated, each with or without errors. Errors
    // do not imply an empty run, since some assets may have been processed while others were
    // refused.
    if (totale == 0) {
        messaggio = errori.isEmpty()
                        ? QStringLiteral("Non è stato generato nessun movimento di ammortamento.")
                        : QStringLiteral("Non è stato generato nessun movimento di ammortamento, sono stati riscontrati "
                                         "una serie di errori.") +
                              acapo +
                              QStringLiteral("Si consiglia di leggere il report con l'elenco degli errori e se "
                                             "necessario rilanciare questa elaborazione (verranno creati i movimenti di "
                                             "ammortamento solo per i cespiti per cui risulteranno assenti).");
    } else {
        messaggio = errori.isEmpty()
                        ? QStringLiteral("Operazione conclusa con successo, generate n. %1 righe di ammortamento.").arg(totale)
                        : QStringLiteral("L'operazione è stata conclusa ma sono stati rilevati degli errori, generate n. "
                                         "%1 righe di ammortamento.")
                                  .arg(totale) +
                              acapo +
                              QStringLiteral("Si consiglia di leggere il report con l'elenco degli errori e se "
                                             "necessario rilanciare questa elaborazione (verranno creati i movimenti di "
                                             "ammortamento solo per i cespiti per cui risulteranno ancora assenti).");
        // numOrd and numAnt are the numbers of the movements created, not quantities; infra below
        // is a count.
        if (numOrd != 0)
            messaggio += acapo + QStringLiteral("- Generato il movimento n. %1 per gli ammortamenti ordinari.").arg(numOrd);
        if (numAnt != 0)
            messaggio += acapo + QStringLiteral("- Generato il movimento n. %1 per gli ammortamenti anticipati.").arg(numAnt);
        if (infra != 0)
            messaggio += acapo + QStringLiteral("- Generati n. %1 movimenti di ammortamento infrannuali.").arg(infra);
    }
    MsgBar(QString(), 0);
    Beep();
    MsgBox(messaggio, vbExclamation, kCaption);
    // Comes after the message box, which tells the user to read the report that opens now.
    if (!errori.isEmpty()) scriviReport(errori);
}

} // namespace ravo::client
