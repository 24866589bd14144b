#pragma once

#include "NoticeBar.h"

#include <QtCore/QPointer>

namespace quorvelle {

class DockPanelController;

// The application's bar under the notice center, held weakly: once it is gone there is no bar.
class DockNoticeBar final : public NoticeBar {
public:
    explicit DockNoticeBar(DockPanelController* dock);

    [[nodiscard]] std::optional<QRectF> barFrame() const override;
    void peek(double seconds) override;

private:
    QPointer<DockPanelController> m_dock;
};

} // namespace quorvelle
