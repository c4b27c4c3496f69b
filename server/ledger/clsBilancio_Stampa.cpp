// clsBilancio: the two outputs of the work tables, the report rows of
// [Elaborazione stampa bilancio] and the fixed-width text print in its two layouts.
// Both pair the k-th row of a section's left table with the k-th of its right one.
#include "clsBilancio.h"
#include "clsBilancioComune.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include <QHash>
#include <QTemporaryFile>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace bilancio;
using LT = schema::LogicalType;

const QString clsBilancio::TabellaElaborazione = QStringLiteral("Elaborazione stampa bilancio");

namespace {

const QString kNoteQuadratura = QStringLiteral("*---------- MANCA QUADRATURA DI BILANCIO ----------*");

QString S(int n) { return QString(n, QLatin1Char(' ')); }
QString R(int n, char c) { return QString(n, QLatin1Char(c)); }

// A row of a side table: the trimmed code (its length tells the level) and the balance.
struct Cella {
    QString conto;
    Variant saldo;
};

std::vector<Cella> CaricaLato(const db::ConnectionPtr& cn, const QString& tabella) {
    std::vector<Cella> celle;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Conto], [Saldo] FROM [%1] ORDER BY [Conto]").arg(tabella), cn,
            db::CursorType::ForwardOnly);
    for (; !rs.Eof(); rs.MoveNext())
        celle.push_back({Testo(mcs::GetValoreCampo(rs.Fields(0), Variant(QString()))),
                         mcs::GetValoreCampo(rs.Fields(1), Variant())});
    return celle;
}

// The descriptions of [Piano conti fittizio] by code, read once for a whole output
// (the first row of a code, as a look-up of one code gives it).
class Descrizioni {
public:
    explicit Descrizioni(const db::ConnectionPtr& cn) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Codice conto], [Descrizione conto] FROM [Piano conti fittizio]"), cn,
                db::CursorType::ForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codice = Testo(rs.Fields(0).Value()).toCaseFolded();
            if (!m_d.contains(codice)) m_d.insert(codice, Testo(rs.Fields(1).Value()));
        }
    }
    QString operator()(const QString& conto) const { return m_d.value(conto.toCaseFolded()); }

private:
    QHash<QString, QString> m_d;
};

// The result of a section and its balancing total, on the side of the smaller total
// (the left one when they are equal).
struct Risultato {
    bool sinistra;
    Currency importo, pareggio;
};
Risultato RisultatoDi(Currency sx, Currency dx) {
    return sx <= dx ? Risultato{true, dx - sx, dx} : Risultato{false, sx - dx, sx};
}

} // namespace

// ---- Report rows ----

void clsBilancio::CreaTabellaElaborazione(const db::ConnectionPtr& cn) {
    if (EsisteTemporanea(cn, TabellaElaborazione)) return;
    CreaTemporanea(cn, TabellaElaborazione,
                   {{"ClientName", LT::Text, 50},
                    {"IDSezione", LT::Integer, 0},
                    {"Progressivo", LT::Long, 0},
                    {"DesSezione", LT::Text, 26},
                    {"StringaPeriodo", LT::Text, 30},
                    {"TitoloColonnaSx", LT::Text, 10},
                    {"TitoloColonnaDx", LT::Text, 10},
                    {"ContoSx", LT::Text, 9},
                    {"DesContoSx", LT::Text, 100},
                    {"SaldoSx", LT::Currency, 0},
                    {"ContoDx", LT::Text, 9},
                    {"DesContoDx", LT::Text, 100},
                    {"SaldoDx", LT::Currency, 0},
                    {"TotaleSx", LT::Currency, 0},
                    {"TotaleDx", LT::Currency, 0},
                    {"TitoloRisultatoEsercizioSx", LT::Text, 22},
                    {"RisultatoEsercizioSx", LT::Currency, 0},
                    {"TitoloRisultatoEsercizioDx", LT::Text, 22},
                    {"RisultatoEsercizioDx", LT::Currency, 0},
                    {"TitoloTotalePareggioSx", LT::Text, 17},
                    {"TotalePareggioSx", LT::Currency, 0},
                    {"TitoloTotalePareggioDx", LT::Text, 17},
                    {"TotalePareggioDx", LT::Currency, 0},
                    {"NoteQuadratura", LT::Text, 52}});
    cn->Execute(QStringLiteral("CREATE INDEX [Elaborazione stampa bilancio Chiave] ON [%1] ([ClientName], [IDSezione], "
                               "[Progressivo])")
                    .arg(TabellaElaborazione));
}

void clsBilancio::MakeDatiReportBilancio(const QString& clientName, modRavoServer::BarraStato&,
                                         const db::ConnectionPtr& cn, FonteDatiFiscali&, const Variant& avar_DaData,
                                         const Variant& avar_AData, const Variant& avar_StampaSituazionePatrimoniale,
                                         const Variant& avar_StampaContiRiepilogo) {
    CreaTabellaElaborazione(cn);
    const QString periodo = GetStringaPeriodoBilancio(avar_DaData, avar_AData);
    const Descrizioni descrizione(cn);
    // The rows go in by blocks, one statement each: a round trip a row would cost the
    // server kind more than the whole elaboration.
    constexpr int kColonne = 24, kBlocco = 64;
    auto inserimento = [&](int righe) {
        QStringList gruppi;
        const QString gruppo = QLatin1Char('(') + QStringList(kColonne, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
        for (int k = 0; k < righe; ++k) gruppi << gruppo;
        return QStringLiteral(
                   "INSERT INTO [%1] ([ClientName], [IDSezione], [Progressivo], [DesSezione], [StringaPeriodo], "
                   "[TitoloColonnaSx], [TitoloColonnaDx], [ContoSx], [DesContoSx], [SaldoSx], [ContoDx], [DesContoDx], "
                   "[SaldoDx], [TotaleSx], [TotaleDx], [TitoloRisultatoEsercizioSx], [RisultatoEsercizioSx], "
                   "[TitoloRisultatoEsercizioDx], [RisultatoEsercizioDx], [TitoloTotalePareggioSx], [TotalePareggioSx], "
                   "[TitoloTotalePareggioDx], [TotalePareggioDx], [NoteQuadratura]) VALUES ")
                   .arg(TabellaElaborazione) +
               gruppi.join(QStringLiteral(", "));
    };
    const QString inserimentoBlocco = inserimento(kBlocco);
    std::vector<Variant> v;
    v.reserve(kColonne * kBlocco);
    InTransazione(cn, [&] {
        SvuotaTemporanea(cn, TabellaElaborazione, clientName);
        qint32 n = 0;
        QString nota;
        for (const Sezione& s : kSezioni) {
            if ((s.id == 0 && !Vero(avar_StampaSituazionePatrimoniale)) || (s.id == 2 && !Vero(avar_StampaContiRiepilogo)))
                continue;
            const std::vector<Cella> sx = CaricaLato(cn, s.sinistra), dx = CaricaLato(cn, s.destra);
            const Currency totSx = s.id == 0 ? GetTotaleAttività(cn) : s.id == 1 ? GetTotaleCosti(cn) : GetTotaleRiepilogoAttivi(cn);
            const Currency totDx =
                s.id == 0 ? GetTotalePassività(cn) : s.id == 1 ? GetTotaleRicavi(cn) : GetTotaleRiepilogoPassivi(cn);
            // The balance check, when the balance sheet is asked for, holds for every line after it.
            if (s.id == 0 && totSx - totDx != GetTotaleRicavi(cn) - GetTotaleCosti(cn)) nota = kNoteQuadratura;
            const Risultato r = RisultatoDi(totSx, totDx);
            const QString titolo = s.id == 2 ? QStringLiteral("SALDO") : QStringLiteral("RISULTATO DI ESERCIZIO");
            const QString pareggio = s.id == 2 ? QString() : QStringLiteral("TOTALE A PAREGGIO");
            const size_t righe = std::max(sx.size(), dx.size());
            for (size_t k = 0; k < righe; ++k) {
                for (const Variant& c : {Variant(clientName), Variant(qint16(s.id)), Variant(++n), Variant(s.titolo),
                                         Variant(periodo), Variant(s.titoloSx), Variant(s.titoloDx)})
                    v.push_back(c);
                for (const std::vector<Cella>* lato : {&sx, &dx}) {
                    if (k < lato->size()) {
                        const Cella& c = (*lato)[k];
                        v.emplace_back(mcs::FormattaCodiceContoBilancio(c.conto));
                        v.emplace_back(descrizione(c.conto));
                        v.emplace_back(mcs::ConvertiInCurrency(c.saldo));
                    } else {
                        v.emplace_back(S(9));
                        v.emplace_back(QString());
                        v.emplace_back(Currency());
                    }
                }
                v.emplace_back(totSx);
                v.emplace_back(totDx);
                v.emplace_back(r.sinistra ? titolo : QString());
                v.emplace_back(r.sinistra ? r.importo : Currency());
                v.emplace_back(r.sinistra ? QString() : titolo);
                v.emplace_back(r.sinistra ? Currency() : r.importo);
                v.emplace_back(r.sinistra ? pareggio : QString());
                v.emplace_back(r.sinistra && !pareggio.isEmpty() ? r.pareggio : Currency());
                v.emplace_back(r.sinistra ? QString() : pareggio);
                v.emplace_back(!r.sinistra && !pareggio.isEmpty() ? r.pareggio : Currency());
                v.emplace_back(nota);
                if (v.size() == size_t(kColonne * kBlocco)) {
                    cn->Execute(inserimentoBlocco, v);
                    v.clear();
                }
            }
        }
        if (!v.empty()) cn->Execute(inserimento(int(v.size() / kColonne)), v);
    });
}

// ---- Text print ----

void clsBilancio::CreaBilancio(modRavoServer::BarraStato&, const db::ConnectionPtr& cn,
                               FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc, const Variant& AzParIva,
                               const QString& nomeFile, const Variant&, const Variant& avar_DaData,
                               const Variant& avar_AData, const Variant& avar_StampaSituazionePatrimoniale,
                               const Variant& avar_StampaContiRiepilogo, const Variant& avar_RighePagina) {
    ScriviBilancio(cn, objAnagraficaAzienda, AzRagSoc, AzParIva, nomeFile, avar_DaData, avar_AData,
                   Vero(avar_StampaSituazionePatrimoniale), Vero(avar_StampaContiRiepilogo), avar_RighePagina, false);
}

void clsBilancio::CreaBilancioBak(modRavoServer::BarraStato&, const db::ConnectionPtr& cn,
                                  FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc,
                                  const Variant& AzParIva, const QString& nomeFile, const Variant&,
                                  const Variant& avar_DaData, const Variant& avar_AData,
                                  const Variant& avar_StampaContiRiepilogo, const Variant& avar_RighePagina) {
    ScriviBilancio(cn, objAnagraficaAzienda, AzRagSoc, AzParIva, nomeFile, avar_DaData, avar_AData, true,
                   Vero(avar_StampaContiRiepilogo), avar_RighePagina, true);
}

// The body goes to a work file of its own, then to nomeFile in pages. In the paged
// layout each section starts a page; in the continuous one the sections follow two
// empty lines apart and the pagination bars the free lines of the last page.
void clsBilancio::ScriviBilancio(const db::ConnectionPtr& cn, FonteDatiFiscali& objAnagraficaAzienda,
                                 const Variant& AzRagSoc, const Variant& AzParIva, const QString& nomeFile,
                                 const Variant& avar_DaData, const Variant& avar_AData, bool patrimoniale,
                                 bool riepilogo, const Variant& avar_RighePagina, bool continuo) {
    if (!RighePaginaAccettate(avar_RighePagina)) return;
    const qint64 corpoPagina = mcs::ConvertiInLong(avar_RighePagina) - 11;

    QString cartella = TempFolder();
    mcs::CreaCartella(cartella);
    QTemporaryFile corpo(cartella + QStringLiteral("/bilancio_XXXXXX.tmp"));
    if (!corpo.open()) throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare il file di lavoro in ") + cartella);
    // Its lines through the checked writer: a full disk is named as the cause, and
    // nothing is paged from a cut body.
    corpo.close();
    ScritturaFile righeCorpo(corpo.fileName(), ScritturaFile::Modo::Tronca);
    if (!righeCorpo.apri()) righeCorpo.solleva();
    QByteArray buffer;
    qint64 scritte = 0;
    auto scrivi = [&](const QString& riga) {
        buffer += riga.toUtf8();
        buffer += "\r\n";
        ++scritte;
        if (buffer.size() >= (1 << 16)) {
            if (!righeCorpo.scrivi(buffer)) righeCorpo.solleva();
            buffer.clear();
        }
    };
    auto vuote = [&](qint64 n) {
        for (; n > 0; --n) scrivi(QString());
    };

    const Descrizioni descrizione(cn);
    auto cella = [&](const std::vector<Cella>& lato, size_t k) {
        if (k >= lato.size()) return S(63);
        const Cella& c = lato[k];
        return mcs::FormattaCodiceContoBilancio(c.conto) + QLatin1Char(' ') + mcs::AllineaASinistra(descrizione(c.conto), 30) +
               QLatin1Char(' ') + Formatta_saldo_per_bilancio(Variant(c.conto), c.saldo);
    };
    auto totale = [](Currency c) { return Formatta_saldo_per_bilancio(Variant(QString()), Variant(c)); };
    const QString colonne = QStringLiteral(
        "Codice    Descrizione                                   Importo |   Codice    Descrizione                                   Importo");
    const QString titoli[3] = {S(53) + QStringLiteral("SITUAZIONE PATRIMONIALE"), S(57) + QStringLiteral("CONTO ECONOMICO"),
                               S(52) + QStringLiteral("CONTI TECNICI DI RIEPILOGO")};
    const QString lati[3] = {QStringLiteral("ATTIVITA'") + S(55) + QStringLiteral("|   PASSIVITA'"),
                             QStringLiteral("COSTI") + S(59) + QStringLiteral("|   RICAVI  "),
                             QStringLiteral("DARE") + S(60) + QStringLiteral("|   AVERE")};

    const Currency attivita = GetTotaleAttività(cn), passivita = GetTotalePassività(cn), costi = GetTotaleCosti(cn),
                   ricavi = GetTotaleRicavi(cn);
    const Currency totali[3][2] = {{attivita, passivita}, {costi, ricavi},
                                   {GetTotaleRiepilogoAttivi(cn), GetTotaleRiepilogoPassivi(cn)}};
    for (const Sezione& s : kSezioni) {
        if ((s.id == 0 && !patrimoniale) || (s.id == 2 && !riepilogo)) continue;
        const std::vector<Cella> sx = CaricaLato(cn, s.sinistra), dx = CaricaLato(cn, s.destra);
        scrivi(QString());
        scrivi(titoli[s.id]);
        scrivi(QString());
        scrivi(lati[s.id]);
        scrivi(R(64, '=') + QLatin1Char('|') + R(66, '='));
        scrivi(colonne);
        scrivi(R(64, '-') + QLatin1Char('+') + R(66, '-'));
        for (size_t k = 0, righe = std::max(sx.size(), dx.size()); k < righe; ++k)
            scrivi(cella(sx, k) + QStringLiteral(" |   ") + cella(dx, k));

        const Currency totSx = totali[s.id][0], totDx = totali[s.id][1];
        scrivi(S(42) + R(21, '-') + QStringLiteral(" |") + S(45) + R(21, '-'));
        scrivi(QStringLiteral("          TOTALE                         ") + totale(totSx) +
               QStringLiteral(" |             TOTALE                         ") + totale(totDx));
        scrivi(QString());
        const Risultato r = RisultatoDi(totSx, totDx);
        if (s.id == 2) {
            scrivi(r.sinistra ? QStringLiteral("                           SALDO         ") + totale(r.importo)
                              : S(95) + QStringLiteral("SALDO") + S(9) + totale(r.importo));
        } else if (r.sinistra) {
            scrivi(QStringLiteral("          RISULTATO DI ESERCIZIO         ") + totale(r.importo));
            scrivi(S(42) + R(21, '='));
            scrivi(QStringLiteral("          TOTALE A PAREGGIO              ") + totale(r.pareggio));
        } else {
            scrivi(S(78) + QStringLiteral("RISULTATO DI ESERCIZIO") + S(9) + totale(r.importo));
            scrivi(S(110) + R(21, '='));
            scrivi(S(78) + QStringLiteral("TOTALE A PAREGGIO") + S(14) + totale(r.pareggio));
        }
        if (s.id == 1) {
            // The balance check, made whether or not the balance sheet is printed.
            vuote(2);
            if (attivita - passivita != ricavi - costi) scrivi(S(38) + kNoteQuadratura);
        }
        if (continuo) vuote(2);
        else vuote((corpoPagina - scritte % corpoPagina) % corpoPagina);
    }
    if (!righeCorpo.scrivi(buffer) || !righeCorpo.chiudi()) righeCorpo.solleva();

    Variant d[11];
    objAnagraficaAzienda.GetDatiFiscaliAzienda(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10]);
    auto fisso = [&](int i, int larghezza) { return vb::AsText(d[i]).leftJustified(larghezza, QLatin1Char(' '), true); };
    QString periodo;
    const bool da = IsData(avar_DaData), a = IsData(avar_AData);
    if (da) periodo = QStringLiteral(" dal ") + vb::AsText(avar_DaData);
    if (a) periodo += (da ? QStringLiteral("  al ") : QStringLiteral(" al ")) + vb::AsText(avar_AData);
    const QString ditta = S(20) + QStringLiteral("BILANCIO CONTABILE DELL'AZIENDA : ") + fisso(0, 40) + S(6) + periodo;
    const QString indirizzo = S(20) + fisso(5, 25) + QLatin1Char(' ') + fisso(6, 5) + QLatin1Char(' ') + fisso(7, 25) +
                              QStringLiteral(" (") + fisso(8, 2) + QStringLiteral(")    P.I. ") + fisso(10, 11) +
                              QStringLiteral("     C.F. ") + fisso(9, 16);
    const QString piede = mcs::RigaElaboratoPresso(vb::AsText(AzRagSoc), vb::AsText(AzParIva));
    mcs::ImpaginaFileStampa(corpo.fileName(), nomeFile, avar_RighePagina, QString(), QString(), QString(), ditta,
                            QString(), indirizzo, QString(), piede, QString(), Variant(true));
    corpo.remove();
}

} // namespace ravo
