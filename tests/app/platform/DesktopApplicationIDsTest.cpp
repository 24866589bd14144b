/*
 * Checks how what a window reports about itself is turned into the id of a desktop entry. One
 * resolver is built over two data directories holding a handful of entries, and each window of a
 * table is then resolved against that same set. Since the cases share the entries, changing one
 * entry can alter the answer for several windows.
 */
#include "support/TempHome.h"

#include "platform/linux/DesktopApplicationIDs.h"

#include <gtest/gtest.h>

using namespace quorvelle;
using testing_support::TempHome;

namespace {

TEST(DesktopApplicationIDsTest, TellsTheApplicationOfAWindow)
{
    TempHome home;
    const auto entry = [&](const QString& dir, const QString& relative, const QByteArray& body) {
        home.write(dir + "/applications/" + relative, "[Desktop Entry]\nType=Application\n" + body);
    };
    entry(".local/share", "org.keepassxc.KeePassXC.desktop", "Exec=keepassxc %f\nStartupWMClass=keepassxc\n");
    entry(".local/share", "firefox-esr.desktop", "Exec=/usr/lib/firefox-esr/firefox-esr %u\n");
    // The folder becomes part of the id, joined with a dash, so this entry is expected as
    // "kde-konsole".
    entry(".local/share", "kde/konsole.desktop", "Exec=konsole\n");
    entry(".local/share", "code.desktop", "Exec=\"/usr/share/code/code\" --new\n[Desktop Action x]\nStartupWMClass=Nope\n");
    entry("system", "firefox-esr.desktop", "Exec=other\nStartupWMClass=Other\n");
    entry("system", "1password.desktop", "Exec=/opt/1Password/1password %U\nStartupWMClass=1Password\n");
    // The order is the precedence: with .local/share first, its firefox-esr.desktop is the one
    // that counts.
    const DesktopApplicationIDs ids({home.path(".local/share"), home.path("system")});

    struct Case {
        DesktopApplicationIDs::Window window;
        std::optional<QString> expected;
    };
    // A first string that fits no entry, such as "../evil", does not end the search: that window
    // is still found by its other strings.
    const QList<Case> cases = {
        {{"org.gnome.TextEditor", "gnome-text-editor", "Gnome-text-editor", ""}, "org.gnome.TextEditor"},
        {{"../evil", "keepassxc", "KeePassXC", ""}, "org.keepassxc.KeePassXC"},
        {{"", "Navigator", "firefox-esr", ""}, "firefox-esr"},
        {{"", "1password", "1Password", ""}, "1password"},
        {{"", "konsole", "konsole", "/usr/bin/konsole"}, "kde-konsole"},
        // The local entry wins over the system one of the same id, so "Other" names nothing.
        {{"", "x", "Other", ""}, std::nullopt},
        // StartupWMClass outside the main group does not count; the program does.
        {{"", "y", "Nope", "/usr/share/code/code"}, "code"},
        {{"", "", "", ""}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids.resolve(c.window), c.expected) << c.window.wmClass.toStdString();
}

} // namespace
