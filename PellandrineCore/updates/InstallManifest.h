#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pellandrine {

// The list of files an install of ours put in the application's folder, kept in that folder as
// ".quorvelle-install": a first line "Quorvelle", then one path per line, relative to the folder.
// `cmake --install` writes it, and every release carries its own. An update swaps the folder only
// while it holds nothing but these files, so a folder that others share (a prefix such as ~/.local)
// is never taken for ours, and what it removes afterwards is exactly what the list names.
class InstallManifest {
public:
    static constexpr char fileName[] = ".quorvelle-install";
    static constexpr char header[] = "Quorvelle";
    // Far more than a release lists; a longer file is no list of ours.
    static constexpr qint64 maxBytes = 1 << 20;

    // The list in `text`, or nothing with `error` set when the first line is not ours, or a line
    // names a place outside the folder (absolute, "..", ".", an empty step), the list itself, or a
    // file twice. Lines may end in "\r\n"; empty lines are skipped.
    [[nodiscard]] static std::optional<InstallManifest> parse(const QByteArray& text, QString& error);
    // The list read from `folder`, or nothing with `error` set (also when the file is missing, a
    // link, or not a regular file).
    [[nodiscard]] static std::optional<InstallManifest> read(const QString& folder, QString& error);

    explicit InstallManifest(QStringList files = {});

    // The files, in the order listed.
    [[nodiscard]] const QStringList& files() const { return m_files; }
    // Every folder a listed file lies in, e.g. "lib" and "lib/qml" for "lib/qml/a".
    [[nodiscard]] QSet<QString> folders() const;
    [[nodiscard]] QByteArray text() const;

    // What `folder` holds beyond the listed files, their folders and the list itself, relative to
    // it; also a listed name that is a link or not a regular file there, and a folder of the list
    // that is a link. `alsoOurs` names more files that may be there. Links are never followed.
    [[nodiscard]] QStringList strangers(const QString& folder, const QStringList& alsoOurs = {}) const;

private:
    QStringList m_files;
};

} // namespace pellandrine
