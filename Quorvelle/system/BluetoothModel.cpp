/*
 * Keeps the latest Bluetooth reading and announces it only when it differs from the one held.
 * refresh() hands the read to the pool, and its answer comes back through BackgroundWork to update
 * m_reading. m_isReading, set before the hand-over and cleared by the answer, keeps reads from
 * overlapping.
 */
#include "BluetoothModel.h"

#include "platform/BackgroundWork.h"
#include "platform/SystemReaders.h"
#include "platform/Workspace.h"

#include <QtCore/QThread>

namespace quorvelle {

const QStringList BluetoothModel::settingsApplications{
    QStringLiteral("gnome-bluetooth-panel"),   QStringLiteral("org.gnome.Settings"),
    QStringLiteral("kcm_bluetooth"),           QStringLiteral("blueman-manager"),
    QStringLiteral("blueberry"),               QStringLiteral("org.xfce.xfce4-settings-manager"),
};

BluetoothModel::BluetoothModel(std::shared_ptr<const SystemReaders> readers, QThreadPool& pool, Workspace* workspace,
                               QObject* parent)
    : QObject(parent)
    , m_readers(std::move(readers))
    , m_pool(pool)
    , m_workspace(workspace)
{
}

QVariant BluetoothModel::reading() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

void BluetoothModel::setAccess(const QString& access)
{
    if (m_access == access)
        return;
    m_access = access;
    emit accessChanged();
}

void BluetoothModel::refresh()
{
    Q_ASSERT(QThread::currentThread() == thread());
    setAccess(QStringLiteral("allowed"));
    // A refresh asked for during a read is dropped, not queued; the running read's answer serves
    // both.
    if (m_isReading)
        return;
    m_isReading = true;
    // The worker holds its own shared pointer to the readers, so they last until the read ends.
    BackgroundWork::run(this, &m_pool, [readers = m_readers] { return readers->bluetooth(); },
                        [this](const pellandrine::BluetoothReading& reading) {
                            // Cleared before the comparison, as an unchanged reading returns early
                            // and would otherwise block later refreshes. An empty m_reading equals
                            // no reading, so the first is announced.
                            m_isReading = false;
                            if (m_reading == reading)
                                return;
                            m_reading = reading;
                            emit readingChanged();
                        });
}

void BluetoothModel::click()
{
    if (m_access != QStringLiteral("notAsked"))
        openSettings(m_access);
}

void BluetoothModel::openSettings(const QString&)
{
    // Linux has no privacy page for Bluetooth: every access opens the Bluetooth settings.
    if (!m_workspace)
        return;
    for (const QString& id : settingsApplications) {
        if (m_workspace->launchApplication(id))
            return;
    }
}

} // namespace quorvelle
