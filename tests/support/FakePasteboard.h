#pragma once

#include "platform/Pasteboard.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QtGlobal>

#include <optional>

namespace testing_support {

// A clipboard held in memory. A test plays another application's copy with `copy` (which moves the
// counter like a real change), may make the owner stop answering, and reads what the model wrote.
class FakePasteboard final : public quorvelle::Pasteboard {
public:
    [[nodiscard]] qint64 changeCount() const override;
    [[nodiscard]] std::optional<QString> frontmostApplication() const override;

    [[nodiscard]] std::optional<QStringList> types() override;
    [[nodiscard]] std::optional<QByteArray> data(const QString& type) override;

    void clear() override;
    void writeText(const QString& text) override;
    void writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers) override;
    void writeImage(const QByteArray& png) override;
    void writeFileURLs(const QList<QUrl>& urls) override;

    // Another application's copy, made while `app` is in front.
    void copy(QMap<QString, QByteArray> offered, std::optional<QString> app = std::nullopt);
    void copyText(const QString& text, std::optional<QString> app = std::nullopt);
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
