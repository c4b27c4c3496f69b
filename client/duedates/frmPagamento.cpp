// The payment dialog; see frmPagamento.h.
#include "client/duedates/frmPagamento.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

// A payment row passes through this dialog as a list of text cells. CaricaDaGriglia spreads the
// cells over the fields, the user edits three of them, and Celle gathers the fields back in the
// same column order for SalvaDati. The two methods share that layout by position only, so a column
// moved in one has to move in the other. The constructor builds the fields, runs the base set-up
// and then locks those that are only shown. Form_Padre has to be set before SalvaDati runs,
// because the target grid is found through it, and the row index kept by CaricaDaGriglia decides
// which row is written.
constexpr int kLarghezza = 8700, kCampo = 2100, kPasso = 400;
const QString kMascheraVuota = QStringLiteral("__/__/____");


// A date cell as the masked box takes it: only a valid date is written.
void ImpostaData(TextBoxDate* box, const QString& cella) {
    // Null and empty text both count as no date. The box then keeps what it held, so a bad cell
    // does not overwrite it.
    const Variant d = mcr::FormattaData(Variant(cella));
    if (!d.isNull() && !vb::AsText(d).isEmpty()) box->SetText(vb::AsText(d));
}

// The way back from box to cell: the text goes through the same FormattaData as on loading, so
// both directions agree on the date's form.
QString DataDi(const TextBoxDate* box) { return vb::AsText(mcr::FormattaData(Variant(box->Text()))); }

} // namespace

frmPagamento::frmPagamento(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmPagamento"), QStringLiteral("Pagamento"), QStringLiteral("mnuChiudi"), parent) {
    QWidget* s = superficie();
    // Labels sit 40 lower than the fields given the same top: with y = 300 the field starts at 300
    // and its label at 340.
    auto etichetta = [](const char* nome, const char* caption, QWidget* padre, int left, int top) {
        return dsp::Etichetta(QString::fromLatin1(nome), QString::fromUtf8(caption), padre, left, top + 40);
    };
    auto testo = [](const char* nome, QWidget* padre, int left, int top, int width, int lunghezza) {
        QLineEdit* e = dsp::Testo(QString::fromLatin1(nome), padre, left, top, width, lunghezza);
        return e;
    };
    auto data = [](const char* nome, QWidget* padre, int left, int top) {
        auto* d = new TextBoxDate(padre);
        d->setObjectName(QString::fromLatin1(nome));
        dsp::Posiziona(d, left, top, 1500);
        return d;
    };

    // The document.
    fraDocumento = dsp::Riquadro(QStringLiteral("fraDocumento"), QStringLiteral("Documento"), s, 120, 60, kLarghezza, 1980);
    // Positions are relative to the frame. Four rows start at 300, 700, 1100 and 1500, kPasso
    // apart, and the last must still fit in the frame's height of 1980.
    int y = 300;
    etichetta("lblTipo", "Tipo", fraDocumento, 120, y);
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), fraDocumento, kCampo, y, 1300);
    txtCliFor = testo("txtCliFor", fraDocumento, kCampo + 1360, y, 900, 6);
    // The width is what remains up to a right margin of 120: the box starts at 2100 + 2320 = 4420
    // and is 8700 - 2100 - 2440 = 4160 wide, so it ends at 8580.
    txtRagioneSociale = testo("txtRagioneSociale", fraDocumento, kCampo + 2320, y, kLarghezza - kCampo - 2440, 0);
    y += kPasso;
    etichetta("lblNumeroDoc", "Numero doc.", fraDocumento, 120, y);
    txtNumeroDoc = testo("txtNumeroDoc", fraDocumento, kCampo, y, 1000, 10);
    etichetta("lblSerieDoc", "/", fraDocumento, kCampo + 1060, y);
    txtSerieDoc = testo("txtSerieDoc", fraDocumento, kCampo + 1200, y, 700, 10);
    etichetta("lblDataDoc", "Data doc.", fraDocumento, 4300, y);
    txtDataDoc = data("txtDataDoc", fraDocumento, 6200, y);
    y += kPasso;
    etichetta("lblValuta", "Valuta", fraDocumento, 120, y);
    txtCodValuta = testo("txtCodValuta", fraDocumento, kCampo, y, 600, 3);
    txtSimValuta = testo("txtSimValuta", fraDocumento, kCampo + 660, y, 600, 5);
    txtDesValuta = testo("txtDesValuta", fraDocumento, kCampo + 1320, y, kLarghezza - kCampo - 1440, 0);
    y += kPasso;
    etichetta("lblTotaleDocValuta", "Totale doc. in valuta", fraDocumento, 120, y);
    txtTotaleDocValuta = new ValutaBox(fraDocumento);
    txtTotaleDocValuta->setObjectName(QStringLiteral("txtTotaleDocValuta"));
    dsp::Posiziona(txtTotaleDocValuta, kCampo, y, 1600);
    etichetta("lblCambio", "Cambio", fraDocumento, 4300, y);
    txtCambio = new CambioBox(fraDocumento);
    txtCambio->setObjectName(QStringLiteral("txtCambio"));
    dsp::Posiziona(txtCambio, 6200, y, 1500);

    // The payment.
    const int topPagamento = 60 + 1980 + 120;
    // Starts 120 below the first frame: 60 + 1980 + 120 = 2160. A change to the first frame's
    // height has to be repeated in topPagamento and in the surface size below.
    fraPagamento = dsp::Riquadro(QStringLiteral("fraPagamento"), QStringLiteral("Pagamento"), s, 120, topPagamento,
                                 kLarghezza, 1980);
    y = 300;
    etichetta("lblProgressivoScadenza", "Progressivo effetto", fraPagamento, 120, y);
    txtProgressivoScadenza = testo("txtProgressivoScadenza", fraPagamento, kCampo, y, 1000, 10);
    txtRigaPagamento = testo("txtRigaPagamento", fraPagamento, kCampo + 1060, y, 600, 5);
    etichetta("lblRigo", "Rigo", fraPagamento, 4300, y);
    // txtRigo is not created here: the base dialog owns the row index. Moving it into this frame
    // makes the coordinates on the next line relative to the frame.
    txtRigo->setParent(fraPagamento);
    Posiziona(txtRigo, 6200, y, 600, 315);
    y += kPasso;
    etichetta("lblNumReg", "Numero registrazione", fraPagamento, 120, y);
    txtNumReg = testo("txtNumReg", fraPagamento, kCampo, y, 1000, 5);
    etichetta("lblDataReg", "Data registrazione", fraPagamento, 4300, y);
    txtDataReg = data("txtDataReg", fraPagamento, 6200, y);
    y += kPasso;
    etichetta("lblDataPagamento", "Data  pagamento", fraPagamento, 120, y);
    txtDataPagamento = data("txtDataPagamento", fraPagamento, kCampo, y);
    etichetta("lblImportoPagatoValuta", "Importo pagato in val.", fraPagamento, 4300, y);
    txtImportoPagatoValuta = new ValutaBox(fraPagamento);
    txtImportoPagatoValuta->setObjectName(QStringLiteral("txtImportoPagatoValuta"));
    dsp::Posiziona(txtImportoPagatoValuta, 6200, y, 1600);
    y += kPasso;
    etichetta("lblDescrizionePagamento", "Descrizione pagam.", fraPagamento, 120, y);
    txtDescrizionePagamento = testo("txtDescrizionePagamento", fraPagamento, kCampo, y, kLarghezza - kCampo - 120, 255);
    // The surface must enclose both frames and their margins: 8700 + 240 = 8940 wide and 2160 +
    // 1980 + 120 = 4260 high.
    DimensioneSuperficie(kLarghezza + 240, topPagamento + 1980 + 120);

    // Runs once every field exists, and before the locking below, so that the disabled state is
    // the last one applied.
    Inizializza();
    // The document and the keys of the payment are shown only.
    for (QWidget* c : std::initializer_list<QWidget*>{cmbTipo, txtCliFor, txtRagioneSociale, txtNumeroDoc, txtSerieDoc,
                                                      txtDataDoc, txtCodValuta, txtSimValuta, txtDesValuta,
                                                      txtTotaleDocValuta, txtCambio, txtProgressivoScadenza,
                                                      txtRigaPagamento, txtNumReg, txtDataReg})
        mfc::DisabilitaControllo(c);
    // The order and the first two letters both matter: CaricaDaGriglia selects by position 0, 1 or
    // 2, and Celle turns the text back into the grid's code, "Fornitore" giving "FO". A caption
    // changed here changes what is written to the grid.
    cmbTipo->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornitore"), QStringLiteral("Altro")});
    cmbTipo->setCurrentIndex(0);

    Campo(txtDataPagamento, QStringLiteral(" Data dell'avvenuto pagamento "));
    Campo(txtDescrizionePagamento, QStringLiteral("Indicare la descrizione per le scadenze"));
    eventi()->onGotFocus(txtImportoPagatoValuta, [this] { MsgBar(QStringLiteral("Importo pagato in valuta")); });
    // Checks the date when the user leaves the field; Verifica_campi_obbligatori tests it again,
    // since the field may never have been entered.
    eventi()->onValidate(txtDataPagamento, [this](bool& Cancel) { mfc::ValidateData(txtDataPagamento, Cancel); });
    MsgBar(QString());
}

frmPagamento::~frmPagamento() = default;

FlexGrid* frmPagamento::grigliaPadre() const {
    // Null when no opener is set, when it has been destroyed (the QPointer clears itself) or when
    // it has no FlexGrid of that name.
    return Form_Padre ? Form_Padre->findChild<FlexGrid*>(QStringLiteral("vsPagamenti")) : nullptr;
}

// Fills the fields cell by cell, then looks up the names. The lookups read the fields, not the
// cells, so the kind, the party code and the currency code must be in place before them.
void frmPagamento::CaricaDaGriglia(const FlexGrid* g, int riga, clsClientiFornitori& clienti, clsValute& valute) {
    auto cella = [g, riga](int c) { return g->TextMatrix(riga, c).trimmed(); };
    // The index comes from the argument, not from cell 0, and is where SalvaDati will write the
    // row back.
    setRigo(riga);
    txtProgressivoScadenza->setText(cella(1));
    txtRigaPagamento->setText(cella(2));
    txtImportoPagatoValuta->SetText(cella(3));
    ImpostaData(txtDataPagamento, cella(4));
    txtDescrizionePagamento->setText(cella(5));
    const QString tipo = cella(6).toUpper();
    // The inverse of the code Celle builds. A code outside these three gives -1 and leaves the
    // list's selection as it was.
    const int posizione = tipo == QLatin1String("CL")   ? 0
                          : tipo == QLatin1String("FO") ? 1
                          : tipo == QLatin1String("AL") ? 2
                                                        : -1;
    if (posizione >= 0) cmbTipo->setCurrentIndex(posizione);
    txtCliFor->setText(cella(7));
    txtNumeroDoc->setText(cella(8));
    txtSerieDoc->setText(cella(9));
    ImpostaData(txtDataDoc, cella(10));
    txtCodValuta->setText(cella(11));
    // The cell's text is converted to a number and formatted again, so the box shows the usual
    // form of a rate however the grid wrote it.
    txtCambio->SetText(mcr::FormattaCambio(Variant(mcr::ConvertiInDouble(Variant(cella(12))))));
    txtTotaleDocValuta->SetText(mcr::FormattaImporto(Variant(mcr::ConvertiInCurrency(Variant(cella(13))))));
    txtNumReg->setText(cella(14));
    ImpostaData(txtDataReg, cella(15));
    // The amount is typed with the decimals of the document's currency.
    txtImportoPagatoValuta->SetDecimali(
        int(mcr::ConvertiInLong(cella(11).isEmpty() ? Variant(mrc::Decimali_importi) : valute.GetDecimaliValuta(Variant(cella(11))))));
    // Codes not found leave the name and the description empty, without a word.
    txtRagioneSociale->setText(vb::AsText(clsClientiFornitori::RagioneSocialeSilenziosa(
        clienti.cn, Variant(cmbTipo->currentText().left(1)), Variant(txtCliFor->text()))));
    Variant descrizione, simbolo, cambio, decimali;
    valute.GetParametriValuta(Variant(txtCodValuta->text()), Variant(), descrizione, simbolo, cambio, decimali);
    txtDesValuta->setText(vb::AsText(descrizione));
}

bool frmPagamento::Verifica_campi_obbligatori() {
    // Only an empty amount is refused here; a typed zero is text and passes.
    if (txtImportoPagatoValuta->Text().trimmed().isEmpty()) return Obbligatorio(txtImportoPagatoValuta);
    const QString d = txtDataPagamento->Text();
    // The untouched mask is text too, so it is compared by itself before the date test. Either
    // case names the date as the missing field.
    if (d == kMascheraVuota || !vb::IsDate(Variant(d))) return Obbligatorio(txtDataPagamento);
    return true;
}

QStringList frmPagamento::Celle() const {
    // Amounts go back formatted for the row's own currency, the payment and the document total
    // alike.
    const Variant valuta(txtCodValuta->text());
    // Position in this list is the grid column: the amount is 3, the payment date 4, the kind 6,
    // the currency 11. These are the indexes CaricaDaGriglia reads.
    return {txtRigo->text(),
            txtProgressivoScadenza->text(),
            txtRigaPagamento->text(),
            mcr::FormattaImporto(Variant(mcr::ConvertiInCurrency(Variant(txtImportoPagatoValuta->Text()))), valuta),
            DataDi(txtDataPagamento),
            txtDescrizionePagamento->text(),
            cmbTipo->currentText().left(2).toUpper(),
            txtCliFor->text(),
            txtNumeroDoc->text(),
            txtSerieDoc->text(),
            DataDi(txtDataDoc),
            txtCodValuta->text(),
            mcr::FormattaCambio(Variant(mcr::ConvertiInDouble(Variant(txtCambio->Text())))),
            mcr::FormattaImporto(Variant(mcr::ConvertiInCurrency(Variant(txtTotaleDocValuta->Text()))), valuta),
            txtNumReg->text(),
            DataDi(txtDataReg)};
}

void frmPagamento::SalvaDati() {
    FlexGrid* g = grigliaPadre();
    // Without a grid there is nowhere to write, and the edited values are dropped without a
    // message.
    if (!g) return;
    // In place of the row it came from (appended when the index is the row count);
    // then the only selected row, the current one and the first on view.
    RigheGriglia::ScriviRiga(g, Rigo(), Celle());
}

} // namespace ravo::client
