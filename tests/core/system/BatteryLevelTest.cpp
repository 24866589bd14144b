/*
 * Writes power supplies as folders of small text files into a temporary directory and checks what
 * BatteryLevel::read makes of them: the percentage and charging flag of the first usable battery,
 * or nothing. BatteryFace::of is then checked without files, turning such a result, an absent one
 * included, into a symbol, title, value, tint and fraction. A folder has to be filled through add
 * before its dir is handed to read.
 */
#include <PellandrineCore/system/BatteryLevel.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace pellandrine;

namespace {

// A power-supply folder of captured attribute files: one folder per supply.
class PowerSupplyFolder {
public:
    void add(const QString& name, const std::map<QString, QByteArray>& files)
    {
        // Comes first because QFile creates a missing file but not a missing folder.
        QDir(m_dir.path()).mkpath(name);
        for (const auto& [file, text] : files) {
            // Closed and flushed when it goes out of scope at the end of each round, so the text
            // is on disk before anything reads it.
            QFile out(m_dir.filePath(name + QLatin1Char('/') + file));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
    }
    [[nodiscard]] QDir dir() const { return QDir(m_dir.path()); }

private:
    // Deletes the folder when destroyed, so a QDir got from dir() is of use only while this object
    // lives.
    QTemporaryDir m_dir;
};

TEST(BatteryLevel, TheFirstSystemBatteryInNameOrder)
{
    PowerSupplyFolder supplies;
    // A laptop: the adapter, a wireless mouse's battery, then the system battery.
    supplies.add("AC", {{"type", "Mains\n"}, {"online", "1\n"}});
    supplies.add("hidpp_battery_0", {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "55\n"},
                                     {"status", "Discharging\n"}});
    supplies.add("BAT0", {{"type", "Battery\n"}, {"scope", "System\n"}, {"present", "1\n"},
                          {"capacity", "84\n"}, {"status", "Charging\n"}});
    // Readable on its own even without a scope, so 12 instead of 84 below would mean that BAT0 was
    // passed over.
    supplies.add("BAT1", {{"type", "Battery\n"}, {"capacity", "12\n"}, {"status", "Discharging\n"}});
    EXPECT_EQ(BatteryLevel::read(supplies.dir()), (BatteryLevel{84, true}));
}

TEST(BatteryLevel, ChargeFromEnergyOrChargeCounters)
{
    struct Case {
        std::map<QString, QByteArray> files;
        std::optional<BatteryLevel> level;
    };
    // In the first row 41330000 of 49980000 is 82.69 percent, which gives 82 where rounding would
    // give 83. Of the statuses here only "Charging" sets the flag; "Full" and "Not charging" leave
    // it false.
    const Case cases[] = {
        // Energy now over full, cut towards zero.
        {{{"type", "Battery"}, {"energy_now", "41330000"}, {"energy_full", "49980000"}, {"status", "Full"}},
         BatteryLevel{82, false}},
        {{{"type", "Battery"}, {"charge_now", "1500"}, {"charge_full", "3000"}, {"status", "Not charging"}},
         BatteryLevel{50, false}},
        // Not clamped.
        {{{"type", "Battery"}, {"energy_now", "110"}, {"energy_full", "100"}, {"status", "Charging"}},
         BatteryLevel{110, true}},
        // A status missing counts as not charging.
        {{{"type", "Battery"}, {"capacity", "15"}}, BatteryLevel{15, false}},
        // A full figure of 0, or nothing readable, is no reading.
        {{{"type", "Battery"}, {"energy_now", "10"}, {"energy_full", "0"}}, std::nullopt},
        {{{"type", "Battery"}, {"capacity", "lots"}}, std::nullopt},
        {{{"type", "Battery"}, {"present", "0"}, {"capacity", "90"}}, std::nullopt},
        {{{"type", "UPS"}, {"capacity", "90"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a capacity file from one row cannot answer for the
        // next.
        PowerSupplyFolder supplies;
        supplies.add("BAT0", c.files);
        // The map is sorted by file name, so a failure is labelled with the text of the first name
        // in that order: 49980000, from energy_full, for the first row.
        EXPECT_EQ(BatteryLevel::read(supplies.dir()), c.level) << c.files.begin()->second.constData();
    }
}

TEST(BatteryLevel, AnUnreadableBatteryGivesWayToTheNext)
{
    PowerSupplyFolder supplies;
    // A full figure of 0 gives no percentage, and the search has to go on to BAT1 instead of
    // ending with no result.
    supplies.add("BAT0", {{"type", "Battery"}, {"charge_now", "10"}, {"charge_full", "0"}});
    supplies.add("BAT1", {{"type", "Battery"}, {"capacity", "64"}});
    EXPECT_EQ(BatteryLevel::read(supplies.dir()), (BatteryLevel{64, false}));
    // A desktop: no power-supply folder at all, or no battery in it.
    EXPECT_FALSE(BatteryLevel::read(QDir(supplies.dir().filePath("missing"))));
    PowerSupplyFolder desktop;
    desktop.add("AC", {{"type", "Mains"}});
    EXPECT_FALSE(BatteryLevel::read(desktop.dir()));
}

TEST(BatteryFace, SymbolTitleAndTintByCharge)
{
    struct Case {
        std::optional<BatteryLevel> level;
        const char* symbol;
        const char* title;
        const char* value;
        const char* tint;
    };
    // The rows stand on both sides of each step. The picture follows the nearest quarter, changing
    // between 12 and 13, 37 and 38, 62 and 63, 87 and 88, while the tint turns from red to green
    // between 20 and 21. At 5% the charging row still gets yellow and the bolt.
    const Case cases[] = {
        {BatteryLevel{20, false}, "battery.25percent", "Battery", "20%", "red"},
        {BatteryLevel{21, false}, "battery.25percent", "Battery", "21%", "green"},
        {BatteryLevel{5, true}, "battery.100percent.bolt", "Charging", "5%", "yellow"},
        {BatteryLevel{12, false}, "battery.0percent", "Battery", "12%", "red"},
        {BatteryLevel{13, false}, "battery.25percent", "Battery", "13%", "red"},
        {BatteryLevel{37, false}, "battery.25percent", "Battery", "37%", "green"},
        {BatteryLevel{38, false}, "battery.50percent", "Battery", "38%", "green"},
        {BatteryLevel{62, false}, "battery.50percent", "Battery", "62%", "green"},
        {BatteryLevel{63, false}, "battery.75percent", "Battery", "63%", "green"},
        {BatteryLevel{87, false}, "battery.75percent", "Battery", "87%", "green"},
        {BatteryLevel{88, false}, "battery.100percent", "Battery", "88%", "green"},
        {std::nullopt, "powerplug.fill", "Power", "Adapter", "green"},
    };
    for (const Case& c : cases) {
        const BatteryFace face = BatteryFace::of(c.level);
        // Used only in failure messages; the last case holds no level, so it is tested before
        // percent is read.
        const QString label = c.level ? QString::number(c.level->percent) : QStringLiteral("none");
        EXPECT_EQ(face.symbol, c.symbol) << label.toStdString();
        EXPECT_EQ(face.title, c.title) << label.toStdString();
        EXPECT_EQ(face.value, c.value) << label.toStdString();
        EXPECT_EQ(face.tint, c.tint) << label.toStdString();
    }
    EXPECT_DOUBLE_EQ(BatteryFace::of(BatteryLevel{15, false}).fraction, 0.15);
    // With no battery the fraction is full, not 0.
    EXPECT_DOUBLE_EQ(BatteryFace::of(std::nullopt).fraction, 1);
}

} // namespace
