#pragma once

#include "OwnWindowsHold.h"
#include "ReviewKeeper.h"
#include "ScreenNotesModel.h"
#include "platform/ScreenCapture.h"

#include <PellandrineCore/dock/ScreenArea.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QThreadPool;

namespace quorvelle {

class Clock;
class FileReveal;
class FloatingWindows;
class Pasteboard;
class Paths;
class Scheduler;
class ScreenLayout;
class ScreenNotesModel;
class ScreenNotesWindow;
class SystemLog;
class WindowOnDemand;

// Screen Notes: captures the screen under the pointer without our own windows, adds the picture
// to the open review (or starts a new one) and shows the review's window; a review with notes is
// closed only after the user agreed. The open review is kept on disk: a quit, the user's or the
// session's end, asks nothing and loses nothing, and the next start shows the review again. One for
// the life of the process.
class ScreenNotesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(quorvelle::ScreenNotesModel* model READ model NOTIFY modelChanged)
    // The question before a review with notes is closed is on screen.
    Q_PROPERTY(bool confirmingClose READ isConfirmingClose NOTIFY confirmingCloseChanged)
    // An export is being written; the export commands wait for it.
    Q_PROPERTY(bool exporting READ isExporting NOTIFY exportingChanged)
public:
    // title, detail, symbol name
    using ShowToast = std::function<void(const QString&, const QString&, const QString&)>;

    struct Services {
        QQmlEngine& engine;
        const ScreenLayout& screens;
        ScreenCapture& capture;
        FloatingWindows& floatingWindows;
        Scheduler& scheduler;
        SystemLog& log;
        const Clock& clock;
        Pasteboard& pasteboard;
        const Paths& paths;
        FileReveal& reveal;
    };

    // How long a capture may take before it counts as failed (a portal that never answers).
    static constexpr std::chrono::milliseconds patience { 30000 };
    static constexpr double minimumWidth = 820;
    static constexpr double minimumHeight = 520;
    static constexpr QSize leastSize { int(minimumWidth), int(minimumHeight) };

    ScreenNotesController(const Services& services, ShowToast showToast, QObject* parent = nullptr);
    ~ScreenNotesController() override;

    [[nodiscard]] ScreenNotesModel* model() const { return m_model.get(); }
    // Null while no review is shown: before the first capture and once the review was closed.
    [[nodiscard]] QQuickWindow* window() const;
    [[nodiscard]] bool isConfirmingClose() const { return m_confirmingClose; }
    [[nodiscard]] bool isCapturing() const { return m_capturing; }
    [[nodiscard]] bool isExporting() const { return m_exporting; }
    [[nodiscard]] ReviewKeeper& keeper() { return *m_keeper; }

    // Starts a capture of the screen under the pointer and returns; the result is handled later
    // on the main thread. A capture asked for while one runs follows it.
    Q_INVOKABLE void captureScreen();
    // The same capture, put on the clipboard as a PNG picture instead, and told with a toast: the
    // screenshot tile's way where the desktop has no screenshot tool. Nothing while a capture runs.
    void captureToClipboard();
    // Makes the window when needed, gives it a fresh view of the model and brings it to the front;
    // a window not on screen is first placed over `screen`'s visible frame less 6 % on each side.
    void show(const pellandrine::ScreenArea& screen);
    // What the window's close does: closes at once without pins, else asks first.
    Q_INVOKABLE void requestClose();
    // The answer to the question: true closes the review, false keeps everything.
    Q_INVOKABLE void answerClose(bool closeReview);

    // Exports. The review is copied as it is at the call and rendered and written on a worker, so
    // the window never waits; the copy is what gets written, whatever is edited meanwhile. A file
    // that could not be written is told with a toast and a log line, never passed over.
    // The files the images of the review would replace when saved as `chosen`.
    Q_INVOKABLE QStringList existingPngTargets(const QUrl& chosen) const;
    // The names of those files as the question about replacing them shows them (shownFileName).
    Q_INVOKABLE QStringList shownFileNames(const QStringList& paths) const;
    // The save dialog's note for the images; empty for a single page.
    Q_INVOKABLE QString pngMessage() const;
    // One PNG per page beside `chosen` (with a single page, `chosen` itself).
    Q_INVOKABLE void writePNGs(const QUrl& chosen);
    // The PDF of the review; nothing while no page has a picture.
    Q_INVOKABLE void writePDF(const QUrl& location);
    Q_INVOKABLE bool canWritePDF() const;
    // The notes as a Markdown list on the clipboard, as plain text.
    Q_INVOKABLE void copyMarkdown();
    // Writes "Screen Review.pdf" into a new folder of the user's alone and shows it in the file
    // manager, to be dragged or attached from there; nothing while no page has a picture. The
    // folders of earlier shares are removed at the next launch.
    Q_INVOKABLE void share();

    // Where a window not on screen goes.
    [[nodiscard]] static QRectF placement(const pellandrine::ScreenArea& screen);

signals:
    void modelChanged();
    void confirmingCloseChanged();
    // A capture has been handled, whatever came of it.
    void captureFinished();
    void exportingChanged();
    // An export ended; `ok` only when every file it was to write was written.
    void exportFinished(bool ok);

private:
    [[nodiscard]] QQuickWindow* makeWindow();
    void startCapture();
    void finishCapture(quint64 generation, const pellandrine::ScreenArea& screen, const ScreenCapture::Result& result);
    void freshModel();
    void replaceModel(std::unique_ptr<ScreenNotesModel> model);
    // What an earlier run kept comes back, before whatever was captured since.
    void restore(ReviewKeeper::Kept kept);
    [[nodiscard]] std::optional<pellandrine::ScreenArea> screenUnderPointer() const;
    void dropContent();
    void setConfirmingClose(bool confirming);
    // The window closes: a fresh model, and the window given back with its view.
    void resetReview();
    [[nodiscard]] bool hasOpenReview() const;
    // `saved` learns the files once every one was written.
    template <typename Write>
    void runExport(Write write, std::function<void(const QStringList& written)> saved = {});
    // At launch, on the export worker: clears away what earlier shares left.
    void removeEarlierShares();

    Services m_services;
    ShowToast m_showToast;
    std::unique_ptr<ScreenNotesModel> m_model;
    std::unique_ptr<QQmlComponent> m_view;
    std::unique_ptr<WindowOnDemand> m_window;
    QPointer<QQuickItem> m_content;
    // What the view is laid out in, made with the window.
    QPointer<QQuickItem> m_scroller;
    OwnWindowsHold m_hold;
    std::unique_ptr<ReviewKeeper> m_keeper;
    bool m_capturing = false;
    // The running capture goes to the clipboard, not to the review.
    bool m_toClipboard = false;
    int m_queued = 0;
    quint64 m_generation = 0;
    bool m_confirmingClose = false;
    // A close request came while a capture held the window off the screen.
    bool m_closeAfterCapture = false;
    bool m_exporting = false;
    // Last, so its work is over before anything it reports to goes.
    std::unique_ptr<QThreadPool> m_exportPool;
};

} // namespace quorvelle
