/*
 * Checks how a window is matched to an application, and what launching and opening files do when
 * something is not there. The matching is a plain function tried on a table; the rest runs a
 * workspace whose data and program folders are given by the test, so installed applications do not
 * count. Opening a file answers later through a callback, which needs the event loop to run.
 */
#include "platform/linux/X11Workspace.h"

#include "support/FakeOpener.h"
#include "support/FakeSystemLog.h"
#include "support/TempHome.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using quorvelle::Workspace;
using quorvelle::X11Workspace;


TEST(X11WorkspaceTest, AWindowBelongsToTheApplicationByGtkIdOrWindowClass)
{
    struct Case {
        const char* desktopID;
        const char* startupWMClass;
        QByteArray gtkID;
        // WM_CLASS as X11 stores it: the instance name and the class name, each ended by a zero
        // byte. The cases therefore pass a length, such as 6 + 1 + 6 + 1 = 14 for "cursor" and
        // "Cursor".
        QByteArray wmClass;
        bool matches;
    };
    const Case cases[] = {
        {"cursor", "", "", QByteArray("cursor\0Cursor\0", 14), true},
        {"cursor", "", "", QByteArray("code\0Code\0", 10), false},
        {"org.gnome.Nautilus", "", "org.gnome.Nautilus", "", true},
        {"org.gnome.Nautilus", "", "", QByteArray("org.gnome.Nautilus\0org.gnome.Nautilus\0", 38), true},
        // The last part of a reverse-domain id names the class some applications set.
        {"com.example.Antigravity", "", "", QByteArray("antigravity\0Antigravity\0", 24), true},
        {"claude-desktop", "", "", QByteArray("claude\0Claude\0", 14), false},
        // Unless its desktop entry names that class.
        {"claude-desktop", "Claude", "", QByteArray("claude\0Claude\0", 14), true},
        // A GTK id is compared exactly.
        {"Cursor", "", "cursor", "", false},
        {"", "", "", QByteArray("\0\0", 2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X11Workspace::windowMatches(QString::fromLatin1(c.desktopID), QString::fromLatin1(c.startupWMClass), c.gtkID,
                                                 c.wmClass), c.matches)
            << c.desktopID << " / " << c.wmClass.toStdString();
}

TEST(X11WorkspaceTest, WithoutAnXServerNothingRunsAndAnUnknownIdIsNotLaunched)
{
    testing_support::FakeSystemLog log;
    X11Workspace workspace({QStringLiteral("/nonexistent/share")}, {QStringLiteral("/nonexistent/bin")}, log);
    EXPECT_FALSE(workspace.activateRunningApplication(QStringLiteral("cursor")));
    EXPECT_FALSE(workspace.launchApplication(QStringLiteral("cursor")));
    // An id made of path steps must fail like an unknown name and not lead out of the application
    // folders.
    EXPECT_FALSE(workspace.launchApplication(QStringLiteral("../../etc/passwd")));
}

// A file is handed to the desktop's opener only when an application is set for its type; with
// none, the caller hears so and nothing is started. Where xdg-mime cannot tell, the opener is tried.
TEST(X11WorkspaceTest, AFileOpensOnlyWhereAnApplicationOpensItsType)
{
    testing_support::TempHome home;
    // The first case's xdg-mime names this entry, so it must exist in the data folder for the name
    // to lead to an application.
    home.write("data/applications/org.example.Viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\n");
    const QString file = home.write("Downloads/setup.iso", "not really");
    struct Case {
        const char* name;
        const char* xdgMime;
        Workspace::OpenOutcome outcome;
        bool handedOver;
    };
    // Success with no output means that no application is set, so nothing is opened. A failing
    // exit code means the question stayed unanswered, and the file still goes to the opener.
    const Case cases[] = {
        { "an application for the type", "echo org.example.Viewer.desktop", Workspace::OpenOutcome::Opened, true },
        { "no application for the type", "exit 0", Workspace::OpenOutcome::NoApplication, false },
        { "xdg-mime fails", "exit 4", Workspace::OpenOutcome::Opened, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A script in the workspace's program folder plays xdg-mime and is rewritten for each
        // case; it needs the execute permission set below to be started.
        const QString script = home.write("bin/xdg-mime", QByteArray("#!/bin/sh\n") + c.xdgMime + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        testing_support::FakeSystemLog log;
        X11Workspace workspace({ home.path("data") }, { home.path("bin") }, log);
        testing_support::FakeOpener opener;
        QList<Workspace::OpenOutcome> outcomes;
        workspace.openFile(file, [&](Workspace::OpenOutcome outcome) { outcomes.append(outcome); });
        // The callback must not run inside openFile; the answer arrives only once the event loop
        // turns below.
        EXPECT_TRUE(outcomes.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }, 10'000));
        EXPECT_EQ(outcomes, QList<Workspace::OpenOutcome> { c.outcome });
        EXPECT_EQ(opener.opened(c.handedOver ? 1 : 0), c.handedOver ? QList<QUrl> { QUrl::fromLocalFile(file) } : QList<QUrl>());
    }
}

