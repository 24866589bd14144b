#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <any>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QThreadPool;

namespace quorvelle {

class Clock;
class Scheduler;

// One live reading of the machine turned into a value and a short history. It has no timer: a
// tile asks with refresh() when it wants fresh data, and the sampler reads at most once per
// interval (less 0.2 s of slack), one pass at a time, on a worker thread, publishing on the main
// thread. A failed read marks it unavailable and keeps its value and history. A value that needs
// two readings (a rate) gets its second one a second after the first instead of an interval later.
//
// The reading and the value are typed where the sampler is made (make()) and travel as QVariants
// here, so the tiles read `value` (undefined before the first value), `history` (oldest first) and
// `isUnavailable`.
class Sampler : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LiveModels")
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY valueChanged)
    Q_PROPERTY(QVariantList history READ history NOTIFY historyChanged)
    Q_PROPERTY(bool isUnavailable READ isUnavailable NOTIFY isUnavailableChanged)
public:
    // Runs on a worker thread and touches nothing of the sampler; nothing means the read failed.
    using Read = std::function<std::optional<std::any>()>;
    // The previous successful reading (none on the first pass) and the new one; nothing means no
    // value this pass. Runs on the main thread.
    using Combine = std::function<std::optional<QVariant>(const std::optional<std::any>& previous, const std::any& reading)>;

    // What every working sampler runs on; all must outlive it.
    struct Services {
        const Clock& clock;
        Scheduler& scheduler;
        QThreadPool& pool;
    };

    // How much sooner than its interval an unforced refresh may still read, so a tile whose timer
    // fires a hair early is not skipped a whole period.
    static constexpr double intervalSlackSeconds = 0.2;

    Sampler(Services services, double intervalSeconds, qsizetype historyLength, Read read, Combine combine,
            QObject* parent = nullptr);

    // A typed sampler: `read` gives an optional Reading, `combine` an optional Value from the
    // previous and the new Reading. Values must be comparable.
    template <typename Reading, typename Value>
    static std::unique_ptr<Sampler> make(Services services, double intervalSeconds, qsizetype historyLength,
                                         std::function<std::optional<Reading>()> read,
                                         std::function<std::optional<Value>(const std::optional<Reading>&, const Reading&)> combine,
                                         QObject* parent = nullptr)
    {
        Read erasedRead = [read = std::move(read)]() -> std::optional<std::any> {
            if (auto reading = read())
                return std::any(std::move(*reading));
            return std::nullopt;
        };
        Combine erasedCombine = [combine = std::move(combine)](const std::optional<std::any>& previous,
                                                               const std::any& reading) -> std::optional<QVariant> {
            std::optional<Reading> earlier;
            if (previous)
                earlier = std::any_cast<const Reading&>(*previous);
            if (auto value = combine(earlier, std::any_cast<const Reading&>(reading)))
                return QVariant::fromValue(std::move(*value));
            return std::nullopt;
        };
        return std::make_unique<Sampler>(services, intervalSeconds, historyLength, std::move(erasedRead),
                                         std::move(erasedCombine), parent);
    }

    // A typed sampler whose value is its reading, so the first successful read gives a value.
    template <typename Reading>
    static std::unique_ptr<Sampler> identity(Services services, double intervalSeconds, qsizetype historyLength,
                                             std::function<std::optional<Reading>()> read, QObject* parent = nullptr)
    {
        return make<Reading, Reading>(
            services, intervalSeconds, historyLength, std::move(read),
            [](const std::optional<Reading>&, const Reading& reading) { return std::optional<Reading>(reading); },
            parent);
    }

    // A fixed sampler for previews: the given value and history, never reading, whatever is asked.
    static std::unique_ptr<Sampler> preview(const QVariant& value, const QVariantList& history,
                                            bool isUnavailable = false, QObject* parent = nullptr);

    [[nodiscard]] QVariant value() const { return m_value; }
    [[nodiscard]] bool hasValue() const { return m_value.isValid(); }
    [[nodiscard]] const QVariantList& history() const { return m_history; }
    [[nodiscard]] bool isUnavailable() const { return m_isUnavailable; }
    [[nodiscard]] double interval() const { return m_interval; }
    [[nodiscard]] qsizetype historyLength() const { return m_historyLength; }
    // Whether a pass is reading now.
    [[nodiscard]] bool isRunning() const { return m_isRunning; }

    // The value as its type; nothing before the first value.
    template <typename Value>
    [[nodiscard]] std::optional<Value> valueAs() const
    {
        if (!m_value.isValid())
            return std::nullopt;
        return m_value.value<Value>();
    }

    // Starts one pass unless one is reading, or, unforced, the last one started less than the
    // interval (less the slack) ago. Returns at once; the pass ends later.
    Q_INVOKABLE void refresh(bool force = false);

signals:
    void valueChanged();
    void historyChanged();
    void isUnavailableChanged();

private:
    Sampler(double intervalSeconds, qsizetype historyLength, QObject* parent);

    void apply(std::optional<std::any> reading);
    void setUnavailable(bool unavailable);

    const Clock* m_clock = nullptr;
    Scheduler* m_scheduler = nullptr;
    QThreadPool* m_pool = nullptr;
    const double m_interval;
    const qsizetype m_historyLength;
    Read m_read;
    Combine m_combine;

    QVariant m_value;
    QVariantList m_history;
    bool m_isUnavailable = false;
    std::optional<std::any> m_previous;
    std::optional<QDateTime> m_lastRun;
    bool m_isRunning = false;
};

} // namespace quorvelle
