// The VAT-communication file screen: its fields, lists, settings and runs.
#include "client/vatcomm/frmSpesometroGeneraFile.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modRavoServer.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "ui/UserInterface.h"
#include "inputs/ListaCombo.h"
#include "client/vatcomm/FrontespizioTelematico.h"
#include "vatcomm/clsSpesometro2013.h"
#include "core/TestoErrore.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace ft = frontespizio;

namespace {
// Collects the sender data of the VAT communication and runs either its control print or the
// generation of its telematic file. The constructor builds the fields, fills the lists, loads the
// stored settings and, when no obliged subject is stored, takes the company's own data. Both runs
// start in Elabora, which checks the fields, asks for a file name if needed, saves the settings
// and then calls EseguiFile or EseguiStampa. The quadro check boxes follow from kind and format
// through ImpostaQuadri. One fixed order of the quadri, FA to TU, links captions, states, file
// parameters and print arguments.
const QString kCaption = QStringLiteral("Stampa di controllo spesometro e generazione del file telematico");
// What an empty date box shows. MostraData and CaricaDatiAzienda use it in place of a value that
// is not a date.
const QString kDataVuota = QStringLiteral("__/__/____");


// Object name and caption by quadro index: FA 0, SA 1, BL 2, FE 3, FR 4, NE 5, NR 6, DF 7, FN 8,
// SE 9, TU 10. The rows of the layout, the states in ImpostaQuadri and the pointers in Parametri
// use the same order, so a quadro moved here must move there too. The captions of BL and SE are
// starting texts that ImpostaQuadri replaces.
const char* const kQuadri[GeneratoreFileSpesometro::NumeroQuadri][2] = {
    {"chkQuadroFA", "Quadro FA (Operaz. docum. da fattura esposte in forma aggregata)"},
    {"chkQuadroSA", "Quadro SA (Operaz. senza fattura esposte in forma aggregata)"},
    {"chkQuadroBL", "Quadro BL (Operaz. con paesi Black List - Operaz. con sogg. non residenti - Acquisti servizi da "
                    "non residenti)"},
    {"chkQuadroFE", "Quadro FE (Fatture emesse - Documenti riepilogativi)"},
    {"chkQuadroFR", "Quadro FR (Fatture ricevute - Documenti riepilogativi)"},
    {"chkQuadroNE", "Quadro NE (Note di variazione emesse)"},
    {"chkQuadroNR", "Quadro NR (Note di variazione ricevute)"},
    {"chkQuadroDF", "Quadro DF (Operazioni senza fattura)"},
    {"chkQuadroFN", "Quadro FN (Operazioni con soggetti non residenti)"},
    {"chkQuadroSE", "Quadro SE (Acquisti di servizi da non residenti - Acquisti da operatori di San Marino)"},
    {"chkQuadroTU", "Quadro TU (Operazioni legate al turismo)"},
};

// The stored text of a date box: a date is shown, anything else leaves the box empty.
void MostraData(TextBoxDate* box, const QString& valore) {
    // The date must exist in the calendar: "28/02/2013" is shown, "31/02/2013" gives an empty box.
    const QDate d = QDate::fromString(valore.trimmed(), QStringLiteral("dd/MM/yyyy"));
    box->SetText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : kDataVuota);
}

QString Testo(const QLineEdit* e) { return e->text().trimmed(); }

// The system's report of an error no step of the window expects.
void ErroreNonGestito(const std::exception& e) {
    Beep();
    MsgBox(TestoErrore(e, QStringLiteral(" ")), vbExclamation, kCaption);
}

// "1" selects the entity, anything else the natural person.
int IndiceSoggetto(const QString& v) { return v.trimmed() == QLatin1String("1") ? 1 : 0; }
} // namespace

// The list gives the keys in the order in which SalvaImpostazioni lists its values; the two are
// paired by position alone. CaricaImpostazioni does not use it and spells each key again, so a new
// setting needs a change in three places. The year is missing on purpose of this pairing: it is
// read here but stored by the extraction window.
const QStringList& frmSpesometroGeneraFile::ChiaviImpostazioni() {
    static const QStringList chiavi = {
        QStringLiteral("Spesometro codice fiscale intermediario"),
        QStringLiteral("Spesometro numero iscrizione albo intermediario"),
        QStringLiteral("Spesometro data impegno"),
        QStringLiteral("Spesometro tipo fornitore impegno"),
        QStringLiteral("Spesometro codice fiscale soggetto obbligato"),
        QStringLiteral("Spesometro partita IVA SRC"),
        QStringLiteral("Spesometro codice fiscale SRC"),
        QStringLiteral("Spesometro codice attivita SRC"),
        QStringLiteral("Spesometro email SRC"),
        QStringLiteral("Spesometro telefono SRC"),
        QStringLiteral("Spesometro fax SRC"),
        QStringLiteral("Spesometro tipo soggetto SRC"),
        QStringLiteral("Spesometro cognome SRC"),
        QStringLiteral("Spesometro nome SRC"),
        QStringLiteral("Spesometro sesso SRC"),
        QStringLiteral("Spesometro data nascita SRC"),
        QStringLiteral("Spesometro localita nascita SRC"),
        QStringLiteral("Spesometro provincia nascita SRC"),
        QStringLiteral("Spesometro denominazione SRC"),
        QStringLiteral("Spesometro codice fiscale STC"),
        QStringLiteral("Spesometro carica STC"),
        QStringLiteral("Spesometro data inizio proc STC"),
        QStringLiteral("Spesometro data fine proc STC"),
        QStringLiteral("Spesometro tipo soggetto STC"),
        QStringLiteral("Spesometro cognome STC"),
        QStringLiteral("Spesometro nome STC"),
        QStringLiteral("Spesometro sesso STC"),
        QStringLiteral("Spesometro data nascita STC"),
        QStringLiteral("Spesometro localita nascita STC"),
        QStringLiteral("Spesometro provincia nascita STC"),
        QStringLiteral("Spesometro denominazione STC"),
    };
    return chiavi;
}

// Builds the window from top to bottom, connects the events and only then fills in values. Lists
// must have their entries before CaricaImpostazioni selects positions in them.
frmSpesometroGeneraFile::frmSpesometroGeneraFile(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmSpesometroGeneraFile"), kCaption, Comando::Nessuno, false, parent),
      m_spesometro(std::make_unique<clsSpesometro2013>()), m_azienda(std::make_unique<clsAnagraficaAzienda>()),
      m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    // One connection serves the three classes, so it must be set before the first of them is asked
    // for data.
    m_spesometro->cn = mrc::ConnessioneAziendaAttiva();
    m_azienda->cn = m_spesometro->cn;
    m_riferimenti->cn = m_spesometro->cn;
    ft::StrumentiStampaEFile(acbControlli->Band(kBanda), QStringLiteral("Stampa dati"),
                             QStringLiteral("Genera file telematico"), QStringLiteral("Chiudi"));
    // Enter leaves the window open on the control print.
    ImpostaComando(Comando::Stampa);

    QWidget* s = superficie();

    // The supply and, on its second line, the sending type: the whole window fits
    // the main window of a 1366x768 screen without scrolling.
    GroupBox* fornitura =
        dsp::Riquadro(QStringLiteral("fraFornitura"), QStringLiteral("Estremi della fornitura"), s, 120, 60, 13440, 1200);
    ft::Etichetta("lblAnno", "Anno di riferimento", fornitura, 240, 330);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fornitura, 2040, 330, 1000);
    ft::Etichetta("lblTipo", "Tipo di comunicazione", fornitura, 3360, 330);
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), fornitura, 5280, 330, 2800);
    lblPeriodo = ft::Etichetta("lblPeriodo", "Periodo", fornitura, 8400, 330);
    cmbPeriodo = dsp::Lista(QStringLiteral("cmbPeriodo"), fornitura, 9360, 330, 2400);
    ft::Etichetta("lblTipologiaInvio", "Tip. invio", fornitura, 240, 750);
    cmbTipologiaInvio = dsp::Lista(QStringLiteral("cmbTipologiaInvio"), fornitura, 2040, 750, 2400);
    ft::Etichetta("lblProtoSostituzione", "Protoc. da sostit./annull.", fornitura, 4800, 750);
    txtProtoSostituzione = ft::Testo("txtProtoSostituzione", fornitura, 6840, 750, 2400, 17);
    ft::Etichetta("lblProtoDocumento", "Protoc. documento", fornitura, 9600, 750);
    txtProtoDocumento = ft::Testo("txtProtoDocumento", fornitura, 11160, 750, 1200, 6);

    tabStandard = new QTabWidget(s);
    tabStandard->setObjectName(QStringLiteral("tabStandard"));
    dsp::Posiziona(tabStandard, 120, 1320, 13440, 5940);
    // Adds a page and returns it as the parent for its fields. The order of the calls fixes the
    // tab numbers: 0 main data, 1 subject referred to, 2 signatory and intermediary; the focus
    // handlers below rely on 1 and 2.
    auto pagina = [this](const char* nome, const char* caption) {
        auto* p = new QWidget;
        p->setObjectName(QString::fromUtf8(nome));
        tabStandard->addTab(p, QString::fromUtf8(caption));
        return p;
    };
    QWidget* p1 = pagina("datiPrincipali", "Dati principali");
    QWidget* p2 = pagina("keySoggettoRiferimento", "Soggetto a cui si riferisce la comunicazione");
    QWidget* p3 = pagina("soggettoTenuto", "Soggetto tenuto alla comunicazione/Soggetto impegnato a trasmettere");

    // Tab 1: the obliged subject, the format and the quadri.
    ft::Etichetta("lblCFSoggettoObbligato", "Cod. Fisc. soggetto obbligato", p1, 240, 240);
    txtCFSoggettoObbligato = ft::Testo("txtCFSoggettoObbligato", p1, 2880, 240, 2400, 16);
    lblFormato = ft::Etichetta("lblFormato", "Formato", p1, 5760, 240);
    cmbFormato = dsp::Lista(QStringLiteral("cmbFormato"), p1, 6600, 240, 3600);
    // The print's lines per page beside them.
    ft::Etichetta("lblRighePagina", "Righe per pagina", p1, 10560, 240);
    txtRighePagina = ft::Testo("txtRighePagina", p1, 12120, 240, 720, 3);
    txtRighePagina->setText(QStringLiteral("105"));
    GroupBox* tipologia = dsp::Riquadro(QStringLiteral("fraTipologia"), QStringLiteral("Tipologia di comunicazione"),
                                        p1, 120, 720, 13080, 4680);
    auto sezione = [tipologia](const char* nome, const char* titolo, int top) {
        auto* l = new QLabel(QStringLiteral("____________________ ") + QString::fromUtf8(titolo) +
                                 QStringLiteral(" ____________________"),
                             tipologia);
        l->setObjectName(QString::fromUtf8(nome));
        l->setAlignment(Qt::AlignCenter);
        dsp::Posiziona(l, 240, top, 12600, 300);
    };
    sezione("lblSezioneAggregata", "QUADRI ESPOSTI IN FORMA AGGREGATA", 300);
    sezione("lblSezioneAnalitica", "QUADRI PER PROSPETTI ESPOSTI IN FORMA ANALITICA", 1500);
    sezione("lblSezioneAltri", "ALTRI QUADRI", 3960);
    // One top position per quadro, in the order of kQuadri. The gaps leave room for the section
    // titles: FA to BL at 600 to 1200 under the title at 300, FE to SE at 1800 to 3600 under the
    // one at 1500, TU at 4260 under the one at 3960.
    const int righe[GeneratoreFileSpesometro::NumeroQuadri] = {600, 900, 1200, 1800, 2100, 2400, 2700,
                                                               3000, 3300, 3600, 4260};
    for (int q = 0; q < GeneratoreFileSpesometro::NumeroQuadri; ++q)
        chkQuadro[size_t(q)] = dsp::Casella(QString::fromUtf8(kQuadri[q][0]), QString::fromUtf8(kQuadri[q][1]),
                                            tipologia, 480, righe[q], 12360);

    // Tab 2: the subject the communication refers to.
    ft::Etichetta("lblTipoSoggettoSRC", "Tipo soggetto", p2, 240, 240);
    cmbTipoSoggettoSRC = dsp::Lista(QStringLiteral("cmbTipoSoggettoSRC"), p2, 1800, 240, 2400);
    GroupBox* src = dsp::Riquadro(QStringLiteral("fraSRC"), QStringLiteral("Soggetto a cui si riferisce la comunicazione"),
                                  p2, 120, 720, 13080, 1260);
    ft::Etichetta("lblCFSRC", "Codice Fiscale", src, 240, 300);
    txtCFSRC = ft::Testo("txtCFSRC", src, 1800, 300, 2400, 16);
    ft::Etichetta("lblPISRC", "Partita IVA", src, 4560, 300);
    txtPISRC = ft::Testo("txtPISRC", src, 5760, 300, 1800, 11);
    ft::Etichetta("lblCodAttSRC", "Cod. attività prev.", src, 7920, 300);
    txtCodAttSRC = ft::Testo("txtCodAttSRC", src, 9720, 300, 1200, 6);
    ft::Etichetta("lblTelefonoSRC", "Telefono", src, 240, 720);
    txtTelefonoSRC = ft::Testo("txtTelefonoSRC", src, 1800, 720, 2400, 12);
    ft::Etichetta("lblFaxSRC", "Fax", src, 4560, 720);
    txtFaxSRC = ft::Testo("txtFaxSRC", src, 5760, 720, 1800, 12);
    ft::Etichetta("lblEmailSRC", "E-mail", src, 7920, 720);
    txtEmailSRC = ft::Testo("txtEmailSRC", src, 9720, 720, 3120, 100);
    // Builds the same pair of frames, natural person and other subject, on either tab. The
    // controls come back through the reference parameters, so each call fills its own set of
    // members. The second frame starts 1380 below the first: with top 2100 it stands at 3480.
    auto anagrafica = [&](QWidget* pagina, const char* suffisso, int top, QLineEdit*& cognome, QLineEdit*& nome,
                          QRadioButton*& m, QRadioButton*& f, TextBoxDate*& nascita, QLineEdit*& comune,
                          QLineEdit*& provincia, QLineEdit*& denominazione) {
        const QString suf = QString::fromUtf8(suffisso);
        // Joins base name and suffix, "txtNome" and "SRC" giving "txtNomeSRC". The bytes are a
        // temporary: constData() is valid just until the end of the statement that calls it, so
        // the pointer must not be kept.
        auto n = [&suf](const char* base) { return (QString::fromUtf8(base) + suf).toUtf8(); };
        GroupBox* pf = dsp::Riquadro(QStringLiteral("fraPF") + suf, QStringLiteral("Dati anagrafici soggetto persona fisica"),
                                     pagina, 120, top, 13080, 1260);
        ft::Etichetta(n("lblCognome").constData(), "Cognome", pf, 240, 300);
        cognome = ft::Testo(n("txtCognome").constData(), pf, 1800, 300, 3600, 24);
        ft::Etichetta(n("lblNome").constData(), "Nome", pf, 5760, 300);
        nome = ft::Testo(n("txtNome").constData(), pf, 6600, 300, 3000, 20);
        ft::Etichetta(n("lblSesso").constData(), "Sesso", pf, 9960, 300);
        ft::Sesso(n("optM").constData(), n("optF").constData(), pf, 10800, 300, m, f);
        ft::Etichetta(n("lblDataNascita").constData(), "Data nascita", pf, 240, 720);
        nascita = ft::Data(n("txtDataNascita").constData(), pf, 1800, 720);
        ft::Etichetta(n("lblLocalitàNascita").constData(), "Comune nascita", pf, 3600, 720);
        comune = ft::Testo(n("txtLocalitàNascita").constData(), pf, 4920, 720, 3360, 40);
        ft::Etichetta(n("lblProvinciaNascita").constData(), "Provincia nascita", pf, 8520, 720);
        provincia = ft::Testo(n("txtProvinciaNascita").constData(), pf, 10080, 720, 480, 2);
        ft::Etichetta(n("lblEstero").constData(), "(EE per stati esteri)", pf, 10680, 720);
        GroupBox* pnf = dsp::Riquadro(QStringLiteral("fraPNF") + suf,
                                      QStringLiteral("Dati anagrafici soggetto diverso da persona fisica"), pagina, 120,
                                      top + 1380, 13080, 720);
        ft::Etichetta(n("lblDenominazione").constData(), "Denominazione", pnf, 240, 300);
        denominazione = ft::Testo(n("txtDenominazione").constData(), pnf, 1800, 300, 7200, 60);
    };
    anagrafica(p2, "SRC", 2100, txtCognomeSRC, txtNomeSRC, optMSRC, optFSRC, txtDataNascitaSRC, txtLocalitaNascitaSRC,
               txtProvinciaNascitaSRC, txtDenominazioneSRC);

    // Tab 3: the signatory and the intermediary.
    ft::Etichetta("lblTipoSoggettoSTC", "Tipo soggetto", p3, 240, 240);
    cmbTipoSoggettoSTC = dsp::Lista(QStringLiteral("cmbTipoSoggettoSTC"), p3, 1800, 240, 2400);
    GroupBox* stc = dsp::Riquadro(QStringLiteral("fraSTC"), QStringLiteral("Soggetto tenuto alla comunicazione"), p3,
                                  120, 660, 13080, 1260);
    ft::Etichetta("lblCaricaSTC", "Codice carica", stc, 240, 300);
    cmbCaricaSTC = dsp::Lista(QStringLiteral("cmbCaricaSTC"), stc, 1800, 300, 6360);
    ft::Etichetta("lblCFSTC", "Codice Fiscale", stc, 8520, 300);
    txtCFSTC = ft::Testo("txtCFSTC", stc, 9960, 300, 2400, 16);
    ft::Etichetta("lblDataInizioProcSTC", "Data inizio procedura (o dec. contrib.)", stc, 240, 720);
    txtDataInizioProcSTC = ft::Data("txtDataInizioProcSTC", stc, 3480, 720);
    ft::Etichetta("lblObbligInizio", "(obblig. se comp. C.F.)", stc, 5040, 720);
    ft::Etichetta("lblDataFineProcSTC", "Data fine procedura", stc, 7080, 720);
    txtDataFineProcSTC = ft::Data("txtDataFineProcSTC", stc, 8760, 720);
    ft::Etichetta("lblObbligFine", "(obblig. se comp. C.F.)", stc, 10320, 720);
    anagrafica(p3, "STC", 2040, txtCognomeSTC, txtNomeSTC, optMSTC, optFSTC, txtDataNascitaSTC, txtLocalitaNascitaSTC,
               txtProvinciaNascitaSTC, txtDenominazioneSTC);
    GroupBox* impegno = dsp::Riquadro(QStringLiteral("fraImpegno"),
                                      QStringLiteral("Dati soggetto che assume l'impegno alla trasmissione telematica"),
                                      p3, 120, 4200, 13080, 1260);
    ft::Etichetta("lblCodFiscIntermediario", "Codice fiscale intermedio", impegno, 240, 300);
    txtCodFiscIntermediario = ft::Testo("txtCodFiscIntermediario", impegno, 2400, 300, 2400, 16);
    ft::Etichetta("lblIscrizioneAlbo", "N.Iscriz. albo CAF", impegno, 5280, 300);
    txtIscrizioneAlbo = ft::Testo("txtIscrizioneAlbo", impegno, 6840, 300, 1200, 5);
    ft::Etichetta("lblImpegnoTrasmettere", "Impegno a trasmettere", impegno, 240, 720);
    cmbImpegnoTrasmettere = dsp::Lista(QStringLiteral("cmbImpegnoTrasmettere"), impegno, 2400, 720, 4560);
    ft::Etichetta("lblDataImpegno", "Data impegno", impegno, 7320, 720);
    txtDataImpegno = ft::Data("txtDataImpegno", impegno, 8520, 720);

    // Held as a replaceable function: RichiediNomeFile calls it and takes a missing one as a
    // cancelled choice.
    ScegliNomeFile = ft::DialogoFileTelematico(this);

    // Hints and highlights.
    Suggerimento(cmbAnno, QStringLiteral("Selezionare l'anno di riferimento"), false);
    Suggerimento(cmbTipoSoggettoSRC, QStringLiteral(" Selezionare il tipo di soggetto riferimento della comunicazione."),
                 false);
    Suggerimento(cmbTipoSoggettoSTC, QStringLiteral(" Selezionare il tipo di soggetto tenuto alla comunicazione."),
                 false);
    // Fields with an empty text are listed too, because the call also sets up their highlight. The
    // VAT number of the subject and the tax code of the signatory are not here: they get their own
    // focus handlers below.
    const std::vector<std::pair<QLineEdit*, QString>> suggerimenti = {
        {txtCFSoggettoObbligato, QStringLiteral(" Digitare il Codice Fiscale del soggetto obbligato.")},
        {txtCFSRC, QStringLiteral(" Digitare il Codice Fiscale del contribuente.")},
        {txtCodAttSRC, QStringLiteral(" Digitare il codice di attività del soggetto a cui si riferisce la comunicazione")},
        {txtTelefonoSRC, QString()},
        {txtFaxSRC, QString()},
        {txtEmailSRC, QStringLiteral(" Email del soggetto a cui si riferisce la comunicazione")},
        {txtCognomeSRC, QStringLiteral(" Digitare il cognome del contribuente a cui si riferisce la comunicazione")},
        {txtNomeSRC, QStringLiteral(" Digitare il nome del contribuente a cui si riferisce la comunicazione")},
        {txtLocalitaNascitaSRC,
         QStringLiteral(" Digitare la Località di nascita del soggetto a cui si riferisce la comunicazione")},
        {txtProvinciaNascitaSRC, QStringLiteral(" Digitare la sigla della Provincia di nascita")},
        {txtDenominazioneSRC, QStringLiteral("Denominazione del contribuente (compilare se persona non fisica)")},
        {txtDenominazioneSTC, QStringLiteral("Denominazione del contribuente (compilare se persona non fisica)")},
        {txtCognomeSTC, QStringLiteral(" Digitare il cognome del contribuente tenuto alla comunicazione")},
        {txtNomeSTC, QStringLiteral(" Digitare il nome del contribuente tenuto alla comunicazione")},
        {txtLocalitaNascitaSTC, QString()},
        {txtProvinciaNascitaSTC,
         QStringLiteral(" Digitare la sigla della Provincia di nascita del soggetto tenuto alla comunicazione")},
        {txtCodFiscIntermediario,
         QStringLiteral(" Digitare il codice fiscale dell'intermediario che effettua la trasmissione.")},
        {txtIscrizioneAlbo, QStringLiteral(" Digitare il numero di iscrizione all'albo del C.A.F.")},
        {txtProtoSostituzione, QStringLiteral("Protocollo da sostituire")},
        {txtProtoDocumento, QString()},
        {txtRighePagina, QStringLiteral("Numero di righe pagina per la stampa.")},
    };
    for (const auto& [campo, hint] : suggerimenti) Suggerimento(campo, hint);
    // Two fields bring their tab to the front when entered.
    FormEvents* ev = eventi();
    for (auto [campo, tab, hint] :
         {std::tuple{txtPISRC, 1, QStringLiteral(" Indicare la Partita IVA del contribuente.")},
          std::tuple{txtCFSTC, 2, QStringLiteral(" Digitare il Codice Fiscale del contribuente.")}}) {
        // The loop variables end with each pass while the handlers live on, so field, tab and hint
        // are captured by value.
        ev->onGotFocus(campo, [this, campo, tab, hint] {
            tabStandard->setCurrentIndex(tab);
            mrc::EvidenziaCampo(campo);
            MsgBar(hint, 0);
        });
        ev->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
    }
    const std::vector<std::pair<TextBoxDate*, QString>> date = {
        {txtDataNascitaSRC, QStringLiteral(" Digitare la data di nascita del soggetto a cui si riferisce la comunicazione")},
        {txtDataInizioProcSTC, QString()},
        {txtDataFineProcSTC, QString()},
        {txtDataNascitaSTC, QStringLiteral(" Digitare la data di nascita del soggetto tenuto alla comunicazione")},
        {txtDataImpegno, QStringLiteral(" Digitare la data dell'impegno alla trasmissione.")},
    };
    for (const auto& [campo, hint] : date) ImpostaCampoData(campo, hint, RuoloData::Inizio);
    // Filters typing only. Telephone and fax can also be filled from the settings or the company
    // data, which is why Verifica_campi_obbligatori checks their digits again.
    for (QLineEdit* e : {txtTelefonoSRC, txtFaxSRC, txtRighePagina})
        ev->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });

    // activated fires for a choice of the user and not for setCurrentIndex. Code that sets these
    // lists therefore has to apply the rules itself, which is what RegoleClick is for.
    connect(cmbTipo, qOverload<int>(&QComboBox::activated), this, [this](int) { VisibilitaPeriodo(); });
    connect(cmbFormato, qOverload<int>(&QComboBox::activated), this, [this](int) { ImpostaQuadri(); });
    connect(cmbTipoSoggettoSRC, qOverload<int>(&QComboBox::activated), this, [this](int) {
        TipoSoggetto(cmbTipoSoggettoSRC);
    });
    connect(cmbTipoSoggettoSTC, qOverload<int>(&QComboBox::activated), this, [this](int) {
        TipoSoggetto(cmbTipoSoggettoSTC);
    });
    connect(cmbTipologiaInvio, qOverload<int>(&QComboBox::activated), this, [this](int) { TipologiaInvio(); });

    MsgBar(QStringLiteral("Attendere connessione al database in corso..."), 0);
    Init_Controlli();
    CaricaImpostazioni();
    // The company data replace what was just loaded for the subject, so they are taken only when
    // no obliged subject has been stored.
    if (Testo(txtCFSoggettoObbligato).isEmpty()) CaricaDatiAzienda();
    // The configured number of lines wins over the text set while building the field; 108 stands
    // in when the configured one is zero or negative.
    txtRighePagina->setText(QString::number(mcr::RighePaginaStampa > 0 ? mcr::RighePaginaStampa : 108));
    // The size follows from the frames: 120 + 13440 + 120 = 13680 wide, and the tabs end at 1320 +
    // 5940 = 7260, which leaves 60 below them.
    Completa(13680, 7320, cmbAnno);
}

frmSpesometroGeneraFile::~frmSpesometroGeneraFile() = default;

// Turns an exception of the save into a message and false. Elabora stops on false, while
// closeEvent ignores the result and lets the window close.
bool frmSpesometroGeneraFile::ImpostazioniSalvate() {
    try {
        SalvaImpostazioni();
        return true;
    } catch (const std::exception& e) {
        ErroreNonGestito(e);
        return false;
    }
}

void frmSpesometroGeneraFile::closeEvent(QCloseEvent* e) {
    if (!m_salvate) {
        // Raised before the save, so a repeated close event neither saves again nor repeats the
        // error message.
        m_salvate = true;
        ImpostazioniSalvate();
    }
    FinestraStampa::closeEvent(e);
}

// Sizes the enclosing sub-window once, at the first showing. Later showings keep the size and
// place the user has given it.
void frmSpesometroGeneraFile::showEvent(QShowEvent* e) {
    // The flag is read and set before the base class runs, so a show event raised during that call
    // does not count as the first one again.
    const bool prima = !m_mostrata;
    m_mostrata = true;
    FinestraStampa::showEvent(e);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Without a sub-window inside an MDI area there is nothing to measure against, and the window
    // keeps its size.
    if (!prima || !sub || !sub->mdiArea()) return;
    // 13,800 by 10,500 twips inside the main window, and never less than the
    // fields need; the main window's area, not the screen, bounds it.
    const QSize area = sub->mdiArea()->viewport()->size();
    const QWidget* s = superficie();
    // The larger of the preferred width and what the surface needs with its frame on both sides.
    int w = std::max(mrc::TwipInPixel(13800), s->width() + vsSfondo->frameWidth() * 2);
    // The height adds up surface, frame, status bar and every toolbar. It uses size hints, since
    // the bars may not have their final height yet.
    int h = s->height() + vsSfondo->frameWidth() * 2 + stbStato->sizeHint().height();
    for (QToolBar* t : findChildren<QToolBar*>()) h += t->sizeHint().height();
    h = std::max(h, mrc::TwipInPixel(10500));
    // What the sub-window adds around this widget, borders and title bar. It is added back below
    // because resize() works on the whole sub-window.
    const QSize cornice = sub->size() - size();
    // Moved left and up where it would pass the area's edge; cut only where the
    // area itself is smaller.
    // Cut in height, the surface scrolls down: room for its vertical bar beside it.
    if (cornice.height() + h > area.height()) w += vsSfondo->verticalScrollBar()->sizeHint().width();
    const QSize intera = (cornice + QSize(w, h)).boundedTo(area);
    sub->resize(intera);
    // The left edge moves just enough to bring the right edge inside. With an area 1300 wide, a
    // window 920 wide and x at 500, min(500, 380) gives 380. The outer max keeps the result from
    // going below 0; the next line does the same for the height.
    const int x = std::max(0, std::min(sub->x(), area.width() - intera.width()));
    const int y = std::max(0, std::min(sub->y(), area.height() - intera.height()));
    if (x != sub->x() || y != sub->y()) sub->move(x, y);
}

// ---- Lists, defaults and their rules ----

void frmSpesometroGeneraFile::Init_Controlli() {
    // Fills every list and sets a starting position, so the rules called at the end find valid
    // indexes. The positions are what gets stored and passed on, so entries must not be reordered
    // or inserted in the middle.
    tabStandard->setCurrentIndex(0);
    cmbTipo->addItems({QStringLiteral("Spesometro (agg.2013)"), QStringLiteral("Black List"),
                       QStringLiteral("Acquisti S.Marino")});
    cmbTipo->setCurrentIndex(0);
    ListaCombo anni(cmbAnno), periodi(cmbPeriodo);
    m_spesometro->InitAnni(anni);
    // No year is selected until CaricaImpostazioni finds the stored one in the list.
    cmbAnno->setCurrentIndex(-1);
    m_spesometro->InitPeriodi(periodi, true);
    cmbPeriodo->setCurrentIndex(-1);
    cmbTipologiaInvio->addItems({QStringLiteral("Invio ordinario"), QStringLiteral("Invio sostitutivo")});
    cmbTipologiaInvio->setCurrentIndex(0);
    cmbFormato->addItems({QStringLiteral("Dati in forma aggregata"), QStringLiteral("Dati in forma analitica")});
    // The analytic form is the starting format; it is not among the stored settings, so each
    // opening begins with it.
    cmbFormato->setCurrentIndex(1);
    for (QComboBox* c : {cmbTipoSoggettoSRC, cmbTipoSoggettoSTC}) {
        c->addItems({QStringLiteral("Persona fisica"), QStringLiteral("Persona giuridica")});
        c->setCurrentIndex(0);
    }
    cmbImpegnoTrasmettere->addItems({QStringLiteral("Non specificato (Trasmessa per proprio conto)"),
                                     QStringLiteral("Comunicaz. predisposta dal sogg. obbligato"),
                                     QStringLiteral("Comunicaz. predisposta dall'intermediario")});
    cmbImpegnoTrasmettere->setCurrentIndex(0);
    ft::CaricheDichiarante(cmbCaricaSTC, 12);
    cmbCaricaSTC->setCurrentIndex(0);
    // The period rule is called here on its own because RegoleClick does not include it.
    VisibilitaPeriodo();
    RegoleClick();
}

// Applies the rules of the lists after code has changed them: sending type, both kinds of subject,
// quadri. Init_Controlli, CaricaImpostazioni and CaricaDatiAzienda all end with it; without the
// call, fields could stay enabled for the wrong kind of subject.
void frmSpesometroGeneraFile::RegoleClick() {
    TipologiaInvio();
    TipoSoggetto(cmbTipoSoggettoSRC);
    TipoSoggetto(cmbTipoSoggettoSTC);
    ImpostaQuadri();
}

// The period belongs to the black list and San Marino kinds alone. The quadri depend on the kind
// as well, so they are set again in the same step.
void frmSpesometroGeneraFile::VisibilitaPeriodo() {
    const int tipo = cmbTipo->currentIndex();
    if (tipo >= 0 && tipo <= 2) {
        cmbPeriodo->setVisible(tipo != 0);
        lblPeriodo->setVisible(tipo != 0);
    }
    ImpostaQuadri();
}

// Derives from kind and format which quadri are ticked and which the user may change. The format
// counts for the ordinary kind only and is hidden for the others.
void frmSpesometroGeneraFile::ImpostaQuadri() {
    // Off is cleared and disabled, On is ticked and enabled, Libero is enabled and keeps the tick
    // it has.
    enum Stato { Off, On, Libero };
    const int tipo = cmbTipo->currentIndex();
    if (tipo < 0 || tipo > 2) return;
    cmbFormato->setVisible(tipo == 0);
    lblFormato->setVisible(tipo == 0);
    const int formato = cmbFormato->currentIndex();
    // With no format selected the ordinary kind has no rule, so the boxes stay as they are.
    if (tipo == 0 && formato != 0 && formato != 1) return;
    // FA, SA, BL, FE, FR, NE, NR, DF, FN, SE, TU
    using Riga = std::array<Stato, GeneratoreFileSpesometro::NumeroQuadri>;
    Riga stati;
    QString bl, se;
    if (tipo == 0 && formato == 0) {
        // Aggregated form: FA, SA and BL ticked, the seven analytic quadri cleared, TU left to the
        // user.
        stati = {On, On, On, Off, Off, Off, Off, Off, Off, Off, Libero};
        bl = QStringLiteral("Quadro BL (Operaz. con sogg. non residenti aggreg. - Acquisti servizi da non residenti "
                            "aggreg.)");
        se = QStringLiteral("Quadro SE");
    } else if (tipo == 0) {
        // Analytic form, the mirror image: FA, SA and BL cleared, FE to SE ticked, TU again left
        // to the user.
        stati = {Off, Off, Off, On, On, On, On, On, On, On, Libero};
        bl = QStringLiteral("Quadro BL (Operaz. con paesi Black List limitatamente alle operaz. Black List annuali)");
        se = QStringLiteral("Quadro SE (Acquisti di servizi da non residenti dettagliate)");
    } else if (tipo == 1) {
        // Black list: BL alone. TU is cleared here, so it is found unticked after a return to the
        // ordinary kind.
        stati = {Off, Off, On, Off, Off, Off, Off, Off, Off, Off, Off};
        bl = QStringLiteral("Quadro BL (Operaz. con paesi Black List)");
        se = QStringLiteral("Quadro SE");
    } else {
        // Purchases from San Marino: SE alone.
        stati = {Off, Off, Off, Off, Off, Off, Off, Off, Off, On, Off};
        bl = QStringLiteral("Quadro BL");
        se = QStringLiteral("Quadro SE (Acquisti da operatori di San Marino dettagliate)");
    }
    for (size_t q = 0; q < stati.size(); ++q) {
        chkQuadro[q]->setEnabled(stati[q] != Off);
        // A change of format applies the preset again, so ticks removed by hand come back for the
        // On quadri; a tick on TU survives the change.
        if (stati[q] != Libero) chkQuadro[q]->setChecked(stati[q] == On);
    }
    chkQuadroBL->setText(bl);
    chkQuadroSE->setText(se);
}

// The fields of a natural person for the subject referred to (true) or the signatory (false). The
// denomination is left out because it is enabled in the opposite case.
std::vector<QWidget*> frmSpesometroGeneraFile::CampiPF(bool src) const {
    if (src)
        return {txtCognomeSRC, txtNomeSRC, optMSRC, optFSRC, txtDataNascitaSRC, txtLocalitaNascitaSRC,
                txtProvinciaNascitaSRC};
    return {txtCognomeSTC, txtNomeSTC, optMSTC, optFSTC, txtDataNascitaSTC, txtLocalitaNascitaSTC,
            txtProvinciaNascitaSTC};
}

void frmSpesometroGeneraFile::AbilitaControlliSrcPF() { ft::AbilitaCampi(CampiPF(true), true); }
void frmSpesometroGeneraFile::DisabilitaControlliSrcPF() { ft::AbilitaCampi(CampiPF(true), false); }
void frmSpesometroGeneraFile::AbilitaControlliSrcPNF() { ft::AbilitaCampi({txtDenominazioneSRC}, true); }
void frmSpesometroGeneraFile::DisabilitaControlliSrcPNF() { ft::AbilitaCampi({txtDenominazioneSRC}, false); }
void frmSpesometroGeneraFile::AbilitaControlliStcPF() { ft::AbilitaCampi(CampiPF(false), true); }
void frmSpesometroGeneraFile::DisabilitaControlliStcPF() { ft::AbilitaCampi(CampiPF(false), false); }
void frmSpesometroGeneraFile::AbilitaControlliStcPNF() { ft::AbilitaCampi({txtDenominazioneSTC}, true); }
void frmSpesometroGeneraFile::DisabilitaControlliStcPNF() { ft::AbilitaCampi({txtDenominazioneSTC}, false); }

// One rule for both subjects. The list passed in tells which set of fields it governs, so a list
// other than the first is taken as the signatory's.
void frmSpesometroGeneraFile::TipoSoggetto(QComboBox* tipo) {
    const bool src = tipo == cmbTipoSoggettoSRC;
    ft::CampiPerTipoSoggetto(tipo->currentIndex(), CampiPF(src), {src ? txtDenominazioneSRC : txtDenominazioneSTC});
}

// An ordinary sending replaces nothing, so its two protocol fields are emptied as well as
// disabled. Parametri passes their text in every case, and a number left from a substitute sending
// would otherwise go into the run.
void frmSpesometroGeneraFile::TipologiaInvio() {
    if (cmbTipologiaInvio->currentIndex() == 0) {
        txtProtoSostituzione->clear();
        txtProtoDocumento->clear();
        mfc::DisabilitaCampo(txtProtoSostituzione);
        mfc::DisabilitaCampo(txtProtoDocumento);
    } else {
        mfc::AbilitaCampo(txtProtoSostituzione);
        mfc::AbilitaCampo(txtProtoDocumento);
    }
}

// ---- Settings ----

void frmSpesometroGeneraFile::CaricaImpostazioni() {
    // Reads one setting as text, with the given default handed to the lookup.
    auto leggi = [this](const char* chiave, const QString& predefinito = QString()) {
        return vb::AsText(
            m_riferimenti->GetRiferimentoStandard(Variant(QString::fromUtf8(chiave)), Variant(predefinito)));
    };
    // The key is the one the extraction window writes after a run. A year that is not in the list
    // gives -1, which leaves the list without selection, and the check then asks for the year.
    const int anno = cmbAnno->findText(leggi("Spesometro anno corrente").trimmed());
    cmbAnno->setCurrentIndex(anno);
    txtCodFiscIntermediario->setText(leggi("Spesometro codice fiscale intermediario"));
    txtIscrizioneAlbo->setText(leggi("Spesometro numero iscrizione albo intermediario"));
    MostraData(txtDataImpegno, leggi("Spesometro data impegno"));
    const QString impegno = leggi("Spesometro tipo fornitore impegno", QStringLiteral("0")).trimmed();
    // "1" and "2" select their positions; any other text falls back to 0, transmission on one's
    // own account.
    cmbImpegnoTrasmettere->setCurrentIndex(
        impegno == QLatin1String("1") ? 1 : impegno == QLatin1String("2") ? 2 : 0);
    txtCFSoggettoObbligato->setText(leggi("Spesometro codice fiscale soggetto obbligato"));
    txtPISRC->setText(leggi("Spesometro partita IVA SRC"));
    txtCFSRC->setText(leggi("Spesometro codice fiscale SRC"));
    txtCodAttSRC->setText(leggi("Spesometro codice attivita SRC"));
    txtEmailSRC->setText(leggi("Spesometro email SRC"));
    txtTelefonoSRC->setText(leggi("Spesometro telefono SRC"));
    txtFaxSRC->setText(leggi("Spesometro fax SRC"));
    cmbTipoSoggettoSRC->setCurrentIndex(IndiceSoggetto(leggi("Spesometro tipo soggetto SRC", QStringLiteral("0"))));
    txtCognomeSRC->setText(leggi("Spesometro cognome SRC"));
    txtNomeSRC->setText(leggi("Spesometro nome SRC"));
    (leggi("Spesometro sesso SRC") == QLatin1String("F") ? optFSRC : optMSRC)->setChecked(true);
    MostraData(txtDataNascitaSRC, leggi("Spesometro data nascita SRC"));
    txtLocalitaNascitaSRC->setText(leggi("Spesometro localita nascita SRC"));
    txtProvinciaNascitaSRC->setText(leggi("Spesometro provincia nascita SRC"));
    txtDenominazioneSRC->setText(leggi("Spesometro denominazione SRC"));
    txtCFSTC->setText(leggi("Spesometro codice fiscale STC"));
    const Variant carica(leggi("Spesometro carica STC", QStringLiteral("0")).trimmed());
    // Text that is not a number, or a number outside 0 to 12, leaves the office at position 0 as
    // Init_Controlli set it.
    if (vb::IsNumeric(carica)) {
        const double n = vb::Round(carica);
        if (n >= 0 && n <= 12) cmbCaricaSTC->setCurrentIndex(int(n));
    }
    MostraData(txtDataInizioProcSTC, leggi("Spesometro data inizio proc STC"));
    MostraData(txtDataFineProcSTC, leggi("Spesometro data fine proc STC"));
    cmbTipoSoggettoSTC->setCurrentIndex(IndiceSoggetto(leggi("Spesometro tipo soggetto STC", QStringLiteral("0"))));
    txtCognomeSTC->setText(leggi("Spesometro cognome STC"));
    txtNomeSTC->setText(leggi("Spesometro nome STC"));
    (leggi("Spesometro sesso STC") == QLatin1String("F") ? optFSTC : optMSTC)->setChecked(true);
    MostraData(txtDataNascitaSTC, leggi("Spesometro data nascita STC"));
    txtLocalitaNascitaSTC->setText(leggi("Spesometro localita nascita STC"));
    txtProvinciaNascitaSTC->setText(leggi("Spesometro provincia nascita STC"));
    txtDenominazioneSTC->setText(leggi("Spesometro denominazione STC"));
    // The positions above were set by code, which does not trigger the activated handlers.
    RegoleClick();
}

// Fills the obliged subject and the subject referred to from the company's master data. The
// signatory and the intermediary are not touched. The values reach the settings with the next
// save.
void frmSpesometroGeneraFile::CaricaDatiAzienda() {
    Variant cf, piva, ragione, personaFisica, nome, cognome, sesso, nascita, luogo, provincia, sede, provSede, tel, fax;
    m_azienda->GetDatiFiscaliAllegatiCliFor(cf, piva, ragione, personaFisica, nome, cognome, sesso, nascita, luogo,
                                            provincia, sede, provSede, tel, fax);
    txtCFSoggettoObbligato->setText(vb::AsText(cf));
    txtCFSRC->setText(vb::AsText(cf));
    txtPISRC->setText(vb::AsText(piva));
    // "0" means not a natural person and selects position 1; any other value selects the natural
    // person. Note that the sense is the reverse of the list position.
    cmbTipoSoggettoSRC->setCurrentIndex(vb::AsText(personaFisica).trimmed() == QLatin1String("0") ? 1 : 0);
    auto soloCifre = [](const Variant& v) {
        QString t = vb::AsText(v);
        // Removes dots, slashes and dashes: "051/12.34-56" becomes "051123456". Other characters
        // stay in the text.
        t.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
        return t;
    };
    txtTelefonoSRC->setText(soloCifre(tel));
    txtFaxSRC->setText(soloCifre(fax));
    txtDenominazioneSRC->setText(vb::AsText(ragione));
    txtNomeSRC->setText(vb::AsText(nome));
    txtCognomeSRC->setText(vb::AsText(cognome));
    (vb::AsText(sesso) == QLatin1String("F") ? optFSRC : optMSRC)->setChecked(true);
    // The value arrives as a Variant and may not hold a date; the test before the conversion sends
    // that case to the empty mask.
    txtDataNascitaSRC->SetText(vb::IsDate(nascita) ? vb::CDate(nascita).date().toString(QStringLiteral("dd/MM/yyyy"))
                                                   : kDataVuota);
    txtLocalitaNascitaSRC->setText(vb::AsText(luogo));
    txtProvinciaNascitaSRC->setText(vb::AsText(provincia));
    RegoleClick();
}

// Writes the sender data in one transaction. Kind, period, format, sending type, protocols and
// quadri are not stored, so they start from their defaults at each opening.
void frmSpesometroGeneraFile::SalvaImpostazioni() {
    // The order must match ChiaviImpostazioni entry by entry, since the loop below pairs them by
    // index. A value inserted in one list alone would store every later setting under the wrong
    // key, and a shorter list here would be read past its end.
    const QStringList valori = {
        txtCodFiscIntermediario->text(),
        txtIscrizioneAlbo->text(),
        txtDataImpegno->Text(),
        QString::number(cmbImpegnoTrasmettere->currentIndex()),
        txtCFSoggettoObbligato->text(),
        txtPISRC->text(),
        txtCFSRC->text(),
        txtCodAttSRC->text(),
        txtEmailSRC->text(),
        txtTelefonoSRC->text(),
        txtFaxSRC->text(),
        QString::number(cmbTipoSoggettoSRC->currentIndex()),
        txtCognomeSRC->text(),
        txtNomeSRC->text(),
        optFSRC->isChecked() ? QStringLiteral("F") : QStringLiteral("M"),
        txtDataNascitaSRC->Text(),
        txtLocalitaNascitaSRC->text(),
        txtProvinciaNascitaSRC->text(),
        txtDenominazioneSRC->text(),
        txtCFSTC->text(),
        QString::number(cmbCaricaSTC->currentIndex()),
        txtDataInizioProcSTC->Text(),
        txtDataFineProcSTC->Text(),
        QString::number(cmbTipoSoggettoSTC->currentIndex()),
        txtCognomeSTC->text(),
        txtNomeSTC->text(),
        optFSTC->isChecked() ? QStringLiteral("F") : QStringLiteral("M"),
        txtDataNascitaSTC->Text(),
        txtLocalitaNascitaSTC->text(),
        txtProvinciaNascitaSTC->text(),
        txtDenominazioneSTC->text(),
    };
    const QStringList& chiavi = ChiaviImpostazioni();
    const db::ConnectionPtr& cn = m_riferimenti->cn;
    // Without a connection there is no place to store anything; the method returns normally, which
    // callers take as success.
    if (!cn) return;
    // All the sender's keys or none: a close that fails half-way mixes no two senders.
    cn->BeginTrans();
    try {
        for (int i = 0; i < chiavi.size(); ++i)
            m_riferimenti->SetRiferimentoStandard(Variant(chiavi[i]), Variant(valori[i]));
        cn->CommitTrans();
    } catch (...) {
        // A failing rollback is swallowed so that the throw below still passes on the first error,
        // the one that tells why the save failed.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

// ---- Values of the run ----

QString frmSpesometroGeneraFile::CodicePeriodo() const {
    // The ordinary kind has no period whatever the hidden list holds.
    if (cmbTipo->currentIndex() == 0) return QString();
    const int p = cmbPeriodo->currentIndex();
    if (p >= 1 && p <= 12) return QString::number(p);
    // Quarters follow the twelve months: position 13 gives "T1" and 16 gives "T4". Position 0 and
    // no selection end in the empty text below.
    if (p >= 13 && p <= 16) return QStringLiteral("T") + QString::number(p - 12);
    return QString();
}

// The code is read from the start of the entry's text. Two characters cover codes of one or two
// digits: an entry starting with "12" gives "12", one starting with "1 " gives "1" after trimming.
QString frmSpesometroGeneraFile::CodiceCarica() const { return cmbCaricaSTC->currentText().left(2).trimmed(); }

// Copies the screen into the parameters of the file generation. It checks nothing itself, so
// Verifica_campi_obbligatori must have passed first.
ParametriFileSpesometro frmSpesometroGeneraFile::Parametri(const QString& nomeFile,
                                                           const QString& nomeFileSegnalazioni) const {
    ParametriFileSpesometro p;
    p.nomeFile = nomeFile;
    p.titoloAvvisi = windowTitle();
    p.indiceTipo = Variant(qint16(cmbTipo->currentIndex()));
    p.indiceTipologiaComunicazione = Variant(qint16(cmbTipologiaInvio->currentIndex()));
    p.Protocollo_telematico_da_sostituire_o_annullare = Variant(txtProtoSostituzione->text());
    p.Protocollo_documento = Variant(txtProtoDocumento->text());
    p.codiceFiscaleSoggettoObbligato = Variant(txtCFSoggettoObbligato->text());
    p.indiceImpegnoTrasmettere = Variant(qint16(cmbImpegnoTrasmettere->currentIndex()));
    p.indiceFormato = Variant(qint16(cmbFormato->currentIndex()));
    // Pointers in the order of chkQuadro, so that the loop can fill the named members by index, 1
    // for a ticked quadro and 0 for the others.
    Variant* quadri[] = {&p.quadroFA, &p.quadroSA, &p.quadroBL, &p.quadroFE, &p.quadroFR, &p.quadroNE,
                         &p.quadroNR, &p.quadroDF, &p.quadroFN, &p.quadroSE, &p.quadroTU};
    for (size_t q = 0; q < chkQuadro.size(); ++q) *quadri[q] = Variant(qint16(chkQuadro[q]->isChecked() ? 1 : 0));
    p.partitaIVASRC = Variant(txtPISRC->text());
    p.codiceAttivitaSRC = Variant(txtCodAttSRC->text());
    p.telefonoSRC = Variant(txtTelefonoSRC->text());
    p.faxSRC = Variant(txtFaxSRC->text());
    p.emailSRC = Variant(txtEmailSRC->text());
    // The fields of the other kind of subject are not passed.
    const QString vuoto;
    // The disabled fields may still show text from an earlier choice. Clearing the parameters,
    // rather than the fields, keeps that text on the screen without sending it.
    if (cmbTipoSoggettoSRC->currentIndex() == 0) {
        p.cognomeSRC = Variant(txtCognomeSRC->text());
        p.nomeSRC = Variant(txtNomeSRC->text());
        p.sessoSRC = Variant(optFSRC->isChecked() ? QStringLiteral("F") : QStringLiteral("M"));
        p.dataNascitaSRC = Variant(TestoDataCampo(txtDataNascitaSRC));
        p.comuneNascitaSRC = Variant(txtLocalitaNascitaSRC->text());
        p.provinciaNascitaSRC = Variant(txtProvinciaNascitaSRC->text());
        p.denominazioneSRC = Variant(vuoto);
    } else {
        for (Variant* v : {&p.cognomeSRC, &p.nomeSRC, &p.sessoSRC, &p.dataNascitaSRC, &p.comuneNascitaSRC,
                           &p.provinciaNascitaSRC})
            *v = Variant(vuoto);
        p.denominazioneSRC = Variant(txtDenominazioneSRC->text());
    }
    p.AnnoRiferimento = Variant(cmbAnno->currentText());
    p.PeriodoRiferimento = Variant(CodicePeriodo());
    p.codiceFiscaleSTC = Variant(txtCFSTC->text());
    p.codiceCaricaSTC = Variant(CodiceCarica());
    p.dataInizioProcSTC = Variant(txtDataInizioProcSTC->Text());
    p.dataFineProcSTC = Variant(txtDataFineProcSTC->Text());
    if (cmbTipoSoggettoSTC->currentIndex() == 0) {
        p.cognomeSTC = Variant(txtCognomeSTC->text());
        p.nomeSTC = Variant(txtNomeSTC->text());
        // A signatory without tax code has no sex either.
        p.sessoSTC = Variant(Testo(txtCFSTC).isEmpty()        ? vuoto
                             : optFSTC->isChecked() ? QStringLiteral("F")
                                                    : QStringLiteral("M"));
        p.dataNascitaSTC = Variant(TestoDataCampo(txtDataNascitaSTC));
        p.comuneNascitaSTC = Variant(txtLocalitaNascitaSTC->text());
        p.provinciaNascitaSTC = Variant(txtProvinciaNascitaSTC->text());
        p.denominazioneSTC = Variant(vuoto);
    } else {
        for (Variant* v : {&p.cognomeSTC, &p.nomeSTC, &p.sessoSTC, &p.dataNascitaSTC, &p.comuneNascitaSTC,
                           &p.provinciaNascitaSTC})
            *v = Variant(vuoto);
        p.denominazioneSTC = Variant(txtDenominazioneSTC->text());
    }
    p.codiceFiscaleIntermediario = Variant(txtCodFiscIntermediario->text());
    p.iscrizioneCAFIntermediario = Variant(txtIscrizioneAlbo->text());
    p.dataImpegnoTrasmissione = Variant(txtDataImpegno->Text());
    p.nomeFileSegnalazioni = nomeFileSegnalazioni;
    // Starts at zero and is read again after the generation, when EseguiFile chooses its message
    // by it.
    p.numeroSegnalazioni = 0;
    return p;
}

// ---- Checks ----

void frmSpesometroGeneraFile::Fuoco(QWidget* campo) {
    // A field on a hidden page cannot take the focus, so its page is brought forward first. Fields
    // above the tabs, such as the year, belong to no page and leave the current one in place.
    for (int i = 0; i < tabStandard->count(); ++i)
        if (tabStandard->widget(i)->isAncestorOf(campo)) tabStandard->setCurrentIndex(i);
    ft::Fuoco(eventi(), campo);
}

// Always returns false, so a check can show its message and fail in one statement.
bool frmSpesometroGeneraFile::Rifiuta(const QString& messaggio, QWidget* campo) {
    Beep();
    MsgBox(messaggio, vbExclamation, kCaption);
    // Null is passed by the checks on the data, where no single field is to blame.
    if (campo) Fuoco(campo);
    return false;
}

// Runs the checks in order and stops at the first failure. The queries on the database come after
// the checks of required fields, so incomplete input is refused without them.
bool frmSpesometroGeneraFile::Verifica_campi_obbligatori() {
    const QString obbligatorio = QStringLiteral("Campo obbligatorio.");
    if (cmbAnno->currentText().trimmed().isEmpty())
        return Rifiuta(QStringLiteral("L'anno di riferimento è un campo obbligatorio."), cmbAnno);
    if (Testo(txtCFSRC).isEmpty()) return Rifiuta(obbligatorio, txtCFSRC);
    if (Testo(txtPISRC).isEmpty()) return Rifiuta(obbligatorio, txtPISRC);
    // Only the fields of the selected kind of subject are required; the others are disabled and
    // could not be filled in.
    if (cmbTipoSoggettoSRC->currentIndex() == 0) {
        if (Testo(txtCognomeSRC).isEmpty()) return Rifiuta(obbligatorio, txtCognomeSRC);
        if (Testo(txtNomeSRC).isEmpty()) return Rifiuta(obbligatorio, txtNomeSRC);
        if (!DataCampo(txtDataNascitaSRC).isValid())
            return Rifiuta(QStringLiteral("Inserire una data valida."), txtDataNascitaSRC);
        if (Testo(txtLocalitaNascitaSRC).isEmpty()) return Rifiuta(obbligatorio, txtLocalitaNascitaSRC);
        if (Testo(txtProvinciaNascitaSRC).isEmpty()) return Rifiuta(obbligatorio, txtProvinciaNascitaSRC);
    } else if (cmbTipoSoggettoSRC->currentIndex() == 1) {
        if (Testo(txtDenominazioneSRC).isEmpty()) return Rifiuta(obbligatorio, txtDenominazioneSRC);
    }
    const int impegno = cmbImpegnoTrasmettere->currentIndex();
    // With a prepared commitment, position 1 or 2, the intermediary's tax code and the date are
    // required. The CAF number stays optional.
    if (impegno == 1 || impegno == 2) {
        if (Testo(txtCodFiscIntermediario).isEmpty())
            return Rifiuta(QStringLiteral("Indicare il codice fiscale dell'intermediario"), txtCodFiscIntermediario);
        if (!DataCampo(txtDataImpegno).isValid()) return Rifiuta(obbligatorio, txtDataImpegno);
    } else if (impegno == 0) {
        const QString prefisso = QStringLiteral("Se si trasmette autonomamente la propria comunicazione non bisogna "
                                                "specificare ");
        if (!Testo(txtCodFiscIntermediario).isEmpty())
            return Rifiuta(prefisso + QStringLiteral("l'intermediario."), txtCodFiscIntermediario);
        if (DataCampo(txtDataImpegno).isValid())
            return Rifiuta(prefisso + QStringLiteral("la data di impegno a trasmettere."), txtDataImpegno);
        if (!Testo(txtIscrizioneAlbo).isEmpty()) return Rifiuta(prefisso + QStringLiteral("il CAF."), txtIscrizioneAlbo);
    }
    const int tipo = cmbTipo->currentIndex();
    const int periodo = cmbPeriodo->currentIndex();
    const QString nonValido = QStringLiteral("Per il periodo è stato indicato un valore non valido.");
    // The black list takes positions 1 to 16, months and quarters, but not "Tutti" at 0 or a
    // missing selection at -1.
    if (tipo == 1 && periodo <= 0) return Rifiuta(nonValido, cmbPeriodo);
    // San Marino purchases are monthly, so the quarters from position 13 on are refused.
    if (tipo == 2 && (periodo < 1 || periodo > 12)) return Rifiuta(nonValido, cmbPeriodo);
    if (tipo == 0) cmbPeriodo->setCurrentIndex(0);
    // The aggregated form cannot carry summary documents or rentals and leasing. Each query counts
    // such operations for the kind and year, and the first count other than zero refuses the run
    // with that number in the message.
    if (cmbFormato->currentIndex() == 0) {
        const Variant kind{qint16(tipo)}, anno{qint32(mcr::ConvertiInSingle(Variant(cmbAnno->currentText())))};
        const QString fa = QStringLiteral("Aggregazione FA non supportata: E' stata richiesta la compilazione del "
                                          "quadro FA ma sono state riscontrate n. ");
        if (const qint32 n = m_spesometro->GetNumeroDocumentiRiepilogativiAnnoSpesometro2013Riepilogato(kind, anno))
            return Rifiuta(fa + QString::number(n) + QStringLiteral(" operazioni con documenti riepilogativi."),
                           nullptr);
        if (const qint32 n = m_spesometro->GetNumeroNoleggiAnnoSpesometro2013Riepilogato(kind, anno))
            return Rifiuta(fa + QString::number(n) + QStringLiteral(" operazioni con noleggi/leasing"), nullptr);
        if (const qint32 n = m_spesometro->GetNumeroNoleggiAnnoSpesometro2013NoFattura(kind, anno))
            return Rifiuta(QStringLiteral("Aggregazione SA non supportata: E' stata richiesta la compilazione del "
                                          "quadro SA ma sono state riscontrate n. ") +
                               QString::number(n) + QStringLiteral(" operazioni con noleggi/leasing."),
                           nullptr);
    }
    // An empty number is accepted; a filled one may hold digits only. The text tested is trimmed,
    // so spaces at either end do not cause a refusal.
    if (!Testo(txtTelefonoSRC).isEmpty() && mfc::ContieneNonCifre(Testo(txtTelefonoSRC)))
        return Rifiuta(QStringLiteral("Il telefono del soggetto a cui si riferisce la comunicazione deve essere di "
                                      "soli numeri."),
                       txtTelefonoSRC);
    if (!Testo(txtFaxSRC).isEmpty() && mfc::ContieneNonCifre(Testo(txtFaxSRC)))
        return Rifiuta(QStringLiteral("Il Fax del soggetto a cui si riferisce la comunicazione deve essere di soli "
                                      "numeri."),
                       txtFaxSRC);
    return true;
}

// ---- Runs ----

QString frmSpesometroGeneraFile::RichiediNomeFile(const QString& anno) {
    // The folder is created before the dialog opens on it.
    QString cartella = mrc::PathApplicazione() + QStringLiteral("/Stampe");
    mcr::CreaCartella(cartella);
    try {
        // The proposed name takes the last two digits of the year: 2013 gives "SPE13001.txt".
        return ScegliNomeFile ? ScegliNomeFile(cartella, QStringLiteral("SPE") + anno.right(2) + QStringLiteral("001.txt"))
                              : QString();
    } catch (...) {
        // An error of the dialog counts as no choice: the empty name makes Elabora return without
        // a run.
        return QString();
    }
}

// Choice 1 generates the file, any other value prints. The name is asked before the settings are
// saved, so leaving the dialog stores nothing.
void frmSpesometroGeneraFile::Elabora(int scelta) {
    if (!Verifica_campi_obbligatori()) return;
    QString nome;
    if (scelta == 1) {
        nome = RichiediNomeFile(cmbAnno->currentText());
        if (nome.isEmpty()) return;
    }
    // The sender data of the run are kept before it is announced: a failure to keep
    // them stops the run instead of following its success.
    if (!ImpostazioniSalvate()) return;
    if (scelta == 1) EseguiFile(nome);
    else EseguiStampa();
}

// Generates the file, announces it, runs the checks on the written file and opens the resulting
// texts. The two reports go to the Temp folder under fixed names, so each run uses the same paths
// again.
void frmSpesometroGeneraFile::EseguiFile(const QString& nomeFile) {
    QString temp = mrc::PathApplicazione() + QStringLiteral("/Temp");
    mcr::CreaCartella(temp);
    const QString segnalazioni = temp + QStringLiteral("/SegnalazioniGenerazioneFileTelematico.txt");
    const QString report = temp + QStringLiteral("/ReportGenerazioneFileTelematico.txt");
    MsgBar(QStringLiteral("Generazione file telematico spesometro."), 0);
    ParametriFileSpesometro p = Parametri(nomeFile, segnalazioni);
    try {
        {
            // The inner block ends the life of this object before the message boxes appear.
            Clessidra cl;
            // A function set in ScriviFile takes the place of the real generation; both receive
            // the same parameters, and the warning count is read from them afterwards.
            if (ScriviFile) ScriviFile(p);
            else m_spesometro->MakeFileTelematicoSpesometro(p);
        }
        mcr::MousePointerDefault();
        Beep();
        if (p.numeroSegnalazioni < 1)
            MsgBox(QStringLiteral("Il file ") + nomeFile + QStringLiteral(" é stato generato correttamente."),
                   vbExclamation, kCaption);
        else
            MsgBox(QStringLiteral("Il file ") + nomeFile +
                       QStringLiteral(" é stato generato correttamente ma sono state generate n. ") +
                       QString::number(p.numeroSegnalazioni) +
                       QStringLiteral(" segnalazioni, si consiglia di verificarle attentamente."),
                   vbExclamation, kCaption);
        // Runs on the finished file, after its announcement. If it throws, the handlers below
        // report the error and neither text is opened.
        m_spesometro->EseguiVerificheFileSpesometroGenerato(nomeFile, report);
    } catch (const RuntimeError& e) {
        mcr::MousePointerDefault();
        // A refusal of the data (what to change is in its text) is the window's own
        // message, not an error of the program; a file the disk did not take is said as
        // its cause by the shared text.
        if (e.Number() == err::InvalidProcedureCall) {
            Beep();
            MsgBox(e.Description(), vbExclamation, kCaption);
        } else {
            ErroreNonGestito(e);
        }
        return;
    } catch (const std::exception& e) {
        // A file not written is never announced, and no report is opened.
        mcr::MousePointerDefault();
        ErroreNonGestito(e);
        return;
    }
    // The file already exists at this point, so a failure to open a text is ignored. The warnings
    // are opened only when there is at least one, the report in every case.
    try {
        modRavoServer::ApriDocumento(report);
        if (p.numeroSegnalazioni >= 1) modRavoServer::ApriDocumento(segnalazioni);
    } catch (...) {
    }
}

// Prints the control listing from the same kind, period, format and quadri as the file, but
// without the sender data of the screen.
void frmSpesometroGeneraFile::EseguiStampa() {
    const Variant righe(txtRighePagina->text());
    // Twelve lines is the lowest accepted value: 12 goes on, 11 brings the message and the focus
    // back to the field.
    if (mcr::ConvertiInCurrency(righe) < Currency::fromDouble(12)) {
        Rifiuta(QStringLiteral("Il numero di righe per pagina deve essere almeno 12."), txtRighePagina);
        return;
    }
    MsgBar(QStringLiteral("Generazione stampa brogliaccio spesometro. "), 0);
    const QString anno = cmbAnno->currentText();
    const Variant tipo(qint16(cmbTipo->currentIndex())), periodo(CodicePeriodo()),
        formato(qint16(cmbFormato->currentIndex()));
    std::array<Variant, GeneratoreFileSpesometro::NumeroQuadri> q;
    // The same 1 or 0 per quadro as in Parametri, in the same order; the call below passes them
    // one by one, from q[0] for FA to q[10] for TU.
    for (size_t i = 0; i < q.size(); ++i) q[i] = Variant(qint16(chkQuadro[i]->isChecked() ? 1 : 0));
    StampaTesto(
        QStringLiteral("Spesometro.txt"),
        [&](const QString& file) {
            // The adapter lets the print read the fiscal data from the company object. It only has
            // to live as long as the call below. The enclosing function captures locals by
            // reference, so it must not be kept for use after this method returns.
            DatiFiscaliDi<clsAnagraficaAzienda> fonte(*m_azienda);
            m_spesometro->MakeStampaBrogliaccioSpesometro(
                fonte, Variant(mcr::ConvertiInCurrency(righe)), Variant(mrc::ElaboratoPressoRagioneSociale()),
                Variant(mrc::ElaboratoPressoPartitaIva()), Variant(file), Variant(anno), tipo, periodo, formato, q[0],
                q[1], q[2], q[3], q[4], q[5], q[6], q[7], q[8], q[9], q[10]);
        },
        righe);
    mcr::MousePointerDefault();
}

} // namespace ravo::client
