#include "frmManipolazionePrimaNota.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
const QString kDaRegistrazione = QStringLiteral("Da data registraz."), kARegistrazione = QStringLiteral("A data registraz.");
}

frmManipolazionePrimaNota::frmManipolazionePrimaNota(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmManipolazionePrimaNota"), QStringLiteral("Manipolazione prima nota"),
                           Comando::Elabora, parent) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objParametriAzienda = std::make_unique<clsParametriAzienda>();
    objPrimaNota->cn = objCausaliContabili->cn = objParametriAzienda->cn = cn;
    creaControlli();
    collegaCampi();
    Inizializza(chkCancellaPN);
    Carica_Parametri();
    Init_Controlli();
}

frmManipolazionePrimaNota::~frmManipolazionePrimaNota() = default;

void frmManipolazionePrimaNota::creaControlli() {
    QWidget* s = superficie();
    GroupBox* Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QStringLiteral("Tipo di manipolazione"), s, 120, 60, 7300, 1560);
    chkCancellaPN = dsp::Casella(QStringLiteral("chkCancellaPN"), QStringLiteral("Cancellazione prima nota"), Frame1, 240, 300, 4200);
    chkBollatoLG = dsp::Casella(QStringLiteral("chkBollatoLG"), QStringLiteral("Indicatore stampa bollato Libro Giornale"), Frame1,
                                240, 660, 4200);
    chkBollatoRI = dsp::Casella(QStringLiteral("chkBollatoRI"), QStringLiteral("Indicatore stampa bollato Registri IVA"), Frame1,
                                240, 1020, 4200);
    dsp::Etichetta(QStringLiteral("Label3"), QStringLiteral("Operazione"), Frame1, 4600, 300);
    cmbTipoElaborazione = dsp::Lista(QStringLiteral("cmbTipoElaborazione"), Frame1, 4600, 660, 2500);

    GroupBox* Frame4 = dsp::Riquadro(QStringLiteral("Frame4"), QStringLiteral("Selezioni"), s, 120, 1740, 7300, 2280);
    dsp::Etichetta(QStringLiteral("lblDaRegistrazione"), QStringLiteral("Dalla reg."), Frame4, 240, 360);
    txtDaRegistrazione = dsp::Testo(QStringLiteral("txtDaRegistrazione"), Frame4, 1900, 360, 900, 5);
    dsp::Etichetta(QStringLiteral("lblARegistrazione"), QStringLiteral("Alla reg."), Frame4, 3650, 360);
    txtARegistrazione = dsp::Testo(QStringLiteral("txtARegistrazione"), Frame4, 5150, 360, 900, 5);
    lblDaData = dsp::Etichetta(QStringLiteral("lblDaData"), kDaRegistrazione, Frame4, 240, 800);
    txtDaData = new TextBoxDate(Frame4);
    txtDaData->setObjectName(QStringLiteral("txtDaData"));
    dsp::Posiziona(txtDaData, 1900, 800, 1500);
    lblAData = dsp::Etichetta(QStringLiteral("lblAData"), kARegistrazione, Frame4, 3650, 800);
    txtAData = new TextBoxDate(Frame4);
    txtAData->setObjectName(QStringLiteral("txtAData"));
    dsp::Posiziona(txtAData, 5150, 800, 1500);
    lblCodCausale = dsp::Etichetta(QStringLiteral("lblCodCausale"), QStringLiteral("Causale"), Frame4, 240, 1240);
    dsp::Collegamento(lblCodCausale);
    txtCausale = dsp::Testo(QStringLiteral("txtCausale"), Frame4, 1900, 1240, 600, 3);
    txtDesCausale = dsp::Testo(QStringLiteral("txtDesCausale"), Frame4, 2560, 1240, 4500, 0);
    txtDesCausale->setEnabled(false);
    dsp::Etichetta(QStringLiteral("Label2"), QStringLiteral("Numero ultima registrazione prima nota"), Frame4, 240, 1720);
    txtUltimoNumero = dsp::Testo(QStringLiteral("txtUltimoNumero"), Frame4, 5150, 1720, 900, 0);
    txtUltimoNumero->setEnabled(false);
    DimensioneSuperficie(7540, 4140);
}

void frmManipolazionePrimaNota::collegaCampi() {
    FormEvents* ev = eventi();
    Suggerimento(chkCancellaPN, QStringLiteral("Spuntare per cancellare le registrazioni di prima nota selezionate."), false);
    Suggerimento(chkBollatoLG, QStringLiteral("Spuntare per variare gli indicatori stampato su libro giornale in BOLLATO"), false);
    Suggerimento(chkBollatoRI, QStringLiteral("Spuntare per variare gli indicatori stampato su registri IVA in BOLLATO"), false);
    Suggerimento(cmbTipoElaborazione, QStringLiteral("Indicare il tipo di variazione da eseguire sugli indicatori"), false);
    Suggerimento(txtDaRegistrazione, QStringLiteral("Indicare numero registrazione iniziale da manipolare"));
    Suggerimento(txtARegistrazione, QStringLiteral("Indicare numero registrazione finale da manipolare"));
    Suggerimento(txtCausale, QStringLiteral("Indicare la causale di filtraggio delle registrazioni - F4 per lista"));
    for (TextBoxDate* d : {txtDaData, txtAData}) {
        const QString hint = d == txtDaData ? QStringLiteral("Indicare la data di registrazione/competenza iniziale")
                                            : QStringLiteral("Indicare la data di registrazione/competenza finale");
        ev->onGotFocus(d, [this, d, hint] {
            mrc::EvidenziaCampo(d->txtData());
            MsgBar(hint);
        });
        ev->onLostFocus(d, [d] { mrc::RipristinaCampo(d->txtData()); });
        ev->onValidate(d, [d](bool& Cancel) { Cancel = !mrc::NormalizzaData(d->txtData()); });
    }
    for (QCheckBox* c : {chkCancellaPN, chkBollatoLG, chkBollatoRI})
        connect(c, &QCheckBox::toggled, this, [this, c] { spunta(c); });
    for (QLineEdit* n : {txtDaRegistrazione, txtARegistrazione}) {
        ev->onKeyPress(n, [n](int& k) { mfc::KeyPressSoloCifre(n, k); });
        ev->onValidate(n, [n](bool& Cancel) {
            Cancel = false;
            const qint32 v = mcr::ConvertiInLong(Variant(n->text()));
            n->setText(v == 0 ? QString() : QStringLiteral("%1").arg(v, 5, 10, QLatin1Char('0')));
        });
    }
    ev->onValidate(txtCausale, [this](bool& Cancel) {
        Cancel = false;
        txtCausale->setText(txtCausale->text().toUpper());
        ControlloCampo controllo(txtCausale);
        txtDesCausale->setText(vb::AsText(
            objCausaliContabili->GetDescrizioneCausale(Variant(txtCausale->text().trimmed()), &Cancel, &controllo)));
    });
    ev->onKeyDown(txtCausale, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
        KeyCode = 0;
        causaleF4();
    });
    ev->onClick(lblCodCausale, [this] { causaleF4(); });
}

void frmManipolazionePrimaNota::causaleF4() {
    const Variant scelta = FormAnagrafica::ListeF4().F4_CausaliContabili(Variant(txtCausale->text()), Variant(qint32(1)));
    if (!scelta.isNull() && !scelta.isEmpty() && !vb::AsText(scelta).isEmpty()) txtCausale->setText(vb::AsText(scelta));
    eventi()->Validate(txtCausale);
    eventi()->FocusDaCodice(txtCausale);
}

void frmManipolazionePrimaNota::spunta(QCheckBox* casella) {
    QCheckBox* tutte[] = {chkCancellaPN, chkBollatoLG, chkBollatoRI};
    const bool on = casella->isChecked();
    for (QCheckBox* altra : tutte) {
        if (altra == casella) continue;
        if (on) {
            altra->setChecked(false);
            mfc::DisabilitaCampo(altra);
        } else {
            mfc::AbilitaCampo(altra);
        }
    }
    if (casella == chkCancellaPN) {
        if (on) mfc::DisabilitaCampo(cmbTipoElaborazione);
        else mfc::AbilitaCampo(cmbTipoElaborazione);
    }
    const bool iva = casella == chkBollatoRI && on;
    lblDaData->setText(iva ? QStringLiteral("Da data compet. IVA") : kDaRegistrazione);
    lblAData->setText(iva ? QStringLiteral("A data compet. IVA") : kARegistrazione);
}

bool frmManipolazionePrimaNota::Carica_Parametri() {
    ParametriIva p;
    if (!objParametriAzienda->GetParametriIva(p)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Parametri azienda."), vbExclamation, windowTitle());
        return false;
    }
    m_IndIVAAutotrasportatori = vb::Trim(p.IndIVAAutotrasportatori);
    return true;
}

void frmManipolazionePrimaNota::Init_Controlli() {
    cmbTipoElaborazione->clear();
    cmbTipoElaborazione->addItems({QStringLiteral("Rimozione indicatore"), QStringLiteral("Inserimento indicatore")});
    cmbTipoElaborazione->setCurrentIndex(0);
    Imposta_Ultima_Registrazione();
}

void frmManipolazionePrimaNota::Imposta_Ultima_Registrazione() {
    const Variant n = objPrimaNota->GetMaxRegistrazionePrimaNota();
    const qint32 v = mcr::ConvertiInLong(n);
    txtUltimoNumero->setText(QStringLiteral("%1").arg(v, 5, 10, QLatin1Char('0')));
}

void frmManipolazionePrimaNota::Elabora() {
    if (!chkCancellaPN->isChecked() && !chkBollatoLG->isChecked() && !chkBollatoRI->isChecked()) {
        Beep();
        MsgBox(QStringLiteral("Selezionare almeno una elaborazione"), vbExclamation, windowTitle());
        return;
    }
    const Variant da(txtDaRegistrazione->text()), a(txtARegistrazione->text()), daData(txtDaData->Text()),
        aData(txtAData->Text()), causale(txtCausale->text().trimmed());
    auto domanda = [this](const QString& testo) {
        Beep();
        return MsgBox(testo, vbYesNo + vbQuestion, windowTitle()) == vbYes;
    };
    QString esito;
    if (chkCancellaPN->isChecked()) {
        if (!domanda(QStringLiteral("Si procede alla cancellazione della Prima Nota. Desideri continuare?"))) return;
        qint32 righe = 0;
        {
            Clessidra clessidra;
            // The deletion is one transaction of its own; its warnings show after it.
            righe = objPrimaNota->CancellaPrimaNota(da, a, daData, aData, causale);
        }
        esito = QStringLiteral("Record cancellati: ") + QString::number(righe);
    } else {
        const bool giornale = chkBollatoLG->isChecked();
        if (!domanda(giornale ? QStringLiteral("Si procede alla variazione degli indicatori stampato su Libro Giornale. "
                                               "Desideri continuare?")
                              : QStringLiteral("Si procede alla variazione degli indicatori stampato su Registri IVA. "
                                               "Desideri continuare?")))
            return;
        bool fatto = false;
        {
            Clessidra clessidra;
            InTransazione([&] {
                fatto = objPrimaNota->ManipolaIndicatoriPrimaNota(
                    da, a, daData, aData, causale, Variant(giornale ? QStringLiteral("G") : QStringLiteral("R")),
                    Variant(qint32(cmbTipoElaborazione->currentIndex())), giornale ? QString() : m_IndIVAAutotrasportatori);
                return true;
            });
        }
        if (giornale)
            esito = fatto ? QStringLiteral("Indicatori stampato su Libro Giornale variati con successo.")
                          : QStringLiteral("Problema in fase di variazione indicatori stampato su Libro Giornale.");
        else
            esito = fatto ? QStringLiteral("Indicatori stampato su Registri IVA variati con successo.")
                          : QStringLiteral("Problema in fase di variazione indicatori stampato su Registri IVA");
    }
    Beep();
    MsgBox(esito, vbExclamation, windowTitle());
}

} // namespace ravo::client
