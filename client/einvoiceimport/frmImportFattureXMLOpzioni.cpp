/*
 * Builds a modal dialog in code, fills it from stored settings and writes them back when the user
 * confirms. The constructor lays out the controls, fills the two folder lists and then loads the
 * settings, an order the loading depends on. Reading and writing go through one
 * clsRiferimentiStandard bound to the active company's connection, and Ok wraps the writing in a
 * transaction on that same connection. The folders are stored as list positions rather than as
 * text, so the order of the list entries is part of the stored data.
 */
#include "frmImportFattureXMLOpzioni.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

void Posiziona(QWidget* c, int left, int top, int width, int height) {
    // Coordinates are in twips, 1440 to the inch, so at 96 dots per inch a width of 7320 is 488
    // pixels.
    c->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    c->resize(mrc::TwipInPixel(width), mrc::TwipInPixel(height));
}

// Takes no width or height: the label grows to fit its text.
QLabel* Etichetta(const QString& testo, QWidget* parent, int left, int top) {
    auto* l = new QLabel(testo, parent);
    l->move(mrc::TwipInPixel(left), mrc::TwipInPixel(top));
    l->adjustSize();
    return l;
}

// A stored position 0-5 (a fraction to the nearest, a half to the even one); anything else 1.
int Posizione(const Variant& v) {
    const float n = mcr::ConvertiInSingle(v);
    // The range is tested before the rounding: 5.2 gives 1 and not 5, while 2.5 gives 2 and 3.5
    // gives 4.
    if (n < 0 || n > 5) return 1;
    return int(std::nearbyint(n));
}

} // namespace

std::function<QString(QWidget*, const QString&)> frmImportFattureXMLOpzioni::ScegliFile =
    [](QWidget* parent, const QString& filtro) {
        // Preselects this filter in the chooser; the text has to match one of the entries in
        // filtro exactly.
        QString scelto = QStringLiteral("Archivi Dalvo (*.mdb)");
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filtro, &scelto);
    };

frmImportFattureXMLOpzioni::frmImportFattureXMLOpzioni(const QString& nomeOggettoParametri, QWidget* parent)
    : QDialog(parent), m_nome(nomeOggettoParametri), m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    setObjectName(QStringLiteral("frmImportFattureXMLOpzioni"));
    setWindowTitle(QStringLiteral("Parametri import fatture XML"));
    setModal(true);
    // Must be set before CaricaImpostazioni reads through it; Ok also takes its transaction from
    // this connection.
    m_riferimenti->cn = mrc::ConnessioneAziendaAttiva();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* s = new QWidget(this);
    // The children are placed by hand, so the layout cannot work out a size from them. The minimum
    // covers the group boxes and a margin: 120 + 7320 + 120 = 7560 wide, 960 + 1320 + 120 = 2400
    // high.
    s->setMinimumSize(mrc::TwipInPixel(7560), mrc::TwipInPixel(2400));
    lay->addWidget(s, 1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel();
    lay->addWidget(stbStato);
    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&OK"), QStringLiteral("OK"));
    b->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("&Annulla"), QStringLiteral("Annulla"));
    acbControlli->attach(static_cast<QWidget*>(this));
    // Tools are told apart by name, so renaming one above means renaming it here. Annulla closes
    // without writing anything.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuOk")) Ok();
        else if (t->Name() == QLatin1String("mnuAnnulla")) reject();
    });

    auto* g1 = new GroupBox(s);
    g1->SetCaption(QStringLiteral("Dati aggiuntivi per registrazione fatture"));
    Posiziona(g1, 120, 60, 7320, 780);
    Etichetta(QStringLiteral("Path archivi client SDI"), g1, 120, 390);
    txtPathArchiviDalvo = new QLineEdit(g1);
    txtPathArchiviDalvo->setObjectName(QStringLiteral("txtPathArchiviDalvo"));
    Posiziona(txtPathArchiviDalvo, 2280, 330, 4095, 315);
    cmdSfogliaCartella = new QPushButton(g1);
    cmdSfogliaCartella->setObjectName(QStringLiteral("cmdSfogliaCartella"));
    cmdSfogliaCartella->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdSfogliaCartella->setToolTip(QStringLiteral("Sfoglia"));
    Posiziona(cmdSfogliaCartella, 6420, 330, 375, 315);
    cmdGenera = new QPushButton(g1);
    cmdGenera->setObjectName(QStringLiteral("cmdGenera"));
    cmdGenera->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    cmdGenera->setToolTip(QStringLiteral("Percorso predefinito"));
    Posiziona(cmdGenera, 6840, 330, 375, 315);

    auto* g2 = new GroupBox(s);
    Posiziona(g2, 120, 960, 7320, 1320);
    Etichetta(QStringLiteral("Cartella iniziale file da importare"), g2, 120, 240);
    cmbDirectoryIniziale = new QComboBox(g2);
    cmbDirectoryIniziale->setObjectName(QStringLiteral("cmbDirectoryIniziale"));
    Posiziona(cmbDirectoryIniziale, 3480, 180, 3735, 315);
    Etichetta(QStringLiteral("Sposta i file importati nella cartella"), g2, 120, 780);
    cmbDirectorySpostamento = new QComboBox(g2);
    cmbDirectorySpostamento->setObjectName(QStringLiteral("cmbDirectorySpostamento"));
    Posiziona(cmbDirectorySpostamento, 3480, 720, 3735, 315);

    connect(cmdSfogliaCartella, &QPushButton::clicked, this, [this] {
        const QString f = ScegliFile ? ScegliFile(this, QStringLiteral("Tutti Files (*.*);;Archivi Dalvo (*.mdb)"))
                                     : QString();
        // A cancelled choice leaves the path already in the field.
        if (!f.isEmpty()) txtPathArchiviDalvo->setText(f);
    });
    connect(cmdGenera, &QPushButton::clicked, this,
            [this] { txtPathArchiviDalvo->setText(QStringLiteral("c:\\dalvo\\db\\dalvo.mdb")); });

    FormEvents* eventi = FormEvents::install(this);
    eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);
    // The lists come before the settings: setCurrentIndex on an empty combo box selects nothing,
    // and the stored positions would be lost.
    CaricaListeCartelle();
    try {
        CaricaImpostazioni();
    } catch (const std::exception&) {
        // A failed read does not stop the window from opening: fields not yet loaded keep the
        // defaults of CaricaListeCartelle. The hourglass may still be on from ApriOpzioni.
        ui().SetHourglass(false);
    }
    MsgBar(QString());
}

frmImportFattureXMLOpzioni::~frmImportFattureXMLOpzioni() = default;

void frmImportFattureXMLOpzioni::ApriOpzioni(QWidget* parent) {
    // The hourglass covers the constructor, which reads the database, and is off again before the
    // user gets the window.
    ui().SetHourglass(true);
    frmImportFattureXMLOpzioni f(QStringLiteral("prima nota"), parent);
    ui().SetHourglass(false);
    f.exec();
}

QString frmImportFattureXMLOpzioni::ChiaveIniziale() const {
    // With the name "prima nota" this gives the very key the import window reads when it opens its
    // choosers, so the wording here and there must change together.
    return QStringLiteral("Archivio SDI: Indice directory iniziale file import ") + m_nome;
}
QString frmImportFattureXMLOpzioni::ChiaveSpostamento() const {
    return QStringLiteral("Archivio SDI: Indice directory spostamento file import ") + m_nome;
}

void frmImportFattureXMLOpzioni::CaricaListeCartelle() {
    // Entries are stored by position, so inserting or reordering one changes the meaning of
    // settings already saved. These four take positions 2 to 5 in both lists, for example 3 for
    // DaElaborarePrimaNota; a longer list also needs a higher limit in Posizione.
    const QStringList comuni = {QStringLiteral("IN_FAT\\DaElaborareMagazzino"), QStringLiteral("IN_FAT\\DaElaborarePrimaNota"),
                                QStringLiteral("IN_FAT\\ElaborateMagazzino"), QStringLiteral("IN_FAT\\ElaboratePrimaNota")};
    cmbDirectoryIniziale->clear();
    cmbDirectoryIniziale->addItems(QStringList{QString(), QStringLiteral("IN_FAT\\DaElaborare")} + comuni);
    cmbDirectorySpostamento->clear();
    cmbDirectorySpostamento->addItems(QStringList{QString(), QStringLiteral("IN_FAT\\DaConservare")} + comuni);
    // Defaults for when loading fails, the same positions CaricaImpostazioni asks for when a key
    // has no value.
    cmbDirectoryIniziale->setCurrentIndex(1);
    cmbDirectorySpostamento->setCurrentIndex(0);
}

void frmImportFattureXMLOpzioni::CaricaImpostazioni() {
    cmbDirectoryIniziale->setCurrentIndex(
        Posizione(m_riferimenti->GetRiferimentoStandard(Variant(ChiaveIniziale()), Variant(QStringLiteral("1")))));
    cmbDirectorySpostamento->setCurrentIndex(
        Posizione(m_riferimenti->GetRiferimentoStandard(Variant(ChiaveSpostamento()), Variant(QStringLiteral("0")))));
    txtPathArchiviDalvo->setText(vb::AsText(m_riferimenti->GetRiferimentoStandard(
        Variant(QStringLiteral("Archivio SDI: Path archivi client SDI")), Variant(QString()))));
}

void frmImportFattureXMLOpzioni::SalvaImpostazioni() {
    // Opens no transaction itself; called outside Ok, the three writes are not held together.
    m_riferimenti->SetRiferimentoStandard(Variant(ChiaveIniziale()), Variant(QString::number(cmbDirectoryIniziale->currentIndex())));
    m_riferimenti->SetRiferimentoStandard(Variant(ChiaveSpostamento()),
                                          Variant(QString::number(cmbDirectorySpostamento->currentIndex())));
    m_riferimenti->SetRiferimentoStandard(Variant(QStringLiteral("Archivio SDI: Path archivi client SDI")),
                                          Variant(txtPathArchiviDalvo->text()));
}

void frmImportFattureXMLOpzioni::Ok() {
    const db::ConnectionPtr cn = m_riferimenti->cn;
    // One transaction for the three settings: if the last write fails, the first two are taken
    // back.
    cn->BeginTrans();
    try {
        SalvaImpostazioni();
        cn->CommitTrans();
    } catch (const std::exception&) {
        try {
            // The rollback can fail too, for instance on a lost connection; its error is dropped
            // so that the message below still appears.
            cn->RollbackTrans();
        } catch (...) {
        }
        // The window stays open with the values on screen.
        MsgBox(QStringLiteral("Errore durante la scrittura dei parametri."), vbExclamation, windowTitle());
        return;
    }
    accept();
}

void frmImportFattureXMLOpzioni::MsgBar(const QString& testo, bool pausa) { stbStato->MsgBar(testo, pausa ? -1 : 0); }

void frmImportFattureXMLOpzioni::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends this event at each showing; the flag keeps a window the user has moved from being
    // centred again. The size is settled first, since centring depends on it.
    if (m_centrata) return;
    m_centrata = true;
    adjustSize();
    mfc::CentraForm(this);
}

} // namespace ravo::client
