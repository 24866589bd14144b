/*
 * Builds the JSON for an OpenAI-compatible chat server and reads what comes back; sending is left
 * to the caller. A conversation and its tools go through requestBody, and the server's answer
 * through reply, which gives text, tool calls or both. The arguments of a call stay unread until
 * toolArguments checks them against the tool that was offered. The functions share no state, and
 * bad input comes back as a Failure or an empty optional.
 */
#include "ChatCompletions.h"

#include <PellandrineCore/web/ServiceEndpoint.h>
#include <PellandrineCore/web/WebOutcome.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>

namespace pellandrine::ChatCompletions {

namespace {

// Texts from the server that reach the panel are cut to a readable length.
constexpr qsizetype kChatCompletionsMaxReasonLength = 300;
// Counted in UTF-16 units before whitespace is collapsed, so a shown name has at most 60 of them
// plus the ellipsis.
constexpr qsizetype kChatCompletionsMaxNameLength = 60;

// The user role shares the last return with any value outside the enumeration.
QString chatCompletionsRole(ChatMessage::Role role)
{
    switch (role) {
    case ChatMessage::Role::system:
        return QStringLiteral("system");
    case ChatMessage::Role::assistant:
        return QStringLiteral("assistant");
    case ChatMessage::Role::tool:
        return QStringLiteral("tool");
    case ChatMessage::Role::user:
        break;
    }
    return QStringLiteral("user");
}

// The chat format carries arguments as a string that holds JSON, not as an object. A string goes
// through untouched, even when it is not valid JSON, an object is written compactly, and anything
// else, a missing value included, becomes an empty object.
QString chatCompletionsArgumentsText(const QJsonValue& arguments)
{
    if (arguments.isString())
        return arguments.toString();
    if (arguments.isObject())
        return QString::fromUtf8(QJsonDocument(arguments.toObject()).toJson(QJsonDocument::Compact));
    return QStringLiteral("{}");
}

// A name the server made up is shown in the answer; it is kept short and on one line.
QString chatCompletionsShownName(const QString& name)
{
    QString shown = name.left(kChatCompletionsMaxNameLength).simplified();
    if (name.size() > kChatCompletionsMaxNameLength)
        shown += QStringLiteral("…");
    return shown;
}

// The one failure for each answer whose shape reply cannot use; the sentence comes from
// WebAttempt, so its wording is not kept here.
Failure chatCompletionsUnreadable()
{
    return Failure{WebAttempt{WebOutcome::unreadable, 200, {}}.sentence(QStringLiteral("The language model"))};
}

} // namespace

std::optional<QUrl> endpoint(const QString& setting)
{
    return ServiceEndpoint::usable(setting);
}

QString hostAndPort(const QUrl& endpoint)
{
    return ServiceEndpoint::hostAndPort(endpoint);
}

QUrl modelsURL(const QUrl& endpoint)
{
    // The endpoint already ends in the version part of the path, as the default one does, so only
    // the last part is added.
    return ServiceEndpoint::below(endpoint, QStringLiteral("models"));
}

QUrl completionsURL(const QUrl& endpoint)
{
    return ServiceEndpoint::below(endpoint, QStringLiteral("chat/completions"));
}

// An unreadable body gives nothing, while a readable answer without usable entries gives an empty
// list, so a caller can tell the two apart.
std::optional<QStringList> models(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // The second key is tried only when the first holds no array; an empty "data" array is
    // therefore final, even beside a filled "models".
    QJsonValue list = object.value(QLatin1String("data"));
    if (!list.isArray())
        list = object.value(QLatin1String("models"));
    if (!list.isArray())
        return std::nullopt;
    QStringList identifiers;
    for (const QJsonValue& entry : list.toArray()) {
        const QJsonObject model = entry.toObject();
        // An entry that is no object turns into an empty one here and is skipped below. The
        // fallback covers an id that is missing or not text; an empty id does not trigger it, and
        // that entry is left out.
        QJsonValue id = model.value(QLatin1String("id"));
        if (!id.isString())
            id = model.value(QLatin1String("model"));
        if (id.isString() && !id.toString().isEmpty())
            identifiers.append(id.toString());
    }
    return identifiers;
}

QByteArray requestBody(const QString& model, const QList<ChatMessage>& messages, const QList<ChatTool>& tools)
{
    QJsonObject body;
    // With the key left out, the choice of model is the server's.
    if (!model.isEmpty())
        body.insert(QStringLiteral("model"), model);
    QJsonArray messageList;
    for (const ChatMessage& message : messages) {
        // The content is sent even when empty, as in an assistant message that only calls tools.
        QJsonObject entry{{QStringLiteral("role"), chatCompletionsRole(message.role)},
                          {QStringLiteral("content"), message.content}};
        if (!message.toolCalls.isEmpty()) {
            QJsonArray calls;
            for (const ChatToolCall& call : message.toolCalls) {
                // The id goes back just as reply stored it, because the tool message that answers
                // the call refers to it through tool_call_id.
                calls.append(QJsonObject{
                    {QStringLiteral("id"), call.id},
                    {QStringLiteral("type"), QStringLiteral("function")},
                    {QStringLiteral("function"),
                     QJsonObject{{QStringLiteral("name"), call.name},
                                 {QStringLiteral("arguments"), chatCompletionsArgumentsText(call.arguments)}}}});
            }
            entry.insert(QStringLiteral("tool_calls"), calls);
        }
        if (message.role == ChatMessage::Role::tool)
            entry.insert(QStringLiteral("tool_call_id"), message.toolCallID);
        messageList.append(entry);
    }
    body.insert(QStringLiteral("messages"), messageList);
    if (!tools.isEmpty()) {
        QJsonArray toolList;
        for (const ChatTool& tool : tools) {
            QJsonObject properties;
            QJsonArray required;
            for (const ChatTool::Parameter& parameter : tool.parameters) {
                // Each parameter is declared as a string and listed as required, the same rule
                // toolArguments applies to the call that comes back. Changing one side means
                // changing the other.
                properties.insert(parameter.name, QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                                                              {QStringLiteral("description"), parameter.description}});
                required.append(parameter.name);
            }
            toolList.append(QJsonObject{
                {QStringLiteral("type"), QStringLiteral("function")},
                {QStringLiteral("function"),
                 QJsonObject{{QStringLiteral("name"), tool.name},
                             {QStringLiteral("description"), tool.description},
                             {QStringLiteral("parameters"),
                              QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                          {QStringLiteral("properties"), properties},
                                          {QStringLiteral("required"), required}}}}}});
        }
        body.insert(QStringLiteral("tools"), toolList);
    }
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Any doubt about the overall shape ends in a Failure; no partly read answer is returned.
std::variant<Reply, Failure> reply(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return chatCompletionsUnreadable();
    // A missing or wrongly typed value becomes an empty array, so the next test covers those cases
    // as well as an empty list.
    const QJsonArray choices = document.object().value(QLatin1String("choices")).toArray();
    if (choices.isEmpty() || !choices.first().isObject())
        return chatCompletionsUnreadable();
    const QJsonValue messageValue = choices.first().toObject().value(QLatin1String("message"));
    if (!messageValue.isObject())
        return chatCompletionsUnreadable();
    const QJsonObject message = messageValue.toObject();
    const QJsonValue content = message.value(QLatin1String("content"));
    const QJsonValue calls = message.value(QLatin1String("tool_calls"));

    Reply result;
    if (content.isString())
        result.text = content.toString();
    // Null counts as no calls, like a missing key; any other value that is not an array makes the
    // answer unreadable.
    if (!calls.isUndefined() && !calls.isNull()) {
        if (!calls.isArray())
            return chatCompletionsUnreadable();
        // Counts all calls, also those with an id of their own: if only the second of two lacks
        // one, it becomes call_1.
        int index = 0;
        for (const QJsonValue& entry : calls.toArray()) {
            const QJsonObject call = entry.toObject();
            const QJsonValue function = call.value(QLatin1String("function"));
            const QJsonValue name = function.toObject().value(QLatin1String("name"));
            // One call without a name fails the whole answer, and the calls gathered before it are
            // dropped.
            if (!function.isObject() || !name.isString())
                return Failure{QStringLiteral("The language model called a tool without a name.")};
            const QJsonValue id = call.value(QLatin1String("id"));
            // A server that numbers no calls still needs each answer tied to its call.
            result.toolCalls.append(ChatToolCall{id.isString() && !id.toString().isEmpty()
                                                     ? id.toString()
                                                     : QStringLiteral("call_") + QString::number(index),
                                                 name.toString(), function.toObject().value(QLatin1String("arguments"))});
            ++index;
        }
    }
    // Missing or null content is fine beside tool calls but not alone. An empty string does count
    // as content and gives an empty reply.
    if (result.toolCalls.isEmpty() && !content.isString())
        return chatCompletionsUnreadable();
    return result;
}

std::optional<QString> errorMessage(const QByteArray& body)
{
    // Needs no parse check: a body that is not a JSON object gives an empty object, which has no
    // reason to show.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    QJsonValue reason = object.value(QLatin1String("error"));
    if (reason.isObject())
        reason = reason.toObject().value(QLatin1String("message"));
    if (!reason.isString() || reason.toString().trimmed().isEmpty())
        return std::nullopt;
    // Trimmed before the cut, so leading whitespace uses up none of the 300 characters.
    return reason.toString().trimmed().left(kChatCompletionsMaxReasonLength);
}

std::variant<QJsonObject, Failure> toolArguments(const ChatToolCall& call, const ChatTool& tool)
{
    QJsonObject arguments;
    bool readable = false;
    if (call.arguments.isObject()) {
        arguments = call.arguments.toObject();
        readable = true;
    } else if (call.arguments.isString()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(call.arguments.toString().toUtf8(), &error);
        // An array or a plain value can parse without error, so the document must also be an
        // object.
        readable = error.error == QJsonParseError::NoError && document.isObject();
        arguments = document.object();
    } else if (call.arguments.isUndefined() && tool.parameters.isEmpty()) {
        // Leaving the arguments out is accepted only for a tool that takes none. A JSON null is
        // not undefined and is refused.
        readable = true;
    }
    if (!readable)
        return Failure{QStringLiteral("The language model called ") + chatCompletionsShownName(call.name)
                       + QStringLiteral(" with arguments that are not a JSON object.")};
    // A missing parameter and one of another type, such as the number 5, fail alike. Empty text
    // passes, and keys the tool does not declare stay in the result.
    for (const ChatTool::Parameter& parameter : tool.parameters) {
        if (!arguments.value(parameter.name).isString())
            return Failure{QStringLiteral("The language model called ") + chatCompletionsShownName(call.name)
                           + QStringLiteral(" without the text ") + parameter.name + QStringLiteral(".")};
    }
    return arguments;
}

// The name is the server's own text, so it is shortened before it goes into the sentence.
Failure unknownTool(const QString& name)
{
    return Failure{QStringLiteral("The language model called a tool that does not exist: ")
                   + chatCompletionsShownName(name) + QStringLiteral(".")};
}

} // namespace pellandrine::ChatCompletions
