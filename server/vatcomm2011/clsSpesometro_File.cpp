// The telematic file of supply "ART21": records of 1,798 characters and CR LF,
// written row by row as the selections return them.
#include "core/ProgramFolder.h"
#include "core/TestoErrore.h"
#include "core/modComuniRavo.h"
#include "runtime/ScritturaFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "telematics/FileTelematico.h"
#include "ui/UserInterface.h"
#include "vatcomm2011/clsSpesometro.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

constexpr int kLunghezzaRecord = 1798;
// The unclassified notes the closing box names one by one: a box of 63 went below a
// 768-pixel screen; the draft print lists them all.
constexpr qsizetype kNoteMostrate = 10;
// The wrapped lines a list in a box may take: within a 768-pixel screen.
constexpr int kRigheBox = 20;
using Campo = FileTelematico::Campo;

// The refusal on one readable line: a tab, line break or separator of a name or of
// the refused value shown by its code.
[[noreturn]] void Rifiuta(const QString& errore) {
    RifiutaDati(caratteri_fiscali::Leggibile(errore));
}


// A tax code as the file holds it: cleaned as every tax file cleans it, and whole (a
// longer one is refused).
QString Codice(const Variant& v) { return campi_telematici::NumeroPulito(v); }

// The protocol of an earlier send from its digits, zero-filled to 17: a double
// cannot hold every 17-digit number.
QString Protocollo17(clsSpesometro& s, const Variant& v) {
    const QString t = vb::AsText(v).trimmed();
    bool cifre = !t.isEmpty();
    for (QChar c : t) cifre = cifre && c.isDigit() && c.unicode() < 128;
    if (cifre) return t.rightJustified(17, QLatin1Char('0'));
    return vb::AsText(s.FormatNU(v, Variant(17)));
}

// A text in upper case, trimmed and cut or blank-padded to n, as FormatAN writes it;
// plain ASCII without small letters or outer blanks (codes, numbers, series) is
// padded where it stands.
QString AllaLarghezza(clsSpesometro& s, QString t, int n) {
    const qsizetype k = t.size();
    bool semplice = k <= n && (k == 0 || (t.front() != QLatin1Char(' ') && t.back() != QLatin1Char(' ')));
    for (qsizetype i = 0; semplice && i < k; ++i) {
        const ushort u = t[i].unicode();
        semplice = u >= 0x20 && u < 0x7F && !(u >= 'a' && u <= 'z');
    }
    if (!semplice) return vb::AsText(s.FormatAN(Variant(std::move(t)), Variant(n)));
    if (k < n) t.resize(n, QLatin1Char(' '));
    return t;
}

// The rows of one selection and what the file reads of them.
class Righe {
public:
    Righe(clsSpesometro& s, db::Recordset& rs) : m_s(s), m_rs(rs) {}
    Variant Valore(const char* campo, const Variant& difetto = Variant(QString())) {
        return mcs::GetValoreCampo(m_rs.Fields(Indice(campo)), difetto);
    }
    QString An(const char* campo, int n) { return vb::AsText(m_s.FormatAN(Valore(campo), Variant(n))); }
    // The same, a cut told in `avvisi` with the subject and the field.
    QString An(const char* campo, int n, const QString& nome, QStringList& avvisi, const std::function<QString()>& soggetto) {
        const QString t = vb::AsText(Valore(campo)).trimmed();
        if (const QString taglio = campi_telematici::TaglioMaiuscolo(nome, t, n); !taglio.isEmpty())
            avvisi << soggetto() + QStringLiteral(": ") + taglio;
        return An(campo, n);
    }
    QString Dt(const char* campo) { return vb::AsText(m_s.FormatDT(Valore(campo))); }
    // Number and series of a document: "27/B", "27"; made in one text with room for
    // the blanks of its slot (it is written for every record).
    QString Documento(const char* numero, const char* serie) {
        const QString s = vb::AsText(Valore(serie));
        QString t;
        t.reserve(24 + s.size());
        t.append(vb::AsText(Valore(numero)));
        // The series after a slash, as FormattaSerieDocumento writes it.
        if (std::any_of(s.begin(), s.end(), [](QChar c) { return c != QLatin1Char(' '); })) t.append(QLatin1Char('/'));
        t.append(s);
        return AllaLarghezza(m_s, std::move(t), 15);
    }
    // The same, a number and series longer than the field told in `avvisi`: the
    // receiver reads the first 15 characters as the document's number.
    QString Documento(const char* numero, const char* serie, const QString& nome, QStringList& avvisi,
                      const std::function<QString()>& soggetto) {
        const QString n = vb::AsText(Valore(numero)), s = vb::AsText(Valore(serie));
        // Measured as written: upper case may lengthen a letter outside basic Latin ("ß").
        if (n.size() + s.size() >= 15 || std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x80; })) {
            const bool conSerie = std::any_of(s.begin(), s.end(), [](QChar c) { return c != QLatin1Char(' '); });
            const QString intero = (n + (conSerie ? QStringLiteral("/") : QString()) + s).trimmed();
            if (const QString taglio = campi_telematici::TaglioMaiuscolo(nome, intero, 15); !taglio.isEmpty())
                avvisi << soggetto() + QStringLiteral(": ") + taglio;
        }
        return Documento(numero, serie);
    }
    // An amount in whole units (nearest, halves away from zero) in its nine digits;
    // a value they cannot hold refuses the file.
    QString Importo(const char* campo, bool assoluto, const QString& record,
                    const std::function<QString()>& soggetto) {
        const Variant v = Valore(campo, Variant(0));
        double d = double(clsSpesometro::ImportoIntero(v));
        if (assoluto) d = std::fabs(d);
        if (d < 0 || d >= 1e9)
            Rifiuta(QStringLiteral("L'importo %1 del campo %2 del record %3 non sta nelle 9 cifre senza segno "
                                   "del campo (%4).")
                        .arg(vb::AsText(v), QString::fromLatin1(campo), record, soggetto()));
        return vb::AsText(m_s.FormatNU(Variant(qint32(d)), Variant(9)));
    }
    QString Nu(const char* campo, int n, const Variant& difetto) {
        return vb::AsText(m_s.FormatNU(Valore(campo, difetto), Variant(n)));
    }

private:
    // A column's position, looked up by name once per selection (the names are
    // literals, told apart by their address); an unknown name raises the layer's error.
    int Indice(const char* campo) {
        for (const auto& [nome, i] : m_indici)
            if (nome == campo) return i;
        const QString nome = QString::fromLatin1(campo);
        const int n = m_rs.FieldCount();
        int i = 0;
        while (i < n && m_rs.Fields(i).Name() != nome) ++i;
        if (i == n) {
            i = 0;
            while (i < n && m_rs.Fields(i).Name().compare(nome, Qt::CaseInsensitive) != 0) ++i;
        }
        if (i == n) (void)m_rs.Fields(nome);
        m_indici.emplace_back(campo, i);
        return i;
    }
    clsSpesometro& m_s;
    db::Recordset& m_rs;
    std::vector<std::pair<const char*, int>> m_indici;
};

void Scrivi(FileTelematico& file, const std::vector<Campo>& campi, const QString& soggetto) {
    if (!file.Scrivi(campi, soggetto)) Rifiuta(file.Errore());
}
// A detail record: the subject's text is made only to name it in a refusal.
void Scrivi(FileTelematico& file, const std::vector<Campo>& campi, const std::function<QString()>& soggetto) {
    if (file.Scrivi(campi)) return;
    QString errore = file.Errore();
    const QString chi = soggetto();
    for (const Campo& c : campi)
        if (!file.Verifica(c, chi)) {
            errore = file.Errore();
            break;
        }
    Rifiuta(errore);
}

// Blanks from the slot after `ultima` to the one before the record's last.
Campo Fine(int ultima) { return {QStringLiteral("Filler"), QString(), kLunghezzaRecord - 1 - ultima}; }
const Campo kA{QStringLiteral("Fine record"), QStringLiteral("A"), 1};

} // namespace

qint64 clsSpesometro::ImportoIntero(const Variant& importo) {
    const double d = std::round(mcs::ConvertiInDouble(importo));
    // Beyond any amount a file or a print holds; kept from overflowing.
    return qint64(std::clamp(d, -1e15, 1e15));
}

bool clsSpesometro::MakeFileTelematicoSpesometro(
    const QString& nomeFile, qint16 Tipologia_di_invio, const Variant& Protocollo_telematico_da_sostituire_o_annullare,
    const Variant& Protocollo_documento, const Variant& CodiceFiscaleContrib, const Variant& PartitaIVAContri,
    qint16 tipo_contribuente, const Variant& Cognome, const Variant& Nome, const Variant& Sesso,
    const Variant& DataNascita, const Variant& ComuneNascita, const Variant& ProvinciaNascita,
    const Variant& Denominazione, const Variant& ComuneSedeLegale, const Variant& ProvinciaSedeLegale,
    const Variant& AnnoRiferimento, const Variant& Comunicazioni_dati_di_societa_incorporata,
    const Variant& ProgrInvioTelem, const Variant& NumTotInviiTelem, const Variant& CodFiscIntermediario,
    const Variant& NumIscrizioneCaf, const Variant& ImpTrasmetViaTelemComun, const Variant& DataImpegno) {
    Q_UNUSED(ProgrInvioTelem);
    Q_UNUSED(NumTotInviiTelem);
    const auto an = [&](const Variant& v, int n) { return vb::AsText(FormatAN(v, Variant(n))); };
    const auto nu = [&](const Variant& v, int n) { return vb::AsText(FormatNU(v, Variant(n))); };
    const bool sostituisce = Tipologia_di_invio != 0;
    const bool persona = tipo_contribuente == 0;
    const auto se = [](bool c, const QString& t) { return c ? t : QString(); };
    Avvisi.clear();
    // A VAT number of ten digits would be padded into another taxpayer's.
    const QString partitaIvaContribuente = campi_telematici::NumeroPulito(PartitaIVAContri);
    if (const QString e = campi_telematici::ErrorePartitaIva(partitaIvaContribuente); !e.isEmpty())
        Rifiuta(QStringLiteral("Il campo Partita IVA del contribuente ") + e + QLatin1Char('.'));
    // A code of another shape, length or check would name nobody or another.
    for (const auto& [nome, codice] : {std::pair{"Codice fiscale del contribuente", Codice(CodiceFiscaleContrib)},
                                       std::pair{"Codice fiscale dell'intermediario", Codice(CodFiscIntermediario)}})
        if (const QString e = campi_telematici::ErroreCodiceFiscale(codice); !e.isEmpty())
            Rifiuta(QStringLiteral("Il campo ") + QString::fromUtf8(nome) + QLatin1Char(' ') + e + QLatin1Char('.'));
    // The names cut to their fields, told with what is left out.
    const auto anTesta = [&](const char* nome, const Variant& v, int n) {
        if (const QString taglio = campi_telematici::TaglioMaiuscolo(QString::fromUtf8(nome), vb::AsText(v).trimmed(), n);
            !taglio.isEmpty())
            Avvisi << QStringLiteral("contribuente: ") + taglio;
        return an(v, n);
    };

    std::vector<Campo> testa = {
        {QStringLiteral("Tipo record"), QStringLiteral("0"), 1},
        {QStringLiteral("Codice fornitura"), QStringLiteral("ART21"), 5},
        {QStringLiteral("Tipo fornitore"), QStringLiteral("47"), 2},
        {QStringLiteral("Tipologia di invio"), nu(Variant(Tipologia_di_invio), 1), 1, true},
        {QStringLiteral("Protocollo telematico da sostituire o annullare"),
         se(sostituisce, Protocollo17(*this, Protocollo_telematico_da_sostituire_o_annullare)), 17, true},
        {QStringLiteral("Protocollo documento"), se(sostituisce, nu(Protocollo_documento, 6)), 6, true},
        {QStringLiteral("Codice fiscale del contribuente"), Codice(CodiceFiscaleContrib), 16, true},
        {QStringLiteral("Partita IVA del contribuente"), vb::AsText(FormatPI(Variant(partitaIvaContribuente))), 11, true},
        {QStringLiteral("Denominazione"), se(!persona, anTesta("Denominazione", Denominazione, 60)), 60},
        {QStringLiteral("Comune della sede legale"), se(!persona, anTesta("Comune della sede legale", ComuneSedeLegale, 40)), 40},
        {QStringLiteral("Provincia della sede legale"), se(!persona, an(ProvinciaSedeLegale, 2)), 2},
        {QStringLiteral("Cognome"), se(persona, anTesta("Cognome", Cognome, 24)), 24},
        {QStringLiteral("Nome"), se(persona, anTesta("Nome", Nome, 20)), 20},
        {QStringLiteral("Sesso"), se(persona, an(Sesso, 1)), 1},
        {QStringLiteral("Data di nascita"), se(persona, vb::AsText(FormatDT(DataNascita))), 8},
        {QStringLiteral("Comune di nascita"), se(persona, anTesta("Comune di nascita", ComuneNascita, 40)), 40},
        {QStringLiteral("Provincia di nascita"), se(persona, vb::AsText(FormatPR(ProvinciaNascita, Variant(2)))), 2},
        {QStringLiteral("Anno di riferimento"), nu(AnnoRiferimento, 4), 4, true},
        {QStringLiteral("Comunicazione di societa' incorporata"), an(Comunicazioni_dati_di_societa_incorporata, 1), 1},
        {QStringLiteral("Progressivo dell'invio"), QStringLiteral("0001"), 4},
        {QStringLiteral("Numero totale degli invii"), QStringLiteral("0001"), 4},
        {QStringLiteral("Codice fiscale dell'intermediario"), Codice(CodFiscIntermediario), 16, true},
        {QStringLiteral("Numero di iscrizione all'albo dei C.A.F."), nu(NumIscrizioneCaf, 5), 5, true},
        {QStringLiteral("Impegno a trasmettere"), nu(ImpTrasmetViaTelemComun, 1), 1, true},
        {QStringLiteral("Data dell'impegno"), vb::AsText(FormatDT(DataImpegno)), 8},
        Fine(299),
        kA,
    };
    // An operation no record would take is refused before any file is written.
    const QStringList fuori = SoggettiSenzaRecord(AnnoRiferimento);
    if (!fuori.isEmpty()) {
        // Bounded as the other boxes: the first ones, then how many more.
        qsizetype mostrate = 0;
        QString elenco = mcs::RighePerAltezza(fuori, kRigheBox, mostrate).join(QStringLiteral("; "));
        if (fuori.size() > mostrate) elenco += QStringLiteral("; ... e altre %1").arg(fuori.size() - mostrate);
        Rifiuta((fuori.size() == 1 ? QStringLiteral("Operazione che nessun record del file accoglie (%1): occorre "
                                                    "correggere l'anagrafica o l'operazione.")
                                   : QStringLiteral("Operazioni che nessun record del file accoglie (%1): occorre "
                                                    "correggere l'anagrafica o le operazioni."))
                    .arg(elenco));
    }
    const QString dichiarante = QStringLiteral("contribuente");
    FileTelematico file(kLunghezzaRecord);
    // The header is checked before the file is opened.
    for (const Campo& c : testa)
        if (!file.Verifica(c, dichiarante)) Rifiuta(file.Errore());
    if (!file.Apri(nomeFile)) throw RuntimeError(err::PathFileAccessError, file.Errore());
    Scrivi(file, testa, dichiarante);

    using Selezione = bool (clsSpesometro::*)(db::Recordset&, const Variant&);
    struct Gruppo {
        char record;
        bool clienti;
        Selezione sel;
    };
    const Gruppo gruppi[] = {
        {'1', true, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNOPIVA1},
        {'1', true, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNOPIVAFattureAPrivati},
        {'2', true, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioPIVAClientiResidenti},
        {'2', false, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioPIVAFornitoriResidenti},
        {'3', true, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNRClienti},
        {'3', false, &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNRFornitori},
        {'4', true, &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVARPIVAClienti},
        {'4', false, &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVARPIVAFornitori},
        {'5', true, &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVarNRClienti},
        {'5', false, &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVarNRFornitori},
    };
    std::vector<Campo> r;
    r.reserve(32);
    for (const Gruppo& g : gruppi) {
        db::Recordset rs;
        if (!(this->*g.sel)(rs, AnnoRiferimento)) continue;
        Righe riga(*this, rs);
        const QString record = QString(QLatin1Char(g.record));
        for (; !rs.Eof(); rs.MoveNext()) {
            r.clear();
            r.push_back({QStringLiteral("Tipo record"), record, 1});
            const std::function<QString()> soggetto = [&] {
                QString t = (g.clienti ? QStringLiteral("cliente ") : QStringLiteral("fornitore ")) +
                            vb::AsText(riga.Valore("RagioneSociale"));
                if (g.record != '1')
                    t += QStringLiteral(", documento ") + riga.Documento("NumeroDocumento", "SerieDocumento").trimmed();
                return caratteri_fiscali::Leggibile(QStringLiteral("record ") + record + QStringLiteral(", ") + t);
            };
            // A resident with a VAT number (kind 0) sent with blanks in its place
            // would be an operation with nobody: refused, naming the subject.
            const auto partitaIVA = [&] {
                const Variant grezza = riga.Valore("PartitaIVACliFor");
                const Variant numero = grezza.isNull() ? grezza : Variant(campi_telematici::NumeroPulito(grezza));
                if (const QString e = campi_telematici::ErrorePartitaIva(vb::AsText(numero)); !e.isEmpty())
                    Rifiuta(QStringLiteral("Il campo Partita IVA del record %1 %2 (%3).").arg(record, e, soggetto()));
                const QString pi = vb::AsText(FormatPI(numero));
                if (pi.trimmed().isEmpty() &&
                    mcs::ConvertiInDouble(riga.Valore("IndSoggettoSpesometro", Variant(0))) == 0)
                    Rifiuta(QStringLiteral("Il campo Partita IVA del record %1 è vuoto (%2): il soggetto residente "
                                           "con partita IVA deve averla nell'anagrafica per essere comunicato.")
                                .arg(record, soggetto()));
                return pi;
            };
            const auto numero = [&](const char* campo, const char* serie, const char* nome) {
                return riga.Documento(campo, serie, QString::fromUtf8(nome), Avvisi, soggetto);
            };
            switch (g.record) {
            case '1': {
                const QString cf = Codice(riga.Valore("CodiceFiscaleCliFor"));
                // A code too long is named here, once, as any other code that names nobody.
                if (const QString e = campi_telematici::ErroreCodiceFiscale(cf); !e.isEmpty())
                    Rifiuta(QStringLiteral("Il campo Codice fiscale del record %1 %2 (%3).").arg(record, e, soggetto()));
                r.push_back({QStringLiteral("Codice fiscale"), cf, 16, true});
                r.push_back({QStringLiteral("Data dell'operazione"), riga.Dt("DataOperazione"), 8});
                r.push_back({QStringLiteral("Modalita' di pagamento"), riga.Nu("ModalitaPagamento", 1, Variant(1)), 1, true});
                r.push_back({QStringLiteral("Importo dovuto"), riga.Importo("ImportoDovuto", false, record, soggetto), 9});
                r.push_back(Fine(35));
                break;
            }
            case '2':
                r.push_back({QStringLiteral("Partita IVA"), partitaIVA(), 11, true});
                r.push_back({QStringLiteral("Data di registrazione"), riga.Dt("DataRegistrazione"), 8});
                r.push_back({QStringLiteral("Numero della fattura"), numero("NumeroDocumento", "SerieDocumento", "Numero della fattura"), 15});
                r.push_back({QStringLiteral("Modalita' di pagamento"), riga.Nu("ModalitaPagamento", 1, Variant(1)), 1, true});
                r.push_back({QStringLiteral("Imponibile"), riga.Importo("Imponibile", false, record, soggetto), 9});
                r.push_back({QStringLiteral("Imposta"), riga.Importo("Imposta", false, record, soggetto), 9});
                r.push_back({QStringLiteral("Tipologia dell'operazione"), riga.Nu("TipologiaOperazione", 1, Variant(0)), 1, true});
                r.push_back(Fine(55));
                break;
            case '4':
                r.push_back({QStringLiteral("Partita IVA"), partitaIVA(), 11, true});
                r.push_back({QStringLiteral("Codice fiscale"), Codice(riga.Valore("CodiceFiscaleCliFor")), 16, true});
                r.push_back({QStringLiteral("Data di registrazione"), riga.Dt("DataRegistrazione"), 8});
                r.push_back({QStringLiteral("Numero della nota"), numero("NumeroDocumento", "SerieDocumento", "Numero della nota"), 15});
                r.push_back({QStringLiteral("Imponibile"), riga.Importo("Imponibile", true, record, soggetto), 9});
                r.push_back({QStringLiteral("Imposta"), riga.Importo("Imposta", true, record, soggetto), 9});
                r.push_back({QStringLiteral("Data della fattura"), riga.Dt("DataFattRifNV"), 8});
                r.push_back({QStringLiteral("Numero della fattura"), numero("NumeroFattRifNV", "SerieFattRifNV", "Numero della fattura"), 15});
                r.push_back({QStringLiteral("Variazione dell'imponibile"), riga.An("TipoVariazioneImponibileNV", 1), 1});
                r.push_back({QStringLiteral("Variazione dell'imposta"), riga.An("TipoVariazioneImpostaNV", 1), 1});
                r.push_back(Fine(94));
                break;
            default: {  // '3' and '5': the non-resident subject, then the operation
                const double tipo = mcs::ConvertiInDouble(riga.Valore("IndSoggettoSpesometro", Variant(0)));
                const bool personaNR = tipo == 3 || tipo == 4, societa = tipo == 2 || tipo == 4;
                const auto an = [&](const char* campo, int n, const char* nome) {
                    return riga.An(campo, n, QString::fromUtf8(nome), Avvisi, soggetto);
                };
                r.push_back({QStringLiteral("Cognome"), se(personaNR, an("Cognome", 24, "Cognome")), 24});
                r.push_back({QStringLiteral("Nome"), se(personaNR, an("Nome", 20, "Nome")), 20});
                r.push_back({QStringLiteral("Data di nascita"), se(personaNR, riga.Dt("DataNascita")), 8});
                r.push_back({QStringLiteral("Comune di nascita"), se(personaNR, an("ComuneNascita", 40, "Comune di nascita")), 40});
                r.push_back({QStringLiteral("Provincia di nascita"),
                             se(personaNR, vb::AsText(FormatPR(riga.Valore("ProvinciaNascita"), Variant(2)))), 2});
                r.push_back({QStringLiteral("Stato del domicilio"), se(personaNR, riga.An("CodiceUICNazioneDomicilio", 3)), 3});
                r.push_back({QStringLiteral("Ragione sociale"), se(societa, an("RagioneSociale", 60, "Ragione sociale")), 60});
                r.push_back({QStringLiteral("Citta' della sede legale"), se(societa, an("CittaSedeLegale", 40, "Citta' della sede legale")), 40});
                r.push_back({QStringLiteral("Stato della sede legale"),
                             se(societa, riga.An("CodiceUICNazioneSedeLegale", 3)), 3});
                r.push_back({QStringLiteral("Indirizzo della sede legale"), se(societa, an("IndirizzoSedeLegale", 40, "Indirizzo della sede legale")), 40});
                r.push_back({QStringLiteral("Data di registrazione"), riga.Dt("DataRegistrazione"), 8});
                r.push_back({QStringLiteral("Numero del documento"), numero("NumeroDocumento", "SerieDocumento", "Numero del documento"), 15});
                if (g.record == '3') {
                    r.push_back({QStringLiteral("Modalita' di pagamento"), riga.Nu("ModalitaPagamento", 1, Variant(1)), 1, true});
                    r.push_back({QStringLiteral("Imponibile"), riga.Importo("Imponibile", false, record, soggetto), 9});
                    r.push_back({QStringLiteral("Imposta"), riga.Importo("Imposta", false, record, soggetto), 9});
                    r.push_back({QStringLiteral("Tipologia dell'operazione"), riga.Nu("TipologiaOperazione", 1, Variant(0)), 1, true});
                    r.push_back(Fine(284));
                } else {
                    r.push_back({QStringLiteral("Imponibile"), riga.Importo("Imponibile", true, record, soggetto), 9});
                    r.push_back({QStringLiteral("Imposta"), riga.Importo("Imposta", true, record, soggetto), 9});
                    r.push_back({QStringLiteral("Data della fattura"), riga.Dt("DataFattRifNV"), 8});
                    r.push_back({QStringLiteral("Numero della fattura"), numero("NumeroFattRifNV", "SerieFattRifNV", "Numero della fattura"), 15});
                    r.push_back({QStringLiteral("Variazione dell'imponibile"), riga.An("TipoVariazioneImponibileNV", 1), 1});
                    r.push_back({QStringLiteral("Variazione dell'imposta"), riga.An("TipoVariazioneImpostaNV", 1), 1});
                    r.push_back(Fine(307));
                }
            }
            }
            r.push_back(kA);
            Scrivi(file, r, soggetto);
        }
    }

    testa.front().testo = QStringLiteral("9");
    Scrivi(file, testa, dichiarante);
    const QStringList note = NoteNonClassificate(AnnoRiferimento);
    // The cut texts go to their list first: a list that cannot be written leaves the old
    // file. Named for the company and the run, so that another run (of this company or
    // another's, in the shared Temp folder) never writes over it.
    QString elencoTagli;
    if (!Avvisi.isEmpty()) {
        QDir().mkpath(TempFolder());
        QString azienda = partitaIvaContribuente;
        if (azienda.isEmpty()) azienda = Codice(CodiceFiscaleContrib);
        azienda.removeIf([](QChar c) { return !(c.isLetterOrNumber() && c.unicode() < 0x80); });
        QTemporaryFile nome(TempFolder() + QStringLiteral("/SegnalazioniFileTelematicoSpesometro_") + azienda +
                            QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_HHmmss_")) +
                            QStringLiteral("XXXXXX.txt"));
        nome.setAutoRemove(false);
        // The temporary file gives the name; the checked writer the bytes.
        if (!nome.open())
            throw RuntimeError(err::PathFileAccessError,
                               QStringLiteral("Impossibile creare l'elenco dei testi troncati nella cartella ") +
                                   TempFolder() + QStringLiteral(": ") + nome.errorString());
        elencoTagli = nome.fileName();
        nome.close();
        QString messaggio;
        if (!ScritturaFile::Scrivi(elencoTagli, (Avvisi.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(),
                                   &messaggio)) {
            QFile::remove(elencoTagli);
            throw RuntimeError(err::PathFileAccessError, messaggio);
        }
    }
    if (!file.Chiudi()) throw RuntimeError(err::PathFileAccessError, file.Errore());
    // Left out by rule, yet not in silence: the user classifies them and writes again.
    // The box names the first ones, so that it fits the screen; the draft print lists all.
    if (!note.isEmpty())
        ui().MsgBox(QStringLiteral("Il file è stato creato senza le note di variazione seguenti, che non sono "
                                   "classificate: occorre indicare se accorparle alla fattura o comunicarle, poi "
                                   "creare di nuovo il file.\n") +
                        mcs::ElencoPerMessaggio(note, kNoteMostrate,
                                                QStringLiteral("l'elenco completo è nella stampa del brogliaccio "
                                                               "dell'anno.")),
                    vbOKOnly + vbExclamation, QStringLiteral("Metodo MakeFileTelematicoSpesometro"));
    // Written as the records say, and not in silence: the first ones here, all in the list.
    if (!Avvisi.isEmpty()) {
        // As many as the box shows within the screen's height: a long name takes several lines.
        qsizetype mostrati = 0;
        const QStringList primi = mcs::RighePerAltezza(Avvisi, kRigheBox, mostrati);
        QString testo = (Avvisi.size() == 1 ? QStringLiteral("Il file è stato creato con 1 testo troncato alla "
                                                             "larghezza del suo campo:\n")
                                            : QStringLiteral("Il file è stato creato con %1 testi troncati alla "
                                                             "larghezza del loro campo:\n")
                                                  .arg(Avvisi.size())) +
                        primi.join(QStringLiteral("\n"));
        if (Avvisi.size() > mostrati) testo += QStringLiteral("\n... e altri %1.").arg(Avvisi.size() - mostrati);
        testo += QStringLiteral("\nL'elenco completo è nel file ") + elencoTagli + QLatin1Char('.');
        ui().MsgBox(testo, vbOKOnly + vbExclamation, QStringLiteral("Metodo MakeFileTelematicoSpesometro"));
    }
    return true;
}

} // namespace ravo
