#pragma once

#include "storage/ListItems.h"

#include <PellandrineCore/extras/Todo.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvelle {

// The day's tasks, open or done, kept in todos.json; no limit on their number. A preview store
// (the gallery's) has no file and never touches the disk.
class TodoStore : public QObject, public ListItems<TodoStore, pellandrine::Todo> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    // Each task as {id, title, isDone}.
    Q_PROPERTY(QVariantList items READ itemList NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList pending READ pendingList NOTIFY itemsChanged)
public:
    using Todo = pellandrine::Todo;

    struct PreviewSample {
        QString title;
        bool isDone = false;
    };

    // The live store: starts reading todos.json.
    explicit TodoStore(const ListFile<Todo>::Services& services, QObject* parent = nullptr);
    explicit TodoStore(const QList<PreviewSample>& samples, QObject* parent = nullptr);
    ~TodoStore() override;

    // The open tasks, in list order.
    [[nodiscard]] QList<Todo> pending() const;
    [[nodiscard]] QVariantList itemList() const;
    [[nodiscard]] QVariantList pendingList() const;

    // A new open task with this title, trimmed; nothing when blank.
    Q_INVOKABLE void add(const QString& title);
    void toggle(const QUuid& id);
    Q_INVOKABLE void toggle(const QString& id) { toggle(QUuid(id)); }
    void remove(const QUuid& id);
    Q_INVOKABLE void remove(const QString& id) { remove(QUuid(id)); }
    // Removes the done tasks; writes the list also when there were none.
    Q_INVOKABLE void clearDone();

signals:
    void itemsChanged();
};

} // namespace quorvelle
