/*
 * Checks how ClipboardPreferences maps stored keys to settings: what an empty store gives, which
 * stored types are accepted on reading, and what an assignment leaves behind. The first and last
 * tests hold a FakeUserDefaults themselves, so its write count and stored kinds can be inspected
 * directly.
 */
#include "support/FakeUserDefaults.h"
#include "support/StoredProperties.h"

#include "clipboard/ClipboardPreferences.h"

#include <gtest/gtest.h>

using namespace quorvelle;
using testing_support::FakeUserDefaults;

namespace {

TEST(ClipboardPreferencesTest, EmptyDomainGivesEveryDefaultAndWritesNothing)
{
    FakeUserDefaults defaults;
    const ClipboardPreferences settings(defaults);
    EXPECT_TRUE(settings.shelfOpensOnHover());
    EXPECT_FALSE(settings.clipboardPreviewInBar());
    EXPECT_TRUE(settings.clipboardEnabled());
    EXPECT_EQ(settings.clipboardLimit(), 300);
    EXPECT_EQ(settings.clipboardMaxAgeDays(), 0);
    EXPECT_TRUE(settings.clipboardForgetSensitive());
    EXPECT_EQ(settings.ignoredBundleIDs(),
              QStringList({"1password", "bitwarden", "com.bitwarden.desktop", "org.keepassxc.KeePassXC",
                           "org.gnome.seahorse.Application"}));
    // Falling back to a default must not store it.
    EXPECT_EQ(defaults.persistCount, 0);
}

TEST(ClipboardPreferencesTest, ReadingStoredValues)
{
    // Rows hold a key, the stored value and the expected reading. The type decides: the text "50"
    // and the double 50.0 both fall back to 300, while -5 is an integer and comes back unclamped.
    // An empty list counts as a stored choice, but a bare string gives the default list.
    testing_support::expectStoredReads<ClipboardPreferences>({
        {"clipboardLimit", qint64(25), qint64(25)},
        {"clipboardLimit", qint64(-5), qint64(-5)}, // taken as stored; readers guard
        {"clipboardLimit", "50", qint64(300)},
        {"clipboardLimit", 50.0, qint64(300)},
        {"clipboardMaxAgeDays", qint64(30), qint64(30)},
        {"clipboardPreviewInBar", "yes", false},
        {"ignoredBundleIDs", QStringList{"org.keepassxc.KeePassXC"}, QStringList{"org.keepassxc.KeePassXC"}},
        {"ignoredBundleIDs", QStringList{}, QStringList{}},
        {"ignoredBundleIDs", "org.keepassxc.KeePassXC", ClipboardPreferences::defaultIgnoredBundleIDs()},
    });
}

TEST(ClipboardPreferencesTest, EveryAssignmentIsWrittenButOnlyChangesAreAnnounced)
{
    FakeUserDefaults defaults;
    ClipboardPreferences settings(defaults);
    const int checked = testing_support::expectStoredProperties(
        settings, defaults,
        [](const QMetaProperty& property) {
            // The list setting needs a list as its sample; 7 differs from both integer defaults,
            // 300 and 0.
            return QString::fromLatin1(property.name()) == "ignoredBundleIDs"
                ? QVariant(QStringList{"org.keepassxc.KeePassXC"})
                : QVariant::fromValue(qint64(7));
        },
        [&] { return std::make_unique<ClipboardPreferences>(defaults); });
    EXPECT_EQ(checked, 7);
    // The kind matters because a limit stored as text or a double would read back as 300.
    EXPECT_EQ(defaults.kind("clipboardLimit"), UserDefaults::Kind::Integer);
    EXPECT_EQ(defaults.stringList("ignoredBundleIDs"), QStringList{"org.keepassxc.KeePassXC"});
}

} // namespace
