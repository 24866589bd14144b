/*
 * Asks NVIDIA's NVML library for the load of each GPU and reports the busiest. load() finds the
 * library's functions at run time, and busiest() starts NVML on its first call and remembers the
 * outcome in m_start. The destructor shuts it down only after a successful start. One mutex covers
 * start, queries and shutdown.
 */
#include "NvmlGpuLoad.h"

#include <PellandrineCore/system/GpuLoad.h>
#include <PellandrineCore/utilities/SystemLibrary.h>

namespace quorvelle {

std::optional<NvmlGpuLoad::Library> NvmlGpuLoad::load()
{
    // Opened once, and kept for the life of the process once found: NVML may not be unloaded after
    // its start. A machine without NVIDIA's driver has no such library, which is no fault.
    static const std::optional<Library> functions = [] {
        pellandrine::SystemLibrary library("libnvidia-ml.so.1");
        Library found;
        library.resolve(found.init, "nvmlInit_v2");
        library.resolve(found.shutdown, "nvmlShutdown");
        library.resolve(found.deviceCount, "nvmlDeviceGetCount_v2");
        library.resolve(found.deviceAt, "nvmlDeviceGetHandleByIndex_v2");
        library.resolve(found.utilization, "nvmlDeviceGetUtilizationRates");
        // All or nothing, as busiest() calls these pointers without checking them one by one.
        return library.isComplete() ? std::optional<Library>(found) : std::nullopt;
    }();
    return functions;
}

NvmlGpuLoad::NvmlGpuLoad(std::optional<Library> library)
    : m_library(library)
{
}

NvmlGpuLoad::~NvmlGpuLoad()
{
    const std::lock_guard lock(m_mutex);
    if (m_start == Start::running)
        m_library->shutdown();
}

std::optional<double> NvmlGpuLoad::busiest()
{
    const std::lock_guard lock(m_mutex);
    if (!m_library)
        return std::nullopt;
    // Tried once per object: after a refusal, later calls return nothing without asking again.
    if (m_start == Start::notTried)
        m_start = m_library->init() == 0 ? Start::running : Start::refused;
    if (m_start != Start::running)
        return std::nullopt;
    unsigned int count = 0;
    if (m_library->deviceCount(&count) != 0)
        return std::nullopt;
    QList<std::optional<quint32>> percents;
    for (unsigned int index = 0; index < std::min(count, maxDevices); ++index) {
        Device device = nullptr;
        Utilization rates;
        if (m_library->deviceAt(index, &device) != 0 || m_library->utilization(device, &rates) != 0) {
            // A GPU that fails to answer leaves an empty entry, and the loop goes on to the
            // others.
            percents.append(std::nullopt);
            continue;
        }
        percents.append(quint32(rates.gpu));
    }
    return pellandrine::GpuLoad::busiestPercent(percents);
}

} // namespace quorvelle
