// The operations grid of the VAT communication; see frmSpesometroGestione.h.
#include "client/vatcomm/frmSpesometroGestione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "fields/BarraRecord.h"
#include "inputs/ListaCombo.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/frmSpesometroDettagli.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Positions of the grid columns this code reads or writes, counted from 0 in the order of the
// headings in impostazioniFinestra: cNota = 27 is the cell under FlagNotaVariazione. The gaps (4,
// 18, 19, 23 to 26, 34 to 45) are columns shown but not addressed by name here. A heading inserted
// in the middle shifts every later value, and with it the loops over column numbers in the
// constructor.
enum Colonna {
    cID = 0, cTipo = 1, cAnno = 2, cPeriodo = 3, cDataReg = 5, cSoggetto = 6, cArea = 7, cBlackList = 8,
    cSanMarino = 9, cTipoBL = 10, cI = 11, cCodice = 12, cRagione = 13, cCodiceFiscale = 14, cPartitaIVA = 15,
    cImponibile = 16, cImposta = 17, cDataDoc = 20, cSerie = 21, cNumero = 22, cNota = 27, cRiepilogativo = 28,
    cIvaNonEsposta = 29, cNoleggio = 30, cAutofattura = 31, cReverse = 32, cTurismo = 33, cQuadro = 46, cValidita = 47
};

// Builds the whole description of the window before the object exists: the result is the argument
// of the base constructor, so no member of frmSpesometroGestione can be used here.
FinestraComunicazione::Impostazioni impostazioniFinestra()
{
    FinestraComunicazione::Impostazioni i;
    i.nome = QStringLiteral("frmSpesometroGestione");
    i.caption = QStringLiteral("Gestione operazioni spesometro - Dati estratti da Prima Nota");
    // The position in this list is the kind itself: 0, 1 and 2 are the values stored in the Tipo
    // column, tested by ImpostaQuadroValidita and PeriodoDaSalvare and switched on in
    // TitoloStampa. Reordering the entries would change the meaning of saved rows.
    i.tipi = {QStringLiteral("Spesometro (agg. 2013)"), QStringLiteral("Black List"), QStringLiteral("Acquisti R.S.M.")};
    // Every year the extraction offers, so that what it extracts can be shown here.
    ListaTesti anni;
    // A temporary object supplies the years because objSpesometro, a member, is constructed only
    // after the base class that receives these settings.
    clsSpesometro2013().InitAnni(anni);
    i.anni = anni.voci;
    // The order is tied to codicePeriodo below: entry 0 is the whole year, 1 to 12 the months, 13
    // to 16 the quarters.
    i.periodi = {QStringLiteral("Tutti"),    QStringLiteral("Gennaio"),      QStringLiteral("Febbraio"),
                 QStringLiteral("Marzo"),    QStringLiteral("Aprile"),       QStringLiteral("Maggio"),
                 QStringLiteral("Giugno"),   QStringLiteral("Luglio"),       QStringLiteral("Agosto"),
                 QStringLiteral("Settembre"), QStringLiteral("Ottobre"),     QStringLiteral("Novembre"),
                 QStringLiteral("Dicembre"), QStringLiteral("1° Trimestre"), QStringLiteral("2° Trimestre"),
                 QStringLiteral("3° Trimestre"), QStringLiteral("4° Trimestre")};
    // Turns the position in the period list into the period code: 3 gives "3" (March), 14 gives
    // "T2" (second quarter), and 0 or anything out of range gives "0". The leading T is what
    // PeriodoDaSalvare looks for to tell a quarter from a month.
    i.codicePeriodo = [](int p) {
        if (p >= 13 && p <= 16) return QStringLiteral("T%1").arg(p - 12);
        return p >= 1 && p <= 12 ? QString::number(p) : QStringLiteral("0");
    };
    i.chiaveTipo = QStringLiteral("Spesometro indice tipo corrente");
    i.chiaveAnno = QStringLiteral("Spesometro anno corrente");
    i.chiavePeriodo = QStringLiteral("Spesometro indice periodo corrente");
    i.legenda = true;
    i.titoloLegenda = QStringLiteral("LEGENDA");
    i.suggerimentoLegenda = QStringLiteral("Destro del mouse su tabella per generare un file di excel");
    i.testoLegenda = QStringLiteral("IndSoggSpesom.: 0=Titolare P.IVA, 1=Non titolare P.IVA, 2=Non risid. pers. "
                                    "giuridica, 3=Non res. pers.fisica, 4=Non res. assoc.");
    i.colonnaPartitaIVA = cPartitaIVA;
    i.colonnaCodiceFiscale = cCodiceFiscale;
    i.captionExport = QStringLiteral("Export CSV");
    i.tooltipGriglia = QStringLiteral("Click su intestazione colonna per ordinamento, doppio click per modifica.");
    i.orizzontale = true;
    // One heading for each grid column, 48 in all, in the order the Colonna values assume. The
    // last two, Quadro and Validità, are computed by ImpostaQuadroValidita and have no counterpart
    // among the table columns listed in the constructor.
    i.intestazioni = {"ID", "Tipo", "Anno", "Periodo", "NumeroRegistrazione", "DataRegistrazione",
                      "IndSoggettoSpesometro", "AreaNazione", "FlagBlackList", "FlagSanMarino",
                      "IndTipoOperazBlackList", "I", "CodiceCliFor", "RagioneSociale", "CodiceFiscaleCliFor",
                      "PartitaIVACliFor", "Imponibile", "Imposta", "CodiceCausale", "DescrizioneCausale",
                      "DataDocumento", "SerieDocumento", "NumeroDocumento", "NumeroDiProtocollo", "TipoRegistroIva",
                      "NumRegistroIva", "NoteRegistrazione", "FlagNotaVariazione", "FlagDocRiepilogativo",
                      "FlagIVANonEsposta", "IndTipoNoleggio", "FlagAutofattura", "FlagReverseCharge",
                      "FlagOperazTurismo", "CittaSedeLegale", "CodiceNazioneSedeLegale",
                      "CodiceUICNazioneSedeLegale", "IndirizzoSedeLegale", "PersonaFisica", "Cognome", "Nome",
                      "DataNascita", "ComuneNascita", "ProvinciaNascita", "CodiceNazioneDomicilio",
                      "CodiceUICNazioneDomicilio", "Quadro", "Validità"};
    return i;
}

// Writes a flag in the grid's form, "-1" for any non-zero value. ModificaRigo ticks a box only on
// -1, so a row saved here reopens with the same boxes.
QString testoFlag(qint16 f) { return f ? QStringLiteral("-1") : QStringLiteral("0"); }
// Keeps a text that reads as a date and turns any other into an empty one, so a date cell never
// shows a half-filled mask.
QString dataValida(const QString& d) { return vb::IsDate(Variant(d)) ? d : QString(); }
// Reads a cell as a whole number through a single-precision conversion; the cast drops any
// decimals. It serves both for combo positions and for the -1 of the flags.
int indice(const QString& cella) { return int(mcr::ConvertiInSingle(Variant(cella))); }

} // namespace

// The base class gets its settings first, then the body adds what needs the members. Completa is
// called from here rather than from the base constructor, where a virtual call would not yet reach
// the overrides of this class.
frmSpesometroGestione::frmSpesometroGestione(QWidget* parent) : FinestraComunicazione(impostazioniFinestra(), parent)
{
    objSpesometro.cn = cn;
    RigaMemorizzata m;
    m.tabella = QStringLiteral("Spesometro2013Riepilogato");
    // Table columns paired by position with the grid columns pushed below, so both lists must keep
    // the same length: 13 names for grid columns 0 to 12, then 18 for 16 to 33, 31 in all.
    // IndicatoreCliFor is the table's name for the grid's "I" column.
    m.colonneTabella = {"ID", "Tipo", "Anno", "Periodo", "NumeroRegistrazione", "DataRegistrazione",
                        "IndSoggettoSpesometro", "AreaNazione", "FlagBlackList", "FlagSanMarino",
                        "IndTipoOperazBlackList", "IndicatoreCliFor", "CodiceCliFor", "Imponibile", "Imposta",
                        "CodiceCausale", "DescrizioneCausale", "DataDocumento", "SerieDocumento", "NumeroDocumento",
                        "NumeroDiProtocollo", "TipoRegistroIva", "NumRegistroIva", "NoteRegistrazione",
                        "FlagNotaVariazione", "FlagDocRiepilogativo", "FlagIVANonEsposta", "IndTipoNoleggio",
                        "FlagAutofattura", "FlagReverseCharge", "FlagOperazTurismo"};
    for (int c = 0; c <= 12; ++c) m.colonneGriglia.push_back(c);
    // Columns 13 to 15 (name, tax code, VAT number) are skipped, since they have no entry in the
    // table list: Imponibile, the fourteenth name, has to meet grid column 16.
    for (int c = 16; c <= 33; ++c) m.colonneGriglia.push_back(c);
    setRigaMemorizzata(m);
    Completa();
}

frmSpesometroGestione::~frmSpesometroGestione() = default;

void frmSpesometroGestione::Aggiorna()
{
    CaricaDati(GetIndiceTipoFromToolbar(), GetAnnoFromToolbar(), GetPeriodoFromToolbar());
}

// Runs the query for one selection and hands the recordset to the base class together with the
// outcome of the search. The recordset is declared outside the inner block because it has to
// outlive the Clessidra, which ends before the grid is filled.
void frmSpesometroGestione::CaricaDati(qint16 tipo, const QString& anno, const QString& periodo)
{
    db::Recordset T;
    bool trovato = false;
    {
        Clessidra cl;
        trovato = objSpesometro.LocalizzaRecordGestioneSpesometro(T, Variant(tipo), Variant(anno), Variant(periodo));
    }
    CaricaRecordset(T, trovato);
}

// Finishes a freshly loaded grid. The quadro texts are computed for all rows before the colouring
// runs, so the colouring finds them already in place.
void frmSpesometroGestione::DopoCaricamento()
{
    FlexGrid& g = *vsMovimenti;
    g.setColFormat(cImponibile, QStringLiteral("###,###,##0.00"));
    g.setColFormat(cImposta, QStringLiteral("###,###,##0.00"));
    g.setColWidth(cQuadro, 1500);
    g.setColWidth(cValidita, 1500);
    ImpostaQuadroValidita(0);
    ImpostaColorazioneGriglia();
}

// Walks a decision table from the broadest test to the narrowest: side, then area against subject
// kind, then the flags. A returned pair has just one text filled, the quadro or the reason it does
// not fit; an empty optional means that no line applies. Example: C, area 2, subject 3, tourism 0,
// black list -1, note 0 gives BL/BL002002.
std::optional<frmSpesometroGestione::QuadroValidita>
frmSpesometroGestione::CalcolaQuadroValidita(const QString& I, const QString& A, const QString& S, const QString& T,
                                             const QString& B, const QString& M, const QString& N)
{
    // A flag is its numeric value's magnitude; anything but 0 and 1 matches no line.
    const auto valore = [](const QString& t) -> int {
        // The -1 the grid stores for a set flag and a plain 1 both become 1. Text that is not
        // numeric becomes -1, which equals neither tested value, so the row falls through to an
        // empty result.
        if (!vb::IsNumeric(Variant(t))) return -1;
        const double v = std::abs(vb::CDbl(Variant(t)));
        return v == 0 ? 0 : v == 1 ? 1 : -1;
    };
    // Area and subject are compared as exact texts, not as numbers, so a cell holding "2.0" would
    // belong to no group.
    const bool italia = A == QLatin1String("0") || A == QLatin1String("1"), estero = A == QLatin1String("2");
    const bool residente = S == QLatin1String("0") || S == QLatin1String("1");
    const bool nonResidente = S == QLatin1String("2") || S == QLatin1String("3") || S == QLatin1String("4");
    const int n = valore(N);
    const auto riga = [](const char* q, const char* v) {
        return std::optional<QuadroValidita>(QuadroValidita{QString::fromUtf8(q), QString::fromUtf8(v)});
    };
    const bool attiva = I == QLatin1String("C"), passiva = I == QLatin1String("F");
    if (!attiva && !passiva) return std::nullopt;
    // For areas 0 and 1 only the side and the variation note choose the quadro; the tourism, black
    // list and San Marino flags are not read. A sale with note 0 goes to FE, the same sale with
    // note -1 to NE.
    if (italia && residente) {
        if (n == 0) return attiva ? riga("FE (FA aggr.)", "") : riga("FR (FA aggr.)", "");
        if (n == 1) return attiva ? riga("NE (FA aggr.)", "") : riga("NR (FA aggr.)", "");
        return std::nullopt;
    }
    // A mismatch between area and subject kind is reported before any flag is looked at, so it
    // shows even when a flag cell is unreadable.
    if (italia && nonResidente) return riga("", "sogg. deve essere 1,2");
    if (estero && residente) return riga("", "sogg. deve essere 2,3,4");
    if (!(estero && nonResidente)) return std::nullopt;
    const int t = valore(T);
    if (attiva) {
        // Tourism is decided before the black list, so an active foreign operation with both flags
        // set goes to TU and its black list flag has no effect.
        if (t == 1) {
            if (n == 0) return riga("TU", "");
            if (n == 1) return riga("", "per TU note var. non previste");
            return std::nullopt;
        }
        if (t != 0) return std::nullopt;
        const int b = valore(B);
        if (b == 0 && n == 0) return riga("FN (BL/BL002003 aggr.)", "");
        if (b == 0 && n == 1) return riga("", "(per FN note var. non previste)");
        if (b == 1 && n == 0) return riga("BL/BL002002", "");
        if (b == 1 && n == 1) return riga("", "(per BL/BL002002 note var. non previste");
        return std::nullopt;
    }
    // On the passive side a set tourism flag ends the search with a reason, whatever the other
    // flags hold.
    if (t == 1) return riga("", "operaz. relat. turismo solo attive");
    if (t != 0) return std::nullopt;
    const int b = valore(B);
    if (b == 0) {
        if (n == 0) return riga("SE (BL/BL002004 aggr.)", "");
        if (n == 1) return riga("", "per SE note var. non previste");
        return std::nullopt;
    }
    if (b != 1) return std::nullopt;
    // The San Marino flag counts only here, for a purchase with the black list flag set: with note
    // 0, M = 0 leads to BL002004 and M = -1 to SE(R.S.M.). With the black list flag at 0 it is
    // never consulted.
    const int m = valore(M);
    if (m == 0 && n == 0) return riga("QUADROBL/BL002004", "");
    if (m == 0 && n == 1) return riga("", "per QUADROBL/BL002004 note var. non previste");
    if (m == 1 && n == 0) return riga("SE(R.S.M.)", "");
    if (m == 1 && n == 1) return riga("", "per SE(R.S.M.) note var. non previste");
    return std::nullopt;
}

// Row 0 is the heading, which frees the value 0 to mean every data row. It works from the texts in
// the cells, so these must be up to date before the call.
void frmSpesometroGestione::ImpostaQuadroValidita(int riga)
{
    FlexGrid& g = *vsMovimenti;
    if (g.Cols() <= cValidita) return;
    // With only the heading present the range is 1 to 0 and the loop does not run; the extra test
    // against Rows also stops a row number beyond the end.
    const int da = riga == 0 ? 1 : riga, a = riga == 0 ? g.Rows() - 1 : riga;
    for (int r = da; r <= a && r < g.Rows(); ++r) {
        // Only ordinary operations (kind 0) have a quadro; rows of the other kinds are passed
        // over.
        if (g.TextMatrix(r, cTipo) != QLatin1String("0")) continue;
        const auto q = CalcolaQuadroValidita(g.TextMatrix(r, cI), g.TextMatrix(r, cArea), g.TextMatrix(r, cSoggetto),
                                             g.TextMatrix(r, cTurismo), g.TextMatrix(r, cBlackList),
                                             g.TextMatrix(r, cSanMarino), g.TextMatrix(r, cNota));
        if (!q) continue;
        g.setTextMatrix(r, cQuadro, q->quadro);
        g.setTextMatrix(r, cValidita, q->validita);
    }
}

// Examples for a registration of 15 May: kind 0 gives "5" even if the row held another period, so
// a changed date moves the operation. Kind 1 on a new row gives "T2" when the grid shows T2, and
// "5" when it shows a month or the whole year. With an invalid date the month is an empty text.
QString frmSpesometroGestione::PeriodoDaSalvare(qint16 tipo, const QString& periodoRiga, const QString& periodoGriglia,
                                                const QDate& dataRegistrazione)
{
    const QString mese = dataRegistrazione.isValid() ? QString::number(dataRegistrazione.month()) : QString();
    if (tipo == 0) return mese;
    if (!periodoRiga.isEmpty()) return periodoRiga;
    if (periodoGriglia.startsWith(QLatin1Char('T'))) return periodoGriglia;
    return mese;
}

void frmSpesometroGestione::mostra(frmSpesometroDettagli& f)
{
    if (mostraEditor) mostraEditor(f);
    else f.exec();
}

// Opens an empty editor on the toolbar's kind and saves only if it was confirmed; any premutoOk
// other than -1 leaves table and grid as they were.
void frmSpesometroGestione::AggiungiRigo()
{
    frmSpesometroDettagli f(this);
    {
        Clessidra cl;
        f.txtRigo->setText(QString());
        // Kind 2 has no entry in the editor: its rows are edited as the black list's,
        // whose quadro rules and checks do not apply, and stay of kind 2.
        const int tipo = GetIndiceTipoFromToolbar();
        f.cmbTipo->setCurrentIndex(tipo == 2 ? 1 : tipo);
        // The real kind travels with the editor as a property, because the combo shows 1 for a row
        // of kind 2; salva reads it back.
        f.setProperty("tipoRiga", tipo);
        f.SetStatoControlli();
    }
    mostra(f);
    if (f.premutoOk != -1) return;
    // Row 0, the heading, stands for a new operation: salva appends a grid row once the record is
    // stored.
    salva(f, 0);
}

// Copies the current row into the editor and, once confirmed, saves it to the same row. The row
// number is taken before the dialog opens and used again after it closes.
void frmSpesometroGestione::ModificaRigo()
{
    if (!RigoValido()) return;
    const int r = vsMovimenti->Row();
    FlexGrid& g = *vsMovimenti;
    frmSpesometroDettagli f(this);
    {
        Clessidra cl;
        const auto spunta = [&](QCheckBox* c, int col) { c->setChecked(indice(g.TextMatrix(r, col)) == -1); };
        const auto data = [&](TextBoxDate* d, int col) {
            const Variant v(g.TextMatrix(r, col));
            // The date is rewritten with two-digit day and month to fit the input mask; a cell
            // without a date gives the empty mask.
            d->SetText(vb::IsDate(v) ? vb::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"))
                                     : QStringLiteral("__/__/____"));
        };
        f.txtRigo->setText(g.TextMatrix(r, cID));
        const int tipo = indice(g.TextMatrix(r, cTipo));
        f.cmbTipo->setCurrentIndex(tipo == 2 ? 1 : tipo);
        f.setProperty("tipoRiga", tipo);
        f.cmbTipoSoggetto->setCurrentIndex(indice(g.TextMatrix(r, cSoggetto)));
        f.cmbArea->setCurrentIndex(indice(g.TextMatrix(r, cArea)));
        // Any letter other than F or C leaves the combo as the editor set it up.
        if (g.TextMatrix(r, cI) == QLatin1String("F")) f.cmbControparte->setCurrentIndex(1);
        else if (g.TextMatrix(r, cI) == QLatin1String("C")) f.cmbControparte->setCurrentIndex(0);
        f.txtCliFor->setText(g.TextMatrix(r, cCodice));
        f.txtRagSociale->setText(g.TextMatrix(r, cRagione));
        f.txtImporto[0]->SetText(mcr::FormattaImporto(Variant(g.TextMatrix(r, cImponibile))));
        f.txtImporto[1]->SetText(mcr::FormattaImporto(Variant(g.TextMatrix(r, cImposta))));
        data(f.txtDataReg, cDataReg);
        data(f.txtDataDoc, cDataDoc);
        f.txtSerieDoc->setText(g.TextMatrix(r, cSerie));
        f.txtNumeroDoc->setText(g.TextMatrix(r, cNumero));
        spunta(f.chkNotaVariazione, cNota);
        spunta(f.chkDocRiepilogativo, cRiepilogativo);
        spunta(f.chkIVANonEsposta, cIvaNonEsposta);
        f.cmbNoleggio->setCurrentIndex(indice(g.TextMatrix(r, cNoleggio)));
        spunta(f.chkAutofattura, cAutofattura);
        spunta(f.chkReverseCharge, cReverse);
        spunta(f.chkTurismo, cTurismo);
        spunta(f.chkBlackList, cBlackList);
        spunta(f.chkSanMarino, cSanMarino);
        f.cmbTipoOperazioneBlackList->setCurrentIndex(indice(g.TextMatrix(r, cTipoBL)));
        // Called once all fields are filled, so that the state of the controls is worked out from
        // the row's values and not from the editor's initial ones.
        f.SetStatoControlli();
    }
    mostra(f);
    if (f.premutoOk != -1) return;
    salva(f, r);
}

// Stores first, then shows: the editor's values go into an operation, the operation into the
// table, and only after success into the grid cells.
void frmSpesometroGestione::salva(frmSpesometroDettagli& f, int r)
{
    FlexGrid& g = *vsMovimenti;
    // A row marked as kind 2 stays so whatever the editor's combo says; otherwise the kind chosen
    // in the editor counts.
    const qint16 tipo = f.property("tipoRiga").toInt() == 2 ? qint16(2) : f.tipo;
    const QDate registrazione = vb::IsDate(Variant(f.dataRegistrazione)) ? vb::CDate(Variant(f.dataRegistrazione)).date()
                                                                         : QDate();
    // The year comes from the registration date, not from the toolbar, so an operation dated 2014
    // and entered while the grid shows 2013 is stored under 2014. Without a valid date it is an
    // empty text.
    const QString anno = registrazione.isValid() ? QString::number(registrazione.year()) : QString();
    const QString periodo =
        PeriodoDaSalvare(tipo, r > 0 ? g.TextMatrix(r, cPeriodo) : QString(), GetPeriodoFromToolbar(), registrazione);
    OperazioneSpesometro o;
    o.tipo = Variant(tipo);
    o.anno = Variant(anno);
    o.periodo = Variant(periodo);
    o.FlagBlackList = Variant(f.FlagBlackList);
    o.FlagSanMarino = Variant(f.FlagSanMarino);
    o.IndTipoOperazBlackList = Variant(f.IndTipoOperazBlackList);
    o.IndSoggettoSpesometro = Variant(f.IndSoggettoSpesometro);
    o.DataRegistrazione = Variant(f.dataRegistrazione);
    // The editor's single registration date also fills the VAT competence date.
    o.DataCompetenzaIVA = Variant(f.dataRegistrazione);
    o.indicatoreCliFor = Variant(f.IndicatoreCliFor);
    o.codiceCliFor = Variant(f.CodiceCliFor);
    o.RagioneSociale = Variant(f.RagioneSociale);
    o.imponibile = Variant(f.Imponibile);
    o.imposta = Variant(f.imposta);
    o.AreaNazione = Variant(f.AreaNazione);
    o.DataDocumento = Variant(f.dataDocumento);
    o.SerieDocumento = Variant(f.SerieDocumento);
    o.NumeroDocumento = Variant(f.numeroDocumento);
    o.FlagNotaVariazione = Variant(f.FlagNotaVariazione);
    o.FlagDocRiepilogativo = Variant(f.FlagDocRiepilogativo);
    o.FlagIVANonEsposta = Variant(f.FlagIVANonEsposta);
    o.IndTipoNoleggio = Variant(f.IndTipoNoleggio);
    o.FlagAutofattura = Variant(f.FlagAutofattura);
    o.FlagReverseCharge = Variant(f.FlagReverseCharge);
    o.FlagOperazTurismo = Variant(f.FlagOperazTurismo);
    qint32 nuovoID = 0;
    // SalvaRigo receives the actual write as a callback and returns the record's ID through
    // nuovoID, which is read only after success.
    const bool salvato = SalvaRigo(f.ID, [&](qint32& id) {
        bool cancel = false;
        return objSpesometro.SalvaRecord(Variant(f.ID), o, id, mrc::clientID, mrc::HandleFinestra(this), cancel);
    }, nuovoID);
    // On failure the grid keeps its previous texts and gains no row, since nothing has been
    // written to it yet.
    if (!salvato) return;
    if (r == 0) {
        // The new row goes to the end: a grid of 5 rows grows to 6 and r becomes 5. From here on
        // new and changed rows are treated alike.
        g.setRows(g.Rows() + 1);
        r = g.Rows() - 1;
    }
    g.setTextMatrix(r, cID, QString::number(nuovoID));
    g.setTextMatrix(r, cTipo, QString::number(tipo));
    g.setTextMatrix(r, cAnno, anno);
    g.setTextMatrix(r, cPeriodo, periodo);
    g.setTextMatrix(r, cSoggetto, QString::number(f.IndSoggettoSpesometro));
    g.setTextMatrix(r, cArea, QString::number(f.AreaNazione));
    g.setTextMatrix(r, cBlackList, testoFlag(f.FlagBlackList));
    g.setTextMatrix(r, cSanMarino, testoFlag(f.FlagSanMarino));
    g.setTextMatrix(r, cTipoBL, QString::number(f.IndTipoOperazBlackList));
    g.setTextMatrix(r, cI, f.IndicatoreCliFor);
    g.setTextMatrix(r, cCodice, f.CodiceCliFor);
    g.setTextMatrix(r, cRagione, f.RagioneSociale);
    g.setTextMatrix(r, cImponibile, mcr::FormattaImporto(Variant(f.Imponibile)));
    g.setTextMatrix(r, cImposta, mcr::FormattaImporto(Variant(f.imposta)));
    // The cell takes the date only if valid, while the operation above received the editor's text
    // as it was.
    g.setTextMatrix(r, cDataReg, dataValida(f.dataRegistrazione));
    g.setTextMatrix(r, cDataDoc, dataValida(f.dataDocumento));
    g.setTextMatrix(r, cSerie, f.SerieDocumento);
    g.setTextMatrix(r, cNumero, f.numeroDocumento);
    g.setTextMatrix(r, cNota, testoFlag(f.FlagNotaVariazione));
    g.setTextMatrix(r, cRiepilogativo, testoFlag(f.FlagDocRiepilogativo));
    g.setTextMatrix(r, cIvaNonEsposta, testoFlag(f.FlagIVANonEsposta));
    g.setTextMatrix(r, cNoleggio, QString::number(f.IndTipoNoleggio));
    g.setTextMatrix(r, cAutofattura, testoFlag(f.FlagAutofattura));
    g.setTextMatrix(r, cReverse, testoFlag(f.FlagReverseCharge));
    g.setTextMatrix(r, cTurismo, testoFlag(f.FlagOperazTurismo));
    // Must stay last: it reads side, area, subject and flags back from the cells just written.
    // Passing r limits the work to this row.
    ImpostaQuadroValidita(r);
}

// Deletes only the record, passing on the result as a 32-bit value; the grid row is not touched
// here.
qint32 frmSpesometroGestione::CancellaRecord(const QString& id)
{
    return qint32(objSpesometro.CancellaRecord(Variant(id)));
}

// The title follows the toolbar as it stands at the call, not the kind of the rows loaded earlier.
QString frmSpesometroGestione::TitoloStampa() const
{
    switch (GetIndiceTipoFromToolbar()) {
    case 0:
        return QStringLiteral("Stampa dei dati relativi allo spesometro. Esercizio: ") + GetAnnoFromToolbar();
    case 1:
        // Uses the period's visible text rather than its code, as in "2013 - 2° Trimestre";
        // without a period control the part after the dash stays empty.
        return QStringLiteral("Stampa dei dati relativi alle Black List. Periodo: ") + GetAnnoFromToolbar() +
               QStringLiteral(" - ") + (mnuPeriodo ? mnuPeriodo->comboBox()->currentText() : QString());
    default:
        // The San Marino purchases have no print of their own.
        return QString();
    }
}

} // namespace ravo::client
