#pragma once

#include "X11SelectionReader.h"
#include "platform/PasteboardContent.h"

#include <QtCore/QByteArrayList>

#include <chrono>

namespace quorvelle {

// Another program's clipboard content (or, for a middle click, its PRIMARY selection), read over an
// X connection of its own (opened on the worker on first use) until one deadline for all requests.
// The owner is asked for nothing before that.
class X11ClipboardContent final : public PasteboardContent {
public:
    explicit X11ClipboardContent(std::chrono::milliseconds budget, QByteArray selection = QByteArrayLiteral("CLIPBOARD"));

    [[nodiscard]] std::optional<QStringList> types() override;
    [[nodiscard]] std::optional<QByteArray> data(const QString& type) override;
    [[nodiscard]] bool timedOut() const override { return m_timedOut; }
    [[nodiscard]] QString owner() const override { return m_owner; }

private:
    [[nodiscard]] std::chrono::milliseconds left() const;
    // Notes whether a failed request failed for want of time, and who the owner is.
    void noteFailure();

    std::chrono::steady_clock::time_point m_deadline;
    X11SelectionReader m_reader;
    // What the owner offers, by target name, as it answered.
    QByteArrayList m_targets;
    bool m_timedOut = false;
    QString m_owner;
};

} // namespace quorvelle
