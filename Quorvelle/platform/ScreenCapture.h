#pragma once

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>

namespace quorvelle {

// One still picture of one whole screen, without the pointer, for Screen Notes. The caller hides
// our own windows first; the capture waits until the screen has been drawn without them.
class ScreenCapture {
public:
    // A picture, or why there is none. Neither (a null image and no error) means the user declined
    // or cancelled where the desktop asked them: nothing is to be said about it.
    struct Result {
        QImage image;
        QString error;
    };

    virtual ~ScreenCapture() = default;

    // Captures the screen whose frame (desktop coordinates) is `frame` at its full pixel size, and
    // hands the result to `done` once, on the main thread, unless `context` is gone by then.
    virtual void capture(const QRectF& frame, QObject* context, std::function<void(Result)> done) = 0;
};

} // namespace quorvelle
