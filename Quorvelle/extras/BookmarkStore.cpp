/*
 * Holds a short list of web addresses and turns it into plain maps for the views. Text, typed or
 * sample, has to pass normalize() before it becomes a bookmark. Adding and removing both change a
 * copy of the list, hand it to setItems() and then call save().
 */
#include "BookmarkStore.h"

#include <PellandrineCore/extras/SiteHost.h>
#include <PellandrineCore/store/ShownText.h>

namespace quorvelle {

BookmarkStore::BookmarkStore(const ListFile<Bookmark>::Services& services, std::unique_ptr<FaviconCache> icons,
                             QObject* parent)
    : QObject(parent)
    , m_icons(std::move(icons))
{
    openFile(this, services, QStringLiteral("bookmarks.json"), kMaxBookmarks);
}

BookmarkStore::BookmarkStore(const QStringList& samples, QObject* parent)
    : QObject(parent)
    , m_icons(std::make_unique<FaviconCache>())
{
    // Samples that normalize() turns down are left out. The rest go straight into m_items with no
    // save(), as this constructor opens no file.
    for (const QString& sample : samples)
        if (const auto url = normalize(sample))
            m_items.append(Bookmark{QUuid::createUuid(), *url, {}});
}

BookmarkStore::~BookmarkStore() = default;

QVariantList BookmarkStore::itemList() const
{
    QVariantList list;
    list.reserve(m_items.size());
    using pellandrine::ShownText::cut;
    for (const Bookmark& bookmark : m_items)
        list.append(QVariantMap{{QStringLiteral("id"), bookmark.id.toString(QUuid::WithoutBraces)},
                                {QStringLiteral("url"), bookmark.url.toString()},
                                {QStringLiteral("shownURL"), cut(bookmark.url.toString())},
                                {QStringLiteral("host"), cut(bookmark.url.host())},
                                {QStringLiteral("siteHost"), cut(pellandrine::SiteHost::of(bookmark.url))}});
    return list;
}

bool BookmarkStore::add(const QString& text)
{
    // The limit comes first, so a seventh address is refused however well formed it is. Duplicates
    // are not looked for: the same address added twice makes two bookmarks with different ids.
    if (m_items.size() >= kMaxBookmarks)
        return false;
    const auto url = normalize(text);
    if (!url)
        return false;
    QList<Bookmark> items = m_items;
    items.append(Bookmark{QUuid::createUuid(), *url, {}});
    setItems(std::move(items));
    save();
    return true;
}

void BookmarkStore::remove(const QUuid& id)
{
    QList<Bookmark> items = m_items;
    items.removeIf([&id](const Bookmark& bookmark) { return bookmark.id == id; });
    setItems(std::move(items));
    save();
}

} // namespace quorvelle
