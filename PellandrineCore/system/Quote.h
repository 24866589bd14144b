#pragma once

#include <QtCore/QString>

namespace pellandrine {

// One quotation and who said or wrote it.
struct Quote {
    QString text;
    QString author;

    friend bool operator==(const Quote&, const Quote&) = default;
};

} // namespace pellandrine
