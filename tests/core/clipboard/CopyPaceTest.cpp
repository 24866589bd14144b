#include <PellandrineCore/clipboard/CopyPace.h>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kMB = 1024 * 1024;

// Transfers that keep coming at their rate, checked each second of the way: a large copy from a
// busy program keeps its time to the end, a trickle that never falls silent is given up within
// seconds.
TEST(CopyPaceTest, ALargeSlowCopyArrivesAndATrickleIsGivenUp)
{
    const struct {
        const char* what;
        qint64 bytesPerSecond;
        std::chrono::seconds lasts;
        // The first second it is out of time; 0s: never within `lasts`.
        std::chrono::seconds givenUpAt;
    } cases[] = {
        {"50 MB at 5 MB/s", 5 * kMB, 10s, 0s},
        {"the same on a machine four times slower", 5 * kMB / 4, 40s, 0s},
        {"64 MB at a megabyte a second", kMB, 64s, 0s},
        {"a piece of 4 KB just inside each second", 4096, 3600s, 6s},
        {"half a megabyte a second", kMB / 2, 60s, 11s},
        {"nothing after the answer", 0, 60s, 6s},
    };
    for (const auto& c : cases) {
        std::chrono::seconds givenUp = 0s;
        for (std::chrono::seconds t = 1s; t <= c.lasts && givenUp == 0s; ++t)
            if (!CopyPace::inTime(t, c.bytesPerSecond * t.count()))
                givenUp = t;
        EXPECT_EQ(givenUp, c.givenUpAt) << c.what;
    }
}

} // namespace
