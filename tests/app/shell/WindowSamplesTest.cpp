#include "shell/WindowSamples.h"

#include <gtest/gtest.h>

using quorvelle::WindowSamples;

namespace {

// Renderer names as OpenGL reports them: Mesa's software rasterisers go without multisampling,
// every GPU driver (Mesa's own included) keeps it.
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

} // namespace
