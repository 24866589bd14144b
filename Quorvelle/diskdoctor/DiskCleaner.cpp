#include "DiskCleaner.h"

#include "platform/BackgroundWork.h"

#include <PellandrineCore/disk/DiskTrashText.h>

#include <QtCore/QPointer>

#include <algorithm>
#include <chrono>

namespace quorvelle {

namespace disk_cleaner_detail {

// A move of a few items ends in well under this; quitting does not wait longer for a stuck one.
constexpr std::chrono::milliseconds kQuitGrace{3000};

} // namespace disk_cleaner_detail

DiskCleaner::DiskCleaner(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_pool(std::make_unique<QThreadPool>())
{
    // Items go one after another, and two moves never race for the same file.
    m_pool->setMaxThreadCount(1);
}

DiskCleaner::~DiskCleaner()
{
    BackgroundWork::finish(m_pool, disk_cleaner_detail::kQuitGrace);
}

QVariant DiskCleaner::freeableBytesValue() const
{
    return m_freeableBytes ? QVariant::fromValue(*m_freeableBytes) : QVariant();
}

void DiskCleaner::setFreeableBytes(std::optional<qint64> value)
{
    if (m_freeableBytes == value)
        return;
    m_freeableBytes = value;
    emit freeableBytesChanged();
}

void DiskCleaner::setFreeable(qint64 bytes, const QList<pellandrine::CleanupItem>& items)
{
    m_freeableItems.clear();
    for (const pellandrine::CleanupItem& item : items)
        m_freeableItems.insert(item.url, item.bytes);
    setFreeableBytes(std::max<qint64>(bytes, 0));
}

void DiskCleaner::setRunning(int running)
{
    const bool was = isTrashing();
    m_running = running;
    if (was != isTrashing())
        emit isTrashingChanged();
}

void DiskCleaner::trashItems(const QList<pellandrine::CleanupItem>& items, QObject* receiver,
                             std::function<void(const Report&)> done)
{
    setRunning(m_running + 1);
    const QString home = m_services.home;
    const pellandrine::DiskAdvice::Move move = m_services.move;
    BackgroundWork::run(
        this, m_pool.get(), [items, home, move] { return pellandrine::DiskAdvice::trash(items, home, move); },
        [this, receiver = QPointer<QObject>(receiver), done = std::move(done)](const Report& report) {
            setRunning(m_running - 1);
            onFinish(pellandrine::DiskTrashText::title(report), pellandrine::DiskTrashText::message(report));
            onOutcome(!report.moved.isEmpty());
            // Only what the figure counted comes off it: large old files, items of other folders'
            // scans and items moved before were never in it.
            if (m_freeableBytes) {
                qint64 counted = 0;
                for (const pellandrine::CleanupItem& item : report.moved) {
                    const auto found = m_freeableItems.constFind(item.url);
                    if (found == m_freeableItems.cend())
                        continue;
                    counted += *found;
                    m_freeableItems.erase(found);
                }
                setFreeableBytes(std::max<qint64>(*m_freeableBytes - counted, 0));
            }
            if (receiver && done)
                done(report);
        });
}

} // namespace quorvelle
