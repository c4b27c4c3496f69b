/*
 * Builds, fills and edits a tree whose node keys carry the codes, so that a key alone tells the
 * level and the row to work on. Opening the window reads the groups; clicking a group or an
 * account reads the rows below it, and a full load replaces the tree from the root. Toolbar
 * commands arrive at StrumentoFinestra, which turns exceptions into a message. Add and change open
 * frmPianoContiConto modally and, after its confirmation, patch just the touched node with the
 * stored description. Deletion and search go through m_piano.
 */
#include "frmPianoContiAv.h"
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
#include "ImmaginiAlbero.h"
#include "frmPianoContiCerca.h"
#include "frmPianoContiConto.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

// Longer than a key made of codes, so it cannot collide with one: those have 3, 5 or 8 characters.
const QString frmPianoContiAv::kRadice = QStringLiteral("KPIANOCONTI");

namespace {

const QString kBanda = QStringLiteral("tlbStandard");
const QString kSelezionare = QStringLiteral("Selezionare un nodo del Piano Dei Conti");
const QString kStampa = QStringLiteral("frmStampaPianoConti");

// The codes in a node key, by position; empty beyond the key's end.
struct Codici {
    QString g, c, s;
};
// Splits by fixed widths of 2, 2 and 3 after the leading K: "K0102003" gives "01", "02", "003",
// and "K01" gives "01" with two empty parts. The root key would be cut into meaningless pieces, so
// callers must rule it out by level or by key first.
Codici daChiave(const QString& chiave) { return {chiave.mid(1, 2), chiave.mid(3, 2), chiave.mid(5, 3)}; }

// Inverse of daChiave. The codes must come in their full widths, since nothing is padded here: a
// one-digit group would give a key of 2 characters, which livelloChiave takes for no level.
QString chiaveDi(const QString& g, const QString& c, const QString& s) {
    return QStringLiteral("K") + g + c + s;
}

enum class Livello { Nessuno, Radice, Gruppo, Conto, Sottoconto };
// Reads the level from the key's length alone: "K01" is a group, "K0102" an account, "K0102003" a
// sub-account. An empty or odd key gives Nessuno, for which the callers load and preset nothing.
Livello livelloChiave(const QString& k) {
    if (k == frmPianoContiAv::kRadice) return Livello::Radice;
    switch (k.size()) {
    case 3: return Livello::Gruppo;
    case 5: return Livello::Conto;
    case 8: return Livello::Sottoconto;
    default: return Livello::Nessuno;
    }
}


} // namespace

frmPianoContiAv::frmPianoContiAv(QWidget* parent)
    : FinestraAlbero(QStringLiteral("frmPianoContiAv"), QStringLiteral("Piano dei conti"), QStringLiteral("trwPianoConti"),
                     QStringLiteral("pnlMessaggi"), 8000, true, kStampa, parent),
      m_piano(std::make_unique<clsPianoConti>()) {
    // The connection has to be in place before Carica_Gruppi, the last step of this constructor,
    // makes the first read through m_piano.
    m_piano->cn = mrc::ConnessioneAziendaAttiva();
    trwPianoConti = albero;
    trwPianoConti->setFont(QFont(QStringLiteral("Liberation Sans Narrow"), 8));
    ActiveBarBand* b = Banda();
    b->addTool(QStringLiteral("mnuEsplodiTutto"), QStringLiteral("Es&pandi"))->setTwoState(true);
    b->addTool(QStringLiteral("mnuTrova"), QStringLiteral("&Trova"))->setDescription(QStringLiteral("Ricerca un gruppo/conto/sottoconto"));
    b->addSeparator();
    b->addTool(QStringLiteral("mnuAggiungi"), QStringLiteral("&Aggiungi"));
    b->addTool(QStringLiteral("mnuModifica"), QStringLiteral("&Modifica"));
    b->addTool(QStringLiteral("mnuElimina"), QStringLiteral("&Elimina"));
    b->addSeparator();
    b->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("Esci"))->setDescription(QStringLiteral("Chiude il form"));
    b->addTool(QStringLiteral("mnuHelp"), QStringLiteral("Help"));
    // Closes the set-up of the band, so the tools are added before it and the two own keys are
    // given after it.
    CompletaBarra();
    // Their letters are the user's keys: the shared set-up of the band takes them away.
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuEsplodiTutto"), QStringLiteral("Es&pandi"),
                             {QKeySequence(QStringLiteral("Alt+P"))});
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuTrova"), QStringLiteral("&Trova"),
                             {QKeySequence(QStringLiteral("Alt+T"))});

    // Keeps the picture in step with the open state: 4 for an open group and 5 for an open
    // account, put back to 3 and 1 by the Collapse handler. Root and sub-accounts keep theirs.
    connect(trwPianoConti, &TreeView::Expand, this, [this](QTreeWidgetItem* n) {
        const Livello l = livelloChiave(TreeView::Key(n));
        if (l == Livello::Gruppo) trwPianoConti->setPicture(n, 4);
        else if (l == Livello::Conto) trwPianoConti->setPicture(n, 5);
    });
    connect(trwPianoConti, &TreeView::Collapse, this, [this](QTreeWidgetItem* n) {
        const Livello l = livelloChiave(TreeView::Key(n));
        if (l == Livello::Gruppo) trwPianoConti->setPicture(n, 3);
        else if (l == Livello::Conto) trwPianoConti->setPicture(n, 1);
    });
    // Loads the children on demand. A second click on the same node reads again, which brings in
    // rows added meanwhile; nodes already there stay as they are, with their old label, because
    // their keys are refused as duplicates.
    connect(trwPianoConti, &TreeView::NodeClick, this, [this](QTreeWidgetItem* n) {
        if (!n) return;
        const QString k = TreeView::Key(n);
        const Codici c = daChiave(k);
        const Livello l = livelloChiave(k);
        if (l == Livello::Gruppo) Carica_RamoGruppo(c.g);
        else if (l == Livello::Conto) Carica_RamoConto(c.g, c.c);
        // Looks the node up again by key instead of using the pointer from before the load.
        if (QTreeWidgetItem* ancora = trwPianoConti->Find(k)) trwPianoConti->EnsureVisible(ancora);
    });
    // Just a leaf opens the edit window on a double click; on the upper levels the gesture is left
    // to the tree's own handling.
    connect(trwPianoConti, &TreeView::DblClick, this, [this] {
        QTreeWidgetItem* n = nodoSelezionato();
        if (n && livelloChiave(TreeView::Key(n)) == Livello::Sottoconto) Modifica();
    });

    // Keys reach the shared change handler only while a sub-account is selected, the same
    // condition as for the double click.
    eventi->onFormKeyPress([this](int& k) {
        QTreeWidgetItem* n = nodoSelezionato();
        if (n && livelloChiave(TreeView::Key(n)) == Livello::Sottoconto) mfc::KeyPressFormModifica(this, k);
    });

    Carica_Gruppi();
}

frmPianoContiAv::~frmPianoContiAv() = default;

QTreeWidgetItem* frmPianoContiAv::nodoSelezionato() const { return trwPianoConti->SelectedItem(); }

// ---- Loads ----

void frmPianoContiAv::CaricaRighe(db::Recordset& rs) {
    // Turns rows into nodes, with Null codes read as empty text. A parent must come before its
    // children in the recordset or be in the tree already, otherwise the child is refused and does
    // not show.
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString g = vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Gruppo")), Variant(QString())));
        const QString c = vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Conto")), Variant(QString())));
        const QString s = vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Sottoconto")), Variant(QString())));
        const QString d = vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Descrizione")), Variant(QString())));
        // A row without a group, or with a sub-account but no account, has no place in the tree
        // and is passed over.
        if (g.isEmpty() || (c.isEmpty() && !s.isEmpty())) continue;
        // A key already present or a missing parent: TreeView::Add refuses it.
        if (c.isEmpty()) trwPianoConti->Add(kRadice, chiaveDi(g, {}, {}), g + QLatin1Char(' ') + d, 3, 4);
        else if (s.isEmpty()) trwPianoConti->Add(chiaveDi(g, {}, {}), chiaveDi(g, c, {}), c + QLatin1Char(' ') + d, 1, 5);
        else trwPianoConti->Add(chiaveDi(g, c, {}), chiaveDi(g, c, s), s + QLatin1Char(' ') + d, 2, 7);
    }
}

// Shared by the group load and the full load, which differ in the message and in the clsPianoConti
// method passed as a member pointer. The pointer is applied through get(), as unique_ptr has no
// ->* operator. When the read returns false, the tree holds the root alone.
void frmPianoContiAv::CaricaDaRadice(const QString& messaggio, bool (clsPianoConti::*lettura)(db::Recordset&)) {
    {
        // The inner block ends the hourglass and the recordset before the message bar is cleared.
        ClessidraAlbero cl;
        AzzeraTreeView(trwPianoConti);
        trwPianoConti->Add(QString(), kRadice, QStringLiteral("PIANO DEI CONTI"), 6, 6);
        MsgBar(messaggio);
        db::Recordset rs;
        try {
            if ((m_piano.get()->*lettura)(rs)) CaricaRighe(rs);
        } catch (const std::exception&) {
            // A failing read leaves the tree with what it could load.
        }
    }
    MsgBar(QString());
}

// Leaves the root open with the groups visible; their accounts arrive later, through NodeClick.
void frmPianoContiAv::Carica_Gruppi() {
    CaricaDaRadice(QStringLiteral("Attendere caricamento dei gruppi in corso..."), &clsPianoConti::LocalizzaTuttiGruppi);
    TreeView::setExpanded(trwPianoConti->Find(kRadice), true);
}

// Adds the branch to the existing tree without emptying it. A failed read is swallowed, so the
// group stays without the new rows and the message bar is cleared all the same.
void frmPianoContiAv::Carica_RamoGruppo(const QString& gruppo) {
    MsgBar(QStringLiteral("Attendere caricamento conti ..."));
    {
        ClessidraAlbero cl;
        db::Recordset rs;
        try {
            if (m_piano->LocalizzaRamoGruppo(rs, Variant(gruppo))) CaricaRighe(rs);
        } catch (const std::exception&) {
        }
    }
    MsgBar(QString());
}

void frmPianoContiAv::Carica_RamoConto(const QString& gruppo, const QString& conto) {
    MsgBar(QStringLiteral("Attendere caricamento sottoconti ..."));
    {
        ClessidraAlbero cl;
        db::Recordset rs;
        try {
            if (m_piano->LocalizzaRamoConto(rs, Variant(gruppo), Variant(conto))) CaricaRighe(rs);
        } catch (const std::exception&) {
        }
    }
    MsgBar(QString());
}

// Unlike Carica_Gruppi it expands nothing: its callers in this window follow it with
// EspandiTreeView.
void frmPianoContiAv::Carica_Tutti() {
    CaricaDaRadice(QStringLiteral("Attendere caricamento di tutti i gruppi/conti/sottoconti ..."),
                   &clsPianoConti::LocalizzaTutti);
}

void frmPianoContiAv::EspandiTreeView(TreeView* t) {
    // Positions in the tree run from 1 to Count, not from 0.
    for (int i = t->Count(); i >= 1; --i) TreeView::setExpanded(t->Node(i), true);
}

void frmPianoContiAv::AzzeraTreeView(TreeView* t) {
    // Removes from the last position down, because each removal shifts what follows it: going
    // upwards would skip nodes and run past the end.
    for (int i = t->Count(); i >= 1; --i) t->Remove(i);
}

// ---- Node operations ----

void frmPianoContiAv::AggiungiNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto,
                                           const QString& Descrizione) {
    // The deepest code that is not empty decides the level, the parent and the label: "01", "02",
    // "" hangs "K0102" under "K01" with the label "02 " plus the description. Add gives null when
    // it refuses the node, for instance under a branch without its parent, and then nothing
    // scrolls.
    const QString g = vb::AsText(Gruppo), c = vb::AsText(Conto), s = vb::AsText(Sottoconto);
    QTreeWidgetItem* n = nullptr;
    if (c.isEmpty()) n = trwPianoConti->Add(kRadice, chiaveDi(g, {}, {}), g + QLatin1Char(' ') + Descrizione, 3, 4);
    else if (s.isEmpty()) n = trwPianoConti->Add(chiaveDi(g, {}, {}), chiaveDi(g, c, {}), c + QLatin1Char(' ') + Descrizione, 1, 5);
    else n = trwPianoConti->Add(chiaveDi(g, c, {}), chiaveDi(g, c, s), s + QLatin1Char(' ') + Descrizione, 2, 7);
    if (n) trwPianoConti->EnsureVisible(n);
}

void frmPianoContiAv::AggiornaEtichettaNodoTreeView(const Variant& Gruppo, const Variant& Conto,
                                                    const Variant& Sottoconto, const QString& Descrizione) {
    const QString g = vb::AsText(Gruppo), c = vb::AsText(Conto), s = vb::AsText(Sottoconto);
    // A node whose branch has not been loaded is not found and needs no update: it will get the
    // stored description when it is read.
    QTreeWidgetItem* n = trwPianoConti->Find(chiaveDi(g, c, s));
    if (!n) return;
    // The label shows the code of its own level only, as in CaricaRighe: for "01", "02", "003" it
    // starts with "003".
    const QString codice = !s.isEmpty() ? s : !c.isEmpty() ? c : g;
    trwPianoConti->setText(n, codice + QLatin1Char(' ') + Descrizione);
    trwPianoConti->EnsureVisible(n);
}

void frmPianoContiAv::RimuoviNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto) {
    trwPianoConti->Remove(chiaveDi(vb::AsText(Gruppo), vb::AsText(Conto), vb::AsText(Sottoconto)));
}

void frmPianoContiAv::SelezionaNodoTreeView(const Variant& Gruppo, const Variant& Conto, const Variant& Sottoconto) {
    QTreeWidgetItem* n = trwPianoConti->Find(chiaveDi(vb::AsText(Gruppo), vb::AsText(Conto), vb::AsText(Sottoconto)));
    if (!n) return;
    trwPianoConti->EnsureVisible(n);
    trwPianoConti->setSelectedItem(n);
}

// ---- Commands ----

void frmPianoContiAv::StrumentoFinestra(const QString& nome) {
    static const QStringList conValidazione{QStringLiteral("mnuEsplodiTutto"), QStringLiteral("mnuTrova"),
                                            QStringLiteral("mnuAggiungi"), QStringLiteral("mnuModifica"),
                                            QStringLiteral("mnuElimina")};
    // A field that fails its validation stops the command before it starts. Exit and print are not
    // in the list and go ahead regardless.
    if (conValidazione.contains(nome) && !eventi->ValidateActiveControl()) return;
    // The commands run modal windows, during which this window may be destroyed. The guard turns
    // null in that case, and the handler then leaves without touching a member.
    QPointer<frmPianoContiAv> guardia(this);
    try {
        if (nome == QLatin1String("mnuEsplodiTutto")) esplodiTutto();
        else if (nome == QLatin1String("mnuTrova")) {
            // The search selects its hit by key, so the whole chart must be in the tree first. A
            // checked tool means that it has been loaded already, and the tree is left alone.
            ActiveBarTool* t = acbControlli->Tool(kBanda, QStringLiteral("mnuEsplodiTutto"));
            if (!t->Checked()) {
                Carica_Tutti();
                EspandiTreeView(trwPianoConti);
                t->setChecked(true);
            }
            TrovaNodo();
        } else if (nome == QLatin1String("mnuAggiungi")) Aggiungi();
        else if (nome == QLatin1String("mnuModifica")) Modifica();
        else if (nome == QLatin1String("mnuElimina")) Elimina();
        else if (nome == QLatin1String("mnuEsci")) Esci();
        else if (nome == QLatin1String("mnuStampa")) Stampa();
    } catch (const std::exception& e) {
        if (!guardia) return;
        mcr::MousePointerDefault();
        Beep();
        MsgBox(QString::fromUtf8(e.what()), vbExclamation, windowTitle());
    }
}

// The tool's checked state records what the tree holds: checked for the full chart, unchecked for
// the groups. It is changed after the load, so an exception on the way leaves it as it was.
void frmPianoContiAv::esplodiTutto() {
    ActiveBarTool* t = acbControlli->Tool(kBanda, QStringLiteral("mnuEsplodiTutto"));
    if (t->Checked()) {
        Carica_Gruppi();
        EspandiTreeView(trwPianoConti);
        t->setChecked(false);
    } else {
        Carica_Tutti();
        EspandiTreeView(trwPianoConti);
        t->setChecked(true);
    }
}

void frmPianoContiAv::TrovaNodo() {
    frmPianoContiCerca f(this);
    // Proposes the last text confirmed in this window. Cancelling returns before the assignment
    // below, so that text survives.
    f.TestoRicercato = m_ultimoTesto;
    mcr::MousePointerDefault();
    f.exec();
    if (!f.premutoOk) return;
    m_ultimoTesto = f.TestoRicercato;
    Variant g{QString()}, c{QString()}, s{QString()};
    QTreeWidgetItem* n = nodoSelezionato();
    // The search starts from the selected node's codes, or from empty codes with the root or
    // nothing selected. The same three variables then carry the codes of the hit, which are used
    // to select its node.
    if (n && TreeView::Key(n) != kRadice) {
        const Codici k = daChiave(TreeView::Key(n));
        g = Variant(k.g);
        c = Variant(k.c);
        s = Variant(k.s);
    }
    bool trovato = false;
    {
        ClessidraAlbero cl;
        trovato = m_piano->Ricerca(Variant(m_ultimoTesto), g, c, s);
    }
    if (trovato) {
        SelezionaNodoTreeView(g, c, s);
        return;
    }
    Beep();
    MsgBox(QStringLiteral("Impossibile trovare il testo ricercato."), vbExclamation, windowTitle());
}

// The selected node for add and change; none: the message, false.
bool frmPianoContiAv::nodoPerComando(QString& chiave) {
    QTreeWidgetItem* n = nodoSelezionato();
    if (!n) {
        Beep();
        MsgBox(kSelezionare, vbExclamation, windowTitle());
        return false;
    }
    chiave = TreeView::Key(n);
    return true;
}

void frmPianoContiAv::Aggiungi() {
    QString chiave;
    if (!nodoPerComando(chiave)) return;
    const Livello l = livelloChiave(chiave);
    const Codici k = daChiave(chiave);
    std::unique_ptr<frmPianoContiConto> f;
    {
        ClessidraAlbero cl;
        f = std::make_unique<frmPianoContiConto>();
        auto fisso = [](QLineEdit* e, const QString& t) {
            e->setText(t);
            mfc::DisabilitaControllo(e);
        };
        // The levels above the new row are filled and disabled: from a group its code is fixed,
        // from an account or a sub-account both group and account are, so a selected sub-account
        // gets a sibling. From the root nothing is preset and a row of any level can be keyed.
        if (l == Livello::Gruppo || l == Livello::Conto || l == Livello::Sottoconto) {
            fisso(f->txtCodGruppo, k.g);
            fisso(f->txtDesGruppo, m_piano->GetDescrizione(Variant(k.g), Variant(QString()), Variant(QString())));
        }
        if (l == Livello::Conto || l == Livello::Sottoconto) {
            fisso(f->txtCodConto, k.c);
            fisso(f->txtDesConto, m_piano->GetDescrizione(Variant(k.g), Variant(k.c), Variant(QString())));
        }
    }
    mrc::MostraModale(f.get());
    if (!f->premutoOk) return;
    // Takes the description from the archive by the confirmed codes, whichever level the user
    // ended on, and not from a particular text box of the window.
    const QString d = m_piano->GetDescrizione(Variant(f->GruppoAttivo), Variant(f->ContoAttivo), Variant(f->SottocontoAttivo));
    AggiungiNodoTreeView(Variant(f->GruppoAttivo), Variant(f->ContoAttivo), Variant(f->SottocontoAttivo), d);
    // From a group or an account the selection stays on the parent, so a further add goes under
    // the same one.
    if (l == Livello::Sottoconto)
        SelezionaNodoTreeView(Variant(f->GruppoAttivo), Variant(f->ContoAttivo), Variant(f->SottocontoAttivo));
}

void frmPianoContiAv::Modifica() {
    QString chiave;
    if (!nodoPerComando(chiave)) return;
    const Livello l = livelloChiave(chiave);
    const Codici k = daChiave(chiave);
    std::unique_ptr<frmPianoContiConto> f;
    {
        ClessidraAlbero cl;
        f = std::make_unique<frmPianoContiConto>();
        if (l == Livello::Gruppo || l == Livello::Conto || l == Livello::Sottoconto) f->txtCodGruppo->setText(k.g);
        if (l == Livello::Conto || l == Livello::Sottoconto) f->txtCodConto->setText(k.c);
        if (l == Livello::Sottoconto) f->txtCodSConto->setText(k.s);
        // At most one flag is set. The edit window uses it on the first focus of the group code to
        // jump to that description, which loads the row. With the root selected all three are
        // false and the window starts at key entry.
        f->FocusDesGruppo = l == Livello::Gruppo;
        f->FocusDesConto = l == Livello::Conto;
        f->FocusDesSottoconto = l == Livello::Sottoconto;
    }
    mrc::MostraModale(f.get());
    if (!f->premutoOk) return;
    // The codes come from the window, not from the node, since with the root selected they are
    // keyed there.
    const Variant g(f->GruppoAttivo), c(f->ContoAttivo), s(f->SottocontoAttivo);
    AggiornaEtichettaNodoTreeView(g, c, s, m_piano->GetDescrizione(g, c, s));
    SelezionaNodoTreeView(g, c, s);
}

void frmPianoContiAv::Elimina() {
    QTreeWidgetItem* n = nodoSelezionato();
    if (!n || TreeView::Key(n) == kRadice) {
        Beep();
        return;
    }
    // The key is copied now, so nothing after the question depends on the node pointer.
    const QString chiave = TreeView::Key(n);
    const Livello l = livelloChiave(chiave);
    const Codici k = daChiave(chiave);
    const Variant g(k.g), c(k.c), s(k.s);
    QString rifiuto;
    // One check for each level, made before the question: a group must have no accounts, an
    // account no sub-accounts. The codes below the node's level are empty text.
    if (l == Livello::Gruppo && m_piano->GruppoConConti(g))
        rifiuto = QStringLiteral("Impossibile cancellare il gruppo esistono conti associati.");
    else if (l == Livello::Conto && m_piano->ContoConSottoconti(g, c))
        rifiuto = QStringLiteral("Impossibile cancellare il conto esistono sottoconti associati.");
    else if (l == Livello::Sottoconto && m_piano->SottocontoMovimentato(g, c, s))
        // Deleting it would leave journal lines on a missing account.
        rifiuto = QStringLiteral("Sottoconto movimentato o con saldi: impossibile eliminarlo.");
    if (!rifiuto.isEmpty()) {
        Beep();
        MsgBox(rifiuto, vbExclamation, windowTitle());
        return;
    }
    Beep();
    if (MsgBox(QStringLiteral("Cancellazione dati dall'archivio.") + QChar(13) + QStringLiteral("Vuoi cancellare ?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    QString errore;
    {
        ClessidraAlbero cl;
        const db::ConnectionPtr& cn = m_piano->cn;
        // The row and its balances go together or not at all. A failing commit also ends in the
        // rollback.
        cn->BeginTrans();
        try {
            m_piano->CancellaRecord(g, c, s);
            m_piano->CancellaRecordSaldi(g, c, s);
            cn->CommitTrans();
        } catch (const std::exception& e) {
            cn->RollbackTrans();
            // The text is kept and shown after the block, so no message box waits for the user
            // with the transaction open.
            errore = QString::fromUtf8(e.what());
        }
    }
    if (!errore.isEmpty()) {
        Beep();
        MsgBox(errore, vbExclamation, windowTitle());
        return;
    }
    // Reached only after the commit, so the tree never loses a node whose row is still stored.
    RimuoviNodoTreeView(g, c, s);
}

} // namespace ravo::client
