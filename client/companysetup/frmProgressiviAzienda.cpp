/*
 * Builds a window for one company's accounting counters, dates and amounts, fills it from a row
 * and writes it back. The table kCampi drives the first half: the constructor makes a control and
 * label from each entry, and CaricaRecord walks the same entries to load them. Salva_Record
 * instead fills ProgressiviAzienda by hand with the same control indices, so both must change
 * together. InizioAnnoFiscale and ProgressivoXMovimenti lie outside the table and are carried by
 * m_inizioAnnoFiscale and a disabled box. SalvaRecordFinestra hands Salva_Record as a callback to
 * SalvaRigheVerificate.
 */
#include "frmProgressiviAzienda.h"
#include "inputs/Disposizione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <vector>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// The kind selects the control class when the window is built and the conversion when the row is
// loaded; a new kind needs a case in both switches.
enum class Tipo { Data, Importo, Numero };

// One field: kind, control (index or name), column, label, hint, group (-1: none),
// row and column of the group's grid.
struct Campo {
    Tipo tipo;
    // Slot in txtDataProg for dates and in txtImportoProg for amounts, two separate number ranges,
    // so date 3 and amount 3 are different fields. Number fields are found through nome instead.
    int indice;
    // Object name of the control. The constructor and CaricaRecord look it up with findChild, so
    // renaming an entry here means renaming it in the constructor's lookups too.
    const char* nome;   // number fields only
    int cifre;          // number fields only
    // Recordset column read by CaricaRecord. The save does not look at it: there the column is
    // tied to a member of ProgressiviAzienda.
    const char* colonna;
    const char* etichetta;
    const char* hint;
    // Used directly as an index into righe, meta and riquadri, so an entry needs a value from 0 to
    // 9.
    int gruppo;
    // A row is 360 units high. Column 0 starts at 120 and column 1 at 5640, which lies beyond the
    // edge of a half-width frame, so groups that share a band use column 0.
    int riga, colonna2;
};

// The position is the group number used by Campo and kFasce, so titles cannot be reordered or
// removed without renumbering both.
const char* const kGruppi[] = {"",
                               "Progressivi IVA",
                               "Progr. libro giornale",
                               "Date altre operazioni",
                               "Progr. allegato clienti/fornitori",
                               "Imposta acquisti intracomunitari",
                               "",
                               "Cespiti",
                               "",
                               "Verifiche su nuove registrazioni prima nota"};

// In tab order.
const Campo kCampi[] = {
    {Tipo::Numero, 0, "txtUltimaRegPN", 5, "UltimaRegistrazionePN", "Numero ultima registrazione di prima nota",
     "Numero ultima registrazione di Prima Nota (gestito automaticamente dalla procedura)", 0, 0, 0},
    {Tipo::Data, 3, nullptr, 0, "DataAperturaBilancio", "Apertura bilancio", "Inserire la data apertura bilancio", 0, 1, 0},
    {Tipo::Importo, 2, nullptr, 0, "CreditoIVAInizioAnno", "Inizio anno",
     "Indicare il credito IVA dell'azienda a inizio anno", 1, 1, 0},
    {Tipo::Importo, 3, nullptr, 0, "CreditoIVAInizioAnnoUt", "Inizio anno util.",
     "Indica quanta parte del credito IVA di inizio anno (sopra) è stata utilizzata.", 1, 2, 0},
    {Tipo::Importo, 4, nullptr, 0, "CodIvaPerPrec", "Periodo prec.",
     "Indicare il credito/debito IVA del periodo precedente", 1, 3, 0},
    {Tipo::Importo, 5, nullptr, 0, "PlafondIvaIniziale", "Inizio anno", "Indicare il Plafond IVA ad inizio anno", 1, 1, 1},
    {Tipo::Importo, 6, nullptr, 0, "PlafondIvaResiduo", "Residuo",
     "Indicare il Plafond IVA residuo (a inizio anno uguale a quello iniziale)", 1, 2, 1},
    {Tipo::Importo, 0, nullptr, 0, "DebitoIvaAnnoPrec", "Debito IVA ultimo periodo anno prec.",
     "Inserire il Debito IVA dell'ultimo periodo anno precedente (per calcolo acconto esercizio successivo)", 1, 5, 0},
    {Tipo::Importo, 1, nullptr, 0, "ImpIVACalcoloAcconto", "Importo IVA per calcolo acconto",
     "Inserire l'importo IVA sul quale verrà calcolato l'acconto", 1, 6, 0},
    {Tipo::Importo, 7, nullptr, 0, "ValoreTotImpComp", "Totale importo compensato D. Lgs 241/97",
     "Indicare il totale importo compensato D.Lgs 241/97", 1, 8, 0},
    {Tipo::Data, 1, nullptr, 0, "UltimaLiquidazioneIva", "Data ultima liquidazione IVA",
     "Inserire la data ultima stampa liquidazione IVA", 1, 9, 0},
    {Tipo::Numero, 0, "txtProgRigaLG", 5, "NumRigaLibroGiornale", "Progressivo riga",
     "Inserire il numero progressivo della riga del libro giornale (l'ultimo numero stampato)", 2, 0, 0},
    {Tipo::Importo, 8, nullptr, 0, "ProgDareLibroGiornale", "Progr. dare", "Indicare il progressivo dare del libro giornale",
     2, 1, 0},
    {Tipo::Importo, 9, nullptr, 0, "ProgAvereLibroGiornale", "Progr. avere",
     "Indicare il progressivo avere del libro giornale", 2, 2, 0},
    {Tipo::Data, 0, nullptr, 0, "UltimaStampaGiornale", "Ultima stampa giornale",
     "Inserire la data ultima stampa del libro giornale", 2, 3, 0},
    {Tipo::Data, 2, nullptr, 0, "UltimoScaricoPN", "Ultimo scarico PN", "Inserire la data ultimo scarico di prima nota", 3, 0,
     0},
    {Tipo::Data, 4, nullptr, 0, "UltimoAzzStorico", "Azzeram. stor. cont.",
     "Inserire la data ultimo azzeramento storico contabile", 3, 1, 0},
    {Tipo::Data, 8, nullptr, 0, "DataUltimoVersamento", "Data ultimo vers. rit.",
     "Inserire la data ultimi versamenti ritenute di acconto", 3, 2, 0},
    {Tipo::Numero, 0, "txtProgrAllegato(0)", 6, "NumClientiInAllegato", "Numero clienti",
     "Inserire il numero clienti in allegato", 4, 0, 0},
    {Tipo::Importo, 10, nullptr, 0, "ImpClientiInAllegato", "Importo clienti", "Indicare l'importo clienti in allegato", 4, 0,
     1},
    {Tipo::Numero, 1, "txtProgrAllegato(1)", 6, "NumFornitoriInAllegato", "Numero fornitori",
     "Inserire il numero fornitori in allegato", 4, 1, 0},
    {Tipo::Importo, 11, nullptr, 0, "ImpFornitoriInAllegato", "Importo fornitori", "Indicare l'importo fornitori in allegato",
     4, 1, 1},
    {Tipo::Importo, 12, nullptr, 0, "AcqIntraPerPrecedente", "Periodo prec.",
     "Indicare l'imposta acquisti intra per detrazione periodo successivo", 5, 0, 0},
    {Tipo::Importo, 13, nullptr, 0, "AcqIntraEserPrecedente", "Esercizio prec.",
     "Indicare l'imposta acquisti intra per detrazione esercizio successivo", 5, 1, 0},
    {Tipo::Numero, 0, "txtUltimaRettIntra", 5, "UltimaRettificaIntra", "Ultima rettifica INTRA",
     "Numero dell'ultima rettifica intracomunitaria", 6, 0, 0},
    {Tipo::Data, 7, nullptr, 0, "DataUltimoCalcoloAmm", "Ultimo calcolo amm.",
     "Indicare la data di ultimo calcolo degli ammortamenti", 7, 0, 0},
    {Tipo::Data, 9, nullptr, 0, "DataUltimoLibroCespiti", "Ultima stampa libro cesp.",
     "Indicare la data di ultima stampa del libro cespiti", 7, 1, 0},
    {Tipo::Data, 5, nullptr, 0, "DataInizioPNValida", "Data inizio PN valida",
     "Inserire la data di inizio validità della prima nota", 9, 0, 0},
    {Tipo::Data, 6, nullptr, 0, "DataFinePNValida", "Data fine PN valida",
     "Inserire la data di fine validità della prima nota", 9, 1, 0},
};

// Groups side by side in bands, top to bottom; a group of a band of two takes half the width.
const std::vector<std::vector<int>> kFasce = {{0}, {1}, {2, 3}, {4}, {5, 6}, {7, 8}, {9}};
// Width of a full band. Two groups sharing one get 9120 / 2 - 60 = 4500 each; the second starts at
// 120 + 4560 + 60 = 4740 and ends at 9240, level with a full-width frame.
constexpr int kLarghezza = 9120;

} // namespace

// The order matters: row counts give the frame heights, the frames become parents of the fields,
// and the row is loaded last, when all the controls it fills exist.
frmProgressiviAzienda::frmProgressiviAzienda(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmProgressiviAzienda"), QStringLiteral("Progressivi contabili"), parent),
      m_progressivi(std::make_unique<clsProgAzienda>()) {
    // The data object needs its connection before the row is read at the end of the constructor.
    m_progressivi->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    decimaliValutaBox = 2;
    QWidget* s = superficie();

    // Each group as high as its rows of fields.
    std::array<int, 10> righe{};
    // Group 8 has no entry in kCampi because its one field is placed by hand further down, so its
    // row count is set here.
    righe[8] = 1;
    // The highest row number decides, not the number of entries, so gaps count. Group 1 has nine
    // entries but reaches row 9, which gives 10 rows.
    for (const Campo& c : kCampi) righe[size_t(c.gruppo)] = std::max(righe[size_t(c.gruppo)], c.riga + 1);
    std::array<GroupBox*, 10> riquadri{};
    std::array<bool, 10> meta{};
    int top = 60;
    for (const std::vector<int>& fascia : kFasce) {
        int altezza = 0;
        // Groups in one band share the height of the tallest. In band {2, 3} the groups have 4 and
        // 3 rows, so both frames are 420 + 4 * 360 = 1860 high.
        for (int g : fascia) altezza = std::max(altezza, 420 + righe[size_t(g)] * 360);
        for (size_t i = 0; i < fascia.size(); ++i) {
            const int g = fascia[i];
            // Kept for the field loop below, where the label width depends on whether the frame is
            // half width.
            meta[size_t(g)] = fascia.size() > 1;
            const int larghezza = meta[size_t(g)] ? kLarghezza / 2 - 60 : kLarghezza;
            riquadri[size_t(g)] =
                Disposizione::Riquadro(QStringLiteral("fraProgressivi(%1)").arg(g), QString::fromUtf8(kGruppi[g]), s,
                                       i == 0 ? 120 : 120 + kLarghezza / 2 + 60, top, larghezza, altezza);
        }
        top += altezza + 60;
    }
    auto* v = riquadri[1];
    // The four headings sit in rows that the table leaves free in group 1: row 0 for the first
    // two, then rows 4 and 7. A label's top is 300 + row * 360 + 60, so row 4 gives 1800 and row 7
    // gives 2880. Moving the group's fields means moving these as well.
    Posiziona(Etichetta(QStringLiteral("lblCreditoIva"), QStringLiteral("CREDITO IVA"), v), 120, 360);
    Posiziona(Etichetta(QStringLiteral("lblPlafond"), QStringLiteral("PLAFOND ESENZ. IVA"), v), 5640, 360);
    Posiziona(Etichetta(QStringLiteral("lblAcconto"), QStringLiteral("ACCONTO IVA"), v), 120, 1800);
    Posiziona(Etichetta(QStringLiteral("lblCompensazioni"), QStringLiteral("COMPENSAZIONI"), v), 120, 2880);

    QWidget* precedente = nullptr;
    int n = 0;
    for (const Campo& c : kCampi) {
        QWidget* box = riquadri[size_t(c.gruppo)];
        const int colonna = c.colonna2 == 0 ? 120 : 5640;
        // The widths keep a field inside its space. In a half frame it starts at 120 + 2280 = 2400
        // and ends at 3975 of 4500; in the left column of a full frame it ends at 5535, just short
        // of the second column at 5640.
        const int larghezzaEtichetta = meta[size_t(c.gruppo)] ? 2280 : (c.colonna2 == 0 ? 3840 : 1800);
        const int top = 300 + c.riga * 360;
        QWidget* campo = nullptr;
        switch (c.tipo) {
        case Tipo::Data: {
            auto* d = new TextBoxDate(box);
            d->setObjectName(QStringLiteral("txtDataProg(%1)").arg(c.indice));
            txtDataProg[size_t(c.indice)] = d;
            eventi()->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });
            // Any change to the field marks the window as having unsaved data, including changes
            // made by code, which is why the flag is cleared after the first load.
            connect(d, &CampoComposto::Change, this, [this] { DatiModificati = true; });
            campo = d;
            break;
        }
        case Tipo::Importo: {
            auto* b = new ValutaBox(box);
            b->setObjectName(QStringLiteral("txtImportoProg(%1)").arg(c.indice));
            b->SetMaxLength(17);
            txtImportoProg[size_t(c.indice)] = b;
            connect(b, &CampoComposto::Change, this, [this] { DatiModificati = true; });
            campo = b;
            break;
        }
        case Tipo::Numero: {
            QLineEdit* e = CampoTesto(QString::fromLatin1(c.nome), box, c.cifre);
            e->setAlignment(Qt::AlignRight);
            // Filters keystrokes only; the text becomes a number in Salva_Record through
            // ConvertiInLong.
            eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
            campo = e;
            break;
        }
        }
        // Labels are numbered by position in the table, so inserting an entry shifts the names of
        // the labels after it. The extra 60 units lower the label against its taller field.
        Posiziona(Etichetta(QStringLiteral("lblProg(%1)").arg(n), QString::fromUtf8(c.etichetta), box), colonna,
                  top + 60);
        Posiziona(campo, colonna + larghezzaEtichetta, top, c.tipo == Tipo::Numero ? 1095 : 1575, 315);
        CampoDati(campo, QString::fromUtf8(c.hint), true);
        // Chains each field to the one before it, so the order of kCampi is the tab order whatever
        // the position on screen.
        if (precedente) setTabOrder(precedente, campo);
        precedente = campo;
        ++n;
    }
    // These members can be set only after the loop has created the controls. findChild returns
    // null for a name that does not match, and the save uses these pointers without testing them.
    txtUltimaRegPN = findChild<QLineEdit*>(QStringLiteral("txtUltimaRegPN"));
    txtProgRigaLG = findChild<QLineEdit*>(QStringLiteral("txtProgRigaLG"));
    txtProgrAllegato = {findChild<QLineEdit*>(QStringLiteral("txtProgrAllegato(0)")),
                        findChild<QLineEdit*>(QStringLiteral("txtProgrAllegato(1)"))};
    txtUltimaRettIntra = findChild<QLineEdit*>(QStringLiteral("txtUltimaRettIntra"));

    // The fiscal-year start travels unseen from the load to the save.
    lblInizioAnnoFiscale = Etichetta(QStringLiteral("lblInizioAnnoFiscale"), QStringLiteral("01/01/"), riquadri[6]);
    lblInizioAnnoFiscale->hide();
    Etichetta(QStringLiteral("lblInizioAnnoFisc"), QStringLiteral("Inizio anno fiscale"), riquadri[6])->hide();
    // Holds just the two-digit year. The save takes the full value from m_inizioAnnoFiscale, so
    // changing this text does not change what is written.
    txtInizioAnnoFisc = CampoTesto(QStringLiteral("txtInizioAnnoFisc"), riquadri[6], 2);
    txtInizioAnnoFisc->hide();

    Posiziona(Etichetta(QStringLiteral("lblProgStorico"), QStringLiteral("Progr. storico contabile"), riquadri[8]), 120,
              360);
    txtProgRandomizeMagazzino = CampoTesto(QStringLiteral("txtProgRandomizeMagazzino"), riquadri[8], 15);
    txtProgRandomizeMagazzino->setAlignment(Qt::AlignRight);
    // The user cannot edit this value, but Salva_Record reads the text back into
    // ProgressivoXMovimenti. Whatever the load put here must therefore stay intact until the save.
    txtProgRandomizeMagazzino->setFocusPolicy(Qt::NoFocus);
    Posiziona(txtProgRandomizeMagazzino, 2400, 300, 1575, 315);
    // 240 is the 120 margin on both sides of the band; top already points below the last band.
    DimensioneSuperficie(kLarghezza + 240, top + 60);

    InizializzaSenzaChiave(txtUltimaRegPN);
    mfc::DisabilitaControllo(txtProgRandomizeMagazzino);
    // A row that cannot be read is told; nothing can be saved from it.
    Localizza_Record();
    // Loading sets the fields through code, so the flag is cleared afterwards; otherwise an
    // untouched window could count as modified.
    DatiModificati = false;
}

frmProgressiviAzienda::~frmProgressiviAzienda() = default;

// The code argument is ignored, since the row is located by clientID(). When it cannot be located,
// the method returns false before touching a control or m_inizioAnnoFiscale, so the previous
// contents remain.
bool frmProgressiviAzienda::CaricaRecord(const QString&) {
    db::Recordset T;
    if (!m_progressivi->LocalizzaRecord(T, clientID(), hWnd())) return false;
    for (const Campo& c : kCampi) {
        const db::Field& f = T.Fields(QString::fromLatin1(c.colonna));
        switch (c.tipo) {
        case Tipo::Data:
            txtDataProg[size_t(c.indice)]->SetText(
                vb::AsText(mcr::GetValoreCampoFormattato(f, QStringLiteral("__/__/____"))));
            break;
        case Tipo::Importo:
            txtImportoProg[size_t(c.indice)]->SetText(vb::AsText(mcr::GetValoreCampoFormattato(f, QString())));
            break;
        case Tipo::Numero: {
            // This is the one number column read through the formatting getter; the others take
            // the plain value. The test is on the column name, so it must follow a rename in
            // kCampi.
            const bool formattato = QLatin1String(c.colonna) == QLatin1String("UltimaRettificaIntra");
            const Variant v = formattato ? mcr::GetValoreCampoFormattato(f, QString())
                                         : mcr::GetValoreCampo(f, Variant(QString()));
            findChild<QLineEdit*>(QString::fromLatin1(c.nome))->setText(vb::AsText(v));
            break;
        }
        }
    }
    txtProgRandomizeMagazzino->setText(
        vb::AsText(mcr::GetValoreCampo(T.Fields(QStringLiteral("ProgressivoXMovimenti")), Variant(QString()))));
    // The field value is kept as a Variant rather than rebuilt from text, because the text box
    // below loses the day, month and century.
    m_inizioAnnoFiscale = T.Fields(QStringLiteral("InizioAnnoFiscale")).Value();
    const QString inizio =
        vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("InizioAnnoFiscale")), QStringLiteral("__/__/_____")));
    // Characters 8 and 9 of a dd/mm/yyyy text are the last two digits of the year: 01/01/2024
    // gives 24. If the blank mask comes back, they are underscores, the digit test fails and the
    // box shows 00.
    const QString anno = inizio.mid(8, 2);
    txtInizioAnnoFisc->setText(anno.size() == 2 && mcr::SoloCifre(anno) ? anno : QStringLiteral("00"));
    return true;
}

// Needs a row loaded beforehand, because two of the values written are not entered by the user:
// the fiscal-year start and the contents of the disabled box.
bool frmProgressiviAzienda::Salva_Record(bool& Cancel) {
    ProgressiviAzienda v;
    // The argument of data and importo is the indice of the entry in kCampi, not its position in
    // the table: data(3) is DataAperturaBilancio, the second entry. A wrong index would compile
    // and store one field's value in another's column.
    const auto data = [this](int i) { return mcr::FormattaData(Variant(txtDataProg[size_t(i)]->Text())); };
    const auto importo = [this](int i) { return Variant(mcr::ConvertiInCurrency(Variant(txtImportoProg[size_t(i)]->Text()))); };
    const auto numero = [](QLineEdit* e) { return Variant(mcr::ConvertiInLong(Variant(e->text()))); };
    v.DataAperturaBilancio = data(3);
    v.UltimaStampaGiornale = data(0);
    v.UltimaLiquidazioneIva = data(1);
    v.UltimoScaricoPN = data(2);
    v.NumRigaLibroGiornale = numero(txtProgRigaLG);
    v.ProgDareLibroGiornale = importo(8);
    v.ProgAvereLibroGiornale = importo(9);
    v.CreditoIVAInizioAnno = importo(2);
    v.CodIvaPerPrec = importo(4);
    v.NumClientiInAllegato = numero(txtProgrAllegato[0]);
    v.ImpClientiInAllegato = importo(10);
    v.NumFornitoriInAllegato = numero(txtProgrAllegato[1]);
    v.ImpFornitoriInAllegato = importo(11);
    v.UltimaRegistrazionePN = numero(txtUltimaRegPN);
    v.PlafondIvaIniziale = importo(5);
    v.PlafondIvaResiduo = importo(6);
    // Comes from the disabled box, so the text loaded from the row is converted back to a number
    // here.
    v.ProgressivoXMovimenti = numero(txtProgRandomizeMagazzino);
    v.UltimoAzzStorico = data(4);
    v.DebitoIvaAnnoPrec = importo(0);
    v.ImpIVACalcoloAcconto = importo(1);
    v.AcqIntraPerPrecedente = importo(12);
    v.AcqIntraEserPrecedente = importo(13);
    v.UltimaRettificaIntra = numero(txtUltimaRettIntra);
    // Written back as read: the window never shows it, so never invents it.
    v.InizioAnnoFiscale = m_inizioAnnoFiscale;
    v.DataUltimoVersamento = data(8);
    v.ValoreTotImpComp = importo(7);
    v.CreditoIVAInizioAnnoUt = importo(3);
    v.DataInizioPNValida = data(5);
    v.DataFinePNValida = data(6);
    v.DataUltimoCalcoloAmm = data(7);
    v.DataUltimoLibroCespiti = data(9);
    return m_progressivi->SalvaRecord(v, clientID(), hWnd(), Cancel);
}

// Salva_Record is not called directly: it runs inside SalvaRigheVerificate, which receives the
// table name of the row concerned and shares the same Cancel flag. The result is returned
// unchanged even when Cancel is set.
bool frmProgressiviAzienda::SalvaRecordFinestra(bool& Cancel) {
    const bool scritto = SalvaRigheVerificate({{QStringLiteral("Progressivi Azienda Ravo"), QString(), {}}},
                                              [this](bool& c) { return Salva_Record(c); }, Cancel);
    // Declined at the ownership question: the other holder's row stands, closing asks nothing.
    if (Cancel) DatiModificati = false;
    return scritto;
}

// Works on the member arrays and a fixed list, not on kCampi, so a new number field must be added
// to the list by hand. The loops do not test for null, so each slot of the two arrays needs its
// entry in kCampi.
void frmProgressiviAzienda::Azzera_Campi() {
    for (TextBoxDate* d : txtDataProg) d->SetText(QString());
    for (ValutaBox* b : txtImportoProg) b->SetText(QString());
    for (QLineEdit* e : {txtUltimaRegPN, txtProgRigaLG, txtProgrAllegato[0], txtProgrAllegato[1], txtUltimaRettIntra,
                         txtInizioAnnoFisc, txtProgRandomizeMagazzino})
        e->clear();
    // Cleared with the fields, so that the start date of the row shown before cannot be saved
    // together with emptied values.
    m_inizioAnnoFiscale = Variant();
}

} // namespace ravo::client
