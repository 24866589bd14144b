#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "platform/linux/FileUserDefaults.h"
#include "shell/AppDelegate.h"
#include "shell/AppModel.h"
#include "shell/AppSettings.h"
#include "shell/LegacyMigration.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

TEST(AppDelegateTest, TheMigrationRunsBeforeSettingsAndProfilesAreRead)
{
    TempHome home;
    FakePlatform fakes(home);
    const QString id = LegacyMigration::formerBundleID;
    home.write(".config/" + id + "/defaults.json",
               QJsonDocument(FileUserDefaults::encode({{"clipboardLimit", qint64(42)}})).toJson());
    home.write("Library/Containers/" + id + "/Data/Library/Application Support/Pellandrine/profiles.json",
               R"([{"id": "11111111-1111-4111-8111-111111111111", "name": "Carried over", "items": [
                   {"id": "A1111111-1111-4111-8111-111111111111", "widget": "clock"}]}])");

    AppDelegate delegate(fakes.platform);
    EXPECT_EQ(delegate.settings().clipboardLimit(), 42);
    ASSERT_EQ(delegate.model().profiles().size(), 1);
    EXPECT_EQ(delegate.model().profiles().first().name, "Carried over");
    EXPECT_TRUE(fakes.defaults().boolValue(LegacyMigration::flagKey));
    EXPECT_TRUE(fakes.log().lines.isEmpty()) << fakes.log().lines.join('\n').toStdString();
}

} // namespace
