/*
 * Splits a gross total into taxable amount and tax for the window held in Form_Padre. Set that
 * pointer first, then call InizializzaCampi, which copies the opener's currency, rate and amounts
 * into the dialog. From then on the total drives the result: AggiornaCampiIva recomputes both
 * parts when the total is validated and again on Ok. The opener is written to only in cmdOk_Click,
 * so every other way out leaves its amounts alone. Ok and Cancel both close the dialog first and
 * then place the focus in the opener.
 */
#include "frmScorporoIva.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/ValutaBox.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include <QGridLayout>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

// Builds the controls, the layout and the event wiring; the amounts stay blank until
// InizializzaCampi runs.
frmScorporoIva::frmScorporoIva(QWidget* parent) : QDialog(parent), m_valute(std::make_unique<clsValute>()) {
    m_valute->cn = mrc::ConnessioneAziendaAttiva();
    setObjectName(QStringLiteral("frmScorporoIva"));
    setWindowTitle(QStringLiteral("Calcolo scorporo"));
    setModal(true);
    mfc::ImpostaBackColor(this, mfc::ColoreSolaLettura);
    auto* lay = new QGridLayout(this);
    // The object names matter: they repeat names used in the opener, which is why campoPadre has
    // to filter out the dialog's own controls.
    const auto importo = [this](const char* nome) {
        auto* b = new ValutaBox(this);
        b->setObjectName(QString::fromLatin1(nome));
        // Laid out by the grid: the box asks the room of its designed width.
        b->setMinimumSize(mrc::TwipInPixel(1695), b->lineEdit()->sizeHint().height());
        return b;
    };
    txtTotale = importo("txtTotale");
    txtImponibile = importo("txtImponibile");
    txtImposta = importo("txtImposta");
    // The rate is taken from the opener and never handed back; cmdOk_Click returns the two amounts
    // alone.
    txtAliquota = new QLineEdit(this);
    txtAliquota->setObjectName(QStringLiteral("txtAliquota"));
    txtAliquota->setAlignment(Qt::AlignRight);
    mfc::DisabilitaControllo(txtAliquota, false);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    lay->addWidget(new QLabel(QStringLiteral("Totale:"), this), 0, 0);
    lay->addWidget(txtTotale, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("% IVA"), this), 0, 2);
    lay->addWidget(txtAliquota, 0, 3);
    lay->addWidget(new QLabel(QStringLiteral("Imponibile:"), this), 1, 0);
    lay->addWidget(txtImponibile, 1, 1);
    lay->addWidget(new QLabel(QStringLiteral("IVA:"), this), 2, 0);
    lay->addWidget(txtImposta, 2, 1);
    lay->addWidget(cmdOk, 3, 2);
    lay->addWidget(cmdCancel, 3, 3);
    lay->addWidget(stbStato, 4, 0, 1, 4);
    setTabOrder(txtTotale, txtImponibile);
    setTabOrder(txtImponibile, txtImposta);
    setTabOrder(txtImposta, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    FormEvents* ev = FormEvents::install(this);
    ev->onValidate(txtTotale, [this](bool&) { AggiornaCampiIva(); });
    // Enter in a field is the default Ok (on a button it presses that button).
    ev->onFormKeyPress([this](int& k) {
        // 13 is the carriage return; other keys leave untouched. k is a reference, so the 0
        // travels back to the caller before the dialog closes.
        if (k != 13) return;
        k = 0;
        cmdOk_Click();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Defined here because the header only forward-declares clsValute, and unique_ptr needs the
// complete type to delete it.
frmScorporoIva::~frmScorporoIva() = default;

void frmScorporoIva::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

void frmScorporoIva::keyPressEvent(QKeyEvent* e) {
    // QDialog would answer Esc with a plain reject(), which skips the focus move in
    // cmdCancel_Click.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Form_Padre is a QPointer, so it reads as null if unset or if the opener has been destroyed. The
// search is recursive and the dialog may itself be a child of the opener, hence the window() test:
// without it txtImponibile could resolve to the dialog's own box.
QWidget* frmScorporoIva::campoPadre(const QString& nome) const {
    if (!Form_Padre) return nullptr;
    for (QWidget* c : Form_Padre->findChildren<QWidget*>(nome))
        if (c->window() != this) return c;
    return nullptr;
}

// A control that is missing or of another type gives a null string, since qobject_cast passes null
// through.
QString frmScorporoIva::testoPadre(const QString& nome) const {
    QWidget* c = campoPadre(nome);
    if (auto* box = qobject_cast<CampoComposto*>(c)) return box->Text();
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    return QString();
}

// A name that finds no matching control is skipped silently.
void frmScorporoIva::impostaTestoPadre(const QString& nome, const QString& testo) const {
    QWidget* c = campoPadre(nome);
    if (auto* box = qobject_cast<CampoComposto*>(c)) box->SetText(testo);
    else if (auto* e = qobject_cast<QLineEdit*>(c)) e->setText(testo);
}

// Shows the opener's amounts as they stand, without splitting anything: 100 and 22 appear with a
// total of 122.
void frmScorporoIva::InizializzaCampi() {
    const Variant valuta(testoPadre(QStringLiteral("txtCodValuta")));
    const Currency imponibile = mcr::ConvertiInCurrency(Variant(testoPadre(QStringLiteral("txtImponibile"))));
    const Currency imposta = mcr::ConvertiInCurrency(Variant(testoPadre(QStringLiteral("txtImposta"))));
    // The boxes take the currency's decimals before they show an amount.
    const int decimali = vb::AsText(valuta).isEmpty() ? int(mrc::Decimali_importi)
                                                      : int(mcr::ConvertiInLong(m_valute->GetDecimaliValuta(valuta)));
    mfc::ImpostaDecimaliValutaBox(this, decimali);
    txtAliquota->setText(testoPadre(QStringLiteral("txtAliquota")));
    txtTotale->SetText(vb::AsText(m_valute->FormatValuta(Variant(imponibile + imposta), valuta)));
    txtImponibile->SetText(vb::AsText(m_valute->FormatValuta(Variant(imponibile), valuta)));
    txtImposta->SetText(vb::AsText(m_valute->FormatValuta(Variant(imposta), valuta)));
}

void frmScorporoIva::AggiornaCampiIva() {
    const double aliquota = mcr::ConvertiInDouble(Variant(txtAliquota->text()));
    // At -100 the divisor is zero. Returning early means that Ok hands back whatever the two boxes
    // already show.
    if (aliquota / 100.0 + 1 == 0) return;
    const Variant valuta(testoPadre(QStringLiteral("txtCodValuta")));
    // An empty currency code uses the general amount decimals. The count is limited to 0 to 4 when
    // the taxable amount is rounded.
    const int decimali = vb::AsText(valuta).isEmpty() ? int(mrc::Decimali_importi)
                                                      : int(mcr::ConvertiInLong(m_valute->GetDecimaliValuta(valuta)));
    const Currency totale = mcr::ConvertiInCurrency(Variant(txtTotale->Text()));
    // The taxable amount out of the total worked out exactly and rounded once; the tax
    // is what is left, so the two add up to the total (1.17 at 4 %: 1.13 and 0.04).
    const Currency imponibile =
        ExactAmount(totale).withoutVat(Currency::fromDouble(aliquota)).round(std::clamp(decimali, 0, 4));
    const Currency imposta = totale - imponibile;
    txtImponibile->SetText(vb::AsText(m_valute->FormatValuta(Variant(imponibile), valuta)));
    txtImposta->SetText(vb::AsText(m_valute->FormatValuta(Variant(imposta), valuta)));
}

void frmScorporoIva::cmdOk_Click() {
    // Enter can arrive while the focus is still in txtTotale, so the split is redone before the
    // amounts are handed over.
    AggiornaCampiIva();
    impostaTestoPadre(QStringLiteral("txtImponibile"), txtImponibile->Text());
    impostaTestoPadre(QStringLiteral("txtImposta"), txtImposta->Text());
    // Looked up before closing, focused after: while this modal dialog is open, the opener cannot
    // take input.
    QWidget* successivo = campoPadre(QStringLiteral("cmdInsIva"));
    accept();
    if (successivo) mfc::ImpostaFocus(successivo);
}

void frmScorporoIva::cmdCancel_Click() {
    // Nothing is written to the opener; the user returns to the VAT code instead of going on to
    // the insert button.
    QWidget* codice = campoPadre(QStringLiteral("txtCodIva"));
    reject();
    if (codice) mfc::ImpostaFocus(codice);
}

} // namespace ravo::client
