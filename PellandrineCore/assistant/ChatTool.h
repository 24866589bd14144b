#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace pellandrine {

// A tool offered to a language model: a function whose arguments are required text properties.
struct ChatTool {
    struct Parameter {
        QString name;
        QString description;
        friend bool operator==(const Parameter&, const Parameter&) = default;
    };

    QString name;
    QString description;
    QList<Parameter> parameters;

    friend bool operator==(const ChatTool&, const ChatTool&) = default;
};

} // namespace pellandrine
