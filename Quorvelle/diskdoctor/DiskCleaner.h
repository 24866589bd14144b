#pragma once

#include <PellandrineCore/disk/CleanupItem.h>
#include <PellandrineCore/disk/DiskAdvice.h>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QThreadPool>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvelle {

// The one way items leave the disk: moves them to the Trash on a worker, tells the user what moved
// and what stayed, tells Buddy whether anything moved, and keeps the bytes the last home scan found
// to free, which the bar's disk tile shows. One per process, held by the widget context.
class DiskCleaner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    // Undefined until the first home scan has finished.
    Q_PROPERTY(QVariant freeableBytes READ freeableBytesValue NOTIFY freeableBytesChanged)
    Q_PROPERTY(bool isTrashing READ isTrashing NOTIFY isTrashingChanged)
public:
    using Report = pellandrine::DiskAdvice::TrashReport;

    struct Services {
        // The user's home folder, which the move's safety check protects.
        QString home;
        // Moves one path to the Trash; the desktop's Trash when empty.
        pellandrine::DiskAdvice::Move move = {};
    };

    explicit DiskCleaner(Services services, QObject* parent = nullptr);
    // Waits a short while for a move that still runs; one that does not end by then is let go.
    ~DiskCleaner() override;

    [[nodiscard]] std::optional<qint64> freeableBytes() const { return m_freeableBytes; }
    [[nodiscard]] QVariant freeableBytesValue() const;
    [[nodiscard]] bool isTrashing() const { return m_running > 0; }

    // After a home scan: the bytes it found to free and the items they are made of. A later move
    // lowers the figure only by the moved items among these, each once.
    void setFreeable(qint64 bytes, const QList<pellandrine::CleanupItem>& items);

    // Moves `items` on a worker and returns at once. When the move ends: `isTrashing` goes false,
    // `onFinish` gets the texts, `onOutcome` whether anything moved, the freeable figure drops,
    // and then `done` gets the report, while `receiver` lives.
    void trashItems(const QList<pellandrine::CleanupItem>& items, QObject* receiver,
                    std::function<void(const Report&)> done);

    // Set at launch: the toast, and Buddy's reaction.
    std::function<void(const QString& title, const QString& message)> onFinish = [](const QString&, const QString&) {};
    std::function<void(bool moved)> onOutcome = [](bool) {};

signals:
    void freeableBytesChanged();
    void isTrashingChanged();

private:
    void setFreeableBytes(std::optional<qint64> value);
    void setRunning(int running);

    Services m_services;
    std::optional<qint64> m_freeableBytes;
    // Bytes of the last home scan's freeable items, by path, not yet moved.
    QHash<QString, qint64> m_freeableItems;
    int m_running = 0;
    std::unique_ptr<QThreadPool> m_pool;
};

} // namespace quorvelle
