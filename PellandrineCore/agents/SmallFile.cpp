#include "SmallFile.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QFileInfo>

namespace pellandrine {

SmallFile SmallFile::read(const QString& path, qint64 maxBytes)
{
    // Nothing at the path (a dangling link included) is not an error; what appears or goes between
    // this look and the read below is told by the read.
    if (!QFileInfo::exists(path))
        return {};
    const StoreResult<QByteArray> bytes = readRegularFile(path, maxBytes);
    if (!bytes)
        return {State::unreadable, {}, bytes.error().message};
    return {State::read, bytes.value(), {}};
}

} // namespace pellandrine
