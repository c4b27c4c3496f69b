/*
 * Builds, fills, checks and saves the window for a company's accounting parameters, which has no
 * key to search by because it shows a single set of values. Those values come from two rows,
 * [Tabella Azienda] and [Parametri Ravo], read one after the other into the same controls. The
 * constructor lays out the controls, fills the lists, connects the handlers and loads last, since
 * loading relies on the filled lists. Saving runs the other way: the checks, then three writes
 * over the two tables, then a refresh of the program's global values. The controls are the shared
 * state between loading and saving.
 */
#include "frmParametriAzienda.h"
#include "inputs/Disposizione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// The ten-character mask of a date field with no digits in it, given to the two changeover dates
// when their column holds no value.
const QString kDataVuota = QStringLiteral("__/__/____");

// Reads a column as text. The default goes to GetValoreCampo and is applied again to a null or
// empty result, so callers can pass the text they want shown, such as "5" for the exchange rate
// decimals.
QString Testo(db::Recordset& T, const char* colonna, const QString& def = QString()) {
    const Variant v = mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), Variant(def));
    return v.isNull() || v.isEmpty() ? def : vb::AsText(v);
}

// Any non-zero value counts as ticked, while Casella writes exactly 1 or 0, so a stored -1 shows
// as a tick and goes back as 1 at the next save.
bool Spunta(db::Recordset& T, const char* colonna) {
    return mcr::ConvertiInLong(mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), Variant(0))) != 0;
}

// A stored list position; one outside the list shows the first entry.
void Posizione(QComboBox* c, const Variant& valore) {
    // Rounding first lets a position held as a decimal or as text work as an index: 2.0 selects
    // the third entry. With four entries, a 7 or a -1 selects entry 0, and a later save then
    // writes that 0.
    const long p = std::lround(mcr::ConvertiInSingle(valore));
    c->setCurrentIndex(p >= 0 && p < c->count() ? int(p) : 0);
}

// The tick is sent as a 16-bit 1 or 0, the form that Spunta reads back.
Variant Casella(const QCheckBox* c) { return Variant(qint16(c->isChecked() ? 1 : 0)); }
// Text goes to the save through ConvertiInStringa, so the fields sent as text share one
// conversion.
Variant Stringa(const QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); }

} // namespace

frmParametriAzienda::frmParametriAzienda(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmParametriAzienda"), QStringLiteral("Parametri contabili"), parent),
      m_parametri(std::make_unique<clsParametriAzienda>()), m_valute(std::make_unique<clsValute>()) {
    // Both data objects work on the window's own connection and must have it before the load at
    // the end of the constructor.
    m_parametri->cn = Connessione();
    m_valute->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    decimaliValutaBox = 2;
    QWidget* s = superficie();

    namespace dsp = Disposizione;
    // Two columns, so that the window fits a screen: the currency and the free
    // fields on the left, the accounting parameters on the right.
    auto riquadro = [s](const char* nome, const char* caption, int left, int top, int height) {
        return dsp::Riquadro(QString::fromLatin1(nome), QString::fromUtf8(caption), s, left, top, 11295, height);
    };
    // Left edge of the right-hand column, in twips: a 120 margin, a frame of 11295 and a gap of
    // 120 give 11535. The total width at the end of the layout is built from the same figures.
    const int destra = 120 + 11295 + 120;
    auto etichetta = [](const QString& nome, const char* caption, QWidget* padre, int left, int top) {
        return dsp::Etichetta(nome, QString::fromUtf8(caption), padre, left, top);
    };
    auto testo = &dsp::Testo;
    auto casella = [](const QString& nome, const char* caption, QWidget* padre, int left, int top) {
        return dsp::Casella(nome, QString::fromUtf8(caption), padre, left, top, 5295);
    };
    // The pointer type is written out to fix which form of Lista is used; with auto this would not
    // compile if Lista had overloads.
    QComboBox* (*lista)(const QString&, QWidget*, int, int, int) = &dsp::Lista;
    auto banda = [](int i, const char* caption, QWidget* padre, int left, int top, int width) {
        dsp::Intestazione(QStringLiteral("lblLocalità(%1)").arg(i), QString::fromUtf8(caption), padre, left, top, width);
    };

    // ---- Account currency ----
    FrameBox1 = riquadro("FrameBox1", "Valuta di conto", 120, 60, 2535);
    etichetta(QStringLiteral("lblTipo"), "TIPO", FrameBox1, 240, 240);
    const char* opzioni[] = {"0 = Lire", "1 = EURO", "2 = Altra moneta"};
    // The index is the meaning of the choice: 0 is stored as L, 1 as E and 2 as X. The three
    // buttons share FrameBox1 as parent, which is what makes Qt keep them mutually exclusive.
    for (int i = 0; i < 3; ++i) {
        optValConto[size_t(i)] = new QRadioButton(QString::fromUtf8(opzioni[i]), FrameBox1);
        optValConto[size_t(i)]->setObjectName(QStringLiteral("optValConto(%1)").arg(i));
        Posiziona(optValConto[size_t(i)], 240, 600 + i * 360, 2055, 315);
    }
    // EURO is the starting choice, and it stays selected when the stored letter is none of L, E
    // and X.
    optValConto[1]->setChecked(true);
    etichetta(QStringLiteral("Label1"), "Data reale pass. EURO", FrameBox1, 2520, 240);
    txtDataRealeEuro = new TextBoxDate(FrameBox1);
    txtDataRealeEuro->setObjectName(QStringLiteral("txtDataRealeEuro"));
    Posiziona(txtDataRealeEuro, 4560, 240, 1575, 315);
    etichetta(QStringLiteral("Label2"), "Data logica pass. EURO", FrameBox1, 2520, 600);
    txtDataLogicaEuro = new TextBoxDate(FrameBox1);
    txtDataLogicaEuro->setObjectName(QStringLiteral("txtDataLogicaEuro"));
    Posiziona(txtDataLogicaEuro, 4560, 600, 1575, 315);
    etichetta(QStringLiteral("Label3"), "Simbolo Valuta Conto", FrameBox1, 2520, 960);
    txtSimboloValConto = testo(QStringLiteral("txtSimboloValConto"), FrameBox1, 4560, 960, 735, 5);
    etichetta(QStringLiteral("Label4"), "Descriz. Valuta Conto", FrameBox1, 2520, 1320);
    txtDescrizioneValutaConto = testo(QStringLiteral("txtDescrizioneValutaConto"), FrameBox1, 4560, 1320, 3015, 30);
    etichetta(QStringLiteral("Label5"), "Cambio fisso LIRE/EURO", FrameBox1, 2520, 1680);
    txtCambio = new CambioBox(FrameBox1);
    txtCambio->setObjectName(QStringLiteral("txtCambio"));
    txtCambio->SetMaxLength(15);
    Posiziona(txtCambio, 4560, 1680, 2055, 315);
    etichetta(QStringLiteral("Label6"), "Decimali per importi valuta conto", FrameBox1, 2520, 2040);
    txtDecimaliImporti = testo(QStringLiteral("txtDecimaliImporti"), FrameBox1, 5160, 2040, 375, 1);
    lblCodEuro = etichetta(QStringLiteral("lblCodEuro"), "Valuta Euro", FrameBox1, 7800, 240);
    txtCodEuro = testo(QStringLiteral("txtCodEuro"), FrameBox1, 8880, 240, 375, 2);
    txtDesEuro = testo(QStringLiteral("txtDesEuro"), FrameBox1, 9300, 240, 1875, 20);
    lblCodLire = etichetta(QStringLiteral("lblCodLire"), "Valuta Lire", FrameBox1, 7800, 600);
    txtCodLire = testo(QStringLiteral("txtCodLire"), FrameBox1, 8880, 600, 375, 2);
    txtDesLire = testo(QStringLiteral("txtDesLire"), FrameBox1, 9300, 600, 1875, 20);
    etichetta(QStringLiteral("Label7"), "Decimali per cambi", FrameBox1, 7800, 2040);
    txtDecimaliCambi = testo(QStringLiteral("txtDecimaliCambi"), FrameBox1, 9600, 2040, 375, 1);
    // The two labels become links: a click on them opens the currency list for the field beside
    // them, so they are kept as members.
    for (QLabel* l : {lblCodEuro, lblCodLire}) dsp::Collegamento(l);

    // ---- Accounting parameters ----
    Frame4 = riquadro("Frame4", "Parametri contabili", destra, 60, 9255 + 780);
    banda(5, "GRUPPI CONTI CLIENTI/FORNITORI", Frame4, 120, 240, 5535);
    banda(4, "NUMERO REGISTRI IVA", Frame4, 5760, 240, 5415);
    // Positions 0 to 4 of txtGruppiConto are the customer groups and 5 to 9 the supplier groups.
    // Loading, saving and the hints all use this offset of 5: Fornitori 1 is position 5.
    for (int i = 0; i < 5; ++i) {
        const int top = 600 + i * 360;
        etichetta(QStringLiteral("lblClienti(%1)").arg(i), "", Frame4, 240, top)
            ->setText(QStringLiteral("Clienti %1").arg(i + 1));
        txtGruppiConto[size_t(i)] = testo(QStringLiteral("txtGruppiConto(%1)").arg(i), Frame4, 1320, top, 615, 4);
        etichetta(QStringLiteral("lblFornitori(%1)").arg(i), "", Frame4, 2760, top)
            ->setText(QStringLiteral("Fornitori %1").arg(i + 1));
        txtGruppiConto[size_t(i + 5)] = testo(QStringLiteral("txtGruppiConto(%1)").arg(i + 5), Frame4, 3960, top, 615, 4);
    }
    const char* registri[] = {"Vendite", "In liquidazione", "Acquisti", "In liquidazione", "Corrisp. scorporo",
                              "In liquidazione", "Corrisp. ventilaz.", "In liquidazione", "Sospensione"};
    // The nine fields run in pairs, the registers used at an even index on the left and those in
    // the settlement at the odd index beside it. Index 3 gives row 600 + 1 * 360 = 960 and left
    // 8760; index 8 stands alone on the fifth row at 2040. The order must match the column list
    // used in loading, the hints and the assignments in the save.
    for (int i = 0; i < 9; ++i) {
        const int top = 600 + (i / 2) * 360;
        const int left = i % 2 == 0 ? 5880 : 8760;
        etichetta(QStringLiteral("lblRegistri(%1)").arg(i), registri[i], Frame4, left, top);
        txtNumRegistri[size_t(i)] = testo(QStringLiteral("txtNumRegistri(%1)").arg(i), Frame4, left + 1800, top, 435, 2);
        txtNumRegistri[size_t(i)]->setAlignment(Qt::AlignRight);
    }

    banda(3, "PARAMETRI GENERALI", Frame4, 120, 2520, 5535);
    banda(0, "PARAMETRI IVA", Frame4, 5760, 2520, 5415);
    etichetta(QStringLiteral("Label8"), "Regime contabile", Frame4, 240, 2880);
    cmbRegimeContabile = lista(QStringLiteral("cmbRegimeContabile"), Frame4, 2760, 2880, 1935);
    chkStoricoContabile = casella(QStringLiteral("chkStoricoContabile"), "Gestione storico contabile", Frame4, 240, 3240);
    chkAutorizzazioneBolli =
        casella(QStringLiteral("chkAutorizzazioneBolli"), "Autorizzazione bolli virtuali", Frame4, 240, 3600);
    chkContabilizzaEffettiDiretta = casella(QStringLiteral("chkContabilizzaEffettiDiretta"),
                                            "Contabilizzazione effetti diretta", Frame4, 240, 3960);
    // It shares its place with the check box above because it is hidden further down; it exists to
    // carry the stored value from the load to the save.
    chkTabelleLingue = casella(QStringLiteral("chkTabelleLingue"), "Gestione tabelle lingue", Frame4, 240, 3960);
    etichetta(QStringLiteral("Label9"), "Mese chiusura fiscale contabilità", Frame4, 240, 4320);
    txtMeseChiusuraFiscale = testo(QStringLiteral("txtMeseChiusuraFiscale"), Frame4, 4200, 4320, 435, 2);
    etichetta(QStringLiteral("Label10"), "Num. decimali imp. INTRA", Frame4, 240, 4680);
    txtDecimaliIntra = testo(QStringLiteral("txtDecimaliIntra"), Frame4, 4200, 4680, 375, 1);
    banda(2, "LIQUIDAZIONE IVA AGENZIE DI VIAGGIO", Frame4, 120, 5040, 5535);
    chkInd74Ter = casella(QStringLiteral("chkInd74Ter"), "Gestione 74 ter.", Frame4, 240, 5400);
    QLabel* lbl74 = etichetta(QStringLiteral("Label11"), "Cod.IVA calcolo imposta 74 ter.", Frame4, 240, 5760);
    txtCodIva74Ter = testo(QStringLiteral("txtCodIva74Ter"), Frame4, 4200, 5760, 435, 2);

    etichetta(QStringLiteral("Label12"), "Num. decimali IVA in liquidazione IVA", Frame4, 5880, 2880);
    txtDecimaliLiquidazione = testo(QStringLiteral("txtDecimaliLiquidazione"), Frame4, 10560, 2880, 375, 1);
    // Holds the address of the member pointer, so that one loop can create the check box and store
    // it in its member.
    struct Voce { QCheckBox** c; const char* nome; const char* caption; };
    const Voce iva[] = {
        {&chkDataCompetenzaIva, "chkDataCompetenzaIva", "Gestione data di competenza IVA"},
        {&chkDescrizioneSupplementare, "chkDescrizioneSupplementare", "Stampa descrizione suppl. su Registri IVA"},
        {&chkIvaTrimestrale, "chkIvaTrimestrale", "Liquidazione IVA trimestrale"},
        {&chkIvaQuartoTrimestre, "chkIvaQuartoTrimestre", "Versamento IVA nel quarto trimestre"},
        {&chkRegistriPerSerie, "chkRegistriPerSerie", "Stampa registri per Serie/Data/Numero"},
        {&chkProrata, "chkProrata", "Prorata"},
    };
    // Running row of the IVA column, shared by both lists: six rows take it from 3240 to 5400, and
    // the next five end at 7200, where the band below starts.
    int top = 3240;
    for (const Voce& v : iva) {
        *v.c = casella(QString::fromLatin1(v.nome), v.caption, Frame4, 5880, top);
        top += 360;
    }
    // The default width of 5295 would cover the percentage on the same row. Cut to 1095 the box
    // ends at 5880 + 1095 = 6975, short of the label at 7200.
    chkProrata->resize(mrc::TwipInPixel(1095), chkProrata->height());
    // The loop has already moved one row on, so top - 360 is the row of the last check box, 5400 -
    // 360 = 5040. Prorata must therefore stay last in its list, or the percentage lands beside
    // another option.
    lblPercIvaIndetraibile = etichetta(QStringLiteral("lblPercIvaIndetraibile"), "% IVA detraibile", Frame4, 7200, top - 360);
    txtPercIvaIndetraibile = testo(QStringLiteral("txtPercIvaIndetraibile"), Frame4, 8880, top - 360, 855, 6);
    txtPercIvaIndetraibile->setAlignment(Qt::AlignRight);
    const Voce iva2[] = {
        {&chkMonteAcquistoUnico, "chkMonteAcquistoUnico", "Gestione monte acquisti unico"},
        {&chkIvaAutotrasportatori, "chkIvaAutotrasportatori", "Gestione IVA autotrasportatori"},
        {&chkRifLibroGiornaleRegIva, "chkRifLibroGiornaleRegIva", "Riferimenti Libro Giornale su Registri IVA"},
        {&chkRifDocContrRegistriIVA, "chkRifDocContrRegistriIVA", "Riferimenti N.Contr. su Registri IVA acq."},
        {&chkRegIVASemSoloContiEco, "chkRegIVASemSoloContiEco", "Reg. IVA sempl. solo cont econ. rilev. C/R"},
    };
    for (const Voce& v : iva2) {
        *v.c = casella(QString::fromLatin1(v.nome), v.caption, Frame4, 5880, top);
        top += 360;
    }

    // The IVA column runs two rows past the design: what follows moves down by them.
    const int giu = 720;
    banda(6, "PARAMETRI NUMERAZIONE FOGLI", Frame4, 120, 6480 + giu, 11055);
    chkNumerazioneLG =
        casella(QStringLiteral("chkNumerazioneLG"), "Numerazione automatica su Libro Giornale", Frame4, 240, 6840 + giu);
    chkNumerazioneRI = casella(QStringLiteral("chkNumerazioneRI"), "Numerazione automatica su Registri IVA/Liquidazione",
                               Frame4, 240, 7200 + giu);
    etichetta(QStringLiteral("Label13"), "Liquidazione IVA su", Frame4, 5880, 6840 + giu);
    cmbLiquidazioneSu = lista(QStringLiteral("cmbLiquidazioneSu"), Frame4, 7860, 6840 + giu, 3015);
    lblRegistroIva = etichetta(QStringLiteral("lblRegistroIva(0)"), "Registro su cui stampare", Frame4, 5880, 7200 + giu);
    txtRegistroIva = testo(QStringLiteral("txtRegistroIva"), Frame4, 7860, 7200 + giu, 435, 2);
    txtRegistroIva->setText(QStringLiteral("01"));

    banda(1, "INTRA CESSIONI", Frame4, 120, 7560 + giu, 5535);
    banda(7, "INTRA ACQUISTI", Frame4, 5760, 7560 + giu, 5415);
    etichetta(QStringLiteral("Label14"), "Periodicità", Frame4, 240, 7920 + giu);
    cmbIntraCessioni = lista(QStringLiteral("cmbIntraCessioni"), Frame4, 1440, 7920 + giu, 1695);
    chkValoreStatisticoCessioni =
        casella(QStringLiteral("chkValoreStatisticoCessioni"), "Indica valore statistico", Frame4, 3240, 7920 + giu);
    // Narrowed so that it ends at 3240 + 2295 = 5535, inside the left half; at its default width
    // it would run over the purchases column that starts at 5760.
    chkValoreStatisticoCessioni->resize(mrc::TwipInPixel(2295), chkValoreStatisticoCessioni->height());
    etichetta(QStringLiteral("Label15"), "Periodicità", Frame4, 5880, 7920 + giu);
    cmbIntraAcquisti = lista(QStringLiteral("cmbIntraAcquisti"), Frame4, 7080, 7920 + giu, 1695);
    chkValoreStatisticoAcquisti =
        casella(QStringLiteral("chkValoreStatisticoAcquisti"), "Indica valore statistico", Frame4, 8880, 7920 + giu);
    // At the default width this box would pass the right edge of the frame: 8880 + 5295 = 14175
    // against 11295. Narrowed, it ends at 11175, level with the bands.
    chkValoreStatisticoAcquisti->resize(mrc::TwipInPixel(2295), chkValoreStatisticoAcquisti->height());

    banda(8, "PARAMETRI AMMORTAMENTI", Frame4, 120, 8280 + giu, 11055);
    etichetta(QStringLiteral("lblSconto"), "Perc. abbattimento ammortamento primo anno", Frame4, 240, 8640 + giu);
    txtPercAbbAmmAnno1 = testo(QStringLiteral("txtPercAbbAmmAnno1"), Frame4, 4200, 8640 + giu, 855, 6);
    txtPercAbbAmmAnno1->setAlignment(Qt::AlignRight);
    etichetta(QStringLiteral("Label16"), "Soglia per ammortamento integrale", Frame4, 5880, 8640 + giu);
    txtLimiteAmmIntegrale = new ValutaBox(Frame4);
    txtLimiteAmmIntegrale->setObjectName(QStringLiteral("txtLimiteAmmIntegrale"));
    txtLimiteAmmIntegrale->SetMaxLength(15);
    Posiziona(txtLimiteAmmIntegrale, 8880, 8640 + giu, 1695, 315);
    etichetta(QStringLiteral("Label17"), "Perc. manutenzioni deducibili", Frame4, 240, 9000 + giu - 60);
    txtPercManDeducibili = testo(QStringLiteral("txtPercManDeducibili"), Frame4, 4200, 8940 + giu, 855, 6);
    txtPercManDeducibili->setAlignment(Qt::AlignRight);

    // ---- Free fields ----
    Frame8 = riquadro("Frame8", "Campi liberi", 120, 2655, 1875);
    for (int i = 0; i < 2; ++i)
        chkLibero[size_t(i)] = casella(QStringLiteral("chkLibero(%1)").arg(i), "", Frame8, 240, 240 + i * 360);
    chkLibero[0]->setText(QStringLiteral("Campo libero 1"));
    chkLibero[1]->setText(QStringLiteral("Campo libero 2"));
    // At the default width these boxes would reach 5535 and cover the labels and fields of the
    // second column, which starts at 3240.
    for (QCheckBox* c : chkLibero) c->resize(mrc::TwipInPixel(2295), c->height());
    etichetta(QStringLiteral("lblLibero(0)"), "Campo libero 3", Frame8, 240, 960);
    txtLibero[0] = testo(QStringLiteral("txtLibero(0)"), Frame8, 1800, 960, 375, 1);
    etichetta(QStringLiteral("lblLibero(1)"), "Campo libero 4", Frame8, 240, 1320);
    txtLibero[1] = testo(QStringLiteral("txtLibero(1)"), Frame8, 1800, 1320, 375, 1);
    etichetta(QStringLiteral("lblLiberoN(0)"), "Campo libero 5", Frame8, 3240, 240);
    txtLiberoN[0] = testo(QStringLiteral("txtLiberoN(0)"), Frame8, 4800, 240, 435, 2);
    etichetta(QStringLiteral("lblLiberoN(1)"), "Campo libero 6", Frame8, 3240, 600);
    txtLiberoN[1] = testo(QStringLiteral("txtLiberoN(1)"), Frame8, 4800, 600, 435, 2);
    etichetta(QStringLiteral("lblLibero(2)"), "Campo libero 7", Frame8, 3240, 960);
    txtLibero[2] = testo(QStringLiteral("txtLibero(2)"), Frame8, 4800, 960, 375, 1);
    etichetta(QStringLiteral("lblLibero(3)"), "Campo libero 8", Frame8, 3240, 1320);
    txtLibero[3] = testo(QStringLiteral("txtLibero(3)"), Frame8, 4800, 1320, 6255, 255);
    // The surface must enclose the taller right-hand frame: 11535 + 11295 + 120 = 22950 wide, and
    // 60 + 10035 + 60 = 10155 high. A change to the height of Frame4 has to be repeated here.
    DimensioneSuperficie(destra + 11295 + 120, 60 + 9255 + 780 + 60);

    // The switches this window never changes: they show and keep the stored value.
    for (QWidget* c : std::initializer_list<QWidget*>{optValConto[2], chkInd74Ter, txtCodIva74Ter, lbl74,
                                                      chkMonteAcquistoUnico, chkRifLibroGiornaleRegIva,
                                                      chkTabelleLingue, txtDesEuro, txtDesLire})
        mfc::DisabilitaControllo(c);
    // Hidden but still loaded and saved: without the control, the save would have no value to send
    // for GestioneLingue.
    chkTabelleLingue->setVisible(false);

    InizializzaSenzaChiave(optValConto[1]);
    // The lists must have their entries before Localizza_Record runs, because Posizione tests the
    // stored position against the number of entries.
    Init_Controlli();

    // ---- Handlers ----
    const char* hintOpzioni[] = {
        "Indicare se l'azienda lavora con la valuta di conto Lire o qualsiasi valuta EMU",
        "Indicare se l'azienda lavora con la valuta di conto EURO",
        "Indicare se l'azienda lavora con la valuta di conto Extra EMU"};
    for (int i = 0; i < 3; ++i) {
        CampoDati(optValConto[size_t(i)], QString::fromUtf8(hintOpzioni[i]), false);
        // The clicked signal comes from the user and not from setChecked, so selecting the stored
        // currency during loading does not mark the data as changed.
        connect(optValConto[size_t(i)], &QRadioButton::clicked, this, [this] { DatiModificati = true; });
    }
    // Registers a field with its hint, or with an empty one when hint is null. The last argument
    // of CampoDati is false for check boxes and lists and true for the others; the exchange rate
    // and the depreciation threshold need false too, so they call CampoDati directly.
    auto dati = [this](QWidget* c, const char* hint) {
        CampoDati(c, hint ? QString::fromUtf8(hint) : QString(), !qobject_cast<QCheckBox*>(c) &&
                                                                     !qobject_cast<QComboBox*>(c));
    };
    // Lets digits through as they are typed. It works on key presses, so rules on the finished
    // text belong to the validation handlers and to Verifica_campi_obbligatori.
    auto cifre = [this](QLineEdit* e) { eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); }); };
    // These fields are composite controls, and their edits are followed through their own Change
    // signal. The casts are needed because a braced list in a range loop must have elements of one
    // type.
    for (CampoComposto* c : {static_cast<CampoComposto*>(txtDataRealeEuro), static_cast<CampoComposto*>(txtDataLogicaEuro),
                             static_cast<CampoComposto*>(txtCambio), static_cast<CampoComposto*>(txtLimiteAmmIntegrale)})
        connect(c, &CampoComposto::Change, this, [this] { DatiModificati = true; });
    dati(txtDataRealeEuro, "Indicare la data reale del passaggio dalla valuta di conto ad Euro");
    dati(txtDataLogicaEuro, "Indicare la data logica del passaggio della valuta di conto ad EURO");
    for (TextBoxDate* d : {txtDataRealeEuro, txtDataLogicaEuro})
        eventi()->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });
    dati(txtSimboloValConto, "Indicare il simbolo della valuta di conto");
    dati(txtDescrizioneValutaConto, nullptr);
    CampoDati(txtCambio, QStringLiteral("Indicare il valore del cambio da valuta conto ad Euro"), false);
    dati(txtCodEuro, "Indicare il codice valute con cui è codificata la valuta Euro.");
    dati(txtCodLire, "Indicare il codice valute con cui è codificata la valuta lire.");
    for (auto [codice, descrizione, etichettaLink] :
         {std::tuple{txtCodEuro, txtDesEuro, lblCodEuro}, std::tuple{txtCodLire, txtDesLire, lblCodLire}}) {
        // Plain copies of the bound names, because a C++17 lambda may not capture structured
        // bindings. They are captured by value, as the handlers run long after this loop has
        // ended.
        QLineEdit* c = codice;
        QLineEdit* d = descrizione;
        eventi()->onValidate(c, [this, c, d](bool& Cancel) { ValidaValuta(c, d, Cancel); });
        eventi()->onKeyDown(c, [this, c, d](int& KeyCode, int Shift) {
            // Only F4 pressed alone opens the list; with Shift, Ctrl or Alt the key is left as it
            // is.
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            // Zeroed before the list opens, which is how a key is marked as already handled in the
            // VB style of event used here.
            KeyCode = 0;
            ListaValute(c, d);
        });
        eventi()->onClick(etichettaLink, [this, c, d] {
            // The label can still be clicked while its field is disabled, so the field's state is
            // tested before the list may change the code.
            if (c->isEnabled()) ListaValute(c, d);
        });
    }
    dati(txtDecimaliImporti, nullptr);
    dati(txtDecimaliCambi, " Numero di decimali da utilizzare per i cambi.");
    // The closing month is not in this list; its text is tested as a number when the window is
    // checked before saving.
    for (QLineEdit* e : {txtDecimaliImporti, txtDecimaliCambi, txtDecimaliLiquidazione, txtDecimaliIntra, txtRegistroIva,
                         txtLiberoN[0], txtLiberoN[1]})
        cifre(e);
    for (int i = 0; i < 10; ++i) {
        dati(txtGruppiConto[size_t(i)], i < 5 ? "Inserire gruppo conto clienti." : "Inserire gruppo conto fornitori.");
        cifre(txtGruppiConto[size_t(i)]);
    }
    const char* hintRegistri[] = {
        "Inserire il numero di registri IVA vendite utilizzati",
        "Inserire il numero di registri IVA vendite in liquidazione",
        "Inserire il numero di registri IVA acquisti utilizzati",
        "Inserire il numero di registri IVA acquisti in liquidazione",
        "Inserire il numero di registri IVA corrispettivi scorporazione utilizzati",
        "Inserire il numero di registri IVA corrispettivi scorporazione in liquidazione",
        "Inserire il numero di registri IVA corrispettivi ventilazione utilizzati",
        "Inserire il numero di registri IVA corrispettivi ventilazione in liquidazione",
        "Inserire il numero di registri IVA sospensione utilizzati"};
    for (int i = 0; i < 9; ++i) {
        dati(txtNumRegistri[size_t(i)], hintRegistri[i]);
        cifre(txtNumRegistri[size_t(i)]);
    }
    dati(cmbRegimeContabile, "Selezionare il regime contabile dell'azienda.");
    dati(chkStoricoContabile, "Indicare se si vuole la gestione dello storico contabile");
    dati(chkAutorizzazioneBolli, "Indicare se si ha l'autorizzazione alla gestione dei bolli virtuali");
    dati(chkContabilizzaEffettiDiretta, "Indicare se si vuole la contabilizzazione effetti direttamente a banca");
    dati(chkTabelleLingue, "Indicare se si vuole la gestione in lingua straniera.");
    dati(txtMeseChiusuraFiscale, "Inserire il mese di chiusura fiscale dell'esercizio");
    dati(txtDecimaliIntra, "Numero di decimali per l'arrotondamento di importi Intracomunitari.");
    dati(chkInd74Ter, "Indicare se si vuole attivare la liquidazione IVA per le agenzie di viaggio");
    dati(txtCodIva74Ter, "Indicare il codice IVA da applicare all'imponibile Art. 74-ter (F4 = Lista)");
    dati(txtDecimaliLiquidazione, "Numero di decimali per l'arrotondamento dell'IVA in liquidazione");
    // Tidies the number of decimals on leaving the field: "02" becomes "2". It never holds the
    // user in the field.
    for (QLineEdit* e : {txtDecimaliLiquidazione, txtDecimaliIntra})
        eventi()->onValidate(e, [e](bool& Cancel) {
            Cancel = false;
            const QString t = vb::Format(Variant(mcr::ConvertiInCurrency(Variant(e->text()))), QStringLiteral("0"));
            // The text is replaced only when it differs, so leaving an unchanged field raises no
            // needless text change.
            if (t != e->text()) e->setText(t);
        });
    dati(chkDataCompetenzaIva,
         "Indicare se si vuole che il programma dia la possibilità di gestire la data di competenza IVA.");
    dati(chkDescrizioneSupplementare, "Indicare se si vuole la descrizione supplementare sui registri iva.");
    dati(chkIvaTrimestrale, "Indicare se la liquidazione IVA è trimestrale.");
    dati(chkIvaQuartoTrimestre,
         "Se selezionato il programma in liquidazione IVA effettua il versamento dell'IVA del quarto trimestre.");
    dati(chkRegistriPerSerie, "Indicare se si vuole l'ordinamento per serie num. nella stampa registri IVA");
    dati(chkProrata, "Indicare per attivare il calcolo dell'IVA indetraibile PRORATA in liquidazione IVA.");
    // Besides marking the change, this click opens or shuts the percentage. A setChecked does not
    // raise clicked, so loading calls ClickProrata itself.
    connect(chkProrata, &QCheckBox::clicked, this, [this] { ClickProrata(); });
    dati(chkMonteAcquistoUnico, "Indicare se il monte acquisti per ventilazione è unico.");
    dati(chkIvaAutotrasportatori, "Indicare se si vuole che gestire l'IVA vendite secondo le norme riservate agli "
                                  "autotrasportatori");
    dati(chkRifLibroGiornaleRegIva, "Indicare se si vuole o meno il riferimento al libro giornale sui registri IVA.");
    dati(chkRifDocContrRegistriIVA, "Indicare se si vuole il numero di documento della controparte sui Registri IVA "
                                    "acquisti (annotato come riferimento).");
    dati(chkRegIVASemSoloContiEco, "Contabilità semplificata: indicare se per la rilevazione dei costi e ricavi sui "
                                   "registri IVA si devono stampare solo i conti economici.");
    dati(chkNumerazioneLG, "Indicare se si desidera la numerazione automatica sul Libro Giornale");
    dati(chkNumerazioneRI, "Indicare se si desidera la numerazione automatica sui Registri IVA");
    dati(cmbLiquidazioneSu, "Indicare il tipo di registro su cui stampare la liquidazione IVA");
    // The activated signal comes from the user's choice and not from setCurrentIndex, which is why
    // filling the list and loading it both call ClickLiquidazioneSu explicitly.
    connect(cmbLiquidazioneSu, &QComboBox::activated, this, [this] { ClickLiquidazioneSu(); });
    dati(txtRegistroIva, " Numero di registro IVA su cui stampare la liquidazione.");
    eventi()->onValidate(txtRegistroIva, [this](bool& Cancel) {
        Cancel = false;
        const Currency v = mcr::ConvertiInCurrency(Variant(txtRegistroIva->text()));
        // The register number is kept with two digits: "7" becomes "07". A zero value leaves the
        // text alone, so an emptied field stays empty and the required-field check can catch it.
        if (v != Currency()) txtRegistroIva->setText(vb::Format(Variant(v), QStringLiteral("00")));
    });
    dati(cmbIntraCessioni, "Indicare la periodicità con cui si devono compilare gli Elenchi Intra delle cessioni.");
    dati(chkValoreStatisticoCessioni, "Indicare se si vuole stampare il valore statistico");
    dati(cmbIntraAcquisti, "Indicare la periodicità con cui si devono compilare gli Elenchi Intra degli acquisti.");
    dati(chkValoreStatisticoAcquisti, "Indicare se si vuole stampare il valore statistico");
    CampoDati(txtLimiteAmmIntegrale, QStringLiteral(" Indicare la soglia per l'ammortamento integrale"), false);
    // The percentages are wired by hand instead of through CampoDati. The valida flag tells which
    // of them also pass ValidatePercentuale on leaving the field: the depreciation reduction and
    // the deductible maintenance.
    struct Percentuale { QLineEdit* e; const char* hint; bool valida; };
    for (const Percentuale& p :
         {Percentuale{txtPercIvaIndetraibile, "Inserire la percentuale di IVA detraibile.", false},
          Percentuale{txtPercAbbAmmAnno1,
                      " Indicare la percentuale di abbattimento dell'ammortamento fiscale nel primo anno", true},
          Percentuale{txtPercManDeducibili, " Indicare la percentuale per le manutenzioni deducibili", true}}) {
        // Copied out of p, which refers to an element of a temporary list that is gone when the
        // loop ends, while the handlers go on using the field.
        QLineEdit* e = p.e;
        const QString hint = QString::fromUtf8(p.hint);
        // The textEdited signal is raised by typing and not by setText, so filling the percentages
        // during loading does not mark the data as changed through this connection.
        connect(e, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
        // The highlight and the hint in the message bar are set here because these fields do not
        // pass through CampoDati.
        eventi()->onGotFocus(e, [this, e, hint] {
            mfc::EvidenziaCampo(e);
            MsgBar(hint);
        });
        eventi()->onKeyDown(e, [e](int& k, int) { mfc::KeyDownDecimale(e, k); });
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressDecimale(e, k); });
        eventi()->onLostFocus(e, [e] { mfc::LostFocusPercentuale(e); });
        if (p.valida) eventi()->onValidate(e, [e](bool& Cancel) { mfc::ValidatePercentuale(e, Cancel); });
    }
    for (int i = 0; i < 2; ++i) dati(chkLibero[size_t(i)], i == 0 ? "Campo libero 1" : "Campo libero 2");
    const char* hintLiberi[] = {"Campo libero 03", "Campo libero 04", "Campo libero 07", "Campo libero 08"};
    // The array positions do not follow the field numbers: txtLibero 0 to 3 are free fields 3, 4,
    // 7 and 8, while txtLiberoN 0 and 1 are fields 5 and 6. Loading and saving use the same
    // mapping.
    for (int i = 0; i < 4; ++i) dati(txtLibero[size_t(i)], hintLiberi[i]);
    dati(txtLiberoN[0], "Campo libero 05");
    dati(txtLiberoN[1], "Campo libero 06");

    // A row that cannot be read is told; nothing can be saved from it.
    Localizza_Record();
}

frmParametriAzienda::~frmParametriAzienda() = default;

// Fills the four lists and leaves them on their first entry. The position of an entry is what gets
// stored, so new entries go at the end: one put in the middle would change the meaning of the
// values already saved.
void frmParametriAzienda::Init_Controlli() {
    // The list is cleared first, so that a second call refills it instead of doubling the entries.
    auto riempi = [](QComboBox* c, std::initializer_list<const char*> voci) {
        c->clear();
        for (const char* v : voci) c->addItem(QString::fromUtf8(v));
        c->setCurrentIndex(0);
    };
    riempi(cmbLiquidazioneSu, {"Registro IVA Riepilogativo", "Registro IVA Vendite", "Registro IVA Acquisti",
                               "Registro IVA Corrisp.Scorporo", "Registro IVA Corrisp.Ventilaz."});
    // Called by hand, since setting the position in code does not raise the signal that would
    // otherwise adjust the register field.
    ClickLiquidazioneSu();
    riempi(cmbIntraCessioni, {"Nessuno", "Mensile", "Trimestrale", "Annuale"});
    riempi(cmbIntraAcquisti, {"Nessuno", "Mensile", "Trimestrale", "Annuale"});
    riempi(cmbRegimeContabile, {"Ordinario", "Semplificato"});
}

// Opens the deductible percentage with its label when the pro rata is ticked and shuts both when
// it is not. The save reads the percentage in either case. Loading calls this too, so the changed
// flag is raised there as well.
void frmParametriAzienda::ClickProrata() {
    DatiModificati = true;
    if (chkProrata->isChecked()) {
        mfc::AbilitaControllo(txtPercIvaIndetraibile);
        mfc::AbilitaControllo(lblPercIvaIndetraibile);
    } else {
        mfc::DisabilitaControllo(txtPercIvaIndetraibile);
        mfc::DisabilitaControllo(lblPercIvaIndetraibile);
    }
}

// Position 0, the summary register, needs no register number; from position 1 on the field opens
// and becomes required. The test must agree with the one in Verifica_campi_obbligatori, or the
// user could be asked for a number in a field that is shut.
void frmParametriAzienda::ClickLiquidazioneSu() {
    DatiModificati = true;
    if (cmbLiquidazioneSu->currentIndex() > 0) {
        mfc::AbilitaControllo(txtRegistroIva);
        mfc::AbilitaControllo(lblRegistroIva);
    } else {
        mfc::DisabilitaControllo(txtRegistroIva, true);
        mfc::DisabilitaControllo(lblRegistroIva);
    }
}

// Checks a currency code and shows its description beside it. The lookup itself sets Cancel
// through the pointer it receives; when it does, the code is highlighted and the caller can keep
// the user in the field.
void frmParametriAzienda::ValidaValuta(QLineEdit* codice, QLineEdit* descrizione, bool& Cancel) {
    Cancel = false;
    if (mfc::ContieneNonCifre(codice->text())) {
        // Letters look the currency up by its description.
        ListaValute(codice, descrizione);
        // Cancel is still false here, because the list has already replaced the code and its
        // description.
        return;
    }
    const Variant d = m_valute->GetDescrizioneValuta(Variant(codice->text()), &Cancel);
    // A lookup that gives no description empties the field, so the text of the previous code does
    // not stay beside the new one.
    descrizione->setText(d.isNull() || d.isEmpty() ? QString() : vb::AsText(d));
    if (Cancel) mrc::EvidenziaCampo(codice);
}

// Opens the currency list starting from the text in the field, puts its result back in the same
// field and looks the description up again. The result is set in code and not typed, so the
// description has to be refreshed here.
void frmParametriAzienda::ListaValute(QLineEdit* codice, QLineEdit* descrizione) {
    mrc::RipristinaCampo(codice);
    codice->setText(
        ApriListaF4([codice](clsF4Ravo& f4) { return f4.F4_Valute(Variant(codice->text()), Variant(qint16(1))); }));
    // A local flag that is not passed on: this path has no field exit to stop, and the lookup
    // serves for the description alone.
    bool Cancel = false;
    const Variant d = m_valute->GetDescrizioneValuta(Variant(codice->text()), &Cancel);
    descrizione->setText(d.isNull() || d.isEmpty() ? QString() : vb::AsText(d));
    mrc::EvidenziaCampo(codice);
    mfc::ImpostaFocus(codice);
}

// ---- Loading ----

bool frmParametriAzienda::CaricaRecord(const QString&) {
    // Both results are stored before they are combined. Written as one expression with ||, the
    // second row would not be read once the first had been found. The order matters too: the
    // currency codes set here are looked up at the end of the second step.
    const bool azienda = Localizza_Record_Tabella_Azienda();
    const bool parametri = Localizza_Record_Parametri_Ravo();
    // One row found is enough to count as loaded. The fields of a missing row keep what they had,
    // since each step returns before touching its controls.
    return azienda || parametri;
}

// Fills the fields that come from [Tabella Azienda]. The two currency descriptions are not filled
// here but after the second row has been read.
bool frmParametriAzienda::Localizza_Record_Tabella_Azienda() {
    db::Recordset T;
    if (!m_parametri->LocalizzaRecord(T, clientID(), hWnd())) return false;
    const QString valuta = Testo(T, "Valuta di conto");
    // The letters are the ones Salva_Record writes. With any other value no button is touched and
    // the current choice stands.
    if (valuta == QLatin1String("L")) optValConto[0]->setChecked(true);
    else if (valuta == QLatin1String("E")) optValConto[1]->setChecked(true);
    else if (valuta == QLatin1String("X")) optValConto[2]->setChecked(true);
    txtSimboloValConto->setText(Testo(T, "Simbolo valuta conto"));
    txtDescrizioneValutaConto->setText(Testo(T, "Descrizione valuta conto"));
    // A missing rate leaves the field empty instead of showing a formatted zero, so that an absent
    // value can be told from a stored 0.
    const Variant cambio = mcr::GetValoreCampo(T.Fields(QStringLiteral("Cambio fisso LIRE/EURO")), Variant());
    txtCambio->SetText(cambio.isNull() || cambio.isEmpty() ? QString() : mcr::FormattaCambio(cambio));
    for (auto [box, colonna] : {std::pair{txtDataRealeEuro, "Data reale passaggio EURO"},
                                std::pair{txtDataLogicaEuro, "Data logica passaggio EURO"}})
        box->SetText(vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QString::fromLatin1(colonna)), kDataVuota)));
    txtCodEuro->setText(Testo(T, "Codice valuta EURO"));
    txtCodLire->setText(Testo(T, "Codice valuta LIRE"));
    // Without a stored value the amounts show no decimals and the exchange rates five.
    txtDecimaliImporti->setText(Testo(T, "Decimali importi", QStringLiteral("0")));
    txtDecimaliCambi->setText(Testo(T, "Decimali cambi", QStringLiteral("5")));
    // There is no default month: if none is stored the field is empty, and the window cannot be
    // saved until a month from 1 to 12 is entered.
    txtMeseChiusuraFiscale->setText(Testo(T, "Mese chiusura fiscale"));
    chkAutorizzazioneBolli->setChecked(Spunta(T, "IAutorizBolliVirt"));
    chkContabilizzaEffettiDiretta->setChecked(Spunta(T, "ModalitaContabilizzEffetti"));
    return true;
}

// Fills the fields that come from [Parametri Ravo], then brings the dependent fields of both rows
// into line. If this row is not found, that last part is skipped as well.
bool frmParametriAzienda::Localizza_Record_Parametri_Ravo() {
    db::Recordset T;
    if (!m_parametri->LocalizzaRecordParametriRavo(T, clientID(), hWnd())) return false;
    const char* registri[] = {"NumRegIVAVendite",      "NumRegIVAVenditeLiq",      "NumRegIvaAcquisti",
                              "NumRegIVAAcquistiLiq",  "NumRegIVACorrispScorp",    "NumRegIVACorrispScorpLiq",
                              "NumRegIVACorrispVentil", "NumRegIVACorrispVentilLiq", "NumRegIVASospensione"};
    // The columns follow the order of the fields. The first eight show 0 when nothing is stored;
    // the suspended IVA register, index 8, is left empty.
    for (int i = 0; i < 9; ++i) txtNumRegistri[size_t(i)]->setText(Testo(T, registri[i], i < 8 ? QStringLiteral("0") : QString()));
    for (int i = 0; i < 5; ++i) {
        // The converted name is a temporary that lasts until the end of the statement, long enough
        // for the call to Testo. Keeping its pointer in a variable would leave it dangling. With i
        // = 0 the names are GruppoConto1Clienti for position 0 and GruppoConto1Fornitori for
        // position 5.
        txtGruppiConto[size_t(i)]->setText(Testo(T, QStringLiteral("GruppoConto%1Clienti").arg(i + 1).toLatin1().constData()));
        txtGruppiConto[size_t(i + 5)]->setText(
            Testo(T, QStringLiteral("GruppoConto%1Fornitori").arg(i + 1).toLatin1().constData()));
    }
    // Pairs each check box with its column. A new check box needs a line here and one in the save:
    // if it were only saved, the first save would write 0 over the stored value. The last pair is
    // written by Salva_Record_Parametri_Ravo_2, not together with the others.
    for (auto [c, colonna] : {
             std::pair{chkStoricoContabile, "GestioneStoricoContabile"}, std::pair{chkTabelleLingue, "GestioneLingue"},
             std::pair{chkDescrizioneSupplementare, "DescrizSupplemRegIVA"},
             std::pair{chkIvaTrimestrale, "PeriodicitaLiquidazione"},
             std::pair{chkMonteAcquistoUnico, "GestMonteAcquistiUnico"}, std::pair{chkLibero[0], "ParaRavoCampoLibero1"},
             std::pair{chkLibero[1], "ParaRavoCampoLibero2"}, std::pair{chkProrata, "GestioneProrataIVA"},
             std::pair{chkInd74Ter, "IVAArt74Ter"}, std::pair{chkValoreStatisticoAcquisti, "IndValoreStatisticoAcquisti"},
             std::pair{chkValoreStatisticoCessioni, "IndValoreStatisticoCessioni"},
             std::pair{chkDataCompetenzaIva, "GestDataCompetenzaIVA"},
             std::pair{chkRifLibroGiornaleRegIva, "RifLibGioRegistriIVA"},
             std::pair{chkRifDocContrRegistriIVA, "RifDocContrRegistriIVA"},
             std::pair{chkRegistriPerSerie, "IndOrdinamRegistriIVA"},
             std::pair{chkIvaAutotrasportatori, "IndIVAAutotrasportatori"},
             std::pair{chkIvaQuartoTrimestre, "VersamentoIVA4Trim"}, std::pair{chkNumerazioneRI, "NumPagineAutoRegIVA"},
             std::pair{chkNumerazioneLG, "NumPagineAutoLibGior"},
             std::pair{chkRegIVASemSoloContiEco, "RegIVASemSoloContiEco"}})
        c->setChecked(Spunta(T, colonna));
    txtLibero[0]->setText(Testo(T, "ParaRavoCampoLibero3"));
    txtLibero[1]->setText(Testo(T, "ParaRavoCampoLibero4"));
    txtLiberoN[0]->setText(Testo(T, "ParaRavoCampoLibero5"));
    txtLiberoN[1]->setText(Testo(T, "ParaRavoCampoLibero6"));
    txtLibero[2]->setText(Testo(T, "ParaRavoCampoLibero7"));
    txtLibero[3]->setText(Testo(T, "ParaRavoCampoLibero8"));
    // Stored positions are passed through Posizione, which needs the lists already filled by
    // Init_Controlli.
    Posizione(cmbIntraCessioni, mcr::GetValoreCampo(T.Fields(QStringLiteral("ModalitaRiepilogoCessioni")), Variant(0)));
    Posizione(cmbIntraAcquisti, mcr::GetValoreCampo(T.Fields(QStringLiteral("ModalitaRiepilogoAcquisti")), Variant(0)));
    Posizione(cmbLiquidazioneSu, mcr::GetValoreCampo(T.Fields(QStringLiteral("TipoRegLiquidazione")), Variant(0)));
    Posizione(cmbRegimeContabile, mcr::GetValoreCampo(T.Fields(QStringLiteral("regimeContabile")), Variant(0)));
    // Formats a number column and gives an empty text for a missing value, so the percentages do
    // not show a zero that was never stored.
    auto numero = [&T](const char* colonna) {
        const Variant v = mcr::GetValoreCampo(T.Fields(QString::fromLatin1(colonna)), Variant());
        return v.isNull() || v.isEmpty() ? QString() : mcr::FormattaNumero(v);
    };
    txtPercIvaIndetraibile->setText(numero("PercentualeProrata"));
    txtPercAbbAmmAnno1->setText(numero("PercAbbattimAmmAnno1"));
    txtPercManDeducibili->setText(numero("PercManutenzioniDeducibili"));
    txtCodIva74Ter->setText(Testo(T, "CodIVA74Ter"));
    txtDecimaliIntra->setText(Testo(T, "NumDecIntra"));
    txtDecimaliLiquidazione->setText(Testo(T, "NumDecLiquidazione"));
    // Falls back to 01, the same number the constructor puts in the field.
    txtRegistroIva->setText(Testo(T, "NumRegLiquidazione", QStringLiteral("01")));
    const Variant soglia = mcr::GetValoreCampo(T.Fields(QStringLiteral("SogliaAmmIntegrale")), Variant());
    txtLimiteAmmIntegrale->SetText(soglia.isNull() || soglia.isEmpty() ? QString() : mcr::FormattaImporto(soglia));
    // The row is closed before the currency lookups, which use the same connection through
    // m_valute.
    T.Close();

    // The dependent fields follow the loaded values, as the user's own choices would.
    ui().SetHourglass(false);
    // Receives the outcome of the two lookups and is not read: a code that is not found leaves its
    // description empty but does not stop the loading.
    bool Cancel = false;
    // The codes come from the other row, so Localizza_Record_Tabella_Azienda must have run first;
    // otherwise the descriptions would belong to the codes shown before.
    ValidaValuta(txtCodEuro, txtDesEuro, Cancel);
    Cancel = false;
    ValidaValuta(txtCodLire, txtDesLire, Cancel);
    // Neither setCurrentIndex nor setChecked raises the signals tied to these two methods, so
    // without the calls the register and the percentage would stay open or shut as they were
    // before loading.
    ClickLiquidazioneSu();
    ClickProrata();
    return true;
}

// ---- Checks ----

bool frmParametriAzienda::CampoErrato(QLineEdit* campo) {
    Beep();
    MsgBox(QStringLiteral("Campo errato!"), vbExclamation, windowTitle());
    mfc::ImpostaFocus(campo);
    // The result is always false, so that a check can report the field and refuse the save in one
    // return statement.
    return false;
}

// Stops at the first field that fails, shows the message and puts the focus there; false means
// that the data must not be saved.
bool frmParametriAzienda::Verifica_campi_obbligatori() {
    // Position 0 prints on the summary register and needs no number, so an empty field is accepted
    // there.
    if (cmbLiquidazioneSu->currentIndex() > 0 && txtRegistroIva->text().isEmpty()) {
        Beep();
        MsgBox(mfc::CampoObbligatorio(txtRegistroIva), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtRegistroIva);
        return false;
    }
    // A month outside 1-12 or a group that is not two plus two digits breaks the
    // fiscal-year dates and the customer and supplier account test.
    const QString mese = txtMeseChiusuraFiscale->text().trimmed();
    bool ok = false;
    const int m = mese.toInt(&ok);
    // An empty or non-numeric text leaves ok false, so the month is required: " 3 " passes because
    // of the trim, while "", "13" and "0" are refused.
    if (!ok || m < 1 || m > 12) return CampoErrato(txtMeseChiusuraFiscale);
    for (QLineEdit* g : txtGruppiConto) {
        const QString t = g->text().trimmed();
        // Unused groups may stay empty; a company need not fill all ten.
        if (t.isEmpty()) continue;
        bool cifre = t.size() == 4;
        // Compares with the plain characters 0 to 9, because QChar::isDigit would also accept
        // digits of other scripts. "0510" passes, "510" fails on its length and "05A0" on its
        // third character.
        for (QChar ch : t) cifre = cifre && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (!cifre) return CampoErrato(g);
    }
    // Runs after the other checks have passed, and only warns: its message does not affect the
    // result.
    Verifica_Iva_Autotrasportatori();
    return true;
}

void frmParametriAzienda::Verifica_Iva_Autotrasportatori() {
    // The warning concerns hauliers' IVA with monthly settlement, so it is skipped when that
    // option is off or the settlement is quarterly.
    if (!chkIvaAutotrasportatori->isChecked() || chkIvaTrimestrale->isChecked()) return;
    Beep();
    MsgBox(QStringLiteral("Attenzione è stato impostata la gestione IVA autotrasportatori in regime mensile."),
           vbOKOnly + vbExclamation, windowTitle());
}

// ---- Saving ----

bool frmParametriAzienda::SalvaRecordFinestra(bool& Cancel) {
    // Names the two tables involved and passes the writes as one function. The && chain stops at
    // the first write that fails, and the shared flag carries its Cancel back. The third write
    // completes the [Parametri Ravo] fields that the second does not send.
    return SalvaRigheVerificate(
        {{QStringLiteral("Tabella Azienda"), QString(), {}}, {QStringLiteral("Parametri Ravo"), QString(), {}}},
        [this](bool& c) { return Salva_Record(c) && Salva_Record_Parametri_Ravo(c) && Salva_Record_Parametri_Ravo_2(c); },
        Cancel);
}

// Collects the [Tabella Azienda] fields. The text of each control is converted to the type sent:
// numbers for rate, decimals and month, dates through FormattaData, 1 or 0 for the check boxes.
bool frmParametriAzienda::Salva_Record(bool& Cancel) {
    ParametriGenerali v;
    // Exactly one letter is always sent: L or X when its button is selected, otherwise E, which is
    // also the result if no button were selected.
    v.Valuta_di_conto = Variant(optValConto[0]->isChecked()   ? QStringLiteral("L")
                                : optValConto[2]->isChecked() ? QStringLiteral("X")
                                                              : QStringLiteral("E"));
    v.Simbolo_valuta_conto = Stringa(txtSimboloValConto);
    v.Descrizione_valuta_conto = Stringa(txtDescrizioneValutaConto);
    v.Cambio_fisso_LIRE_EURO = Variant(mcr::ConvertiInDouble(Variant(txtCambio->Text())));
    v.Data_reale_passaggio_EURO = mcr::FormattaData(Variant(txtDataRealeEuro->Text()));
    v.Data_logica_passaggio_EURO = mcr::FormattaData(Variant(txtDataLogicaEuro->Text()));
    v.CodiceValuta_EURO = Stringa(txtCodEuro);
    v.CodiceValuta_LIRE = Stringa(txtCodLire);
    v.Decimali_importi = Variant(mcr::ConvertiInSingle(Variant(txtDecimaliImporti->text())));
    v.Decimali_Cambi = Variant(mcr::ConvertiInSingle(Variant(txtDecimaliCambi->text())));
    v.Mese_chiusura_fiscale = Variant(mcr::ConvertiInSingle(Variant(txtMeseChiusuraFiscale->text())));
    v.IAutorizBolliVirt = Casella(chkAutorizzazioneBolli);
    v.ModalitaContabilizzEffetti = Casella(chkContabilizzaEffettiDiretta);
    return m_parametri->SalvaRecord(v, clientID(), hWnd(), Cancel);
}

// Sends the fields of [Parametri Ravo] as they stand on screen, the disabled ones included. A
// control that had not been loaded would therefore overwrite its stored value.
bool frmParametriAzienda::Salva_Record_Parametri_Ravo(bool& Cancel) {
    ParametriRavo v;
    v.NumRegIVAVendite = Stringa(txtNumRegistri[0]);
    v.NumRegIVAVenditeLiq = Stringa(txtNumRegistri[1]);
    v.NumRegIvaAcquisti = Stringa(txtNumRegistri[2]);
    v.NumRegIVAAcquistiLiq = Stringa(txtNumRegistri[3]);
    v.NumRegIVACorrispScorp = Stringa(txtNumRegistri[4]);
    v.NumRegIVACorrispScorpLiq = Stringa(txtNumRegistri[5]);
    v.NumRegIVACorrispVentil = Stringa(txtNumRegistri[6]);
    v.NumRegIVACorrispVentilLiq = Stringa(txtNumRegistri[7]);
    v.NumRegIVASospensione = Stringa(txtNumRegistri[8]);
    // Supplier groups start at position 5 of the shared array and customer groups at 0; swapping
    // the two halves would exchange the groups without any error.
    v.GruppoConto1Fornitori = Stringa(txtGruppiConto[5]);
    v.GruppoConto2Fornitori = Stringa(txtGruppiConto[6]);
    v.GruppoConto3Fornitori = Stringa(txtGruppiConto[7]);
    v.GruppoConto4Fornitori = Stringa(txtGruppiConto[8]);
    v.GruppoConto5Fornitori = Stringa(txtGruppiConto[9]);
    v.GruppoConto1Clienti = Stringa(txtGruppiConto[0]);
    v.GruppoConto2Clienti = Stringa(txtGruppiConto[1]);
    v.GruppoConto3Clienti = Stringa(txtGruppiConto[2]);
    v.GruppoConto4Clienti = Stringa(txtGruppiConto[3]);
    v.GruppoConto5Clienti = Stringa(txtGruppiConto[4]);
    // The window has no control for this value or for GestionePartiteAperte, so every save writes
    // 0 in both.
    v.IndGiornMacchina = Variant(QStringLiteral("0"));
    v.GestioneStoricoContabile = Casella(chkStoricoContabile);
    v.GestionePartiteAperte = Variant(QStringLiteral("0"));
    v.GestioneLingue = Casella(chkTabelleLingue);
    v.DescrizSupplemRegIVA = Casella(chkDescrizioneSupplementare);
    v.PeriodicitaLiquidazione = Casella(chkIvaTrimestrale);
    v.GestMonteAcquistiUnico = Casella(chkMonteAcquistoUnico);
    v.ParaRavoCampoLibero1 = Casella(chkLibero[0]);
    v.ParaRavoCampoLibero2 = Casella(chkLibero[1]);
    v.ParaRavoCampoLibero3 = Stringa(txtLibero[0]);
    v.ParaRavoCampoLibero4 = Stringa(txtLibero[1]);
    v.ParaRavoCampoLibero5 = Stringa(txtLiberoN[0]);
    v.ParaRavoCampoLibero6 = Stringa(txtLiberoN[1]);
    v.ParaRavoCampoLibero7 = Stringa(txtLibero[2]);
    v.ParaRavoCampoLibero8 = Stringa(txtLibero[3]);
    // The two Intra periods are sent as text made from the list position: Trimestrale, the third
    // entry, becomes "2". TipoRegLiquidazione further down sends its position as a number instead.
    v.ModalitaRiepilogoCessioni = Variant(mcr::NumeroInStringa(Variant(qint16(cmbIntraCessioni->currentIndex()))));
    v.ModalitaRiepilogoAcquisti = Variant(mcr::NumeroInStringa(Variant(qint16(cmbIntraAcquisti->currentIndex()))));
    v.GestioneProrataIVA = Casella(chkProrata);
    // Sent whether or not the pro rata is ticked, so the percentage in the field is not lost when
    // the option is switched off.
    v.PercentualeProrata = Variant(mcr::ConvertiInCurrency(Variant(txtPercIvaIndetraibile->text())));
    v.IVAArt74Ter = Casella(chkInd74Ter);
    v.CodIVA74Ter = Stringa(txtCodIva74Ter);
    v.IndValoreStatisticoAcquisti = Casella(chkValoreStatisticoAcquisti);
    v.IndValoreStatisticoCessioni = Casella(chkValoreStatisticoCessioni);
    v.GestDataCompetenzaIVA = Casella(chkDataCompetenzaIva);
    v.RifLibGioRegistriIVA = Casella(chkRifLibroGiornaleRegIva);
    v.RifDocContrRegistriIVA = Casella(chkRifDocContrRegistriIVA);
    v.IndOrdinamRegistriIVA = Casella(chkRegistriPerSerie);
    v.IndIVAAutotrasportatori = Casella(chkIvaAutotrasportatori);
    v.VersamentoIVA4Trim = Casella(chkIvaQuartoTrimestre);
    v.NumDecIntra = Stringa(txtDecimaliIntra);
    v.NumDecLiquidazione = Stringa(txtDecimaliLiquidazione);
    v.NumPagineAutoRegIVA = Casella(chkNumerazioneRI);
    v.NumPagineAutoLibGior = Casella(chkNumerazioneLG);
    // The position goes out as it is, 0 for the summary register up to 4 for the ventilation one,
    // and Posizione reads it back.
    v.TipoRegLiquidazione = Variant(qint16(cmbLiquidazioneSu->currentIndex()));
    v.NumRegLiquidazione = Stringa(txtRegistroIva);
    return m_parametri->SalvaRecordParametriRavo(v, clientID(), hWnd(), Cancel);
}

// Saves the depreciation threshold, the two percentages, the accounting regime and the
// simplified-register option. Loading reads them from the same row as the rest of [Parametri
// Ravo], so a field moved between the two saves needs no change there.
bool frmParametriAzienda::Salva_Record_Parametri_Ravo_2(bool& Cancel) {
    return m_parametri->SalvaRecordParametriRavo2(
        Variant(mcr::ConvertiInDouble(Variant(txtLimiteAmmIntegrale->Text()))),
        Variant(mcr::ConvertiInDouble(Variant(txtPercAbbAmmAnno1->text()))),
        Variant(mcr::ConvertiInDouble(Variant(txtPercManDeducibili->text()))),
        Variant(qint16(cmbRegimeContabile->currentIndex())), Casella(chkRegIVASemSoloContiEco), clientID(), hWnd(),
        Cancel);
}

// The globals are read back through m_parametri instead of being copied from the controls. This
// also refreshes the decimals for quantities and prices, which have no field in this window.
void frmParametriAzienda::RecordSalvato() {
    // Amounts, rates and the currency symbol follow the new values at once, in the
    // program and in the server library alike.
    m_parametri->GetParametriGlobali(mrc::Valuta_di_conto, mrc::Simbolo_valuta_conto, mrc::Descrizione_valuta_conto,
                                     mrc::Decimali_importi, mrc::CodiceValuta_LIRE, mrc::CodiceValuta_EURO,
                                     mrc::Cambio_fisso_LIRE_EURO, mrc::Decimali_Cambi, mrc::Decimali_quantita,
                                     mrc::Decimali_prezzi_valuta_conto);
    // The server library is told after the program's own globals have been refreshed, and the step
    // is skipped when there is no database object.
    if (mrc::objDB) mrc::objDB->ImpostaVariabiliGlobaliServer();
}

} // namespace ravo::client
