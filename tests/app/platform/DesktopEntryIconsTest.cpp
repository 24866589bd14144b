/*
 * Looks up desktop entries and their icons in a user and a system data directory made afresh for
 * each test. The tests follow the lookup step by step: from an application id to the path of its
 * entry, from the entry to its Icon key, and from that value to a picture, found by absolute path,
 * among the pixmaps or in the icon theme. The last step depends on QIcon's process-wide theme
 * settings, which one test changes and puts back.
 */
#include "support/TempHome.h"

#include "platform/linux/DesktopEntryIcons.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace quorvelle;
using testing_support::TempHome;

namespace {

class DesktopEntryIconsTest : public ::testing::Test {
protected:
    // Has to be declared before icons, whose initialiser calls user() and system(), and both of
    // these read home.
    TempHome home;
    QString user() const { return home.dataHome(); }
    QString system() const { return home.path("system-share"); }
    DesktopEntryIcons icons{{user(), system()}};

    QString writePng(const QString& path) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        image.save(path, "PNG");
        return path;
    }
    // Writes the text as given, without adding a group header, so a test can also make entries
    // whose [Desktop Entry] group is missing or comes late.
    void writeEntry(const QString& dataDir, const QString& relative, const QByteArray& text) const
    {
        const QString path = dataDir + "/applications/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(DesktopEntryIconsTest, FindsTheEntryByIdInPrecedenceOrder)
{
    writeEntry(system(), "org.example.Editor.desktop", "[Desktop Entry]\nIcon=system\n");
    writeEntry(user(), "org.example.Editor.desktop", "[Desktop Entry]\nIcon=user\n");
    writeEntry(system(), "kde/dolphin.desktop", "[Desktop Entry]\nIcon=dolphin\n");

    // Both directories hold this id; the user's entry wins because its directory comes first in
    // the list given to icons.
    EXPECT_EQ(icons.entryPath("org.example.Editor"), user() + "/applications/org.example.Editor.desktop");
    EXPECT_EQ(icons.entryPath("org.example.Editor.desktop"), user() + "/applications/org.example.Editor.desktop");
    // The dash in the id stands for the folder, so kde-dolphin leads to kde/dolphin.desktop.
    EXPECT_EQ(icons.entryPath("kde-dolphin"), system() + "/applications/kde/dolphin.desktop");
    EXPECT_FALSE(icons.entryPath("org.example.Missing"));
}

TEST_F(DesktopEntryIconsTest, IdsThatCouldNameAnotherPathAreRefused)
{
    // A real entry outside the applications folders, so that an id climbing out of them has
    // something to aim at.
    home.write("secret.desktop", "[Desktop Entry]\nIcon=/etc/hostname\n");
    writeEntry(user(), "ok.desktop", "[Desktop Entry]\nIcon=x\n");
    // Since ok.desktop exists, "ok\n" must be refused for its form and not trimmed into a match.
    // The check after the loop shows that the plain id does resolve.
    for (const char* id : {"../../../secret", "../ok", "/ok", "sub/ok", ".ok", "", "ok\n", "ok desktop", "o..k"})
        EXPECT_FALSE(icons.entryPath(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(icons.entryPath("ok"));
}

TEST_F(DesktopEntryIconsTest, IconKeyComesFromTheMainGroupOnly)
{
    // An absent key, an empty value and a key outside [Desktop Entry] all give nullopt. Spaces
    // around the key and the value are dropped, and Icon[de] is not taken for Icon.
    const struct {
        const char* text;
        std::optional<QString> icon;
    } cases[] = {
        {"[Desktop Entry]\nName=Editor\nIcon=editor\n", QString("editor")},
        {"[Desktop Entry]\nIcon = spaced \n", QString("spaced")},
        {"# comment\n[Desktop Entry]\nIcon[de]=localised\nIcon=plain\n", QString("plain")},
        {"[Desktop Action new]\nIcon=action\n[Desktop Entry]\nName=x\n", std::nullopt},
        {"[Desktop Entry]\nName=x\n[Desktop Action new]\nIcon=action\n", std::nullopt},
        {"[Desktop Entry]\nIcon=\n", std::nullopt},
        {"Icon=outside\n", std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QString("case%1").arg(++n);
        writeEntry(user(), name + ".desktop", c.text);
        EXPECT_EQ(DesktopEntryIcons::iconKey(user() + "/applications/" + name + ".desktop"), c.icon) << c.text;
    }
}

TEST_F(DesktopEntryIconsTest, ResolvesPathsPixmapsAndTheIconTheme)
{
    const QString png = writePng(home.path("icons/editor.png"));
    writeEntry(user(), "by.path.desktop", ("[Desktop Entry]\nIcon=" + png + "\n").toUtf8());
    writeEntry(user(), "missing.path.desktop", "[Desktop Entry]\nIcon=/nowhere/editor.png\n");
    writePng(system() + "/pixmaps/legacy-app.png");
    writeEntry(system(), "legacy.desktop", "[Desktop Entry]\nIcon=legacy-app\n");
    writeEntry(user(), "unknown.desktop", "[Desktop Entry]\nIcon=no-such-icon-anywhere\n");

    // A tiny icon theme of our own, so the lookup does not depend on the machine's themes.
    const QString themes = home.path("themes");
    writePng(themes + "/testtheme/48x48/apps/themed-app.png");
    QFile index(themes + "/testtheme/index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Directories has to name the same 48x48/apps folder the picture was written to, or the theme
    // lookup does not find it.
    index.write("[Icon Theme]\nName=testtheme\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    // Closing writes out the buffered text before QIcon reads the index.
    index.close();
    writeEntry(user(), "themed.desktop", "[Desktop Entry]\nIcon=themed-app\n");
    const QStringList savedPaths = QIcon::themeSearchPaths();
    const QString savedTheme = QIcon::themeName();
    // From here to the restore only EXPECT is used: a failing ASSERT would return early and leave
    // the test theme set for later tests in the process.
    QIcon::setThemeSearchPaths({themes});
    QIcon::setThemeName("testtheme");

    EXPECT_FALSE(icons.iconForApplication("by.path").isNull());
    EXPECT_FALSE(icons.iconForApplication("legacy").isNull());
    EXPECT_FALSE(icons.iconForApplication("themed").isNull());
    EXPECT_TRUE(icons.iconForApplication("missing.path").isNull());
    EXPECT_TRUE(icons.iconForApplication("unknown").isNull());
    EXPECT_TRUE(icons.iconForApplication("not.installed").isNull());

    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
}

} // namespace
