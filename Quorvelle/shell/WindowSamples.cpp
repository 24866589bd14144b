#include "WindowSamples.h"

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QSurfaceFormat>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

namespace quorvelle {

bool WindowSamples::isSoftwareRenderer(const QByteArray& renderer)
{
    // "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer" (the classic swrast).
    const QByteArray name = renderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("software rasterizer")
        || name.contains("swrast");
}

int WindowSamples::forThisMachine()
{
    if (QQuickWindow::sceneGraphBackend() == QStringLiteral("software")
        || qEnvironmentVariable("QT_QUICK_BACKEND") == QStringLiteral("software"))
        return 0;
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return onGpu;
    QOpenGLContext context;
    if (!context.create())
        return onGpu;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return onGpu;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const bool software = renderer && isSoftwareRenderer(QByteArray(renderer));
    context.doneCurrent();
    return software ? 0 : onGpu;
}

void WindowSamples::apply(int samples)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(samples);
    QSurfaceFormat::setDefaultFormat(format);
}

} // namespace quorvelle
