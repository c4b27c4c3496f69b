// The registers with lines not printed final, read as the register prints choose
// their lines (journal/DataRegistroIva.h) and kept to those the final settlement
// reads, by the rule its dispatch follows.
#include "vat/RegistriDaStampare.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "journal/DataRegistroIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include <QSet>
#include <algorithm>
#include <map>

namespace ravo::registriDaStampare {

namespace mcs = modComuniRavo;

namespace {

QString Testo(const Variant& v) {
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed();
}

// The register type by its numeric value; -1 when the text is no whole number.
int Tipo(const QString& testo) {
    const Variant v(testo);
    if (testo.isEmpty() || !vb::IsNumeric(v)) return -1;
    const double d = v.toDouble();
    return d == double(int(d)) ? int(d) : -1;
}

// The register a line of this type is printed in.
QString StampatoCon(const QString& tipo) {
    switch (Tipo(tipo)) {
    case 6: return QStringLiteral("1");
    case 8: return QStringLiteral("2");
    default: return tipo;
    }
}

// One date column's range over the register types given, lines as the print takes
// them: the VAT lines, the revenue lines of receipts with apportionment.
QString Parte(const QString& colonna, const QStringList& tipi, const QString& filtro) {
    QStringList elenco;
    for (const QString& t : tipi) elenco << QLatin1Char('\'') + t + QLatin1Char('\'');
    return QStringLiteral(
               "SELECT [TipoRegistroIva], [NumRegistroIva] FROM [Prima Nota] WHERE [%1] >= ? AND [%1] < ? "
               "AND [TipoRegistroIva] IN (%2) AND ((([TipoRegistroIva] <> '4' AND [TipoRigaIvaNormale] = 'I') "
               "OR ([TipoRegistroIva] = '4' AND [TipoRigaIvaNormale] <> 'I')) "
               "AND coalesce(upper(substr([Stringa10indicatori], 1, 1)), '') <> 'R')%3 "
               "GROUP BY [TipoRegistroIva], [NumRegistroIva]")
        .arg(colonna, elenco.join(QStringLiteral(", ")), filtro);
}

} // namespace

Limiti Limiti::Di(const ParametriIva& p) {
    return {p.NumRegIVAVenditeLiq, p.NumRegIVAAcquistiLiq, p.NumRegIVACorrispScorpLiq, p.NumRegIVACorrispVentilLiq};
}

Lettura ComeLetto(const QString& tipo, const QString& numero, const Limiti& limiti) {
    const Variant* limite = nullptr;
    switch (Tipo(tipo)) {
    case 1: limite = &limiti.vendite; break;
    case 2: limite = &limiti.acquisti; break;
    case 3: limite = &limiti.scorporo; break;
    case 4: limite = &limiti.ventilazione; break;
    case 6:
    case 8: return Lettura::Liquidato;   // no limit
    default: return Lettura::NonLetto;   // suspended VAT (5), deferred-VAT invoices (7, 9), no number
    }
    // Both read as numbers, an empty limit as 0: a number above it is left out.
    return mcs::ConvertiInSingle(*limite) < mcs::ConvertiInSingle(Variant(numero)) ? Lettura::OltreIlLimite
                                                                                 : Lettura::Liquidato;
}

std::vector<Registro> ConRigheNonStampate(const db::ConnectionPtr& cn, const QDate& da, const QDate& a,
                                          const QString& autotrasportatori, const Limiti& limiti, const QString& tipo,
                                          const QString& numero) {
    std::vector<Registro> elenco;
    if (!da.isValid() || !a.isValid()) return elenco;
    // Every type a line may carry, by the column its print picks it by; the rows of a
    // type no section reads are let go below, by the settlement's own rule.
    std::map<QString, QStringList> perColonna;
    for (int t = 1; t <= 9; ++t) {
        const QString testo = QString::number(t);
        if (!tipo.isEmpty() && StampatoCon(testo) != StampatoCon(tipo.trimmed())) continue;
        perColonna[registroIva::ColonnaData(testo, autotrasportatori)] << testo;
    }
    QString filtro;
    std::vector<Variant> chiave;
    if (!tipo.isEmpty() && !numero.isEmpty()) {
        filtro = QStringLiteral(" AND [NumRegistroIva] = ?");
        chiave.push_back(Variant(numero));
    }
    const Variant dal(da), al(a.addDays(1));
    QStringList parti;
    std::vector<Variant> parametri;
    for (const auto& [colonna, tipi] : perColonna) {
        parti << Parte(colonna, tipi, filtro);
        parametri.push_back(dal);
        parametri.push_back(al);
        parametri.insert(parametri.end(), chiave.begin(), chiave.end());
    }
    if (parti.isEmpty()) return elenco;
    const QString sql = QStringLiteral("SELECT [TipoRegistroIva], [NumRegistroIva] FROM (") +
                        parti.join(QStringLiteral(" UNION ")) +
                        QStringLiteral(") r GROUP BY [TipoRegistroIva], [NumRegistroIva]");
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
    for (; !rs.Eof(); rs.MoveNext()) {
        const Registro r{Testo(rs.Fields(0).Value()), Testo(rs.Fields(1).Value())};
        if (ComeLetto(r.tipo, r.numero, limiti) != Lettura::Liquidato) continue;
        elenco.push_back({StampatoCon(r.tipo), r.numero});
    }
    // One name per register, in the order of type and number as text.
    std::sort(elenco.begin(), elenco.end(), [](const Registro& x, const Registro& y) {
        return x.tipo != y.tipo ? x.tipo < y.tipo : x.numero < y.numero;
    });
    std::vector<Registro> registri;
    QSet<QString> nomi;
    for (const Registro& r : elenco)
        if (!nomi.contains(Nome(r))) {
            nomi.insert(Nome(r));
            registri.push_back(r);
        }
    return registri;
}

QString Nome(const Registro& r) {
    static const char* const nomi[] = {"vendite", "acquisti", "corrispettivi in scorporo",
                                       "corrispettivi in ventilazione", "sospensione"};
    bool ok = false;
    const int t = r.tipo.toInt(&ok);
    const QString genere = ok && t >= 1 && t <= 5 ? QString::fromUtf8(nomi[t - 1]) : r.tipo;
    bool numerico = false;
    const int n = r.numero.toInt(&numerico);
    return QStringLiteral("Registro IVA %1 n. %2").arg(genere, numerico ? QString::number(n) : r.numero);
}

QDate UltimaLiquidazioneDefinitiva(const db::ConnectionPtr& cn) {
    const Variant v = cn->Scalar(QStringLiteral("SELECT [UltimaLiquidazioneIva] FROM [Progressivi Azienda Ravo]"));
    if (v.isNull() || v.isEmpty() || !v.isDate()) return QDate();
    return v.toDate().date();
}

} // namespace ravo::registriDaStampare
