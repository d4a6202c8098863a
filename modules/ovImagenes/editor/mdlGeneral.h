#pragma once

#include <QFileInfo>
#include <QString>

namespace mdlGeneral {

// True for an existing file; a folder does not count.
inline bool bFileExist(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace mdlGeneral
