#pragma once

#include "X11SelectionReader.h"
#include "platform/PasteboardContent.h"

#include <QtCore/QByteArrayList>

#include <chrono>

namespace quorvelle {

// Another program's clipboard content (or, for a middle click, its PRIMARY selection), read over an
// X connection of its own (opened on the worker on first use); each request is given up once the
// owner has sent nothing for `idle`. The owner is asked for nothing before the first request.
class X11ClipboardContent final : public PasteboardContent {
public:
    explicit X11ClipboardContent(std::chrono::milliseconds idle, QByteArray selection = QByteArrayLiteral("CLIPBOARD"));

    [[nodiscard]] std::optional<QStringList> types() override;
    [[nodiscard]] std::optional<QByteArray> data(const QString& type) override;
    [[nodiscard]] Failure failure() const override { return m_failure; }
    [[nodiscard]] QString owner() const override { return m_owner; }

private:
    // Notes why a request gave nothing, and who the owner is.
    void noteFailure();

    std::chrono::milliseconds m_idle;
    X11SelectionReader m_reader;
    // What the owner offers, by target name, as it answered.
    QByteArrayList m_targets;
    Failure m_failure = Failure::none;
    QString m_owner;
};

} // namespace quorvelle
