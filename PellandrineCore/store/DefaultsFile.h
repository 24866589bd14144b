#pragma once

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace pellandrine {

// The kinds of value the user defaults hold, each under its name in the file.
enum class DefaultsKind { Bool, Integer, Double, String, StringList, Dictionary, Date, Data };

// The user-defaults file: one JSON object whose every key maps to {"kind": ..., "value": ...}, so a
// value comes back with the kind it was written with ("bool", "integer", "double", "string",
// "stringList", "dictionary", "date", "data").
//
// An entry this version cannot read (a kind it does not know, a value that does not fit its kind) is
// not the user's loss: it stays in `unread` exactly as it was and goes back into the file at every
// save until the application sets that key itself.
struct DefaultsFile {
    // The entries that were understood: bool, qint64, double, QString, QStringList, QVariantMap,
    // QDateTime (UTC) or QByteArray.
    QHash<QString, QVariant> values;
    // The entries that were not, as they stand in the file.
    QJsonObject unread;
    // Why each entry of `unread` was not understood, by key.
    QHash<QString, QString> reasons;

    [[nodiscard]] static DefaultsFile decode(const QJsonObject& file);
    // The file's object for `values`; an entry of `kept` (entries of the file the application has
    // not set since it read them) stands in for the value of the same key. A value of a type the
    // file has no kind for is left out.
    [[nodiscard]] static QJsonObject encode(const QHash<QString, QVariant>& values, const QJsonObject& kept = {});

    // The kind a value is kept as, or nothing for a type the file has no kind for.
    [[nodiscard]] static std::optional<DefaultsKind> kindOf(const QVariant& value);
};

} // namespace pellandrine
