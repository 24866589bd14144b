#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Puts a downloaded update in the place of our executable. The replacement is whole or nothing:
// the new bytes are checked again, written to a file beside the executable, synced, and renamed
// over it in one step, so a crash or a full disk leaves the old executable as it was.
class UpdateInstaller {
public:
    // True when the executable's folder lets us create and rename files in it; a folder a package
    // manager owns does not.
    [[nodiscard]] static bool canReplace(const QString& executable);

    // Installs `staged` over `executable` when its bytes are exactly `length` long and carry a
    // valid `signature` under `publicKey`. Nothing on success, otherwise what went wrong; the
    // executable is then untouched and no temporary file is left.
    [[nodiscard]] static std::optional<QString> install(const QString& staged, qint64 length,
                                                        const QByteArray& signature, const QByteArray& publicKey,
                                                        const QString& executable);

    // The bytes of `staged` when it is a regular file of exactly `length` bytes whose signature
    // checks out; nothing otherwise.
    [[nodiscard]] static std::optional<QByteArray> verifiedBytes(const QString& staged, qint64 length,
                                                                 const QByteArray& signature,
                                                                 const QByteArray& publicKey);
};

} // namespace pellandrine
