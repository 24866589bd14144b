/*
 * Picks colours and takes screenshots through the desktop portal over D-Bus, without blocking the
 * caller. Each operation goes through request(), which subscribes to the answer's signal, sends
 * the call and leaves a PortalRequest to pass the outcome on once. The results map is then turned
 * into a colour or an image by the two static readers. Separately, the constructor asks for the
 * interface's version, which decides whether the colour picker is offered.
 */
#include "PortalScreenTools.h"

#include "platform/SystemLog.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <memory>

namespace quorvelle {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// A screenshot of the largest screens is far smaller.
constexpr qint64 kPortalScreenshotMaxBytes = qint64(512) * 1024 * 1024;

// Receives the one Response signal of a portal request, then goes.
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    explicit PortalRequest(std::function<void(std::optional<QVariantMap>)> done)
        : m_done(std::move(done))
    {
    }

    // Reached from the Response signal and from a failed call, whichever comes first. The flag is
    // needed because deleteLater() keeps the object alive until the event loop runs, so a second
    // ending could still arrive and call m_done twice.
    void finish(std::optional<QVariantMap> results)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_done(std::move(results));
        deleteLater();
    }

public slots:
    // Connected by its text in request(), so a change of name or parameters must be made in the
    // SLOT() there too; the compiler does not notice a mismatch.
    void response(uint code, const QVariantMap& results)
    {
        // 0 is success; 1 the user cancelled; 2 anything else.
        finish(code == 0 ? std::optional<QVariantMap>(results) : std::nullopt);
    }

private:
    std::function<void(std::optional<QVariantMap>)> m_done;
    bool m_finished = false;
};

} // namespace

PortalScreenTools::PortalScreenTools(SystemLog& log, const QDBusConnection& bus, QObject* parent)
    : ScreenTools(parent)
    , m_log(log)
    , m_bus(bus)
{
    // Without a bus nothing is asked and canPickColor() stays false.
    if (!bus.isConnected())
        return;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kScreenshot << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, 5000), this);
    // Until this reply arrives canPickColor() is false, even on a portal that has the picker;
    // users of the class learn of the change from the signal.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // The colour picker came with version 2 of the interface.
        if (reply.isError() || reply.value().variant().toUInt() < 2)
            return;
        m_canPickColor = true;
        emit canPickColorChanged();
    });
}

std::optional<QColor> PortalScreenTools::colorFromResults(const QVariantMap& results)
{
    const QVariant value = results.value(QStringLiteral("color"));
    // Qt leaves a D-Bus structure inside a variant map undecoded as a QDBusArgument. A missing key
    // gives an invalid variant, which fails here as well.
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    double red = -1, green = -1, blue = -1;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    // Written so that NaN fails too, since both comparisons are false for it. (1, 0.5, 0) passes
    // as an orange; (1.2, 0, 0) gives nothing.
    const auto inRange = [](double c) { return c >= 0 && c <= 1; };
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        return std::nullopt;
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

void PortalScreenTools::pickColor(std::function<void(std::optional<QColor>)> done)
{
    // No failure handler is passed, so a refused call looks like a cancel to the caller; request()
    // still logs it.
    request(QStringLiteral("PickColor"), {}, [done = std::move(done)](std::optional<QVariantMap> results) {
        done(results ? colorFromResults(*results) : std::nullopt);
    });
}

void PortalScreenTools::takeScreenshot()
{
    QVariantMap options { { QStringLiteral("interactive"), true } };
    request(
        QStringLiteral("Screenshot"), options,
        [this](std::optional<QVariantMap> results) {
            if (!results)
                return;
            const auto [image, error] = readScreenshot(*results);
            if (image.isNull()) {
                m_log.write(QStringLiteral("cannot read the screenshot"), error);
                emit screenshotUnavailable(error);
                return;
            }
            QGuiApplication::clipboard()->setImage(image);
        },
        // No portal, or one without a screenshot tool: a cancel by the user comes as no results.
        [this](const QString& error) { emit screenshotUnavailable(error); });
}

void PortalScreenTools::captureDesktop(std::function<void(QImage, QString)> done)
{
    // Shared by the two callbacks below. It relies on request() calling the failure handler before
    // `done`; when that handler never ran, the text is still empty and the caller gets a null
    // picture without an error.
    auto failure = std::make_shared<QString>();
    QVariantMap options { { QStringLiteral("interactive"), false } };
    request(
        QStringLiteral("Screenshot"), options,
        [failure, done = std::move(done)](std::optional<QVariantMap> results) {
            if (!results) {
                done(QImage(), *failure);
                return;
            }
            const auto [image, error] = readScreenshot(*results);
            done(image, error);
        },
        [failure](const QString& error) { *failure = error; });
}

std::pair<QImage, QString> PortalScreenTools::readScreenshot(const QVariantMap& results)
{
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    // The portal hands back a file of its own making; only a local file is read.
    if (!uri.isLocalFile())
        return { QImage(), QStringLiteral("the desktop portal named no local file") };
    // Whatever the place holds by now: only a regular file is read, so a FIFO there cannot
    // hold the application up.
    const pellandrine::StoreResult<QByteArray> bytes
        = pellandrine::readRegularFile(uri.toLocalFile(), kPortalScreenshotMaxBytes);
    if (!bytes)
        return { QImage(), bytes.error().describe() };
    // The format is recognised from the bytes, not from the file's name. If that fails, the path
    // itself serves as the error text.
    QImage image = QImage::fromData(bytes.value());
    if (image.isNull())
        return { QImage(), uri.toLocalFile() };
    return { image, QString() };
}

void PortalScreenTools::request(const QString& method, QVariantMap options,
    std::function<void(std::optional<QVariantMap>)> done, std::function<void(QString)> failed)
{
    QDBusConnection bus = m_bus;
    // Here both callbacks run before request() returns; on the other paths they come later from
    // the event loop.
    if (!bus.isConnected()) {
        if (failed)
            failed(QStringLiteral("no session bus"));
        done(std::nullopt);
        return;
    }
    // The request's path is known before the call, so its answer cannot arrive unheard.
    const QString token = QStringLiteral("quorvelle%1").arg(++m_nextToken);
    // The portal builds the path from the caller's unique name and the token: ":1.42" loses its
    // colon and becomes "1_42", so the first request listens at
    // /org/freedesktop/portal/desktop/request/1_42/quorvelle1.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    auto* pending = new PortalRequest(std::move(done));
    // A request that is never answered is freed along with this object.
    pending->setParent(this);
    bus.connect(kService, requestPath, kRequest, QStringLiteral("Response"), pending,
        SLOT(response(uint, QVariantMap)));

    // Must be the token used in the path above, or the answer would be sent to a path nobody
    // listens on.
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenshot, method);
    call << QString() << options;
    // The 5000 ms bound only the portal's reply to the call itself. The user may take longer, as
    // the result comes with the Response signal.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    // The Response may already have finished and deleted the request, so it is held by a QPointer
    // and a late error is then ignored. A successful reply needs no action.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, pending = QPointer<PortalRequest>(pending), method, failed = std::move(failed)](
            QDBusPendingCallWatcher* reply) {
            reply->deleteLater();
            if (reply->isError() && pending) {
                m_log.write(QStringLiteral("the desktop portal refused ") + method, reply->error().message());
                if (failed)
                    failed(reply->error().message());
                pending->finish(std::nullopt);
            }
        });
}

} // namespace quorvelle

#include "PortalScreenTools.moc"
