#pragma once

#include <QtQuick/QQuickImageProvider>

namespace quorvelle {

class AppIcons;

// Application icons for views, by desktop-file id ("image://appicon/<id>"; AppIconItem draws from
// it). An id of no installed application gives the generic application symbol.
class AppIconProvider final : public QQuickImageProvider {
public:
    static constexpr const char* name = "appicon";

    // `icons` must outlive every engine the provider is added to.
    explicit AppIconProvider(AppIcons& icons);

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    AppIcons& m_icons;
};

} // namespace quorvelle
