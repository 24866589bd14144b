#pragma once

#include <QtCore/QtGlobal>

#include <memory>
#include <mutex>
#include <optional>

class QLibrary;

namespace quorvelle {

// The busiest NVIDIA card's utilisation through the driver's management library (NVML), which is
// loaded when the reading is first asked for and only where the driver installed it. Made and
// called on one worker thread at a time; the calls are serialised all the same.
class NvmlGpuLoad {
public:
    struct Utilization {
        unsigned int gpu = 0;
        unsigned int memory = 0;
    };
    using Device = void*;
    // The functions of the library this needs (C calls answering 0 on success).
    struct Library {
        int (*init)() = nullptr;
        int (*shutdown)() = nullptr;
        int (*deviceCount)(unsigned int* count) = nullptr;
        int (*deviceAt)(unsigned int index, Device* device) = nullptr;
        int (*utilization)(Device device, Utilization* rates) = nullptr;
    };

    // The installed library ("libnvidia-ml.so.1"), or nothing without it or with one that lacks a
    // function.
    [[nodiscard]] static std::optional<Library> load();

    // `library` nothing: no reading ever. The library is started at the first reading.
    explicit NvmlGpuLoad(std::optional<Library> library);
    ~NvmlGpuLoad();
    NvmlGpuLoad(const NvmlGpuLoad&) = delete;
    NvmlGpuLoad& operator=(const NvmlGpuLoad&) = delete;

    // The busiest card's fraction 0…1 (utilisation above 100 % counts as 100 %); a card that
    // fails to answer is left out. Nothing without the library, when it will not start, has no
    // card, or no card answered.
    [[nodiscard]] std::optional<double> busiest();

    // A system reporting more cards than this is asked about the first ones only.
    static constexpr unsigned int maxDevices = 64;

private:
    std::mutex m_mutex;
    std::optional<Library> m_library;
    // Not yet tried, running, or refused to start (never tried again: the driver is not loaded).
    enum class Start { notTried, running, refused } m_start = Start::notTried;
};

} // namespace quorvelle
