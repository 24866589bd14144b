/*
 * Checks an animation description in JSON and copies it into an AnimationFile. parse goes from the
 * outside in: size, syntax, the set of keys, format and version, the two expected names, and last
 * the inputs through readInputs. The first check that fails ends the parsing with its reason. The
 * result is built in a local value and returned only after the last check, so a caller gets no
 * half-filled file.
 */
#include "AnimationFile.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QJsonValue>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>

namespace pellandrine {

namespace AnimationFileParsing {

bool isInputName(const QString& name)
{
    // The pattern is built once and shared by later calls. "wave2" passes; "2wave" and "wave-2" do
    // not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9]{0,31}$"));
    return pattern.match(name).hasMatch();
}

// Reads an object of name -> number into `into`; false with a reason when anything is off.
bool readInputs(const QJsonValue& value, const QString& key, bool positiveBounded, QMap<QString, double>& into,
                QString& reason)
{
    // A missing key arrives here as an undefined value, which is no object either. Both maps must
    // therefore be in the file, though each may be empty.
    if (!value.isObject()) {
        reason = QStringLiteral("\"%1\" is not an object").arg(key);
        return false;
    }
    const QJsonObject object = value.toObject();
    if (object.size() > AnimationFile::maxInputs) {
        reason = QStringLiteral("\"%1\" has more than %2 entries").arg(key).arg(AnimationFile::maxInputs);
        return false;
    }
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!isInputName(it.key())) {
            reason = QStringLiteral("\"%1\" has an entry with an unusable name").arg(key);
            return false;
        }
        if (!it.value().isDouble() || !std::isfinite(it.value().toDouble())) {
            reason = QStringLiteral("\"%1\" of \"%2\" is not a number").arg(it.key(), key);
            return false;
        }
        const double number = it.value().toDouble();
        // Only triggers are held to this range: 1.4 and 10 pass, 0 and 10.5 do not. Plain numbers
        // may be zero or negative.
        if (positiveBounded && (number <= 0 || number > AnimationFile::maxTriggerSeconds)) {
            reason = QStringLiteral("\"%1\" of \"%2\" lasts no time or too long").arg(it.key(), key);
            return false;
        }
        // Entries read before a failure stay in `into`. parse drops its whole file in that case,
        // and another caller would have to discard the map too.
        into.insert(it.key(), number);
    }
    return true;
}

} // namespace AnimationFileParsing

std::optional<AnimationFile> AnimationFile::parse(const QByteArray& data, const QString& artboard,
                                                  const QString& stateMachine, QString* error)
{
    QString reason;
    // `error` may be null. It is written only on failure, so after a success it still holds
    // whatever the caller had in it.
    const auto fail = [&](const QString& why) -> std::optional<AnimationFile> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (data.isEmpty())
        return fail(QStringLiteral("the file is empty"));
    // Tested before the JSON parser runs, which bounds its work; exactly 65536 bytes still pass.
    if (data.size() > maxBytes)
        return fail(QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(parseError.errorString());
    if (!document.isObject())
        return fail(QStringLiteral("the file is not a JSON object"));
    const QJsonObject object = document.object();
    static const QSet<QString> known{QStringLiteral("format"),   QStringLiteral("version"),
                                     QStringLiteral("artboard"), QStringLiteral("stateMachine"),
                                     QStringLiteral("numbers"),  QStringLiteral("triggers")};
    // A misspelt key is refused by name here instead of being silently ignored.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!known.contains(it.key()))
            return fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }
    if (object.value(QStringLiteral("format")) != QJsonValue(QStringLiteral("quorvelle-animation")))
        return fail(QStringLiteral("not an animation file of ours"));
    // Compared as JSON values, so the type counts as well: a version written as the text "1"
    // fails, and so does a missing one.
    if (object.value(QStringLiteral("version")) != QJsonValue(1))
        return fail(QStringLiteral("unknown version"));
    AnimationFile file;
    file.artboard = object.value(QStringLiteral("artboard")).toString();
    file.stateMachine = object.value(QStringLiteral("stateMachine")).toString();
    // toString gives an empty text for a missing or non-text value, and without the isString test
    // that would match an empty expected name.
    if (!object.value(QStringLiteral("artboard")).isString() || file.artboard != artboard)
        return fail(QStringLiteral("no artboard \"%1\"").arg(artboard));
    if (!object.value(QStringLiteral("stateMachine")).isString() || file.stateMachine != stateMachine)
        return fail(QStringLiteral("no state machine \"%1\"").arg(stateMachine));
    // The triggers are read only once the numbers are good, so `reason` holds the first failure.
    if (!AnimationFileParsing::readInputs(object.value(QStringLiteral("numbers")), QStringLiteral("numbers"), false,
                                          file.numbers, reason)
        || !AnimationFileParsing::readInputs(object.value(QStringLiteral("triggers")), QStringLiteral("triggers"), true,
                                             file.triggerSeconds, reason))
        return fail(reason);
    return file;
}

} // namespace pellandrine
