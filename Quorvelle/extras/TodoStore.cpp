/*
 * Keeps the task list in memory and turns it into rows for QML. Each edit works on a copy of
 * m_items, passes it to setItems() and then calls save(), so the list is replaced before it is
 * saved. The rows are rebuilt from the tasks on each read.
 */
#include "TodoStore.h"

#include <PellandrineCore/store/ShownText.h>

namespace quorvelle {

namespace {

QVariantList todoStoreRows(const QList<pellandrine::Todo>& todos)
{
    QVariantList list;
    list.reserve(todos.size());
    // Ids go out as text without braces, and QUuid parses that form again in the string overloads
    // of toggle() and remove(). The cut applies to the row's title; the task keeps its own.
    for (const pellandrine::Todo& todo : todos)
        list.append(QVariantMap{{QStringLiteral("id"), todo.id.toString(QUuid::WithoutBraces)},
                                {QStringLiteral("title"), pellandrine::ShownText::cut(todo.title)},
                                {QStringLiteral("isDone"), todo.isDone}});
    return list;
}

} // namespace

TodoStore::TodoStore(const ListFile<Todo>::Services& services, QObject* parent)
    : QObject(parent)
{
    openFile(this, services, QStringLiteral("todos.json"));
}

TodoStore::TodoStore(const QList<PreviewSample>& samples, QObject* parent)
    : QObject(parent)
{
    // Filled directly, with a fresh id per sample, and no file is opened.
    for (const PreviewSample& sample : samples)
        m_items.append(Todo{QUuid::createUuid(), sample.title, sample.isDone, {}});
}

TodoStore::~TodoStore() = default;

QList<pellandrine::Todo> TodoStore::pending() const
{
    QList<Todo> open;
    for (const Todo& todo : m_items)
        if (!todo.isDone)
            open.append(todo);
    return open;
}

QVariantList TodoStore::itemList() const
{
    return todoStoreRows(m_items);
}

QVariantList TodoStore::pendingList() const
{
    return todoStoreRows(pending());
}

void TodoStore::add(const QString& title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    QList<Todo> items = m_items;
    items.append(Todo{QUuid::createUuid(), trimmed, false, {}});
    setItems(std::move(items));
    save();
}

void TodoStore::toggle(const QUuid& id)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // An id that matches no task falls out of the loop, with nothing replaced or saved.
        if (m_items.at(i).id != id)
            continue;
        QList<Todo> items = m_items;
        items[i].isDone = !items[i].isDone;
        setItems(std::move(items));
        save();
        return;
    }
}

void TodoStore::remove(const QUuid& id)
{
    QList<Todo> items = m_items;
    // Unlike toggle(), an unknown id still goes through setItems() and save(), with an unchanged
    // list.
    items.removeIf([&id](const Todo& todo) { return todo.id == id; });
    setItems(std::move(items));
    save();
}

void TodoStore::clearDone()
{
    QList<Todo> items = m_items;
    items.removeIf([](const Todo& todo) { return todo.isDone; });
    setItems(std::move(items));
    save();
}

} // namespace quorvelle
