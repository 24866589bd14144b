#include "support/FakeUserDefaults.h"

#include "dock/AppSettings.h"

#include <QtCore/QMetaProperty>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace pellandrine;
using namespace quorvelle;
using testing_support::FakeUserDefaults;

namespace {

QSet<BuddyCategory> categories(std::initializer_list<BuddyCategory> list)
{
    return QSet<BuddyCategory>(list.begin(), list.end());
}

const QSet<BuddyCategory> kAllCategories = categories(
    {BuddyCategory::agents, BuddyCategory::meetings, BuddyCategory::limits, BuddyCategory::system, BuddyCategory::health});

TEST(AppSettingsTest, EmptyDomainGivesEveryDefaultAndWritesNothing)
{
    FakeUserDefaults defaults;
    const AppSettings settings(defaults);
    EXPECT_EQ(settings.dockEdge(), DockEdge::bottom);
    EXPECT_FALSE(settings.barAlwaysVisible());
    EXPECT_TRUE(settings.barPeeksForContext());
    EXPECT_TRUE(settings.shelfOpensOnHover());
    EXPECT_FALSE(settings.clipboardPreviewInBar());
    EXPECT_TRUE(settings.clipboardEnabled());
    EXPECT_EQ(settings.clipboardLimit(), 300);
    EXPECT_EQ(settings.clipboardMaxAgeDays(), 0);
    EXPECT_TRUE(settings.clipboardForgetSensitive());
    EXPECT_EQ(settings.ignoredBundleIDs(),
              QStringList({"1password", "bitwarden", "com.bitwarden.desktop", "org.keepassxc.KeePassXC",
                           "org.gnome.seahorse.Application"}));
    EXPECT_TRUE(settings.agentsEnabled());
    EXPECT_TRUE(settings.agentNotifications());
    EXPECT_EQ(settings.buddyLevel(), BuddyLevel::all);
    EXPECT_EQ(settings.buddyCategories(), kAllCategories);
    EXPECT_TRUE(settings.quietHoursOn());
    EXPECT_EQ(settings.quietStartHour(), 22);
    EXPECT_EQ(settings.quietEndHour(), 8);
    EXPECT_EQ(settings.claudeBudgetTokens(), 0);
    EXPECT_TRUE(settings.buddyOnlyUnfocusedAgents());
    EXPECT_EQ(defaults.persistCount, 0);
}

// One stored value under a key, and what the setting of that name reads from it.
struct ReadCase {
    const char* key;
    QVariant stored;
    QVariant expected;
};

TEST(AppSettingsTest, ReadingStoredValues)
{
    const ReadCase cases[] = {
        {"dockEdge", "left", QVariant::fromValue(DockEdge::left)},
        {"dockEdge", "right", QVariant::fromValue(DockEdge::right)},
        {"dockEdge", "top", QVariant::fromValue(DockEdge::bottom)},
        {"dockEdge", "Left", QVariant::fromValue(DockEdge::bottom)},
        {"dockEdge", true, QVariant::fromValue(DockEdge::bottom)},
        {"barAlwaysVisible", true, true},
        {"barAlwaysVisible", qint64(1), false},
        {"barPeeksForContext", "no", true},
        {"clipboardLimit", qint64(25), qint64(25)},
        {"clipboardLimit", qint64(-5), qint64(-5)}, // taken as stored; readers guard
        {"clipboardLimit", "50", qint64(300)},
        {"clipboardLimit", 50.0, qint64(300)},
        {"clipboardMaxAgeDays", qint64(30), qint64(30)},
        {"ignoredBundleIDs", QStringList{"org.keepassxc.KeePassXC"}, QStringList{"org.keepassxc.KeePassXC"}},
        {"ignoredBundleIDs", QStringList{}, QStringList{}},
        {"ignoredBundleIDs", "org.keepassxc.KeePassXC", AppSettings::defaultIgnoredBundleIDs()},
        {"buddyLevel", "important", QVariant::fromValue(BuddyLevel::important)},
        {"buddyLevel", "off", QVariant::fromValue(BuddyLevel::off)},
        {"buddyLevel", "Important", QVariant::fromValue(BuddyLevel::all)},
        {"buddyCategories", QStringList{"agents", "health", "weather"},
         QVariant::fromValue(categories({BuddyCategory::agents, BuddyCategory::health}))},
        {"buddyCategories", QStringList{}, QVariant::fromValue(QSet<BuddyCategory>())},
        {"buddyCategories", "agents", QVariant::fromValue(kAllCategories)},
        {"quietStartHour", qint64(30), qint64(30)},
        {"quietEndHour", false, qint64(8)},
        {"claudeBudgetTokens", qint64(2000000), qint64(2000000)},
        {"claudeBudgetTokens", 1500000.9, qint64(1500000)},
        {"claudeBudgetTokens", "2000000", qint64(0)},
        {"claudeBudgetTokens", std::numeric_limits<double>::infinity(), qint64(0)},
    };
    for (const auto& c : cases) {
        FakeUserDefaults defaults;
        switch (*UserDefaults::kindOf(c.stored)) {
        case UserDefaults::Kind::Bool: defaults.setBool(c.key, c.stored.toBool()); break;
        case UserDefaults::Kind::Integer: defaults.setInteger(c.key, c.stored.toLongLong()); break;
        case UserDefaults::Kind::Double: defaults.setDouble(c.key, c.stored.toDouble()); break;
        case UserDefaults::Kind::String: defaults.setString(c.key, c.stored.toString()); break;
        case UserDefaults::Kind::StringList: defaults.setStringList(c.key, c.stored.toStringList()); break;
        default: FAIL() << "unexpected kind";
        }
        const AppSettings settings(defaults);
        EXPECT_EQ(settings.property(c.key), c.expected) << c.key << " from " << c.stored.toString().toStdString();
        // Reading never rewrites a stored value of the wrong kind.
        EXPECT_EQ(defaults.value(c.key), c.stored) << c.key;
    }
}

// A value different from every default, per setting.
QVariant otherValue(const QMetaProperty& property)
{
    const QString name = QString::fromLatin1(property.name());
    if (name == "dockEdge")
        return QVariant::fromValue(DockEdge::right);
    if (name == "buddyLevel")
        return QVariant::fromValue(BuddyLevel::off);
    if (name == "buddyCategories")
        return QVariant::fromValue(categories({BuddyCategory::limits}));
    if (name == "ignoredBundleIDs")
        return QStringList{"org.keepassxc.KeePassXC"};
    if (property.metaType() == QMetaType::fromType<bool>())
        return true; // flipped below against the current value
    return QVariant::fromValue(qint64(7));
}

TEST(AppSettingsTest, EveryAssignmentIsWrittenButOnlyChangesAreAnnounced)
{
    FakeUserDefaults defaults;
    AppSettings settings(defaults);
    const QMetaObject* meta = settings.metaObject();
    int checked = 0;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString key = QString::fromLatin1(property.name());
        QSignalSpy spy(&settings, property.notifySignal());

        // The same value again: the key appears in the domain, nobody is told.
        ASSERT_TRUE(property.write(&settings, property.read(&settings))) << key.toStdString();
        EXPECT_EQ(spy.count(), 0) << key.toStdString();
        EXPECT_TRUE(defaults.contains(key)) << key.toStdString();

        QVariant next = otherValue(property);
        if (property.metaType() == QMetaType::fromType<bool>())
            next = !property.read(&settings).toBool();
        ASSERT_TRUE(property.write(&settings, next)) << key.toStdString();
        EXPECT_EQ(spy.count(), 1) << key.toStdString();
        EXPECT_EQ(property.read(&settings), next) << key.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 19);

    // A second object over the same domain reads back what was written, in the stored kinds.
    const AppSettings reread(defaults);
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        EXPECT_EQ(meta->property(i).read(&reread), meta->property(i).read(&settings)) << meta->property(i).name();
    EXPECT_EQ(defaults.string("dockEdge"), "right");
    EXPECT_EQ(defaults.string("buddyLevel"), "off");
    EXPECT_EQ(defaults.stringList("buddyCategories"), QStringList{"limits"});
    EXPECT_EQ(defaults.kind("clipboardLimit"), UserDefaults::Kind::Integer);
}

TEST(AppSettingsTest, AssigningOverAValueOfTheWrongKindReplacesIt)
{
    FakeUserDefaults defaults;
    defaults.setString("barAlwaysVisible", "yes");
    AppSettings settings(defaults);
    QSignalSpy spy(&settings, &AppSettings::barAlwaysVisibleChanged);
    settings.setBarAlwaysVisible(false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(defaults.kind("barAlwaysVisible"), UserDefaults::Kind::Bool);
}

TEST(AppSettingsTest, BuddyPolicyFollowsTheSixSettings)
{
    FakeUserDefaults defaults;
    AppSettings settings(defaults);
    settings.setBuddyLevel(BuddyLevel::important);
    settings.setBuddyCategories(categories({BuddyCategory::agents}));
    settings.setQuietStartHour(9);
    settings.setQuietEndHour(17);
    settings.setBuddyOnlyUnfocusedAgents(false);
    BuddyPolicy expected{BuddyLevel::important, categories({BuddyCategory::agents}), QuietHours{9, 17}, false};
    EXPECT_EQ(settings.buddyPolicy(), expected);

    settings.setQuietHoursOn(false);
    expected.quietHours.reset();
    EXPECT_EQ(settings.buddyPolicy(), expected);
}

} // namespace
