#include "ViewHarness.h"

#include "FakeFloatingWindows.h"
#include "FakeScreenLayout.h"

#include "dock/BarPopover.h"
#include "dock/DockPopoverController.h"
#include "dock/OnScreenOnly.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

QMutex g_messagesLock;
QStringList* g_messages = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform's answers when a popover's panel is raised above the others, or a
// dialog of Qt's own grabs the keyboard and sizes itself: the test platform's limits, not the view's.
bool isPlatformLimit(const QString& text)
{
    return text == QLatin1String("This plugin does not support raise()")
        || text == QLatin1String("This plugin does not support grabbing the keyboard")
        || text == QLatin1String("This plugin does not support propagateSizeHints()");
}

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !isPlatformLimit(text)) {
        QMutexLocker lock(&g_messagesLock);
        if (g_messages)
            g_messages->append(text);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// The bar at the foot of the test platform's screen, where popovers open above it; the same screen
// the popups of a popover (a picker's list) are kept inside.
QRectF popoverScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(screen->geometry()) : QRectF(0, 0, 800, 600);
}

QRectF popoverBar()
{
    const QRectF screen = popoverScreen();
    const double width = qMin(600.0, screen.width());
    return QRectF(screen.center().x() - width / 2, screen.bottom() - 64, width, 64);
}

} // namespace

struct ViewHarness::Private {
    QQmlEngine engine;
    QStringList messages;
    std::unique_ptr<QQuickWindow> window;
    // The last popover loaded and what it stands on; they go before the engine.
    FakeFloatingWindows floatingWindows;
    FakeScreenLayout screens;
    std::unique_ptr<quorvelle::BarPopover> popover;
    // The module and type of the last popover's view, which it names while it lives.
    QByteArray popoverModule;
    QByteArray popoverView;
    // The window the last render laid its item out in: the harness's own or a popover's (the
    // window a popover opened again shows in; none while it is closed).
    QPointer<QQuickWindow> shown;
    // The background a popover's pictures are taken on, given to each window it opens in.
    QColor popoverBackground;
};

namespace {

QQuickItem* popoverContent(quorvelle::DockPopoverController& popover)
{
    auto* host = qobject_cast<quorvelle::OnScreenOnly*>(popover.panel().content());
    return host ? host->contentItem() : nullptr;
}

// The module among the application's resources whose qmldir declares the view `type`, as the
// program names it when it makes the view; empty for none.
QByteArray moduleOf(const QString& type)
{
    QDirIterator modules(QStringLiteral(":/Quorvelle"), {QStringLiteral("qmldir")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (modules.hasNext()) {
        QFile qmldir(modules.next());
        if (!qmldir.open(QIODevice::ReadOnly))
            continue;
        QByteArray module;
        bool declares = false;
        for (const QByteArray& line : qmldir.readAll().split('\n')) {
            QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() == 2 && words.at(0) == "module")
                module = words.at(1);
            if (!words.isEmpty() && words.at(0) == "singleton")
                words.removeFirst();
            if (words.size() == 3 && words.at(0) == type.toUtf8() && words.at(2).endsWith(".qml"))
                declares = true;
        }
        if (declares)
            return module;
    }
    return {};
}

} // namespace

ViewHarness::ViewHarness()
    : d(std::make_unique<Private>())
{
    d->engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&d->engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
        for (const auto& warning : warnings)
            d->messages.append(warning.toString());
    });
    QMutexLocker lock(&g_messagesLock);
    g_messages = &d->messages;
    g_previousHandler = qInstallMessageHandler(collect);
}

ViewHarness::~ViewHarness()
{
    // The view goes first and the scene graph lets go of its image textures on the next turn of
    // the loop; then the window.
    if (d->window) {
        const auto items = d->window->contentItem()->childItems();
        for (QQuickItem* item : items)
            delete item;
        QTest::qWait(20);
    }
    d->window.reset();
    d->shown = nullptr;
    if (d->popover) {
        d->popover.reset();
        QTest::qWait(20);
    }
    {
        QMutexLocker lock(&g_messagesLock);
        qInstallMessageHandler(g_previousHandler);
        g_messages = nullptr;
    }
    // Any warning or error while the harness lived fails the test that used it, whether or not the
    // test looked at them.
    if (!d->messages.isEmpty())
        ADD_FAILURE() << "QML warnings or errors:\n" << d->messages.join('\n').toStdString();
}


QQmlEngine& ViewHarness::engine()
{
    return d->engine;
}

const QStringList& ViewHarness::messages() const
{
    return d->messages;
}

QQuickItem* ViewHarness::load(const QString& typeName, const QVariantMap& properties)
{
    QQmlComponent component(&d->engine);
    const QString source = typeName.contains(QLatin1Char('{'))
        ? QStringLiteral("import QtQuick\nimport Quorvelle\n") + typeName
        : QStringLiteral("import QtQuick\nimport Quorvelle\n") + typeName + QStringLiteral(" {}\n");
    component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/view-test/") + QString(typeName).left(40)));
    if (component.isError()) {
        for (const auto& error : component.errors())
            d->messages.append(error.toString());
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(properties);
    if (!object) {
        for (const auto& error : component.errors())
            d->messages.append(error.toString());
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        d->messages.append(QStringLiteral("%1 is not an Item").arg(typeName));
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

QQuickItem* ViewHarness::loadTile(const QString& widget, QObject* context, const QVariantMap& properties)
{
    QVariantMap all = properties;
    all.insert(QStringLiteral("widget"), widget);
    all.insert(QStringLiteral("context"), QVariant::fromValue(context));
    if (!all.contains(QStringLiteral("itemID")) && !all.value(QStringLiteral("isPreview")).toBool())
        all.insert(QStringLiteral("itemID"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    return load(QStringLiteral("WidgetView"), all);
}

QQuickItem* ViewHarness::loadPopover(const QString& view, const QVariantMap& properties, QSize size,
                                      quorvelle::Scheduler& scheduler, std::function<void(bool)> onVisibilityChange)
{
    if (d->popover && d->shown == d->popover->controller().panel().madeWindow())
        d->shown = nullptr;
    d->popover.reset();
    d->popoverBackground = QColor();
    d->screens.areas = {{popoverScreen(), popoverScreen()}};
    d->popoverModule = moduleOf(view);
    d->popoverView = view.toUtf8();
    d->popover = std::make_unique<quorvelle::BarPopover>(
        quorvelle::BarPopover::Services{d->engine, d->floatingWindows, scheduler, d->screens},
        quorvelle::ModuleView{d->popoverModule.constData(), d->popoverView.constData()}, properties, size,
        QStringLiteral("Quorvelle %1").arg(view));
    if (onVisibilityChange)
        d->popover->controller().onVisibilityChange = std::move(onVisibilityChange);
    // A popover opened again shows in a new window: its pictures are taken of that one, on the
    // same background.
    quorvelle::FloatingPanel& panel = d->popover->controller().panel();
    QObject::connect(&panel, &quorvelle::FloatingPanel::windowMade, &panel, [this](QQuickWindow& window) {
        if (!d->popoverBackground.isValid())
            return;
        window.setColor(d->popoverBackground);
        d->shown = &window;
    });
    QQuickItem* item = showPopover();
    if (!item)
        d->messages.append(QStringLiteral("The popover made no %1").arg(view));
    return item;
}

quorvelle::DockPopoverController* ViewHarness::popover() const
{
    return d->popover ? &d->popover->controller() : nullptr;
}

QRegion ViewHarness::popoverInputRegion() const
{
    return d->popover ? d->floatingWindows.inputRegions.value(&d->popover->controller().panel().window()) : QRegion();
}

QQuickItem* ViewHarness::showPopover()
{
    if (!d->popover)
        return nullptr;
    quorvelle::DockPopoverController& popover = d->popover->controller();
    popover.show(popoverBar(), pellandrine::DockEdge::bottom, true);
    return popoverContent(popover);
}

QString ViewHarness::render(
    QQuickItem* item, const QString& screenshotName, QSize size, const QString& background, int settleMs)
{
    if (!item)
        return {};
    if (d->popover && item->window() == &d->popover->controller().panel().window()) {
        quorvelle::FloatingPanel& panel = d->popover->controller().panel();
        panel.resize(size);
        d->popoverBackground = QColor(background);
        panel.window().setColor(d->popoverBackground);
        d->shown = &panel.window();
        if (!QTest::qWaitForWindowExposed(d->shown))
            return {};
        QTest::qWait(settleMs);
        return grab(screenshotName);
    }
    d->window = std::make_unique<QQuickWindow>();
    d->shown = d->window.get();
    d->window->setColor(QColor(background));
    d->window->resize(size);
    item->setParentItem(d->window->contentItem());
    item->setParent(d->window.get());
    d->window->show();
    if (!QTest::qWaitForWindowExposed(d->window.get()))
        return {};
    // Let bindings, images and the first animation frames settle before the picture is taken.
    QTest::qWait(settleMs);
    return grab(screenshotName);
}

QString ViewHarness::grab(const QString& screenshotName)
{
    if (!d->shown)
        return {};
    const QImage image = d->shown->grabWindow();
    if (image.isNull())
        return {};
    const QString path = screenshotPath(screenshotName + QStringLiteral(".png"));
    return image.save(path) ? path : QString();
}

QString ViewHarness::screenshotPath(const QString& fileName)
{
    QString folder = qEnvironmentVariable("QUORVELLE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("quorvelle-screenshots"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

} // namespace testing_support
