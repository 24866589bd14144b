#pragma once

#include "DiskModelQueue.h"

#include "platform/LanguageModel.h"

#include <PellandrineCore/disk/CleanupItem.h>
#include <PellandrineCore/disk/DiskAdvice.h>
#include <PellandrineCore/disk/DiskDoctorFacts.h>
#include <PellandrineCore/disk/DiskFinding.h>
#include <PellandrineCore/disk/DiskItem.h>
#include <PellandrineCore/disk/DiskScanOutcome.h>
#include <PellandrineCore/disk/DiskScanProgress.h>
#include <PellandrineCore/disk/DiskScanProgressRelay.h>
#include <PellandrineCore/disk/DiskScanner.h>
#include <PellandrineCore/disk/DiskSelection.h>
#include <PellandrineCore/disk/FindingGroup.h>

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace quorvelle {

class Buddy;
class Clock;
class DiskCleaner;
class FileReveal;
class Scheduler;

// The state behind the Disk Doctor window: which folder is scanned and how far the scan has come,
// the size tree and its findings, the drill-down path and the picked item, the selection and the
// last move's report, and the texts about the results, rule-based at once and written by the
// language model where it can. One per process, main thread only.
//
// A scan carries a generation number; a newer scan supersedes it, and nothing of an older scan
// (progress, results, errors, texts, the end of Buddy's thinking) reaches the model. The walk and
// the analysis run on a worker with plain values in and out.
//
// Each job has its file: the fields in DiskDoctor.cpp, the scan and its sources in
// DiskDoctorScan.cpp, navigation, selection and the move in DiskDoctorSelection.cpp, the
// explanations, answers and cards in DiskDoctorTexts.cpp.
class DiskDoctor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString sourceTitle READ sourceTitle NOTIFY sourceChanged)
    Q_PROPERTY(QString sourcePath READ sourcePath NOTIFY sourceChanged)
    Q_PROPERTY(qint64 progressFiles READ progressFiles NOTIFY progressChanged)
    Q_PROPERTY(qint64 progressBytes READ progressBytes NOTIFY progressChanged)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY isAnalyzingChanged)
    Q_PROPERTY(QStringList skipped READ skipped NOTIFY skippedChanged)
    Q_PROPERTY(QStringList selection READ selectionList NOTIFY selectionChanged)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY selectionChanged)
    Q_PROPERTY(int pathDepth READ pathDepth NOTIFY pathChanged)
    Q_PROPERTY(QVariant hoveredID READ hoveredIDValue WRITE setHoveredIDValue NOTIFY hoveredIDChanged)
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY questionChanged)
    Q_PROPERTY(QVariant answer READ answerValue NOTIFY answerChanged)
    Q_PROPERTY(bool answerIsAI READ answerIsAI NOTIFY answerChanged)
    Q_PROPERTY(QVariantList findings READ findingCards NOTIFY findingsChanged)
    Q_PROPERTY(qint64 freeableBytes READ freeableBytes NOTIFY findingsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QVariant picked READ pickedCard NOTIFY pickedChanged)
    Q_PROPERTY(bool isAnswering READ isAnswering NOTIFY isAnsweringChanged)
    Q_PROPERTY(QVariant summary READ summaryValue NOTIFY summaryChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY headlineChanged)
    Q_PROPERTY(bool summaryIsAI READ summaryIsAI NOTIFY summaryIsAIChanged)
    Q_PROPERTY(bool showsDetails READ showsDetails WRITE setShowsDetails NOTIFY showsDetailsChanged)
    Q_PROPERTY(QVariantMap explanations READ explanationsValue NOTIFY explanationsChanged)
    Q_PROPERTY(bool isReviewing READ isReviewing WRITE setReviewing NOTIFY isReviewingChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(bool usesLiveBuddy READ usesLiveBuddy CONSTANT)
    Q_PROPERTY(QVariantList groupRows READ groupRows NOTIFY findingsChanged)
    // The cleaner is there and is not moving: what the review sheet's Move needs besides items.
    Q_PROPERTY(bool canTrash READ canTrash NOTIFY canTrashChanged)
    Q_PROPERTY(bool isTrashing READ isTrashing NOTIFY canTrashChanged)
    Q_PROPERTY(QVariantList reviewRows READ reviewRows NOTIFY reviewChanged)
    Q_PROPERTY(bool selectsOwnFiles READ selectsOwnFiles NOTIFY reviewChanged)
    // The last move's card: `moved` (whether anything moved), `title`, `message` and `stayed`
    // (empty when there is no such line); empty while there is no report.
    Q_PROPERTY(QVariantMap reportCard READ reportCard NOTIFY reportChanged)
public:
    enum class Phase {
        // Nothing scanned yet, or the last scan failed or was cancelled.
        start,
        // Kept for the window's steps; never entered here: on this desktop what a scan may read is
        // the file mode, with no permission to wait for.
        access,
        scanning,
        done,
    };
    Q_ENUM(Phase)

    struct Source {
        QString path;
        QString title;
        friend bool operator==(const Source&, const Source&) = default;
    };

    using ProgressCallback = pellandrine::DiskScanner::ProgressCallback;
    // Walks a folder into its size tree; runs on a worker and must honour the stop request.
    using Walk = std::function<pellandrine::DiskScanOutcome(const QString& root, const ProgressCallback& progress,
                                                            std::stop_token stop)>;
    // Turns a tree into findings; runs on a worker.
    using Analyze = std::function<QList<pellandrine::DiskFinding>(const pellandrine::DiskItemPtr& root,
                                                                  const QString& home, const QDateTime& now)>;

    static constexpr qint64 minItemSize = 1000000;
    static constexpr double livelySeconds = 6;
    static constexpr std::chrono::milliseconds progressInterval{100};
    static constexpr std::chrono::milliseconds celebrateDelay{1400};

    struct Services {
        LanguageModel& model;
        const Clock& clock;
        Scheduler& scheduler;
        // The user's XDG data folder, whose Trash/files is the Trash's folder.
        QString dataHome;
        // Opens a URL with the desktop; false when nothing took it.
        std::function<bool(const QUrl&)> openURL;
        Walk walk = defaultWalk();
        Analyze analyze = defaultAnalyze();
        // The abbreviated date of the facts about an item.
        pellandrine::DiskDoctorFacts::DateFormat formatDate;
        // "Show in Files"; none shows nothing. Must outlive the model.
        FileReveal* reveal = nullptr;
        // Says, as a toast (title, detail, symbol), that nothing could show the file; none says
        // nothing.
        std::function<void(const QString&, const QString&, const QString&)> showToast = {};
    };

    // `disk` and `buddy` may be absent; the steps that use them are then skipped. Both must
    // outlive the model.
    DiskDoctor(QString home, DiskCleaner* disk, Buddy* buddy, Services services, QObject* parent = nullptr);
    // Stops a running scan and waits a short while for its worker; one that does not end by then
    // is let go.
    ~DiskDoctor() override;

    // The walk over the real file system: nothing excluded, children below 1 MB folded.
    [[nodiscard]] static Walk defaultWalk();
    [[nodiscard]] static Analyze defaultAnalyze();

    // Told the bytes to free after every completed scan.
    std::function<void(qint64 freeableBytes)> onScanFinished = [](qint64) {};
    // Told the bytes still to free after a move to the Trash took some of the findings.
    std::function<void(qint64 freeableBytes)> onFreeableLeft = [](qint64) {};
    // Told the new value when a user action changes `showsDetails`.
    std::function<void(bool showsDetails)> onDetailsChange = [](bool) {};

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const std::optional<Source>& source() const { return m_source; }
    [[nodiscard]] QString sourceTitle() const { return m_source ? m_source->title : QString(); }
    [[nodiscard]] QString sourcePath() const { return m_source ? m_source->path : QString(); }
    [[nodiscard]] pellandrine::DiskScanProgress progress() const { return m_progress; }
    [[nodiscard]] qint64 progressFiles() const { return m_progress.files; }
    [[nodiscard]] qint64 progressBytes() const { return m_progress.bytes; }
    [[nodiscard]] bool isAnalyzing() const { return m_isAnalyzing; }
    [[nodiscard]] const pellandrine::DiskItemPtr& root() const { return m_root; }
    [[nodiscard]] const QStringList& skipped() const { return m_skipped; }
    [[nodiscard]] const QList<pellandrine::DiskFinding>& findings() const { return m_findings; }
    [[nodiscard]] const QSet<QString>& selection() const { return m_selection; }
    [[nodiscard]] QStringList selectionList() const;
    [[nodiscard]] const QList<pellandrine::DiskItemPtr>& path() const { return m_path; }
    [[nodiscard]] int pathDepth() const { return int(m_path.size()); }
    [[nodiscard]] const std::optional<QString>& hoveredID() const { return m_hoveredID; }
    [[nodiscard]] QVariant hoveredIDValue() const;
    void setHoveredID(const std::optional<QString>& id);
    void setHoveredIDValue(const QVariant& id);
    [[nodiscard]] const pellandrine::DiskItemPtr& picked() const { return m_picked; }
    [[nodiscard]] const QString& question() const { return m_question; }
    void setQuestion(const QString& question);
    [[nodiscard]] const std::optional<QString>& answer() const { return m_answer; }
    [[nodiscard]] QVariant answerValue() const;
    // Whether the language model wrote the shown answer; false for the rule-based answer, also
    // when it stands in for a reply that failed. Travels with the answer, so a badge never
    // credits the model with a text it did not write.
    [[nodiscard]] bool answerIsAI() const { return m_answerIsAI; }
    [[nodiscard]] bool isAnswering() const { return m_isAnswering; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_summary; }
    [[nodiscard]] QVariant summaryValue() const;
    [[nodiscard]] const QString& headline() const { return m_headline; }
    [[nodiscard]] bool summaryIsAI() const { return m_summaryIsAI; }
    [[nodiscard]] bool showsDetails() const { return m_showsDetails; }
    void setShowsDetails(bool value);
    // Explanation text per finding id; an empty text marks a request that is still running.
    [[nodiscard]] const QHash<QString, QString>& explanations() const { return m_explanations; }
    [[nodiscard]] QVariantMap explanationsValue() const;
    [[nodiscard]] bool isReviewing() const { return m_isReviewing; }
    void setReviewing(bool value);
    [[nodiscard]] const std::optional<pellandrine::DiskAdvice::TrashReport>& report() const { return m_report; }
    [[nodiscard]] bool hasReport() const { return m_report.has_value(); }
    [[nodiscard]] bool usesLiveBuddy() const { return true; }
    [[nodiscard]] const QString& home() const { return m_home; }
    [[nodiscard]] int generation() const { return m_generation; }
    // Whether a scan is running that Cancel can stop.
    [[nodiscard]] bool hasScanTask() const { return m_scan.has_value(); }

    // The findings by group, the selected items that may be moved and their bytes.
    [[nodiscard]] QList<pellandrine::DiskSelection::Group> groups() const;
    [[nodiscard]] QList<pellandrine::CleanupItem> selectedItems() const;
    [[nodiscard]] qint64 selectedBytes() const;

    // The check boxes over several items. A state is all selected (true), none (false; also for
    // no items) or some (none). A group counts only its items that may be moved, so the Trash's
    // group is never selected and toggling it changes nothing. A toggle deselects all when all
    // were selected, else selects all, and tells the selection's observers once.
    [[nodiscard]] std::optional<bool> isGroupSelected(pellandrine::FindingGroup group) const;
    void toggleGroup(pellandrine::FindingGroup group);
    [[nodiscard]] std::optional<bool> isAllSelected(const QList<pellandrine::CleanupItem>& items) const;
    void toggleAll(const QList<pellandrine::CleanupItem>& items);
    // The same for the views, by group raw value or by item paths. The state comes as a
    // Qt::CheckState (Qt.Unchecked, Qt.PartiallyChecked, Qt.Checked), what CheckBox's `state`
    // takes; an unknown group is unchecked and toggles nothing. These read the selection without a
    // property, so a binding also reads `selection` to be re-run.
    Q_INVOKABLE int isGroupSelected(const QString& group) const;
    Q_INVOKABLE void toggleGroup(const QString& group);
    Q_INVOKABLE int isAllSelected(const QStringList& paths) const;
    Q_INVOKABLE void toggleAll(const QStringList& paths);
    // The result list's rows: per group in order, a map of `group` (raw value), `title`, `symbol`,
    // `bytes` and `findings` (maps of `id` and `title`, in list order).
    [[nodiscard]] QVariantList groupRows() const;
    // The review sheet's figures for the current selection: per group holding a selected item
    // (the Trash's never), a map of `group`, `title`, `symbol` and `bytes`; and whether the
    // selection holds files the user made (an item of a finding that is not safe).
    [[nodiscard]] QVariantList reviewRows() const;
    [[nodiscard]] bool selectsOwnFiles() const;

    // Scans the home folder, titled "Home", at once.
    Q_INVOKABLE void scanHome();
    // Scans `source`, superseding any scan that runs.
    void start(const Source& source);
    Q_INVOKABLE void start(const QString& path, const QString& title) { start(Source{path, title}); }
    // The scanning screen's Cancel and the window's closing: stops the running scan, which then
    // returns the model to its start phase without a message. Starts no new generation.
    Q_INVOKABLE void cancelScan();

    // Drills into a folder with children (unless it is already the last step of the path), and
    // picks the item.
    void open(const pellandrine::DiskItemPtr& item);
    // Shows an item's details (or none); picking another item clears the answer and the question.
    void pick(const pellandrine::DiskItemPtr& item);
    // Keeps the path up to and including `index`; an index outside the path changes nothing.
    Q_INVOKABLE void goBack(int index);
    // Selects or deselects the item at `path`.
    Q_INVOKABLE void toggle(const QString& path);
    // Shows the Trash in the file manager.
    Q_INVOKABLE void openTrash();
    // Moves `items` through the cleaner, then applies the report. Refused while a move runs, so a
    // second press never moves the same items again.
    void trashSelection(const QList<pellandrine::CleanupItem>& items);
    // The review sheet's move: the selected items.
    Q_INVOKABLE void trashSelected() { trashSelection(selectedItems()); }
    Q_INVOKABLE void dismissReport();
    [[nodiscard]] bool canTrash() const;
    [[nodiscard]] bool isTrashing() const;
    [[nodiscard]] QVariantMap reportCard() const;

    // Writes the explanation of one finding (by its id) once per scan.
    void explain(const pellandrine::DiskFinding& finding);
    Q_INVOKABLE void explain(const QString& findingID);
    // Explains every finding of the group (by raw value).
    void explainGroup(pellandrine::FindingGroup group);
    Q_INVOKABLE void explainGroup(const QString& group);
    // Answers `question` about the picked item; ignored while another question is answered.
    Q_INVOKABLE void ask();

    // The window's sources and its details screen.
    // The mounted volumes a person keeps files on, in the system's order, listed anew at each call.
    [[nodiscard]] QList<Source> volumeSources() const;
    // The same for the sources menu: a list of {path, title}.
    Q_INVOKABLE QVariantList volumeSourceList() const;
    // Shows or leaves the details screen and tells `onDetailsChange`, which resizes the window.
    Q_INVOKABLE void changeDetails(bool shows);

    // What the suggestions column and the ask card show. An open finding card lists at most
    // `cardItemLimit` items and counts the rest.
    static constexpr int cardItemLimit = 40;
    // One map per finding, in order: `id`, `title`, `symbol`, `risk` ("safe", "review" or
    // "careful"), `allowsTrash`, `bytes`, `reason`, `paths` (every item's), `items` (the first
    // `cardItemLimit`, each a map of `path`, `title`, `bytes` and `age`, the relative phrase of
    // its date or empty without one) and `moreCount`. Ages are taken at the time of the call.
    [[nodiscard]] QVariantList findingCards() const;
    [[nodiscard]] qint64 freeableBytes() const;
    [[nodiscard]] int selectedCount() const { return int(selectedItems().size()); }
    // The picked item as a map of `id`, `name`, `path`, `isFold` (the node standing for small
    // items), `canShow` (it can be shown in the file manager), `size` and `changed` (the relative
    // phrase of its date); undefined with none.
    [[nodiscard]] QVariant pickedCard() const;
    // Shows the file or folder at `path` selected in the file manager.
    Q_INVOKABLE void reveal(const QString& path);

signals:
    void phaseChanged();
    void sourceChanged();
    void progressChanged();
    void isAnalyzingChanged();
    void rootChanged();
    void skippedChanged();
    void findingsChanged();
    void selectionChanged();
    void pathChanged();
    void hoveredIDChanged();
    void pickedChanged();
    void questionChanged();
    void answerChanged();
    void isAnsweringChanged();
    void summaryChanged();
    void headlineChanged();
    void summaryIsAIChanged();
    void showsDetailsChanged();
    void explanationsChanged();
    void isReviewingChanged();
    void reportChanged();
    void canTrashChanged();
    // The selection or the findings changed: the review sheet's figures follow both.
    void reviewChanged();

private:
    struct Scan {
        int generation = 0;
        std::stop_source stop;
    };

    void setPhase(Phase phase);
    void setSource(const std::optional<Source>& source);
    void setProgress(const pellandrine::DiskScanProgress& progress);
    void setAnalyzing(bool value);
    void setRoot(const pellandrine::DiskItemPtr& root);
    void setSkipped(const QStringList& skipped);
    void setFindings(const QList<pellandrine::DiskFinding>& findings);
    void setSelection(const QSet<QString>& selection);
    void setPath(const QList<pellandrine::DiskItemPtr>& path);
    void setPicked(const pellandrine::DiskItemPtr& item);
    void setAnswer(const std::optional<QString>& answer, bool isAI = false);
    void setAnswering(bool value);
    void setSummary(const std::optional<QString>& summary);
    void setHeadline(const QString& headline);
    void setSummaryIsAI(bool value);
    void setExplanation(const QString& key, const QString& text);
    void setExplanations(const QHash<QString, QString>& explanations);
    void setReport(const std::optional<pellandrine::DiskAdvice::TrashReport>& report);

    void pollProgress(int generation);
    void walkEnded(int generation, const Source& source, const std::stop_source& stop,
                   const pellandrine::DiskScanOutcome& outcome);
    void analysisEnded(int generation, const Source& source, const std::stop_source& stop,
                       const pellandrine::DiskScanResult& result, const QList<pellandrine::DiskFinding>& findings);
    // The walk failed (`error`) or was cancelled (none).
    void fail(int generation, const Source& source, const std::optional<QString>& error);
    void endThinking(int generation);
    void applyResults(const pellandrine::DiskItemPtr& root, const QStringList& skipped,
                      const QList<pellandrine::DiskFinding>& findings);
    void updateTexts();
    void summarizeScan(int generation);
    void applyTrashReport(const pellandrine::DiskAdvice::TrashReport& report, const QSet<QString>& movedPaths);
    // After a move: the Trash's row measured again, and the texts written for what remains.
    void measureTrash(int generation);
    void updateTextsAfterMove();
    // The scanned tree, the path shown and the pick without what moved to the Trash.
    void updateTreeAfterMove(const QSet<QString>& movedPaths);

    [[nodiscard]] bool isModelAvailable() const;
    void refreshAvailability();

    QString m_home;
    DiskCleaner* m_disk;
    Buddy* m_buddy;
    Services m_services;
    DiskModelQueue m_modelQueue;

    Phase m_phase = Phase::start;
    std::optional<Source> m_source;
    pellandrine::DiskScanProgress m_progress;
    bool m_isAnalyzing = false;
    pellandrine::DiskItemPtr m_root;
    QStringList m_skipped;
    QList<pellandrine::DiskFinding> m_findings;
    QSet<QString> m_selection;
    QList<pellandrine::DiskItemPtr> m_path;
    std::optional<QString> m_hoveredID;
    pellandrine::DiskItemPtr m_picked;
    QString m_question;
    std::optional<QString> m_answer;
    bool m_answerIsAI = false;
    // Counts changes of the picked item, so a reply asked about an earlier pick is dropped even
    // when the same item has been picked again since.
    int m_pickCount = 0;
    bool m_isAnswering = false;
    std::optional<QString> m_summary;
    QString m_headline;
    bool m_summaryIsAI = false;
    bool m_showsDetails = false;
    QHash<QString, QString> m_explanations;
    bool m_isReviewing = false;
    std::optional<pellandrine::DiskAdvice::TrashReport> m_report;
    // Bytes moved to the Trash since the scan.
    qint64 m_movedBytes = 0;

    int m_generation = 0;
    std::optional<Scan> m_scan;
    // Since the newest scan began, for the debug trace.
    QElapsedTimer m_scanTime;
    // The current scan's progress, posted by its threads and taken here at most every interval.
    std::shared_ptr<pellandrine::DiskScanProgressRelay> m_relay;
    std::optional<LanguageModel::Availability> m_availability;
    bool m_checkingAvailability = false;
    // The generation whose headline waits for the answer about the model.
    int m_headlineWaiting = 0;
    std::unique_ptr<QThreadPool> m_pool;
};

} // namespace quorvelle
