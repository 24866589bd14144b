/*
 * Builds the addresses and JSON body for a translation service and reads its answers, without
 * sending anything itself. The address chosen from the setting is the base that the two request
 * addresses extend through ServiceEndpoint. Answers are parsed from their raw bytes, and a failed
 * translation comes back as a value carrying a sentence for the user.
 */
#include "TranslationService.h"

#include <PellandrineCore/web/ServiceEndpoint.h>
#include <PellandrineCore/web/WebOutcome.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

namespace pellandrine::TranslationService {

namespace {

// A service's error text is shown in the panel; an endless one would only bury the panel.
constexpr qsizetype kTranslationServiceMaxErrorLength = 300;

} // namespace

// ServiceEndpoint::usable() decides; when it gives nothing the default steps in, so the caller has
// an address to work with in either case.
QUrl address(const QString& setting)
{
    return ServiceEndpoint::usable(setting).value_or(QUrl(QLatin1String(defaultAddress)));
}

QString hostAndPort(const QUrl& address)
{
    return ServiceEndpoint::hostAndPort(address);
}

QUrl languagesURL(const QUrl& address)
{
    return ServiceEndpoint::below(address, QStringLiteral("languages"));
}

QUrl translateURL(const QUrl& address)
{
    return ServiceEndpoint::below(address, QStringLiteral("translate"));
}

// QJsonDocument does the escaping, so quotes and line breaks in the text cannot break the body.
QByteArray translateBody(const QString& text, const std::optional<QString>& source, const QString& target)
{
    const QJsonObject body{{QStringLiteral("q"), text},
                           {QStringLiteral("source"), source.value_or(QStringLiteral("auto"))},
                           {QStringLiteral("target"), target},
                           {QStringLiteral("format"), QStringLiteral("text")}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// An empty array gives an empty list, which callers can tell from the nothing of an unreadable
// answer.
std::optional<QStringList> languages(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList codes;
    for (const QJsonValue& entry : document.array()) {
        // An entry that is no object turns into an empty one, whose missing code is not a string,
        // so it is skipped without a check of its own.
        const QJsonValue code = entry.toObject().value(QLatin1String("code"));
        if (code.isString() && !code.toString().isEmpty())
            codes.append(code.toString());
    }
    return codes;
}

std::variant<QString, Failure> translation(const QByteArray& body, int status)
{
    const WebAttempt answered = WebAttempt::answered(status, {});
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // After a failed parse this is just an empty object; the condition below keeps it from being
    // used.
    const QJsonObject object = document.object();
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonValue translated = object.value(QLatin1String("translatedText"));
        // Text alone is not enough: with a failing status it is passed over and the error is
        // looked for instead.
        if (translated.isString() && answered.succeeded())
            return translated.toString();
        const QJsonValue reason = object.value(QLatin1String("error"));
        // Read whatever the status, so an "error" in a 200 answer without translated text is still
        // reported. Trimming comes before the cut so that outer blanks do not use up the length
        // limit.
        if (reason.isString() && !reason.toString().trimmed().isEmpty())
            return Failure{reason.toString().trimmed().left(kTranslationServiceMaxErrorLength)};
    }
    // An error page of a proxy or a server in trouble is no answer of the service's to read.
    const WebAttempt failed = answered.succeeded() ? WebAttempt{WebOutcome::unreadable, status, {}} : answered;
    // A failing status keeps its own sentence; a successful one with an unusable body is reported
    // as unreadable.
    return Failure{failed.sentence(QStringLiteral("The translation service"))};
}

} // namespace pellandrine::TranslationService
