#pragma once

#include "platform/FileReveal.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <functional>

namespace testing_support {

// Records what was to be shown in the file manager, in order.
class FakeFileReveal final : public quorvelle::FileReveal {
public:
    void reveal(const QString& path, std::function<void(bool shown)> done) override
    {
        revealed.append(path);
        if (done)
            answers.append(std::move(done));
    }

    QStringList revealed;
    // What each reveal asked to hear, for the test to answer.
    QList<std::function<void(bool shown)>> answers;
};

} // namespace testing_support
