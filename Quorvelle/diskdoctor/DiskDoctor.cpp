/*
 * Builds the model, ends its worker, supplies the default walk and analysis, and holds the setters
 * through which its fields change. A setter stores the new value before it emits, so a binding
 * that reads back inside the signal sees the new state. Except for the findings, a write that
 * changes nothing emits nothing, which keeps repeated updates from redrawing the views. Optional
 * fields reach QML as a QVariant that is invalid, hence undefined, when there is no value.
 */
#include "DiskDoctor.h"

#include "DiskCleaner.h"
#include "time/UserLocale.h"

#include "platform/BackgroundWork.h"

#include <PellandrineCore/disk/DiskAnalyzer.h>

#include <QtCore/QLocale>

namespace quorvelle {

using pellandrine::DiskFinding;
using pellandrine::DiskItemPtr;

namespace disk_doctor_detail {

// A walk stops within moments of its stop request; quitting does not wait longer for a file
// system that stopped answering.
constexpr std::chrono::milliseconds kQuitGrace{5000};

} // namespace disk_doctor_detail

// Members are initialised in the order the header declares them, so `m_services` has to stay above
// `m_modelQueue`, which reads the model out of it.
DiskDoctor::DiskDoctor(QString home, DiskCleaner* disk, Buddy* buddy, Services services, QObject* parent)
    : QObject(parent)
    , m_home(std::move(home))
    , m_disk(disk)
    , m_buddy(buddy)
    , m_services(std::move(services))
    , m_modelQueue(m_services.model, pellandrine::DiskDoctorFacts::instructions())
    , m_pool(std::make_unique<QThreadPool>())
{
    // The time is made local before the day is taken: 23:30 UTC on 4 May shows as 5 May for a user
    // at UTC+2.
    if (!m_services.formatDate) {
        m_services.formatDate = [](const QDateTime& date) {
            return UserLocale::time().toString(date.toLocalTime().date(), QLocale::ShortFormat);
        };
    }
    if (!m_services.openURL)
        m_services.openURL = [](const QUrl&) { return false; };
    if (m_disk)
        connect(m_disk, &DiskCleaner::isTrashingChanged, this, &DiskDoctor::canTrashChanged);
    // Signals chained to a signal: an update that changes both the selection and the findings
    // emits `reviewChanged` twice.
    connect(this, &DiskDoctor::selectionChanged, this, &DiskDoctor::reviewChanged);
    connect(this, &DiskDoctor::findingsChanged, this, &DiskDoctor::reviewChanged);
}

DiskDoctor::~DiskDoctor()
{
    // The stop request has to come before the wait, or a long walk would go on and use up the
    // whole grace period.
    if (m_scan)
        m_scan->stop.request_stop();
    BackgroundWork::finish(m_pool, disk_doctor_detail::kQuitGrace);
}

DiskDoctor::Walk DiskDoctor::defaultWalk()
{
    // Captures nothing and makes a scanner per call, so a superseded walk and its successor share
    // no scanner state.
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
    // Path and title both count: the same folder under another title is a change.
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

// Emits even for an equal list, so the cards, group rows, freeable bytes and review figures are
// read again after each call.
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
    // A QSet has no dependable order; sorting gives the same list for the same selection. The
    // order is by character code, so "/B" comes before "/a".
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
    // QML's undefined arrives as an invalid variant and its null as a null one; both clear the
    // hover. An empty string still counts as an id.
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
    // Without an answer the flag is forced to false, so clearing an already empty answer with
    // `isAI` true emits nothing. The same text with a different flag does emit, since the badge
    // changes.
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

// Unlike the answer and its flag, the summary and this flag are set and announced separately.
void DiskDoctor::setSummaryIsAI(bool value)
{
    if (m_summaryIsAI == value)
        return;
    m_summaryIsAI = value;
    emit summaryIsAIChanged();
}

void DiskDoctor::setShowsDetails(bool value)
{
    // Does not itself call `onDetailsChange`; only the signal goes out.
    if (m_showsDetails == value)
        return;
    m_showsDetails = value;
    emit showsDetailsChanged();
}

void DiskDoctor::setExplanation(const QString& key, const QString& text)
{
    const auto found = m_explanations.constFind(key);
    // The key must exist before the texts are compared: an empty text marks a running request, and
    // treating a missing key as empty would keep that marker from being stored.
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

} // namespace quorvelle
