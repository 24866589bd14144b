#pragma once

#include "FakeWebServer.h"
#include "TestSigningKey.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace testing_support {

// An update site on the loopback: a feed at "/feed.xml" and the files it lists, signed with a key
// made for the test. Anything else gets a 404.
class FakeUpdateSite {
public:
    FakeUpdateSite();

    [[nodiscard]] QUrl feedURL() const { return server.url().resolved(QUrl(QStringLiteral("/feed.xml"))); }
    [[nodiscard]] QUrl fileURL(const QString& path) const { return server.url().resolved(QUrl(path)); }

    // The feed's text around the given items.
    [[nodiscard]] static QByteArray feedOf(const QByteArray& items);
    // One item; its file is at `url`, of `length` bytes and `signature`.
    [[nodiscard]] static QByteArray itemOf(const QString& version, const QUrl& url, qint64 length,
                                           const QByteArray& signature);
    // Lists `version` with `bytes` signed by the key, served at "/quorvelle-<version>".
    void offer(const QString& version, const QByteArray& bytes);

    FakeWebServer server;
    TestSigningKey key;
    QByteArray feed;
    // Answers by path ("/quorvelle-2.0").
    QHash<QString, FakeWebServer::Reply> files;
};

} // namespace testing_support
