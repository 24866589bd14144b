#pragma once

#include <QtCore/QByteArray>

namespace quorvelle {

// How many samples a pixel of our windows' framebuffers gets. Rings, arcs and rounded outlines are
// drawn as geometry, so on a GPU every window renders with four samples and their edges are smooth.
// Mesa's software rasterisers (llvmpipe, softpipe, swrast) run that multisampling on the processor,
// over four times the pixels of every frame of every window; there the windows go without it, and
// the rings, which draw into their own multisampled layers, keep their smooth edges. The software
// scene graph (QT_QUICK_BACKEND=software) draws no OpenGL at all and antialiases by itself.
class WindowSamples {
public:
    static constexpr int onGpu = 4;

    // Whether an OpenGL renderer's name (GL_RENDERER) is one of Mesa's software rasterisers.
    [[nodiscard]] static bool isSoftwareRenderer(const QByteArray& renderer);
    // The samples for this machine, asking OpenGL for its renderer with a context of its own;
    // after the application object is made and before any window.
    [[nodiscard]] static int forThisMachine();
    // Makes `samples` the default of every window made from now on.
    static void apply(int samples);
};

} // namespace quorvelle
