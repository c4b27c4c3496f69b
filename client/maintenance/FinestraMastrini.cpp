// The ledger inquiry window's frame; see FinestraMastrini.h.
#include "client/maintenance/FinestraMastrini.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FlexGridGriglia.h"
#include "controls/FormRegistry.h"
#include "controls/modRavoClientFile.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPianoConti.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// dateIniziali asks this function for the current day instead of calling QDate itself, so
// assigning another function moves the default start date without touching the system clock.
std::function<QDate()> FinestraMastrini::Oggi = [] { return QDate::currentDate(); };

namespace {
// Verifica_campi_obbligatori compares the start date's text with this to recognise a date not
// filled in. It must match the box's empty text character for character, or a blank date would
// pass as present.
const QString kDataVuota = QStringLiteral("__/__/____");
constexpr int kLarghezza = 9300;    // the selection frame and the panel, in twips
constexpr quint32 kGialloChiaro = 0x80FFFF;
} // namespace

// ---- The window as the view services see it ----

class FinestraMastrini::Vista : public FormVisualizzaMastrini {
public:
    // The grid adapter is bound to vsMovimenti here, so a Vista can be made only after
    // creaControlli has built the grid.
    explicit Vista(FinestraMastrini& f) : m_finestra(f), m_griglia(*f.vsMovimenti) {}
    modRavoServer::Griglia& vsMovimenti() override { return m_griglia; }
    // Finds an amount or letter box by object name and keeps its wrapper for later calls. The
    // names given in creaControlli are therefore a contract with the loading code. Only children
    // of Picture1 are searched: "txtSaldoDA" is found, while "txtSottoconto", which sits in
    // Frame1, raises error 438, as does a box the current variant does not create.
    modRavoServer::Controllo& Casella(const QString& nome) override {
        auto it = m_caselle.find(nome);
        if (it == m_caselle.end()) {
            auto* box = m_finestra.Picture1->findChild<QLineEdit*>(nome);
            // As a late-bound call on a control the window does not have.
            if (!box) throw RuntimeError(438, QStringLiteral("L'oggetto non supporta questa proprietà o metodo: ") + nome);
            it = m_caselle.emplace(nome, ControlloCampo(box)).first;
        }
        return it->second;
    }

private:
    FinestraMastrini& m_finestra;
    // A fresh one per call: its rows wait for the next refresh and go in when it ends.
    FlexGridGriglia m_griglia;
    // A std::map does not move its elements on insertion, so a reference returned by Casella stays
    // good while further boxes are added.
    std::map<QString, ControlloCampo> m_caselle;
};

// The view lives only for the duration of the call: chiamata must not keep the reference. When
// this returns the Vista is destroyed and its waiting rows are in the grid, so the caller can read
// them.
void FinestraMastrini::ConVista(const std::function<void(FormVisualizzaMastrini&)>& chiamata) {
    Vista vista(*this);
    chiamata(vista);
}

// ---- Construction ----

FinestraMastrini::FinestraMastrini(const QString& nome, const QString& caption, const Varianti& varianti,
                                   QWidget* parent)
    : FinestraStampa(nome, caption, Comando::Elabora, true, parent), m_varianti(varianti) {
    // Both lookup objects share the connection active at construction. They are members because
    // the field handlers set up in collegaCampi use them for as long as the window lives.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objPianoConti = std::make_unique<clsPianoConti>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    objPianoConti->cn = objClientiFornitori->cn = cn;
    ActiveBarBand* banda = acbControlli->Band(kBanda);
    banda->addTool(QStringLiteral("mnuInterrompi"), QStringLiteral("&Interrompi"), QStringLiteral("Interrompi"))
        ->setDescription(QStringLiteral("Interrompe il caricamento"));
    // The stop tool must be heard while a field refuses its value, and never waits for one.
    FormEvents::setCausesValidation(Strumento(QStringLiteral("mnuInterrompi"))->action(), false);
    if (m_varianti.stampa)
        banda->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"), QStringLiteral("Stampa"))
            ->setDescription(QStringLiteral("Stampa il mastrino"));
    Strumento(QStringLiteral("mnuElabora"))->setCaption(QStringLiteral("&Elabora"));
    // The tool only raises the flag; it stops nothing by itself. Elabora lowers it before each
    // load, so a press made between two loads does not cut the next one short.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuInterrompi")) Break() = true;
    });
    // The controls must exist before the fields are wired: collegaCampi uses the pointers that
    // creaControlli fills, and tests mnuOpzioniGriglia to learn whether the grid has a menu.
    creaControlli();
    collegaCampi();
}

// Defined here, where clsPianoConti and clsClientiFornitori are complete types, because unique_ptr
// needs the full type to delete its object.
FinestraMastrini::~FinestraMastrini() = default;

// Stacks three parts in one column: the selection frame and the panel have fixed sizes, and the
// grid between them is the only one with a stretch factor, so it takes up a change of height.
void FinestraMastrini::creaControlli() {
    QWidget* s = superficie();
    auto* layout = new QVBoxLayout(s);
    const int margine = mrc::TwipInPixel(150);
    layout->setContentsMargins(margine, mrc::TwipInPixel(60), margine, mrc::TwipInPixel(60));
    layout->setSpacing(mrc::TwipInPixel(60));

    Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 0, 0, kLarghezza, 1080);
    Frame1->setFixedSize(mrc::TwipInPixel(kLarghezza), mrc::TwipInPixel(1080));
    lblSottoconto = dsp::Etichetta(QStringLiteral("lblSottoconto"), QStringLiteral("Sottoconto"), Frame1, 120, 240);
    dsp::Collegamento(lblSottoconto);
    txtSottoconto = dsp::Testo(QStringLiteral("txtSottoconto"), Frame1, 1080, 240, 1000, 50);
    txtDesSottoconto = dsp::Testo(QStringLiteral("txtDesSottoconto"), Frame1, 2120, 240, 2500, 0);
    lblCliFor = dsp::Etichetta(QStringLiteral("lblCliFor"), QStringLiteral("Cli/For"), Frame1, 4700, 240);
    dsp::Collegamento(lblCliFor);
    txtCliFor = dsp::Testo(QStringLiteral("txtCliFor"), Frame1, 5700, 240, 800, 50);
    txtRagSociale = dsp::Testo(QStringLiteral("txtRagSociale"), Frame1, 6540, 240, 2640, 0);
    dsp::Etichetta(QStringLiteral("Label4"), QStringLiteral("Dalla data"), Frame1, 120, 660);
    txtDaData = new TextBoxDate(Frame1);
    txtDaData->setObjectName(QStringLiteral("txtDaData"));
    dsp::Posiziona(txtDaData, 1080, 660, 1500);
    dsp::Etichetta(QStringLiteral("Label6"), QStringLiteral("Alla data"), Frame1, 2880, 660);
    txtAData = new TextBoxDate(Frame1);
    txtAData->setObjectName(QStringLiteral("txtAData"));
    dsp::Posiziona(txtAData, 3840, 660, 1500);
    // These two boxes show what the code lookups return. They take no focus, so Tab goes from one
    // code to the next field to fill in.
    for (QLineEdit* d : {txtDesSottoconto, txtRagSociale}) {
        d->setReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
        // A name longer than its box reads from its first letter.
        connect(d, &QLineEdit::textChanged, d, [d] { d->setCursorPosition(0); });
    }
    layout->addWidget(Frame1);

    vsMovimenti = new FlexGrid(s);
    vsMovimenti->setObjectName(QStringLiteral("vsMovimenti"));
    layout->addWidget(vsMovimenti, 1);
    // A view moved to the last row (the journal window does it after a load) stays
    // there while the window settles its size.
    QScrollBar* barra = vsMovimenti->verticalScrollBar();
    // A maximum of 0 means that nothing scrolls and does not count as being at the end; otherwise
    // an empty grid would be held at the bottom as soon as rows arrived.
    connect(barra, &QScrollBar::valueChanged, this, [this, barra](int v) { m_inFondo = barra->maximum() > 0 && v == barra->maximum(); });
    // Qt emits rangeChanged before it adjusts the value, so m_inFondo still tells where the view
    // stood under the old range. With the view at 40 of 40 and a new maximum of 55, the bar goes
    // to 55; had the user scrolled up to 30, the flag would be false and the view would stay put.
    connect(barra, &QScrollBar::rangeChanged, this, [this, barra](int, int massimo) {
        if (m_inFondo) barra->setValue(massimo);
    });

    // The panel: two columns of label, amount and letter; the history's shows only
    // its totals and balance.
    Picture1 = new QWidget(s);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The number of rows must agree with the steps of riga below. Three rows give a panel of 60 +
    // 3 * 380 = 1200 twips, two rows give 820.
    const int righe = m_varianti.saldiCompleti ? 3 : 2;
    Picture1->setFixedSize(mrc::TwipInPixel(kLarghezza), mrc::TwipInPixel(60 + righe * 380));
    const auto casella = [this](const QString& nome, int left, int top, int width) {
        QLineEdit* e = dsp::Testo(nome, Picture1, left, top, width, 0);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    // A balance in the panel: its label, the amount box and, when named, the letter box.
    const auto saldo = [&](int i, const QString& caption, int colonna, int riga, const QString& nome,
                           const QString& nomeLettera, QLineEdit** lettera) {
        // Positions are in twips from the panel's corner. For column 1, row 1: left is 4650 and
        // top is 440, the amount box runs from 6350 to 7850 and the letter box from 7890 to 8250,
        // within the panel's 9300.
        const int left = colonna * 4650, top = 60 + riga * 380;
        QLabel* l = dsp::Etichetta(QStringLiteral("lblSaldi(%1)").arg(i), caption, Picture1, left, top);
        dsp::Posiziona(l, left, top + 60, 1650);
        QLineEdit* importo = casella(nome, left + 1700, top, 1500);
        if (lettera) {
            *lettera = casella(nomeLettera, left + 3240, top, 360);
            (*lettera)->setAlignment(Qt::AlignCenter);
        }
        return importo;
    };
    // riga moves on only past rows really created, so without the full balances the totals take
    // row 0 and the balance row 1, instead of rows 1 and 2.
    int riga = 0;
    if (m_varianti.saldiCompleti) {
        txtSaldoAttuale = saldo(0, QStringLiteral("          Saldo Attuale"), 0, riga, QStringLiteral("txtSaldoAttuale"),
                                QStringLiteral("txtSaldoAttualeDA"), &txtSaldoAttualeDA);
        txtSaldoSelezione = saldo(1, QStringLiteral("      Saldo Selezione"), 1, riga,
                                  QStringLiteral("txtSaldoSelezione"), QStringLiteral("txtSaldoSelezioneDA"),
                                  &txtSaldoSelezioneDA);
        ++riga;
    }
    txtTotaleDare = saldo(2, QStringLiteral("        Totale Dare"), 0, riga, QStringLiteral("txtTotaleDare"), QString(), nullptr);
    txtTotaleAvere = saldo(3, QStringLiteral("      Totale Avere"), 1, riga, QStringLiteral("txtTotaleAvere"), QString(),
                           nullptr);
    ++riga;
    txtSaldo = saldo(5, QStringLiteral("              Saldo"), 0, riga, QStringLiteral("txtSaldo"),
                     QStringLiteral("txtSaldoDA"), &txtSaldoDA);
    // Only this variant has the date box. dateIniziali and ultimoScarico test the pointer before
    // using it, and any new use must do the same.
    if (m_varianti.ultimoScarico) {
        txtDataUltimoScarico = saldo(6, QStringLiteral("Ult. Scar. P.N."), 1, riga, QStringLiteral("txtDataUltimoScarico"),
                                     QString(), nullptr);
        txtDataUltimoScarico->setInputMask(QStringLiteral("99/99/9999;_"));
        txtDataUltimoScarico->setAlignment(Qt::AlignLeft);
    }
    layout->addWidget(Picture1);

    if (m_varianti.opzioniGriglia) {
        mnuOpzioniGriglia = new QMenu(QStringLiteral("Opzioni griglia"), this);
        mnuOpzioniGriglia->setObjectName(QStringLiteral("mnuOpzioniGriglia"));
        mnuExportCSV = mnuOpzioniGriglia->addAction(QStringLiteral("Export CSV per excel"));
        mnuExportCSV->setObjectName(QStringLiteral("mnuExportCSV"));
        connect(mnuExportCSV, &QAction::triggered, this, [this] { esportaCSV(); });
    }
    // The grid takes what the selection and the panel leave.
    s->setMinimumSize(mrc::TwipInPixel(kLarghezza + 300), mrc::TwipInPixel(1080 + 1500 + righe * 380 + 300));
}

void FinestraMastrini::collegaCampi() {
    const auto listaConti = [](const QString& t) -> Variant {
        // The list takes its code as a Variant variable, hence the local copy of the text. An
        // empty result is passed on as it is: converting it would turn "no value" into an empty
        // string, which the field could take for a code.
        Variant codice(t);
        const Variant v = ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
        return v.isEmpty() ? v : Variant(mcr::RimuoviPunti(vb::AsText(v)));
    };
    ImpostaCampoCodice(
        txtSottoconto, lblSottoconto,
        QStringLiteral(" Indicare il codice (o descrizione per ricerca) del sottoconto per visualizzarne la situazione "
                       "contabile (F4 = Lista)"),
        listaConti, [this](bool& Cancel) {
            // The lookup receives both Cancel and the wrapped box, so it can refuse the code and
            // act on the field; its return value goes straight into the description.
            ControlloCampo c(txtSottoconto);
            txtDesSottoconto->setText(objPianoConti->GetDescrizioneSottoconto(Variant(txtSottoconto->text()), &Cancel, &c));
        });
    // textChanged, unlike textEdited, also fires on setText, so an account code entered by the
    // program updates the Cli/For field just as typing does.
    connect(txtSottoconto, &QLineEdit::textChanged, this, [this] { aggiornaCliFor(); });
    // Left empty when the variant has no F3 here; ImpostaCampoCodice is then handed an empty
    // function, which must not be called.
    std::function<void()> f3;
    if (m_varianti.f3CliFor)
        f3 = [this] {
            // The code is normalised before it is read again for the linked window, since F3 can
            // be pressed while the field still holds the text as typed.
            txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
            const QString lettera = Indicatore();
            if (lettera.isEmpty()) return;
            mrc::ApriFinestraCollegata(QStringLiteral("frmClientiFornitori"), this, txtCliFor, txtCliFor->text(), lettera);
        };
    ImpostaCampoCodice(
        txtCliFor, lblCliFor, QStringLiteral("Indicare il codice cliente/fornitore desiderato - F4 per lista"),
        [this](const QString& t) {
            // The label's caption doubles as data: its first letter is passed as the kind of party
            // here and in the name lookup below, and Indicatore reads it too. Rewording the
            // caption changes what is searched.
            return ListeF4().F4_ClientiFornitori(Variant(lblCliFor->text().left(1)), Variant(t),
                                                 Variant(txtSottoconto->text()), Variant(qint16(1)));
        },
        [this](bool& Cancel) {
            txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
            ControlloCampo c(txtCliFor);
            txtRagSociale->setText(vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(
                Variant(lblCliFor->text().left(1)), Variant(txtCliFor->text()), Variant(txtSottoconto->text()), &Cancel,
                &c)));
        },
        std::move(f3));
    // The last date is passed as a function and not as a value, because its box is still blank at
    // this point: dateIniziali fills it later, from Completa.
    ImpostaCampoData(txtDaData, QStringLiteral("Introdurre la data iniziale per la visualizzazione."),
                     m_varianti.ultimoScarico ? RuoloData::InizioDopoScarico : RuoloData::Inizio, nullptr,
                     [this] { return ultimoScarico(); });
    ImpostaCampoData(txtAData, QStringLiteral("Introdurre la data finale per la visualizzazione."),
                     RuoloData::FineDopoInizio, txtDaData);

    FormEvents* ev = eventi();
    ev->onGotFocus(vsMovimenti, [this] { MsgBar(SuggerimentoGriglia(), 0); });
    // F3 opens the current row, but Shift+F3 is left alone for other handlers. KeyCode is a
    // reference, so setting it to zero tells the caller that the key has been used.
    ev->onKeyDown(vsMovimenti, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF3 || (Shift & vbkey::vbShiftMask)) return;
        KeyCode = 0;
        ApriRiga();
    });
    connect(vsMovimenti, &FlexGrid::GridDblClick, this, [this] { DoppioClic(); });
    if (mnuOpzioniGriglia) {
        vsMovimenti->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(vsMovimenti, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            // The right button alone: with Shift, Control or Alt held nothing opens.
            if (QGuiApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
                return;
            // A scroll area reports this point in viewport coordinates, so the viewport must map
            // it; mapping through the grid itself would shift the menu by the frame's width.
            mnuOpzioniGriglia->popup(vsMovimenti->viewport()->mapToGlobal(p));
        });
    }
}

// Second stage of the set-up, after construction: it needs the finished panel's height for the
// window size and the wired fields for the default values.
void FinestraMastrini::Completa() {
    // It opens with the grid about 20 rows high.
    FinestraStampa::Completa(kLarghezza + 300, 1080 + 4200 + mrc::PixelInTwip(Picture1->height()) + 400, txtSottoconto);
    DimensionaComeFiglio(false, false);
    if (m_varianti.stampa)
        Strumento(QStringLiteral("mnuStampa"))->setEnabled(FormRegistry::Exists(QStringLiteral("frmStampaMastrini")));
    // The references are read only in variants that need them, as the && stops at the first false
    // operand.
    if (m_varianti.riferimenti && !Carica_Riferimenti()) {
        // Without its references the window does not open.
        QTimer::singleShot(0, this, [this] { mfc::ScaricaForm(this); });
        // Dates and grid columns are left unset on this path, so nothing after this point may be
        // assumed for a window about to unload.
        return;
    }
    dateIniziali();
    Init_Griglie();
    aggiornaCliFor();
}

bool FinestraMastrini::Carica_Riferimenti() {
    clsTabRiferimenti rif;
    rif.cn = mrc::ConnessioneAziendaAttiva();
    if (rif.GetRiferimentiVisualizzaMastrini(m_cassa1, m_cassa2)) return true;
    Beep();
    MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."), vbExclamation, windowTitle());
    return false;
}

// Chooses the start date from one of two sources. If the last date read from the archive is valid
// it is shown and mese stays empty; otherwise the fiscal closing month is read and the date box,
// where there is one, stays blank. InizioPeriodoDefault receives both, together with today's date.
void FinestraMastrini::dateIniziali() {
    if (!m_varianti.dataPredefinita) return;
    clsProgAzienda prog;
    prog.cn = mrc::ConnessioneAziendaAttiva();
    const Variant scarico = prog.GetDataUltimoScaricoPrimaNota();
    Variant mese;
    if (vb::IsDate(scarico)) {
        if (txtDataUltimoScarico)
            txtDataUltimoScarico->setText(vb::CDate(scarico).date().toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        clsParametriAzienda parametri;
        parametri.cn = prog.cn;
        mese = parametri.GetMeseChiusuraFiscale();
    }
    txtDaData->SetText(InizioPeriodoDefault(scarico, mese, Oggi()).toString(QStringLiteral("dd/MM/yyyy")));
}

// Gives an invalid QDate both when the variant has no such box and when the box is blank: under
// its input mask a blank box reads "//", which does not parse. Callers must check isValid before
// comparing.
QDate FinestraMastrini::ultimoScarico() const {
    if (!txtDataUltimoScarico) return {};
    return QDate::fromString(txtDataUltimoScarico->text(), QStringLiteral("dd/MM/yyyy"));
}

// Sets up the columns from the list the variant's Colonne returns. Its order fixes the column
// indexes, including the one given to NumeroRiga, so a column moved there moves the numbers used
// elsewhere.
void FinestraMastrini::Init_Griglie() {
    const std::vector<Colonna> colonne = Colonne();
    vsMovimenti->setFont(QFont(QStringLiteral("Liberation Sans Narrow"), 8));
    vsMovimenti->setExplorerBar(false);
    vsMovimenti->setSelectionModeSetting(FlexGrid::flexSelectionByRow);
    // A single row, also fixed, is the header. Elabora relies on this: setting the rows back to 1
    // drops the data and keeps the captions.
    vsMovimenti->setRows(1);
    vsMovimenti->setFixedRows(1);
    vsMovimenti->setCols(int(colonne.size()));
    for (int c = 0; c < int(colonne.size()); ++c) {
        const Colonna& k = colonne[size_t(c)];
        vsMovimenti->setTextMatrix(0, c, k.caption);
        vsMovimenti->setColWidth(c, k.larghezza);
        vsMovimenti->setColAlignment(c, k.allineamento);
        vsMovimenti->setColFormat(c, k.formato);
        vsMovimenti->setColHidden(c, k.nascosta);
    }
}

void FinestraMastrini::aggiornaCliFor() { AggiornaCliFor(txtSottoconto->text(), lblCliFor, txtCliFor, txtRagSociale); }

// Reduces the label's caption to "C", "F" or an empty string. Empty means that the account has no
// customer or supplier: the F3 handler then does nothing and Stampa uses the account's
// description.
QString FinestraMastrini::Indicatore() const {
    const QString lettera = lblCliFor->text().left(1);
    return lettera == QLatin1String("C") || lettera == QLatin1String("F") ? lettera : QString();
}

// Reports only the first missing field, in screen order. The customer or supplier code counts only
// while its box is enabled, and the start date only in variants that propose one. With both the
// account and the start date blank, the refusal goes to the account.
bool FinestraMastrini::Verifica_campi_obbligatori() {
    QWidget* vuoto = nullptr;
    if (txtSottoconto->text().trimmed().isEmpty()) vuoto = txtSottoconto;
    else if (txtCliFor->isEnabled() && txtCliFor->text().trimmed().isEmpty()) vuoto = txtCliFor;
    else if (m_varianti.dataPredefinita && txtDaData->Text() == kDataVuota) vuoto = txtDaData;
    if (!vuoto) return true;
    rifiuta(vuoto, QStringLiteral("Campo obbligatorio."));
    return false;
}

// ---- Load ----

void FinestraMastrini::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    const QString indicatore = Indicatore();
    Break() = false;
    // Without this reset, a view left at the end by the previous load would be dragged along to
    // the new last row as the grid fills.
    m_inFondo = false;
    vsMovimenti->setRows(1);
    {
        Clessidra clessidra;
        // When ConVista returns the rows are in the grid, and the block then ends clessidra;
        // DopoCarica therefore works on a filled grid and can open a message without the wait
        // state.
        ConVista([&](FormVisualizzaMastrini& vista) { Carica(vista, indicatore); });
    }
    DopoCarica();
}

double FinestraMastrini::NumeroRiga(int col) const {
    const int r = vsMovimenti->Row();
    // Row 0 is the header, so no selection and a selection on the header both give 0. A caller
    // cannot tell this from a cell that really holds zero.
    if (r < 1 || r >= vsMovimenti->Rows()) return 0;
    return mcr::ConvertiInCurrency(Variant(vsMovimenti->TextMatrix(r, col))).toDouble();
}

// Opens another window on a given key. campoChiave is the object name of a QLineEdit in that
// window and ingresso the name of an invokable method without arguments; both are looked up at run
// time, so renaming either there goes unnoticed by the compiler. A window that is not registered
// is passed over silently.
void FinestraMastrini::ApriSuRiga(const QString& finestra, const char* campoChiave, const QString& chiave,
                                  const char* ingresso) {
    if (!FormRegistry::Exists(finestra)) return;
    Clessidra clessidra;
    QWidget* w = FormRegistry::Create(finestra);
    // The window lays itself out and clears its fields when first shown: the key goes in after.
    mrc::MostraFiglio(w);
    auto* campo = w->findChild<QLineEdit*>(QString::fromLatin1(campoChiave));
    if (!campo) throw RuntimeError(438, QStringLiteral("L'oggetto non supporta questa proprietà o metodo: ") +
                                            QString::fromLatin1(campoChiave));
    campo->setText(chiave);
    // A direct connection runs the method at once, with the key already in its box and clessidra
    // still alive.
    QMetaObject::invokeMethod(w, ingresso, Qt::DirectConnection);
}

// ---- Print and export ----

void FinestraMastrini::Stampa() {
    if (!m_varianti.stampa || !Verifica_campi_obbligatori()) return;
    QWidget* dialogo = nullptr;
    {
        // Here the dialog gets its data before it is shown, the reverse of ApriSuRiga. The block
        // ends before MostraFiglio, so the wait state is over when the user sees the dialog.
        Clessidra clessidra;
        dialogo = FormRegistry::Create(QStringLiteral("frmStampaMastrini"));
        if (!dialogo) return;
        const QString indicatore = Indicatore();
        const QString descrizione = indicatore.isEmpty() ? txtDesSottoconto->text() : txtRagSociale->text();
        try {
            // The method is found by name and argument types: the six values must stay QStrings
            // and keep this order, as a swap between them would still be accepted.
            QMetaObject::invokeMethod(dialogo, "CaricaDatiStampaSottoconto", Qt::DirectConnection,
                                      Q_ARG(QString, txtDaData->Text()), Q_ARG(QString, txtAData->Text()),
                                      Q_ARG(QString, txtSottoconto->text()), Q_ARG(QString, indicatore),
                                      Q_ARG(QString, txtCliFor->text()), Q_ARG(QString, descrizione));
        } catch (...) {
            // Until MostraFiglio has it, the dialog is held only by this pointer, so a failure
            // while loading must delete it before the error goes on.
            delete dialogo;
            throw;
        }
    }
    mrc::MostraFiglio(dialogo);
}

void FinestraMastrini::esportaCSV() { mrc::EsportaGrigliaCSV(vsMovimenti, this); }

// ---- Closing ----

void FinestraMastrini::closeEvent(QCloseEvent* e) {
    // Raised before the base class starts to close, so that code run during the closing already
    // finds it set.
    FlagIsUnload = true;
    FinestraStampa::closeEvent(e);
}

// A dialog can also be left through reject, for instance with Escape, so the flag is raised here
// too and does not depend on a close event coming first.
void FinestraMastrini::reject() {
    FlagIsUnload = true;
    FinestraStampa::reject();
}

} // namespace ravo::client
