/*
 * Plays the desktop portal on a private bus and checks what PortalScreenTools::captureDesktop
 * hands to its callback. Screenshot returns the path of a request at once, and the outcome follows
 * as a Response signal from that path. The three outcomes must stay distinct: a picture without an
 * error, a cancel with neither, and a missing portal with an error only. The portal and the
 * program under test have connections of their own, so calls really cross the bus.
 */
#include "support/FakeSystemLog.h"
#include "support/PrivateSessionBus.h"

#include "platform/linux/PortalScreenTools.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

using quorvelle::PortalScreenTools;

namespace {

// The portal's screenshot interface answering every request with `code` (0 taken, 1 cancelled by
// the user) and, when taken, the file `picture`; it keeps the options it was asked with.
class PortalDesktopCapturePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    PortalDesktopCapturePortal(uint code, QString picture)
        : m_code(code)
        , m_picture(std::move(picture))
    {
    }

    QVariantMap options;

public slots:
    QDBusObjectPath Screenshot(const QString& /*parentWindow*/, const QVariantMap& given)
    {
        options = given;
        // The portal's convention builds the request path from the caller's unique name and its
        // token: ":1.42" with token "t" gives ".../request/1_42/t". A caller can therefore listen
        // on the path before it makes the call.
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/')
            + given.value(QStringLiteral("handle_token")).toString();
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        QVariantMap results;
        if (m_code == 0)
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(m_picture).toString());
        response << m_code << results;
        // connection() is only valid while a D-Bus call is being handled, so the connection is
        // copied here for the signal that goes out later.
        QDBusConnection bus = connection();
        // Queued, so that the method returns its path first and the Response follows from the
        // event loop, in the order a caller expects.
        QMetaObject::invokeMethod(this, [bus, response]() mutable { bus.send(response); }, Qt::QueuedConnection);
        return QDBusObjectPath(path);
    }

private:
    uint m_code;
    QString m_picture;
};

class PortalDesktopCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::PrivateSessionBus::available())
            GTEST_SKIP() << "dbus-daemon is not installed";
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    }

    // What captureDesktop hands back, once it has.
    std::optional<std::pair<QImage, QString>> capture()
    {
        // The log is declared before the tools that use it, and so outlives them.
        testing_support::FakeSystemLog log;
        PortalScreenTools tools(log, bus.connect(QStringLiteral("capture-app")));
        // The optional keeps "no answer yet" apart from an answer with a null image and an empty
        // error, which is what a cancel looks like.
        std::optional<std::pair<QImage, QString>> answer;
        tools.captureDesktop([&](const QImage& image, const QString& error) { answer.emplace(image, error); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << "no answer";
        return answer;
    }

    QTemporaryDir folder;
    testing_support::PrivateSessionBus bus;
};

TEST_F(PortalDesktopCaptureTest, APictureTakenWithoutAskingTheUserToFrameIt)
{
    QImage picture(96, 54, QImage::Format_RGB32);
    // One colour throughout, saved as PNG, which loses nothing, so a pixel can be compared exactly
    // after the round trip.
    picture.fill(QColor("#2a9d8f"));
    const QString file = folder.filePath(QStringLiteral("Screenshot.png"));
    ASSERT_TRUE(picture.save(file));
    QDBusConnection portalBus = bus.connect(QStringLiteral("capture-portal"));
    PortalDesktopCapturePortal portal(0, file);
    // Exporting the slots is what makes Screenshot callable over the bus, under the interface
    // named in the class info.
    ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    const auto answer = capture();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first.size(), picture.size());
    EXPECT_EQ(answer->first.pixelColor(5, 5), QColor("#2a9d8f"));
    EXPECT_TRUE(answer->second.isEmpty());
    // An option left out would come back as an invalid variant, which is not equal to false, so
    // this also proves that the option was sent.
    EXPECT_EQ(portal.options.value(QStringLiteral("interactive")), QVariant(false));
}

TEST_F(PortalDesktopCaptureTest, ACancelIsNeitherAPictureNorAnErrorAndAMissingPortalIsAnError)
{
    {
        QDBusConnection portalBus = bus.connect(QStringLiteral("capture-portal"));
        PortalDesktopCapturePortal portal(1, QString());
        ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                             QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        const auto cancelled = capture();
        ASSERT_TRUE(cancelled);
        EXPECT_TRUE(cancelled->first.isNull());
        EXPECT_TRUE(cancelled->second.isEmpty());
        // The name and the object are given up before the next capture, which must find no portal,
        // and before the portal object itself is destroyed at the end of the block.
        portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }
    const auto missing = capture();
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->first.isNull());
    // Unlike a cancel, which is the user's own choice, a missing portal must come with a text.
    EXPECT_FALSE(missing->second.isEmpty());
}

} // namespace

#include "PortalDesktopCaptureTest.moc"
