/*
 * Fetches what another program offers on an X selection: the owner is asked to convert it into a
 * property on a window of ours, and that property is then read. targets and read both call connect
 * and go through convert, which sends the request, waits in waitFor for the matching event and
 * collects the bytes with takeProperty. These helpers and atom use the connection unchecked, so
 * connect has to succeed first. One lock shared by the readers of this process covers a conversion
 * from its request to its last piece. The reason for an empty result stays in m_failure until the
 * next targets or read.
 */
#include "X11SelectionReader.h"

#include "XcbReply.h"

#include <PellandrineCore/clipboard/CopyPace.h>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace quorvelle {

namespace {

// Many programs offer a few dozen targets; a list far longer than that is not worth naming.
constexpr qsizetype kMaxTargets = 256;

// Our readers ask one at a time. Some owners (xclip among them) serve one transfer in pieces at a
// time and drop every request that comes meanwhile, unanswered: a paste asked while the clipboard
// history still reads the same large copy would get nothing. Waiting here is not the owner's
// silence: its idle time starts once we ask.
std::mutex g_x11SelectionRequests;

} // namespace

X11SelectionReader::X11SelectionReader(QByteArray selection)
    : m_selection(std::move(selection))
{
}

X11SelectionReader::~X11SelectionReader()
{
    if (!m_connection)
        return;
    xcb_destroy_window(m_connection, m_window);
    xcb_disconnect(m_connection);
}

bool X11SelectionReader::connect()
{
    // A connection that breaks later is kept, not reopened: from then on this gives false, and the
    // destructor still releases it.
    if (m_connection)
        return !xcb_connection_has_error(m_connection);
    if (m_failed)
        return false;
    // Set before the attempt, so each early return below leaves it set and later calls give up at
    // once; only success clears it.
    m_failed = true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect gives an object even when it fails, and that object still has to be released
    // with xcb_disconnect.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    // The display name chooses the screen: number 1 takes one step, to the second root. A number
    // past the last screen runs rem down to 0, which counts as failure.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(c);
        return false;
    }
    // An unmapped input-only window to receive the answers on; property changes tell us when the
    // next piece of a large transfer is there.
    m_window = xcb_generate_id(c);
    // The values must follow the order of the mask bits, not of the flags as written:
    // override-redirect is the lower bit, so its 1 comes first and the event mask second.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screens.data->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(c);
    m_connection = c;
    m_failed = false;
    return true;
}

std::uint32_t X11SelectionReader::atom(const QByteArray& name)
{
    // An atom keeps its number as long as the server runs, so one round trip for each name is
    // enough. A failed request is not stored and is asked again next time.
    if (const auto found = m_atoms.constFind(name); found != m_atoms.constEnd())
        return *found;
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(m_connection, 0, quint16(name.size()), name.constData());
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    m_atoms.insert(name, reply->atom);
    return reply->atom;
}

// The event returned is malloc'ed and belongs to the caller, which wraps it in XcbReply. Null also
// means a broken connection, so callers check the connection to tell that from the deadline.
template <typename Matches>
void* X11SelectionReader::waitFor(Matches matches, std::chrono::steady_clock::time_point deadline)
{
    const int fd = xcb_get_file_descriptor(m_connection);
    for (;;) {
        // The queue is emptied before poll, because xcb may have read events off the socket
        // together with an earlier reply, and poll would not wake for those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if (matches(event))
                return event;
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection))
            return nullptr;
        // Rounded up, so 0.4 ms left still waits 1 ms instead of counting as 0 and ending before
        // the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return nullptr;
        // The result of poll is not needed: data, a timeout and a signal all lead back to the
        // checks above.
        pollfd readable{fd, POLLIN, 0};
        ::poll(&readable, 1, int(left.count()));
    }
}

std::optional<X11SelectionReader::Reply> X11SelectionReader::takeProperty()
{
    const std::uint32_t property = atom("QUORVELLE_CLIPBOARD");
    // Deleting as we read tells an owner sending in pieces that we want the next one.
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        m_connection, 1, m_window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, std::uint32_t(kMaxBytes / 4));
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
    if (!reply) {
        m_failure = Failure::refused;
        return std::nullopt;
    }
    // The length asked for is in units of four bytes, hence kMaxBytes / 4 above. With bytes left
    // over the server does not delete the property; the next convert does that before it asks.
    if (reply->bytes_after > 0) {
        m_failure = Failure::tooLarge;
        return std::nullopt;
    }
    Reply taken;
    taken.type = reply->type;
    taken.format = reply->format;
    taken.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
    return taken;
}

std::optional<X11SelectionReader::Reply> X11SelectionReader::convert(std::uint32_t target,
                                                                     std::chrono::milliseconds idle)
{
    // Stands as the reason for the plain returns below; the other exits set their own.
    m_failure = Failure::refused;
    const std::lock_guard oneAtATime(g_x11SelectionRequests);
    // Whatever is queued belongs to earlier, finished or abandoned reads.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(m_connection))
        std::free(stale);
    const std::uint32_t selection = atom(m_selection);
    const std::uint32_t property = atom("QUORVELLE_CLIPBOARD");
    const std::uint32_t incremental = atom("INCR");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE || target == XCB_ATOM_NONE)
        return std::nullopt;
    // Clears what an abandoned transfer left behind, so old data cannot be taken for the new
    // answer.
    xcb_delete_property(m_connection, m_window, property);
    xcb_convert_selection(m_connection, m_window, selection, target, property, XCB_CURRENT_TIME);
    // waitFor only reads, so without the flush the request could sit in xcb's buffer until the
    // deadline.
    xcb_flush(m_connection);

    const XcbReply<xcb_generic_event_t> answer(
        static_cast<xcb_generic_event_t*>(waitFor(
            [&](xcb_generic_event_t* event) {
                // The owner's answer comes through SendEvent, which sets the top bit: 31 arrives
                // as 159, and the mask makes it 31 again.
                if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                    return false;
                const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                return notify->requestor == m_window && notify->selection == selection;
            },
            std::chrono::steady_clock::now() + idle)));
    if (!answer) {
        m_failure = xcb_connection_has_error(m_connection) ? Failure::refused : Failure::silent;
        return std::nullopt;
    }
    if (reinterpret_cast<xcb_selection_notify_event_t*>(answer.get())->property == XCB_ATOM_NONE)
        return std::nullopt;
    // For a transfer in pieces this read also deletes the INCR property, which is the owner's
    // signal to send the first piece.
    std::optional<Reply> reply = takeProperty();
    if (!reply)
        return std::nullopt;
    if (reply->type != incremental) {
        m_failure = Failure::none;
        return reply;
    }

    // Sent in pieces: each new value of the property is the next piece, an empty one the end. The
    // owner is given `idle` for each piece, and the whole the time its pace earns (CopyPace).
    Reply whole;
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        // The pace limit counts from the start and is worked out again from the bytes received so
        // far, while the silence limit starts afresh for each piece. With silence ending at 12 s
        // and pace at 11 s, the wait stops at 11 s and the failure is tooSlow; with pace at 15 s
        // it stops at 12 s as silent.
        const auto paced = started + pellandrine::CopyPace::allowed(whole.bytes.size());
        const auto silent = std::chrono::steady_clock::now() + idle;
        const XcbReply<xcb_generic_event_t> piece(
            static_cast<xcb_generic_event_t*>(waitFor(
                [&](xcb_generic_event_t* event) {
                    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                        return false;
                    // Our own deletions raise this event too, with the deleted state, and must not
                    // pass for a piece.
                    const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    return notify->window == m_window && notify->atom == property
                           && notify->state == XCB_PROPERTY_NEW_VALUE;
                },
                std::min(silent, paced))));
        if (!piece) {
            m_failure = xcb_connection_has_error(m_connection) ? Failure::refused
                        : paced < silent                        ? Failure::tooSlow
                                                                : Failure::silent;
            return std::nullopt;
        }
        std::optional<Reply> next = takeProperty();
        if (!next)
            return std::nullopt;
        // If the end comes before any piece, the result is an empty reply whose type and format
        // are still 0.
        if (next->bytes.isEmpty()) {
            m_failure = Failure::none;
            return whole;
        }
        // Checked before appending, so the collected bytes never exceed kMaxBytes; exactly
        // kMaxBytes still passes.
        if (whole.bytes.size() + next->bytes.size() > kMaxBytes) {
            m_failure = Failure::tooLarge;
            return std::nullopt;
        }
        whole.type = next->type;
        whole.format = next->format;
        whole.bytes += next->bytes;
    }
}

std::optional<QByteArrayList> X11SelectionReader::targets(std::chrono::milliseconds idle)
{
    m_failure = Failure::refused;
    if (!connect())
        return std::nullopt;
    const std::optional<Reply> reply = convert(atom("TARGETS"), idle);
    if (!reply)
        return std::nullopt;
    // Atoms come as 32-bit items, so any other format cannot be read as a list of them. convert
    // has already set the failure to none, so the reason is set again.
    if (reply->format != 32) {
        m_failure = Failure::refused;
        return std::nullopt;
    }
    const auto* atoms = reinterpret_cast<const std::uint32_t*>(reply->bytes.constData());
    // Four bytes make one atom: 1200 bytes hold 300, cut to 256, and an incomplete last atom is
    // dropped.
    const qsizetype count = std::min(reply->bytes.size() / 4, kMaxTargets);
    // All names are asked for before the first answer is awaited, so the list costs about one
    // round trip instead of one for each name.
    QList<xcb_get_atom_name_cookie_t> cookies;
    cookies.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        cookies.append(xcb_get_atom_name(m_connection, atoms[i]));
    QByteArrayList names;
    for (const xcb_get_atom_name_cookie_t& cookie : std::as_const(cookies)) {
        // An atom the server cannot name is skipped, so the list may be shorter than count.
        const XcbReply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
        if (name)
            names.append(QByteArray(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get())));
    }
    return names;
}

std::uint32_t X11SelectionReader::owner()
{
    // Needs no lock, since the server answers this and not the owner; m_failure is left as it was.
    if (!connect())
        return 0;
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(m_connection, atom(m_selection));
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(m_connection, cookie, nullptr));
    return reply ? reply->owner : 0;
}

std::optional<QByteArray> X11SelectionReader::read(const QByteArray& target, std::chrono::milliseconds idle)
{
    m_failure = Failure::refused;
    if (!connect())
        return std::nullopt;
    std::optional<Reply> reply = convert(atom(target), idle);
    if (!reply)
        return std::nullopt;
    return std::move(reply->bytes);
}

} // namespace quorvelle
