#include "support/FakePlatform.h"
#include "support/FakeWebServer.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "clipboard/ClipboardModel.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "dock/kit/AccessibleTexts.h"
#include "clipboard/ClipboardPreferences.h"
#include "tools/ClipTextOutcomes.h"
#include "tools/CurrencyModel.h"
#include "tools/ToolModels.h"
#include "tools/ToolTileFigures.h"

#include <PellandrineCore/tools/TextTool.h>

#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <PellandrineCore/web/WebOutcome.h>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

class ToolTilesViewTest : public testing::Test {
protected:
    ToolTilesViewTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The currency model asks this server, never the public one.
        fakes.defaults().setString("currencyService", server.url().toString());
        server.setHandler([this](const QString&) { return std::optional<FakeWebServer::Reply>(answer); });
        clipboard.start();
        context.setClipboard(clipboard);
        context.adoptTools(std::make_unique<ToolModels>(
            ToolModels::Services{*p.paths, fakes.defaults(), fakes.clock(), fakes.scheduler(), fakes.log(),
                                 fakes.pasteboard()}));
        context.setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            toasts.append({title, detail, symbol});
        });
        context.setOpenSettings([this](pellandrine::DockWidget widget, const QUuid&) {
            opened.append(widget.rawValue());
        });
    }
    ~ToolTilesViewTest() override
    {
        delete view;
        view = nullptr;
        QLocale::setDefault(m_locale);
    }

    // The kind's tile as the bar (or the gallery) draws it, in a window of its own size.
    QQuickItem* tile(const QString& kind, const QString& screenshot, bool isPreview = false)
    {
        delete view;
        view = harness.load("WidgetView", {{"widget", kind},
                                           {"context", QVariant::fromValue(&context)},
                                           {"isPreview", isPreview},
                                           {"itemID", isPreview ? QString() : QUuid::createUuid().toString()}});
        return shown(screenshot);
    }
    // A tile type of the tools loaded by itself with the given QML properties.
    QQuickItem* loose(const QString& type, const QString& properties, const QString& screenshot)
    {
        delete view;
        // Built apart: the tile's look for the text handed to it; the bar's WidgetView is tile() above.
        view = harness.load(QStringLiteral("%1 { %2 }").arg(type, properties));
        return shown(screenshot);
    }
    QQuickItem* shown(const QString& screenshot)
    {
        if (!view)
            return nullptr;
        const QSize size(int(view->implicitWidth()), int(view->implicitHeight()));
        view->setSize(size);
        return harness.render(view, screenshot, size, QStringLiteral("#1c1c1e"), 80).isEmpty() ? nullptr : view;
    }
    QString text(const QString& name) const
    {
        QQuickItem* item = itemNamed(view, name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    QString header() const
    {
        QQuickItem* item = itemNamed(view, "header");
        return item ? item->property("title").toString() : QStringLiteral("<missing>");
    }
    void click(QQuickItem* item)
    {
        QTest::mouseClick(item->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void expectQuiet() const
    {
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    }

    TempHome home;
    FakePlatform fakes{home};
    const Platform& p = fakes.platform;
    FakeWebServer server;
    FakeWebServer::Reply answer{503, "unavailable"};
    ClipboardPreferences settings{fakes.defaults()};
    AppModel model{AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem}};
    ClipboardModel clipboard{ClipboardModel::Services{*p.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                                                      fakes.pasteboard(), "quorvelle"},
                             settings};
    WidgetContext context{model};
    QList<QStringList> toasts;
    QStringList opened;
    // Made last and so destroyed first: the views go before the objects they read.
    ViewHarness harness;
    QQuickItem* view = nullptr;

private:
    QLocale m_locale;
};

TEST_F(ToolTilesViewTest, GalleryPreviewsShowSamplesAndRunNoProbe)
{
    const struct {
        const char* kind;
        int width;
    } kinds[] = {
        {"gitStatus", 150}, {"ports", 210}, {"docker", 140}, {"homebrew", 130}, {"simulators", 150},
        {"unixTime", 140}, {"uuid", 64}, {"password", 128}, {"loremIpsum", 64}, {"calculator", 110},
        {"unitConverter", 120}, {"currency", 128}, {"quickNote", 150}, {"snippets", 140},
        {"jsonFormatter", 160}, {"base64", 160}, {"hash", 160}, {"caseConverter", 160}, {"urlTools", 160},
        {"textCounter", 160}, {"colorConverter", 180}, {"qrCode", 64},
    };
    for (const auto& k : kinds) {
        ASSERT_NE(tile(k.kind, QStringLiteral("tool-preview-%1").arg(k.kind), true), nullptr)
            << k.kind << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), k.width) << k.kind;
        EXPECT_EQ(view->implicitHeight(), 56) << k.kind;
        if (QString(k.kind) == "gitStatus") {
            EXPECT_EQ(header(), "pellandrine");
            EXPECT_EQ(text("value"), "feature/widgets");
            EXPECT_EQ(text("caption"), "4 changed · ↑2 ↓0");
        } else if (QString(k.kind) == "ports") {
            EXPECT_EQ(header(), "Localhost · 3");
            EXPECT_EQ(itemsNamed(view, "port").size(), 3);
        } else if (QString(k.kind) == "homebrew") {
            EXPECT_EQ(text("value"), "5");
            EXPECT_EQ(text("unit"), "outdated");
        } else if (QString(k.kind) == "simulators") {
            EXPECT_EQ(text("value"), "1");
            EXPECT_EQ(text("unit"), "running");
            EXPECT_EQ(text("caption"), "Pixel_8_API_34");
        } else if (QString(k.kind) == "currency") {
            // Nothing is asked for in the gallery, so nothing is said to load.
            EXPECT_EQ(text("caption"), "");
        } else if (QString(k.kind) == "jsonFormatter") {
            // The gallery always previews the result of its sample.
            EXPECT_EQ(text("headline"), R"({ "name": "Quorvelle", "tiles": 8, "dark": true })");
            EXPECT_EQ(text("caption"), "5 lines");
        } else if (QString(k.kind) == "textCounter") {
            EXPECT_EQ(text("characters"), "51");
        } else if (QString(k.kind) == "colorConverter") {
            EXPECT_EQ(text("result"), "#FF9F0A");
        } else if (QString(k.kind) == "qrCode") {
            EXPECT_TRUE(REQUIRED(itemNamed(view, "code"))->property("hasImage").toBool());
        }
    }
    // Time for a run that a preview must not start.
    QTest::qWait(50);
    ToolModels* tools = context.tools();
    for (CommandProbe* probe : {tools->git(), tools->ports(), tools->docker(), tools->homebrew(), tools->simulators()})
        EXPECT_FALSE(probe->lastRun().has_value());
    EXPECT_TRUE(server.requests().isEmpty());
    expectQuiet();
}

TEST_F(ToolTilesViewTest, ProbeTilesLoadingMessageAndReady)
{
    const struct {
        const char* kind;
        const char* ready;
    } kinds[] = {
        {"gitStatus", "({ branch: \"main\", ahead: 0, behind: 0, hasUpstream: true, files: [] })"},
        {"docker", "[\"api\", \"postgres\"]"},
        {"homebrew", "[]"},
        {"simulators", "[{ name: \"Pixel 9\", runtime: \"Android 15\" }]"},
    };
    for (const auto& k : kinds) {
        ASSERT_NE(loose("ProbeTile", QStringLiteral("kind: \"%1\"; phase: \"loading\"").arg(k.kind),
                        QStringLiteral("tool-%1-loading").arg(k.kind)), nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(text("value"), "Checking…");
        EXPECT_EQ(REQUIRED(itemNamed(view, "value"))->property("font").value<QFont>().pixelSize(), 13);
        ASSERT_NE(loose("ProbeTile",
                        QStringLiteral("kind: \"%1\"; phase: \"message\"; messageTitle: \"Not installed\"; "
                                       "messageDetail: \"The tool was not found\"").arg(k.kind),
                        QStringLiteral("tool-%1-message").arg(k.kind)), nullptr);
        EXPECT_EQ(text("value"), "Not installed");
        EXPECT_EQ(text("caption"), "The tool was not found");
        ASSERT_NE(loose("ProbeTile", QStringLiteral("kind: \"%1\"; phase: \"ready\"; value: %2").arg(k.kind, k.ready),
                        QStringLiteral("tool-%1-ready").arg(k.kind)), nullptr);
    }
    // The counts are figures with a unit; the branch is a name.
    EXPECT_EQ(text("value"), "1");
    EXPECT_EQ(REQUIRED(itemNamed(view, "value"))->property("font").value<QFont>().pixelSize(), 17);
    EXPECT_EQ(text("unit"), "running");
    expectQuiet();
}

TEST_F(ToolTilesViewTest, GitCaptionsAndNamesAsPlainText)
{
    const struct {
        const char* status;
        const char* folder;
        const char* screenshot;
        const char* title;
        const char* caption;
    } cases[] = {
        {"({ branch: \"main\", ahead: 0, behind: 0, hasUpstream: true, files: [] })", "undefined", "tool-git-clean",
         "git", "Clean · up to date"},
        {"({ branch: \"feature/x\", ahead: 0, behind: 4, hasUpstream: true, files: [\"a\", \"b\", \"c\"] })",
         "\"quorvelle\"", "tool-git-behind", "quorvelle", "3 changed · ↑0 ↓4"},
        {"({ branch: \"<b>bold</b>\", ahead: 0, behind: 0, hasUpstream: false, files: [\"a\"] })", "\"<i>x</i>\"",
         "tool-git-no-upstream", "<i>x</i>", "1 changed · no upstream"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(loose("ProbeTile", QStringLiteral("kind: \"gitStatus\"; phase: \"ready\"; value: %1; folderName: %2")
                                         .arg(c.status, c.folder), c.screenshot), nullptr)
            << harness.messages().join('\n').toStdString();
        EXPECT_EQ(header(), c.title);
        EXPECT_EQ(text("caption"), c.caption);
    }
    // Names from the repository are shown as they are, never as markup.
    EXPECT_EQ(REQUIRED(itemNamed(view, "value"))->property("textFormat").toInt(), int(Qt::PlainText));
    for (QQuickItem* title : itemsWithText(view, "<i>x</i>"))
        EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(itemsWithText(view, "<i>x</i>").size(), 1);
    expectQuiet();
}

TEST_F(ToolTilesViewTest, PortButtonsOpenTheirPagesAndTheTileDoesNotOpenSettings)
{
    ASSERT_NE(loose("PortsWidget",
                    "phase: \"ready\"; property int openedPort: 0; open: port => openedPort = port; value: ["
                    "{ port: 3000, process: \"node\" }, { port: 5173, process: \"vite\" }, { port: 5432, process: "
                    "\"postgres\" }, { port: 6379, process: \"redis-server\" }, { port: 8080, process: \"java\" }]",
                    "tool-ports-five"), nullptr)
        << harness.messages().join('\n').toStdString();
    EXPECT_EQ(header(), "Localhost · 5");
    const QList<QQuickItem*> ports = itemsNamed(view, "port");
    ASSERT_EQ(ports.size(), 3);
    EXPECT_EQ(ports[1]->property("text").toString(), ":5173");
    click(ports[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->property("openedPort").toInt() == 5173; }, 5000));

    ASSERT_NE(loose("PortsWidget", "phase: \"ready\"; value: []", "tool-ports-none"), nullptr);
    EXPECT_EQ(text("headline"), "Nothing listening");
    ASSERT_NE(loose("PortsWidget", "phase: \"loading\"", "tool-ports-loading"), nullptr);
    EXPECT_EQ(text("headline"), "Checking…");

    // In the bar the tile reads the machine's own ports.
    ASSERT_NE(tile("ports", "tool-ports-live"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return context.tools()->ports()->lastRun().has_value(); }, 5000));
    expectQuiet();
}

TEST_F(ToolTilesViewTest, CalculatorAndUnitTilesFollowTheirSettings)
{
    const struct {
        const char* expression;
        const char* value;
        const char* caption;
        const char* screenshot;
    } calculations[] = {
        {"1 + 2", "3", "1 + 2", "tool-calculator-3"},
        {"2+", "—", "2+", "tool-calculator-failed"},
        {"", "0", "Click to calculate", "tool-calculator-empty"},
    };
    for (const auto& c : calculations) {
        fakes.defaults().setString("calculatorExpression", c.expression);
        ASSERT_NE(tile("calculator", c.screenshot), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(text("value"), c.value);
        EXPECT_EQ(text("caption"), c.caption);
        EXPECT_EQ(REQUIRED(itemNamed(view, "value"))->property("font").value<QFont>().pixelSize(), 17);
    }
    // A click opens the calculator's settings.
    click(view);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == QStringList{"calculator"}; }, 5000));

    ASSERT_NE(tile("unitConverter", "tool-unit-default"), nullptr);
    EXPECT_EQ(header(), "Length");
    EXPECT_EQ(text("value"), "1.6093");
    EXPECT_EQ(text("unit"), "km");
    EXPECT_EQ(text("caption"), "1 mi");
    // The tile follows a change of the setting at once.
    fakes.defaults().setString("unitValue", "abc");
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("value") == "—"; }, 5000));
    EXPECT_EQ(text("unit"), "km");
    EXPECT_FALSE(harness.grab("tool-unit-dash").isEmpty());
    // A figure too long for the tile loses digits rather than being cut: 0.0001 mi is 0.00016093 km.
    fakes.defaults().setString("unitValue", "0.0001");
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("value").startsWith("0.000"); }, 5000)) << text("value").toStdString();
    EXPECT_NE(text("value"), "0.00016093");
    EXPECT_FALSE(REQUIRED(itemNamed(view, "value"))->property("truncated").toBool()) << text("value").toStdString();
    EXPECT_FALSE(harness.grab("tool-unit-fewer-digits").isEmpty());
    expectQuiet();
}

TEST_F(ToolTilesViewTest, CurrencyTileLoadingReadyAndOffline)
{
    QThreadPool pool;
    const auto currencyModel = [&] {
        return std::make_unique<CurrencyModel>(
            CurrencyModel::Services{*p.paths, fakes.defaults(), fakes.clock(), fakes.scheduler(), fakes.log(), pool});
    };
    const auto show = [&](CurrencyModel& currency, const char* screenshot) {
        delete view;
        // Built apart: the rates are a model of the test's that never refreshes.
        view = harness.load("CurrencyWidget", {{"currency", QVariant::fromValue(&currency)}, {"refreshes", false}});
        return shown(screenshot);
    };
    auto waiting = currencyModel();
    ASSERT_NE(show(*waiting, "tool-currency-loading"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("value"), "—");
    // A preview asks for nothing: it does not say rates are loading.
    EXPECT_EQ(text("caption"), "");
    EXPECT_EQ(header(), "USD → EUR");

    answer = {200, R"({"amount": 1.0, "base": "EUR", "date": "2026-12-11", "rates": {"USD": 1.08}})"};
    auto ready = currencyModel();
    QSignalSpy finished(ready.get(), &CurrencyModel::refreshFinished);
    ready->refresh();
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ready->cachePath()); }, 10000));
    ASSERT_NE(show(*ready, "tool-currency-ecb"), nullptr);
    EXPECT_EQ(text("value"), "0.9259");
    EXPECT_EQ(text("unit"), "EUR");
    EXPECT_EQ(text("caption"), "ECB · Dec 11");

    // Stale rates in the cache and a service that fails: the rates stay, marked with what failed.
    fakes.clock().advance(13 * 3600);
    answer = {503, "unavailable"};
    auto offline = currencyModel();
    QSignalSpy offlineFinished(offline.get(), &CurrencyModel::refreshFinished);
    offline->refresh();
    ASSERT_TRUE(offlineFinished.wait(10000));
    ASSERT_NE(show(*offline, "tool-currency-offline"), nullptr);
    // The words whole; the date beside them only where it fits.
    EXPECT_TRUE(text("caption").startsWith("Unavailable 503")) << text("caption").toStdString();
    EXPECT_FALSE(REQUIRED(itemNamed(view, "caption"))->property("truncated").toBool());
    EXPECT_EQ(text("value"), "0.9259");

    // Every answer's words fit the tile whole, status and all; where the line is too long, the
    // date beside them goes first.
    std::vector<std::unique_ptr<CurrencyModel>> failing;
    for (const int status : {401, 403, 404, 429, 500, 502, 503, 799}) {
        SCOPED_TRACE(status);
        answer = {status, "no"};
        failing.push_back(currencyModel());
        QSignalSpy done(failing.back().get(), &CurrencyModel::refreshFinished);
        failing.back()->refresh();
        ASSERT_TRUE(done.wait(10000));
        ASSERT_NE(show(*failing.back(), "tool-currency-failing"), nullptr);
        const QString words = pellandrine::WebAttempt{pellandrine::WebOutcome::complete, status, {}}.label();
        EXPECT_TRUE(text("caption").startsWith(words)) << text("caption").toStdString();
        EXPECT_FALSE(REQUIRED(itemNamed(view, "caption"))->property("truncated").toBool())
            << text("caption").toStdString();
    }
    delete view;
    view = nullptr;
    ready.reset();
    offline.reset();
    waiting.reset();
    failing.clear();
    pool.waitForDone();
    expectQuiet();
}

TEST_F(ToolTilesViewTest, CopyTilesCopyAndSaySo)
{
    ASSERT_NE(tile("uuid", "tool-uuid"), nullptr) << harness.messages().join('\n').toStdString();
    click(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 1; }, 5000));
    const QString uuid = clipboard.library().items.first().text.value_or(QString());
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(uuid, uuid.toUpper());
    EXPECT_EQ(toasts[0], (QStringList{"Copied", uuid, "number"}));

    // The password's button copies once and pops; the rest of the tile opens its settings.
    ASSERT_NE(tile("password", "tool-password"), nullptr);
    EXPECT_EQ(text("length"), "20");
    QQuickItem* button = itemNamed(view, "copyButton");
    ASSERT_NE(button, nullptr);
    const qsizetype clips = clipboard.library().items.size();
    click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 2; }, 5000));
    EXPECT_EQ(toasts[1], (QStringList{"Copied a 20-character password", "Hidden from the clipboard history", "key.fill"}));
    EXPECT_EQ(clipboard.library().items.size(), clips);
    QQuickItem* password = itemNamed(view, "length");
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, password->mapToScene(QPointF(2, 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == QStringList{"password"}; }, 5000));
    EXPECT_EQ(toasts.size(), 2);

    // Lorem copies the stored paragraph and moves on.
    ASSERT_NE(tile("loremIpsum", "tool-lorem"), nullptr);
    click(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 3; }, 5000));
    EXPECT_EQ(toasts[2][2], "text.alignleft");
    EXPECT_EQ(fakes.defaults().integer("loremIndex"), 1);

    // The Unix time copies its seconds.
    ASSERT_NE(tile("unixTime", "tool-unix-time"), nullptr);
    EXPECT_EQ(text("caption"), "Click to copy");
    click(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 4; }, 5000));
    EXPECT_EQ(toasts[3][2], "clock.arrow.circlepath");
    EXPECT_EQ(toasts[3][1].size(), 10);
    // Now the clipboard holds a Unix time: the caption names its date.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("caption").startsWith("Copied: "); }, 5000));
    EXPECT_FALSE(harness.grab("tool-unix-time-copied").isEmpty());
    expectQuiet();
}

TEST_F(ToolTilesViewTest, NoteAndSnippetsShowTheirFirstLines)
{
    ASSERT_NE(tile("quickNote", "tool-note-empty"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("value"), "Empty note");
    ToolModels* tools = context.tools();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools->note()->hasLoaded(); }, 5000));
    tools->note()->setText("\n   \n  Buy milk\nand bread");
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("value") == "  Buy milk"; }, 5000));
    {
        // A screen reader reads the line as it is written, its indent included.
        AccessibleTexts texts;
        texts.accessibilityActiveChanged(true);
        QAccessibleInterface* value = QAccessible::queryAccessibleInterface(itemNamed(view, "value"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text(QAccessible::Name), "  Buy milk");
        EXPECT_FALSE(harness.grab("tool-note-indented").isEmpty());
        texts.accessibilityActiveChanged(false);
    }
    // Under a written note too: the click writes on.
    EXPECT_EQ(text("caption"), "Click to write");

    ASSERT_NE(tile("snippets", "tool-snippets-empty"), nullptr);
    EXPECT_EQ(text("value"), "No snippets");
    EXPECT_EQ(text("caption"), "Click to add one");
    tools->snippets()->add("first");
    tools->snippets()->add("a snippet\nover   two lines");
    EXPECT_TRUE(QTest::qWaitFor([&] { return header() == "Snippets · 2"; }, 5000));
    EXPECT_EQ(text("value"), "a snippet over two lines");
    EXPECT_EQ(text("caption"), "Click to copy one");
    EXPECT_FALSE(harness.grab("tool-snippets").isEmpty());
    tools->snippets()->waitForWrites();
    expectQuiet();
}

TEST_F(ToolTilesViewTest, TextToolTilesInEachModeWithValidInvalidAndNoText)
{
    const struct {
        const char* tool;
        const char* valid;
        const char* invalid;
    } tools[] = {
        {"json", R"({"name":"Quorvelle","tiles":[1,2]})", "{name: 1}"},
        {"base64", "SGVsbG8sIFF1b3J2ZWxsZQ==", "not base64!"},
        {"hash", "Hello", "   "},
        {"textCase", "hello brave new world", "   "},
        {"url", "https://example.org/a%20b?utm_source=x&id=7", "just words"},
    };
    ClipTextOutcomes* outcomes = context.tools()->outcomes();
    for (const auto& t : tools) {
        const auto tool = *pellandrine::TextTools::fromRawValue(t.tool);
        const QStringList modes = pellandrine::TextTools::modes(tool);
        for (int mode = 0; mode < modes.size(); ++mode) {
            for (const char* clip : {t.valid, t.invalid, static_cast<const char*>(nullptr)}) {
                for (const bool preview : {true, false}) {
                    QVariantMap properties{{"tool", t.tool}, {"mode", mode}, {"showsPreview", preview},
                                           {"outcomes", QVariant::fromValue(outcomes)}};
                    if (clip)
                        properties.insert("text", QString::fromUtf8(clip));
                    delete view;
                    // Built apart: the clip's text is handed to the tile, not copied.
                    view = harness.load("TextToolWidget", properties);
                    const QString name = QStringLiteral("text-tool-%1-%2-%3-%4")
                                             .arg(t.tool, modes[mode].toLower().replace('-', ""),
                                                  !clip ? "none" : clip == t.valid ? "valid" : "invalid",
                                                  preview ? "preview" : "hint");
                    ASSERT_NE(shown(name), nullptr) << name.toStdString() << harness.messages().join('\n').toStdString();
                    EXPECT_EQ(view->implicitWidth(), 160);
                    EXPECT_EQ(header(), pellandrine::TextTools::title(tool, mode)) << name.toStdString();
                    if (!clip) {
                        EXPECT_EQ(text("headline"), "Copy text");
                        // The hint shows whole in the tile's column.
                        EXPECT_FALSE(REQUIRED(itemNamed(view, "headline"))->property("truncated").toBool());
                        EXPECT_EQ(text("caption"), "Then click to convert");
                        EXPECT_EQ(view->property("toolTipText").toString(), pellandrine::TextTools::titleWord(tool));
                        continue;
                    }
                    const auto outcome = pellandrine::TextTools::apply(tool, QString::fromUtf8(clip), mode);
                    if (outcome.result && (preview || QString(t.tool) == "hash")) {
                        EXPECT_EQ(text("headline"), ToolTileFigures::snippetLine(outcome.result->text())) << name.toStdString();
                        EXPECT_EQ(text("caption"), outcome.note) << name.toStdString();
                    } else {
                        EXPECT_EQ(text("headline"), outcome.note) << name.toStdString();
                        EXPECT_EQ(text("caption"), outcome.result ? "Click to copy" : "Copy other text")
                            << name.toStdString();
                    }
                }
            }
        }
    }
    // A few outcomes as a person reads them.
    delete view;
    // Built apart: the clip's text is handed to the tile, not copied.
    view = harness.load("TextToolWidget", {{"tool", "json"}, {"showsPreview", false}, {"text", "[1, {}]"},
                                           {"outcomes", QVariant::fromValue(outcomes)}});
    ASSERT_NE(shown("text-tool-json-hint"), nullptr);
    EXPECT_EQ(text("headline"), "4 lines");
    EXPECT_EQ(text("caption"), "Click to copy");
    EXPECT_EQ(REQUIRED(itemNamed(view, "headline"))->property("font").value<QFont>().pixelSize(), 12);
    delete view;
    view = harness.load("TextToolWidget", {{"tool", "hash"}, {"showsPreview", false}, {"text", "abc"},
                                           {"outcomes", QVariant::fromValue(outcomes)}});
    ASSERT_NE(shown("text-tool-hash-always-previewed"), nullptr);
    EXPECT_EQ(text("headline"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(text("caption"), "64 hex digits");
    EXPECT_EQ(REQUIRED(itemNamed(view, "headline"))->property("font").value<QFont>().pixelSize(), 11);
    expectQuiet();
}

TEST_F(ToolTilesViewTest, TextToolTileCopiesItsResultAndStepsItsMode)
{
    // A stored mode out of range, as only an outside edit can leave it.
    fakes.defaults().setInteger("textTool.json.mode", 7);
    ASSERT_TRUE(clipboard.copyText(R"({"b":[1,2],"a":"<b>x</b>"})"));
    ASSERT_NE(tile("jsonFormatter", "text-tool-bar-json-minify"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(header(), "JSON · Minify");
    EXPECT_EQ(REQUIRED(itemNamed(view, "modes"))->property("toolTipText").toString(), "Minify. Click for Pretty");
    // Off by default in the bar: the note and the hint.
    EXPECT_EQ(text("headline"), "26 characters");
    EXPECT_EQ(text("caption"), "Click to copy");

    // The mode button stores the next mode, and the tile follows.
    click(itemNamed(view, "modeButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return header() == "JSON · Pretty"; }, 5000));
    EXPECT_EQ(fakes.defaults().integer("textTool.json.mode"), 0);
    EXPECT_EQ(text("headline"), "7 lines");

    // A click copies the pretty text through the history, with the JSON symbol.
    const QString pretty = "{\n  \"b\": [\n    1,\n    2\n  ],\n  \"a\": \"<b>x</b>\"\n}";
    click(itemNamed(view, "mainButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 1; }, 5000));
    EXPECT_EQ(toasts[0], (QStringList{"Copied", pretty, "curlybraces"}));
    EXPECT_EQ(clipboard.library().items.first().text, pretty);

    // With previews on, the clip's markup is shown as the characters it is.
    clipboard.settings().setClipboardPreviewInBar(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("headline").startsWith("{ \"b\""); }, 5000));
    EXPECT_EQ(text("headline"), R"({ "b": [ 1, 2 ], "a": "<b>x</b>" })");
    EXPECT_EQ(REQUIRED(itemNamed(view, "headline"))->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_FALSE(harness.grab("text-tool-bar-json-preview").isEmpty());

    // Not JSON: the note, and a click copies nothing.
    ASSERT_TRUE(clipboard.copyText("plain words"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("headline") == "Not JSON"; }, 5000));
    EXPECT_EQ(text("caption"), "Copy other text");
    EXPECT_EQ(REQUIRED(itemNamed(view, "textTool"))->property("toolTipText").toString(), "JSON");
    click(itemNamed(view, "mainButton"));
    (void)QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 5000);
    EXPECT_EQ(toasts.size(), 1);

    // The case tile: "Case" whatever the mode, its note names the style; a negative stored mode
    // shows the first.
    fakes.defaults().setInteger("textTool.textCase.mode", -3);
    ASSERT_NE(tile("caseConverter", "text-tool-bar-case-negative"), nullptr);
    EXPECT_EQ(header(), "Case");
    EXPECT_EQ(text("headline"), "PLAIN WORDS");
    EXPECT_EQ(text("caption"), "UPPER");
    EXPECT_EQ(REQUIRED(itemNamed(view, "modes"))->property("toolTipText").toString(), "UPPER. Click for lower");
    click(itemNamed(view, "modeButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("caption") == "lower"; }, 5000));
    EXPECT_EQ(text("headline"), "plain words");
    EXPECT_EQ(fakes.defaults().integer("textTool.textCase.mode"), 1);
    EXPECT_EQ(header(), "Case");
    expectQuiet();
}

TEST_F(ToolTilesViewTest, CounterTileOnEmojiAndCrlfText)
{
    ClipTextOutcomes* outcomes = context.tools()->outcomes();
    const struct {
        const char* screenshot;
        QVariant text;
        const char* header;
        const char* characters;
        const char* words;
        const char* lines;
    } cases[] = {
        {"text-counter-emoji", QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB codes \xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"),
         "Counter", "9", "1", "1"},
        {"text-counter-crlf", QString("first line\r\nsecond\r\n\r\nlast"), "Counter", "23", "4", "4"},
        {"text-counter-grouped", QString(12345, u'x'), "Counter", "12,345", "1", "1"},
        {"text-counter-none", QVariant(), "Counter · no text", "0", "0", "0"},
    };
    for (const auto& c : cases) {
        QVariantMap properties{{"outcomes", QVariant::fromValue(outcomes)}};
        if (c.text.isValid())
            properties.insert("text", c.text);
        delete view;
        // Built apart: the clip's text is handed to the tile, not copied.
        view = harness.load("TextCounterWidget", properties);
        ASSERT_NE(shown(c.screenshot), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 160);
        EXPECT_EQ(header(), c.header);
        EXPECT_EQ(text("characters"), c.characters) << c.screenshot;
        EXPECT_EQ(text("words"), c.words) << c.screenshot;
        EXPECT_EQ(text("lines"), c.lines) << c.screenshot;
    }

    // In the bar a click copies the counts without grouping; without text, nothing.
    ASSERT_TRUE(clipboard.copyText(QString(1234, u'a')));
    ASSERT_NE(tile("textCounter", "text-counter-bar"), nullptr);
    EXPECT_EQ(text("characters"), "1,234");
    click(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 1; }, 5000));
    EXPECT_EQ(toasts[0], (QStringList{"Copied", "1234 characters, 1 word, 1 line", "textformat.123"}));
    expectQuiet();
}

TEST_F(ToolTilesViewTest, ColourTileInThreeModesAndWithoutAColour)
{
    const struct {
        const char* screenshot;
        const char* text;
        int mode;
        const char* result;
        const char* caption;
        const char* label;
    } cases[] = {
        {"color-hex", "rgb(255, 55, 95)", 0, "#FF375F", "Click to copy", "HEX"},
        {"color-rgb", "#ff375f", 1, "rgb(255, 55, 95)", "Click to copy", "RGB"},
        {"color-hsl", "#ff375f", 2, "hsl(348, 100%, 61%)", "Click to copy", "HSL"},
        {"color-hsl-from-5", "#ff375f", 5, "hsl(348, 100%, 61%)", "Click to copy", "HSL"},
        {"color-hex-from-negative", "#ff375f", -1, "#FF375F", "Click to copy", "HEX"},
        {"color-none", "rgb(1e400, 0, 0)", 0, "No colour", "Copy a hex or rgb()", "HEX"},
    };
    for (const auto& c : cases) {
        delete view;
        // Built apart: the colour is handed to the tile, not copied.
        view = harness.load("ColorConverterWidget", {{"outcomes", QVariant::fromValue(context.tools()->outcomes())},
                                                     {"text", c.text}, {"mode", c.mode}});
        ASSERT_NE(shown(c.screenshot), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 180);
        EXPECT_EQ(text("result"), c.result) << c.screenshot;
        EXPECT_EQ(text("caption"), c.caption) << c.screenshot;
        EXPECT_EQ(REQUIRED(itemNamed(view, "modeLabel"))->property("text").toString(), c.label) << c.screenshot;
    }
    EXPECT_NEAR(REQUIRED(itemNamed(view, "swatch"))->property("color").value<QColor>().alphaF(), 0.1, 0.01);

    // In the bar: the stored mode, and its button stores the next.
    ASSERT_TRUE(clipboard.copyText("#FF375F"));
    ASSERT_NE(tile("colorConverter", "color-bar"), nullptr);
    EXPECT_EQ(REQUIRED(itemNamed(view, "modes"))->property("toolTipText").toString(), "HEX. Click for RGB");
    click(itemNamed(view, "modeButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("result") == "rgb(255, 55, 95)"; }, 5000));
    EXPECT_EQ(fakes.defaults().integer("colorConverter.mode"), 1);
    click(itemNamed(view, "result"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 1; }, 5000));
    EXPECT_EQ(toasts[0], (QStringList{"Copied", "rgb(255, 55, 95)", "paintpalette.fill"}));
    expectQuiet();
}

TEST_F(ToolTilesViewTest, QrTileForALinkAndForATextTooLong)
{
    const struct {
        const char* screenshot;
        QVariant text;
        bool preview;
        bool code;
    } cases[] = {
        {"qr-link", QString("https://example.org/quorvelle"), true, true},
        {"qr-too-long", QString(3000, u'q'), true, false},
        {"qr-preview-off", QString("https://example.org/quorvelle"), false, false},
        {"qr-no-text", QVariant(), true, false},
    };
    for (const auto& c : cases) {
        QVariantMap properties{{"showsPreview", c.preview}};
        if (c.text.isValid())
            properties.insert("text", c.text);
        delete view;
        // Built apart: the clip's text is handed to the tile, not copied.
        view = harness.load("QRCodeWidget", properties);
        ASSERT_NE(shown(c.screenshot), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 64);
        EXPECT_EQ(REQUIRED(itemNamed(view, "code"))->isVisible(), c.code) << c.screenshot;
        EXPECT_EQ(REQUIRED(itemNamed(view, "symbol"))->isVisible(), !c.code) << c.screenshot;
    }
    // The bar follows the preview setting, which is off by default.
    ASSERT_TRUE(clipboard.copyText("https://example.org"));
    ASSERT_NE(tile("qrCode", "qr-bar-default"), nullptr);
    EXPECT_TRUE(REQUIRED(itemNamed(view, "symbol"))->isVisible());
    clipboard.settings().setClipboardPreviewInBar(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return REQUIRED(itemNamed(view, "code"))->isVisible(); }, 5000));
    EXPECT_EQ(REQUIRED(itemNamed(view, "code"))->width(), 25);
    EXPECT_FALSE(harness.grab("qr-bar-preview").isEmpty());
    expectQuiet();
}

TEST_F(ToolTilesViewTest, TilesKeepDrawingOverAHugeClip)
{
    // 20 MB, worked out away from the bar: the tile says it is working, then shows its outcome.
    const QString huge = QStringLiteral("word ").repeated(4 * 1024 * 1024);
    ClipTextOutcomes* outcomes = context.tools()->outcomes();
    delete view;
    // Built apart: a text far larger than a test's clipboard would hold is handed to the tile.
    view = harness.load("TextToolWidget", {{"tool", "json"}, {"text", huge}, {"outcomes", QVariant::fromValue(outcomes)}});
    ASSERT_NE(shown("huge-clip-json-working"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("headline"), "…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("headline") == "Not JSON"; }, 300'000));
    delete view;
    view = harness.load("TextCounterWidget", {{"text", huge}, {"outcomes", QVariant::fromValue(outcomes)}});
    ASSERT_NE(shown("huge-clip-counter-working"), nullptr);
    EXPECT_EQ(text("characters"), "…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("words") == "4,194,304"; }, 300'000));
    EXPECT_EQ(text("characters"), "20,971,520");
    EXPECT_FALSE(harness.grab("huge-clip-counter").isEmpty());
    ASSERT_TRUE(outcomes->waitForWorkers(300s));
    expectQuiet();
}

} // namespace
