#pragma once

#include "FaviconCache.h"
#include "storage/ListItems.h"

#include <PellandrineCore/extras/Bookmark.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvelle {

// Up to six web addresses for one-click opening, kept in bookmarks.json, with the sites' icons.
// A preview store (the gallery's) has no file and never touches the disk or the network.
class BookmarkStore : public QObject, public ListItems<BookmarkStore, pellandrine::Bookmark> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the extras")
    // Each bookmark as {id, url, shownURL, host, siteHost}: siteHost is the host its icon shows (no
    // "www."); url is the whole address, to open; the others are cut to what a row can show.
    Q_PROPERTY(QVariantList items READ itemList NOTIFY itemsChanged)
    Q_PROPERTY(quorvelle::FaviconCache* icons READ icons CONSTANT)
public:
    using Bookmark = pellandrine::Bookmark;
    static constexpr int kMaxBookmarks = 6;

    // The live store: starts reading bookmarks.json; its icons live in `icons`.
    BookmarkStore(const ListFile<Bookmark>::Services& services, std::unique_ptr<FaviconCache> icons,
                  QObject* parent = nullptr);
    // A preview of the sample texts that make addresses, with a preview icon cache.
    explicit BookmarkStore(const QStringList& samples, QObject* parent = nullptr);
    ~BookmarkStore() override;

    [[nodiscard]] QVariantList itemList() const;
    [[nodiscard]] FaviconCache* icons() const { return m_icons.get(); }

    [[nodiscard]] static std::optional<QUrl> normalize(const QString& text) { return Bookmark::normalize(text); }

    // Adds the typed address; false when it is no web address or six are kept already.
    Q_INVOKABLE bool add(const QString& text);
    void remove(const QUuid& id);
    Q_INVOKABLE void remove(const QString& id) { remove(QUuid(id)); }

signals:
    void itemsChanged();

private:
    std::unique_ptr<FaviconCache> m_icons;
};

} // namespace quorvelle
