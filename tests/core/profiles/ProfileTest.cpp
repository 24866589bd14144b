/*
 * Checks the profile as a value and as a file. The value tests build profiles from single letters,
 * move, insert or look up entries, and read the order back as a string. The file tests send
 * profiles through the codec and the JSON store in both directions and compare exact bytes, so key
 * order, indentation and letter case are part of what is fixed here. Parameterized tables hold the
 * moves, the insertions and the faulty profiles.
 */
#include "support/TempHome.h"

#include <PellandrineCore/profiles/Profile.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// A profile whose entries are widgets named by single letters, so orders read as strings.
Profile lettered(const QString& letters)
{
    Profile profile{QUuid::createUuid(), QStringLiteral("P"), std::nullopt, {}};
    for (const QChar letter : letters)
        profile.items.append(DockItem::makeWidget(QString(letter)));
    return profile;
}

// Reads the entries back in list order. An entry without a widget shows as "?", so it cannot
// vanish from the result unnoticed.
QString order(const Profile& profile)
{
    QString letters;
    for (const auto& item : profile.items)
        letters += item.widget.value_or(QStringLiteral("?"));
    return letters;
}

// Finds the first entry with this widget name. For a letter the profile lacks it returns a new
// random id, which is how the tables express a target that does not exist.
QUuid idOf(const Profile& profile, const QString& letter)
{
    for (const auto& item : profile.items)
        if (item.widget == letter)
            return item.id;
    return QUuid::createUuid(); // an id no entry has
}

// A letter outside ABCD, such as "x", stands for an id no entry has.
struct MoveCase {
    const char* moved;
    const char* target;
    const char* expected;
};

class ProfileMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ProfileMoveTest, LandsAtTheTargetsFormerIndex)
{
    const auto& c = GetParam();
    Profile profile = lettered("ABCD");
    // The target's index is taken before the moved entry is removed. For A onto C that index is 2:
    // removing A leaves BCD, and inserting at 2 gives BCAD. An entry moved forward therefore lands
    // behind its target, and one moved backward lands in front of it.
    profile.move(idOf(profile, c.moved), idOf(profile, c.target));
    EXPECT_EQ(order(profile), QString::fromLatin1(c.expected));
}

// Neighbours swap in either direction, a move onto itself changes nothing, and an unknown id on
// either side leaves the order alone.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileMoveTest,
                         ::testing::Values(MoveCase{"A", "C", "BCAD"}, MoveCase{"D", "B", "ADBC"},
                                           MoveCase{"D", "A", "DABC"}, MoveCase{"A", "D", "BCDA"},
                                           MoveCase{"B", "C", "ACBD"}, MoveCase{"C", "B", "ACBD"},
                                           MoveCase{"B", "B", "ABCD"}, MoveCase{"x", "B", "ABCD"},
                                           MoveCase{"B", "x", "ABCD"}));

struct InsertCase {
    const char* before; // "" for no target, "x" for an id no entry has
    const char* expected;
};

class ProfileInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(ProfileInsertTest, GoesDirectlyBeforeTheTargetOrAtTheEnd)
{
    const auto& c = GetParam();
    Profile profile = lettered("ABC");
    const QString before = QString::fromLatin1(c.before);
    // An absent target and an id that matches nothing are different inputs, but both must append,
    // so the new entry is never lost.
    profile.insert(DockItem::makeWidget(QStringLiteral("N")),
                   before.isEmpty() ? std::nullopt : std::optional<QUuid>(idOf(profile, before)));
    EXPECT_EQ(order(profile), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileInsertTest,
                         ::testing::Values(InsertCase{"A", "NABC"}, InsertCase{"C", "ABNC"}, InsertCase{"", "ABCN"},
                                           InsertCase{"x", "ABCN"}));

TEST(ProfileTest, ContainsWidgetMatchesExactlyAndIgnoresApplicationEntries)
{
    Profile profile = lettered("");
    EXPECT_FALSE(profile.containsWidget("clock"));
    // An application entry: the second field, the bundle id, is set and the widget is absent.
    profile.items.append(DockItem{QUuid::createUuid(), QStringLiteral("org.gnome.Nautilus"), std::nullopt});
    EXPECT_FALSE(profile.containsWidget("org.gnome.Nautilus"));
    // An absent widget must not be treated as an empty name, or this entry would match.
    EXPECT_FALSE(profile.containsWidget(""));
    profile.items.append(DockItem::makeWidget("clock"));
    EXPECT_TRUE(profile.containsWidget("clock"));
    EXPECT_FALSE(profile.containsWidget("Clock"));
}

// Ids must differ between calls, for profiles and entries alike, while names, triggers and widgets
// stay equal. Comparing whole profiles would fail on the ids, so the fields are compared one by
// one.
TEST(ProfileTest, DefaultsAreFreshEachTimeButAlike)
{
    const auto first = Profile::defaults();
    const auto second = Profile::defaults();
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(first[0].name, "Laptop");
    EXPECT_EQ(first[0].trigger, DisplayContext::builtinOnly);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(first[i].id, second[i].id);
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_EQ(first[i].trigger, second[i].trigger);
        // The inner loop indexes both lists, so a difference in length has to stop the test here.
        ASSERT_EQ(first[i].items.size(), second[i].items.size());
        for (qsizetype j = 0; j < first[i].items.size(); ++j) {
            EXPECT_NE(first[i].items[j].id, second[i].items[j].id);
            EXPECT_EQ(first[i].items[j].widget, second[i].items[j].widget);
            EXPECT_FALSE(first[i].items[j].bundleID);
        }
    }
    // The order of the widgets is fixed too, not just which ones are present.
    QStringList laptop, desk;
    for (const auto& item : first[0].items)
        laptop.append(*item.widget);
    for (const auto& item : first[1].items)
        desk.append(*item.widget);
    EXPECT_EQ(laptop, QStringList({"clipboard", "weather", "disk", "cpu", "clock"}));
    EXPECT_EQ(first[1].name, "Desk");
    EXPECT_EQ(first[1].trigger, DisplayContext::external);
    EXPECT_EQ(desk, QStringList({"clipboard", "date", "weather", "disk", "cpu", "battery", "clock"}));
}

// --- the profile file ---

QByteArray encode(const QList<Profile>& profiles)
{
    return *JSONFileStore::encode(JsonCodec<QList<Profile>>::encode(profiles));
}

// Fails in two places: bytes that are not JSON give no value and leave the error text untouched,
// while JSON of the wrong shape is refused by the codec, which receives the pointer to the error
// text.
std::optional<QList<Profile>> decode(const QByteArray& bytes, QString* error = nullptr)
{
    auto json = JSONFileStore::decode(bytes);
    if (!json)
        return std::nullopt;
    return JsonCodec<QList<Profile>>::decode(json.value(), error);
}

// Fixed ids make the exact bytes predictable. They are given in lower case to show that writing
// turns them to upper case.
TEST(ProfileFileTest, WritesOnlyTheKeysThatAreSetWithUpperCaseIds)
{
    const QUuid profileID("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}");
    const QUuid itemID("{ffeeddcc-bbaa-4998-8776-655443322110}");
    const Profile profile{profileID, "Home", std::nullopt, {DockItem{itemID, std::nullopt, QStringLiteral("clock")}}};
    // The absent trigger and bundle id leave no key behind, not even a null. Keys come in sorted
    // order, and the text ends with a line break.
    const QByteArray expected = R"([
    {
        "id": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
        "items": [
            {
                "id": "FFEEDDCC-BBAA-4998-8776-655443322110",
                "widget": "clock"
            }
        ],
        "name": "Home"
    }
]
)";
    EXPECT_EQ(encode({profile}), expected);

    Profile withTrigger = profile;
    withTrigger.trigger = DisplayContext::external;
    withTrigger.items.first().bundleID = "org.gnome.Nautilus";
    const QByteArray bytes = encode({withTrigger});
    EXPECT_TRUE(bytes.contains(R"("trigger": "external")"));
    EXPECT_TRUE(bytes.contains(R"("bundleID": "org.gnome.Nautilus")"));
    // Reading the bytes back must give an equal profile, now with every optional field set.
    EXPECT_EQ(decode(bytes), QList<Profile>{withTrigger});
}

TEST(ProfileFileTest, ReadsEitherCaseNullsAsAbsentAndKeepsOtherKeys)
{
    // A file of a newer version: keys this one does not know in a profile and in an entry.
    const auto loaded = decode(R"([{"id": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "name": "Desk", "trigger": null,
        "colour": "blue", "Name": "case counts",
        "items": [{"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "bundleID": null, "widget": "noSuchWidget",
                   "extra": {"size": [1, 2.5, null], "on": true}}]}])");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1);
    const Profile& profile = loaded->first();
    EXPECT_EQ(profile.id, QUuid("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));
    EXPECT_EQ(profile.name, "Desk");
    // A null trigger reads the same as a missing one. The "Name" key differs from "name" in case,
    // so it counts as unknown and does not replace the name "Desk".
    EXPECT_FALSE(profile.trigger);
    ASSERT_EQ(profile.items.size(), 1);
    EXPECT_FALSE(profile.items.first().bundleID);
    // A widget the catalogue does not know survives a round trip unchanged.
    EXPECT_EQ(profile.items.first().widget, "noSuchWidget");

    // Every unknown key goes back where it was, with its value as it was; the known keys are
    // written as this version writes them (nulls left out, identifiers upper-case).
    EXPECT_EQ(encode(*loaded), QByteArray(R"([
    {
        "Name": "case counts",
        "colour": "blue",
        "id": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
        "items": [
            {
                "extra": {
                    "on": true,
                    "size": [
                        1,
                        2.5,
                        null
                    ]
                },
                "id": "FFEEDDCC-BBAA-4998-8776-655443322110",
                "widget": "noSuchWidget"
            }
        ],
        "name": "Desk"
    }
]
)"));
    // The kept keys are part of the value: a profile without them is another profile.
    Profile bare = profile;
    // Clears the keys kept at the profile's own level; those inside its entry stay, so this one
    // difference must be enough.
    bare.unknownKeys = {};
    EXPECT_NE(bare, profile);
}

// Each parameter is one faulty list element, written as valid JSON. Text that does not parse would
// fail before the codec and leave the error empty, which the test does not accept.
class ProfileFileFaultTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProfileFileFaultTest, FailsTheWholeFile)
{
    // A good profile first: none of the file's profiles may be used when any one is bad.
    const QByteArray good = R"({"id": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D", "name": "Good", "items": []})";
    QString error;
    EXPECT_FALSE(decode("[" + good + ", " + QByteArray(GetParam()) + "]", &error)) << GetParam();
    EXPECT_FALSE(error.isEmpty());
}

// The rows differ from a valid profile in one place each, apart from the last, which is no object
// at all. They mark the limits of what is tolerated: null is fine for a trigger but not for a
// name, and an unknown widget name is kept while a widget that is a number is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileFaultTest,
    ::testing::Values(
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "name": "Bad", "trigger": "docked", "items": []})",
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "name": "Bad", "trigger": "External", "items": []})",
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "name": "Bad", "trigger": 1, "items": []})",
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "name": "Bad"})",
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "name": null, "items": []})",
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "Name": "Bad", "items": []})",
        R"({"id": "not-a-uuid", "name": "Bad", "items": []})",
        R"({"name": "Bad", "items": []})",
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "name": "Bad", "items": {}})",
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "name": "Bad", "items": [{"widget": "clock"}]})",
        R"({"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "name": "Bad", "items": [{"id": "FFEEDDCC-BBAA-4998-8776-655443322110", "widget": 3}]})",
        R"("a profile")"));

TEST(ProfileFileTest, TopLevelMustBeAnArray)
{
    // This object would be valid as an element, so only the missing array around it can be the
    // reason for the refusal.
    EXPECT_FALSE(decode(R"({"id": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D", "name": "x", "items": []})"));
    // An empty array is a valid file with no profiles, which callers can tell apart from a failed
    // read.
    const auto empty = decode("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

} // namespace
