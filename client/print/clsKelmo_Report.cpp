// The report path of the print object: the layout loading, the binding to the
// rows, the adjustments of sections and controls, and ShowReport.
#include "core/FileTesto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "print/Esportazioni.h"
#include "print/PagineReport.h"
#include "print/arKelmoReport.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoReportParametri.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QFileInfo>
#include <algorithm>

namespace ravo::client {

namespace mcr = modComuniRavo;
using print::Controllo;
using print::Sezione;
using print::TipoControllo;

namespace {

clsKelmo::DialogoParametri& dialogoParametri()
{
    static clsKelmo::DialogoParametri d;
    return d;
}

// A file by its folder and name, whatever the case of the name on disk.
QString trovaFile(const QString& path)
{
    const QFileInfo fi(path);
    return FileTesto::TrovaFile(fi.path(), fi.fileName());
}

} // namespace

void clsKelmo::RegistraDialogoParametri(DialogoParametri dialogo)
{
    dialogoParametri() = std::move(dialogo);
}

namespace {

// Every control of the kind and name, section by section in position order.
template <class F>
void perNome(arKelmoReport& r, TipoControllo tipo, const QString& nome, F f)
{
    for (qint32 i = 0; i < r.SectionCount(); ++i)
        for (Controllo& c : r.Sections(i).Controls)
            if (c.tipo == tipo && c.name == nome)
                f(c);
}

} // namespace

bool clsKelmo::CaricaLayoutReport()
{
    // The company's own layout of the same name wins, also when the standard one is missing.
    QString cartella = modRavoClient::PathArchiviAzienda.trimmed();
    QString candidato;
    if (!cartella.isEmpty()) {
        cartella = mcr::TogliBarraFinale(cartella) + QStringLiteral("/ReportPersonalizzati");
        mcr::CreaCartella(cartella);
        candidato = FileTesto::TrovaFile(cartella, mcr::NomeFile(m_nomeReport));
    }
    if (!candidato.isEmpty() && mcr::EsisteFile(candidato)) {
        m_nomeReport = candidato;
    } else {
        const QString standard = trovaFile(m_nomeReport);
        if (!mcr::EsisteFile(standard)) {
            mcr::MousePointerDefault();
            Beep();
            MsgBox(QStringLiteral("Impossibile trovare il report ") + m_nomeReport, vbCritical,
                   QStringLiteral("Connessione al report richiesto"));
            return false;
        }
        m_nomeReport = standard;
    }
    QString errore;
    if (!m_report->Carica(m_nomeReport, &errore))
        throw RuntimeError(31037, QStringLiteral("Impossibile caricare il report %1: %2").arg(m_nomeReport, errore));
    return true;
}

bool clsKelmo::ConnectReportToDB(const QString& NomeDB, QString& sqlstm, const QString& PasswordDB,
                                 std::vector<Variant>* parametri)
{
    // The rows come from the open connection; a database path and password have no use.
    Q_UNUSED(NomeDB);
    Q_UNUSED(PasswordDB);
    mcr::MousePointerClessidra();
    try {
        if (!CaricaLayoutReport()) {
            mcr::MousePointerDefault();
            m_printDestination = 0;   // a caller that ignores the result outputs nothing
            return false;
        }
        const QString fileIni = mcr::TogliEstensione2(m_nomeReport) + QStringLiteral(".ini");
        std::vector<Variant> valori;
        if (mcr::EsisteFile(fileIni)) {
            mcr::MousePointerDefault();
            const EsitoParametri esito = dialogoParametri() ? dialogoParametri()(fileIni) : ChiediParametriReport(fileIni);
            if (esito.caricato) {
                sqlstm = esito.premutoOk ? esito.sqlStmConParametri : QString();
                if (esito.premutoOk)
                    valori = esito.parametri;
            }
            mcr::MousePointerClessidra();
        }
        if (parametri)
            *parametri = valori;
        Sezione* corpo = m_report->layout().sezione(QStringLiteral("Corpo"));
        if (!corpo)
            throw RuntimeError(5, QStringLiteral("Il report %1 non ha la sezione \"Corpo\".").arg(m_nomeReport));
        Controllo* dati = nullptr;
        for (Controllo& c : corpo->Controls) {
            if (c.name.left(14).toUpper() == QLatin1String("DAODATACONTROL")) {
                dati = &c;
                break;
            }
        }
        if (!dati) {
            Controllo c;
            c.tipo = TipoControllo::DataControl;
            c.name = QStringLiteral("DAODataControl1");
            corpo->Controls.push_back(c);
            dati = &corpo->Controls.back();
        }
        dati->tipo = TipoControllo::DataControl;
        // A blank statement is no statement: the layout's own record source stays.
        if (!sqlstm.trimmed().isEmpty()) {
            dati->RecordSource = sqlstm;
            m_report->Parametri = std::move(valori);
        }
        m_report->Tag = m_titoloReport;
        SetTestoParametro(QStringLiteral("@titoloreport"), m_titoloReport);
    } catch (...) {
        mcr::MousePointerDefault();
        throw;
    }
    mcr::MousePointerDefault();
    return true;
}

void clsKelmo::SetTestoParametro(const QString& NomeParametro, const QString& TestoParametro)
{
    // A placeholder is matched by its text, not its name.
    for (qint32 i = 0; i < m_report->SectionCount(); ++i)
        for (Controllo& c : m_report->Sections(i).Controls)
            if (c.tipo == TipoControllo::TextBox && c.Text == NomeParametro)
                c.Text = TestoParametro;
}

void clsKelmo::SetOutputFormatCampo(const QString& nomeCampo, const QString& OutputFormat)
{
    perNome(*m_report, TipoControllo::TextBox, nomeCampo, [&](Controllo& c) { c.OutputFormat = OutputFormat; });
}

void clsKelmo::SetFieldNameCampo(const QString& nomeCampo, const QString& NomeCampoDB)
{
    perNome(*m_report, TipoControllo::TextBox, nomeCampo, [&](Controllo& c) { c.fieldName = NomeCampoDB; });
}

void clsKelmo::NascondiControllo(const QString& nomeControllo)
{
    perNome(*m_report, TipoControllo::TextBox, nomeControllo, [](Controllo& c) { c.Visible = false; });
}

void clsKelmo::SetCaptionLabel(const QString& NomeLabel, const QString& CaptionLabel)
{
    perNome(*m_report, TipoControllo::Label, NomeLabel, [&](Controllo& c) { c.Text = CaptionLabel; });
}

void clsKelmo::AttivaPageBreakDopoSezione(const QString& NomeSezione)
{
    for (qint32 i = 0; i < m_report->SectionCount(); ++i)
        if (m_report->Sections(i).name == NomeSezione)
            m_report->Sections(i).NewPage = 2;
}

void clsKelmo::SetScriptToSection(const QString& sectionName, const QString& vbScript)
{
    LeggiRegoleSezione(vbScript, QStringLiteral("SetScriptToSection"));
    for (qint32 i = 0; i < m_report->SectionCount(); ++i)
        if (m_report->Sections(i).name == sectionName)
            m_report->Sections(i).Script = vbScript;
}

void clsKelmo::SetScriptToActiveReportObject(const QString& vbScript)
{
    LeggiRegolaReport(vbScript, QStringLiteral("SetScriptToActiveReportObject"));
    m_report->Script() = vbScript;
}

void clsKelmo::CollegaSottoreport1(const QString& nomeControllo, const QString& nomeFileSottoReport,
                                   const QString& nomeDatabase, const QString& sqlRecordsource)
{
    Q_UNUSED(nomeDatabase);   // the rows come from the open connection
    std::shared_ptr<arKelmoReport> sotto;
    perNome(*m_report, TipoControllo::SubReport, nomeControllo, [&](Controllo& c) {
        if (!sotto) {
            sotto = std::make_shared<arKelmoReport>();
            QString errore;
            if (!sotto->Carica(nomeFileSottoReport, &errore))
                throw RuntimeError(31037,
                                   QStringLiteral("Impossibile caricare il report %1: %2").arg(nomeFileSottoReport, errore));
            Sezione* corpo = sotto->layout().sezione(QStringLiteral("Corpo"));
            Controllo* dati = corpo ? corpo->controllo(QStringLiteral("DAODataControl1")) : nullptr;
            if (!dati)
                throw RuntimeError(5, QStringLiteral("Il report %1 non ha il controllo dati \"DAODataControl1\" in \"Corpo\".")
                                          .arg(nomeFileSottoReport));
            dati->RecordSource = sqlRecordsource;
        }
        c.Object = sotto;
    });
}

void clsKelmo::eseguiReport()
{
    mcr::MousePointerClessidra();
    try {
        m_report->Run();
    } catch (...) {
        mcr::MousePointerDefault();
        throw;
    }
    mcr::MousePointerDefault();
}

void clsKelmo::eseguiReportInExcel()
{
    mcr::MousePointerClessidra();
    try {
        // The older file of the name stays until the new one is whole.
        print::EsportazioneXlsx xlsx(m_fileName);
        // One column for each field of the detail: headings and totals go to the
        // column of the field they stand over.
        const auto testuale = [](const Controllo& c) {
            return c.Visible && (c.tipo == TipoControllo::TextBox || c.tipo == TipoControllo::Label ||
                                 c.tipo == TipoControllo::PageNumber);
        };
        std::vector<double> xs;
        for (qint32 i = 0; i < m_report->SectionCount(); ++i)
            if (m_report->Sections(i).tipo == print::TipoSezione::Detail)
                for (const Controllo& c : m_report->Sections(i).Controls)
                    if (testuale(c))
                        xs.push_back(c.left);
        if (xs.empty())
            for (qint32 i = 0; i < m_report->SectionCount(); ++i)
                for (const Controllo& c : m_report->Sections(i).Controls)
                    if (testuale(c))
                        xs.push_back(c.left);
        xlsx.ColonnePerX(std::move(xs));
        // The rows of the report as they are printed: the page header once at the top,
        // each of its lines a row and an empty row before the data; no page footers
        // (page numbers and carried totals are the paper's).
        bool testata = false;
        bool righe = false;
        m_report->Osservatore = [&](const print::Sezione& s, std::vector<print::CellaRiga>&& celle) {
            righe = true;
            if (s.tipo == print::TipoSezione::PageFooter || (s.tipo == print::TipoSezione::PageHeader && testata))
                return;
            celle.erase(std::remove_if(celle.begin(), celle.end(),
                                       [](const print::CellaRiga& c) { return c.testo.isEmpty() && c.valore.isEmpty(); }),
                        celle.end());
            if (s.tipo == print::TipoSezione::PageHeader) {
                testata = true;
                if (!celle.empty()) {
                    xlsx.AggiungiSezione(std::move(celle));
                    xlsx.AggiungiRiga({});
                }
                return;
            }
            if (!celle.empty())
                xlsx.AggiungiSezione(std::move(celle));
        };
        m_report->SoloPaginaCorrente = true;
        m_report->Run();
        m_report->SoloPaginaCorrente = false;
        m_report->Osservatore = nullptr;
        // A saved report file brings its pages, not its rows: each printed line is a row.
        if (!righe)
            print::RighePagine(m_report->Documento(), xlsx);
        // The writer's own result: every row in the file, or the cause.
        m_fileScritto = xlsx.Chiudi(&m_erroreUscita);
    } catch (...) {
        m_report->Osservatore = nullptr;
        m_report->SoloPaginaCorrente = false;
        mcr::MousePointerDefault();
        throw;
    }
    mcr::MousePointerDefault();
}

void clsKelmo::ShowReport(QWidget* objFormCovering)
{
    m_fileScritto = false;
    m_erroreUscita.clear();
    if (m_printDestination < 1 || m_printDestination > 8)
        return;
    const bool esportazione = m_printDestination >= 6 && !gestoreRegistrato(m_printDestination);
    if (esportazione && m_printDestination == 8) {
        eseguiReportInExcel();
        destinazioneEsportazione(objFormCovering, true);
        return;
    }
    eseguiReport();
    if (m_printDestination == 3) {
        mcr::MousePointerClessidra();
        QString errore;
        const bool ok = m_report->Salva(m_fileName, &errore);
        mcr::MousePointerDefault();
        if (!ok)
            throw RuntimeError(err::PathFileAccessError, QStringLiteral("Errore di accesso al percorso/file: %1").arg(errore));
        m_fileScritto = true;
        return;
    }
    // The pages go where the drawn documents' outputs read them.
    *m_doc = m_report->TogliDocumento();
    cambiaStile();
    switch (m_printDestination) {
    case 1:
        // The report's own preview window when the program has one; else the drawn one.
        if (anteprimaReportRegistrata()) {
            MostraAnteprimaReport(print::PagineDiDocumento(*m_doc), objFormCovering);
            break;
        }
        EndDoc(objFormCovering);
        break;
    case 2:
        EndDoc(objFormCovering);
        break;
    case 4:
        destinazionePdf(false, true);
        break;
    case 5:
        destinazionePdf(true, true);
        break;
    default:
        if (esportazione)
            esportaDocumento();
        destinazioneEsportazione(objFormCovering, true);
        break;
    }
}

} // namespace ravo::client
