/*
 * Reads a raw URL from left to right: the scheme up to the first colon, the host up to the first
 * "/", "?" or "#", then, for a pin alone, a name from the path. The first check that fails ends
 * the reading with no command. parse does not ask whether a profile of that name exists; pinTarget
 * looks it up in the list it is given.
 */
#include "SchemeCommand.h"

#include <PellandrineCore/tools/URLTool.h>

#include <QtCore/QCollator>

#include <array>
#include <utility>

namespace pellandrine {

namespace {

constexpr auto kScheme = QLatin1StringView("pellandrine");

constexpr std::array<std::pair<QLatin1StringView, SchemeCommand::Kind>, 7> kHosts{{
    {QLatin1StringView("clipboard"), SchemeCommand::Kind::clipboard},
    {QLatin1StringView("agents"), SchemeCommand::Kind::agents},
    {QLatin1StringView("customize"), SchemeCommand::Kind::customize},
    {QLatin1StringView("welcome"), SchemeCommand::Kind::welcome},
    {QLatin1StringView("assistant"), SchemeCommand::Kind::assistant},
    {QLatin1StringView("pin"), SchemeCommand::Kind::pin},
    {QLatin1StringView("settings"), SchemeCommand::Kind::settings},
}};

// A pin's name meets this check twice, in the raw URL and again after decoding, because "%0A" is
// three harmless characters until it is decoded.
bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7f;
}

} // namespace

std::optional<SchemeCommand> SchemeCommand::parse(const QString& url)
{
    if (url.size() > maxURLLength)
        return std::nullopt;
    for (const QChar c : url)
        if (isControl(c.unicode()))
            return std::nullopt;

    const qsizetype colon = url.indexOf(u':');
    if (colon < 0 || QStringView(url).first(colon) != kScheme)
        return std::nullopt;
    QStringView rest = QStringView(url).sliced(colon + 1);
    // Without "//" there is no host, and so no command.
    if (!rest.startsWith(u"//"))
        return std::nullopt;
    rest = rest.sliced(2);

    qsizetype hostEnd = 0;
    while (hostEnd < rest.size() && rest[hostEnd] != u'/' && rest[hostEnd] != u'?' && rest[hostEnd] != u'#')
        ++hostEnd;
    // A user name or port makes the host part differ from every command, as it should.
    const QStringView host = rest.first(hostEnd);
    std::optional<Kind> kind;
    for (const auto& [name, value] : kHosts)
        if (host == name)
            kind = value;
    if (!kind)
        return std::nullopt;

    SchemeCommand command;
    command.kind = *kind;
    if (command.kind != Kind::pin)
        return command;

    QStringView path = rest.sliced(hostEnd);
    // The cut comes before decoding, so an encoded "%3F" stays part of the name while a bare "?"
    // ends the path.
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path[i] == u'?' || path[i] == u'#') {
            path = path.first(i);
            break;
        }
    // Empty segments ("pin//Desk") do not count, as a path's components never include them.
    for (const QStringView segment : path.split(u'/', Qt::SkipEmptyParts)) {
        // Splitting first and decoding after keeps an encoded slash inside the name: "pin/A%2FB/C"
        // asks for "A/B".
        const std::optional<QString> name = URLTool::decode(segment);
        if (!name || name->size() > maxNameLength)
            return std::nullopt;
        for (const QChar c : *name)
            if (isControl(c.unicode()))
                return std::nullopt;
        command.name = *name;
        break;
    }
    return command;
}

std::optional<QUuid> SchemeCommand::pinTarget(const QList<Profile>& profiles, const QString& name,
                                              const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // List order decides between profiles that differ only in case, such as "Desk" and "desk".
    for (const Profile& profile : profiles)
        if (collator.compare(profile.name, name) == 0)
            return profile.id;
    return std::nullopt;
}

} // namespace pellandrine
