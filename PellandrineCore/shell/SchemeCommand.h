#pragma once

#include <PellandrineCore/profiles/Profile.h>

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace pellandrine {

// One command of the "pellandrine" URL scheme, read from the raw text a link or another program
// handed us. Any local program or web page can send one, so the text is read strictly: scheme and
// host are compared exactly as written (case included, the host still percent-encoded), only the
// first path segment counts, and anything oversized or malformed is no command at all.
struct SchemeCommand {
    enum class Kind { clipboard, agents, customize, welcome, assistant, pin, settings };

    // A URL longer than this is refused whole, never cut.
    static constexpr qsizetype maxURLLength = 2048;
    // The longest profile name a pin may ask for, in characters after decoding.
    static constexpr qsizetype maxNameLength = 256;

    Kind kind = Kind::clipboard;
    // For a pin: the first path segment, percent-decoded once; empty when there is none.
    QString name;

    bool operator==(const SchemeCommand&) const = default;

    // Nothing for another scheme, no host or an unknown one, control characters (a NUL byte among
    // them, raw or encoded), a broken percent escape, bytes that are no UTF-8, or an oversized text.
    [[nodiscard]] static std::optional<SchemeCommand> parse(const QString& url);

    // The first profile whose name equals `name` in the user's language, ignoring case (not
    // accents); nothing when none does.
    [[nodiscard]] static std::optional<QUuid> pinTarget(const QList<Profile>& profiles, const QString& name,
                                                        const QLocale& locale = QLocale());
};

} // namespace pellandrine
