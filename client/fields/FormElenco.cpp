// The list window of a master table edited through a row editor.
#include "fields/FormElenco.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <memory>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {
const QString kBanda = QStringLiteral("tlbStandard");

struct Clessidra {
    Clessidra() { mcr::MousePointerClessidra(); }
    ~Clessidra() { mcr::MousePointerDefault(); }
};
} // namespace

FormElenco::FormElenco(const QString& nome, const QString& caption, int larghezzaTwips, QWidget* parent)
    : QWidget(parent), m_larghezza(larghezzaTwips) {
    setObjectName(nome);
    setWindowTitle(caption);
    vsElenco = new FlexGrid(this);
    vsElenco->setObjectName(QStringLiteral("vsElenco"));
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel(QString());
    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(kBanda, QStringLiteral("Standard"), BandType::Toolbar);
    struct Strumento { const char* nome; const char* caption; const char* scorciatoia; };
    for (const Strumento& s : {Strumento{"mnuAggiungi", "&Aggiungi", "Ctrl+A"}, Strumento{"mnuModifica", "&Modifica", "Ctrl+M"},
                               Strumento{"mnuElimina", "&Elimina", "Ctrl+E"}, Strumento{"mnuEsci", "Esci", nullptr},
                               Strumento{"mnuStampa", "&Stampa", "Ctrl+S"}, Strumento{"mnuHelp", "Help", nullptr}}) {
        ActiveBarTool* t = b->addTool(QString::fromLatin1(s.nome), QString::fromUtf8(s.caption));
        if (s.scorciatoia) t->setShortCuts({QKeySequence(QString::fromLatin1(s.scorciatoia))});
    }
    // The grid takes the room the band and the status bar leave, as the window is resized.
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(vsElenco, 1);
    lay->addWidget(stbStato);
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::PosizionaAreaClient(this, vsElenco, acbControlli);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { strumento(t->Name()); });
    connect(vsElenco, &FlexGrid::GridDblClick, this, [this] { Modifica(); });
    vsElenco->setInvioComeDoppioClic(true);
    eventi = FormEvents::install(this);
    // Esc leaves the list as Esci does, as it leaves the other windows.
    eventi->onFormKeyPress([this](int& k) {
        if (k != 27) return;
        k = 0;
        Esci();
    });
    resize(mrc::TwipInPixel(larghezzaTwips), mrc::TwipInPixel(6000));
}

void FormElenco::Completa() {
    Init_Griglie();
    CaricaDati();
    MsgBar(QString());
}

void FormElenco::ImpostaColonne(std::initializer_list<Colonna> colonne) {
    vsElenco->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    QFont f = vsElenco->font();
    f.setFamily(QStringLiteral("Liberation Sans Narrow"));
    vsElenco->setFont(f);
    vsElenco->setCols(int(colonne.size()));
    vsElenco->setFixedCols(0);
    vsElenco->setFixedRows(1);
    vsElenco->setRows(1);
    int c = 0;
    for (const Colonna& k : colonne) {
        vsElenco->setTextMatrix(0, c, QString::fromUtf8(k.intestazione));
        vsElenco->setColWidth(c, k.larghezza);
        vsElenco->setColAlignment(c, k.allineamento);
        ++c;
    }
}

void FormElenco::MsgBar(const QString& rsMsg, int rPauseFlag) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(rsMsg, rPauseFlag);
}

void FormElenco::strumento(const QString& nome) {
    static const QStringList conValidazione{QStringLiteral("mnuAggiungi"), QStringLiteral("mnuModifica"),
                                            QStringLiteral("mnuElimina")};
    if (conValidazione.contains(nome) && !eventi->ValidateActiveControl()) return;
    if (nome == QLatin1String("mnuAggiungi")) Aggiungi();
    else if (nome == QLatin1String("mnuModifica")) Modifica();
    else if (nome == QLatin1String("mnuElimina")) Elimina();
    else if (nome == QLatin1String("mnuStampa")) Stampa();
    else if (nome == QLatin1String("mnuEsci")) Esci();
}

void FormElenco::Aggiungi() {
    const int colonna = vsElenco->Col();
    QString codice;
    QStringList riga;
    if (!ApriEditor(nullptr, codice, riga)) return;
    int trovata = -1;
    for (int r = 1; r < vsElenco->Rows(); ++r) {
        if (vsElenco->TextMatrix(r, 0) != codice) continue;
        for (int c = 0; c < riga.size() && c < vsElenco->Cols(); ++c) vsElenco->setTextMatrix(r, c, riga.at(c));
        trovata = r;
    }
    if (trovata < 0) trovata = vsElenco->InsertRow(riga);
    vsElenco->setRow(trovata);
    vsElenco->setCol(colonna);
}

void FormElenco::Modifica() {
    const int riga = vsElenco->Row();
    const int colonna = vsElenco->Col();
    if (riga < 1) {
        Beep();
        return;
    }
    const QString codice = vsElenco->TextMatrix(riga, 0);
    QString salvato;
    QStringList celle;
    if (!ApriEditor(&codice, salvato, celle)) return;
    for (int c = 0; c < celle.size() && c < vsElenco->Cols(); ++c) vsElenco->setTextMatrix(riga, c, celle.at(c));
    vsElenco->setRow(riga);
    vsElenco->setCol(colonna);
}

void FormElenco::Elimina() {
    Beep();
    if (MsgBox(QStringLiteral("Tutte le righe selezionate verranno cancellate.") + QChar(13) +
                   QStringLiteral("Procedo con la cancellazione?"),
               vbYesNo | vbQuestion, windowTitle()) != vbYes)
        return;
    QStringList tenuti;
    {
        Clessidra cl;
        for (int r = vsElenco->Rows() - 1; r >= 1; --r) {
            if (!vsElenco->IsSelected(r)) continue;
            const QString codice = vsElenco->TextMatrix(r, 0).trimmed();
            if (CancellaCodice(codice)) vsElenco->RemoveItem(r);
            else tenuti.prepend(codice);
        }
    }
    if (!tenuti.isEmpty()) CodiciNonCancellati(tenuti);
}

void FormElenco::Esci() { mfc::ScaricaForm(this); }

bool FormElenco::EditorRiga(const QString& finestra, const QString& campoCodice, const QString& proprietaCodice,
                            const QString* codice, QString& codiceSalvato, QStringList& riga) {
    std::unique_ptr<QWidget> f;
    {
        Clessidra cl;
        f.reset(FormRegistry::Create(finestra));
    }
    if (!f) return false;
    if (auto* e = f->findChild<QLineEdit*>(campoCodice)) e->setText(codice ? *codice : QString());
    if (codice) f->setProperty("FocusDescrizione", true);
    mrc::MostraModale(f.get());
    if (!f->property("premutoOk").toBool()) return false;
    codiceSalvato = f->property(proprietaCodice.toUtf8().constData()).toString();
    riga = f->property("StringaRigaGriglia").toString().split(QLatin1Char('|'));
    return true;
}

void FormElenco::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) {
        mrc::DimensionaForm(this, false, false);
        parentWidget()->resize(mrc::TwipInPixel(m_larghezza), parentWidget()->height());
    }
}

} // namespace ravo::client
