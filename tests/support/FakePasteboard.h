#pragma once

#include "platform/Pasteboard.h"

#include <QtCore/QMap>

namespace testing_support {

// A clipboard held in memory. A test plays another application's copy with `copy` (which moves the
// counter like a real change), may make the owner stop answering, and reads what the model wrote.
class FakePasteboard final : public quorvelle::Pasteboard {
public:
    [[nodiscard]] qint64 changeCount() const override
    {
        ++changeCountReads;
        return count;
    }
    [[nodiscard]] std::optional<QString> frontmostApplication() const override { return frontmost; }

    [[nodiscard]] std::optional<QStringList> types() override
    {
        ++contentReads;
        if (unanswered)
            return std::nullopt;
        return content.keys();
    }
    [[nodiscard]] std::optional<QByteArray> data(const QString& type) override
    {
        ++contentReads;
        if (unanswered || unansweredTypes.contains(type) || !content.contains(type))
            return std::nullopt;
        return content.value(type);
    }

    void clear() override
    {
        content.clear();
        ++count;
    }
    void writeText(const QString& text) override
    {
        content = {{QStringLiteral("text/plain;charset=utf-8"), text.toUtf8()}};
        ++count;
    }
    void writeImage(const QByteArray& png) override
    {
        content = {{QStringLiteral("image/png"), png}};
        ++count;
    }
    void writeFileURLs(const QList<QUrl>& urls) override
    {
        QByteArray list;
        for (const QUrl& url : urls)
            list += url.toEncoded() + "\r\n";
        content = {{QStringLiteral("text/uri-list"), list}};
        ++count;
    }

    // Another application's copy, made while `app` is in front.
    void copy(QMap<QString, QByteArray> offered, std::optional<QString> app = std::nullopt)
    {
        content = std::move(offered);
        frontmost = std::move(app);
        ++count;
    }
    void copyText(const QString& text, std::optional<QString> app = std::nullopt)
    {
        copy({{QStringLiteral("text/plain;charset=utf-8"), text.toUtf8()}}, std::move(app));
    }
    [[nodiscard]] QString text() const { return QString::fromUtf8(content.value(QStringLiteral("text/plain;charset=utf-8"))); }

    qint64 count = 1;
    std::optional<QString> frontmost;
    QMap<QString, QByteArray> content;
    // The owner never answers: every read of the content fails.
    bool unanswered = false;
    QStringList unansweredTypes;
    mutable int changeCountReads = 0;
    int contentReads = 0;
};

} // namespace testing_support
