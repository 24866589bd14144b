/*
 * Keeps the snippets as rows for views and passes the whole list to m_file after changes. The
 * constructor starts the load, and its answer arrives in loaded(), which puts the stored snippets
 * behind those already added. add() and remove() change m_items between the begin and end calls
 * that tell views which rows move, then announce the count and save.
 */
#include "SnippetStore.h"

#include <PellandrineCore/store/ShownText.h>

namespace quorvelle {

using pellandrine::Snippet;

SnippetStore::SnippetStore(const Services& services, QObject* parent)
    : QAbstractListModel(parent)
    , m_file(this, services, QStringLiteral("snippets.json"), QStringLiteral("snippets"))
{
    // Set before load() starts, so the callback is in place for the first write.
    m_file.onWritten = [this] { emit written(); };
    m_file.load([this](const QList<Snippet>& stored) { loaded(stored); });
}

SnippetStore::~SnippetStore() = default;

void SnippetStore::loaded(QList<Snippet> stored)
{
    const bool addedBefore = !m_items.isEmpty();
    if (!stored.isEmpty()) {
        // The stored rows go after what was added meanwhile: with two snippets added and three
        // stored, rows 2 to 4 are inserted.
        const int first = int(m_items.size());
        beginInsertRows({}, first, first + int(stored.size()) - 1);
        m_items.append(std::move(stored));
        endInsertRows();
        emit countChanged();
    }
    emit hasLoadedChanged();
    // The file does not hold the snippets added before loading, so the joined list is written now.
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
    // From the last row up, so a removal does not shift the rows still to be looked at.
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
    m_file.save(m_items);
}

void SnippetStore::waitForWrites()
{
    m_file.waitForWrites();
}

int SnippetStore::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a snippet, and a snippet has no rows below it.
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
