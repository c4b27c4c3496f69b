// The writer of the 2013 VAT communication file; see FileSpesometro2013.h.
#include "vatcomm/FileSpesometro2013.h"
#include "vatcomm/clsSpesometro2013.h"
#include "vatcomm/LetturaRiga.h"
#include "vatcomm/Spesometro2013Sql.h"
#include "core/TestoErrore.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "ui/UserInterface.h"
#include <QBuffer>
#include <QDateTime>
#include "runtime/ScritturaFile.h"
#include <algorithm>

namespace ravo {
namespace mcs = modComuniRavo;

namespace {

// The writer's records add up to this length. A page record, for instance, has a head of 89
// positions, a body of 1800, a filler of 8 and a closing letter. A field added or widened in one
// of the records has to be taken out of its fillers.
constexpr int kRecord = 1898;
// The body of one page record, 75 slots of 24 positions. Impaginazione cuts the module texts by
// this length and CorpoPagina walks it in steps of 24, so it must stay a multiple of 24.
constexpr int kPagina = 1800;

using namespace lettura_riga;

// A value that is not numeric equals no number, so a null or textual flag counts as not set
// instead of raising a conversion error.
bool Uguale(const Variant& v, double n) { return Numerico(v) && mcs::ConvertiInDouble(v) == n; }
// Non-numeric input gives -1, which matches none of the indices compared below. The cast drops
// decimals, so 1.9 counts as 1.
qint32 Intero(const Variant& v) { return Numerico(v) ? qint32(mcs::ConvertiInDouble(v)) : -1; }

// A value of the positional records as it stands: a control character or one
// outside Windows-1252 is refused by the record's own check, naming the field.
Variant Pulito(const Variant& v) {
    // Null and Empty become the same empty text, so the formatting calls that follow get a string
    // in both cases.
    if (v.isNull() || v.isEmpty()) return Variant(QString());
    return v;
}

FileTelematico::Campo C(const char* nome, const QString& testo, int larghezza, bool intero = false) {
    return {QString::fromLatin1(nome), testo, larghezza, intero};
}
FileTelematico::Campo Vuoto(int larghezza) { return {QStringLiteral("filler"), QString(), larghezza, false}; }
// A tax code of the positional records as FormatCF writes it, without blanks of any
// kind, but whole: one longer than its field is refused by the record's check, not
// cut into another code; one of digits only is 11 with its check digit, or refused
// naming whose code it is.
QString CodiceIntero(clsSpesometro2013& s, const Variant& v, const QString& chi) {
    // The code is cleaned once and the checks and the formatting both work on that result, so what
    // was checked is what is written.
    const QString pulito = campi_telematici::NumeroPulito(v);
    const QString carattere = campi_telematici::ErroreCarattereCodice(pulito);
    // A code over 16 characters with no bad character skips the shape check and goes on whole, so
    // that the 16-position field refuses it for its length. With a bad character, or at 16
    // characters or fewer, it goes through the tax code check and the refusal says whose code it
    // is.
    if (const QString e = pulito.size() > 16 && carattere.isEmpty() ? QString() : campi_telematici::ErroreCodiceFiscale(pulito);
        !e.isEmpty())
        RifiutaDati(caratteri_fiscali::Leggibile(QStringLiteral("Il campo ") + chi + QLatin1Char(' ') + e + QLatin1Char('.')));
    // FormatCF gets 16 characters at most, so there is nothing for it to cut. A clean code of 17
    // is returned unformatted and meets the record's length check.
    return pulito.size() > 16 ? pulito : vb::AsText(s.FormatCF(Variant(pulito)));
}
// These names serve twice: inside the refusals of CodiceIntero and, in record A, as the name of
// the field itself. Both refusals therefore speak of the same person.
const QString kContribuente = QStringLiteral("codice fiscale del contribuente");
const QString kFirmatario = QStringLiteral("codice fiscale del firmatario");
const QString kIntermediario = QStringLiteral("codice fiscale dell'intermediario");

} // namespace

QString GeneratoreFileSpesometro::Sigla(Quadro q) {
    // Indexed by the enum value, so the order here must be that of Quadro, as in RighePerModulo
    // and Richiesto. There is no range check: m_quadro is -1 outside a quadro and has to be tested
    // before it is cast and passed here.
    static const char* const sigle[] = {"FA", "SA", "BL", "FE", "FR", "NE", "NR", "DF", "FN", "SE", "TU"};
    return QString::fromLatin1(sigle[q]);
}

int GeneratoreFileSpesometro::RighePerModulo(Quadro q) {
    // Rows that fit in one module, in the order of Sigla. With 6 for FE, the seventh document
    // opens module 2 and is numbered there as row 001 again.
    static const int righe[] = {3, 3, 1, 6, 6, 10, 10, 10, 3, 3, 3};
    return righe[q];
}

// The parameters are held by reference and written to during the run: the count of warnings goes
// back through them, and so does the intermediary's code that record A may empty. With
// senzaVerifiche the older writer runs, without the warnings report and with its own page order
// and numbering.
GeneratoreFileSpesometro::GeneratoreFileSpesometro(clsSpesometro2013& s, ParametriFileSpesometro& p,
                                                   bool senzaVerifiche)
    : m_s(s), m_p(p), m_senzaVerifiche(senzaVerifiche), m_file(kRecord) {}

bool GeneratoreFileSpesometro::Richiesto(Quadro q) const {
    // The flags are listed in the order of the enum, as pointers, so no Variant is copied. A
    // quadro is requested when its flag is numerically 1; another number, a null or a text leaves
    // it out.
    const Variant* flag[] = {&m_p.quadroFA, &m_p.quadroSA, &m_p.quadroBL, &m_p.quadroFE, &m_p.quadroFR, &m_p.quadroNE,
                             &m_p.quadroNR, &m_p.quadroDF, &m_p.quadroFN, &m_p.quadroSE, &m_p.quadroTU};
    return Uguale(*flag[q], 1);
}

void GeneratoreFileSpesometro::Segnala(const QString& riga) {
    // The pointer is set while Esegui runs with its checks on; otherwise the line is dropped. The
    // count is copied to the parameters after each line, so it is up to date even when a later
    // refusal ends the run.
    if (m_segnalazioni) {
        m_segnalazioni->Riga(riga);
        m_p.numeroSegnalazioni = m_segnalazioni->numeroSegnalazioni;
    }
}

// Appends one coded field to the module being built, after checking it. VAT numbers and tax codes
// are checked before the append, because padding or cutting could turn them into someone else's.
// The characters are checked after it, on the text as it will stand in the record.
void GeneratoreFileSpesometro::Accoda(const QString& codice, const Variant& valore, const QString& tipo) {
    const bool codiceFiscale = tipo == QLatin1String("CF") || tipo == QLatin1String("CN");
    // A number is checked and written as one value, cleaned as every tax file cleans it.
    Variant v = valore;
    // Cleaning comes before the checks, so a number typed with blanks is judged and written in the
    // same form. Null and Empty are left as they are, for the append to treat as missing values.
    if ((codiceFiscale || tipo == QLatin1String("PI")) && !v.isNull() && !v.isEmpty())
        v = Variant(campi_telematici::NumeroPulito(v));
    // An Italian VAT number of another length or check digit would be padded into another taxpayer's.
    if (tipo == QLatin1String("PI"))
        if (const QString e = campi_telematici::ErrorePartitaIva(vb::AsText(Pulito(v))); !e.isEmpty())
            RifiutaPartitaIva(codice, vb::AsText(Pulito(v)), e);
    qint16 cifre = 0;
    // A tax code cut to its field would be another person's: refused whole.
    if (codiceFiscale && !v.isNull() && !v.isEmpty()) {
        // The three checks run from the most specific message to the most general: a forbidden
        // character, then more than 16 characters, then the shape and check character. A code with
        // a line break inside is thus reported for the line break and not for its length.
        const QString cf = vb::AsText(v);
        // A TAB or a line break named first: it is no part of a code too long.
        if (const QString e = campi_telematici::ErroreCarattereCodice(cf); !e.isEmpty())
            Rifiuta(QStringLiteral("Il campo %1 (codice fiscale) %2 (%3).").arg(codice, e, SoggettoCorrente()));
        if (cf.size() > 16)
            Rifiuta(QStringLiteral("Il valore \"%1\" del campo %2 supera le 16 posizioni del campo (%3).")
                        .arg(cf, codice, SoggettoCorrente()));
        // A code of no tax code's shape, or with a wrong check, names nobody or another.
        if (const QString e = campi_telematici::ErroreCodiceFiscale(cf); !e.isEmpty())
            Rifiuta(QStringLiteral("Il campo %1 (codice fiscale) %2 (%3).").arg(codice, e, SoggettoCorrente()));
    }
    // Start of the new field in the module text. The scan below covers this tail alone, since the
    // earlier fields were scanned by their own calls.
    const qsizetype da = modulo.size();
    m_s.AccodaCampoNonPosizionale(modulo, codice, v, tipo, cifre);
    // Checked here, where the row is known: a module page holds several subjects,
    // and a tab or a line break would split the record.
    const QChar* t = modulo.constData();
    // Printable ASCII, 0x20 to 0x7E, passes without a call, which covers nearly all of the text.
    // DEL, control characters and accented letters go to Ammesso. The data pointer is taken after
    // the append, because growing the string may move its buffer.
    for (qsizetype i = da, n = modulo.size(); i < n; ++i) {
        const ushort u = t[i].unicode();
        if (u >= 0x20 && u < 0x7F) continue;
        // The subject is looked up for a refusal only (an accented letter passes).
        QString errore;
        // The first call passes no subject, because SoggettoCorrente may query the database and an
        // allowed accented letter would pay for it. After a refusal the call is repeated with the
        // subject, to rebuild the message with it.
        if (!FileTracciato::Ammesso(QStringView(modulo), i, codice, 0, QString(), errore)) {
            FileTracciato::Ammesso(QStringView(modulo), i, codice, 0, SoggettoCorrente(), errore);
            Rifiuta(errore);
        }
    }
}

// The callers count on this not returning: Accoda goes straight on to the append after its checks,
// and RifiutaPartitaIva has no return after its first refusal. A version that came back would let
// the refused value into the module.
void GeneratoreFileSpesometro::Rifiuta(const QString& errore) {
    // One line the user can read: a name's tab, line break or separator shown by its code.
    RifiutaDati(caratteri_fiscali::Leggibile(errore));
}

namespace {
// A column of the row when the lookup has it, else the empty text.
QString Colonna(db::Recordset& T, const char* nome) {
    // The column is searched by name because the recordsets of the quadri do not share the same
    // columns. Empty text for a missing column lets SoggettoCorrente fall through to its next
    // source for the name.
    const QString n = QString::fromLatin1(nome);
    for (int i = 0, k = T.FieldCount(); i < k; ++i)
        if (T.Fields(i).Name().compare(n, Qt::CaseInsensitive) == 0)
            return vb::AsText(mcs::GetValoreCampo(T.Fields(i), Variant(QString()))).trimmed();
    return QString();
}
} // namespace

// Tells a wrong Italian number from a foreign one, since the user has to correct different things:
// the number in the first case, the kind of counterpart in the second.
void GeneratoreFileSpesometro::RifiutaPartitaIva(const QString& codice, const QString& valore, const QString& motivo) {
    const QString chi = SoggettoCorrente();
    const QString paese = PaeseEstero(valore);
    // With no foreign country recognised, the reason found by the number check is the whole
    // message.
    if (paese.isEmpty())
        Rifiuta(QStringLiteral("Il campo %1 (partita IVA) %2 (%3).").arg(codice, motivo, chi));
    // A counterpart abroad with a resident's kind reaches the quadri of residents, whose
    // field holds an Italian number only: what to change is its kind.
    // An EU one, once of a non-resident's kind, stays out of the file and is told: said
    // now, so that the change is not taken for a way into the communication.
    const Variant area = m_s.cn->Scalar(
        QStringLiteral("SELECT max([Area Nazione]) FROM [Nazioni] WHERE [Codice ISO] = ? OR [Codice Nazione] = ?"),
        {Variant(paese), Variant(paese)});
    // The max in the query gives a single value even when several country rows match the code, and
    // null when none does. Null counts as outside the Union, so the extra sentence is left out for
    // an unknown country.
    const bool ue = !area.isNull() && mcs::ConvertiInDouble(area) == 1;
    Rifiuta(QStringLiteral("Il campo %1 (partita IVA) vale '%2' (%3): ").arg(codice, valore, chi) +
            campi_telematici::PartitaIvaEstera(paese) +
            (ue ? QStringLiteral("; dopo la modifica le sue operazioni, di un soggetto dell'Unione europea, restano fuori "
                                 "da questa comunicazione e sono segnalate nel file delle segnalazioni")
                : QString()) +
            QLatin1Char('.'));
}

// Finds the country that a refused VAT number belongs to, from the best source at hand: the
// current row's subject, else the subjects behind an aggregated key, else the number with no
// subject. Empty text means that no foreign country was found.
QString GeneratoreFileSpesometro::PaeseEstero(const QString& partitaIva) const {
    // The end-of-data test matters as much as the pointer, since a recordset past its last row has
    // no fields to read.
    const bool riga = m_riga && !m_riga->Eof();
    // The quadro must be set as well, because Sigla uses it as an array index in the lines below.
    if (!riga && !m_valoreChiave.isEmpty() && m_quadro >= 0) {
        // An aggregated row has no row of its own: its subjects' registries say it.
        QString da, a;
        // The identifiers of a quadro form a half-open range, da included and a excluded, as the
        // two comparisons of the query show.
        spesometro_sql::IntervalloQuadro(Sigla(Quadro(m_quadro)), da, a);
        std::vector<std::pair<bool, QString>> soggetti;
        db::Recordset T;
        T.Open(QStringLiteral("SELECT DISTINCT [IndicatoreCliFor], [CodiceCliFor] FROM [Spesometro2013Totali] "
                              "WHERE [Anno] = ? AND [%1] = ? AND [Identificativo] >= ? AND [Identificativo] < ? "
                              "ORDER BY 1, 2")
                   .arg(m_chiavePerPartitaIVA ? QStringLiteral("PartitaIVA") : QStringLiteral("CodiceFiscale")),
               m_s.cn, db::LockType::ReadOnly,
               {Variant(vb::CLng(m_p.AnnoRiferimento)), Variant(m_valoreChiave), Variant(da), Variant(a)});
        // The subjects are read out and the recordset closed before the registry lookups, which
        // take the same connection.
        for (; !T.Eof(); T.MoveNext())
            soggetti.emplace_back(Colonna(T, "IndicatoreCliFor") == QLatin1String("F"), Colonna(T, "CodiceCliFor"));
        T.Close();
        // One key may stand for several subjects. The first whose registry gives a country
        // decides, clients and suppliers being looked up each on their own side.
        for (const auto& [fornitore, codice] : soggetti)
            if (const QString p = campi_telematici::PaeseEstero(m_s.cn, fornitore, codice, partitaIva); !p.isEmpty())
                return p;
        return QString();
    }
    // Without a current row the code is empty and the side is that of the clients, so there is no
    // registry entry to go by and the number itself has to tell the country.
    return campi_telematici::PaeseEstero(m_s.cn, riga && Colonna(*m_riga, "IndicatoreCliFor") == QLatin1String("F"),
                                         riga ? Colonna(*m_riga, "CodiceCliFor") : QString(), partitaIva);
}

// Made only for a refusal: the quadro, the side, code and name of the row's subject
// (the registry's name when the row carries none).
QString GeneratoreFileSpesometro::SoggettoCorrente() const {
    // Starts from the key's description. An aggregated row adds its subjects to it, while a
    // current row replaces it altogether, being more precise.
    QString chi = m_chiave;
    if (!m_valoreChiave.isEmpty() && m_quadro >= 0 && !m_riga) {
        // An aggregated row: the counterparts whose totals carry the key.
        QString da, a;
        spesometro_sql::IntervalloQuadro(Sigla(Quadro(m_quadro)), da, a);
        db::Recordset T;
        // The same code can be a client and a supplier, so the grouping takes the side together
        // with the code, and the CASE picks the name from the registry of that side. The max is
        // there because the query is grouped; it yields one name per subject.
        T.Open(QStringLiteral("SELECT t.[IndicatoreCliFor], t.[CodiceCliFor], max(CASE WHEN t.[IndicatoreCliFor] = 'F' "
                              "THEN f.[Ragione Sociale] ELSE c.[Ragione Sociale] END) AS [RagioneSociale] "
                              "FROM [Spesometro2013Totali] t "
                              "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = t.[CodiceCliFor] "
                              "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = t.[CodiceCliFor] "
                              "WHERE t.[Anno] = ? AND t.[%1] = ? AND t.[Identificativo] >= ? AND t.[Identificativo] < ?%2 "
                              "GROUP BY t.[IndicatoreCliFor], t.[CodiceCliFor] ORDER BY 1, 2")
                   .arg(m_chiavePerPartitaIVA ? QStringLiteral("PartitaIVA") : QStringLiteral("CodiceFiscale"),
                        // The tax code's slot holds the subjects without a VAT number only.
                        m_chiavePerPartitaIVA ? QString() : QStringLiteral(" AND coalesce(trim(t.[PartitaIVA]), '') = ''")),
               m_s.cn, db::LockType::ReadOnly,
               {Variant(vb::CLng(m_p.AnnoRiferimento)), Variant(m_valoreChiave), Variant(da), Variant(a)});
        QStringList soggetti;
        // One entry for each subject, such as "fornitore 00012 BETA". Several are joined by
        // commas, because the refused key is common to them and the error may lie in one registry
        // entry.
        for (; !T.Eof(); T.MoveNext()) {
            const QString nome = Colonna(T, "RagioneSociale");
            soggetti << (Colonna(T, "IndicatoreCliFor") == QLatin1String("F") ? QStringLiteral("fornitore ")
                                                                            : QStringLiteral("cliente ")) +
                            Colonna(T, "CodiceCliFor") + (nome.isEmpty() ? QString() : QLatin1Char(' ') + nome);
        }
        T.Close();
        if (!soggetti.isEmpty()) chi += QStringLiteral(", ") + soggetti.join(QStringLiteral(", "));
    }
    // A single row is at hand, so the text is built from it. The name is looked for in the company
    // name, then in surname and first name, then in the registry, and the query runs just when the
    // row gave none.
    if (m_riga && !m_riga->Eof()) {
        db::Recordset& T = *m_riga;
        const QString ind = Colonna(T, "IndicatoreCliFor");
        const QString codice = Colonna(T, "CodiceCliFor");
        QString nome = Colonna(T, "RagioneSociale");
        // The trim removes the joining blank, so two empty parts give an empty text and the
        // registry is still tried.
        if (nome.isEmpty()) nome = (Colonna(T, "Cognome") + QLatin1Char(' ') + Colonna(T, "Nome")).trimmed();
        if (nome.isEmpty() && !codice.isEmpty()) {
            const Variant v = m_s.cn->Scalar(ind == QLatin1String("F")
                                                 ? QStringLiteral("SELECT [Ragione Sociale] FROM [Anagrafica Fornitori] "
                                                                  "WHERE [Codice Cliente] = ?")
                                                 : QStringLiteral("SELECT [Ragione Sociale] FROM [Anagrafica Clienti] "
                                                                  "WHERE [Codice Cliente] = ?"),
                                             {Variant(codice)});
            if (!v.isNull()) nome = vb::AsText(v).trimmed();
        }
        chi = (ind == QLatin1String("F") ? QStringLiteral("fornitore ") : QStringLiteral("cliente ")) + codice +
              (nome.isEmpty() ? QString() : QLatin1Char(' ') + nome);
    }
    // Outside a quadro there is no code to show, and -1 must not reach Sigla. Inside one the
    // result reads, for example, "quadro FE, cliente 00012 BETA".
    if (m_quadro < 0) return chi;
    return QStringLiteral("quadro ") + Sigla(Quadro(m_quadro)) + (chi.isEmpty() ? QString() : QStringLiteral(", ") + chi);
}

// Clears what the previous quadro left in the shared state: the module text, the current row and
// the key. Modules and rows count from 1, so counters left at 0 mean a quadro without data, and
// Impaginazione then finds no module to read.
void GeneratoreFileSpesometro::IniziaQuadro(Quadro q, bool conDati) {
    modulo.clear();
    m_quadro = q;
    m_riga = nullptr;
    m_chiave.clear();
    m_valoreChiave.clear();
    StatoQuadro& st = quadri[q];
    st.contatoreModulo = conDati ? 1 : 0;
    st.contatoreRiga = conDati ? 1 : 0;
}

// To be called once after the fields of each row. For FE the sixth call takes the row counter to
// 7, over the limit of 6: the text is stored as module 1, the row goes back to 1 and module 2
// begins empty.
void GeneratoreFileSpesometro::ChiudiRiga(Quadro q) {
    StatoQuadro& st = quadri[q];
    if (++st.contatoreRiga <= RighePerModulo(q)) return;
    // Modules are stored under their own number, so slot 0 stays unused and the vector needs one
    // element more than the number.
    if (st.moduli.size() <= size_t(st.contatoreModulo)) st.moduli.resize(size_t(st.contatoreModulo) + 1);
    st.moduli[size_t(st.contatoreModulo)] = modulo;
    modulo.clear();
    st.contatoreRiga = 1;
    ++st.contatoreModulo;
}

// Ends a quadro by storing its last, partly filled module. The row pointer is cleared first,
// because it refers to a recordset local to the section that is about to end.
void GeneratoreFileSpesometro::ChiudiQuadro(Quadro q) {
    m_quadro = -1;
    m_riga = nullptr;
    m_chiave.clear();
    m_valoreChiave.clear();
    StatoQuadro& st = quadri[q];
    // When the last row filled its module exactly, ChiudiRiga has already stored it and the text
    // is empty. The module counter then stays one ahead of the stored modules, which Impaginazione
    // allows for.
    if (modulo.isEmpty() || st.contatoreModulo < 1) return;
    if (st.moduli.size() <= size_t(st.contatoreModulo)) st.moduli.resize(size_t(st.contatoreModulo) + 1);
    st.moduli[size_t(st.contatoreModulo)] = modulo;
    modulo.clear();
}

// Shows a box and nothing more. A message that must also reach the report needs its own call to
// Segnala, as in QuadroVuoto.
void GeneratoreFileSpesometro::Avviso(const QString& testo) const {
    mcs::MousePointerDefault();
    ui().Beep();
    ui().MsgBox(testo, vbExclamation, m_p.titoloAvvisi);
}

// Type 2 qualifies in both writers, whatever the country. For another type the country code
// decides, and just in the current writer; a blank or non-numeric code does not qualify.
bool GeneratoreFileSpesometro::ColonnaOperatoreSanMarino(const Variant& codiceUICNazione) const {
    const auto tipo = clsSpesometro2013::Tipo(m_p.indiceTipo);
    if (tipo && *tipo == 2) return true;
    // San Marino's UIC code, however the country table writes it ("37", "037").
    bool numero = false;
    const int uic = vb::AsText(codiceUICNazione).trimmed().toInt(&numero);
    return !m_senzaVerifiche && numero && uic == 37;
}

// The older writer shows the box alone: Segnala writes nothing there.
void GeneratoreFileSpesometro::QuadroVuoto(Quadro q) {
    const QString testo = QStringLiteral("Errore nel 'Quadro %1': è stato richiesto ma non sono state trovate operazioni.")
                              .arg(Sigla(q));
    // The text goes to the report at once, while the box waits: Esegui joins the lines and shows
    // them together after the last section, so several empty quadri stop the user once.
    Segnala(testo);
    m_quadriVuoti << testo;
}

// Turns the false result of the file into a refusal, so a record that was not accepted ends the
// run instead of leaving a gap in the file.
void GeneratoreFileSpesometro::Scrivi(const std::vector<FileTelematico::Campo>& campi, const QString& soggetto) {
    if (!m_file.Scrivi(campi, soggetto)) Rifiuta(m_file.Errore());
}

// ---- Records A and B ----

std::vector<FileTelematico::Campo> GeneratoreFileSpesometro::RecordA() {
    // Record A changes the parameters as well as reading them: with index 0 the intermediary's
    // code is emptied, which the older entry point hands back to its caller. This has to come
    // before the choice of the code below.
    const qint32 impegno = Intero(m_p.indiceImpegnoTrasmettere);
    if (impegno == 0) m_p.codiceFiscaleIntermediario = Variant(QString());
    const auto pieno = [](const Variant& v) { return !v.isNull() && !vb::AsText(v).isEmpty(); };
    const bool intermediario = pieno(m_p.codiceFiscaleIntermediario), firmatario = pieno(m_p.codiceFiscaleSTC);
    // The supplier of the file is the intermediary if there is one, else the signatory, else the
    // taxpayer. The name in chi follows the same order, so the two expressions must be changed
    // together.
    const Variant& cf = intermediario ? m_p.codiceFiscaleIntermediario
                        : firmatario  ? m_p.codiceFiscaleSTC
                                      : m_p.codiceFiscaleSoggettoObbligato;
    const QString& chi = intermediario ? kIntermediario : firmatario ? kFirmatario : kContribuente;
    // The widths give 1 + 14 + 5 + 2 + 16 + 483 + 4 + 4 + 1368 + 1 = 1898.
    return {C("tipo record", QStringLiteral("A"), 1),
            Vuoto(14),
            C("codice fornitura", QStringLiteral("NSP00"), 5),
            C("tipo fornitore", impegno == 0 ? QStringLiteral("01") : QStringLiteral("10"), 2),
            // Named for whose code it is, as its other refusals name it.
            FileTelematico::Campo{chi, CodiceIntero(m_s, cf, chi), 16, true},
            Vuoto(483),
            C("zeri", QStringLiteral("0000"), 4),
            C("zeri", QStringLiteral("0000"), 4),
            Vuoto(100 + 1068 + 200),
            C("fine record", QStringLiteral("A"), 1)};
}

std::vector<FileTelematico::Campo> GeneratoreFileSpesometro::RecordB() {
    // The taxpayer's VAT number is checked before a field is built, so a wrong one is refused
    // under its own name and not after warnings about cut texts.
    const QString partitaIva = campi_telematici::NumeroPulito(m_p.partitaIVASRC);
    if (const QString e = campi_telematici::ErrorePartitaIva(partitaIva); !e.isEmpty())
        RifiutaDati(QStringLiteral("Il campo partita IVA del record B ") + e + QStringLiteral(" (contribuente)."));
    // A text cut to its field is written as the record says, and told in the warnings.
    const auto an = [&](const char* nome, const Variant& v, int w) {
        // The cut is worked out on the trimmed text, so blanks at the ends are not reported as
        // lost characters. In the older writer Segnala drops the line and the text is shortened
        // without notice.
        const QString t = vb::AsText(Pulito(v)).trimmed();
        if (const QString taglio = campi_telematici::TaglioMaiuscolo(QString::fromLatin1(nome), t, w); !taglio.isEmpty())
            Segnala(QStringLiteral("Frontespizio: ") + taglio + QLatin1Char('.'));
        return C(nome, vb::AsText(m_s.FormatAN(Pulito(v), Variant(w))), w);
    };
    const auto dt = [&](const char* nome, const Variant& v) { return C(nome, vb::AsText(m_s.FormatDT(v)), 8, true); };
    const auto cb = [&](const char* nome, const Variant& v) { return C(nome, vb::AsText(m_s.FormatCB(v)), 1, true); };
    // One index becomes several boxes of which at most one is "1". Index 1 gives 0, 1, 0 for the
    // three kinds of communication; a non-numeric index, read as -1, gives three zeros.
    const auto scelta = [](qint32 indice, qint32 uno) { return indice == uno ? QStringLiteral("1") : QStringLiteral("0"); };
    const qint32 tipologia = Intero(m_p.indiceTipologiaComunicazione);
    const qint32 formato = Intero(m_p.indiceFormato);
    const qint32 impegno = Intero(m_p.indiceImpegnoTrasmettere);
    const Variant& periodo = m_p.PeriodoRiferimento;
    // A numeric period is padded to two digits, so 5 becomes "05". Anything else is formatted as a
    // text two positions wide.
    const QString testoPeriodo = Numerico(periodo) ? vb::Format(Variant(mcs::ConvertiInDouble(periodo)), QStringLiteral("00"))
                                                   : vb::AsText(m_s.FormatAN(Pulito(periodo), Variant(2)));
    // The fields are positional, so their order and widths are the layout itself. Those in this
    // list take 570 positions; the intermediary's 31, the filler of 1296 and the closing letter
    // bring the record to 1898.
    std::vector<FileTelematico::Campo> r{
        C("tipo record", QStringLiteral("B"), 1),
        C("codice fiscale", CodiceIntero(m_s, m_p.codiceFiscaleSoggettoObbligato, kContribuente), 16, true),
        C("progressivo modulo", vb::AsText(m_s.FormatNU(Variant(1), Variant(8))), 8, true),
        Vuoto(3 + 25 + 20 + 16),
        C("comunicazione ordinaria", scelta(tipologia, 0), 1),
        C("comunicazione sostitutiva", scelta(tipologia, 1), 1),
        C("annullamento", scelta(tipologia, 2), 1),
        C("protocollo telematico",
          vb::AsText(m_s.FormatNUProtocolli(m_p.Protocollo_telematico_da_sostituire_o_annullare, Variant(17))), 17,
          true),
        C("protocollo documento", vb::AsText(m_s.FormatNUProtocolli(m_p.Protocollo_documento, Variant(6))), 6, true),
        C("dati aggregati", formato == 0 ? QStringLiteral("1") : QStringLiteral("0"), 1),
        C("dati analitici", formato == 0 ? QStringLiteral("0") : QStringLiteral("1"), 1),
        cb("quadro FA", m_p.quadroFA), cb("quadro SA", m_p.quadroSA), cb("quadro BL", m_p.quadroBL),
        cb("quadro FE", m_p.quadroFE), cb("quadro FR", m_p.quadroFR), cb("quadro NE", m_p.quadroNE),
        cb("quadro NR", m_p.quadroNR), cb("quadro DF", m_p.quadroDF), cb("quadro FN", m_p.quadroFN),
        cb("quadro SE", m_p.quadroSE), cb("quadro TU", m_p.quadroTU),
        C("quadro TA", QStringLiteral("1"), 1),
        C("partita IVA", vb::AsText(m_s.FormatPI(Variant(partitaIva))).trimmed(), 11, true),
        an("codice attività", m_p.codiceAttivitaSRC, 6),
        an("telefono", m_p.telefonoSRC, 12),
        an("fax", m_p.faxSRC, 12),
        an("e-mail", m_p.emailSRC, 50),
        an("cognome", m_p.cognomeSRC, 24),
        an("nome", m_p.nomeSRC, 20),
        an("sesso", m_p.sessoSRC, 1),
        dt("data di nascita", m_p.dataNascitaSRC),
        an("comune di nascita", m_p.comuneNascitaSRC, 40),
        C("provincia di nascita", vb::AsText(m_s.FormatPN(Pulito(m_p.provinciaNascitaSRC), Variant(2), false)), 2),
        an("denominazione", m_p.denominazioneSRC, 60),
        an("anno di riferimento", m_p.AnnoRiferimento, 4),
        C("periodo di riferimento", testoPeriodo, 2, true),
        C("codice fiscale firmatario", CodiceIntero(m_s, m_p.codiceFiscaleSTC, kFirmatario), 16, true),
        C("codice carica", vb::AsText(m_s.FormatNU(m_p.codiceCaricaSTC, Variant(2))), 2, true),
        dt("data inizio procedura", m_p.dataInizioProcSTC),
        dt("data fine procedura", m_p.dataFineProcSTC),
        an("cognome firmatario", m_p.cognomeSTC, 24),
        an("nome firmatario", m_p.nomeSTC, 20),
        an("sesso firmatario", m_p.sessoSTC, 1),
        dt("data di nascita firmatario", m_p.dataNascitaSTC),
        an("comune di nascita firmatario", m_p.comuneNascitaSTC, 40),
        C("provincia di nascita firmatario",
          vb::AsText(m_s.FormatPN(Pulito(m_p.provinciaNascitaSTC), Variant(2), false)), 2),
        an("denominazione firmatario", m_p.denominazioneSTC, 60)};
    // Both branches write five fields of 16, 5, 1, 1 and 8 positions. A change to one must be made
    // in the other, or what follows would shift.
    if (impegno == 1 || impegno == 2) {
        r.push_back(C("codice fiscale intermediario", CodiceIntero(m_s, m_p.codiceFiscaleIntermediario, kIntermediario), 16, true));
        r.push_back(C("iscrizione CAF", vb::AsText(m_s.FormatNU(m_p.iscrizioneCAFIntermediario, Variant(5))), 5, true));
        r.push_back(C("impegno a trasmettere", QString::number(impegno), 1));
        r.push_back(Vuoto(1));
        r.push_back(dt("data impegno", m_p.dataImpegnoTrasmissione));
    } else {
        r.push_back(Vuoto(16));
        r.push_back(C("iscrizione CAF", QStringLiteral("00000"), 5));
        r.push_back(C("impegno a trasmettere", QStringLiteral("0"), 1));
        r.push_back(Vuoto(1));
        r.push_back(C("data impegno", QStringLiteral("00000000"), 8));
    }
    r.push_back(Vuoto(1258 + 20 + 18));
    r.push_back(C("fine record", QStringLiteral("A"), 1));
    return r;
}

// ---- Page records, E and Z ----

namespace {
// The fixed head of a page record and of record E.
void TestaPagina(std::vector<FileTelematico::Campo>& r, const QString& tipo, const QString& cf, qint32 modulo) {
    // Four fields of 1, 16, 8 and 64 positions: the 89 that come before the body.
    r.push_back(C("tipo record", tipo, 1));
    r.push_back(C("codice fiscale", cf, 16, true));
    r.push_back(C("progressivo modulo", Zeri(modulo, 8), 8, true));
    r.push_back(Vuoto(3 + 25 + 20 + 16));
}
// One page as its fields, each named by its code, so a refusal names the field.
void CorpoPagina(std::vector<FileTelematico::Campo>& r, const QString& pagina) {
    // Each slot holds 24 positions, of which the first 8 are the field's code. Past the end of a
    // short page mid gives an empty text, so the remaining slots become blank fillers and the body
    // still measures 1800.
    for (qsizetype i = 0; i < kPagina; i += 24) {
        const QString campo = pagina.mid(i, 24);
        r.push_back({campo.isEmpty() ? QStringLiteral("filler") : campo.left(8).trimmed(), campo, 24, false});
    }
    r.push_back(Vuoto(8));
    r.push_back(C("fine record", QStringLiteral("A"), 1));
}
} // namespace

// Plans the page records without writing them, so that warnings about blank pages can come first.
// The result holds references by quadro, module and offset rather than copies of the text, and so
// the modules must not change before ScriviPagine has used it.
std::vector<GeneratoreFileSpesometro::Pagina> GeneratoreFileSpesometro::Impaginazione(bool tipoC,
                                                                                   std::vector<Quadro>* bianchi) const {
    static const std::vector<Quadro> correnteC{BL, FA, SA}, correnteD{DF, FE, FN, FR, NE, NR, SE, TU};
    static const std::vector<Quadro> anterioreD{FE, FR, NE, NR, DF, FN, SE, TU};
    const std::vector<Quadro>& ordine = tipoC ? correnteC : m_senzaVerifiche ? anterioreD : correnteD;
    std::vector<Pagina> pagine;
    // A module that was never stored gives an empty text. The static string is needed because the
    // function returns a reference.
    const auto testo = [&](Quadro q, qint32 m) -> const QString& {
        static const QString vuoto;
        const StatoQuadro& st = quadri[q];
        return size_t(m) < st.moduli.size() ? st.moduli[size_t(m)] : vuoto;
    };
    // A module longer than one body is cut into several pages with the same number: a text of 4000
    // characters starts pages at 0, 1800 and 3600. An empty text gives no page.
    const auto pezzi = [&](Quadro q, qint32 m, qint32 numero) {
        const QString& t = testo(q, m);
        for (qsizetype da = 0; da < t.size(); da += kPagina) pagine.push_back({q, m, numero, da});
    };
    // The older writer finishes one quadro before the next and numbers the modules in one run. FE
    // with two modules and NE with one get 1, 2 and 3. A blank module is skipped and takes no
    // number.
    if (m_senzaVerifiche) {
        qint32 numero = 0;
        for (Quadro q : ordine) {
            if (!Richiesto(q)) continue;
            for (qint32 m = 1; m <= quadri[q].contatoreModulo; ++m)
                if (!testo(q, m).trimmed().isEmpty()) pezzi(q, m, ++numero);
        }
        return pagine;
    }
    qint32 ultimo = 0;
    for (Quadro q : ordine) ultimo = std::max(ultimo, quadri[q].contatoreModulo);
    // The current writer goes module by module across the quadri, and the number is the module's
    // own. FE with two modules and NE with one give FE 1, NE 1, FE 2.
    for (qint32 m = 1; m <= ultimo; ++m) {
        for (Quadro q : ordine) {
            if (!Richiesto(q) || m > quadri[q].contatoreModulo) continue;
            if (testo(q, m).trimmed().isEmpty()) {
                // A blank last module is normal: it is what remains when the rows fill the
                // previous one exactly, as six documents do in FE. A blank one before the last is
                // reported, if the caller passed a list for it.
                if (m != quadri[q].contatoreModulo && bianchi) bianchi->push_back(q);
                continue;
            }
            pezzi(q, m, m);
        }
    }
    return pagine;
}

void GeneratoreFileSpesometro::ScriviPagine(bool tipoC) {
    const QString tipo = tipoC ? QStringLiteral("C") : QStringLiteral("D");
    // Checked and formatted once, then repeated in the head of each page.
    const QString cf = CodiceIntero(m_s, m_p.codiceFiscaleSoggettoObbligato, kContribuente);
    std::vector<Quadro> bianchi;
    const std::vector<Pagina> pagine = Impaginazione(tipoC, &bianchi);
    for (Quadro q : bianchi)
        Avviso(QStringLiteral("Attenzione è stata riscontata la generazione di una pagina 'bianca' nel quadro ") +
               Sigla(q));
    std::vector<FileTelematico::Campo> r;
    // Enough for the 81 fields of a page, 4 in the head, 75 slots and 2 at the end. The vector is
    // cleared and reused, so its memory is not asked for again page after page.
    r.reserve(84);
    for (const Pagina& p : pagine) {
        r.clear();
        TestaPagina(r, tipo, cf, p.numero);
        // The index needs no check here, because Impaginazione lists a module only after finding
        // text in it.
        CorpoPagina(r, quadri[p.quadro].moduli[size_t(p.indice)].mid(p.da, kPagina));
        Scrivi(r, QStringLiteral("quadro %1, modulo %2").arg(Sigla(p.quadro)).arg(p.numero));
        // Counted after a successful write. Record Z declares these two totals, so both calls of
        // this method must come before it.
        ++(tipoC ? pagineC : pagineD);
    }
}

// Builds the totals with the same buffer and the same Accoda as the quadri, and so it must run
// after the pages are written. The state is cleared first, or a refusal here would name the last
// quadro.
std::vector<FileTelematico::Campo> GeneratoreFileSpesometro::RecordE() {
    modulo.clear();
    m_quadro = -1;
    m_riga = nullptr;
    m_chiave.clear();
    m_valoreChiave.clear();
    // Position by position these match the counters in operazioni. FE counts its documents at 5
    // and its summary ones at 6, giving TA004001 and TA004002; FR uses 7 and 8, NE 9 and NR 10.
    // Moving a code here means moving the counter of its section too.
    static const char* const codici[] = {"TA001001", "TA002001", "TA003001", "TA003002", "TA003003",
                                         "TA004001", "TA004002", "TA005001", "TA005002", "TA006001",
                                         "TA007001", "TA008001", "TA009001", "TA010001", "TA011001"};
    for (size_t i = 0; i < operazioni.size(); ++i)
        Accoda(QString::fromLatin1(codici[i]), Variant(operazioni[i]), QStringLiteral("NP"));
    std::vector<FileTelematico::Campo> r;
    TestaPagina(r, QStringLiteral("E"), CodiceIntero(m_s, m_p.codiceFiscaleSoggettoObbligato, kContribuente), 1);
    // Fifteen fields of one slot each take 360 positions at most, so the totals fit in a single
    // page and are not cut.
    CorpoPagina(r, modulo);
    modulo.clear();
    return r;
}

// Records B and E are written once, hence the fixed 1. The page counts are final when both
// ScriviPagine calls have returned.
std::vector<FileTelematico::Campo> GeneratoreFileSpesometro::RecordZ() const {
    return {C("tipo record", QStringLiteral("Z"), 1), Vuoto(14),
            C("record B", Zeri(1, 9), 9, true),           C("record C", Zeri(pagineC, 9), 9, true),
            C("record D", Zeri(pagineD, 9), 9, true),     C("record E", Zeri(1, 9), 9, true),
            Vuoto(1846),                                  C("fine record", QStringLiteral("A"), 1)};
}

// ---- Quadri FE, FR, NE and NR ----

// One document per row; W1 (no identification) from the row's own fields, W2 by
// the amounts' sign (negative invoices, positive notes), W3 for zero amounts.
void GeneratoreFileSpesometro::Sezione(const DescrizioneSezione& d) {
    // Common path of the four document quadri, steered by the description d: it opens the rows,
    // writes the fields through d.campi, counts the documents, reports the doubtful ones and
    // closes each row. A warning does not keep a document out of the file.
    const Quadro q = d.quadro;
    // The counters are set to 0 before the query and raised to 1 only if it finds something, so a
    // quadro without records leaves no module behind.
    IniziaQuadro(q, false);
    qint32 letti = 0, senzaIdentificativo = 0;
    db::Recordset T;
    if ((m_s.*d.localizza)(T, m_p.AnnoRiferimento)) {
        IniziaQuadro(q, true);
        // Lets a refusal raised inside Accoda name the subject of this row. T is local, so
        // ChiudiQuadro clears the pointer before T goes away.
        m_riga = &T;
        for (; !T.Eof(); T.MoveNext()) {
            ++letti;
            // The field code has 8 characters: quadro, row within the module, column. Column 7 of
            // the second row of FE is FE002007.
            const QString riga = Sigla(q) + Zeri(quadri[q].contatoreRiga, 3);
            const auto codice = [&](int colonna) { return riga + Zeri(colonna, 3); };
            const bool riepilogativo =
                d.riepilogativi && Vero(Campo(T, "FlagDocRiepilogativo", Variant(false)));
            // A summary document is counted in the position after the ordinary ones, so a quadro
            // that allows them owns two adjacent counters.
            ++operazioni[size_t(d.contatore + (riepilogativo ? 1 : 0))];
            const bool senzaId = d.campi(*this, T, codice, riepilogativo);
            if (senzaId && d.avvisoSenzaIdentificativo) ++senzaIdentificativo;
            if (!m_senzaVerifiche) {
                // Made only for a document that has a warning.
                const auto testa = [&] {
                    return QStringLiteral("Quadro %1: Per il soggetto ").arg(Sigla(q)) +
                    vb::AsText(Campo(T, "IndicatoreCliFor", Variant(QString()))) + QLatin1Char(' ') +
                    vb::AsText(Campo(T, "CodiceCliFor", Variant(QString()))) +
                    (d.ricevuti ? QStringLiteral(" ed il protocollo numero ") +
                                      vb::AsText(Campo(T, "NumeroDiProtocollo", Variant(QString())))
                                : QStringLiteral(" ed il documento numero ") +
                                      vb::AsText(Campo(T, "NumeroFatt", Variant(QString())))) +
                    QStringLiteral(" del ") + Giorno(Campo(T, "DataDocumento", Variant(QString())));
                };
                const Currency ni = vb::CCur(Campo(T, "Imponibile", Variant(0)));
                const Currency nv = vb::CCur(Campo(T, "Imposta", Variant(0)));
                // Invoices are expected to be zero or positive and notes zero or negative, and one
                // amount of the wrong sign is enough. An invoice with taxable -10 and tax 0 gets
                // the sign warning.
                const bool segnoErrato = d.note ? (ni > Currency() || nv > Currency()) : (ni < Currency() || nv < Currency());
                // Independent of the amounts, so a document may get this line and one of the next
                // two. The zero warning needs both amounts at zero and thus excludes the sign
                // warning.
                if (senzaId) Segnala(testa() + d.w1);
                if (segnoErrato) Segnala(testa() + d.w2);
                else if (ni == Currency() && nv == Currency())
                    Segnala(testa() + QStringLiteral(" è stato riscontrato un imponibile uguale a zero e un'imposta "
                                                   "uguale a zero, si consiglia di verificare questo documento."));
            }
            // Comes after the warnings, as it may store the module and start a new one.
            ChiudiRiga(q);
        }
        ChiudiQuadro(q);
        // One box for all documents without identification (both writers); each
        // kept its own line in the current one.
        if (senzaIdentificativo > 0)
            Avviso(QStringLiteral("Rilevato soggetto con fattura senza partita IVA e senza codice fiscale per "
                                  "creazione record tipo FE (Fatture emesse). Documenti: %1")
                       .arg(senzaIdentificativo));
    }
    // Reached both when the lookup reports no records and when it opens an empty set.
    if (letti == 0) QuadroVuoto(q);
}

namespace {
using Codice = std::function<QString(int)>;
// Kinds of value passed to Accoda. PI and CF bring the cleaning and the checks of VAT numbers and
// tax codes; the other four are handed on as they are and have just their characters checked.
const QString AN = QStringLiteral("AN"), CB = QStringLiteral("CB"), CF = QStringLiteral("CF"),
              DT = QStringLiteral("DT"), NP = QStringLiteral("NP"), PI = QStringLiteral("PI");
const QString kW2Fatture = QStringLiteral(" è stato riscontrato un imponibile o un'imposta negativa, si consiglia di "
                                          "contrassegnare questo documento come nota di variazione.");
} // namespace

// The field tables of the four quadri: the columns in their order.
const std::array<GeneratoreFileSpesometro::DescrizioneSezione, 4>& GeneratoreFileSpesometro::Sezioni() {
    using G = GeneratoreFileSpesometro;
    // After the lookup, each entry gives: summary documents allowed, first counter, received
    // documents, notes, box for missing identification, the two warnings and the field writer.
    // Four of these are plain booleans, so a swap would still compile.
    static const std::array<DescrizioneSezione, 4> sezioni{{
        {FE, &clsSpesometro2013::LocalizzaRecordQuadroFE, true, 5, false, false, true,
         QStringLiteral(" è stata riscontrata l'assenza della partita IVA, del codice fiscale e del flag documento "
                        "riepilogativo, occorre impostare uno di questi tre campi."),
         kW2Fatture,
         [](G& g, db::Recordset& T, const Codice& c, bool riepilogativo) {
             // FE identifies the counterpart in one way at most, in this order: summary box, VAT
             // number, tax code. A summary document therefore carries no number even when its row
             // has one.
             const QString pi = Numero(T, "PartitaIVA");
             const QString cf = Numero(T, "CodiceFiscale");
             if (riepilogativo) g.Accoda(c(3), Variant(true), CB);
             else if (!pi.isEmpty()) g.Accoda(c(1), Variant(pi), PI);
             else if (!cf.isEmpty()) g.Accoda(c(2), Variant(cf), CF);
             const Variant imponibile = Campo(T, "Imponibile", Variant(0));
             g.Accoda(c(4), Campo(T, "FlagIVANonEsposta", Variant(false)), CB);
             g.Accoda(c(5), Campo(T, "TipoNoleggio", Variant(QString())), AN);
             g.Accoda(c(6), Campo(T, "FlagAutofattura", Variant(false)), CB);
             g.Accoda(c(7), Campo(T, "DataDocumento", Variant(QString())), DT);
             g.Accoda(c(8), Campo(T, "DataRegistrazione", Variant(QString())), DT);
             g.Accoda(c(9), Campo(T, "NumeroFatt", Variant(QString())), AN);
             g.Accoda(c(10), imponibile, NP);
             g.Accoda(c(11), Campo(T, "Imposta", Variant(0)), NP);
             g.Accoda(c(12), Variant(g.m_s.IsImportoOltre999999(imponibile)), CB);
             // True when none of the three identifications was written, which makes Sezione report
             // the document and count it for the closing box.
             return !riepilogativo && pi.isEmpty() && cf.isEmpty();
         }},
        {FR, &clsSpesometro2013::LocalizzaRecordQuadroFR, true, 7, true, false, false,
         QStringLiteral(" è stata riscontrata l'assenza della partita IVA e del flag documento riepilogativo, occorre "
                        "impostare uno di questi due campi."),
         kW2Fatture,
         [](G& g, db::Recordset& T, const Codice& c, bool riepilogativo) {
             // For received invoices the VAT number or the summary box identifies the supplier;
             // the tax code is not read. The column numbers are those of FR: the document date is
             // 3 here and 7 in FE.
             const QString pi = Numero(T, "PartitaIVA");
             if (riepilogativo) g.Accoda(c(2), Variant(true), CB);
             else g.Accoda(c(1), Variant(pi), PI);
             const Variant imponibile = Campo(T, "Imponibile", Variant(0));
             g.Accoda(c(3), Campo(T, "DataDocumento", Variant(QString())), DT);
             g.Accoda(c(4), Campo(T, "DataRegistrazione", Variant(QString())), DT);
             g.Accoda(c(5), Campo(T, "FlagIVANonEsposta", Variant(false)), CB);
             g.Accoda(c(6), Campo(T, "FlagReverseCharge", Variant(false)), CB);
             g.Accoda(c(7), Campo(T, "FlagAutofattura", Variant(false)), CB);
             g.Accoda(c(8), imponibile, NP);
             g.Accoda(c(9), Campo(T, "Imposta", Variant(0)), NP);
             g.Accoda(c(10), Variant(g.m_s.IsImportoOltre999999(imponibile)), CB);
             return !riepilogativo && pi.isEmpty();
         }},
        {NE, &clsSpesometro2013::LocalizzaRecordQuadroNE, false, 9, false, true, false,
         QStringLiteral(" è stata riscontrata l'assenza della partita IVA e del codice fiscale, occorre impostare uno "
                        "di questi due campi."),
         QStringLiteral(" è stato riscontrato un imponibile o un'imposta positiva, si consiglia di contrassegnare "
                        "questo documento come fattura emessa."),
         [](G& g, db::Recordset& T, const Codice& c, bool) {
             // Notes have no summary box, so the last argument is unused. The VAT number comes
             // first and the tax code takes its place when it is missing.
             const QString pi = Numero(T, "PartitaIVA");
             const QString cf = Numero(T, "CodiceFiscale");
             if (!pi.isEmpty()) g.Accoda(c(1), Variant(pi), PI);
             else g.Accoda(c(2), Variant(cf), CF);
             const Variant imponibile = Campo(T, "Imponibile", Variant(0));
             g.Accoda(c(3), Campo(T, "DataDocumento", Variant(QString())), DT);
             g.Accoda(c(4), Campo(T, "DataRegistrazione", Variant(QString())), DT);
             g.Accoda(c(5), Campo(T, "NumeroFatt", Variant(QString())), AN);
             g.Accoda(c(6), imponibile, NP);
             g.Accoda(c(7), Campo(T, "Imposta", Variant(0)), NP);
             g.Accoda(c(8), Variant(g.m_s.IsImportoOltre999999(imponibile)), CB);
             return pi.isEmpty() && cf.isEmpty();
         }},
        {NR, &clsSpesometro2013::LocalizzaRecordQuadroNR, false, 10, true, true, false,
         QStringLiteral(" è stata riscontrata l'assenza della partita IVA, occorre impostare questo campo."),
         QStringLiteral(" è stato riscontrato un imponibile o un'imposta positiva, si consiglia di contrassegnare "
                        "questo documento come fattura ricevuta."),
         [](G& g, db::Recordset& T, const Codice& c, bool) {
             // The supplier of a received note is identified by the VAT number alone, hence the
             // single field and the simpler test at the end.
             const QString pi = Numero(T, "PartitaIVA");
             g.Accoda(c(1), Variant(pi), PI);
             const Variant imponibile = Campo(T, "Imponibile", Variant(0));
             g.Accoda(c(2), Campo(T, "DataDocumento", Variant(QString())), DT);
             g.Accoda(c(3), Campo(T, "DataRegistrazione", Variant(QString())), DT);
             g.Accoda(c(4), imponibile, NP);
             g.Accoda(c(5), Campo(T, "Imposta", Variant(0)), NP);
             g.Accoda(c(6), Variant(g.m_s.IsImportoOltre999999(imponibile)), CB);
             return pi.isEmpty();
         }},
    }};
    return sezioni;
}

// ---- The run ----

void GeneratoreFileSpesometro::Esegui() {
    // The report is collected in memory and reaches the disk at the end of the run, so a refusal
    // halfway leaves no partial report.
    QBuffer buffer(&m_segnalazioniTesto);
    buffer.open(QIODevice::WriteOnly);
    SegnalazioniSpesometro segnalazioni(&buffer);
    if (!m_senzaVerifiche) {
        m_segnalazioni = &segnalazioni;
        // The count goes on from the value the caller passed in, and is handed back below and at
        // each later warning.
        segnalazioni.numeroSegnalazioni = m_p.numeroSegnalazioni;
        const QString regola(106, QLatin1Char('-'));
        const QString testa = regola + QStringLiteral("\r\n") +
                              QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                              QStringLiteral(" - SEGNALAZIONI FILE TELEMATICO\r\n") + regola + QStringLiteral("\r\n\r\n");
        buffer.write(testa.toUtf8());
        // The checks on the extracted data run before the file is opened, so their lines come
        // first in the report, ahead of those about single documents.
        m_s.VerificaIndSoggettoSpesometro(m_p.indiceTipo, m_p.AnnoRiferimento, m_p.PeriodoRiferimento, segnalazioni);
        // Nothing extracted leaves the file unsaid: what no chosen quadro takes, and
        // black-list operations that would go without their amounts.
        clsSpesometro2013::QuadriScelti scelti;
        scelti.FA = Richiesto(FA), scelti.SA = Richiesto(SA), scelti.BL = Richiesto(BL), scelti.FE = Richiesto(FE);
        scelti.FR = Richiesto(FR), scelti.NE = Richiesto(NE), scelti.NR = Richiesto(NR), scelti.DF = Richiesto(DF);
        scelti.FN = Richiesto(FN), scelti.SE = Richiesto(SE), scelti.TU = Richiesto(TU);
        m_s.VerificaOperazioniSenzaQuadro(m_p.indiceTipo, m_p.AnnoRiferimento, m_p.PeriodoRiferimento, scelti,
                                          segnalazioni);
        const auto tipo = clsSpesometro2013::Tipo(m_p.indiceTipo);
        // The black-list check makes sense only if that quadro is requested, and it is limited to
        // type 1. An unrecognised type skips it.
        if (scelti.BL && tipo && *tipo == 1)
            m_s.VerificaTipoOperazioneBlackList(m_p.indiceTipo, m_p.AnnoRiferimento, m_p.PeriodoRiferimento,
                                                segnalazioni);
        m_p.numeroSegnalazioni = segnalazioni.numeroSegnalazioni;
    }
    // Opening failures are raised as a file access error, while a record that is not accepted goes
    // through Rifiuta; callers can tell the two apart.
    if (!m_file.Apri(m_p.nomeFile)) throw RuntimeError(err::PathFileAccessError, m_file.Errore());
    Scrivi(RecordA(), QStringLiteral("fornitore del file"));
    Scrivi(RecordB(), QStringLiteral("frontespizio"));
    // The sections in the writer's order: FA, SA, BL, FE, FR, NE, NR, DF, FN, SE, TU.
    if (leggiQuadri) {
        if (Richiesto(FA)) SezioneFA();
        if (Richiesto(SA)) SezioneSA();
        if (Richiesto(BL)) SezioneBL();
        // The table holds FE, FR, NE and NR in that order, which puts them between BL and DF as
        // the sequence requires.
        for (const DescrizioneSezione& d : Sezioni())
            if (Richiesto(d.quadro)) Sezione(d);
        if (Richiesto(DF)) SezioneDF();
        if (Richiesto(FN)) SezioneFN();
        if (Richiesto(SE)) SezioneSE();
        if (Richiesto(TU)) SezioneTU();
        if (!m_quadriVuoti.isEmpty()) Avviso(m_quadriVuoti.join(QLatin1Char('\n')));
    }
    // The pages can be written only now, since their order mixes modules of different quadri and
    // needs them complete. C pages precede D pages, E takes the document counts and Z the page
    // counts.
    ScriviPagine(true);
    ScriviPagine(false);
    Scrivi(RecordE());
    Scrivi(RecordZ());
    // The report object is local to this method, so the pointer is dropped before it goes out of
    // scope.
    m_segnalazioni = nullptr;
    if (!m_senzaVerifiche) {
        // The warnings go first: a refused rename of the file then leaves the old pair.
        ScritturaFile f(m_p.nomeFileSegnalazioni);
        // A short write counts as a failure, like a refused opening or closing. The exception
        // leaves before the communication file is closed below.
        if (!f.open(QIODevice::WriteOnly) || f.write(m_segnalazioniTesto) != m_segnalazioniTesto.size() || !f.chiudi())
            throw RuntimeError(err::PathFileAccessError, f.messaggio());
    }
    if (!m_file.Chiudi()) throw RuntimeError(err::PathFileAccessError, m_file.Errore());
}

} // namespace ravo

namespace ravo {

// The result is 0 whenever the call returns; refusals and file errors come out as exceptions. The
// caller finds the updated count of warnings in the parameters.
qint16 clsSpesometro2013::MakeFileTelematicoSpesometro(ParametriFileSpesometro& parametri) {
    GeneratoreFileSpesometro(*this, parametri).Esegui();
    return 0;
}

qint16 clsSpesometro2013::MakeFileTelematicoSpesometroBak(
    const QString& nomeFile, const Variant& indiceTipo, const Variant& indiceTipologiaComunicazione,
    const Variant& Protocollo_telematico_da_sostituire_o_annullare, const Variant& Protocollo_documento,
    const Variant& codiceFiscaleSoggettoObbligato, const Variant& indiceImpegnoTrasmettere,
    const Variant& indiceFormato, const Variant& quadroFA, const Variant& quadroSA, const Variant& quadroBL,
    const Variant& quadroFE, const Variant& quadroFR, const Variant& quadroNE, const Variant& quadroNR,
    const Variant& quadroDF, const Variant& quadroFN, const Variant& quadroSE, const Variant& quadroTU,
    const Variant& partitaIVASRC, const Variant& codiceAttivitaSRC, const Variant& telefonoSRC, const Variant& faxSRC,
    const Variant& emailSRC, const Variant& cognomeSRC, const Variant& nomeSRC, const Variant& sessoSRC,
    const Variant& dataNascitaSRC, const Variant& comuneNascitaSRC, const Variant& provinciaNascitaSRC,
    const Variant& denominazioneSRC, const Variant& AnnoRiferimento, const Variant& PeriodoRiferimento,
    const Variant& codiceFiscaleSTC, const Variant& codiceCaricaSTC, const Variant& dataInizioProcSTC,
    const Variant& dataFineProcSTC, const Variant& cognomeSTC, const Variant& nomeSTC, const Variant& sessoSTC,
    const Variant& dataNascitaSTC, const Variant& comuneNascitaSTC, const Variant& provinciaNascitaSTC,
    const Variant& denominazioneSTC, Variant& codiceFiscaleIntermediario, const Variant& iscrizioneCAFIntermediario,
    const Variant& dataImpegnoTrasmissione) {
    // The structure is filled by position, so this list must follow the order of its members. Most
    // are of type Variant, and two exchanged arguments would compile and end up in each other's
    // field.
    ParametriFileSpesometro p{nomeFile, indiceTipo, indiceTipologiaComunicazione,
                              Protocollo_telematico_da_sostituire_o_annullare, Protocollo_documento,
                              codiceFiscaleSoggettoObbligato, indiceImpegnoTrasmettere, indiceFormato,
                              quadroFA, quadroSA, quadroBL, quadroFE, quadroFR, quadroNE, quadroNR, quadroDF,
                              quadroFN, quadroSE, quadroTU,
                              partitaIVASRC, codiceAttivitaSRC, telefonoSRC, faxSRC, emailSRC, cognomeSRC, nomeSRC,
                              sessoSRC, dataNascitaSRC, comuneNascitaSRC, provinciaNascitaSRC, denominazioneSRC,
                              AnnoRiferimento, PeriodoRiferimento,
                              codiceFiscaleSTC, codiceCaricaSTC, dataInizioProcSTC, dataFineProcSTC, cognomeSTC,
                              nomeSTC, sessoSTC, dataNascitaSTC, comuneNascitaSTC, provinciaNascitaSTC,
                              denominazioneSTC,
                              codiceFiscaleIntermediario, iscrizioneCAFIntermediario, dataImpegnoTrasmissione,
                              QString(), 0};
    // Here the third argument selects the older writer. If the run ends with an exception the line
    // that copies the intermediary back is not reached, and the caller's value stays as it was
    // passed.
    GeneratoreFileSpesometro(*this, p, true).Esegui();
    // Record A empties the intermediary of a file sent on one's own account.
    codiceFiscaleIntermediario = p.codiceFiscaleIntermediario;
    return 0;
}

} // namespace ravo
