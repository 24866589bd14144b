#pragma once

#include "NoticePopover.h"

#include <QtCore/QPointer>

namespace quorvelle {

class DockPopoverController;

// One of the bar's popovers under the notice center, held weakly: once it is gone it counts as
// closed and showing it does nothing.
class DockNoticePopover final : public NoticePopover {
public:
    explicit DockNoticePopover(DockPopoverController* popover);

    [[nodiscard]] bool isShown() const override;
    [[nodiscard]] bool isOnScreen() const override;
    QRectF show(const QRectF& anchor, pellandrine::DockEdge edge, bool makeKey,
                std::optional<double> centreX) override;
    void dismiss() override;

private:
    QPointer<DockPopoverController> m_popover;
};

} // namespace quorvelle
