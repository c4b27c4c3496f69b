/*
 * Shows and edits the default subaccounts, posting reasons and VAT codes of the company, driven by
 * one table of rows. The constructor walks that table to create the fields, lay them out on three
 * pages and link each code field to its database column by name. Loading fills the fields from two
 * database tables through these links and then checks the codes to show their descriptions; saving
 * collects the same columns in four blocks. Lista and Verifica work as a pair: a lookup ends with
 * a check, and a check of a numeric code that holds other characters opens the lookup. A new field
 * needs a table row, a larger field vector, a place in the load checks and a line in one of the
 * save blocks.
 */
#include "frmTabellaRiferimenti.h"
#include "inputs/Disposizione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/SchedeCampi.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <array>
#include <iterator>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

using Tipo = frmTabellaRiferimenti::Tipo;
// One-letter aliases that keep the rows of the table below short.
constexpr Tipo S = Tipo::Sottoconto, C = Tipo::Causale, A = Tipo::CausaleAmm, I = Tipo::Iva;

// One row of the screen: its group box, the heading it opens (if any), the field
// (kind and index; index -1 is the check box), its caption and its column.
struct Riga {
    // Index into Frame, kFrame and the places in the constructor alike.
    int frame;
    // Null means that the row goes on under the heading above it.
    const char* sezione;
    Tipo tipo;
    int indice;
    const char* caption;
    // Key of m_perColonna as well as the name read from the recordset, so it must be unique and
    // spelled exactly like the column, blanks included.
    const char* colonna;
};

// The order of the rows is the order on the screen. Rows of one group box must stand together,
// because a box is opened at its first row and later rows go into the box opened last. The indices
// do not follow the screen: they choose the slot in the field vectors and the number in the object
// name. Each kind must use all its indices without a gap, 0 to 50 for the subaccounts, since the
// constructor later uses the fields of every slot.
const Riga kRighe[] = {
    {0, "SOTTOCONTI STANDARD", S, 39, "Clienti", "SottocontoClienti"},
    {0, nullptr, S, 40, "Fornitori", "SottocontoFornitori"},
    {0, nullptr, S, 41, "Banca Azienda", "SottocontoBanca"},
    {0, "SOTTOCONTI IVA", S, 2, "IVA c/vendite", "SottIVACVendite"},
    {0, nullptr, S, 3, "IVA c/acquisti", "SottIVACAcquisti"},
    {0, nullptr, S, 4, "IVA c/corrispettivi in scorporo", "SottIVACScorporo"},
    {0, nullptr, S, 5, "IVA c/corrispettivi in ventilaz.", "SottIVACCorrispSc"},
    {0, nullptr, S, 6, "IVA c/sospensione", "SottIVACSospensione"},
    {0, nullptr, S, 7, "IVA esig. diff./cassa vendite", "SottEsigDiffVend"},
    {0, nullptr, S, 8, "IVA esig. diff./cassa acquisti", "SottEsigDiffAcq"},
    {0, nullptr, S, 44, "IVA c/vendite Split Payment", "SottIVASplitPaymentVend"},
    {0, "SOTTOCONTI RITENUTE DI ACCONTO", S, 9, "Erario c/ritenute", "SottErarioRitenute"},
    {0, "SOTTOCONTI CASSA", S, 0, "Cassa (I)", "SottocontoCassa1"},
    {0, nullptr, S, 1, "Cassa (II)", "SottocontoCassa2"},
    {0, "SOTTOCONTI EFFETTI ATTIVI", S, 14, "Portafoglio Tratte", "SottTratte"},
    {0, nullptr, S, 15, "Portafoglio Ricevute Banc.", "SottRicevuteBancarie"},
    {0, nullptr, S, 16, "Portafoglio Avvisi", "SottAvvisi"},
    {0, nullptr, S, 42, "Portafoglio R.I.D.", "SottRID"},
    {1, "SOTTOCONTI RICAVI", S, 19, "Ricavi standard", "SottRicaviStandard"},
    {1, nullptr, S, 20, "Ricavi accessori", "SottRicaviAccessori"},
    {1, nullptr, S, -1, "Rileva ricavi accessori separatamente", "TipoContabRicAcc"},
    {1, nullptr, S, 45, "Ricavi da spese trasporto", "SottRicaviSpeseTrasporto"},
    {1, nullptr, S, 46, "Ricavi da spese di incasso", "SottRicaviSpeseIncasso"},
    {1, nullptr, S, 47, "Ricavi da spese accessorie", "SottRicaviAccessori2"},
    {1, nullptr, S, 48, "Ricavi da bolli", "SottRicaviBolli"},
    {1, "SOTTOCONTI OMAGGI SU VENDITE / RITENUTE SUBITE / ABBUONI", S, 17, "Imponibile Omaggi", "SottImponibileOmaggi"},
    {1, nullptr, S, 18, "IVA Omaggi", "SottIvaOmaggi"},
    {1, nullptr, S, 49, "Ritenute subite", "SottRitenuteSubite"},
    {1, nullptr, S, 50, "Abbuoni", "SottAbbuoni"},
    {1, "SOTTOCONTI COSTI", S, 28, "Costi standard", "SottCostiStandard"},
    {1, nullptr, S, 29, "Spese trasporto fornitore", "SottCostiSpeseTrasporto"},
    {1, nullptr, S, 30, "Spese incasso fornitore", "SottCostiSpeseIncasso"},
    {1, nullptr, S, 31, "Spese accessorie fornitore", "SottCostiSpeseAccessori"},
    {1, nullptr, S, 32, "Spese bolli fornitore", "SottCostiSpeseBolli"},
    {1, "SOTTOCONTI OMAGGI SU ACQUISTI", S, 33, "Imponibile omaggio fornitore", "SottCostiImponibileOmaggi"},
    {1, nullptr, S, 34, "IVA omaggio fornitore", "SottCostiIvaOmaggi"},
    {2, "SOTTOCONTI CAMBIO DI ESERCIZIO", S, 10, "Bilancio apertura", "SottAperturaBilancio"},
    {2, nullptr, S, 11, "Bilancio chiusura", "SottChiusuraBilancio"},
    {2, nullptr, S, 12, "Utile/Perdita di esercizio", "SottUtilePerditaEse"},
    {2, nullptr, S, 13, "Risultato di esercizio", "SottRisultatoEsercizio"},
    {3, "SOTTOCONTI ARROTONDAMENTI", S, 21, "Arrotondamenti Dare Valuta", "SottArrotondPassivi"},
    {3, nullptr, S, 22, "Arrotondamenti Avere Valuta", "SottArrotondAttivi"},
    {3, "SOTTOCONTI CONVERSIONE VALUTA DI CONTO", S, 23, "Conto Conversione Lire/Euro", "SottConvLireEuro"},
    {3, nullptr, S, 24, "Arrot. Stato Patrim. Dare", "SottAttivitaDiverse"},
    {3, nullptr, S, 25, "Arrot. Stato Patrim. Avere", "SottPassivitaDiverse"},
    {3, nullptr, S, 26, "Arrot. Conto Econom. Dare", "SottOneriStraordinari"},
    {3, nullptr, S, 27, "Arrot. Conto Econom. Avere", "SottProventiStraordinari"},
    {4, "CAUSALI PER VENDITE", C, 4, "Fattura clienti", "CausEmisFatturaClienti"},
    {4, nullptr, C, 5, "Nota accredito cliente", "CausNotaCreditoClienti"},
    {4, nullptr, C, 10, "Corrispettivi", "CausCorrispettivi"},
    {4, nullptr, C, 6, "Incasso cliente", "CausIncassoCliente"},
    {4, nullptr, C, 7, "Anticipo da cliente", "CausAnticipiDDT"},
    {4, nullptr, C, 8, "Omaggio a cliente", "CausOmaggio"},
    {4, nullptr, C, 19, "Presentazione effetti", "CausPresentazioneEffetti"},
    {4, nullptr, C, 3, "Emissione effetti", "CausEmissioneEffetti"},
    {4, nullptr, C, 23, "Giroconto Split Payment", "CausSplitPayment"},
    {4, nullptr, C, 24, "Ritenute subite", "CausConRitenuteSubite"},
    {4, nullptr, C, 25, "Abbuoni", "CausConAbbuoni"},
    {4, "CAUSALI PER ACQUISTI", C, 11, "Fattura fornitore", "CausFatturaForn"},
    {4, nullptr, C, 12, "Nota accredito fornitore", "CausNotaCreditoForn"},
    {4, nullptr, C, 13, "Pagamento fornitore", "CausPagamentoForn"},
    {4, nullptr, C, 14, "Anticipo a fornitore", "CausAnticipoForn"},
    {4, nullptr, C, 15, "Omaggio da fornitore", "CausOmaggioForn"},
    {4, nullptr, C, 0, "Storno Iva Indetraibile", "CausStornoIvaInded"},
    {4, "ALTRE CAUSALI", C, 1, "Bilancio apertura", "CausAperturaBilancio"},
    {4, nullptr, C, 2, "Bilancio chiusura", "CausChiusuraBilancio"},
    {4, nullptr, C, 9, "Versamento ritenute", "CausVersamentoRitenute"},
    {5, "CAUSALI CEE", C, 16, "Causale fattura acquisti CEE", "CausFattAcqCee"},
    {5, nullptr, C, 17, "Causale annotaz. vendite CEE", "CausAnnotVenditeCee"},
    {5, nullptr, C, 26, "Causale annotaz. vend. rev. ch.", "CausAnnotVenditeRevCh"},
    {5, nullptr, C, 18, "Causale costo fornitore CEE", "CausCostoFornCee"},
    {5, "SOTTOCONTI CEE", S, 35, "S/Conto transito IVA CEE", "SottIVAAcqCee"},
    {5, nullptr, S, 36, "S/Conto fornitori CEE", "SottFornCee"},
    {5, nullptr, S, 37, "S/Conto clienti CEE", "SottClientiCee"},
    {5, nullptr, S, 38, "S/Conto acquisti CEE", "SottCostoAcqCee"},
    {5, "CODICI IVA", I, 0, "Codice IVA CEE", "CodIvaCee"},
    {5, nullptr, I, 1, "Codice IVA Standard", "Codice Iva Standard"},
    {5, nullptr, I, 2, "Codice IVA Spese Inc.", "Codice Iva Spese Incasso"},
    {5, nullptr, I, 3, "Codice IVA esc. art. 15", "Codice Iva Art 15"},
    {5, "PAGAMENTI FORNITORI", S, 43, "S/Conto Commissioni", "SottCommissioniBancarie"},
    {5, nullptr, C, 20, "Causale pagam. bonifici", "CausPagamentoFornBonifico"},
    {5, "CAUSALI CONTABILI PER AMMORTAMENTI", C, 21, "Ammortamento ordinario", "CausConAmmOrd"},
    {5, nullptr, C, 22, "Ammortamento anticipato", "CausConAmmAnt"},
    {5, "CAUSALI PER AMMORTAMENTI", A, 0, "Causale ammort. ordinario", "CausAmAmmOrd"},
    {5, nullptr, A, 1, "Causale ammmort. anticip.", "CausAmAmmAnt"},
    {5, nullptr, A, 2, "Causale acquisto cespiti", "CausAmAcquisto"},
    {5, nullptr, A, 3, "Causale rivalutaz. cespiti", "CausAmRivalutazione"},
    {5, nullptr, A, 4, "Causale svalutaz. cespiti", "CausAmSvalutazione"},
    {5, nullptr, A, 5, "Causale dismissione cespiti", "CausAmDismissione"},
    {5, nullptr, A, 6, "Causale manutenz. cespiti", "CausAmManutenzione"},
    {5, nullptr, A, 7, "Causale oneri e spese cespiti", "CausAmOneriSpese"},
    {5, nullptr, A, 8, "Caus. variaz. fondo amm. ord.", "CausAmVarFondoAmmOrd"},
    {5, nullptr, A, 9, "Caus. variaz. fondo amm. ant.", "CausAmVarFondoAmmAnt"},
    {5, nullptr, A, 10, "Caus. variaz. plusval. reinvest.", "CausAmPlusvalReinvestita"},
};

// Object names by box number; box 0 is called "Frame3", so the number in the name is not the
// index.
const char* const kFrame[] = {"Frame3", "Frame2", "Frame4", "Frame7", "Frame1", "Frame5"};

// The columns of [Tabella Azienda] among the references.
bool DiTabellaAzienda(const QString& colonna) {
    // Both loads filter with this list, so a column is read from exactly one of the two tables.
    // The same six columns form the block of Salva_record_03, and a column moved between the
    // tables must be moved in both places.
    static const QStringList c = {"SottocontoClienti",   "SottocontoFornitori",      "SottocontoBanca",
                                  "Codice Iva Standard", "Codice Iva Spese Incasso", "Codice Iva Art 15"};
    return c.contains(colonna);
}

// The order in which the load checks the stored codes of [Riferimenti Contabili].
struct Intervallo { Tipo tipo; int da, a; };
// Both ends of a range are included. Together the ranges cover every index once except subaccounts
// 39 to 41 and VAT codes 1 to 3, which belong to [Tabella Azienda] and are checked after its own
// load. An index missing from both would show its code without a description.
const Intervallo kOrdineVerifica[] = {
    {S, 49, 50}, {C, 24, 25}, {S, 0, 6},   {S, 9, 20},  {C, 0, 10},  {C, 19, 19}, {C, 20, 20}, {C, 21, 23},
    {S, 7, 8},   {A, 0, 10},  {S, 28, 38}, {S, 42, 42}, {S, 43, 43}, {S, 44, 44}, {S, 45, 48}, {I, 0, 0},
    {S, 21, 27}, {C, 11, 18}, {C, 26, 26},
};

} // namespace

// The sizes of the field vectors are one more than the highest index of each kind in kRighe: 50,
// 26, 10 and 3.
frmTabellaRiferimenti::frmTabellaRiferimenti(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmTabellaRiferimenti"), QStringLiteral("Riferimenti contabili"), parent),
      m_riferimenti(std::make_unique<clsTabRiferimenti>()), m_pianoConti(std::make_unique<clsPianoConti>()),
      m_causali(std::make_unique<clsCausaliContabili>()), m_codiciIva(std::make_unique<clsCodiciIva>()),
      m_causaliCespiti(std::make_unique<clsCausaliCespiti>()), m_sottoconti(51), m_causaliCampi(27), m_causaliAmm(11),
      m_iva(4) {
    // All five data objects share one connection. It is set before anything else because the
    // constructor ends with the load, which already uses them.
    const db::ConnectionPtr cn = Connessione();
    m_riferimenti->cn = cn;
    m_pianoConti->cn = cn;
    m_causali->cn = cn;
    m_codiciIva->cn = cn;
    m_causaliCespiti->cn = cn;
    adattaLarghezza = true;
    adattaAltezza = true;
    invioSalva = false;
    QWidget* s = superficie();

    // The group boxes on three pages of one tab strip, in the tab order of their
    // fields; a group taller than a page goes on in a second column at a heading.
    // Two columns side by side within a 1366 pixel screen: the description ends a
    // margin short of the column's edge.
    const int larghezza = 9735;
    // Limit for breaking a box into a second column, checked only where a heading starts.
    const int altezzaColonna = 8700;
    tabSchede = new SchedeCampi(s);
    // Each page also by Alt and its marked letter (none of the main menu's).
    const char* const titoli[] = {"&Sottoconti", "&Esercizio, arrotondamenti e causali", "CEE, &IVA e ammortamenti"};
    // The page of each group box and its place there (twips).
    struct Posto { int pagina, left, top; };
    // A top of -1 places the box under the one closed just before it, so box 3 has to follow box 2
    // in kRighe and lie on the same page.
    const Posto posti[] = {{0, 60, 60}, {0, 60 + larghezza + 120, 60}, {1, 60, 60}, {1, 60, -1},
                           {1, 60 + larghezza + 120, 60}, {2, 60, 60}};
    std::array<QWidget*, 3> pagine{};
    std::array<QSize, 3> misure{};   // twips
    for (size_t i = 0; i < pagine.size(); ++i) {
        pagine[i] = new QWidget;
        pagine[i]->setObjectName(QStringLiteral("pagScheda(%1)").arg(i));
        tabSchede->addTab(pagine[i], QString::fromUtf8(titoli[i]));
    }
    // Running state of the layout: y is the top of the next row, altezza the tallest finished
    // column of the open box, and prossimoTop the place below the last closed box.
    int y = 0, colonna = 0, altezza = 0, sezione = 0, prossimoTop = 60;
    GroupBox* riquadro = nullptr;
    int frameAperto = -1;
    // A box gets its size only when its last row is known, so it is closed when the next one opens
    // and once more after the loop. Box 2 with one heading and four rows ends at y = 240 + 330 + 4
    // * 360 = 2010 and is 2130 high; box 3 then starts at 60 + 2130 + 120 = 2310.
    auto chiudiRiquadro = [&] {
        if (!riquadro) return;
        const Posto& p = posti[frameAperto];
        const int top = p.top >= 0 ? p.top : prossimoTop;
        const int largo = (colonna + 1) * larghezza;
        const int alto = std::max(altezza, y) + 120;
        Posiziona(riquadro, p.left, top, largo, alto);
        prossimoTop = top + alto + 120;
        QSize& m = misure[size_t(p.pagina)];
        // Keeps the largest right and bottom edge reached on the page, plus a margin.
        m = m.expandedTo(QSize(p.left + largo + 60, top + alto + 60));
    };
    // The rows of a section from `da`: its height, heading included.
    auto altezzaSezione = [](size_t da) {
        int h = 330;
        for (size_t j = da; j < std::size(kRighe); ++j) {
            // The test j > da lets the section's own heading pass; the next heading or another box
            // ends the count. A section of 11 rows gives 330 + 11 * 360 = 4290.
            if (j > da && (kRighe[j].sezione || kRighe[j].frame != kRighe[da].frame)) break;
            h += 360;
        }
        return h;
    };
    for (size_t n = 0; n < std::size(kRighe); ++n) {
        const Riga& r = kRighe[n];
        // The first row of a box finds its pointer still null: the previous box is closed and the
        // counters start afresh.
        if (!Frame[size_t(r.frame)]) {
            chiudiRiquadro();
            riquadro = new GroupBox(pagine[size_t(posti[r.frame].pagina)]);
            riquadro->setObjectName(QString::fromLatin1(kFrame[r.frame]));
            Frame[size_t(r.frame)] = riquadro;
            frameAperto = r.frame;
            y = 240;
            colonna = 0;
            altezza = 0;
        }
        // A section is never split; it moves to the next column as a whole. In the last box the
        // asset reasons would start at 7650 and need 4290, which makes 11940 and exceeds 8700, so
        // they open column 1. The test y > 240 keeps a section that is already at the top where it
        // is, however tall it may be.
        if (r.sezione && y > 240 && y + altezzaSezione(n) > altezzaColonna) {
            // The height of the column being left is kept, because the new one may end higher up;
            // here 7650 against 4530.
            altezza = std::max(altezza, y);
            ++colonna;
            y = 240;
        }
        const int x = colonna * larghezza;
        if (r.sezione) {
            Disposizione::Intestazione(QStringLiteral("lblLocalità(%1)").arg(sezione++), QString::fromUtf8(r.sezione),
                                       riquadro, x + 120, y, larghezza - 240);
            y += 330;
        }
        // The check box has no code, description or lookup. It skips the field vectors and
        // m_perColonna, which is why the load and Valore treat its column separately.
        if (r.indice < 0) {
            chkRicaviAccessoriSeparati = new QCheckBox(QString::fromUtf8(r.caption), riquadro);
            chkRicaviAccessoriSeparati->setObjectName(QStringLiteral("chkRicaviAccessoriSeparati"));
            Posiziona(chkRicaviAccessoriSeparati, x + 3360, y, 5055, 315);
            y += 360;
            continue;
        }
        // Name prefixes for code, description and caption, indexed by the numeric value of the
        // kind. The rows here and the lengths below must keep the order of the enumeration.
        static const char* const prefissi[][3] = {{"txtCodSottoconto", "txtDesSottoconto", "lblSottoconto"},
                                                  {"txtCodCausale", "txtDesCausale", "lblCausale"},
                                                  {"txtCodCausaleAmm", "txtDesCausaleAmm", "lblCausaleAmm"},
                                                  {"txtCodIva", "txtDesIva", "lblIva"}};
        static const int lunghezze[] = {7, 2, 4, 3};
        const int k = int(r.tipo);
        Campo& c = Campi(r.tipo)[size_t(r.indice)];
        auto nome = [&](int i) { return QStringLiteral("%1(%2)").arg(QString::fromLatin1(prefissi[k][i])).arg(r.indice); };
        c.caption = Etichetta(nome(2), QString::fromUtf8(r.caption), riquadro);
        Disposizione::Collegamento(c.caption);
        Posiziona(c.caption, x + 240, y + 60, 3000, 255);
        c.codice = CampoTesto(nome(0), riquadro, lunghezze[k]);
        Posiziona(c.codice, x + 3360, y, 1095, 315);
        c.descrizione = CampoTesto(nome(1), riquadro, 0);
        Posiziona(c.descrizione, x + 4560, y, 5055, 315);
        // The description is only shown; Verifica writes it from the code.
        mfc::DisabilitaControllo(c.descrizione);
        // From here on the load and the save find the field by its column name alone.
        m_perColonna.insert(QString::fromLatin1(r.colonna), c.codice);
        y += 360;
    }
    // No further row follows to close the last box.
    chiudiRiquadro();
    QSize pagina;
    // All pages get the largest width and the largest height found, so the window fits whichever
    // page is in front.
    for (const QSize& m : misure) pagina = pagina.expandedTo(m);
    const QSize px(mrc::TwipInPixel(pagina.width()), mrc::TwipInPixel(pagina.height()));
    for (QWidget* p : pagine) p->setMinimumSize(px);
    // The pages and the strip's own frame under its tabs.
    const int cornice = 2 * tabSchede->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabSchede);
    // The tab strip can be wider than the pages, so the larger of the two widths counts; the frame
    // is added for both sides.
    tabSchede->resize(std::max(px.width(), tabSchede->tabBar()->sizeHint().width()) + cornice,
                      px.height() + tabSchede->tabBar()->sizeHint().height() + cornice);
    tabSchede->move(mrc::TwipInPixel(120), mrc::TwipInPixel(60));
    // The sizes go back to twips, with the margin of 120 and 60 used above repeated on the
    // opposite sides.
    DimensioneSuperficie(mrc::PixelInTwip(tabSchede->width()) + 240, mrc::PixelInTwip(tabSchede->height()) + 120);

    // Subaccount 39, "Clienti", is the first field on the screen. The call needs the field, so it
    // comes after the layout loop.
    InizializzaSenzaChiave(m_sottoconti[39].codice);

    for (Tipo t : {S, C, A, I}) {
        // The handlers capture kind and index by value and look the field up when they run.
        std::vector<Campo>& campi = Campi(t);
        for (int i = 0; i < int(campi.size()); ++i) {
            QLineEdit* e = campi[size_t(i)].codice;
            // A value written by a lookup or by the check counts as a change too.
            connect(e, &QLineEdit::textChanged, this, [this] { DatiModificati = true; });
            CampoDati(e, campi[size_t(i)].caption->text());
            eventi()->onKeyDown(e, [this, t, i](int& KeyCode, int Shift) {
                // Only F4 without a modifier opens the list. The key code is then cleared to mark
                // the key as used.
                if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
                KeyCode = 0;
                Lista(t, i);
            });
            eventi()->onValidate(e, [this, t, i](bool& Cancel) { Verifica(t, i, Cancel); });
            // A click on the caption opens the same list as F4.
            eventi()->onClick(campi[size_t(i)].caption, [this, t, i] { Lista(t, i); });
        }
    }
    CampoDati(chkRicaviAccessoriSeparati, QString(), false);

    // A row that cannot be read is told; nothing can be saved from it.
    Localizza_Record();
}

frmTabellaRiferimenti::~frmTabellaRiferimenti() = default;

std::vector<frmTabellaRiferimenti::Campo>& frmTabellaRiferimenti::Campi(Tipo tipo) {
    switch (tipo) {
    case Tipo::Sottoconto: return m_sottoconti;
    case Tipo::Causale: return m_causaliCampi;
    case Tipo::CausaleAmm: return m_causaliAmm;
    // The VAT kind leaves the switch and takes the return below, which also gives the function a
    // result on every path.
    case Tipo::Iva: break;
    }
    return m_iva;
}

const std::vector<frmTabellaRiferimenti::Campo>& frmTabellaRiferimenti::Campi(Tipo tipo) const {
    // Reuses the switch above. The cast changes nothing, since that overload only picks a member,
    // and the result is const again.
    return const_cast<frmTabellaRiferimenti*>(this)->Campi(tipo);
}

// at() throws on an index outside the vector, including the -1 that marks the check box.
QLineEdit* frmTabellaRiferimenti::Codice(Tipo tipo, int indice) const { return Campi(tipo).at(size_t(indice)).codice; }
QLineEdit* frmTabellaRiferimenti::Descrizione(Tipo tipo, int indice) const {
    return Campi(tipo).at(size_t(indice)).descrizione;
}
// An unknown column gives a null pointer, which Valore would dereference: the names used in the
// save blocks must match kRighe letter for letter.
QLineEdit* frmTabellaRiferimenti::CampoDellaColonna(const QString& colonna) const { return m_perColonna.value(colonna); }

// ---- Lookup and check ----

void frmTabellaRiferimenti::Lista(Tipo tipo, int indice) {
    QLineEdit* e = Codice(tipo, indice);
    mrc::RipristinaCampo(e);
    const Variant testo(e->text());
    // The text now in the field is handed to the lookup as its starting value.
    const Variant ordine(qint16(1));
    QString codice = ApriListaF4([&](clsF4Ravo& f4) {
        switch (tipo) {
        case Tipo::Sottoconto: {
            // The chart of accounts gets a copy of its own, so whatever the call does to it leaves
            // testo alone.
            Variant c = testo;
            return f4.F4_PianoDeiConti(c, ordine);
        }
        case Tipo::Causale: return f4.F4_CausaliContabili(testo, ordine);
        case Tipo::CausaleAmm: return f4.F4_CausaliCespiti(testo, ordine);
        case Tipo::Iva: break;
        }
        return f4.F4_CodiciIva(testo, ordine);
    });
    // Verifica takes any character that is not a digit as a request for the list. A subaccount
    // written with its dots would open the list again instead of being checked.
    if (tipo == Tipo::Sottoconto) codice = mcr::RimuoviPunti(codice);
    e->setText(codice);
    // The outcome of the check is not passed on, because the focus returns to this field in any
    // case.
    bool Cancel = false;
    Verifica(tipo, indice, Cancel);
    mrc::EvidenziaCampo(e);
    mfc::ImpostaFocus(e);
}

// Looks the code up, shows its description and lets the lookup set Cancel when the code is not
// accepted. It runs when a field is left, after a lookup and for each code during the load.
void frmTabellaRiferimenti::Verifica(Tipo tipo, int indice, bool& Cancel) {
    QLineEdit* e = Codice(tipo, indice);
    QLineEdit* d = Descrizione(tipo, indice);
    Variant descrizione;
    switch (tipo) {
    case Tipo::Sottoconto:
        // Letters typed into a subaccount serve as a search text. Lista writes the chosen code and
        // calls Verifica again, so this call has nothing left to do and returns without touching
        // Cancel.
        if (mfc::ContieneNonCifre(e->text())) {
            Lista(tipo, indice);
            return;
        }
        descrizione = Variant(m_pianoConti->GetDescrizioneSottoconto(Variant(e->text()), &Cancel));
        break;
    case Tipo::Iva: {
        if (mfc::ContieneNonCifre(e->text())) {
            Lista(tipo, indice);
            return;
        }
        // The code is brought to its stored form before the lookup, which uses that form and not
        // the text as typed.
        const QString codice = mcr::FormattaCodiceIva(Variant(e->text()));
        // Written only on a difference, because setText moves the cursor to the end and clears the
        // undo history.
        if (codice != e->text()) e->setText(codice);
        descrizione = m_codiciIva->GetDescrizioneIva(Variant(codice), &Cancel);
        break;
    }
    // Posting reasons may contain letters, so there is no digit test here and the text goes
    // straight to the lookup; the same holds for the asset reasons.
    case Tipo::Causale:
        descrizione = m_causali->GetDescrizioneCausale(Variant(e->text()), &Cancel);
        break;
    case Tipo::CausaleAmm:
        descrizione = m_causaliCespiti->GetDescrizione(Variant(e->text()), &Cancel);
        break;
    }
    // A missing description empties the field, so the text of the previous code does not stay
    // beside the new one.
    d->setText(descrizione.isNull() || descrizione.isEmpty() ? QString() : vb::AsText(descrizione));
    if (tipo == Tipo::Causale || tipo == Tipo::CausaleAmm) {
        // Upper case comes after the lookup, which therefore gets the text as typed. A real change
        // of the text also marks the data as changed, through the textChanged connection.
        const QString maiuscolo = e->text().toUpper();
        if (maiuscolo != e->text()) e->setText(maiuscolo);
    }
    if (Cancel) mrc::EvidenziaCampo(e);
}

// ---- Loading ----

bool frmTabellaRiferimenti::CaricaRecord(const QString&) {
    // The checks of the load may open lists and warn; the window is not shown yet.
    const bool sospeso = mfc::SospendiImpostaFocus;
    // Lista ends by setting the focus, and a check can lead to Lista, so the flag is raised before
    // the first check.
    mfc::SospendiImpostaFocus = true;
    // The destructor puts the flag back on every way out, an exception included. It restores the
    // earlier value rather than false, so a suspension already set by a caller survives.
    struct Ripristino {
        bool v;
        ~Ripristino() { mfc::SospendiImpostaFocus = v; }
    } ripristino{sospeso};
    auto testo = [](db::Recordset& T, const QString& colonna) {
        const Variant v = mcr::GetValoreCampo(T.Fields(colonna), Variant(QString()));
        // Null and empty values both become an empty text.
        return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v);
    };
    bool trovato = false;
    {
        db::Recordset T;
        if (m_riferimenti->LocalizzaRecord(T, clientID(), hWnd())) {
            trovato = true;
            // Walks the links made in the constructor, so a new row of kRighe is loaded without a
            // change here.
            for (auto it = m_perColonna.cbegin(); it != m_perColonna.cend(); ++it)
                if (!DiTabellaAzienda(it.key())) it.value()->setText(testo(T, it.key()));
            const QString tipo = testo(T, QStringLiteral("TipoContabRicAcc"));
            // Only "1" ticks the box; "0", an empty value or any other text clears it.
            chkRicaviAccessoriSeparati->setChecked(tipo == QLatin1String("1"));
            // The recordset is closed before the checks start reading through the shared
            // connection, and the hourglass goes off because a check can open a list and wait for
            // the user.
            T.Close();
            ui().SetHourglass(false);
            for (const Intervallo& r : kOrdineVerifica)
                for (int i = r.da; i <= r.a; ++i) {
                    // The result is dropped: a stored code that fails the check is highlighted but
                    // does not stop the load.
                    bool Cancel = false;
                    Verifica(r.tipo, i, Cancel);
                }
        }
    }
    {
        db::Recordset T;
        // The second table is read whether or not the first had a row, and one row found in either
        // is enough to return true.
        if (m_riferimenti->LocalizzaRecordTabellaAzienda(T, clientID(), hWnd())) {
            trovato = true;
            for (auto it = m_perColonna.cbegin(); it != m_perColonna.cend(); ++it)
                if (DiTabellaAzienda(it.key())) it.value()->setText(testo(T, it.key()));
            T.Close();
            ui().SetHourglass(false);
            // VAT codes 1 to 3 and subaccounts 39 to 41 are exactly the fields filled just above
            // and left out of kOrdineVerifica.
            for (auto [tipo, da, a] : {Intervallo{I, 1, 3}, Intervallo{S, 39, 41}})
                for (int i = da; i <= a; ++i) {
                    bool Cancel = false;
                    Verifica(tipo, i, Cancel);
                }
        }
    }
    return trovato;
}

// ---- Saving ----

Variant frmTabellaRiferimenti::Valore(const char* colonna) const {
    // The check box is not in m_perColonna and must be caught before the lookup by name. It is
    // stored as "1" or "0", the form the load compares with.
    if (qstrcmp(colonna, "TipoContabRicAcc") == 0)
        return Variant(chkRicaviAccessoriSeparati->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return Variant(mcr::ConvertiInStringa(Variant(CampoDellaColonna(QString::fromLatin1(colonna))->text())));
}

bool frmTabellaRiferimenti::SalvaRecordFinestra(bool& Cancel) {
    return SalvaRigheVerificate(
        {{QStringLiteral("Riferimenti Contabili"), QString(), {}}, {QStringLiteral("Tabella Azienda"), QString(), {}}},
        [this](bool& c) { return Salva_record_01(c) && Salva_record_02(c) && Salva_record_03(c) && Salva_record_04(c); },
        Cancel);
}

bool frmTabellaRiferimenti::Salva_record_01(bool& Cancel) {
    // Each block copies its columns by name into a structure and hands it over in one call.
    // Together the four blocks hold every row of kRighe once, so a column added to the table is
    // loaded at once but saved only when a line is added to a block.
    RiferimentiBlocco01 b;
    b.SottocontoCassa1 = Valore("SottocontoCassa1");
    b.SottocontoCassa2 = Valore("SottocontoCassa2");
    b.CausStornoIvaInded = Valore("CausStornoIvaInded");
    b.SottIVACVendite = Valore("SottIVACVendite");
    b.SottIVACAcquisti = Valore("SottIVACAcquisti");
    b.SottIVACScorporo = Valore("SottIVACScorporo");
    // This column belongs to the "ventilaz." row of the screen, index 5; the "scorporo" row, index
    // 4, is the line above.
    b.SottIVACCorrispSc = Valore("SottIVACCorrispSc");
    b.SottIVACSospensione = Valore("SottIVACSospensione");
    b.SottAperturaBilancio = Valore("SottAperturaBilancio");
    b.SottChiusuraBilancio = Valore("SottChiusuraBilancio");
    b.SottUtilePerditaEse = Valore("SottUtilePerditaEse");
    b.CausAperturaBilancio = Valore("CausAperturaBilancio");
    b.CausChiusuraBilancio = Valore("CausChiusuraBilancio");
    b.SottTratte = Valore("SottTratte");
    b.SottRicevuteBancarie = Valore("SottRicevuteBancarie");
    b.SottAvvisi = Valore("SottAvvisi");
    b.CausEmissioneEffetti = Valore("CausEmissioneEffetti");
    b.CausEmisFatturaClienti = Valore("CausEmisFatturaClienti");
    b.CausNotaCreditoClienti = Valore("CausNotaCreditoClienti");
    b.CausIncassoCliente = Valore("CausIncassoCliente");
    b.CausOmaggio = Valore("CausOmaggio");
    b.SottImponibileOmaggi = Valore("SottImponibileOmaggi");
    b.SottIvaOmaggi = Valore("SottIvaOmaggi");
    b.SottRicaviStandard = Valore("SottRicaviStandard");
    b.SottRicaviAccessori = Valore("SottRicaviAccessori");
    b.SottRisultatoEsercizio = Valore("SottRisultatoEsercizio");
    b.CausAnticipiDDT = Valore("CausAnticipiDDT");
    b.SottErarioRitenute = Valore("SottErarioRitenute");
    b.CausVersamentoRitenute = Valore("CausVersamentoRitenute");
    b.CausCorrispettivi = Valore("CausCorrispettivi");
    b.SottEsigDiffVend = Valore("SottEsigDiffVend");
    b.SottEsigDiffAcq = Valore("SottEsigDiffAcq");
    // The one value here that comes from the check box, through the special case in Valore.
    b.TipoContabRicAcc = Valore("TipoContabRicAcc");
    // Not a second copy of SottRicaviAccessori: that column is the row "Ricavi accessori", index
    // 20, and this one the row "Ricavi da spese accessorie", index 47.
    b.SottRicaviAccessori2 = Valore("SottRicaviAccessori2");
    b.SottRicaviSpeseIncasso = Valore("SottRicaviSpeseIncasso");
    b.SottRicaviSpeseTrasporto = Valore("SottRicaviSpeseTrasporto");
    b.SottRicaviBolli = Valore("SottRicaviBolli");
    b.CausPresentazioneEffetti = Valore("CausPresentazioneEffetti");
    return m_riferimenti->SalvaRecord01(b, clientID(), hWnd(), Cancel);
}

bool frmTabellaRiferimenti::Salva_record_02(bool& Cancel) {
    RiferimentiBlocco02 b;
    b.SottCostiStandard = Valore("SottCostiStandard");
    b.SottCostiSpeseTrasporto = Valore("SottCostiSpeseTrasporto");
    b.SottCostiSpeseIncasso = Valore("SottCostiSpeseIncasso");
    b.SottCostiSpeseAccessori = Valore("SottCostiSpeseAccessori");
    b.SottCostiSpeseBolli = Valore("SottCostiSpeseBolli");
    b.SottCostiImponibileOmaggi = Valore("SottCostiImponibileOmaggi");
    b.SottCostiIvaOmaggi = Valore("SottCostiIvaOmaggi");
    b.CausFatturaForn = Valore("CausFatturaForn");
    b.CausNotaCreditoForn = Valore("CausNotaCreditoForn");
    b.CausPagamentoForn = Valore("CausPagamentoForn");
    b.CausAnticipoForn = Valore("CausAnticipoForn");
    b.CausOmaggioForn = Valore("CausOmaggioForn");
    b.CausFattAcqCee = Valore("CausFattAcqCee");
    b.CausAnnotVenditeCee = Valore("CausAnnotVenditeCee");
    b.CausCostoFornCee = Valore("CausCostoFornCee");
    b.CausAnnotVenditeRevCh = Valore("CausAnnotVenditeRevCh");
    b.SottIVAAcqCee = Valore("SottIVAAcqCee");
    b.SottFornCee = Valore("SottFornCee");
    b.SottClientiCee = Valore("SottClientiCee");
    b.SottCostoAcqCee = Valore("SottCostoAcqCee");
    b.CodIvaCee = Valore("CodIvaCee");
    // On the screen this column is "Arrotondamenti Dare Valuta" and the next one "Arrotondamenti
    // Avere Valuta"; swapping them would exchange the debit and credit rounding accounts.
    b.SottArrotondPassivi = Valore("SottArrotondPassivi");
    b.SottArrotondAttivi = Valore("SottArrotondAttivi");
    b.SottConvLireEuro = Valore("SottConvLireEuro");
    // This column and the three after it are the rounding rows "Arrot. Stato Patrim." and "Arrot.
    // Conto Econom.", each with Dare before Avere.
    b.SottAttivitaDiverse = Valore("SottAttivitaDiverse");
    b.SottPassivitaDiverse = Valore("SottPassivitaDiverse");
    b.SottOneriStraordinari = Valore("SottOneriStraordinari");
    b.SottProventiStraordinari = Valore("SottProventiStraordinari");
    b.SottRID = Valore("SottRID");
    b.SottCommissioniBancarie = Valore("SottCommissioniBancarie");
    b.CausPagamentoFornBonifico = Valore("CausPagamentoFornBonifico");
    return m_riferimenti->SalvaRecord02(b, clientID(), hWnd(), Cancel);
}

bool frmTabellaRiferimenti::Salva_record_03(bool& Cancel) {
    // The six columns that DiTabellaAzienda names, kept apart from the other blocks because they
    // are read from [Tabella Azienda].
    RiferimentiBlocco03 b;
    b.SottocontoClienti = Valore("SottocontoClienti");
    b.SottocontoFornitori = Valore("SottocontoFornitori");
    b.SottocontoBanca = Valore("SottocontoBanca");
    // The column name has blanks where the member has underscores; the text must be the one in
    // kRighe, or no field is found.
    b.Codice_Iva_Standard = Valore("Codice Iva Standard");
    b.Codice_Iva_Art_15 = Valore("Codice Iva Art 15");
    b.Codice_Iva_Spese_Incasso = Valore("Codice Iva Spese Incasso");
    return m_riferimenti->SalvaRecord03(b, clientID(), hWnd(), Cancel);
}

bool frmTabellaRiferimenti::Salva_record_04(bool& Cancel) {
    RiferimentiBlocco04 b;
    b.CausAmAmmOrd = Valore("CausAmAmmOrd");
    b.CausAmAmmAnt = Valore("CausAmAmmAnt");
    b.CausAmAcquisto = Valore("CausAmAcquisto");
    b.CausAmRivalutazione = Valore("CausAmRivalutazione");
    b.CausAmSvalutazione = Valore("CausAmSvalutazione");
    b.CausAmDismissione = Valore("CausAmDismissione");
    b.CausAmManutenzione = Valore("CausAmManutenzione");
    b.CausAmOneriSpese = Valore("CausAmOneriSpese");
    // CausCon and CausAm differ: CausConAmmOrd is posting reason 21, checked against the
    // accounting reasons, while CausAmAmmOrd above is asset reason 0, checked against the asset
    // reasons.
    b.CausConAmmOrd = Valore("CausConAmmOrd");
    b.CausConAmmAnt = Valore("CausConAmmAnt");
    b.CausAmVarFondoAmmOrd = Valore("CausAmVarFondoAmmOrd");
    b.CausAmVarFondoAmmAnt = Valore("CausAmVarFondoAmmAnt");
    b.CausAmPlusvalReinvestita = Valore("CausAmPlusvalReinvestita");
    // From here to the end the block holds split payment, withholding and allowance codes, which
    // have nothing to do with the assets above.
    b.SottIVASplitPaymentVend = Valore("SottIVASplitPaymentVend");
    b.CausSplitPayment = Valore("CausSplitPayment");
    b.CausConRitenuteSubite = Valore("CausConRitenuteSubite");
    b.SottRitenuteSubite = Valore("SottRitenuteSubite");
    b.CausConAbbuoni = Valore("CausConAbbuoni");
    b.SottAbbuoni = Valore("SottAbbuoni");
    return m_riferimenti->SalvaRecord04(b, clientID(), hWnd(), Cancel);
}

} // namespace ravo::client
