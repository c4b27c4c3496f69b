// Zip archives of the shapes a user may keep where the program writes one of its own
// (empty, one stored entry, one deflated entry, several, damaged, a folder in the
// archive's place, read-only), made with libzip itself, and what lies under a path
// (bytes, permissions, a folder's files) to tell afterwards that nothing changed it.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <zip.h>

namespace ravo::test {

enum class FormaArchivio { Vuoto, UnaVoceMemorizzata, UnaVoceCompressa, Diverse, Danneggiato, Cartella, SolaLettura };

struct CasoArchivio {
    FormaArchivio forma;
    const char* nome;
};

inline constexpr CasoArchivio kFormeArchivio[] = {
    {FormaArchivio::Vuoto, "vuoto"},
    {FormaArchivio::UnaVoceMemorizzata, "una voce memorizzata"},
    {FormaArchivio::UnaVoceCompressa, "una voce compressa"},
    {FormaArchivio::Diverse, "diverse voci"},
    {FormaArchivio::Danneggiato, "danneggiato"},
    {FormaArchivio::Cartella, "una cartella"},
    {FormaArchivio::SolaLettura, "sola lettura"},
};

namespace archivizip {

// The entries given (name, content), each stored or deflated.
inline bool scriviVoci(const QString& percorso, const QList<std::pair<const char*, QByteArray>>& voci, zip_int32_t metodo)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    for (const auto& [nome, dati] : voci) {
        zip_source_t* s = zip_source_buffer(za, dati.constData(), zip_uint64_t(dati.size()), 0);
        const zip_int64_t i = s ? zip_file_add(za, nome, s, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0 || zip_set_file_compression(za, zip_uint64_t(i), metodo, 0) != 0) {
            if (s && i < 0)
                zip_source_free(s);
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

inline QByteArray testo(int n) { return QByteArray("Estratto conto del cliente, riga ").repeated(n); }

} // namespace archivizip

// An archive of the user's of that shape at `percorso` (which must not exist).
inline bool ScriviArchivioUtente(const QString& percorso, FormaArchivio forma)
{
    using namespace archivizip;
    switch (forma) {
    case FormaArchivio::Vuoto: {
        QFile f(percorso);
        return f.open(QIODevice::WriteOnly) && f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')) == 22;
    }
    case FormaArchivio::UnaVoceMemorizzata:
        return scriviVoci(percorso, {{"contratto.txt", testo(40)}}, ZIP_CM_STORE);
    case FormaArchivio::UnaVoceCompressa:
        return scriviVoci(percorso, {{"contratto.txt", testo(400)}}, ZIP_CM_DEFLATE);
    case FormaArchivio::Diverse:
    case FormaArchivio::Danneggiato: {
        if (!scriviVoci(percorso, {{"a.txt", testo(30)}, {"b.pdf", testo(300)}, {"c/d.txt", "d"}}, ZIP_CM_DEFLATE))
            return false;
        if (forma == FormaArchivio::Diverse)
            return true;
        // Cut in the middle of its second entry: no central directory left.
        QFile f(percorso);
        return f.open(QIODevice::ReadWrite) && f.resize(f.size() / 2);
    }
    case FormaArchivio::Cartella:
        return QDir().mkpath(percorso) && scriviVoci(percorso + QStringLiteral("/dentro.zip"), {{"x.txt", "x"}}, ZIP_CM_STORE);
    case FormaArchivio::SolaLettura:
        return scriviVoci(percorso, {{"contratto.txt", testo(400)}}, ZIP_CM_DEFLATE) &&
               QFile::setPermissions(percorso, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return false;
}

// What lies under a path: its bytes and permissions, or a folder's entries with theirs.
inline QStringList StatoPercorso(const QString& percorso)
{
    const QFileInfo fi(percorso);
    if (!fi.exists())
        return {QStringLiteral("manca")};
    QStringList stato;
    const auto file = [&](const QString& p) {
        QFile f(p);
        const QByteArray dati = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illeggibile>");
        stato << QFileInfo(p).fileName() + QLatin1Char(' ') + QString::number(int(QFileInfo(p).permissions()), 16) +
                     QLatin1Char(' ') + QString::fromLatin1(dati.toBase64());
    };
    if (fi.isDir()) {
        stato << QStringLiteral("cartella");
        for (const QString& n : QDir(percorso).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            file(percorso + QLatin1Char('/') + n);
    } else {
        file(percorso);
    }
    return stato;
}

} // namespace ravo::test
