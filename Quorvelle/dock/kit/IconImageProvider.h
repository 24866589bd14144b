#pragma once

#include <QtQuick/QQuickImageProvider>

namespace quorvelle {

class AppIcons;

// Applications' icons for views, by a percent-encoded id: "image://appicon/<desktop-file id>" gives
// an application's icon (the generic one when it is not installed). Pixmaps, so every request is
// answered on the main thread, where the application icons are cached.
class IconImageProvider final : public QQuickImageProvider {
public:
    static inline const QString appProviderId = QStringLiteral("appicon");

    explicit IconImageProvider(AppIcons& icons);

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
    // The icon for a name that is not percent-encoded, at `size` pixels.
    [[nodiscard]] QPixmap pixmap(const QString& name, QSize size) const;
    // Whether the desktop has an application's own icon for a name (not percent-encoded).
    [[nodiscard]] bool hasApplicationIcon(const QString& name) const;

    // The icon of a file's type (a folder's for a path ending in "/") as the desktop's icon theme
    // draws it, or a null icon where the theme has none for the type (nor a generic one).
    [[nodiscard]] static QIcon themeFileIcon(const QString& path);

private:
    AppIcons& m_icons;
};

} // namespace quorvelle
