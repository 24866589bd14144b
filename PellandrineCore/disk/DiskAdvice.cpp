/*
 * Words the result of a disk scan and moves chosen items to the Trash. The texts are put together
 * from the findings and the scanned tree, and the summary takes its figure from freeableBytes().
 * trash() is the part that changes the disk: for each item it asks isSafeToTrash(), walks to the
 * item through held folders, compares its type with what the scan recorded and hands it to the
 * mover, or goes one level down through trashContents() when just the contents are to go. The path
 * check has to come before the walk, and the type check before the move.
 */
#include "DiskAdvice.h"

#include "DesktopTrash.h"
#include "DiskLayout.h"
#include "DiskScanner.h"
#include "DiskSelection.h"
#include "FindingGroup.h"

#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/time/RelativeAge.h>
#include <PellandrineCore/system/ByteCount.h>
#include <PellandrineCore/system/CountText.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellandrine {

namespace disk_advice_detail {

// Whether `p` lies inside a volume that udisks mounted for a user (/run/media/<user>/<volume>/...):
// the runtime folder is the system's, the files on the user's drives are the user's. The mount
// point itself and the folders above it are not.
bool isInRemovableVolume(const QString& p)
{
    static const QString media = QStringLiteral("/run/media/");
    // After the prefix come the user, the volume and something in it: "/run/media/me/usb/a"
    // counts, "/run/media/me/usb" does not.
    return p.startsWith(media) && p.mid(media.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts).size() >= 3;
}

// The refusals for one written form of a path against every form of the home folder.
bool isRefused(const QString& p, const QStringList& homes)
{
    // Handled first, because the test for ancestors appends a slash, and "//" would match no home
    // folder.
    if (p == QLatin1String("/"))
        return true;
    bool insideHome = false;
    for (const QString& h : homes) {
        // With home /home/me, "/home" is refused because "/home/me" starts with "/home/"; the
        // slash keeps "/ho" from matching.
        if (p == h || h.startsWith(p + QLatin1Char('/')))
            return true;
        // Compared for equality, here and in the next loop: the folder itself is refused, while
        // this test lets through what lies inside it.
        for (const QString& name : DiskLayout::homeFolderNames()) {
            if (p == DiskLayout::join(h, name))
                return true;
        }
        for (const QString& folder : DiskLayout::protectedHomePaths(h)) {
            if (p == folder)
                return true;
        }
        if (p == DiskLayout::trashPath(h))
            return true;
        // Being below one written form of the home folder is enough; the flag then skips the
        // second list of system folders.
        insideHome = insideHome || DiskLayout::isAtOrBelow(p, h);
    }
    // This list applies inside the home folder too. The exception for mounted volumes belongs to
    // it alone and does not reach the list after it.
    for (const QString& system : DiskScanner::systemPaths()) {
        if (DiskLayout::isAtOrBelow(p, system) && !isInRemovableVolume(p))
            return true;
    }
    // The system's own folders and what is in them; a home folder that lives below one of them
    // (/var/home) keeps its own contents movable.
    if (!insideHome) {
        for (const QString& system : DiskLayout::protectedSystemPaths()) {
            if (DiskLayout::isAtOrBelow(p, system))
                return true;
        }
    }
    return false;
}

// The path with its folder's links resolved and its own name kept: an item that is a link is
// judged, and moved, as the link.
QString realForm(const QString& path)
{
    if (path == QLatin1String("/"))
        return path;
    const QFileInfo info(path);
    // The folder is resolved, not the item: if /tmp/l links to /etc, "/tmp/l/x" becomes "/etc/x",
    // while "/tmp/l" stays as it is.
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist; the empty result tells
    // isSafeToTrash() that there is no second form to judge.
    if (folder.isEmpty())
        return QString();
    return DiskLayout::join(folder, info.fileName());
}

// The first words of answer() for an item that lies in a finding.
QString verdict(CleanupRisk risk)
{
    switch (risk) {
    case CleanupRisk::safe:
        return QStringLiteral("Yes, most likely.");
    case CleanupRisk::review:
        return QStringLiteral("Probably, but look first.");
    case CleanupRisk::careful:
        return QStringLiteral("Maybe. Only you know.");
    }
    return {};
}

// Left out of the headline and of the titles in the summary, where the Trash gets a sentence of
// its own.
bool countsTowardsGroups(const DiskFinding& finding)
{
    return finding.rule != FindingRule::oldSimulatorRuntimes && finding.rule != FindingRule::trash;
}

// The names in a folder opened as a descriptor; none when it cannot be read.
std::optional<QList<QByteArray>> listNames(int fd)
{
    QList<QByteArray> names;
    std::array<char, 32768> buffer;
    for (;;) {
        // One read returns as many records as fit the buffer, and 0 marks the end. An error gives
        // up the names read so far, so a partly read folder is not taken for a complete one.
        const ssize_t read = ::getdents64(fd, buffer.data(), buffer.size());
        if (read < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (read == 0)
            return names;
        // Records differ in length, and d_reclen leads to the next one. The name is copied out
        // because the next read fills the same buffer again.
        for (ssize_t offset = 0; offset < read;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                names.append(QByteArray(name));
        }
    }
}

} // namespace disk_advice_detail

qint64 DiskAdvice::totalBytes(const QList<CleanupItem>& items)
{
    qint64 total = 0;
    for (const CleanupItem& item : items)
        total += item.bytes;
    return total;
}

qint64 DiskAdvice::freeableBytes(const QList<DiskFinding>& findings)
{
    // DiskSelection chooses the items that count; countsTowardsGroups() has no part in this sum.
    return totalBytes(DiskSelection::freeableItems(findings));
}

QString DiskAdvice::headline(const QList<DiskFinding>& findings)
{
    using namespace disk_advice_detail;
    QList<std::pair<FindingGroup, qint64>> totals;
    for (const DiskFinding& finding : findings) {
        const auto group = finding.rule.group();
        if (!countsTowardsGroups(finding) || !group)
            continue;
        // Findings of one group are added up, with the groups in order of first appearance; the
        // stable sort below keeps that order between equal totals. Groups of 2, 5 and 3 GB give a
        // headline naming the 5 and then the 3.
        auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& entry) { return entry.first == *group; });
        if (it == totals.end())
            totals.append({*group, finding.bytes()});
        else
            it->second += finding.bytes();
    }
    // Groups without bytes are dropped, so findings that add up to nothing still give the tidy
    // text.
    totals.removeIf([](const auto& entry) { return entry.second <= 0; });
    std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (totals.isEmpty())
        return QStringLiteral("Your computer looks tidy.");
    QString text = QStringLiteral("Mostly ") + totals[0].first.title().toLower();
    if (totals.size() > 1)
        text += QStringLiteral(" and ") + totals[1].first.title().toLower();
    return text + QLatin1Char('.');
}

QString DiskAdvice::summary(const DiskItem& root, const QList<DiskFinding>& findings)
{
    using namespace disk_advice_detail;
    QString text = root.name + QStringLiteral(" uses ") + ByteCount::format(root.size) + QLatin1Char('.');
    QStringList biggest;
    // Takes the first two children that are not smallItems entries, and so relies on the children
    // being ordered largest first.
    for (const DiskItemPtr& child : root.children) {
        if (child->kind == DiskItem::Kind::smallItems)
            continue;
        biggest << child->name + QStringLiteral(" (") + ByteCount::format(child->size) + QLatin1Char(')');
        if (biggest.size() == 2)
            break;
    }
    if (!biggest.isEmpty())
        text += QStringLiteral(" Most of it is in ") + biggest.join(QStringLiteral(" and ")) + QLatin1Char('.');
    QList<DiskFinding> cleanable;
    for (const DiskFinding& finding : findings) {
        if (countsTowardsGroups(finding))
            cleanable.append(finding);
    }
    if (cleanable.isEmpty()) {
        text += QStringLiteral(" Nothing obvious to clean: the big folders hold your own files.");
    } else {
        // Sorts a copy, so the caller's order of findings stays. The two largest lend their titles
        // to the sentence.
        std::stable_sort(cleanable.begin(), cleanable.end(),
                         [](const DiskFinding& a, const DiskFinding& b) { return a.bytes() > b.bytes(); });
        QStringList titles;
        for (qsizetype i = 0; i < std::min<qsizetype>(2, cleanable.size()); ++i)
            titles << cleanable[i].rule.title().toLower();
        // The figure is taken from the full list, not from `cleanable`, so it equals what
        // freeableBytes() gives for the same findings.
        text += QStringLiteral(" Buddy found ") + ByteCount::format(freeableBytes(findings))
            + QStringLiteral(" you can free, mostly ") + titles.join(QStringLiteral(" and ")) + QLatin1Char('.');
    }
    // Stops at the first Trash finding; without one the sentence is left out.
    for (const DiskFinding& finding : findings) {
        if (finding.rule == FindingRule::trash) {
            text += QStringLiteral(" The Trash holds ") + ByteCount::format(finding.bytes()) + QLatin1Char('.');
            break;
        }
    }
    return text;
}

QString DiskAdvice::summaryAfterMove(const DiskItem& root, const QList<DiskFinding>& findings, qint64 movedBytes)
{
    // With nothing moved the text is the plain summary. Nothing is subtracted in this method:
    // `root` and `findings` have to describe the state after the move already.
    if (movedBytes < 1)
        return summary(root, findings);
    return QStringLiteral("Moved ") + ByteCount::format(movedBytes) + QStringLiteral(" to the Trash. ")
        + summary(root, findings);
}

QString DiskAdvice::explanation(const DiskFinding& finding)
{
    using namespace disk_advice_detail;
    const qsizetype count = finding.items.size();
    const QString items = countText(count, u"item", u"items");
    QString closing;
    const CleanupRisk risk = finding.rule.risk();
    // A careful finding gets the same words whether or not it allows the Trash. For the other two
    // risks, a finding that does not allow it gets a closing that offers no move.
    if (risk == CleanupRisk::careful)
        closing = QStringLiteral("Open each one first. Only you know if you still need it.");
    else if (risk == CleanupRisk::safe)
        closing = finding.rule.allowsTrash() ? QStringLiteral("Safe to move to the Trash.") : QStringLiteral("Open it to decide.");
    else
        closing = finding.rule.allowsTrash() ? QStringLiteral("Look at the list before you move them.")
                                             : QStringLiteral("Buddy only shows them.");
    return finding.reason + QLatin1Char(' ') + items + QStringLiteral(", ") + ByteCount::format(finding.bytes())
        + QStringLiteral(". ") + closing;
}

QString DiskAdvice::answer(const DiskItem& item, const QList<DiskFinding>& findings, const QString& home,
                           const QDateTime& now)
{
    using namespace disk_advice_detail;
    const QString path = item.url;
    // The order of the tests decides the answer: a finding that holds the item comes first, and
    // the earliest in the list wins, then protected folders, app data, apps and finally the
    // unknown.
    for (const DiskFinding& finding : findings) {
        for (const CleanupItem& cleanup : finding.items) {
            // The slash keeps neighbours apart: "/d/cache2" is not inside "/d/cache".
            if (path == cleanup.url || path.startsWith(cleanup.url + QLatin1Char('/')))
                return verdict(finding.rule.risk()) + QStringLiteral(" It is in ") + finding.rule.title().toLower()
                    + QStringLiteral(". ") + finding.reason;
        }
    }
    const QString facts = QStringLiteral("It takes ") + ByteCount::format(item.size) + QStringLiteral(" and changed ")
        + relativeAge(item.modified, now) + QLatin1Char('.');
    if (!isSafeToTrash(path, home))
        return QStringLiteral("No. ") + item.name
            + QStringLiteral(" is a main folder of your computer. Clean what is inside it instead. ") + facts;
    const QString cleanHome = QDir::cleanPath(home);
    // Matches what lies below these two folders, not the folders themselves.
    for (const QString& folder : {QStringLiteral(".local/share"), QStringLiteral(".config")}) {
        if (path.startsWith(DiskLayout::join(cleanHome, folder) + QLatin1Char('/')))
            return QStringLiteral("Be careful. This is app data in ~/") + folder
                + QStringLiteral(". Delete it only when you know which app made it and you no longer use that app. ")
                + facts;
    }
    // The ending is compared exactly: "X.app" matches, "X.APP" does not.
    if (item.kind == DiskItem::Kind::package && QFileInfo(path).suffix() == QLatin1String("app"))
        return QStringLiteral("If you no longer use this app, you can move it to the Trash. Its settings stay in your "
                              "home folder. ")
            + facts;
    return QStringLiteral("Buddy does not know this item. ") + facts
        + QStringLiteral(" Open it in Files to check before you move it to the Trash.");
}

bool DiskAdvice::isSafeToTrash(const QString& path, const QString& home)
{
    using namespace disk_advice_detail;
    // Cleaning resolves "." and ".." in the text first, so "/home/me/x/.." is judged as
    // "/home/me".
    const QString written = QDir::cleanPath(path);
    const QString writtenHome = QDir::cleanPath(home);
    QStringList homes{writtenHome};
    // A home folder reached through a link is recognised under both names, for example /home/me
    // and /var/home/me.
    const QString realHome = QFileInfo(writtenHome).canonicalFilePath();
    if (!realHome.isEmpty() && realHome != writtenHome)
        homes.append(realHome);
    if (written.isEmpty() || !written.startsWith(QLatin1Char('/')) || isRefused(written, homes))
        return false;
    const QString real = realForm(written);
    // The written form has passed by now, so the real one is judged just when it differs. Without
    // a real form the written one decides.
    return real.isEmpty() || real == written || !isRefused(real, homes);
}

// Changes `folder`: after enter() it stands inside the folder, and setName() points it at one
// child after another, so the caller cannot use it for the original item afterwards.
std::optional<int> DiskAdvice::trashContents(HeldPath& folder, const QSet<QString>& keeping, const Move& move)
{
    using namespace disk_advice_detail;
    // The folder as itself: a link put in its place is refused, not followed.
    if (!folder.enter())
        return std::nullopt;
    // The names are read to the end before the first move, so taking children out does not disturb
    // the listing.
    const auto names = listNames(folder.folder());
    if (!names)
        return std::nullopt;
    int failed = 0;
    for (const QByteArray& raw : *names) {
        // Kept names are compared as decoded text, while the move uses the raw bytes, so a name
        // that is not valid text still reaches its file. A kept child does not count as a failure.
        if (keeping.contains(PathBytes::decode(raw)))
            continue;
        folder.setName(raw);
        struct stat child;
        // Moved from the folder held open: whatever is put in place of its path meanwhile, only
        // its own children can go.
        if (::fstatat(folder.folder(), raw.constData(), &child, AT_SYMLINK_NOFOLLOW) != 0 || !move(folder))
            ++failed;
    }
    // Includes children that disappeared after the listing; 0 means that nothing failed, also for
    // an empty folder.
    return failed;
}

bool DiskAdvice::moveToTrash(const HeldPath& item)
{
    // The data folder is usually ~/.local/share. The clock is read for each item, in local time,
    // and becomes its deletion date.
    return DesktopTrash::move(item, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                              QDateTime::currentDateTime());
}

DiskAdvice::TrashReport DiskAdvice::trash(const QList<CleanupItem>& items, const QString& home, const Move& move)
{
    // Calling an empty std::function throws, so the desktop's Trash takes the place of a missing
    // mover.
    const Move mover = move ? move : Move(&DiskAdvice::moveToTrash);
    const QString cleanHome = QDir::cleanPath(home);
    TrashReport report;
    // Each item ends in exactly one of the two lists, and a failure does not stop the ones after
    // it.
    for (const CleanupItem& item : items) {
        const QString path = QDir::cleanPath(item.url);
        bool moved = false;
        // The home folder is the user's own and may be reached through a link; below it (or below
        // "/" for anything else) no folder on the way may be one.
        const QString anchor = DiskLayout::isAtOrBelow(path, cleanHome) ? cleanHome : QStringLiteral("/");
        // A refused path is not walked; the empty optional takes it past the move and into the
        // failed list.
        std::optional<HeldPath> held = isSafeToTrash(path, home) ? HeldPath::walk(path, anchor) : std::nullopt;
        struct stat info;
        if (held && ::fstatat(held->folder(), held->name().constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            // An item without a recorded type may be a file or a folder. One recorded as a folder
            // fails when a file has its name now, and a contentsOnly item needs a folder whatever
            // was recorded.
            const bool isFolder = S_ISDIR(info.st_mode);
            // Only what the scan saw: a file or a folder of the same type, never a link put in
            // its place (nor a FIFO or device).
            const bool sameType = (S_ISREG(info.st_mode) || isFolder) && (!item.isFolder || *item.isFolder == isFolder)
                && (!item.contentsOnly || isFolder);
            if (sameType) {
                if (item.contentsOnly) {
                    // With 9 of 10 children moved the item counts as failed, although the nine are
                    // gone from the folder; nothing is put back.
                    const std::optional<int> failures = trashContents(*held, item.keeping, mover);
                    moved = failures && *failures == 0;
                } else {
                    moved = mover(*held);
                }
            }
        }
        (moved ? report.moved : report.failed).append(item);
    }
    return report;
}

} // namespace pellandrine
