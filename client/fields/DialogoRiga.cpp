#include "DialogoRiga.h"
#include "controls/modRavoClientFinestre.h"
#include "FormEvents.h"
#include "LunghezzaMassima.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

DialogoRiga::DialogoRiga(const QString& nome, const QString& caption, const QString& strumentoChiudi, QWidget* parent)
    : QDialog(parent) {
    setObjectName(nome);
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_superficie = new QWidget(this);
    lay->addWidget(m_superficie, 1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel();
    lay->addWidget(stbStato);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Ok"), QStringLiteral("OK"))
        ->setDescription(QStringLiteral("Salva i dati"));
    b->addTool(strumentoChiudi, QStringLiteral("&Annulla"), QStringLiteral("Esci"))
        ->setDescription(QStringLiteral("Chiude il form"));
    acbControlli->attach(static_cast<QWidget*>(this));
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuOk")) {
            if (m_eventi->ValidateActiveControl()) Ok();
        } else {
            close();
        }
    });

    txtRigo = new QLineEdit(m_superficie);
    txtRigo->setObjectName(QStringLiteral("txtRigo"));
    ImpostaMaxLength(txtRigo, 13);
    txtRigo->setAlignment(Qt::AlignRight);

    m_eventi = FormEvents::install(this);
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
}

DialogoRiga::~DialogoRiga() = default;

void DialogoRiga::Inizializza() {
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);
    // Always read-only: the row is the owner's choice.
    mfc::DisabilitaControllo(txtRigo);
}

void DialogoRiga::DimensioneSuperficie(int larghezzaTwips, int altezzaTwips) {
    m_superficie->setMinimumSize(mrc::TwipInPixel(larghezzaTwips), mrc::TwipInPixel(altezzaTwips));
}

QLineEdit* DialogoRiga::CampoTesto(const QString& nome, QWidget* parent, int maxLength, int left, int top, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    ImpostaMaxLength(e, maxLength);
    Posiziona(e, left, top, width, 315);
    return e;
}

QLabel* DialogoRiga::Etichetta(const QString& nome, const QString& caption, QWidget* parent, int left, int top) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(nome);
    l->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    l->adjustSize();
    return l;
}

void DialogoRiga::Posiziona(QWidget* controllo, int left, int top, int width, int height) {
    controllo->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    controllo->resize(mrc::TwipInPixel(width), mrc::TwipInPixel(height));
}

void DialogoRiga::Campo(QWidget* campo, const QString& hint) {
    m_eventi->onGotFocus(campo, [this, campo, hint] {
        mrc::EvidenziaCampo(campo);
        if (!hint.isNull()) MsgBar(hint);
    });
    m_eventi->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
}

void DialogoRiga::MsgBar(const QString& testo, bool pausa) { stbStato->MsgBar(testo, pausa ? -1 : 0); }

int DialogoRiga::Rigo() const { return int(vb::CLng(Variant(txtRigo->text().trimmed().isEmpty() ? QStringLiteral("0") : txtRigo->text().trimmed()))); }
void DialogoRiga::setRigo(int riga) { txtRigo->setText(QString::number(riga)); }

bool DialogoRiga::Obbligatorio(QWidget* campo) {
    Beep();
    MsgBox(mfc::CampoObbligatorio(campo), vbExclamation, windowTitle());
    mfc::ImpostaFocus(campo);
    return false;
}

bool DialogoRiga::CampiObbligatori(std::initializer_list<QWidget*> campi) {
    for (QWidget* c : campi) {
        const auto* e = qobject_cast<QLineEdit*>(c);
        if (e && e->text().trimmed().isEmpty()) return Obbligatorio(c);
    }
    return true;
}

void DialogoRiga::Ok() {
    if (!Verifica_campi_obbligatori()) return;
    SalvaDati();
    accept();
}

void DialogoRiga::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_centrata) return;
    m_centrata = true;
    adjustSize();
    mfc::CentraForm(this);
}

void DialogoRiga::closeEvent(QCloseEvent* e) {
    if (!chiusuraSenzaValidazione && !m_eventi->ValidateActiveControl()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void DialogoRiga::reject() {
    // The close box and Esc of the platform dialog: the same validation first.
    if (!chiusuraSenzaValidazione && !m_eventi->ValidateActiveControl()) return;
    QDialog::reject();
}

} // namespace ravo::client
