#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine {

// The state of a repository as git's porcelain version 2 output with branch headers gives it.
// `GitStatus{QStringLiteral("main")}` is a clean branch without an upstream.
struct GitStatus {
    QString branch = QStringLiteral("HEAD");
    int ahead = 0;
    int behind = 0;
    bool hasUpstream = false;
    // One path per changed, renamed, unmerged or untracked entry, in output order (the new path
    // of a rename; spaces in paths kept).
    QStringList files;

    friend bool operator==(const GitStatus&, const GitStatus&) = default;

    // Never fails: output that is empty or of another form gives branch "HEAD" and nothing else;
    // a line with missing fields adds nothing; a count that does not parse is 0.
    [[nodiscard]] static GitStatus parse(const QString& output);
};

} // namespace pellandrine
