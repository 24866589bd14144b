#pragma once

#include "storage/ListFile.h"

#include <QtCore/QList>

#include <limits>
#include <memory>
#include <utility>

namespace quorvelle {

// The list a personal-list store shows and its file, with the one way every store changes it:
// setItems() keeps a new list and announces it only when it differs, save() writes the whole list
// (a preview store has no file and never touches the disk). `Store` is the QObject deriving from
// this, with a signal itemsChanged().
template <typename Store, typename Element>
class ListItems {
public:
    [[nodiscard]] const QList<Element>& items() const { return m_items; }
    [[nodiscard]] ListFile<Element>* file() const { return m_file.get(); }

protected:
    // Starts reading the file `name`: the list becomes its records followed by those added meanwhile,
    // at most `limit` of them (the others stay in the file).
    void openFile(Store* store, const typename ListFile<Element>::Services& services, const QString& name,
                  qsizetype limit = std::numeric_limits<qsizetype>::max())
    {
        m_file = std::make_unique<ListFile<Element>>(store, services, name, QString(), limit);
        m_file->load([this] { return m_items; }, [this](QList<Element> items) { setItems(std::move(items)); });
    }

    void setItems(QList<Element> items)
    {
        if (items == m_items)
            return;
        m_items = std::move(items);
        emit static_cast<Store*>(this)->itemsChanged();
    }

    void save()
    {
        if (m_file)
            m_file->save(m_items);
    }

    QList<Element> m_items;
    std::unique_ptr<ListFile<Element>> m_file;
};

} // namespace quorvelle
