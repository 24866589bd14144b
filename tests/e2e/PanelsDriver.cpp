// Opens a popover, a toast and an edge sensor with the real Linux platform layer, over a window that
// reports every click it gets, and takes commands on standard input so panels.sh can check them from
// the outside. A test program only: the application has no such entry.
#include "DriverCommands.h"
#include "dock/DockPopoverController.h"
#include "dock/EdgeSensor.h"
#include "dock/ToastController.h"
#include "platform/Platform.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>
#include <QtGui/QScreen>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

using namespace quorvelle;
using testing_support::DriverCommands;
using testing_support::say;

namespace {

// The bar the popover is anchored to: centred at the bottom of a 1920 x 1080 screen.
const QRect kBar(660, 1000, 600, 64);

// Draws a desktop with the bar's place marked, and tells of every click that reaches it.
class BelowWindow final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor("#5b7fa6"));
        sky.setColorAt(1, QColor("#c9a77c"));
        painter.fillRect(QRect(QPoint(), size()), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 20, 22, 200));
        painter.drawRoundedRect(kBar, 16, 16);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->globalPosition().toPoint();
        say(QStringLiteral("below-click %1 %2").arg(at.x()).arg(at.y()));
    }
};

class Reporter final : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void report(const QString& line) const { say(line); }
};

// A card with a transparent margin of 24 points, named as the part of the popover that takes clicks.
const char* const kPopoverContent = R"(
import QtQuick
import Quorvelle
Item {
    id: root
    required property Presentation presentation
    required property QtObject reporter
    property Item inputItem: card
    property real entrance: presentation.isShown ? 1 : 0
    Behavior on entrance {
        SpringAnimation {
            spring: Motion.forShown(root.presentation.isShown).spring
            damping: Motion.forShown(root.presentation.isShown).damping
            epsilon: Motion.show.epsilon
        }
    }
    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: 24
        radius: 18
        color: "#2c2c2e"
        border.color: Qt.rgba(1, 1, 1, 0.12)
        opacity: Math.max(0, Math.min(1, root.entrance))
        scale: 0.94 + 0.06 * root.entrance
        Column {
            anchors.centerIn: parent
            spacing: 6
            Text { text: "Popover"; color: "white"; font.pixelSize: 17; font.weight: Font.DemiBold }
            Text { text: "24-point transparent margin"; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 12 }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: (mouse) => root.reporter.report("popover-click")
        }
    }
}
)";

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    Platform platform = Platform::createLinux();
    if (!platform.floatingWindows->isAvailable()) {
        say(QStringLiteral("no X11 display"));
        return 1;
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    Reporter reporter;

    BelowWindow below;
    below.setGeometry(QGuiApplication::primaryScreen()->geometry());
    below.show();

    QQmlComponent content(&engine);
    content.setData(kPopoverContent, QUrl(QStringLiteral("qrc:/e2e/PopoverContent.qml")));
    if (!content.isReady()) {
        say(content.errorString());
        return 1;
    }
    DockPopoverController popover(*platform.floatingWindows, *platform.scheduler, *platform.screens, content,
        { { QStringLiteral("reporter"), QVariant::fromValue(&reporter) } }, QSize(480, 300));
    popover.onVisibilityChange
        = [](bool visible) { say(QStringLiteral("popover-visibility %1").arg(visible ? "true" : "false")); };
    ToastController toast(engine, *platform.floatingWindows, *platform.scheduler, *platform.screens);
    // Told as the toast's window is ordered in and out: a click told before the toast's going came
    // to the display while the toast was still out, as the display had its click before we asked
    // for the unmapping. A closed panel's window goes: each new one is told too.
    const auto watchToast = [](QQuickWindow& window) {
        say(QStringLiteral("toast-window %1").arg(window.winId()));
        QObject::connect(&window, &QWindow::visibleChanged,
            [](bool visible) { say(QStringLiteral("toast-visibility %1").arg(visible ? "true" : "false")); });
    };
    QObject::connect(&toast.panel(), &FloatingPanel::windowMade, watchToast);
    QObject::connect(&popover.panel(), &FloatingPanel::windowMade,
        [](QQuickWindow& window) { say(QStringLiteral("popover-window %1").arg(window.winId())); });
    EdgeSensor sensor(*platform.floatingWindows);
    int entries = 0;
    sensor.onEnter = [&entries] { say(QStringLiteral("sensor-enter %1").arg(++entries)); };

    say(QStringLiteral("popover-window %1").arg(popover.panel().window().winId()));
    watchToast(toast.panel().window());

    DriverCommands commands;
    commands.on("popover", [&] { popover.show(kBar, pellandrine::DockEdge::bottom, true); });
    commands.on("toast", [&] {
        toast.show(QStringLiteral("Copied the translation"), QStringLiteral("Bonjour tout le monde"),
            QStringLiteral("checkmark.circle.fill"));
        say(QStringLiteral("toast-shown"));
    });
    commands.on("sensor", 4, [&](const QList<QByteArray>& frame) {
        sensor.setFrame(QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt()));
        sensor.orderIn();
        say(QStringLiteral("sensor-placed"));
    });
    commands.on("grab", 1, [](const QList<QByteArray>& path) {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        say(QStringLiteral("grabbed %1").arg(screen.save(QString::fromUtf8(path[0])) ? "ok" : "failed"));
    });
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "PanelsDriver.moc"
