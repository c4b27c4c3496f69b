// The registers with lines not printed final, read as the register prints choose
// their lines: the purchases, sales and suspended VAT by the VAT date, the receipts by
// the competence date unless the haulier switch dates everything by the VAT date.
#include "vat/RegistriDaStampare.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"

namespace ravo::registriDaStampare {

namespace {

QString Testo(const Variant& v) {
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed();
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

std::vector<Registro> ConRigheNonStampate(const db::ConnectionPtr& cn, const QDate& da, const QDate& a,
                                          const QString& autotrasportatori, const QString& tipo,
                                          const QString& numero) {
    std::vector<Registro> elenco;
    if (!da.isValid() || !a.isValid()) return elenco;
    const bool perDataIva = autotrasportatori.trimmed() == QLatin1String("1");
    QStringList perIva{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")};
    QStringList perCompetenza{QStringLiteral("3"), QStringLiteral("4")};
    if (perDataIva) {
        perIva << perCompetenza;
        perCompetenza.clear();
    }
    QString filtro;
    std::vector<Variant> chiave;
    if (!tipo.isEmpty()) {
        perIva = perIva.contains(tipo) ? QStringList{tipo} : QStringList{};
        perCompetenza = perCompetenza.contains(tipo) ? QStringList{tipo} : QStringList{};
        if (!numero.isEmpty()) {
            filtro = QStringLiteral(" AND [NumRegistroIva] = ?");
            chiave.push_back(Variant(numero));
        }
    }
    const Variant dal(da), al(a.addDays(1));
    QStringList parti;
    std::vector<Variant> parametri;
    for (const auto& [colonna, tipi] : {std::pair{QStringLiteral("DataCompetenzaIVA"), perIva},
                                        std::pair{QStringLiteral("DataCompetenza"), perCompetenza}}) {
        if (tipi.isEmpty()) continue;
        parti << Parte(colonna, tipi, filtro);
        parametri.push_back(dal);
        parametri.push_back(al);
        parametri.insert(parametri.end(), chiave.begin(), chiave.end());
    }
    if (parti.isEmpty()) return elenco;
    const QString sql = QStringLiteral("SELECT [TipoRegistroIva], [NumRegistroIva] FROM (") +
                        parti.join(QStringLiteral(" UNION ")) +
                        QStringLiteral(") r GROUP BY [TipoRegistroIva], [NumRegistroIva] "
                                       "ORDER BY [TipoRegistroIva], [NumRegistroIva]");
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
    for (; !rs.Eof(); rs.MoveNext()) elenco.push_back({Testo(rs.Fields(0).Value()), Testo(rs.Fields(1).Value())});
    return elenco;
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
