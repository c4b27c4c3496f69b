// modSystemIcons: the small icon that the desktop shows for a type of file, as a
// picture that a grid cell can draw.
#pragma once
#include <QIcon>
#include <QString>

namespace ravo::client::modSystemIcons {

// The attribute of a folder in the attributes argument.
constexpr qint32 kAttributoCartella = 0x10;

// The small icon of the path's file type, asked of the desktop's icon theme by the
// path's text from its last "." on (the whole path when it has none; a folder's icon
// when the attributes mark a folder). Only the name is looked at: the file itself is
// never read. 0 with the icon in picture; -1 (picture left null) when there is none.
qint32 GetFileIcon(QIcon& picture, const QString& path, qint32 attributes = 0);

} // namespace ravo::client::modSystemIcons
