/*
 * Runs a disk scan as two background jobs, a walk over the folder tree and then an analysis of the
 * tree, and publishes each stage through the setters. start() clears the state and launches the
 * walk, walkEnded() launches the analysis, and analysisEnded() fills in results and texts. A start
 * raises m_generation and the scan's callbacks carry the number they began with, so late results
 * of an older scan are recognised and dropped. The stop source covers the other case, a cancelled
 * scan whose generation is still current. A model's headline may follow later and replace the
 * plain one.
 */
#include "DiskDoctor.h"

#include "DiskCleaner.h"
#include "DiskDoctorLog.h"

#include "buddy/Buddy.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <PellandrineCore/assistant/ModelText.h>
#include <PellandrineCore/disk/VolumeSource.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>

#include <unistd.h>

namespace quorvelle {

using pellandrine::DiskFinding;
using pellandrine::DiskItemPtr;

// The scan.

void DiskDoctor::scanHome()
{
    start(Source{m_home, QStringLiteral("Home")});
}

void DiskDoctor::start(const Source& source)
{
    // The older walk is asked to stop but not waited for. Its end still arrives, and the
    // generation raised next makes it count for nothing.
    if (m_scan)
        m_scan->stop.request_stop();
    const int generation = ++m_generation;
    setSource(source);
    setPhase(Phase::scanning);
    setProgress({});
    setRoot(nullptr);
    setFindings({});
    setSelection({});
    setPath({});
    setPicked(nullptr);
    setAnswer(std::nullopt);
    setSummary(std::nullopt);
    setHeadline(QString());
    setExplanations({});
    setReport(std::nullopt);
    // summarizeScan() compares this figure to notice a move, and the total belongs to one scan's
    // tree, so it starts again from zero.
    m_movedBytes = 0;
    // A new scan is not a user's choice of screen: the window is not told.
    setShowsDetails(false);
    if (m_buddy) {
        m_buddy->setThinking(true);
        m_buddy->keepLively(livelySeconds);
        m_buddy->fire(QStringLiteral("typing"));
    }
    // Asked now, so the answer is in by the time the results want a headline.
    refreshAvailability();

    qCDebug(lcDiskDoctor).noquote() << "scan" << generation << "started:" << source.title;
    m_scanTime.start();
    std::stop_source stop;
    m_scan = Scan{generation, stop};
    // Shared between the walk, which posts from the pool's thread, and pollProgress(), which takes
    // on this one. The walk holds its own reference, so a newer scan may replace m_relay while the
    // old walk still posts.
    auto relay = std::make_shared<pellandrine::DiskScanProgressRelay>(progressInterval.count());
    m_relay = relay;
    m_services.scheduler.after(progressInterval, this, [this, generation] { pollProgress(generation); });
    // The job captures copies and not this object, so the worker thread touches no member. Its
    // result comes back through walkEnded().
    BackgroundWork::run(
        this, m_pool.get(),
        [walk = m_services.walk, path = source.path, relay, token = stop.get_token()] {
            return walk(path, [relay](const pellandrine::DiskScanProgress& progress) { relay->post(progress); },
                        token);
        },
        [this, generation, source, stop](const pellandrine::DiskScanOutcome& outcome) {
            walkEnded(generation, source, stop, outcome);
        });
}

// Asks the walk to stop and leaves phase and generation alone. The screen goes back to the start
// when walkEnded() or analysisEnded() sees the stop and calls fail() without an error.
void DiskDoctor::cancelScan()
{
    if (!m_scan)
        return;
    m_scan->stop.request_stop();
    m_scan.reset();
}

void DiskDoctor::pollProgress(int generation)
{
    // The chain of polls ends itself here: a newer scan has its own, and a finished or failed one
    // has left Phase::scanning. Without this check each new scan would add another chain.
    if (generation != m_generation || m_phase != Phase::scanning || !m_relay)
        return;
    if (const auto progress = m_relay->take(m_services.clock.now().toMSecsSinceEpoch()))
        setProgress(*progress);
    m_services.scheduler.after(progressInterval, this, [this, generation] { pollProgress(generation); });
}

void DiskDoctor::walkEnded(int generation, const Source& source, const std::stop_source& stop,
                           const pellandrine::DiskScanOutcome& outcome)
{
    // The stop source is asked as well as the outcome, because a walk may complete just before the
    // stop is requested and then report a full result for a cancelled scan.
    if (outcome.cancelled || stop.stop_requested()) {
        qCDebug(lcDiskDoctor) << "scan" << generation << "cancelled";
        fail(generation, source, std::nullopt);
        return;
    }
    if (!outcome.result) {
        qCDebug(lcDiskDoctor) << "scan" << generation << "failed after" << m_scanTime.elapsed() << "ms";
        fail(generation, source, outcome.error);
        return;
    }
    // A superseded walk leaves everything, Buddy's thinking included, to the newer scan.
    if (generation != m_generation)
        return;
    if (const DiskItemPtr& root = outcome.result->root)
        qCDebug(lcDiskDoctor) << "scan" << generation << "walked:" << root->fileCount << "files," << root->size
                              << "bytes," << outcome.result->skipped.size() << "folders unread,"
                              << m_scanTime.elapsed() << "ms";
    // Whatever was posted after the last poll is still in the relay; flushing it lets the progress
    // end on the walk's final figures.
    if (m_relay) {
        if (const auto last = m_relay->flush())
            setProgress(*last);
    }
    setAnalyzing(true);
    // Copied because outcome is only a reference, while the analysis and its callback run after
    // this method has returned.
    const pellandrine::DiskScanResult result = *outcome.result;
    const QDateTime now = m_services.clock.now();
    BackgroundWork::run(
        this, m_pool.get(),
        [analyze = m_services.analyze, root = result.root, home = m_home, now] { return analyze(root, home, now); },
        [this, generation, source, stop, result](const QList<DiskFinding>& findings) {
            analysisEnded(generation, source, stop, result, findings);
        });
}

void DiskDoctor::analysisEnded(int generation, const Source& source, const std::stop_source& stop,
                               const pellandrine::DiskScanResult& result, const QList<DiskFinding>& findings)
{
    // The analysis gets no stop token and runs to its end, so a cancel during it takes effect
    // here, where the findings are discarded.
    if (stop.stop_requested()) {
        fail(generation, source, std::nullopt);
        return;
    }
    if (generation != m_generation)
        return;
    setAnalyzing(false);
    // Must come before the lines below: the freeable figure and the texts are worked out from
    // m_findings and m_root, which this sets.
    applyResults(result.root, result.skipped, findings);
    if (m_buddy) {
        m_buddy->keepLively(livelySeconds);
        m_buddy->fire(QStringLiteral("nod"));
    }
    const qint64 freeable = pellandrine::DiskAdvice::freeableBytes(m_findings);
    // The shared figure is about the home folder, so a scan of another volume or folder leaves it
    // as it was.
    if (source.path == m_home && m_disk)
        m_disk->setFreeable(freeable, pellandrine::DiskSelection::freeableItems(m_findings));
    onScanFinished(freeable);
    updateTexts();
    endThinking(generation);
}

// Returns to the start screen. With an error the summary reads, for a source titled Home, "Buddy
// could not read Home. " and then the error; without one the scan was cancelled and nothing is
// said. A superseded scan changes nothing.
void DiskDoctor::fail(int generation, const Source& source, const std::optional<QString>& error)
{
    if (generation != m_generation)
        return;
    setAnalyzing(false);
    setPhase(Phase::start);
    if (error) {
        if (m_buddy)
            m_buddy->showError();
        setSummary(QStringLiteral("Buddy could not read ") + source.title + QStringLiteral(". ") + *error);
    }
    endThinking(generation);
}

void DiskDoctor::endThinking(int generation)
{
    if (generation == m_generation && m_buddy)
        m_buddy->setThinking(false);
}

void DiskDoctor::applyResults(const DiskItemPtr& root, const QStringList& skipped, const QList<DiskFinding>& findings)
{
    setRoot(root);
    setSkipped(skipped);
    setFindings(findings);
    setSelection(pellandrine::DiskSelection::defaultSelection(findings));
    setPath({root});
    // The phase goes last, when tree, findings, selection and path all belong to the new scan.
    setPhase(Phase::done);
}

// Puts up the plain summary and headline at once, then asks the model for a better headline if it
// is available. While availability is still being checked, the generation is left in
// m_headlineWaiting and refreshAvailability() asks once the answer is in.
void DiskDoctor::updateTexts()
{
    if (!m_root)
        return;
    setSummary(pellandrine::DiskAdvice::summary(*m_root, m_findings));
    setHeadline(pellandrine::DiskAdvice::headline(m_findings));
    setSummaryIsAI(false);
    if (m_checkingAvailability)
        m_headlineWaiting = m_generation;
    else if (isModelAvailable())
        summarizeScan(m_generation);
}

void DiskDoctor::summarizeScan(int generation)
{
    if (!m_root)
        return;
    const QString facts = pellandrine::DiskDoctorFacts::scanFacts(*m_root, m_findings);
    // The moved total is captured with the question. If it was 0 then and 5000 bytes have been
    // moved when the answer comes, the two differ and the sentence is dropped.
    m_modelQueue.ask(pellandrine::DiskDoctorFacts::headlinePrompt(facts),
                     [this, generation, moved = m_movedBytes](const std::optional<QString>& text) {
                         // No text may mean that the model has gone, so its availability is
                         // checked again; the plain headline stays.
                         if (!text) {
                             refreshAvailability();
                             return;
                         }
                         // A sentence about an earlier scan, even of the same folder, or about the
                         // findings before a move, is dropped.
                         if (generation != m_generation || !m_root || moved != m_movedBytes)
                             return;
                         setHeadline(pellandrine::modelPlainText(*text));
                         setSummaryIsAI(true);
                     });
}

// Before the first answer m_availability is empty, which counts as not available.
bool DiskDoctor::isModelAvailable() const
{
    return m_availability && m_availability->state == LanguageModel::Availability::State::available;
}

void DiskDoctor::refreshAvailability()
{
    if (m_checkingAvailability)
        return;
    // Set before the call: if the answer came at once, setting it afterwards would leave it true
    // and block later checks.
    m_checkingAvailability = true;
    m_services.model.checkAvailability(this, [this](LanguageModel::Availability availability) {
        m_checkingAvailability = false;
        m_availability = availability;
        // Emptied as it is read, so a waiting headline is asked for once; 0 stands for none
        // waiting. A generation that is no longer current is dropped.
        const int waiting = std::exchange(m_headlineWaiting, 0);
        if (waiting != 0 && waiting == m_generation && m_root && isModelAvailable())
            summarizeScan(waiting);
    });
}

// The window's sources and its details screen.

QList<DiskDoctor::Source> DiskDoctor::volumeSources() const
{
    QList<pellandrine::VolumeSource::Mount> mounts;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        // Mounts are only described here and VolumeSource::offered() chooses among them. A folder
        // needs both read and execute permission, to list its names and to enter it.
        mounts.append({.rootPath = volume.rootPath(),
                       .label = volume.name(),
                       .fileSystemType = volume.fileSystemType(),
                       .device = volume.device(),
                       .isReady = volume.isValid() && volume.isReady(),
                       .isFolder = QFileInfo(volume.rootPath()).isDir(),
                       .isReadable = ::access(QFile::encodeName(volume.rootPath()).constData(), R_OK | X_OK) == 0,
                       .subvolume = volume.subvolume()});
    }
    QList<Source> sources;
    for (const pellandrine::VolumeSource& volume : pellandrine::VolumeSource::offered(mounts))
        sources.append(Source{volume.path, volume.title});
    return sources;
}

QVariantList DiskDoctor::volumeSourceList() const
{
    QVariantList list;
    for (const Source& source : volumeSources())
        list.append(QVariantMap{{QStringLiteral("path"), source.path}, {QStringLiteral("title"), source.title}});
    return list;
}

// The user's way to switch screens: unlike the setter alone, it also tells the window, which
// resizes.
void DiskDoctor::changeDetails(bool shows)
{
    setShowsDetails(shows);
    onDetailsChange(shows);
}

} // namespace quorvelle
