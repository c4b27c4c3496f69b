/*
 * Builds the sales-side registration that mirrors a reverse-charge or intra-EU purchase, and
 * supplies the checks around it. The kind found from the VAT codes picks the company reference
 * that names the causal. The note, which carries the purchase number, is written on the new
 * registration and is also the search key for counting earlier integrations. Two checks query the
 * database again and return a message for the user, or an empty string to go on. The builder takes
 * no connection: it copies the purchase's header, totals its VAT rows and lays out two accounting
 * rows in the grid's cell order.
 */
#include "journalsave/IntegrazioneIva.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "registry/clsCodiciIva.h"
#include "setup/clsProgrNumerazione.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace mcs = ::ravo::modComuniRavo;

namespace {

// A row shorter than the requested column reads as empty, so rows of different length can be
// indexed alike.
QString cella(const QStringList& riga, int c) { return c < riga.size() ? riga.at(c) : QString(); }

// A grid row of 16 cells, the hidden ones empty.
QStringList sedici(QStringList celle) {
    while (celle.size() < 16) celle << QString();
    return celle;
}

// A flag of a VAT code as the engines store it: a Boolean, a number or its text.
bool Acceso(const Variant& v) {
    // Both 1 and -1 count as set; any text other than the three below, the empty one included,
    // counts as off.
    if (v.isNumber()) return v.toDouble() != 0;
    const QString t = vb::AsText(v).trimmed();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

TipoIntegrazione TipoIntegrazioneDi(const db::ConnectionPtr& cn, const std::vector<QStringList>& righeIva) {
    clsCodiciIva codici;
    codici.cn = cn;
    for (const QStringList& v : righeIva) {
        Variant aliquota, indetraibile, art8, esenti, altre, monte, intra;
        codici.GetDatiIVA(Variant(cella(v, 0).trimmed()), aliquota, indetraibile, art8, esenti, altre, monte, intra);
        // One intra-EU row decides for the whole registration, wherever it stands; with no rows at
        // all the answer is ReverseCharge.
        if (Acceso(intra)) return TipoIntegrazione::IntraUe;
    }
    return TipoIntegrazione::ReverseCharge;
}

QString RiferimentoCausaleIntegrazione(TipoIntegrazione tipo) {
    return tipo == TipoIntegrazione::IntraUe ? QStringLiteral("CausAnnotVenditeCee") : QStringLiteral("CausAnnotVenditeRevCh");
}

QString DidascaliaCausaleIntegrazione(TipoIntegrazione tipo) {
    return tipo == TipoIntegrazione::IntraUe ? QStringLiteral("Causale annotaz. vendite CEE")
                                             : QStringLiteral("Causale annotaz. vend. rev. ch.");
}

// ContaIntegrazioni compares the whole column with this text, so a change of wording would detach
// the integrations already stored. The number must keep its stored form: 00123 and 123 give
// different notes.
QString NotaIntegrazione(const QString& numeroAcquisto) {
    return QStringLiteral("Integrazione IVA della reg. n. ") + numeroAcquisto.trimmed();
}

int ContaIntegrazioni(const db::ConnectionPtr& cn, const QString& numeroAcquisto, QString* ultima) {
    // The note is on every line of the integration: its VAT line stands for it.
    db::Recordset rs;
    // GROUP BY yields one record per registration, so an integration with three VAT rows counts
    // once; the ordering makes the last record the highest number.
    rs.Open(QStringLiteral("SELECT [NumeroRegistrazione] FROM [Prima Nota] WHERE [NoteRegistrazione] = ? AND "
                           "[TipoRigaIvaNormale] = 'I' GROUP BY [NumeroRegistrazione] ORDER BY [NumeroRegistrazione]"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(NotaIntegrazione(numeroAcquisto))});
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        // Left as the caller passed it when no record is found.
        if (ultima) *ultima = vb::AsText(rs.Fields(0).Value()).trimmed();
    }
    return n;
}

QString IntegrazioneNelFrattempo(const db::ConnectionPtr& cn, const QString& numeroAcquisto, int viste) {
    QString ultima;
    // With one integration seen and one stored the save may go on; a second one stored meanwhile
    // makes the count 2 and stops it.
    if (ContaIntegrazioni(cn, numeroAcquisto, &ultima) <= viste) return QString();
    return QStringLiteral("Per la registrazione n. ") + numeroAcquisto.trimmed() +
           QStringLiteral(" è stata generata nel frattempo l'integrazione n. ") + ultima +
           QStringLiteral(" da un'altra postazione: nessuna nuova integrazione.");
}

QString DocumentoNelFrattempo(const db::ConnectionPtr& cn, const CausaleIntegrazione& c) {
    clsProgrNumerazione numerazione;
    numerazione.cn = cn;
    const QString prossimo = vb::AsText(numerazione.GetNumeroNuovoDocumento(
        Variant(c.tipoRegistroIva), Variant(c.registroIva), Variant(c.serie)));
    // The comparison is between texts: if 57 was proposed and the next number is now 58, the save
    // is refused.
    if (prossimo == c.numeroDocumento) return QString();
    return QStringLiteral("Il documento n. ") + c.numeroDocumento +
           QStringLiteral(" del registro IVA vendite è stato registrato nel frattempo da un'altra postazione: "
                          "nessuna integrazione, ripetere il comando.");
}

RegistrazioneVideo RegistrazioneIntegrazione(const RegistrazioneVideo& acquisto, const std::vector<QStringList>& righeIva,
                                             const CausaleIntegrazione& c,
                                             const std::function<QString(const Currency&)>& importo) {
    RegistrazioneVideo r;
    r.nuova = true;
    r.dataReg = acquisto.dataReg;
    // Salva replaces an empty or disabled competence date with the registration date.
    r.dataComp = QString();
    r.dataCompAbilitata = false;
    r.competenzaIva = acquisto.competenzaIva;
    // The document is the integration itself, issued on the registration date.
    r.dataDoc = acquisto.dataReg;
    r.codCausale = c.codice;
    r.desCausale = c.descrizione;
    r.numeroDoc = c.numeroDocumento;
    r.serieDoc = c.serie;
    r.registroIva = c.registroIva;
    r.codValuta = acquisto.codValuta;
    r.cambio = acquisto.cambio;
    r.noteReg = NotaIntegrazione(acquisto.numeroReg);
    r.numeroDocEsteso = acquisto.numeroDocEsteso;
    r.contoIva = c.contoIva;
    r.dareAvereIva = c.dareAvereIva;
    r.tipoRegistroIva = c.tipoRegistroIva;
    r.tipoCausale = c.tipoCausale;
    r.operativitaContabile = c.operativitaContabile;
    r.causaleStornoIvaInded = acquisto.causaleStornoIvaInded;
    r.indicatoreCliFor = acquisto.indicatoreCliFor;
    r.codiceCliFor = acquisto.codiceCliFor;

    Currency imponibile, iva;
    for (const QStringList& v : righeIva) {
        imponibile = imponibile + mcs::ConvertiInCurrency(Variant(cella(v, 2)));
        iva = iva + mcs::ConvertiInCurrency(Variant(cella(v, 3)));
        // Code, rate, taxable, tax; no non-deductible share on a sales register.
        r.iva.push_back(sedici({cella(v, 0), cella(v, 1), cella(v, 2), cella(v, 3), QStringLiteral("0,00"),
                                cella(v, 5)}));
    }
    // Rows of 1.000,00 + 220,00 and 500,00 + 110,00 give taxable 1.500,00, tax 330,00 and total
    // 1.830,00.
    r.totaleDocumento = imponibile + iva;

    // The counterpart's account: the first row naming the entry's customer or supplier.
    QString conto, descrizioneConti;
    for (const QStringList& m : acquisto.movimenti) {
        if (cella(m, 7) != acquisto.indicatoreCliFor || cella(m, 3).trimmed().isEmpty()) continue;
        // The debit account is preferred, and the credit one is taken when the debit cell is
        // blank.
        conto = cella(m, 0).trimmed().isEmpty() ? cella(m, 1).trimmed() : cella(m, 0).trimmed();
        descrizioneConti = cella(m, 2);
        break;
    }
    const QString codice = vb::AsText(acquisto.codiceCliFor);
    const QString descrizione = QStringLiteral("Integr. reg. ") + acquisto.numeroReg.trimmed();
    // Cell 0 is the debit account and cell 1 the credit account. With the totals above, 1.830,00
    // in debit against 1.500,00 in credit leaves 330,00, the amount that the VAT lines carry.
    r.movimenti.push_back(sedici({conto, QString(), descrizioneConti, codice, c.codice, importo(r.totaleDocumento),
                                  descrizione, acquisto.indicatoreCliFor}));
    r.movimenti.push_back(sedici({QString(), conto, descrizioneConti, codice, c.codice, importo(imponibile), descrizione,
                                  acquisto.indicatoreCliFor}));
    return r;
}

} // namespace ravo
