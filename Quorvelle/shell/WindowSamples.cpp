/*
 * Decides whether windows are drawn on the GPU or on the processor and puts that choice into
 * process-wide Qt settings. forThisMachine() goes from cheap checks (settings, device nodes) to a
 * real OpenGL context, and use() turns its answer into a graphics API, a default surface format
 * and an environment variable. The sample count links the steps: 0 stands for drawing on the
 * processor, which is what makes paceUpdates() set a wait.
 */
#include "WindowSamples.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QScreen>
#include <QtGui/QSurfaceFormat>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

#include <algorithm>
#include <cmath>

namespace quorvelle {

bool WindowSamples::isSoftwareRenderer(const QByteArray& renderer)
{
    // "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer" (the classic swrast).
    const QByteArray name = renderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("software rasterizer")
        || name.contains("swrast");
}

bool WindowSamples::hasGpuDevice(const QDir& dev)
{
    // Device nodes are listed only with QDir::System; without it both lists would miss them. The
    // digit in the pattern keeps out names such as nvidiactl.
    if (!dev.entryList({ QStringLiteral("nvidia[0-9]*") }, QDir::System | QDir::Files).isEmpty())
        return true;
    const QDir dri(dev.filePath(QStringLiteral("dri")));
    return !dri.entryList({ QStringLiteral("renderD*") }, QDir::System | QDir::Files).isEmpty();
}

WindowSamples::Drawing WindowSamples::forThisMachine()
{
    if (QQuickWindow::sceneGraphBackend() == QStringLiteral("software")
        || qEnvironmentVariable("QT_QUICK_BACKEND") == QStringLiteral("software"))
        return Drawing::softwareScene;
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return Drawing::gpu;
    const QByteArray forcedSoftware = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    // "0" counts as not forced, while "1" or "true" answers without making a context.
    if ((!forcedSoftware.isEmpty() && forcedSoftware != "0") || !hasGpuDevice(QDir(QStringLiteral("/dev"))))
        return Drawing::softwareRasteriser;
    QOpenGLContext context;
    if (!context.create())
        return Drawing::gpu;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return Drawing::gpu;
    // Needs the context current, so it comes before doneCurrent(). A null name counts as a GPU.
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const bool software = renderer && isSoftwareRenderer(QByteArray(renderer));
    context.doneCurrent();
    return software ? Drawing::softwareRasteriser : Drawing::gpu;
}

int WindowSamples::samples(Drawing drawing)
{
    return drawing == Drawing::gpu ? onGpu : 0;
}

void WindowSamples::use(Drawing drawing)
{
    // softwareScene needs no call here, as that backend is already chosen.
    if (drawing == Drawing::softwareRasteriser)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    apply(samples(drawing));
    paceUpdates(samples(drawing));
}

void WindowSamples::apply(int samples)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(samples);
    QSurfaceFormat::setDefaultFormat(format);
}

int WindowSamples::updateInterval(int samples, double refreshRate)
{
    if (samples > 0)
        return 0;
    // A screen that reports no rate (or a nonsensical one) is taken for 60 Hz, as Qt does.
    const double rate = refreshRate >= 1 ? refreshRate : 60;
    // Rounded down: 60 Hz gives 16 and 144 Hz gives 6. Above 1000 Hz the floor would be 0, which
    // means Qt's own wait, hence at least 1.
    return std::max(1, int(std::floor(1000 / rate)));
}

void WindowSamples::paceUpdates(int samples)
{
    // Read by Qt once, at a window's first request for a frame.
    static constexpr char variable[] = "QT_QPA_UPDATE_IDLE_TIME";
    if (qEnvironmentVariableIsSet(variable))
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int interval = updateInterval(samples, screen ? screen->refreshRate() : 0);
    if (interval > 0)
        qputenv(variable, QByteArray::number(interval));
}

} // namespace quorvelle
