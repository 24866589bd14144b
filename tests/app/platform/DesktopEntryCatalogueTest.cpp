/*
 * Lists the installed applications a person could pick and looks up names by id, over a user and a
 * system data directory. The entries are written first, most of them there to be kept, dropped or
 * overridden for one reason. Then list() is compared as a whole, order included, before name() is
 * asked for single ids.
 */
#include "support/TempHome.h"

#include "platform/linux/DesktopEntryCatalogue.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace quorvelle;
using testing_support::TempHome;

namespace {

TEST(DesktopEntryCatalogueTest, ListsTheApplicationsAPersonCanChoose)
{
    TempHome home;
    const QString user = home.dataHome();
    const QString system = home.root() + "/usr/share";
    const auto entry = [&](const QString& dir, const QString& file, const QByteArray& text) {
        // home.write() is given a path relative to the home directory here, so that prefix is cut
        // off first.
        home.write(QString(dir).remove(home.home() + "/") + "/applications/" + file, "[Desktop Entry]\n" + text);
    };
    QDir().mkpath(system);
    const auto writeSystem = [&](const QString& file, const QByteArray& text) {
        QFile out(system + "/applications/" + file);
        QDir().mkpath(QFileInfo(out).path());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[Desktop Entry]\n" + text);
    };
    entry(user, "org.example.Editor.desktop", "Type=Application\nName=Editor\nIcon=/no/such/icon.png\n");
    entry(user, "kde/org.kde.Tool.desktop", "Type=Application\nName=tool\n");
    entry(user, "nameless.desktop", "Type=Application\n");
    entry(user, "hidden-menu.desktop", "Type=Application\nName=Hidden\nNoDisplay=true\n");
    entry(user, "deleted.desktop", "Type=Application\nName=Deleted\nHidden=true\n");
    entry(user, "a-link.desktop", "Type=Link\nName=Link\nURL=https://example.org\n");
    // The user's own entry hides the system's one of the same id.
    writeSystem("org.example.Editor.desktop", "Type=Application\nName=System Editor\n");
    writeSystem("org.example.Viewer.desktop", "Type=Application\nName[de]=Betrachter\nName=Viewer\n");

    const DesktopEntryCatalogue catalogue({user, system});
    // The order is by name without regard to case: a plain comparison of characters would put
    // "Viewer" before "nameless". NoDisplay, Hidden and Type=Link each keep an entry out.
    const QList<InstalledApplications::Application> expected{
        {"org.example.Editor", "Editor"},
        {"nameless", "nameless"},
        {"kde-org.kde.Tool", "tool"},
        {"org.example.Viewer", "Viewer"},
    };
    EXPECT_EQ(catalogue.list(), expected);

    EXPECT_EQ(catalogue.name("org.example.Editor"), "Editor");
    EXPECT_EQ(catalogue.name("kde-org.kde.Tool"), "tool");
    // list() shows the id where an entry has no name, while name() reports that there is none.
    EXPECT_EQ(catalogue.name("nameless"), std::nullopt);
    EXPECT_EQ(catalogue.name("com.bitwarden.desktop"), std::nullopt);
    // An id that could name a path elsewhere is never looked up.
    EXPECT_EQ(catalogue.name("../../etc/passwd"), std::nullopt);
}

} // namespace
