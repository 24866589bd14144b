#pragma once

#include "KeyCombination.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace quorvelle {

// Key combinations taken for the whole desktop: a press reaches us whichever application has the
// focus. A combination is held for the life of the process once grabbed.
class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes `combination` under the number `id`, also while Num Lock or Caps Lock is on. Nothing on
    // success; otherwise why it could not be had (another program holds it, no X11 display), and
    // then a press of it never reports `id`.
    [[nodiscard]] virtual std::optional<QString> grab(quint32 id, const KeyCombination& combination) = 0;

    struct Request {
        quint32 id = 0;
        KeyCombination combination;
    };
    // `grab` for each request, asked all at once where the desktop can answer them together (X11:
    // one round trip to the server for all of them, where `grab` takes one each). One answer per
    // request, in their order.
    [[nodiscard]] virtual QList<std::optional<QString>> grabAll(const QList<Request>& requests)
    {
        QList<std::optional<QString>> answers;
        for (const Request& request : requests)
            answers.append(grab(request.id, request.combination));
        return answers;
    }

signals:
    // The combination grabbed under `id` was pressed; holding it down reports it once.
    void pressed(quint32 id);
};

} // namespace quorvelle
