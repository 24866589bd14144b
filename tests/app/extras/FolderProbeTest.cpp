/*
 * Drives the hub's folder probe by hand through no folder, a real folder, a folder moved away and
 * a file in its place. One helper starts a run, waits for it to end and returns the state, which
 * is compared with the expected one. State signals are counted as well, to show that an equal
 * result stays silent.
 */
#include "ExtrasFixture.h"

#include <PellandrineCore/extras/FolderSummary.h>

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using extras_tests::ExtrasFixture;
using quorvelle::CommandProbe;
using quorvelle::ExtraModels;
using quorvelle::ProbeState;

TEST(FolderProbe, FollowsTheChosenFolder)
{
    ExtrasFixture f;
    auto extras = f.hub();
    CommandProbe* probe = extras->folder();
    EXPECT_EQ(probe->interval(), std::chrono::seconds(30));
    QSignalSpy finished(probe, &CommandProbe::runFinished);
    QSignalSpy changed(probe, &CommandProbe::stateChanged);
    const auto check = [&] {
        // Counted before the refresh, so a run that ends at once is not missed and an earlier one
        // is not taken for it. qWaitFor runs the event loop meanwhile, for at most 20 s.
        const qsizetype before = finished.count();
        probe->refresh(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() > before; }, 20'000));
        return probe->state();
    };
    const QString key = QString::fromLatin1(ExtraModels::folderWidgetPathKey);

    EXPECT_EQ(check(), ProbeState::message("Choose a folder", "Click to pick one"));

    const QString folder = f.home.path(QStringLiteral("Projects"));
    f.home.write(QStringLiteral("Projects/a"), "1");
    f.home.write(QStringLiteral("Projects/.hidden"), "1");
    QDir().mkpath(folder + QStringLiteral("/sub"));
    f.defaults.setString(key, folder);
    // Of the three entries a, .hidden and sub, the hidden one is left out and the folder counts as
    // one item.
    EXPECT_EQ(check(), ProbeState::ready(pellandrine::FolderSummary{"Projects", 2}));
    EXPECT_EQ(probe->property("value").toMap(), (QVariantMap{{"name", "Projects"}, {"count", 2}}));

    // The same summary again changes nothing a view would see.
    const qsizetype changes = changed.count();
    check();
    EXPECT_EQ(changed.count(), changes);

    // Moved away, or a file in its place.
    ASSERT_TRUE(QDir().rename(folder, f.home.path(QStringLiteral("Elsewhere"))));
    // The setting still names the old path; the message shows its last part.
    EXPECT_EQ(check(), ProbeState::message("Folder not found", "Projects"));
    f.home.write(QStringLiteral("Projects"), "now a file");
    EXPECT_EQ(check(), ProbeState::message("Folder not found", "Projects"));
}
