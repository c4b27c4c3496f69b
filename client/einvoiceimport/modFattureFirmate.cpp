#include "modFattureFirmate.h"
#include "db/sqlite/SqliteFile.h"
#include "common/modRavoClient.h"
#include "common/modShellSync.h"
#include "core/clsRiferimentiStandard.h"
#include "runtime/VbRuntime.h"
#include "einvoice/clsImportFattureXML.h"
#include "print/FirmaP7M.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ravo::client::modFattureFirmate {

namespace mrc = modRavoClient;

QString CartellaLavoro(const QString& nome) {
    const QString c = QDir(mrc::PathApplicazione()).filePath(nome);
    QDir().mkpath(c);
    return c;
}

QString PercorsoEstratto(const QString& percorsoFirmato) {
    const QString nome = QFileInfo(percorsoFirmato).fileName();
    return QDir(CartellaLavoro(QStringLiteral("Temp"))).filePath(nome.left(nome.size() - 4));
}

QString ProgrammaClientSdi(clsRiferimentiStandard& riferimenti) {
    QString programma =
        vb::AsText(riferimenti.GetRiferimentoStandard(Variant(QStringLiteral("Comando client SDI")), Variant(QString())));
    if (programma.isEmpty()) programma = QStringLiteral("C:\\Dalvo\\Dalvo.exe");
    const QFileInfo f(programma);
    return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
}

bool PassoClientSdi(clsRiferimentiStandard& riferimenti, const QString& passo, const QString& ingresso,
                    const QString& uscita, int tempoMassimo) {
    const QString programma = ProgrammaClientSdi(riferimenti);
    if (programma.isEmpty()) return false;
    QFile::remove(uscita);
    try {
        // An argument list: paths with blanks or quotes reach the client whole.
        modShellSync::ShellSync(programma, {passo, QStringLiteral("-1:") + ingresso, QStringLiteral("-2:") + uscita},
                                tempoMassimo);
    } catch (const std::exception&) {
        QFile::remove(uscita);
        return false;
    }
    return QFileInfo(uscita).isFile();
}

namespace {

// A base64 text up to this size on disk is decoded here; a larger one is first
// handed to the exchange client.
constexpr qint64 kMassimoBase64 = 500000;

// A copy the run reads back and removes: through the whole-file writer, so that a cut
// one (a full disk) is never taken for the file, but as a work file, with no sync of
// its data or its folder: nobody keeps it past the run.
bool ScriviCopia(const QByteArray& contenuto, const QString& percorso) {
    ScritturaFile f(percorso, ScritturaFile::Modo::Tronca);
    return f.apri() && f.scrivi(contenuto) && f.chiudi();
}

QByteArray Leggi(const QString& percorso) {
    QByteArray dati;
    db::LeggiFile(percorso, dati);
    return dati;
}

} // namespace

bool EstraiFatturaFirmata(clsImportFattureXML& import, clsRiferimentiStandard& riferimenti,
                          const QString& percorsoFirmato, const QString& percorsoXml, LogImportFE* log,
                          int tempoMassimo) {
    if (percorsoXml.isEmpty() || QFileInfo(percorsoXml).absoluteFilePath() == QFileInfo(percorsoFirmato).absoluteFilePath())
        return false;
    QFile::remove(percorsoXml);
    QString sorgente = percorsoFirmato;
    QByteArray dati = Leggi(percorsoFirmato);
    // A signed file sent as base64 text is decoded into a copy first.
    if (!dati.isEmpty() && import.IsBase64String(QString::fromLatin1(dati))) {
        const QString copia =
            NomeFileUnivoco(CartellaLavoro(QStringLiteral("TEMP_DECODE_BASE64")), QFileInfo(percorsoFirmato).fileName());
        const bool dalClient = dati.size() > kMassimoBase64 &&
                               PassoClientSdi(riferimenti, QStringLiteral("-E:DC"), percorsoFirmato, copia, tempoMassimo) &&
                               QFileInfo(copia).size() > 0;
        if (dalClient) {
            dati = Leggi(copia);
        } else {
            dati = import.DecodeFile(dati);
            // Decoded here, the content is in memory: a copy that cannot be written whole
            // is not kept, and the exchange client is then given the received file.
            if (!ScriviCopia(dati, copia)) QFile::remove(copia);
        }
        if (QFileInfo(copia).isFile()) sorgente = copia;
    }
    bool firmaValida = true;
    QByteArray contenuto;
    bool estratto = EstraiContenutoP7M(dati, contenuto, &firmaValida) && ScriviCopia(contenuto, percorsoXml) &&
                    !contenuto.isEmpty();
    if (!estratto && PassoClientSdi(riferimenti, QStringLiteral("-E:EX"), sorgente, percorsoXml, tempoMassimo)) {
        // The client checks nothing we could report.
        estratto = true;
        firmaValida = true;
    }
    if (estratto && !firmaValida && log)
        log->Riga(QStringLiteral("- Attenzione: la firma del file '") + percorsoFirmato +
                  QStringLiteral("' non corrisponde al contenuto."));
    return QFileInfo(percorsoXml).isFile();
}

QString CopiaLeggibile(const QString& xml) {
    if (!DichiaraUtf16(xml)) return xml;
    const QString copia = NomeFileUnivoco(CartellaLavoro(QStringLiteral("Temp")), QFileInfo(xml).fileName());
    QFile::remove(copia);
    // The received file read through the engine, as every file the user picks.
    const QByteArray dati = Leggi(xml);
    if (dati.isEmpty() || !ScriviCopia(dati, copia) || !ConvertiCopiaUtf16(copia)) {
        QFile::remove(copia);
        return xml;
    }
    return copia;
}

QString MessaggioEstrazioneFallita(const QString& percorsoFirmato, const QString& percorsoXml) {
    return QStringLiteral("Impossibile estrarre il contenuto del file '") + percorsoFirmato +
           QStringLiteral("', verificare che il file sia nel formato corretto e che si disponga dei permessi di "
                          "scrittura nella cartella '") +
           QDir::toNativeSeparators(QFileInfo(percorsoXml).absolutePath()) +
           QStringLiteral("' (necessari per l'operazione di estrazione), operazione interrotta.");
}

} // namespace ravo::client::modFattureFirmate
