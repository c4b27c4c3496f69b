// The depreciation posting window; see frmCespitiContabilizza.h.
#include "assetprocessing/frmCespitiContabilizza.h"
#include "assetprocessing/frmCespitiContabilizzaParametri.h"
#include "assetprocessing/frmCespitiContabilizzaRiga.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "duedates/clsElaboraFatture.h"
#include "fields/modFormattazioneCampi.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <QKeySequence>
#include <algorithm>
#include <tuple>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
using P = PropostaContabilizzazione;

namespace {

const QString kCaption = QStringLiteral("Contabilizza ammortamenti");
const QString kFormatoImporto = QStringLiteral("###,###,##0.00");

// The position ties everything together: CaricaDati uses the same index for the heading, the
// recordset field and the grid cell. Keep this list, the column constants and the query's field
// order in step.
const char* const kIntestazioni[P::NumeroColonne] = {
    "IndNatura", "DesNatura", "CodiceCategoria", "DescrizioneCategoria", "TipoMovimentazione", "DesTipoAmm", "CDare",
    "cAvere", "Importo", "DesCDare", "DesCAvere", "CodiceValuta", "Cambio", "DataReg"};

bool Vuoto(const Variant& v) { return v.isNull() || v.isEmpty(); }

// Empty or unreadable values give an invalid QDate, which shows as empty text and sorts before the
// real dates.
QDate Data(const Variant& v) { return Vuoto(v) || !vb::IsDate(v) ? QDate() : vb::DateValue(v).date(); }

// The text a cell shows.
QString Testo(int colonna, const Variant& v) {
    // An empty result also serves as the test for "no account" in Contabilizza. Since other
    // columns are trimmed, an account made only of blanks counts as missing too.
    if (Vuoto(v)) return QString();
    switch (colonna) {
    case P::colImporto: return vb::Format(v, kFormatoImporto);
    case P::colDataReg: return Data(v).toString(QStringLiteral("dd/MM/yyyy"));
    default: return vb::AsText(v).trimmed();
    }
}

// These columns are sorted by value. Compared as text, "1000" would come before "9".
bool Numerica(int colonna) {
    return colonna == P::colIndNatura || colonna == P::colTipoMovimentazione || colonna == P::colImporto ||
           colonna == P::colCambio;
}

} // namespace

frmCespitiContabilizza::frmCespitiContabilizza(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCespitiContabilizza"), kCaption, Comando::Nessuno, parent, true),
      m_contabilizza(std::make_unique<clsCespitiContabilizza>()), m_pianoConti(std::make_unique<clsPianoConti>()),
      m_causaliContabili(std::make_unique<clsCausaliContabili>()), m_primaNota(std::make_unique<clsPrimaNota>()),
      m_elaboraFatture(std::make_unique<clsElaboraFatture>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // The five services must share one connection: Contabilizza opens its transaction on this one,
    // and only work done through the same connection is committed or rolled back with it.
    m_contabilizza->cn = m_pianoConti->cn = m_causaliContabili->cn = m_primaNota->cn = m_elaboraFatture->cn = cn;

    ActiveBarBand* b = acbControlli->Band(kBanda);
    mnuAnno = b->addComboBox(QStringLiteral("mnuAnno"), QStringLiteral("Anno"), QStringLiteral("Anno da contabilizzare"));
    b->addTool(QStringLiteral("mnuAggiorna"), QStringLiteral("&Aggiorna"), QStringLiteral("Aggiorna"))
        ->setDescription(QStringLiteral("Ricarica la proposta dell'anno"));
    b->addTool(QStringLiteral("mnuModifica"), QStringLiteral("&Modifica"), QStringLiteral("Modifica"))
        ->setDescription(QStringLiteral("Modifica i sottoconti della riga selezionata"));
    b->addTool(QStringLiteral("mnuElimina"), QStringLiteral("E&limina"), QStringLiteral("Elimina"))
        ->setDescription(QStringLiteral("Elimina la riga selezionata dalla proposta"));
    b->addTool(QStringLiteral("mnuContabilizza"), QStringLiteral("&Contabilizza"), QStringLiteral("Contabilizza"))
        ->setDescription(QStringLiteral("Genera le registrazioni in prima nota"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esci"))
        ->setDescription(QStringLiteral("Chiude il form"));
    acbControlli->RecalcLayout();
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { toolClick(t); });
    // Entering a year reloads the proposal at once; mnuAnno has no branch in toolClick.
    connect(acbControlli, &ActiveBar::TextEntered, this, [this](ActiveBarTool* t) {
        if (t == mnuAnno) CaricaDati(GetAnnoFromToolbar());
    });

    vsMovimenti = new FlexGrid(superficie());
    vsMovimenti->setObjectName(QStringLiteral("vsMovimenti"));
    vsMovimenti->setCols(P::NumeroColonne);
    // Row 0 is the heading, so grid row n shows m_righe[n - 1]. The methods that take a row number
    // count this way.
    vsMovimenti->setFixedRows(1);
    vsMovimenti->setRows(1);
    vsMovimenti->setExplorerBar(false);
    vsMovimenti->setSelectionModeSetting(FlexGrid::flexSelectionByRow);
    auto* l = new QVBoxLayout(superficie());
    l->setContentsMargins(mrc::TwipInPixel(60), mrc::TwipInPixel(60), mrc::TwipInPixel(60), mrc::TwipInPixel(60));
    l->addWidget(vsMovimenti);
    connect(vsMovimenti, &FlexGrid::GridDblClick, this, [this] { ModificaRiga(); });
    vsMovimenti->setInvioComeDoppioClic(true);
    connect(vsMovimenti->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int colonna) {
        // With the heading alone there is nothing to sort.
        if (vsMovimenti->Rows() > 1) Ordina(colonna);
    });

    DimensioneSuperficie(16500 - 60, 6000);
    // The frame's set-up without the standard table of shortcuts: the tools get theirs below.
    mrc::PosizionaAreaClient(this, vsSfondo, acbControlli);
    // The commands a keyboard user needs, each with its key in its tip; Alt and the
    // letter the caption marks too, where the main window's menus do not take it
    // (Alt+A and Alt+M open them).
    for (const auto& [nome, caption, tasto, alt] :
         {std::tuple{"mnuAggiorna", "&Aggiorna", "Ctrl+A", ""}, std::tuple{"mnuModifica", "&Modifica", "Ctrl+M", ""},
          std::tuple{"mnuElimina", "E&limina", "Ctrl+L", "Alt+L"},
          std::tuple{"mnuContabilizza", "Conta&bilizza", "Ctrl+B", "Alt+B"}}) {
        QList<QKeySequence> tasti{QKeySequence(QString::fromLatin1(tasto))};
        // An empty fourth entry means no Alt key: the first two tools get Ctrl only, the last two
        // get both.
        if (*alt) tasti << QKeySequence(QString::fromLatin1(alt));
        mrc::ImpostaTastoProprio(acbControlli, QString::fromLatin1(nome), QString::fromLatin1(caption), tasti);
    }
    mfc::ImpostaControlliForm(this, 315);
    MsgBar(QString());
    // The years must be filled and one selected first, because CaricaDati gets its year from the
    // text of that box.
    Init_Controlli();
    CaricaDati(GetAnnoFromToolbar());
}

frmCespitiContabilizza::~frmCespitiContabilizza() = default;

void frmCespitiContabilizza::Init_Controlli() {
    // Years from 2000 to the next one; the window opens on the last year with
    // depreciation to post (the current one when there is none).
    const int ultimo = QDate::currentDate().year() + 1;
    for (int anno = 2000; anno <= ultimo; ++anno) mnuAnno->AddItem(QString::number(anno));
    qint32 anno = m_contabilizza->UltimoAnnoAmmortamenti();
    // A year outside the list, such as 0, falls back on the current year.
    if (anno < 2000 || anno > ultimo) anno = QDate::currentDate().year();
    // The list starts at 2000 without gaps, so the position is the year less 2000: 2024 is entry
    // 24. If the first year changes, this subtraction and the test above must change with it.
    mnuAnno->comboBox()->setCurrentIndex(std::clamp(anno - 2000, 0, mnuAnno->comboBox()->count() - 1));
}

qint32 frmCespitiContabilizza::GetAnnoFromToolbar() const { return mcr::ConvertiInLong(Variant(mnuAnno->Text())); }

// Redraws one grid row from m_righe. `riga` counts from 1; with 0 or a row past the end, at()
// throws instead of reading outside the vector.
void frmCespitiContabilizza::mostraRiga(int riga) {
    const std::vector<Variant>& r = m_righe.at(size_t(riga - 1));
    for (int c = 0; c < P::NumeroColonne; ++c) vsMovimenti->setTextMatrix(riga, c, Testo(c, r[size_t(c)]));
}

// Replaces the whole proposal with what the service finds for the year. Accounts changed and rows
// deleted in the window live only in m_righe and the grid, so a reload discards them.
void frmCespitiContabilizza::CaricaDati(qint32 anno) {
    mcr::MousePointerClessidra();
    db::Recordset T;
    bool trovato = false;
    // An error in the query must not leave the hourglass on; the old proposal is still untouched
    // at this point.
    try {
        trovato = vb::CBool(m_contabilizza->LocalizzaAmmDaContab(T, Variant(anno)));
    } catch (...) {
        mcr::MousePointerDefault();
        throw;
    }
    // Read before the grid is emptied, so a reload can put the cursor back where it was.
    const int rigaPrima = vsMovimenti->Row(), colonnaPrima = vsMovimenti->Col();
    for (int c = 0; c < P::NumeroColonne; ++c) {
        vsMovimenti->setTextMatrix(0, c, QString::fromLatin1(kIntestazioni[c]));
        vsMovimenti->setColAlignment(c, c == 0 ? FlexGrid::flexAlignLeftCenter : FlexGrid::flexAlignGeneral);
    }
    m_righe.clear();
    vsMovimenti->setRows(1);
    if (trovato) {
        for (; !T.Eof(); T.MoveNext()) {
            std::vector<Variant> r;
            // Fields are read by position, and the raw values are kept so that sorting and posting
            // do not depend on the displayed text.
            for (int c = 0; c < P::NumeroColonne; ++c) r.push_back(T.Fields(c).Value());
            m_righe.push_back(std::move(r));
        }
        // The texts are prepared first and appended in one call, in the same order as m_righe.
        std::vector<QStringList> testi;
        for (const auto& r : m_righe) {
            QStringList celle;
            for (int c = 0; c < P::NumeroColonne; ++c) celle << Testo(c, r[size_t(c)]);
            testi.push_back(celle);
        }
        vsMovimenti->AppendRows(testi);
        vsMovimenti->AutoSize(0, P::NumeroColonne - 1);
        vsMovimenti->setColWidth(P::colImporto, std::max(900, vsMovimenti->ColWidth(P::colImporto)));
        ImpostaColorazioneGriglia();
        vsMovimenti->setCol(0);
        // The place is restored by number, not by content, and only if it still exists: after a
        // reload from five rows to three, Rows() is 4 and a cursor that was on row 5 is not put
        // back.
        if (rigaPrima > 0 && rigaPrima < vsMovimenti->Rows()) vsMovimenti->setRow(rigaPrima);
        if (colonnaPrima >= 0 && colonnaPrima < P::NumeroColonne) vsMovimenti->setCol(colonnaPrima);
    } else {
        vsMovimenti->AutoSize(0, P::NumeroColonne - 1);
    }
    T.Close();
    mcr::MousePointerDefault();
}

void frmCespitiContabilizza::ImpostaColorazioneGriglia() {
    // The colour range starts at row 1, which does not exist while the grid holds only its
    // heading.
    if (vsMovimenti->Rows() < 2) return;
    vsMovimenti->setCellBackColor(1, P::colCDare, vsMovimenti->Rows() - 1, P::colCAvere,
                                  FlexGrid::ColoreVB(ColoreModificabile));
}

// Counts the heading as the grid does, so loops run from 1 to below Rows(). An empty proposal
// gives 1 and such a loop does nothing.
int frmCespitiContabilizza::Rows() const { return int(m_righe.size()) + 1; }

// Returns the stored value, not the cell's text. Both indexes are checked by at(), so a wrong one
// throws.
Variant frmCespitiContabilizza::Valore(int riga, int colonna) const {
    return m_righe.at(size_t(riga - 1)).at(size_t(colonna));
}

bool frmCespitiContabilizza::selezioneValida() {
    const int r = vsMovimenti->Row();
    // Row 0 is the heading and a negative row means no selection; both are refused with a message,
    // so callers can go on to use riga - 1.
    if (r > 0 && r < vsMovimenti->Rows()) return true;
    Beep();
    MsgBox(QStringLiteral("Selezionare un rigo valido."), vbExclamation, kCaption);
    return false;
}

// Lets the user change the two accounts of the selected row, in memory only: nothing is written to
// the database before Contabilizza.
void frmCespitiContabilizza::ModificaRiga() {
    if (!selezioneValida()) return;
    const int riga = vsMovimenti->Row();
    // This reference is used again after the dialog closes, so nothing may reload, sort or erase
    // from m_righe while it is open.
    std::vector<Variant>& r = m_righe.at(size_t(riga - 1));
    mcr::MousePointerClessidra();
    frmCespitiContabilizzaRiga dlg(this);
    dlg.setRigo(riga);
    const QString dare = Testo(P::colCDare, r[P::colCDare]), avere = Testo(P::colCAvere, r[P::colCAvere]);
    dlg.txtSottoconto[0]->setText(dare);
    dlg.txtSottoconto[1]->setText(avere);
    dlg.txtDesSottoconto[0]->setText(m_pianoConti->GetDescrizioneSottoconto(Variant(dare)));
    dlg.txtDesSottoconto[1]->setText(m_pianoConti->GetDescrizioneSottoconto(Variant(avere)));
    mcr::MousePointerDefault();
    dlg.exec();
    if (!dlg.premutoOk) return;
    // The accounts and their descriptions change together. The descriptions are looked up from the
    // accounts returned, so the row cannot keep the text of the old ones.
    r[P::colCDare] = Variant(dlg.sottocontoDare);
    r[P::colCAvere] = Variant(dlg.sottocontoAvere);
    r[P::colDesCDare] = Variant(m_pianoConti->GetDescrizioneSottoconto(Variant(dlg.sottocontoDare)));
    r[P::colDesCAvere] = Variant(m_pianoConti->GetDescrizioneSottoconto(Variant(dlg.sottocontoAvere)));
    mostraRiga(riga);
}

void frmCespitiContabilizza::EliminaRiga() {
    if (!selezioneValida()) return;
    if (MsgBox(QStringLiteral("Sei conferma l'eliminazione della riga selezionata?"), vbQuestion | vbYesNo, kCaption) !=
        vbYes)
        return;
    const int riga = vsMovimenti->Row();
    // Both copies lose the same row: grid row 3 is m_righe[2]. Removing it from one alone would
    // shift the rows below, and later edits would hit the wrong entry.
    m_righe.erase(m_righe.begin() + (riga - 1));
    vsMovimenti->RemoveItem(riga);
}

// Sorts m_righe and redraws the grid from it, which keeps row n and m_righe[n - 1] matched. The
// order is always ascending.
void frmCespitiContabilizza::Ordina(int colonna) {
    if (colonna < 0 || colonna >= P::NumeroColonne || m_righe.empty()) return;
    // A stable sort keeps the former order among equal rows, so clicking the category heading and
    // then the date heading gives rows by date and, within a date, by category.
    std::stable_sort(m_righe.begin(), m_righe.end(), [colonna](const auto& a, const auto& b) {
        const Variant &x = a[size_t(colonna)], &y = b[size_t(colonna)];
        if (colonna == P::colDataReg) return Data(x) < Data(y);
        if (Numerica(colonna)) return mcr::ConvertiInDouble(x) < mcr::ConvertiInDouble(y);
        return Testo(colonna, x).compare(Testo(colonna, y), Qt::CaseInsensitive) < 0;
    });
    for (int riga = 1; riga < vsMovimenti->Rows(); ++riga) mostraRiga(riga);
}

// Checks the accounts, asks for the two reasons, then posts in one transaction. The checks and the
// dialog come first, so stopping there leaves nothing to undo.
void frmCespitiContabilizza::Contabilizza() {
    for (int riga = 1; riga < Rows(); ++riga) {
        // True when the debit account is missing. It is tested first, so a row lacking both is
        // reported for "Dare"; the first incomplete row stops the whole posting.
        const bool dare = Testo(P::colCDare, Valore(riga, P::colCDare)).isEmpty();
        if (!dare && !Testo(P::colCAvere, Valore(riga, P::colCAvere)).isEmpty()) continue;
        Beep();
        MsgBox(QStringLiteral("Per la riga n. %1 non è stato indicato il sottoconto da inserire in '%2', impossibile "
                              "continuare.")
                   .arg(riga)
                   .arg(dare ? QStringLiteral("Dare") : QStringLiteral("Avere")),
               vbInformation, kCaption);
        return;
    }
    QString causaleOrd, causaleAnt;
    {
        // The block ends the dialog's life before the posting starts, so its two answers are
        // copied out.
        frmCespitiContabilizzaParametri parametri(this);
        parametri.exec();
        if (!parametri.premutoOk) return;
        causaleOrd = parametri.causaleAmmOrd;
        causaleAnt = parametri.causaleAmmAnt;
    }
    const qint16 anno = qint16(GetAnnoFromToolbar());
    const db::ConnectionPtr& cn = m_contabilizza->cn;
    const qint32 h = mrc::HandleFinestra(this);
    qint32 registrazioni = 0;
    // A posting into a year the year change closed is told as the journal tells it.
    EsercizioChiusoPostato chiuso(*m_primaNota);
    mcr::MousePointerClessidra();
    // Every registration of the year, or none: the numbers and lines are taken
    // inside one transaction, the warnings shown after it.
    cn->BeginTrans();
    try {
        // The dates are collected and the recordset closed first, so the postings below do not run
        // while it is still open on the connection.
        std::vector<QString> date;
        {
            db::Recordset T;
            if (m_contabilizza->LocalizzaAmmDaContabRiepilogoDate(T, anno))
                for (; !T.Eof(); T.MoveNext())
                    date.push_back(Testo(P::colDataReg, mcr::GetValoreCampo(T.Fields(QStringLiteral("DataReg")), Variant(QString()))));
            T.Close();
        }
        // Each date is tried once for each of the two types, so three dates make six calls. Only a
        // result above zero counts: if one of the six returns 0, the final message says five.
        for (const QString& data : date)
            for (const qint16 tipo : {qint16(11), qint16(12)}) {
                // A fresh variable for each call, so no number carries over from the previous
                // registration.
                Variant numero;
                if (m_contabilizza->GeneraScritturaPrimaNota(this, *m_primaNota, *m_causaliContabili,
                                                             *m_elaboraFatture, *this, tipo, data, causaleOrd,
                                                             causaleAnt, numero, mrc::clientID, h) > 0)
                    ++registrazioni;
            }
        cn->CommitTrans();
    } catch (...) {
        // A failing rollback is swallowed on purpose: the `throw` below then still passes on the
        // error that stopped the posting, not the one from the rollback.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        mcr::MousePointerDefault();
        // Shown only once the transaction has ended, so no message box holds it open while waiting
        // for the user. The success path keeps the same order.
        m_primaNota->MostraAvvisi();
        // The error reaches the program's report, after the rollback.
        throw;
    }
    mcr::MousePointerDefault();
    m_primaNota->MostraAvvisi();
    Beep();
    // No registration is a normal outcome, not an error: the transaction has been committed and
    // the user is told that nothing was added.
    if (registrazioni == 0)
        MsgBox(QStringLiteral("Non è stata aggiunta nessuna nuova registrazione."), vbInformation, kCaption);
    else
        MsgBox(QStringLiteral("Operazione terminata con successo, create n. %1 registrazioni in prima nota.")
                   .arg(registrazioni),
               vbInformation, kCaption);
    chiuso.Mostra(kCaption);
}

// Tools are matched by the names given in the constructor, so a renamed tool must be renamed here
// too. A name without a branch does nothing here.
void frmCespitiContabilizza::toolClick(ActiveBarTool* tool) {
    const QString& nome = tool->Name();
    if (nome == QLatin1String("mnuAggiorna")) CaricaDati(GetAnnoFromToolbar());
    else if (nome == QLatin1String("mnuModifica")) ModificaRiga();
    else if (nome == QLatin1String("mnuElimina")) EliminaRiga();
    else if (nome == QLatin1String("mnuContabilizza")) Contabilizza();
}

} // namespace ravo::client
