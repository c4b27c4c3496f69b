// The journal-entry window's numbering and document checks: sales documents and
// purchase protocols in number and date order, the same document registered
// twice, accounts the causal does not admit, and the sides of the rows. They
// only warn; the commands that call them decide.
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "fields/modFormattazioneCampi.h"
#include "frmFuoriSequenza.h"
#include "DatePrimaNota.h"
#include "frmPrimaNota.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
using primanota::ComeData;
using primanota::DataCompleta;

namespace {


const QString kAvvisoVendita = QStringLiteral(
    "Attenzione è stato riscontrato un errore di progressione nella numerazione in quanto la data di documento "
    "indicata %1 è inferiore alla data dell'ultimo documento di vendita precedentemente inserito per questa serie. "
    "L'ultimo documento aveva data %2.");
const QString kAvvisoAcquisto = QStringLiteral(
    "Attenzione è stato riscontrato un errore di progressione nella numerazione in quanto la data di registrazione "
    "%1 è inferiore alla data dell'ultimo protocollo di acquisto precedentemente inserito che ha data %2.");

// The number typed less one, 0 for a text that is no number.
qint32 numeroPrecedente(const QString& testo) {
    if (!vb::IsNumeric(Variant(testo))) return 0;
    return std::max<qint32>(0, mcr::ConvertiInLong(Variant(testo)) - 1);
}

} // namespace

// Warns (hourglass off around it) that a date comes before the series' last.
static bool avvisaData(QWidget* finestra, const QString& testo) {
    ui().SetHourglass(false);
    Beep();
    MsgBox(testo, vbExclamation, finestra->windowTitle());
    ui().SetHourglass(true);
    return false;
}

bool frmPrimaNota::Verifica_progressione_numerazioni() {
    const QString& t = str_TipoRegistroIva;
    const bool documento = t == QLatin1String("1") || t == QLatin1String("3") || t == QLatin1String("5");
    const bool protocollo = t == QLatin1String("2");
    if (!documento && !protocollo) return true;
    const QString serie = documento ? txtSerieDoc->text() : QString();
    QLineEdit* numero = documento ? txtNumeroDoc : txtProtocollo;
    const Variant atteso =
        objProgrNumerazione->GetNumeroNuovoDocumento(Variant(t), Variant(txtRegistroIva->text()), Variant(serie));
    if (mcr::ConvertiInCurrency(atteso) != mcr::ConvertiInCurrency(Variant(numero->text()))) {
        Beep();
        ui().SetHourglass(false);
        frmFuoriSequenza dialogo(this);
        dialogo.Form_Padre = this;
        dialogo.str_Numero_Proposto = vb::AsText(atteso);
        dialogo.str_Tipo_registro_IVA = t;
        dialogo.txtNumeroDoc->setText(dialogo.str_Numero_Proposto);
        dialogo.exec();
    }
    // The date against the last stored document, whatever the dialog chose.
    const QString ultima =
        objProgrNumerazione->GetDataUltimoDocumento(Variant(t), Variant(txtRegistroIva->text()), Variant(serie));
    const QString confronto = documento ? txtDataDoc->Text() : txtDataReg->Text();
    if (DataCompleta(ultima) && DataCompleta(confronto) && ComeData(ultima) > ComeData(confronto))
        return avvisaData(this, (documento ? kAvvisoVendita : kAvvisoAcquisto).arg(confronto, ultima));
    return true;
}

bool frmPrimaNota::Verifica_progressione_numerazioni_in_modifica() {
    const QString& t = str_TipoRegistroIva;
    if (t == QLatin1String("1") || t == QLatin1String("3") || t == QLatin1String("5")) {
        const QString documento = txtDataDoc->Text();
        if (!DataCompleta(documento)) return true;
        const QString precedente = objPrimaNota->GetDataDocumento(
            Variant(qint32(ComeData(documento).year())), Variant(numeroPrecedente(txtNumeroDoc->text())),
            Variant(txtSerieDoc->text()), Variant(t), Variant(txtRegistroIva->text()));
        if (DataCompleta(precedente) && ComeData(precedente) > ComeData(documento))
            return avvisaData(this, kAvvisoVendita.arg(documento, precedente));
        return true;
    }
    if (t == QLatin1String("2")) {
        const QString registrazione = txtDataReg->Text();
        if (!DataCompleta(registrazione)) return true;
        const QString precedente = objPrimaNota->GetDataCompetenzaProtocollo(
            Variant(qint32(ComeData(registrazione).year())), Variant(numeroPrecedente(txtProtocollo->text())), Variant(t),
            Variant(txtRegistroIva->text()));
        if (DataCompleta(precedente) && ComeData(precedente) > ComeData(registrazione))
            return avvisaData(this, kAvvisoAcquisto.arg(registrazione, precedente));
    }
    return true;
}

bool frmPrimaNota::Verifica_documento_gia_registrato(Variant& numeroRegistrazione) {
    const QString& t = str_TipoRegistroIva;
    if (t != QLatin1String("1") && t != QLatin1String("2") && t != QLatin1String("3") && t != QLatin1String("5"))
        return false;
    QString indicatore, codice;
    GetCliForRegistrazione(indicatore, codice);
    return objPrimaNota->ExistsRegistrazioneDocumento(
        numeroRegistrazione, Variant(txtDataDoc->Text()), Variant(txtNumeroDoc->text()), Variant(txtSerieDoc->text()),
        Variant(indicatore), Variant(codice), Variant(str_TipoCausale), Variant(t), Variant(txtRegistroIva->text()),
        txtNumeroDocEsteso->text());
}

bool frmPrimaNota::IncoerenzaContiAmmessi(const QString& sottoconto) const {
    bool restrizione = false;
    for (int i = 1; i <= 9; ++i)
        if (!vb::AsText(arr_SottocontiAmmessi[i]).isEmpty()) restrizione = true;
    if (!restrizione) return false;
    const QString conto = sottoconto.left(4);
    for (int i = 1; i <= 9; ++i)
        if (conto == vb::AsText(arr_SottocontiAmmessi[i])) return false;
    return true;
}

void frmPrimaNota::ContaRigheDareAvere(qint32& righeDare, qint32& righeAvere) const {
    for (int r = 1; r < vsMovimenti->Rows(); ++r) {
        if (!vsMovimenti->TextMatrix(r, 0).trimmed().isEmpty()) ++righeDare;
        if (!vsMovimenti->TextMatrix(r, 1).trimmed().isEmpty()) ++righeAvere;
    }
}

// The checks a save cannot do without: date, causal and the row counts.
bool frmPrimaNota::Verifica_campi_obbligatori() {
    const auto rifiuta = [this](const QString& messaggio, QWidget* campo) {
        Beep();
        MsgBox(messaggio, vbExclamation, windowTitle());
        if (campo) mfc::ImpostaFocus(campo);
        return false;
    };
    if (!DataCompleta(txtDataReg->Text()))
        return rifiuta(QStringLiteral("La data di registrazione e' un campo obbligatorio."), txtDataReg);
    if (txtCodCausale->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("La causale e' un campo obbligatorio."), txtCodCausale);
    if (vsMovimenti->Rows() < 2)
        return rifiuta(QStringLiteral("Inserire almeno un rigo."),
                       txtDare->isEnabled() ? txtDare : txtAvere->isEnabled() ? txtAvere : nullptr);
    if (vsMovimenti->Rows() > 1000) return rifiuta(QStringLiteral("Inserire meno di 999 righe contabili."), nullptr);
    if (vsIVA->Rows() > 1000) return rifiuta(QStringLiteral("Inserire meno di 999 righe IVA."), nullptr);
    return true;
}

bool frmPrimaNota::IsRegistrazioneBloccata(bool& stampataGiornale, bool& stampataIva, bool& trasfQuirn,
                                           bool& trasfRavo, bool& trasfSabeln, bool& trasfDortel) const {
    stampataGiornale = stampataIva = trasfQuirn = trasfRavo = trasfSabeln = trasfDortel = false;
    const auto indicatori = [&](const QString& s) {
        if (s.size() > 0 && s.at(0) == QLatin1Char('R')) stampataIva = true;
        if (s.size() > 1 && s.at(1) == QLatin1Char('G')) stampataGiornale = true;
    };
    for (const FlexGrid* g : {vsMovimenti, vsIVA})
        for (int r = 1; r < g->Rows(); ++r) {
            indicatori(g->TextMatrix(r, 8));
            trasfQuirn = trasfQuirn || g->TextMatrix(r, 10).trimmed() == QLatin1String("1");
            trasfRavo = trasfRavo || g->TextMatrix(r, 11).trimmed() == QLatin1String("1");
            trasfSabeln = trasfSabeln || g->TextMatrix(r, 12).trimmed() == QLatin1String("1");
            trasfDortel = trasfDortel || g->TextMatrix(r, 13).trimmed() == QLatin1String("1");
        }
    for (int i = 1; i <= int_NumIndicatoriGiroconto && i < int(arr_IndicatoriGiroconto.size()); ++i)
        indicatori(arr_IndicatoriGiroconto[size_t(i)]);
    return stampataGiornale || stampataIva || trasfQuirn || trasfRavo || trasfSabeln || trasfDortel;
}

} // namespace ravo::client
