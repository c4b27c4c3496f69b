// Due-date generation: the instalments of one document from its payment terms,
// with their amounts split so that they add up to the total, their due dates from
// the instalment calendar and their bill stamp duty; the settlement amounts of the
// document come first as rows already paid.
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/ResultSet.h"
#include "duedates/CalendarioScadenze.h"
#include "duedates/clsScadenze.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/DataDiversaPrompt.h"
#include "ui/UserInterface.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace ravo {

using namespace modComuniRavo;

namespace {

// The number of cells in a generated row. riga fills only some of them, but all are present, so
// readers can address a cell by its fixed position.
constexpr int kCampi = 20;

// Null and Empty become empty text, so codes that are missing can be compared and bound like the
// others.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }

// Powers of ten in whole numbers: 2 gives 100, and 0 or less gives 1.
qint64 Potenza10(int n) {
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// num / den rounded to `decimali` decimals, halves away from zero as the amount
// format rounds, computed on whole ten-thousandths so nothing is lost.
Currency Dividi(Currency num, qint64 den, int decimali) { return num.timesRatio(1, den, decimali); }

// A stamp as plain number text in the Italian form: no grouping, no trailing zeros.
QString NumeroSemplice(Currency c) { return c.toDecimalText().replace(QLatin1Char('.'), QLatin1Char(',')); }

// The date form used in the generated rows. What is no date gives empty text, not an error.
QString DataTesto(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return {};
    return vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// A date given by the caller: the zero date and anything that is no date count as not given.
std::optional<QDate> DataData(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return std::nullopt;
    const QDate d = vb::DateValue(v).date();
    // 30 December 1899 is the day that the numeric date value 0 stands for, which is what an unset
    // date variable holds.
    if (!d.isValid() || d == QDate(1899, 12, 30)) return std::nullopt;
    return d;
}

// The fixed amounts from which Bollo works out the stamp. A default-constructed one holds only
// zeros and leads to a stamp of zero for ordinary positive amounts.
struct ImportiFissi {
    // Seven bands: importo[i] is the stamp for amounts up to and including finoA[i].
    std::array<Currency, 7> finoA{}, importo{};
    // A rate per thousand.
    double bolloTratta = 0;
    // The step to which the draft stamp is rounded up, and the least it can be.
    Currency arrotondamentoTratta, minimoTratta;
};

// A row's value by its column's name: of a Recordset, or of rows the caller read.
using Campo = std::function<Variant(const QString&)>;

// Makes a row of an already read result look like an open Recordset, so the same parsing code
// serves both. The result is captured by reference and must outlive the returned function; the row
// index is copied.
Campo CampoDi(const db::ResultSet& r, size_t riga) {
    return [&r, riga](const QString& nome) {
        for (size_t i = 0; i < r.columns.size(); ++i)
            if (r.columns[i].name.compare(nome, Qt::CaseInsensitive) == 0) return r.at(riga, i);
        // A column that is missing from the caller's query is an error. Reading it as Null would
        // silently put a default in place of a payment term.
        throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Colonna '%1' assente.").arg(nome));
    };
}

ImportiFissi ImportiFissiDa(const Campo& rs) {
    ImportiFissi f;
    for (int i = 0; i < 7; ++i) {
        // The columns are numbered from 1, the arrays from 0: "Fino a 1" goes to finoA[0].
        f.finoA[size_t(i)] = ConvertiInCurrency(rs(QStringLiteral("Fino a %1").arg(i + 1)));
        f.importo[size_t(i)] = ConvertiInCurrency(rs(QStringLiteral("Importo %1").arg(i + 1)));
    }
    f.bolloTratta = double(ConvertiInSingleBis(rs(QStringLiteral("Bollo tratta italiana"))));
    f.arrotondamentoTratta = ConvertiInCurrency(rs(QStringLiteral("Arrotondamento bollo tratta")));
    f.minimoTratta = ConvertiInCurrency(rs(QStringLiteral("Valore minimo bollo tratta")));
    return f;
}

// With lette given the database is not touched, even if the rows are absent. In both ways a
// missing row gives zero amounts and not an error, so instalments can still be generated, without
// stamps.
ImportiFissi LeggiImportiFissi(const db::ConnectionPtr& cn, const LettureGeneraScadenze* lette) {
    if (lette) {
        if (!lette->importiFissi || lette->importiFissi->rows == 0) return {};
        return ImportiFissiDa(CampoDi(*lette->importiFissi, 0));
    }
    ImportiFissi f;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Importi Fissi]"), cn);
    if (!rs.Eof()) f = ImportiFissiDa([&](const QString& nome) { return rs[nome]; });
    rs.Close();
    return f;
}

// The payment terms as GeneraScadenze takes them from their row.
struct Termini {
    // primaRata says how VAT and expenses are spread over the first instalment; GeneraScadenze
    // branches on its two-letter codes.
    QString tipoPagamento, primaRata;
    // The number of instalments as stored; GeneraScadenze corrects values below 1.
    qint32 n = 1;
    scadenze::RegoleCalendario regole;
};

// The only place where the terms are parsed, shared by GeneraScadenze and GeneraScadenzeChiede, so
// both judge the same values. Defaults replace Null columns only; a column with blank text stays
// blank unless it is handled separately.
Termini TerminiDa(const Campo& pag) {
    auto intero = [&](const char* nome, qint32 predefinito) {
        const Variant v = pag(QString::fromUtf8(nome));
        return v.isNull() ? predefinito : ConvertiInLong(v);
    };
    auto flag = [&](const char* nome, const char* predefinito) {
        const Variant v = pag(QString::fromUtf8(nome));
        return v.isNull() ? QString::fromUtf8(predefinito) : vb::AsText(v).trimmed();
    };
    Termini t;
    t.tipoPagamento = flag("Tipo Pagamento", "");
    t.n = intero("Numero Rate", 1);
    t.primaRata = flag("Flag prima rata", "NO");
    // The default above covers Null alone. A blank column must also mean "NO", or none of the
    // branches that split the total would apply.
    if (t.primaRata.isEmpty()) t.primaRata = QStringLiteral("NO");
    t.regole.flag = flag("Flag Inizio Scadenza", "DF");
    t.regole.giorni[0] = intero("Numero Giorni Inizio Scadenza", 0);
    // The first value has a column name without a number, the others run from 2 to 6 and fill
    // giorni[1] to giorni[5]. The temporary behind constData() lives until the end of the
    // statement, long enough for intero to use it.
    for (int i = 2; i <= 6; ++i)
        t.regole.giorni[size_t(i - 1)] = intero(QStringLiteral("Numero Giorni Inizio Scadenza %1").arg(i).toUtf8().constData(), 0);
    t.regole.periodicita = intero("Periodicità", 0);
    t.regole.giornoFisso = intero("Giorno Fisso", 15);
    {
        const Variant v = pag(QStringLiteral("GF Da Fine Mese"));
        t.regole.gfDaFineMese = !v.isNull() && !v.isEmpty() && vb::CBool(v);
    }
    return t;
}

// The stamp for one instalment, by payment kind. Only "RB" and "TR" carry one; other kinds give
// zero.
Currency Bollo(const QString& tipo, Currency importo, const ImportiFissi& f) {
    if (tipo == QLatin1String("RB")) {
        // The first band that reaches the amount wins, so the limits must rise from 1 to 7. With
        // limits 100 and 500, an amount of 250 takes the second stamp and exactly 100 still takes
        // the first. Unused bands with limit 0 are passed over for positive amounts.
        for (size_t i = 0; i < 7; ++i)
            if (f.finoA[i] >= importo) return f.importo[i];
        return Currency();
    }
    if (tipo == QLatin1String("TR")) {
        const double a = importo.toDouble();
        // The stamp is due on the amount with the stamp included. At 12 per thousand on 1000 the
        // gross is 1012 and the stamp 12.144; in steps of 0.1 that is 121.44 steps, rounded up to
        // 122, so 12.2.
        const double lordo = a + f.bolloTratta * a / 1000.0;
        double s = f.bolloTratta * lordo / 1000.0;
        double passo = f.arrotondamentoTratta.toDouble();
        // Without a step the stamp is rounded up to whole units; the replacement also keeps the
        // division below from dividing by zero.
        if (passo == 0) passo = 1;
        const double q = s / passo;
        // A quotient within binary noise of a whole number is whole: 12.2 in steps
        // of 0.1 is not rounded up to 12.3.
        if (std::fabs(q - std::round(q)) > 1e-9) s = (std::trunc(q) + 1) * passo;
        // The minimum is applied after rounding, so it is used exactly as stored, even when it is
        // no multiple of the step.
        if (s < f.minimoTratta.toDouble()) s = f.minimoTratta.toDouble();
        return Currency::fromDouble(s);
    }
    return Currency();
}

} // namespace

// Joins the cells with a bar after each one, the last included: two cells "a" and "b" give "a|b|".
// A reader that splits at the bars finds one empty piece at the end.
QString ScadenzaGenerata::Testo() const {
    QString t;
    for (const QString& c : celle) t += c + QLatin1Char('|');
    return t;
}

bool clsScadenze::Multiplo30(const Variant& giorni) { return scadenze::Multiplo30(giorni); }

// The codes are compared exactly: lower case or a trailing blank finds nothing. An unknown code
// gives empty text, and GeneraScadenze then shows the code alone.
QString clsScadenze::GetDesTipoPagamento(const Variant& a_varTipo) {
    static const std::pair<const char*, const char*> tipi[] = {
        {"RD", "Rimessa diretta"}, {"CO", "Contanti"},      {"RB", "Ric.Bancaria"},  {"TR", "Tratta"},
        {"AB", "Avviso banc."},    {"CE", "Cessioni"},      {"BO", "Bonifico"},      {"AC", "Assegno Cir."},
        {"CT", "Contrassegno"},    {"RI", "R.I.D."},        {"AS", "Assegno banc."}, {"CP", "Carta Pagam."},
        {"GR", "Giroconto"},       {"TT", "Trattenute"},    {"PA", "PagoPA"}};
    if (a_varTipo.isNull() || a_varTipo.isEmpty()) return {};
    const QString t = vb::AsText(a_varTipo);
    for (const auto& [codice, descrizione] : tipi)
        if (t == QLatin1String(codice)) return QString::fromUtf8(descrizione);
    return {};
}

// Adds rows to the caller's array in two stages: first one paid row for each settlement amount,
// then the instalments. The array and its index are not reset, so the caller decides where they
// start. A false can come after the settlement rows have already been added; they are not removed.
// When lette is given, terms, fixed amounts, exclusions and decimals come from it and not from the
// database.
bool clsScadenze::GeneraScadenze(std::vector<ScadenzaGenerata>& Array_Scadenze_Generate,
                                 qint32& Indice_Array_Scadenze_Generate, const Variant& a_varTipoCliFor,
                                 const Variant& a_varCodiceCliente, const Variant& a_datDataDocumento,
                                 const Variant& /*a_varNumeroDocumento*/, const Variant& /*a_varSerieDocumento*/,
                                 const Variant& a_curImportoDocumento, const Variant& a_curIvaDocumento,
                                 const Variant& a_curSpeseDocumento, const Variant& a_curAcconto,
                                 const Variant& a_curRitenuta1, const Variant& a_curRitenuta2,
                                 const Variant& a_curAbbuono, const Variant& a_curOmaggi,
                                 const Variant& a_curSplitPayment, const Variant& a_varCodiceValuta,
                                 const Variant& /*a_varCambio*/, const Variant& a_varCodicePagamento,
                                 const Variant& /*a_varDescrizione*/, const Variant& a_varContoCorrente,
                                 const Variant& a_datDataDiversa, const LettureGeneraScadenze* lette,
                                 QDate* dataChiesta, const DialogoGeneraScadenze* dialogo) {
    const QString problemiPagamenti = QStringLiteral("Ho avuto problemi nella consultazione dell'archivio pagamenti");
    const QString problemiGenerazione = QStringLiteral("Ho avuto problemi nella generazione delle scadenze");
    const QString titoloGenerazione = QStringLiteral("Generazione automatica scadenze");
    // The first line of the error message. It is changed as the work goes on, so that the handler
    // at the end can say which stage failed.
    QString primaRiga = problemiGenerazione;
    // Every message through the caller's gate first, when it gave one.
    const auto avviso = [dialogo](const QString& testo, int stile, const QString& titolo, bool suono) {
        if (dialogo && dialogo->messaggio && !dialogo->messaggio(testo)) return;
        if (suono) Beep();
        MsgBox(testo, stile, titolo);
    };

    const Variant valuta(testo(a_varCodiceValuta));
    const QString conto = testo(a_varContoCorrente);
    // The currency's decimals read with the rest when given: the text FormattaImporto writes.
    auto importo = [&](Currency c) {
        return lette ? FormattaNumero(Variant(c), Variant(lette->decimali)) : FormattaImporto(Variant(c), valuta, Variant(), cn);
    };
    // The index moves together with the array, one step per row, so it keeps the distance from the
    // array's size that the caller gave it.
    auto aggiungi = [&](QStringList celle) {
        ++Indice_Array_Scadenze_Generate;
        Array_Scadenze_Generate.push_back({std::move(celle)});
    };
    auto riga = [&](const QString& tipo, const QString& data, Currency dovuto, Currency pagato, const QString& note,
                    const QString& bollo) {
        QStringList c;
        // All cells are created empty first; the assignments by position below rely on them being
        // there.
        for (int i = 0; i < kCampi; ++i) c << QString();
        c[0] = tipo;
        c[1] = data;
        c[2] = importo(dovuto);
        c[3] = importo(pagato);
        c[10] = QStringLiteral("0");
        c[12] = note;
        c[13] = bollo;
        c[14] = conto;
        aggiungi(std::move(c));
    };

    try {
        const ImportiFissi fissi = LeggiImportiFissi(cn, lette);
        // From here on each way out has to restore the pointer, also before a message or a
        // question is shown.
        MousePointerClessidra();

        primaRiga = problemiPagamenti;
        const QString dataDocumento = DataTesto(a_datDataDocumento);
        const struct { const Variant& importo; const char* tipo; const char* nota; } saldi[] = {
            {a_curAcconto, "CO Contanti", "Rilevaz. acconto"},
            {a_curRitenuta1, "RD Rimessa diretta", "Rilevaz. ritenuta 1"},
            {a_curRitenuta2, "RD Rimessa diretta", "Rilevaz. ritenuta 2"},
            {a_curAbbuono, "RD Rimessa diretta", "Rilevaz. abbuono"},
            {a_curOmaggi, "CO Contanti", "Rilevaz. omaggi"},
            {a_curSplitPayment, "CO Contanti", "Rilevaz. Split Payment"}};
        for (const auto& s : saldi) {
            const Currency a = ConvertiInCurrency(s.importo);
            // A zero amount makes no row. For the others due and paid are the same amount, so the
            // row counts as settled on the document's date.
            if (!a.isZero())
                riga(QString::fromUtf8(s.tipo), dataDocumento, a, a, QString::fromUtf8(s.nota), QStringLiteral("0"));
        }

        Termini termini;
        if (lette) {
            // Terms that cannot be found end the generation without a message; the caller learns
            // of it only through the result.
            if (!lette->pagamento || lette->rigaPagamento >= lette->pagamento->rows) {
                MousePointerDefault();
                return false;
            }
            termini = TerminiDa(CampoDi(*lette->pagamento, lette->rigaPagamento));
        } else {
            db::Recordset pag;
            pag.Open(QStringLiteral("SELECT * FROM [Pagamenti] WHERE [Codice Pagamento] = ?"), cn, db::LockType::ReadOnly,
                     {Variant(testo(a_varCodicePagamento))});
            if (pag.Eof()) {
                pag.Close();
                MousePointerDefault();
                return false;
            }
            termini = TerminiDa([&](const QString& nome) { return pag[nome]; });
            pag.Close();
        }
        const QString& tipoPagamento = termini.tipoPagamento;
        // A copy, unlike its neighbours, because it is corrected below. The references point into
        // termini, which must not be replaced after this point.
        qint32 n = termini.n;
        const QString& primaRata = termini.primaRata;
        scadenze::RegoleCalendario& regole = termini.regole;

        if (lette) {
            regole.meseEscluso1 = ConvertiInLong(lette->meseEscluso1);
            regole.meseEscluso2 = ConvertiInLong(lette->meseEscluso2);
            regole.scadenzaAl = ConvertiInLong(lette->scadenzaAl);
        } else {
            // Only "F" leads to the suppliers; any other value, an empty one included, is looked
            // up among the customers.
            const QString tabella = testo(a_varTipoCliFor) == QLatin1String("F") ? QStringLiteral("Anagrafica Fornitori")
                                                                                 : QStringLiteral("Anagrafica Clienti");
            db::Recordset cf;
            cf.Open(QStringLiteral("SELECT [1 Mese Escluso], [2 Mese Escluso], [Scadenza al] FROM [%1] "
                                   "WHERE [Codice Cliente] = ?")
                        .arg(tabella),
                    cn, db::LockType::ReadOnly, {Variant(testo(a_varCodiceCliente))});
            // An unknown customer or supplier is no error: the calendar rules keep the values they
            // were built with.
            if (!cf.Eof()) {
                regole.meseEscluso1 = ConvertiInLong(cf.Fields(0).Value());
                regole.meseEscluso2 = ConvertiInLong(cf.Fields(1).Value());
                regole.scadenzaAl = ConvertiInLong(cf.Fields(2).Value());
            }
            cf.Close();
        }

        primaRiga = problemiGenerazione;
        // Undated instalments would be stored with no due date: terms with a start
        // rule the calendar does not know generate none.
        if (!scadenze::FlagGestito(regole.flag)) {
            MousePointerDefault();
            avviso(QStringLiteral("Condizione di pagamento ") + testo(a_varCodicePagamento) +
                       QStringLiteral(": inizio scadenza non gestito."),
                   vbExclamation, titoloGenerazione, false);
            return false;
        }

        // Keeps the divisions by n below from dividing by zero.
        if (n <= 0) n = 1;
        // Rounded to the document currency and balanced in units of its last decimal,
        // so the instalments add up to the total in any currency.
        const int decimali = std::clamp(lette ? lette->decimali : int(modRavoServer::GetDecimaliValuta(valuta, cn)), 0, 4);
        // Split as it comes in: the settlement amounts listed above are not subtracted here, so
        // the caller passes the total the instalments have to reach.
        const Currency T = ConvertiInCurrency(a_curImportoDocumento);
        const Currency V = ConvertiInCurrency(a_curIvaDocumento);
        const Currency S = ConvertiInCurrency(a_curSpeseDocumento);
        Currency prima, altre;
        // For terms where the first instalment carries only VAT or expenses and the rest is spread
        // over the others. With one instalment there would be a division by zero, so the user is
        // warned and altre stays zero.
        auto almenoDue = [&](Currency base, Currency primaImporto) {
            if (n == 1) {
                MousePointerDefault();
                avviso(QStringLiteral("Calcolo delle scadenze incompleto, il pagamento deve avere almeno 2 rate!"),
                       vbExclamation, titoloGenerazione, true);
                MousePointerClessidra();
            } else {
                altre = Dividi(base, n - 1, decimali);
            }
            prima = primaImporto;
        };
        if (primaRata == QLatin1String("NO")) {
            altre = Dividi(T, n, decimali);
            prima = altre;
        } else if (primaRata == QLatin1String("CI")) {
            // VAT goes whole into the first instalment. For a total of 122 with 22 of VAT in two
            // instalments, altre is 50 and prima 72.
            altre = Dividi(T - V, n, decimali);
            prima = altre + V;
        } else if (primaRata == QLatin1String("IV")) {
            // The first instalment is the VAT alone. For 122 with 22 of VAT in three instalments
            // they are 22, 50 and 50.
            almenoDue(T - V, V);
        } else if (primaRata == QLatin1String("SP")) {
            altre = Dividi(T - S, n, decimali);
            prima = altre + S;
        } else if (primaRata == QLatin1String("SI")) {
            altre = Dividi(T - S - V, n, decimali);
            prima = altre + S + V;
        } else if (primaRata == QLatin1String("SS")) {
            almenoDue(T - V - S, V + S);
        }
        // What rounding left over or took too much. 100 in three gives 33.33 each and a rest of
        // 0.01; 200 in three gives 66.67 each and a rest of -0.01.
        Currency resto = T - (prima + altre * Currency(n - 1));
        // Currency counts ten-thousandths. With 2 decimals this is 100 of them, or 0.01; with none
        // it is 10000, or 1. The clamp on decimali keeps the exponent from 0 to 4.
        const Currency unita = Currency::fromRaw(Potenza10(4 - decimali));

        QDate inizio;
        // For "DD" the instalments start from a separate date, given by the caller or asked of the
        // user; the other rules start from the document's date.
        if (regole.flag == QLatin1String("DD")) {
            std::optional<QDate> data = DataData(a_datDataDiversa);
            if (!data) {
                MousePointerDefault();
                // The caller can stop the question before it is shown; the generation then ends
                // with false, as it does when the user gives no date.
                if (dialogo && dialogo->data && !dialogo->data()) return false;
                data = ChiediDataDiversa();
                if (!data || !data->isValid()) return false;
                // Written only when the user was really asked, so the caller can tell an entered
                // date from one it had passed itself.
                if (dataChiesta) *dataChiesta = *data;
                MousePointerClessidra();
            }
            inizio = *data;
        } else {
            const std::optional<QDate> d = DataData(a_datDataDocumento);
            // Caught at the end of this method and shown as a message; the instalments can't be
            // dated without it.
            if (!d) throw RuntimeError(err::TypeMismatch, QStringLiteral("Data documento non valida"));
            inizio = *d;
        }

        const QString colonna1 = tipoPagamento + QLatin1Char(' ') + GetDesTipoPagamento(Variant(tipoPagamento));
        scadenze::CalendarioRate calendario(inizio, regole);
        for (qint32 i = 1; i <= n; ++i) {
            // The calendar moves on with each call, so it must be asked exactly once per
            // instalment and in order.
            const std::optional<QDate> scadenza = calendario.Prossima();
            Currency rata = i == 1 ? prima : altre;
            // The rest is handed out one unit at a time from the first instalment on: 100 in three
            // becomes 33.34, 33.33 and 33.33, and 200 in three becomes 66.66, 66.67 and 66.67.
            if (resto > Currency()) {
                rata += unita;
                resto -= unita;
            } else if (resto < Currency()) {
                rata -= unita;
                resto += unita;
            }
            // Worked out after the unit has been added or taken away, because the stamp depends on
            // the final amount: a cent can move it into another band.
            const Currency bollo = Bollo(tipoPagamento, rata, fissi);
            riga(colonna1, scadenza ? scadenza->toString(QStringLiteral("dd/MM/yyyy")) : QString(), rata, Currency(),
                 QString(), NumeroSemplice(bollo));
        }
        MousePointerDefault();
        return true;
    } catch (const RuntimeError& e) {
        // Restored before the message, so the user does not answer it under the hourglass. Rows
        // added before the error stay in the array.
        MousePointerDefault();
        avviso(primaRiga + QStringLiteral("\r\n") + QString::number(e.Number()) + QLatin1Char(' ') + e.Description(),
               vbInformation, QStringLiteral("Errore non gestito nel metodo GeneraScadenze"), true);
        return false;
    }
}

// Tells in advance, without generating anything, whether the terms lead to a message or a question
// in GeneraScadenze. It repeats the tests made there, so a change to one method has to be carried
// over to the other.
bool clsScadenze::GeneraScadenzeChiede(const LettureGeneraScadenze& lette, const Variant& a_datDataDiversa) {
    // False, because GeneraScadenze leaves silently in this case.
    if (!lette.pagamento || lette.rigaPagamento >= lette.pagamento->rows) return false;
    try {
        const Termini t = TerminiDa(CampoDi(*lette.pagamento, lette.rigaPagamento));
        if (!scadenze::FlagGestito(t.regole.flag)) return true;
        // Uses n <= 1 and not n == 1, since GeneraScadenze turns 0 and negative counts into 1
        // before its own test.
        if (t.n <= 1 && (t.primaRata == QLatin1String("IV") || t.primaRata == QLatin1String("SS"))) return true;
        // The question is put only when the start rule wants a separate date and the caller has no
        // usable one; the zero date counts as none.
        return t.regole.flag == QLatin1String("DD") && !DataData(a_datDataDiversa);
    } catch (const RuntimeError&) {
        return true;   // its own message
    }
}

} // namespace ravo
