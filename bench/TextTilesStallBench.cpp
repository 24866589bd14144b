// The eight clipboard tiles (JSON, Base64, hash, case, link, counter, colour, QR) drawn over a
// 10 MB clip: the first outcomes are worked out off the main thread, and every later redraw finds
// them kept. Reports the longest stall of the main thread (budget 16 ms) while the clip arrives,
// while the workers run, and over the redraws, and the outcomes worked out.
//     build/<preset>/bench/bench_text_tiles_stall [megabytes, default 10] [redraws, default 20]
#include "tools/ClipTextOutcomes.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace quorvelle;

namespace {

// The longest gap between the ticks of a 1 ms timer: how long the main loop was held up.
class TextTilesStallWatch : public QObject {
public:
    TextTilesStallWatch()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

void textTilesStallSpin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int redraws = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    // A JSON array of prose lines: the JSON, Base64, hash, case, link-encoding and counter tiles
    // all take the whole clip; only the colour tile turns it down at once.
    const QString line = QStringLiteral("\"The build of widgets took 3.14 s, caf\u00e9 na\u00efve r\u00e9sum\u00e9\",\n");
    const QString clip = QStringLiteral("[") + line.repeated(megabytes * 1024 * 1024 / line.size()) + QStringLiteral("0]");

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    ClipTextOutcomes outcomes;
    QQuickWindow window;
    window.resize(1400, 80);
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Quorvelle
Row {
    id: root
    property var clip
    required property ClipTextOutcomes outcomes
    spacing: 8
    TextToolWidget { tool: "json"; text: root.clip; outcomes: root.outcomes }
    TextToolWidget { tool: "base64"; text: root.clip; outcomes: root.outcomes }
    TextToolWidget { tool: "hash"; text: root.clip; outcomes: root.outcomes }
    TextToolWidget { tool: "textCase"; text: root.clip; outcomes: root.outcomes }
    TextToolWidget { tool: "url"; mode: 2; text: root.clip; outcomes: root.outcomes }
    TextCounterWidget { text: root.clip; outcomes: root.outcomes }
    ColorConverterWidget { text: root.clip; outcomes: root.outcomes }
    QRCodeWidget { text: root.clip }
}
)", QUrl(QStringLiteral("qrc:/bench/TextTilesStallBench")));
    QObject* object = component.createWithInitialProperties({{QStringLiteral("outcomes"), QVariant::fromValue(&outcomes)}});
    auto* tiles = qobject_cast<QQuickItem*>(object);
    if (!tiles) {
        std::fprintf(stderr, "cannot make the tiles: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    tiles->setParentItem(window.contentItem());
    window.show();
    textTilesStallSpin(300);
    std::printf("clip: %lld characters (%d MB of UTF-16), %d tiles\n", qlonglong(clip.size()), megabytes * 2,
                int(tiles->childItems().size()));

    TextTilesStallWatch watch;
    QElapsedTimer clock;

    // The clip arrives: the tiles hand it to workers and draw at once.
    watch.start();
    clock.start();
    tiles->setProperty("clip", clip);
    const double arrival = double(clock.nsecsElapsed()) / 1e6;
    textTilesStallSpin(1);
    while (outcomes.computations() < 7)
        textTilesStallSpin(5);
    const double firstOutcomes = double(clock.nsecsElapsed()) / 1e6;
    textTilesStallSpin(50);
    const double workingStall = watch.stop();
    std::printf("first outcomes: all 7 after %.0f ms, worked out off the main thread\n", firstOutcomes);
    std::printf("  the clip's arrival held the main thread %.1f ms; longest stall while the workers ran %.1f ms\n",
                arrival, workingStall);

    // Redraws: the clip goes and comes back (as a rebuild of the bar hands it over again).
    const int before = outcomes.computations();
    double longestRedraw = 0;
    watch.start();
    for (int i = 0; i < redraws; ++i) {
        clock.restart();
        tiles->setProperty("clip", QVariant());
        tiles->setProperty("clip", clip);
        longestRedraw = std::max(longestRedraw, double(clock.nsecsElapsed()) / 1e6);
        textTilesStallSpin(20);
    }
    const double redrawStall = watch.stop();
    std::printf("redraws: %d, outcomes worked out again: %d (cache hits: %d of %d)\n", redraws,
                outcomes.computations() - before, redraws * 7 - (outcomes.computations() - before), redraws * 7);
    std::printf("  longest redraw %.2f ms; longest stall over the redraws %.1f ms\n", longestRedraw, redrawStall);
    const double longest = std::max({arrival, workingStall, longestRedraw, redrawStall});
    std::printf("longest main-thread stall: %.1f ms (budget 16 ms): %s\n", longest, longest <= 16 ? "within" : "OVER");
    delete tiles;
    outcomes.waitForWorkers(std::chrono::minutes(5));
    return longest <= 16 ? 0 : 1;
}
