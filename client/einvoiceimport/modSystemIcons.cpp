#include "modSystemIcons.h"
#include <QFileIconProvider>
#include <QHash>
#include <QMimeDatabase>

namespace ravo::client::modSystemIcons {

namespace {

QIcon IconaDelTesto(const QString& testo) {
    const QMimeDatabase db;
    // The name alone decides: the file is not opened to sniff its content.
    for (const QMimeType& tipo : db.mimeTypesForFileName(testo)) {
        QIcon i = QIcon::fromTheme(tipo.iconName());
        if (i.isNull()) i = QIcon::fromTheme(tipo.genericIconName());
        if (!i.isNull()) return i;
    }
    return QFileIconProvider().icon(QAbstractFileIconProvider::File);
}

} // namespace

qint32 GetFileIcon(QIcon& picture, const QString& path, qint32 attributes) {
    const bool cartella = (attributes & kAttributoCartella) != 0;
    const qsizetype punto = path.lastIndexOf(QLatin1Char('.'));
    const QString testo = cartella ? QString() : punto < 0 ? path : path.mid(punto);
    // A listing asks for the same few types many times: each is looked up once.
    static QHash<QString, QIcon> gia;
    const QString chiave = cartella ? QStringLiteral("/") : testo.toLower();
    auto it = gia.constFind(chiave);
    if (it == gia.constEnd())
        it = gia.insert(chiave, cartella ? QFileIconProvider().icon(QAbstractFileIconProvider::Folder) : IconaDelTesto(testo));
    if (it->isNull()) return -1;
    picture = *it;
    return 0;
}

} // namespace ravo::client::modSystemIcons
