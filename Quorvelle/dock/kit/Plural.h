#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The views' counts with their nouns, written by the same rule as every count the models write
// ("1 clip", "12 clips", in the user's locale's digits).
class Plural : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] static QString count(double count, const QString& one, const QString& many);
};

} // namespace quorvelle
