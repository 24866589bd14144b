#pragma once

#include "platform/UserDefaults.h"

#include <QtCore/QObject>

namespace testing_support {

// An in-memory defaults domain that counts how often it would have been written.
class FakeUserDefaults final : public quorvelle::UserDefaults {
    Q_OBJECT
public:
    using UserDefaults::UserDefaults;

    int persistCount = 0;
    // Why every save from now on fails (the system's reason), as a read-only file would; empty
    // while saves go through.
    QString saveFailureToGive;

protected:
    void persist() override;
};

} // namespace testing_support
