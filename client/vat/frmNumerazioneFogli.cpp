/*
 * Edits the stored page numbering of one fiscal book, identified by five key values that the
 * read-only controls hold and that loading, saving and reporting the saved row read back from
 * there. The key functions at the end turn a book into list indexes, and two code tables turn
 * those indexes into the stored letters. Opening runs in a fixed order: the controls are built
 * with a default key, the opener's key replaces it, the row is located and the window is shown
 * modally. Where no row exists for the key, a proposal from the company data is shown in its
 * place, to be stored by a save.
 */
#include "frmNumerazioneFogli.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "registry/Anagrafica.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace dsp = Disposizione;

namespace {

// The position is the index in cmbTipoStampa, so this order and the entries filled in by
// InitControlli must change together, or a row would be stored under another book's letter.
const char* const kTipiStampa[] = {"R", "L", "G", "B"};
// Parallel to cmbTipoRegistroIVA: "Corr. Ventilazione" at index 3 is "E" and "Corr. Scorporo" at
// index 4 is "C". Index 0, "Nessuno", gives the empty code used by books that are not VAT
// registers.
const char* const kTipiRegistro[] = {"", "V", "A", "E", "C", "S"};

QString Testo(db::Recordset& T, const char* colonna) {
    return vb::AsText(mcr::GetValoreCampo(T.Fields(QString::fromLatin1(colonna)), Variant(QString()))).trimmed();
}

// The index of a one-character kind ("0", "1"); 0 for anything else.
int IndiceSede(const Variant& v) { return vb::AsText(v).trimmed() == QLatin1String("1") ? 1 : 0; }

} // namespace

// The limit is written out and has to grow with the table. A list with no selection has index -1,
// which gives an empty code instead of reading outside the array.
QString CodiceTipoStampa(int indice) {
    return indice >= 0 && indice < 4 ? QString::fromLatin1(kTipiStampa[indice]) : QString();
}

QString CodiceTipoRegistro(int indice) {
    return indice >= 0 && indice < 6 ? QString::fromLatin1(kTipiRegistro[indice]) : QString();
}

frmNumerazioneFogli::frmNumerazioneFogli(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmNumerazioneFogli"), QStringLiteral("Numerazione pagine"), parent),
      m_numerazione(std::make_unique<clsNumerazioneFogli>()), m_azienda(std::make_unique<clsAnagraficaAzienda>()) {
    // Both services need the window's connection before the constructor's closing
    // Localizza_Record, which already looks up a row.
    m_numerazione->cn = Connessione();
    m_azienda->cn = Connessione();
    strumentoChiudi = true;
    guidaDisabilitata = true;
    salvaChiude = true;
    QWidget* s = superficie();

    dsp::Etichetta(QStringLiteral("lblTipoStampa"), QStringLiteral("Tipo di stampa"), s, 120, 120);
    cmbTipoStampa = dsp::Lista(QStringLiteral("cmbTipoStampa"), s, 1800, 120, 2400);
    dsp::Etichetta(QStringLiteral("lblTipoRegistroIVA"), QStringLiteral("Tipo registro IVA"), s, 4440, 120);
    cmbTipoRegistroIVA = dsp::Lista(QStringLiteral("cmbTipoRegistroIVA"), s, 6120, 120, 2400);
    dsp::Etichetta(QStringLiteral("lblRegistroIva"), QStringLiteral("Numero Reg."), s, 120, 540);
    txtRegistroIva = dsp::Testo(QStringLiteral("txtRegistroIva"), s, 1800, 540, 600, 2);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), s, 4440, 540);
    txtAnno = dsp::Testo(QStringLiteral("txtAnno"), s, 6120, 540, 780, 4);
    dsp::Etichetta(QStringLiteral("lblDaNumero"), QStringLiteral("Da serie/numero"), s, 120, 960);
    txtSerie = dsp::Testo(QStringLiteral("txtSerie"), s, 1800, 960, 780, 4);
    dsp::Etichetta(QStringLiteral("lblBarra"), QStringLiteral("/"), s, 2640, 960);
    txtDaNumero = dsp::Testo(QStringLiteral("txtDaNumero"), s, 2820, 960, 780, 4);
    txtDaNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dsp::Etichetta(QStringLiteral("lblANumero"), QStringLiteral("A numero"), s, 4440, 960);
    txtANumero = dsp::Testo(QStringLiteral("txtANumero"), s, 6120, 960, 780, 4);

    Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 1380, 8400, 1980);
    dsp::Etichetta(QStringLiteral("lblDescrizione"), QStringLiteral("Descr. reg."), Frame1, 240, 240);
    txtDescrizione = dsp::Testo(QStringLiteral("txtDescrizione"), Frame1, 1680, 240, 6480, 74);
    dsp::Etichetta(QStringLiteral("lblAzienda"), QStringLiteral("Azienda"), Frame1, 240, 660);
    txtAzienda = dsp::Testo(QStringLiteral("txtAzienda"), Frame1, 1680, 660, 4800, 40);
    dsp::Etichetta(QStringLiteral("lblPIva"), QStringLiteral("C.F. / P.IVA"), Frame1, 240, 1080);
    txtPIva = dsp::Testo(QStringLiteral("txtPIva"), Frame1, 1680, 1080, 2400, 16);
    cmbIndSede = dsp::Lista(QStringLiteral("cmbIndSede"), Frame1, 240, 1500, 1380);
    txtIndirizzo = dsp::Testo(QStringLiteral("txtIndirizzo"), Frame1, 1680, 1500, 6480, 60);
    DimensioneSuperficie(8640, 3480);

    const QList<QWidget*> ordine = {txtDescrizione, txtDaNumero, txtAzienda, txtPIva, cmbIndSede, txtIndirizzo};
    // Links each field to the one before it, hence the start at 1. The read-only key controls stay
    // out of the chain.
    for (qsizetype i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    InizializzaSenzaChiave(txtDescrizione);
    // The key is the opener's: shown read-only, as "A numero", which stays empty.
    for (QWidget* c : std::initializer_list<QWidget*>{cmbTipoStampa, cmbTipoRegistroIVA, txtRegistroIva, txtAnno,
                                                      txtSerie, txtANumero})
        mfc::DisabilitaControllo(c);

    CampoDati(txtDescrizione, QStringLiteral("Indicare la descrizione del registro."));
    CampoDati(txtDaNumero, QStringLiteral("Indicare numero iniziale di stampa."));
    CampoDati(txtAzienda, QStringLiteral("Indicare la ragione sociale dell'azienda."));
    CampoDati(txtPIva, QStringLiteral("Indicare il codice fiscale o la partita iva."));
    CampoDati(txtIndirizzo, QStringLiteral("Indicare l'indirizzo dell'azienda."));
    CampoDati(cmbIndSede, QStringLiteral("Selezionare il tipo di sede"), false);
    eventi()->onKeyPress(txtDaNumero, [this](int& k) { mfc::KeyPressSoloCifre(txtDaNumero, k); });
    for (QLineEdit* e : {txtDescrizione, txtDaNumero, txtAzienda, txtPIva, txtIndirizzo})
        eventi()->onLostFocus(e, [e] { e->setText(e->text().trimmed()); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex. Loading a
    // row can therefore set the seat without replacing the stored address with the company's and
    // marking the data as modified. Picking the entry already shown does refill the fields.
    connect(cmbIndSede, &QComboBox::activated, this, [this] { cmbIndSede_Click(); });

    // The lists must be filled before the row is located: while they are empty their index is -1
    // and the key would have no codes.
    InitControlli();
    // The default key until the opener sets its own: "R" and empty texts.
    // A row that cannot be read is told; nothing can be saved from it.
    Localizza_Record();
    // Not a child of the main window: its own size, centred on the screen.
    resize((8640 + 100) / 15, (3480 + 1080) / 15);
    // Centring depends on the size, so it follows the resize. The layout units are 15 to a pixel:
    // 8740 / 15 gives 582 wide and 4560 / 15 gives 304 high.
    mfc::CentraForm(this);
}

frmNumerazioneFogli::~frmNumerazioneFogli() = default;

void frmNumerazioneFogli::InitControlli() {
    // Clearing first lets InitControlli run again without doubling the entries.
    auto riempi = [](QComboBox* c, std::initializer_list<const char*> voci) {
        c->clear();
        for (const char* v : voci) c->addItem(QString::fromUtf8(v));
        c->setCurrentIndex(0);
    };
    riempi(cmbTipoStampa, {"Registri IVA", "Liquidazione IVA", "Libro Giornale", "Libro Cespiti"});
    riempi(cmbTipoRegistroIVA,
           {"Nessuno", "Vendite", "Acquisti", "Corr. Ventilazione", "Corr. Scorporo", "Sospensione"});
    riempi(cmbIndSede, {"Sede Legale", "Residenza"});
}

// Changes the key alone. Until Localizza_Record runs, the editable fields still belong to the
// previous key, and a save would write them under the new one.
void frmNumerazioneFogli::ImpostaChiave(const ChiaveLibro& chiave) {
    cmbTipoStampa->setCurrentIndex(chiave.tipoStampa);
    cmbTipoRegistroIVA->setCurrentIndex(chiave.tipoRegistro);
    txtRegistroIva->setText(chiave.numeroRegistro);
    txtAnno->setText(chiave.anno);
    txtSerie->setText(chiave.serie);
}

// The argument is ignored because the key comes from the controls. Both branches fill the same six
// fields, so nothing of a previously shown row survives, and the result tells a stored row from a
// proposed one.
bool frmNumerazioneFogli::CaricaRecord(const QString&) {
    const Variant tipoStampa(CodiceTipoStampa(cmbTipoStampa->currentIndex()));
    const Variant tipoRegistro(CodiceTipoRegistro(cmbTipoRegistroIVA->currentIndex()));
    // The key's texts as shown, untrimmed.
    db::Recordset T;
    const bool trovato =
        m_numerazione->LocalizzaRecord(T, tipoStampa, tipoRegistro, Variant(txtRegistroIva->text()),
                                       Variant(txtAnno->text()), Variant(txtSerie->text()), clientID(), hWnd());
    if (trovato) {
        const Variant numero = T.Fields(QStringLiteral("Numero"));
        // A missing number leaves the box empty, not "0"; Verifica_campi_obbligatori then refuses
        // the save until one is typed.
        txtDaNumero->setText(numero.isNull() || numero.isEmpty() ? QString() : vb::AsText(numero).trimmed());
        txtAzienda->setText(Testo(T, "Azienda"));
        txtPIva->setText(Testo(T, "PartitaIVA"));
        txtDescrizione->setText(Testo(T, "Descrizione"));
        cmbIndSede->setCurrentIndex(IndiceSede(T.Fields(QStringLiteral("IndSede"))));
        txtIndirizzo->setText(Testo(T, "Indirizzo"));
    } else {
        // No stored row: the description is proposed from the two kind codes, the heading from the
        // company data, and numbering starts at 1.
        txtDescrizione->setText(vb::AsText(m_numerazione->GetDescrizioneRegistroProposta(tipoStampa, tipoRegistro)));
        Variant azienda, partitaIva, sede, indirizzo;
        m_numerazione->GetDatiFiscaliProposti(azienda, partitaIva, sede, indirizzo);
        txtAzienda->setText(vb::AsText(azienda));
        txtPIva->setText(vb::AsText(partitaIva));
        cmbIndSede->setCurrentIndex(IndiceSede(sede));
        txtIndirizzo->setText(vb::AsText(indirizzo));
        txtDaNumero->setText(QStringLiteral("1"));
    }
    T.Close();
    return trovato;
}

// Refills the tax identifier and the address from the company record and leaves the company name
// as it is. When the record is missing, the user is told and the fields keep their texts.
void frmNumerazioneFogli::cmbIndSede_Click() {
    Variant ragione, indirizzo, cap, localita, provincia, codiceFiscale, partitaIva, persona, indirizzoSede, capSede,
        localitaSede, provinciaSede;
    // Twelve output arguments of one type: the compiler cannot notice two of them swapped, so
    // their order must follow the service's declaration.
    if (!m_azienda->GetDatiFiscaliNumerazioneFogli(ragione, indirizzo, cap, localita, provincia, codiceFiscale,
                                                   partitaIva, persona, indirizzoSede, capSede, localitaSede,
                                                   provinciaSede)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Anagrafica Azienda."), vbExclamation, windowTitle());
        return;
    }
    // Joins the trimmed parts with one blank each; an empty part still keeps its separator, so a
    // missing postcode leaves two blanks in the address.
    auto unisci = [](std::initializer_list<const Variant*> parti) {
        QStringList p;
        for (const Variant* v : parti) p << vb::AsText(*v).trimmed();
        return p.join(u' ');
    };
    // The registered seat goes with the VAT number and the seat address, the residence with the
    // tax code and the other address.
    if (cmbIndSede->currentIndex() == 0) {
        txtPIva->setText(vb::AsText(partitaIva));
        txtIndirizzo->setText(unisci({&indirizzoSede, &capSede, &localitaSede, &provinciaSede}));
    } else {
        txtPIva->setText(vb::AsText(codiceFiscale));
        txtIndirizzo->setText(unisci({&indirizzo, &cap, &localita, &provincia}));
    }
    // The choice itself counts as an edit, even when the refilled texts equal the previous ones.
    DatiModificati = true;
}

// An empty or non-numeric text fails the conversion and is refused like "0" or "000"; the focus
// then returns to the field.
bool frmNumerazioneFogli::Verifica_campi_obbligatori() {
    bool ok = false;
    const qint64 numero = txtDaNumero->text().trimmed().toLongLong(&ok);
    if (ok && numero != 0) return true;
    Beep();
    MsgBox(QStringLiteral("Campo obbligatorio"), vbExclamation, windowTitle());
    mfc::ImpostaFocus(txtDaNumero);
    return false;
}

// Takes the key from the same controls that located the row. The texts are trimmed again because a
// field that still has the focus has not been through its lost-focus trimming.
bool frmNumerazioneFogli::Salva_Record(bool& Cancel) {
    DatiNumerazioneFogli v;
    v.TipoStampa = CodiceTipoStampa(cmbTipoStampa->currentIndex());
    v.TipoRegistro = CodiceTipoRegistro(cmbTipoRegistroIVA->currentIndex());
    v.NumeroRegistro = txtRegistroIva->text().trimmed();
    v.anno = txtAnno->text().trimmed();
    v.Serie = txtSerie->text().trimmed();
    // Leading zeros are lost here: "007" is stored as 7.
    v.Numero = qint32(txtDaNumero->text().trimmed().toLong());
    v.Azienda = txtAzienda->text().trimmed();
    v.PartitaIVA = txtPIva->text().trimmed();
    v.Descrizione = txtDescrizione->text().trimmed();
    // The column is a one-character text.
    v.IndSede = QString::number(cmbIndSede->currentIndex());
    // The window has no control for this value or for IndStampaAnno, so each save passes a fixed
    // "0" for both.
    v.IndZero = QStringLiteral("0");
    v.Indirizzo = txtIndirizzo->text().trimmed();
    v.IndStampaAnno = QStringLiteral("0");
    return m_numerazione->SalvaRecord(v, clientID(), hWnd(), Cancel);
}

// Identifies the row just saved by its five key columns, with the same codes and trimming as
// Salva_Record; a difference between the two would point to another row.
std::vector<FormAnagrafica::RigaRegistrata> frmNumerazioneFogli::RigheSalvate() {
    // The key parts as the service binds them: text, an empty part "".
    const QString colonne[] = {QStringLiteral("TipoStampa"), QStringLiteral("TipoRegistro"),
                               QStringLiteral("NumeroRegistro"), QStringLiteral("Anno"), QStringLiteral("Serie")};
    const QString valori[] = {CodiceTipoStampa(cmbTipoStampa->currentIndex()),
                              CodiceTipoRegistro(cmbTipoRegistroIVA->currentIndex()), txtRegistroIva->text().trimmed(), txtAnno->text().trimmed(), txtSerie->text().trimmed()};
    registry::Chiave k;
    // The two arrays are paired by position, and the values are bound, not written into the text.
    // For a journal book, the first condition is [TipoStampa] = ? with "G" and the second
    // [TipoRegistro] = ? with "".
    for (int i = 0; i < 5; ++i) k.Sql(QStringLiteral("[%1] = ?").arg(colonne[i]), {Variant(valori[i])});
    return {RigaDi(QStringLiteral("Numerazione Fogli"), k)};
}

// Leaves the key controls alone, since the next lookup or save still reads the book from them.
void frmNumerazioneFogli::Azzera_Campi() {
    for (QLineEdit* e : {txtDescrizione, txtDaNumero, txtAzienda, txtPIva, txtIndirizzo}) e->clear();
    cmbIndSede->setCurrentIndex(0);
}

// Index 2 becomes "G" and index 0 the empty register kind. The year also serves as the series, as
// in the other keys built below.
ChiaveLibro ChiaveLibroGiornale(const QString& anno) { return {2, 0, QString(), anno, anno}; }

// Differs from the journal's key in the print kind alone: index 3, stored as "B".
ChiaveLibro ChiaveLibroCespiti(const QString& anno) { return {3, 0, QString(), anno, anno}; }

// Chooses between the settlement's own numbering and that of the VAT register it is printed on.
// For example, "3" with number "2" gives print index 0 and register index 4, stored as "R" and
// "C", so the settlement shares that register's row.
ChiaveLibro ChiaveLiquidazioneIva(const QString& tipoRegLiquidazione, const QString& numRegLiquidazione,
                                  const QString& anno) {
    // "0": its own summary register; "1" to "4": printed on a VAT register of that kind.
    const QString t = tipoRegLiquidazione.trimmed();
    // Kinds 3 and 4 cross over, because the list has "Corr. Ventilazione" at 3 and "Corr.
    // Scorporo" at 4. An empty or unknown kind stays at 0.
    int registro = 0;
    if (t == QLatin1String("1")) registro = 1;
    else if (t == QLatin1String("2")) registro = 2;
    else if (t == QLatin1String("3")) registro = 4;
    else if (t == QLatin1String("4")) registro = 3;
    // Index 1 is the settlement register, also taken for an unknown kind; index 0 is a VAT
    // register.
    const int tipo = t == QLatin1String("0") || registro == 0 ? 1 : 0;
    // An empty, non-numeric or zero number becomes "01"; any other text is kept as given, so "03"
    // does not turn into "3".
    const QString numero = numRegLiquidazione.trimmed().toLong() == 0 ? QStringLiteral("01") : numRegLiquidazione;
    return {tipo, registro, numero, anno, anno};
}

// The register index goes in unchecked and must follow the order of cmbTipoRegistroIVA, for
// instance 2 for purchases.
ChiaveLibro ChiaveRegistroIva(int tipoRegistro, const QString& numeroRegistro, const QString& anno) {
    return {0, tipoRegistro, numeroRegistro, anno, anno};
}

// The constructor has already located the default key, so the row is located again once the real
// key is set. The window is owned here and destroyed on return, so it must not delete itself when
// closed.
void ApriNumerazioneFogli(const ChiaveLibro& chiave) {
    auto w = std::make_unique<frmNumerazioneFogli>();
    w->ImpostaChiave(chiave);
    w->Localizza_Record();
    mfc::CentraForm(w.get());
    modRavoClient::MostraModale(w.get());
}

} // namespace ravo::client
