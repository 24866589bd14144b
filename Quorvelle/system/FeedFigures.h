#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The quote tile's reading of the quotation table, for the view.
class FeedFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // { text, author, help, copy } of the quotation of the local day of `date` (the system's time
    // zone): it changes at local midnight.
    Q_INVOKABLE QVariantMap quote(const QDateTime& date) const;
};

} // namespace quorvelle
