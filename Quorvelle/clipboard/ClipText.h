#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The shelf views' texts for a clip, worked out by the core's rules: link titles, day
// labels, ages and swatch colours. Ages and days are told from the moment the view gives (the
// shelf's `now`, which moves on while it is shown).
class ClipText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] static QString linkTitle(const QString& text);
    Q_INVOKABLE [[nodiscard]] static QString relativeAge(const QDateTime& createdAt, const QDateTime& now);
    // The label above a card, or an empty text for none; `previous` is the clip before it in the
    // strip (an invalid date for the first card).
    Q_INVOKABLE [[nodiscard]] static QString dayHeader(
        const QDateTime& createdAt, const QVariant& previous, const QDateTime& now);
    // The colour a hexadecimal text names, grey for any other text.
    Q_INVOKABLE [[nodiscard]] static QColor swatchColor(const QString& text);
};

} // namespace quorvelle
