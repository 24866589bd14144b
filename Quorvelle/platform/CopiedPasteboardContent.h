#pragma once

#include "PasteboardContent.h"

#include <QtCore/QMap>

namespace quorvelle {

// Clipboard content copied out beforehand (our own, which only our main loop could answer for):
// every request is answered at once from the copy.
class CopiedPasteboardContent final : public PasteboardContent {
public:
    explicit CopiedPasteboardContent(QMap<QString, QByteArray> offered);

    [[nodiscard]] std::optional<QStringList> types() override { return m_offered.keys(); }
    [[nodiscard]] std::optional<QByteArray> data(const QString& type) override;
    [[nodiscard]] Failure failure() const override { return Failure::none; }
    [[nodiscard]] QString owner() const override { return {}; }

private:
    QMap<QString, QByteArray> m_offered;
};

} // namespace quorvelle
