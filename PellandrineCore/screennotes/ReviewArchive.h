#pragma once

#include "ScreenReview.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// An open screen review as it is kept on disk between two runs of the application: its pages,
// pins (text exactly as typed) and highlights, when it began and the page on show. The pictures
// are files of their own beside it, named by the page's id (pictureName).
struct ReviewArchive {
    // What a review file may weigh: thousands of notes stay far below it.
    static constexpr qint64 kMaxFileBytes = 8 << 20;

    ScreenReview review;
    QDateTime started;
    std::optional<QUuid> pageID;

    [[nodiscard]] QByteArray encode() const;
    // Strict: a file of another shape, a page or pin without a valid id, a figure that is not a
    // number give nothing, so a damaged file is set aside rather than half read. A current page
    // that names no page is dropped. Every figure is held to the capture (a pin on it, a
    // highlight within it) and a note's text to what its field takes (ReviewPin::kMaxTextLength);
    // what was cut so is described in `cut`.
    [[nodiscard]] static std::optional<ReviewArchive> decode(const QByteArray& bytes, QStringList* cut = nullptr);
    // "<page id without braces>.png".
    [[nodiscard]] static QString pictureName(const QUuid& page);

    friend bool operator==(const ReviewArchive&, const ReviewArchive&) = default;
};

} // namespace pellandrine
