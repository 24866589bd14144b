#include "SchemeCommand.h"

#include <QtCore/QCollator>
#include <QtCore/QStringDecoder>

#include <array>
#include <utility>

namespace pellandrine {

namespace {

constexpr auto kScheme = QLatin1StringView("pellandrine");

constexpr std::array<std::pair<QLatin1StringView, SchemeCommand::Kind>, 6> kHosts{{
    {QLatin1StringView("clipboard"), SchemeCommand::Kind::clipboard},
    {QLatin1StringView("agents"), SchemeCommand::Kind::agents},
    {QLatin1StringView("customize"), SchemeCommand::Kind::customize},
    {QLatin1StringView("welcome"), SchemeCommand::Kind::welcome},
    {QLatin1StringView("assistant"), SchemeCommand::Kind::assistant},
    {QLatin1StringView("pin"), SchemeCommand::Kind::pin},
}};

bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7f;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes every "%XY" once; a "%" not followed by two hex digits, or bytes that are no UTF-8,
// fail the whole segment.
std::optional<QString> percentDecoded(QStringView segment)
{
    const QByteArray raw = segment.toUtf8();
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            bytes.append(raw[i]);
            continue;
        }
        if (i + 2 >= raw.size())
            return std::nullopt;
        const int high = hexValue(raw[i + 1]);
        const int low = hexValue(raw[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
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
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path[i] == u'?' || path[i] == u'#') {
            path = path.first(i);
            break;
        }
    // Empty segments ("pin//Desk") do not count, as a path's components never include them.
    for (const QStringView segment : path.split(u'/', Qt::SkipEmptyParts)) {
        const std::optional<QString> name = percentDecoded(segment);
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
    for (const Profile& profile : profiles)
        if (collator.compare(profile.name, name) == 0)
            return profile.id;
    return std::nullopt;
}

} // namespace pellandrine
