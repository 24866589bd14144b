#pragma once

#include <QtCore/QByteArray>

class QDir;

namespace quorvelle {

// How our windows are drawn, and how many samples a pixel of their framebuffers gets. Rings, arcs
// and rounded outlines are drawn as geometry, so on a GPU every window renders through OpenGL with
// four samples and their edges are smooth. Where OpenGL is one of Mesa's software rasterisers
// (llvmpipe, softpipe, swrast: a machine without a GPU driver) the windows use the software scene
// graph instead: through OpenGL every frame redraws the whole window on the processor, which made
// a bar of 22 tiles at rest cost half a core; the software scene graph redraws only what changed
// (a ring's sweep: the ring), about a seventh of that, and antialiases by itself, so no window
// there is multisampled. QT_QUICK_BACKEND=software chooses it anywhere.
class WindowSamples {
public:
    static constexpr int onGpu = 4;

    enum class Drawing { gpu, softwareRasteriser, softwareScene };

    // Whether an OpenGL renderer's name (GL_RENDERER) is one of Mesa's software rasterisers.
    [[nodiscard]] static bool isSoftwareRenderer(const QByteArray& renderer);
    // Whether `dev` (the machine's /dev) holds a device a GPU driver draws through: a DRM render
    // node or NVIDIA's own device node.
    [[nodiscard]] static bool hasGpuDevice(const QDir& dev);
    // How this machine would draw, asking OpenGL for its renderer with a context of its own; after
    // the application object is made and before any window. Without a GPU device OpenGL can only be
    // a software rasteriser, so nothing is asked: a context there maps libLLVM and the rasteriser's
    // driver (about 55 MB), which stay in the process for its whole life.
    [[nodiscard]] static Drawing forThisMachine();
    // The samples of a window drawn so: four on a GPU, none on the processor.
    [[nodiscard]] static int samples(Drawing drawing);
    // Makes every window made from now on draw so: the software scene graph for a software
    // rasteriser, the samples, and the wait for a frame (`paceUpdates`).
    static void use(Drawing drawing);
    // Makes `samples` the default of every window made from now on.
    static void apply(int samples);

    // How long, in milliseconds, a window waits after asking for a frame before it draws it, for
    // windows drawn with `samples` on a display refreshed `refreshRate` times a second; 0 leaves
    // Qt's own wait (5 ms). On a GPU the buffer swap waits for the display, so frames keep to its
    // rate. Drawn on the processor nothing waits: a ring's 0.45 s sweep drew about 120 frames a
    // second on a 60 Hz display, twice what can be seen. There the wait is one refresh.
    [[nodiscard]] static int updateInterval(int samples, double refreshRate);
    // Makes `updateInterval` the wait of every window, unless QT_QPA_UPDATE_IDLE_TIME is set
    // already; before any window asks for a frame.
    static void paceUpdates(int samples);
};

} // namespace quorvelle
