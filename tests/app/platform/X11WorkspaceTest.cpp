#include "platform/linux/X11Workspace.h"

#include <gtest/gtest.h>

using quorvelle::X11Workspace;

TEST(X11WorkspaceTest, AWindowBelongsToTheApplicationByGtkIdOrWindowClass)
{
    struct Case {
        const char* desktopID;
        const char* startupWMClass;
        QByteArray gtkID;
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
    X11Workspace workspace({QStringLiteral("/nonexistent/share")}, {QStringLiteral("/nonexistent/bin")});
    EXPECT_FALSE(workspace.activateRunningApplication(QStringLiteral("cursor")));
    EXPECT_FALSE(workspace.launchApplication(QStringLiteral("cursor")));
    EXPECT_FALSE(workspace.launchApplication(QStringLiteral("../../etc/passwd")));
}
