#include "FakePasteboard.h"

#include <utility>

namespace testing_support {

qint64 FakePasteboard::changeCount() const
{
    ++changeCountReads;
    return count;
}

std::optional<QString> FakePasteboard::frontmostApplication() const
{
    return frontmost;
}

std::optional<QStringList> FakePasteboard::types()
{
    ++contentReads;
    if (unanswered)
        return std::nullopt;
    return content.keys();
}

std::optional<QByteArray> FakePasteboard::data(const QString& type)
{
    ++contentReads;
    if (unanswered || unansweredTypes.contains(type) || !content.contains(type))
        return std::nullopt;
    return content.value(type);
}

void FakePasteboard::clear()
{
    content.clear();
    ++count;
}

void FakePasteboard::writeText(const QString& text)
{
    content = {{QStringLiteral("text/plain;charset=utf-8"), text.toUtf8()}};
    ++count;
}

void FakePasteboard::writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers)
{
    content = markers;
    content.insert(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
    ++count;
}

void FakePasteboard::writeImage(const QByteArray& png)
{
    content = {{QStringLiteral("image/png"), png}};
    ++count;
}

void FakePasteboard::writeFileURLs(const QList<QUrl>& urls)
{
    QByteArray list;
    for (const QUrl& url : urls)
        list += url.toEncoded() + "\r\n";
    content = {{QStringLiteral("text/uri-list"), list}};
    ++count;
}

void FakePasteboard::copy(QMap<QString, QByteArray> offered, std::optional<QString> app)
{
    content = std::move(offered);
    frontmost = std::move(app);
    ++count;
}

void FakePasteboard::copyText(const QString& text, std::optional<QString> app)
{
    copy({{QStringLiteral("text/plain;charset=utf-8"), text.toUtf8()}}, std::move(app));
}

} // namespace testing_support
