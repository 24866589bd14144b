/*
 * Checks that BluetoothModel reads in the background, one reading at a time, signals a reading
 * only when it differs from the last, and launches a settings program on a click. The fixture
 * gives the model fake readers and a fake workspace; a test can hold a read open to look at the
 * model meanwhile, then release it and wait for the model to settle.
 */
#include "support/FakeSystemReaders.h"
#include "support/FakeWorkspace.h"

#include "system/BluetoothModel.h"

#include <QtCore/QThreadPool>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

// Named after the file, so its helpers meet no others in a unity batch.
namespace bluetooth_model_test {

class BluetoothModelTest : public testing::Test {
protected:
    ~BluetoothModelTest() override
    {
        // A test that stops at a failed ASSERT may leave a read held on a pool thread. It is
        // released first, or waitForDone() would never return.
        readers->release();
        pool.waitForDone();
    }

    std::shared_ptr<FakeSystemReaders> readers = std::make_shared<FakeSystemReaders>();
    QThreadPool pool;
    FakeWorkspace workspace;
    BluetoothModel model{readers, pool, &workspace};
};

TEST_F(BluetoothModelTest, OneReadingAtATimeAndAnEqualReadingNotifiesNobody)
{
    EXPECT_EQ(model.access(), "notAsked");
    // Before access is known the click does nothing.
    model.click();
    EXPECT_TRUE(workspace.launched.isEmpty());

    readers->update([](auto& r) { r.bluetooth = pellandrine::BluetoothReading{true, {"Mouse"}}; });
    QSignalSpy readings(&model, &BluetoothModel::readingChanged);
    readers->hold();
    model.refresh();
    ASSERT_TRUE(readers->waitForHeldRead());
    // Access is known while the read is still held, so it does not wait for the reading to arrive.
    EXPECT_EQ(model.access(), "allowed");
    // A refresh while one reads starts no second one.
    model.refresh();
    readers->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isReading(); }, 5000));
    EXPECT_EQ(readers->reads(), 1);
    EXPECT_EQ(readings.size(), 1);
    EXPECT_EQ(model.currentReading(), (pellandrine::BluetoothReading{true, {"Mouse"}}));

    // The fake gives the same Mouse reading again: the second read is counted, but the signal
    // count stays at one.
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readers->reads() == 2 && !model.isReading(); }, 5000));
    EXPECT_EQ(readings.size(), 1);
}

TEST_F(BluetoothModelTest, TheClickOpensTheFirstInstalledBluetoothSettings)
{
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isReading(); }, 5000));
    workspace.installed = {QStringLiteral("kcm_bluetooth"), QStringLiteral("blueman-manager")};
    model.click();
    EXPECT_EQ(workspace.launched, QStringList{"kcm_bluetooth"});
    // None installed: nothing.
    workspace.installed.clear();
    workspace.launched.clear();
    model.click();
    EXPECT_TRUE(workspace.launched.isEmpty());
}

} // namespace bluetooth_model_test
