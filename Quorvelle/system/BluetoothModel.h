#pragma once

#include <PellandrineCore/system/BluetoothReading.h>

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QThreadPool;

namespace quorvelle {

class SystemReaders;
class Workspace;

// Whether Bluetooth is on and which devices are connected, for the Bluetooth tile, which refreshes
// it while it is shown. Linux asks no permission to read Bluetooth, so the first refresh makes the
// access "allowed"; "notAsked" (before that) and "denied" are kept for the tile's states. One
// reading runs at a time, off the main thread.
class BluetoothModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LiveModels")
    // "notAsked", "allowed" or "denied".
    Q_PROPERTY(QString access READ access NOTIFY accessChanged)
    // A BluetoothReading; undefined until the first reading has finished.
    Q_PROPERTY(QVariant reading READ reading NOTIFY readingChanged)
public:
    // The desktop entries of Bluetooth settings, tried in this order.
    static const QStringList settingsApplications;

    // The pool and the workspace (may be null) must outlive the model.
    BluetoothModel(std::shared_ptr<const SystemReaders> readers, QThreadPool& pool, Workspace* workspace,
                   QObject* parent = nullptr);

    [[nodiscard]] QString access() const { return m_access; }
    [[nodiscard]] QVariant reading() const;
    [[nodiscard]] const std::optional<pellandrine::BluetoothReading>& currentReading() const { return m_reading; }
    [[nodiscard]] bool isReading() const { return m_isReading; }

    Q_INVOKABLE void refresh();
    // The tile's click: the Bluetooth settings once access is known; nothing before.
    Q_INVOKABLE void click();
    // Opens the first installed Bluetooth settings application; none installed: nothing.
    Q_INVOKABLE void openSettings(const QString& access);

signals:
    void accessChanged();
    void readingChanged();

private:
    void setAccess(const QString& access);

    std::shared_ptr<const SystemReaders> m_readers;
    QThreadPool& m_pool;
    Workspace* m_workspace;
    QString m_access = QStringLiteral("notAsked");
    std::optional<pellandrine::BluetoothReading> m_reading;
    bool m_isReading = false;
};

} // namespace quorvelle
