#pragma once

#include "platform/ScreenCapture.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtGui/QColor>

#include <functional>

namespace testing_support {

// Captures the test answers, oldest first. Each request remembers which of the application's
// windows were on screen when it was made.
class FakeScreenCapture final : public quorvelle::ScreenCapture {
public:
    struct Request {
        QRectF frame;
        QPointer<QObject> context;
        std::function<void(Result)> done;
        int visibleWindows = 0;
    };

    void capture(const QRectF& frame, QObject* context, std::function<void(Result)> done) override;

    // Answers the oldest open request; false when there is none (or its asker is gone).
    bool answer(const Result& result);
    // A picture of `size` filled with `color`.
    bool answerWith(QSize size, QColor color = Qt::darkCyan);

    QList<Request> requests;
};

} // namespace testing_support
