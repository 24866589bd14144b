#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

namespace pellandrine {

// The join link of an online meeting in the free texts of a calendar event: the first web link
// whose host belongs to one of the video-meeting services below.
class MeetingLink {
public:
    // The services' hosts for meeting join links, in the order they are tried: Zoom, Google Meet,
    // Microsoft Teams (work and school, then personal accounts), Webex, Whereby, Around.
    [[nodiscard]] static const QStringList& hosts();

    // The first link, in list order and then reading order within a text, whose host is one of
    // `hosts()` or a sub-host of one ("us02web.zoom.us"); a host that merely ends in the same letters
    // ("notzoom.us") is not one. Absent texts are skipped. The link comes back as detected, path and
    // query included. Only web links (http, https) are ever found.
    [[nodiscard]] static std::optional<QUrl> find(const QList<std::optional<QString>>& texts);

    // Whether a lower-case host is one of `hosts()` or a sub-host of one.
    [[nodiscard]] static bool isMeetingHost(const QString& host);
};

} // namespace pellandrine
