#include "ScreenNotesController.h"

#include "dock/kit/ModuleView.h"

#include "ReviewExport.h"
#include "ReviewShareFolder.h"
#include "ScreenNotesModel.h"
#include "ScreenNotesWindow.h"
#include "dock/kit/ScreenFit.h"
#include "dock/kit/WindowCloseKeys.h"
#include "dock/kit/WindowOnDemand.h"
#include "dock/kit/WindowToFront.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/FileReveal.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/ScreenLayout.h"
#include "platform/SystemLog.h"
#include "time/UserLocale.h"

#include <PellandrineCore/store/PathBytes.h>
#include <PellandrineCore/store/PathName.h>
#include <PellandrineCore/system/CountText.h>

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <utility>

namespace quorvelle {

ScreenNotesController::ScreenNotesController(const Services& services, ShowToast showToast, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_showToast(std::move(showToast))
    , m_window(std::make_unique<WindowOnDemand>([this] { return makeWindow(); }))
    , m_hold(services.floatingWindows)
    , m_exportPool(std::make_unique<QThreadPool>())
{
    // A closed review's window goes with its view; the next capture makes a new one.
    connect(m_window.get(), &WindowOnDemand::closed, this, [this] {
        m_content.clear();
        m_scroller.clear();
    });
    m_exportPool->setMaxThreadCount(1);
    m_keeper = std::make_unique<ReviewKeeper>(m_services.paths.applicationSupportFile(QStringLiteral("ScreenReview")),
        m_services.scheduler, m_services.clock, m_services.log);
    replaceModel(std::make_unique<ScreenNotesModel>(m_services.clock.now()));
    removeEarlierShares();
    m_keeper->load([this](std::optional<ReviewKeeper::Kept> kept, const QString& notice) {
        if (!notice.isEmpty() && m_showToast)
            m_showToast(QStringLiteral("Screen Notes"), notice, QStringLiteral("exclamationmark.triangle.fill"));
        if (kept && !kept->archive.review.pages.isEmpty())
            restore(std::move(*kept));
    });
}

ScreenNotesController::~ScreenNotesController()
{
    // Whatever a capture still holds comes back before the window goes.
    m_hold.restore();
    // An export still running writes from its own copy; it ends before the process does.
    BackgroundWork::finish(m_exportPool, std::chrono::seconds(30));
    // The review stays on disk for the next start, with what was done within the last moment.
    disconnect(m_model.get(), nullptr, this, nullptr);
    m_keeper.reset();
    if (m_content)
        delete m_content.data();
    m_window.reset();
}

QQuickWindow* ScreenNotesController::window() const
{
    return m_window->window();
}

QRectF ScreenNotesController::placement(const pellandrine::ScreenArea& screen)
{
    const QRectF visible = screen.visibleFrame;
    return visible.adjusted(visible.width() * 0.06, visible.height() * 0.06, -visible.width() * 0.06,
                            -visible.height() * 0.06);
}

void ScreenNotesController::captureScreen()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_capturing) {
        // One at a time: a second capture taken while our windows are held would find them gone
        // and never bring them back.
        ++m_queued;
        return;
    }
    startCapture();
}

void ScreenNotesController::captureToClipboard()
{
    if (m_capturing)
        return;
    m_toClipboard = true;
    startCapture();
}

std::optional<pellandrine::ScreenArea> ScreenNotesController::screenUnderPointer() const
{
    const QList<pellandrine::ScreenArea> screens = m_services.screens.screens();
    if (screens.isEmpty())
        return std::nullopt;
    const QPointF pointer = m_services.screens.pointer();
    for (const pellandrine::ScreenArea& each : screens)
        if (each.frame.contains(pointer))
            return each;
    return screens.first();
}

void ScreenNotesController::startCapture()
{
    const std::optional<pellandrine::ScreenArea> under = screenUnderPointer();
    if (!under) {
        emit captureFinished();
        return;
    }
    const pellandrine::ScreenArea screen = *under;
    m_capturing = true;
    const quint64 generation = ++m_generation;
    m_hold.hide();
    m_services.capture.capture(screen.frame, this, [this, generation, screen](const ScreenCapture::Result& result) {
        finishCapture(generation, screen, result);
    });
    m_services.scheduler.after(patience, this, [this, generation, screen] {
        finishCapture(generation, screen,
                      {QImage(), QStringLiteral("no picture of the screen came within %1 seconds")
                                     .arg(std::chrono::duration_cast<std::chrono::seconds>(patience).count())});
    });
}

void ScreenNotesController::finishCapture(quint64 generation, const pellandrine::ScreenArea& screen,
                                          const ScreenCapture::Result& result)
{
    // The first of the answer and the time-out counts; the other finds the capture over.
    if (!m_capturing || generation != m_generation)
        return;
    m_capturing = false;
    m_hold.restore();

    if (std::exchange(m_toClipboard, false) && !result.image.isNull()) {
        // Encoded off the main thread: a large screen's PNG takes a while.
        BackgroundWork::run(
            this, m_exportPool.get(), [image = result.image] { return ReviewExport::pngBytes(image); },
            [this](const QByteArray& png) {
                if (png.isEmpty())
                    return;
                m_services.pasteboard.writeImage(png);
                if (m_showToast)
                    m_showToast(QStringLiteral("Screenshot copied"),
                                QStringLiteral("No screenshot tool answered, so the whole screen was taken and put on "
                                               "the clipboard."),
                                QStringLiteral("camera.viewfinder"));
            });
    } else if (!result.image.isNull()) {
        if (!hasOpenReview())
            freshModel();
        m_model->addCapture(result.image);
        show(screen);
    } else if (!result.error.isEmpty()) {
        m_services.log.write(QStringLiteral("screen capture failed"), result.error);
        if (m_showToast)
            m_showToast(QStringLiteral("Cannot capture the screen"), result.error,
                        QStringLiteral("exclamationmark.triangle.fill"));
    }
    // Neither: the user declined where the desktop asked them, and nothing changes.

    // A close that came while the window was held is answered now, after the capture it followed.
    if (std::exchange(m_closeAfterCapture, false))
        requestClose();

    if (m_queued > 0) {
        --m_queued;
        m_services.scheduler.after(std::chrono::milliseconds(0), this, [this] {
            if (!m_capturing)
                startCapture();
        });
    }
    emit captureFinished();
}

bool ScreenNotesController::hasOpenReview() const
{
    // A minimised window is still the open review: its notes are not dropped without asking.
    const QQuickWindow* window = m_window->window();
    return window && (window->isVisible() || m_model->pageCount() > 0);
}

void ScreenNotesController::freshModel()
{
    replaceModel(std::make_unique<ScreenNotesModel>(m_services.clock.now()));
}

void ScreenNotesController::replaceModel(std::unique_ptr<ScreenNotesModel> model)
{
    std::unique_ptr<ScreenNotesModel> old = std::exchange(m_model, std::move(model));
    // Every change of the open review is kept, its pictures, notes and the page on show.
    ScreenNotesModel* current = m_model.get();
    const auto keep = [this, current] { m_keeper->keep(*current); };
    connect(current, &ScreenNotesModel::reviewChanged, this, keep);
    connect(current, &ScreenNotesModel::imagesChanged, this, keep);
    connect(current, &ScreenNotesModel::pageIDChanged, this, keep);
    if (!old)
        return;
    disconnect(old.get(), nullptr, this, nullptr);
    emit modelChanged();
    // A view may still read it until it is replaced; it goes with the controller at the latest.
    old->setParent(this);
    old.release()->deleteLater();
}

void ScreenNotesController::restore(ReviewKeeper::Kept kept)
{
    const std::optional<pellandrine::ScreenArea> screen = screenUnderPointer();
    if (!screen)
        return;
    pellandrine::ReviewArchive& archive = kept.archive;
    // Captured in the moment the kept review took to read: those pages follow it.
    if (hasOpenReview()) {
        archive.review.pages += m_model->review().pages;
        kept.images.insert(m_model->images());
        archive.pageID = m_model->pageID();
    }
    auto model = std::make_unique<ScreenNotesModel>(archive.started.toLocalTime());
    model->restore(archive.review, kept.images, archive.pageID);
    replaceModel(std::move(model));
    m_keeper->keep(*m_model);
    show(*screen);
}

QQuickWindow* ScreenNotesController::makeWindow()
{
    auto* window = new ScreenNotesWindow;
    window->setTitle(QStringLiteral("Screen Notes"));
    window->setColor(QColor::fromRgbF(0.06f, 0.06f, 0.06f));
    window->onCloseRequest = [this] { requestClose(); };
    WindowCloseKeys::install(*window);
    if (!m_view) {
        m_view = std::make_unique<QQmlComponent>(&m_services.engine);
        ModuleView { "Quorvelle.ScreenNotes", "ScreenNotesView" }.load(*m_view);
    }
    return window;
}

void ScreenNotesController::show(const pellandrine::ScreenArea& screen)
{
    QQuickWindow* window = m_window->make();
    // A fresh view for every capture: what the previous one was in the middle of starts afresh.
    dropContent();
    QObject* made = m_view->createWithInitialProperties(
        QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(this)},
                    {QStringLiteral("model"), QVariant::fromValue(m_model.get())}});
    m_content = qobject_cast<QQuickItem*>(made);
    if (m_content) {
        // The view scrolls what a window smaller than its least size (a small screen, a large
        // scale) cannot show.
        if (m_scroller)
            ScreenFit::replaceView(*m_scroller, *m_content);
        else
            m_scroller = ScreenFit::host(m_services.engine, *window, *m_content, leastSize);
    } else {
        delete made;
        m_services.log.write(QStringLiteral("cannot make the Screen Notes view"), m_view->errorString());
    }

    // Within the screen however small it is: the view scrolls what the window cannot show.
    if (!window->isVisible())
        ScreenFit::place(*window, placement(screen).toAlignedRect(), leastSize, screen.visibleFrame);
    bringWindowToFront(*window);
}

void ScreenNotesController::requestClose()
{
    QQuickWindow* window = m_window->window();
    if (!window)
        return;
    // A window held off the screen for a capture is still open. Closing it now would let the
    // capture's end open it again on a new review; the close waits for the capture instead.
    if (m_capturing && m_hold.holds(*window)) {
        m_closeAfterCapture = true;
        return;
    }
    if (!window->isVisible())
        return;
    if (m_model->pinCount() == 0) {
        resetReview();
        return;
    }
    setConfirmingClose(true);
}

void ScreenNotesController::answerClose(bool closeReview)
{
    if (!m_confirmingClose)
        return;
    setConfirmingClose(false);
    if (closeReview)
        resetReview();
}

void ScreenNotesController::dropContent()
{
    if (!m_content)
        return;
    m_content->setParentItem(nullptr);
    m_content->deleteLater();
    m_content.clear();
}

void ScreenNotesController::setConfirmingClose(bool confirming)
{
    if (confirming == m_confirmingClose)
        return;
    m_confirmingClose = confirming;
    emit confirmingCloseChanged();
}

void ScreenNotesController::resetReview()
{
    setConfirmingClose(false);
    m_keeper->discard();
    if (QQuickWindow* window = m_window->window())
        m_hold.forget(*window);
    dropContent();
    m_window->close();
    freshModel();
}

QStringList ScreenNotesController::existingPngTargets(const QUrl& chosen) const
{
    const std::optional<QString> path = pellandrine::PathBytes::fromUrl(chosen);
    if (!path)
        return {};
    return ReviewExport::existingPngTargets(*path, m_model->pageCount());
}

QStringList ScreenNotesController::shownFileNames(const QStringList& paths) const
{
    return pellandrine::shownFileNames(paths);
}

QString ScreenNotesController::pngMessage() const
{
    return ReviewExport::pngMessage(m_model->pageCount());
}

bool ScreenNotesController::canWritePDF() const
{
    return ReviewExport::hasImage({m_model->review(), m_model->images(), QString()});
}

void ScreenNotesController::writePNGs(const QUrl& chosen)
{
    // The chosen place's bytes, exactly: a folder's name need not be UTF-8.
    const QString path = pellandrine::PathBytes::fromUrl(chosen).value_or(QString());
    if (path.isEmpty() || m_model->pageCount() == 0)
        return;
    runExport([path](const ReviewExport::Snapshot& snapshot) { return ReviewExport::writePNGs(snapshot, path); });
}

void ScreenNotesController::writePDF(const QUrl& location)
{
    const QString path = pellandrine::PathBytes::fromUrl(location).value_or(QString());
    if (path.isEmpty() || !canWritePDF())
        return;
    runExport([path](const ReviewExport::Snapshot& snapshot) { return ReviewExport::writePDF(snapshot, path); });
}

template <typename Write>
void ScreenNotesController::runExport(Write write, std::function<void(const QStringList& written)> saved)
{
    if (m_exporting)
        return;
    m_exporting = true;
    emit exportingChanged();
    // Plain values only: the worker never sees the model.
    ReviewExport::Snapshot snapshot{m_model->review(), m_model->images(), m_model->title()};
    BackgroundWork::run(
        this, m_exportPool.get(), [snapshot = std::move(snapshot), write] { return write(snapshot); },
        [this, saved = std::move(saved)](const ReviewExport::Outcome& outcome) {
            m_exporting = false;
            emit exportingChanged();
            if (outcome.ok() && saved)
                saved(outcome.written);
            if (!outcome.ok()) {
                m_services.log.write(QStringLiteral("saving the screen review failed"), outcome.error);
                if (m_showToast)
                    m_showToast(QStringLiteral("Could not save the review"), outcome.error,
                                QStringLiteral("exclamationmark.triangle.fill"));
            }
            emit exportFinished(outcome.ok());
        });
}

void ScreenNotesController::copyMarkdown()
{
    m_services.pasteboard.clear();
    m_services.pasteboard.writeText(m_model->review().markdown(m_model->title()));
    if (m_showToast)
        m_showToast(QStringLiteral("Copied the notes"),
                    pellandrine::countText(m_model->pinCount(), u"note", u"notes", UserLocale::numbers()) + QStringLiteral(" as a Markdown list"),
                    QStringLiteral("list.number"));
}

void ScreenNotesController::share()
{
    if (!canWritePDF())
        return;
    const QString runtimeDir = m_services.paths.runtimeDir();
    const QString cacheHome = m_services.paths.cacheHome();
    runExport(
        [runtimeDir, cacheHome](const ReviewExport::Snapshot& snapshot) {
            return ReviewShareFolder::writePDF(snapshot, runtimeDir, cacheHome);
        },
        [this](const QStringList& written) {
            if (written.isEmpty())
                return;
            const QString folder = QFileInfo(written.first()).absolutePath();
            m_services.reveal.reveal(written.first(), [self = QPointer(this), folder](bool shown) {
                if (shown || !self || !self->m_showToast)
                    return;
                self->m_showToast(QStringLiteral("Nothing can show the shared review"),
                    QStringLiteral("No file manager answered and no application opens folders. The PDF is in ")
                        + pellandrine::shownName(folder) + QStringLiteral(
                            "; install a file manager to drag or attach it from there, or use Export instead."),
                    QStringLiteral("exclamationmark.triangle.fill"));
            });
        });
}

void ScreenNotesController::removeEarlierShares()
{
    // On the worker that writes shares, so a share asked for at once finds the old ones gone and
    // its own new folder left alone.
    m_exportPool->start([runtimeDir = m_services.paths.runtimeDir(), cacheHome = m_services.paths.cacheHome()] {
        ReviewShareFolder::removeEarlier(runtimeDir, cacheHome);
    });
}

} // namespace quorvelle
