// What the journal imports of e-invoices share: amounts held in hundred-millionths
// and rounded once to the account's decimals, the Italian date form, and the
// Yes/No question of the import.
#pragma once
#include "core/modComuniRavo.h"
#include "einvoice/Importo8.h"
#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ravo::importfe {

inline const QString kTitolo = QStringLiteral("Metodo ImportFatturaXML");
constexpr qint64 kScala = 100000000;   // amounts in hundred-millionths: line totals have up to 8 decimals

// The largest amount the journal can hold (the range of Currency), in hundred-millionths.
constexpr Importo8 kMassimoImporto8 = Importo8(INT64_MAX) * (kScala / Currency::Scale);

// Rounded once, halves away from zero, to the decimals of the account currency.
// Throws Overflow when the result leaves the range of Currency.
inline Currency Arrotonda(Importo8 v, int decimali) {
    decimali = std::clamp(decimali, 0, 4);
    Importo8 unita = 1;
    for (int i = decimali; i < 8; ++i) unita *= 10;
    const Importo8 a = ((v < 0 ? -v : v) + unita / 2) / unita;
    Importo8 raw = a;
    for (int i = decimali; i < 4; ++i) raw *= 10;
    if (raw > Importo8(INT64_MAX)) throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));
    return Currency::fromRaw(qint64(v < 0 ? -raw : raw));
}

// An XML decimal as an exact number of hundred-millionths; other forms as the
// regional conversion reads them. False when the text is no amount the journal can
// hold (beyond the range of Currency).
inline bool Decimale(const QString& testo, Importo8& v) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?)0*(\d{1,16})(?:\.(\d{1,8}))?\s*$)"));
    const QRegularExpressionMatch m = re.match(testo);
    v = 0;
    if (m.hasMatch()) {
        const Importo8 intero = m.captured(2).toLongLong();
        const Importo8 frazione = m.captured(3).leftJustified(8, QLatin1Char('0')).toLongLong();
        v = intero * kScala + frazione;
        if (m.captured(1) == QLatin1String("-")) v = -v;
        return v <= kMassimoImporto8 && -v <= kMassimoImporto8;
    }
    if (testo.trimmed().isEmpty()) return true;
    QString t = testo;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    long double d = 0;
    try {
        d = (long double)modComuniRavo::ConvertiInDouble(Variant(t.trimmed())) * kScala;
    } catch (const RuntimeError&) {
        return false;   // "9e999": beyond any number
    }
    if (!std::isfinite(d) || std::fabs(d) > (long double)kMassimoImporto8) return false;
    v = Importo8(std::roundl(d));
    return true;
}

inline QString Testo(const Currency& c) { return vb::Format(Variant(c), QStringLiteral("#,##0.00")); }

inline QDate DataDa(const QString& ddmmyyyy) { return QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy")); }

// Debit and credit of a registration differ by `differenza` (its lines disagree
// with its summaries): the difference joins the rounding row, with its log line;
// within a cent per cost row it is the rounding of the rows. "" when it balances.
inline QString Quadratura(const Currency& differenza, Currency& arrotondamenti, size_t righeCosto,
                          const QString& documento) {
    if (differenza.isZero()) return QString();
    arrotondamenti += differenza;
    const qint64 tolleranza = qint64(std::max<size_t>(righeCosto, 1)) * 100;
    const bool piccola = differenza.raw() >= -tolleranza && differenza.raw() <= tolleranza;   // no llabs: INT64_MIN has no opposite
    // The difference may cancel the roundings the document states: then no rounding
    // row is written, and the line says so.
    if (arrotondamenti.isZero())
        return piccola ? QStringLiteral("- Per la fattura n. %1 la differenza di arrotondamento di %2 pareggia gli "
                                        "arrotondamenti indicati nel documento: nessuna riga di arrotondamento registrata.")
                             .arg(documento, Testo(differenza))
                       : QStringLiteral("- Attenzione per la fattura n. %1 le righe del documento differiscono dai "
                                        "riepiloghi IVA di %2, pari agli arrotondamenti indicati nel documento: nessuna "
                                        "riga di arrotondamento registrata, verificarla.")
                             .arg(documento, Testo(differenza));
    if (piccola)
        return QStringLiteral("- Per la fattura n. %1 la differenza di arrotondamento di %2 è stata registrata sul "
                              "sottoconto degli arrotondamenti.")
            .arg(documento, Testo(differenza));
    return QStringLiteral("- Attenzione per la fattura n. %1 le righe del documento differiscono dai riepiloghi IVA di "
                          "%2: la differenza è stata registrata sul sottoconto degli arrotondamenti, verificarla.")
        .arg(documento, Testo(differenza));
}

// The document's total as registered against ImportoTotaleDocumento: "" when equal,
// else the line naming both and the difference (nothing is refused for it). With VAT
// in split payment the registered total is not what the supplier is credited: the
// line names both parts.
inline QString ConfrontoTotale(const Currency& totaleFile, const Currency& registrato, const Currency& ivaSplit,
                               const QString& documento) {
    if (totaleFile == registrato) return QString();
    if (!ivaSplit.isZero())
        return QStringLiteral("- Attenzione per la fattura n. %1 l'importo totale del documento (%2) differisce dal "
                              "totale registrato (%3: %4 accreditati al fornitore e %5 di IVA in scissione dei "
                              "pagamenti): differenza di %6, verificarla.")
            .arg(documento, Testo(totaleFile), Testo(registrato), Testo(registrato - ivaSplit), Testo(ivaSplit),
                 Testo(totaleFile - registrato));
    return QStringLiteral("- Attenzione per la fattura n. %1 l'importo totale del documento (%2) differisce dal totale "
                          "registrato al fornitore (%3): differenza di %4, verificarla.")
        .arg(documento, Testo(totaleFile), Testo(registrato), Testo(totaleFile - registrato));
}

// The log line of a counterpart just created with an Italian VAT number that fails
// the check: imported as the document gives it, the user told to check it at once
// (the registry window and every tax file would refuse it); or with a blank inside a
// sound number, which the files remove, told as such. "" for a sound number.
inline QString AvvisoPartitaIva(const QString& tipo, const QString& codice, const QString& idPaese,
                                const QString& partitaIva) {
    if (idPaese.trimmed().compare(QLatin1String("IT"), Qt::CaseInsensitive) != 0) return QString();
    // Judged as every file judges it: without its blanks. One inside (a no-break space
    // pasted with the number) is no fault of the number, but told.
    const QString pulito = campi_telematici::SenzaSpazi(partitaIva);
    const QString e = campi_telematici::ErrorePartitaIva(pulito);
    if (e.isEmpty() && pulito != partitaIva.trimmed()) {
        const qsizetype i = std::find_if(partitaIva.begin(), partitaIva.end(),
                                         [](QChar c) { return c.category() == QChar::Separator_Space; }) -
                            partitaIva.begin();
        return QStringLiteral("- Attenzione la partita IVA del nuovo %1 con codice '%2' è memorizzata con il carattere "
                              "%3, uno spazio che i file fiscali tolgono: vi è scritta '%4'.")
            .arg(tipo, codice, caratteri_fiscali::Descrivi(partitaIva, i), pulito);
    }
    if (e.isEmpty()) return QString();
    return QStringLiteral("- Attenzione la partita IVA del nuovo %1 con codice '%2' %3: non è una partita IVA italiana "
                          "valida, verificarla subito.")
        .arg(tipo, codice, e);
}

// With `noPredefinito` the No button is the default: Enter does not go on. Titled by
// the window that runs the import (`titolo`), the engine's own name without one.
inline bool Domanda(const QString& testo, const QString& titolo, bool noPredefinito = false) {
    Beep();
    modComuniRavo::MousePointerDefault();
    return MsgBox(testo, vbYesNo + vbQuestion + (noPredefinito ? vbDefaultButton2 : 0),
                  titolo.isEmpty() ? kTitolo : titolo) == vbYes;
}

} // namespace ravo::importfe
