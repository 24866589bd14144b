#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <optional>

namespace pellandrine {

// One kind of tile the bar can show. Bar entries in the profile files and the gallery's drag
// payload hold the raw value, so a renamed raw value silently drops every bar entry that used it.
class DockWidget {
public:
    // In catalogue order: the gallery and the assistant list the kinds in this order. Each raw value
    // is the enumerator's name.
    // clang-format off
    enum Kind : quint8 {
        buddy, agents, claudeUsage, codexLimits, clipboard, downloads, screenshot, screenNotes, translate,
        keepAwake, colorPicker, emoji, clock, analogClock, date, week, worldClock, monthProgress,
        dayProgress, yearProgress, nextEvent, agenda, weather, hourly, sun, wind, pomodoro, stopwatch,
        water, cpu, cpuChart, memory, disk, network, networkChart, battery, uptime, ipAddress, volume,
        gitStatus, ports, docker, homebrew, simulators, unixTime, uuid, password, jsonFormatter, base64,
        hash, textCounter, caseConverter, qrCode, urlTools, loremIpsum, colorConverter, calculator,
        unitConverter, currency, quickNote, snippets, weekNumber, countdown, weekend, moonPhase, flipClock,
        binaryClock, meetingPlanner, focusStats, monthCalendar, alarm, breathing, eyeBreak, standUp, habits,
        mood, timer, airQuality, uvIndex, rainSoon, dailyForecast, feelsLike, secondCity, todo, reminders,
        tally, shortcuts, folder, bookmarks, thermal, gpu, memoryPressure, diskActivity, topApps,
        batteryHealth, power, bluetooth, wifi, latency, volumes, display, nowPlaying, micMute, hackerNews,
        quote,
    };
    // clang-format on
    static constexpr int count = 105;

    // Implicit, so that DockWidget::clock can be passed wherever a kind is expected.
    constexpr DockWidget(Kind kind)
        : m_kind(kind)
    {
    }

    // Exact, case-sensitive match: another case, surrounding spaces or a retired kind give no kind.
    [[nodiscard]] static std::optional<DockWidget> fromRawValue(QStringView rawValue);
    // Every kind, in catalogue order.
    [[nodiscard]] static const QList<DockWidget>& allCases();

    [[nodiscard]] constexpr Kind kind() const { return m_kind; }
    [[nodiscard]] QString rawValue() const;
    // Unique across the catalogue; the assistant finds a kind by it.
    [[nodiscard]] QString title() const;
    // One sentence for the gallery, without a final full stop.
    [[nodiscard]] QString description() const;
    // A symbol name for SymbolTable; several kinds share one.
    [[nodiscard]] QString symbol() const;
    // A click anywhere on such a tile in the bar opens its settings instead of the tile's own action.
    [[nodiscard]] bool opensSettingsOnTap() const;
    // The view that draws the kind in the bar; kinds of one family share a view that picks by kind.
    [[nodiscard]] QString viewName() const;

    // The gallery section the kind is listed in: one of galleryCategories().
    [[nodiscard]] QString galleryCategory() const;
    // The ten gallery sections' names, in the order the gallery shows them.
    [[nodiscard]] static const QStringList& galleryCategories();
    // A symbol name for a section; the processor symbol for "System" and for any unknown name.
    [[nodiscard]] static QString categorySymbol(QStringView category);

    // The plain text a kind travels as when it is dragged onto the bar: "widget:" and the raw value.
    [[nodiscard]] QString dragPayload() const;
    // The kind a dropped text names. Drops come from any application, so anything but "widget:"
    // followed by exactly one raw value (nothing trimmed, no overlong text looked at) is no kind.
    [[nodiscard]] static std::optional<DockWidget> fromDragPayload(QStringView text);

    friend constexpr bool operator==(DockWidget, DockWidget) = default;

private:
    Kind m_kind;
};

// Hashes as the raw value does, so sets and maps keyed by kind agree with those keyed by raw value.
[[nodiscard]] size_t qHash(DockWidget widget, size_t seed = 0);

} // namespace pellandrine
