// Runs the application's own start-up on the real Linux platform layer and calls the widget
// context's translate action as a tile without a place on the bar would: "open" names the newest
// clip of the history, which the panel takes as the clip on the clipboard (translate_tile.sh
// presses the real tile in the real bar). Commands come on standard
// input, reports go to standard output, so translate.sh can drive and check it from the outside.
// A test program only: the application has no such entry.
#include "clipboard/ClipboardModel.h"
#include "dock/PasteGuard.h"
#include "dock/ToastController.h"
#include "dock/ToastState.h"
#include "shell/WidgetContext.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "dock/SymbolTable.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"

#include <QtCore/QSocketNotifier>
#include <QtCore/QUuid>
#include <QtGui/QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(QuorvellePlugin)

using namespace quorvelle;

namespace {

void translateDriverSay(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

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
        translateDriverSay(QStringLiteral("no X11 display"));
        return 1;
    }
    PasteGuard::setPasteboard(platform.pasteboard.get());
    SymbolTable::setFailureLog(platform.log->failureLog());
    AppDelegate delegate(platform);

    const auto run = [&](const QByteArray& command) {
        ClipboardModel* clipboard = delegate.clipboard();
        if (command == "open") {
            if (!clipboard || clipboard->library().items.isEmpty() || !delegate.context()) {
                translateDriverSay(QStringLiteral("no clip"));
                return;
            }
            const pellandrine::ClipItem& newest = clipboard->library().items.first();
            translateDriverSay(QStringLiteral("opening %1").arg(translateDriverOneLine(newest.text.value_or(QString()))));
            delegate.context()->openTranslate(QUuid::createUuid());
        } else if (command == "clip") {
            const bool none = !clipboard || clipboard->library().items.isEmpty();
            translateDriverSay(QStringLiteral("clip %1").arg(
                none ? QString() : translateDriverOneLine(clipboard->library().items.first().text.value_or(QString()))));
        } else if (command == "state") {
            QQuickItem* view = translateDriverView();
            if (!view) {
                translateDriverSay(QStringLiteral("no view"));
                return;
            }
            const TranslatePanel& panel = *view->property("panel").value<TranslatePanel*>();
            const TranslateState& state = *panel.state();
            translateDriverSay(QStringLiteral("source %1").arg(panel.sourceTitle()));
            translateDriverSay(QStringLiteral("input %1").arg(translateDriverOneLine(state.input())));
            translateDriverSay(QStringLiteral("translation %1").arg(
                translateDriverOneLine(state.translation().value_or(QStringLiteral("(none)")))));
        } else if (command == "toast") {
            const ToastState& toast = delegate.toast().state();
            translateDriverSay(QStringLiteral("toast %1 | %2 | %3")
                                   .arg(toast.title(), translateDriverOneLine(toast.detail().value_or(QString())),
                                        toast.systemImage()));
        } else if (command == "quit") {
            QCoreApplication::quit();
        } else {
            translateDriverSay(QStringLiteral("unknown command %1").arg(QString::fromUtf8(command)));
        }
    };
    // One command a line; several may arrive at once. The end of the input quits.
    QByteArray pending;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            commands.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                run(line);
        }
    });
    QMetaObject::invokeMethod(
        &delegate,
        [&delegate] {
            delegate.applicationDidFinishLaunching();
            translateDriverSay(QStringLiteral("ready"));
        },
        Qt::QueuedConnection);
    return app.exec();
}
