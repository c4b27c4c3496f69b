#include "frmCausaliContabiliAv.h"
#include "ImmaginiAlbero.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "controls/TreeView.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

const QString frmCausaliContabiliAv::kRadice = QStringLiteral("KCAUSALICONTABILI");

namespace {
const QString kBanda = QStringLiteral("tlbStandard");
const QString kCausale = QStringLiteral("frmCausaleContabile");
const QString kStampa = QStringLiteral("frmStampaCausaliContabili");

} // namespace

frmCausaliContabiliAv::frmCausaliContabiliAv(QWidget* parent)
    : FinestraAlbero(QStringLiteral("frmCausaliContabiliAv"), QStringLiteral("Causali contabili"),
                     QStringLiteral("trwCausali"), QString(), 6000, false, kStampa, parent),
      m_causali(std::make_unique<clsCausaliContabili>()) {
    m_causali->cn = mrc::ConnessioneAziendaAttiva();
    trwCausali = albero;
    ActiveBarBand* b = Banda();
    b->addTool(QStringLiteral("mnuAggiungi"), QStringLiteral("&Aggiungi"));
    b->addTool(QStringLiteral("mnuModifica"), QStringLiteral("&Modifica"));
    b->addTool(QStringLiteral("mnuElimina"), QStringLiteral("&Elimina"));
    b->addSeparator();
    b->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("Esci"))->setDescription(QStringLiteral("Chiude il form"));
    b->addTool(QStringLiteral("mnuGuidaInLinea"), QStringLiteral("&Guida in linea"));
    CompletaBarra();
    // Windows of other builds: their tools stay visible and disabled.
    const bool causale = FormRegistry::Exists(kCausale);
    b->Tool(QStringLiteral("mnuAggiungi"))->setEnabled(causale);
    b->Tool(QStringLiteral("mnuModifica"))->setEnabled(causale);

    connect(trwCausali, &TreeView::Expand, this, [this](QTreeWidgetItem* n) {
        if (TreeView::Key(n) == kRadice) trwCausali->setPicture(n, 5);
    });
    connect(trwCausali, &TreeView::Collapse, this, [this](QTreeWidgetItem* n) {
        if (TreeView::Key(n) == kRadice) trwCausali->setPicture(n, 1);
    });
    connect(trwCausali, &TreeView::NodeClick, this, [this](QTreeWidgetItem* n) {
        if (n) trwCausali->EnsureVisible(n);
    });
    connect(trwCausali, &TreeView::DblClick, this, [this] {
        if (causaleSelezionata() && FormRegistry::Exists(kCausale)) Modifica();
    });
    eventi->onFormKeyPress([this](int& k) {
        if (causaleSelezionata()) mfc::KeyPressFormModifica(this, k);
    });
    CaricaTreeView();
}

frmCausaliContabiliAv::~frmCausaliContabiliAv() = default;

// A causal node is told from the root by its key, not by its length: a
// one-character code has a two-character key.
QTreeWidgetItem* frmCausaliContabiliAv::causaleSelezionata() const {
    QTreeWidgetItem* n = trwCausali->SelectedItem();
    return n && TreeView::Key(n) != kRadice ? n : nullptr;
}

void frmCausaliContabiliAv::CaricaTreeView() {
    trwCausali->Add(QString(), kRadice, QStringLiteral("CAUSALI CONTABILI"), 1, 1);
    MsgBar(QStringLiteral("Attendere caricamento delle causali in corso..."));
    {
        ClessidraAlbero cl;
        try {
            db::Recordset rs;
            if (m_causali->LocalizzaTuttiRecord(rs)) {
                for (; !rs.Eof(); rs.MoveNext()) {
                    const QString c =
                        vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("CodiceCausale")), Variant(QString())));
                    const QString d = vb::AsText(
                        mcr::GetValoreCampo(rs.Fields(QStringLiteral("DescrizioneCausale")), Variant(QString())));
                    // A key already present is refused by the tree: the row is skipped.
                    trwCausali->Add(kRadice, QStringLiteral("K") + c, c + QLatin1Char(' ') + d, 2, 7);
                }
            }
        } catch (const std::exception&) {
            // A failing read ends the load with the causals read so far.
        }
        TreeView::setExpanded(trwCausali->Find(kRadice), true);
    }
    MsgBar(QString());
}

// ---- Node operations ----

void frmCausaliContabiliAv::AggiungiNodoTreeView(const QString& codice, const QString& descrizione) {
    if (QTreeWidgetItem* n = trwCausali->Add(kRadice, QStringLiteral("K") + codice, codice + QLatin1Char(' ') + descrizione, 2, 7))
        trwCausali->EnsureVisible(n);
}

void frmCausaliContabiliAv::AggiornaEtichettaNodoTreeView(const QString& codice, const QString& descrizione) {
    QTreeWidgetItem* n = trwCausali->Find(QStringLiteral("K") + codice);
    if (!n) return;
    trwCausali->setText(n, codice + QLatin1Char(' ') + descrizione);
    trwCausali->EnsureVisible(n);
}

void frmCausaliContabiliAv::RimuoviNodoTreeView(const QString& codice) { trwCausali->Remove(QStringLiteral("K") + codice); }

void frmCausaliContabiliAv::SelezionaNodoTreeView(const QString& codice) {
    QTreeWidgetItem* n = trwCausali->Find(QStringLiteral("K") + codice);
    if (!n) return;
    trwCausali->EnsureVisible(n);
    trwCausali->setSelectedItem(n);
}

// ---- Commands ----

void frmCausaliContabiliAv::StrumentoFinestra(const QString& nome) {
    static const QStringList conValidazione{QStringLiteral("mnuAggiungi"), QStringLiteral("mnuModifica"),
                                            QStringLiteral("mnuElimina")};
    if (conValidazione.contains(nome) && !eventi->ValidateActiveControl()) return;
    try {
        if (nome == QLatin1String("mnuAggiungi")) Aggiungi();
        else if (nome == QLatin1String("mnuModifica")) Modifica();
        else if (nome == QLatin1String("mnuElimina")) Elimina();
        else if (nome == QLatin1String("mnuStampa")) Stampa();
        else if (nome == QLatin1String("mnuEsci")) Esci();
    } catch (const std::exception&) {
        mcr::MousePointerDefault();
    }
}

bool frmCausaliContabiliAv::apriCausale(const QString* codice, QString& confermata) {
    std::unique_ptr<QWidget> f(FormRegistry::Create(kCausale));
    if (!f) return false;
    if (codice) {
        if (auto* e = f->findChild<QLineEdit*>(QStringLiteral("txtCodiceCausale"))) e->setText(*codice);
        f->setProperty("FocusDescrizione", true);
    }
    mrc::MostraModale(f.get());
    if (!f->property("premutoOk").toBool()) return false;
    confermata = f->property("CausaleAttiva").toString();
    return true;
}

void frmCausaliContabiliAv::Aggiungi() {
    if (!trwCausali->SelectedItem()) {
        Beep();
        MsgBox(QStringLiteral("Selezionare un nodo delle Causali Contabili"), vbExclamation, windowTitle());
        return;
    }
    QString codice;
    if (!apriCausale(nullptr, codice)) return;
    AggiungiNodoTreeView(codice, vb::AsText(m_causali->GetDescrizioneCausale(Variant(codice))));
    SelezionaNodoTreeView(codice);
}

void frmCausaliContabiliAv::Modifica() {
    QTreeWidgetItem* n = trwCausali->SelectedItem();
    if (!n) {
        Beep();
        MsgBox(QStringLiteral("Selezionare un nodo delle Causali Contabili"), vbExclamation, windowTitle());
        return;
    }
    const QString chiave = TreeView::Key(n);
    const QString preset = chiave == kRadice ? QString() : chiave.mid(1);
    QString codice;
    if (!apriCausale(&preset, codice)) return;
    AggiornaEtichettaNodoTreeView(codice, vb::AsText(m_causali->GetDescrizioneCausale(Variant(codice))));
    SelezionaNodoTreeView(codice);
}

void frmCausaliContabiliAv::Elimina() {
    QTreeWidgetItem* n = causaleSelezionata();
    if (!n) {
        Beep();
        return;
    }
    const QString codice = TreeView::Key(n).mid(1);
    Beep();
    if (MsgBox(QStringLiteral("Cancellazione dati dall'archivio.") + QChar(13) + QStringLiteral("Vuoi cancellare ?"),
               vbQuestion + vbYesNo, windowTitle()) != vbYes)
        return;
    try {
        ClessidraAlbero cl;
        m_causali->CancellaRecord(Variant(codice));
    } catch (const std::exception& e) {
        // Reported, and the node stays.
        Beep();
        MsgBox(QString::fromUtf8(e.what()), vbExclamation, windowTitle());
        return;
    }
    RimuoviNodoTreeView(codice);
}

} // namespace ravo::client
