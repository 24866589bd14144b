#include "UpdateBuild.h"

#include "UpdateBuildValues.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QFileInfo>

namespace quorvelle {

QString UpdateBuild::version()
{
    return QStringLiteral(QUORVELLE_BUILD_VERSION);
}

QByteArray UpdateBuild::publicKey(const QString& executable)
{
    const QString path = executable + keyFileSuffix;
    if (QFileInfo::exists(path)) {
        // A key is 44 characters; anything much longer is no key file of ours.
        pellandrine::StoreResult<QByteArray> key = pellandrine::readRegularFile(path, 1024);
        return key ? key.value().trimmed() : QByteArray();
    }
    return QByteArrayLiteral(QUORVELLE_BUILD_UPDATE_KEY);
}

} // namespace quorvelle
