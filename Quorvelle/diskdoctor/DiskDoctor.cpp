#include "DiskDoctor.h"

#include "DiskCleaner.h"

#include "assistant/Assistant.h"
#include "buddy/Buddy.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/FileReveal.h"
#include "platform/Scheduler.h"

#include <PellandrineCore/time/RelativeAge.h>
#include <PellandrineCore/disk/CleanupRisk.h>
#include <PellandrineCore/disk/CleanupTarget.h>
#include <PellandrineCore/disk/DiskAnalyzer.h>
#include <PellandrineCore/disk/DiskTrashText.h>
#include <PellandrineCore/disk/FindingRule.h>
#include <PellandrineCore/disk/VolumeSource.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QStorageInfo>

#include <algorithm>

#include <unistd.h>

namespace quorvelle {

using pellandrine::CleanupItem;
using pellandrine::DiskFinding;
using pellandrine::DiskItem;
using pellandrine::DiskItemPtr;

namespace disk_doctor_detail {

// A walk stops within moments of its stop request; quitting does not wait longer for a file
// system that stopped answering.
constexpr std::chrono::milliseconds kQuitGrace{5000};

bool sameItem(const DiskItemPtr& a, const DiskItemPtr& b)
{
    if (!a || !b)
        return !a && !b;
    return a->id == b->id;
}

// The risk by its case name, as the risk badge takes it.
QString riskName(pellandrine::CleanupRisk risk)
{
    switch (risk) {
    case pellandrine::CleanupRisk::safe:
        return QStringLiteral("safe");
    case pellandrine::CleanupRisk::review:
        return QStringLiteral("review");
    case pellandrine::CleanupRisk::careful:
        return QStringLiteral("careful");
    }
    return QStringLiteral("review");
}

} // namespace disk_doctor_detail

DiskDoctor::DiskDoctor(QString home, DiskCleaner* disk, Buddy* buddy, Services services, QObject* parent)
    : QObject(parent)
    , m_home(std::move(home))
    , m_disk(disk)
    , m_buddy(buddy)
    , m_services(std::move(services))
    , m_modelQueue(m_services.model, pellandrine::DiskDoctorFacts::instructions())
    , m_pool(std::make_unique<QThreadPool>())
{
    if (!m_services.formatDate) {
        m_services.formatDate = [](const QDateTime& date) {
            return QLocale().toString(date.toLocalTime().date(), QLocale::ShortFormat);
        };
    }
    if (!m_services.openURL)
        m_services.openURL = [](const QUrl&) { return false; };
    if (m_disk)
        connect(m_disk, &DiskCleaner::isTrashingChanged, this, &DiskDoctor::canTrashChanged);
    connect(this, &DiskDoctor::selectionChanged, this, &DiskDoctor::reviewChanged);
    connect(this, &DiskDoctor::findingsChanged, this, &DiskDoctor::reviewChanged);
}

DiskDoctor::~DiskDoctor()
{
    if (m_scan)
        m_scan->stop.request_stop();
    BackgroundWork::finish(m_pool, disk_doctor_detail::kQuitGrace);
}

DiskDoctor::Walk DiskDoctor::defaultWalk()
{
    return [](const QString& root, const ProgressCallback& progress, std::stop_token stop) {
        pellandrine::DiskScanner scanner;
        scanner.minItemSize = minItemSize;
        return scanner.scan(root, progress, std::move(stop));
    };
}

DiskDoctor::Analyze DiskDoctor::defaultAnalyze()
{
    // No simulator runtimes exist on this desktop: the runtime rule always gets an empty list.
    return [](const DiskItemPtr& root, const QString& home, const QDateTime& now) {
        return pellandrine::DiskAnalyzer().analyze(root, home, {}, now);
    };
}

// Fields.

void DiskDoctor::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void DiskDoctor::setSource(const std::optional<Source>& source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
}

void DiskDoctor::setProgress(const pellandrine::DiskScanProgress& progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void DiskDoctor::setAnalyzing(bool value)
{
    if (m_isAnalyzing == value)
        return;
    m_isAnalyzing = value;
    emit isAnalyzingChanged();
}

void DiskDoctor::setRoot(const DiskItemPtr& root)
{
    if (m_root == root)
        return;
    m_root = root;
    emit rootChanged();
}

void DiskDoctor::setSkipped(const QStringList& skipped)
{
    if (m_skipped == skipped)
        return;
    m_skipped = skipped;
    emit skippedChanged();
}

void DiskDoctor::setFindings(const QList<DiskFinding>& findings)
{
    m_findings = findings;
    emit findingsChanged();
}

void DiskDoctor::setSelection(const QSet<QString>& selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

QStringList DiskDoctor::selectionList() const
{
    QStringList list(m_selection.cbegin(), m_selection.cend());
    list.sort();
    return list;
}

void DiskDoctor::setPath(const QList<DiskItemPtr>& path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
}

QVariant DiskDoctor::hoveredIDValue() const
{
    return m_hoveredID ? QVariant(*m_hoveredID) : QVariant();
}

void DiskDoctor::setHoveredID(const std::optional<QString>& id)
{
    if (m_hoveredID == id)
        return;
    m_hoveredID = id;
    emit hoveredIDChanged();
}

void DiskDoctor::setHoveredIDValue(const QVariant& id)
{
    setHoveredID(id.isValid() && !id.isNull() ? std::optional<QString>(id.toString()) : std::nullopt);
}

void DiskDoctor::setPicked(const DiskItemPtr& item)
{
    if (m_picked == item)
        return;
    m_picked = item;
    emit pickedChanged();
}

void DiskDoctor::setQuestion(const QString& question)
{
    if (m_question == question)
        return;
    m_question = question;
    emit questionChanged();
}

QVariant DiskDoctor::answerValue() const
{
    return m_answer ? QVariant(*m_answer) : QVariant();
}

void DiskDoctor::setAnswer(const std::optional<QString>& answer, bool isAI)
{
    isAI = isAI && answer.has_value();
    if (m_answer == answer && m_answerIsAI == isAI)
        return;
    m_answer = answer;
    m_answerIsAI = isAI;
    emit answerChanged();
}

void DiskDoctor::setAnswering(bool value)
{
    if (m_isAnswering == value)
        return;
    m_isAnswering = value;
    emit isAnsweringChanged();
}

QVariant DiskDoctor::summaryValue() const
{
    return m_summary ? QVariant(*m_summary) : QVariant();
}

void DiskDoctor::setSummary(const std::optional<QString>& summary)
{
    if (m_summary == summary)
        return;
    m_summary = summary;
    emit summaryChanged();
}

void DiskDoctor::setHeadline(const QString& headline)
{
    if (m_headline == headline)
        return;
    m_headline = headline;
    emit headlineChanged();
}

void DiskDoctor::setSummaryIsAI(bool value)
{
    if (m_summaryIsAI == value)
        return;
    m_summaryIsAI = value;
    emit summaryIsAIChanged();
}

void DiskDoctor::setShowsDetails(bool value)
{
    if (m_showsDetails == value)
        return;
    m_showsDetails = value;
    emit showsDetailsChanged();
}

void DiskDoctor::setExplanation(const QString& key, const QString& text)
{
    const auto found = m_explanations.constFind(key);
    if (found != m_explanations.cend() && *found == text)
        return;
    m_explanations.insert(key, text);
    emit explanationsChanged();
}

void DiskDoctor::setExplanations(const QHash<QString, QString>& explanations)
{
    if (m_explanations == explanations)
        return;
    m_explanations = explanations;
    emit explanationsChanged();
}

QVariantMap DiskDoctor::explanationsValue() const
{
    QVariantMap map;
    for (auto it = m_explanations.cbegin(); it != m_explanations.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void DiskDoctor::setReviewing(bool value)
{
    if (m_isReviewing == value)
        return;
    m_isReviewing = value;
    emit isReviewingChanged();
}

void DiskDoctor::setReport(const std::optional<pellandrine::DiskAdvice::TrashReport>& report)
{
    if (m_report == report)
        return;
    m_report = report;
    emit reportChanged();
}

// The scan.

void DiskDoctor::scanHome()
{
    start(Source{m_home, QStringLiteral("Home")});
}

void DiskDoctor::start(const Source& source)
{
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

    std::stop_source stop;
    m_scan = Scan{generation, stop};
    auto relay = std::make_shared<pellandrine::DiskScanProgressRelay>(progressInterval.count());
    m_relay = relay;
    m_services.scheduler.after(progressInterval, this, [this, generation] { pollProgress(generation); });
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

void DiskDoctor::cancelScan()
{
    if (!m_scan)
        return;
    m_scan->stop.request_stop();
    m_scan.reset();
}

void DiskDoctor::pollProgress(int generation)
{
    if (generation != m_generation || m_phase != Phase::scanning || !m_relay)
        return;
    if (const auto progress = m_relay->take(m_services.clock.now().toMSecsSinceEpoch()))
        setProgress(*progress);
    m_services.scheduler.after(progressInterval, this, [this, generation] { pollProgress(generation); });
}

void DiskDoctor::walkEnded(int generation, const Source& source, const std::stop_source& stop,
                           const pellandrine::DiskScanOutcome& outcome)
{
    if (outcome.cancelled || stop.stop_requested()) {
        fail(generation, source, std::nullopt);
        return;
    }
    if (!outcome.result) {
        fail(generation, source, outcome.error);
        return;
    }
    // A superseded walk leaves everything, Buddy's thinking included, to the newer scan.
    if (generation != m_generation)
        return;
    if (m_relay) {
        if (const auto last = m_relay->flush())
            setProgress(*last);
    }
    setAnalyzing(true);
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
    if (stop.stop_requested()) {
        fail(generation, source, std::nullopt);
        return;
    }
    if (generation != m_generation)
        return;
    setAnalyzing(false);
    applyResults(result.root, result.skipped, findings);
    if (m_buddy) {
        m_buddy->keepLively(livelySeconds);
        m_buddy->fire(QStringLiteral("nod"));
    }
    const qint64 freeable = pellandrine::DiskAdvice::freeableBytes(m_findings);
    if (source.path == m_home && m_disk)
        m_disk->setFreeable(freeable, pellandrine::DiskSelection::freeableItems(m_findings));
    onScanFinished(freeable);
    updateTexts();
    endThinking(generation);
}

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
    setPhase(Phase::done);
}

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
    m_modelQueue.ask(pellandrine::DiskDoctorFacts::headlinePrompt(facts),
                     [this, generation, moved = m_movedBytes](const std::optional<QString>& text) {
                         if (!text) {
                             refreshAvailability();
                             return;
                         }
                         // A sentence about an earlier scan, even of the same folder, or about the
                         // findings before a move, is dropped.
                         if (generation != m_generation || !m_root || moved != m_movedBytes)
                             return;
                         setHeadline(*text);
                         setSummaryIsAI(true);
                     });
}

bool DiskDoctor::isModelAvailable() const
{
    return m_availability && !Assistant::unavailableReason(*m_availability);
}

void DiskDoctor::refreshAvailability()
{
    if (m_checkingAvailability)
        return;
    m_checkingAvailability = true;
    m_services.model.checkAvailability(this, [this](LanguageModel::Availability availability) {
        m_checkingAvailability = false;
        m_availability = availability;
        const int waiting = std::exchange(m_headlineWaiting, 0);
        if (waiting != 0 && waiting == m_generation && m_root && isModelAvailable())
            summarizeScan(waiting);
    });
}

// Navigation, selection and the move.

QList<pellandrine::DiskSelection::Group> DiskDoctor::groups() const
{
    return pellandrine::DiskSelection::groups(m_findings);
}

QList<CleanupItem> DiskDoctor::selectedItems() const
{
    return pellandrine::DiskSelection::selectedItems(m_findings, m_selection);
}

qint64 DiskDoctor::selectedBytes() const
{
    return pellandrine::DiskAdvice::totalBytes(selectedItems());
}

// The check boxes over several items.

namespace disk_doctor_detail {

int checkState(const std::optional<bool>& state)
{
    if (!state)
        return Qt::PartiallyChecked;
    return *state ? Qt::Checked : Qt::Unchecked;
}

QVariantMap groupFields(pellandrine::FindingGroup group)
{
    return {{QStringLiteral("group"), group.rawValue()},
            {QStringLiteral("title"), group.title()},
            {QStringLiteral("symbol"), group.symbol()}};
}

} // namespace disk_doctor_detail

std::optional<bool> DiskDoctor::isGroupSelected(pellandrine::FindingGroup group) const
{
    using pellandrine::DiskSelection::movableItems;
    return pellandrine::DiskSelection::state(pellandrine::DiskSelection::paths(movableItems(m_findings, group)),
                                             m_selection);
}

void DiskDoctor::toggleGroup(pellandrine::FindingGroup group)
{
    using pellandrine::DiskSelection::movableItems;
    setSelection(pellandrine::DiskSelection::toggled(
        pellandrine::DiskSelection::paths(movableItems(m_findings, group)), m_selection));
}

std::optional<bool> DiskDoctor::isAllSelected(const QList<CleanupItem>& items) const
{
    return pellandrine::DiskSelection::state(pellandrine::DiskSelection::paths(items), m_selection);
}

void DiskDoctor::toggleAll(const QList<CleanupItem>& items)
{
    setSelection(pellandrine::DiskSelection::toggled(pellandrine::DiskSelection::paths(items), m_selection));
}

int DiskDoctor::isGroupSelected(const QString& group) const
{
    const auto known = pellandrine::FindingGroup::fromRawValue(group);
    return disk_doctor_detail::checkState(known ? isGroupSelected(*known) : std::optional<bool>(false));
}

void DiskDoctor::toggleGroup(const QString& group)
{
    if (const auto known = pellandrine::FindingGroup::fromRawValue(group))
        toggleGroup(*known);
}

int DiskDoctor::isAllSelected(const QStringList& paths) const
{
    return disk_doctor_detail::checkState(pellandrine::DiskSelection::state(paths, m_selection));
}

void DiskDoctor::toggleAll(const QStringList& paths)
{
    setSelection(pellandrine::DiskSelection::toggled(paths, m_selection));
}

QVariantList DiskDoctor::groupRows() const
{
    QVariantList rows;
    for (const pellandrine::DiskSelection::Group& group : groups()) {
        QVariantMap row = disk_doctor_detail::groupFields(group.first);
        qint64 bytes = 0;
        QVariantList findings;
        for (const DiskFinding& finding : group.second) {
            bytes += finding.bytes();
            findings.append(QVariantMap{{QStringLiteral("id"), finding.id()},
                                        {QStringLiteral("title"), finding.rule.title()}});
        }
        row.insert(QStringLiteral("bytes"), bytes);
        row.insert(QStringLiteral("findings"), findings);
        rows.append(row);
    }
    return rows;
}

QVariantList DiskDoctor::reviewRows() const
{
    QVariantList rows;
    for (const auto& [group, bytes] : pellandrine::DiskSelection::selectedBytesByGroup(m_findings, m_selection)) {
        QVariantMap row = disk_doctor_detail::groupFields(group);
        row.insert(QStringLiteral("bytes"), bytes);
        rows.append(row);
    }
    return rows;
}

bool DiskDoctor::selectsOwnFiles() const
{
    return pellandrine::DiskSelection::selectsOwnFiles(m_findings, m_selection);
}

bool DiskDoctor::canTrash() const
{
    return m_disk && !m_disk->isTrashing();
}

bool DiskDoctor::isTrashing() const
{
    return m_disk && m_disk->isTrashing();
}

QVariantMap DiskDoctor::reportCard() const
{
    if (!m_report)
        return {};
    return {{QStringLiteral("moved"), !m_report->moved.isEmpty()},
            {QStringLiteral("title"), pellandrine::DiskTrashText::cardTitle(*m_report)},
            {QStringLiteral("message"), pellandrine::DiskTrashText::cardMessage(*m_report)},
            {QStringLiteral("stayed"), pellandrine::DiskTrashText::cardStayed(*m_report)}};
}

void DiskDoctor::open(const DiskItemPtr& item)
{
    if (!item)
        return;
    const bool isFolder = item->kind == DiskItem::Kind::folder || item->kind == DiskItem::Kind::package;
    if (isFolder && !item->children.empty() && (m_path.isEmpty() || m_path.last()->id != item->id)) {
        QList<DiskItemPtr> path = m_path;
        path.append(item);
        setPath(path);
    }
    pick(item);
}

void DiskDoctor::pick(const DiskItemPtr& item)
{
    if (disk_doctor_detail::sameItem(m_picked, item))
        return;
    ++m_pickCount;
    setPicked(item);
    setAnswer(std::nullopt);
    setQuestion(QString());
}

void DiskDoctor::goBack(int index)
{
    if (index < 0 || index >= m_path.size())
        return;
    setPath(m_path.first(index + 1));
}

void DiskDoctor::toggle(const QString& path)
{
    QSet<QString> selection = m_selection;
    if (!selection.remove(path))
        selection.insert(path);
    setSelection(selection);
}

void DiskDoctor::openTrash()
{
    if (m_services.openURL(QUrl(QStringLiteral("trash:///"))))
        return;
    (void)m_services.openURL(QUrl::fromLocalFile(m_services.dataHome + QStringLiteral("/Trash/files")));
}

void DiskDoctor::trashSelection(const QList<CleanupItem>& items)
{
    if (!m_disk || items.isEmpty() || m_disk->isTrashing())
        return;
    m_disk->trashItems(items, this, [this](const pellandrine::DiskAdvice::TrashReport& report) {
        QSet<QString> moved;
        for (const CleanupItem& item : report.moved)
            moved.insert(item.url);
        if (m_showsDetails) {
            setShowsDetails(false);
            onDetailsChange(false);
        }
        applyTrashReport(report, moved);
        if (moved.isEmpty())
            return;
        m_services.scheduler.after(celebrateDelay, this, [this] {
            if (!m_buddy)
                return;
            m_buddy->keepLively(livelySeconds);
            m_buddy->fire(QStringLiteral("celebrate"));
        });
    });
}

void DiskDoctor::applyTrashReport(const pellandrine::DiskAdvice::TrashReport& report, const QSet<QString>& movedPaths)
{
    setReviewing(false);
    setReport(report);
    setSelection(QSet<QString>(m_selection).subtract(movedPaths));
    setFindings(pellandrine::DiskSelection::withoutMoved(m_findings, movedPaths));
    if (report.moved.isEmpty())
        return;
    m_movedBytes += pellandrine::DiskAdvice::totalBytes(report.moved);
    updateTextsAfterMove();
    measureTrash(m_generation);
}

void DiskDoctor::updateTextsAfterMove()
{
    if (!m_root)
        return;
    // The scan's summary and the model's sentence speak of what was there before the move; next to
    // the lowered figure they would contradict it.
    setSummary(pellandrine::DiskAdvice::summaryAfterMove(*m_root, m_findings, m_movedBytes));
    setHeadline(pellandrine::DiskAdvice::headline(m_findings));
    setSummaryIsAI(false);
}

void DiskDoctor::measureTrash(int generation)
{
    const auto trash = std::find_if(m_findings.cbegin(), m_findings.cend(), [](const DiskFinding& finding) {
        return finding.rule == pellandrine::FindingRule::trash && !finding.items.isEmpty();
    });
    if (trash == m_findings.cend())
        return;
    const QString path = trash->items.first().url;
    BackgroundWork::run(
        this, m_pool.get(), [path] { return pellandrine::CleanupTarget::allocatedSize(path); },
        [this, generation, path](qint64 bytes) {
            if (generation != m_generation || bytes < 1)
                return;
            QList<DiskFinding> findings = m_findings;
            bool changed = false;
            for (DiskFinding& finding : findings) {
                if (finding.rule != pellandrine::FindingRule::trash || finding.items.isEmpty()
                    || finding.items.first().url != path || finding.items.first().bytes == bytes)
                    continue;
                finding.items.first().bytes = bytes;
                changed = true;
            }
            if (!changed)
                return;
            setFindings(findings);
            updateTextsAfterMove();
        });
}

void DiskDoctor::dismissReport()
{
    setReport(std::nullopt);
}

// Explanations.

void DiskDoctor::explain(const DiskFinding& finding)
{
    const QString key = finding.id();
    if (m_explanations.contains(key))
        return;
    const QString ruleText = pellandrine::DiskAdvice::explanation(finding);
    if (!isModelAvailable()) {
        setExplanation(key, ruleText);
        return;
    }
    setExplanation(key, QString());
    const int generation = m_generation;
    m_modelQueue.ask(
        pellandrine::DiskDoctorFacts::explanationPrompt(pellandrine::DiskDoctorFacts::findingFacts(finding)),
        [this, generation, key, ruleText](const std::optional<QString>& text) {
            if (!text)
                refreshAvailability();
            // The entry belongs to the scan it was asked for; a newer scan asks again.
            if (generation != m_generation)
                return;
            setExplanation(key, text.value_or(ruleText));
        });
}

void DiskDoctor::explain(const QString& findingID)
{
    for (const DiskFinding& finding : m_findings) {
        if (finding.id() == findingID) {
            explain(finding);
            return;
        }
    }
}

void DiskDoctor::explainGroup(pellandrine::FindingGroup group)
{
    for (const DiskFinding& finding : m_findings) {
        if (finding.rule.group() == group)
            explain(finding);
    }
}

void DiskDoctor::explainGroup(const QString& group)
{
    if (const auto value = pellandrine::FindingGroup::fromRawValue(group))
        explainGroup(*value);
}

void DiskDoctor::ask()
{
    if (!m_picked || m_isAnswering)
        return;
    const DiskItemPtr item = m_picked;
    const QString ruleAnswer = pellandrine::DiskAdvice::answer(*item, m_findings, m_home, m_services.clock.now());
    if (!isModelAvailable()) {
        setAnswer(ruleAnswer);
        return;
    }
    setAnswering(true);
    const QString facts = pellandrine::DiskDoctorFacts::itemFacts(*item, ruleAnswer, m_services.formatDate);
    const int generation = m_generation;
    const int pickCount = m_pickCount;
    m_modelQueue.ask(pellandrine::DiskDoctorFacts::questionPrompt(m_question, facts),
                     [this, generation, pickCount, ruleAnswer](const std::optional<QString>& text) {
                         setAnswering(false);
                         if (!text)
                             refreshAvailability();
                         if (generation != m_generation || pickCount != m_pickCount || !m_picked)
                             return;
                         setAnswer(text.value_or(ruleAnswer), text.has_value());
                     });
}

// The window's sources and its details screen.

QList<DiskDoctor::Source> DiskDoctor::volumeSources() const
{
    QList<pellandrine::VolumeSource::Mount> mounts;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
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

void DiskDoctor::changeDetails(bool shows)
{
    setShowsDetails(shows);
    onDetailsChange(shows);
}

// What the suggestions column and the ask card show.

QVariantList DiskDoctor::findingCards() const
{
    const QDateTime now = m_services.clock.now();
    QVariantList cards;
    cards.reserve(m_findings.size());
    for (const DiskFinding& finding : m_findings) {
        QStringList paths;
        paths.reserve(finding.items.size());
        QVariantList items;
        for (const CleanupItem& item : finding.items) {
            paths.append(item.url);
            if (items.size() >= cardItemLimit)
                continue;
            items.append(QVariantMap{
                {QStringLiteral("path"), item.url},
                {QStringLiteral("title"), item.title},
                {QStringLiteral("bytes"), item.bytes},
                {QStringLiteral("age"), item.modified ? pellandrine::relativeAge(*item.modified, now)
                                                      : QString()},
            });
        }
        cards.append(QVariantMap{
            {QStringLiteral("id"), finding.id()},
            {QStringLiteral("title"), finding.rule.title()},
            {QStringLiteral("symbol"), finding.rule.symbol()},
            {QStringLiteral("risk"), disk_doctor_detail::riskName(finding.rule.risk())},
            {QStringLiteral("allowsTrash"), finding.rule.allowsTrash()},
            {QStringLiteral("bytes"), finding.bytes()},
            {QStringLiteral("reason"), finding.reason},
            {QStringLiteral("paths"), paths},
            {QStringLiteral("items"), items},
            {QStringLiteral("moreCount"), std::max<qsizetype>(0, finding.items.size() - cardItemLimit)},
        });
    }
    return cards;
}

qint64 DiskDoctor::freeableBytes() const
{
    return pellandrine::DiskAdvice::freeableBytes(m_findings);
}

QVariant DiskDoctor::pickedCard() const
{
    if (!m_picked)
        return {};
    return QVariantMap{
        {QStringLiteral("id"), m_picked->id},
        {QStringLiteral("name"), m_picked->name},
        {QStringLiteral("path"), m_picked->url},
        {QStringLiteral("isFold"), m_picked->kind == DiskItem::Kind::smallItems},
        // A path whose name had to be mended may name another file.
        {QStringLiteral("canShow"), m_picked->kind != DiskItem::Kind::smallItems && m_picked->exactPath},
        {QStringLiteral("size"), m_picked->size},
        // A fold node, or an item whose date could not be read, has no date to tell.
        {QStringLiteral("changed"), m_picked->modified.isValid()
                                            && m_picked->modified != pellandrine::DiskItem::distantPast()
                                        ? pellandrine::relativeAge(m_picked->modified, m_services.clock.now())
                                        : QString()},
    };
}

void DiskDoctor::reveal(const QString& path)
{
    if (m_services.reveal && !path.isEmpty())
        m_services.reveal->reveal(path);
}

} // namespace quorvelle
