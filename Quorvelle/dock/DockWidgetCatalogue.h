#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The widget catalogue for views, by raw value. A raw value that names no kind gives empty texts
// and false, so a view bound to a retired kind draws nothing instead of failing.
class DockWidgetCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList rawValues READ rawValues CONSTANT)
public:
    explicit DockWidgetCatalogue(QObject* parent = nullptr);

    // Every kind's raw value, in catalogue order.
    [[nodiscard]] QStringList rawValues() const;

    Q_INVOKABLE bool contains(const QString& rawValue) const;
    Q_INVOKABLE QString title(const QString& rawValue) const;
    Q_INVOKABLE QString description(const QString& rawValue) const;
    Q_INVOKABLE QString symbol(const QString& rawValue) const;
    Q_INVOKABLE bool opensSettingsOnTap(const QString& rawValue) const;
};

} // namespace quorvelle
