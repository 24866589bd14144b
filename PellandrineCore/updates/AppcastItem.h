#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace pellandrine {

// One release offered by the update feed: what it is, where its file is, how long the file is and
// the Ed25519 signature (base64, as the feed gives it) that the file's bytes must carry.
struct AppcastItem {
    QString title;
    // The version compared with ours ("17.10").
    QString version;
    // The version shown to the user; the compared one when the feed gives none.
    QString shortVersion;
    QDateTime published;
    QUrl url;
    qint64 length = 0;
    QString type;
    QByteArray signature;

    [[nodiscard]] QString shownVersion() const { return shortVersion.isEmpty() ? version : shortVersion; }
};

} // namespace pellandrine
