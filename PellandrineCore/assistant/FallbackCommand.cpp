/*
 * Reads a typed question as one of a few fixed commands by plain text matching. Words about agents
 * are looked for first, then a leading verb from the table picks the kind, and the rest is split
 * into names. A question that fits neither keeps the default kind, help, for which helpText words
 * the answer.
 */
#include "FallbackCommand.h"

#include "WidgetLookup.h"

#include <array>
#include <cstring>

namespace pellandrine {

namespace {

struct FallbackCommandVerb {
    const char* verb;
    FallbackCommand::Kind kind;
};

// Verbs must be lower case, because parse compares them with the lowercased question.
constexpr std::array<FallbackCommandVerb, 8> kFallbackCommandVerbs{{
    {"add", FallbackCommand::Kind::add},
    {"show", FallbackCommand::Kind::add},
    {"remove", FallbackCommand::Kind::remove},
    {"hide", FallbackCommand::Kind::remove},
    {"delete", FallbackCommand::Kind::remove},
    {"switch to", FallbackCommand::Kind::switchProfile},
    {"pin", FallbackCommand::Kind::switchProfile},
    {"use", FallbackCommand::Kind::switchProfile},
}};

} // namespace

QString FallbackCommand::helpText(const QString& reason)
{
    // The answer says what the notice above it says: a server in trouble is not a model "not ready".
    const QString why = reason.trimmed().isEmpty() ? QStringLiteral("The language model is not ready yet.") : reason.trimmed();
    return why
        + QStringLiteral(" Until then, try: \u201CWhat are my agents doing?\u201D, "
                         "\u201CAdd CPU and Battery\u201D, \u201CRemove Clock\u201D, \u201CSwitch to Laptop\u201D.");
}

FallbackCommand FallbackCommand::parse(const QString& question)
{
    const QString lower = question.toLower();
    FallbackCommand command;
    // Matches anywhere and before the verbs, so "add session timer" is taken as a question about
    // agents.
    for (const char* word : {"agent", "session", "doing"}) {
        if (lower.contains(QLatin1String(word))) {
            command.kind = Kind::agents;
            return command;
        }
    }
    const FallbackCommandVerb* verb = nullptr;
    for (const FallbackCommandVerb& candidate : kFallbackCommandVerbs) {
        // The space keeps "address" from matching "add"; a verb with nothing after it falls
        // through to help.
        if (lower.startsWith(QLatin1String(candidate.verb) + QLatin1Char(' '))) {
            verb = &candidate;
            break;
        }
    }
    if (!verb)
        return command;
    command.kind = verb->kind;

    // Cut from the question as typed, so names keep their case; the 1 skips the space after the
    // verb.
    QString rest = question.mid(qsizetype(std::strlen(verb->verb)) + 1);
    // The plural goes first: removing " widget" from "Clock widgets" would leave "Clocks".
    for (const char* noise : {" widgets", " widget", "the ", " profile"})
        rest.replace(QLatin1String(noise), QString(), Qt::CaseInsensitive);

    QStringList names;
    QString piece;
    const auto finishPiece = [&names](const QString& text) {
        // In "CPU, and Clock" the second piece is " and Clock", which splits into an empty part,
        // dropped below, and "Clock".
        for (const QString& part : text.split(QStringLiteral(" and "))) {
            const QString name = WidgetLookup::trimSpacesAndTabs(part);
            if (!name.isEmpty())
                names.append(name);
        }
    };
    for (const QChar c : rest) {
        if (c == QLatin1Char(',') || c == QLatin1Char('&')) {
            finishPiece(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    // The last name has no separator after it, so it is still waiting here.
    finishPiece(piece);

    if (command.kind == Kind::switchProfile)
        command.profileName = names.isEmpty() ? rest : names.constFirst();
    else
        command.names = names;
    return command;
}

} // namespace pellandrine
