/*
 * Hands a text and its two concealment markers to the pasteboard in a single write, rather than
 * adding the markers afterwards.
 */
#include "ConcealedCopy.h"

#include "platform/Pasteboard.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>

namespace quorvelle {

void ConcealedCopy::copyConcealed(Pasteboard& pasteboard, const QString& text)
{
    pasteboard.writeMarkedText(text, {{QLatin1String(passwordManagerHint), QByteArrayLiteral("secret")},
                                      {QLatin1String(concealedType), QByteArray()}});
}

} // namespace quorvelle
