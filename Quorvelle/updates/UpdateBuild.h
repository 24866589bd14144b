#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace quorvelle {

// What the build gives the updater: our version and the public key updates are signed for.
class UpdateBuild {
public:
    // The key file that may ship beside the executable, in place of a key built in.
    static inline const QString keyFileSuffix = QStringLiteral(".update-key");

    // The project's version ("0.1.0"); empty when the build has none.
    [[nodiscard]] static QString version();
    // The base64 public key in "<executable>.update-key" when that file is there, otherwise the
    // one set at build time (QUORVELLE_UPDATE_PUBLIC_KEY, empty by default).
    [[nodiscard]] static QByteArray publicKey(const QString& executable);
};

} // namespace quorvelle
