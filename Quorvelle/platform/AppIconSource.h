#pragma once

#include <QtCore/QString>
#include <QtGui/QIcon>

namespace quorvelle {

// Icons of installed applications, named by desktop-file id (our bundle identifiers).
class AppIconSource {
public:
    virtual ~AppIconSource() = default;

    // A null icon when no installed application has this id or it names no usable icon.
    [[nodiscard]] virtual QIcon iconForApplication(const QString& desktopID) const = 0;
};

} // namespace quorvelle
