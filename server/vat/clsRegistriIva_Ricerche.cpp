// The VAT register look-ups: codes into printable texts, the deductible twin of a
// partly deductible code, the cost and revenue lines under a marker row.
#include "core/modComuniRavo.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "vat/clsRegistriIva.h"

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

QString Testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::Trim(v); }

// Both flags set, or both not: a Yes/No column and a "1"/"0" text read alike.
bool StessoFlag(const Variant& a, const Variant& b) {
    return clsCodiciIva::FlagImpostato(a) == clsCodiciIva::FlagImpostato(b);
}

} // namespace

void clsRegistriIva::PercentualiIndetraibilitàNullToZero() {
    cn->Execute(QStringLiteral("UPDATE [Codici Iva] SET [Percentuale indetraibilità] = 0 "
                               "WHERE [Percentuale indetraibilità] IS NULL"));
}

QString clsRegistriIva::GetCodiceIvaDetraibile(const Variant& codice) {
    return Testo(cn->Scalar(QStringLiteral("SELECT [Codice IVA detraibile] FROM [Codici Iva] WHERE [Codice IVA] = ?"),
                            {Variant(Testo(codice))}));
}

bool clsRegistriIva::VerificaCodiceIvaDeducibile(const QString& candidato, const Variant& aliquota,
                                                 const Variant& flagMonte, const Variant& esente,
                                                 const Variant& plafond, const Variant& intra) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Aliquota], [Percentuale indetraibilità], [Flag Monte Acquisti], [Flag Fatture Esenti], "
                           "[Flag Articolo 8], [Acquisto Intracomunitario] FROM [Codici Iva] WHERE [Codice IVA] = ?"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(candidato)});
    if (rs.Eof()) return false;
    const Variant zero(0);
    return mcs::ConvertiInCurrency(mcs::GetValoreCampo(rs.Fields(0), zero)) == mcs::ConvertiInCurrency(aliquota) &&
           mcs::ConvertiInDouble(mcs::GetValoreCampo(rs.Fields(1), zero)) == 0 &&
           StessoFlag(rs.Fields(2).Value(), flagMonte) && StessoFlag(rs.Fields(3).Value(), esente) &&
           StessoFlag(rs.Fields(4).Value(), plafond) && StessoFlag(rs.Fields(5).Value(), intra);
}

QString clsRegistriIva::GetCodiceIvaDeducibile(const Variant& CodiceIva, const Variant& aliquota,
                                               const Variant& avar_FlagMonteAcquisti,
                                               const Variant& avar_IndicatoreEsente,
                                               const Variant& avar_IndicatorePlafond,
                                               const Variant& avar_AcquistoIntracomunitario) {
    const QString gemello = GetCodiceIvaDetraibile(CodiceIva);
    if (!gemello.isEmpty()) {
        if (VerificaCodiceIvaDeducibile(gemello, aliquota, avar_FlagMonteAcquisti, avar_IndicatoreEsente,
                                        avar_IndicatorePlafond, avar_AcquistoIntracomunitario))
            return gemello;
        Avvisi.Aggiungi(QStringLiteral("Attenzione il codice IVA totalmente detraibile '%1' associato al codice IVA '%2' "
                                       "non è coerente (deve avere stessa aliquota, percentuale indetraibilità zero e "
                                       "stessi flag) e quindi verrà ricercato un codice IVA alternativo")
                            .arg(gemello, Testo(CodiceIva)),
                        QStringLiteral("Metodo GetCodiceIVADeducibile()"));
    }
    // The first fitting code in code order, so the answer does not depend on how
    // the engine happens to return the rows.
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Codice IVA], [Flag Monte Acquisti], [Flag Fatture Esenti], [Flag Articolo 8], "
                           "[Acquisto Intracomunitario] FROM [Codici Iva] WHERE [Aliquota] = ? "
                           "AND coalesce([Percentuale indetraibilità], 0) = 0 ORDER BY [Codice IVA]"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(mcs::ConvertiInCurrency(aliquota))});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (StessoFlag(rs.Fields(1).Value(), avar_FlagMonteAcquisti) &&
            StessoFlag(rs.Fields(2).Value(), avar_IndicatoreEsente) &&
            StessoFlag(rs.Fields(3).Value(), avar_IndicatorePlafond) &&
            StessoFlag(rs.Fields(4).Value(), avar_AcquistoIntracomunitario))
            return Testo(rs.Fields(0).Value());
    }
    return QString();
}

QString clsRegistriIva::GetDescrizioneIva(const Variant& avar_CodiceIva) {
    clsCodiciIva codici;
    codici.cn = cn;
    Variant descrizione;
    if (!codici.ExistCodiceIva(Variant(Testo(avar_CodiceIva)), &descrizione)) return QString();
    return Testo(descrizione);
}

QString clsRegistriIva::GetRagioneSocialeCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Testo(clsClientiFornitori::RagioneSocialeSilenziosa(cn, IndClienteFornitore, Codice_Cliente));
}

QString clsRegistriIva::GetDescrizioneRigaIva(const Variant& avar_CodiceCausale, const Variant& avar_TipoCausale,
                                              const Variant& avar_NumeroRegistrazione) {
    const QString tipo = Testo(avar_TipoCausale);
    if (tipo == QLatin1String("2") || tipo == QLatin1String("3"))
        return Testo(cn->Scalar(QStringLiteral("SELECT [DescrizioneCausale] FROM [Causali Contabili] WHERE [CodiceCausale] = ?"),
                                {Variant(Testo(avar_CodiceCausale))}));
    if (tipo.size() != 1 || !QStringLiteral("0145679:;8").contains(tipo)) return QString();
    // The first accounting line that names a customer or supplier; an empty code
    // is no code (the journal stores "" where nothing was given).
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [IndClienteFornitore], [CodClienteFornitore] FROM [Prima Nota] "
                           "WHERE [NumeroRegistrazione] = ? AND coalesce([TipoRigaIvaNormale], '') = '' "
                           "AND coalesce(rtrim([CodClienteFornitore]), '') <> '' ORDER BY [NumRigaAVideo] LIMIT 1"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(Testo(avar_NumeroRegistrazione))});
    if (rs.Eof()) return QString();
    return GetRagioneSocialeCliFor(rs.Fields(0).Value(), rs.Fields(1).Value());
}

// GetDescrizioneRigaIva for every registration of a body table in one statement, so
// that a register print does not ask twice per registration. The first line naming a
// customer or supplier is looked up registration by registration through the
// journal's key (registration, then line kind, a key column and never Null): a join
// over the month's registrations lets the server's planner scan the whole journal
// instead.
QHash<QString, QString> clsRegistriIva::DescrizioniRigheIva(const QString& tabellaCorpo) {
    // rtrim() answers plain text: cast back to the registry's key type (case-insensitive
    // text) so that the key is used on the server kind too.
    const QString codice = QStringLiteral("CAST(rtrim(G.[CodClienteFornitore]) AS citext)");
    QHash<QString, QString> r;
    db::Recordset rs;
    rs.Open(QStringLiteral(
                "SELECT R.[NumeroRegistrazione], CASE WHEN R.[TipoCausale] IN ('2', '3') THEN C.[DescrizioneCausale] "
                "WHEN R.[TipoCausale] IN ('0', '1', '4', '5', '6', '7', '8', '9', ':', ';') THEN "
                "(SELECT CASE WHEN G.[IndClienteFornitore] = 'C' THEN "
                "(SELECT AC.[Ragione Sociale] FROM [Anagrafica Clienti] AC WHERE AC.[Codice Cliente] = %2) "
                "WHEN G.[IndClienteFornitore] = 'F' THEN "
                "(SELECT AF.[Ragione Sociale] FROM [Anagrafica Fornitori] AF WHERE AF.[Codice Cliente] = %2) END "
                "FROM [Prima Nota] G WHERE G.[NumeroRegistrazione] = R.[NumeroRegistrazione] "
                "AND G.[TipoRigaIvaNormale] = '' AND coalesce(rtrim(G.[CodClienteFornitore]), '') <> '' "
                "ORDER BY G.[NumRigaAVideo] LIMIT 1) END "
                "FROM (SELECT DISTINCT [NumeroRegistrazione], [CodiceCausale], [TipoCausale] FROM [%1]) R "
                "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = R.[CodiceCausale]")
                .arg(tabellaCorpo, codice),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString numero = Testo(rs.Fields(0).Value());
        if (!r.contains(numero)) r.insert(numero, Testo(rs.Fields(1).Value()));
    }
    return r;
}

bool clsRegistriIva::LocalizzaRecordsRilevazioneCostiRicavi(db::Recordset& T, const QString& numeroRegistrazione,
                                                            bool primaDare, const Variant& str_RegIVASemSoloContiEco) {
    const bool soloEconomici = Testo(str_RegIVASemSoloContiEco) == QLatin1String("1");
    QString sql = QStringLiteral(
        "SELECT P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], P.[NumRigaAVideo], P.[DareAvere], P.[ContoPrimaNota], "
        "D.[Descrizione], P.[DataCompetenza] AS [DataRegistrazione], P.[SerieDocumento], P.[NumeroDocumento], "
        "P.[DescrizioneSupplem], P.[ImportoMovimento] FROM [Prima Nota] P "
        "LEFT JOIN [Descrizione sottoconti] D ON D.[Sottoconto] = P.[ContoPrimaNota] ");
    if (soloEconomici)
        sql += QStringLiteral("LEFT JOIN [Query sezione bilancio gruppi] G ON G.[Gruppo] = D.[Gruppo] ");
    sql += QStringLiteral("WHERE P.[NumeroRegistrazione] = ?");
    if (soloEconomici) sql += QStringLiteral(" AND G.[IndDiBilancio] = '1'");
    sql += QStringLiteral(" ORDER BY P.[DareAvere] %1, P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], P.[NumRigaAVideo]")
               .arg(primaDare ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    T.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(numeroRegistrazione)});
    return !T.Eof();
}

} // namespace ravo
