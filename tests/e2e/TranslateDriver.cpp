// Runs the application's own start-up on the real Linux platform layer and calls the widget
// context's translate action as a tile without a place on the bar would: "open" names the newest
// clip of the history, which the panel takes as the clip on the clipboard (translate_tile.sh
// presses the real tile in the real bar). Commands come on standard
// input, reports go to standard output, so translate.sh can drive and check it from the outside.
// A test program only: the application has no such entry.
#include "DriverCommands.h"
#include "clipboard/ClipboardModel.h"
#include "dock/kit/PasteGuard.h"
#include "dock/ToastController.h"
#include "dock/ToastState.h"
#include "shell/WidgetContext.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "dock/kit/SymbolTable.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"

#include <QtCore/QUuid>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>

using namespace quorvelle;
using testing_support::DriverCommands;
using testing_support::say;

namespace {

// One line per report: the texts may hold line breaks.
QString translateDriverOneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// The translate view in the popover's window while it is on screen, found from the outside of the
// composition root through the window's title.
QQuickItem* translateDriverView()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || window->title() != QLatin1String("Quorvelle Translate"))
            continue;
        QList<QQuickItem*> pending{quick->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->property("panel").value<TranslatePanel*>())
                return item;
            pending.append(item->childItems());
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("Quorvelle"));
    QApplication::setOrganizationName(QStringLiteral("Pellandrine"));
    QApplication::setDesktopFileName(QStringLiteral("quorvelle"));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    Platform platform = Platform::createLinux();
    if (!platform.floatingWindows->isAvailable()) {
        say(QStringLiteral("no X11 display"));
        return 1;
    }
    PasteGuard::setPasteboard(platform.pasteboard.get());
    SymbolTable::setFailureLog(platform.log->failureLog());
    AppDelegate delegate(platform);

    // The newest clip of the history, as the panel takes it; none while the history is empty.
    const auto newestClip = [&]() -> const pellandrine::ClipItem* {
        const ClipboardModel* clipboard = delegate.clipboard();
        return clipboard && !clipboard->library().items.isEmpty() ? &clipboard->library().items.first() : nullptr;
    };
    DriverCommands commands;
    commands.on("open", [&] {
        const pellandrine::ClipItem* newest = newestClip();
        if (!newest || !delegate.context()) {
            say(QStringLiteral("no clip"));
            return;
        }
        say(QStringLiteral("opening %1").arg(translateDriverOneLine(newest->text.value_or(QString()))));
        delegate.context()->act(QStringLiteral("translate.toggle"),
                                {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    });
    commands.on("clip", [&] {
        const pellandrine::ClipItem* newest = newestClip();
        say(QStringLiteral("clip %1").arg(
            newest ? translateDriverOneLine(newest->text.value_or(QString())) : QString()));
    });
    commands.on("state", [] {
        QQuickItem* view = translateDriverView();
        if (!view) {
            say(QStringLiteral("no view"));
            return;
        }
        const TranslatePanel& panel = *view->property("panel").value<TranslatePanel*>();
        const TranslateState& state = *panel.state();
        say(QStringLiteral("source %1").arg(panel.sourceTitle()));
        say(QStringLiteral("input %1").arg(translateDriverOneLine(state.input())));
        say(QStringLiteral("translation %1")
                .arg(translateDriverOneLine(state.translation().value_or(QStringLiteral("(none)")))));
    });
    commands.on("toast", [&] {
        const ToastState& toast = delegate.toast().state();
        say(QStringLiteral("toast %1 | %2 | %3")
                .arg(toast.title(), translateDriverOneLine(toast.detail().value_or(QString())), toast.systemImage()));
    });
    QMetaObject::invokeMethod(
        &delegate,
        [&delegate] {
            delegate.applicationDidFinishLaunching();
            say(QStringLiteral("ready"));
        },
        Qt::QueuedConnection);
    return app.exec();
}
