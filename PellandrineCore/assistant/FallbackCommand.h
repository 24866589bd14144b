#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine {

// The few plain English commands Ask Buddy understands without a language model: a question
// about the agents, "add"/"show", "remove"/"hide"/"delete" with widget names, and "switch to"/
// "pin"/"use" with a profile name. What the command does is the caller's; this only reads it.
struct FallbackCommand {
    enum class Kind { agents, add, remove, switchProfile, help };

    Kind kind = Kind::help;
    // For add and remove: the names in the order they stand, possibly none.
    QStringList names;
    // For switch: the first name, or with none the rest of the command as it stood.
    QString profileName;

    // `question` comes trimmed of whitespace and newlines.
    [[nodiscard]] static FallbackCommand parse(const QString& question);
    // The answer to anything else: why no language model answers (`reason`, the sentence Ask
    // Buddy's notice shows), then the commands that work meanwhile. Without a reason, that the
    // model is not ready.
    [[nodiscard]] static QString helpText(const QString& reason = {});
};

} // namespace pellandrine
