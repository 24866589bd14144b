/*
 * Decides whether the application's style and palette leave menus with a stock light look and, if
 * so, installs a dark palette for menus alone. The decision is a pure function of style name and
 * palette, kept apart from the step that changes the application. It is taken once per call, so a
 * later change of style is not followed by itself.
 */
#include "NativeMenuLook.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace quorvelle {

bool NativeMenuLook::needsOwnLook(const QString& styleName, const QPalette& palette)
{
    // Lowered so that "Fusion" and "fusion" compare alike.
    const QString style = styleName.toLower();
    const bool stockStyle = style == QLatin1String("fusion") || style == QLatin1String("windows");
    // Both conditions must hold: Fusion with a dark window colour, lightness below 128, keeps its
    // palette.
    return stockStyle && palette.color(QPalette::Active, QPalette::Window).lightness() >= 128;
}

QPalette NativeMenuLook::palette()
{
    // The colours of the panels' own menus (PanelStyle.qml), made opaque over their dark card:
    // widgets draw a palette's colours as they are, without the card's blending.
    const QColor card(38, 38, 41);
    const QColor text(237, 237, 237);
    const QColor disabledText(129, 129, 131);
    const QColor highlight(0x0a, 0x64, 0xd6);
    QPalette menu;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Of all the colours set here, only the ink of the three text roles differs for disabled
        // entries.
        const QColor ink = group == QPalette::Disabled ? disabledText : text;
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
            menu.setColor(group, role, card);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            menu.setColor(group, role, ink);
        menu.setColor(group, QPalette::Highlight, highlight);
        menu.setColor(group, QPalette::HighlightedText, Qt::white);
        // The rim and the separators: light lines over the dark card.
        menu.setColor(group, QPalette::Light, QColor(70, 70, 74));
        menu.setColor(group, QPalette::Midlight, QColor(62, 62, 66));
        menu.setColor(group, QPalette::Mid, QColor(58, 58, 62));
        menu.setColor(group, QPalette::Dark, QColor(20, 20, 22));
        menu.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        menu.setColor(group, QPalette::ToolTipBase, card);
        menu.setColor(group, QPalette::ToolTipText, text);
    }
    return menu;
}

bool NativeMenuLook::apply(QApplication& app)
{
    const QStyle* style = app.style();
    // The qualified call reads the application's palette; a bare palette() here would name this
    // class's own.
    if (!style || !needsOwnLook(style->name(), QApplication::palette()))
        return false;
    // The class name limits the palette to QMenu and its subclasses, so other widgets and the
    // default palette tested above stay unchanged.
    QApplication::setPalette(palette(), "QMenu");
    return true;
}

} // namespace quorvelle
