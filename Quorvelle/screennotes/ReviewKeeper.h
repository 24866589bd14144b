#pragma once

#include <PellandrineCore/screennotes/ReviewArchive.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtGui/QImage>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace quorvelle {

class Clock;
class Scheduler;
class ScreenNotesModel;
class SystemLog;

// Keeps the open screen review in a folder of its own (0700; files 0600, each written whole and
// atomically) while it is open, so that no quit, the user's or the session's end, loses its
// captures or notes: the next start brings it back. What changed is written a moment later, and
// what is still pending when the keeper goes; closing the review removes it. The files are written
// and read on a thread of the keeper's, never on the main thread.
class ReviewKeeper : public QObject {
    Q_OBJECT
public:
    struct Kept {
        pellandrine::ReviewArchive archive;
        QHash<QUuid, QImage> images;
    };

    static constexpr std::chrono::milliseconds kDelay { 300 };
    // What one capture's picture may weigh when read back.
    static constexpr qint64 kMaxPictureBytes = 256 << 20;

    ReviewKeeper(QString folder, Scheduler& scheduler, const Clock& clock, SystemLog& log, QObject* parent = nullptr);
    ~ReviewKeeper() override;

    // Reads what an earlier run kept; `loaded` has it on this thread, or nothing when none was kept
    // or it could not be read (the file is then set aside and logged). A note too long for its
    // field comes back cut, the file as it was copied aside. `notice` tells the user either, with
    // where the file went; empty otherwise. Changes are kept only once the reading is over, so
    // they never replace a review not read yet.
    void load(std::function<void(std::optional<Kept>, const QString& notice)> loaded);
    // The model's review changed: written a moment later, as it is then.
    void keep(const ScreenNotesModel& model);
    // The review was closed: nothing of it stays.
    void discard();
    // Writes what is pending now (a test, a quit) and waits for the writer.
    void flush();

    [[nodiscard]] const QString& folder() const { return m_folder; }

private:
    void write();

    QString m_folder;
    Scheduler& m_scheduler;
    const Clock& m_clock;
    SystemLog& m_log;
    const ScreenNotesModel* m_model = nullptr;
    QMetaObject::Connection m_modelGone;
    bool m_loaded = false;
    bool m_pending = false;
    quint64 m_generation = 0;
    // The pages whose picture is on disk already: a picture is written once.
    QSet<QUuid> m_picturesKept;
    std::unique_ptr<QThreadPool> m_writer;
};

} // namespace quorvelle
