/*
 * Passes requests for clipboard types and data to the selection reader, each with the same idle
 * limit. types() stores the owner's targets, and data() consults them to choose the name to ask
 * for, so types() belongs first. A request that gives nothing goes through noteFailure(), which
 * keeps a reason for failure() and owner() to report.
 */
#include "X11ClipboardContent.h"

namespace quorvelle {

namespace {

const QString kX11ClipboardContentUtf8 = QStringLiteral("text/plain;charset=utf-8");

} // namespace

X11ClipboardContent::X11ClipboardContent(std::chrono::milliseconds idle, QByteArray selection)
    : m_idle(idle)
    , m_reader(std::move(selection))
{
}

void X11ClipboardContent::noteFailure()
{
    switch (m_reader.failure()) {
    case X11SelectionReader::Failure::silent:
        m_failure = Failure::silent;
        break;
    case X11SelectionReader::Failure::tooLarge:
        m_failure = Failure::tooLarge;
        break;
    case X11SelectionReader::Failure::tooSlow:
        m_failure = Failure::tooSlow;
        break;
    case X11SelectionReader::Failure::none:
    // A refusal is not recorded, so an earlier failure and owner stay as they were.
    case X11SelectionReader::Failure::refused:
        return;
    }
    // The owner is set by the first recorded failure and then kept, while the reason follows the
    // latest one. Window 42 reads as "window 0x2a".
    if (m_owner.isEmpty()) {
        const std::uint32_t window = m_reader.owner();
        m_owner = window == 0 ? QStringLiteral("no window")
                              : QStringLiteral("window 0x%1").arg(window, 0, 16);
    }
}

std::optional<QStringList> X11ClipboardContent::types()
{
    std::optional<QByteArrayList> targets = m_reader.targets(m_idle);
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
    // An owner that listed the MIME name is asked for exactly that; otherwise the request goes out
    // under the X name that types() translated.
    if (type == kX11ClipboardContentUtf8 && !m_targets.contains(target))
        target = "UTF8_STRING";
    std::optional<QByteArray> bytes = m_reader.read(target, m_idle);
    if (!bytes)
        noteFailure();
    return bytes;
}

} // namespace quorvelle
