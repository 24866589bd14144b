#include "FakeUpdateSite.h"

namespace testing_support {

FakeUpdateSite::FakeUpdateSite()
{
    server.setHandler([this](const QString& target) -> std::optional<FakeWebServer::Reply> {
        if (target == QLatin1String("/feed.xml"))
            return FakeWebServer::Reply{200, feed};
        return files.value(target, FakeWebServer::Reply{404, {}});
    });
}

QByteArray FakeUpdateSite::feedOf(const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Quorvelle</title>"
        + items + "</channel></rss>\n";
}

QByteArray FakeUpdateSite::itemOf(const QString& version, const QUrl& url, qint64 length, const QByteArray& signature)
{
    return QStringLiteral("<item><title>Quorvelle %1</title><pubDate>Sat, 12 Dec 2026 09:30:00 +0000</pubDate>"
                          "<sparkle:version>%1</sparkle:version>"
                          "<sparkle:shortVersionString>%1</sparkle:shortVersionString>"
                          "<enclosure url=\"%2\" length=\"%3\" type=\"application/octet-stream\" "
                          "sparkle:edSignature=\"%4\"/></item>")
        .arg(version, url.toString(QUrl::FullyEncoded).toHtmlEscaped(), QString::number(length),
             QString::fromLatin1(signature))
        .toUtf8();
}

void FakeUpdateSite::offer(const QString& version, const QByteArray& bytes)
{
    const QString path = QStringLiteral("/quorvelle-") + version;
    files.insert(path, FakeWebServer::Reply{200, bytes});
    feed = feedOf(itemOf(version, fileURL(path), bytes.size(), key.sign(bytes)));
}

} // namespace testing_support
