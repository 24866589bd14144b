#include "NvmlGpuLoad.h"

#include <PellandrineCore/system/GpuLoad.h>

#include <QtCore/QLibrary>

namespace quorvelle {

namespace {

// Resolves `name` into `function`; false when the library lacks it.
template <typename Function>
bool nvmlResolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

std::optional<NvmlGpuLoad::Library> NvmlGpuLoad::load()
{
    // Kept loaded for the life of the process once found: NVML may not be unloaded after its start.
    static QLibrary* const library = [] {
        auto* loaded = new QLibrary(QStringLiteral("nvidia-ml"), 1);
        if (!loaded->load()) {
            delete loaded;
            return static_cast<QLibrary*>(nullptr);
        }
        return loaded;
    }();
    if (!library)
        return std::nullopt;
    Library functions;
    if (!nvmlResolve(*library, "nvmlInit_v2", functions.init) || !nvmlResolve(*library, "nvmlShutdown", functions.shutdown)
        || !nvmlResolve(*library, "nvmlDeviceGetCount_v2", functions.deviceCount)
        || !nvmlResolve(*library, "nvmlDeviceGetHandleByIndex_v2", functions.deviceAt)
        || !nvmlResolve(*library, "nvmlDeviceGetUtilizationRates", functions.utilization))
        return std::nullopt;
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
            percents.append(std::nullopt);
            continue;
        }
        percents.append(quint32(rates.gpu));
    }
    return pellandrine::GpuLoad::busiestPercent(percents);
}

} // namespace quorvelle
