#include "Bookmark.h"

#include <PellandrineCore/store/JsonFields.h>

#include <algorithm>

namespace pellandrine {

std::optional<QUrl> Bookmark::normalize(const QString& text)
{
    QString address = text.trimmed();
    if (address.isEmpty() || std::any_of(address.begin(), address.end(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("https://"));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    // A site's name has a dot; this machine's own names and addresses are sites too
    // ("http://localhost:8080/x", "http://[::1]/").
    const QString host = url.host(QUrl::FullyEncoded);
    if (!host.contains(QLatin1Char('.')) && !host.contains(QLatin1Char(':'))
        && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // A name and password before the host: a mail address typed without a scheme reads that way
    // once "https://" is put in front ("https://mailto:me@example.com"), and a password typed into
    // an address would be kept in the clear in the bookmarks file. Neither is a site to open.
    if (!url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

QJsonValue Bookmark::toJson() const
{
    return JsonFields::withUnknownKeys(QJsonObject{{QStringLiteral("id"), JsonFields::uuidText(id)},
                                                   {QStringLiteral("url"), QString::fromUtf8(url.toEncoded())}},
                                       unknown);
}

std::optional<Bookmark> Bookmark::fromJson(const QJsonValue& json, QString* error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("expected a bookmark object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    const auto id = JsonFields::uuid(object, QStringLiteral("id"), error);
    const auto text = id ? JsonFields::string(object, QStringLiteral("url"), error) : std::nullopt;
    if (!text)
        return std::nullopt;
    const QUrl url(*text);
    if (!url.isValid()) {
        if (error)
            *error = QStringLiteral("\"url\" is not an address");
        return std::nullopt;
    }
    return Bookmark{*id, url, JsonFields::unknownKeys(object, {QLatin1String("id"), QLatin1String("url")})};
}

} // namespace pellandrine
