#include "DiskItem.h"

#include <QtCore/QTimeZone>

#include <vector>

namespace pellandrine {

namespace {

// Not lastPathComponent, on purpose: this runs for every file of a scan, whose paths the scanner
// joins without trailing slashes, so it takes what follows the last slash and nothing more.
QString diskItemLastComponent(const QString& path)
{
    if (path == QLatin1String("/"))
        return path;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

DiskItem::DiskItem(QString url_, Kind kind_, qint64 size_, qint64 fileCount_, QDateTime modified_,
                   std::optional<QDateTime> accessed_, std::vector<DiskItemPtr> children_, bool exactPath_,
                   qint64 length_)
    : id(kind_ == Kind::smallItems ? url_ + QStringLiteral("/\u0001small") : url_)
    , url(std::move(url_))
    , name(kind_ == Kind::smallItems ? QStringLiteral("Smaller items") : diskItemLastComponent(url))
    , kind(kind_)
    , size(size_)
    , length(length_ < 0 ? size_ : length_)
    , fileCount(fileCount_)
    , modified(std::move(modified_))
    , accessed(std::move(accessed_))
    , children(std::move(children_))
    , exactPath(exactPath_)
{
}

DiskItem::~DiskItem()
{
    std::vector<DiskItemPtr> pending = std::move(children);
    while (!pending.empty()) {
        DiskItemPtr item = std::move(pending.back());
        pending.pop_back();
        // The last owner takes the node's children before it goes, so no destructor below
        // this one recurses.
        if (item.use_count() == 1 && !item->children.empty()) {
            auto& orphans = const_cast<DiskItem&>(*item).children;
            for (DiskItemPtr& orphan : orphans)
                pending.push_back(std::move(orphan));
            orphans.clear();
        }
    }
}

const QDateTime& DiskItem::distantPast()
{
    static const QDateTime past(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    return past;
}

} // namespace pellandrine
