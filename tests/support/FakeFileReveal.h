#pragma once

#include "platform/FileReveal.h"

#include <QtCore/QStringList>

namespace testing_support {

// Records what was to be shown in the file manager, in order.
class FakeFileReveal final : public quorvelle::FileReveal {
public:
    void reveal(const QString& path) override { revealed.append(path); }

    QStringList revealed;
};

} // namespace testing_support
