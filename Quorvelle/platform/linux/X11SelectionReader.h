#pragma once

#include "platform/PasteboardContent.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayList>
#include <QtCore/QHash>

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace quorvelle {

// Reads one selection (CLIPBOARD, or PRIMARY, which a middle click pastes) over an X connection of
// its own. The owner of the selection is another program, and one that stops answering must not
// hold up its reader for ever: a request is given up once the owner has sent nothing for `idle`.
// Only silence counts, not the length of the whole transfer, so a large copy sent in pieces by a
// busy owner still arrives, up to `kMaxBytes`, unless it comes slower than CopyPace allows. (Qt's own reading waits several seconds for an
// answer.) The connection is opened on first use; without an X display every read gives nothing.
class X11SelectionReader {
public:
    explicit X11SelectionReader(QByteArray selection = QByteArrayLiteral("CLIPBOARD"));
    ~X11SelectionReader();
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    static constexpr qsizetype kMaxBytes = PasteboardContent::kMaxBytes;

    // Why the last request gave nothing.
    enum class Failure {
        none,
        // The owner refused, or there is no owner or no X display.
        refused,
        // The owner sent nothing for the idle time.
        silent,
        // More than `kMaxBytes`: the rest was not read.
        tooLarge,
        // Sent in pieces too slowly to arrive in the time its pace earns (see CopyPace).
        tooSlow,
    };

    // The target names the owner offers; nothing when there is no owner or no answer in time.
    [[nodiscard]] std::optional<QByteArrayList> targets(std::chrono::milliseconds idle);
    // The window that owns the clipboard now; 0 for none (or no X display).
    [[nodiscard]] std::uint32_t owner();
    // The content in one target; nothing when refused, too large or the owner fell silent.
    [[nodiscard]] std::optional<QByteArray> read(const QByteArray& target, std::chrono::milliseconds idle);
    // Why the last `targets` or `read` gave nothing; `none` after one that answered.
    [[nodiscard]] Failure failure() const { return m_failure; }

private:
    struct Reply {
        std::uint32_t type = 0;
        std::uint8_t format = 0;
        QByteArray bytes;
    };
    bool connect();
    [[nodiscard]] std::uint32_t atom(const QByteArray& name);
    // Sets `m_failure` when it gives nothing.
    [[nodiscard]] std::optional<Reply> convert(std::uint32_t target, std::chrono::milliseconds idle);
    // Waits for an event that `matches`; frees every other one. Null at the deadline.
    template <typename Matches>
    [[nodiscard]] void* waitFor(Matches matches, std::chrono::steady_clock::time_point deadline);
    [[nodiscard]] std::optional<Reply> takeProperty();

    QByteArray m_selection;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_window = 0;
    bool m_failed = false;
    Failure m_failure = Failure::none;
    QHash<QByteArray, std::uint32_t> m_atoms;
};

} // namespace quorvelle
