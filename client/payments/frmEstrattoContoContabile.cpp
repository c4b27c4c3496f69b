// The statement-of-account window; see frmEstrattoContoContabile.h.
#include "payments/frmEstrattoContoContabile.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "core/FormEstrattoConto.h"
#include "db/Recordset.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsEstrattoContoContabile.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// Gives the day shown in the title and the reference day passed to the statement service. Being a
// function object, it can be replaced by one that returns a fixed day.
std::function<QDate()> frmEstrattoContoContabile::Oggi = [] { return QDate::currentDate(); };

namespace {
// The rightmost fields start at 7700 and are 1560 wide, so they end at 9260, just inside this
// width. A field added further right would be cut off by the fixed panels.
constexpr int kLarghezzaCampi = 9300;   // the fields' panels, in twips
const QString kAiutoCodice = QStringLiteral(
    " Digitare il Codice del Cliente. (Premere F4 per la lista dei codici) (Premere F3 per inserire un nuovo cliente)");

// One grid column. The texts are read with fromLatin1 in Init_Griglie, so they should stay plain
// ASCII; an empty formato sets no number format.
struct Colonna {
    const char* caption;
    int larghezza;
    int allineamento;
    const char* formato;
};
// The thirteen entries run parallel to the field names in kCampi: the n-th field fills the n-th
// column. Adding, removing or moving a column means doing the same in both, or values appear under
// the wrong caption.
const Colonna kColonne[] = {
    {" Descrizione", 2700, FlexGrid::flexAlignLeftCenter, ""},
    {" N.Doc.", 600, FlexGrid::flexAlignRightCenter, ""},
    {"S.Doc.", 550, FlexGrid::flexAlignLeftCenter, ""},
    {"", 650, FlexGrid::flexAlignRightCenter, ""},
    {"Data", 1000, FlexGrid::flexAlignCenterCenter, ""},
    {"Val.", 500, FlexGrid::flexAlignRightCenter, ""},
    {"Importo", 1150, FlexGrid::flexAlignRightCenter, "###,###,##0.00"},
    {"Pagato", 1150, FlexGrid::flexAlignRightCenter, "###,###,##0.00"},
    {"Saldo progr.", 1150, FlexGrid::flexAlignRightCenter, ""},
    {"Note", 1150, FlexGrid::flexAlignLeftCenter, ""},
    {"Progr.", 600, FlexGrid::flexAlignCenterCenter, ""},
    {"N.Reg.", 600, FlexGrid::flexAlignCenterCenter, ""},
    {"Caus.", 500, FlexGrid::flexAlignCenterCenter, ""},
};
// The work-table fields shown, in the grid's order.
const char* const kCampi[] = {"Descrizione", "TextNumeroDoc", "SerieDoc", "Filler", "TextDataDoc",
                              "SimboloValuta", "TextImportoScadenza", "TextImportoPagato",
                              "TextImportoProgressivo", "Note", "Numero Progressivo", "NumeroRegistrazione",
                              "CausaleContabile"};

// Turns a database Null into blank text, so that an unfilled field gives an empty cell.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }
} // namespace

// ---- The window as the statement service drives it ----

class frmEstrattoContoContabile::Vista : public modRavoServer::FormEstrattoConto {
public:
    // The service sees the window through this small interface and not as a widget. It keeps a
    // plain reference, so it must not outlive the window; Elabora makes it as a local for a single
    // call.
    explicit Vista(frmEstrattoContoContabile& f) : m_f(f) {}
    void SvuotaMovimenti() override {
        // One row is the fixed heading, so this removes the movements and keeps the captions.
        m_f.vsMovimenti->setRows(1);
        m_f.vsMovimenti->viewport()->update();
    }
    // The service receives the position in the list, not its text: 0 is "Tutte" and 1 is "Aperte",
    // as filled by Init_Controlli. Reordering those items would change which entries the statement
    // takes.
    int StatoScadenze() const override { return m_f.cmbStatoScadenze->currentIndex(); }
    void setTotaleFatture(const QString& t) override { m_f.txtTotaleFatture->setText(t); }
    void setSaldoSelezione(const QString& t) override { m_f.txtSaldoSelezione->setText(t); }

private:
    frmEstrattoContoContabile& m_f;
};

// ---- Construction ----

frmEstrattoContoContabile::frmEstrattoContoContabile(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmEstrattoContoContabile"),
                     QStringLiteral("Estratto conto da incassi / pagamenti collegati a prima nota"), Comando::Elabora,
                     true, parent) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objScadenze = std::make_unique<clsScadenze>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    objEstrattoConto = std::make_unique<clsEstrattoContoContabile>();
    objValute = std::make_unique<clsValute>();
    objTabRiferimenti = std::make_unique<clsTabRiferimenti>();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objSaldaconto = std::make_unique<clsSaldaconto>();
    objElaboraFatture = std::make_unique<clsElaboraFatture>();
    // The nine objects work on one connection. The print also takes its connection from
    // objEstrattoConto, so it reads the work table where the statement was written.
    objScadenze->cn = objClientiFornitori->cn = objEstrattoConto->cn = objValute->cn = objTabRiferimenti->cn =
        objPrimaNota->cn = objCausaliContabili->cn = objSaldaconto->cn = objElaboraFatture->cn = cn;

    ActiveBarBand* banda = acbControlli->Band(kBanda);
    Strumento(QStringLiteral("mnuElabora"))->setCaption(QStringLiteral("Ela&bora"));
    banda->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"), QStringLiteral("Stampa"))
        ->setDescription(QStringLiteral("Stampa l'estratto conto"));
    banda->addTool(QStringLiteral("mnuRiconciliaAnticipi"), QStringLiteral("Riconcilia anticipi"),
                   QStringLiteral("Riconcilia anticipi"))
        ->setDescription(QStringLiteral("Riconcilia gli anticipi con una fattura"));
    // Makes this command count as leaving the current field, so that its check is due before the
    // command acts.
    FormEvents::setCausesValidation(Strumento(QStringLiteral("mnuRiconciliaAnticipi"))->action(), true);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        // The signal arrives for the other tools of the bar too, so those are let through here.
        if (t->Name() != QLatin1String("mnuRiconciliaAnticipi")) return;
        if (!eventi()->ValidateActiveControl()) return;
        // Noted before the command runs, because the focus may be elsewhere afterwards. The field
        // is highlighted again only if it can still be used and seen.
        QWidget* attivo = eventi()->activeControl();
        RiconciliaAnticipi();
        if (attivo && attivo->isEnabled() && attivo->isVisible()) mfc::EvidenziaControllo(attivo);
    });

    // The handlers need the controls, and Init_Controlli comes last because choosing the first
    // type already fires the handler that collegaCampi connected. The result of Carica_Riferimenti
    // is not used here: without references the user is told and the window still opens.
    creaControlli();
    collegaCampi();
    FinestraStampa::Completa(kLarghezzaCampi + 300, 7200, txtCliFor);
    DimensionaComeFiglio(false, false);
    Carica_Riferimenti();
    Init_Controlli();
}

frmEstrattoContoContabile::~frmEstrattoContoContabile() = default;

void frmEstrattoContoContabile::creaControlli() {
    QWidget* s = superficie();
    auto* layout = new QVBoxLayout(s);
    // The side margins of 150 together make the 300 that is added to kLarghezzaCampi wherever the
    // window is sized: 9300 + 300 = 9600.
    const int margine = mrc::TwipInPixel(150);
    layout->setContentsMargins(margine, mrc::TwipInPixel(60), margine, mrc::TwipInPixel(60));
    layout->setSpacing(mrc::TwipInPixel(60));

    // The fields fit a narrow screen; the grid scrolls its 13 columns sideways.
    auto* testa = new QWidget(s);
    testa->setObjectName(QStringLiteral("picSelezione"));
    testa->setFixedSize(mrc::TwipInPixel(kLarghezzaCampi), mrc::TwipInPixel(1260));
    dsp::Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo"), testa, 0, 60);
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), testa, 1500, 60, 1300);
    txtCliFor = dsp::Testo(QStringLiteral("txtCliFor"), testa, 2900, 60, 900, 50);
    txtRagioneSociale = dsp::Testo(QStringLiteral("txtRagioneSociale"), testa, 3860, 60, 5400, 0);
    dsp::Etichetta(QStringLiteral("lblDaData"), QStringLiteral("Da data fattura"), testa, 0, 480);
    txtDaData = new TextBoxDate(testa);
    txtDaData->setObjectName(QStringLiteral("txtDaData"));
    dsp::Posiziona(txtDaData, 1500, 480, 1500);
    dsp::Etichetta(QStringLiteral("lblAData"), QStringLiteral("A data fattura"), testa, 3300, 480);
    txtAData = new TextBoxDate(testa);
    txtAData->setObjectName(QStringLiteral("txtAData"));
    dsp::Posiziona(txtAData, 4600, 480, 1500);
    dsp::Etichetta(QStringLiteral("lblStatoScadenze"), QStringLiteral("Stato partite"), testa, 6400, 480);
    cmbStatoScadenze = dsp::Lista(QStringLiteral("cmbStatoScadenze"), testa, 7700, 480, 1560);
    lblTitolo = dsp::Etichetta(QStringLiteral("lblTitolo"), QString(), testa, 0, 960);
    dsp::Posiziona(lblTitolo, 0, 960, 6000, 250);
    QFont grassetto = lblTitolo->font();
    grassetto.setBold(true);
    lblTitolo->setFont(grassetto);
    dsp::Etichetta(QStringLiteral("lblSaldo"), QStringLiteral("Saldo contabile"), testa, 6400, 900);
    txtSaldo = dsp::Testo(QStringLiteral("txtSaldo"), testa, 7700, 900, 1560, 0);
    // Read-only stops typing, and without a focus policy neither Tab nor a click stops on these
    // fields. The program can still write to them.
    for (QLineEdit* d : {txtRagioneSociale, txtSaldo}) {
        d->setReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
    }
    txtSaldo->setAlignment(Qt::AlignRight);
    layout->addWidget(testa);

    vsMovimenti = new FlexGrid(s);
    vsMovimenti->setObjectName(QStringLiteral("vsMovimenti"));
    // The stretch of 1 gives the grid the height left over, since the panels above and below are
    // fixed.
    layout->addWidget(vsMovimenti, 1);

    auto* piede = new QWidget(s);
    piede->setObjectName(QStringLiteral("picTotali"));
    piede->setFixedSize(mrc::TwipInPixel(kLarghezzaCampi), mrc::TwipInPixel(420));
    dsp::Etichetta(QStringLiteral("lblTotaleFatture"), QStringLiteral("Totale fatture / note credito"), piede, 0, 60);
    txtTotaleFatture = dsp::Testo(QStringLiteral("txtTotaleFatture"), piede, 2700, 60, 1700, 0);
    dsp::Etichetta(QStringLiteral("lblSaldoSelezione"), QStringLiteral("Saldo selezione"), piede, 6400, 60);
    txtSaldoSelezione = dsp::Testo(QStringLiteral("txtSaldoSelezione"), piede, 7700, 60, 1560, 0);
    for (QLineEdit* t : {txtTotaleFatture, txtSaldoSelezione}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
    }
    layout->addWidget(piede);
    // The height is 1260 for the head, 2000 kept for the grid, 420 for the foot and 300 for the
    // rest, 3980 in all. Margins and gaps take 4 x 60 = 240 of that 300.
    s->setMinimumSize(mrc::TwipInPixel(kLarghezzaCampi + 300), mrc::TwipInPixel(1260 + 2000 + 420 + 300));
}

void frmEstrattoContoContabile::collegaCampi() {
    // The first function opens the value list for the typed text, the second checks the code when
    // the field is left. Both ask IndClienteFornitore() at the time of the call, so they follow
    // the type chosen at that moment.
    ImpostaCampoCodice(
        txtCliFor, nullptr, kAiutoCodice,
        [this](const QString& t) {
            return ListeF4().F4_ClientiFornitori(Variant(IndClienteFornitore()), Variant(t), Variant(QString()),
                                                 Variant(qint16(1)));
        },
        [this](bool& Cancel) {
            // The formatted code is written back first, because the name lookup, the balance and
            // later the statement all read it from the field.
            txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
            ControlloCampo c(txtCliFor);
            // Cancel goes in by address, so the lookup that finds the name can also refuse the
            // code. Whatever the answer, the balance is refreshed next.
            txtRagioneSociale->setText(testo(objClientiFornitori->GetRagioneSocialeCliFor(
                Variant(IndClienteFornitore()), Variant(txtCliFor->text()), Variant(), &Cancel, &c)));
            AggiornaSaldoContabile();
        });
    // Entering the code starts a new statement: the grid and the amounts go.
    eventi()->onGotFocus(txtCliFor, [this] {
        // This clears the accounting balance too. The check made on leaving the field brings it
        // back through AggiornaSaldoContabile, even if the code was not changed.
        svuotaStatement();
        mrc::EvidenziaCampo(txtCliFor);
        MsgBar(kAiutoCodice, 0);
    });
    ImpostaCampoData(txtDaData, QStringLiteral(" Indicare la data di fattura iniziale"), RuoloData::Inizio);
    ImpostaCampoData(txtAData, QStringLiteral(" Indicare la data di fattura finale"), RuoloData::Fine);
    // A code belongs to one registry, so changing between customer and supplier drops it together
    // with the name. With the code blank, AggiornaSaldoContabile just clears the balance and makes
    // no query.
    connect(cmbTipo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        txtCliFor->clear();
        txtRagioneSociale->clear();
        AggiornaSaldoContabile();
    });
}

bool frmEstrattoContoContabile::Carica_Riferimenti() {
    riferimenti = {};
    if (objTabRiferimenti->GetRiferimentiEstrattoConto(riferimenti)) return true;
    // A failed read may have filled some members, so they are emptied again. Elabora passes two
    // causals from here to the service and must not mix old or partial values.
    riferimenti = {};
    Beep();
    MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."), vbExclamation, windowTitle());
    return false;
}

void frmEstrattoContoContabile::Init_Controlli() {
    Init_Griglie();
    {
        // Filling an empty combo box makes Qt select its first item, which would fire the type
        // handler. The signals are held back until the end of this block.
        const QSignalBlocker fermo(cmbTipo);
        cmbTipo->clear();
        cmbTipo->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornitore")});
        cmbTipo->setCurrentIndex(-1);
    }
    // The index was left at -1, so this counts as a change and the type handler runs once. Had it
    // stayed at 0, setting 0 again would have signalled nothing.
    cmbTipo->setCurrentIndex(0);
    cmbStatoScadenze->clear();
    cmbStatoScadenze->addItems({QStringLiteral("Tutte"), QStringLiteral("Aperte")});
    // Open entries are the default choice; the index is what Vista::StatoScadenze hands to the
    // service.
    cmbStatoScadenze->setCurrentIndex(1);
    lblTitolo->setText(QStringLiteral("Fatture e Note di Credito al ") + Oggi().toString(QStringLiteral("dd/MM/yyyy")));
}

void frmEstrattoContoContabile::Init_Griglie() {
    // The number of columns follows kColonne, and it is set before the loop that writes to them.
    vsMovimenti->setCols(int(std::size(kColonne)));
    QFont f(QStringLiteral("Calibri"), 9);
    f.setBold(true);
    vsMovimenti->setFont(f);
    vsMovimenti->setExplorerBar(false);
    // Lets the user pick several separate rows; GetNumeroRigheSelezionate counts them.
    vsMovimenti->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    vsMovimenti->setFixedRows(1);
    vsMovimenti->setRows(1);
    for (int c = 0; c < int(std::size(kColonne)); ++c) {
        const Colonna& k = kColonne[c];
        vsMovimenti->setTextMatrix(0, c, QString::fromLatin1(k.caption));
        vsMovimenti->setColWidth(c, k.larghezza);
        vsMovimenti->setColAlignment(c, k.allineamento);
        vsMovimenti->setColFormat(c, QString::fromLatin1(k.formato));
    }
}

// The code is cut from the visible caption: "Cliente" gives "C" and "Fornitore" gives "F".
// Renaming or translating the items in Init_Controlli would therefore change the codes sent to the
// registry.
QString frmEstrattoContoContabile::IndClienteFornitore() const { return cmbTipo->currentText().left(1); }

// The two-letter form wanted by the statement service: "CL" or "FO", cut from the same captions.
// With no type selected it is empty.
QString frmEstrattoContoContabile::TipoCliFor() const { return cmbTipo->currentText().left(2).toUpper(); }

void frmEstrattoContoContabile::svuotaStatement() {
    vsMovimenti->setRows(1);
    vsMovimenti->viewport()->update();
    txtTotaleFatture->clear();
    txtSaldo->clear();
    txtSaldoSelezione->clear();
}

void frmEstrattoContoContabile::AggiornaSaldoContabile() {
    // Without a code there is no account to ask about, so the field is cleared rather than left
    // with the previous balance.
    if (txtCliFor->text().trimmed().isEmpty()) {
        txtSaldo->clear();
        return;
    }
    // The lookup fills four values, the opening and the current balance each with its side. The
    // current amount is the one shown.
    Variant daIniziale, saldoIniziale, daAttuale, saldoAttuale;
    objClientiFornitori->GetDareAvereSaldoClienteFornitore(Variant(IndClienteFornitore()), Variant(txtCliFor->text()),
                                                          daIniziale, saldoIniziale, daAttuale, saldoAttuale);
    txtSaldo->setText(testo(objValute->FormatValuta(saldoAttuale)));
}

// ---- Statement ----

void frmEstrattoContoContabile::Elabora() {
    {
        Clessidra clessidra;
        // The work table is shared, and its rows are told apart by workstation name. Stampa asks
        // for the same name to find the rows of this statement.
        const QString computer = mcr::GetNomeComputer();
        Vista vista(*this);
        db::Recordset te;
        const bool righe = objEstrattoConto->MakeEstrattoConto(
            &vista, computer, *objValute, *objPrimaNota, *objCausaliContabili, Variant(riferimenti.CausAnticipiDDT),
            Variant(riferimenti.CausAnticipoForn), Variant(TipoCliFor()), Variant(txtCliFor->text()),
            Variant(txtDaData->Text()), Variant(txtAData->Text()),
            Variant(Oggi().toString(QStringLiteral("dd/MM/yyyy"))), te);
        if (righe) {
            std::vector<QStringList> nuove;
            for (; !te.Eof(); te.MoveNext()) {
                QStringList celle;
                for (const char* campo : kCampi) {
                    const Variant v = te.Fields(QString::fromLatin1(campo)).Value();
                    // A progressive number of 0 is shown blank like a Null one, while 15 appears
                    // as "15". The Null test comes first, so a Null is not converted. qstrcmp
                    // compares the text, where == would compare addresses.
                    if (qstrcmp(campo, "Numero Progressivo") == 0)
                        celle << (v.isNull() || mcr::ConvertiInLong(v) == 0 ? QString() : testo(v));
                    else
                        celle << testo(v);
                }
                nuove.push_back(std::move(celle));
            }
            // The rows are gathered first and handed over in one call, below the heading row.
            vsMovimenti->AppendRows(nuove);
        }
    }
    // Read after the inner block has ended, when the recordset and the view are already destroyed.
    // It also runs when the statement has no rows, since the balance does not depend on them.
    AggiornaSaldoContabile();
}

int frmEstrattoContoContabile::GetNumeroRigheSelezionate() const { return int(vsMovimenti->SelectedRows().size()); }

// ---- Print ----

void frmEstrattoContoContabile::Stampa() {
    const double fido = objClientiFornitori->GetFidoCliFor(Variant(IndClienteFornitore()), Variant(txtCliFor->text()));
    StampaReportEstrattoContoRavo(Variant(txtCliFor->text()), Variant(txtRagioneSociale->text()), Variant(fido),
                                  Variant(txtSaldoSelezione->text()), Variant(mcr::GetNomeComputer()));
}

void frmEstrattoContoContabile::StampaReportEstrattoContoRavo(const Variant& codice, const Variant& ragioneSociale,
                                                              const Variant& fido, const Variant& saldoPartite,
                                                              const Variant& nomeComputer) {
    const db::ConnectionPtr cn = objEstrattoConto->cn;
    // The rows of the last statement of this workstation (none before the first).
    clsEstrattoContoContabile::CreaTabellaElaborazione(cn);
    // ORDER BY [ID] gives the rows a fixed order. Literal supplies the quoting of the name, so %2
    // has none of its own. The two-argument arg() replaces both markers in one pass, so a
    // workstation name containing "%1" would not be altered.
    const QString sql =
        QStringLiteral("SELECT [ID], [TipoCliFor], [CodiceCliente], [RagioneSociale], [Descrizione], [TextNumeroDoc], "
                       "[SerieDoc], [Filler], [TextDataDoc], [SimboloValuta], [TextImportoScadenza], "
                       "[TextImportoPagato], [TextImportoProgressivo], [Note], [Numero Progressivo], "
                       "[NumeroRegistrazione], [CausaleContabile], [CodiceBanca], [CodiceAgenzia], "
                       "[DescrizioneBanca], [DescrizioneAgenzia], [TextDataPagamento] FROM [%1] "
                       "WHERE [ClientName] = %2 ORDER BY [ID]")
            .arg(clsEstrattoContoContabile::TabellaElaborazione, cn->Literal(Variant(testo(nomeComputer))));
    // The values for the report travel under their @ names, apart from the rows. testo() makes a
    // Null one blank.
    StampaReport(QStringLiteral("GESTIONE PARTITE - ESTRATTO CONTO"), QStringLiteral("/Stampa estratto conto ravo.xml"),
                 sql,
                 {{QStringLiteral("@codicecliente"), testo(codice)},
                  {QStringLiteral("@ragionesociale"), testo(ragioneSociale)},
                  {QStringLiteral("@fido"), testo(fido)},
                  {QStringLiteral("@saldopartite"), testo(saldoPartite)}},
                 {}, QStringLiteral("  -  P.IVA: "));
}

} // namespace ravo::client
