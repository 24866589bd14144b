#include "X11GlobalHotKeys.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>

namespace quorvelle {

namespace {

// The modifier bits a hot key is told apart by; lock states and layout groups are not among them.
std::uint16_t relevantMask(std::uint16_t alt, std::uint16_t super)
{
    return XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | alt | super;
}

} // namespace

X11GlobalHotKeys::X11GlobalHotKeys() = default;

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_connection_t* c = X11Display::connection();
    if (!c)
        return;
    const xcb_window_t root = X11Display::rootWindow();
    for (const Grab& grab : std::as_const(m_grabs))
        xcb_ungrab_key(c, grab.keyCode, root, grab.modifiers);
    xcb_flush(c);
}

std::uint8_t X11GlobalHotKeys::keyCode(char key)
{
    // Rows of a standard keyboard by their evdev codes plus X's offset of 8.
    static constexpr struct {
        const char* keys;
        std::uint8_t first;
    } rows[] = {{"1234567890", 10}, {"QWERTYUIOP", 24}, {"ASDFGHJKL", 38}, {"ZXCVBNM", 52}};
    for (const auto& row : rows)
        for (int i = 0; row.keys[i] != 0; ++i)
            if (row.keys[i] == key)
                return std::uint8_t(row.first + i);
    return 0;
}

void X11GlobalHotKeys::readMasks()
{
    m_masksRead = true;
    // The usual assignment, kept when the server cannot tell us better.
    m_masks = {XCB_MOD_MASK_1, XCB_MOD_MASK_4, XCB_MOD_MASK_2};
    xcb_connection_t* c = X11Display::connection();
    if (!c)
        return;
    const XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!mapping || !symbols) {
        if (symbols)
            xcb_key_symbols_free(symbols);
        return;
    }
    const xcb_keycode_t* table = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The modifier bit whose keys include one that types `keysym`; 0 when none does.
    const auto maskOf = [&](xcb_keysym_t keysym) -> std::uint16_t {
        const XcbReply<xcb_keycode_t> codes(
            xcb_key_symbols_get_keycode(symbols, keysym));
        if (!codes)
            return 0;
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t held = table[modifier * perModifier + i];
                for (const xcb_keycode_t* code = codes.get(); held != 0 && *code != XCB_NO_SYMBOL; ++code)
                    if (*code == held)
                        return std::uint16_t(1u << modifier);
            }
        return 0;
    };
    if (const std::uint16_t alt = maskOf(XK_Alt_L))
        m_masks.alt = alt;
    if (const std::uint16_t super = maskOf(XK_Super_L))
        m_masks.super = super;
    m_masks.numLock = maskOf(XK_Num_Lock);
    xcb_key_symbols_free(symbols);
}

std::optional<QString> X11GlobalHotKeys::grab(quint32 id, const KeyCombination& combination)
{
    return grabAll({ { id, combination } }).constFirst();
}

QList<std::optional<QString>> X11GlobalHotKeys::grabAll(const QList<Request>& requests)
{
    QList<std::optional<QString>> answers(requests.size());
    xcb_connection_t* c = X11Display::connection();
    const xcb_window_t root = X11Display::rootWindow();
    if (!c || root == 0) {
        answers.fill(QStringLiteral("global hot keys need an X11 display"));
        return answers;
    }
    if (!m_masksRead)
        readMasks();

    // Every variant of every combination is asked for before any answer is read: the server answers
    // them in order, and the first check waits for all of them at once.
    struct Asked {
        std::uint8_t code = 0;
        QList<std::uint16_t> variants;
        QList<xcb_void_cookie_t> cookies;
    };
    QList<Asked> asked(requests.size());
    for (qsizetype r = 0; r < requests.size(); ++r) {
        const KeyCombination& combination = requests[r].combination;
        Asked& each = asked[r];
        each.code = keyCode(combination.key);
        if (each.code == 0) {
            answers[r] = QStringLiteral("no key code for this key");
            continue;
        }
        std::uint16_t modifiers = 0;
        if (combination.modifiers & KeyCombination::control)
            modifiers |= XCB_MOD_MASK_CONTROL;
        if (combination.modifiers & KeyCombination::alt)
            modifiers |= m_masks.alt;
        if (combination.modifiers & KeyCombination::super)
            modifiers |= m_masks.super;
        for (const std::uint16_t locks : { std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), m_masks.numLock,
                 std::uint16_t(XCB_MOD_MASK_LOCK | m_masks.numLock) })
            if (!each.variants.contains(modifiers | locks))
                each.variants.append(modifiers | locks);
        for (const std::uint16_t variant : std::as_const(each.variants))
            // Not owner events: the release of a key pressed while a window of ours had the keyboard
            // comes to the root window too, where it is heard.
            each.cookies.append(
                xcb_grab_key_checked(c, 0, root, variant, each.code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool anyHeld = false;
    for (qsizetype r = 0; r < requests.size(); ++r) {
        const Asked& each = asked[r];
        if (each.code == 0)
            continue;
        std::optional<QString> refusal;
        QList<std::uint16_t> held;
        for (qsizetype i = 0; i < each.cookies.size(); ++i) {
            const XcbReply<xcb_generic_error_t> error(xcb_request_check(c, each.cookies[i]));
            if (!error) {
                held.append(each.variants[i]);
                continue;
            }
            if (!refusal)
                refusal = error->error_code == XCB_ACCESS
                    ? QStringLiteral("another program holds it")
                    : QStringLiteral("the X server refused it (error %1)").arg(error->error_code);
        }
        if (refusal) {
            // All or nothing: a combination that works only with some lock states would puzzle.
            for (const std::uint16_t variant : std::as_const(held))
                xcb_ungrab_key(c, each.code, root, variant);
            answers[r] = refusal;
            continue;
        }
        for (const std::uint16_t variant : std::as_const(held))
            m_grabs.append({ requests[r].id, each.code, variant });
        anyHeld = anyHeld || !held.isEmpty();
    }
    xcb_flush(c);
    if (anyHeld && !m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return answers;
}

bool X11GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
        // A passive grab taking or giving back the keyboard moves no focus, but Qt takes the focus
        // out for a loss and, when no focus in follows within a moment, makes our key window
        // inactive, which closes it: a hot key held for a while closed the shelf it had opened.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        return !m_grabs.isEmpty()
            && ((type == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB)
                || (type == XCB_FOCUS_IN && focus->mode == XCB_NOTIFY_MODE_UNGRAB));
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Key presses and releases share one layout.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != X11Display::rootWindow())
        return false;
    const std::uint16_t state = key->state & relevantMask(m_masks.alt, m_masks.super);
    for (const Grab& grab : std::as_const(m_grabs)) {
        if (grab.keyCode != key->detail)
            continue;
        if (type == XCB_KEY_RELEASE) {
            m_down.remove(key->detail);
            m_releasedAt.insert(key->detail, key->time);
            return true;
        }
        if ((grab.modifiers & relevantMask(m_masks.alt, m_masks.super)) != state)
            continue;
        if (m_down.contains(key->detail))
            return true;
        m_down.insert(key->detail);
        // The repeat's release and press carry the same time (a millisecond apart at most); no
        // person lets go and presses again that fast.
        const auto released = m_releasedAt.constFind(key->detail);
        if (released != m_releasedAt.constEnd() && std::uint32_t(key->time - *released) <= 1)
            return true;
        emit pressed(grab.id);
        return true;
    }
    return false;
}

} // namespace quorvelle
