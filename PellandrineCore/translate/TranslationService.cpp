#include "TranslationService.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

namespace pellandrine::TranslationService {

namespace {

// A service's error text is shown in the panel; an endless one would only bury the panel.
constexpr qsizetype kTranslationServiceMaxErrorLength = 300;

bool translationServiceIsLoopback(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

QUrl translationServiceEndpoint(const QUrl& address, const QString& name)
{
    QUrl url = address;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + name);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace

QUrl address(const QString& setting)
{
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    const bool usable = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty()
        && url.query().isEmpty() && url.fragment().isEmpty()
        && (url.scheme() == QLatin1String("https")
            || (url.scheme() == QLatin1String("http") && translationServiceIsLoopback(url.host())));
    return usable ? url : QUrl(QLatin1String(defaultAddress));
}

QString hostAndPort(const QUrl& address)
{
    const int fallbackPort = address.scheme() == QLatin1String("https") ? 443 : 80;
    QString host = address.host();
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return host + QLatin1Char(':') + QString::number(address.port(fallbackPort));
}

QUrl languagesURL(const QUrl& address)
{
    return translationServiceEndpoint(address, QStringLiteral("languages"));
}

QUrl translateURL(const QUrl& address)
{
    return translationServiceEndpoint(address, QStringLiteral("translate"));
}

QByteArray translateBody(const QString& text, const std::optional<QString>& source, const QString& target)
{
    const QJsonObject body{{QStringLiteral("q"), text},
                           {QStringLiteral("source"), source.value_or(QStringLiteral("auto"))},
                           {QStringLiteral("target"), target},
                           {QStringLiteral("format"), QStringLiteral("text")}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::optional<QStringList> languages(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList codes;
    for (const QJsonValue& entry : document.array()) {
        const QJsonValue code = entry.toObject().value(QLatin1String("code"));
        if (code.isString() && !code.toString().isEmpty())
            codes.append(code.toString());
    }
    return codes;
}

std::variant<QString, Failure> translation(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    const QJsonObject object = document.object();
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonValue translated = object.value(QLatin1String("translatedText"));
        if (translated.isString())
            return translated.toString();
        const QJsonValue reason = object.value(QLatin1String("error"));
        if (reason.isString() && !reason.toString().trimmed().isEmpty())
            return Failure{reason.toString().trimmed().left(kTranslationServiceMaxErrorLength)};
    }
    return Failure{QStringLiteral("The translation service gave an answer that cannot be read.")};
}

} // namespace pellandrine::TranslationService
