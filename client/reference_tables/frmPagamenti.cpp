/*
 * Edits one payment type at a time: instalments, start of the due dates, collection costs and
 * commission rules. Each set of radio buttons is a Gruppo with a hidden text field that holds the
 * selected code, and this field is what gets loaded and saved. A click writes the code through
 * ClickOpzione, and a code written by the loading selects its button through CodiceCambiato. The
 * start-date group also opens or closes the fixed-day fields, and the instalment count opens or
 * closes the first-instalment group. clsPagamenti does the database work.
 */
#include "frmPagamenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "registry/Anagrafica.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Must equal the code of the fourth start-date option. Clicks, validation and loading all compare
// with it to decide whether the fixed-day fields apply.
const QString kGiornoFisso = QStringLiteral("GF");

// Positions come in twips and are converted to pixels one by one. The parent widget owns the frame
// and deletes it.
GroupBox* Riquadro(const QString& nome, const QString& caption, QWidget* parent, int left, int top, int width,
                   int height) {
    auto* g = new GroupBox(parent);
    g->setObjectName(nome);
    g->SetCaption(caption);
    g->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    g->resize(mrc::TwipInPixel(width), mrc::TwipInPixel(height));
    return g;
}

Variant Numero(const QLineEdit* e) { return Variant(mcr::ConvertiInCurrency(Variant(e->text()))); }
Variant Testo(const QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); }
// A tick is passed on as the number 1 or 0, not as a Boolean.
Variant Spunta(const QCheckBox* c) { return Variant(Currency(c->isChecked() ? 1 : 0)); }

} // namespace

// All groups and the fixed-day fields have to exist before Init_Controlli selects the defaults,
// and that call has to come before Inizializza.
frmPagamenti::frmPagamenti(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmPagamenti"), QStringLiteral("Pagamenti"), parent),
      m_pagamenti(std::make_unique<clsPagamenti>()) {
    m_pagamenti->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    sfondoInoltraFocus = false;
    f4ConModificatori = false;
    domandaChiusura = QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi salvare?");
    titoloChiusuraSemplice = true;
    QWidget* s = superficie();

    fraChiave = Riquadro(QStringLiteral("fraChiave"), QString(), s, 120, 60, 8820, 795);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Cod. Pagamento"), fraChiave);
    Posiziona(lblCod, 120, 300);
    txtCodicePagamento = CampoTesto(QStringLiteral("txtCodicePagamento"), fraChiave, 3);
    Posiziona(txtCodicePagamento, 1680, 240, 555, 315);
    txtDescrizionePagamento = CampoTesto(QStringLiteral("txtDescrizionePagamento"), fraChiave, 40);
    Posiziona(txtDescrizionePagamento, 2280, 240, 6375, 315);

    FrameBox1 = Riquadro(QStringLiteral("FrameBox1"), QStringLiteral("Tipo di pagamento"), s, 120, 960, 8820, 1800);
    // The captions are the payment types' own.
    std::vector<OpzioneDef> tipi;
    // Matched by position with TipiPagamento, which supplies codes and captions. A new payment
    // type needs its button name at the same place in this list.
    static const char* const nomiTipo[] = {"optRimessaDiretta", "optContanti",        "optRicevutaBancaria",
                                           "optTratta",         "optAvvisoBancario",  "optCessioni",
                                           "optBonifico",       "optAssegnoCircolare", "optContrassegno",
                                           "optRID",            "optAssegnoBancario", "optCartaPagamento",
                                           "optGiroconto",      "optTrattenuta",      "optPagoPA"};
    // Stops the build when the two lists differ in length. It cannot see a different order, which
    // would give a button the wrong name.
    static_assert(std::size(nomiTipo) == std::tuple_size_v<decltype(TipiPagamento)>);
    for (std::size_t i = 0; i < TipiPagamento.size(); ++i)
        tipi.push_back({nomiTipo[i], TipiPagamento[i].codice, TipiPagamento[i].didascalia});
    // Fifteen types in three columns make five rows; the last one ends at 270 + 4 * 285 + 270 =
    // 1680, inside the frame's 1800.
    CreaGruppo(FrameBox1, txtFlagPagamento, QStringLiteral("txtFlagPagamento"), tipi, 3);

    Frame3 = Riquadro(QStringLiteral("Frame3"), QStringLiteral("Rate"), s, 120, 2865, 8820, 1215);
    Posiziona(Etichetta(QStringLiteral("lblNumeroRate"), QStringLiteral("Numero Rate"), Frame3), 120, 660);
    txtNumeroRate = CampoTesto(QStringLiteral("txtNumeroRate"), Frame3, 4);
    Posiziona(txtNumeroRate, 1320, 600, 615, 315);
    Posiziona(Etichetta(QStringLiteral("lblGiorniRata"), QStringLiteral("Numero giorni rata"), Frame3), 2160, 660);
    // Six columns 540 apart with fields 495 wide. The last starts at 6420 and ends at 6915, just
    // before the caption at 7020.
    for (int i = 0; i < 6; ++i) {
        auto* numero = Etichetta(QStringLiteral("lblRata(%1)").arg(i), QString::number(i + 1), Frame3);
        Posiziona(numero, 3720 + i * 540 + 180, 300);
        txtNumeroGgInizioScadenza[i] = CampoTesto(QStringLiteral("txtNumeroGgInizioScadenza(%1)").arg(i), Frame3, 3);
        Posiziona(txtNumeroGgInizioScadenza[i], 3720 + i * 540, 600, 495, 315);
    }
    Posiziona(Etichetta(QStringLiteral("lblPeriodicita"), QStringLiteral("Periodicità rate succ."), Frame3), 7020, 300);
    txtPeriodicità = CampoTesto(QStringLiteral("txtPeriodicità"), Frame3, 3);
    Posiziona(txtPeriodicità, 7440, 600, 495, 315);

    FrameBox2 = Riquadro(QStringLiteral("FrameBox2"), QStringLiteral("Data inizio scadenza"), s, 120, 4185, 4320, 1575);
    // The group is kept by pointer because ClickOpzione recognises it by address. Code elsewhere
    // takes option 3 to be the fixed day, so the order of this list matters.
    m_inizio = &CreaGruppo(FrameBox2, txtFlagInizioScadenza, QStringLiteral("txtFlagInizioScadenza"),
                           {{"optDataFattura", "DF", "Data fattura"},
                            {"optFineMese", "FM", "Fine mese"},
                            {"optDataDiversa", "DD", "Data diversa"},
                            {"optGiornoFisso", "GF", "Giorno fisso"}},
                           1);
    optGiornoFisso = m_inizio->opzioni[3].bottone;
    txtGiornoFisso = CampoTesto(QStringLiteral("txtGiornoFisso"), FrameBox2, 2);
    Posiziona(txtGiornoFisso, 1600, 1140, 375, 315);
    chkDaFineMese = new QCheckBox(QStringLiteral("Giorno fisso da fine mese"), FrameBox2);
    chkDaFineMese->setObjectName(QStringLiteral("chkDaFineMese"));
    Posiziona(chkDaFineMese, 2000, 1140, 2280, 315);
    // The fixed-day option ends where its day field begins.
    optGiornoFisso->resize(mrc::TwipInPixel(1600 - 120 - 60), optGiornoFisso->height());

    fraPrimaRata = Riquadro(QStringLiteral("fraPrimaRata"), QStringLiteral("Tipo di prima rata"), s, 4560, 4185, 4380, 1575);
    // Option 0 has to stay "Normale": RegolaRate falls back to it when there is no second
    // instalment.
    m_primaRata = &CreaGruppo(fraPrimaRata, txtPrimaRata, QStringLiteral("txtPrimaRata"),
                              {{"optPRNormale", "NO", "Normale"},
                               {"optPRConIva", "CI", "Con IVA"},
                               {"optPRSoloIva", "IV", "Solo IVA"},
                               {"optPRConSpese", "SP", "Con Spese"},
                               {"optPRSpeseIva", "SI", "Con Spese + IVA"},
                               {"optPRSoloIvaSpese", "SS", "Solo IVA + Spese"}},
                              2);
    optPRNormale = m_primaRata->opzioni[0].bottone;

    Frame5 = Riquadro(QStringLiteral("Frame5"), QStringLiteral("Fatture"), s, 120, 5865, 8820, 795);
    Posiziona(Etichetta(QStringLiteral("lblSpese"), QStringLiteral("Spese di incasso"), Frame5), 120, 360);
    txtSpeseDiIncasso = new ValutaBox(Frame5);
    txtSpeseDiIncasso->setObjectName(QStringLiteral("txtSpeseDiIncasso"));
    Posiziona(txtSpeseDiIncasso, 1440, 300, 1575, 315);
    Posiziona(Etichetta(QStringLiteral("lblSconto"), QStringLiteral("Sconto pagam."), Frame5), 3240, 360);
    txtScontoPagamento = CampoTesto(QStringLiteral("txtScontoPagamento"), Frame5, 0);
    Posiziona(txtScontoPagamento, 4440, 300, 855, 315);
    chkDisattivaStampa = new QCheckBox(QStringLiteral("Disattiva stampa scadenze"), Frame5);
    chkDisattivaStampa->setObjectName(QStringLiteral("chkDisattivaStampa"));
    Posiziona(chkDisattivaStampa, 5520, 300, 3135, 315);

    FrameBox4 = Riquadro(QStringLiteral("FrameBox4"), QStringLiteral("Provvigioni calcolate"), s, 120, 6765, 4320, 675);
    // The first entry is also the default that Init_Controlli selects, here the invoice date.
    CreaGruppo(FrameBox4, txtFlagCalcoloProvv, QStringLiteral("txtFlagCalcoloProvv"),
               {{"optAllaDataFattura", "DF", "Alla data fattura"}, {"optAllaScadenza", "DS", "Alla scadenza"}}, 2);
    FrameBox5 = Riquadro(QStringLiteral("FrameBox5"), QStringLiteral("Maturazione provvigioni"), s, 4560, 6765, 4380, 675);
    CreaGruppo(FrameBox5, txtFlagMaturazioneProvv, QStringLiteral("txtFlagMaturazioneProvv"),
               {{"optAutomatica", "AU", "Automatica"}, {"optManuale", "MA", "Manuale"}}, 2);
    DimensioneSuperficie(9060, 7560);

    for (QLineEdit* e : {txtNumeroRate, txtPeriodicità, txtGiornoFisso, txtScontoPagamento})
        e->setAlignment(Qt::AlignRight);
    for (QLineEdit* e : txtNumeroGgInizioScadenza) e->setAlignment(Qt::AlignRight);

    // The defaults before the designed states are recorded: the fixed-day
    // fields are designed disabled, and data entry leaves them so until "GF".
    Init_Controlli();
    MsgBar(QString());
    Inizializza(txtCodicePagamento, txtDescrizionePagamento, lblCod,
                QStringLiteral(" Digitare il Codice di Pagamento da inserire o da visualizzare.   (Premere F4 per la "
                               "lista dei codici) (Premere F3 per inserire un nuovo tipo di pagamento)"),
                QStringLiteral(" Digitare la Descrizione del Pagamento"));

    CampoDati(txtNumeroRate, QStringLiteral("Indicare il Numero di Rate del pagamento"));
    for (int i = 0; i < 6; ++i)
        CampoDati(txtNumeroGgInizioScadenza[i], QStringLiteral("Indicare i Giorni Valuta per la rata ") + QString::number(i + 1));
    CampoDati(txtPeriodicità, QStringLiteral("Indicare i giorni che intercorrono tra una rata e l'altra"));
    CampoDati(txtGiornoFisso, QStringLiteral("Indicare il giorno del mese in cui l'effetto scadrà"));
    CampoDati(chkDaFineMese,
              QStringLiteral(" Selezionare per indicare che il giorno fisso deve essere calcolato da fine mese."), false);
    CampoDati(txtSpeseDiIncasso,
              QStringLiteral(" Digitare le spese d'incasso sostenute (somma delle spese di tutte le rate)"), false);
    CampoDati(txtScontoPagamento, QStringLiteral("Digitare lo sconto pagamento"), false);
    // Unlike the original, the print flag counts as a change like every other field.
    CampoDati(chkDisattivaStampa, QStringLiteral("Disattiva la stampa delle scadenze nei documenti di vendita"), false);
    connect(txtSpeseDiIncasso, &CampoComposto::Change, this, [this] { DatiModificati = true; });
    // Qt raises textChanged for text set by the program as well, so loading a discount sets the
    // flag too.
    connect(txtScontoPagamento, &QLineEdit::textChanged, this, [this] { DatiModificati = true; });
    // A new key is key entry again.
    connect(txtCodicePagamento, &QLineEdit::textChanged, this, [this] { setProperty("Tag", QString()); });

    FormEvents* ev = eventi();
    for (QLineEdit* e : {txtCodicePagamento, txtNumeroRate, txtPeriodicità, txtGiornoFisso})
        ev->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    for (QLineEdit* e : txtNumeroGgInizioScadenza) ev->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    // Restores the field's look and blanks the status bar, so that the hint does not outlast the
    // focus.
    ev->onLostFocus(txtPeriodicità, [this] {
        mrc::RipristinaCampo(txtPeriodicità);
        MsgBar(QStringLiteral(" "));
    });
    // Any count is let through here; leaving the field just adapts the first-instalment group.
    // Verifica_campi_obbligatori refuses a count of 0 at saving.
    ev->onValidate(txtNumeroRate, [this](bool& Cancel) {
        Cancel = false;
        RegolaRate();
    });
    // The day matters only while the start code is "GF"; with another code the field may hold
    // anything.
    ev->onValidate(txtGiornoFisso, [this](bool& Cancel) {
        Cancel = false;
        if (txtFlagInizioScadenza->text() != kGiornoFisso) return;
        const Currency giorno = mcr::ConvertiInCurrency(Variant(txtGiornoFisso->text()));
        // Days 1 to 31 pass; 0 and 32 are refused and the focus stays.
        if (giorno > Currency(0) && giorno <= Currency(31)) return;
        Beep();
        MsgBox(QStringLiteral("Campo errato!"), vbOKOnly, QString());
        mrc::EvidenziaCampo(txtGiornoFisso);
        Cancel = true;
    });
    ev->onKeyDown(txtScontoPagamento, [this](int& k, int) { mfc::KeyDownDecimale(txtScontoPagamento, k); });
    ev->onKeyPress(txtScontoPagamento, [this](int& k) { mfc::KeyPressDecimale(txtScontoPagamento, k); });
    ev->onLostFocus(txtScontoPagamento, [this] { mfc::LostFocusPercentuale(txtScontoPagamento); });
    ev->onValidate(txtScontoPagamento, [this](bool& Cancel) { mfc::ValidatePercentuale(txtScontoPagamento, Cancel); });
    // Every key keeps the focused field in sight.
    ev->onFormKeyDown([this](int&, int) { mfc::ScorriAControlloForm(this); });
}

frmPagamenti::~frmPagamenti() = default;

// Lets the fixed groups be written as braced lists. The explicit vector is what selects the other
// overload; passing the list on as it is would call this one again without end.
frmPagamenti::Gruppo& frmPagamenti::CreaGruppo(GroupBox* box, QLineEdit*& nascosto, const QString& nomeNascosto,
                                             std::initializer_list<OpzioneDef> opzioni, int colonne) {
    return CreaGruppo(box, nascosto, nomeNascosto, std::vector<OpzioneDef>(opzioni), colonne);
}

// Creates the buttons and the hidden code field of one group and connects the two in both
// directions. The field is returned through nascosto, and the group stays owned by m_gruppi for
// the life of the window.
frmPagamenti::Gruppo& frmPagamenti::CreaGruppo(GroupBox* box, QLineEdit*& nascosto, const QString& nomeNascosto,
                                             const std::vector<OpzioneDef>& opzioni, int colonne) {
    auto g = std::make_unique<Gruppo>();
    // Division rounded up, so that a partly filled column still gets its rows: 15 options in 3
    // columns give 17 / 3 = 5, and 6 in 2 give 7 / 2 = 3.
    const int righe = int((opzioni.size() + colonne - 1) / colonne);
    // Leaves 120 at either side. For the payment types this is (8820 - 240) / 3 = 2860 per column.
    const int larghezza = (mrc::PixelInTwip(box->width()) - 240) / colonne;
    int i = 0;
    for (const OpzioneDef& o : opzioni) {
        auto* b = new QRadioButton(QString::fromUtf8(o.didascalia), box);
        b->setObjectName(QString::fromUtf8(o.nome));
        // Fills column by column. With 5 rows, option 7 lands in column 7 / 5 = 1 and row 7 % 5 =
        // 2, that is at left 2980 and top 840.
        Posiziona(b, 120 + (i / righe) * larghezza, 270 + (i % righe) * 285, larghezza - 60, 270);
        g->opzioni.push_back({b, QString::fromUtf8(o.codice)});
        ++i;
    }
    // A text field serves as store because its textChanged signal lets plain setText calls select
    // the matching button.
    nascosto = new QLineEdit(superficie());
    nascosto->setObjectName(nomeNascosto);
    nascosto->setVisible(false);
    nascosto->setEnabled(false);
    g->codice = nascosto;
    // The handlers need a pointer that outlives this function, and g is emptied by the move below.
    // The Gruppo itself stays at the same address when m_gruppi grows.
    Gruppo* p = g.get();
    // Qt raises clicked for the user's click and not for setChecked, so code that selects a button
    // has to call ClickOpzione itself.
    for (const Opzione& o : p->opzioni)
        connect(o.bottone, &QRadioButton::clicked, this, [this, p, o] { ClickOpzione(*p, o); });
    // Connected after the field is created empty, so building a group does not yet select
    // anything.
    connect(nascosto, &QLineEdit::textChanged, this, [this, p] { CodiceCambiato(*p); });
    m_gruppi.push_back(std::move(g));
    return *p;
}

// Writing the code triggers CodiceCambiato, which finds the button already checked and returns, so
// the two methods do not call each other forever. A click on "Giorno fisso" thus stores "GF" once
// and then opens the day fields.
void frmPagamenti::ClickOpzione(Gruppo& g, const Opzione& o) {
    DatiModificati = true;
    g.codice->setText(o.codice);
    // Compared by address, because "DF" exists in more than one group and the code alone would not
    // tell which was clicked.
    if (&g == m_inizio) GiornoFissoAttivo(o.codice == kGiornoFisso);
}

// The way from a code to its button, used mainly by the loading. Writing "FM" checks "Fine mese"
// and calls ClickOpzione, whose setText with the same text raises no further signal.
void frmPagamenti::CodiceCambiato(Gruppo& g) {
    DatiModificati = true;
    // Only a code of the group selects; any other text stays as it is and is saved back.
    for (const Opzione& o : g.opzioni) {
        if (g.codice->text() != o.codice) continue;
        // A button that is already checked is skipped, which ends the exchange with ClickOpzione.
        // The side effects of a click are then skipped too.
        if (!o.bottone->isChecked()) {
            o.bottone->setChecked(true);
            ClickOpzione(g, o);
        }
        return;
    }
}

void frmPagamenti::GiornoFissoAttivo(bool attivo) {
    // The casts give both controls the common pointer type that the braced list needs.
    for (QWidget* c : {static_cast<QWidget*>(txtGiornoFisso), static_cast<QWidget*>(chkDaFineMese)}) {
        if (attivo) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c, false);
    }
}

// A special first instalment makes sense only when others follow. With a count of 3 the group
// opens and keeps its choice; with 1 or 0 it closes and goes back to "Normale".
void frmPagamenti::RegolaRate() {
    const bool piuRate = mcr::ConvertiInCurrency(Variant(txtNumeroRate->text())) > Currency(1);
    fraPrimaRata->SetEnabled(piuRate);
    for (const Opzione& o : m_primaRata->opzioni) o.bottone->setEnabled(piuRate);
    // Returning when "Normale" is already selected avoids marking the record as changed for
    // nothing.
    if (piuRate || optPRNormale->isChecked()) return;
    optPRNormale->setChecked(true);
    // setChecked raises no click, so the code "NO" is written by this call.
    ClickOpzione(*m_primaRata, m_primaRata->opzioni[0]);
}

// Selects the first option of each group, so the order of the lists decides the defaults: "DF" for
// the start date, "NO" for the first instalment, "DF" and "AU" for the commissions. Through
// ClickOpzione it also closes the fixed-day fields and sets the changed flag.
void frmPagamenti::Init_Controlli() {
    for (const auto& g : m_gruppi) {
        const Opzione& predefinita = g->opzioni.front();
        predefinita.bottone->setChecked(true);
        ClickOpzione(*g, predefinita);
    }
}

// Brings numeric codes to three digits so that one payment has one spelling: "7" becomes "007" and
// "0012" becomes "012". A code with other characters, such as "A1", is only trimmed.
void frmPagamenti::PreparaChiave() {
    QString t = txtCodicePagamento->text().trimmed();
    // Starts as false for an empty text, which would otherwise be padded to "000".
    bool cifre = !t.isEmpty();
    for (QChar c : t) cifre = cifre && c.isDigit();
    if (cifre) {
        while (t.size() > 1 && t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
        t = t.rightJustified(3, QLatin1Char('0'));
    }
    // Written only when different, because a change of this text empties the form's "Tag"
    // property.
    if (t != txtCodicePagamento->text()) txtCodicePagamento->setText(t);
}

// Applies the rule for the instalment count without waiting for the user to leave the count field.
void frmPagamenti::DescrizioneAttivata() { RegolaRate(); }

// Refuses a code worth 0, such as "000", but only while the form's tag is set. As a new key text
// empties the "Tag" property, a zero code is let through during key entry.
void frmPagamenti::ValidaChiave(bool& Cancel) {
    Cancel = mcr::ConvertiInCurrency(Variant(txtCodicePagamento->text())) == Currency(0) &&
             !mfc::TagForm(this).isEmpty();
}

// The lookup runs only for a code that is not empty, thanks to the order of the two tests.
bool frmPagamenti::RipristinaRicarica() {
    return !txtCodicePagamento->text().isEmpty() &&
           m_pagamenti->ExistCodicePagamento(Variant(txtCodicePagamento->text()));
}

bool frmPagamenti::CaricaRecord(const QString& codice) {
    db::Recordset T;
    if (!m_pagamenti->LocalizzaRecord(T, Variant(codice), clientID(), hWnd())) {
        // Forgets the two values kept from the record before, so that a new payment is not saved
        // with another one's data.
        m_dataDiversaInizio = Variant();
        m_flagInizioScadenzaPrimaRata = Variant();
        return false;
    }
    // Returns the formatted text of a column, with a default that most calls leave empty and the
    // day counts set to "0".
    auto testo = [&T](const char* colonna, const QString& predefinito = QString()) {
        return vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QString::fromUtf8(colonna)), predefinito));
    };
    auto spunta = [&T](const char* colonna) {
        return vb::CBool(mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), Variant(0)));
    };
    txtDescrizionePagamento->setText(testo("Descrizione Pagamento"));
    txtNumeroRate->setText(testo("Numero Rate"));
    txtNumeroGgInizioScadenza[0]->setText(testo("Numero Giorni Inizio Scadenza", QStringLiteral("0")));
    // The first column has no number and the others run from 2 to 6, so i = 1 reads "Numero Giorni
    // Inizio Scadenza 2".
    for (int i = 1; i < 6; ++i)
        txtNumeroGgInizioScadenza[i]->setText(
            testo(QStringLiteral("Numero Giorni Inizio Scadenza %1").arg(i + 1).toUtf8().constData(), QStringLiteral("0")));
    // Setting a group's code is enough to select its button, because CodiceCambiato runs within
    // setText.
    txtFlagInizioScadenza->setText(testo("Flag Inizio Scadenza"));
    txtPrimaRata->setText(testo("Flag prima rata"));
    txtFlagPagamento->setText(testo("Tipo Pagamento"));
    txtGiornoFisso->setText(testo("Giorno Fisso"));
    chkDaFineMese->setChecked(spunta("GF Da Fine Mese"));
    txtPeriodicità->setText(testo("Periodicità"));
    const QString spese = testo("Spese incasso");
    // An empty cost stays empty instead of being formatted as an amount; the discount below is
    // treated the same way, with two decimals.
    txtSpeseDiIncasso->SetText(spese.isEmpty() ? spese : mcr::FormattaImporto(Variant(spese)));
    const QString sconto = testo("Sconto pagamento");
    txtScontoPagamento->setText(sconto.isEmpty() ? sconto : mcr::FormattaNumero(Variant(sconto), Variant(qint16(2))));
    chkDisattivaStampa->setChecked(spunta("Disattiva stampa scadenze"));
    txtFlagCalcoloProvv->setText(testo("Flag calcolo provvigioni"));
    txtFlagMaturazioneProvv->setText(testo("Flag maturazione provvigioni"));
    // Kept exactly as read, without conversion, because no control shows them and Salva_Record
    // writes them back.
    m_dataDiversaInizio = T.Fields(QStringLiteral("Data Diversa Inizio")).Value();
    m_flagInizioScadenzaPrimaRata = T.Fields(QStringLiteral("Flag inizio scadenza prima rata")).Value();
    // Already selected "GF" raises no click: the fixed-day fields are opened here.
    if (txtFlagInizioScadenza->text() == kGiornoFisso) ClickOpzione(*m_inizio, m_inizio->opzioni[3]);
    return true;
}

// Stops at the first failing check, so the user gets one message at a time.
bool frmPagamenti::Verifica_campi_obbligatori() {
    auto avviso = [this](const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbExclamation, windowTitle());
    };
    if (txtDescrizionePagamento->text().isEmpty()) {
        avviso(QStringLiteral("La descrizione e' un campo obbligatorio."));
        mfc::ImpostaFocus(txtDescrizionePagamento);
        return false;
    }
    // No focus is set here: the code field is hidden and disabled and could not take it.
    if (txtFlagPagamento->text().isEmpty()) {
        avviso(QStringLiteral("Il tipo di pagamento e' un campo obbligatorio."));
        return false;
    }
    // Tests only for a missing day; the range 1 to 31 is checked when the field is left.
    if (optGiornoFisso->isChecked() && txtGiornoFisso->text().isEmpty()) {
        avviso(QStringLiteral("Devi specificare il giorno fisso."));
        // Enabled first, since Qt does not give the focus to a disabled widget.
        mfc::AbilitaControllo(txtGiornoFisso);
        mfc::ImpostaFocus(txtGiornoFisso);
        return false;
    }
    // At least one instalment is needed: 0 is refused, 1 passes.
    if (mcr::ConvertiInCurrency(Variant(txtNumeroRate->text())) <= Currency(0)) {
        avviso(QStringLiteral("Il numero rate e' un campo obbligatorio."));
        mfc::ImpostaFocus(txtNumeroRate);
        return false;
    }
    return true;
}

// Reads the group choices from the hidden code fields, not from the buttons, so a code that
// matches no button survives loading and saving. The result and Cancel come from clsPagamenti.
bool frmPagamenti::Salva_Record(bool& Cancel) {
    DatiPagamento d;
    d.Codice_Pagamento = Testo(txtCodicePagamento);
    d.Descrizione_Pagamento = Testo(txtDescrizionePagamento);
    d.Tipo_Pagamento = Testo(txtFlagPagamento);
    d.Numero_Rate = Numero(txtNumeroRate);
    d.Numero_Giorni_Inizio_Scadenza = Numero(txtNumeroGgInizioScadenza[0]);
    d.Numero_Giorni_Inizio_Scadenza_2 = Numero(txtNumeroGgInizioScadenza[1]);
    d.Numero_Giorni_Inizio_Scadenza_3 = Numero(txtNumeroGgInizioScadenza[2]);
    d.Numero_Giorni_Inizio_Scadenza_4 = Numero(txtNumeroGgInizioScadenza[3]);
    d.Numero_Giorni_Inizio_Scadenza_5 = Numero(txtNumeroGgInizioScadenza[4]);
    d.Numero_Giorni_Inizio_Scadenza_6 = Numero(txtNumeroGgInizioScadenza[5]);
    d.Flag_Inizio_Scadenza = Testo(txtFlagInizioScadenza);
    // Other programs of the company may set these two: kept as loaded.
    d.Data_Diversa_Inizio = m_dataDiversaInizio;
    // Saved whatever the start code is, as is the tick for counting from the end of the month.
    d.Giorno_Fisso = Numero(txtGiornoFisso);
    d.Periodicità = Numero(txtPeriodicità);
    d.Flag_prima_rata = Testo(txtPrimaRata);
    d.Flag_inizio_scadenza_prima_rata = m_flagInizioScadenzaPrimaRata;
    d.Flag_calcolo_provvigioni = Testo(txtFlagCalcoloProvv);
    d.Flag_maturazione_provvigioni = Testo(txtFlagMaturazioneProvv);
    // ValutaBox offers Text() and is not a QLineEdit, so the conversion is written out instead of
    // using Numero.
    d.Spese_incasso = Variant(mcr::ConvertiInCurrency(Variant(txtSpeseDiIncasso->Text())));
    d.Sconto_pagamento = Numero(txtScontoPagamento);
    d.Disattiva_stampa_scadenze = Spunta(chkDisattivaStampa);
    d.GF_Da_Fine_Mese = Spunta(chkDaFineMese);
    return m_pagamenti->SalvaRecord(d, clientID(), hWnd(), Cancel);
}

std::vector<FormAnagrafica::RigaRegistrata> frmPagamenti::RigheSalvate() {
    // Uses the same Testo conversion as Salva_Record, so the key is the one just written.
    return {RigaDi(QStringLiteral("Pagamenti"),
                   registry::Chiave().Uguale(QStringLiteral("[Pagamenti].[Codice Pagamento]"), Testo(txtCodicePagamento)))};
}

// Clearing the code also empties the form's "Tag" property through the handler set in the
// constructor.
void frmPagamenti::Azzera_Campi() {
    for (QLineEdit* e : {txtCodicePagamento, txtDescrizionePagamento, txtNumeroRate, txtGiornoFisso, txtPeriodicità,
                         txtScontoPagamento})
        e->clear();
    for (QLineEdit* e : txtNumeroGgInizioScadenza) e->clear();
    txtSpeseDiIncasso->SetText(QString());
    chkDisattivaStampa->setChecked(false);
    chkDaFineMese->setChecked(false);
    m_dataDiversaInizio = Variant();
    m_flagInizioScadenzaPrimaRata = Variant();
    // The hidden codes are not cleared above but overwritten here with the defaults, which also
    // shuts the fixed-day fields again.
    Init_Controlli();
}

void frmPagamenti::CancellaRecord(const QString& codice) { m_pagamenti->CancellaRecord(Variant(codice)); }

// The shared template moves through the table by way of m_pagamenti and gives the new code back in
// the same argument.
bool frmPagamenti::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_pagamenti, codice, successivo);
}

// The same lookup that RipristinaRicarica uses, here for a code given by the caller.
bool frmPagamenti::EsisteCodice(const QString& codice) { return m_pagamenti->ExistCodicePagamento(Variant(codice)); }

Variant frmPagamenti::ListaF4(const QString& testo) {
    return ListeF4().F4_Pagamenti(Variant(testo), Variant(qint16(1)));
}

} // namespace ravo::client
