#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QThreadPool;

namespace quorvelle {

class Clock;
class Paths;
class Scheduler;
class SystemLog;

// The quick note: one free text, kept in QuickNote.txt exactly as typed (UTF-8, nothing added).
// Loaded in the background when made; written in the background half a second after the last
// change, the writes in the order of the changes, so the file always ends with the latest text.
//
// Nothing typed is lost: a file that cannot be read, is not a regular file, is larger than
// kMaxFileBytes or is not UTF-8 is moved aside (and logged, and said in the panel) before anything
// replaces it, text typed before the file has loaded is kept after the loaded note, and a save
// still waiting out its half second is written at once when the panel closes or the note goes (at
// quit). Text that could not be saved by then (a note made read-only) is kept beside the note.
//
// Nothing another program writes to the note is lost either: the file is watched, and a change
// made while no edit of ours waits to be saved is taken in; one that meets an edit of ours is kept
// beside the note before the edit is written, and the panel says where.
class QuickNote : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the tool models")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    // The first line that is not blank, untrimmed, cut as ShownText cuts what a view is given;
    // undefined when there is none.
    Q_PROPERTY(QVariant firstLine READ firstLineValue NOTIFY textChanged)
    Q_PROPERTY(int maxFileBytes READ maxFileBytes CONSTANT)
    // Why the latest save failed (the system's reason); empty once the text is on the disk. The text
    // stays in memory and is saved again until a save goes through.
    Q_PROPERTY(QString saveFailure READ saveFailure NOTIFY saveFailureChanged)
    // What the user should know of the note's file: where a version of it was kept, and why.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
public:
    struct Services {
        Paths& paths;
        Clock& clock;
        Scheduler& scheduler;
        SystemLog& log;
    };

    static constexpr std::chrono::milliseconds kSaveDelay{500};
    // How long a change of the file is let settle before it is read (a program writes in pieces).
    static constexpr std::chrono::milliseconds kWatchDelay{200};
    // A note file larger than this is no quick note: it is set aside whole rather than loaded into
    // an editor that would stall the application laying it out.
    static constexpr qint64 kMaxFileBytes = 1 << 20;

    // Starts loading the note file.
    explicit QuickNote(const Services& services, QObject* parent = nullptr);
    ~QuickNote() override;

    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] bool hasLoaded() const { return m_hasLoaded; }
    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] static int maxFileBytes() { return int(kMaxFileBytes); }
    [[nodiscard]] std::optional<QString> firstLine() const;
    [[nodiscard]] const QString& saveFailure() const { return m_saveFailure; }
    [[nodiscard]] const QString& notice() const { return m_notice; }

    // Stores the text; once loaded, every assignment (also of the same text) schedules a save.
    void setText(const QString& text);
    // Writes the current text 0.5 s from now, unless a newer save comes first.
    void save();
    // Writes a save that is still waiting, now; nothing when none is.
    Q_INVOKABLE void flush();

    // For a destructor that must not leave a write half done, and for tests: waits for the writes
    // already handed to the writer.
    void waitForWrites();

signals:
    void textChanged();
    void hasLoadedChanged();
    void saveFailureChanged();
    void noticeChanged();
    // After each write of the file (tests wait on it).
    void written();

private:
    void loaded(const std::optional<QString>& text);
    void write();
    void setSaveFailure(const QString& reason);
    void setNotice(const QString& notice);
    void watch();
    // Reads the file after another program changed it, and takes the change in.
    void check();
    [[nodiscard]] QVariant firstLineValue() const;

    Clock& m_clock;
    Scheduler& m_scheduler;
    SystemLog& m_log;
    QString m_path;
    // One writer thread: writes run in the order they were handed over.
    std::unique_ptr<QThreadPool> m_writer;
    QString m_text;
    bool m_hasLoaded = false;
    // Text assigned before loading finished.
    bool m_typedBeforeLoad = false;
    // Moves with every save; a delayed save that is not the latest does nothing.
    quint64 m_saveGeneration = 0;
    // A save is waiting out its delay.
    bool m_savePending = false;
    QString m_saveFailure;
    QString m_notice;
    // What the file holds as far as we know (read or written by us); nothing while there is none.
    std::optional<QString> m_disk;
    // Writes handed to the writer and not yet answered.
    int m_writing = 0;
    quint64 m_checkGeneration = 0;
    QFileSystemWatcher* m_watcher = nullptr;
};

} // namespace quorvelle
