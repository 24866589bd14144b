#pragma once

#include "platform/Pasteboard.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QtGlobal>

#include <atomic>
#include <memory>
#include <optional>

namespace testing_support {

// A clipboard held in memory. A test plays another application's copy with `copy` (which moves the
// counter like a real change), may make the owner stop answering, and reads what the model wrote.
class FakePasteboard final : public quorvelle::Pasteboard {
public:
    [[nodiscard]] qint64 changeCount() const override;
    [[nodiscard]] std::optional<QString> frontmostApplication() const override;

    // A copy of the content as it is now; `contentReads` counts the requests made on it.
    [[nodiscard]] std::unique_ptr<quorvelle::PasteboardContent> content(std::chrono::milliseconds idle) override;
    // The same for the middle click's selection: `selection`, nothing without `hasSelection`.
    [[nodiscard]] std::unique_ptr<quorvelle::PasteboardContent> selectionContent(std::chrono::milliseconds idle) override;

    void clear() override;
    void writeText(const QString& text) override;
    void writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers) override;
    void writeImage(const QByteArray& png) override;
    void writeFiles(const QStringList& paths) override;

    // Another application's copy, made while `app` is in front.
    void copy(QMap<QString, QByteArray> types, std::optional<QString> app = std::nullopt);
    void copyText(const QString& text, std::optional<QString> app = std::nullopt);
    [[nodiscard]] QString text() const { return QString::fromUtf8(offered.value(QStringLiteral("text/plain;charset=utf-8"))); }

    qint64 count = 1;
    std::optional<QString> frontmost;
    QMap<QString, QByteArray> offered;
    // What a middle click pastes; the owner's silence and delay apply to it as well.
    QMap<QString, QByteArray> selection;
    bool hasSelection = true;
    // The owner never answers: every read of the content fails for want of time.
    bool unanswered = false;
    QStringList unansweredTypes;
    // Types whose content is larger than a reader takes.
    QStringList tooLargeTypes;
    // How long the owner takes to answer each request (on the reading thread).
    std::chrono::milliseconds answerDelay{0};
    // Who holds the content, as the log names it.
    QString owner = QStringLiteral("window 0x1");
    mutable int changeCountReads = 0;
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);
    // Requests for the content so far, from any thread.
    [[nodiscard]] int contentReads() const { return reads->load(); }
};

} // namespace testing_support
