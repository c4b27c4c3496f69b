// The telematic file of the annual lists (supply "ECF"): a header, the customer
// and the supplier records (the fields of a list one sequence cut into records of
// 70 slots), the totals and the trailer, records of 1,798 characters and CR LF.
#include "core/TestoErrore.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "telematics/FileTelematico.h"
#include "telematics/clsAllagatiCliFor.h"
#include <algorithm>

#include <map>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

constexpr int kLunghezzaRecord = 1798;
constexpr int kCampiRecord = 70;

using Campo = FileTelematico::Campo;

// A refusal of the data, on one readable line: the window shows it as its own message.
[[noreturn]] void Rifiuta(const QString& errore) { RifiutaDati(caratteri_fiscali::Leggibile(errore)); }

// A tax code or VAT number as the file holds it: cleaned as every tax file cleans it,
// and whole.
QString Codice(const Variant& v) {
    if (v.isNull()) throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Uso non valido di Null"));
    return campi_telematici::NumeroPulito(v);
}

const char* const kTotali[22] = {"CL004001", "CL004002", "CL005001", "CL006001", "CL007001", "CL008001",
                                 "CL008002", "CL009001", "CL010001", "CL011001", "FR004001", "FR004002",
                                 "FR005001", "FR006001", "FR007001", "FR008001", "FR009001", "FR009002",
                                 "FR010001", "FR011001", "FR012001", "FR013001"};

// The records of one list as its fields come: each filled slot is two fields (the
// code in 8, the value in 16), a record written as soon as it holds 70.
class Lista {
public:
    Lista(FileTelematico& file, QChar tipo) : m_file(file), m_tipo(tipo) {}

    void Accoda(const QString& codice, const QString& valore, int larghezza, const QString& soggetto) {
        m_campi.push_back({codice, codice, 8, true});
        m_campi.push_back({codice, valore, larghezza, true});
        if (larghezza < 16) m_campi.push_back({codice, QString(), 16 - larghezza});
        // Checked here, where the subject is known: a record may carry several.
        for (std::size_t i = m_campi.size() - (larghezza < 16 ? 3 : 2); i < m_campi.size(); ++i)
            if (!m_file.Verifica(m_campi[i], soggetto)) Rifiuta(m_file.Errore());
        if (++m_conteggio == kCampiRecord) Scrivi();
    }
    void Residuo() {
        if (m_conteggio > 0) Scrivi();
    }

private:
    void Scrivi() {
        std::vector<Campo> record;
        record.reserve(m_campi.size() + 4);
        record.push_back({QStringLiteral("Tipo record"), QString(m_tipo), 1});
        record.insert(record.end(), m_campi.begin(), m_campi.end());
        record.push_back({QStringLiteral("Campi non utilizzati"), QString(), 24 * (kCampiRecord - m_conteggio) + 116});
        record.push_back({QStringLiteral("Fine record"), QStringLiteral("A"), 1});
        if (!m_file.Scrivi(record)) Rifiuta(m_file.Errore());
        m_campi.clear();
        m_conteggio = 0;
    }

    FileTelematico& m_file;
    QChar m_tipo;
    std::vector<Campo> m_campi;
    int m_conteggio = 0;
};

} // namespace

Variant clsAllagatiCliFor::MakeFileTelematico(const QString& nomeFile, const DatiFileTelematico& d) {
    FileTelematico file(kLunghezzaRecord);
    Avvisi.clear();
    Doppi.clear();
    const auto an = [&](const Variant& v, int n) { return vb::AsText(FormatAN(v, Variant(n))); };
    // A name cut to its field is written as the record says, and told.
    const auto anTesta = [&](const char* nome, const Variant& v, int n) {
        if (!v.isNull())
            if (const QString t = campi_telematici::TaglioMaiuscolo(QString::fromUtf8(nome), vb::AsText(v).trimmed(), n);
                !t.isEmpty())
                Avvisi << QStringLiteral("Contribuente: ") + t + QLatin1Char('.');
        return an(v, n);
    };
    const auto nu = [&](const Variant& v, int n) { return vb::AsText(FormatNU(v, Variant(n))); };
    const auto dt = [&](const Variant& v) { return vb::AsText(FormatDT(v)); };

    // Every value is formatted (and refused) before the file is opened.
    std::vector<Campo> testa = {
        {QStringLiteral("Tipo record"), QStringLiteral("0"), 1},
        {QStringLiteral("Codice fornitura"), QStringLiteral("ECF"), 3},
        {QStringLiteral("Tipo fornitore"), QStringLiteral("00"), 2},
        {QStringLiteral("Versione"), QStringLiteral("38"), 2},
        {QStringLiteral("Codice fiscale del contribuente"), Codice(d.CodiceFiscaleContrib), 16, true},
        {QStringLiteral("Partita IVA del contribuente"), Codice(d.PartitaIVAContri), 11, true},
        {QStringLiteral("Cognome"), anTesta("Cognome", d.Cognome, 26), 26},
        {QStringLiteral("Nome"), anTesta("Nome", d.Nome, 25), 25},
        {QStringLiteral("Sesso"), an(d.Sesso, 1), 1},
        {QStringLiteral("Data di nascita"), dt(d.DataNascita), 8},
        {QStringLiteral("Comune di nascita"), anTesta("Comune di nascita", d.ComuneNascita, 40), 40},
        {QStringLiteral("Provincia di nascita"), vb::AsText(FormatPR(d.ProvinciaNascita, Variant(2))), 2},
        {QStringLiteral("Denominazione"), anTesta("Denominazione", d.Denominazione, 70), 70},
        {QStringLiteral("Comune della sede legale"), anTesta("Comune della sede legale", d.ComuneSedeLegale, 40), 40},
        {QStringLiteral("Provincia della sede legale"), an(d.ProvinciaSedeLegale, 2), 2},
        {QStringLiteral("Codice fiscale del soggetto obbligato"), Codice(d.CodiceFiscaleSogg), 16, true},
        {QStringLiteral("Anno di riferimento"), nu(d.AnnoRiferimento, 4), 4, true},
        {QStringLiteral("Progressivo dell'invio"), nu(d.ProgrInvioTelem, 4), 4, true},
        {QStringLiteral("Numero totale degli invii"), nu(d.NumTotInviiTelem, 4), 4, true},
        {QStringLiteral("Codice fiscale dell'intermediario"), Codice(d.CodFiscIntermediario), 16, true},
        {QStringLiteral("Numero di iscrizione all'albo dei C.A.F."), nu(d.NumIscrizioneCaf, 5), 5, true},
        {QStringLiteral("Impegno a trasmettere"), nu(d.ImpTrasmetViaTelemComun, 1), 1, true},
        {QStringLiteral("Data dell'impegno"), dt(d.DataImpegno), 8},
        {QStringLiteral("Filler"), QString(), 1490},
        {QStringLiteral("Fine record"), QStringLiteral("A"), 1},
    };
    const QString dichiarante = QStringLiteral("contribuente");
    // A number of another length or check digit would name another taxpayer; a
    // company's tax code (digits only) follows the same rule.
    if (const QString e = campi_telematici::ErrorePartitaIva(Codice(d.PartitaIVAContri)); !e.isEmpty())
        Rifiuta(QStringLiteral("Il campo Partita IVA del contribuente ") + e + QLatin1Char('.'));
    for (const auto& [campo, valore] : {std::pair{"Codice fiscale del contribuente", Codice(d.CodiceFiscaleContrib)},
                                        std::pair{"Codice fiscale del soggetto obbligato", Codice(d.CodiceFiscaleSogg)},
                                        std::pair{"Codice fiscale dell'intermediario", Codice(d.CodFiscIntermediario)}})
        if (const QString e = campi_telematici::ErroreCodiceFiscale(valore); !e.isEmpty())
            Rifiuta(QStringLiteral("Il campo ") + QString::fromUtf8(campo) + QLatin1Char(' ') + e + QLatin1Char('.'));
    if (!file.Apri(nomeFile)) throw RuntimeError(err::PathFileAccessError, file.Errore());
    if (!file.Scrivi(testa, dichiarante)) Rifiuta(file.Errore());

    const bool conCodiceFiscale = mcs::ConvertiInDouble(d.DatiCliFor) == 0;
    for (const bool clienti : {true, false}) {
        const QString prefisso = clienti ? QStringLiteral("CL") : QStringLiteral("FR");
        const QString tipoSoggetto = clienti ? QStringLiteral("cliente ") : QStringLiteral("fornitore ");
        db::Recordset rs;
        if (!LocalizzaTuttiRecordTotali(rs, d.AnnoRiferimento, Variant(clienti ? QStringLiteral("C") : QStringLiteral("F"))))
            continue;
        Lista lista(file, clienti ? QLatin1Char('1') : QLatin1Char('2'));
        qint32 soggetti = 0;
        QString precedente, soggetto;
        bool primo = true;
        // The first subject of each VAT number (cleaned as written) in the list.
        std::map<QString, QString> numeri;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codice =
                vb::AsText(mcs::GetValoreCampo(rs.Fields(QStringLiteral("CodiceCliFor")), Variant(QString())));
            if (primo || codice != precedente) {
                primo = false;
                precedente = codice;
                const QString nome =
                    vb::AsText(mcs::GetValoreCampo(rs.Fields(QStringLiteral("RagioneSociale")), Variant(QString())));
                soggetto = tipoSoggetto + codice + (nome.isEmpty() ? QString() : QLatin1Char(' ') + nome);
                ++soggetti;
                lista.Accoda(prefisso + QStringLiteral("001001"), vb::AsText(FormatNPNonPosizionale(Variant(soggetti), Variant(16))), 16,
                             soggetto);
                if (conCodiceFiscale) {
                    const QString cf =
                        Codice(mcs::GetValoreCampo(rs.Fields(QStringLiteral("CodiceFiscale")), Variant(QString())));
                    // A code too long is named here, once, as any other code that names nobody.
                    if (const QString e = campi_telematici::ErroreCodiceFiscale(cf); !e.isEmpty())
                        Rifiuta(QStringLiteral("Il campo %1 (codice fiscale) del %2 %3.")
                                    .arg(prefisso + QStringLiteral("002001"), caratteri_fiscali::Leggibile(soggetto), e));
                    lista.Accoda(prefisso + QStringLiteral("002001"), cf, 16, soggetto);
                }
                const QString pi = Codice(mcs::GetValoreCampo(rs.Fields(QStringLiteral("PartitaIVA")), Variant(QString())));
                // The lists hold subjects with a VAT number only: a blank one would be sent as such.
                if (pi.isEmpty())
                    Rifiuta(QStringLiteral("Il campo %1 (partita IVA) è vuoto: il %2 deve avere la partita IVA "
                                           "nell'anagrafica per essere comunicato.")
                                .arg(prefisso + QStringLiteral("003001"), caratteri_fiscali::Leggibile(soggetto)));
                if (const QString e = campi_telematici::ErrorePartitaIva(pi); !e.isEmpty()) {
                    // A counterpart abroad with a resident's kind: what to change is its kind.
                    const QString paese = campi_telematici::PaeseEstero(cn, !clienti, codice.trimmed(), pi);
                    Rifiuta(paese.isEmpty()
                                ? QStringLiteral("Il campo %1 (partita IVA) del %2 %3.")
                                      .arg(prefisso + QStringLiteral("003001"), caratteri_fiscali::Leggibile(soggetto), e)
                                : QStringLiteral("Il campo %1 (partita IVA) del %2 vale '%3': %4.")
                                      .arg(prefisso + QStringLiteral("003001"), caratteri_fiscali::Leggibile(soggetto),
                                           caratteri_fiscali::Leggibile(pi), campi_telematici::PartitaIvaEstera(paese)));
                }
                lista.Accoda(prefisso + QStringLiteral("003001"), pi, 11, soggetto);
                if (!pi.isEmpty()) {
                    const auto [it, nuovo] = numeri.emplace(pi, soggetto);
                    if (!nuovo)
                        Doppi << caratteri_fiscali::Leggibile(QStringLiteral("Il %1 ha la partita IVA %2 anche del %3: "
                                                                             "nel file sono due righi %4 distinti.")
                                                                  .arg(soggetto, pi, it->second, prefisso));
                }
            }
            const Variant valore = mcs::GetValoreCampo(rs.Fields(QStringLiteral("Valore")), Variant(0));
            const QString identificativo =
                vb::AsText(mcs::GetValoreCampo(rs.Fields(QStringLiteral("Identificativo")), Variant(0)));
            // The whole number, right-aligned; a longer one would lose its first digits.
            const QString numero = vb::AsText(FormatNUNonPosizionale(valore, Variant(40))).trimmed();
            if (numero.size() > 16)
                Rifiuta(QStringLiteral("Il valore %1 del campo %2 supera le 16 posizioni del campo (%3).")
                            .arg(numero, identificativo, caratteri_fiscali::Leggibile(soggetto)));
            lista.Accoda(vb::AsText(FormatIDCampo(Variant(identificativo))),
                         vb::AsText(FormatNUNonPosizionale(valore, Variant(16))), 16, soggetto);
        }
        lista.Residuo();
    }

    std::vector<Campo> totali = {
        {QStringLiteral("Tipo record"), QStringLiteral("3"), 1},
        {QStringLiteral("Numero clienti"), nu(Variant(GetNumeroCliFor(d.AnnoRiferimento, Variant(QStringLiteral("C")))), 8), 8, true},
        {QStringLiteral("Numero fornitori"), nu(Variant(GetNumeroCliFor(d.AnnoRiferimento, Variant(QStringLiteral("F")))), 8), 8, true},
    };
    for (const char* codice : kTotali) {
        const double totale = GetTotaliOperazioni(d.AnnoRiferimento, Variant(QString::fromLatin1(codice)));
        const QString numero = vb::AsText(FormatNUNonPosizionale(Variant(totale), Variant(40))).trimmed();
        if (numero.size() > 20)
            Rifiuta(QStringLiteral("Il totale %1 del campo %2 supera le 20 posizioni del campo.").arg(numero, QLatin1String(codice)));
        totali.push_back({QString::fromLatin1(codice), vb::AsText(FormatNUNonPosizionale(Variant(totale), Variant(20))), 20, true});
    }
    totali.push_back({QStringLiteral("Filler"), QString(), 1340});
    totali.push_back({QStringLiteral("Fine record"), QStringLiteral("A"), 1});
    if (!file.Scrivi(totali)) Rifiuta(file.Errore());

    testa.front().testo = QStringLiteral("9");
    if (!file.Scrivi(testa, dichiarante)) Rifiuta(file.Errore());
    if (!file.Chiudi()) throw RuntimeError(err::PathFileAccessError, file.Errore());
    return Variant();
}

} // namespace ravo
