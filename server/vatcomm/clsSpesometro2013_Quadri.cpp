// The quadro queries of the communication and the aggregation per counterpart and
// field code of quadri FA and SA.
#include "vatcomm/clsSpesometro2013.h"
#include "vatcomm/BloccoSpesometro.h"
#include "vatcomm/Spesometro2013Sql.h"
#include "telematics/CampiTelematici.h"
#include "telematics/clsAllagatiCliFor.h"
#include "runtime/VbRuntime.h"
#include <set>

namespace ravo {

namespace sql = spesometro_sql;

namespace {

// A year that cannot be read becomes Null instead of an error. In SQL a comparison with Null holds
// for no row, so the query still runs and opens empty.
Variant Anno(const Variant& anno) {
    const auto a = clsAllagatiCliFor::Anno(anno);
    return a ? Variant(*a) : Variant::null();
}

// A VAT number or tax code to look up, cleaned as the totals key it: nothing for an
// empty, blank or Null one, which belongs to no list. `vuotaAmmessa`: the empty (or
// blank) text is looked up as itself, for the subjects without a tax code; Null
// still finds nothing.
std::optional<QString> Chiave(const Variant& v, bool vuotaAmmessa = false) {
    // Tested before the cleaning, which gives only a text: after it a Null could no longer be told
    // from an empty key, and vuotaAmmessa would let it through.
    if (v.isNull()) return std::nullopt;
    const QString t = campi_telematici::NumeroPulito(v);
    if (t.isEmpty() && !vuotaAmmessa) return std::nullopt;
    return t;
}

// The numbers of a quadro's rows rewritten from their stored spelling to the one
// the file keys, looks up and writes: two spellings of one number sum into one
// slot, and a number stored with a blank at one end is found by its lookups.
void PulisciNumeri(const db::ConnectionPtr& cn, const char* tabella, const std::vector<Variant>& p) {
    // Both columns are rewritten over the same rows. The parameters must come in the order of
    // AnnoQuadro: year, first code included, end code excluded.
    for (const char* colonna : {"PartitaIVA", "CodiceFiscale"})
        campi_telematici::PulisciNumeri(cn, QLatin1String(tabella), colonna,
                                        QStringLiteral("[Anno] = ? AND [Identificativo] >= ? AND [Identificativo] < ?"), p);
}

// Year and field-code range of a quadro, or nothing for a code that is none.
std::optional<std::vector<Variant>> AnnoQuadro(const Variant& anno, const Variant& quadro) {
    const auto a = clsAllagatiCliFor::Anno(anno);
    QString da, a2;
    // The Null test has to stand before the conversion to text. Each caller decides what no value
    // means: the counts and deletions return 0, the lookups open with Nulls.
    if (!a || quadro.isNull() || !sql::IntervalloQuadro(vb::AsText(quadro), da, a2)) return std::nullopt;
    // The order is that of the question marks in the quadro conditions, so it cannot be changed
    // here alone.
    return std::vector<Variant>{Variant(*a), Variant(da), Variant(a2)};
}

// Year, VAT number or tax code and field-code range of a counterpart's lookup:
// all Null (no row) when any of them is none.
std::vector<Variant> AnnoChiaveQuadro(const Variant& anno, const Variant& chiave, const Variant& quadro,
                                      bool vuotaAmmessa = false) {
    const auto p = AnnoQuadro(anno, quadro);
    const auto k = Chiave(chiave, vuotaAmmessa);
    // Four Nulls, as many as the query has parameters, so a lookup can be opened without a special
    // case. Conta recognises this result by its first value and skips the query.
    if (!p || !k) return {Variant::null(), Variant::null(), Variant::null(), Variant::null()};
    // The key goes between the year and the code range, where the lookup texts expect it.
    return {(*p)[0], Variant(*k), (*p)[1], (*p)[2]};
}

} // namespace

// Every lookup of the class opens through here. A recordset still open from an earlier lookup is
// closed first, so callers can reuse one. True means it stands on the first row; with false it is
// open but empty, and in both cases closing it is left to the caller.
bool clsSpesometro2013::Quadro(db::Recordset& T, const QString& testo, const std::vector<Variant>& parametri) {
    if (T.IsOpen()) T.Close();
    T.Open(testo, cn, db::LockType::ReadOnly, parametri);
    return !T.Eof();
}

// ---- Analytic quadri ----

bool clsSpesometro2013::LocalizzaRecordQuadroFE(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::Quadro(QStringLiteral("FE")), {Anno(anno)});
}
bool clsSpesometro2013::LocalizzaRecordQuadroFR(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::Quadro(QStringLiteral("FR")), {Anno(anno)});
}
bool clsSpesometro2013::LocalizzaRecordQuadroNE(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::Quadro(QStringLiteral("NE")), {Anno(anno)});
}
bool clsSpesometro2013::LocalizzaRecordQuadroNR(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::Quadro(QStringLiteral("NR")), {Anno(anno)});
}
// DF has a query text of its own, but takes the same single parameter.
bool clsSpesometro2013::LocalizzaRecordQuadroDF(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::QuadroDF(), {Anno(anno)});
}
bool clsSpesometro2013::LocalizzaRecordQuadroFN(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::Quadro(QStringLiteral("FN")), {Anno(anno)});
}
bool clsSpesometro2013::LocalizzaRecordQuadroTU(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::Quadro(QStringLiteral("TU")), {Anno(anno)});
}

bool clsSpesometro2013::LocalizzaRecordQuadroSE(db::Recordset& T, const Variant& anno, bool comunicaAcquistiRSM,
                                                const Variant& periodo, const Variant& tipo) {
    // A type that is not recognised is passed as Null, which matches no row, and not as a missing
    // condition, which would match them all.
    const auto t = Tipo(tipo);
    // Type first, then year, then the optional period: the values are bound by position.
    std::vector<Variant> p = {t ? Variant(*t) : Variant::null(), Anno(anno)};
    // Null, empty and blank all mean no period condition, so the rows of every period are
    // returned. BL002002 below treats the same input differently.
    const bool conPeriodo = !(periodo.isNull() || periodo.isEmpty() || vb::Trim(periodo).isEmpty());
    if (conPeriodo) {
        const auto codice = Periodo(periodo);
        // A period that is not recognised is compared as it was given, without its outer blanks,
        // so it is not silently dropped from the conditions.
        p.push_back(codice ? Variant(*codice) : Variant(vb::Trim(periodo)));
    }
    // The flag that adds the period to the text is the one that added the value above; the number
    // of question marks and of values must stay equal.
    return Quadro(T, sql::QuadroSE(conPeriodo, comunicaAcquistiRSM), p);
}

bool clsSpesometro2013::LocalizzaRecordQuadroBL_TipoBL002002(db::Recordset& T, const Variant& anno,
                                                             const Variant& periodo, const Variant& tipo) {
    const auto t = Tipo(tipo);
    const auto codice = Periodo(periodo);
    // The period is always a condition: an empty one selects the rows of no period.
    const Variant p = codice ? Variant(*codice)
                             : (periodo.isNull() || periodo.isEmpty() ? Variant(QString()) : Variant(vb::Trim(periodo)));
    // Three values in every case, in the same order as for SE: type, year, period.
    return Quadro(T, sql::QuadroBL(QStringLiteral("002")), {t ? Variant(*t) : Variant::null(), Anno(anno), p});
}

// Unlike BL002002, this lookup and the one for BL002004 depend on the year alone.
bool clsSpesometro2013::LocalizzaRecordQuadroBL_TipoBL002003(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::QuadroBL(QStringLiteral("003")), {Anno(anno)});
}

bool clsSpesometro2013::LocalizzaRecordQuadroBL_TipoBL002004(db::Recordset& T, const Variant& anno) {
    return Quadro(T, sql::QuadroBL(QStringLiteral("004")), {Anno(anno)});
}

// ---- Aggregated quadri: lookups and counts ----

bool clsSpesometro2013::LocalizzaRecordQuadroAggregatoByPartitaIVA(db::Recordset& T, const Variant& anno,
                                                                   const Variant& PartitaIVA, const Variant& tipo) {
    return Quadro(T, sql::Aggregato(QStringLiteral("PI")), AnnoChiaveQuadro(anno, PartitaIVA, tipo));
}

bool clsSpesometro2013::LocalizzaRecordQuadroAggregatoByCodiceFiscale(db::Recordset& T, const Variant& anno,
                                                                      const Variant& CodiceFiscale,
                                                                      const Variant& tipo) {
    // The empty tax code is a key of its own: the subjects without one, shown apart.
    return Quadro(T, sql::Aggregato(QStringLiteral("CF")), AnnoChiaveQuadro(anno, CodiceFiscale, tipo, true));
}

// No key is passed, so the fallback has three Nulls where the keyed lookups have four.
bool clsSpesometro2013::LocalizzaRecordQuadroAggregatoNoCodiceFiscaleNoPartitaIVA(db::Recordset& T,
                                                                                  const Variant& anno,
                                                                                  const Variant& tipo) {
    const auto p = AnnoQuadro(anno, tipo);
    return Quadro(T, sql::Aggregato(QString()),
                  p ? *p : std::vector<Variant>{Variant::null(), Variant::null(), Variant::null()});
}

// The two flags choose the query: which number the key is compared with, and whether active or
// passive operations are counted. A missing year, key or quadro gives 0 without asking the
// database. An empty tax code counts as missing here, although
// LocalizzaRecordQuadroAggregatoByCodiceFiscale accepts it.
qint32 clsSpesometro2013::Conta(const Variant& anno, const Variant& chiave, const Variant& tipo, bool perPartitaIVA,
                                bool attive) {
    const std::vector<Variant> p = AnnoChiaveQuadro(anno, chiave, tipo);
    if (p[0].isNull()) return 0;
    return vb::CLng(cn->Scalar(sql::ContaOperazioni(perPartitaIVA, attive), p));
}

qint32 clsSpesometro2013::GetNumeroOperazioniAttiveAggregateByCodiceFiscale(const Variant& anno,
                                                                            const Variant& CodiceFiscale,
                                                                            const Variant& tipo) {
    return Conta(anno, CodiceFiscale, tipo, false, true);
}
qint32 clsSpesometro2013::GetNumeroOperazioniPassiveAggregateByCodiceFiscale(const Variant& anno,
                                                                             const Variant& CodiceFiscale,
                                                                             const Variant& tipo) {
    return Conta(anno, CodiceFiscale, tipo, false, false);
}
qint32 clsSpesometro2013::GetNumeroOperazioniAttiveAggregateByPartitaIVA(const Variant& anno,
                                                                         const Variant& PartitaIVA,
                                                                         const Variant& tipo) {
    return Conta(anno, PartitaIVA, tipo, true, true);
}
qint32 clsSpesometro2013::GetNumeroOperazioniPassiveAggregateByPartitaIVA(const Variant& anno,
                                                                          const Variant& PartitaIVA,
                                                                          const Variant& tipo) {
    return Conta(anno, PartitaIVA, tipo, true, false);
}

// SA counts by tax code alone, without a field-code range.
qint32 clsSpesometro2013::GetNumeroOperazioniQuadroSA(const Variant& anno, const Variant& CodiceFiscale) {
    const auto cf = Chiave(CodiceFiscale);
    const Variant a = Anno(anno);
    if (!cf || a.isNull()) return 0;
    // The number is bound twice because the query text uses it in two places.
    return vb::CLng(cn->Scalar(sql::ContaQuadroSA(), {a, Variant(*cf), Variant(*cf)}));
}

// ---- Aggregation ----

qint32 clsSpesometro2013::CancellaRecordTotali(const Variant& anno, const QString& quadro) {
    const auto p = AnnoQuadro(anno, Variant(quadro));
    if (!p) return 0;
    return InTransazioneAnnoSpesometro(cn, vb::CLng((*p)[0]), [&] {
        return qint32(cn->Execute(sql::CancellaQuadro("Spesometro2013Totali"), *p));
    });
}

// The same deletion on the intermediate table, which only FA uses in AggregaAnno.
qint32 clsSpesometro2013::CancellaRecordPreaggregazione(const Variant& anno, const QString& quadro) {
    const auto p = AnnoQuadro(anno, Variant(quadro));
    if (!p) return 0;
    return InTransazioneAnnoSpesometro(cn, vb::CLng((*p)[0]), [&] {
        return qint32(cn->Execute(sql::CancellaQuadro("Spesometro2013Preaggregazione"), *p));
    });
}

// Sums the intermediate rows into the totals. The numbers are cleaned first, inside the same
// transaction: done afterwards, "123" and "123 " would already have been summed as two
// counterparts. The count returned is that of the sum, not of the cleaning.
qint32 clsSpesometro2013::AccodaPreaggregazioneATotali(const Variant& anno, const QString& quadro) {
    const auto p = AnnoQuadro(anno, Variant(quadro));
    if (!p) return 0;
    return InTransazioneAnnoSpesometro(cn, vb::CLng((*p)[0]), [&] {
        PulisciNumeri(cn, "Spesometro2013Preaggregazione", *p);
        return qint32(cn->Execute(sql::SommaTotali(), *p));
    });
}

// Runs one append query for the year: 0 to 9 select the ten of FA, a negative number the single
// one of SA. The number is passed on unchecked, so callers must stay in that range.
qint32 clsSpesometro2013::Accoda(const Variant& anno, int appender) {
    const auto a = clsAllagatiCliFor::Anno(anno);
    if (!a) return 0;
    // The year is already known to be good and the quadro is a fixed one, which is what the
    // unchecked dereference of AnnoQuadro below relies on. FA needs no cleaning at this point,
    // because AccodaPreaggregazioneATotali does it once for all ten appends.
    return InTransazioneAnnoSpesometro(cn, *a, [&] {
        const qint32 n = qint32(cn->Execute(appender < 0 ? sql::AppendiSA() : sql::AppendiFA(appender), {Variant(*a)}));
        // SA's totals come straight from the operations: keyed here.
        if (appender < 0)
            PulisciNumeri(cn, "Spesometro2013Totali", *AnnoQuadro(Variant(*a), Variant(QStringLiteral("SA"))));
        // The rows appended; those rewritten by the cleaning are not included.
        return n;
    });
}

// Numbers 0 to 4 are the active operations: taxable amounts, tax, VAT not shown, then amounts and
// tax of the variation notes. They must match the order of sql::AppendiFA.
qint32 clsSpesometro2013::AccodaOperazioniAttiveImponibiliQuadroFA(const Variant& anno) { return Accoda(anno, 0); }
qint32 clsSpesometro2013::AccodaOperazioniAttiveImposteQuadroFA(const Variant& anno) { return Accoda(anno, 1); }
qint32 clsSpesometro2013::AccodaOperazioniAttiveIVANonEspostaQuadroFA(const Variant& anno) { return Accoda(anno, 2); }
qint32 clsSpesometro2013::AccodaOperazioniAttiveImponibiliNoteVariazioniQuadroFA(const Variant& anno) {
    return Accoda(anno, 3);
}
qint32 clsSpesometro2013::AccodaOperazioniAttiveImposteNoteVariazioniQuadroFA(const Variant& anno) {
    return Accoda(anno, 4);
}
// The passive operations repeat the same five in the same order, five places on: the tax is 1
// above and 6 here.
qint32 clsSpesometro2013::AccodaOperazioniPassiveImponibiliQuadroFA(const Variant& anno) { return Accoda(anno, 5); }
qint32 clsSpesometro2013::AccodaOperazioniPassiveImposteQuadroFA(const Variant& anno) { return Accoda(anno, 6); }
qint32 clsSpesometro2013::AccodaOperazioniPassiveIVANonEspostaQuadroFA(const Variant& anno) { return Accoda(anno, 7); }
qint32 clsSpesometro2013::AccodaOperazioniPassiveImponibiliNoteVariazioniQuadroFA(const Variant& anno) {
    return Accoda(anno, 8);
}
qint32 clsSpesometro2013::AccodaOperazioniPassiveImposteNoteVariazioniQuadroFA(const Variant& anno) {
    return Accoda(anno, 9);
}
// Any negative number would select SA; -1 is the one used.
qint32 clsSpesometro2013::AccodaOperazioniSenzaFatturaQuadroSA(const Variant& anno) { return Accoda(anno, -1); }

// The number must stay in the first column of this list and of the next one, because
// RigheAggregate reads it by position.
bool clsSpesometro2013::GetElencoPartiteIVAAggregate(db::Recordset& T, const Variant& anno, const Variant& tipo) {
    const auto p = AnnoQuadro(anno, tipo);
    return Quadro(T, sql::ElencoPartiteIVA(),
                  p ? *p : std::vector<Variant>{Variant::null(), Variant::null(), Variant::null()});
}

bool clsSpesometro2013::GetElencoCodiciFiscaliAggregati(db::Recordset& T, const Variant& anno, const Variant& tipo) {
    const auto p = AnnoQuadro(anno, tipo);
    return Quadro(T, sql::ElencoCodiciFiscali(),
                  p ? *p : std::vector<Variant>{Variant::null(), Variant::null(), Variant::null()});
}

// Builds one row per counterpart from the stored totals, with its operation counts and its amounts
// by field code. It only reads, so AggregaAnno must have filled the year before. Any quadro other
// than exactly "FA" follows the path of SA.
std::vector<RigaQuadroAggregato> clsSpesometro2013::RigheAggregate(const Variant& anno, const QString& quadro) {
    const bool fa = quadro == QLatin1String("FA");
    const Variant sigla(quadro);
    // The numbers of a list as stored, cleaned as they are keyed; read whole before
    // the rows' own lookups open.
    const auto numeri = [&](bool partiteIVA) {
        // The set removes duplicates that appear only after cleaning, so two stored spellings give
        // one row, and it also puts the numbers in text order: "10" comes before "9".
        std::set<QString> out;
        db::Recordset T;
        if (partiteIVA ? GetElencoPartiteIVAAggregate(T, anno, sigla) : GetElencoCodiciFiscaliAggregati(T, anno, sigla))
            for (; !T.Eof(); T.MoveNext())
                if (const QString n = campi_telematici::NumeroPulito(T.Fields(0).Value()); !n.isEmpty()) out.insert(n);
        // Reached with an empty list too, since the lookup leaves the recordset open in either
        // case.
        T.Close();
        return out;
    };
    std::vector<RigaQuadroAggregato> righe;
    // FA goes through the VAT numbers and then the tax codes, SA through the tax codes only. The
    // result keeps that order, each group sorted by itself.
    const std::vector<bool> passi = fa ? std::vector<bool>{true, false} : std::vector<bool>{false};
    for (const bool pi : passi) {
        for (const QString& n : numeri(pi)) {
            RigaQuadroAggregato r;
            r.numero = n;
            r.perPartitaIVA = pi;
            const Variant v(n);
            // FA has separate active and passive counts. SA has a single count, stored as the
            // active one, and its passive field is not set here.
            if (fa) {
                r.attive = Conta(anno, v, sigla, pi, true);
                r.passive = Conta(anno, v, sigla, pi, false);
            } else {
                r.attive = GetNumeroOperazioniQuadroSA(anno, v);
            }
            db::Recordset R;
            // The columns are read by position: 1 is the field code, 2 the amount. Rows with the
            // same code are added together, so 100.10 and 50.20 give one entry of 150.30. A Null
            // amount is skipped before the map is touched, so a code that has only Nulls gets no
            // entry instead of a zero.
            if (pi ? LocalizzaRecordQuadroAggregatoByPartitaIVA(R, anno, v, sigla)
                   : LocalizzaRecordQuadroAggregatoByCodiceFiscale(R, anno, v, sigla))
                for (; !R.Eof(); R.MoveNext())
                    if (const Variant x = R.Fields(2).Value(); !x.isNull())
                        r.importi[vb::AsText(R.Fields(1).Value())] += vb::CCur(x);
            R.Close();
            righe.push_back(std::move(r));
        }
    }
    return righe;
}

// Rebuilds the totals of a year for the quadri asked for and leaves the other one as it is. With
// no valid year, or with both flags false, nothing is touched.
void clsSpesometro2013::AggregaAnno(const Variant& anno, bool quadroFA, bool quadroSA) {
    const auto a = clsAllagatiCliFor::Anno(anno);
    if (!a || (!quadroFA && !quadroSA)) return;
    // One transaction encloses the deletions and the refilling of both quadri, so they belong to
    // one unit of work.
    InTransazioneAnnoSpesometro(cn, *a, [&] {
        const Variant y(*a);
        if (quadroFA) {
            // The order matters: both tables are emptied first, then the ten appends fill the
            // intermediate one, and only then is it summed. Rows left from an earlier run would
            // otherwise be added to the new totals.
            CancellaRecordPreaggregazione(y, QStringLiteral("FA"));
            CancellaRecordTotali(y, QStringLiteral("FA"));
            for (int i = 0; i < 10; ++i) Accoda(y, i);
            AccodaPreaggregazioneATotali(y, QStringLiteral("FA"));
        }
        if (quadroSA) {
            // SA has no intermediate step: its append writes the totals directly, so only those
            // are emptied beforehand.
            CancellaRecordTotali(y, QStringLiteral("SA"));
            AccodaOperazioniSenzaFatturaQuadroSA(y);
        }
    });
}

} // namespace ravo
