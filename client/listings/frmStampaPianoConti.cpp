// The chart-of-accounts print dialog; see frmStampaPianoConti.h.
#include "listings/frmStampaPianoConti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/BarraRecord.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPianoConti.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/clsStampaPianoConti.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

// Text put into the two period fields when they are switched off, so they show the bare mask and
// keep no old date.
const QString kDataVuota = QStringLiteral("__/__/____");

// Both query builders pass their values through here, so a typed group code or a computer name
// reaches the SQL as a quoted literal and never as bare text.
QString lit(const QString& v) { return ravo::modComuniRavo::TestoSQL(Variant(v)); }

} // namespace

// Builds the whole dialog in order: services first, then widgets, then field rules, then the
// starting state. The rules take pointers to the fields, so each field must exist before its rule
// is set.
frmStampaPianoConti::frmStampaPianoConti(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmStampaPianoConti"), QStringLiteral("Stampa piano dei conti"), true, parent),
      m_stampa(std::make_unique<clsStampaPianoConti>()), m_azienda(std::make_unique<clsAnagraficaAzienda>()),
      m_parametri(std::make_unique<clsParametriAzienda>()), m_prog(std::make_unique<clsProgAzienda>()),
      m_saldi(std::make_unique<clsSaldiContabili>()), m_piano(std::make_unique<clsPianoConti>()) {
    // The connection is fetched once and shared by all six services, so the calculation and the
    // lookups of account and company names read the same company's data.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    m_stampa->cn = cn;
    m_azienda->cn = cn;
    m_parametri->cn = cn;
    m_prog->cn = cn;
    m_saldi->cn = cn;
    m_piano->cn = cn;

    using namespace Disposizione;
    QWidget* s = superficie();
    GroupBox* FrameBox1 = Riquadro(QStringLiteral("FrameBox1"), QStringLiteral("Tipo di stampa"), s, 120, 60, 6975, 1035);
    const char* const tipi[] = {"Stampa anagrafica piano dei conti", "Stampa contabile piano dei conti"};
    // The index carries the meaning used throughout: 0 is the plain list of the chart, 1 the print
    // with balances. The tops come out at 300 and 660.
    for (int i = 0; i < 2; ++i) {
        optTipoStampa[i] = new QRadioButton(QString::fromUtf8(tipi[i]), FrameBox1);
        optTipoStampa[i]->setObjectName(QStringLiteral("optTipoStampa(%1)").arg(i));
        Posiziona(optTipoStampa[i], 240, 300 + i * 360, 3600, 255);
        Suggerimento(optTipoStampa[i], QStringLiteral("Indicare il tipo di stampa richiesto"), false);
        connect(optTipoStampa[i], &QRadioButton::clicked, this, [this] { tipoStampaClick(); });
    }

    GroupBox* Frame2 = Riquadro(QStringLiteral("Frame2"), QStringLiteral("Selezioni"), s, 120, 1155, 6975, 2415);
    chkSaldiDiversiZero = Casella(QStringLiteral("chkSaldiDiversiZero"),
                                  QStringLiteral("Solo sottoconti con saldo diverso da zero"), Frame2, 240, 300, 4800);
    Etichetta(QStringLiteral("lblDataUltimoScarico"), QStringLiteral("Data ultimo scarico prima nota"), Frame2, 240, 690);
    // Display only, with no keyboard focus. Its text is still an input, because stampaContabile
    // hands it to the calculation.
    txtDataUltimoScarico = Testo(QStringLiteral("txtDataUltimoScarico"), Frame2, 3000, 660, 1215, 0);
    txtDataUltimoScarico->setReadOnly(true);
    txtDataUltimoScarico->setFocusPolicy(Qt::NoFocus);
    fraPeriodoSaldi = Riquadro(QStringLiteral("fraPeriodoSaldi"), QStringLiteral("Periodo"), Frame2, 120, 1050, 6735, 675);
    auto data = [](const QString& nome, QWidget* padre, int left, int top) {
        auto* d = new TextBoxDate(padre);
        d->setObjectName(nome);
        Posiziona(d, left, top, 1695, 315);
        return d;
    };
    lblDallaData = Etichetta(QStringLiteral("lblDallaData"), QStringLiteral("Dalla data"), fraPeriodoSaldi, 120, 300);
    txtDaData = data(QStringLiteral("txtDaData"), fraPeriodoSaldi, 1080, 270);
    lblAllaData = Etichetta(QStringLiteral("lblAllaData"), QStringLiteral("Alla data"), fraPeriodoSaldi, 3240, 300);
    txtAData = data(QStringLiteral("txtAData"), fraPeriodoSaldi, 4200, 270);
    Etichetta(QStringLiteral("lblDaGruppo"), QStringLiteral("Da gruppo"), Frame2, 240, 1920);
    txtDaGruppo = Testo(QStringLiteral("txtDaGruppo"), Frame2, 1200, 1890, 375, 2);
    Etichetta(QStringLiteral("lblAGruppo"), QStringLiteral("A gruppo"), Frame2, 1920, 1920);
    txtAGruppo = Testo(QStringLiteral("txtAGruppo"), Frame2, 2880, 1890, 375, 2);
    Etichetta(QStringLiteral("lblDataStampa"), QStringLiteral("Data di stampa"), Frame2, 3600, 1920);
    txtDataStampa = data(QStringLiteral("txtDataStampa"), Frame2, 4920, 1890);

    // ---- Field rules ----
    Suggerimento(chkSaldiDiversiZero,
                 QStringLiteral("Indicare se si desiderano solo i sottoconti con saldo diverso da zero"), false);
    // The last posting date is passed as a function, not as a value, so the rule can ask for it
    // when needed instead of keeping the one known when the dialog opened.
    ImpostaCampoData(txtDaData, QStringLiteral("Data iniziale di stampa"), RuoloData::InizioDopoScarico, nullptr,
                     [] { return DataUltimoScarico(); });
    // Leaving the start also completes a partly typed date.
    eventi()->onLostFocus(txtDaData, [this] {
        mrc::RipristinaCampo(txtDaData);
        mrc::NormalizzaData(txtDaData->txtData());
    });
    // The end date is checked in relation to the start field, hence the extra pointer to
    // txtDaData.
    ImpostaCampoData(txtAData, QStringLiteral("Data finale di stampa"), RuoloData::FineDopoInizio, txtDaData);
    ImpostaCampoData(txtDataStampa, QStringLiteral("Data di stampa"), RuoloData::DataStampa);
    for (auto [campo, aiuto] : {std::pair{txtDaGruppo, QStringLiteral("Codice gruppo iniziale.")},
                                std::pair{txtAGruppo, QStringLiteral("Codice gruppo finale.")}}) {
        // A plain copy of the pointer, because a structured binding cannot be captured by a lambda
        // before C++20. The lambda captures it by value, as it outlives this loop.
        QLineEdit* c = campo;
        ImpostaSoloCifre(c, aiuto);
        // A group of value other than 0 in two digits; empty or 0 stay as typed.
        eventi()->onValidate(c, [c](bool&) {
            // The padding matters because QueryAnagraficaPianoConti compares groups as text: "5"
            // would sort after "10", while "05" sorts before it. A typed 0 is left alone but is
            // not empty, so it still acts as a bound.
            if (!mcr::ConvertiInCurrency(Variant(c->text())).isZero())
                c->setText(vb::Format(Variant(c->text()), QStringLiteral("00")));
        });
    }

    // setChecked does not emit clicked, so the handler has to be called by hand to bring the other
    // fields into line with the starting choice.
    optTipoStampa[0]->setChecked(true);
    tipoStampaClick();
    // Must follow tipoStampaClick, which blanks both period fields for type 0 and would wipe a
    // start date loaded earlier.
    CaricaInizioPeriodo(txtDaData, txtDataUltimoScarico);
    Completa(7215, 3690, optTipoStampa[0]);
    mfc::DisabilitaCampo(txtDataUltimoScarico);
}

// Defined here because the service classes are complete types in this file, as their smart
// pointers need in order to delete them.
frmStampaPianoConti::~frmStampaPianoConti() = default;

// Serves both buttons, and reading button 1 is enough because radio buttons under one parent
// exclude each other. It can be run again at any time, as it depends only on the current choice.
void frmStampaPianoConti::tipoStampaClick() {
    const bool contabile = optTipoStampa[1]->isChecked();
    fraPeriodoSaldi->setEnabled(contabile);
    for (TextBoxDate* d : {txtDaData, txtAData}) {
        // Switching to the plain list erases the period, and switching back only enables the
        // fields: dates typed before are not restored here.
        if (contabile) {
            mfc::AbilitaControllo(d);
        } else {
            mfc::DisabilitaControllo(d);
            d->SetText(kDataVuota);
        }
    }
    // The group range and the print date stay enabled for both types. The checkbox keeps its tick
    // while disabled, which does no harm because only stampaContabile reads it.
    for (QWidget* c : std::initializer_list<QWidget*>{lblDallaData, lblAllaData, chkSaldiDiversiZero})
        c->setEnabled(contabile);
}

// One row per record of the chart, at whatever level it sits. Filled parts are joined with dots:
// group 01, account 02 and sub-account 0003 give "01.02.0003", and a row without a sub-account
// gives "01.02". The ELSE '' branches matter, since joining a NULL would make the whole code NULL.
QString frmStampaPianoConti::QueryAnagraficaPianoConti(const QString& daGruppo, const QString& aGruppo) {
    auto pieno = [](const QString& c) { return QStringLiteral("coalesce(P.[%1], '') <> ''").arg(c); };
    QStringList colonne = {
        QStringLiteral("P.[Gruppo] || CASE WHEN %1 THEN '.' || P.[Conto] ELSE '' END || "
                       "CASE WHEN %2 THEN '.' || P.[Sottoconto] ELSE '' END AS [Sottoconto]")
            .arg(pieno(QStringLiteral("Conto")), pieno(QStringLiteral("Sottoconto"))),
        QStringLiteral("P.[Descrizione]"),
        QStringLiteral("CASE P.[IndDiBilancio] WHEN '0' THEN 'Sit. patrimoniale' WHEN '1' THEN 'Conto economico' "
                       "WHEN '2' THEN 'Conti di riepilogo' ELSE NULL END AS [IndBilancio]"),
        // Only a sub-account row says whether it goes into the balance sheet.
        QStringLiteral("CASE WHEN %1 THEN CASE WHEN P.[SottocontoInBilancio] = '1' THEN 'Si' ELSE 'No' END ELSE '' END "
                       "AS [IndSottocontoInBilancio]")
            .arg(pieno(QStringLiteral("Sottoconto"))),
        QStringLiteral("trim(P.[IndiceRicBilancio]) AS [IndiceRicBilancio]")};
    // Each reference is prefixed with its sign: sign '0' with reference "A5" gives "+A5". Any
    // other sign, NULL included, gives "-", and an empty reference gives an empty text whatever
    // its sign.
    for (int i = 1; i <= 5; ++i)
        colonne << QStringLiteral("CASE WHEN length(coalesce(P.[Riferimento%1Iva11], '')) > 0 THEN "
                                  "CASE WHEN P.[Iva11Segno%1] = '0' THEN '+' ELSE '-' END || P.[Riferimento%1Iva11] "
                                  "ELSE '' END AS [Indicatore%1_Iva11]")
                       .arg(i);
    for (int i = 1; i <= 5; ++i) colonne << QStringLiteral("P.[Libero%1]").arg(i);
    // Both bounds are inclusive and either may be missing: "02" and "04" select groups 02 to 04,
    // "02" alone selects everything from 02 on, and two empty fields leave the filter out.
    QString where;
    if (!daGruppo.isEmpty() && !aGruppo.isEmpty())
        where = QStringLiteral(" WHERE P.[Gruppo] BETWEEN %1 AND %2").arg(lit(daGruppo), lit(aGruppo));
    else if (!daGruppo.isEmpty())
        where = QStringLiteral(" WHERE P.[Gruppo] >= %1").arg(lit(daGruppo));
    else if (!aGruppo.isEmpty())
        where = QStringLiteral(" WHERE P.[Gruppo] <= %1").arg(lit(aGruppo));
    // Sorting on the three separate columns, not on the joined code, puts a row with empty lower
    // parts ahead of the rows beneath it.
    return QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM [Piano Dei Conti] P") +
           where + QStringLiteral(" ORDER BY P.[Gruppo], P.[Conto], P.[Sottoconto];");
}

// Reads the work table of clsStampaPianoConti, so it only makes sense after
// MakeStampaContabilePianoConti has run with the same computer name. The filter keeps apart rows
// stored under other computers, and Progressivo sets the print order.
QString frmStampaPianoConti::QueryStampaContabilePianoConti(const QString& nomeComputer) {
    return QStringLiteral("SELECT [ClientName], [Progressivo], [Conto], [Descrizione], [SaldoIniziale], "
                          "[DareProgressivo], [AvereProgressivo], [DarePeriodo], [AverePeriodo], "
                          "[SaldoAttualeAssoluto], [DareAvereSaldoAttuale] FROM [") +
           clsStampaPianoConti::TabellaStampa + QStringLiteral("] WHERE [ClientName] = ") + lit(nomeComputer) +
           QStringLiteral(" ORDER BY [ClientName], [Progressivo];");
}

// An empty print date becomes today's before either print starts. stampaContabile relies on this,
// since it converts the field with CDate.
void frmStampaPianoConti::Elabora() {
    if (TestoDataCampo(txtDataStampa).isEmpty())
        txtDataStampa->SetText(vb::Date().date().toString(QStringLiteral("dd/MM/yyyy")));
    if (optTipoStampa[0]->isChecked()) stampaAnagrafica();
    else stampaContabile();
}

// Needs no preparation step: the report runs straight on the chart. The descriptions of the two
// bounds are looked up with empty account and sub-account, which addresses the group itself.
void frmStampaPianoConti::stampaAnagrafica() {
    const QString da = txtDaGruppo->text(), a = txtAGruppo->text();
    StampaReport(QStringLiteral("STAMPA ANAGRAFICA PIANO DEI CONTI"), QStringLiteral("/Stampa anagrafica piano conti.xml"),
                 QueryAnagraficaPianoConti(da, a),
                 {{QStringLiteral("@dagruppo"), da},
                  {QStringLiteral("@agruppo"), a},
                  {QStringLiteral("@dadesgruppo"), m_piano->GetDescrizione(Variant(da), Variant(QString()), Variant(QString()))},
                  {QStringLiteral("@adesgruppo"), m_piano->GetDescrizione(Variant(a), Variant(QString()), Variant(QString()))}});
}

// Works in two steps: the service calculates the balances for this computer, then the report reads
// them back through QueryStampaContabilePianoConti. The computer name links the two, so it is read
// once and used for both.
void frmStampaPianoConti::stampaContabile() {
    const QString computer = mcr::GetNomeComputer();
    bool fatto;
    {
        // The block limits the wait cursor to the calculation: its object is destroyed at the
        // closing brace, before the report is opened.
        Clessidra cl;
        // Nothing reads this variable after the call; the report takes its @dadata from the field.
        Variant daData(txtDaData->Text());
        fatto = m_stampa->MakeStampaContabilePianoConti(
            *this, computer, *m_saldi, *m_prog, Variant(), Variant(mrc::ElaboratoPressoRagioneSociale()),
            Variant(mrc::ElaboratoPressoPartitaIva()),
            Variant(mrc::PathApplicazione() + QStringLiteral("/Temp/StamPian.txt")), Variant(txtDataUltimoScarico->text()),
            Variant(txtDataStampa->Text()), daData, Variant(txtAData->Text()), Variant(txtDaGruppo->text()),
            Variant(txtAGruppo->text()), Variant(chkSaldiDiversiZero->isChecked()));
    }
    // When the calculation reports failure no report is opened, so rows left in the work table are
    // not printed as if they were new.
    if (!fatto) return;
    const QString da = txtDaGruppo->text(), a = txtAGruppo->text();
    // One number format, with the decimals set for amounts, goes to six report fields. Their names
    // are the query's amount columns with "txt" in front, so a renamed column has to be followed
    // here.
    const QString importi = mrc::GetFormatoNumero(mrc::Decimali_importi);
    std::vector<Formato> formati;
    for (const char* f : {"txtSaldoIniziale", "txtDareProgressivo", "txtAvereProgressivo", "txtDarePeriodo",
                          "txtAverePeriodo", "txtSaldoAttualeAssoluto"})
        formati.push_back({QString::fromLatin1(f), importi});
    // The period goes in through TestoDataCampo, the same helper Elabora uses to recognise an
    // empty date. The print date is written out in full, with weekday and month names, so
    // "05/01/2024" becomes a Friday in January.
    StampaReport(
        QStringLiteral("STAMPA CONTABILE PIANO DEI CONTI"), QStringLiteral("/Stampa contabile piano conti.xml"),
        QueryStampaContabilePianoConti(computer),
        {{QStringLiteral("@dagruppo"), da},
         {QStringLiteral("@agruppo"), a},
         {QStringLiteral("@dadesgruppo"), m_piano->GetDescrizione(Variant(da), Variant(QString()), Variant(QString()))},
         {QStringLiteral("@adesgruppo"), m_piano->GetDescrizione(Variant(a), Variant(QString()), Variant(QString()))},
         {QStringLiteral("@dadata"), TestoDataCampo(txtDaData)},
         {QStringLiteral("@adata"), TestoDataCampo(txtAData)},
         {QStringLiteral("@nomeazienda"), vb::AsText(m_azienda->GetRagioneSocialeAzienda())},
         {QStringLiteral("@partitaiva"), vb::AsText(m_azienda->GetPartitaIVAAzienda())},
         {QStringLiteral("@datastampa"),
          vb::Format(Variant(vb::CDate(Variant(txtDataStampa->Text()))), QStringLiteral("dddd dd mmmm yyyy"))}},
        formati);
}

} // namespace ravo::client
