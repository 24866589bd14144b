#include "shell/WindowSamples.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using quorvelle::WindowSamples;

namespace {

// Renderer names as OpenGL reports them: Mesa's software rasterisers give way to the software scene
// graph, every GPU driver (Mesa's own included) keeps OpenGL and its multisampling.
TEST(WindowSamplesTest, OnlyMesasSoftwareRasterisersAreTakenForSoftware)
{
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Software Rasterizer", true },
        { "Mesa DRI swrast", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false },
        { "NVIDIA GeForce RTX 3060/PCIe/SSE2", false },
        { "virgl (Mesa Intel(R) Xe Graphics)", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowSamples::isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// The probe that maps the software rasteriser for good runs only where a GPU device exists: a render
// node (a display-only card0 is not one) or NVIDIA's own node.
TEST(WindowSamplesTest, OnlyAGpuDeviceIsWorthAskingOpenGL)
{
    const struct {
        QStringList files;
        bool gpu;
    } cases[] = {
        { {}, false },
        { { "dri/card0" }, false },
        { { "dri/card0", "dri/renderD128" }, true },
        { { "nvidia0", "nvidiactl" }, true },
        { { "nvidiactl" }, false },
        { { "null", "tty0" }, false },
    };
    for (const auto& c : cases) {
        QTemporaryDir dev;
        ASSERT_TRUE(dev.isValid());
        for (const QString& name : c.files) {
            ASSERT_TRUE(QDir(dev.path()).mkpath(QFileInfo(dev.filePath(name)).path()));
            QFile file(dev.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(WindowSamples::hasGpuDevice(QDir(dev.path())), c.gpu) << c.files.join(' ').toStdString();
    }
}

// Drawn on the processor, a window waits one refresh before drawing a frame it asked for; on a
// GPU the swap waits for the display and Qt's own wait stays.
TEST(WindowSamplesTest, FramesDrawnOnTheProcessorWaitOneRefresh)
{
    const struct {
        int samples;
        double refreshRate;
        int interval;
    } cases[] = {
        { 0, 60, 16 },
        { 0, 59.95, 16 },
        { 0, 144, 6 },
        { 0, 30, 33 },
        // Xvfb and some drivers report no rate: taken for 60 Hz.
        { 0, 0, 16 },
        { 0, -1, 16 },
        { 0, 2000, 1 },
        { WindowSamples::onGpu, 60, 0 },
        { WindowSamples::onGpu, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowSamples::updateInterval(c.samples, c.refreshRate), c.interval)
            << c.samples << " samples at " << c.refreshRate << " Hz";
}

} // namespace
