#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// An update is a signed tar archive (plain or compressed) of the whole installed program: the
// tree that holds bin/Quorvelle, its library in lib/ and the marker file below. It is unpacked
// beside the installed tree and the two folders are exchanged in one step, so the program and its
// library always come from the same release, and a failure at any point leaves the old tree as it
// was. A tree without the marker (a build folder) is never replaced.
class UpdateTree {
public:
    // The file at the top of an installed tree that says the whole tree is the updater's to swap.
    static constexpr char marker[] = ".quorvelle-install";

    // The installed tree around `executable` (<tree>/bin/<program>), when it carries the marker.
    [[nodiscard]] static std::optional<QString> root(const QString& executable);
    // True when `executable` sits in an installed tree that we may replace: the tree and the folder
    // that holds it both let us create and rename entries.
    [[nodiscard]] static bool canReplace(const QString& executable);

    // Replaces the tree around `executable` with the archive in `staged`, when the archive is
    // exactly `length` bytes, its signature checks out under `publicKey`, every entry unpacks
    // safely and the result holds the program and the marker. Nothing on success, otherwise what
    // went wrong; the old tree is then untouched and nothing is left beside it.
    [[nodiscard]] static std::optional<QString> install(const QString& staged, qint64 length,
                                                        const QByteArray& signature, const QByteArray& publicKey,
                                                        const QString& executable);

    // Unpacks `archive` into the empty folder `into`. Only plain files and folders are taken: an
    // absolute path, a ".." step, a link of either kind, a device or pipe, or an entry owned by
    // someone other than root or us refuses the whole archive (what was unpacked so far stays in
    // `into`, for the caller to remove).
    [[nodiscard]] static std::optional<QString> unpack(const QByteArray& archive, const QString& into);
};

} // namespace quorvelle
