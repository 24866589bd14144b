/*
 * Queues capture requests until the test answers them, so the test decides when a picture or an
 * error arrives.
 */
#include "FakeScreenCapture.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

namespace testing_support {

void FakeScreenCapture::capture(const QRectF& frame, QObject* context, std::function<void(Result)> done)
{
    // Counted at the time of the request, so a test can check that windows were hidden before the
    // capture.
    int visible = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        visible += window->isVisible() ? 1 : 0;
    requests.append({frame, context, std::move(done), visible});
}

bool FakeScreenCapture::answer(const Result& result)
{
    if (requests.isEmpty())
        return false;
    // Removed before the callback, which may ask for another capture. A request whose asker is
    // gone is used up too, though the answer is false.
    const Request request = requests.takeFirst();
    if (!request.context)
        return false;
    request.done(result);
    return true;
}

bool FakeScreenCapture::answerWith(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return answer({image, QString()});
}

} // namespace testing_support
