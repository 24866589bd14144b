/*
 * Offers a fixed row of emoji to copy and a way to start a separate character picker. The
 * constructor settles which picker is used, so a picker installed later is not noticed until the
 * palette is made again. copy() takes its text from the same list the tile shows, so the index and
 * the picture agree.
 */
#include "EmojiPalette.h"

#include "platform/InstalledApplications.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

namespace quorvelle {

EmojiPalette::EmojiPalette(Services services, ShowToast showToast, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_showToast(std::move(showToast))
{
    for (const QString& id : pickers()) {
        // An application the desktop has a name for counts as installed. The loop stops at the
        // first, so the order of pickers() is the order of preference.
        if (m_services.applications.name(id)) {
            m_picker = id;
            break;
        }
    }
}

QStringList EmojiPalette::emoji()
{
    return {QStringLiteral("\U0001F602"), QStringLiteral("\u2728"),     QStringLiteral("\u2705"),
            QStringLiteral("\U0001F525"), QStringLiteral("\U0001F64F"), QStringLiteral("\U0001F4A1"),
            QStringLiteral("\U0001F680"), QStringLiteral("\u2764\uFE0F")};
}

QStringList EmojiPalette::pickers()
{
    return {QStringLiteral("org.gnome.Characters"), QStringLiteral("org.kde.plasma.emojier"),
            QStringLiteral("it.mijorus.smile"),     QStringLiteral("com.tomjwatson.Emote"),
            QStringLiteral("org.kde.kcharselect"),  QStringLiteral("gucharmap")};
}

void EmojiPalette::copy(int index)
{
    const QStringList all = emoji();
    // The index comes from QML, so it is checked here: with eight emoji, 7 is the last one taken
    // and -1 and 8 copy nothing.
    if (index < 0 || index >= all.size())
        return;
    const QString& text = all.at(index);
    // A copy like any other: the clipboard history records it as it records another program's.
    m_services.pasteboard.writeText(text);
    m_showToast(QStringLiteral("Copied ") + text, QStringLiteral("Paste it anywhere"), QStringLiteral("face.smiling"));
}

void EmojiPalette::openPicker()
{
    if (!m_picker.isEmpty())
        m_services.workspace.launchApplication(m_picker);
}

} // namespace quorvelle
