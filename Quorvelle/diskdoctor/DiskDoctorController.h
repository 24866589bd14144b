#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QUrl>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace quorvelle {

class DiskDoctor;
class SystemLog;
class WindowOnDemand;

// Owns the Disk Doctor window: made when it opens and given back, with its view, when it closes;
// the model stays, so reopening shows it as it is, where the window last stood. Closing cancels a
// running scan; a screen capture taking the window off the screen for a moment does not. The
// window is sized for the simple screen and widened for the details screen, keeping its top edge
// and its horizontal centre. Main thread only.
class DiskDoctorController : public QObject {
    Q_OBJECT
public:
    static constexpr QSize simpleSize { 620, 680 };
    static constexpr QSize simpleMinimumSize { 560, 560 };
    static constexpr QSize detailsSize { 1180, 740 };
    static constexpr QSize detailsMinimumSize { 980, 620 };

    struct Services {
        QQmlEngine& engine;
        SystemLog& log;
    };

    DiskDoctorController(const Services& services, DiskDoctor& doctor, QObject* parent = nullptr);
    ~DiskDoctorController() override;

    // Makes the window when needed (centred on its screen the first time), shows it, raises it and gives it the
    // keyboard. A window whose view cannot be made is logged and stays closed.
    void open();
    // Null while the window is not open.
    [[nodiscard]] QQuickWindow* window() const;
    [[nodiscard]] QQuickItem* view() const { return m_view; }
    // The size and minimum size of the details screen (true) or the simple one; nothing before
    // the window exists.
    void resizeForDetails(bool details);

public slots:
    // The folder chooser's answer: scans that folder, titled by its name. Anything but a local
    // folder path changes nothing; a folder gone by now ends as a failed scan with its message.
    void scanFolder(const QUrl& folder);

private:
    [[nodiscard]] QQuickWindow* makeWindow();

    Services m_services;
    DiskDoctor& m_doctor;
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<WindowOnDemand> m_window;
    QPointer<QQuickItem> m_view;
    // What the view is laid out in: it scrolls where the window is smaller than the view's least size.
    QPointer<QQuickItem> m_scroller;
};

} // namespace quorvelle
