/*
 * Lays out small home folders on disk and checks which calendars CalendarSources finds in them.
 * Most cases write their files first, then run discover over placesOf and flatten the result with
 * describe, so a mismatch prints as readable lines. The order of those lines is compared too. The
 * last case reads single values through keyFileValue instead.
 */
#include "support/ICalendarText.h"
#include "support/TempHome.h"

#include "platform/linux/CalendarSources.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvelle;
using testing_support::TempHome;

namespace {

const QByteArray kEmptyCalendar = testing_support::vcalendar({});

CalendarSources::Places placesOf(const TempHome& home, const QStringList& named = {})
{
    return { home.home(), home.dataHome(), home.configHome(), named };
}

// "<path relative to home> <colour or -> <files relative to the calendar>".
QStringList describe(const TempHome& home, const QList<CalendarSources::Source>& sources)
{
    QStringList lines;
    const QDir root(home.home());
    for (const auto& source : sources) {
        QStringList files;
        for (const auto& file : source.files)
            files.append(QFileInfo(file).fileName());
        // A source with no files keeps the trailing space, as in ".vdirs/two - ", so expected
        // strings need it too.
        lines.append(root.relativeFilePath(source.path) + ' ' + (source.color ? source.color->name() : "-") + ' '
            + files.join(','));
    }
    return lines;
}

TEST(CalendarSourcesTest, NothingSetUpFindsNothing)
{
    TempHome home;
    EXPECT_TRUE(CalendarSources::discover(placesOf(home)).isEmpty());
}

TEST(CalendarSourcesTest, EvolutionsLocalCalendarsWithTheirColours)
{
    TempHome home;
    home.write(".local/share/evolution/calendar/system/calendar.ics", kEmptyCalendar);
    home.write(".config/evolution/sources/system-calendar.source",
        "[Data Source]\nDisplayName=Personal\n\n[Calendar]\nBackendName=local\nColor=#62a0ea\n");
    home.write(".local/share/evolution/calendar/1a2b3c/calendar.ics", kEmptyCalendar);
    // With no Color key here, the expected line shows "-".
    home.write(".config/evolution/sources/1a2b3c.source", "[Calendar]\nBackendName=local\n");
    // A folder without a calendar.ics must give no source.
    QDir().mkpath(home.path(".local/share/evolution/calendar/no-data-yet"));
    EXPECT_EQ(describe(home, CalendarSources::discover(placesOf(home))),
        (QStringList { ".local/share/evolution/calendar/1a2b3c/calendar.ics - calendar.ics",
            ".local/share/evolution/calendar/system/calendar.ics #62a0ea calendar.ics" }));
}

TEST(CalendarSourcesTest, VdirCollectionsOfKhalAndVdirsyncer)
{
    TempHome home;
    home.write(".config/khal/config",
        "[calendars]\n[[work]]\npath = ~/.calendars/work\ncolor = dark green\n"
        "[[others]]\npath = ~/.vdirs/*\ntype = discover\n[locale]\ntimeformat = %H:%M\n");
    home.write(".calendars/work/b.ics", kEmptyCalendar);
    // Written after b.ics but expected before it, so the listing can't just follow the order of
    // creation.
    home.write(".calendars/work/a.ics", kEmptyCalendar);
    home.write(".calendars/work/notes.txt", "not an event");
    home.write(".calendars/work/color", "#ff0000\n");
    home.write(".vdirs/one/x.ics", kEmptyCalendar);
    QDir().mkpath(home.path(".vdirs/two"));
    // Here the path is the parent of the collections. The .vcf storage must add nothing.
    home.write(".config/vdirsyncer/config",
        "[general]\nstatus_path = \"~/.vdirsyncer/status/\"\n\n"
        "[storage cal_local]\ntype = \"filesystem\"\npath = \"~/.sync/\"\nfileext = \".ics\"\n\n"
        "[storage cards_local]\ntype = \"filesystem\"\npath = \"~/.contacts/\"\nfileext = \".vcf\"\n");
    home.write(".sync/personal/e.ics", kEmptyCalendar);
    // Eight digits with alpha last: the result is #00ff00. QColor would take the first pair as
    // alpha and give #ff00ff.
    home.write(".sync/personal/color", "#00FF00FF");
    // Empty and expected to be left out, unlike the empty .vdirs/two from khal's config.
    QDir().mkpath(home.path(".sync/unrelated"));
    home.write(".contacts/friends/ann.vcf", "BEGIN:VCARD\nEND:VCARD\n");
    // A pipe named like an event would block whoever opened it: never listed.
    ASSERT_EQ(::mkfifo(home.path(".calendars/work/pipe.ics").toUtf8().constData(), 0600), 0);

    EXPECT_EQ(describe(home, CalendarSources::discover(placesOf(home))),
        (QStringList { ".calendars/work #ff0000 a.ics,b.ics", ".vdirs/one - x.ics", ".vdirs/two - ",
            ".sync/personal #00ff00 e.ics" }));
}

TEST(CalendarSourcesTest, NamedFilesAndFoldersEachOnce)
{
    TempHome home;
    home.write("extra.ics", kEmptyCalendar);
    home.write("shared/team/t.ics", kEmptyCalendar);
    home.write("shared/team/displayname", "Team");
    // The repeated file counts once, and shared yields its subfolder team. The missing, relative
    // and empty entries are dropped.
    const QStringList named { "~/extra.ics", home.path("shared"), "~/extra.ics", home.path("missing.ics"),
        "relative/path.ics", "" };
    EXPECT_EQ(describe(home, CalendarSources::discover(placesOf(home, named))),
        (QStringList { "extra.ics - extra.ics", "shared/team - t.ics" }));
}

TEST(CalendarSourcesTest, KeyFileValues)
{
    TempHome home;
    // The same key stands in [Other] first, so a lookup that ignored sections would return
    // #000000. Spaces around key and value are trimmed.
    const QString path = home.write("x.source", "# comment\n[Other]\nColor=#000000\n[Calendar]\n  Color = #123456 \n");
    EXPECT_EQ(CalendarSources::keyFileValue(path, "Calendar", "Color"), QString("#123456"));
    EXPECT_FALSE(CalendarSources::keyFileValue(path, "Calendar", "Missing"));
    // A file that doesn't exist gives no value, just like a missing key.
    EXPECT_FALSE(CalendarSources::keyFileValue(home.path("absent"), "Calendar", "Color"));
}

} // namespace
