#include "DiskDoctorController.h"

#include "dock/kit/ModuleView.h"

#include "DiskDoctor.h"
#include "dock/kit/ScreenFit.h"
#include "dock/kit/WindowCloseKeys.h"
#include "dock/kit/WindowOnDemand.h"
#include "dock/kit/WindowToFront.h"
#include "platform/SystemLog.h"

#include <PellandrineCore/disk/VolumeSource.h>
#include <PellandrineCore/dock/ScreenGeometry.h>
#include <PellandrineCore/store/PathBytes.h>

#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QScreen>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

DiskDoctorController::DiskDoctorController(const Services& services, DiskDoctor& doctor, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_doctor(doctor)
    , m_window(std::make_unique<WindowOnDemand>([this] { return makeWindow(); }))
{
    // Closing gives the window and its view back; a scan nobody watches any more is stopped. A
    // screen capture also hides it for a moment and shows it again: that is no close, and the
    // scan goes on.
    connect(m_window.get(), &WindowOnDemand::closed, this, [this] {
        m_view.clear();
        m_scroller.clear();
        m_doctor.cancelScan();
    });
    m_doctor.onDetailsChange = [self = QPointer<DiskDoctorController>(this)](bool shows) {
        if (self)
            self->resizeForDetails(shows);
    };
}

DiskDoctorController::~DiskDoctorController()
{
    m_doctor.onDetailsChange = [](bool) {};
    // The view reads the model and the window; it goes first.
    if (m_view)
        delete m_view.data();
    m_window.reset();
}

QQuickWindow* DiskDoctorController::window() const
{
    return m_window->window();
}

void DiskDoctorController::open()
{
    if (QQuickWindow* window = m_window->make())
        bringWindowToFront(*window);
}

QQuickWindow* DiskDoctorController::makeWindow()
{
    if (!m_component) {
        m_component = std::make_unique<QQmlComponent>(&m_services.engine);
        ModuleView { "Quorvelle.DiskDoctor", "DiskDoctorView" }.load(*m_component);
    }
    QObject* made = m_component->createWithInitialProperties(
        QVariantMap { { QStringLiteral("doctor"), QVariant::fromValue(&m_doctor) } });
    auto* view = qobject_cast<QQuickItem*>(made);
    if (!view) {
        delete made;
        m_services.log.write(QStringLiteral("cannot make the Disk Doctor view"), m_component->errorString());
        return nullptr;
    }

    auto window = std::make_unique<QQuickWindow>();
    window->setTitle(QStringLiteral("Disk Doctor"));
    // Dark whatever the desktop's scheme: the view paints the same grey over all of it.
    window->setColor(QColor::fromRgbF(0.06f, 0.06f, 0.06f));
    const QSize size = m_doctor.showsDetails() ? detailsSize : simpleSize;
    const QSize least = m_doctor.showsDetails() ? detailsMinimumSize : simpleMinimumSize;
    QRect frame(QPoint(), size);
    if (const QScreen* screen = window->screen())
        frame.moveCenter(screen->availableGeometry().center());
    // On a small screen (or at a large scale) the window is what the screen holds, and the view
    // scrolls what it cannot show.
    ScreenFit::place(*window, frame, least, ScreenFit::availableAreaAt(*window, frame.center()));
    WindowCloseKeys::install(*window);

    // The window owns the view from here on.
    m_view = view;
    m_scroller = ScreenFit::host(m_services.engine, *window, *view, least);
    connect(view, SIGNAL(folderChosen(QUrl)), this, SLOT(scanFolder(QUrl)));
    return window.release();
}

void DiskDoctorController::resizeForDetails(bool details)
{
    QQuickWindow* window = m_window->window();
    if (!window)
        return;
    const QSize size = details ? detailsSize : simpleSize;
    const QSize least = details ? detailsMinimumSize : simpleMinimumSize;
    const QRectF frame = pellandrine::ScreenGeometry::resizedKeepingTopCentre(QRectF(window->geometry()), QSizeF(size));
    ScreenFit::place(*window, frame.toRect(), least, ScreenFit::availableAreaAt(*window, frame.toRect().center()));
    ScreenFit::setLeastSize(m_scroller, least);
}

void DiskDoctorController::scanFolder(const QUrl& folder)
{
    // The folder's bytes, exactly: its name need not be UTF-8.
    const std::optional<QString> chosen = pellandrine::PathBytes::fromUrl(folder);
    if (!chosen)
        return;
    const QString path = QDir::cleanPath(*chosen);
    if (path.isEmpty())
        return;
    // Titled as the sources menu titles a volume there ("/" has no name of its own).
    pellandrine::VolumeSource::Mount folderMount;
    folderMount.rootPath = path;
    m_doctor.start(DiskDoctor::Source { path, pellandrine::VolumeSource::titleOf(folderMount) });
}

} // namespace quorvelle
