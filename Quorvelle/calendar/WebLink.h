#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// Opens web addresses with the desktop's browser. Addresses reach the views from calendars, feeds
// and other programs, so only http and https with a host are opened: "file:", "javascript:" and
// custom handlers' schemes are refused.
class WebLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    [[nodiscard]] static bool isWebLink(const QUrl& url);
    // False when the address is refused or no browser took it.
    Q_INVOKABLE bool open(const QUrl& url) const;
};

} // namespace quorvelle
