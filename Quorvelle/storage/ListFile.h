#pragma once

#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QThreadPool>
#include <QtCore/QUuid>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace quorvelle {

// The JSON file behind one personal list ("habits.json", "todos.json", "bookmarks.json",
// "snippets.json" in the application's data folder): read once on a worker, then the whole list written after every
// change, one write after the other in the order of the changes. `Element` is a record with an
// `id` (QUuid) that the store can encode and decode.
//
// Nothing the user wrote is lost on the way: a file that cannot be read or decoded is moved aside
// (and logged) before any save could replace it, and a failed write leaves the file as it was, is
// told to the save watch and tried again until it goes through.
template <typename Element>
class ListFile {
public:
    struct Services {
        Paths& paths;
        Clock& clock;
        SystemLog& log;
    };
    using InMemory = std::function<QList<Element>()>;
    using Assign = std::function<void(QList<Element>)>;
    using Loaded = std::function<void(QList<Element>)>;

    // Reads nothing: load() does. `owner` receives the answers and must outlive this list file.
    // `what` names the list in a failed save's log line (the file's name when empty). `limit`: the
    // most records the owner keeps; a file with more (hand-edited, synced from elsewhere) gives the
    // first `limit`, and the others stay in the file as they are, written back behind the list at
    // every save.
    ListFile(QObject* owner, const Services& services, const QString& name, const QString& what = {},
             qsizetype limit = std::numeric_limits<qsizetype>::max())
        : m_owner(owner)
        , m_clock(services.clock)
        , m_log(services.log)
        , m_name(what.isEmpty() ? name : what)
        , m_store(services.paths.applicationSupportFile(name), pellandrine::JSONFileStore::kMaxSmallFileBytes)
        , m_writer(std::make_unique<QThreadPool>())
        , m_limit(limit)
    {
        // The read and the writes in the order they were asked for.
        m_writer->setMaxThreadCount(1);
    }
    ~ListFile() { BackgroundWork::finish(m_writer, std::chrono::milliseconds(2000)); }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    [[nodiscard]] bool hasLoaded() const { return m_hasLoaded; }
    [[nodiscard]] QString path() const { return m_store.url(); }

    // Reads the file on the worker. On the owner's thread the owner's list becomes the file's
    // records followed by those added meanwhile (`inMemory`, asked at that moment), through
    // `assign`; when some were added they are written at once, so quitting right after adding loses
    // nothing. No file is an empty list; a file that cannot be read is moved aside first.
    void load(InMemory inMemory, Assign assign)
    {
        load([this, inMemory = std::move(inMemory), assign = std::move(assign)](const QList<Element>& stored) {
            const QList<Element> added = inMemory();
            QList<Element> items = stored + added;
            if (items.size() > m_limit) {
                m_beyondLimit = items.mid(m_limit);
                items.resize(m_limit);
                m_log.write(QStringLiteral("%1 holds %2 entries, more than the %3 kept").arg(m_name).arg(m_limit + m_beyondLimit.size()).arg(m_limit),
                            QStringLiteral("the first %1 are used, the others stay in the file as they are").arg(m_limit));
            }
            assign(items);
            if (!added.isEmpty())
                save(items);
        });
    }

    // The same read for an owner that merges the file's records with its list itself (a list model
    // that announces each row): `loaded` gets them on the owner's thread, when saves are let
    // through, and saves the merge when it holds something the file does not.
    void load(Loaded loaded)
    {
        BackgroundWork::run(
            m_owner, m_writer.get(), [store = m_store, now = m_clock.now()] { return read(store, now); },
            [this, loaded = std::move(loaded)](const Read& read) {
                for (const auto& [what, error] : read.log)
                    m_log.write(what, error);
                m_hasLoaded = true;
                loaded(read.items);
            });
    }

    // Writes the whole list on the worker, after the writes asked for before. Before the first
    // read has ended nothing is written: the owner saves once it has merged what it loaded.
    void save(const QList<Element>& items)
    {
        if (!m_hasLoaded)
            return;
        m_latest = items;
        BackgroundWork::run(
            m_owner, m_writer.get(), [store = m_store, items = items + m_beyondLimit] { return store.save(items); },
            [this](const std::optional<pellandrine::StoreError>& error) {
                // A failed save is tried again with the list as it is then (the latest asked for),
                // until the disk takes it.
                if (error)
                    m_log.saveFailed(path(), QStringLiteral("cannot save %1").arg(m_name), error->describe(), m_owner,
                                     [this] { save(m_latest); });
                else
                    m_log.saved(path());
                if (onWritten)
                    onWritten();
            });
    }

    // Told after each write has ended, its failure logged.
    std::function<void()> onWritten;

    // What one read of a list file gave, and the log lines it asks for (written on the owner's
    // thread).
    struct Read {
        QList<Element> items;
        QList<QPair<QString, QString>> log;
    };

    // Reads a list file: moved aside when unreadable, identifiers made unique. Runs on a worker.
    static Read read(const pellandrine::JSONFileStore& store, const QDateTime& now)
    {
        Read read;
        auto loaded = store.template load<QList<Element>>([] { return QList<Element>(); });
        if (!loaded) {
            pellandrine::setAsideUnreadable(store.url(), loaded.error().describe(), now,
                                            [&read](const QString& what, const QString& error) {
                                                read.log.append({what, error});
                                            });
            return read;
        }
        read.items = std::move(loaded).value();
        // A record under an identifier already seen gets one of its own, so removing or toggling
        // one never reaches the other.
        QSet<QUuid> seen;
        seen.reserve(read.items.size());
        for (Element& element : read.items)
            if (seen.contains(element.id))
                element.id = QUuid::createUuid();
            else
                seen.insert(element.id);
        return read;
    }

    // Waits for the read and the writes handed to the worker so far, and delivers their answers.
    void waitForWrites()
    {
        m_writer->waitForDone();
        BackgroundWork::deliver(m_owner);
    }

private:
    QObject* m_owner;
    Clock& m_clock;
    SystemLog& m_log;
    QString m_name;
    pellandrine::JSONFileStore m_store;
    std::unique_ptr<QThreadPool> m_writer;
    qsizetype m_limit;
    // Records of the file beyond the limit, written back as they were read.
    QList<Element> m_beyondLimit;
    // The list of the latest save, for a save tried again.
    QList<Element> m_latest;
    bool m_hasLoaded = false;
};

} // namespace quorvelle
