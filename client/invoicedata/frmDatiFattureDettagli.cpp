// The invoice-data document editor; see frmDatiFattureDettagli.h.
#include "invoicedata/frmDatiFattureDettagli.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/CampoCliFor.h"
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

const char* const kTipiDocumento[] = {"TD01 - Fattura",
                                      "TD04 - Nota di credito",
                                      "TD05 - Nota di debito",
                                      "TD07 - Fattura semplificata",
                                      "TD08 - Nota di credito semplificata",
                                      "TD10 - Fattura di acq. intra beni",
                                      "TD11 - Fattura di acq. intra servizi",
                                      "TD12 - Documento riepilog. (art.6, DPR 695/96)"};

QDate dataDi(const QString& testo)
{
    const Variant v(testo);
    return vb::IsDate(v) ? vb::CDate(v).date() : QDate();
}

QString formato(const QString& testo, int cifre)
{
    return QStringLiteral("%1").arg(mcr::ConvertiInLong(Variant(testo)), cifre, 10, QLatin1Char('0'));
}

QString soloCifre(const QString& t)
{
    for (const QChar c : t)
        if (!c.isDigit()) return QString();
    return t;
}

} // namespace

frmDatiFattureDettagli::frmDatiFattureDettagli(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmDatiFattureDettagli"), QStringLiteral("Dettagli fattura"),
                  QStringLiteral("mnuChiudi"), parent)
{
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objDatiFatture.cn = cn;
    objCliFor.cn = cn;
    objCausali.cn = cn;
    objCodiciIva.cn = cn;

    QWidget* s = superficie();
    GroupBox* fra = dsp::Riquadro(QStringLiteral("fraPrincipali"), QStringLiteral("Dati principali"), s, 120, 60, 10200,
                                  3360);
    constexpr int xl = 120, xc = 2160, xl2 = 5400, xc2 = 7200, h = 420;
    int y = 300;
    dsp::Etichetta(QStringLiteral("lblNumeroReg"), QStringLiteral("Numero registrazione"), fra, xl, y);
    txtNumeroReg = CampoTesto(QStringLiteral("txtNumeroReg"), fra, 5, xc, y, 900);
    cmdGenera = new QPushButton(QStringLiteral("..."), fra);
    cmdGenera->setObjectName(QStringLiteral("cmdGenera"));
    cmdGenera->setToolTip(QStringLiteral("Propone il numero di registrazione"));
    Posiziona(cmdGenera, xc + 960, y, 420, 315);
    cmdGenera->setVisible(false);
    lblNuovaReg = dsp::Etichetta(QStringLiteral("lblNuovaReg"), QStringLiteral("NUOVA REG."), fra, xc + 1500, y);
    {
        QPalette p = lblNuovaReg->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        lblNuovaReg->setPalette(p);
        QFont f = lblNuovaReg->font();
        f.setBold(true);
        lblNuovaReg->setFont(f);
        lblNuovaReg->adjustSize();
    }
    lblNuovaReg->setVisible(false);
    dsp::Etichetta(QStringLiteral("lblDataReg"), QStringLiteral("Data registrazione"), fra, xl2, y);
    txtDataReg = new TextBoxDate(fra);
    txtDataReg->setObjectName(QStringLiteral("txtDataReg"));
    Posiziona(txtDataReg, xc2, y, 1500, 315);
    y += h;
    dsp::Etichetta(QStringLiteral("lblTipoDoc"), QStringLiteral("Tipo documento"), fra, xl, y);
    cmbTipoDoc = dsp::Lista(QStringLiteral("cmbTipoDoc"), fra, xc, y, 4500);
    y += h;
    dsp::Etichetta(QStringLiteral("lblNumeroDoc"), QStringLiteral("Num. documento"), fra, xl, y);
    txtSerieDoc = CampoTesto(QStringLiteral("txtSerieDoc"), fra, 10, xc, y, 900);
    dsp::Etichetta(QStringLiteral("lblBarra"), QStringLiteral("/"), fra, xc + 960, y);
    txtNumeroDoc = CampoTesto(QStringLiteral("txtNumeroDoc"), fra, 9, xc + 1140, y, 1200);
    txtNumeroDoc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dsp::Etichetta(QStringLiteral("lblDataDoc"), QStringLiteral("Data documento"), fra, xl2, y);
    txtDataDoc = new TextBoxDate(fra);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));
    Posiziona(txtDataDoc, xc2, y, 1500, 315);
    y += h;
    dsp::Etichetta(QStringLiteral("lblProtocollo"), QStringLiteral("Protocollo"), fra, xl, y);
    txtProtocollo = CampoTesto(QStringLiteral("txtProtocollo"), fra, 9, xc, y, 1200);
    lblNumeroDocEsteso = dsp::Etichetta(QStringLiteral("lblNumeroDocEsteso"), QStringLiteral("N. doc. ric. esteso"),
                                        fra, xl2, y);
    txtNumeroDocEsteso = CampoTesto(QStringLiteral("txtNumeroDocEsteso"), fra, 20, xc2, y, 2880);
    y += h;
    dsp::Etichetta(QStringLiteral("lblControparte"), QStringLiteral("Tipo controparte"), fra, xl, y);
    cmbControparte = dsp::Lista(QStringLiteral("cmbControparte"), fra, xc, y, 1800);
    y += h;
    lblCliFor = dsp::Etichetta(QStringLiteral("lblCliFor"), QStringLiteral("Cliente"), fra, xl, y);
    dsp::Collegamento(lblCliFor);
    txtCliFor = CampoTesto(QStringLiteral("txtCliFor"), fra, 6, xc, y, 900);
    txtRagSociale = CampoTesto(QStringLiteral("txtRagSociale"), fra, 100, xc + 960, y, 7020);
    y += h;
    lblCodCausale = dsp::Etichetta(QStringLiteral("lblCodCausale"), QStringLiteral("Causale contabile"), fra, xl, y);
    dsp::Collegamento(lblCodCausale);
    txtCodCausale = CampoTesto(QStringLiteral("txtCodCausale"), fra, 6, xc, y, 900);
    txtDesCausale = CampoTesto(QStringLiteral("txtDesCausale"), fra, 100, xc + 960, y, 7020);

    y = 3540;
    dsp::Etichetta(QStringLiteral("lblRigo"), QStringLiteral("ID Riga"), s, 240, y);
    txtRigo->setParent(s);
    Posiziona(txtRigo, 1200, y, 900, 315);
    txtRigo->setReadOnly(true);

    // The rectification data are kept for the whole communication, not per document.
    fraRettifica = dsp::Riquadro(QStringLiteral("fraRettifica"),
                                 QStringLiteral("Estremi documento da rettificare (SOSPESO IN QUANTO VA GESTITO A "
                                                "LIVELLO DI INTERA COMUNICAZIONE)"),
                                 s, 120, y, 10200, 780);
    dsp::Etichetta(QStringLiteral("lblIDFile"), QStringLiteral("Id file contenente la fattura"), fraRettifica, 120, 300);
    txtIDFile = CampoTesto(QStringLiteral("txtIDFile"), fraRettifica, 20, 2640, 300, 1800);
    dsp::Etichetta(QStringLiteral("lblPosizione"), QStringLiteral("Posizione fattura nel file"), fraRettifica, 4800, 300);
    txtPosizione = CampoTesto(QStringLiteral("txtPosizione"), fraRettifica, 9, 7200, 300, 1200);
    fraRettifica->setVisible(false);
    fraRettifica->setEnabled(false);

    y += h + 60;
    const int yc = y + 270;
    const auto colonna = [&](const char* nome, const char* caption, int x) {
        dsp::Etichetta(QString::fromLatin1(nome), QString::fromUtf8(caption), s, x, y);
    };
    colonna("lblRiga", "N.Riga", 120);
    txtRiga = CampoTesto(QStringLiteral("txtRiga"), s, 3, 120, yc, 660);
    colonna("lblCodIva", "C/IVA", 840);
    txtCodIva = CampoTesto(QStringLiteral("txtCodIva"), s, 3, 840, yc, 660);
    colonna("lblAliquota", "Aliq.", 1560);
    txtAliquota = CampoTesto(QStringLiteral("txtAliquota"), s, 8, 1560, yc, 780);
    txtAliquota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < 2; ++i) {
        txtImporto[i] = new ValutaBox(s);
        txtImporto[i]->setObjectName(QStringLiteral("txtImporto(%1)").arg(i));
    }
    colonna("lblImponibile", "Imponibile", 2400);
    Posiziona(txtImporto[0], 2400, yc, 1740, 315);
    colonna("lblImposta", "Imposta", 4200);
    Posiziona(txtImporto[1], 4200, yc, 1740, 315);
    cmdInsIva = new QPushButton(QStringLiteral("Inserisci riga"), s);
    cmdInsIva->setObjectName(QStringLiteral("cmdInsIva"));
    Posiziona(cmdInsIva, 6060, yc - 30, 1560, 375);
    cmdCancIva = new QPushButton(QStringLiteral("Cancella riga"), s);
    cmdCancIva->setObjectName(QStringLiteral("cmdCancIva"));
    Posiziona(cmdCancIva, 7740, yc - 30, 1560, 375);

    vsIVA = new FlexGrid(s);
    vsIVA->setObjectName(QStringLiteral("vsIVA"));
    Posiziona(vsIVA, 120, yc + 420, 7800, 2100);
    DimensioneSuperficie(10440, yc + 420 + 2220);

    Inizializza();
    Init_Controlli();
    Init_Griglie();
    mfc::DisabilitaControllo(txtRagSociale);
    mfc::DisabilitaControllo(txtDesCausale);
    mfc::DisabilitaControllo(txtAliquota);

    FormEvents& ev = *eventi();
    Campo(txtCliFor, QStringLiteral("Indicare il codice cliente/fornitore desiderato - F4 per lista"));
    ImpostaCampoCliFor(ev, txtCliFor, txtRagSociale, lblCliFor, objCliFor);

    Campo(txtCodCausale, QStringLiteral(" Causale contabile per la registrazione (F4 = Lista) (F3 = Esegue programma)"));
    ImpostaCampoCodice(
        txtCodCausale,
        [](const QString& testo) {
            mfc::RicercaF4InCorso = true;
            const Variant v = FormAnagrafica::ListeF4().F4_CausaliContabili(Variant(testo), Variant(qint32(1)));
            mfc::RicercaF4InCorso = false;
            return v;
        },
        [this](bool& Cancel) {
            Cancel = false;
            if (vb::Trim(Variant(txtCodCausale->text())).isEmpty()) return;
            txtCodCausale->setText(txtCodCausale->text().toUpper());
            ControlloCampo controllo(txtCodCausale);
            txtDesCausale->setText(
                vb::AsText(objCausali.GetDescrizioneCausale(Variant(txtCodCausale->text()), &Cancel, &controllo)));
            txtDesCausale->setCursorPosition(0);
        });
    ev.onClick(lblCodCausale, [this] { EseguiF4(txtCodCausale); });

    Campo(txtCodIva, QStringLiteral(" Indicare il codice IVA (F4 = Lista) (F3 = Esegue programma)"));
    ImpostaCampoCodice(
        txtCodIva,
        [](const QString& testo) {
            mfc::RicercaF4InCorso = true;
            const Variant v = FormAnagrafica::ListeF4().F4_CodiciIva(Variant(testo), Variant(qint16(1)));
            mfc::RicercaF4InCorso = false;
            return v;
        },
        [this](bool& Cancel) { validaCodIva(Cancel); });

    for (QWidget* c : {static_cast<QWidget*>(txtDataReg), static_cast<QWidget*>(txtDataDoc)}) {
        Campo(c, QString());
        ev.onValidate(c, [c](bool& Cancel) { mfc::ValidateData(c, Cancel); });
    }
    Campo(txtImporto[0], QStringLiteral(" Indicare l'imponibile"));
    ev.onValidate(txtImporto[0], [this](bool& Cancel) {
        Cancel = false;
        CalcolaImposta();
    });
    Campo(txtImporto[1], QStringLiteral(" Indicare l'imposta"));
    const auto cifre = [&ev](QLineEdit* e) { ev.onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); }); };
    Campo(txtNumeroReg, QString());
    cifre(txtNumeroReg);
    ev.onValidate(txtNumeroReg, [this](bool& Cancel) {
        Cancel = false;
        if (!txtNumeroReg->text().trimmed().isEmpty()) txtNumeroReg->setText(formato(txtNumeroReg->text(), 5));
    });
    Campo(txtProtocollo, QString());
    cifre(txtProtocollo);
    Campo(txtRiga, QString());
    cifre(txtRiga);
    ev.onValidate(txtRiga, [this](bool& Cancel) {
        Cancel = false;
        if (!txtRiga->text().trimmed().isEmpty()) txtRiga->setText(formato(txtRiga->text(), 3));
    });
    Campo(txtSerieDoc, QStringLiteral(" Indicare la serie del documento."));
    ev.onValidate(txtSerieDoc, [this](bool& Cancel) {
        Cancel = false;
        if (!txtSerieDoc->text().isEmpty()) txtSerieDoc->setText(txtSerieDoc->text().toUpper());
    });
    Campo(txtNumeroDoc, QStringLiteral(" Indicare il numero del documento."));
    cifre(txtNumeroDoc);
    ev.onValidate(txtNumeroDoc, [this](bool& Cancel) {
        Cancel = false;
        ProponiNumeroDocumentoEsteso();
    });
    Campo(txtNumeroDocEsteso, QStringLiteral(" Numero completo della fattura ricevuta (se compilato ha la priorità)"));
    ev.onValidate(txtNumeroDocEsteso, [this](bool& Cancel) {
        Cancel = false;
        txtNumeroDocEsteso->setText(txtNumeroDocEsteso->text().toUpper());
    });
    Campo(txtIDFile, QString());
    Campo(txtPosizione, QString());
    cifre(txtPosizione);
    Campo(cmbTipoDoc, QString());
    Campo(cmbControparte, QString());

    connect(cmbControparte, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbControparte_Click(); });
    connect(cmdGenera, &QPushButton::clicked, this, [this] { cmdGenera_Click(); });
    connect(cmdInsIva, &QPushButton::clicked, this, [this] { cmdInsIva_Click(); });
    connect(cmdCancIva, &QPushButton::clicked, this, [this] { cmdCancIva_Click(); });
    cmbControparte_Click();
}

frmDatiFattureDettagli::~frmDatiFattureDettagli() = default;

void frmDatiFattureDettagli::Init_Controlli()
{
    cmbTipoDoc->clear();
    for (const char* t : kTipiDocumento) cmbTipoDoc->addItem(QString::fromUtf8(t));
    cmbTipoDoc->setCurrentIndex(0);
    cmbControparte->clear();
    cmbControparte->addItem(QStringLiteral("Cliente"));
    cmbControparte->addItem(QStringLiteral("Fornitore"));
    cmbControparte->setCurrentIndex(0);
}

void frmDatiFattureDettagli::Init_Griglie()
{
    FlexGrid& g = *vsIVA;
    g.setFont(QFont(QStringLiteral("Arial Narrow"), 9));
    g.setCols(7);
    g.setFixedCols(0);
    g.setRows(1);
    g.setFixedRows(1);
    g.setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    const struct {
        const char* caption;
        int larghezza, allineamento;
    } colonne[] = {{"N.Riga", 600, FlexGrid::flexAlignCenterCenter},  {"C/IVA", 600, FlexGrid::flexAlignCenterCenter},
                   {"Aliq.", 600, FlexGrid::flexAlignCenterCenter},   {"Imponibile", 1600, FlexGrid::flexAlignRightCenter},
                   {"Imposta", 1600, FlexGrid::flexAlignRightCenter}, {"Natura IVA", 1500, FlexGrid::flexAlignLeftCenter},
                   {"Esig.", 500, FlexGrid::flexAlignCenterCenter}};
    for (int c = 0; c < 7; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(colonne[c].caption));
        g.setColWidth(c, colonne[c].larghezza);
        g.setColAlignment(c, colonne[c].allineamento);
    }
    for (int c : {int(cAliquota), int(cImponibile), int(cImposta)}) g.setColFormat(c, QStringLiteral("###,###,##0.00"));
}

QString frmDatiFattureDettagli::DesNatura(qint32 natura)
{
    // A sub-code ("N3.2") shows its nature's text, as the stored rows do.
    return clsDatiFatture::TestoNatura(natura);
}

Currency frmDatiFattureDettagli::Imposta(const Currency& imponibile, const Currency& aliquota)
{
    return mcr::PercentualeImporto(imponibile, vb::CDbl(Variant(aliquota)));
}

bool frmDatiFattureDettagli::rifiuta(QWidget* campo, const QString& messaggio)
{
    Beep();
    MsgBox(messaggio, vbExclamation, windowTitle());
    if (campo) {
        campo->setEnabled(true);
        mfc::ImpostaFocus(campo);
    }
    return false;
}

bool frmDatiFattureDettagli::Verifica_campi_obbligatori()
{
    const QString obbligatorio = QStringLiteral("Campo obbligatorio.");
    if (txtNumeroReg->text().trimmed().isEmpty()) return rifiuta(txtNumeroReg, obbligatorio);
    if (lblNuovaReg->isVisibleTo(this) &&
        objDatiFatture.ExistsRegistrazione(Variant(anno), Variant(Periodo), Variant(txtNumeroReg->text())))
        return rifiuta(txtNumeroReg,
                       QStringLiteral("Il numero di registrazione indicato è già presente nel periodo, impossibile "
                                      "proseguire."));
    QDate dal, al;
    objDatiFatture.GetRangeDate(Variant(anno), Variant(Periodo), dal, al);
    const QDate registrazione = dataDi(txtDataReg->Text());
    if (!registrazione.isValid()) return rifiuta(txtDataReg, obbligatorio);
    if (registrazione < dal || registrazione > al)
        return rifiuta(txtDataReg, QStringLiteral("La data di registrazione è fuori dal range di date del periodo."));
    const QDate documento = dataDi(txtDataDoc->Text());
    if (!documento.isValid()) return rifiuta(txtDataDoc, obbligatorio);
    const bool cliente = cmbControparte->currentIndex() == 0;
    if (cliente && (documento < dal || documento > al))
        return rifiuta(txtDataDoc, QStringLiteral("La data della fattura è fuori dal range di date del periodo."));
    if (cliente && mcr::ConvertiInLong(Variant(txtNumeroDoc->text())) == 0) return rifiuta(txtNumeroDoc, obbligatorio);
    if (txtCliFor->text().trimmed().isEmpty()) return rifiuta(txtCliFor, obbligatorio);
    if (!objCliFor.ExistClienteFornitore(Variant(cliente ? QStringLiteral("C") : QStringLiteral("F")),
                                         Variant(txtCliFor->text())))
        return rifiuta(txtCliFor, QStringLiteral("Cliente/Fornitore inesistente."));
    if (vsIVA->Rows() <= 1) {
        rifiuta(nullptr, QStringLiteral("Inserire almeno una riga IVA."));
        mfc::ImpostaFocus(txtCodIva);
        return false;
    }
    const int tipo = cmbTipoDoc->currentIndex();
    if (tipo == 1 || tipo == 4) {
        for (int r = 1; r < vsIVA->Rows(); ++r) {
            if (mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, cImponibile))) > Currency() ||
                mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, cImposta))) > Currency()) {
                Beep();
                if (MsgBox(QStringLiteral("Si consiglia di verificare 'Imponibili' ed 'Imposte' indicati nella tabella "
                                          "IVA: per le 'Note di credito' occorre inserire 'Imponibili' ed 'Imposte' "
                                          "con segno negativo.") +
                               QStringLiteral("\r\n\r\n") + QStringLiteral("Si desidera proseguire ugualmente?"),
                           vbYesNo | vbQuestion, windowTitle()) != vbYes) {
                    mfc::ImpostaFocus(txtCodIva);
                    return false;
                }
                break;
            }
        }
    }
    return true;
}

void frmDatiFattureDettagli::Ok()
{
    if (!Verifica_campi_obbligatori()) return;
    ID = mcr::ConvertiInLong(Variant(txtRigo->text()));
    numeroRegistrazione = txtNumeroReg->text();
    dataRegistrazione = txtDataReg->Text();
    dataDocumento = txtDataDoc->Text();
    SerieDocumento = txtSerieDoc->text();
    numeroDocumento = txtNumeroDoc->text();
    protocollo = txtProtocollo->text();
    IndicatoreCliFor = cmbControparte->currentIndex() == 1 ? QStringLiteral("F") : QStringLiteral("C");
    CodiceCliFor = txtCliFor->text();
    RagioneSociale = txtRagSociale->text();
    codiceCausale = txtCodCausale->text();
    DescrizioneCausale = txtDesCausale->text();
    if (!objCausali.ExistCausaleContabile(Variant(txtCodCausale->text()))) {
        rifiuta(txtCodCausale, QStringLiteral("Codice inesistente."));
        return;
    }
    NumeroDocumentoEsteso = txtNumeroDocEsteso->text();
    tipoDocumento = qint16(cmbTipoDoc->currentIndex());
    DesTipoDocumento = cmbTipoDoc->currentText();
    RettificaIDFile = txtIDFile->text();
    RettificaPosizione = txtPosizione->text();
    // The rows are stored by the caller with the header, in one transaction.
    CalcolaTotali();
    premutoOk = true;
    accept();
}

void frmDatiFattureDettagli::Esci()
{
    premutoOk = false;
    close();
}

QString frmDatiFattureDettagli::GetNumeroRegProposto()
{
    const QString massimo = objDatiFatture.GetMaxNumeroRegistrazione(Variant(anno), Variant(Periodo));
    return formato(QString::number(mcr::ConvertiInLong(Variant(massimo)) + 1), 5);
}

void frmDatiFattureDettagli::cmdGenera_Click()
{
    txtNumeroReg->setText(GetNumeroRegProposto());
    mfc::ImpostaFocus(txtNumeroReg);
}

void frmDatiFattureDettagli::validaCodIva(bool& Cancel)
{
    Cancel = false;
    QString codice = txtCodIva->text().trimmed();
    if (!codice.isEmpty()) {
        if (!soloCifre(codice).isEmpty()) codice = formato(codice, 3);
        txtCodIva->setText(codice);
        if (!objCodiciIva.ExistCodiceIva(Variant(codice))) {
            Beep();
            MsgBox(QStringLiteral("Codice iva inesistente."), vbExclamation, windowTitle());
            Cancel = true;
            return;
        }
    }
    txtAliquota->setText(mcr::FormattaNumero(objCodiciIva.GetAliquotaIva(Variant(codice))));
}

void frmDatiFattureDettagli::cmdInsIva_Click()
{
    FlexGrid& g = *vsIVA;
    if (txtRiga->text().trimmed().isEmpty()) {
        Beep();
        mfc::ImpostaFocus(txtRiga);
        return;
    }
    if (txtCodIva->text().trimmed().isEmpty()) {
        Beep();
        mfc::ImpostaFocus(txtCodIva);
        return;
    }
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, cRiga) == txtRiga->text()) {
            rifiuta(txtRiga, QStringLiteral("Il numero riga indicato è già presente nella tabella IVA"));
            return;
        }
    QString codice = txtCodIva->text();
    const qint16 natura = objCodiciIva.GetNaturaIVAFatturaPA(codice);
    codice = txtCodIva->text();
    const QString split = objCodiciIva.GetFlagSplitPayment(codice);
    const QStringList celle = {txtRiga->text(),         txtCodIva->text(),
                               txtAliquota->text(),     txtImporto[0]->Text(),
                               txtImporto[1]->Text(),   DesNatura(natura),
                               split == QLatin1String("1") ? QStringLiteral("S") : QStringLiteral("I")};
    const int sel = g.FirstSelectedRow();
    int r;
    if (sel <= 0 || sel == g.Rows() - 1) r = g.InsertRow(celle);
    else r = g.InsertRow(celle, sel);
    for (int i = 1; i < g.Rows(); ++i) g.setIsSelected(i, false);
    g.setIsSelected(r, true);
    g.setRow(r);
    g.setTopRow(r);
    txtRiga->clear();
    txtCodIva->clear();
    txtAliquota->clear();
    txtImporto[0]->SetText(QString());
    txtImporto[1]->SetText(QString());
    mfc::ImpostaFocus(txtRiga);
}

void frmDatiFattureDettagli::cmdCancIva_Click()
{
    FlexGrid& g = *vsIVA;
    const int r = g.FirstSelectedRow();
    if (r > 0) {
        g.RemoveItem(r);
        const int dopo = g.FirstSelectedRow();
        if (dopo > 0) g.Select(dopo, 0, dopo, g.Cols() - 1);
    } else if (r < 0 && g.Rows() > 1) {
        g.RemoveItem(g.Rows() - 1);
    }
}

void frmDatiFattureDettagli::CalcolaImposta()
{
    const Currency imponibile = mcr::ConvertiInCurrency(Variant(txtImporto[0]->Text()));
    const Currency aliquota = mcr::ConvertiInCurrency(Variant(txtAliquota->text()));
    txtImporto[1]->SetText(mcr::FormattaImporto(Variant(Imposta(imponibile, aliquota))));
}

std::vector<frmDatiFattureDettagli::RigaIva> frmDatiFattureDettagli::RigheIva() const
{
    std::vector<RigaIva> righe;
    for (int r = 1; r < vsIVA->Rows(); ++r)
        righe.push_back({vsIVA->TextMatrix(r, cRiga), vsIVA->TextMatrix(r, cCodIva),
                         mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, cImponibile))),
                         mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, cImposta)))});
    return righe;
}

void frmDatiFattureDettagli::CalcolaTotali()
{
    TotaleImponibile = Currency();
    TotaleImposta = Currency();
    for (const RigaIva& r : RigheIva()) {
        TotaleImponibile += r.imponib;
        TotaleImposta += r.imposta;
    }
}

void frmDatiFattureDettagli::ProponiNumeroDocumentoEsteso()
{
    if (cmbControparte->currentIndex() != 1) return;
    if (!txtNumeroDocEsteso->text().trimmed().isEmpty() || txtNumeroDoc->text().trimmed().isEmpty()) return;
    QString esteso = txtNumeroDoc->text().toUpper();
    const QString serie = txtSerieDoc->text().trimmed();
    if (!serie.isEmpty()) esteso += QLatin1Char('/') + serie.toUpper();
    txtNumeroDocEsteso->setText(esteso);
}

void frmDatiFattureDettagli::cmbControparte_Click()
{
    if (cmbControparte->currentIndex() == 1) {
        lblCliFor->setText(QStringLiteral("Fornitore"));
        mfc::AbilitaControllo(lblNumeroDocEsteso);
        mfc::AbilitaControllo(txtNumeroDocEsteso);
    } else {
        lblCliFor->setText(QStringLiteral("Cliente"));
        mfc::DisabilitaControllo(lblNumeroDocEsteso);
        mfc::DisabilitaControllo(txtNumeroDocEsteso);
    }
    lblCliFor->adjustSize();
}

void frmDatiFattureDettagli::Localizza_Record_Righe()
{
    FlexGrid& g = *vsIVA;
    g.setRows(1);
    db::Recordset T;
    if (!objDatiFatture.LocalizzaDatiFattureRighe(T, Variant(anno), Variant(Periodo), Variant(txtNumeroReg->text())))
        return;
    std::vector<QStringList> righe;
    const auto testo = [&T](const char* campo) { return vb::AsText(T.Fields(QString::fromLatin1(campo)).Value()); };
    const auto importo = [&T](const char* campo) {
        return mcr::FormattaImporto(Variant(mcr::ConvertiInCurrency(T.Fields(QString::fromLatin1(campo)).Value())));
    };
    for (; !T.Eof(); T.MoveNext())
        righe.push_back({testo("NumRigaAVideo"), testo("CodiceIva"),
                         mcr::FormattaNumero(Variant(mcr::ConvertiInCurrency(T.Fields(QStringLiteral("Aliquota")).Value())), 2),
                         importo("Imponib"), importo("Imposta"), testo("DesNatura"), testo("EsigibilitaIVA")});
    g.AppendRows(righe);
}

void frmDatiFattureDettagli::Salva_Record_Righe(clsDatiFatture& servizio, const Variant& anno, const Variant& periodo,
                                                const Variant& numeroRegistrazione, const std::vector<RigaIva>& righe)
{
    servizio.CancellaRecordRighe(anno, periodo, numeroRegistrazione);
    for (const RigaIva& r : righe)
        servizio.SalvaRecordRighe(Variant(qint16(0)), anno, periodo, numeroRegistrazione, Variant(r.numRiga),
                                  Variant(r.codiceIva), Variant(r.imponib), Variant(r.imposta));
}

} // namespace ravo::client
