#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <PellandrineCore/updates/InstallManifest.h>

#include <optional>

namespace quorvelle {

// An update is a signed tar archive (plain or compressed) of the application's own folder, as
// `cmake --install` lays it out (<prefix>/lib/quorvelle): bin/Quorvelle, its library in lib/, and
// the list of those files (InstallManifest). It is unpacked beside the installed folder and the two
// are exchanged in one step, so the program and its library always come from the same release, and
// a failure at any point leaves the old folder as it was. A folder is swapped only while it holds
// nothing but the files its list names, and afterwards exactly those files are removed from the old
// one: a file the update did not install is never deleted, wherever the program was put.
class UpdateTree {
public:
    // The list of files at the top of an installed folder.
    static constexpr const char* marker = pellandrine::InstallManifest::fileName;

    // The installed folder around `executable` (<tree>/bin/<program>), when it carries the list.
    [[nodiscard]] static std::optional<QString> root(const QString& executable);
    // Why the folder around `executable` may not be replaced, in the user's words; nothing when it
    // may: it is an installed folder of ours, not a link, owned by us in a folder of ours or root's,
    // both writable by us, and it holds nothing beyond its list (and the program's key file).
    [[nodiscard]] static std::optional<QString> refusal(const QString& executable);
    [[nodiscard]] static bool canReplace(const QString& executable) { return !refusal(executable); }

    // Replaces the folder around `executable` with the archive in `staged`, when the archive is
    // exactly `length` bytes, its signature checks out under `publicKey`, every entry unpacks
    // safely and the result holds the program and a list naming exactly its files. The key file
    // beside the program is carried over when the release brings none. Nothing on success,
    // otherwise what went wrong; the old folder is then untouched and nothing is left beside it.
    [[nodiscard]] static std::optional<QString> install(const QString& staged, qint64 length,
                                                        const QByteArray& signature, const QByteArray& publicKey,
                                                        const QString& executable);

    // Unpacks `archive` into the empty folder `into`. Only plain files and folders are taken: an
    // absolute path, a ".." step, a link of either kind, a device or pipe, or an entry owned by
    // someone other than root or us refuses the whole archive (what was unpacked so far stays in
    // `into`, for the caller to remove).
    [[nodiscard]] static std::optional<QString> unpack(const QByteArray& archive, const QString& into);

    // Removes what an update ended before its clean-up left beside the installed folder (the old
    // folder after the swap, or an unfinished download's): the files its list names and the folders
    // that are then empty. Returns the folders that still hold something, which are kept.
    [[nodiscard]] static QStringList clearLeftovers(const QString& executable);
};

} // namespace quorvelle
