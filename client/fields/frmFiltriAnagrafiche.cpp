// frmFiltriAnagrafiche: see the header.
#include "frmFiltriAnagrafiche.h"
#include "FormEvents.h"
#include "modFormattazioneCampi.h"
#include "common/modComuniRavo.h"
#include "controls/modRavoClientFinestre.h"
#include "runtime/VbRuntime.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravo {

namespace mfc = client::modFormattazioneCampi;
namespace mcr = client::modComuniRavo;

namespace {

// A number padded to at least six digits: "42" gives "000042", while "1234567" keeps its seven.
// Zero gives an empty text, which clears the code when its field is left and makes
// setFiltroIniziale set nothing.
QString seiCifre(const QString& testo) {
    const Currency v = mcr::ConvertiInCurrency(Variant(testo));
    if (v == Currency(0)) return {};
    return vb::Format(Variant(v), QStringLiteral("000000"));
}

} // namespace

// Builds the controls, then wires two kinds of handlers: Qt signals for what the user types, and
// FormEvents for focus, leaving a field and window keys. The public filter fields are written in
// Ok alone, which the button and the Enter key both reach.
frmFiltriAnagrafiche::frmFiltriAnagrafiche(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFiltriAnagrafiche"));
    setWindowTitle(QStringLiteral("Filtri anagrafiche"));
    setModal(true);
    resize(client::modRavoClient::TwipInPixel(4185), client::modRavoClient::TwipInPixel(5040));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    v->addLayout(f);
    auto campo = [&](const char* nome, const char* etichetta) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        f->addRow(QString::fromLatin1(etichetta), e);
        return e;
    };
    txtCodice = campo("txtCodice", "Codice");
    txtRagioneSociale = campo("txtRagioneSociale", "Rag. Sociale");
    txtPI = campo("txtPI", "Partita IVA");
    txtTelefono = campo("txtTelefono", "Telefono");
    txtFax = campo("txtFax", "Fax");
    txtCellulare = campo("txtCellulare", "Cellulare");
    txtContatto = campo("txtContatto", "Contatto");
    txtLibero1 = campo("txtLibero1", "Libero1");
    txtLibero2 = campo("txtLibero2", "Libero2/Note");
    chkIncludiObsoleti = new QCheckBox(QStringLiteral("Includi obsoleti"), this);
    chkIncludiObsoleti->setObjectName(QStringLiteral("chkIncludiObsoleti"));
    v->addWidget(chkIncludiObsoleti);
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Enter is answered by the key handler below; an auto-default button in a QDialog would react
    // to it as well.
    cmdOk->setAutoDefault(false);
    v->addWidget(cmdOk);
    lblMessaggi = new QLabel(this);
    lblMessaggi->setObjectName(QStringLiteral("lblMessaggi"));
    v->addWidget(lblMessaggi);
    connect(cmdOk, &QPushButton::clicked, this, &frmFiltriAnagrafiche::Ok);

    // Code, name and VAT number exclude each other.
    auto esclusivi = [this](QLineEdit* digitato, const QString& messaggio) {
        // Runs from textEdited, which Qt emits for user edits but not for clear() or setText(), so
        // emptying the other two fields does not call this again.
        for (QLineEdit* e : {txtCodice, txtRagioneSociale, txtPI})
            if (e != digitato) e->clear();
        // An empty message keeps the text already shown, which is what the VAT field asks for
        // because its focus message is in place.
        if (!messaggio.isEmpty()) lblMessaggi->setText(messaggio);
    };
    // The lambda holds its own copy of esclusivi, a local that is gone by the time the signal
    // fires.
    connect(txtCodice, &QLineEdit::textEdited, this, [=, this] { esclusivi(txtCodice, QStringLiteral(" Ricerca per codice")); });
    connect(txtRagioneSociale, &QLineEdit::textEdited, this,
            [=, this] { esclusivi(txtRagioneSociale, QStringLiteral(" Ricerca per ragione sociale")); });
    connect(txtPI, &QLineEdit::textEdited, this, [=, this] { esclusivi(txtPI, QString()); });

    client::FormEvents* fe = client::FormEvents::install(this);
    // The message is a function, not a text, because two of them depend on whether the VAT field
    // is filled when the focus arrives. The check box passes false and so gets no highlight and no
    // restoring handler.
    const auto messaggio = [this](QWidget* c, std::function<QString()> testo, bool evidenzia) {
        client::FormEvents::of(this)->onGotFocus(c, [=, this] {
            if (evidenzia) client::modRavoClient::EvidenziaCampo(c);
            lblMessaggi->setText(testo());
        });
        if (evidenzia) client::FormEvents::of(this)->onLostFocus(c, [c] { client::modRavoClient::RipristinaCampo(c); });
    };
    messaggio(txtCodice, [this] {
        return txtPI->text().isEmpty() ? QStringLiteral(" Ricerca per codice") : QStringLiteral(" Ricerca per partita iva");
    }, true);
    messaggio(txtRagioneSociale, [this] {
        return txtPI->text().isEmpty() ? QStringLiteral(" Ricerca per ragione sociale")
                                       : QStringLiteral(" Ricerca per partita iva");
    }, true);
    messaggio(txtPI, [] { return QStringLiteral(" Ricerca per partita IVA"); }, true);
    messaggio(txtTelefono, [] { return QStringLiteral(" Ricerca per numero di telefono"); }, true);
    messaggio(txtFax, [] { return QStringLiteral(" Ricerca per numero di Fax"); }, true);
    messaggio(txtCellulare, [] { return QStringLiteral(" Ricerca per numero di Cellulare"); }, true);
    messaggio(txtContatto, [] { return QStringLiteral(" Ricerca contatto"); }, true);
    messaggio(txtLibero1, [] { return QStringLiteral(" Ricerca per campo libero1"); }, true);
    messaggio(txtLibero2, [] { return QStringLiteral(" Ricerca per campo libero2 cli/for oppure note agenti/anag.com."); }, true);
    messaggio(chkIncludiObsoleti, [] { return QStringLiteral(" Selez. per includere gli obsoleti"); }, false);

    // Leaving the field rewrites the code, so "42" becomes "000042". The bool is left alone in
    // these three handlers, so none of them holds the focus back.
    fe->onValidate(txtCodice, [this](bool&) { txtCodice->setText(seiCifre(txtCodice->text())); });
    fe->onValidate(txtRagioneSociale, [this](bool&) { txtRagioneSociale->setText(vb::Trim(Variant(txtRagioneSociale->text()))); });
    fe->onValidate(txtPI, [this](bool&) { txtPI->setText(vb::Trim(Variant(txtPI->text()))); });
    // Enter anywhere confirms: the filters are taken as typed, without the leave-field rewriting.
    // Esc cancels: the caller searches nothing.
    fe->onFormKeyPress([this](int& k) {
        // The key is set to 0 before the window closes, so the focused field does not receive it
        // too.
        if (k == 13) { k = 0; Ok(); }
        else if (k == 27) { k = 0; reject(); }
    });
    // Centring measures the window, so it comes after the resize above.
    mfc::CentraForm(this);
}


// Resets the controls, not the public fields: those keep the values of the last Ok until the next
// one.
void frmFiltriAnagrafiche::Svuota() {
    for (QLineEdit* e : {txtCodice, txtRagioneSociale, txtPI, txtTelefono, txtFax, txtCellulare, txtContatto,
                         txtLibero1, txtLibero2})
        e->clear();
    chkIncludiObsoleti->setCheckState(Qt::Unchecked);
    lblMessaggi->clear();
}

// "Rossi 3" goes to the name, "42" to the code as "000042", and "0" sets nothing. The other fields
// are not emptied here, so a reused window needs Svuota first.
void frmFiltriAnagrafiche::setFiltroIniziale(const QString& testo) {
    if (mfc::ContieneNonCifre(testo)) txtRagioneSociale->setText(testo);
    else if (const QString c = seiCifre(testo); !c.isEmpty()) txtCodice->setText(c);
}

// Takes the texts as they stand. After Enter the code may still be "42" rather than "000042", so a
// caller cannot count on six digits.
void frmFiltriAnagrafiche::Ok() {
    Codice = Variant(txtCodice->text());
    Ragione_Sociale = Variant(txtRagioneSociale->text());
    Partita_Iva = Variant(txtPI->text());
    Telefono = Variant(txtTelefono->text());
    Fax = Variant(txtFax->text());
    // The check state becomes a number: 0 unchecked, 1 checked, 2 partially checked.
    IncludiObsoleti = Variant(qint16(chkIncludiObsoleti->checkState() == Qt::Checked ? 1
                                     : chkIncludiObsoleti->checkState() == Qt::PartiallyChecked ? 2 : 0));
    Cellulare = Variant(txtCellulare->text());
    Contatto = Variant(txtContatto->text());
    Libero1 = Variant(txtLibero1->text());
    Libero2 = Variant(txtLibero2->text());
    // Closing comes last, so the fields are complete when the caller sees the accepted result.
    accept();
}

} // namespace ravo
