#include "ColorPicker.h"

#include "clipboard/ClipboardModel.h"
#include "platform/ScreenTools.h"

#include <PellandrineCore/profiles/HexColor.h>

#include <QtCore/QPointer>
#include <QtGui/QColor>

namespace quorvelle {

ColorPicker::ColorPicker(ScreenTools& tools, ClipboardModel& clipboard, ShowToast showToast, QObject* parent)
    : QObject(parent)
    , m_tools(tools)
    , m_clipboard(clipboard)
    , m_showToast(std::move(showToast))
{
    connect(&m_clipboard, &ClipboardModel::libraryChanged, this, &ColorPicker::lastColorChanged);
}

QVariant ColorPicker::lastColor() const
{
    for (const pellandrine::ClipItem& clip : m_clipboard.library().items) {
        if (clip.kind != pellandrine::ClipKind::color)
            continue;
        // The newest colour clip decides, even when an older one would be a colour.
        const auto color = clip.text ? pellandrine::colorFromHex(*clip.text) : std::nullopt;
        if (!color)
            return {};
        return QColor::fromRgbF(float(color->redF()), float(color->greenF()), float(color->blueF()),
                                float(color->opacityF()));
    }
    return {};
}

void ColorPicker::pick()
{
    m_tools.pickColor([self = QPointer(this)](std::optional<QColor> color) {
        if (!self || !color)
            return;
        // The toast names what this pick copied: the newest clip may be an older one (perhaps a
        // secret) when nothing was copied.
        const std::optional<pellandrine::ClipItem> clip = self->m_clipboard.copyColor(*color);
        if (!clip || !clip->text)
            return;
        self->m_showToast(QStringLiteral("Copied ") + *clip->text, QStringLiteral("Colour picked"),
                          QStringLiteral("eyedropper.halffull"));
    });
}

} // namespace quorvelle
