#include "support/FakePlatform.h"
#include "support/PrivateSessionBus.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "platform/linux/PortalScreenTools.h"
#include "platform/linux/X11Pasteboard.h"
#include "clipboard/ClipboardPreferences.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::ClipKind;

namespace {

// The desktop portal's screenshot interface as a desktop answers it: the call returns the
// request's path, and the Response signal on that path hands over the file the picture was saved to.
class ScreenshotToHistoryPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    explicit ScreenshotToHistoryPortal(QString picture)
        : m_picture(std::move(picture))
    {
    }

    int calls = 0;

public slots:
    QDBusObjectPath Screenshot(const QString& /*parentWindow*/, const QVariantMap& options)
    {
        ++calls;
        // The request path is built from the caller's unique name without its colon and with dots
        // replaced: ":1.42" and the token "t" end in "request/1_42/t". A caller can thus work out
        // the path and listen there before the answer comes.
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/')
            + options.value(QStringLiteral("handle_token")).toString();
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        // Code 0 means success and has to be unsigned, since the Response signal carries a uint
        // followed by a map. The picture is handed over as a file URL, not a plain path.
        response << 0u << QVariantMap { { QStringLiteral("uri"), QUrl::fromLocalFile(m_picture).toString() } };
        // The context of a D-Bus call is valid only while the call is being handled, so the
        // connection is copied here for the queued send.
        QDBusConnection bus = connection();
        // After the call's answer, as a portal does once the user has taken the picture.
        QMetaObject::invokeMethod(this, [bus, response]() mutable { bus.send(response); }, Qt::QueuedConnection);
        return QDBusObjectPath(path);
    }

private:
    QString m_picture;
};

// A session bus of the test's own, so nothing reaches the desktop's.
class ScreenshotToHistoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure here also keeps the test body from running, so the body can
        // rely on a started bus.
        if (!PrivateSessionBus::available())
            GTEST_SKIP() << "dbus-daemon is not installed";
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    }

    QTemporaryDir folder;
    PrivateSessionBus bus;
};

TEST_F(ScreenshotToHistoryTest, AScreenshotFromThePortalBecomesAnImageClip)
{
    QImage picture(64, 40, QImage::Format_RGB32);
    // One flat colour in a lossless PNG, so a single pixel can be compared exactly at the end.
    picture.fill(QColor("#3366cc"));
    const QString file = folder.filePath(QStringLiteral("Screenshot.png"));
    ASSERT_TRUE(picture.save(file));

    QDBusConnection portalBus = bus.connect(QStringLiteral("screenshot-portal"));
    ASSERT_TRUE(portalBus.isConnected());
    ScreenshotToHistoryPortal portal(file);
    // The object is in place before the name is claimed, so whoever finds the service also finds
    // its Screenshot slot.
    ASSERT_TRUE(portalBus.registerObject(
        QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    TempHome home;
    FakePlatform fakes { home };
    ClipboardPreferences settings(*fakes.platform.defaults);
    // The application's own clipboard, read back through Qt as the running application reads it.
    X11Pasteboard pasteboard({});
    ClipboardModel model(
        { *fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(), pasteboard, "quorvelle" }, settings);
    // An earlier clip gives the history a known start of one item, so the screenshot has to add a
    // second and come before it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before the screenshot"));
    model.start();
    model.pollPasteboard();
    // Capturing can outlast the poll call, so the library is read only once it has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isCapturing(); }, 5000));
    ASSERT_EQ(model.library().items.size(), 1);

    PortalScreenTools tools(fakes.log(), bus.connect(QStringLiteral("screenshot-app")));
    // Created after the text was set and before the screenshot is requested, so that the wait
    // below ends on the screenshot's change.
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    tools.takeScreenshot();
    // Waiting also runs the event loop, which the portal object needs to send its queued Response
    // from this same thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 5000)) << "the portal's answer never came";
    EXPECT_EQ(portal.calls, 1);

    model.pollPasteboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isCapturing(); }, 5000));
    ASSERT_EQ(model.library().items.size(), 2);
    const pellandrine::ClipItem& clip = model.library().items.first();
    EXPECT_EQ(clip.kind, ClipKind::image);
    ASSERT_TRUE(clip.imageFileName.has_value());
    // Loaded from the model's own image file, so the size and colour checks cover what was really
    // stored.
    const QImage stored(model.imagePath(*clip.imageFileName));
    EXPECT_EQ(stored.size(), picture.size());
    EXPECT_EQ(stored.pixelColor(10, 10), QColor("#3366cc"));
    // Anything logged along the way fails the test, and its text is shown.
    EXPECT_TRUE(fakes.log().lines.isEmpty()) << fakes.log().lines.join('\n').toStdString();
}

} // namespace

#include "ScreenshotToHistoryTest.moc"
