// The frame of the listing print dialogs; see FinestraStampa.h.
#include "listings/FinestraStampa.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/MainFrame.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/BarraRecord.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/TextBoxDate.h"
#include "print/StampaTesto.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QUuid>
#include <cmath>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;

namespace {

// Text of a date box nobody has filled in; ImpostaCampoData compares the whole text with it, so a
// half-typed date does not count as empty.
const QString kDataVuota = QStringLiteral("__/__/____");

// Gives an invalid QDate for a blank text, a mask with places still open, or anything not in
// dd/MM/yyyy. "10/03/2026" gives 10 March 2026, "10/03/____" an invalid date. Callers must test
// isValid() before comparing.
QDate dataDi(const QString& testo) {
    if (testo.contains(QLatin1Char('_')) || testo.trimmed().isEmpty()) return {};
    return QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

FinestraStampa::FinestraStampa(const QString& nome, const QString& caption, bool validaPrima, QWidget* parent)
    : FinestraElaborazione(nome, caption, Comando::Stampa, parent) {
    // The dialogs that check the focused field before any tool: closing too waits for a valid field.
    if (validaPrima) FormEvents::setCausesValidation(Strumento(QStringLiteral("mnuEsci"))->action(), true);
}

// Unlike the other constructor, this one leaves the validation setting of mnuEsci alone and lets
// the caller choose the command.
FinestraStampa::FinestraStampa(const QString& nome, const QString& caption, Comando comando, bool superficieAdattata,
                               QWidget* parent)
    : FinestraElaborazione(nome, caption, comando, parent, superficieAdattata) {}

FinestraStampa::~FinestraStampa() = default;

void FinestraStampa::Completa(int larghezzaTwips, int altezzaTwips, QWidget* primoCampo) {
    DimensioneSuperficie(larghezzaTwips, altezzaTwips);
    Inizializza(primoCampo);
}

// ---- Fields ----

clsF4Ravo& FinestraStampa::ListeF4() {
    // Stands in while the shared object is null, so callers get a usable reference. Being static,
    // it is one object for all these dialogs and keeps its state between calls.
    static clsF4Ravo propria;
    return mrc::objF4 ? *mrc::objF4 : propria;
}

void FinestraStampa::ImpostaSoloCifre(QLineEdit* campo, const QString& aiuto) {
    eventi()->onGotFocus(campo, [this, campo, aiuto] {
        mrc::EvidenziaCampo(campo);
        MsgBar(aiuto, 0);
    });
    eventi()->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
    // The key goes on by reference, so KeyPressSoloCifre can change it before the box receives it.
    eventi()->onKeyPress(campo, [campo](int& k) { mfc::KeyPressSoloCifre(campo, k); });
}

// The role decides which extras count: inizio is read only for FineDopoInizio, ultimoScarico only
// for InizioDopoScarico. Both are consulted at each validation, not here, so a start date changed
// later is taken into account. The box in inizio must therefore live as long as these handlers.
void FinestraStampa::ImpostaCampoData(TextBoxDate* campo, const QString& aiuto, RuoloData ruolo, TextBoxDate* inizio,
                                      std::function<QDate()> ultimoScarico) {
    eventi()->onGotFocus(campo, [this, campo, aiuto, ruolo] {
        // Today is proposed only for the print date and only in an empty box; a date already typed
        // stays.
        if (ruolo == RuoloData::DataStampa && campo->Text() == kDataVuota)
            campo->SetText(vb::Date().date().toString(QStringLiteral("dd/MM/yyyy")));
        mrc::EvidenziaCampo(campo);
        MsgBar(aiuto, 0);
    });
    eventi()->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
    eventi()->onValidate(campo, [this, campo, ruolo, inizio, ultimoScarico](bool& Cancel) {
        validaData(campo, ruolo, inizio, ultimoScarico, Cancel);
    });
}

void FinestraStampa::validaData(TextBoxDate* campo, RuoloData ruolo, TextBoxDate* inizio,
                                const std::function<QDate()>& ultimoScarico, bool& Cancel) {
    mfc::ValidateData(campo, Cancel);
    if (Cancel) return;
    // Read only after ValidateData has accepted the field, so the comparisons use the text as that
    // call leaves it.
    const QDate data = dataDi(campo->Text());
    switch (ruolo) {
    case RuoloData::InizioDopoScarico: {
        const QDate scarico = ultimoScarico ? ultimoScarico() : QDate();
        // The start must fall strictly after the last unloading: with 31/03/2026 on record,
        // 31/03/2026 is refused and 01/04/2026 passes. If either date is missing there is nothing
        // to compare and the field is accepted.
        if (data.isValid() && scarico.isValid() && data <= scarico) {
            rifiuta(campo, QStringLiteral("Valore non consentito."));
            Cancel = true;
        }
        break;
    }
    case RuoloData::FineDopoInizio: {
        const QDate da = inizio ? dataDi(inizio->Text()) : QDate();
        // Equal dates pass, so a period of one day is allowed; an end is refused only when it
        // comes before the start. An empty start switches the check off.
        if (data.isValid() && da.isValid() && data < da) {
            rifiuta(campo, QStringLiteral("Valore non consentito"));
            Cancel = true;
        }
        break;
    }
    default:
        break;
    }
}

QDate FinestraStampa::DataCampo(const TextBoxDate* campo) { return dataDi(campo->Text()); }

// Hands back the text itself rather than a date, or an empty string when the box holds no complete
// date.
QString FinestraStampa::TestoDataCampo(const TextBoxDate* campo) {
    const QString t = campo->Text();
    return vb::IsDate(Variant(t)) && !t.contains(QLatin1Char('_')) ? t : QString();
}

// Only reports the error; the caller still has to set Cancel. The focus is set after the message
// box, which takes it while open.
void FinestraStampa::rifiuta(QWidget* campo, const QString& messaggio) {
    Beep();
    MsgBox(mfc::MessaggioCampo(messaggio, campo), vbOKOnly + vbExclamation, windowTitle());
    mfc::ImpostaFocus(campo);
}

void FinestraStampa::ImpostaCampoCodice(QLineEdit* campo, QLabel* etichetta, const QString& aiuto, RicercaF4 ricerca,
                                        FormEvents::ValidateHandler verifica, std::function<void()> f3) {
    // The namespace qualifier is needed: without it the name would resolve to this member, which
    // hides the free function.
    client::ImpostaCampoCodice(campo, std::move(ricerca), std::move(verifica), {}, std::move(f3));
    eventi()->onGotFocus(campo, [this, campo, aiuto] {
        mrc::EvidenziaCampo(campo);
        MsgBar(aiuto, 0);
    });
    eventi()->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
    if (etichetta) {
        eventi()->onClick(etichetta, [campo] {
            // A click on the label acts as F4 in the box, but not while the box is disabled, as
            // AggiornaCliFor leaves it for accounts that are neither customer nor supplier.
            if (campo->isEnabled()) EseguiF4(campo);
        });
    }
}

void FinestraStampa::AggiornaCliFor(const QString& sottoconto, QLabel* etichetta, QLineEdit* cliFor,
                                    QLineEdit* ragione) {
    clsParametriAzienda parametri;
    parametri.cn = mrc::ConnessioneAziendaAttiva();
    // "C" and "F" open the code box under the matching label; any other answer hides the label,
    // disables the box and empties the name.
    const QString ind = vb::AsText(parametri.GetIndClienteFornitore(Variant(sottoconto)));
    if (ind == QLatin1String("C") || ind == QLatin1String("F")) {
        etichetta->setText(ind == QLatin1String("C") ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
        etichetta->adjustSize();
        etichetta->setVisible(true);
        mfc::AbilitaControllo(cliFor);
    } else {
        etichetta->setVisible(false);
        etichetta->clear();
        mfc::DisabilitaControllo(cliFor, true);
        ragione->clear();
    }
}

// ---- Period start ----

QDate FinestraStampa::InizioPeriodoDefault(const Variant& ultimoScarico, const Variant& meseChiusura,
                                           const QDate& oggi) {
    // A recorded unloading wins over the fiscal year: 31/03/2026 gives 01/04/2026, the first date
    // validaData would accept.
    if (vb::IsDate(ultimoScarico)) return vb::CDate(ultimoScarico).date().addDays(1);
    const double mese = mcr::ConvertiInCurrency(meseChiusura).toDouble();
    // A closing month outside 1 to 12 cannot give a fiscal year, so the period starts on 1 January
    // of the year of oggi.
    if (mese < 1 || mese > 12) return QDate(oggi.year(), 1, 1);
    return QDate::fromString(clsParametriAzienda::DataAperturaEsercizio(Variant(qint32(mese)), oggi),
                             QStringLiteral("dd/MM/yyyy"));
}

// Returns an invalid date when no unloading is recorded, which validaData takes as no limit.
QDate FinestraStampa::DataUltimoScarico() {
    clsProgAzienda prog;
    prog.cn = mrc::ConnessioneAziendaAttiva();
    const Variant v = prog.GetDataUltimoScaricoPrimaNota();
    return vb::IsDate(v) ? vb::CDate(v).date() : QDate();
}

QDate FinestraStampa::CaricaInizioPeriodo(TextBoxDate* txtDaData, QLineEdit* txtDataUltimoScarico) {
    clsProgAzienda prog;
    prog.cn = mrc::ConnessioneAziendaAttiva();
    const Variant scarico = prog.GetDataUltimoScaricoPrimaNota();
    // Stays empty when an unloading date exists, since InizioPeriodoDefault then returns before
    // looking at the month.
    Variant mese;
    if (vb::IsDate(scarico)) {
        if (txtDataUltimoScarico)
            txtDataUltimoScarico->setText(vb::CDate(scarico).date().toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        clsParametriAzienda parametri;
        parametri.cn = mrc::ConnessioneAziendaAttiva();
        mese = parametri.GetMeseChiusuraFiscale();
    }
    const QDate inizio = InizioPeriodoDefault(scarico, mese, vb::Date().date());
    if (txtDaData) txtDaData->SetText(inizio.toString(QStringLiteral("dd/MM/yyyy")));
    return inizio;
}

// ---- Report-format box ----

bool FinestraStampa::FormatoReportDaImpostazione(const Variant& valore) {
    // The sign is dropped because Visual Basic stores True as -1: "1" and "-1" both tick the box,
    // "0" and "2" do not.
    const double n = std::fabs(vb::Val(valore));
    return n == 1;
}

void FinestraStampa::CollegaFormatoReport(QCheckBox* box, const QString& chiave, const QString& predefinito) {
    clsRiferimentiStandard rif;
    rif.cn = mrc::ConnessioneAziendaAttiva();
    box->setChecked(FormatoReportDaImpostazione(rif.GetRiferimentoStandard(Variant(chiave), Variant(predefinito))));
    // Box and key are kept for closeEvent, which writes the choice back. There is room for one
    // pair, so a second call replaces the first, and the box must exist until the window closes.
    m_formatoReport = box;
    m_chiaveFormato = chiave;
}

// ---- Output ----

void FinestraStampa::StampaTesto(const QString& nomeFile, const std::function<void(const QString& file)>& servizio,
                                 const Variant& righePagina) {
    const QString cartella = mrc::PathApplicazione() + QStringLiteral("/Temp");
    QDir().mkpath(cartella);
    // A name of this run only: two prints of one installation never share a file.
    const QString base = QFileInfo(nomeFile).completeBaseName();
    QString file;
    // Eight characters of a UUID could repeat, so the name is drawn again while a file already has
    // it. "elenco.txt" becomes something like "elenco-1a2b3c4d.txt" in Temp.
    do {
        file = cartella + QLatin1Char('/') + base + QLatin1Char('-') +
               QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + QStringLiteral(".txt");
    } while (QFile::exists(file));
    // Deletes the file on every way out, including the early return below and an exception from
    // servizio. It runs after the transfer call has returned, so that call must be finished with
    // the file by then.
    struct Rimuovi {
        QString f;
        ~Rimuovi() { QFile::remove(f); }
    } rimuovi{file};
    {
        // Lives only in this inner block, so it is gone before the transfer to the printer starts.
        Clessidra cl;
        servizio(file);
    }
    // A service that wrote no file ends the print here without a message.
    if (!QFile::exists(file)) return;
    mrc::TrasferisciFileSuStampante(file, Variant(mcr::ConvertiInCurrency(righePagina)), mcr::FontNameStampa,
                                    mcr::FontSizeStampa, mcr::FontBoldStampa, mcr::FontItalicStampa);
}

void FinestraStampa::StampaReport(const QString& titolo, const QString& layout, QString sql,
                                  const std::vector<Parametro>& parametri, const std::vector<Formato>& formati,
                                  const QString& separatorePartitaIva) {
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(titolo);
    // The two parts are joined as they are, so layout must begin with its own separator, as
    // "/Temp" does in StampaTesto.
    k.setnomeReport(mrc::PathApplicazione() + layout);
    // The destination comes first: a result of 0 ends the print before the database is opened.
    if (k.SelectPrintDestination() == 0) return;
    if (!k.ConnectReportToDB(mrc::ArchivioAzienda, sql, mrc::PasswordDatabase)) return;
    for (const Parametro& p : parametri) k.SetTestoParametro(p.nome, p.testo);
    for (const Formato& f : formati) k.SetOutputFormatCampo(f.campo, f.formato);
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso(separatorePartitaIva));
    MainFrame* main = mainFrame();
    // The main frame's widget is passed when there is one, otherwise the top-level window of this
    // dialog.
    k.ShowReport(main ? main->widget() : window());
}

// ---- Window ----

void FinestraStampa::DimensionaComeFiglio(bool adattaLarghezza, bool adattaAltezza) {
    // Only records the request; showEvent applies it on the first show, so a call after that has
    // no effect.
    m_dimensiona = true;
    m_adattaLarghezza = adattaLarghezza;
    m_adattaAltezza = adattaAltezza;
}

void FinestraStampa::showEvent(QShowEvent* e) {
    // Sizing happens once, so a window hidden and shown again keeps the size it has by then. It
    // also applies only inside an MDI subwindow.
    const bool prima = !m_mostrata;
    m_mostrata = true;
    FinestraElaborazione::showEvent(e);
    if (prima && m_dimensiona && qobject_cast<QMdiSubWindow*>(parentWidget()))
        mrc::DimensionaForm(this, m_adattaLarghezza, m_adattaAltezza);
}

void FinestraStampa::closeEvent(QCloseEvent* e) {
    if (m_formatoReport) {
        clsRiferimentiStandard rif;
        rif.cn = mrc::ConnessioneAziendaAttiva();
        // Without a connection the choice is not saved and closing goes on.
        if (rif.cn)
            rif.SetRiferimentoStandard(Variant(m_chiaveFormato),
                                       Variant(m_formatoReport->isChecked() ? QStringLiteral("1") : QStringLiteral("0")));
        // Cleared so that a further close event does not write the setting again.
        m_formatoReport = nullptr;
    }
    FinestraElaborazione::closeEvent(e);
}

} // namespace ravo::client
