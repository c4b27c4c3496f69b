// The invoice-data file analyser; see frmDatiFattureAnalizza.h.
#include "invoicedata/frmDatiFattureAnalizza.h"
#include "db/sqlite/SqliteFile.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "einvoice/DocumentoFE.h"
#include "fields/BarraRecord.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace mfc = modFormattazioneCampi;

namespace {

// A free function, because the base constructor takes these settings before any member of the
// window exists.
FinestraComunicazione::Impostazioni impostazioniFinestra()
{
    FinestraComunicazione::Impostazioni i;
    i.nome = QStringLiteral("frmDatiFattureAnalizza");
    i.caption = QStringLiteral("Visualizza dati file telematico 'Trasmissione dati fatture'");
    i.strumentiStandard = false;
    i.doppioClic = false;
    i.larghezzaTwips = 11270;
    return i;
}

// Gives an empty text when the user cancels, which SelezionaFile takes as no choice.
QString scegliFile(QWidget* finestra)
{
    return QFileDialog::getOpenFileName(finestra, QString(), QString(),
                                        QStringLiteral("File xml (*.xml);;Tutti Files (*.*)"));
}

// larghezza is a minimum: Init_Griglie keeps the larger of it and the width the heading needs.
struct Colonna {
    const char* caption;
    int larghezza, allineamento;
};
constexpr int C = FlexGrid::flexAlignCenterCenter, L = FlexGrid::flexAlignLeftCenter, R = FlexGrid::flexAlignRightCenter;
// The position in this array is the column number in the grid. ParseFileDatiFatture pushes its 19
// values in the same order, and Init_Griglie counts on 19 entries, with the two amounts in columns
// 16 and 17; a column added or moved here has to change in all three places.
const Colonna kColonne[] = {{"Tipo", 500, C},          {"Posizione", 700, C},     {"IdPaese", 500, C},
                            {"IdCodice", 1200, L},     {"CodiceFiscale", 1500, L}, {"Denominazione", 3000, L},
                            {"Nome", 1200, L},         {"Cognome", 1200, L},      {"Indirizzo", 3000, L},
                            {"CAP", 500, C},           {"Comune", 1500, L},       {"Provincia", 700, C},
                            {"Nazione", 700, C},       {"TipoDocumento", 1200, C}, {"Data", 900, C},
                            {"Numero", 900, C},        {"ImponibileImporto", 1300, R}, {"Imposta", 1300, R},
                            {"EsigibilitaIVA", 1000, C}};

// An amount as written in the file ("." decimals; empty is 0).
double importo(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

// A replaceable hook, so that a file can be chosen without the dialog. SelezionaFile treats an
// empty function like a cancelled choice.
std::function<QString(QWidget*)> frmDatiFattureAnalizza::ScegliFile = scegliFile;

// ---- Find dialog ----

frmDatiFattureAnalizzaTrova::frmDatiFattureAnalizzaTrova(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatiFattureAnalizzaTrova"));
    setWindowTitle(QStringLiteral("Trova riga / colonna"));
    setModal(true);
    namespace dsp = Disposizione;
    dsp::Etichetta(QStringLiteral("lblRiga"), QStringLiteral("Riga"), this, 240, 240);
    txtRiga = dsp::Testo(QStringLiteral("txtRiga"), this, 1200, 240, 1200, 9);
    txtRiga->setText(QStringLiteral("0"));
    dsp::Etichetta(QStringLiteral("lblColonna"), QStringLiteral("Colonna"), this, 240, 660);
    txtColonna = dsp::Testo(QStringLiteral("txtColonna"), this, 1200, 660, 1200, 9);
    txtColonna->setText(QStringLiteral("0"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    dsp::Posiziona(ok, 2700, 240, 1200, 375);
    ok->setDefault(true);
    auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    dsp::Posiziona(annulla, 2700, 660, 1200, 375);
    setFixedSize(mrc::TwipInPixel(4140), mrc::TwipInPixel(1260));
    connect(ok, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(annulla, &QPushButton::clicked, this, [this] { reject(); });
}

void frmDatiFattureAnalizzaTrova::cmdOk_Click()
{
    // Both boxes are checked before either value is taken. At the first one that is not a number
    // the dialog stays open with the focus there, and Riga and colonna keep what they had.
    for (QLineEdit* e : {txtRiga, txtColonna}) {
        if (!vb::IsNumeric(Variant(e->text()))) {
            Beep();
            MsgBox(QStringLiteral("Immettere un valore numerico valido"), vbExclamation, windowTitle());
            e->setFocus();
            return;
        }
    }
    Riga = mcr::ConvertiInLong(Variant(txtRiga->text()));
    colonna = mcr::ConvertiInLong(Variant(txtColonna->text()));
    // The caller reads this flag and not the result of exec, since mostraTrova may take the place
    // of exec.
    premutoOk = true;
    accept();
}

// ---- Window ----

frmDatiFattureAnalizza::frmDatiFattureAnalizza(QWidget* parent) : FinestraComunicazione(impostazioniFinestra(), parent)
{
    // These names are what Strumento compares, so a name changed here without the other leaves a
    // button that does nothing.
    ActiveBarBand* b = acbControlli->Band(QStringLiteral("tlbStandard"));
    b->addTool(QStringLiteral("mnuApri"), QStringLiteral("&Seleziona file .xml"));
    b->addTool(QStringLiteral("mnuTrova"), QStringLiteral("Trova riga / colonna"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"));
    lblNomeFile = AggiungiNomeFile();
    // The frame's grid is the table of tab 1; the text of the file is tab 2.
    auto* lay = qobject_cast<QVBoxLayout*>(layout());
    // Has to be read before the grid moves into the first tab: adding it to another layout takes
    // it out of this one, and its place could no longer be found.
    const int posto = lay ? lay->indexOf(vsMovimenti) : -1;
    tabStandard = new QTabWidget(this);
    tabStandard->setObjectName(QStringLiteral("tabStandard"));
    // The same grid object under a second name, not a copy; clearing or filling vsRighe changes
    // the frame's own grid.
    vsRighe = vsMovimenti;
    auto* p1 = new QWidget(tabStandard);
    p1->setObjectName(QStringLiteral("SSActiveTabPanel1"));
    auto* l1 = new QVBoxLayout(p1);
    l1->setContentsMargins(2, 2, 2, 2);
    l1->addWidget(vsRighe);
    auto* p2 = new QWidget(tabStandard);
    p2->setObjectName(QStringLiteral("SSActiveTabPanel2"));
    auto* l2 = new QVBoxLayout(p2);
    l2->setContentsMargins(2, 2, 2, 2);
    txtDati = new QPlainTextEdit(p2);
    txtDati->setObjectName(QStringLiteral("txtDati"));
    txtDati->setReadOnly(true);
    txtDati->setLineWrapMode(QPlainTextEdit::NoWrap);
    l2->addWidget(txtDati);
    tabStandard->addTab(p1, QStringLiteral("Formato tabella"));
    tabStandard->addTab(p2, QStringLiteral("Formato XML"));
    // In the grid's place, between the band and the status bar.
    if (lay) lay->insertWidget(posto, tabStandard, 1);
    Completa();
    Init_Controlli();
}

frmDatiFattureAnalizza::~frmDatiFattureAnalizza() = default;

void frmDatiFattureAnalizza::Init_Controlli()
{
    // Leaves the grid alone as long as the constructor has not made the tabs.
    if (!tabStandard) return;
    Init_Griglie();
    tabStandard->setCurrentIndex(0);
}

void frmDatiFattureAnalizza::Init_Griglie()
{
    FlexGrid& g = *vsRighe;
    // Set before AutoSize, so that the widths can be measured with the font the grid will show.
    g.setFont(QFont(QStringLiteral("Arial Narrow"), 9));
    g.setCols(19);
    // One row is the heading alone; ParseFileDatiFatture goes back to the same state before it
    // reads a file.
    g.setRows(1);
    for (int c = 0; c < 19; ++c) g.setTextMatrix(0, c, QString::fromLatin1(kColonne[c].caption));
    // The given widths, widened where the heading needs more.
    g.AutoSize(0, 18);
    for (int c = 0; c < 19; ++c) {
        g.setColWidth(c, std::max(g.ColWidth(c), kColonne[c].larghezza));
        g.setColAlignment(c, kColonne[c].allineamento);
    }
    g.setColFormat(16, QStringLiteral("###,###,##0.00"));
    g.setColFormat(17, QStringLiteral("###,###,##0.00"));
}

// An unknown name does nothing. Exceptions are stopped here because Qt does not support them
// passing through its event handling; restoring the cursor has no effect when none was overridden.
void frmDatiFattureAnalizza::Strumento(const QString& nome)
{
    try {
        if (nome == QLatin1String("mnuApri")) SelezionaFile();
        else if (nome == QLatin1String("mnuTrova")) TrovaRigaColonna();
        else if (nome == QLatin1String("mnuEsci")) ChiudiFinestra();
    } catch (const std::exception&) {
        // Not reported: the action ends.
        QApplication::restoreOverrideCursor();
    }
}

void frmDatiFattureAnalizza::SelezionaFile()
{
    const QString percorso = ScegliFile ? ScegliFile(this) : QString();
    if (percorso.isEmpty()) return;
    lblNomeFile->setText(percorso);
    // The text comes first and the table second: a file that can be read but not parsed as XML
    // still shows in the text tab, where its faulty place can be looked up by row and column.
    if (!CaricaFileDatiFatture(lblNomeFile->text())) return;
    ParseFileDatiFatture(lblNomeFile->text());
}

bool frmDatiFattureAnalizza::CaricaFileDatiFatture(const QString& percorso)
{
    // Emptied before the reading, so a file that cannot be read does not leave the text of the
    // previous one under the new name.
    txtDati->clear();
    QByteArray dati;
    if (!db::LeggiFile(percorso, dati)) return false;
    // The file declares UTF-8 (the writer's encoding): decoded so, lines ending CR LF.
    QStringDecoder dec(QStringDecoder::Utf8);
    QString testo = dec(dati);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList righe = testo.split(QLatin1Char('\n'));
    // A file that ends with a line break gives an empty last piece. Dropping it and adding one
    // break back makes "a\r\nb" and "a\r\nb\r\n" both end as "a\nb\n"; an empty file becomes a
    // single break.
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    txtDati->setPlainText(righe.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return true;
}

void frmDatiFattureAnalizza::ParseFileDatiFatture(const QString& percorso)
{
    FlexGrid& g = *vsRighe;
    // The old rows go before anything can fail, so a file refused by the checks below leaves only
    // the heading.
    g.setRows(1);
    DocumentoFE doc;
    if (!doc.Carica(percorso)) return;
    // Only a root written with this prefix is read; with another one the table stays at its
    // heading and no message is shown.
    if (doc.PrefissoRadice() != QLatin1String("ns3")) return;
    std::vector<QStringList> righe;
    // Both kinds of block have the same shape and differ only in the names of their elements, so
    // one function reads them. It adds its rows to righe, which is why they come out in the order
    // of the calls at the end.
    const auto blocco = [&](const QString& nomeBlocco, const QString& controparte, const QString& corpo) {
        const auto elementi = doc.Lista(QStringLiteral("DatiFattura//%1//%2").arg(nomeBlocco, controparte));
        // Counts invoices through the whole block and not per counterpart: two counterparts with 2
        // and 1 invoices get 1, 2 and 3. The second call starts from 1 again.
        qint32 posizione = 0;
        for (DocumentoFE::Nodo cp : elementi) {
            // Declared inside the loop, so a counterpart without, say, a tax code shows an empty
            // cell and not the value of the one before it.
            QString idPaese, idCodice, cf, denominazione, nome, cognome, indirizzo, cap, comune, provincia, nazione;
            // The children are taken in turn, and a row copies whatever identity data has been
            // read so far. The two identity elements therefore have to come before the invoice
            // bodies; one that came later would be missing from the rows already made.
            for (const auto& [n, figlio] : DocumentoFE::Figli(cp)) {
                if (n == QLatin1String("IdentificativiFiscali")) {
                    for (const auto& [n2, f2] : DocumentoFE::Figli(figlio)) {
                        if (n2 == QLatin1String("IdFiscaleIVA")) {
                            for (const auto& [n3, f3] : DocumentoFE::Figli(f2)) {
                                if (n3 == QLatin1String("IdPaese")) idPaese = DocumentoFE::Testo(f3);
                                else if (n3 == QLatin1String("IdCodice")) idCodice = DocumentoFE::Testo(f3);
                            }
                        } else if (n2 == QLatin1String("CodiceFiscale")) {
                            cf = DocumentoFE::Testo(f2);
                        }
                    }
                } else if (n == QLatin1String("AltriDatiIdentificativi")) {
                    for (const auto& [n2, f2] : DocumentoFE::Figli(figlio)) {
                        if (n2 == QLatin1String("Denominazione")) denominazione = DocumentoFE::Testo(f2);
                        else if (n2 == QLatin1String("Nome")) nome = DocumentoFE::Testo(f2);
                        else if (n2 == QLatin1String("Cognome")) cognome = DocumentoFE::Testo(f2);
                        else if (n2 == QLatin1String("Sede")) {
                            for (const auto& [n3, f3] : DocumentoFE::Figli(f2)) {
                                const QString t = DocumentoFE::Testo(f3);
                                if (n3 == QLatin1String("Indirizzo")) indirizzo = t;
                                else if (n3 == QLatin1String("CAP")) cap = t;
                                else if (n3 == QLatin1String("Comune")) comune = t;
                                else if (n3 == QLatin1String("Provincia")) provincia = t;
                                else if (n3 == QLatin1String("Nazione")) nazione = t;
                            }
                        }
                    }
                } else if (n == corpo) {
                    QString tipo, data, numero, esigibilita;
                    // An invoice with two summaries of 100.00 plus 22.00 and 50.00 plus 5.00 gives
                    // one row with 150.00 and 27.00. Both totals start again from 0 at each
                    // invoice body.
                    double imponibile = 0, imposta = 0;
                    for (const auto& [n2, f2] : DocumentoFE::Figli(figlio)) {
                        if (n2 == QLatin1String("DatiGenerali")) {
                            for (const auto& [n3, f3] : DocumentoFE::Figli(f2)) {
                                if (n3 == QLatin1String("TipoDocumento")) tipo = DocumentoFE::Testo(f3);
                                else if (n3 == QLatin1String("Data")) data = DocumentoFE::Testo(f3);
                                else if (n3 == QLatin1String("Numero")) numero = DocumentoFE::Testo(f3);
                            }
                        } else if (n2 == QLatin1String("DatiRiepilogo")) {
                            // Every summary block adds to both columns.
                            for (const auto& [n3, f3] : DocumentoFE::Figli(f2)) {
                                if (n3 == QLatin1String("ImponibileImporto")) imponibile += importo(DocumentoFE::Testo(f3));
                                else if (n3 == QLatin1String("DatiIVA")) {
                                    for (const auto& [n4, f4] : DocumentoFE::Figli(f3))
                                        if (n4 == QLatin1String("Imposta")) imposta += importo(DocumentoFE::Testo(f4));
                                } else if (n3 == QLatin1String("EsigibilitaIVA")) {
                                    // A code cannot be added up, so with several summaries the
                                    // last one that carries it decides the cell.
                                    esigibilita = DocumentoFE::Testo(f3);
                                }
                            }
                        }
                    }
                    ++posizione;
                    righe.push_back({nomeBlocco, QString::number(posizione), idPaese, idCodice, cf, denominazione, nome,
                                     cognome, indirizzo, cap, comune, provincia, nazione, tipo, data, numero,
                                     mcr::FormattaNumero(Variant(imponibile), Variant(2)), mcr::FormattaNumero(Variant(imposta), Variant(2)),
                                     esigibilita});
                }
            }
        }
    };
    blocco(QStringLiteral("DTE"), QStringLiteral("CessionarioCommittenteDTE"), QStringLiteral("DatiFatturaBodyDTE"));
    blocco(QStringLiteral("DTR"), QStringLiteral("CedentePrestatoreDTR"), QStringLiteral("DatiFatturaBodyDTR"));
    // The grid is filled in one call once both blocks are read, below the heading row.
    g.AppendRows(righe);
}

// Turns a row and column counted from 1 into an offset counted from 0, in a text whose breaks are
// CR LF. In "ab\r\ncd", row 2 column 1 skips 2 + 2 characters and gives 4, the "c". A row that is
// never met, such as 0 or one past the last, adds up all the pieces and so lands past the end. Row
// 1 column 0 falls before the start and gives -1.
qint64 frmDatiFattureAnalizza::PosizioneRigaColonna(const QString& testo, qint64 riga, qint64 colonna)
{
    const QStringList pezzi = testo.split(QStringLiteral("\r\n"));
    qint64 offset = 0, contatore = 0;
    for (const QString& p : pezzi) {
        ++contatore;
        if (contatore == riga) break;
        offset += p.size() + 2;
    }
    const qint64 inizio = offset + colonna - 1;
    return inizio < 0 ? -1 : inizio;
}

void frmDatiFattureAnalizza::TrovaRigaColonna()
{
    // The text tab is brought forward first, since the place found is marked there and would be
    // hidden behind the table.
    tabStandard->setCurrentIndex(1);
    frmDatiFattureAnalizzaTrova f(this);
    // When set, mostraTrova gets the dialog in place of exec, so it can be filled in without
    // waiting for a user.
    if (mostraTrova) mostraTrova(f);
    else f.exec();
    if (!f.premutoOk) return;
    // The control holds one character per line break: the position counts CR LF.
    QString testo = txtDati->toPlainText();
    testo.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const qint64 inizio = PosizioneRigaColonna(testo, f.Riga, f.colonna);
    QTextCursor c = txtDati->textCursor();
    if (inizio < 0) return;
    // Back to the control's positions: each CR LF before the start is one character.
    const qint64 crlfPrima = testo.left(inizio).count(QStringLiteral("\r\n"));
    // characterCount includes the paragraph end that a document has even when empty, so one less
    // is the last position a cursor can take.
    const qint64 lunghezza = txtDati->document()->characterCount() - 1;
    const qint64 da = inizio - crlfPrima;
    // A place past the end puts the cursor at the end and selects nothing, since a position
    // outside the document is not accepted.
    if (da >= lunghezza) {
        c.setPosition(int(lunghezza));
    } else {
        c.setPosition(int(da));
        // KeepAnchor leaves the start where it is and moves only the other end, which selects five
        // characters, or fewer close to the end of the text.
        c.setPosition(int(std::min<qint64>(da + 5, lunghezza)), QTextCursor::KeepAnchor);
    }
    // textCursor returned a copy, so without this line the control would show neither the new
    // position nor the selection.
    txtDati->setTextCursor(c);
}

} // namespace ravo::client
