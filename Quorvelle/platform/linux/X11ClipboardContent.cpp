#include "X11ClipboardContent.h"

namespace quorvelle {

namespace {

const QString kX11ClipboardContentUtf8 = QStringLiteral("text/plain;charset=utf-8");

} // namespace

X11ClipboardContent::X11ClipboardContent(std::chrono::milliseconds budget, QByteArray selection)
    : m_deadline(std::chrono::steady_clock::now() + budget)
    , m_reader(std::move(selection))
{
}

std::chrono::milliseconds X11ClipboardContent::left() const
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

void X11ClipboardContent::noteFailure()
{
    if (std::chrono::steady_clock::now() < m_deadline)
        return;
    m_timedOut = true;
    if (m_owner.isEmpty()) {
        const std::uint32_t window = m_reader.owner();
        m_owner = window == 0 ? QStringLiteral("no window")
                              : QStringLiteral("window 0x%1").arg(window, 0, 16);
    }
}

std::optional<QStringList> X11ClipboardContent::types()
{
    std::optional<QByteArrayList> targets = m_reader.targets(left());
    if (!targets) {
        noteFailure();
        return std::nullopt;
    }
    m_targets = *targets;
    QStringList types;
    for (const QByteArray& target : std::as_const(m_targets))
        types.append(QString::fromLatin1(target));
    // The X name of UTF-8 text.
    if (m_targets.contains("UTF8_STRING") && !types.contains(kX11ClipboardContentUtf8))
        types.append(kX11ClipboardContentUtf8);
    return types;
}

std::optional<QByteArray> X11ClipboardContent::data(const QString& type)
{
    QByteArray target = type.toLatin1();
    if (type == kX11ClipboardContentUtf8 && !m_targets.contains(target))
        target = "UTF8_STRING";
    std::optional<QByteArray> bytes = m_reader.read(target, left());
    if (!bytes)
        noteFailure();
    return bytes;
}

} // namespace quorvelle
