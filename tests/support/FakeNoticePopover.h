#pragma once

#include "notices/NoticePopover.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

namespace testing_support {

// A popover that opens and closes at once and records how it was shown. It stays on screen after
// a dismiss until the test calls `orderOut`, as a real one does while it animates out.
class FakeNoticePopover final : public quorvelle::NoticePopover {
public:
    struct Shown {
        QRectF anchor;
        pellandrine::DockEdge edge;
        bool makeKey;
        std::optional<double> centreX;
    };

    explicit FakeNoticePopover(QSizeF size = QSizeF(340, 170))
        : size(size)
    {
    }

    [[nodiscard]] bool isShown() const override { return shown; }
    [[nodiscard]] bool isOnScreen() const override { return onScreen; }
    QRectF show(const QRectF& anchor, pellandrine::DockEdge edge, bool makeKey,
                std::optional<double> centreX) override
    {
        shows.append({anchor, edge, makeKey, centreX});
        // Above a bottom bar, centred on the given centre or on the bar; beside a side bar.
        const double centre = centreX && edge == pellandrine::DockEdge::bottom ? *centreX : anchor.center().x();
        frame = QRectF(QPointF(centre - size.width() / 2, anchor.top() - 8 - size.height()), size);
        shown = true;
        onScreen = true;
        return frame;
    }
    void dismiss() override
    {
        if (!shown)
            return;
        shown = false;
        ++dismissals;
    }
    // The exit animation is over.
    void orderOut() { onScreen = shown; }

    QSizeF size;
    bool shown = false;
    bool onScreen = false;
    QRectF frame;
    QList<Shown> shows;
    int dismissals = 0;
};

} // namespace testing_support
