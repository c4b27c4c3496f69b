#include "RegistrazioniGrezze.h"
#include "runtime/VbRuntime.h"
#include <QDate>
#include <QSet>

namespace ravo::bench {

QString ClienteGrezzo(int i) { return Codice(1 + i % kClienti, 6); }

void RegistrazioniGrezze(Grezzo& g, bool sqlite, int quante, const std::function<DocumentoGrezzo(int)>& documento,
                         const std::function<void(Grezzo&, int, const QByteArray&)>& dopo, int primo) {
    const QString kInserimento = QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [DescrizioneSupplem], [Stringa10indicatori], [IndSpesometro], "
        "[NoteRegistrazione], [NumeroDocumentoEsteso], [clientName], [hWnd], [DataRegistrazione], [TipoRigaIvaNormale], "
        "[NumRigaAVideo], [DareAvere], [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], "
        "[TipoRegistroIva], [NumRegistroIva], [NumeroDiProtocollo], [DataDocumento], [SerieDocumento], [NumeroDocumento], "
        "[CodiceCausale], [ImportoMovimento], [Imponibile], [CodiceIva], [ContropIvaIndeduc], [IndicatoreCliFor], "
        "[CodiceCliFor], [TotaleDocumento], [RegIvaCorrMonteAcq], [RigaLibroGiornale], [Valuta], [ImportoInValuta], [Cambio], "
        "[DataDelCambio], [TrasfQuirn], [TrasfRavo], [TrasfSabeln], [TrasfDortel], [KeyDortel], [KeyScadenze], "
        "[DataCompetenzaIVA], [ImponibileValuta], [TotaleDocumentoVal]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString kEsiste = QStringLiteral(
        "SELECT 1 FROM [Piano Dei Conti] WHERE (([Gruppo])=?) AND (([Conto])=?) AND (([Sottoconto])=?) LIMIT 1");
    auto saldo = [](const char* col) {
        return QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [%1] = round(coalesce([%1], 0) + ?, 4) WHERE "
                              "(([CodiceGruppo])=?) AND (([CodiceConto])=?) AND (([CodiceSottoconto])=?)").arg(QLatin1String(col));
    };
    const QString kSaldoDare = saldo("SaldoDarePeriodo"), kSaldoAvere = saldo("SaldoAverePeriodo");
    auto nuovoSaldo = [](const char* col) {
        return QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], [%1]) "
                              "VALUES (?, ?, ?, ?)").arg(QLatin1String(col));
    };
    const QString kNuovoDare = nuovoSaldo("SaldoDarePeriodo"), kNuovoAvere = nuovoSaldo("SaldoAverePeriodo");
    const QString kCliente = QStringLiteral(
        "UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = round(coalesce([SaldoDarePeriodo], 0) + ?, 4) WHERE [Codice Cliente] = ?");
    const QString kSerie = QStringLiteral(
        "SELECT [NumeroUltimoDoc], [DataUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE (([TipoRegistro])=?) AND "
        "(([IndOrdiniImpegni])='' OR ([IndOrdiniImpegni]) IS NULL) AND (([NumeroRegistro])=?) AND (([Deposito])=?) AND "
        "(([SerieDocumento])='' OR ([SerieDocumento]) IS NULL)");
    const QString kAvanzaSerie = QStringLiteral(
        "UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = ?, [DataUltimoDoc] = ? WHERE (([TipoRegistro])=?) AND "
        "(([IndOrdiniImpegni])='' OR ([IndOrdiniImpegni]) IS NULL) AND (([NumeroRegistro])=?) AND (([Deposito])=?) AND "
        "(([SerieDocumento])='' OR ([SerieDocumento]) IS NULL) AND coalesce([NumeroUltimoDoc], 0) <= ?");
    const QString kNuovaSerie = QStringLiteral(
        "INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], [Deposito], "
        "[SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], [NumeroUltimoDocBollato]) VALUES (?, '', ?, '000', ?, ?, ?, 0)");
    const QString kUltima = QStringLiteral(
        "UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = ?, [clientName] = ?, [hWnd] = ?");
    const QString kBlocca = QStringLiteral(
        "UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = [UltimaRegistrazionePN]");
    const QString kMassimo = QStringLiteral("SELECT MAX([NumeroRegistrazione]) FROM [Prima Nota]");
    auto importo = [](Currency c) { return Valore(QByteArray(c.toDecimalText().toLatin1())); };
    auto testo = [](const QString& s) { return Valore(s.toUtf8()); };

    for (int i = primo; i < primo + quante; ++i) {
        g.Esegui(sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
        g.Comando(kBlocca, {});
        QByteArray massimo;
        g.Comando(kMassimo, {}, &massimo);
        const QByteArray numero = Codice(massimo.toInt() + 1, 5).toLatin1();
        const QByteArray data = QDate(2024, 1, 1).addDays(i % 360).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        const DocumentoGrezzo doc = documento(i);
        // The services look a sub-account up once a transaction.
        QSet<QString> verificati;
        for (const LineaGrezza& l : doc.linee) {
            const bool iva = *l.tipo;
            g.Comando(kInserimento,
                      {Valore(numero), testo(QStringLiteral("Fattura %1").arg(i + 1)), Valore(QByteArray("  0       ")),
                       Valore(qint64(0)), Valore(QByteArray()), Valore(QByteArray()), Valore(QByteArray("BENCH")),
                       Valore(qint64(1)), Valore(data), Valore(QByteArray(l.tipo)), Valore(QByteArray(l.riga)),
                       Valore(QByteArray(l.dareAvere)), testo(l.conto), Valore(QByteArray(l.cliente ? "C" : "")),
                       testo(l.cliente ? ClienteGrezzo(i) : QString()), Valore(data), Valore(QByteArray("1")),
                       Valore(QByteArray("01")), Valore(qint64(0)), Valore(data), Valore(QByteArray()),
                       Valore(qint64(i + 1)), Valore(QByteArray("FV")), importo(l.importo),
                       iva ? importo(doc.imponibile) : Valore(), Valore(QByteArray(iva ? "22" : "")),
                       Valore(QByteArray()), Valore(QByteArray(iva ? "C" : "")), testo(iva ? ClienteGrezzo(i) : QString()),
                       iva ? importo(doc.totale) : Valore(), Valore(QByteArray()), Valore(), Valore(QByteArray("06")),
                       importo(l.importo), Valore(1.0), Valore(), Valore(QByteArray()), Valore(QByteArray()),
                       Valore(QByteArray()), Valore(QByteArray()), Valore(), Valore(), Valore(data), Valore(), Valore()});
            const Valore gr = testo(l.conto.mid(0, 2)), co = testo(l.conto.mid(2, 2)), so = testo(l.conto.mid(4, 3));
            if (!verificati.contains(l.conto)) {
                g.Comando(kEsiste, {gr, co, so});
                verificati.insert(l.conto);
            }
            const bool dare = *l.dareAvere == 'D';
            if (g.Comando(dare ? kSaldoDare : kSaldoAvere, {importo(l.importo), gr, co, so}) == 0)
                g.Comando(dare ? kNuovoDare : kNuovoAvere, {gr, co, so, importo(l.importo)});
            if (l.cliente) g.Comando(kCliente, {importo(l.importo), testo(ClienteGrezzo(i))});
        }
        const std::vector<Valore> serie{Valore(QByteArray("1")), Valore(QByteArray("01")), Valore(QByteArray("000"))};
        bool trovata = false;
        g.Comando(kSerie, serie, nullptr, &trovata);
        if (trovata)
            g.Comando(kAvanzaSerie, {Valore(qint64(i + 1)), Valore(data), serie[0], serie[1], serie[2], Valore(qint64(i + 1))});
        else
            g.Comando(kNuovaSerie, {Valore(QByteArray("1")), Valore(QByteArray("01")), Valore(QByteArray()), Valore(qint64(i + 1)), Valore(data)});
        g.Comando(kUltima, {Valore(qint64(massimo.toInt() + 1)), Valore(QByteArray("BENCH")), Valore(qint64(1))});
        if (dopo) dopo(g, i, numero);
        g.Esegui("COMMIT");
    }
}

double SecondiServizi(const db::ConnectionPtr& cn, const std::function<void(const db::ConnectionPtr&)>& azzera,
                      qint32 righe, const std::function<void()>& corsa, const char* workload) {
    azzera(cn);
    const quint64 giri = cn->GiriServer();
    const double secondi = Secondi(corsa);
    const qint32 scritte = vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]")));
    if (scritte != righe) Fallisci(QStringLiteral("lines written %1 of %2").arg(scritte).arg(righe));
    const long registrazioni =
        vb::CLng(cn->Scalar(QStringLiteral("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]")));
    RiportaGiri(cn, workload, giri + 2, registrazioni);   // the two counts are not the run's
    azzera(cn);
    return secondi;
}

} // namespace ravo::bench
