// The annual-list rows of a year and their dialog; see frmGestioneDatiAllegati.h.
#include "client/vatcomm/frmGestioneDatiAllegati.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ListaCombo.h"
#include "inputs/ValutaBox.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/AllegatiComune.h"
#include "client/vatcomm/CampoCliFor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// ---- Dialog ----

const QStringList& frmDettaglioAllegatiCliFor::TipiAllegato() {
    // The position in this list is the stored code: Ok() saves the combo's index and ModificaRigo
    // selects by number, so "Esente" is 3 both in the row and in cmbTipo. Reordering or inserting
    // an entry changes the meaning of rows already saved. A new entry also needs the upper bound
    // in ModificaRigo and the legend text to follow.
    static const QStringList tipi = {QStringLiteral("Non definito"),
                                     QStringLiteral("Imponibile"),
                                     QStringLiteral("Non imponibile"),
                                     QStringLiteral("Esente"),
                                     QStringLiteral("Imponibile IVA non esp. in fatt."),
                                     QStringLiteral("Imponibile comprensiva imposta")};
    return tipi;
}

// Builds the dialog and gives the combos their entries, so a caller can set values as soon as
// construction ends. ModificaRigo relies on this when it selects indexes before showing the
// dialog.
frmDettaglioAllegatiCliFor::frmDettaglioAllegatiCliFor(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmDettaglioAllegatiCliFor"), QStringLiteral("Dettaglio elenchi clienti/fornitori"),
                  QStringLiteral("mnuAnnulla"), parent),
      m_cliFor(std::make_unique<clsClientiFornitori>()) {
    m_cliFor->cn = mrc::ConnessioneAziendaAttiva();
    constexpr int xl = 120, xc = 1800;
    QWidget* s = superficie();
    dsp::Etichetta(QStringLiteral("lblRigo"), QStringLiteral("Rigo"), s, 240, 120);
    txtRigo->setParent(s);
    Posiziona(txtRigo, 1920, 120, 1500, 315);
    GroupBox* fra = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 540, 8400, 2520);
    dsp::Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo"), fra, xl, 240);
    cmbControparte = dsp::Lista(QStringLiteral("cmbControparte"), fra, xc, 240, 1800);
    lblCliFor = dsp::Etichetta(QStringLiteral("lblCliFor"), QStringLiteral("Cli/For"), fra, xl, 660);
    dsp::Collegamento(lblCliFor);
    txtCliFor = CampoTesto(QStringLiteral("txtCliFor"), fra, 6, xc, 660, 900);
    txtRagSociale = CampoTesto(QStringLiteral("txtRagSociale"), fra, 100, xc + 960, 660, 5520);
    txtRagSociale->setReadOnly(true);
    dsp::Etichetta(QStringLiteral("lblImponibile"), QStringLiteral("Imponibile"), fra, xl, 1080);
    txtImporto[0] = new ValutaBox(fra);
    txtImporto[0]->setObjectName(QStringLiteral("txtImporto(0)"));
    Posiziona(txtImporto[0], xc, 1080, 1800, 315);
    dsp::Etichetta(QStringLiteral("lblImposta"), QStringLiteral("Imposta"), fra, 3960, 1080);
    txtImporto[1] = new ValutaBox(fra);
    txtImporto[1]->setObjectName(QStringLiteral("txtImporto(1)"));
    Posiziona(txtImporto[1], 4920, 1080, 1800, 315);
    dsp::Etichetta(QStringLiteral("lblTipoAllegato"), QStringLiteral("Tipo allegato"), fra, xl, 1500);
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), fra, xc, 1500, 3600);
    chkVariazioneAP = dsp::Casella(QStringLiteral("chkVariazioneAP"), QStringLiteral("Variaz. anno preced."), fra, xc,
                                   1920, 3000);
    DimensioneSuperficie(8640, 3180);

    Inizializza();
    // The row number is the record's key. It is shown but cannot be edited, because Ok() reads it
    // back from this field as the ID to save.
    mfc::DisabilitaControllo(txtRigo);
    mfc::DisabilitaControllo(txtRagSociale);
    CollegaControparte(cmbControparte, lblCliFor);
    Init_Controlli();
    Campo(txtCliFor, QStringLiteral("Indicare il codice cliente/fornitore desiderato - F4 per lista"));
    ImpostaCampoCliFor(*eventi(), txtCliFor, txtRagSociale, lblCliFor, *m_cliFor);
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile. These fields are registered with an empty hint.
    for (QWidget* c : {static_cast<QWidget*>(txtImporto[0]), static_cast<QWidget*>(txtImporto[1]),
                       static_cast<QWidget*>(cmbControparte), static_cast<QWidget*>(cmbTipo),
                       static_cast<QWidget*>(chkVariazioneAP)})
        Campo(c, QString());
}

// Defined here, where clsClientiFornitori is a complete type, as unique_ptr needs in order to
// delete it.
frmDettaglioAllegatiCliFor::~frmDettaglioAllegatiCliFor() = default;

// The list is cleared before filling, so a second call does not double the entries. It also puts
// the selection back on "Non definito", so values must be set after this call.
void frmDettaglioAllegatiCliFor::Init_Controlli() {
    cmbTipo->clear();
    cmbTipo->addItems(TipiAllegato());
    cmbTipo->setCurrentIndex(0);
    RiempiControparte(cmbControparte);
}

// Checks only that a code was typed, blanks not counting. Whether the code exists is left to
// ControparteEsistente in Ok().
bool frmDettaglioAllegatiCliFor::Verifica_campi_obbligatori() {
    if (txtCliFor->text().trimmed().isEmpty()) return Obbligatorio(txtCliFor);
    return true;
}

// Copies the fields into the public result members that the grid window reads once the dialog
// closes. A failed check returns before any of them is touched, leaving the dialog open and
// premutoOk as it was.
void frmDettaglioAllegatiCliFor::Ok() {
    if (!Verifica_campi_obbligatori()) return;
    // An empty result means no valid counterpart and stops the confirmation. Otherwise the text is
    // the indicator stored with the row and shown in grid column 5.
    const QString indicatore = ControparteEsistente(*m_cliFor, cmbControparte, txtCliFor, windowTitle());
    if (indicatore.isEmpty()) return;
    IndicatoreCliFor = indicatore;
    CodiceCliFor = txtCliFor->text();
    ID = mcr::ConvertiInLong(Variant(txtRigo->text()));
    RagioneSociale = txtRagSociale->text();
    Imponibile = mcr::ConvertiInCurrency(Variant(txtImporto[0]->Text()));
    imposta = mcr::ConvertiInCurrency(Variant(txtImporto[1]->Text()));
    tipo = qint16(cmbTipo->currentIndex());
    VariazioneAP = chkVariazioneAP->isChecked();
    // ModificaRigo tests this flag and not the result of exec(), so it also works when the
    // mostraDettaglio hook stands in for exec().
    premutoOk = true;
    // Set before accept(), so that it is already in force while the dialog closes.
    chiusuraSenzaValidazione = true;
    accept();
}

// ---- Grid ----

namespace {

// A free function because its result goes to the base constructor, when no member of the derived
// window exists yet. For the same reason the years come from a temporary clsAllagatiCliFor and not
// from objAllegati.
FinestraComunicazione::Impostazioni impostazioniFinestra() {
    FinestraComunicazione::Impostazioni i;
    i.nome = QStringLiteral("frmGestioneDatiAllegati");
    i.caption = QStringLiteral("Gestione dati elenchi clienti/fornitori");
    ListaTesti anni;
    clsAllagatiCliFor().InitAnni(anni);
    i.anni = anni.voci;
    i.chiaveAnno = kChiaveAnnoAllegati;
    // Rows are never added here: the band without "Aggiungi".
    i.strumentoAggiungi = false;
    i.legenda = true;
    i.testoLegenda = QStringLiteral("LEGENDA TIPI DI OPERAZIONI ELENCHI CLIENTI/FORNITORI: 0=Non definito, "
                                    "1=Imponibile, 2=Non imponibile, 3=Esente, 4=Imponibile IVA non esp. in fatt, "
                                    "5=Imponibile comprensiva imposta");
    // Zero-based positions in the headings below: 8 is CodiceFiscaleCliFor and 9 is
    // PartitaIVACliFor.
    i.colonnaCodiceFiscale = 8;
    i.colonnaPartitaIVA = 9;
    i.captionExport = QStringLiteral("Export CSV per excel");
    i.tooltipGriglia = QStringLiteral("Click su intestazione colonna per ordinamento, doppio click per modifica.");
    i.orizzontale = true;
    // The order is a contract: the saved-row mapping, the amount formats, ModificaRigo and salva
    // all address these 23 columns by number, from ID at 0 to VarAnniPrec at 22. Moving a heading
    // means changing all of them.
    i.intestazioni = {"ID",         "DataComIVA", "DataReg",   "NumReg",         "Riga",
                      "I",          "CodCliFor",  "RagioneSociale", "CodiceFiscaleCliFor", "PartitaIVACliFor",
                      "Imponibile", "Imposta",    "CI",        "TipoOperazione", "Cau",
                      "DesCausale", "DataDoc",    "NumDoc",    "S",              "Protoc",
                      "TipoRegIVA", "NumRegIVA",  "VarAnniPrec"};
    return i;
}

} // namespace

frmGestioneDatiAllegati::frmGestioneDatiAllegati(QWidget* parent)
    : FinestraComunicazione(impostazioniFinestra(), parent) {
    // The data object works on the window's own connection, and has to receive it before the first
    // load or save.
    objAllegati.cn = cn;
    // The table, its fields and their grid columns, paired by position: "Imponibile" is fourth and
    // so is column 10. Both lists must keep the same length and order.
    setRigaMemorizzata({QStringLiteral("Allegati CliFor"),
                        {"ID", "IndicatoreCliFor", "CodiceCliFor", "Imponibile", "Imposta", "Tipo allegato clifor",
                         "VarAnniPrec"},
                        {0, 5, 6, 10, 11, 13, 22}});
    Completa();
}

frmGestioneDatiAllegati::~frmGestioneDatiAllegati() = default;

void frmGestioneDatiAllegati::Aggiorna() { CaricaDati(GetAnnoFromToolbar()); }

void frmGestioneDatiAllegati::CaricaDati(const QString& anno) {
    db::Recordset T;
    // Stays false when no rows are found, and is handed on with the recordset so that
    // CaricaRecordset can tell the two cases apart. The inner block limits the Clessidra object to
    // the query.
    bool trovato = false;
    {
        Clessidra cl;
        trovato = objAllegati.LocalizzaRecordGestioneAllegati(T, Variant(anno));
    }
    CaricaRecordset(T, trovato, true);
}

// Columns 10 and 11 are the taxable amount and the tax; the format keeps two decimals, so zero
// reads 0.00.
void frmGestioneDatiAllegati::DopoCaricamento() {
    vsMovimenti->setColFormat(10, QStringLiteral("###,###,##0.00"));
    vsMovimenti->setColFormat(11, QStringLiteral("###,###,##0.00"));
    ImpostaColorazioneGriglia();
}

// Edits the current row: grid text fills the dialog, and a confirmed dialog goes to salva. The row
// index is taken once and passed along, so the values return to the row they came from.
void frmGestioneDatiAllegati::ModificaRigo() {
    if (!RigoValido()) return;
    const int r = vsMovimenti->Row();
    const FlexGrid& g = *vsMovimenti;
    frmDettaglioAllegatiCliFor f(this);
    {
        Clessidra cl;
        f.txtRigo->setText(g.TextMatrix(r, 0));
        // Only "F" selects the second entry; any other text, blank included, selects the first.
        if (g.TextMatrix(r, 5) == QLatin1String("F")) f.cmbControparte->setCurrentIndex(1);
        else f.cmbControparte->setCurrentIndex(0);
        f.txtCliFor->setText(g.TextMatrix(r, 6));
        f.txtRagSociale->setText(g.TextMatrix(r, 7));
        f.txtImporto[0]->SetText(mcr::FormattaImporto(Variant(g.TextMatrix(r, 10))));
        f.txtImporto[1]->SetText(mcr::FormattaImporto(Variant(g.TextMatrix(r, 11))));
        // A list kind outside the six shows "Non definito".
        const double tipo = mcr::ConvertiInDouble(Variant(g.TextMatrix(r, 13)));
        // Accepts whole numbers from 0 to 5: 3 selects index 3, while 7, -1 and 2.5 all select 0.
        // The range is tested before the conversion to int, which is undefined for a value too
        // large to fit.
        f.cmbTipo->setCurrentIndex(tipo >= 0 && tipo <= 5 && tipo == int(tipo) ? int(tipo) : 0);
        // The flag may arrive as a number or as a word, so "-1", "1", "true" and "vero" all tick
        // the box, the words in any case. Other text, including an empty cell, leaves it clear.
        const QString variazione = g.TextMatrix(r, 22).trimmed();
        f.chkVariazioneAP->setChecked(variazione == QLatin1String("-1") || variazione == QLatin1String("1") ||
                                      variazione.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                      variazione.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0);
    }
    // When set, the hook replaces the modal loop. It must go through the dialog's Ok() for the
    // changes to be saved.
    if (mostraDettaglio) mostraDettaglio(f);
    else f.exec();
    if (!f.premutoOk) return;
    salva(f, r);
}

// Writes the confirmed values to the database first and to grid row r only after success, so a
// refused or failed save leaves the old values on screen.
void frmGestioneDatiAllegati::salva(frmDettaglioAllegatiCliFor& f, int r) {
    FlexGrid& g = *vsMovimenti;
    // A row deleted meanwhile (the year extracted again) is never written back, and
    // asking whether to overwrite it would offer a save that cannot happen.
    bool presente = false;
    // A query that throws leaves presente false, so a failed check is handled like a deleted row:
    // message shown, nothing written.
    try {
        presente = cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Allegati CliFor] WHERE [ID] = ?"), {Variant(f.ID)})
                       .toLong() > 0;
    } catch (const std::exception&) {
    }
    if (!presente) {
        Beep();
        MsgBox(QStringLiteral("Errore in fase di salvataggio dei dati."), vbExclamation, windowTitle());
        return;
    }
    qint32 nuovoID = 0;
    const bool salvato = SalvaRigo(f.ID, [&](qint32& id) {
        bool cancel = false;
        // This is always an update of an existing row, so the ID reported back is the one passed
        // in.
        id = f.ID;
        return objAllegati.SalvaRecord(Variant(f.ID), Variant(f.IndicatoreCliFor), Variant(f.CodiceCliFor),
                                       Variant(f.RagioneSociale), Variant(f.Imponibile), Variant(f.imposta),
                                       Variant(f.tipo), Variant(qint16(f.VariazioneAP ? -1 : 0)), mrc::clientID,
                                       mrc::HandleFinestra(this), cancel);
    }, nuovoID);
    if (!salvato) return;
    // The edited cells are refreshed in place, without reloading the year. Kind and flag are
    // written in the forms ModificaRigo reads back: the kind as a plain number, the flag as "-1"
    // or "0".
    g.setTextMatrix(r, 5, f.IndicatoreCliFor);
    g.setTextMatrix(r, 6, f.CodiceCliFor);
    g.setTextMatrix(r, 7, f.RagioneSociale);
    g.setTextMatrix(r, 10, mcr::FormattaImporto(Variant(f.Imponibile)));
    g.setTextMatrix(r, 11, mcr::FormattaImporto(Variant(f.imposta)));
    g.setTextMatrix(r, 13, QString::number(f.tipo));
    g.setTextMatrix(r, 22, f.VariazioneAP ? QStringLiteral("-1") : QStringLiteral("0"));
}

qint32 frmGestioneDatiAllegati::CancellaRecord(const QString& id) {
    return qint32(objAllegati.CancellaRecord(Variant(id)));
}

// The year is read from the toolbar at the moment the title is requested.
QString frmGestioneDatiAllegati::TitoloStampa() const {
    return QStringLiteral("Stampa dei dati relativi agli allegati clienti/fornitori. Esercizio: ") +
           GetAnnoFromToolbar();
}

} // namespace ravo::client
