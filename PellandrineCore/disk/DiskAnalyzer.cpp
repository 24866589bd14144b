/*
 * Applies the cleanup rules to one scanned tree through a short-lived Run, which keeps the tree,
 * the protected paths and the paths claimed so far. analyze() calls the rules in sequence. Each
 * one gathers items, mostly by looking up a known path or walking the tree, and passes them to
 * addFinding(), which claims their paths and stores the finding. The rules from stale build
 * folders onward test those claims, so changing the order of the calls changes which rule reports
 * an item.
 */
#include "DiskAnalyzer.h"

#include "CleanupTarget.h"
#include "DiskLayout.h"
#include "DuplicateFinder.h"
#include <PellandrineCore/system/ByteCount.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace pellandrine {

namespace disk_analyzer_detail {

// The path is cleaned first, so "/home//ann/" gives "home" and "ann", and "/" gives an empty list.
// findItem() relies on this to compare whole names instead of raw text.
QStringList pathComponents(const QString& path)
{
    return QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// "/home/ann" gives "/home"; "/home" and a name without a slash both give "/". Repeated calls
// therefore end at "/", which is what stops the loop in isClaimed().
QString parentPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Versions compared as numbers part by part, so 17.10 is newer than 17.9.
int compareVersions(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Two runs of digits are compared as one number. For 17.10 and 17.9 the "17" and the dot
        // match, then "10" meets "9" and wins because it has more digits.
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros go, but the look-ahead keeps the last character, so "007" becomes "7"
            // and "0" stays "0". Without this the length test below would rank "09" above "9".
            const QString na = a.mid(i, ei - i).remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
            const QString nb = b.mid(j, ej - j).remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
            // Comparing length first and text second gives numeric order without converting to an
            // integer, so a very long number cannot overflow.
            if (na.size() != nb.size())
                return na.size() < nb.size() ? -1 : 1;
            if (const int c = na.compare(nb); c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // When one version is the start of the other, the longer one is newer: 17.0 ranks above 17.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

class Run {
public:
    Run(const DiskAnalyzer& settings, const DiskItemPtr& root, const QString& home, const QDateTime& now)
        : m_settings(settings)
        , m_root(root)
        , m_home(QDir::cleanPath(home))
        , m_now(now)
    {
        for (const QString& path : DiskLayout::protectedSystemPaths())
            m_protected.insert(path);
        for (const QString& path : DiskLayout::protectedHomePaths(m_home))
            m_protected.insert(path);
        m_protected.insert(DiskLayout::trashPath(m_home));
        // Must come last in the constructor, because isProtectedRoot() loops over m_protected and
        // would find nothing in an empty set.
        m_rootProtected = isProtectedRoot(QDir::cleanPath(root->url));
    }

    QList<DiskFinding> findings;

    // Protection is a match on folder nodes, which a tree rooted inside a protected folder never
    // meets: such a tree is protected whole, by its written and by its real path. A system folder
    // does not protect the home folder that lives in it (/home linking to /var/home), as the
    // Trash's safety check also judges.
    bool isProtectedRoot(const QString& rootPath) const
    {
        // canonicalFilePath() resolves links and gives an empty string for a path that does not
        // exist, hence the isEmpty() tests on each real path below.
        const QString realRoot = QFileInfo(rootPath).canonicalFilePath();
        const QString realHome = QFileInfo(m_home).canonicalFilePath();
        const auto insideHome = [&](const QString& path) {
            return DiskLayout::isAtOrBelow(path, m_home) || (!realHome.isEmpty() && DiskLayout::isAtOrBelow(path, realHome));
        };
        const QStringList& system = DiskLayout::protectedSystemPaths();
        for (const QString& path : std::as_const(m_protected)) {
            const bool isSystem = system.contains(path);
            const QString realPath = QFileInfo(path).canonicalFilePath();
            for (const QString& candidate : {rootPath, realRoot}) {
                // The exemption covers system folders only. A protected folder of the home, or the
                // Trash, still protects a root at or below it.
                if (candidate.isEmpty() || (isSystem && insideHome(candidate)))
                    continue;
                if (DiskLayout::isAtOrBelow(candidate, path)
                    || (!realPath.isEmpty() && DiskLayout::isAtOrBelow(candidate, realPath)))
                    return true;
            }
        }
        return false;
    }

    // A day is a fixed 24 hours here and fractions count: 0.5 days is 43200000 ms. Sixty days are
    // 5184000000 ms, more than 32 bits hold, so the cast must stay 64-bit.
    QDateTime cutoff(double days) const { return m_now.addMSecs(-qint64(days * 86400000.0)); }
    // Drops the fraction, so 30.9 days reads "30" in a reason while cutoff() still uses the full
    // value.
    static QString dayText(double days) { return QString::number(qint64(days)); }

    bool isClaimed(const QString& path) const
    {
        // One look-up per ancestor: linear in the depth of the path, whatever the number of claims.
        QString current = path;
        for (;;) {
            // For "/a/b/c" this tests "/a/b/c", "/a/b", "/a" and then "/" itself, so a claim on a
            // folder covers everything below it.
            if (m_claims.contains(current))
                return true;
            if (current == QLatin1String("/") || current.isEmpty())
                return false;
            current = parentPath(current);
        }
    }

    // For a node met by a walk from `start`: the walks enter no claimed folder, so below the start
    // only the node's own path can be claimed, and its ancestors need no second look.
    bool isClaimedInWalk(const DiskItemPtr& node, const DiskItemPtr& start) const
    {
        return node == start ? isClaimed(node->url) : m_claims.contains(node->url);
    }

    void addFinding(FindingRule rule, QList<CleanupItem> items, const QString& reason)
    {
        // Items without any bytes go before claims are made, so they stay open to later rules. A
        // rule left with no items adds no finding.
        items.removeIf([](const CleanupItem& item) { return item.bytes < 1; });
        if (items.isEmpty())
            return;
        for (const CleanupItem& item : std::as_const(items))
            m_claims.insert(item.url);
        // The sort is stable, so items of equal size keep the order in which the rule met them.
        std::stable_sort(items.begin(), items.end(),
                         [](const CleanupItem& a, const CleanupItem& b) { return a.bytes > b.bytes; });
        findings.append(DiskFinding{rule, std::move(items), reason});
    }

    // Visits a node before its children and skips the children when the visitor returns false. The
    // explicit stack keeps a deep tree from using up the call stack.
    static void walk(const DiskItemPtr& node, const std::function<bool(const DiskItemPtr&)>& visitor)
    {
        std::vector<DiskItemPtr> pending{node};
        while (!pending.empty()) {
            // Copied out before pop_back(), which destroys the stored element; the pushes below
            // may also reallocate the vector.
            const DiskItemPtr current = pending.back();
            pending.pop_back();
            if (!visitor(current))
                continue;
            // Pushed in reverse so that the first child is on top of the stack and is visited
            // next.
            for (auto it = current->children.rbegin(); it != current->children.rend(); ++it)
                pending.push_back(*it);
        }
    }

    // The descent of the duplicate and large-file walks.
    void walkFiles(const std::function<void(const DiskItemPtr&)>& check) const
    {
        // With a protected root, both rules that use this walk end up without items.
        if (m_rootProtected)
            return;
        walk(m_root, [&](const DiskItemPtr& node) {
            switch (node->kind) {
            case DiskItem::Kind::file:
                if (node->exactPath && !isClaimedInWalk(node, m_root))
                    check(node);
                return true;
            case DiskItem::Kind::smallItems:
                return true;
            // The walk does not enter packages, so a file inside one is not proposed on its own.
            case DiskItem::Kind::package:
                return false;
            case DiskItem::Kind::folder:
                // Cutting off the whole subtree of a claimed folder here is what allows
                // isClaimedInWalk() to test a single path.
                return !m_protected.contains(node->url) && !isClaimedInWalk(node, m_root);
            }
            return false;
        });
    }

    // The size is taken from node->size. The last value is true for every kind except a plain
    // file, so a package counts as a folder too.
    static CleanupItem itemFor(const DiskItemPtr& node, QString title, std::optional<QDateTime> modified,
                               bool contentsOnly = false)
    {
        return CleanupItem{node->url, std::move(title), node->size, std::move(modified), contentsOnly, {},
                           node->kind != DiskItem::Kind::file};
    }

    DiskItemPtr find(const QString& path) const
    {
        DiskItemPtr node = DiskAnalyzer::findItem(m_root, path);
        // A node whose path did not decode cannot be moved by its path.
        return node && node->exactPath ? node : nullptr;
    }

    void developerCaches()
    {
        QList<CleanupTarget> targets;
        for (const CleanupTarget& target : CleanupTarget::catalogue()) {
            // The appCaches target is left to its own rule, which has to subtract the package
            // caches nested in it.
            if (target.kind == CleanupTarget::Kind::rebuildable && target.id != QLatin1String("appCaches"))
                targets.append(target);
        }
        targets += CleanupTarget::packageCaches();
        QList<CleanupItem> items;
        for (const CleanupTarget& target : std::as_const(targets)) {
            // Targets are looked up in the scanned tree, not on disk, so a cache outside the
            // scanned root gives no item.
            if (const DiskItemPtr node = find(target.url(m_home)))
                items.append(itemFor(node, target.title, node->modified, true));
        }
        addFinding(FindingRule::developerCaches, items,
                   QStringLiteral("Build files and downloads that Gradle, npm and other tools make again when they need them."));
    }

    void appCaches()
    {
        // Kept in a local list so that the iterator found below stays valid until the end of the
        // method.
        const QList<CleanupTarget> catalogue = CleanupTarget::catalogue();
        const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                        [](const CleanupTarget& t) { return t.id == QLatin1String("appCaches"); });
        if (entry == catalogue.end())
            return;
        const DiskItemPtr node = find(entry->url(m_home));
        if (!node)
            return;
        QSet<QString> keeping;
        qint64 nested = 0;
        // The closing slash limits the match to whole folder names: the prefix "cache/" fits
        // "cache/pip" but not "cache2/pip".
        const QString prefix = entry->relativePath + QLatin1Char('/');
        for (const CleanupTarget& target : CleanupTarget::packageCaches()) {
            if (!target.relativePath.startsWith(prefix))
                continue;
            // Only the last part of the path is kept, so "cache/pip" adds "pip".
            keeping.insert(target.relativePath.mid(target.relativePath.lastIndexOf(QLatin1Char('/')) + 1));
            // Uses findItem() and not find(): a folder whose path did not decode is still listed
            // in `keeping`, so its size has to come off as well.
            if (const DiskItemPtr found = DiskAnalyzer::findItem(m_root, target.url(m_home)))
                nested += found->size;
        }
        CleanupItem item = itemFor(node, entry->title, node->modified, true);
        // A folder of 500 bytes with package caches of 120 and 80 inside is reported as 300. The
        // caches inside are developerCaches()'s to report, and their bytes would otherwise count
        // twice.
        item.bytes = node->size - nested;
        item.keeping = keeping;
        // The claim is on the whole folder, including the parts left out of the size, so the later
        // rules that test claims take nothing from it.
        addFinding(FindingRule::appCaches, {item},
                   QStringLiteral("Files apps keep to start faster. Apps make them again. Quit large apps first."));
    }

    // Works from the caller's list and not from the tree. The first pass finds the newest version
    // of each platform, the second proposes older ones that are deletable and unused.
    void oldSimulatorRuntimes(const QList<SimulatorRuntime>& runtimes)
    {
        QHash<QString, const SimulatorRuntime*> newest;
        for (const SimulatorRuntime& runtime : runtimes) {
            const auto found = newest.constFind(runtime.platform);
            // Runtimes that cannot be deleted compete for newest as well. On a tie the one listed
            // first stays, because only a strictly newer version replaces it.
            if (found == newest.constEnd() || compareVersions(runtime.version, (*found)->version) > 0)
                newest.insert(runtime.platform, &runtime);
        }
        const QDateTime limit = cutoff(m_settings.runtimeDays);
        QList<CleanupItem> items;
        for (const SimulatorRuntime& runtime : runtimes) {
            // The look-up cannot give null here, since the first pass stored an entry for every
            // platform in the same list.
            if (!runtime.isDeletable || newest.value(runtime.platform)->identifier == runtime.identifier)
                continue;
            // A runtime with no recorded use passes as old. One last used exactly at the limit is
            // kept.
            if (runtime.lastUsed && !(*runtime.lastUsed < limit))
                continue;
            items.append(CleanupItem{runtime.path, runtime.displayName(), runtime.bytes, runtime.lastUsed, false, {}, {}});
        }
        addFinding(FindingRule::oldSimulatorRuntimes, items,
                   QStringLiteral("Older simulator versions you have not used for ") + dayText(m_settings.runtimeDays)
                       + QStringLiteral(" days. Remove them in the developer tools' settings."));
    }

    void trash()
    {
        // The Trash is itself a protected path, but this rule reaches it by look-up and not by a
        // walk, so it is still reported.
        if (const DiskItemPtr node = find(DiskLayout::trashPath(m_home)))
            addFinding(FindingRule::trash, {itemFor(node, QStringLiteral("Trash"), node->modified)},
                       QStringLiteral("Items you already deleted. They take space until you empty the Trash. "
                                      "Quorvelle never empties it for you."));
    }

    void staleBuildFolders()
    {
        if (m_rootProtected)
            return;
        const QDateTime limit = cutoff(m_settings.staleProjectDays);
        QHash<QString, QString> markers;
        for (const auto& [folder, marker] : DiskAnalyzer::buildFolderMarkers())
            markers.insert(folder, marker);
        QList<CleanupItem> items;
        walk(m_root, [&](const DiskItemPtr& node) {
            // Only folders can be build output or contain a project, so the other kinds end the
            // descent.
            if (node->kind == DiskItem::Kind::file || node->kind == DiskItem::Kind::smallItems
                || node->kind == DiskItem::Kind::package)
                return false;
            if (m_protected.contains(node->url) || isClaimedInWalk(node, m_root))
                return false;
            const auto marker = markers.constFind(node->name);
            if (marker == markers.constEnd())
                return true;
            const QString project = parentPath(node->url);
            // The name alone proves nothing. A "target" folder without Cargo.toml beside it is
            // walked like an ordinary folder.
            if (!QFileInfo::exists(DiskLayout::join(project, *marker)))
                return true;
            // Missing when the build folder is the scan root itself: its project lies above the
            // tree, so its age cannot be judged from there.
            const DiskItemPtr projectNode = DiskAnalyzer::findItem(m_root, project);
            if (!projectNode)
                return true;
            // The project's age is the newest date among its direct children, leaving out build
            // folders because building alone changes them. With package.json changed 70 days ago,
            // src 65 days ago and node_modules yesterday, the project counts as 65 days old and is
            // past a limit of 60.
            QDateTime lastChange = DiskItem::distantPast();
            for (const DiskItemPtr& child : projectNode->children) {
                if (!markers.contains(child->name) || child->kind == DiskItem::Kind::smallItems)
                    lastChange = std::max(lastChange, child->modified);
            }
            if (lastChange < limit && node->exactPath) {
                const QString title = project.mid(project.lastIndexOf(QLatin1Char('/')) + 1) + QLatin1Char('/') + node->name;
                items.append(itemFor(node, title, lastChange));
            }
            // A confirmed build folder is not entered whether or not it is stale, so a
            // node_modules nested in another one is not listed separately.
            return false;
        });
        addFinding(FindingRule::staleBuildFolders, items,
                   QStringLiteral("Projects you have not changed for ") + dayText(m_settings.staleProjectDays)
                       + QStringLiteral(" days. Tools such as npm install or cargo build make these folders again."));
    }

    void oldInstallers()
    {
        const DiskItemPtr downloads = find(DiskLayout::downloadsPath(m_home));
        if (!downloads)
            return;
        const QDateTime limit = cutoff(m_settings.installerDays);
        QList<CleanupItem> items;
        walk(downloads, [&](const DiskItemPtr& node) {
            switch (node->kind) {
            case DiskItem::Kind::package:
                return false;
            case DiskItem::Kind::smallItems:
                return true;
            case DiskItem::Kind::folder:
                // What an earlier rule took (a stale build folder) is not counted again.
                return !isClaimedInWalk(node, downloads);
            case DiskItem::Kind::file:
                break;
            }
            // Takes the text after the last dot in lower case: "Setup.ISO" gives "iso" and
            // "data.tar.gz" gives "gz". A name without a dot comes back whole, which is why the
            // next test also asks for a dot; otherwise a file called just "iso" could match.
            const QString suffix = node->name.mid(node->name.lastIndexOf(QLatin1Char('.')) + 1).toLower();
            if (node->name.contains(QLatin1Char('.')) && DiskLayout::installerExtensions().contains(suffix)
                && node->modified < limit && node->exactPath && !isClaimedInWalk(node, downloads))
                items.append(itemFor(node, node->name, node->modified));
            return true;
        });
        addFinding(FindingRule::oldInstallers, items,
                   QStringLiteral("Disk images, installers and archives you downloaded more than ")
                       + dayText(m_settings.installerDays) + QStringLiteral(" days ago. You can download them again."));
    }

    void oldScreenshots()
    {
        const QDateTime limit = cutoff(m_settings.screenshotDays);
        QList<CleanupItem> items;
        for (const QString& folder : DiskLayout::screenshotFolders(m_home)) {
            const DiskItemPtr node = find(folder);
            if (!node)
                continue;
            // Looks at direct children only; screenshots sorted into subfolders are left alone.
            for (const DiskItemPtr& child : node->children) {
                // There is no walk here to stop at claimed folders, so the full isClaimed() test
                // over all ancestors is needed.
                if (child->kind != DiskItem::Kind::file || !child->exactPath || !(child->modified < limit)
                    || isClaimed(child->url))
                    continue;
                const bool named = std::any_of(DiskLayout::screenshotPrefixes().begin(),
                    DiskLayout::screenshotPrefixes().end(),
                    [&](const QString& prefix) { return child->name.startsWith(prefix, Qt::CaseSensitive); });
                if (named)
                    items.append(itemFor(child, child->name, child->modified));
            }
        }
        addFinding(FindingRule::oldScreenshots, items,
                   QStringLiteral("Screenshots from more than ") + dayText(m_settings.screenshotDays)
                       + QStringLiteral(" days ago. Look through them before they go."));
    }

    void duplicates()
    {
        DuplicateFinder::Buckets buckets;
        walkFiles([&](const DiskItemPtr& file) {
            // By length, as every duplicate finder does: equal contents can take different
            // blocks (a preallocated download, a copy in more pieces).
            if (file->length >= m_settings.duplicateMinBytes)
                buckets[file->length].push_back(file);
        });
        // Only the copies returned here get claimed. A copy that is not returned stays open, and
        // largeOldFiles() may still propose it.
        QList<CleanupItem> items = DuplicateFinder::findDuplicates(buckets, m_settings.hashWindow);
        // The buckets are filled with file nodes only, so no item can be a folder.
        for (CleanupItem& item : items)
            item.isFolder = false;
        addFinding(FindingRule::duplicates, items,
                   QStringLiteral("Files with exactly the same content as another file. Buddy keeps the oldest copy of each."));
    }

    void largeOldFiles()
    {
        const QDateTime limit = cutoff(m_settings.largeFileDays);
        QList<CleanupItem> items;
        walkFiles([&](const DiskItemPtr& file) {
            // A missing access time counts as the distant past, which leaves the decision to the
            // modification date.
            const QDateTime accessed = file->accessed.value_or(DiskItem::distantPast());
            // The later of the two dates counts: a file changed 200 days ago but opened 10 days
            // ago is not old under a limit of 90.
            const QDateTime lastUse = accessed > file->modified ? accessed : file->modified;
            if (file->size >= m_settings.largeFileBytes && lastUse < limit)
                items.append(itemFor(file, file->name, lastUse));
        });
        addFinding(FindingRule::largeOldFiles, items,
                   QStringLiteral("Files over ") + ByteCount::format(m_settings.largeFileBytes)
                       + QStringLiteral(" that nobody opened for ") + dayText(m_settings.largeFileDays)
                       + QStringLiteral(" days. Only you know if you still need them."));
    }

private:
    // A reference, so a Run must not outlive the DiskAnalyzer it was made from.
    const DiskAnalyzer& m_settings;
    DiskItemPtr m_root;
    QString m_home;
    QDateTime m_now;
    // Matched by exact path against folder nodes, so the walks stop when they reach one of these
    // folders.
    QSet<QString> m_protected;
    bool m_rootProtected = false;
    // Filled only by addFinding(), with item paths exactly as written; the look-ups compare the
    // same text.
    QSet<QString> m_claims;
};

} // namespace disk_analyzer_detail

const QList<std::pair<QString, QString>>& DiskAnalyzer::buildFolderMarkers()
{
    // Built on the first call and kept, so the returned reference stays valid. Folder names must
    // differ: staleBuildFolders() puts them in a hash, where a second entry with the same name
    // would replace the first.
    static const QList<std::pair<QString, QString>> markers{
        {QStringLiteral("node_modules"), QStringLiteral("package.json")},
        {QStringLiteral(".build"), QStringLiteral("Package.swift")},
        {QStringLiteral("target"), QStringLiteral("Cargo.toml")},
    };
    return markers;
}

DiskItemPtr DiskAnalyzer::findItem(const DiskItemPtr& root, const QString& path)
{
    using namespace disk_analyzer_detail;
    const QStringList rootParts = pathComponents(root->url);
    const QStringList parts = pathComponents(path);
    // Comparing parts keeps "/home/ann2" from passing as below "/home/ann". The root must not be
    // null, which analyze() checks before any rule runs.
    if (parts.size() < rootParts.size() || parts.mid(0, rootParts.size()) != rootParts)
        return nullptr;
    DiskItemPtr node = root;
    // Starts after the root's own parts: for root "/home/ann" and path "/home/ann/src/app" it
    // looks for "src", then "app". A path equal to the root skips the loop and returns the root.
    for (qsizetype i = rootParts.size(); i < parts.size(); ++i) {
        DiskItemPtr next;
        for (const DiskItemPtr& child : node->children) {
            if (child->kind != DiskItem::Kind::smallItems && child->name == parts[i]) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        node = std::move(next);
    }
    return node;
}

QList<DiskFinding> DiskAnalyzer::analyze(const DiskItemPtr& root, const QString& home,
                                         const QList<SimulatorRuntime>& runtimes, const QDateTime& now) const
{
    if (!root)
        return {};
    // A new Run for each call, so claims do not carry over from one analysis to the next.
    disk_analyzer_detail::Run run(*this, root, home, now);
    run.developerCaches();
    run.appCaches();
    run.oldSimulatorRuntimes(runtimes);
    run.trash();
    // Runs before the installer rule so that an archive inside a stale build folder in Downloads
    // is counted with that folder. In the same way duplicates() comes before largeOldFiles(), so a
    // large extra copy is reported as a duplicate.
    run.staleBuildFolders();
    run.oldInstallers();
    run.oldScreenshots();
    run.duplicates();
    run.largeOldFiles();
    return run.findings;
}

} // namespace pellandrine
