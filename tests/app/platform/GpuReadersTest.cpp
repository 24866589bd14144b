#include "platform/linux/IntelGpuBusy.h"
#include "platform/linux/NvmlGpuLoad.h"
#include "support/TreeFile.h"

#include <PellandrineCore/system/GpuLoad.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace quorvelle;
using pellandrine::GpuLoad::EngineSample;

// Named after the file, so its helpers meet no others in a unity batch.
namespace gpu_readers_test {

// A stand-in for NVIDIA's library: what each call answers, and how often it was made.
struct FakeNvml {
    static inline int initAnswer = 0;
    static inline int countAnswer = 0;
    static inline unsigned int count = 0;
    // Per card: its utilisation, or nothing for a card whose calls fail.
    static inline QList<std::optional<unsigned int>> cards;
    static inline int inits = 0;
    static inline int shutdowns = 0;
    static inline unsigned int asked = 0;

    static void reset()
    {
        initAnswer = countAnswer = 0;
        count = 0;
        cards.clear();
        inits = shutdowns = 0;
        asked = 0;
    }
    static NvmlGpuLoad::Library library()
    {
        NvmlGpuLoad::Library functions;
        functions.init = [] {
            ++inits;
            return initAnswer;
        };
        functions.shutdown = [] {
            ++shutdowns;
            return 0;
        };
        functions.deviceCount = [](unsigned int* out) {
            *out = count;
            return countAnswer;
        };
        functions.deviceAt = [](unsigned int index, NvmlGpuLoad::Device* device) {
            ++asked;
            *device = reinterpret_cast<NvmlGpuLoad::Device>(quintptr(index + 1));
            return 0;
        };
        functions.utilization = [](NvmlGpuLoad::Device device, NvmlGpuLoad::Utilization* rates) {
            const auto card = cards.value(qsizetype(reinterpret_cast<quintptr>(device)) - 1);
            if (!card)
                return 999; // NVML_ERROR_UNKNOWN
            rates->gpu = *card;
            rates->memory = 3;
            return 0;
        };
        return functions;
    }
};

TEST(NvmlGpuLoad, TheBusiestCardThatAnswers)
{
    FakeNvml::reset();
    const struct {
        const char* what;
        QList<std::optional<unsigned int>> cards;
        std::optional<double> busiest;
    } cases[] = {
        {"no card", {}, std::nullopt},
        {"two cards", {20, 35}, 0.35},
        {"over 100 % is a failed reading", {150}, std::nullopt},
        {"a driver's 4,000,000,000 % beside a real reading", {4000000000u, 30}, 0.3},
        {"a card that fails is left out", {std::nullopt, 40}, 0.4},
        {"none answers", {std::nullopt, std::nullopt}, std::nullopt},
    };
    NvmlGpuLoad nvidia(FakeNvml::library());
    for (const auto& c : cases) {
        FakeNvml::cards = c.cards;
        FakeNvml::count = unsigned(c.cards.size());
        EXPECT_EQ(nvidia.busiest(), c.busiest) << c.what;
    }
    EXPECT_EQ(FakeNvml::inits, 1) << "started once, at the first reading";
}

TEST(NvmlGpuLoad, ALibraryThatIsMissingRefusesOrFailsGivesNothing)
{
    FakeNvml::reset();
    EXPECT_EQ(NvmlGpuLoad(std::nullopt).busiest(), std::nullopt);

    // Installed, but the kernel driver is not loaded: asked once, never again.
    FakeNvml::initAnswer = 9; // NVML_ERROR_DRIVER_NOT_LOADED
    {
        NvmlGpuLoad refused(FakeNvml::library());
        EXPECT_EQ(refused.busiest(), std::nullopt);
        EXPECT_EQ(refused.busiest(), std::nullopt);
        EXPECT_EQ(FakeNvml::inits, 1);
    }
    EXPECT_EQ(FakeNvml::shutdowns, 0) << "nothing to shut down";

    // Started, then the count fails; then a count no machine has is asked only so far.
    FakeNvml::reset();
    FakeNvml::countAnswer = 999;
    {
        NvmlGpuLoad failing(FakeNvml::library());
        EXPECT_EQ(failing.busiest(), std::nullopt);
        FakeNvml::countAnswer = 0;
        FakeNvml::count = 4'000'000'000u;
        FakeNvml::cards = {12};
        EXPECT_EQ(failing.busiest(), 0.12);
        EXPECT_EQ(FakeNvml::asked, NvmlGpuLoad::maxDevices);
    }
    EXPECT_EQ(FakeNvml::shutdowns, 1) << "shut down with the reader";
}

// Counters whose values the test sets, on a clock the test moves.
struct FakeCounters {
    QMap<quint64, std::optional<quint64>> busy;
    QList<std::tuple<quint32, quint64, int>> opened;
    QList<quint64> refused;
    // When set, the only configurations the driver knows (the engines the card has).
    std::optional<QList<quint64>> known;
    int attempts = 0;
    quint64 now = 1'000'000'000;

    IntelGpuBusy reader(const QString& sys)
    {
        return IntelGpuBusy(
            sys,
            [this](quint32 type, quint64 config, int cpu) -> std::unique_ptr<IntelGpuBusy::Counter> {
                ++attempts;
                if (refused.contains(config) || (known && !known->contains(config)))
                    return nullptr;
                opened.append({type, config, cpu});
                struct Counter final : IntelGpuBusy::Counter {
                    FakeCounters* fake;
                    quint64 config;
                    std::optional<quint64> read() override { return fake->busy.value(config); }
                };
                auto counter = std::make_unique<Counter>();
                counter->fake = this;
                counter->config = config;
                return counter;
            },
            [this] { return now; });
    }
};

class IntelGpuBusyTest : public testing::Test {
protected:
    void write(const QString& relative, const QByteArray& text) { writeTreeFile(dir.path(), relative, text); }
    // The i915 PMU as a laptop's kernel lists it (trimmed to four engines).
    void laptopPmu()
    {
        write("bus/event_source/devices/i915/type", "14\n");
        write("bus/event_source/devices/i915/cpumask", "0\n");
        write("bus/event_source/devices/i915/events/rcs0-busy", "config=0x0000000000000000\n");
        write("bus/event_source/devices/i915/events/rcs0-busy.unit", "ns\n");
        write("bus/event_source/devices/i915/events/bcs0-busy", "config=0x0000000000001000\n");
        write("bus/event_source/devices/i915/events/vcs0-busy", "config=0x0000000000002000\n");
        write("bus/event_source/devices/i915/events/vecs0-busy", "config=0x0000000000003000\n");
        write("bus/event_source/devices/i915/events/rcs0-wait", "config=0x0000000000000001\n");
        write("bus/event_source/devices/i915/events/actual-frequency", "config=0x100000\n");
        write("bus/event_source/devices/cpu/type", "4\n");
    }

    QTemporaryDir dir;
    FakeCounters counters;
};

TEST_F(IntelGpuBusyTest, TheBusiestEngineBetweenTwoReadings)
{
    laptopPmu();
    IntelGpuBusy intel = counters.reader(dir.path());
    counters.busy = {{0x0, 5'000'000'000}, {0x1000, 0}, {0x2000, 100}, {0x3000, 7}};
    EXPECT_EQ(intel.busiest(), std::nullopt) << "one reading measures nothing yet";
    // Only the busy counters, on the driver's processor.
    EXPECT_EQ(counters.opened, (QList<std::tuple<quint32, quint64, int>>{
                                   {14, 0x1000, 0}, {14, 0x0, 0}, {14, 0x2000, 0}, {14, 0x3000, 0}}));

    // Two seconds on: render busy 0.5 s, video 1.5 s.
    counters.now += 2'000'000'000;
    counters.busy = {{0x0, 5'500'000'000}, {0x1000, 0}, {0x2000, 1'500'000'100}, {0x3000, 7}};
    EXPECT_DOUBLE_EQ(intel.busiest().value_or(-1), 0.75);
    // An engine whose counter cannot be read, or went back, counts as nothing.
    counters.now += 1'000'000'000;
    counters.busy = {{0x0, 6'000'000'000}, {0x1000, std::nullopt}, {0x2000, 0}, {0x3000, 7}};
    EXPECT_DOUBLE_EQ(intel.busiest().value_or(-1), 0.5);
}

TEST_F(IntelGpuBusyTest, NothingWithoutIntelGraphicsOrWhenTheKernelRefuses)
{
    EXPECT_EQ(counters.reader(dir.path()).busiest(), std::nullopt);
    laptopPmu();
    // perf_event_paranoid above 0: every open is refused, and asked again later.
    counters.refused = {0x0, 0x1000, 0x2000, 0x3000};
    IntelGpuBusy intel = counters.reader(dir.path());
    EXPECT_EQ(intel.busiest(), std::nullopt);
    counters.now += 2'000'000'000;
    EXPECT_EQ(intel.busiest(), std::nullopt);
    EXPECT_TRUE(counters.opened.isEmpty());
    // A broken type or event text is skipped.
    write("bus/event_source/devices/i915/type", "fourteen\n");
    counters.refused.clear();
    EXPECT_EQ(intel.busiest(), std::nullopt);
    EXPECT_TRUE(counters.opened.isEmpty());
}

// The xe PMU of a card at 0000:00:02.0 as its kernel lists it: the events name fields of the
// format folder, and the card's folders say which engine classes each GT has (GT 0: render, copy,
// compute; GT 1, the media GT: video and video enhance).
void xePmu(const QString& root, bool withCardFolders)
{
    const QString pmu = "bus/event_source/devices/xe_0000_00_02.0/";
    writeTreeFile(root, pmu + "type", "19\n");
    writeTreeFile(root, pmu + "format/gt", "config:60-63\n");
    writeTreeFile(root, pmu + "format/function", "config:44-59\n");
    writeTreeFile(root, pmu + "format/engine_class", "config:20-27\n");
    writeTreeFile(root, pmu + "format/engine_instance", "config:12-19\n");
    writeTreeFile(root, pmu + "format/event", "config:0-11\n");
    writeTreeFile(root, pmu + "events/gt-c6-residency", "event=0x01\n");
    writeTreeFile(root, pmu + "events/gt-c6-residency.unit", "ms\n");
    writeTreeFile(root, pmu + "events/engine-active-ticks", "event=0x02\n");
    writeTreeFile(root, pmu + "events/engine-total-ticks", "event=0x03\n");
    if (!withCardFolders)
        return;
    const QString card = "bus/pci/devices/0000:00:02.0/";
    for (const char* engines : {"tile0/gt0/engines/rcs", "tile0/gt0/engines/bcs", "tile0/gt0/engines/ccs",
                                "tile0/gt1/engines/vcs", "tile0/gt1/engines/vecs"})
        writeTreeFile(root, card + engines + "/job_timeout_ms", "5000\n");
    writeTreeFile(root, card + "tile0/gt0/freq0/act_freq", "0\n");
}

// An xe event's configuration for one engine, where the format folder above places its fields.
constexpr quint64 xe(quint64 event, quint64 gt, quint64 engineClass, quint64 instance)
{
    return gt << 60 | engineClass << 20 | instance << 12 | event;
}
constexpr quint64 active = 0x02;
constexpr quint64 total = 0x03;
enum : quint64 { render = 0, copy = 1, video = 2, enhance = 3, compute = 4 };

TEST_F(IntelGpuBusyTest, XeEnginesActiveTicksOverTotalTicks)
{
    xePmu(dir.path(), true);
    // The card's engines: one of each class but two video engines.
    counters.known = QList<quint64>{};
    for (const auto& [gt, engineClass, instance] : {std::tuple{0, render, 0}, {0, copy, 0}, {0, compute, 0},
                                                    {1, video, 0}, {1, video, 1}, {1, enhance, 0}})
        counters.known->append(QList<quint64>{xe(active, gt, engineClass, instance), xe(total, gt, engineClass, instance)});
    for (const quint64 config : *counters.known)
        counters.busy[config] = 1'000;
    IntelGpuBusy intel = counters.reader(dir.path());
    EXPECT_EQ(intel.busiest(), std::nullopt) << "one reading measures nothing yet";
    // Each engine's pair of counters, GT by GT and class by class, instances from 0 until the
    // driver has no more; nothing of GT 1 is asked for the classes only GT 0 has.
    QList<std::tuple<quint32, quint64, int>> expected;
    for (const auto& [gt, engineClass, instance] : {std::tuple{0, render, 0}, {0, copy, 0}, {0, compute, 0},
                                                    {1, video, 0}, {1, video, 1}, {1, enhance, 0}})
        expected += QList<std::tuple<quint32, quint64, int>>{{19, xe(active, gt, engineClass, instance), 0},
                                                            {19, xe(total, gt, engineClass, instance), 0}};
    EXPECT_EQ(counters.opened, expected);
    EXPECT_EQ(counters.attempts, expected.size() + 5) << "one refused instance ends each class";

    // 10 000 ticks on: render active 2 500, the second video engine 6 000, copy's counter reset.
    for (const quint64 config : *counters.known)
        counters.busy[config] = *counters.busy[config] + ((config & 0xfff) == total ? 10'000 : 0);
    counters.busy[xe(active, 0, render, 0)] = 3'500;
    counters.busy[xe(active, 1, video, 1)] = 7'000;
    counters.busy[xe(active, 0, copy, 0)] = 10;
    EXPECT_DOUBLE_EQ(intel.busiest().value_or(-1), 0.6);
    // Ticks that did not move, or a total that cannot be read, measure nothing for that engine.
    counters.busy[xe(total, 1, video, 1)] = std::nullopt;
    counters.busy[xe(active, 1, video, 1)] = 99'000;
    counters.busy[xe(active, 0, render, 0)] = 4'500;
    counters.busy[xe(total, 0, render, 0)] = *counters.busy[xe(total, 0, render, 0)] + 4'000;
    EXPECT_DOUBLE_EQ(intel.busiest().value_or(-1), 0.25);
    // More active ticks than ticks passed count as wholly busy.
    counters.busy[xe(active, 0, compute, 0)] = *counters.busy[xe(active, 0, compute, 0)] + 50'000;
    counters.busy[xe(total, 0, compute, 0)] = *counters.busy[xe(total, 0, compute, 0)] + 1'000;
    EXPECT_DOUBLE_EQ(intel.busiest().value_or(-1), 1.0);
}

TEST_F(IntelGpuBusyTest, XeWithoutTheCardsFoldersOrWhenTheKernelRefuses)
{
    // No card folders to read: GT 0's classes are tried, each until its first missing instance.
    xePmu(dir.path(), false);
    counters.known = QList<quint64>{xe(active, 0, render, 0), xe(total, 0, render, 0)};
    {
        IntelGpuBusy intel = counters.reader(dir.path());
        EXPECT_EQ(intel.busiest(), std::nullopt);
        EXPECT_EQ(counters.opened, (QList<std::tuple<quint32, quint64, int>>{{19, xe(active, 0, render, 0), 0},
                                                                             {19, xe(total, 0, render, 0), 0}}));
        EXPECT_EQ(counters.attempts, 2 + 5);
    }
    // perf_event_paranoid above 0: every engine's first counter is refused, so a reading asks
    // each class once, and asks again at the next reading.
    xePmu(dir.path(), true);
    counters.opened.clear();
    counters.attempts = 0;
    counters.known = QList<quint64>{};
    IntelGpuBusy intel = counters.reader(dir.path());
    EXPECT_EQ(intel.busiest(), std::nullopt);
    EXPECT_EQ(counters.attempts, 5);
    EXPECT_EQ(intel.busiest(), std::nullopt);
    EXPECT_EQ(counters.attempts, 10);
    EXPECT_TRUE(counters.opened.isEmpty());
    // An events file in a form the reader does not know opens nothing.
    counters.known.reset();
    writeTreeFile(dir.path(), "bus/event_source/devices/xe_0000_00_02.0/events/engine-active-ticks", "event=0x02,umask=1\n");
    EXPECT_EQ(intel.busiest(), std::nullopt);
    EXPECT_TRUE(counters.opened.isEmpty());
}

TEST(GpuLoad, PerfEventConfigFromFormatFields)
{
    const QMap<QByteArray, QByteArray> formats{{"gt", "config:60-63\n"},
                                               {"engine_class", "config:20-27"},
                                               {"engine_instance", "config:12-19"},
                                               {"event", "config:0-11"},
                                               {"flag", "config:7"},
                                               {"other", "config1:0-7"},
                                               {"backwards", "config:9-3"}};
    using Parameters = QList<std::pair<QByteArray, quint64>>;
    const Parameters engine{{"gt", 1}, {"engine_class", 2}, {"engine_instance", 1}};
    const struct {
        const char* text;
        Parameters parameters;
        std::optional<quint64> config;
    } cases[] = {
        {"event=0x02\n", engine, 0x1000000000201002},
        {"event=0x03", {}, 0x3},
        {"event=3, flag=1", {}, 0x83},
        {"config=0x3000", {{"engine_instance", 4}}, 0x7000},
        {"event=0xfff", {{"gt", 15}}, 0xF000000000000FFF},
        // Too wide for the field, fields without a format or of another word, broken texts.
        {"event=0x1000", {}, std::nullopt},
        {"event=0x02", {{"engine_instance", 256}}, std::nullopt},
        {"event=0x02", {{"function", 0}}, std::nullopt},
        {"event=0x02,umask=1", {}, std::nullopt},
        {"other=1", {}, std::nullopt},
        {"backwards=1", {}, std::nullopt},
        {"event", {}, std::nullopt},
        {"event=", {}, std::nullopt},
        {"event=0x", {}, std::nullopt},
        {"event=two", {}, std::nullopt},
        {"", engine, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pellandrine::GpuLoad::perfEventConfig(c.text, formats, c.parameters), c.config) << c.text;
}

TEST(GpuLoad, PerfEventConfigTexts)
{
    const struct {
        const char* text;
        std::optional<quint64> config;
    } cases[] = {
        {"config=0x3000\n", 0x3000},
        {"config=0x0000000000000000", 0},
        {"config=0xF000000000000001", 0xF000000000000001},
        {"config=0x10000000000000000", std::nullopt},
        {"event=0x02,engine_class=0", std::nullopt},
        {"config=0x", std::nullopt},
        {"config=0x12g", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pellandrine::GpuLoad::perfEventConfig(c.text), c.config) << c.text;
}

} // namespace gpu_readers_test
