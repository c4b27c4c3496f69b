// The journal book print window; see frmLibroGiornale.h.
#include "client/vat/frmLibroGiornale.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFile.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "ledger/clsLibroGiornale.h"
#include "print/StampaLibroFiscale.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include "client/vat/frmNumerazioneFogli.h"
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

// Prints the journal book for one month, as a trial ("Prova") or as the official copy ("Bollato").
// On opening, Refresh_Progressivi reads the stored counters and proposes the month after the last
// one printed. Elabora checks month and year, gathers the options and passes StampaLibroFiscale a
// callback that has m_libro produce the text file. Only an official run goes on to the counters:
// it may reset them after December through AzzeraProgressivi, then reads them again to propose the
// next month. The month box and the print mode together decide whether the reset box is available.
const QString kDataVuota = QStringLiteral("__/__/____");

// Goes through Currency, so a value keeps at most four decimals. The callers treat a result of 0
// as a box not filled in.
double Numero(const QString& testo) { return mcr::ConvertiInCurrency(Variant(testo.trimmed())).toDouble(); }

// Null, empty or unreadable values give an invalid QDate, which Refresh_Progressivi takes as "no
// print yet". A real date loses its time part; text is tested with IsDate before it is converted.
QDate DataDi(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isDate()) return v.toDate().date();
    const QString t = vb::AsText(v).trimmed();
    if (!vb::IsDate(Variant(t))) return {};
    return vb::CDate(Variant(t)).date();
}

} // namespace

// The widgets are built and connected before the first state is computed, because the calls at the
// end read and write nearly all of them.
frmLibroGiornale::frmLibroGiornale(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmLibroGiornale"), QStringLiteral("Libro giornale"), Comando::Stampa,
                           parent),
      m_libro(std::make_unique<clsLibroGiornale>()), m_progAzienda(std::make_unique<clsProgAzienda>()),
      m_anagrafica(std::make_unique<clsAnagraficaAzienda>()),
      m_parametriAzienda(std::make_unique<clsParametriAzienda>()),
      m_numerazione(std::make_unique<clsNumerazioneFogli>()), m_primaNota(std::make_unique<clsPrimaNota>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // The six objects share one connection. AzzeraProgressivi depends on this kind of sharing,
    // since it writes through two of them inside a single transaction.
    m_libro->cn = m_progAzienda->cn = m_anagrafica->cn = m_parametriAzienda->cn = m_numerazione->cn =
        m_primaNota->cn = cn;
    QWidget* s = superficie();

    GroupBox* fraSelezioni = dsp::Riquadro(QStringLiteral("fraSelezioni"), QStringLiteral("Selezioni"), s, 120, 60,
                                           7440, 2400);
    dsp::Etichetta(QStringLiteral("lblMese"), QStringLiteral("Mese"), fraSelezioni, 240, 360);
    txtMese = dsp::Testo(QStringLiteral("txtMese"), fraSelezioni, 1080, 360, 480, 2);
    txtDesMese = dsp::Testo(QStringLiteral("txtDesMese"), fraSelezioni, 1620, 360, 1800, 20);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fraSelezioni, 240, 780);
    txtAnno = dsp::Testo(QStringLiteral("txtAnno"), fraSelezioni, 1080, 780, 780, 4);
    GroupBox* fraTipoStampa = dsp::Riquadro(QStringLiteral("fraTipoStampa"), QStringLiteral("Modalità di stampa"),
                                            fraSelezioni, 3720, 240, 3480, 1020);
    optTipoStampa[0] = new QRadioButton(QStringLiteral("Prova"), fraTipoStampa);
    optTipoStampa[1] = new QRadioButton(QStringLiteral("Bollato"), fraTipoStampa);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the trial and 1 the official print; the rest of the class tests
        // optTipoStampa[1]. The names become "optTipoStampa(0)" and "optTipoStampa(1)", placed at
        // heights 300 and 660.
        optTipoStampa[size_t(i)]->setObjectName(QStringLiteral("optTipoStampa(%1)").arg(i));
        dsp::Posiziona(optTipoStampa[size_t(i)], 240, 300 + i * 360, 3000, 285);
    }
    chkStampaCodiciConti = dsp::Casella(QStringLiteral("chkStampaCodiciConti"), QStringLiteral("Stampa codice sottoconti"),
                                        fraSelezioni, 240, 1440, 6960);
    chkStampaFineEsercizio = dsp::Casella(QStringLiteral("chkStampaFineEsercizio"),
                                          QStringLiteral("Azzera i progressivi (stampa ultimo mese esercizio)"),
                                          fraSelezioni, 240, 1860, 6960);

    GroupBox* fraStampa = dsp::Riquadro(QStringLiteral("fraStampa"), QString(), s, 120, 2580, 7440, 1500);
    dsp::Etichetta(QStringLiteral("lblRighePagina"), QStringLiteral("Righe per pagina"), fraStampa, 240, 300);
    txtRighePagina = dsp::Testo(QStringLiteral("txtRighePagina"), fraStampa, 2040, 300, 600, 3);
    chkNumerazioneFogli = dsp::Casella(QStringLiteral("chkNumerazioneFogli"), QStringLiteral("Numer. pagine"), fraStampa,
                                       3720, 300, 2160);
    cmdNumerazioneFogli = new QPushButton(QStringLiteral("..."), fraStampa);
    cmdNumerazioneFogli->setObjectName(QStringLiteral("cmdNumerazioneFogli"));
    cmdNumerazioneFogli->setToolTip(QStringLiteral("Numerazione pagine"));
    dsp::Posiziona(cmdNumerazioneFogli, 6000, 270, 480, 345);
    dsp::Etichetta(QStringLiteral("lblDataUltimaStampa"), QStringLiteral("Data ultima stampa"), fraStampa, 240, 840);
    txtDataUltimaStampa = new TextBoxDate(fraStampa);
    txtDataUltimaStampa->setObjectName(QStringLiteral("txtDataUltimaStampa"));
    dsp::Posiziona(txtDataUltimaStampa, 2040, 840, 1500, 315);
    txtDataUltimaStampa->SetText(kDataVuota);
    dsp::Etichetta(QStringLiteral("lblProgressivoRiga"), QStringLiteral("Progress. riga"), fraStampa, 3720, 840);
    txtProgressivoRiga = dsp::Testo(QStringLiteral("txtProgressivoRiga"), fraStampa, 5160, 840, 1320, 8);
    txtProgressivoRiga->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DimensioneSuperficie(7680, 4200);

    optTipoStampa[0]->setChecked(true);
    if (ActiveBarTool* esci = Strumento(QStringLiteral("mnuEsci"))) esci->setToolTipText(QStringLiteral("Chiude il form"));

    Suggerimento(txtMese, QStringLiteral("Inserire il mese da stampare."));
    Suggerimento(txtAnno, QStringLiteral("Indicare l'anno di stampa."));
    Suggerimento(txtRighePagina, QStringLiteral("Indicare il numero di righe di pagina del bollato."));
    for (QRadioButton* b : optTipoStampa)
        Suggerimento(b, QStringLiteral("Indicare se stampa provvisoria o definitiva (in prova non aggiorna gli archivi)"),
                     false);
    Suggerimento(chkStampaCodiciConti, QStringLiteral("Indicare se si vuole la stampa del codice dei sottoconti"), false);
    Suggerimento(chkStampaFineEsercizio,
                 QStringLiteral("Indicare se deve eseguire l'azzeramento dei progressivi libro giornale"), false);
    Suggerimento(chkNumerazioneFogli, QStringLiteral("Selezionare per numerare automaticamente le pagine stampate."),
                 false);
    for (QLineEdit* e : {txtMese, txtAnno, txtRighePagina})
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    // The handler ignores the cancel argument, so a wrong month is emptied but the user is never
    // held in the field.
    eventi()->onValidate(txtMese, [this](bool&) { txtMese_Validate(); });
    // The clicked signal comes from the user and not from setChecked, so each place that sets a
    // button or box in code calls the matching update method itself.
    for (QRadioButton* b : optTipoStampa)
        connect(b, &QRadioButton::clicked, this, [this] { Aggiorna_Stato_chkStampaFineEsercizio(); });
    connect(chkNumerazioneFogli, &QCheckBox::clicked, this, [this] { chkNumerazioneFogli_Click(); });
    connect(cmdNumerazioneFogli, &QPushButton::clicked, this, [this] { cmdNumerazioneFogli_Click(); });

    Inizializza(txtMese);
    // These three show derived or stored values: the month name follows txtMese, and the other two
    // are filled by Refresh_Progressivi.
    for (QWidget* c : std::initializer_list<QWidget*>{txtDesMese, txtDataUltimaStampa, txtProgressivoRiga})
        mfc::DisabilitaControllo(c);
    // The button and the reset box need a state even if the reads in Refresh_Progressivi fail, so
    // both are set before it runs.
    chkNumerazioneFogli_Click();
    Aggiorna_Stato_chkStampaFineEsercizio();
    Refresh_Progressivi();
    // A configured line count of zero or less falls back to 108; the user can still change the
    // number before printing.
    txtRighePagina->setText(QString::number(mcr::RighePaginaStampa > 0 ? mcr::RighePaginaStampa : 108));
}

frmLibroGiornale::~frmLibroGiornale() = default;

// The button opening the page numbering is usable only while automatic numbering is ticked.
// Refresh_Progressivi calls this after setting the box in code.
void frmLibroGiornale::chkNumerazioneFogli_Click() {
    if (chkNumerazioneFogli->checkState() == Qt::Checked) mfc::AbilitaControllo(cmdNumerazioneFogli);
    else mfc::DisabilitaControllo(cmdNumerazioneFogli);
}

// The reset of the counters belongs to the official print of the last month, so the box is enabled
// only for month "12" with the second mode selected. The test compares text, and Elabora repeats
// the month test before resetting.
void frmLibroGiornale::Aggiorna_Stato_chkStampaFineEsercizio() {
    if (txtMese->text() == QLatin1String("12") && optTipoStampa[1]->isChecked())
        mfc::AbilitaControllo(chkStampaFineEsercizio);
    else
        mfc::DisabilitaControllo(chkStampaFineEsercizio);
}

// Normalises the month and keeps its name in step: 3 becomes "03" with the name beside it, while
// 0, 13 or an empty box clears both. The reset box is updated last because it depends on the text
// just written.
void frmLibroGiornale::txtMese_Validate() {
    const double m = Numero(txtMese->text());
    if (m < 1 || m > 12) {
        txtMese->clear();
        txtDesMese->clear();
    } else {
        txtMese->setText(QStringLiteral("%1").arg(qint64(m), 2, 10, QLatin1Char('0')));
        txtDesMese->setText(mcr::NomeMese(Variant(qint32(m))));
    }
    Aggiorna_Stato_chkStampaFineEsercizio();
}

bool frmLibroGiornale::Refresh_Progressivi() {
    Variant pagine;
    if (m_parametriAzienda->GetParametriLibroGiornale(pagine)) {
        const QString p = vb::AsText(pagine).trimmed();
        // "0" and "1" set the box; any other stored value leaves it as it is. Missing parameters
        // give a warning but do not stop the method, as the counters below do not depend on them.
        if (p == QLatin1String("0")) chkNumerazioneFogli->setChecked(false);
        else if (p == QLatin1String("1")) chkNumerazioneFogli->setChecked(true);
        chkNumerazioneFogli_Click();
    } else {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio parametri azienda."), vbExclamation, windowTitle());
    }
    Variant ultima, riga, dare, avere;
    // Without the counters there is nothing to propose, so the method stops here and month, year
    // and last date keep what they showed.
    if (!m_progAzienda->GetProgressiviLibroGiornale(ultima, riga, dare, avere)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio progressivi azienda."), vbExclamation, windowTitle());
        return false;
    }
    const QDate d = DataDi(ultima);
    txtDataUltimaStampa->SetText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : kDataVuota);
    txtProgressivoRiga->setText(vb::AsText(riga));
    if (d.isValid()) {
        // Proposes the month after the last print, crossing the year where needed: 31/12/2023
        // gives 31/01/2024, hence month "01" and year 2024. Qt shortens the day when the next
        // month has fewer, so 31/01 moves to February and not to March. With no valid last date,
        // month and year are left alone.
        const QDate dopo = d.addMonths(1);
        txtMese->setText(QString::number(dopo.month()));
        txtMese_Validate();
        txtAnno->setText(QString::number(dopo.year()));
    }
    // The reset is proposed when the next month is December and the official mode is selected: a
    // last print of 30/11/2023 leads to 12 and ticks the box. For other months, or in trial mode,
    // this removes the tick.
    chkStampaFineEsercizio->setChecked(Numero(txtMese->text()) == 12 && optTipoStampa[1]->isChecked());
    txtMese_Validate();
    return true;
}

// Clears the row counter and the page numbering of the journal in one transaction. Returns true
// only when both steps succeed; otherwise it shows the message itself, so the caller need not
// report the failure.
bool frmLibroGiornale::AzzeraProgressivi() {
    // Both writes or neither: a book whose row counter restarts while its old pages
    // stay numbered (or the reverse) would print the new year wrongly.
    QString errore;
    bool fatto = false;
    try {
        fatto = InTransazione([&] {
            // The message is set before the step it describes, so that it names the right one
            // whether the step returns false or throws.
            errore = QStringLiteral("Errore in fase di azzeramento dei progressivi libro giornale");
            if (!m_progAzienda->AzzeraProgressiviLibroGiornale()) return false;
            errore = QStringLiteral("Riscontrato errori in fase azzeramento numerazione fogli libro giornale.");
            // The result arrives as a value to be converted, and a false one makes the lambda
            // refuse the whole transaction, including the counter reset already done above.
            if (!vb::CBool(m_numerazione->AzzeraNumerazioneFogliLibroGiornale())) return false;
            return true;
        });
    } catch (const RuntimeError&) {
        // A runtime error from either step ends up on the same path as a plain refusal, so the
        // user sees one message and the exception does not leave the method.
        fatto = false;
    }
    if (fatto) return true;
    mcr::MousePointerDefault();
    Beep();
    MsgBox(errore, vbExclamation, windowTitle());
    return false;
}

void frmLibroGiornale::cmdNumerazioneFogli_Click() {
    // The year is part of the key under which the page numbering is opened, so an empty or zero
    // year stops here with the focus on the field.
    if (Numero(txtAnno->text()) == 0) {
        Beep();
        MsgBox(QStringLiteral("Indicare l'anno di stampa."), vbExclamation, QStringLiteral("Campo obbligatorio"));
        mfc::ImpostaFocus(txtAnno);
        return;
    }
    ApriNumerazioneFogli(ChiaveLibroGiornale(txtAnno->text().trimmed()));
}

void frmLibroGiornale::Elabora() {
    // Month is checked before year, and the first one missing gets the message and the focus.
    // Nothing has been read or created at that point.
    for (QLineEdit* campo : {txtMese, txtAnno}) {
        if (Numero(campo->text()) == 0) {
            MsgBox(mfc::CampoObbligatorio(campo), vbExclamation, QStringLiteral("Stampa libro giornale"));
            mfc::ImpostaFocus(campo);
            return;
        }
    }
    // The options are copied to locals here, so the callback works on the values present at the
    // start and does not read the boxes again.
    const bool bollato = optTipoStampa[1]->isChecked();
    const bool codiciConti = chkStampaCodiciConti->isChecked();
    const bool pagine = chkNumerazioneFogli->isChecked();
    const QString prefisso = vb::AsText(mrc::GetPrefissoTabelleTmp(mrc::HandleFinestra(this)));
    const int mese = int(Numero(txtMese->text())), anno = int(Numero(txtAnno->text()));
    const int righe = int(Numero(txtRighePagina->text()));
    const QString cartella = mrc::PathApplicazione() + QStringLiteral("/Temp");
    // Creates the folder with any missing parents and does nothing if it already exists.
    QDir().mkpath(cartella);

    LibroFiscale libro;
    libro.file = cartella + QStringLiteral("/Giornale.txt");
    libro.chiave = QStringLiteral("Libro giornale");
    libro.righePagina = Variant(mcr::ConvertiInCurrency(Variant(txtRighePagina->text())));
    libro.fontName = mcr::FontNameStampa;
    libro.fontSize = mcr::FontSizeStampa;
    libro.fontBold = mcr::FontBoldStampa;
    libro.fontItalic = mcr::FontItalicStampa;
    // The callback captures the locals by reference, so it must not outlive this method; only the
    // file path is held by value. The modo argument is supplied by the caller and handed on to
    // StampaLibroGiornale.
    libro.esegui = [&, file = libro.file](const QString& modo, AvvisiDifferiti& avvisi) {
        clsLibroGiornale& l = *m_libro;
        // m_libro lives as long as the window, so warnings left from an earlier run are dropped
        // before this one starts.
        l.Avvisi.clear();
        // Passes the warnings on from its destructor, so they reach avvisi on a normal return and
        // also when StampaLibroGiornale throws. It then empties the list, which keeps a second run
        // of the callback from repeating them.
        struct Raccogli {
            clsLibroGiornale& l;
            AvvisiDifferiti& a;
            ~Raccogli() {
                for (const auto& v : l.Avvisi.Elenco()) a.Aggiungi(v.testo, v.titolo, v.beep, v.icona);
                l.Avvisi.clear();
            }
        } raccogli{l, avvisi};
        return l.StampaLibroGiornale(*this, *m_anagrafica, *m_progAzienda, *m_primaNota, *m_numerazione,
                                     mrc::ElaboratoPressoRagioneSociale(), mrc::ElaboratoPressoPartitaIva(), file, mese,
                                     anno, codiciConti, modo, righe, pagine, prefisso, mrc::clientID,
                                     mrc::HandleFinestra(this));
    };
    const EsitoStampaLibro esito = StampaLibroFiscale(libro, bollato, this);
    MsgBar(QString(), 0);
    // A trial leaves the counters alone, and so does an official run with any other outcome.
    // "Nothing to print" counts as done, so a December without entries can still lead to the
    // reset.
    if (!bollato || (esito != EsitoStampaLibro::Stampata && esito != EsitoStampaLibro::NienteDaStampare)) return;
    // The reset must come before the refresh, which may move the month on and change the tick
    // tested here. If the reset fails, its message has been shown and the refresh still reads what
    // is stored.
    if (txtMese->text() == QLatin1String("12") && chkStampaFineEsercizio->isChecked()) AzzeraProgressivi();
    Refresh_Progressivi();
}

} // namespace ravo::client
