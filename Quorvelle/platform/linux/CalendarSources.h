#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <optional>

namespace quorvelle {

// Where the user's calendars live on this desktop, found anew on every look: the local calendars of
// Evolution's data server (<data home>/evolution/calendar/<id>/calendar.ics, coloured by their
// source file under <config home>/evolution/sources), the vdir collections that khal and vdirsyncer
// are set up with (one .ics file per event, coloured by the collection's "color" file), and the
// .ics files or folders the user names.
class CalendarSources {
public:
    // One calendar: its files and, when it names one, its colour.
    struct Source {
        // The calendar's file, or its folder for a vdir collection.
        QString path;
        bool isFolder = false;
        QStringList files;
        std::optional<QColor> color;

        bool operator==(const Source&) const = default;
    };

    struct Places {
        QString home;
        QString dataHome;
        QString configHome;
        // Files or folders the user named ("~/" allowed); a folder is a vdir collection, or a folder
        // of collections.
        QStringList named;
    };

    // Each calendar once, in the order above; a file found twice belongs to the first calendar.
    [[nodiscard]] static QList<Source> discover(const Places& places);
    // The folders and settings files that, when they change, can change what `discover` finds.
    [[nodiscard]] static QStringList settingsPlaces(const Places& places);

    // A vdir collection with more event files than this is read only this far.
    static constexpr int kMaxFilesPerCollection = 20'000;
    static constexpr int kMaxCollectionsPerRoot = 200;

    // The value of `key` in `[group]` of a small key file (Evolution's sources, desktop entries).
    [[nodiscard]] static std::optional<QString> keyFileValue(
        const QString& path, const QString& group, const QString& key);
};

} // namespace quorvelle
