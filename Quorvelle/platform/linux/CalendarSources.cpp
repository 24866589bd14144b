/*
 * Finds calendar files and folders on disk, reading other programs' settings as plain text lines.
 * `discover` runs one pass per origin, and each pass hands its paths to a shared Collector, which
 * checks them on disk and appends the sources it accepts. The Collector remembers the canonical
 * path of whatever it took, so the order of the passes decides which source gets a path that
 * several of them name. A missing or oversized settings file reads as no lines and is not an
 * error. Nothing is kept between two calls.
 */
#include "CalendarSources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace quorvelle {

namespace {

// Settings and colour files are small; anything larger is not one.
constexpr qint64 kMaxSettingsBytes = 256 * 1024;

// A missing file and an empty one differ here: the first gives an empty list, the second a list of
// one empty line, as split never returns less. addCollection relies on this to notice an empty
// "color" file.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kMaxSettingsBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(kMaxSettingsBytes)).split(QLatin1Char('\n'));
}

QString expandHome(QString path, const QString& home)
{
    path = path.trimmed();
    // Quotes go only as a matching pair, and the length check keeps a lone quote character from
    // counting as both ends. With the home "/home/u", '~/cal' in single quotes becomes ~/cal and
    // then /home/u/cal.
    if (path.size() >= 2 && (path.startsWith(QLatin1Char('"')) || path.startsWith(QLatin1Char('\'')))
        && path.endsWith(path.front()))
        path = path.mid(1, path.size() - 2);
    if (path == QLatin1String("~"))
        return home;
    // mid(1) keeps the slash. A path such as "~other/cal" matches neither form and stays as it is.
    if (path.startsWith(QLatin1String("~/")))
        return home + path.mid(1);
    return path;
}

std::optional<QColor> colorFrom(const QString& text)
{
    QString name = text.trimmed();
    // QColor reads nine characters as #AARRGGBB, so the trailing alpha has to go first:
    // "#1E90FFCC" becomes "#1E90FF" instead of a colour with its channels shifted.
    if (name.size() == 9 && name.startsWith(QLatin1Char('#')))
        name.truncate(7); // #RRGGBBAA, as vdirsyncer copies it from CalDAV servers
    const QColor color(name);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

// Turns candidate paths into sources. It writes into the caller's list, which has to outlive it,
// and one Collector must serve a whole discovery, as a second one would not know what the first
// has taken.
class Collector {
public:
    explicit Collector(QList<CalendarSources::Source>& out)
        : m_out(out)
    {
    }

    void addFile(const QString& path, std::optional<QColor> color)
    {
        const QFileInfo info(path);
        // Claimed only after the type check, so a path that is not a file leaves no mark in
        // m_seen.
        if (!info.isFile() || !claim(info))
            return;
        m_out.append({ info.absoluteFilePath(), false, { info.absoluteFilePath() }, color });
    }

    // A vdir collection: its .ics files and its "color" file. `evenIfEmpty` for a folder the user
    // or khal named as a calendar, which stays one while it holds no events yet.
    void addCollection(const QString& folder, bool evenIfEmpty)
    {
        const QFileInfo info(folder);
        if (!info.isDir() || !claim(info))
            return;
        const QDir dir(info.absoluteFilePath());
        QStringList files;
        const auto entries = dir.entryInfoList({ QStringLiteral("*.ics") }, QDir::Files | QDir::Readable, QDir::Name);
        for (const auto& entry : entries) {
            // The cap counts files taken, not entries looked at, so files that an earlier source
            // owns do not use it up.
            if (files.size() >= CalendarSources::kMaxFilesPerCollection)
                break;
            if (claim(entry))
                files.append(entry.absoluteFilePath());
        }
        const QStringList color = readLines(dir.filePath(QStringLiteral("color")));
        // A folder without events of its own still passes when it has a "color" file, even an
        // empty one, or a "displayname". Without this test an ordinary folder beside the
        // collections would show up as a calendar.
        if (files.isEmpty() && !evenIfEmpty && color.isEmpty() && !dir.exists(QStringLiteral("displayname")))
            return;
        m_out.append({ dir.absolutePath(), true, files, color.isEmpty() ? std::nullopt : colorFrom(color.first()) });
    }

    // A folder of collections (vdirsyncer's storage path), or a collection itself: one that holds
    // events, or, when `isCalendar`, one that holds no collections either.
    void addRoot(const QString& folder, bool isCalendar)
    {
        const QDir dir(folder);
        if (!dir.exists())
            return;
        // Events directly inside settle the question: the folder is one collection, and its
        // subfolders are not looked at.
        if (!dir.entryList({ QStringLiteral("*.ics") }, QDir::Files).isEmpty()) {
            addCollection(folder, true);
            return;
        }
        const qsizetype before = m_out.size();
        const auto children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (qsizetype i = 0; i < children.size() && i < CalendarSources::kMaxCollectionsPerRoot; ++i)
            addCollection(dir.filePath(children[i]), false);
        // An unchanged size means that no child was accepted. A named folder that holds just two
        // plain empty subfolders therefore becomes one calendar without files.
        if (isCalendar && m_out.size() == before)
            addCollection(folder, true);
    }

    // khal's "path" with "type = discover" may end in a wildcard component: "~/.calendars/*".
    void addPattern(const QString& pattern)
    {
        const QFileInfo info(pattern);
        const QString last = info.fileName();
        if (!last.contains(QLatin1Char('*')) && !last.contains(QLatin1Char('?'))) {
            addRoot(pattern, false);
            return;
        }
        const QDir parent(info.path());
        const auto matches = parent.entryList({ last }, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (qsizetype i = 0; i < matches.size() && i < CalendarSources::kMaxCollectionsPerRoot; ++i)
            addCollection(parent.filePath(matches[i]), true);
    }

private:
    // The canonical path has links resolved, so a file reached under two names has one key. It is
    // empty for a path that does not exist, a dangling link included, and such a path is refused.
    bool claim(const QFileInfo& info)
    {
        const QString key = info.canonicalFilePath();
        if (key.isEmpty() || m_seen.contains(key))
            return false;
        m_seen.insert(key);
        return true;
    }

    QList<CalendarSources::Source>& m_out;
    QSet<QString> m_seen;
};

void addEvolution(Collector& collector, const CalendarSources::Places& places)
{
    const QDir calendars(places.dataHome + QStringLiteral("/evolution/calendar"));
    const QString sources = places.configHome + QStringLiteral("/evolution/sources/");
    const auto ids = calendars.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const auto& id : ids) {
        // The built-in "Personal" calendar keeps its data under "system" and its source as
        // "system-calendar"; every other local calendar uses one id for both.
        const QString source = sources + (id == QLatin1String("system") ? QStringLiteral("system-calendar") : id)
            + QStringLiteral(".source");
        // A missing source file or key costs only the colour. An id folder without a calendar.ics
        // is dropped by addFile.
        const auto color = CalendarSources::keyFileValue(source, QStringLiteral("Calendar"), QStringLiteral("Color"));
        collector.addFile(
            calendars.filePath(id) + QStringLiteral("/calendar.ics"), color ? colorFrom(*color) : std::nullopt);
    }
}

// khal's configuration: every calendar's "path", a collection, or a pattern with "type = discover".
void addKhal(Collector& collector, const CalendarSources::Places& places)
{
    const auto lines = readLines(places.configHome + QStringLiteral("/khal/config"));
    struct Entry {
        QString path;
        bool discover = false;
    };
    QList<Entry> entries;
    for (const auto& raw : lines) {
        const QString line = raw.trimmed();
        // Any header opens an entry, nested ones like "[[work]]" included, so keys never spill
        // into the calendar before. Sections without a "path" leave an entry with an empty one,
        // which is skipped below.
        if (line.startsWith(QLatin1Char('['))) {
            entries.append(Entry {});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || entries.isEmpty())
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("path"))
            entries.last().path = expandHome(value, places.home);
        else if (key == QLatin1String("type"))
            entries.last().discover = value == QLatin1String("discover");
    }
    // Handled only once all lines are read, since "type" may stand below "path".
    for (const auto& entry : entries) {
        if (entry.path.isEmpty())
            continue;
        if (entry.discover)
            collector.addPattern(entry.path);
        else
            collector.addCollection(entry.path, true);
    }
}

// vdirsyncer's configuration: the "filesystem" storages that keep ".ics" files.
void addVdirsyncer(Collector& collector, const CalendarSources::Places& places)
{
    const auto lines = readLines(places.configHome + QStringLiteral("/vdirsyncer/config"));
    struct Storage {
        QString path;
        bool isFileSystem = false;
        bool keepsEvents = false;
    };
    QList<Storage> storages;
    bool inStorage = false;
    for (const auto& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other sections, such as "[general]", switch this off, so that their keys do not
            // overwrite the last storage.
            inStorage = line.startsWith(QLatin1String("[storage "));
            if (inStorage)
                storages.append(Storage {});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inStorage || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Used for each key, not just "path", because it also takes the quotes off: a quoted
        // ".ics" would not equal the text compared below.
        const QString value = expandHome(line.mid(equals + 1), places.home);
        if (key == QLatin1String("path"))
            storages.last().path = value;
        else if (key == QLatin1String("type"))
            storages.last().isFileSystem = value == QLatin1String("filesystem");
        else if (key == QLatin1String("fileext"))
            storages.last().keepsEvents = value == QLatin1String(".ics");
    }
    // Both flags start as false, so a storage that leaves out "type" or "fileext" is passed over,
    // as is one that keeps ".vcf" files.
    for (const auto& storage : storages)
        if (storage.isFileSystem && storage.keepsEvents && !storage.path.isEmpty())
            collector.addRoot(storage.path, false);
}

} // namespace

// The first match in the group wins. Group and key must match exactly, case included, so
// "Name[de]" does not answer for "Name". The value is all that follows the first "=": "Exec=app
// --x=1" gives "app --x=1". An empty value comes back as an empty text, not as nothing.
std::optional<QString> CalendarSources::keyFileValue(const QString& path, const QString& group, const QString& key)
{
    const auto lines = readLines(path);
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    for (const auto& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == header;
            continue;
        }
        if (!inGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

QList<CalendarSources::Source> CalendarSources::discover(const Places& places)
{
    QList<Source> sources;
    Collector collector(sources);
    // The order is part of the result: a folder that khal's pass has claimed is not added again
    // when vdirsyncer's storage holds it too.
    addEvolution(collector, places);
    addKhal(collector, places);
    addVdirsyncer(collector, places);
    for (const auto& named : places.named) {
        const QString path = expandHome(named, places.home);
        // A relative path would be looked up from the process's working directory, so it is
        // skipped.
        if (path.isEmpty() || !QDir::isAbsolutePath(path))
            continue;
        if (QFileInfo(path).isDir())
            collector.addRoot(path, true);
        else
            collector.addFile(path, std::nullopt);
    }
    return sources;
}

QStringList CalendarSources::settingsPlaces(const Places& places)
{
    // These repeat the paths built in addEvolution, addKhal and addVdirsyncer and have to change
    // with them. The collections' own folders and the named places are not among them.
    return {
        places.dataHome + QStringLiteral("/evolution/calendar"),
        places.configHome + QStringLiteral("/evolution/sources"),
        places.configHome + QStringLiteral("/khal/config"),
        places.configHome + QStringLiteral("/vdirsyncer/config"),
    };
}

} // namespace quorvelle
