/*
 * Loads a journal registration into the window's grids, saves it back as database lines and
 * deletes it, keeping counters, VAT data and due dates in step. A save first settles an earlier
 * uncertain outcome, then validates, asks its questions and runs one transaction, repeated when
 * something foreseen is refused. A changed registration is rewritten whole: its lines are compared
 * with those read before the transaction, deleted and inserted again. Saving and deleting both
 * take the counters' row before they touch the lines, and the messages about the outcome wait
 * until the transaction has ended.
 */
#include "journalsave/SalvataggioPrimaNota.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "core/AvvisiDifferiti.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsPianoConti.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsValute.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace ravo {

namespace mcs = ::ravo::modComuniRavo;

namespace {

// The date mask with nothing typed in it. dataVuota treats it as empty, and Carica writes it for a
// stored date that is null or unreadable.
const QString kVuota = QStringLiteral("__/__/____");
const QString kImpossibile = QStringLiteral("Impossibile memorizzare variazioni.");
const QString kBloccato = QStringLiteral("Archivio bloccato da un altro utente: riprovare.");
const QString kErroreCancellazione = QStringLiteral("Errore durante la cancellazione del record.");

bool dataVuota(const QString& d) { return d.trimmed().isEmpty() || d == kVuota; }

QString cella(const QStringList& riga, int c) { return c < riga.size() ? riga.at(c) : QString(); }
QString cellaTrim(const QStringList& riga, int c) { return cella(riga, c).trimmed(); }

// Registration numbers are kept as five-digit text: 123 becomes 00123, so that comparing or
// sorting them as text agrees with their numeric order up to 99999.
QString cinqueCifre(const Variant& v) { return vb::Format(Variant(mcs::ConvertiInLong(v)), QStringLiteral("00000")); }

// The values every line of the registration repeats, read once per save.
struct Testata {
    Variant dataReg, dataComp, dataDoc, competenzaIva;
    qint32 protocollo = 0, numeroDoc = 0;
    QString serie, registroCorr, valuta, registroIva, causale, contoIva, latoIva;
    double cambio = 1;
    bool inValuta = false;
    int decimaliImporti = 0;   // the account decimals the amounts are shown with
};

// Salva calls this after filling the empty competence dates, because the lines take their dates
// from here and not from r.
Testata leggiTestata(const RegistrazioneVideo& r, int decimaliImporti) {
    Testata t;
    t.decimaliImporti = decimaliImporti;
    t.dataReg = mcs::FormattaData(Variant(r.dataReg));
    t.dataComp = mcs::FormattaData(Variant(r.dataComp));
    t.dataDoc = mcs::FormattaData(Variant(r.dataDoc));
    t.competenzaIva = mcs::FormattaData(Variant(r.competenzaIva));
    t.protocollo = mcs::ConvertiInLong(Variant(r.protocollo));
    t.numeroDoc = mcs::ConvertiInLong(Variant(r.numeroDoc));
    t.serie = r.serieDoc;
    t.registroCorr = r.registroCorr.trimmed();
    t.valuta = r.codValuta.trimmed();
    t.registroIva = r.registroIva.trimmed();
    t.causale = r.codCausale.trimmed();
    // The field holds the account, a blank and its description, as Carica builds it; the first
    // seven characters are kept as the account. Likewise the side shown as Dare or Avere is cut to
    // D or A.
    t.contoIva = r.contoIva.left(7);
    t.latoIva = r.dareAvereIva.left(1);
    t.cambio = SalvataggioPrimaNota::Cambio(r);
    t.inValuta = SalvataggioPrimaNota::IsRegistrazioneInValuta(r);
    return t;
}

// The registration's rate is never 0 (Cambio gives 1 for it), so the division
// leaves it as it is.
Currency dividi(const Currency& importo, double cambio) { return mcs::DividiImporto(importo, cambio); }

// An amount rounded to the account decimals, as the amount shown with them reads.
Currency arrotonda(const Currency& importo, int decimali) {
    return mcs::ConvertiInCurrency(Variant(mcs::FormattaNumero(Variant(importo), Variant(decimali))));
}

// The decimals of an amount in the registration's currency: the account's without a
// code (at most the four a Currency keeps), the currency's own with one.
int decimaliValuta(const Testata& t, const db::ConnectionPtr& cn) {
    return t.valuta.isEmpty() ? std::clamp(t.decimaliImporti, 0, 4) : mcs::DecimaliImporto(Variant(t.valuta), cn);
}

// An amount of the registration's currency in account currency; rounded to the
// account's decimals only for a currency registration.
Currency converti(const QString& testo, const Testata& t) {
    // The rate is a divisor: 110,00 at a rate of 1,10 becomes 100,00 in account currency.
    const Currency c = dividi(mcs::ConvertiInCurrency(Variant(testo)), t.cambio);
    return t.inValuta ? arrotonda(c, t.decimaliImporti) : c;
}

// The columns every kind of line fills from the header.
RigaPrimaNota rigaBase(const Testata& t, const QString& numero, const RegistrazioneVideo& r) {
    RigaPrimaNota l;
    l.DataRegistrazione = t.dataReg;
    l.NumeroRegistrazione = Variant(numero);
    l.DataCompetenza = t.dataComp;
    l.NumeroRegistrazione2 = Variant(numero);
    l.DataRegistrazione2 = t.dataReg;
    l.NumeroDiProtocollo = Variant(t.protocollo);
    l.DataDocumento = t.dataDoc;
    l.SerieDocumento = Variant(t.serie);
    l.NumeroDocumento = Variant(t.numeroDoc);
    l.RegIvaCorrMonteAcq = Variant(t.registroCorr);
    l.Valuta = Variant(t.valuta);
    l.Cambio = Variant(t.cambio);
    l.DataDelCambio = t.dataReg;
    l.DataCompetenzaIVA = t.competenzaIva;
    l.IndSpesometro = r.indSpesometro;
    l.NoteRegistrazione = r.noteReg;
    l.NumeroDocumentoEsteso = r.numeroDocEsteso;
    return l;
}

// An accounting line: no VAT data, no customer unless the caller sets one.
RigaPrimaNota rigaContabile(const Testata& t, const QString& numero, const RegistrazioneVideo& r, int nRiga,
                            const QString& lato, const QString& conto) {
    RigaPrimaNota l = rigaBase(t, numero, r);
    l.TipoRigaIvaNormale = Variant(QString());
    // Three digits keep the text ordering of the stored lines equal to the row order: 002 comes
    // before 010, while 2 would come after 10.
    l.NumRigaAVideo = Variant(mcs::FormattaTreCifre(Variant(nRiga)));
    l.DareAvere = Variant(lato);
    l.ContoPrimaNota = Variant(conto);
    l.IndClienteFornitore = Variant(QString());
    l.CodClienteFornitore = Variant(QString());
    l.DescrizioneSupplem = Variant(QString());
    l.Imponibile = Variant(Currency());
    l.CodiceIva = Variant(QString());
    l.ContropIvaIndeduc = Variant(QString());
    l.IndicatoreCliFor = Variant(QString());
    l.CodiceCliFor = Variant(0);
    l.TotaleDocumento = Variant(Currency());
    l.ImponibileValuta = Variant(Currency());
    l.TotaleDocumentoVal = Variant(Currency());
    return l;
}

// The grid's hidden columns 8-15 of a row (flags, journal-book row, transfers, keys).
void colonneNascoste(RigaPrimaNota& l, const QStringList& riga, const RegistrazioneVideo& r) {
    // Carica fills these cells from the stored columns, and a changed registration is deleted and
    // inserted again, so whatever is not written back here would be lost with the old lines. Cell
    // 8 passes through AggiornaStringa10Indicatori, which replaces one position and keeps the
    // print flags.
    l.RigaLibroGiornale = Variant(mcs::ConvertiInLong(Variant(cella(riga, 9))));
    l.Stringa10indicatori =
        Variant(SalvataggioPrimaNota::AggiornaStringa10Indicatori(cella(riga, 8), r.operativitaContabile));
    l.TrasfQuirn = Variant(cellaTrim(riga, 10));
    l.TrasfRavo = Variant(cellaTrim(riga, 11));
    l.TrasfSabeln = Variant(cellaTrim(riga, 12));
    l.TrasfDortel = Variant(cellaTrim(riga, 13));
    // Whole numbers: due-date keys above 16,777,216 must stay exact.
    l.KeyDortel = Variant(mcs::ConvertiInLong(Variant(cella(riga, 14))));
    l.KeyScadenze = Variant(mcs::ConvertiInLong(Variant(cella(riga, 15))));
}

// One stored line reduced to what tells whether it changed. chiave joins line type, row number and
// side, such as I|001|D, and Salva splits it again at the bars to find the line. stamp joins
// clientName and hWnd, the window that last claimed the line. indicatori holds the flags
// untrimmed, since they are read by position.
struct LineaMemorizzata {
    QString chiave, stamp, indicatori;
};

// The stored lines of a registration with their stamps and flags, in key order.
std::vector<LineaMemorizzata> lineeMemorizzate(const db::ConnectionPtr& cn, const QString& numero) {
    std::vector<LineaMemorizzata> v;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [clientName], [hWnd], "
                           "[Stringa10indicatori] FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? "
                           "ORDER BY [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(numero)});
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto t = [&](int i) { return vb::AsText(rs.Fields(i).Value()); };
        v.push_back({t(0) + QLatin1Char('|') + t(1) + QLatin1Char('|') + t(2),
                     t(3) + QLatin1Char('|') + QString::number(mcs::ConvertiInLong(rs.Fields(4).Value())), t(5)});
    }
    return v;
}

// Positions count from 0, and a string too short for the position means the flag is not set. In
// this code R at position 0 marks a print on the VAT registers and G at position 1 a print on the
// journal book.
bool conIndicatore(const QString& s, int posizione, QChar c) { return s.size() > posizione && s.at(posizione) == c; }

// Tells whether a flag was already there when the registration was loaded. Salva sets this against
// the stored lines: a flag found there but not here belongs to a print made since the load. The
// flags of the transfer lines are looked at too, because Carica keeps those lines out of both
// grids.
bool caricatoCon(const RegistrazioneVideo& r, int posizione, QChar c) {
    for (const auto* griglia : {&r.movimenti, &r.iva})
        for (const QStringList& riga : *griglia)
            if (conIndicatore(cella(riga, 8), posizione, c)) return true;
    for (const QString& s : r.indicatoriGiroconto)
        if (conIndicatore(s, posizione, c)) return true;
    return false;
}

} // namespace

// A value set on the object wins; without one the program-wide setting applies.
qint16 SalvataggioPrimaNota::DecimaliImporti() const { return decimaliImporti.value_or(modFWRavo::Decimali_importi); }
qint16 SalvataggioPrimaNota::DecimaliCambi() const { return decimaliCambi.value_or(modFWRavo::Decimali_Cambi); }

bool SalvataggioPrimaNota::IsRegistrazioneInValuta(const RegistrazioneVideo& r) {
    if (!r.codValuta.trimmed().isEmpty()) return true;
    // A rate other than 1 makes it a currency registration even without a currency code. The test
    // reads the rate as shown, while Cambio prefers the one loaded from the lines.
    return mcs::ConvertiInDouble(Variant(r.cambio)) != 1.0;
}

double SalvataggioPrimaNota::Cambio(const RegistrazioneVideo& r) {
    // The loaded rate comes first because the text shown is rounded to the exchange decimals, and
    // dividing by the rounded text could change amounts already stored. A rate of 0 becomes 1 so
    // that the divisions stay defined.
    const double c = r.cambioCaricato ? *r.cambioCaricato : mcs::ConvertiInDouble(Variant(r.cambio));
    return c == 0 ? 1.0 : c;
}

QString SalvataggioPrimaNota::AggiornaStringa10Indicatori(const QString& indicatori, const QString& operativita) {
    // The result has exactly ten characters, whatever the input length, and only position 2 is
    // replaced. For example RG with an operativita of X gives RGX followed by seven blanks; an
    // empty operativita puts a blank there.
    QString s = indicatori.left(10).leftJustified(10, QLatin1Char(' '));
    s[2] = operativita.isEmpty() ? QLatin1Char(' ') : operativita.at(0);
    return s;
}

bool SalvataggioPrimaNota::LeggiDatiIva(clsPrimaNota& pn, const QString& numeroReg, DatiIvaMemorizzati& d) {
    return pn.GetDatiIVARegistrazione(numeroReg, d.indicatoreCliFor, d.codiceCliFor, d.dataRegistrazione,
                                      d.dataCompetenzaIva, d.codiceCausale, d.numRegistroIva, d.numeroDiProtocollo,
                                      d.dataDocumento, d.serieDocumento, d.numeroDocumento, d.valuta, d.cambio);
}

// Gives the reason why a registration printed on the VAT registers cannot be saved as it stands,
// or an empty string when counterpart and header are unchanged. Both sides go through the same
// conversion before they are compared, so differences of form do not count: a document number
// typed as 005 equals a stored 5, and outer blanks are ignored. The counterpart is checked first,
// so its message wins when both changed.
QString SalvataggioPrimaNota::VariazioneStampataIva(const RegistrazioneVideo& r, const DatiIvaMemorizzati& d,
                                                    qint16 decimaliCambi) {
    if (d.indicatoreCliFor.trimmed() != r.indicatoreCliFor.trimmed() ||
        mcs::ConvertiInLong(Variant(d.codiceCliFor)) != mcs::ConvertiInLong(r.codiceCliFor))
        return QStringLiteral("Per la registrazione già stampata sui registri IVA è stata modificata la controparte.");
    const auto data = [](const QString& s) { return vb::AsText(mcs::FormattaData(Variant(s))); };
    const auto testo = [](const QString& s) { return s.trimmed(); };
    const auto numero = [](const QString& s) { return mcs::ConvertiInLong(Variant(s)); };
    // An empty rate counts 1, as the save writes it.
    const auto cambio = [decimaliCambi](double c) {
        // Rates are compared as text at the exchange decimals: with four of them, 1,10001 and 1,1
        // count as the same rate.
        return mcs::FormattaNumero(Variant(c == 0 ? 1.0 : c), Variant(decimaliCambi));
    };
    if (data(d.dataCompetenzaIva) != data(r.competenzaIva) || data(d.dataDocumento) != data(r.dataDoc) ||
        data(d.dataRegistrazione) != data(r.dataReg) || d.numeroDocumento != numero(r.numeroDoc) ||
        d.numeroDiProtocollo != numero(r.protocollo) || testo(d.codiceCausale) != testo(r.codCausale) ||
        testo(d.serieDocumento) != testo(r.serieDoc) || testo(d.numRegistroIva) != testo(r.registroIva) ||
        testo(d.valuta) != testo(r.codValuta) || cambio(d.cambio) != cambio(Cambio(r)))
        return QStringLiteral("Per la registrazione già stampata sui registri IVA sono stati modificati i dati di testata.");
    return QString();
}

QString SalvataggioPrimaNota::ChiaveUltimoNumDoc(const RegistrazioneVideo& r) {
    // The counter is kept per register type, register, year and series, so each combination
    // numbers its documents apart. A registration date that cannot be read falls back to the
    // current year.
    const QDate d = vb::IsDate(Variant(r.dataReg)) ? vb::DateValue(Variant(r.dataReg)).date() : QDate::currentDate();
    return QStringLiteral("Ultimo NumDoc C/R registro ") + r.tipoRegistroIvaCRSemp + QLatin1Char('/') +
           r.registroIvaCRSemp + QLatin1Char('/') + QString::number(d.year()) + QLatin1Char('/') + r.serieDoc.trimmed();
}

// Measures how far debit and credit drift apart when each row of a currency registration is
// converted and rounded by itself. A true result gives the side, the 1-based accounting row and
// the amount to add to it. Without a currency registration the arguments are left untouched; in
// the other false cases delta is 0.
bool SalvataggioPrimaNota::GetDeltaDareAvereImportoValuta(const RegistrazioneVideo& r, QString& lato, int& riga,
                                                          double& delta) const {
    if (!IsRegistrazioneInValuta(r)) return false;
    const Testata t = leggiTestata(r, DecimaliImporti());
    Currency dare, avere;
    int ultimaDare = 0, ultimaAvere = 0;
    for (size_t i = 0; i < r.movimenti.size(); ++i) {
        const QStringList& m = r.movimenti[i];
        // The rounding has to be the one converti applies when the lines are written, otherwise
        // the difference measured here would not be the one stored.
        const Currency c = arrotonda(dividi(mcs::ConvertiInCurrency(Variant(cella(m, 5))), t.cambio), t.decimaliImporti);
        if (!cellaTrim(m, 0).isEmpty()) {
            dare = dare + c;
            ultimaDare = int(i) + 1;
        }
        if (!cellaTrim(m, 1).isEmpty()) {
            avere = avere + c;
            ultimaAvere = int(i) + 1;
        }
    }
    // VAT rows enter the totals on the side of the VAT account but never receive the correction,
    // which goes to an accounting row. The non-deductible transfers are left out because each puts
    // the same amount on both sides.
    for (const QStringList& v : r.iva) {
        const Currency c = arrotonda(dividi(mcs::ConvertiInCurrency(Variant(cella(v, 3))), t.cambio), t.decimaliImporti);
        if (t.latoIva == QLatin1String("D")) dare = dare + c;
        else if (t.latoIva == QLatin1String("A")) avere = avere + c;
    }
    QString l;
    int n;
    Currency d;
    // The correction goes to the last row that has an account, and to the credit side when one row
    // closes both. With no accounting row n stays 0, which matches no line in Salva, where rows
    // count from 1.
    if (ultimaDare > ultimaAvere) {
        l = QStringLiteral("D");
        n = ultimaDare;
        d = avere - dare;
    } else {
        l = QStringLiteral("A");
        n = ultimaAvere;
        d = dare - avere;
    }
    // Example at a rate of 3 with two decimals: debits of 10,00 and 10,00 on rows 1 and 2 become
    // 3,33 each, and a credit of 20,00 on row 3 becomes 6,67. Row 3 is chosen with side A and the
    // delta is 6,66 - 6,67 = -0,01.
    const double valore = d.toDouble();
    if (valore == 0) {
        lato = l;
        riga = n;
        delta = 0;
        return false;
    }
    // More than one unit either way is no rounding: the lines go as they are.
    if (std::fabs(valore) > 1) {
        mcs::MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Attenzione per questa registrazione è stato rilevato un arrotondamento per conversione "
                              "importo in valuta di ") +
                   vb::AsText(Variant(valore)) +
                   QStringLiteral(" unità di valuta corrente, l'arrotondamento non sarà applicato, verificare la "
                                  "registrazione."),
               vbExclamation | vbOKOnly, caption);
        lato = l;
        riga = n;
        delta = 0;
        return false;
    }
    lato = l;
    riga = n;
    delta = valore;
    return true;
}

QString SalvataggioPrimaNota::esitoIncerto(const QString& numero) {
    return QStringLiteral("Il server del database non ha confermato se la registrazione n. %1 è stata salvata. Premere di "
                          "nuovo Invio quando il server risponde: prima di registrarla di nuovo il programma verifica se "
                          "risulta già salvata.")
        .arg(numero);
}

// Row numbers are 1-based, as Carica records them. The text ends with a colon and a blank, so the
// caller must add the consequence.
QString SalvataggioPrimaNota::RigheIvaLatoOpposto(const RegistrazioneVideo& r) {
    QStringList righe;
    for (const int n : r.righeIvaLatoOpposto) righe << QString::number(n);
    return QStringLiteral("Le righe IVA ") + righe.join(QStringLiteral(", ")) +
           QStringLiteral(" sono registrate sul lato opposto a quello dell'IVA della registrazione: ");
}

// Returns true when the registration is stored, either now or by the earlier save just verified.
// Refusals the user has to act on set Cancel after showing a message. An error that was caught
// returns false with its cause in MotivoErrore. The call fills empty competence dates in r even
// when the save then fails.
bool SalvataggioPrimaNota::Salva(RegistrazioneVideo& r, bool& Cancel) {
    clsPrimaNota pn;
    pn.cn = cn;
    pn.TitoloFinestra = caption;
    pn.NumeroPrevisto = true;   // a number taken meanwhile starts the save again (below)

    // An earlier save whose outcome the server could not tell is settled first.
    switch (VerificaSalvataggioPrecedente(r)) {
    case EsitoPrecedente::StessaSalvata: return true;
    case EsitoPrecedente::Incerto: return false;
    case EsitoPrecedente::Nessuno: break;
    }
    // Taken before the dates below are filled in, so it describes r as it was sent. It is kept
    // only when the outcome of the commit remains unknown.
    const QByteArray impronta = ImprontaInvio(r);

    // The VAT lines are all written on the one side held in the header, so a row loaded from the
    // other side would be turned over by the rewrite. The save is refused before anything is read
    // or changed.
    if (!r.righeIvaLatoOpposto.empty()) {
        Beep();
        MsgBox(RigheIvaLatoOpposto(r) + QStringLiteral("impossibile memorizzare variazioni."), vbExclamation, caption);
        Cancel = true;
        return false;
    }
    // Competence dates left empty take the registration date, on screen too.
    if (!r.dataCompAbilitata || dataVuota(r.dataComp)) r.dataComp = r.dataReg;
    if (dataVuota(r.competenzaIva)) r.competenzaIva = r.dataReg;
    const Testata t = leggiTestata(r, DecimaliImporti());

    QString latoDelta;
    int rigaDelta = 0;
    double delta = 0;
    // The result can be ignored because delta stays 0 unless a correction applies. Calling it here
    // also puts its possible warning before the transaction.
    GetDeltaDareAvereImportoValuta(r, latoDelta, rigaDelta, delta);

    // A changed registration: what another holder did since the load is settled now,
    // before any transaction.
    std::vector<LineaMemorizzata> prima;
    const QString numeroMemorizzato = cinqueCifre(Variant(r.numeroReg));
    if (!r.nuova) {
        // This snapshot serves twice: for the checks below, and for the comparison made under the
        // lock once the transaction has begun.
        prima = lineeMemorizzate(cn, numeroMemorizzato);
        bool giornale = false, registri = false;
        QString estraneo;
        // Must be composed exactly as lineeMemorizzate composes a stamp, or this window's own
        // lines would look like another's.
        const QString nostro = vb::AsText(clientID) + QLatin1Char('|') + QString::number(hWnd);
        for (const LineaMemorizzata& l : prima) {
            giornale = giornale || conIndicatore(l.indicatori, 1, QLatin1Char('G'));
            registri = registri || conIndicatore(l.indicatori, 0, QLatin1Char('R'));
            if (estraneo.isEmpty() && l.stamp != nostro) estraneo = l.chiave;
        }
        // The journal flag is on the stored lines but was not there at the load, so the book was
        // printed in between and no change is accepted. A registration loaded with the flag passes
        // this test.
        if (giornale && !caricatoCon(r, 1, QLatin1Char('G'))) {
            Beep();
            MsgBox(QStringLiteral("Registrazione già stampata su bollato.") + QLatin1Char('\r') + kImpossibile,
                   vbExclamation, caption);
            Cancel = true;
            return false;
        }
        // A print on the VAT registers since the load is less strict: the save is refused only
        // when counterpart or header data differ from the stored ones.
        if (registri && !caricatoCon(r, 0, QLatin1Char('R'))) {
            DatiIvaMemorizzati d;
            if (LeggiDatiIva(pn, numeroMemorizzato, d)) {
                const QString messaggio = VariazioneStampataIva(r, d, DecimaliCambi());
                if (!messaggio.isEmpty()) {
                    MsgBox(messaggio + QLatin1Char('\r') + kImpossibile, vbExclamation, caption);
                    Cancel = true;
                    return false;
                }
            }
        }
        // Deleted by another workstation since the load, or a line stamped by another:
        // written again only when the user says so, with one question.
        bool variata = prima.empty();
        if (!variata && !estraneo.isEmpty()) {
            // The key is taken apart into the three columns that, with the registration number,
            // pick out that single line.
            const QStringList k = estraneo.split(QLatin1Char('|'));
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT [clientName], [hWnd] FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? AND "
                                   "[TipoRigaIvaNormale] = ? AND [NumRigaAVideo] = ? AND [DareAvere] = ?"),
                    cn, db::LockType::ReadOnly, {Variant(numeroMemorizzato), Variant(k.value(0)), Variant(k.value(1)), Variant(k.value(2))});
            variata = !rs.Eof() && modRavoServer::RecordVariato(rs, clientID, hWnd);
        }
        if (variata && !modRavoServer::ConfermaSovrascrittura(caption)) {
            Cancel = true;
            return false;
        }
    }
    // The question about an earlier document date, asked before the transaction. On the
    // server kind only when the save's own flight found it due (refused there): the
    // transaction is rolled back, the question asked, and the save made again.
    const auto domanda = [&] {
        return pn.DomandaDataInferiore(t.dataReg, Variant(r.tipoRegistroIva), Variant(t.registroIva), Variant(t.serie),
                                       Variant(t.numeroDoc), t.dataDoc, Variant(t.protocollo));
    };
    std::optional<bool> confermaDataInferiore;
    if (cn->kind() != db::Kind::PostgreSQL) confermaDataInferiore = domanda();
    // Shared because the callback queued in scrivi keeps its own copy of the pointer and may run
    // when scrivi has already returned, while the retry loop reads the flag later.
    const auto domandaDovuta = std::make_shared<bool>(false);

    // Only Riprova keeps the retry loop running. Esaurita means the five-digit numbers are used
    // up, Variata that the stored lines no longer match the snapshot, Rifiutato that the caller's
    // own check said no, Residuo that a payment was refused, and Bloccato that a lock could not be
    // had in time.
    enum class Esito { Salvato, Fallito, Esaurita, Variata, Riprova, Bloccato, Residuo, Rifiutato };
    QString rifiuto;
    QString numero;
    AvvisiDifferiti avvisiScadenze;
    QString rifiutoScadenza;
    // A registration in a year the year change has closed, before or after the save:
    // read under the save's lock, told after the commit.
    QString avvisoChiuso;
    QDate competenzaMemorizzata;
    // Writes everything inside a transaction that the loop below opens and closes: it never
    // commits or rolls back itself. It can run up to five times in one save, so it first clears
    // the notices and the date that an earlier attempt left behind.
    const auto scrivi = [&]() -> Esito {
        bool ok = true;
        avvisiScadenze.clear();
        avvisoChiuso.clear();
        competenzaMemorizzata = QDate();
        // The causals the lines name, read with the transaction's first statement that
        // waits (those kept from an earlier save: checked in the same flight), after the
        // counters' lock.
        const auto precaricaCausali = [&] {
            pn.PrecaricaCausale(t.causale);
            for (const QStringList& m : r.movimenti)
                if (!cellaTrim(m, 0).isEmpty() || !cellaTrim(m, 1).isEmpty()) pn.PrecaricaCausale(cellaTrim(m, 4));
            // The transfer causal is needed only if some VAT row has a counter account, and one
            // such row is enough to know it.
            for (const QStringList& v : r.iva)
                if (!cellaTrim(v, 6).isEmpty()) {
                    pn.PrecaricaCausale(r.causaleStornoIvaInded);
                    break;
                }
        };
        if (r.nuova) {
            pn.BloccaProgressiviPrimaNota();
            precaricaCausali();
            const qint64 n = mcs::ConvertiInCurrency(pn.GetNumeroNuovaRegistrazionePrimaNota()).toDouble();
            // The stored number has room for five digits, so 99999 is the last one usable and
            // 100000 ends the save with a message.
            if (n > 99999) return Esito::Esaurita;
            numero = cinqueCifre(Variant(qint32(n)));
            // The caller's check runs only for a new registration, on the same connection and
            // after the counters have been taken. DocumentoNelFrattempo depends on that, since a
            // document number proposed earlier can be judged only when no other save can move the
            // counter. Any text returned ends the save and is shown after the rollback.
            if (controlloInTransazione) {
                rifiuto = controlloInTransazione(cn);
                if (!rifiuto.isEmpty()) return Esito::Rifiutato;
            }
        } else {
            numero = numeroMemorizzato;
            // The counters' row first, as every save and deletion takes it: a save of
            // the same registration on another workstation ends before this one reads.
            pn.BloccaProgressiviPrimaNota();
            precaricaCausali();
            // Another holder that printed or stamped the lines after the question.
            const std::vector<LineaMemorizzata> ora = lineeMemorizzate(cn, numero);
            // Both lists are read in key order, so comparing them position by position is enough.
            // The size test comes first and keeps the index within prima.
            bool uguali = ora.size() == prima.size();
            for (size_t i = 0; uguali && i < ora.size(); ++i)
                uguali = ora[i].chiave == prima[i].chiave && ora[i].stamp == prima[i].stamp &&
                         ora[i].indicatori == prima[i].indicatori;
            if (!uguali) return Esito::Variata;
            if (avvisaEsercizioChiuso) {
                // Has to be read before the lines are deleted just below. With several dates on
                // the lines the earliest is kept, as the one most likely to fall in a closed year.
                const Variant primaData = cn->Scalar(
                    QStringLiteral("SELECT min([DataCompetenza]) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?"),
                    {Variant(numero)});
                if (vb::IsDate(primaData)) competenzaMemorizzata = vb::DateValue(primaData).date();
            }
            // Deleting all the lines first lets rows removed from the grid disappear and lets
            // renumbered rows take keys that were in use. If a later step fails, the rollback
            // brings the old lines back.
            ok = pn.CancellaRecord(Variant(numero));
            if (!ok) return Esito::Fallito;
        }
        const auto salvaRiga = [&](const RigaPrimaNota& l) {
            if (!pn.SalvaRecord(l, clientID, hWnd, Cancel, r.nuova)) ok = false;
        };
        // Accounting lines: a debit pass, then a credit pass.
        for (const QString& lato : {QStringLiteral("D"), QStringLiteral("A")}) {
            // A grid row with both accounts filled gives two lines with the same row number and
            // amount: row 3 becomes 003 D and 003 A. Carica joins them again by that number.
            const int colonnaConto = lato == QLatin1String("D") ? 0 : 1;
            for (size_t i = 0; i < r.movimenti.size(); ++i) {
                const QStringList& m = r.movimenti[i];
                const QString conto = cellaTrim(m, colonnaConto);
                if (conto.isEmpty()) continue;
                const int nRiga = int(i) + 1;
                RigaPrimaNota l = rigaContabile(t, numero, r, nRiga, lato, conto);
                // The callback may be unset; then no accounting line carries a customer or
                // supplier.
                const bool cliFor = contoCliFor && contoCliFor(conto);
                l.IndClienteFornitore = Variant(cliFor ? cellaTrim(m, 7) : QString());
                l.CodClienteFornitore = Variant(cliFor ? cellaTrim(m, 3) : QString());
                // For register type 4 the register is put on accounting lines too, on the debit
                // side for causal type 2 and on the credit side for type 3. Every other accounting
                // line gets 0 and 00. Carica relies on this mark to find the register of a
                // registration that has no VAT lines.
                const bool registro4 = r.tipoRegistroIva == QLatin1String("4") &&
                                       ((lato == QLatin1String("D") && r.tipoCausale == QLatin1String("2")) ||
                                        (lato == QLatin1String("A") && r.tipoCausale == QLatin1String("3")));
                l.TipoRegistroIva = Variant(registro4 ? QStringLiteral("4") : QStringLiteral("0"));
                l.NumRegistroIva = Variant(registro4 ? t.registroIva : QStringLiteral("00"));
                l.CodiceCausale = Variant(cellaTrim(m, 4));
                l.DescrizioneSupplem = Variant(cellaTrim(m, 6));
                Currency importo = converti(cella(m, 5), t);
                // Only the line chosen by GetDeltaDareAvereImportoValuta is corrected, and only in
                // account currency: in the example given there 6,67 becomes 6,66, while
                // ImportoInValuta keeps the 20,00 typed.
                if (nRiga == rigaDelta && lato == latoDelta && delta != 0)
                    importo = importo + mcs::ConvertiInCurrency(Variant(delta));
                l.ImportoMovimento = Variant(importo);
                l.ImportoInValuta = Variant(mcs::ConvertiInCurrency(Variant(cella(m, 5))));
                colonneNascoste(l, m, r);
                salvaRiga(l);
            }
        }
        // VAT lines, on the side of the VAT account.
        for (size_t i = 0; i < r.iva.size(); ++i) {
            const QStringList& v = r.iva[i];
            RigaPrimaNota l = rigaBase(t, numero, r);
            l.TipoRigaIvaNormale = Variant(QStringLiteral("I"));
            l.NumRigaAVideo = Variant(mcs::FormattaTreCifre(Variant(int(i) + 1)));
            l.DareAvere = Variant(t.latoIva);
            l.ContoPrimaNota = Variant(t.contoIva);
            l.IndClienteFornitore = Variant(QString());
            l.CodClienteFornitore = Variant(QString());
            l.TipoRegistroIva = Variant(r.tipoRegistroIva);
            l.NumRegistroIva = Variant(t.registroIva);
            l.CodiceCausale = Variant(t.causale);
            l.DescrizioneSupplem = Variant(QString());
            l.ImportoMovimento = Variant(converti(cella(v, 3), t));
            // The taxable amount and the document total keep the precision of the division; the
            // tax is rounded by converti because it takes part in the balance of debit and credit.
            l.Imponibile = Variant(dividi(mcs::ConvertiInCurrency(Variant(cella(v, 2))), t.cambio));
            l.CodiceIva = Variant(cellaTrim(v, 0));
            l.ContropIvaIndeduc = Variant(cellaTrim(v, 6));
            l.IndicatoreCliFor = Variant(r.indicatoreCliFor);
            l.CodiceCliFor = r.codiceCliFor;
            // The document total is repeated on each VAT line, so it must not be summed over the
            // lines.
            l.TotaleDocumento = Variant(dividi(r.totaleDocumento, t.cambio));
            l.ImportoInValuta = Variant(mcs::ConvertiInCurrency(Variant(cella(v, 3))));
            l.ImponibileValuta = Variant(mcs::ConvertiInCurrency(Variant(cella(v, 2))));
            l.TotaleDocumentoVal = Variant(r.totaleDocumento);
            colonneNascoste(l, v, r);
            salvaRiga(l);
        }
        // The non-deductible VAT moved from the VAT account to its counter account:
        // line numbers after the last accounting row, one per transfer.
        int contatore = int(r.movimenti.size());
        for (const QStringList& v : r.iva) {
            const QString contropartita = cellaTrim(v, 6);
            if (contropartita.isEmpty()) continue;
            // With three accounting rows the first transfer is numbered 004 and the next 005. The
            // count moves only for VAT rows with a counter account, which keeps the transfers in
            // the order of their rows, and Carica pairs them again by that order.
            ++contatore;
            // The index comes from the address of v, which works only while v is a reference into
            // r.iva and not a copy.
            const size_t rigaIva = size_t(&v - r.iva.data());
            Currency inValuta, diConto;
            if (rigaIva < r.girocontiIva.size() && r.girocontiIva[rigaIva]) {
                // A row as loaded keeps what its transfer was: today's share would rewrite the past.
                inValuta = r.girocontiIva[rigaIva]->inValuta;
                diConto = r.girocontiIva[rigaIva]->diConto;
            } else {
                // The share in cell 4 is a percentage of the tax: 220,00 with a share of 40 gives
                // 88,00 to transfer.
                inValuta = mcs::ConvertiInCurrency(Variant(cella(v, 3)))
                               .percent(mcs::ConvertiInDouble(Variant(cella(v, 4))), decimaliValuta(t, cn));
                const Currency indeducibile = inValuta;
                // At a rate of 1,10 those 88,00 become 80,00 in account currency.
                diConto = arrotonda(dividi(indeducibile, t.cambio), t.decimaliImporti);
            }
            // Side and account stay blank here, since Salva_Giroconto_Iva_Indeducibile sets them
            // for each of the two lines.
            RigaPrimaNota base = rigaContabile(t, numero, r, contatore, QString(), QString());
            base.TipoRegistroIva = Variant(QStringLiteral("0"));
            base.NumRegistroIva = Variant(QStringLiteral("00"));
            base.SerieDocumento = Variant(t.serie.trimmed());
            // This causal is how Carica tells the transfer lines from ordinary accounting rows, so
            // both must use the same field.
            base.CodiceCausale = Variant(r.causaleStornoIvaInded);
            base.RigaLibroGiornale = Variant(0);
            base.Stringa10indicatori = Variant(AggiornaStringa10Indicatori(QString(), r.operativitaContabile));
            for (Variant* f : {&base.TrasfQuirn, &base.TrasfRavo, &base.TrasfSabeln, &base.TrasfDortel})
                *f = Variant(QStringLiteral("0"));
            base.KeyDortel = Variant(0);
            base.KeyScadenze = Variant(0);
            if (!Salva_Giroconto_Iva_Indeducibile(pn, base, t.latoIva, t.contoIva, contropartita, diConto, inValuta,
                                                  r.nuova))
                ok = false;
        }
        // A refused line does not stop the passes above. The result is judged once here, and the
        // rollback that follows drops the lines already written.
        if (!ok) return Esito::Fallito;
        // Where the question was not asked in advance, the date check is queued with the other
        // statements. If it finds an earlier date, the callback raises the flag and throws a
        // refusal whose state daRifare recognises, even for a registration that is not new. The
        // loop then rolls back, asks the question and starts again; with the answer known, this
        // block is skipped.
        if (!confermaDataInferiore &&
            !pn.AccodaDomandaDataInferiore(t.dataReg, Variant(r.tipoRegistroIva), Variant(t.registroIva),
                                           Variant(t.serie), Variant(t.numeroDoc), t.dataDoc, Variant(t.protocollo),
                                           [domandaDovuta] {
                                               *domandaDovuta = true;
                                               throw db::DbError(db::dberr::DuplicateKey,
                                                                 QStringLiteral("La data del documento precede quella "
                                                                                "dell'ultimo della serie."),
                                                                 clsPrimaNota::kPrevisioneRifiutata);
                                           }))
            confermaDataInferiore = domanda();   // not reached: asked before on the file kind
        // The counters move after the lines have been handed over, and take along the answer about
        // the earlier date. Where the question has not been asked it counts as not confirmed.
        pn.AggiornaProgressiviPrimaNota(Variant(numero), t.dataReg, Variant(r.tipoRegistroIva), Variant(t.registroIva),
                                        Variant(t.serie), Variant(t.numeroDoc), t.dataDoc, Variant(t.protocollo),
                                        clientID, hWnd, confermaDataInferiore.value_or(false));
        // A change to an existing registration leaves the last document number of the series
        // alone.
        if (r.nuova && QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")}
                           .contains(r.tipoRegistroIvaCRSemp)) {
            clsRiferimentiStandard rif;
            rif.cn = cn;
            rif.AlzaRiferimentoNumerico(Variant(ChiaveUltimoNumDoc(r)), t.numeroDoc);
        }
        // A payment refused here ends the save after the lines and counters were written, so
        // leaving with Residuo matters: the loop rolls all of it back.
        if (!ChiudiScadenzePagate(r, numero, t.dataReg, avvisiScadenze, rifiutoScadenza)) return Esito::Residuo;
        AggiornaScadenzeCollegate(r, avvisiScadenze);
        if (avvisaEsercizioChiuso) {
            // The queued callback can run after scrivi has returned, so it may refer to variables
            // of Salva but not to locals of scrivi. The stored competence date is copied into it.
            clsProgAzienda prog;
            prog.cn = cn;
            // Read with the COMMIT: the warning is told after it.
            prog.AccodaAperturaEsercizioAperto([&, memorizzata = competenzaMemorizzata](const QDate& apertura) {
                const QDate competenza = vb::IsDate(t.dataComp) ? vb::DateValue(t.dataComp).date() : QDate();
                // Moved out of a closed year, it changed that year's balances all the same.
                const QDate chiusa = memorizzata.isValid() && apertura.isValid() && memorizzata < apertura &&
                                             (!competenza.isValid() || competenza >= apertura)
                                         ? memorizzata
                                         : competenza;
                // Example with an open year that begins on 1 January: a registration moved from
                // December before it to the following February reports the December date. One that
                // stays in the open year passes its own date, and one moved into a closed year
                // passes the new date.
                avvisoChiuso = clsProgAzienda::AvvisoEsercizioChiuso(chiusa, apertura);
            });
        }
        return Esito::Salvato;
    };

    // Starts as Riprova only to enter the loop.
    Esito esito = Esito::Riprova;
    // The first failure is the one reported: what the rollback after it meets never
    // replaces it.
    const auto fallito = [&](const std::exception& e) {
        if (MotivoErrore.isEmpty()) {
            const auto* re = dynamic_cast<const RuntimeError*>(&e);
            MotivoErrore = re ? re->Description() : QString::fromStdString(e.what());
        }
        return Esito::Fallito;
    };
    // A DuplicateKey is met again by a new registration's next number; by any save, when
    // something it foresaw no longer held under the lock (a causal kept changed meanwhile).
    // The last refusal is kept: when every attempt met one, it is the cause said.
    QString ultimoRifiuto;
    const auto daRifare = [&](const db::DbError& e) {
        const bool rifare =
            e.Number() == db::dberr::DuplicateKey && (r.nuova || e.SqlState() == clsPrimaNota::kPrevisioneRifiutata);
        if (rifare) ultimoRifiuto = e.Description();
        return rifare;
    };
    for (int tentativo = 0; esito == Esito::Riprova && tentativo < 5; ++tentativo) {
        // Asked between two transactions, so no lock is held while the user decides. The flag is
        // lowered first, or the same question would come back at the next attempt.
        if (*domandaDovuta) {
            *domandaDovuta = false;
            confermaDataInferiore = domanda();
        }
        try {
            // Has a try of its own because after a failure here there is no transaction to roll
            // back: both handlers leave the loop at once.
            cn->BeginTrans();
        } catch (const db::DbError& e) {
            // The company held by another workstation beyond the wait: nothing began.
            esito = e.Number() == db::dberr::FileLocked ? Esito::Bloccato : fallito(e);
            break;
        } catch (const std::exception& e) {
            esito = fallito(e);
            break;
        }
        // Becomes true when a commit was sent but its result is unknown. The number is then not
        // released below, as the server may have stored the registration with it.
        bool incerto = false;
        try {
            esito = scrivi();
        } catch (const db::DbError& e) {
            // A new registration meeting a number stored meanwhile takes the next one.
            esito = daRifare(e)                                 ? Esito::Riprova
                    : e.Number() == db::dberr::FileLocked ? Esito::Bloccato
                                                          : fallito(e);
        } catch (const std::exception& e) {
            esito = fallito(e);
        }
        if (esito == Esito::Salvato) {
            try {
                cn->CommitTrans();
            } catch (const db::DbError& e) {
                // The lines go to the server with the COMMIT: a number stored meanwhile
                // is met there too, and the counters' row another workstation holds.
                esito = daRifare(e)                                 ? Esito::Riprova
                        : e.Number() == db::dberr::FileLocked ? Esito::Bloccato
                                                              : fallito(e);
                incerto = e.Causa() == db::CausaErrore::EsitoIncerto;
                if (incerto) {
                    // Commit, number and fingerprint are kept together so that the next call can
                    // settle this save before it writes anything. Without them, pressing Enter
                    // again could store the same registration twice.
                    m_esitoIncerto = cn->UltimoCommit();
                    m_numeroIncerto = numero;
                    m_improntaIncerta = impronta;
                    // Replaces the plain error text that fallito has just stored, because the user
                    // needs the number and the advice to retry.
                    MotivoErrore = esitoIncerto(numero) + QStringLiteral(" (") + e.TestoMotore() + QLatin1Char(')');
                }
                try {
                    // The failed commit may have closed the transaction already, so the level is
                    // checked first. An error of this rollback is dropped, to keep the commit's
                    // own cause.
                    if (cn->TransactionLevel() > 0) cn->RollbackTrans();
                } catch (const std::exception&) {
                }
            } catch (const std::exception& e) {
                esito = fallito(e);
                try {
                    if (cn->TransactionLevel() > 0) cn->RollbackTrans();
                } catch (const std::exception&) {
                }
            }
        } else {
            try {
                cn->RollbackTrans();
            } catch (const std::exception& e) {
                // If the rollback fails, a planned retry is given up and the save ends as failed.
                // An outcome that was already Fallito keeps its first cause.
                if (esito != Esito::Fallito) esito = fallito(e);
            }
        }
        // A number foreseen and not stored is foreseen again by the next attempt or save.
        if (esito != Esito::Salvato && r.nuova && !incerto) pn.NumeroNonPreso();
    }
    // Riprova can still stand here only after the fifth refused attempt.
    if (esito == Esito::Riprova) {
        esito = Esito::Fallito;
        if (MotivoErrore.isEmpty()) MotivoErrore = ultimoRifiuto;
    }
    // Shown whatever the outcome, now that no transaction is open.
    pn.MostraAvvisi();
    switch (esito) {
    case Esito::Salvato:
        // The number reaches r only now, so a save that failed leaves no number that was never
        // stored.
        r.numeroReg = numero;
        // The wait was cancelled, or the connection lost, after the COMMIT had gone:
        // the server stored it, and the user is told it is saved.
        if (cn->UltimoCommit().interrotto)
            MsgBox(QStringLiteral("La registrazione n. %1 è stata salvata: il server del database ne ha confermato il "
                                  "salvataggio dopo l'interruzione.")
                       .arg(numero),
                   vbInformation, caption);
        if (!avvisoChiuso.isEmpty()) {
            Beep();
            MsgBox(avvisoChiuso, vbExclamation, caption);
        }
        // Only a committed save has recorded (or missed) the payments.
        avvisiScadenze.Mostra();
        return true;
    case Esito::Esaurita:
        Beep();
        MsgBox(QStringLiteral("Numerazione registrazioni esaurita: compattare la prima nota."), vbCritical, caption);
        Cancel = true;
        return false;
    case Esito::Variata:
        Beep();
        MsgBox(QStringLiteral("Il record è stato variato da un altro utente/istanza.") + QLatin1Char('\r') + kImpossibile,
               vbExclamation, caption);
        Cancel = true;
        return false;
    case Esito::Bloccato:
        Beep();
        MsgBox(kBloccato, vbExclamation, caption);
        Cancel = true;
        return false;
    case Esito::Rifiutato:
        Beep();
        MsgBox(rifiuto, vbExclamation, caption);
        Cancel = true;
        return false;
    case Esito::Residuo:
        // Nothing of the registration is stored: the user corrects the payments.
        Beep();
        MsgBox(rifiutoScadenza + QLatin1Char('\r') + kImpossibile, vbExclamation, caption);
        Cancel = true;
        return false;
    // No message is shown here: the caller finds the cause of a caught error in MotivoErrore.
    default:
        return false;
    }
}

// Records on each due date what this registration pays, inside the save's transaction. It returns
// false only for a refusal that carries a reason, and then rifiuto holds the text the user will
// see. Notices of the lesser kind collect in avvisi.
bool SalvataggioPrimaNota::ChiudiScadenzePagate(const RegistrazioneVideo& r, const QString& numeroReg,
                                                const Variant& dataReg, AvvisiDifferiti& avvisi, QString& rifiuto) {
    if (r.scadenzePagate.empty()) return true;
    clsScadenze scadenze;
    scadenze.cn = cn;
    clsSaldaconto saldaconto;
    saldaconto.cn = cn;
    // A due date missing or a payment row refused does not stop the save: the
    // service says which, after the commit. A payment beyond what is left, as read
    // under the due date's lock, refuses the whole save. Database errors spoil the
    // transaction.
    for (const auto& [numeroScadenza, pagato] : r.scadenzePagate) {
        // A due date listed with nothing paid is passed over.
        if (pagato == Currency()) continue;
        // Cleared before each payment because the text decides the outcome: a reason left by an
        // earlier due date would turn a harmless false into a refusal of the whole save.
        rifiuto.clear();
        if (!saldaconto.ChiudiScadenza(numeroScadenza, pagato, Variant(numeroReg), dataReg, Variant(r.desCausale), true,
                                       scadenze, clientID, hWnd, avvisi, &rifiuto) &&
            !rifiuto.isEmpty())
            return false;
    }
    return true;
}

// Moves the chosen due dates from the document they were linked to over to this registration's
// document, together with their payment rows. One that has been deleted or linked elsewhere since
// the choice is skipped with a notice, and the others go on. The notices are shown only if the
// save commits.
void SalvataggioPrimaNota::AggiornaScadenzeCollegate(const RegistrazioneVideo& r, AvvisiDifferiti& avvisi) {
    if (r.scadenzeCollegate.empty()) return;
    clsScadenze scadenze;
    scadenze.cn = cn;
    const Variant numero(mcs::ConvertiInLong(Variant(r.numeroDoc)));
    const Variant serie(r.serieDoc);
    // A document date that cannot be read is passed on as an empty value.
    const Variant data = vb::IsDate(Variant(r.dataDoc)) ? Variant(vb::DateValue(Variant(r.dataDoc)).date()) : Variant();
    const QString titolo = QStringLiteral("Scadenze collegate");
    // Writes a document for the notices, leaving out what is missing: number 57 with series A and
    // a date reads 57/A del 05/03/2000, and without series and date just 57.
    const auto documento = [](qint32 n, const QString& s, const QDate& d) {
        QString t = QString::number(n);
        if (!s.isEmpty()) t += QLatin1Char('/') + s;
        if (d.isValid()) t += QStringLiteral(" del ") + d.toString(QStringLiteral("dd/MM/yyyy"));
        return t;
    };
    const QString scelto = documento(r.numeroDocCollegato, r.serieDocCollegato.trimmed(), r.dataDocCollegato);
    for (const qint32 progressivo : r.scadenzeCollegate) {
        // Locked before it is read (the file kind's save holds the whole company): a
        // payment or a move of another workstation ends first, and its payment rows are
        // among those moved here.
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Numero Documento], [Serie], [Data Documento] FROM [Scadenziario] "
                               "WHERE [Numero Progressivo] = ?") +
                    (cn->kind() == db::Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
                cn, db::LockType::ReadOnly, {Variant(progressivo)});
        if (rs.Eof()) {
            avvisi.Aggiungi(QStringLiteral("La scadenza n. %1 del documento %2 non è stata spostata: un'altra "
                                           "postazione l'ha cancellata nel frattempo.")
                                .arg(progressivo)
                                .arg(scelto),
                            titolo);
            continue;
        }
        const qint32 oraNumero = mcs::ConvertiInLong(rs.Fields(0).Value());
        const QString oraSerie = vb::AsText(rs.Fields(1).Value()).trimmed();
        const Variant oraData = rs.Fields(2).Value();
        const QDate oraGiorno = vb::IsDate(oraData) ? vb::DateValue(oraData).date() : QDate();
        rs.Close();
        // The due date must still belong to the document it had when the user chose it. Series are
        // compared without regard to letter case, and two missing dates count as equal.
        if (oraNumero != r.numeroDocCollegato || oraSerie.toUpper() != r.serieDocCollegato.trimmed().toUpper() ||
            oraGiorno != r.dataDocCollegato) {
            avvisi.Aggiungi(QStringLiteral("La scadenza n. %1 non è stata spostata: era del documento %2, ma "
                                           "un'altra postazione l'ha collegata nel frattempo al documento %3.")
                                .arg(progressivo)
                                .arg(scelto, documento(oraNumero, oraSerie, oraGiorno)),
                            titolo);
            continue;
        }
        // Each nests as a savepoint: an error spoils the whole save, none is half done.
        scadenze.UpdateEstremiDoc(Variant(progressivo), numero, serie, data);
        scadenze.UpdateEstremiDocPagamenti(Variant(progressivo), numero, serie, data);
    }
}

// Writes the two lines that move non-deductible VAT to its counter account, with one amount and
// one row number, so the pair balances by itself. With the VAT in debit and 88,00 to move, the VAT
// account is credited 88,00 and the counter account debited 88,00. With any other side the two
// accounts change places. The second line is tried even if the first was refused.
bool SalvataggioPrimaNota::Salva_Giroconto_Iva_Indeducibile(clsPrimaNota& pn, const RigaPrimaNota& riga,
                                                             const QString& DareAvereContoIva, const QString& ContoIva,
                                                             const QString& ContropartitaIndeducibile,
                                                             Currency ImportoMovimento, Currency ImportoInValuta,
                                                             bool nuova) {
    // The VAT account leaves on the side opposite to its lines; the credit line first.
    const bool ivaInDare = DareAvereContoIva == QLatin1String("D");
    const QString primo = ivaInDare ? ContoIva : ContropartitaIndeducibile;
    const QString secondo = ivaInDare ? ContropartitaIndeducibile : ContoIva;
    bool ok = true;
    for (const auto& [conto, lato] : {std::pair{primo, QStringLiteral("A")}, std::pair{secondo, QStringLiteral("D")}}) {
        // Each line starts from a fresh copy, so nothing set for the credit line carries over to
        // the debit one.
        RigaPrimaNota l = riga;
        l.DareAvere = Variant(lato);
        l.ContoPrimaNota = Variant(conto);
        l.ImportoMovimento = Variant(ImportoMovimento);
        l.ImportoInValuta = Variant(ImportoInValuta);
        bool c = false;
        if (!pn.SalvaRecord(l, clientID, hWnd, c, nuova)) ok = false;
    }
    return ok;
}

// Claims the stored lines for this window and rebuilds both grids and the header from them. The
// caller must set r.causaleStornoIvaInded beforehand, because transfer lines are recognised by it.
// When the registration has no lines the result is false and r is unchanged.
bool SalvataggioPrimaNota::Carica(const QString& numeroReg, RegistrazioneVideo& r, StatoCaricamento& stato) {
    const QString numero = cinqueCifre(Variant(numeroReg));
    // Every line is this window's from now on: one statement, one short transaction.
    cn->BeginTrans();
    try {
        // The stamp is what Salva compares: if a second window loads the same registration, it
        // takes over the lines, and the first one finds a foreign stamp when it saves.
        cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [clientName] = ?, [hWnd] = ? WHERE [NumeroRegistrazione] = ?"),
                    {Variant(vb::AsText(clientID)), Variant(hWnd), Variant(numero)});
        cn->CommitTrans();
    } catch (...) {
        cn->RollbackTrans();
        throw;
    }
    db::Recordset rs;
    // The loop depends on this order. Accounting lines, whose type is empty, come before the VAT
    // lines marked I, and the lines of one row stand together with the debit first.
    rs.Open(QStringLiteral("SELECT * FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? "
                           "ORDER BY [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere] DESC"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(numero)});
    if (rs.Eof()) return false;

    clsPianoConti pc;
    pc.cn = cn;
    clsCodiciIva ci;
    ci.cn = cn;
    clsValute va;
    va.cn = cn;
    clsPrimaNota pn;
    pn.cn = cn;
    const auto testo = [&](const char* c) { return vb::AsText(rs.Fields(QLatin1String(c)).Value()).trimmed(); };
    // Untrimmed on purpose of position: the flag string is read by index, and cutting leading
    // blanks would shift its flags.
    const auto grezzo = [&](const char* c) { return vb::AsText(rs.Fields(QLatin1String(c)).Value()); };
    const auto valore = [&](const char* c) { return rs.Fields(QLatin1String(c)).Value(); };
    const auto data = [&](const char* c) {
        const Variant v = valore(c);
        return v.isNull() || !vb::IsDate(v) ? kVuota : vb::Format(v, QStringLiteral("dd/mm/yyyy"));
    };
    const auto importo = [&](const char* c) { return vb::AsText(Variant(mcs::ConvertiInCurrency(valore(c)))); };
    // A stored zero is shown as an empty field.
    const auto numeroOVuoto = [&](const char* c) {
        const qint32 n = mcs::ConvertiInLong(valore(c));
        return n == 0 ? QString() : QString::number(n);
    };
    const auto nascoste = [&](QStringList& riga, int primaNascosta) {
        riga[primaNascosta] = grezzo("Stringa10indicatori");
        riga[9] = testo("RigaLibroGiornale");
        riga[10] = testo("TrasfQuirn");
        riga[11] = testo("TrasfRavo");
        riga[12] = testo("TrasfSabeln");
        riga[13] = testo("TrasfDortel");
        riga[14] = QString::number(mcs::ConvertiInLong(valore("KeyDortel")));
        riga[15] = QString::number(mcs::ConvertiInLong(valore("KeyScadenze")));
    };
    const auto stampe = [&](const QString& indicatori) {
        stato.stampataIva = stato.stampataIva || conIndicatore(indicatori, 0, QLatin1Char('R'));
        stato.stampataGiornale = stato.stampataGiornale || conIndicatore(indicatori, 1, QLatin1Char('G'));
    };

    const QString giroconto = r.causaleStornoIvaInded.trimmed();
    r.movimenti.clear();
    r.iva.clear();
    r.indicatoriGiroconto.clear();
    r.girocontiIva.clear();
    r.righeIvaLatoOpposto.clear();
    r.nuova = false;
    r.numeroReg = numero;
    stato = StatoCaricamento();
    // The header is taken from the first ordinary accounting line and the VAT header from the
    // first VAT line; these two flags keep later lines from overwriting them.
    bool testata = false, testataIva = false;
    QString latoIva, tipo4;
    struct Lato {
        bool c = false;
        QString conto;
        QStringList riga;
    };
    QString indiceCorrente;
    Lato dare, avere;
    std::vector<GirocontoMemorizzato> giroconti;
    QString indiceGiroconto;
    // Joins the debit and credit lines gathered for one row number into a single grid row. The
    // remaining cells come from the debit line when it stands alone or names a customer or
    // supplier, otherwise from the credit line. So a debit without a code and a credit with code
    // 15 give a row with code 15. Both sides are then emptied, which makes a further call without
    // new lines add nothing.
    const auto chiudiRiga = [&] {
        if (dare.c || avere.c) {
            const Lato& fonte = dare.c && (!avere.c || !dare.riga[3].isEmpty()) ? dare : avere;
            QStringList riga = fonte.riga;
            riga[0] = dare.conto;
            riga[1] = avere.conto;
            const QString dd = dare.conto.isEmpty() ? QString() : pc.GetDescrizioneSottoconto(Variant(dare.conto));
            const QString da = avere.conto.isEmpty() ? QString() : pc.GetDescrizioneSottoconto(Variant(avere.conto));
            riga[2] = dd + (!dare.conto.isEmpty() && !avere.conto.isEmpty() ? QStringLiteral(" - ") : QString()) + da;
            r.movimenti.push_back(riga);
        }
        dare = Lato();
        avere = Lato();
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const bool rigaIva = testo("TipoRigaIvaNormale") == QLatin1String("I");
        const QString indice = testo("NumRigaAVideo");
        const QString lato = testo("DareAvere");
        if (!rigaIva) {
            // A new row number closes the row before it. This comes ahead of the transfer test, so
            // the last ordinary row is stored even when transfers follow it.
            if (indice != indiceCorrente) {
                chiudiRiga();
                indiceCorrente = indice;
            }
            // Transfer lines stay out of the accounting grid because Salva writes them anew from
            // the VAT rows; shown there, they would be stored twice. The flags of both lines are
            // kept, but the amounts are taken once per row number, since the two lines of a pair
            // carry the same ones.
            if (!giroconto.isEmpty() && testo("codiceCausale").compare(giroconto, Qt::CaseInsensitive) == 0) {
                r.indicatoriGiroconto << grezzo("Stringa10indicatori");
                if (indice != indiceGiroconto) {
                    giroconti.push_back({mcs::ConvertiInCurrency(valore("ImportoMovimento")),
                                         mcs::ConvertiInCurrency(valore("ImportoInValuta"))});
                    indiceGiroconto = indice;
                }
                continue;
            }
            QStringList riga(16);
            riga[3] = testo("CodClienteFornitore");
            riga[4] = testo("codiceCausale");
            // The grid takes the amount in the registration's currency, the figure Salva divides
            // by the rate. Showing the account amount here would have it converted a second time.
            riga[5] = importo("ImportoInValuta");
            riga[6] = testo("DescrizioneSupplem");
            riga[7] = testo("IndClienteFornitore");
            nascoste(riga, 8);
            stampe(riga[8]);
            // A registration without VAT lines can still belong to a type 4 register; the type
            // noted here is used after the loop when no VAT line supplied one.
            if (testo("TipoRegistroIva") == QLatin1String("4")) {
                r.registroIva = testo("NumRegistroIva");
                if (tipo4.isEmpty()) tipo4 = QStringLiteral("4");
            }
            if (!testata) {
                testata = true;
                r.dataReg = data("DataRegistrazione");
                r.codCausale = testo("codiceCausale");
                r.tipoRegistroIva = testo("TipoRegistroIva");
                r.codValuta = testo("Valuta");
                const double cambio = mcs::ConvertiInDouble(valore("Cambio"));
                // Kept unrounded beside the text shown, so that Cambio can divide by the stored
                // rate. A null or zero rate counts as 1.
                r.cambioCaricato = valore("Cambio").isNull() || cambio == 0 ? 1.0 : cambio;
                r.cambio = mcs::FormattaNumero(Variant(*r.cambioCaricato), Variant(DecimaliCambi()));
                r.dataComp = data("DataCompetenza");
                r.numeroDoc = numeroOVuoto("NumeroDocumento");
                r.serieDoc = testo("SerieDocumento");
                r.dataDoc = data("DataDocumento");
                r.protocollo = numeroOVuoto("NumeroDiProtocollo");
                r.competenzaIva = data("DataCompetenzaIVA");
                r.noteReg = testo("noteRegistrazione");
                r.numeroDocEsteso = testo("numeroDocumentoEsteso");
                r.indSpesometro = qint16(mcs::ConvertiInLong(valore("IndSpesometro")));
            }
            Lato& l = lato == QLatin1String("D") ? dare : avere;
            l.c = true;
            l.conto = testo("ContoPrimaNota");
            l.riga = riga;
            continue;
        }
        chiudiRiga();
        const QString codice = testo("CodiceIva");
        // Rate and non-deductible share come from the VAT code as it is now, not from the stored
        // line. The share may have changed since, which is why the amounts of stored transfers are
        // kept apart in girocontiIva.
        const Variant aliquota = ci.GetAliquotaIva(Variant(codice));
        const Variant quota = ci.GetPercentualeIndetraibile(Variant(codice));
        QStringList riga(16);
        riga[0] = codice;
        riga[1] = vb::AsText(Variant(mcs::ConvertiInDouble(aliquota)));
        riga[2] = importo("ImponibileValuta");
        riga[3] = importo("ImportoInValuta");
        riga[4] = vb::AsText(Variant(mcs::ConvertiInDouble(quota)));
        riga[5] = vb::AsText(va.FormatValuta(
            Variant(pn.GetDifferenzaIva(Variant(mcs::ConvertiInCurrency(valore("ImponibileValuta"))),
                                        Variant(mcs::ConvertiInCurrency(valore("ImportoInValuta"))), aliquota)),
            valore("Valuta")));
        riga[6] = testo("ContropIvaIndeduc");
        riga[7] = riga[6].isEmpty() ? QString() : pc.GetDescrizioneSottoconto(Variant(riga[6]));
        nascoste(riga, 8);
        stampe(riga[8]);
        if (!testataIva) {
            testataIva = true;
            latoIva = lato;
            const QString conto = testo("ContoPrimaNota");
            r.contoIva = conto + QLatin1Char(' ') + pc.GetDescrizioneSottoconto(Variant(conto));
            r.dareAvereIva = lato == QLatin1String("A") ? QStringLiteral("Avere") : QStringLiteral("Dare");
            r.registroIva = testo("NumRegistroIva");
            r.registroCorr = testo("RegIvaCorrMonteAcq");
            stato.tipoRegistroIvaLinee = testo("TipoRegistroIva");
        } else if (lato != latoIva) {
            // The row is not in the list yet, hence the + 1 for its 1-based number. While any row
            // is noted here, Salva refuses to write the registration.
            r.righeIvaLatoOpposto.push_back(int(r.iva.size()) + 1);
        }
        r.iva.push_back(riga);
    }
    chiudiRiga();
    rs.Close();
    // The type on the VAT lines comes first, then the 4 found on an accounting line; with neither,
    // the type read from the first accounting line stays.
    if (stato.tipoRegistroIvaLinee.isEmpty()) stato.tipoRegistroIvaLinee = tipo4;
    if (!stato.tipoRegistroIvaLinee.isEmpty()) r.tipoRegistroIva = stato.tipoRegistroIvaLinee;
    // The k-th transfer after the rows belongs to the k-th VAT row with a counter account.
    r.girocontiIva.assign(r.iva.size(), std::nullopt);
    // Example: three VAT rows with counter accounts on the first and third, and transfers numbered
    // 004 and 005. The first row gets 004, the third gets 005 and the second stays without one, so
    // Salva would compute its share if a counter account were added.
    size_t k = 0;
    for (size_t i = 0; i < r.iva.size() && k < giroconti.size(); ++i)
        if (!r.iva[i][6].isEmpty()) r.girocontiIva[i] = giroconti[k++];
    return true;
}

// Deletes a registration with its payment rows and brings the paid amounts of the due dates back
// in line, all in one transaction. chiaviScadenze names due dates to realign besides those found
// through the payments. The result is true only after a successful commit; the other outcomes show
// a message.
bool SalvataggioPrimaNota::Elimina(const QString& numeroReg, const std::vector<qint32>& chiaviScadenze) {
    const QString numero = cinqueCifre(Variant(numeroReg));
    clsPrimaNota pn;
    pn.cn = cn;
    clsScadenze scadenze;
    scadenze.cn = cn;
    // Starting from Fallita means that every path which does not set another outcome ends in a
    // rollback.
    enum class Esito { Eliminata, Stampata, Bloccata, Fallita } esito = Esito::Fallita;
    mcs::MousePointerClessidra();
    try {
        cn->BeginTrans();
    } catch (const std::exception& e) {
        mcs::MousePointerDefault();
        const auto* d = dynamic_cast<const db::DbError*>(&e);
        Beep();
        MsgBox(d && d->Number() == db::dberr::FileLocked ? kBloccato : kErroreCancellazione, vbExclamation, caption);
        return false;
    }
    try {
        // The counters' row first, as every save takes it.
        pn.BloccaProgressiviPrimaNota();
        // A print on the books since the window looked stops the deletion.
        bool stampata = false;
        for (const LineaMemorizzata& l : lineeMemorizzate(cn, numero))
            stampata = stampata || conIndicatore(l.indicatori, 0, QLatin1Char('R')) ||
                       conIndicatore(l.indicatori, 1, QLatin1Char('G'));
        if (stampata) {
            esito = Esito::Stampata;
        } else {
            std::vector<qint32> daRiallineare(chiaviScadenze.begin(), chiaviScadenze.end());
            if (scadenze.ExistsPagamentiRegistrazione(Variant(numero))) {
                // The due dates the payments belong to, read before the rows go.
                db::Recordset rs;
                rs.Open(QStringLiteral("SELECT DISTINCT [Numero Progressivo] FROM [Scadenziario Pagamenti] "
                                       "WHERE [NumeroRegistrazione] = ?"),
                        cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(numero)});
                for (; !rs.Eof(); rs.MoveNext()) daRiallineare.push_back(mcs::ConvertiInLong(rs.Fields(0).Value()));
                rs.Close();
                qint32 cancellate = 0;
                scadenze.CancellaRecordPagamentiRegistrazione(Variant(numero), cancellate);
            }
            // A due date can be both passed in and found through a payment; sorting and removing
            // repeats realigns it once. Keys 7, 3, 7 become 3, 7, and a key of 0 is skipped.
            std::sort(daRiallineare.begin(), daRiallineare.end());
            daRiallineare.erase(std::unique(daRiallineare.begin(), daRiallineare.end()), daRiallineare.end());
            // Done after the payment rows are gone, so that the paid amount is brought in line
            // with those that remain.
            for (const qint32 k : daRiallineare)
                if (k != 0) scadenze.RiallineaImportoPagatoScadenza(Variant(k));
            if (pn.CancellaRecord(Variant(numero))) esito = Esito::Eliminata;
        }
    } catch (const db::DbError& e) {
        esito = e.Number() == db::dberr::FileLocked ? Esito::Bloccata : Esito::Fallita;
    } catch (const std::exception&) {
        esito = Esito::Fallita;
    }
    try {
        // A printed registration takes the rollback too: nothing was changed, but the counters'
        // row has to be released.
        if (esito == Esito::Eliminata) cn->CommitTrans();
        else cn->RollbackTrans();
    } catch (const std::exception&) {
        // A failed commit turns the deletion into a failure and needs a rollback. If it was the
        // rollback that failed, the outcome already found is kept for the message.
        if (esito == Esito::Eliminata) {
            esito = Esito::Fallita;
            try {
                cn->RollbackTrans();
            } catch (const std::exception&) {
            }
        }
    }
    // Pointer and messages wait for the end of the transaction, so the counters' row is not held
    // while the user reads.
    mcs::MousePointerDefault();
    pn.MostraAvvisi();
    if (esito == Esito::Stampata) {
        Beep();
        MsgBox(QStringLiteral("Registrazione già stampata su bollato.") + QLatin1Char('\r') +
                   QStringLiteral("Impossibile cancellare."),
               vbExclamation, caption);
    } else if (esito == Esito::Bloccata) {
        Beep();
        MsgBox(kBloccato, vbExclamation, caption);
    } else if (esito == Esito::Fallita) {
        Beep();
        MsgBox(kErroreCancellazione, vbExclamation, caption);
    }
    return esito == Esito::Eliminata;
}

} // namespace ravo
