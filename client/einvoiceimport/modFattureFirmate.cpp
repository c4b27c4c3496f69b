#include "modFattureFirmate.h"
#include "common/modRavoClient.h"
#include "einvoice/clsImportFattureXML.h"
#include "print/FirmaP7M.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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

bool EstraiFatturaFirmata(clsImportFattureXML& import, const QString& percorsoFirmato, const QString& percorsoXml,
                          LogImportFE* log) {
    const QFileInfo destinazione(percorsoXml);
    if (percorsoXml.isEmpty() || destinazione.absoluteFilePath() == QFileInfo(percorsoFirmato).absoluteFilePath())
        return false;
    QFile::remove(percorsoXml);
    QFile f(percorsoFirmato);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray dati = f.readAll();
    f.close();
    // A signed file sent as base64 text is decoded into a copy first.
    if (!dati.isEmpty() && import.IsBase64String(QString::fromLatin1(dati))) {
        dati = import.DecodeFile(dati);
        QFile c(NomeFileUnivoco(CartellaLavoro(QStringLiteral("TEMP_DECODE_BASE64")), QFileInfo(percorsoFirmato).fileName()));
        if (c.open(QIODevice::WriteOnly | QIODevice::Truncate)) c.write(dati);
    }
    QByteArray contenuto;
    bool firmaValida = true;
    if (!EstraiContenutoP7M(dati, contenuto, &firmaValida)) return false;
    if (!firmaValida && log)
        log->Riga(QStringLiteral("- Attenzione: la firma del file '") + percorsoFirmato +
                  QStringLiteral("' non corrisponde al contenuto."));
    // A work copy, written whole under a name of its own and then put in place; it can
    // always be made again, so it is not forced to disk.
    QTemporaryFile parte(destinazione.absolutePath() + QStringLiteral("/.estrazione_XXXXXX"));
    parte.setAutoRemove(true);
    if (!parte.open() || parte.write(contenuto) != contenuto.size() || !parte.flush()) return false;
    parte.close();
    if (!QFile::rename(parte.fileName(), percorsoXml)) return false;
    parte.setAutoRemove(false);
    return QFileInfo(percorsoXml).isFile();
}

QString CopiaLeggibile(const QString& xml) {
    if (!DichiaraUtf16(xml)) return xml;
    const QString copia = NomeFileUnivoco(CartellaLavoro(QStringLiteral("Temp")), QFileInfo(xml).fileName());
    QFile::remove(copia);
    if (!QFile::copy(xml, copia) || !ConvertiCopiaUtf16(copia)) {
        QFile::remove(copia);
        return xml;
    }
    return copia;
}

} // namespace ravo::client::modFattureFirmate
