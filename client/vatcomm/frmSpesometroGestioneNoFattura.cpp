// The operations without invoice and their editor; see frmSpesometroGestioneNoFattura.h.
#include "client/vatcomm/frmSpesometroGestioneNoFattura.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ListaCombo.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/CampoCliFor.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// ---- Editor ----

frmSpesometroDettagliNoFattura::frmSpesometroDettagliNoFattura(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmSpesometroDettagliNoFattura"), QStringLiteral("Dettagli operazione senza fattura"),
                  QStringLiteral("mnuChiudi"), parent),
      m_cliFor(std::make_unique<clsClientiFornitori>())
{
    m_cliFor->cn = mrc::ConnessioneAziendaAttiva();
    GroupBox* fra = dsp::Riquadro(QStringLiteral("Frame1"), QString(), superficie(), 120, 60, 8400, 3420);
    constexpr int xl = 120, xc = 2160;
    dsp::Etichetta(QStringLiteral("lblRigo"), QStringLiteral("Rigo"), fra, xl, 240);
    txtRigo->setParent(fra);
    Posiziona(txtRigo, xc, 240, 1200, 315);
    dsp::Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo"), fra, xl, 660);
    cmbControparte = dsp::Lista(QStringLiteral("cmbControparte"), fra, xc, 660, 1800);
    lblCliFor = dsp::Etichetta(QStringLiteral("lblCliFor"), QStringLiteral("Cli/For"), fra, xl, 1080);
    dsp::Collegamento(lblCliFor);
    txtCliFor = CampoTesto(QStringLiteral("txtCliFor"), fra, 6, xc, 1080, 900);
    txtRagSociale = CampoTesto(QStringLiteral("txtRagSociale"), fra, 100, xc + 960, 1080, 5160);
    txtRagSociale->setReadOnly(true);
    dsp::Etichetta(QStringLiteral("lblDataDoc"), QStringLiteral("Data operazione"), fra, xl, 1500);
    txtDataDoc = new TextBoxDate(fra);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));
    Posiziona(txtDataDoc, xc, 1500, 1500, 315);
    dsp::Etichetta(QStringLiteral("lblImporto"), QStringLiteral("Importo dovuto"), fra, xl, 1920);
    txtImporto[0] = new ValutaBox(fra);
    txtImporto[0]->setObjectName(QStringLiteral("txtImporto(0)"));
    Posiziona(txtImporto[0], xc, 1920, 1800, 315);
    dsp::Etichetta(QStringLiteral("lblNoleggio"), QStringLiteral("Tipo noleggio/leasing"), fra, xl, 2340);
    cmbNoleggio = dsp::Lista(QStringLiteral("cmbNoleggio"), fra, xc, 2340, 2700);
    dsp::Etichetta(QStringLiteral("lblTipoSoggetto"), QStringLiteral("Tipo sogg. Spesom."), fra, xl, 2760);
    cmbTipoSoggetto = dsp::Lista(QStringLiteral("cmbTipoSoggetto"), fra, xc, 2760, 3600);
    auto* nota = new QLabel(QStringLiteral("N.B. Il codice fiscale viene letto dinamicamente dall'anagrafica clienti"), fra);
    nota->setObjectName(QStringLiteral("lblNota"));
    Posiziona(nota, xl, 3120, 8100, 255);
    DimensioneSuperficie(8640, 3540);

    Inizializza();
    mfc::DisabilitaControllo(txtRagSociale);
    CollegaControparte(cmbControparte, lblCliFor);
    Init_Controlli();
    Campo(txtCliFor, QStringLiteral("Indicare il codice cliente/fornitore desiderato - F4 per lista"));
    ImpostaCampoCliFor(*eventi(), txtCliFor, txtRagSociale, lblCliFor, *m_cliFor);
    Campo(txtDataDoc, QString());
    eventi()->onValidate(txtDataDoc, [this](bool& Cancel) { mfc::ValidateData(txtDataDoc, Cancel); });
    for (QWidget* c : {static_cast<QWidget*>(txtImporto[0]), static_cast<QWidget*>(cmbControparte),
                       static_cast<QWidget*>(cmbNoleggio), static_cast<QWidget*>(cmbTipoSoggetto)})
        Campo(c, QString());
}

frmSpesometroDettagliNoFattura::~frmSpesometroDettagliNoFattura() = default;

void frmSpesometroDettagliNoFattura::Init_Controlli()
{
    cmbTipoSoggetto->clear();
    cmbTipoSoggetto->addItems({QStringLiteral("Titolare di Partita IVA"), QStringLiteral("Non titolare di Partita IVA"),
                               QStringLiteral("Non residente persona giuridica"),
                               QStringLiteral("Non residente persona fisica"),
                               QStringLiteral("Non residente assoc. senza pers. giurid.")});
    cmbTipoSoggetto->setCurrentIndex(1);
    RiempiControparte(cmbControparte);
    cmbNoleggio->clear();
    cmbNoleggio->addItems({QStringLiteral(" =Non è un noleggio"), QStringLiteral("A=Autovettura"),
                           QStringLiteral("B=Caravan"), QStringLiteral("C=Altri veicoli"),
                           QStringLiteral("D=Unità di diporto"), QStringLiteral("E=Aereomobili")});
    cmbNoleggio->setCurrentIndex(0);
}

bool frmSpesometroDettagliNoFattura::Verifica_campi_obbligatori()
{
    if (txtCliFor->text().trimmed().isEmpty()) return Obbligatorio(txtCliFor);
    // Compared exactly and with its sign: 3,600.00 passes, any negative amount fails.
    if (mcr::ConvertiInCurrency(Variant(txtImporto[0]->Text())) < Currency(3600)) {
        Beep();
        MsgBox(QStringLiteral("Devono essere comunicate solo operazioni con importo uguale o superiore a 3600 Euro."),
               vbExclamation, windowTitle());
        txtImporto[0]->setEnabled(true);
        mfc::ImpostaFocus(txtImporto[0]);
        if (!txtImporto[0]->isAncestorOf(QApplication::focusWidget())) txtImporto[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmSpesometroDettagliNoFattura::Ok()
{
    if (!Verifica_campi_obbligatori()) return;
    const QString tipo = ControparteEsistente(*m_cliFor, cmbControparte, txtCliFor, windowTitle());
    if (tipo.isEmpty()) return;
    ID = mcr::ConvertiInLong(Variant(txtRigo->text()));
    IndicatoreCliFor = tipo;
    CodiceCliFor = txtCliFor->text();
    RagioneSociale = txtRagSociale->text();
    DataOperazione = txtDataDoc->Text();
    IndTipoNoleggio = qint16(cmbNoleggio->currentIndex());
    ImportoDocumento = mcr::ConvertiInCurrency(Variant(txtImporto[0]->Text()));
    premutoOk = true;
    chiusuraSenzaValidazione = true;
    accept();
}

// ---- Grid ----

namespace {

FinestraComunicazione::Impostazioni impostazioniFinestra()
{
    FinestraComunicazione::Impostazioni i;
    i.nome = QStringLiteral("frmSpesometroGestioneNoFattura");
    i.caption = QStringLiteral("Gestione operazioni spesometro 2013 - Caricamento manuale di operazioni senza fattura");
    // Every year the extraction offers, so that what it extracts can be shown here.
    ListaTesti anni;
    clsSpesometro2013().InitAnni(anni);
    i.anni = anni.voci;
    i.chiaveAnno = QStringLiteral("Spesometro anno corrente no fattura");
    i.captionAggiorna = QStringLiteral("Aggiorna campi coll.");
    i.legenda = true;
    i.titoloLegenda = QStringLiteral("LEGENDA");
    i.suggerimentoLegenda = QStringLiteral("DX mouse sulla tabella per Export CSV");
    i.colonnaCodiceFiscale = 5;
    i.captionExport = QStringLiteral("Export griglia in formato CSV");
    i.tooltipGriglia = QStringLiteral("Click su intestazione colonna per ordinamento, doppio click per modifica.");
    i.orizzontale = true;
    i.intestazioni = {"ID", "Anno", "IndicatoreCliFor", "CodiceCliFor", "RagioneSociale", "CodiceFiscaleCliFor",
                      "PartitaIVACliFor", "DataOperazione", "ImportoDocumento", "IndTipoNoleggio"};
    return i;
}

QString dataValida(const QString& d) { return vb::IsDate(Variant(d)) ? d : QString(); }

} // namespace

frmSpesometroGestioneNoFattura::frmSpesometroGestioneNoFattura(QWidget* parent)
    : FinestraComunicazione(impostazioniFinestra(), parent)
{
    objSpesometro.cn = cn;
    setRigaMemorizzata({QStringLiteral("Spesometro2013NoFattura"),
                        {"ID", "Anno", "IndicatoreCliFor", "CodiceCliFor", "DataOperazione", "ImportoDocumento",
                         "IndTipoNoleggio"},
                        {0, 1, 2, 3, 7, 8, 9}});
    Completa();
}

frmSpesometroGestioneNoFattura::~frmSpesometroGestioneNoFattura() = default;

void frmSpesometroGestioneNoFattura::Aggiorna() { CaricaDati(mcr::ConvertiInLong(Variant(GetAnnoFromToolbar()))); }

void frmSpesometroGestioneNoFattura::CaricaDati(qint32 anno)
{
    db::Recordset T;
    bool trovato = false;
    {
        Clessidra cl;
        trovato = objSpesometro.LocalizzaRecordGestioneSpesometroNoFattura(T, Variant(anno));
    }
    // The heading shows the field names also for a year without operations.
    CaricaRecordset(T, trovato, true);
}

void frmSpesometroGestioneNoFattura::DopoCaricamento()
{
    vsMovimenti->setColFormat(8, QStringLiteral("###,###,##0.00"));
    ImpostaColorazioneGriglia();
}

void frmSpesometroGestioneNoFattura::AggiungiRigo()
{
    frmSpesometroDettagliNoFattura f(this);
    f.txtRigo->setText(QString());
    if (mostraEditor) mostraEditor(f);
    else f.exec();
    if (!f.premutoOk) return;
    salva(f, 0);
}

void frmSpesometroGestioneNoFattura::ModificaRigo()
{
    if (!RigoValido()) return;
    const int r = vsMovimenti->Row();
    const FlexGrid& g = *vsMovimenti;
    frmSpesometroDettagliNoFattura f(this);
    {
        Clessidra cl;
        f.txtRigo->setText(g.TextMatrix(r, 0));
        f.cmbTipoSoggetto->setCurrentIndex(1);
        if (g.TextMatrix(r, 2) == QLatin1String("F")) f.cmbControparte->setCurrentIndex(1);
        else if (g.TextMatrix(r, 2) == QLatin1String("C")) f.cmbControparte->setCurrentIndex(0);
        f.txtCliFor->setText(g.TextMatrix(r, 3));
        f.txtRagSociale->setText(g.TextMatrix(r, 4));
        const Variant data(g.TextMatrix(r, 7));
        f.txtDataDoc->SetText(vb::IsDate(data) ? vb::CDate(data).date().toString(QStringLiteral("dd/MM/yyyy"))
                                               : QStringLiteral("__/__/____"));
        const int noleggio = int(mcr::ConvertiInSingle(Variant(g.TextMatrix(r, 9))));
        f.cmbNoleggio->setCurrentIndex(noleggio >= 0 && noleggio < f.cmbNoleggio->count() ? noleggio : 0);
        f.txtImporto[0]->SetText(mcr::FormattaImporto(Variant(g.TextMatrix(r, 8))));
    }
    if (mostraEditor) mostraEditor(f);
    else f.exec();
    if (!f.premutoOk) return;
    salva(f, r);
}

void frmSpesometroGestioneNoFattura::salva(frmSpesometroDettagliNoFattura& f, int r)
{
    FlexGrid& g = *vsMovimenti;
    const qint32 anno = mcr::ConvertiInLong(Variant(GetAnnoFromToolbar()));
    qint32 nuovoID = 0;
    const bool salvato = SalvaRigo(f.ID, [&](qint32& id) {
        bool cancel = false;
        return objSpesometro.SalvaRecordNoFattura(Variant(f.ID), Variant(anno), Variant(f.IndicatoreCliFor),
                                                  Variant(f.CodiceCliFor), Variant(f.RagioneSociale),
                                                  Variant(f.DataOperazione), Variant(f.ImportoDocumento),
                                                  Variant(f.IndTipoNoleggio), id, mrc::clientID,
                                                  mrc::HandleFinestra(this), cancel);
    }, nuovoID);
    if (!salvato) return;
    if (r == 0) {
        g.setRows(g.Rows() + 1);
        r = g.Rows() - 1;
        g.setTextMatrix(r, 0, QString::number(nuovoID));
        g.setTextMatrix(r, 1, QString::number(anno));
    } else if (nuovoID != f.ID) {
        // Stored again under a new key (deleted elsewhere meanwhile): the key shown follows it.
        g.setTextMatrix(r, 0, QString::number(nuovoID));
    }
    g.setTextMatrix(r, 2, f.IndicatoreCliFor);
    g.setTextMatrix(r, 3, f.CodiceCliFor);
    g.setTextMatrix(r, 4, f.RagioneSociale);
    g.setTextMatrix(r, 7, dataValida(f.DataOperazione));
    g.setTextMatrix(r, 9, QString::number(f.IndTipoNoleggio));
    g.setTextMatrix(r, 8, mcr::FormattaImporto(Variant(f.ImportoDocumento)));
}

qint32 frmSpesometroGestioneNoFattura::CancellaRecord(const QString& id)
{
    return objSpesometro.CancellaRecordNoFattura(Variant(id));
}

QString frmSpesometroGestioneNoFattura::TitoloStampa() const
{
    return QStringLiteral("Stampa dei dati relativi allo spesometro. Esercizio: ") + GetAnnoFromToolbar();
}

} // namespace ravo::client
