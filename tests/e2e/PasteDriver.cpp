// Runs the application's own start-up on the real Linux platform layer and walks every panel,
// popover and window that holds a text field, so paste.sh can press the paste key in each field
// with a clipboard owner that never answers and check that nothing waits on the main thread.
// Commands come on standard input, reports go to standard output:
//
//   stop       opens the next panel and lists the editable fields now on the screen that were not
//              listed before, "field <number> <name>" for each, then "stop <name> <count>"; "done"
//              once every panel was opened
//   focus <n>  gives field n the keyboard: "focused <n>" once its window is active and it has the
//              focus ("unfocused <n>" after 10 s, "unguarded <n>" when it has no paste guard); from
//              then on the longest wait of the main thread is measured, and "pasted <n> <ms>
//              <queued ms>" follows the field's paste with the longest wait since the focus (less
//              the time the thread waited for a processor) and that time in all
//
// A test program only: the application has no such entry.
#include "DriverCommands.h"
#include "dock/kit/PasteGuard.h"
#include "shell/WidgetContext.h"
#include "platform/Platform.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindowController.h"
#include "shell/AppDelegate.h"
#include "dock/kit/SymbolTable.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace quorvelle;
using testing_support::DriverCommands;
using testing_support::say;

namespace {

bool pasteDriverIsEditable(const QQuickItem* item)
{
    return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")
            || item->inherits("quorvelle::PlainTextEditor"))
        && item->isVisible()
        && item->isEnabled() && !item->property("readOnly").toBool();
}

void pasteDriverCollect(QQuickItem* item, QList<QQuickItem*>& fields)
{
    if (!item->isVisible())
        return;
    if (pasteDriverIsEditable(item))
        fields.append(item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        pasteDriverCollect(child, fields);
}

// The longest time the main thread went without running its timers, since the last reset, less the
// time it waited for a processor meanwhile: on a loaded machine a thread ready to run can wait
// seconds for its turn, which says nothing of the application. A wait of its own (a read of the
// clipboard that blocks) or work of its own counts in full.
class PasteDriverStallMeter {
public:
    PasteDriverStallMeter()
    {
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 queued = queuedNs();
            m_longest = std::max(m_longest, held(queued));
            m_queuedInAll += queued - m_queuedAtTick;
            m_queuedAtTick = queued;
            m_since.restart();
        });
        m_queuedAtTick = queuedNs();
        m_since.start();
        m_tick.start();
    }
    void reset()
    {
        m_longest = 0;
        m_queuedInAll = 0;
        m_queuedAtTick = queuedNs();
        m_since.restart();
    }
    [[nodiscard]] qint64 longest() const { return std::max(m_longest, held(queuedNs())); }
    // The time the main thread waited for a processor since the reset, in milliseconds.
    [[nodiscard]] qint64 queued() const { return (m_queuedInAll + queuedNs() - m_queuedAtTick) / 1'000'000; }
    // The nanoseconds the calling thread has waited on a run queue in all (the second figure of its
    // schedstat); 0 where the kernel does not say, which counts every stall in full.
    [[nodiscard]] static qint64 queuedNs()
    {
        QFile file(QStringLiteral("/proc/thread-self/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> figures = file.readAll().simplified().split(' ');
        return figures.size() >= 2 ? figures.at(1).toLongLong() : 0;
    }

private:
    // Milliseconds since the last tick, less the processor's wait in them.
    [[nodiscard]] qint64 held(qint64 queued) const
    {
        return std::max<qint64>(0, m_since.elapsed() - (queued - m_queuedAtTick) / 1'000'000);
    }
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    qint64 m_queuedAtTick = 0;
    qint64 m_queuedInAll = 0;
};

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
    SymbolTable::setFailureLog(platform.log->failureLog());
    AppDelegate delegate(platform);

    // Each stop opens one panel the way the application does; what it shows is listed after it.
    std::vector<std::pair<QString, std::function<void()>>> stops;
    stops.emplace_back(QStringLiteral("shelf"), [&] { delegate.context()->act(QStringLiteral("clipboard.toggle")); });
    stops.emplace_back(QStringLiteral("assistant"), [&] { delegate.togglePanel(AppDelegate::Panel::assistant); });
    stops.emplace_back(QStringLiteral("customize"), [&] { delegate.togglePanel(AppDelegate::Panel::customize); });
    stops.emplace_back(QStringLiteral("inbox"), [&] { delegate.context()->act(QStringLiteral("buddy.toggleInbox")); });
    // As a translate tile without a place on the bar would: the panel takes whatever clip is current.
    stops.emplace_back(QStringLiteral("translate"), [&] {
        delegate.context()->act(QStringLiteral("translate.toggle"),
                                {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    });
    for (const pellandrine::DockWidget& widget : pellandrine::DockWidget::allCases())
        stops.emplace_back(QStringLiteral("widget:") + widget.rawValue(),
                           [&delegate, widget] { delegate.context()->openSettings(widget, QUuid::createUuid()); });
    for (const QString& tab : SettingsState::tabIDs())
        stops.emplace_back(QStringLiteral("settings:") + tab, [&delegate, tab] {
            delegate.settingsWindow()->state().setTab(tab);
            delegate.settingsWindow()->open();
        });
    stops.emplace_back(QStringLiteral("diskDoctor"), [&] { delegate.openDiskDoctor(); });

    size_t nextStop = 0;
    QList<QPointer<QQuickItem>> fields;
    PasteDriverStallMeter stalls;
    QMetaObject::Connection pastedConnection;

    const auto newFields = [&] {
        QList<QQuickItem*> found;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible())
                pasteDriverCollect(quick->contentItem(), found);
        QList<QQuickItem*> fresh;
        for (QQuickItem* field : found)
            if (!fields.contains(field))
                fresh.append(field);
        return fresh;
    };
    const auto listNewFields = [&](const QString& stop) {
        const QList<QQuickItem*> fresh = newFields();
        for (QQuickItem* field : fresh) {
            fields.append(field);
            const QString name = field->objectName().isEmpty() ? QString::fromLatin1(field->metaObject()->className())
                                                               : field->objectName();
            say(QStringLiteral("field %1 %2/%3").arg(fields.size() - 1).arg(stop, name));
        }
        // Last, so the fields are all out once it is.
        say(QStringLiteral("stop %1 %2").arg(stop).arg(fresh.size()));
    };

    const auto focus = [&](int number) {
        QQuickItem* field = number >= 0 && number < fields.size() ? fields.at(number).data() : nullptr;
        if (!field || !field->window()) {
            say(QStringLiteral("unfocused %1").arg(number));
            return;
        }
        field->window()->requestActivate();
        field->forceActiveFocus();
        auto* poll = new QTimer(&app);
        auto* waited = new QElapsedTimer;
        waited->start();
        poll->setInterval(50);
        QObject::connect(poll, &QTimer::timeout, [&, poll, waited, number, field = QPointer<QQuickItem>(field)] {
            const bool ready = field && field->window() && field->window()->isActive() && field->hasActiveFocus();
            if (!ready && waited->elapsed() < 10000) {
                if (field && field->window() && !field->window()->isActive())
                    field->window()->requestActivate();
                return;
            }
            poll->deleteLater();
            delete waited;
            if (!ready) {
                say(QStringLiteral("unfocused %1").arg(number));
                return;
            }
            auto* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(field, false));
            if (!guard) {
                say(QStringLiteral("unguarded %1").arg(number));
                return;
            }
            QObject::disconnect(pastedConnection);
            pastedConnection = QObject::connect(guard, &PasteGuard::pasted, [&, number] {
                say(QStringLiteral("pasted %1 %2 %3").arg(number).arg(stalls.longest()).arg(stalls.queued()));
            });
            stalls.reset();
            say(QStringLiteral("focused %1").arg(number));
        });
        poll->start();
    };

    DriverCommands commands;
    commands.on("stop", [&] {
        if (nextStop >= stops.size()) {
            say(QStringLiteral("done"));
            return;
        }
        const auto& [name, open] = stops.at(nextStop++);
        open();
        // What a panel holds is made as it opens, and some of it after (a list loaded, a
        // picture drawn): its fields are listed once a window has drawn a frame since it opened
        // and the main thread has then gone half a second without being held, so that neither
        // a field made late nor the panel's own first frames on a loaded machine fall into the
        // paste's measure. Twenty seconds at most; the translate panel shows its field once the
        // service has listed its languages, and gets those twenty seconds for it.
        struct Settling {
            QObject frames;
            int swapped = 0;
            int quietPolls = 0;
            QElapsedTimer waited;
            QElapsedTimer sincePoll;
            qint64 queuedAtPoll = 0;
        };
        auto settling = std::make_shared<Settling>();
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window))
                QObject::connect(quick, &QQuickWindow::frameSwapped, &settling->frames,
                                 [settling = settling.get()] { ++settling->swapped; });
        settling->waited.start();
        settling->sincePoll.start();
        settling->queuedAtPoll = PasteDriverStallMeter::queuedNs();
        auto* poll = new QTimer(&app);
        poll->setInterval(100);
        QObject::connect(poll, &QTimer::timeout, [&, poll, settling, name = name] {
            const qint64 queued = PasteDriverStallMeter::queuedNs();
            const qint64 held = settling->sincePoll.restart() - (queued - settling->queuedAtPoll) / 1'000'000;
            settling->queuedAtPoll = queued;
            settling->quietPolls = held < 200 ? settling->quietPolls + 1 : 0;
            const bool settled = settling->swapped > 0 && settling->quietPolls >= 5;
            const bool waiting = name == QLatin1String("translate") && newFields().isEmpty();
            if ((!settled || waiting) && settling->waited.elapsed() < 20000)
                return;
            poll->deleteLater();
            listNewFields(name);
        });
        poll->start();
    });
    commands.on("focus", 1, [&](const QList<QByteArray>& arguments) { focus(arguments.first().toInt()); });
    QMetaObject::invokeMethod(
        &delegate,
        [&delegate] {
            delegate.applicationDidFinishLaunching();
            say(QStringLiteral("ready"));
        },
        Qt::QueuedConnection);
    return app.exec();
}
