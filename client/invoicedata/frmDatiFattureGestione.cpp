// The invoice-data grid; see frmDatiFattureGestione.h.
#include "invoicedata/frmDatiFattureGestione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/MainFrame.h"
#include "db/DbError.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/TextBoxDate.h"
#include "print/clsKelmo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Each name is a grid column's position, from cID = 0 to cRettificaPosizione = 31. The headings in
// impostazioniFinestra follow the same order, so a column added or moved here must be added or
// moved there too, and the numbers after it shift: cPartitaIVA is 15 only because fifteen names
// come before it.
enum Colonna {
    cID = 0, cTipo, cAnno, cPeriodo, cNumeroReg, cDataReg, cDataDoc, cSerie, cNumero, cNumeroEsteso, cProtocollo,
    cTipoRiga, cIndicatore, cCodice, cRagione, cPartitaIVA, cCodiceFiscale, cPF, cCognome, cNome, cNazione, cCausale,
    cDesCausale, cImponib, cImposta, cTipoRegistro, cNumRegistro, cNote, cTipoDoc, cDesTipoDoc, cRettificaID,
    cRettificaPosizione
};

// The index is the period code: 0 to 3 are the quarters, 4 and 5 the half-years, 6 to 17 the
// months from January. TestoPeriodo reads the month names by that index, so the order is part of
// the data's meaning and not just the order of display.
const char* const kPeriodi[] = {"1° Trimestre", "2° Trimestre", "3° Trimestre", "4° Trimestre", "1° Semestre",
                                "2° Semestre",  "Gennaio",      "Febbraio",     "Marzo",        "Aprile",
                                "Maggio",       "Giugno",       "Luglio",       "Agosto",       "Settembre",
                                "Ottobre",      "Novembre",     "Dicembre"};

// A free function because its result is an argument of the base class's constructor, evaluated
// before any member of the window exists.
FinestraComunicazione::Impostazioni impostazioniFinestra()
{
    FinestraComunicazione::Impostazioni i;
    i.nome = QStringLiteral("frmDatiFattureGestione");
    i.caption = QStringLiteral("Gestione dati fatture (estratti da prima nota)");
    i.tipi = {QStringLiteral("Trasmiss. dati fatture")};
    // Both ends are included, so the list holds six years, "2017" to "2022".
    for (int a = 2017; a <= 2022; ++a) i.anni << QString::number(a);
    // The texts hold non-ASCII characters such as the degree sign, hence the explicit UTF-8
    // conversion.
    for (const char* p : kPeriodi) i.periodi << QString::fromUtf8(p);
    i.chiaveTipo = QStringLiteral("Dati fatture indice tipo corrente");
    i.chiaveAnno = QStringLiteral("Dati fatture anno corrente");
    // Shared with the extraction window, as the year is.
    i.chiavePeriodo = QStringLiteral("Dati fatture periodo corrente");
    i.strumentiStandard = false;
    i.legenda = true;
    i.suggerimentoLegenda = QStringLiteral("DX mouse sulla tabella per Export CSV");
    i.colonnaPartitaIVA = cPartitaIVA;
    i.colonnaCodiceFiscale = cCodiceFiscale;
    i.captionExport = QStringLiteral("Export griglia in formato CSV");
    i.tooltipGriglia = QStringLiteral("Click su intestazione colonna per ordinamento, doppio click per modifica.");
    i.intestazioni = {"Id", "Tipo", "Anno", "Periodo", "NumeroRegistrazione", "DataRegistrazione", "DataDocumento",
                      "SerieDocumento", "NumeroDocumento", "NumeroDocumentoEsteso", "NumeroDiProtocollo",
                      "TipoRigaIvaNormale", "IndicatoreCliFor", "CodiceCliFor", "RagioneSociale", "PartitaIVA",
                      "CodiceFiscale", "PF", "Cognome", "Nome", "Nazione", "CodiceCausale", "DescrizioneCausale",
                      "Imponib", "Imposta", "TipoRegistroIva", "NumRegistroIva", "NoteRegistrazione", "TipoDocumento",
                      "DesTipoDoc", "RettificaIDFile", "RettificaPosizione"};
    return i;
}

// Text that is not a date becomes an empty string, so a mask left unfilled in the editor shows as
// a blank cell in the grid.
QString dataValida(const QString& d) { return vb::IsDate(Variant(d)) ? d : QString(); }

// Apostrophes are doubled so that the text stays one SQL literal: dell'anno becomes 'dell''anno'.
QString sqlTesto(const QString& t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Turns code and text pairs into one SQL expression. For column c with the pairs 0, A and 1, B it
// gives CASE c WHEN 0 THEN 'A' WHEN 1 THEN 'B' ELSE NULL END. The list must hold at least one
// pair, since a CASE without a WHEN is not valid SQL.
QString scelta(const QString& colonna, const std::vector<std::pair<int, QString>>& testi)
{
    QString s = QStringLiteral("CASE %1").arg(colonna);
    for (const auto& [k, t] : testi) s += QStringLiteral(" WHEN %1 THEN %2").arg(k).arg(sqlTesto(t));
    return s + QStringLiteral(" ELSE NULL END");
}

// One branch for each code from 0 to 17, the range TestoPeriodo knows; a code outside it comes out
// as NULL.
QString desPeriodo(const QString& colonna)
{
    std::vector<std::pair<int, QString>> t;
    for (int p = 0; p <= 17; ++p) t.emplace_back(p, frmDatiFattureGestione::TestoPeriodo(p));
    return scelta(colonna, t);
}

// Asks TestoNatura for each code from 1 to 63 and keeps those that have a text, so the codes need
// not be consecutive. The inner coalesce covers a VAT code absent from the joined table: it
// becomes 0, which has no branch, and the outer coalesce then replaces the resulting NULL. The
// expression works only in a statement that gives [Codici Iva] the alias i.
QString desNatura()
{
    std::vector<std::pair<int, QString>> t;
    for (int p = 1; p < 64; ++p) {
        const QString testo = clsDatiFatture::TestoNatura(p);
        if (!testo.isEmpty()) t.emplace_back(p, testo);
    }
    return QStringLiteral("coalesce(%1, '')").arg(scelta(QStringLiteral("coalesce(i.[Natura operazione fattura PA], 0)"), t));
}

// A NULL flag, as the LEFT JOIN gives for an unknown VAT code, does not satisfy the comparison and
// falls to 'I'. This too needs the alias i.
const QString kEsigibilita =
    QStringLiteral("CASE WHEN i.[Flag Split Payment fattura PA] <> 0 THEN 'S' ELSE 'I' END");

// The year and period come as text; converting them to a whole number first means only a number is
// ever placed in the statement.
QString numero(const QString& t) { return mcr::ImportoSQL(Variant(qint32(mcr::ConvertiInLong(Variant(t))))); }

} // namespace

// Quarters and half-years have their own longer wording here, while months reuse kPeriodi. Code 0
// gives "Gennaio-Febbraio-Marzo", where the toolbar list has "1° Trimestre"; code 6 gives
// "Gennaio"; -1 or 18 gives an empty string.
QString frmDatiFattureGestione::TestoPeriodo(int codice)
{
    static const char* const testi[] = {"Gennaio-Febbraio-Marzo", "Aprile-Maggio-Giugno", "Luglio-Agosto-Settembre",
                                        "Ottobre-Novembre-Dicembre", "Primo semestre", "Secondo semestre"};
    if (codice >= 0 && codice <= 5) return QString::fromUtf8(testi[codice]);
    if (codice >= 6 && codice <= 17) return QString::fromUtf8(kPeriodi[codice]);
    return QString();
}

frmDatiFattureGestione::frmDatiFattureGestione(QWidget* parent) : FinestraComunicazione(impostazioniFinestra(), parent)
{
    // CancellaRecord opens its transaction on this same cn, so the deletions made through
    // objDatiFatture belong to it. An object left on another connection would write outside that
    // transaction.
    objDatiFatture.cn = cn;
    objCliFor.cn = cn;
    objNazioni.cn = cn;
    RigaMemorizzata m;
    m.tabella = QStringLiteral("DatiFattureTestate");
    // These names and m.colonneGriglia are parallel lists of 23 entries, matched by position: the
    // first fifteen are grid columns 0 to 14, then "CodiceCausale" pairs with column 21, cCausale.
    // The columns left out are not header fields: the counterpart's registry data, the totals of
    // the rows and the document type's description. A field added to one list needs its partner at
    // the same place in the other.
    m.colonneTabella = {"ID", "Tipo", "Anno", "Periodo", "NumeroRegistrazione", "DataRegistrazione", "DataDocumento",
                        "SerieDocumento", "NumeroDocumento", "NumeroDocumentoEsteso", "NumeroDiProtocollo",
                        "TipoRigaIvaNormale", "IndicatoreCliFor", "CodiceCliFor", "RagioneSociale", "CodiceCausale",
                        "DescrizioneCausale", "TipoRegistroIva", "NumRegistroIva", "NoteRegistrazione",
                        "TipoDocumento", "RettificaIDFile", "RettificaPosizione"};
    for (int c = cID; c <= cRagione; ++c) m.colonneGriglia.push_back(c);
    for (int c : {cCausale, cDesCausale, cTipoRegistro, cNumRegistro, cNote, cTipoDoc, cRettificaID, cRettificaPosizione})
        m.colonneGriglia.push_back(c);
    setRigaMemorizzata(m);

    ActiveBarBand* b = acbControlli->Band(QStringLiteral("tlbStandard"));
    b->addTool(QStringLiteral("mnuAggiorna"), QStringLiteral("Aggiorna"));
    b->addSeparator();
    b->addTool(QStringLiteral("mnuAggiungi"), QStringLiteral("&Aggiungi"));
    b->addTool(QStringLiteral("mnuModifica"), QStringLiteral("&Modifica"));
    b->addTool(QStringLiteral("mnuElimina"), QStringLiteral("E&limina"));
    b->addSeparator();
    ActiveBarBand* pop = acbControlli->addBand(QStringLiteral("popStampa"), QStringLiteral("Stampa"), BandType::Popup);
    pop->addTool(QStringLiteral("mnuStampaFattureEmesse"), QStringLiteral("Stampa dati fatture emesse"));
    pop->addTool(QStringLiteral("mnuStampaFattureRicevute"), QStringLiteral("Stampa dati fatture ricevute"));
    pop->addTool(QStringLiteral("mnuRiepilogoCodiciIVA"), QStringLiteral("Riepilogo codici IVA movimentati nel periodo"));
    pop->addTool(QStringLiteral("mnuRiepilogoCodiciIVAAnno"),
                 QStringLiteral("Riepilogo codici IVA movimentati per tutti i periodi dell'anno"));
    // The last argument is the name of the popup band built just above, and the two must agree.
    // The button only opens that menu, which is why Strumento does nothing for "mnuStampa" itself.
    b->addTool(QStringLiteral("mnuStampa"), QStringLiteral("Stampa"), QString(), QStringLiteral("popStampa"));
    b->addSeparator();
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Chiude il form"));

    // The VIES button and the green swatch join the legend's line.
    if (auto* riga = qobject_cast<QHBoxLayout*>(Picture1->layout()->itemAt(0)->layout())) {
        // The button exists only if the first item of the legend's layout is a horizontal row.
        // Otherwise cmdVerificaVIES stays null, so code that uses it has to test it first.
        cmdVerificaVIES = new QPushButton(QStringLiteral("Verifica P.I. online su VIES"), Picture1);
        cmdVerificaVIES->setObjectName(QStringLiteral("cmdVerificaVIES"));
        // Positions 0, 1 and 2 put button, swatch and caption in that order at the left, pushing
        // what the row already held to the right.
        riga->insertWidget(0, cmdVerificaVIES);
        auto* verde = new QLabel(Picture1);
        verde->setObjectName(QStringLiteral("Shape3"));
        verde->setFixedSize(mrc::TwipInPixel(300), mrc::TwipInPixel(200));
        verde->setAutoFillBackground(true);
        QPalette p = verde->palette();
        // The swatch takes its colour from the constant that also paints the confirmed cells, so
        // legend and grid cannot drift apart.
        p.setColor(QPalette::Window, FlexGrid::ColoreVB(kVerificato));
        verde->setPalette(p);
        verde->setFrameShape(QFrame::Box);
        riga->insertWidget(1, verde);
        riga->insertWidget(2, new QLabel(QStringLiteral("Verificato online"), Picture1));
        connect(cmdVerificaVIES, &QPushButton::clicked, this, [this] {
            Clessidra cl;
            EvidenziaPartiteIVAVerificateUE();
        });
    }
    // Runs last, with the stored-row description, the tools and the legend in place. From this
    // constructor's body a virtual call reaches this class's overrides, which it would not do from
    // the base constructor.
    Completa();
}

frmDatiFattureGestione::~frmDatiFattureGestione() = default;

void frmDatiFattureGestione::Aggiorna()
{
    // The verification loop handles pending events, so a refresh can arrive in the middle of it.
    // Reloading then would replace the rows the loop is walking through by number.
    if (m_verificaInCorso) return;
    CaricaDati(GetIndiceTipoFromToolbar(), GetAnnoFromToolbar(), GetPeriodoFromToolbar());
}

void frmDatiFattureGestione::CaricaDati(qint16 tipo, const QString& anno, const QString& periodo)
{
    db::Recordset T;
    bool trovato = false;
    {
        // The inner block ends cl as soon as the query is done, before CaricaRecordset fills the
        // grid.
        Clessidra cl;
        trovato = objDatiFatture.LocalizzaTuttiRecord(T, Variant(tipo), Variant(anno), Variant(periodo));
    }
    CaricaRecordset(T, trovato);
}

// Sets up what depends on loaded data. The two date columns are typed as dates so that sorting can
// follow the calendar: compared as text, 02/01/2020 would come after 01/12/2020. The colouring
// comes last because it judges the cell contents.
void frmDatiFattureGestione::DopoCaricamento()
{
    FlexGrid& g = *vsMovimenti;
    g.setColFormat(cImponib, QStringLiteral("###,###,##0.00"));
    g.setColFormat(cImposta, QStringLiteral("###,###,##0.00"));
    g.setColDataType(cDataReg, FlexGrid::flexDTDate);
    g.setColDataType(cDataDoc, FlexGrid::flexDTDate);
    ImpostaColorazioneGriglia();
}

// Handles the print tools and leaves the others to the base class. "C" selects the issued invoices
// (customers) and "F" the received ones (suppliers).
void frmDatiFattureGestione::Strumento(const QString& nome)
{
    // A tool clicked during the verification is dropped, not queued: the user has to click again
    // when it ends.
    if (m_verificaInCorso) return;
    if (nome == QLatin1String("mnuStampaFattureEmesse")) StampaDatiFatture(QStringLiteral("C"));
    else if (nome == QLatin1String("mnuStampaFattureRicevute")) StampaDatiFatture(QStringLiteral("F"));
    else if (nome == QLatin1String("mnuRiepilogoCodiciIVA")) StampaRiepilogoCodiciIvaPeriodo();
    else if (nome == QLatin1String("mnuRiepilogoCodiciIVAAnno")) StampaRiepilogoCodiciIvaAnno();
    else if (nome == QLatin1String("mnuStampa")) return;
    else FinestraComunicazione::Strumento(nome);
}

void frmDatiFattureGestione::closeEvent(QCloseEvent* e)
{
    // Closing waits for the running verification.
    if (m_verificaInCorso) {
        // The loop is still on the call stack and uses this window's grid and members after each
        // round of events; if closing destroyed the window, it would go on with freed objects.
        e->ignore();
        return;
    }
    FinestraComunicazione::closeEvent(e);
}

// Walks the data rows from 1, row 0 being the headings, and gives each VAT number one of four
// colours: missing, malformed, well formed but unconfirmed, or confirmed by VIES. The local check
// comes before the online one, so a malformed number costs no request.
void frmDatiFattureGestione::EvidenziaPartiteIVAVerificateUE()
{
    FlexGrid& g = *vsMovimenti;
    // The country is read from column 20, so a grid with 20 columns or fewer, such as one not yet
    // filled, has nothing to verify.
    if (g.Cols() <= cNazione) return;
    // Must be set before the first processEvents: Aggiorna, Strumento and closeEvent test it to
    // stay out of the loop's way.
    m_verificaInCorso = true;
    // With the grid disabled the user cannot sort or edit it, so row r remains the same document
    // between reading its number and colouring its cell.
    g.setEnabled(false);
    if (cmdVerificaVIES) cmdVerificaVIES->setEnabled(false);
    // Undoes the three settings above. The normal end and the error path both call it; a new way
    // out of the loop must do so too, or the window would go on refusing refresh, tools and
    // closing.
    const auto fine = [&] {
        m_verificaInCorso = false;
        g.setEnabled(true);
        if (cmdVerificaVIES) cmdVerificaVIES->setEnabled(true);
    };
    // One request per distinct country and number.
    QHash<QString, bool> risposte;
    try {
        for (int r = 1; r < g.Rows(); ++r) {
            const QString piva = g.TextMatrix(r, cPartitaIVA);
            if (piva.isEmpty()) {
                g.setCellBackColor(r, cPartitaIVA, r, cPartitaIVA, FlexGrid::ColoreVB(kMancante));
                continue;
            }
            MsgBar(QStringLiteral("Riga n.%1: Verifica online P.I. %2").arg(r).arg(piva), 1);
            // Lets the progress message appear and the window repaint between requests, at the
            // price of letting other events in.
            QApplication::processEvents();
            if (!mcr::VerificaPartitaIva(piva)) {
                g.setCellBackColor(r, cPartitaIVA, r, cPartitaIVA, FlexGrid::ColoreVB(kErrato));
                continue;
            }
            const QString iso = objNazioni.GetCodiceIsoNazione(g.TextMatrix(r, cNazione));
            // Country and number together form the key, for example "IT|12345678901". The same
            // number under two countries is two questions and is asked twice.
            const QString chiave = iso + QLatin1Char('|') + piva;
            auto it = risposte.find(chiave);
            if (it == risposte.end()) {
                QString risposta;
                // A negative answer is stored like a positive one, so a number repeated on ten
                // rows is asked once whichever way it goes. The answer's text is not used.
                it = risposte.insert(chiave, mcr::VerificaPartitaIvaVies(iso, piva, risposta));
            }
            // A number VIES does not confirm gets the colour of a valid one, not of an error: it
            // has already passed the local check.
            g.setCellBackColor(r, cPartitaIVA, r, cPartitaIVA, FlexGrid::ColoreVB(*it ? kVerificato : kValido));
        }
    } catch (const std::exception& ex) {
        // The window is made usable again before the message box opens, since that box handles
        // events of its own.
        fine();
        // The system's report of an unexpected error; the colours so far stay.
        Beep();
        MsgBox(TestoErrore(ex, QStringLiteral(" ")), vbExclamation, windowTitle());
        return;
    }
    fine();
}

// The header is taken by value, so the register and notes filled in here do not reach the caller's
// copy. Every statement goes through servizio.cn, where the caller must already have opened the
// transaction.
bool frmDatiFattureGestione::ScriviDocumento(clsDatiFatture& servizio, qint32 id, DatiFatturaTestata testata,
                                             const std::vector<frmDatiFattureDettagli::RigaIva>& righe,
                                             qint32& nuovoID, bool& numeroPresente, const Variant& clientID,
                                             qint32 hWnd)
{
    numeroPresente = false;
    const db::ConnectionPtr& cn = servizio.cn;
    if (id <= 0) {
        // The number has to be unique within year and period only. This check comes before any
        // write, so the common clash ends with nothing to undo.
        if (servizio.ExistsRegistrazione(testata.anno, testata.periodo, testata.numeroRegistrazione)) {
            numeroPresente = true;
            return false;
        }
        testata.TipoRegistroIva = Variant(qint16(0));
        testata.NumRegistroIva = Variant(QStringLiteral("00"));
        testata.noteRegistrazione = Variant(QString());
    } else {
        // The register and the notes are the journal's, not typed here: kept.
        db::Recordset rs;
        // Read on the same connection, hence inside the caller's transaction. Without this step a
        // change would overwrite the three journal fields with the unset values of the header
        // built by salva.
        rs.Open(QStringLiteral("SELECT [TipoRegistroIva], [NumRegistroIva], [NoteRegistrazione] FROM "
                               "[DatiFattureTestate] WHERE [ID] = ?"),
                cn, db::LockType::ReadOnly, {Variant(id)});
        if (!rs.Eof()) {
            testata.TipoRegistroIva = rs.Fields(0).Value();
            testata.NumRegistroIva = rs.Fields(1).Value();
            testata.noteRegistrazione = rs.Fields(2).Value();
        } else {
            // The header vanished while it was being edited: the fields get the same values as in
            // a new document, so none is left unset for SalvaRecord.
            testata.TipoRegistroIva = Variant(qint16(0));
            testata.NumRegistroIva = Variant(QStringLiteral("00"));
            testata.noteRegistrazione = Variant(QString());
        }
    }
    // The rows replace the stored ones, then the header is written: the unique key
    // of the header refuses a number taken meanwhile, and the caller's rollback
    // takes the rows back with it.
    frmDatiFattureDettagli::Salva_Record_Righe(servizio, testata.anno, testata.periodo, testata.numeroRegistrazione,
                                              righe);
    bool cancel = false;
    // Any id of zero or less is passed on as -1, the one value used here for a new document.
    return servizio.SalvaRecord(Variant(id <= 0 ? -1 : id), testata, nuovoID, clientID, hWnd, cancel, false);
}

// The cast yields null for an exception of another type, which then counts as an ordinary error.
// Only a duplicate key reported by the database gives true.
bool frmDatiFattureGestione::NumeroPresoNelFrattempo(const std::exception& e)
{
    const auto* errore = dynamic_cast<const db::DbError*>(&e);
    return errore && errore->Number() == db::dberr::DuplicateKey;
}

// Saves what the editor holds, then brings the grid up to date without reloading it. r is the row
// being changed, or 0 for a new document, which is possible because row 0 holds the headings.
void frmDatiFattureGestione::salva(frmDatiFattureDettagli& f, int r)
{
    FlexGrid& g = *vsMovimenti;
    DatiFatturaTestata t;
    t.tipo = Variant(qint16(0));
    t.anno = Variant(f.anno);
    t.periodo = Variant(f.Periodo);
    t.numeroRegistrazione = Variant(f.numeroRegistrazione);
    t.DataRegistrazione = Variant(f.dataRegistrazione);
    t.DataDocumento = Variant(f.dataDocumento);
    t.SerieDocumento = Variant(f.SerieDocumento);
    t.NumeroDocumento = Variant(mcr::ConvertiInLong(Variant(f.numeroDocumento)));
    t.NumeroDiProtocollo = Variant(mcr::ConvertiInLong(Variant(f.protocollo)));
    t.TipoRigaIvaNormale = Variant(QStringLiteral("I"));
    t.indicatoreCliFor = Variant(f.IndicatoreCliFor);
    t.codiceCliFor = Variant(f.CodiceCliFor);
    t.RagioneSociale = Variant(f.RagioneSociale);
    t.codiceCausale = Variant(f.codiceCausale);
    t.DescrizioneCausale = Variant(f.DescrizioneCausale);
    t.numeroDocumentoEsteso = Variant(f.NumeroDocumentoEsteso);
    t.TipoDocumento = Variant(mcr::ConvertiInSingle(Variant(f.tipoDocumento)));
    t.RettificaIDFile = Variant(f.RettificaIDFile);
    t.RettificaPosizione = Variant(mcr::ConvertiInLong(Variant(f.RettificaPosizione)));
    const std::vector<frmDatiFattureDettagli::RigaIva> righe = f.RigheIva();
    const qint32 id = r > 0 ? f.ID : -1;
    qint32 nuovoID = 0;
    bool annullato = false, salvato = false, numeroPresente = false;
    try {
        // The lambda does the writing and SalvaConVerifica reports the outcome. nuovoID and
        // numeroPresente are captured by reference because they are needed afterwards, one for the
        // grid's Id cell and the other to choose the message.
        salvato = SalvaConVerifica(id, [&](qint32& nuovo) {
            const bool ok = ScriviDocumento(objDatiFatture, id, t, righe, nuovo, numeroPresente, mrc::clientID,
                                            mrc::HandleFinestra(this));
            nuovoID = nuovo;
            return ok;
        }, annullato);
    } catch (const std::exception& e) {
        salvato = false;
        // A number can turn out taken in two ways: found by the check in ScriviDocumento, or
        // refused by the unique key when another workstation stored it in between. Both lead to
        // the same message. For an existing document a duplicate key is reported as a general save
        // error.
        numeroPresente = id <= 0 && NumeroPresoNelFrattempo(e);
    }
    // A cancelled save ends without a message and leaves the grid as it was.
    if (annullato) return;
    if (!salvato) {
        Beep();
        MsgBox(numeroPresente ? QStringLiteral("Il numero di registrazione indicato è già presente nel periodo, "
                                               "impossibile proseguire.")
                              : QStringLiteral("Errore in fase di salvataggio dei dati."),
               vbExclamation, windowTitle());
        return;
    }
    // The row is added only after a successful save. With 5 rows, headings included, the count
    // becomes 6 and the new document goes to row 5.
    if (r == 0) {
        g.setRows(g.Rows() + 1);
        r = g.Rows() - 1;
    }
    QString ragione, ragione2, cf, piva, indirizzo, cap, localita, provincia;
    // The counterpart may have been changed in the editor, and its VAT number, tax code, name and
    // country are not part of the header, so they are read again from the registry.
    objCliFor.GetDatiAnagraficiCompletiCliFor(Variant(f.IndicatoreCliFor), Variant(f.CodiceCliFor), ragione, ragione2,
                                              cf, piva, indirizzo, cap, localita, provincia);
    const QString nazione = vb::AsText(objCliFor.GetNazioneCliFor(Variant(f.IndicatoreCliFor), Variant(f.CodiceCliFor)));
    QString pf, nome, cognome, nascita, sesso, luogo, provNascita;
    objCliFor.GetDatiPersonaFisicaCliFor(Variant(f.IndicatoreCliFor), Variant(f.CodiceCliFor), pf, nome, cognome,
                                         nascita, sesso, luogo, provNascita);
    // The register and notes columns are missing on purpose from the list's point of view: a
    // change keeps the stored values, so the cells already shown still hold.
    const std::vector<std::pair<int, QString>> celle = {
        {cID, QString::number(nuovoID)}, {cTipo, QStringLiteral("0")}, {cAnno, QString::number(f.anno)},
        {cPeriodo, QString::number(f.Periodo)}, {cNumeroReg, f.numeroRegistrazione},
        {cDataReg, dataValida(f.dataRegistrazione)}, {cDataDoc, dataValida(f.dataDocumento)},
        {cSerie, f.SerieDocumento}, {cNumero, f.numeroDocumento}, {cNumeroEsteso, f.NumeroDocumentoEsteso},
        {cProtocollo, f.protocollo}, {cTipoRiga, QStringLiteral("I")}, {cIndicatore, f.IndicatoreCliFor},
        {cCodice, f.CodiceCliFor}, {cRagione, f.RagioneSociale}, {cPartitaIVA, piva}, {cCodiceFiscale, cf},
        {cPF, pf}, {cCognome, cognome}, {cNome, nome}, {cNazione, nazione}, {cCausale, f.codiceCausale},
        {cDesCausale, f.DescrizioneCausale}, {cImponib, mcr::FormattaImporto(Variant(f.TotaleImponibile))},
        {cImposta, mcr::FormattaImporto(Variant(f.TotaleImposta))}, {cTipoDoc, QString::number(f.tipoDocumento)},
        {cDesTipoDoc, f.DesTipoDocumento}, {cRettificaID, f.RettificaIDFile},
        {cRettificaPosizione, f.RettificaPosizione}};
    // A cell whose column the grid does not have is skipped.
    for (const auto& [c, testo] : celle)
        if (c < g.Cols()) g.setTextMatrix(r, c, testo);
}

void frmDatiFattureGestione::AggiungiRigo()
{
    frmDatiFattureDettagli f(this);
    {
        Clessidra cl;
        f.txtRigo->setText(QString());
        // Year and period are set before the proposal is requested, because a registration number
        // has meaning only within them.
        f.anno = qint16(mcr::ConvertiInLong(Variant(GetAnnoFromToolbar())));
        f.Periodo = qint16(mcr::ConvertiInLong(Variant(GetPeriodoFromToolbar())));
        f.txtNumeroReg->setText(f.GetNumeroRegProposto());
        f.lblNuovaReg->setVisible(true);
        f.cmdGenera->setVisible(true);
    }
    // The hook takes the place of the modal dialog. Either way premutoOk decides what follows, so
    // a hook that wants the document saved must leave it true.
    if (mostraEditor) mostraEditor(f);
    else f.exec();
    if (!f.premutoOk) return;
    salva(f, 0);
}

void frmDatiFattureGestione::ModificaRigo()
{
    if (!RigoValido()) return;
    FlexGrid& g = *vsMovimenti;
    // The row is noted before the editor opens and passed to salva afterwards, so the result goes
    // back to the row it came from.
    const int r = g.Row();
    frmDatiFattureDettagli f(this);
    {
        Clessidra cl;
        const auto data = [&](TextBoxDate* d, int col) {
            const Variant v(g.TextMatrix(r, col));
            // Dates are rewritten as dd/MM/yyyy for the masked box; a cell that holds no date
            // gives the empty mask.
            d->SetText(vb::IsDate(v) ? vb::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"))
                                     : QStringLiteral("__/__/____"));
        };
        f.txtRigo->setText(g.TextMatrix(r, cID));
        f.anno = qint16(mcr::ConvertiInLong(Variant(g.TextMatrix(r, cAnno))));
        f.Periodo = qint16(mcr::ConvertiInLong(Variant(g.TextMatrix(r, cPeriodo))));
        f.txtNumeroReg->setText(g.TextMatrix(r, cNumeroReg));
        // VAT rows are tied to their header by year, period and registration number, not by ID.
        // Were the number editable here, the rows stored under the old one would no longer belong
        // to any header.
        modFormattazioneCampi::DisabilitaControllo(f.txtNumeroReg);
        data(f.txtDataReg, cDataReg);
        data(f.txtDataDoc, cDataDoc);
        f.txtSerieDoc->setText(g.TextMatrix(r, cSerie));
        f.txtNumeroDoc->setText(g.TextMatrix(r, cNumero));
        f.txtProtocollo->setText(g.TextMatrix(r, cProtocollo));
        // The list has the customer at index 0 and the supplier at 1; with any other indicator the
        // selection stays as the editor set it.
        if (g.TextMatrix(r, cIndicatore) == QLatin1String("F")) f.cmbControparte->setCurrentIndex(1);
        else if (g.TextMatrix(r, cIndicatore) == QLatin1String("C")) f.cmbControparte->setCurrentIndex(0);
        f.txtCliFor->setText(g.TextMatrix(r, cCodice));
        f.txtRagSociale->setText(g.TextMatrix(r, cRagione));
        f.txtCodCausale->setText(g.TextMatrix(r, cCausale));
        f.txtDesCausale->setText(g.TextMatrix(r, cDesCausale));
        f.txtNumeroDocEsteso->setText(g.TextMatrix(r, cNumeroEsteso));
        // The stored code is used directly as the list's index, so the order of the entries must
        // match the codes.
        f.cmbTipoDoc->setCurrentIndex(int(mcr::ConvertiInSingle(Variant(g.TextMatrix(r, cTipoDoc)))));
        f.txtIDFile->setText(g.TextMatrix(r, cRettificaID));
        f.txtPosizione->setText(g.TextMatrix(r, cRettificaPosizione));
        // Comes after year, period and number have been filled in, since these are the key of the
        // VAT rows.
        f.Localizza_Record_Righe();
    }
    if (mostraEditor) mostraEditor(f);
    else f.exec();
    if (!f.premutoOk) return;
    salva(f, r);
}

qint32 frmDatiFattureGestione::CancellaRecord(const QString& id)
{
    // Header and rows go together: a header gone meanwhile leaves the rows alone.
    FlexGrid& g = *vsMovimenti;
    // The key of the VAT rows is taken from the current grid row, not looked up from id, so id
    // must be that of the current row. It is read before anything is deleted.
    const int r = g.Row();
    const Variant anno(g.TextMatrix(r, cAnno)), periodo(g.TextMatrix(r, cPeriodo)), numero(g.TextMatrix(r, cNumeroReg));
    cn->BeginTrans();
    try {
        // The header goes first because its count decides the rest: above zero the rows follow and
        // both are committed, at zero the transaction is rolled back and the caller receives 0.
        const qint32 n = qint32(objDatiFatture.CancellaRecord(Variant(id)));
        if (n > 0) {
            objDatiFatture.CancellaRecordRighe(anno, periodo, numero);
            cn->CommitTrans();
        } else {
            cn->RollbackTrans();
        }
        return n;
    } catch (...) {
        // The error may come when the transaction is no longer open, so the level is tested before
        // rolling back. The original exception then continues to the caller.
        if (cn->TransactionLevel() > 0) cn->RollbackTrans();
        throw;
    }
}

// ---- Prints ----

QString frmDatiFattureGestione::QueryStampaDatiFatture(const QString& indicatoreCliFor, const QString& anno,
                                                       const QString& periodo)
{
    std::vector<std::pair<int, QString>> tipi;
    const char* const testi[] = {"TD01 - Fattura", "TD04 - Nota di credito", "TD05 - Nota di debito",
                                 "TD07 - Fattura semplificata", "TD08 - Nota di credito semplificata",
                                 "TD10 - Fattura di acquisto intracomunitaria beni",
                                 "TD11 - Fattura di acquisto intracomunitaria servizi",
                                 "TD12 - Documento riepilog. (art.6,DPR 695/96)"};
    // The position in the list is the stored document type, not the TD number: 0 is TD01, 1 is
    // TD04 and 7 is TD12. A text inserted in the middle would rename the documents already stored.
    for (int i = 0; i < 8; ++i) tipi.emplace_back(i, QString::fromUtf8(testi[i]));
    // Anything other than "F" counts as "C", so only these two letters can reach the statement.
    const QString lato = indicatoreCliFor == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("C");
    // Gives one record per VAT row with the header's fields repeated. The inner join leaves out a
    // header without rows, while the left join keeps a row whose VAT code is not in the table.
    // Received documents are ordered by protocol number, issued ones by document number and
    // series, each within its type. All arguments go into a single arg call, which replaces them
    // in one pass, so a percent sign inside an inserted text is not taken for a placeholder.
    return QStringLiteral(
               "SELECT CASE WHEN t.[IndicatoreCliFor] = 'F' THEN 'Fatture ricevute' ELSE 'Fatture emesse' END AS "
               "[TipoOperazione], t.[Tipo], t.[Anno], t.[Periodo], %1 AS [DesPeriodo], t.[NumeroRegistrazione], "
               "t.[DataRegistrazione], t.[DataDocumento], t.[SerieDocumento], t.[NumeroDocumento], "
               "t.[NumeroDiProtocollo], t.[TipoRigaIvaNormale], t.[IndicatoreCliFor], t.[CodiceCliFor], "
               "t.[RagioneSociale], t.[CodiceCausale], t.[DescrizioneCausale], t.[TipoRegistroIva], "
               "t.[NumRegistroIva], t.[NumeroDocumentoEsteso], t.[TipoDocumento] AS [TipoDoc], %2 AS [DesTipoDoc], "
               "r.[CodiceIva], i.[Descrizione Iva], r.[Imponib], r.[Imposta], "
               "i.[Natura operazione fattura PA] AS [Natura], %3 AS [DesNatura], %4 AS [EsigibilitaIVA] "
               "FROM ([DatiFattureTestate] t INNER JOIN [DatiFattureRighe] r ON r.[Anno] = t.[Anno] AND "
               "r.[Periodo] = t.[Periodo] AND r.[NumeroRegistrazione] = t.[NumeroRegistrazione]) "
               "LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = r.[CodiceIva] "
               "WHERE t.[Anno] = %5 AND t.[Periodo] = %6 AND t.[IndicatoreCliFor] = '%7' ORDER BY %8")
        .arg(desPeriodo(QStringLiteral("t.[Periodo]")), scelta(QStringLiteral("t.[TipoDocumento]"), tipi), desNatura(),
             kEsigibilita, numero(anno), numero(periodo), lato,
             lato == QLatin1String("F")
                 ? QStringLiteral("t.[TipoDocumento], t.[NumeroDiProtocollo], r.[NumRigaAVideo]")
                 : QStringLiteral("t.[TipoDocumento], t.[NumeroDocumento], t.[SerieDocumento], r.[NumRigaAVideo]"));
}

// Sums the rows by operation type and VAT code. With annuale the period leaves the selection, the
// grouping and the filter, and the periodo argument is ignored: 100 in one quarter and 50 in the
// next give one line of 150, whereas a single period gives its own amount.
QString frmDatiFattureGestione::QueryRiepilogoCodiciIva(const QString& anno, const QString& periodo, bool annuale)
{
    const QString periodoCampi =
        annuale ? QString() : QStringLiteral("t.[Periodo], %1 AS [DesPeriodo], ").arg(desPeriodo(QStringLiteral("t.[Periodo]")));
    // The same fields as in periodoCampi but without the alias, which GROUP BY does not accept.
    // Both end with a comma and a space, so that when empty they leave no stray comma behind.
    const QString periodoGruppo =
        annuale ? QString() : QStringLiteral("t.[Periodo], %1, ").arg(desPeriodo(QStringLiteral("t.[Periodo]")));
    const QString tipoOp =
        QStringLiteral("CASE WHEN t.[IndicatoreCliFor] = 'F' THEN 'Acquisti' ELSE 'Vendite' END");
    // Placeholders 2, 3 and 4 each appear twice because an expression that is selected but not
    // summed has to be repeated in the grouping. Changing one of them through its argument keeps
    // the two places equal.
    QString sql = QStringLiteral(
                      "SELECT t.[Anno], %1%2 AS [TipoOperazione], r.[CodiceIva], i.[Descrizione Iva], i.[Aliquota], "
                      "sum(r.[Imponib]) AS [SommaDiImponib], sum(r.[Imposta]) AS [SommaDiImposta], %3 AS [DesNatura], "
                      "%4 AS [EsigibilitaIVA] "
                      "FROM ([DatiFattureTestate] t INNER JOIN [DatiFattureRighe] r ON r.[NumeroRegistrazione] = "
                      "t.[NumeroRegistrazione] AND r.[Periodo] = t.[Periodo] AND r.[Anno] = t.[Anno] AND "
                      "r.[Tipo] = t.[Tipo]) LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = r.[CodiceIva] "
                      "GROUP BY t.[Anno], %5%2, r.[CodiceIva], i.[Descrizione Iva], i.[Aliquota], %3, %4 ")
                      .arg(periodoCampi, tipoOp, desNatura(), kEsigibilita, periodoGruppo);
    // The filter can stand in HAVING because year and period are among the grouped columns
    // wherever they are tested.
    sql += annuale ? QStringLiteral("HAVING t.[Anno] = %1").arg(numero(anno))
                   : QStringLiteral("HAVING t.[Anno] = %1 AND t.[Periodo] = %2").arg(numero(anno), numero(periodo));
    return sql;
}

// The common path of the three prints: choose the destination, connect the layout to the query,
// format the amounts, show the report. A zero destination or a failed connection ends it before
// anything is shown.
void frmDatiFattureGestione::stampa(const QString& titolo, const QString& layout, const QString& sql,
                                    const QStringList& campi)
{
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(titolo);
    k.setnomeReport(mrc::PathApplicazione() + layout);
    if (k.SelectPrintDestination() == 0) return;
    // A local copy is handed to the report, so the caller's statement stays unchanged whatever the
    // call does with it.
    QString istruzione = sql;
    if (!k.ConnectReportToDB(mrc::ArchivioAzienda, istruzione, mrc::PasswordDatabase)) return;
    for (QString c : campi) k.SetOutputFormatCampo(c, mrc::GetFormatoNumero(2));
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso());
    MainFrame* main = mainFrame();
    // Without a main frame the report takes this widget's top-level window instead.
    k.ShowReport(main ? main->widget() : window());
}

// Year and period are those selected in the toolbar at this moment, which may differ from those
// loaded in the grid if the selection has changed since.
void frmDatiFattureGestione::StampaDatiFatture(const QString& indicatoreCliFor)
{
    stampa(QStringLiteral("STAMPA DATI FATTURE"), QStringLiteral("/Stampa controllo dati fatture.xml"),
           QueryStampaDatiFatture(indicatoreCliFor, GetAnnoFromToolbar(), GetPeriodoFromToolbar()),
           {"txtImponib", "txtImposta", "txtImponibTotTipoDoc", "txtImpostaTotTipoDoc", "txtImponibTotTipoOperaz",
            "txtImpostaTotTipoOperaz"});
}

void frmDatiFattureGestione::StampaRiepilogoCodiciIvaPeriodo()
{
    stampa(QStringLiteral("RIEPILOGO CODICI IVA MOVIMENTATI PER IL PERIODO"),
           QStringLiteral("/Riepilogo codici IVA dati fatture.xml"),
           QueryRiepilogoCodiciIva(GetAnnoFromToolbar(), GetPeriodoFromToolbar(), false),
           {"txtAliquota", "txtSommaDiImponib", "txtSommaDiImposta", "txtSommaDiImponibTipoOperaz",
            "txtSommaDiImpostaTipoOperaz"});
}

// The period is passed empty because the annual statement does not use it. The layout is a
// separate one, as this result has no period columns.
void frmDatiFattureGestione::StampaRiepilogoCodiciIvaAnno()
{
    stampa(QStringLiteral("RIEPILOGO CODICI IVA MOVIMENTATI PER TUTTI I PERIODI DELL'ANNO"),
           QStringLiteral("/Riepilogo codici IVA dati fatture anno.xml"),
           QueryRiepilogoCodiciIva(GetAnnoFromToolbar(), QString(), true),
           {"txtAliquota", "txtSommaDiImponib", "txtSommaDiImposta", "txtSommaDiImponibTipoOperaz",
            "txtSommaDiImpostaTipoOperaz"});
}

} // namespace ravo::client
