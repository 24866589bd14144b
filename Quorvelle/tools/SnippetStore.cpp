#include "SnippetStore.h"

#include "storage/ListFile.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/store/ShownText.h>

#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>

namespace quorvelle {

using pellandrine::Snippet;

namespace {

constexpr std::chrono::milliseconds kSnippetStoreWriteGrace{2000};

} // namespace

SnippetStore::SnippetStore(const Services& services, QObject* parent)
    : QAbstractListModel(parent)
    , m_clock(services.clock)
    , m_log(services.log)
    , m_store(services.paths.applicationSupportFile(QStringLiteral("snippets.json")),
              pellandrine::JSONFileStore::kMaxSmallFileBytes)
    , m_writer(std::make_unique<QThreadPool>())
{
    m_writer->setMaxThreadCount(1);
    BackgroundWork::run(this, m_writer.get(),
                        [store = m_store, now = m_clock.now()] { return ListFile<Snippet>::read(store, now); },
                        [this](const ListFile<Snippet>::Read& read) {
                            for (const auto& [what, error] : read.log)
                                m_log.write(what, error);
                            loaded(read.items);
                        });
}

SnippetStore::~SnippetStore()
{
    BackgroundWork::finish(m_writer, kSnippetStoreWriteGrace);
}

void SnippetStore::loaded(QList<Snippet> stored)
{
    const bool addedBefore = !m_items.isEmpty();
    if (!stored.isEmpty()) {
        const int first = int(m_items.size());
        beginInsertRows({}, first, first + int(stored.size()) - 1);
        m_items.append(std::move(stored));
        endInsertRows();
        emit countChanged();
    }
    m_hasLoaded = true;
    emit hasLoadedChanged();
    if (addedBefore)
        save();
}

void SnippetStore::add(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    beginInsertRows({}, 0, 0);
    m_items.prepend(Snippet{QUuid::createUuid(), trimmed});
    endInsertRows();
    emit countChanged();
    save();
}

void SnippetStore::remove(const QUuid& id)
{
    bool removed = false;
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        if (m_items.at(row).id != id)
            continue;
        beginRemoveRows({}, row, row);
        m_items.removeAt(row);
        endRemoveRows();
        removed = true;
    }
    if (removed)
        emit countChanged();
    save();
}

void SnippetStore::remove(const QString& id)
{
    remove(QUuid(id));
}

void SnippetStore::save()
{
    if (!m_hasLoaded)
        return;
    BackgroundWork::run(
        this, m_writer.get(), [store = m_store, items = m_items] { return store.save(items); },
        [this](const std::optional<pellandrine::StoreError>& error) {
            if (error)
                m_log.write(QStringLiteral("cannot save snippets"), error->describe());
            emit written();
        });
}

void SnippetStore::waitForWrites()
{
    m_writer->waitForDone();
}

int SnippetStore::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant SnippetStore::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Snippet& snippet = m_items.at(index.row());
    switch (role) {
    case IdRole:
        return snippet.id.toString(QUuid::WithoutBraces);
    case TextRole:
        return snippet.text;
    case ShownTextRole:
    case Qt::DisplayRole:
        return pellandrine::ShownText::cut(snippet.text);
    default:
        return {};
    }
}

QHash<int, QByteArray> SnippetStore::roleNames() const
{
    return {{IdRole, "snippetID"}, {TextRole, "text"}, {ShownTextRole, "shownText"}};
}

} // namespace quorvelle
