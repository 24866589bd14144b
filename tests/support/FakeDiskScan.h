#pragma once

#include "diskdoctor/DiskDoctor.h"

#include <PellandrineCore/disk/DiskFinding.h>
#include <PellandrineCore/disk/DiskScanOutcome.h>
#include <PellandrineCore/disk/DiskScanProgress.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace testing_support {

// Disk Doctor's walk and analysis, driven by the test. Each walk blocks its worker until the test
// finishes it or its stop is requested (then it ends cancelled, as the real scanner does). Each
// analysis returns `findings` at once, or, while `holdAnalyses` is set, only once released.
// Thread-safe; must outlive the model that uses it. Its destructor lets every waiting worker go.
class FakeDiskScan {
public:
    ~FakeDiskScan();

    [[nodiscard]] quorvelle::DiskDoctor::Walk walk();
    [[nodiscard]] quorvelle::DiskDoctor::Analyze analyze();

    // Waits (running the main loop) until `count` walks or analyses have begun.
    [[nodiscard]] bool waitForWalks(int count);
    [[nodiscard]] bool waitForAnalyses(int count);
    [[nodiscard]] QString rootOf(int walk) const;
    // Walks begun and not yet ended.
    [[nodiscard]] int running() const;
    // Calls walk `walk`'s progress handler from the test's thread, as a scan thread would.
    void report(int walk, const pellandrine::DiskScanProgress& progress);
    // Ends walk `walk` with this outcome.
    void finish(int walk, const pellandrine::DiskScanOutcome& outcome);
    void setFindings(const QList<pellandrine::DiskFinding>& findings);
    void setHoldAnalyses(bool hold);
    void releaseAnalyses();

private:
    struct Run {
        QString root;
        const quorvelle::DiskDoctor::ProgressCallback* progress = nullptr;
        std::optional<pellandrine::DiskScanOutcome> outcome;
        bool ended = false;
    };

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Run> m_walks;
    int m_analyses = 0;
    QList<pellandrine::DiskFinding> m_findings;
    bool m_holdAnalyses = false;
    int m_releases = 0;
    bool m_closing = false;
};

} // namespace testing_support
