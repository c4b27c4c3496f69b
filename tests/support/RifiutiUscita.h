// The causes the whole-file writer gives for a company's own files chosen as an
// output, as the save dialogs' tests expect them.
#pragma once
#include <QDir>
#include <QString>
#include <vector>

namespace ravo::test::rifiuto {

inline QString ArchivioAperto() {
    return QStringLiteral("è l'archivio di un'azienda aperto nel programma, scegliere un altro file");
}
inline QString LogDellArchivioAperto(const QString& archivio) {
    return QStringLiteral("è il registro o l'indice dell'archivio %1 aperto nel programma, scegliere un altro file")
        .arg(QDir::toNativeSeparators(archivio));
}
inline QString Parametri() { return QStringLiteral("è il file dei parametri di un'azienda, scegliere un altro file"); }
inline QString Chiave() { return QStringLiteral("è la chiave delle password di un'azienda, scegliere un altro file"); }

// The open company's database, its log and its parameter file (and its key, when
// given), each with the cause of its refusal.
struct FileRifiutato {
    QString file, causa;
};
inline std::vector<FileRifiutato> FileDellAzienda(const QString& archivio, const QString& parametri,
                                                  const QString& chiave = QString()) {
    std::vector<FileRifiutato> casi{{archivio, ArchivioAperto()},
                                    {archivio + QStringLiteral("-wal"), LogDellArchivioAperto(archivio)},
                                    {parametri, Parametri()}};
    if (!chiave.isEmpty()) casi.push_back({chiave, Chiave()});
    return casi;
}

} // namespace ravo::test::rifiuto
