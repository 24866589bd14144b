#pragma once

#include "notices/NoticeBar.h"

#include <QtCore/QList>

namespace testing_support {

// A bar at a fixed place that records its peeks; `frame` empty stands for a bar that is gone.
class FakeNoticeBar final : public quorvelle::NoticeBar {
public:
    [[nodiscard]] std::optional<QRectF> barFrame() const override { return frame; }
    void peek(double seconds) override { peeks.append(seconds); }

    std::optional<QRectF> frame = QRectF(400, 1000, 600, 64);
    QList<double> peeks;
};

} // namespace testing_support
