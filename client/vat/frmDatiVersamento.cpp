// The payment-data dialog; see frmDatiVersamento.h.
#include "client/vat/frmDatiVersamento.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/LabelBox.h"
#include "inputs/TextBoxDate.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vat/clsDatiVersamento.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

// Collects how, where and when the VAT is paid and hands the answers to clsDatiVersamento.
// SetDatiVersamento builds the dialog, presets surcharge, regime and date, shows it modally and
// then copies the public values out. Inside the dialog the chosen list position indexes kTipi,
// which supplies the captions and decides whether the branch fields can be filled in.
// Verifica_campi_obbligatori tests the date, and SalvaDati moves the contents of the widgets to
// the public values, so nothing typed reaches SetDatiVersamento unless SalvaDati has run.
struct Tipo {
    const char *voce, *codiceAzienda, *descrizioneAzienda, *codiceDipendenza, *descrizioneDipendenza;
    bool dipendenza;
};
// List order is stored data: the final settlement records the position as a letter.
const Tipo kTipi[4] = {
    {"Codice azienda/dipendenza", "Codice azienda", "Descrizione azienda", "Codice dipendenza", "Descrizione dipendenza",
     true},
    {"Delega alla banca", "Codice ABI", "Descrizione azienda", "Codice CAB", "Descrizione dipendenza", true},
    {"Conto corrente postale", "Codice Concessionario", "Descrizione Concessionario", "", "", false},
    {"Distinta presso concessionario", "Codice Concessionario", "Descrizione Concessionario", "", "", false},
};

} // namespace

// Widgets come first, handlers next and Init_Controlli last: that call runs
// optTipoVersamento_Click, which writes to the captions and branch fields and would follow unset
// pointers if it ran earlier.
frmDatiVersamento::frmDatiVersamento(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmDatiVersamento"), QStringLiteral("Informazioni relative al versamento"),
                  QStringLiteral("mnuEsci"), parent) {
    txtRigo->hide();
    chiusuraSenzaValidazione = true;
    if (ActiveBarTool* esci = acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuEsci")))
        esci->setCaption(QStringLiteral("&Esci"));
    QWidget* s = superficie();
    dsp::Titolo(QStringLiteral("lblDettagli"), QStringLiteral("DETTAGLI VERSAMENTO"), s, 120, 60, 7560);
    GroupBox* Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 480, 7560, 4020);
    dsp::Etichetta(QStringLiteral("lblTipoVersamento"), QStringLiteral("Versamento eseguito tramite"), Frame1, 240, 240);
    optTipoVersamento = dsp::Lista(QStringLiteral("optTipoVersamento"), Frame1, 2760, 240, 3600);
    // Builds a caption and its text box on one row. The caption's object name is derived from the
    // field's: mid(3) drops "txt", so "txtProvincia" gives "lblProvincia". The caption pointer is
    // stored only when l is given, which is done for the captions that are retitled or hidden
    // later.
    const auto riga = [&](const QString& etichetta, const QString& campo, int top, int width, int lunghezza,
                          QLabel** l) {
        QLabel* e = dsp::Etichetta(QStringLiteral("lbl") + campo.mid(3), etichetta, Frame1, 240, top);
        if (l) *l = e;
        return dsp::Testo(campo, Frame1, 2760, top, width, lunghezza);
    };
    txtCodiceAzienda = riga(QStringLiteral("Codice azienda"), QStringLiteral("txtCodiceAzienda"), 660, 900, 5,
                            &lblCodiceAzienda);
    txtDescrizioneAzienda = riga(QStringLiteral("Descrizione azienda"), QStringLiteral("txtDescrizioneAzienda"), 1020,
                                 4560, 30, &lblDescrizioneAzienda);
    txtCodiceDipendenza = riga(QStringLiteral("Codice dipendenza"), QStringLiteral("txtCodiceDipendenza"), 1380, 900, 5,
                               &lblCodiceDipendenza);
    txtDescrizioneDipendenza = riga(QStringLiteral("Descrizione dipendenza"), QStringLiteral("txtDescrizioneDipendenza"),
                                    1740, 4560, 30, &lblDescrizioneDipendenza);
    txtLocalità = riga(QStringLiteral("Località"), QStringLiteral("txtLocalità"), 2100, 4560, 30, nullptr);
    txtProvincia = riga(QStringLiteral("Provincia"), QStringLiteral("txtProvincia"), 2460, 600, 2, nullptr);
    txtPercMaggiorazione = riga(QStringLiteral("% di maggior. per versam. trim."), QStringLiteral("txtPercMaggiorazione"),
                                2820, 900, 4, &lblPercMaggiorazione);
    txtPercMaggiorazione->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dsp::Etichetta(QStringLiteral("lblDataVersamento"), QStringLiteral("Data di versamento"), Frame1, 240, 3180);
    txtDataVersamento = new TextBoxDate(Frame1);
    txtDataVersamento->setObjectName(QStringLiteral("txtDataVersamento"));
    dsp::Posiziona(txtDataVersamento, 2760, 3180, 1500, 315);
    chkStampaDatiVersamento = dsp::Casella(QStringLiteral("chkStampaDatiVersamento"),
                                           QStringLiteral("Stampa informazioni del versamento"), Frame1, 240, 3540, 4200);
    // Ticked from the start, so an Ok that leaves the box alone yields StampaDatiVersamento true,
    // although the member itself starts false.
    chkStampaDatiVersamento->setChecked(true);
    DimensioneSuperficie(7800, 4620);

    Campo(optTipoVersamento, QStringLiteral("Indicare il tipo di versamento"));
    Campo(txtCodiceAzienda, QStringLiteral("Codice azienda utilizzata per il versamento"));
    Campo(txtDescrizioneAzienda, QStringLiteral("Descrizione azienda utilizzata per il versamento"));
    Campo(txtCodiceDipendenza, QStringLiteral("Codice dipendenza utilizzata per il versamento"));
    Campo(txtDescrizioneDipendenza, QStringLiteral("Descrizione dipendenza utilizzata per il versamento"));
    Campo(txtLocalità, QStringLiteral("Località azienda utilizzata per il versamento"));
    Campo(txtProvincia, QStringLiteral("Provincia azienda utilizzata per il versamento"));
    Campo(txtDataVersamento, QStringLiteral(" Indicare la data di esecuzione del versamento."));
    Campo(chkStampaDatiVersamento, QStringLiteral(" Selezionare per stampare in liquidazione i dati relativi al versamento."));
    // The surcharge is wired by hand instead of through Campo, because it also needs the decimal
    // key handlers and the percentage handling when the focus leaves.
    eventi()->onGotFocus(txtPercMaggiorazione, [this] {
        mfc::EvidenziaCampo(txtPercMaggiorazione);
        MsgBar(QStringLiteral(" Indicare la percentuale di maggiorazione per la liquidazione IVA trimestrale"));
    });
    eventi()->onKeyDown(txtPercMaggiorazione, [this](int& k, int) { mfc::KeyDownDecimale(txtPercMaggiorazione, k); });
    eventi()->onKeyPress(txtPercMaggiorazione, [this](int& k) { mfc::KeyPressDecimale(txtPercMaggiorazione, k); });
    eventi()->onLostFocus(txtPercMaggiorazione, [this] { mfc::LostFocusPercentuale(txtPercMaggiorazione); });
    // This acts on the field's own validation; Verifica_campi_obbligatori tests the date again,
    // which also covers a field the user never entered.
    eventi()->onValidate(txtDataVersamento, [this](bool& Cancel) { mfc::ValidateData(txtDataVersamento, Cancel); });
    // The activated signal follows a choice by the user, even of the entry already selected, and
    // not a setCurrentIndex. Code that moves the selection must call optTipoVersamento_Click
    // itself, as Init_Controlli does.
    connect(optTipoVersamento, &QComboBox::activated, this, [this] { optTipoVersamento_Click(); });
    Inizializza();
    Init_Controlli();
}

frmDatiVersamento::~frmDatiVersamento() = default;

// Clearing first lets a repeated call rebuild the list instead of appending to it. Afterwards
// position 0 is selected and the branch fields are enabled and empty.
void frmDatiVersamento::Init_Controlli() {
    optTipoVersamento->clear();
    for (const Tipo& t : kTipi) optTipoVersamento->addItem(QString::fromUtf8(t.voce));
    optTipoVersamento->setCurrentIndex(0);
    optTipoVersamento_Click();
}

void frmDatiVersamento::optTipoVersamento_Click() {
    const int i = optTipoVersamento->currentIndex();
    // The index is -1 when nothing is selected. The upper bound is the last position of kTipi and
    // has to move with the table.
    if (i < 0 || i > 3) return;
    const Tipo& t = kTipi[i];
    lblCodiceAzienda->setText(QString::fromUtf8(t.codiceAzienda));
    lblDescrizioneAzienda->setText(QString::fromUtf8(t.descrizioneAzienda));
    lblCodiceDipendenza->setText(QString::fromUtf8(t.codiceDipendenza));
    lblDescrizioneDipendenza->setText(QString::fromUtf8(t.descrizioneDipendenza));
    for (QLineEdit* e : {txtCodiceDipendenza, txtDescrizioneDipendenza}) {
        // Emptied for each type, even where a branch is allowed: going from position 0 to 1 drops
        // a typed "Codice dipendenza", because the same box now holds a "Codice CAB". The company
        // fields, town and province keep their text.
        e->clear();
        if (t.dipendenza) mfc::AbilitaControllo(e);
        else mfc::DisabilitaControllo(e, true);
    }
}

// Only the exact text "M" hides the surcharge; a null or any other value shows it. Hiding does not
// empty the field, so SalvaDati still reads the preset percentage back.
void frmDatiVersamento::RegimeIva(const Variant& avar_RegimeIva) {
    const bool mensile = !avar_RegimeIva.isNull() && vb::AsText(avar_RegimeIva) == QLatin1String("M");
    txtPercMaggiorazione->setVisible(!mensile);
    lblPercMaggiorazione->setVisible(!mensile);
}

bool frmDatiVersamento::Verifica_campi_obbligatori() {
    const QString testo = txtDataVersamento->Text();
    // The whole text must match day, month and four-digit year and be a real day: "31/12/2024"
    // passes, while "31/02/2024" and the empty mask fail and send the focus back to the field.
    if (QDate::fromString(testo, QStringLiteral("dd/MM/yyyy")).isValid()) return true;
    Beep();
    MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, windowTitle());
    mfc::ImpostaFocus(txtDataVersamento);
    return false;
}

// Copies the widgets into plain members, so the caller reads the result without touching the
// controls. SelectedOk becomes true nowhere else in this class.
void frmDatiVersamento::SalvaDati() {
    SelectedOk = true;
    DataVersamento = txtDataVersamento->Text();
    // The position in kTipi, 0 to 3, is the value itself; reordering the entries would change the
    // meaning of positions already stored.
    TipoVersamento = optTipoVersamento->currentIndex();
    CodiceAzienda = txtCodiceAzienda->text();
    DescrizioneAzienda = txtDescrizioneAzienda->text();
    CodiceDipendenzaVersam = txtCodiceDipendenza->text();
    DescrizioneDipendenza = txtDescrizioneDipendenza->text();
    Località = txtLocalità->text();
    Provincia = txtProvincia->text();
    PercMaggiorazioneTrim = mcr::ConvertiInDouble(Variant(txtPercMaggiorazione->text()));
    StampaDatiVersamento = chkStampaDatiVersamento->isChecked();
}

void clsDatiVersamento::SetDatiVersamento(QWidget* parent) {
    // The unique_ptr destroys the dialog when this method ends, and a Qt child leaves its parent's
    // list when destroyed, so passing a parent causes no second deletion. Every result must be
    // copied before the end.
    auto f = std::make_unique<frmDatiVersamento>(parent);
    f->txtPercMaggiorazione->setText(mcr::FormattaNumero(Variant(PercMaggiorazione), Variant(2)));
    f->RegimeIva(RegimeIva);
    // No date to propose (an advance whose month was emptied): the empty mask, typed by the user.
    if (QDate::fromString(DataVersamentoTesto, QStringLiteral("dd/MM/yyyy")).isValid())
        f->txtDataVersamento->SetText(DataVersamentoTesto);
    // The presets above must come before this call and the copies below after it, since the user's
    // input takes place inside it.
    mrc::MostraModale(f.get());
    // The copies below run after a cancel too. The date is then empty, the type 0 and the
    // surcharge 0, so SelectedOk has to be tested before the other values are used.
    SelectedOk = f->SelectedOk;
    DataVersamentoTesto = f->DataVersamento;
    TipoVersamentoTesto = QString::number(f->TipoVersamento);
    CodiceAziendaTesto = f->CodiceAzienda;
    DescrizioneAziendaTesto = f->DescrizioneAzienda;
    CodiceDipendenzaVersamTesto = f->CodiceDipendenzaVersam;
    DescrizioneDipendenzaTesto = f->DescrizioneDipendenza;
    LocalitàTesto = f->Località;
    ProvinciaTesto = f->Provincia;
    // Kept as an amount: four decimals.
    PercMaggiorazione = Currency::fromDouble(f->PercMaggiorazioneTrim).toDouble();
    Stampa = f->StampaDatiVersamento;
}

} // namespace ravo::client
