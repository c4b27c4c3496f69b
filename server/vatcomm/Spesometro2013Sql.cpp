#include "vatcomm/Spesometro2013Sql.h"
#include <QStringList>

namespace ravo::spesometro_sql {

namespace {

const char* const kColonneEstratte =
    "[Tipo], [Anno], [Periodo], [DataRegistrazione], [DataCompetenzaIva], [NumeroRegistrazione], [NumRigaAVideo], "
    "[TipoRigaIvaNormale], [IndTipoOperazBlackList], [IndTipoOperazSpesometro], [IndSoggettoSpesometro], "
    "[IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], [CodiceIVA], [CodiceNazione], "
    "[AreaNazione], [FlagBlackList], [FlagSanMarino], [CodiceCausale], [DescrizioneCausale], [DataDocumento], "
    "[SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], [NumRegistroIva], "
    "[NoteRegistrazione], [FlagNotaVariazione]";

const char* const kColonneOperazione =
    "[Tipo], [Anno], [Periodo], [FlagBlackList], [FlagSanMarino], [IndTipoOperazBlackList], [IndSoggettoSpesometro], "
    "[DataRegistrazione], [DataCompetenzaIva], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], "
    "[Imposta], [AreaNazione], [DataDocumento], [SerieDocumento], [NumeroDocumento], [FlagNotaVariazione], "
    "[FlagDocRiepilogativo], [FlagIVANonEsposta], [IndTipoNoleggio], [FlagAutofattura], [FlagReverseCharge], "
    "[FlagOperazTurismo], [ClientName], [hWnd]";

} // namespace

QString Estrai(const Estrazione& e, bool conPeriodo) {
    const QString notaCredito = QStringLiteral("c.[TipoCausale] IN ('1', '8', '9')");
    QString filtri;
    if (e.filtri)
        filtri = QStringLiteral(" AND coalesce(i.[Tipo operazione spesometro], 0) = 0 "
                                "AND coalesce(a.[No su allegati IVA], 0) = 0 "
                                "AND coalesce(c.[No su allegati IVA], 0) = 0");
    // Kind 0 leaves black-list countries to kind 1 (a counterpart without a country
    // passes); kind 1 takes only them, kind 2 only San Marino whatever its mark.
    if (e.tipo == 0 && e.filtri) filtri += QStringLiteral(" AND coalesce(n.[Nazione Black List], 0) = 0");
    if (e.tipo == 1) filtri += QStringLiteral(" AND n.[Nazione Black List] <> 0");
    if (e.tipo == 2) filtri += QStringLiteral(" AND a.[Codice Nazione] = ?");
    return QStringLiteral(
               "INSERT INTO [Spesometro2013] (%1) "
               "SELECT ?, ?, %2, p.[DataRegistrazione], p.[DataCompetenzaIVA], p.[NumeroRegistrazione], "
               "p.[NumRigaAVideo], p.[TipoRigaIvaNormale], i.[Tipo operazione black list], "
               "i.[Tipo operazione spesometro], coalesce(a.[Tipo soggetto allegati], 0), p.[IndicatoreCliFor], "
               "p.[CodiceCliFor], a.[Ragione Sociale], "
               "CASE WHEN %3 THEN -p.[Imponibile] ELSE p.[Imponibile] END, "
               "CASE WHEN %3 THEN -p.[ImportoMovimento] ELSE p.[ImportoMovimento] END, p.[CodiceIva], "
               "a.[Codice Nazione], n.[Area Nazione], n.[Nazione Black List], "
               "CASE WHEN a.[Codice Nazione] = ? THEN 1 ELSE 0 END, p.[CodiceCausale], c.[DescrizioneCausale], "
               "p.[DataDocumento], p.[SerieDocumento], p.[NumeroDocumento], p.[NumeroDiProtocollo], "
               "p.[TipoRegistroIva], p.[NumRegistroIva], p.[NoteRegistrazione], CASE WHEN %3 THEN 1 ELSE 0 END "
               "FROM [Prima Nota] p "
               "LEFT JOIN [Causali Contabili] c ON c.[CodiceCausale] = p.[CodiceCausale] "
               "LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = p.[CodiceIva] "
               "LEFT JOIN [%4] a ON a.[Codice Cliente] = p.[CodiceCliFor] "
               "LEFT JOIN [Nazioni] n ON n.[Codice Nazione] = a.[Codice Nazione] "
               "WHERE p.[DataRegistrazione] >= ? AND p.[DataRegistrazione] < ? AND p.[TipoRigaIvaNormale] = 'I' "
               "AND p.[IndicatoreCliFor] = '%5' AND p.[TipoRegistroIva] IN (%6)%7")
        .arg(QLatin1String(kColonneEstratte),
             conPeriodo ? QStringLiteral("?") : QStringLiteral("CAST(month(p.[DataRegistrazione]) AS TEXT)"),
             notaCredito, e.clienti ? QStringLiteral("Anagrafica Clienti") : QStringLiteral("Anagrafica Fornitori"),
             e.clienti ? QStringLiteral("C") : QStringLiteral("F"),
             e.clienti ? QStringLiteral("'1', '5', '7'") : QStringLiteral("'2', '9'"), filtri);
}

QString Ricostruzione() {
    return QStringLiteral(
        "INSERT INTO [Spesometro2013Riepilogato] ([ID], [Tipo], [Anno], [Periodo], [IndTipoOperazBlackList], "
        "[IndSoggettoSpesometro], [DataRegistrazione], [DataCompetenzaIva], [NumeroRegistrazione], [NumRigaAVideo], "
        "[TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], "
        "[CodiceNazione], [AreaNazione], [FlagBlackList], [FlagSanMarino], [CodiceCausale], [DescrizioneCausale], "
        "[DataDocumento], [SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], "
        "[NumRegistroIva], [NoteRegistrazione], [FlagNotaVariazione], [FlagIVANonEsposta], [ClientName]) "
        "SELECT [ID], [Tipo], [Anno], [Periodo], [IndTipoOperazBlackList], [IndSoggettoSpesometro], "
        "[DataRegistrazione], [DataCompetenzaIva], [NumeroRegistrazione], [NumRigaAVideo], [TipoRigaIvaNormale], "
        "[IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], [CodiceNazione], "
        "[AreaNazione], [FlagBlackList], [FlagSanMarino], [CodiceCausale], [DescrizioneCausale], [DataDocumento], "
        "[SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], [NumRegistroIva], "
        "[NoteRegistrazione], [FlagNotaVariazione], "
        "CASE WHEN coalesce([IndTipoOperazSpesometro], 0) = 4 THEN 1 ELSE 0 END, [ClientName] "
        "FROM [Spesometro2013] WHERE ");
}

QString Gestione(bool conPeriodo) {
    // The registry of the operation's side, and the countries of its seat, birth
    // and domicile.
    const auto cf = [](const QString& c, const QString& f) {
        return QStringLiteral("CASE WHEN r.[IndicatoreCliFor] = 'F' THEN %2 ELSE %1 END").arg(c, f);
    };
    const auto reg = [&](const char* colonna, const char* nome) {
        const QString c = QString::fromUtf8(colonna);
        return cf(QStringLiteral("c.[%1]").arg(c), QStringLiteral("f.[%1]").arg(c)) +
               QStringLiteral(" AS [%1]").arg(QString::fromUtf8(nome));
    };
    QStringList col = {QStringLiteral("r.[ID]"), QStringLiteral("r.[Tipo]"), QStringLiteral("r.[Anno]"),
                       QStringLiteral("r.[Periodo]"), QStringLiteral("r.[NumeroRegistrazione]"),
                       QStringLiteral("r.[DataRegistrazione]"), QStringLiteral("r.[IndSoggettoSpesometro]"),
                       QStringLiteral("r.[AreaNazione]"), QStringLiteral("r.[FlagBlackList]"),
                       QStringLiteral("r.[FlagSanMarino]"), QStringLiteral("r.[IndTipoOperazBlackList]"),
                       QStringLiteral("r.[IndicatoreCliFor] AS [I]"), QStringLiteral("r.[CodiceCliFor]"),
                       reg("Ragione Sociale", "RagioneSociale"), reg("Codice Fiscale", "CodiceFiscaleCliFor"),
                       reg("Partita Iva", "PartitaIVACliFor")};
    for (const char* c : {"Imponibile", "Imposta", "CodiceCausale", "DescrizioneCausale", "DataDocumento",
                          "SerieDocumento", "NumeroDocumento", "NumeroDiProtocollo", "TipoRegistroIva", "NumRegistroIva",
                          "NoteRegistrazione", "FlagNotaVariazione", "FlagDocRiepilogativo", "FlagIVANonEsposta",
                          "IndTipoNoleggio", "FlagAutofattura", "FlagReverseCharge", "FlagOperazTurismo"})
        col << QStringLiteral("r.[%1]").arg(QLatin1String(c));
    col << reg("Località", "CittaSedeLegale") << reg("Codice Nazione", "CodiceNazioneSedeLegale")
        << cf(QStringLiteral("cs.[Codice UIC]"), QStringLiteral("fs.[Codice UIC]")) +
               QStringLiteral(" AS [CodiceUICNazioneSedeLegale]")
        << reg("Indirizzo", "IndirizzoSedeLegale") << reg("Persona Fisica", "PersonaFisica") << reg("Cognome", "Cognome")
        << reg("Nome", "Nome") << reg("Data nascita", "DataNascita") << reg("Località nascita", "ComuneNascita")
        << cf(QStringLiteral("CASE WHEN cn.[Area Nazione] > 0 THEN 'EE' ELSE c.[Provincia nascita] END"),
              QStringLiteral("CASE WHEN fn.[Area Nazione] > 0 THEN 'EE' ELSE f.[Provincia nascita] END")) +
               QStringLiteral(" AS [ProvinciaNascita]")
        << reg("Nazione Domicilio", "CodiceNazioneDomicilio")
        << cf(QStringLiteral("cd.[Codice UIC]"), QStringLiteral("fd.[Codice UIC]")) +
               QStringLiteral(" AS [CodiceUICNazioneDomicilio]")
        << QStringLiteral("'' AS [Quadro]") << QStringLiteral("'' AS [Validità]");
    return QStringLiteral("SELECT %1 FROM [Spesometro2013Riepilogato] r "
                          "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = r.[CodiceCliFor] "
                          "LEFT JOIN [Nazioni] cs ON cs.[Codice Nazione] = c.[Codice Nazione] "
                          "LEFT JOIN [Nazioni] cn ON cn.[Codice Nazione] = c.[Nazione nascita] "
                          "LEFT JOIN [Nazioni] cd ON cd.[Codice Nazione] = c.[Nazione Domicilio] "
                          "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = r.[CodiceCliFor] "
                          "LEFT JOIN [Nazioni] fs ON fs.[Codice Nazione] = f.[Codice Nazione] "
                          "LEFT JOIN [Nazioni] fn ON fn.[Codice Nazione] = f.[Nazione nascita] "
                          "LEFT JOIN [Nazioni] fd ON fd.[Codice Nazione] = f.[Nazione Domicilio] "
                          "WHERE r.[Tipo] = ? AND r.[Anno] = ?%2 ORDER BY r.[ID]")
        .arg(col.join(QStringLiteral(", ")), conPeriodo ? QStringLiteral(" AND r.[Periodo] = ?") : QString());
}

QString AggiornaOperazione() {
    QStringList set;
    for (const QString& c : QString::fromLatin1(kColonneOperazione).split(QStringLiteral(", ")))
        set << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE [Spesometro2013Riepilogato] SET %1 WHERE [ID] = ?").arg(set.join(QStringLiteral(", ")));
}

QString InserisciOperazione() {
    const int n = QString::fromLatin1(kColonneOperazione).split(QStringLiteral(", ")).size() + 1;
    QStringList q;
    for (int i = 0; i < n; ++i) q << QStringLiteral("?");
    return QStringLiteral("INSERT INTO [Spesometro2013Riepilogato] ([ID], %1) VALUES (%2)")
        .arg(QLatin1String(kColonneOperazione), q.join(QStringLiteral(", ")));
}

} // namespace ravo::spesometro_sql
