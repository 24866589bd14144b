#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "platform/linux/FileUserDefaults.h"
#include "dock/DockPanelController.h"
#include "dock/ToastController.h"
#include "dock/WidgetContext.h"
#include "shell/AppDelegate.h"
#include "shell/AppModel.h"
#include "shell/AppSettings.h"
#include "shell/LegacyMigration.h"

#include <QtCore/QCoreApplication>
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

TEST(AppDelegateTest, StartUpMakesTheBarAndWiresItToTheWidgetContext)
{
    TempHome home;
    FakePlatform fakes(home);
    fakes.screens().areas = {{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1040)}};
    AppDelegate delegate(fakes.platform);
    EXPECT_EQ(delegate.dock(), nullptr);
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.dock(), nullptr);
    ASSERT_NE(delegate.context(), nullptr);
    const auto settle = [&] {
        QCoreApplication::processEvents();
        fakes.scheduler().advance(std::chrono::milliseconds(200));
        QCoreApplication::processEvents();
        fakes.scheduler().runPending();
    };
    settle();

    // Fitted and placed: 8 points above the panel that reserves the bottom 40 points.
    const QRect panel = delegate.dock()->panel().frame();
    EXPECT_EQ(panel.size(), QSize(112, 128));
    EXPECT_EQ(panel.bottom() + 1 - 16, 1040 - 8);
    // The bar's length limit reaches the context.
    EXPECT_EQ(delegate.context()->barLimits().maxLength(), 1880);
    // Tiles' toasts reach the toast.
    delegate.context()->showToast("Copied", "twice", "doc.on.doc");
    EXPECT_EQ(delegate.toast().state().title(), "Copied");

    // Another edge re-fits the bar to its new shape.
    delegate.settings().setDockEdge(pellandrine::DockEdge::right);
    settle();
    EXPECT_EQ(delegate.dock()->panel().frame().size(), QSize(128, 112));
    EXPECT_EQ(delegate.dock()->barFrame().right(), 1920 - 8);
}

} // namespace
