// The VAT-communication extraction window.
#include "client/vatcomm/frmSpesometroEstraiDati.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/MainFrame.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/NoteFisse.h"
#include "registry/clsNazioni.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/AllegatiComune.h"
#include "vatcomm/BloccoSpesometro.h"
#include "client/vatcomm/EstrazioneDati.h"
#include "client/vatcomm/FrontespizioTelematico.h"
#include "inputs/ListaCombo.h"
#include "vatcomm/clsSpesometro2013.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// Rebuilds the VAT-communication operations of a year, or of one of its months or quarters, from
// the journal. The constructor puts the three data classes on one connection, fills the lists and
// loads the stored San Marino country code. A run goes from Elabora through
// Verifica_campi_obbligatori and the question about existing data to EstraiInTransazione, which
// writes the rows and the settings together. List positions carry the meaning throughout: kind 0
// is the ordinary communication, 1 the black list, 2 the purchases from San Marino. Closing the
// window stores the country code again.
const QString kCaption = QStringLiteral("Estrazione dati spesometro dalla contabilità (Spesometro 2.0)");
const QString kChiaveNazione = QStringLiteral("Spesometro codice nazione RSM");
// The file generation window reads this same key to preselect its year, so the spelling must stay
// equal to the one its CaricaImpostazioni uses.
const QString kChiaveAnno = QStringLiteral("Spesometro anno corrente");
const QString kChiaveAnnoNoFattura = QStringLiteral("Spesometro anno corrente no fattura");

// The line breaks are made here by hand: the note box is created with NoWrap and would not fold a
// longer entry.
const char* const kNote[] = {
    "La procedura esegue un'estrazione dei dati relativi allo spesometro dalla PRIMA NOTA per ",
    "l'esercizio richiesto.",
    "",
    "Questa procedura va rieseguita per annullare tutti i dati relativi allo spesometro per l'esercizio ",
    "selezionato e rigenerarli dalla prima nota.",
    "",
    "Questa procedura non va eseguita a seguito di agigornamento dei dati anagrafici dei ",
    "clienti/fornitori (ad esempio correzione di un indirizzo di un codice fiscale, di una partita IVA o ",
    "del codice nazione) e del codice UIC contenuti nella tabella nazioni in quanto questi dati ",
    "vengono letti dallo spesometro dinamicamente.",
};

// The caption of a check box: a click toggles the box.
class EtichettaCasella : public QLabel {
public:
    // The box is not owned: both widgets are children of the same frame, which deletes them.
    EtichettaCasella(QCheckBox* casella, QWidget* padre) : QLabel(padre), m_casella(casella) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // A disabled or hidden box must not change through its caption. toggle() emits toggled but
        // not clicked, so a handler connected to clicked would miss a change made here.
        if (m_casella->isEnabled() && m_casella->isVisible()) m_casella->toggle();
        QLabel::mousePressEvent(e);
    }

private:
    QCheckBox* m_casella;
};
} // namespace

// The order matters: connection first, then widgets, then the field events, and last the lists and
// stored values, which need all of these.
frmSpesometroEstraiDati::frmSpesometroEstraiDati(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmSpesometroEstraiDati"), kCaption, Comando::Elabora, parent, false,
                           true),
      m_spesometro(std::make_unique<clsSpesometro2013>()), m_nazioni(std::make_unique<clsNazioni>()),
      m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    // The three classes share one connection. That is what lets the settings saved during a run
    // belong to the transaction of the extracted rows.
    m_spesometro->cn = mrc::ConnessioneAziendaAttiva();
    m_nazioni->cn = m_spesometro->cn;
    m_riferimenti->cn = m_spesometro->cn;
    QWidget* s = superficie();
    GroupBox* fra = dsp::Riquadro(QStringLiteral("fraSelezione"), QString(), s, 120, 60, 9600, 2220);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fra, 240, 240);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fra, 2520, 240, 1200);
    dsp::Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo di comunicazione"), fra, 240, 600);
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), fra, 2520, 600, 3000);
    lblPeriodo = dsp::Etichetta(QStringLiteral("lblPeriodo"), QStringLiteral("Periodo"), fra, 5760, 600);
    cmbPeriodo = dsp::Lista(QStringLiteral("cmbPeriodo"), fra, 6720, 600, 2400);
    // The long caption wraps in a label beside the box; a click on it ticks the box.
    chkEstraiTutto = dsp::Casella(QStringLiteral("chkEstraiTutto"), QString(), fra, 240, 1020, 300);
    lblEstraiTutto = new EtichettaCasella(chkEstraiTutto, fra);
    lblEstraiTutto->setObjectName(QStringLiteral("lblEstraiTutto"));
    lblEstraiTutto->setText(
        QStringLiteral("Estrai tutte le operazioni rilevanti ai fini IVA ignorando i vari indicatori relativi allo "
                       "spesometro (utile per eseguire una verifica iniziale di quadratura con la liquidazione IVA "
                       "annuale)"));
    lblEstraiTutto->setWordWrap(true);
    dsp::Posiziona(lblEstraiTutto, 600, 960, 8820, 480);
    lblNazione = dsp::Etichetta(QStringLiteral("lblNazione"), QStringLiteral("Codice nazione R.S.M."), fra, 240, 1560);
    dsp::Collegamento(lblNazione);
    txtCodiceNazione = dsp::Testo(QStringLiteral("txtCodiceNazione"), fra, 2520, 1560, 720, 3);
    txtDescrizioneNazione = dsp::Testo(QStringLiteral("txtDescrizioneNazione"), fra, 3300, 1560, 5820, 50);
    mfc::DisabilitaControllo(txtDescrizioneNazione, false);
    GroupBox* note = dsp::Riquadro(QStringLiteral("fraNote"), QStringLiteral("Note di utilizzo"), s, 120, 2400, 9600,
                                   3660);
    txtNote = NoteFisse::Crea(note, 120, 300, 9360, 3240, QPlainTextEdit::NoWrap);
    // The frames plus a margin of 120 on each side: 120 + 9600 + 120 = 9840 wide, 2400 + 3660 +
    // 120 = 6180 high. A frame that grows needs these figures changed too.
    DimensioneSuperficie(9840, 6180);

    Strumento(QStringLiteral("mnuElabora"))->setCaption(QStringLiteral("Ela&bora"));
    Strumento(QStringLiteral("mnuElabora"))->setDescription(QStringLiteral("Salva i dati"));
    Strumento(QStringLiteral("mnuChiudi"))->setCaption(QStringLiteral("&Esci"));
    Strumento(QStringLiteral("mnuChiudi"))->setDescription(QStringLiteral("Chiude il form"));

    FormEvents* ev = eventi();
    Suggerimento(cmbAnno, QStringLiteral("Anno di riferimento per l'estrazione dei dati."), false);
    Suggerimento(txtCodiceNazione, QStringLiteral(" Codice nazione (F4 per lista) (F3 per nuovo codice)"));
    ImpostaCampoCodice(
        txtCodiceNazione,
        [](const QString& testo) { return FormAnagrafica::ListeF4().F4_Nazioni(Variant(testo), Variant(qint16(1))); },
        [this](bool& Cancel) { VerificaNazione(Cancel); }, {}, [this] { ApriNazioni(); });
    // A country code holds letters: its check never turns into a search.
    ev->onValidate(txtCodiceNazione, [this](bool& Cancel) { VerificaNazione(Cancel); });
    // The caption works as a link to the same lookup as F4, and does nothing while the code field
    // is disabled.
    ev->onClick(lblNazione, [this] {
        if (txtCodiceNazione->isEnabled()) EseguiF4(txtCodiceNazione);
    });
    // activated covers a choice by the user, currentIndexChanged also a change made by code. A
    // user's change runs the rule twice, which is harmless because it just sets visibility from
    // the current position.
    connect(cmbTipo, qOverload<int>(&QComboBox::activated), this, [this](int) { VisibilitaPerTipo(); });
    connect(cmbTipo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { VisibilitaPerTipo(); });

    Init_Controlli();
    CaricaImpostazioni();
    Inizializza(cmbAnno);
}

frmSpesometroEstraiDati::~frmSpesometroEstraiDati() = default;

// The flag is raised before the attempt, so a second close event does not save again, even after a
// failure. An error is reported and the window still closes.
void frmSpesometroEstraiDati::closeEvent(QCloseEvent* e) {
    if (!m_salvate) {
        m_salvate = true;
        try {
            SalvaImpostazioni();
        } catch (const std::exception& err) {
            SegnalaErroreAllegati(err, kCaption);
        }
    }
    FinestraElaborazione::closeEvent(e);
}

// Runs before CaricaImpostazioni. Year and period start with no selection, so the user has to pick
// the year before a run passes the checks.
void frmSpesometroEstraiDati::Init_Controlli() {
    ListaCombo anni(cmbAnno), periodi(cmbPeriodo);
    m_spesometro->InitAnni(anni);
    m_spesometro->InitPeriodi(periodi, true);
    cmbAnno->setCurrentIndex(-1);
    cmbPeriodo->setCurrentIndex(-1);
    cmbTipo->addItems({QStringLiteral("Spesometro (agg.2013)"), QStringLiteral("Black List"),
                       QStringLiteral("Acquisti S.Marino")});
    cmbTipo->setCurrentIndex(0);
    VisibilitaPerTipo();
    NoteFisse::MostraRighe(txtNote, kNote);
}

// The ordinary kind covers a whole year: it hides the period and offers the unfiltered extraction.
// The other two kinds do the reverse. A hidden check box keeps its tick, but EstraiInTransazione
// uses that value for kind 0 only.
void frmSpesometroEstraiDati::VisibilitaPerTipo() {
    const int tipo = cmbTipo->currentIndex();
    if (tipo < 0 || tipo > 2) return;
    const bool periodo = tipo != 0;
    cmbPeriodo->setVisible(periodo);
    lblPeriodo->setVisible(periodo);
    chkEstraiTutto->setVisible(!periodo);
    lblEstraiTutto->setVisible(!periodo);
}

void frmSpesometroEstraiDati::CaricaImpostazioni() {
    txtCodiceNazione->setText(
        vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(kChiaveNazione), Variant(QString()))));
    txtDescrizioneNazione->setText(vb::AsText(m_nazioni->GetDescrizioneNazione(Variant(txtCodiceNazione->text()))));
}

void frmSpesometroEstraiDati::SalvaImpostazioni() {
    m_riferimenti->SetRiferimentoStandard(Variant(kChiaveNazione), Variant(txtCodiceNazione->text()));
}

// Serves both as the check of the code field and as the refresh of the description beside it. The
// lookup gets the address of Cancel, which starts false, so the code is accepted unless the lookup
// says otherwise.
void frmSpesometroEstraiDati::VerificaNazione(bool& Cancel) {
    Cancel = false;
    const QString t = txtCodiceNazione->text().toUpper();
    // The text is rewritten only when upper case changes it, because setText moves the cursor to
    // the end.
    if (t != txtCodiceNazione->text()) txtCodiceNazione->setText(t);
    ControlloCampo controllo(txtCodiceNazione);
    txtDescrizioneNazione->setText(
        vb::AsText(m_nazioni->GetDescrizioneNazione(Variant(txtCodiceNazione->text()), &Cancel, &controllo)));
}

// Two ways to open the countries: as a command of the main window when this window is not modal,
// otherwise as a modal window of its own followed by a nested wait.
void frmSpesometroEstraiDati::ApriNazioni() {
    // Opened modal, this window would keep a child of the main window out of
    // reach until it closes: the countries window opens over it instead.
    if (!isModal() && windowModality() == Qt::NonModal) {
        if (MainFrame* m = mainFrame()) m->Esegui_Comando_Form(QStringLiteral("mnuNazioni"));
        return;
    }
    if (!FormRegistry::Exists(QStringLiteral("frmNazioni"))) return;
    QWidget* f = FormRegistry::Create(QStringLiteral("frmNazioni"));
    if (!f) return;
    // A window of its own, at its own size, modal over this one until it closes.
    f->setAttribute(Qt::WA_DeleteOnClose);
    // setParent hides the widget and gives it the flags of a separate window, so it has to come
    // before show().
    f->setParent(this, Qt::Window);
    f->setWindowModality(Qt::ApplicationModal);
    QEventLoop attesa;
    // The wait ends when the window is destroyed, not when it is hidden. Without WA_DeleteOnClose
    // above, closing it would leave the loop running for good.
    connect(f, &QObject::destroyed, &attesa, &QEventLoop::quit);
    f->show();
    // Its fields whole: the surface keeps room for them where the screen has it.
    QTimer::singleShot(0, f, [f] {
        auto* anagrafica = qobject_cast<FormAnagrafica*>(f);
        QScrollArea* sfondo = anagrafica ? anagrafica->vsSfondo : nullptr;
        if (!sfondo || !sfondo->widget()) return;
        const int bordo = 2 * sfondo->frameWidth();
        const QScreen* schermo = f->screen();
        // At most half of the free screen in each direction: with 1366 x 728 available the minimum
        // size is bounded to 683 x 364.
        const QSize massimo = schermo ? schermo->availableGeometry().size() / 2 : QSize(800, 600);
        sfondo->setMinimumSize((sfondo->widget()->size() + QSize(bordo, bordo)).boundedTo(massimo));
    });
    attesa.exec();
    // A country added there is known here at once.
    txtDescrizioneNazione->setText(vb::AsText(m_nazioni->GetDescrizioneNazione(Variant(txtCodiceNazione->text()))));
}

// Positions 1 to 12 are months and 13 to 16 quarters: 3 gives "3", 13 gives "T1", 16 gives "T4".
// Position 0 and no selection (-1) both give Null.
Variant frmSpesometroEstraiDati::CodicePeriodo(int posizione) {
    if (posizione >= 1 && posizione <= 12) return Variant(QString::number(posizione));
    if (posizione >= 13 && posizione <= 16) return Variant(QStringLiteral("T") + QString::number(posizione - 12));
    return Variant::null();
}

// Static and free of widgets: all it needs comes in as arguments, so it can run without the
// window. The result is the count returned by the append step, not by the extraction before it.
qint32 frmSpesometroEstraiDati::EstraiInTransazione(clsSpesometro2013& s, int tipo, const QString& anno,
                                                    const Variant& periodo, const QString& nazione, bool senzaFiltri,
                                                    const std::function<void()>& conIDati) {
    return InTransazioneAnnoSpesometro(s.cn, vb::CLng(Variant(anno)), [&] {
        s.ForzaTipoOperazioneSpesometroZeroSeNull();
        qint32 n = 0;
        if (tipo == 0) {
            s.EstraiDatiSpesometroDaPrimaNota(Variant(tipo), Variant(anno), nazione, senzaFiltri);
            n = s.AccodaASpesometro2013RiepilogatoDatiSpesometro(Variant(tipo), Variant(anno));
        } else {
            if (tipo == 1) s.EstraiDatiBlackListDaPrimaNota(Variant(tipo), Variant(anno), periodo, nazione);
            else s.EstraiDatiAcquistiRSMDaPrimaNota(Variant(tipo), Variant(anno), periodo, nazione);
            n = s.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(Variant(tipo), Variant(anno), periodo);
        }
        // Called inside the transaction, after the rows are written: an exception thrown here
        // makes the whole run fail, rows included.
        if (conIDati) conIDati();
        return n;
    });
}

// Stops at the first field that fails, with a message and the focus on that field.
bool frmSpesometroEstraiDati::Verifica_campi_obbligatori() {
    auto rifiuta = [this](const QString& testo, QWidget* campo) {
        Beep();
        MsgBox(testo, vbExclamation, kCaption);
        frontespizio::Fuoco(eventi(), campo);
        return false;
    };
    if (cmbAnno->currentText().trimmed().isEmpty()) return rifiuta(QStringLiteral("Campo obbligatorio."), cmbAnno);
    if (txtCodiceNazione->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Indicare il codice della Repubblica di San Marino."), txtCodiceNazione);
    const int tipo = cmbTipo->currentIndex();
    const int periodo = cmbPeriodo->currentIndex();
    const QString nonValido = QStringLiteral("Per il periodo è stato indicato un valore non valido.");
    // The black list accepts months and quarters, positions 1 to 16; "Tutti" (0) and no selection
    // (-1) are refused.
    if (tipo == 1 && periodo <= 0) return rifiuta(nonValido, cmbPeriodo);
    // San Marino purchases go by month: position 13, the first quarter, passes for the black list
    // but is refused here.
    if (tipo == 2 && (periodo < 1 || periodo > 12)) return rifiuta(nonValido, cmbPeriodo);
    // The hidden period is put on "Tutti", so Elabora gets Null from CodicePeriodo for the
    // ordinary kind.
    if (tipo == 0) cmbPeriodo->setCurrentIndex(0);
    return true;
}

// All inputs are read once after the checks, and the same values serve the question about existing
// data and the extraction.
void frmSpesometroEstraiDati::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    const QString anno = cmbAnno->currentText().trimmed();
    const int tipo = cmbTipo->currentIndex();
    const Variant periodo = CodicePeriodo(cmbPeriodo->currentIndex());
    const QString nazione = txtCodiceNazione->text().trimmed().toUpper();
    const bool senzaFiltri = chkEstraiTutto->isChecked();
    MsgBar(QStringLiteral("Estrazione dati in corso ..."), 1);

    bool presenti = false;
    QString avviso;
    if (tipo == 0) {
        presenti = m_spesometro->ExistDatiAnno(Variant(tipo), Variant(anno));
        avviso = QStringLiteral("Attenzione: per l'anno selezionato risultano già presenti dei dati relativi allo "
                                "spesometro. Proseguendo con l'estrazione questi dati saranno sovrascritti.");
    } else {
        presenti = m_spesometro->ExistDatiAnnoPeriodo(Variant(tipo), Variant(anno), periodo);
        avviso = tipo == 1 ? QStringLiteral("Attenzione: per l'anno/periodo selezionato risultano già presenti dei "
                                            "dati relativi alle black list. Proseguendo con l'estrazione questi "
                                            "dati saranno sovrascritti.")
                           : QStringLiteral("Attenzione: per l'anno/periodo selezionato risultano già presenti dei "
                                            "dati relativi a documenti RSM. Proseguendo con l'estrazione questi "
                                            "dati saranno sovrascritti.");
    }
    // The question is asked only when rows exist for the same kind and year, and period where
    // there is one. A refusal clears the status message and changes no data.
    if (presenti && !estrazione::ConfermaSovrascrittura(avviso)) {
        MsgBar(QString(), 0);
        return;
    }

    // The forcing of the VAT codes, the extraction and its operations commit
    // together under the year's lock: a failure leaves the old rows.
    // The year the file windows propose next and the San Marino code go with the
    // rows, before the run is announced as done.
    qint32 estratti = 0;
    try {
        estratti = EstraiInTransazione(*m_spesometro, tipo, anno, periodo, nazione, senzaFiltri, [&] {
            // The country code and the year are stored through the same connection, so they are
            // kept only if the rows are.
            SalvaImpostazioni();
            if (!anno.isEmpty()) {
                m_riferimenti->SetRiferimentoStandard(Variant(kChiaveAnno), Variant(anno));
                m_riferimenti->SetRiferimentoStandard(Variant(kChiaveAnnoNoFattura), Variant(anno));
            }
        });
    } catch (...) {
        // Clears the "in corso" message, then passes the error on to the caller; the final notice
        // is not reached.
        MsgBar(QString(), 0);
        throw;
    }
    MsgBar(QString(), 0);
    estrazione::AvvisaEstratti(estratti, kCaption);
}

} // namespace ravo::client
