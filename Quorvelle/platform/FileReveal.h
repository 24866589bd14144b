#pragma once

#include <QtCore/QString>

#include <functional>

namespace quorvelle {

// "Show in Files": puts a file in front of the user in the desktop's file manager, selected, so it
// can be dragged or attached elsewhere. Nothing here waits for the file manager.
class FileReveal {
public:
    virtual ~FileReveal() = default;

    // Shows the file at the absolute `path` selected in its folder; where the desktop cannot select
    // it, opens the folder that holds it instead. `done`, when given, hears later whether anything
    // showed it: false when no file manager answered and no application opens folders.
    virtual void reveal(const QString& path, std::function<void(bool shown)> done) = 0;
};

} // namespace quorvelle
