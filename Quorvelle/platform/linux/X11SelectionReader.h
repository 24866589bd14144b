#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayList>
#include <QtCore/QHash>

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace quorvelle {

// Reads one selection (CLIPBOARD, or PRIMARY, which a middle click pastes) over an X connection of
// its own, with a deadline: the owner of the selection is another program, and one that never
// answers must not hold up our main loop. (Qt's own reading waits several seconds for an answer.)
// The connection is opened on first use; without an X display every read gives nothing.
class X11SelectionReader {
public:
    explicit X11SelectionReader(QByteArray selection = QByteArrayLiteral("CLIPBOARD"));
    ~X11SelectionReader();
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    // Larger contents are refused rather than read into memory.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    // The target names the owner offers; nothing when there is no owner or no answer in time.
    [[nodiscard]] std::optional<QByteArrayList> targets(std::chrono::milliseconds timeout);
    // The window that owns the clipboard now; 0 for none (or no X display).
    [[nodiscard]] std::uint32_t owner();
    // The content in one target; nothing when refused, too large or not answered in time.
    [[nodiscard]] std::optional<QByteArray> read(const QByteArray& target, std::chrono::milliseconds timeout);

private:
    struct Reply {
        std::uint32_t type = 0;
        std::uint8_t format = 0;
        QByteArray bytes;
    };
    bool connect();
    [[nodiscard]] std::uint32_t atom(const QByteArray& name);
    [[nodiscard]] std::optional<Reply> convert(std::uint32_t target, std::chrono::steady_clock::time_point deadline);
    // Waits for an event that `matches`; frees every other one. Null at the deadline.
    template <typename Matches>
    [[nodiscard]] void* waitFor(Matches matches, std::chrono::steady_clock::time_point deadline);
    [[nodiscard]] std::optional<Reply> takeProperty();

    QByteArray m_selection;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_window = 0;
    bool m_failed = false;
    QHash<QByteArray, std::uint32_t> m_atoms;
};

} // namespace quorvelle
