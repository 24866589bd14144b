#pragma once

#include "platform/FolderWatch.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace testing_support {

// A watch the test drives: it reports the folders the test marks as changed (or everything), and
// records what it was asked to watch.
class FakeFolderWatch final : public quorvelle::FolderWatch {
public:
    void watch(const QStringList& folders) override;
    [[nodiscard]] pellandrine::FolderChanges takeChanges() override;

    // A change in `folder`, reported at the next takeChanges.
    void change(const QString& folder);

    QStringList watched;
    QSet<QString> changed;
    // Reports everything at the next takeChanges, as a watch that lost events would.
    bool lost = true;
    int takes = 0;
};

} // namespace testing_support
