#pragma once

#include "NormalizedPoint.h"

#include <QtCore/QString>
#include <QtCore/QUuid>

namespace pellandrine {

// A numbered note on a capture: where it points and what the user wrote, kept exactly as typed.
struct ReviewPin {
    // What a note's field takes, in UTF-16 units.
    static constexpr qsizetype kMaxTextLength = 32767;

    QUuid id;
    NormalizedPoint point;
    QString text;

    friend bool operator==(const ReviewPin&, const ReviewPin&) = default;
};

} // namespace pellandrine
