#pragma once

#include <QtCore/QString>

namespace pellandrine {

// One connected display, as far as choosing a profile cares.
struct DisplaySnapshot {
    QString name;
    bool isBuiltin = false;

    bool operator==(const DisplaySnapshot&) const = default;
};

} // namespace pellandrine
