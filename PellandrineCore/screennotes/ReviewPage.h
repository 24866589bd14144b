#pragma once

#include "NormalizedRect.h"
#include "ReviewPin.h"

#include <QtCore/QList>
#include <QtCore/QUuid>

namespace pellandrine {

// One capture of a review: its pins in creation order (which numbers them) and its highlights,
// addressed by their index. The picture itself is kept beside the review under the same id.
struct ReviewPage {
    QUuid id;
    QList<ReviewPin> pins;
    QList<NormalizedRect> highlights;

    friend bool operator==(const ReviewPage&, const ReviewPage&) = default;
};

} // namespace pellandrine
