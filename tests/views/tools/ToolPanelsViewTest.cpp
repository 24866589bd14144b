#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/FakeWebServer.h"
#include "support/ItemTree.h"
#include "support/SmallFileSystem.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "clipboard/ClipboardModel.h"
#include "dock/DockPopoverController.h"
#include "dock/kit/AccessibleStates.h"
#include "dock/kit/PasteGuard.h"
#include "dock/kit/PlainTextEditor.h"
#include "dock/kit/WindowFocus.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetSettingsState.h"
#include "dock/AppModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "dock/kit/CommandProbe.h"
#include "time/UserLocale.h"
#include "tools/CurrencyModel.h"
#include "tools/QuickNote.h"
#include "tools/SnippetStore.h"
#include "tools/ToolModels.h"
#include "tools/ToolPanelFigures.h"
#include "tools/ToolSettings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtGui/QAccessible>
#include <QtGui/QClipboard>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <QtCore/QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

// The widget settings popover of the real bar, with real tool models on a temporary home, a local
// exchange-rate server and a toast that records what it shows.
class ToolPanelsViewTest : public testing::Test {
protected:
    ToolPanelsViewTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        fakes.defaults().setString("currencyService", server.url().toString());
        server.setHandler([this](const QString&) { return std::optional<FakeWebServer::Reply>(answer); });
        clipboard.start();
        context.setClipboard(clipboard);
        context.adoptTools(std::make_unique<ToolModels>(ToolModels::Services{
            *p.paths, fakes.defaults(), fakes.clock(), fakes.scheduler(), fakes.log(), fakes.pasteboard()}));
        context.setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            toasts.append({title, detail, symbol});
        });
    }
    ~ToolPanelsViewTest() override { QLocale::setDefault(m_locale); }

    ToolModels& tools() { return *context.tools(); }

    // Opens the popover on the kind as the tile's click does: the kind first, then the popover; a
    // popover already open turns to the kind. Drawn once, as large as the largest card; hands back
    // the kind's panel once it is there.
    QQuickItem* open(DockWidget kind)
    {
        state.setWidget(kind);
        if (!view) {
            view = harness.loadPopover("WidgetSettingsView",
                {{"settingsState", QVariant::fromValue(&state)}, {"context", QVariant::fromValue(&context)}},
                WidgetSettingsState::size(kind), scheduler, [this](bool shown) { dismissals += shown ? 0 : 1; });
            if (!view)
                return nullptr;
            scheduler.advance(200ms);
            harness.render(view, "tool-panel-first", QSize(340, 420), "#3a3f4b");
        }
        QQuickItem* pane = view->property("pane").value<QQuickItem*>();
        if (!pane)
            return nullptr;
        QQuickItem* panel = pane->property("panel").value<QQuickItem*>();
        return panel;
    }
    // The popover as it stands once its content has faded in.
    void shoot(const QString& name)
    {
        // The loader of the pane fades in; its item does not.
        QQuickItem* pane = itemNamed(view, "pane");
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane && pane->opacity() == 1; }, 5000));
        // A frame after the fade before the picture.
        QTest::qWait(30);
        EXPECT_FALSE(harness.grab(name).isEmpty());
    }
    QString text(const QString& name) const
    {
        QQuickItem* item = itemNamed(view, name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    bool visible(const QString& name) const
    {
        QQuickItem* item = itemNamed(view, name);
        return item && item->isVisible();
    }
    bool enabled(const QString& name) const
    {
        QQuickItem* item = itemNamed(view, name);
        return item && item->isEnabled();
    }
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton)
    {
        QQuickItem* item = itemNamed(view, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        clickAt(item, QPointF(item->width() / 2, item->height() / 2), button);
    }
    void clickAt(QQuickItem* item, QPointF point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(item->window(), button, {}, item->mapToScene(point).toPoint());
    }
    // Types ASCII text into the focused item of the popover's window.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(view->window(), *c);
    }
    // A note file as another program left it, read by tool models made anew (before the view opens).
    void seedNote(const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(p.paths->applicationSupport()));
        QFile file(p.paths->applicationSupportFile("QuickNote.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        context.adoptTools(std::make_unique<ToolModels>(ToolModels::Services{
            *p.paths, fakes.defaults(), fakes.clock(), fakes.scheduler(), fakes.log(), fakes.pasteboard()}));
    }
    // The quick note's file once what was typed has been written.
    QByteArray noteFile()
    {
        fakes.scheduler().advance(QuickNote::kSaveDelay);
        tools().note()->waitForWrites();
        QCoreApplication::processEvents();
        QFile file(tools().note()->path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Two files' bytes the same, said by their sizes and first difference (a note's bytes are too
    // many to print).
    static testing::AssertionResult sameBytes(const QByteArray& file, const QByteArray& expected)
    {
        if (file == expected)
            return testing::AssertionSuccess();
        qsizetype at = 0;
        while (at < file.size() && at < expected.size() && file[at] == expected[at])
            ++at;
        return testing::AssertionFailure() << "the file holds " << file.size() << " bytes, " << expected.size()
                                           << " expected; they differ from byte " << at << ": \""
                                           << file.mid(at, 40).toStdString() << "\" for \""
                                           << expected.mid(at, 40).toStdString() << "\"";
    }
    // Pastes `text` by the paste key, as another application's copy, and waits for it to go in.
    void pasteByKey(const QString& text)
    {
        fakes.pasteboard().copyText(text);
        auto* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(itemNamed(view, "editor"), false));
        ASSERT_NE(guard, nullptr);
        QSignalSpy pasted(guard, &PasteGuard::pasted);
        QTest::keySequence(view->window(), QKeySequence::Paste);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pasted.count() == 1; }, 60000));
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
    WidgetSettingsState state;
    FakeScheduler scheduler;
    QList<QStringList> toasts;
    int dismissals = 0;
    // Made last and so destroyed first: the views go before the objects they read.
    ViewHarness harness;
    QQuickItem* view = nullptr;

private:
    QLocale m_locale;
};

TEST_F(ToolPanelsViewTest, CalculatorKeysTypingAndCopy)
{
    ASSERT_NE(open(DockWidget::calculator), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->property("cardSize").toSizeF(), QSizeF(340, 410));
    EXPECT_EQ(text("result"), "0");
    EXPECT_FALSE(enabled("copyResult"));
    shoot("tool-panel-calculator-empty");

    for (const char* key : {"2", "×", "(", "3", "+", "4", ")"})
        click(QStringLiteral("key-") + QString::fromUtf8(key));
    EXPECT_EQ(tools().settings()->calculatorExpression(), "2×(3+4)");
    EXPECT_EQ(text("result"), "14");
    EXPECT_TRUE(enabled("copyResult"));
    tools().settings()->setCalculatorExpression("2 × (3 + 4)");
    shoot("tool-panel-calculator-expression");
    click("key-=");
    EXPECT_EQ(text("expression"), "14");
    click("key-C");
    EXPECT_EQ(text("expression"), "");

    // The field has the keyboard as soon as the panel shows: typing and Return copy the result
    // through the clipboard history, with the calculator's symbol in the toast.
    type("12*3");
    EXPECT_EQ(tools().settings()->calculatorExpression(), "12*3");
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], (QStringList{"Copied", "36", DockWidget(DockWidget::calculator).symbol()}));
    EXPECT_EQ(clipboard.newestText().toString(), "36");
    EXPECT_EQ(fakes.pasteboard().text(), "36");

    // A failing expression copies nothing, by Return or by the button.
    tools().settings()->setCalculatorExpression("1/0");
    EXPECT_EQ(text("result"), "—");
    EXPECT_FALSE(enabled("copyResult"));
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(toasts.size(), 1);
    shoot("tool-panel-calculator-failing");

    // A pasted wall of text neither hangs nor shows a result.
    tools().settings()->setCalculatorExpression(QString(100'000, QLatin1Char('9')) + "+");
    EXPECT_EQ(text("result"), "—");
    QTest::keyClick(view->window(), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);
    expectQuiet();
}

TEST_F(ToolPanelsViewTest, UnitConverterInEachCategory)
{
    ASSERT_NE(open(DockWidget::unitConverter), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->property("cardSize").toSizeF(), QSizeF(340, 300));
    EXPECT_EQ(text("result"), "1.609344");
    const struct {
        const char* category;
        const char* from;
        const char* to;
    } cases[] = {{"weight", "lb", "kg"}, {"temperature", "°F", "°C"}, {"data", "GB", "MB"}, {"length", "mi", "km"}};
    for (const auto& c : cases) {
        click(QStringLiteral("category-%1").arg(c.category));
        EXPECT_EQ(tools().settings()->unitFrom(), QString::fromUtf8(c.from));
        EXPECT_EQ(tools().settings()->unitTo(), QString::fromUtf8(c.to));
        EXPECT_EQ(REQUIRED(itemNamed(view, "fromUnit"))->property("displayText").toString(), QString::fromUtf8(c.from));
        shoot(QStringLiteral("tool-panel-units-%1").arg(c.category));
    }
    click("swap");
    EXPECT_EQ(text("result"), "0.62137119");
    // Return presses "Copy Result": the number alone.
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0][1], "0.62137119");
    expectQuiet();
}

// The decimal key shows the point the results are written with, in the user's numbers: a
// German keypad types "," and reads "2,5"; an English one types "." and reads "2.5".
TEST_F(ToolPanelsViewTest, TheCalculatorsDecimalKeyAndResultsAgree)
{
    const auto restore = qScopeGuard([] { UserLocale::forget(); });
    const struct {
        const char* numbers;
        const char* point;
        const char* half;
    } cases[] = {{"de_DE.UTF-8", ",", "2,5"}, {"en_US.UTF-8", ".", "2.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numbers);
        QProcessEnvironment environment;
        environment.insert("LC_NUMERIC", c.numbers);
        UserLocale::adopt(environment);
        // The panel is made anew for each: another kind's first.
        open(DockWidget::unitConverter);
        ASSERT_NE(open(DockWidget::calculator), nullptr) << harness.messages().join('\n').toStdString();
        QQuickItem* key = itemNamed(itemNamed(view, "key-."), "face");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->property("text").toString(), c.point);
        tools().settings()->setCalculatorExpression("");
        for (const char* pressed : {"5", "÷", "2"})
            click(QStringLiteral("key-") + QString::fromUtf8(pressed));
        EXPECT_EQ(text("result"), c.half);
        // The result put in the expression's place goes on with the key's point.
        click("key-=");
        click("key-.");
        click("key-5");
        EXPECT_EQ(tools().settings()->calculatorExpression(), QString(c.half) + c.point + "5");
        EXPECT_EQ(text("result"), "—") << "two points in one number";
        if (QString(c.point) == ",")
            shoot("tool-panel-calculator-german");
    }
    expectQuiet();
}

TEST_F(ToolPanelsViewTest, CurrencyWithRatesAndOffline)
{
    ASSERT_NE(open(DockWidget::currency), nullptr) << harness.messages().join('\n').toStdString();
    // Shown, it asks for rates; the service answers that it is unavailable, in its own words.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().currency()->isOffline(); }, 20000));
    EXPECT_EQ(text("status"), "Unavailable 503 · no rates yet");
    EXPECT_EQ(REQUIRED(itemNamed(view, "statusSymbol"))->property("name").toString(), "wifi.slash");
    EXPECT_EQ(text("result"), "—");
    EXPECT_FALSE(enabled("copyResult"));
    EXPECT_EQ(REQUIRED(itemNamed(view, "fromCurrency"))->property("count").toInt(), 1);
    shoot("tool-panel-currency-offline");

    // Rates arrive on the next opening, once the retry time has passed.
    answer = {200, R"({"amount": 1.0, "base": "EUR", "date": "2026-12-11", "rates": {"USD": 1.08, "GBP": 0.85}})"};
    fakes.clock().advance(601);
    state.setWidget(std::nullopt);
    open(DockWidget::currency);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().currency()->rates().has_value(); }, 20000));
    EXPECT_EQ(text("result"), "92.59");
    EXPECT_EQ(REQUIRED(itemNamed(view, "statusSymbol"))->property("name").toString(), "building.columns");
    EXPECT_EQ(REQUIRED(itemNamed(view, "toCurrency"))->property("count").toInt(), 3);
    tools().settings()->setCurrencyAmount("1000000");
    EXPECT_EQ(text("result"), "925,925.93");
    shoot("tool-panel-currency-rates");
    click("copyResult");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0][1], "925925.93");
    click("swap");
    EXPECT_EQ(tools().currency()->from(), "EUR");
    EXPECT_EQ(tools().currency()->to(), "USD");
    for (const char* amount : {"abc", "1e309", "-5"})
        tools().settings()->setCurrencyAmount(amount);
    EXPECT_EQ(text("result"), "-5.40");
    expectQuiet();
}

TEST_F(ToolPanelsViewTest, QRCodeOfTheClipTooLongAndNone)
{
    ASSERT_NE(open(DockWidget::qrCode), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_TRUE(visible("noText"));
    EXPECT_FALSE(visible("copyImage"));
    shoot("tool-panel-qr-empty");

    clipboard.copyText("https://example.org/quorvelle");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("code"); }, 5000));
    EXPECT_EQ(text("encodedText"), "https://example.org/quorvelle");
    QQuickItem* code = itemNamed(view, "qrImage");
    EXPECT_LE(code->width(), 200);
    EXPECT_GE(code->width(), 180);
    shoot("tool-panel-qr-link");
    // Return copies the image, as the button does.
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], (QStringList{"Copied the QR code", "Paste it as an image", "qrcode"}));
    EXPECT_EQ(fakes.pasteboard().offered.keys(), QStringList{"image/png"});
    // The copy is drawn anew at the size it is pasted at, sharper than the panel's own picture
    // (which then follows the clipboard, now holding that image).
    const QImage copied = QImage::fromData(fakes.pasteboard().offered.value("image/png"));
    EXPECT_GT(copied.width(), 2 * code->width());

    clipboard.copyText(QString(3'000, QLatin1Char('a')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("tooLong"); }, 5000));
    EXPECT_FALSE(visible("copyImage"));
    shoot("tool-panel-qr-too-long");
    expectQuiet();
}

// A data folder that turns read-only under the note: the line under the editor says it is not
// saved and why, the text stays, and the next save that goes through says "Saved" again.
TEST_F(ToolPanelsViewTest, QuickNoteSaysWhenItIsNotSaved)
{
    SmallFileSystem disk(p.paths->applicationSupport());
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    QuickNote& note = *tools().note();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    const auto settle = [&] {
        fakes.scheduler().advance(QuickNote::kSaveDelay);
        note.waitForWrites();
        QCoreApplication::processEvents();
    };
    type("Call");
    settle();
    EXPECT_TRUE(text("saveState").startsWith("Saved on this computer")) << text("saveState").toStdString();
    disk.makeReadOnly();
    type(" the bank");
    settle();
    EXPECT_TRUE(text("saveState").startsWith("Not saved: ")) << text("saveState").toStdString();
    EXPECT_EQ(note.text(), "Call the bank");
    shoot("tool-panel-note-not-saved");
    disk.makeWritable();
    type("!");
    settle();
    EXPECT_TRUE(text("saveState").startsWith("Saved on this computer")) << text("saveState").toStdString();
    expectQuiet();
}

TEST_F(ToolPanelsViewTest, QuickNoteTakesTypingAtOnce)
{
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().note()->hasLoaded(); }, 5000));
    type("Call the bank");
    EXPECT_EQ(tools().note()->text(), "Call the bank");
    EXPECT_EQ(tools().note()->firstLine(), "Call the bank");
    EXPECT_EQ(REQUIRED(itemNamed(view, "editor"))->parentItem()->height(), 220);
    shoot("tool-panel-note");

    // A character beyond the first 65,536 comes as one key of two UTF-16 units (as X11 gives a key
    // typed through a spare keycode, with no key code of Qt's own), or from an input method; either
    // way it goes in whole, and a key on after it joins it.
    QWindow* window = view->window();
    const QString laptop = QString::fromUtf8("\xF0\x9F\x92\xBB");
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    const auto key = [&](const QString& text) {
        QKeyEvent overriding(QEvent::ShortcutOverride, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &overriding);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &release);
    };
    const auto commit = [&](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(window->focusObject(), &event);
    };
    type(" ");
    key(laptop);
    commit(flag);
    key(laptop);
    type("!");
    const QString typed = "Call the bank " + laptop + flag + laptop + "!";
    EXPECT_EQ(tools().note()->text(), typed);
    EXPECT_TRUE(sameBytes(noteFile(), typed.toUtf8()));
    // Backspace takes the last character whole, then the flag as one (Qt's own finder of characters
    // parts a flag after an emoji); so does Delete, after Left over the flag.
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Backspace);
    EXPECT_EQ(tools().note()->text(), "Call the bank " + laptop);
    commit(flag);
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Delete);
    EXPECT_EQ(tools().note()->text(), "Call the bank " + laptop);
    expectQuiet();
}

// A screen reader edits the note through the editor's editable text, as typing does: each insertion,
// deletion or replacement is in the note and its file, and Ctrl+Z takes each back in turn.
TEST_F(ToolPanelsViewTest, QuickNoteTakesAScreenReadersEdits)
{
    AccessibleStates states;
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    QuickNote& note = *tools().note();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    type("Call");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(itemNamed(view, "editor"));
    ASSERT_NE(accessible, nullptr);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    const struct {
        const char* what;
        std::function<void()> edit;
        const char* text;
    } steps[] = {
        {"inserted at the end", [&] { editable->insertText(4, " the bank\r\n"); }, "Call the bank\n"},
        {"deleted at the start", [&] { editable->deleteText(0, 5); }, "the bank\n"},
        {"replaced in the middle", [&] { editable->replaceText(4, 8, "office"); }, "the office\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(note.text(), step.text);
        EXPECT_TRUE(sameBytes(noteFile(), step.text));
        // What the screen reader reads is what it wrote.
        EXPECT_EQ(accessible->textInterface()->text(0, accessible->textInterface()->characterCount()), step.text);
    }
    for (const char* before : {"the bank\n", "Call the bank\n", "Call"}) {
        QTest::keySequence(view->window(), QKeySequence::Undo);
        EXPECT_EQ(note.text(), before);
    }
    expectQuiet();
}

// The note is written in tabs: Tab types one. Ctrl+Tab and Ctrl+Shift+Tab leave the editor for the
// popover's other controls, as in the desktop's text editors, and Tab brings the keyboard back; a
// screen reader hears the editor by its name.
TEST_F(ToolPanelsViewTest, QuickNoteTypesTabsAndCtrlTabLeavesIt)
{
    WindowFocus windowFocus;
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().note()->hasLoaded(); }, 5000));
    QQuickItem* editor = itemNamed(view, "editor");
    QQuickWindow* window = view->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() == editor; }, 5000));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), "Quick Note");

    type("a");
    QTest::keyClick(window, Qt::Key_Tab);
    type("b");
    EXPECT_EQ(tools().note()->text(), "a\tb");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, "closeButton"},
        {Qt::Key_Tab, Qt::NoModifier, "editor"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "closeButton"},
        {Qt::Key_Tab, Qt::NoModifier, "editor"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(window, step.key, step.modifiers);
        QQuickItem* focused = window->activeFocusItem();
        EXPECT_EQ(focused ? focused->objectName().toStdString() : "<none>", step.focus)
            << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
    EXPECT_EQ(tools().note()->text(), "a\tb") << "a key that left the editor typed into it";
    expectQuiet();
}

// A paste of two megabytes on one line with nowhere to break: the note takes what its file holds and
// says what it left out; the editor shows it and goes on taking keys. Typed over, it is the note.
TEST_F(ToolPanelsViewTest, QuickNoteTakesALineWithNowhereToBreak)
{
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    QuickNote& note = *tools().note();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    PasteGuard::setPasteboard(&fakes.pasteboard());
    type("Call");
    pasteByKey(QString(2'000'000, u'x'));
    EXPECT_EQ(note.text().toUtf8().size(), QuickNote::kMaxFileBytes);
    EXPECT_TRUE(note.text().startsWith("Callxxx"));
    EXPECT_EQ(text("pasteNotice"), "Pasted 1,048,572 of 2,000,000 characters: the rest does not fit here.");
    shoot("tool-panel-note-one-line");
    // At the bound, a key is refused and said so; one made room for goes in.
    type("y");
    EXPECT_EQ(note.text().toUtf8().size(), QuickNote::kMaxFileBytes);
    EXPECT_EQ(text("pasteNotice"), "Added 0 of 1 characters: the rest does not fit here.");
    QTest::keyClick(view->window(), Qt::Key_Backspace);
    type("y");
    EXPECT_TRUE(note.text().endsWith("xy"));
    EXPECT_EQ(note.text().toUtf8().size(), QuickNote::kMaxFileBytes);

    QTest::keySequence(view->window(), QKeySequence::SelectAll);
    type("Call");
    EXPECT_TRUE(sameBytes(noteFile(), "Call"));
    PasteGuard::setPasteboard(nullptr);
    expectQuiet();
}

// A megabyte of short lines pasted into the note goes in whole, as one text: the caret after it, at
// the note's end; Ctrl+Home goes to the note's start and "Select all" chooses all of it.
TEST_F(ToolPanelsViewTest, QuickNoteTakesAMegabyteOfLinesAsOneText)
{
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    QuickNote& note = *tools().note();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    auto* editor = qobject_cast<PlainTextEditor*>(itemNamed(view, "editor"));
    ASSERT_NE(editor, nullptr);
    PasteGuard::setPasteboard(&fakes.pasteboard());
    type("Call");
    QString lines;
    for (int i = 0; lines.size() < 2'000'000; ++i)
        lines += QStringLiteral("line %1\n").arg(i, 7, 10, QLatin1Char('0'));
    pasteByKey(lines);
    EXPECT_EQ(note.text().toUtf8().size(), QuickNote::kMaxFileBytes);
    EXPECT_EQ(note.text(), "Call" + lines.left(QuickNote::kMaxFileBytes - 4));
    EXPECT_EQ(editor->text(), note.text());
    EXPECT_EQ(editor->cursorPosition(), editor->length());
    shoot("tool-panel-note-long");

    QTest::keyClick(view->window(), Qt::Key_Backspace);
    QTest::keyClick(view->window(), Qt::Key_Backspace);
    type("!");
    EXPECT_TRUE(note.text().endsWith("!"));
    EXPECT_EQ(note.text().size(), QuickNote::kMaxFileBytes - 1);
    QTest::keyClick(view->window(), Qt::Key_Home, Qt::ControlModifier);
    type("A");
    EXPECT_TRUE(note.text().startsWith("ACall"));
    EXPECT_EQ(note.text().size(), QuickNote::kMaxFileBytes);

    QTest::keySequence(view->window(), QKeySequence::SelectAll);
    type("Call");
    EXPECT_TRUE(sameBytes(noteFile(), "Call"));
    PasteGuard::setPasteboard(nullptr);
    expectQuiet();
}

// A note far longer than the window, edited by keys as one text: every key, choice and movement acts
// on the whole note (also where the note used to be cut into parts), each change leaves the file as
// the user expects it, Ctrl+Z brings back the note as it was, and Ctrl+Shift+Z and Ctrl+Y the change
// again, with the file saved each time.
TEST_F(ToolPanelsViewTest, QuickNoteEditsALongNoteAsOneText)
{
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    QuickNote& note = *tools().note();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    auto* editor = qobject_cast<PlainTextEditor*>(itemNamed(view, "editor"));
    ASSERT_NE(editor, nullptr);
    PasteGuard::setPasteboard(&fakes.pasteboard());
    // Lines short enough for one line of the editor each.
    const auto lineText = [](int i) { return QStringLiteral("line %1 of a long note\n").arg(i, 4, 10, QLatin1Char('0')); };
    QString original;
    for (int i = 0; i < 3000; ++i)
        original += lineText(i);
    const qsizetype lineLength = lineText(0).size();
    // Where a part of 32K ended: the start of a line.
    const qsizetype edge = 32768 / lineLength * lineLength;
    QString longPaste;
    for (int i = 0; longPaste.size() < 70000; ++i)
        longPaste += QStringLiteral("pasted %1\n").arg(i, 5, 10, QLatin1Char('0'));

    QWindow* window = view->window();
    const auto key = [&](int code, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window, Qt::Key(code), modifiers);
    };
    const auto selectAll = [&] { QTest::keySequence(window, QKeySequence::SelectAll); };
    const auto at = [&](qsizetype position) { editor->setCursorPosition(int(position)); };
    const auto removed = [&](qsizetype from, qsizetype length) { return QString(original).remove(from, length); };
    qsizetype pageDownAt = -1;
    const struct {
        const char* what;
        std::function<void()> keys;
        std::function<QString()> expected;
        // Ctrl+Z presses that take it back.
        int steps;
    } cases[] = {
        {"Select All, then Tab", [&] { selectAll(); key(Qt::Key_Tab); }, [] { return QStringLiteral("\t"); }, 1},
        {"Select All, then a letter", [&] { selectAll(); type("x"); }, [] { return QStringLiteral("x"); }, 1},
        {"Select All, then Delete", [&] { selectAll(); key(Qt::Key_Delete); }, [] { return QString(); }, 1},
        {"Select All, Ctrl alone, then Backspace", [&] {
             selectAll();
             key(Qt::Key_Control);
             key(Qt::Key_Backspace);
         }, [] { return QString(); }, 1},
        {"paste over all", [&] { selectAll(); pasteByKey("pasted\n"); }, [] { return QStringLiteral("pasted\n"); }, 1},
        {"cut all", [&] {
             selectAll();
             key(Qt::Key_X, Qt::ControlModifier);
             EXPECT_EQ(QGuiApplication::clipboard()->text(), original);
         }, [] { return QString(); }, 1},
        {"copy all, then paste at the end", [&] {
             selectAll();
             key(Qt::Key_C, Qt::ControlModifier);
             key(Qt::Key_End, Qt::ControlModifier);
             pasteByKey(QGuiApplication::clipboard()->text());
         }, [&] { return original + original; }, 1},
        {"a long paste at the end", [&] { pasteByKey(longPaste); }, [&] { return original + longPaste; }, 1},
        {"a long paste over all", [&] { selectAll(); pasteByKey(longPaste); }, [&] { return longPaste; }, 1},
        {"Backspace at a line's start, where a part began", [&] { at(edge); key(Qt::Key_Backspace); },
         [&] { return removed(edge - 1, 1); }, 1},
        {"Delete at a line's end, where a part ended", [&] { at(edge - 1); key(Qt::Key_Delete); },
         [&] { return removed(edge - 1, 1); }, 1},
        {"Ctrl+Backspace at a line's start", [&] { at(edge); key(Qt::Key_Backspace, Qt::ControlModifier); },
         [&] { return removed(edge - 1, 1); }, 1},
        {"Ctrl+Delete at a line's end", [&] { at(edge - 1); key(Qt::Key_Delete, Qt::ControlModifier); },
         [&] { return removed(edge - 1, 1); }, 1},
        {"Ctrl+Backspace in a word", [&] { at(edge + 4); key(Qt::Key_Backspace, Qt::ControlModifier); },
         [&] { return removed(edge, 4); }, 1},
        {"Ctrl+Home from the end, then typed", [&] { key(Qt::Key_Home, Qt::ControlModifier); type("A"); },
         [&] { return "A" + original; }, 1},
        {"Ctrl+End from the start, then typed", [&] {
             key(Qt::Key_Home, Qt::ControlModifier);
             key(Qt::Key_End, Qt::ControlModifier);
             type("Z");
         }, [&] { return original + "Z"; }, 1},
        {"Page Down from the start, then typed", [&] {
             key(Qt::Key_Home, Qt::ControlModifier);
             key(Qt::Key_PageDown);
             pageDownAt = editor->cursorPosition();
             // A screen's lines on, less one, at the start of a line.
             EXPECT_GT(pageDownAt, 2 * lineLength);
             EXPECT_EQ(pageDownAt % lineLength, 0);
             type("P");
         }, [&] { return QString(original).insert(pageDownAt, "P"); }, 1},
        {"Page Down, then Page Up, then typed", [&] {
             key(Qt::Key_Home, Qt::ControlModifier);
             key(Qt::Key_PageDown);
             key(Qt::Key_PageDown);
             key(Qt::Key_PageUp);
             EXPECT_EQ(editor->cursorPosition(), pageDownAt);
             type("U");
         }, [&] { return QString(original).insert(pageDownAt, "U"); }, 1},
        {"Shift+Ctrl+End from line 10, then Delete", [&] {
             at(10 * lineLength);
             key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
             key(Qt::Key_Delete);
         }, [&] { return original.left(10 * lineLength); }, 1},
        {"Shift+Down five times across where a part ended, then Delete", [&] {
             at(edge - 2 * lineLength);
             for (int i = 0; i < 5; ++i)
                 key(Qt::Key_Down, Qt::ShiftModifier);
             key(Qt::Key_Delete);
         }, [&] { return removed(edge - 2 * lineLength, 5 * lineLength); }, 1},
        {"typed at the start and at the end", [&] {
             key(Qt::Key_Home, Qt::ControlModifier);
             type("A");
             key(Qt::Key_End, Qt::ControlModifier);
             type("Z");
         }, [&] { return "A" + original + "Z"; }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The note as it was, the cursor at its end.
        note.setText(original);
        ASSERT_TRUE(sameBytes(noteFile(), original.toUtf8()));
        key(Qt::Key_End, Qt::ControlModifier);
        c.keys();
        const QByteArray expected = c.expected().toUtf8();
        EXPECT_TRUE(sameBytes(noteFile(), expected));
        // What shows is what is saved.
        EXPECT_EQ(editor->text(), note.text());
        for (int i = 0; i < c.steps; ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(sameBytes(noteFile(), original.toUtf8()));
        for (int i = 0; i < c.steps; ++i)
            key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(sameBytes(noteFile(), expected));
        for (int i = 0; i < c.steps; ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        for (int i = 0; i < c.steps; ++i)
            key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(sameBytes(noteFile(), expected));
    }
    PasteGuard::setPasteboard(nullptr);
    expectQuiet();
}

// A note written elsewhere with CR LF line ends, a lone CR, a no-break space and a line separator:
// opening it writes nothing, and an edit keeps its line ends, also for a line end typed or pasted; a
// Backspace after a CR LF takes both.
TEST_F(ToolPanelsViewTest, QuickNoteKeepsItsOwnLineEnds)
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += QStringLiteral("line %1 written elsewhere\r\n").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
    bytes += "a lone CR\rno-break\xC2\xA0space, line\xE2\x80\xA8separator\r\nend";
    seedNote(bytes);
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    QuickNote& note = *tools().note();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    QSignalSpy written(&note, &QuickNote::written);
    QWindow* window = view->window();
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_PageDown);
    QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(sameBytes(noteFile(), bytes));
    EXPECT_EQ(written.count(), 0);

    QTest::keyClick(window, Qt::Key_Return);
    type("x");
    PasteGuard::setPasteboard(&fakes.pasteboard());
    pasteByKey("p\nq\r\n");
    EXPECT_TRUE(sameBytes(noteFile(), bytes + "\r\nxp\r\nq\r\n"));
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    type("A");
    QByteArray edited = bytes + "\r\nxp\r\nq\r\n";
    const qsizetype firstEnd = edited.indexOf("\r\n");
    edited.remove(firstEnd, 2);
    edited.prepend("A");
    EXPECT_TRUE(sameBytes(noteFile(), edited));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(sameBytes(noteFile(), bytes));
    PasteGuard::setPasteboard(nullptr);
    expectQuiet();
}

// A note of eight thousand flags opens at once, and keys take a flag whole: a Backspace at the end,
// a Delete at the start, a choice by Shift+Left.
TEST_F(ToolPanelsViewTest, QuickNoteKeepsFlagsWhole)
{
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    seedNote(flag.repeated(8000).toUtf8());
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    QuickNote& note = *tools().note();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    auto* editor = qobject_cast<PlainTextEditor*>(itemNamed(view, "editor"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->length() == 8000 * 4; }, 5000));
    shoot("tool-panel-note-flags");
    QWindow* window = view->window();
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(editor->selectionEnd() - editor->selectionStart(), 4);
    EXPECT_TRUE(sameBytes(noteFile(), flag.repeated(7998).toUtf8()));
    expectQuiet();
}

// Another program changes the note while the panel is open: the panel shows its text, and Ctrl+Z
// goes back over the change.
TEST_F(ToolPanelsViewTest, QuickNoteShowsAChangeMadeElsewhere)
{
    seedNote("first line\n");
    ASSERT_NE(open(DockWidget::quickNote), nullptr) << harness.messages().join('\n').toStdString();
    QuickNote& note = *tools().note();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.hasLoaded(); }, 5000));
    auto* editor = qobject_cast<PlainTextEditor*>(itemNamed(view, "editor"));
    ASSERT_NE(editor, nullptr);
    {
        QFile file(note.path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("added elsewhere\n");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] {
        fakes.scheduler().advance(QuickNote::kWatchDelay);
        note.waitForWrites();
        return editor->text() == "first line\nadded elsewhere\n";
    }, 10000));
    type("typed");
    EXPECT_TRUE(sameBytes(noteFile(), "first line\nadded elsewhere\ntyped"));
    QTest::keyClick(view->window(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view->window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(sameBytes(noteFile(), "first line\n"));
    EXPECT_EQ(text("noteNotice"), "");
    expectQuiet();
}

TEST_F(ToolPanelsViewTest, SnippetsEmptyFiveCopyAndDelete)
{
    ASSERT_NE(open(DockWidget::snippets), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().snippets()->hasLoaded(); }, 5000));
    EXPECT_TRUE(visible("emptyHint"));
    EXPECT_FALSE(enabled("add"));
    shoot("tool-panel-snippets-empty");

    // Spaces only: the button stays off, Return clears the field and adds nothing.
    click("draft");
    type("   ");
    EXPECT_FALSE(enabled("add"));
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(text("draft"), "");
    EXPECT_EQ(tools().snippets()->count(), 0);

    for (const char* snippet : {"42 Harbour Road", "Thanks, I will look at it today.", "git log --oneline -20",
                                "ada@example.org", "First line\nSecond line\nThird line"})
        tools().snippets()->add(snippet);
    type("  padded  ");
    click("add");
    EXPECT_EQ(tools().snippets()->items().first().text, "padded");
    tools().snippets()->remove(tools().snippets()->items().first().id);
    // The deleted row fades out before it goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemsNamed(view, "snippet").size() == 5 && !itemWithText(view, "padded"); },
                                10000));
    EXPECT_FALSE(visible("emptyHint"));
    for (QQuickItem* row : itemsNamed(view, "snippet"))
        EXPECT_GE(row->height(), 36);

    // Opened anew, the panel lists the five at once, newest first; a click on the empty end of a
    // row copies its snippet.
    state.setWidget(std::nullopt);
    ASSERT_NE(open(DockWidget::snippets), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemsNamed(view, "snippet").size() == 5; }, 10000));
    QQuickItem* newest = nullptr;
    for (QQuickItem* row : itemsNamed(view, "snippet"))
        if (row->property("text").toString().startsWith("First line"))
            newest = row;
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->y(), 0);
    shoot("tool-panel-snippets-five");
    clickAt(newest, QPointF(newest->width() - 40, newest->height() / 2));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0][1], "First line\nSecond line\nThird line");
    EXPECT_EQ(toasts[0][2], DockWidget(DockWidget::snippets).symbol());
    expectQuiet();
}

// Right after a delete, the rows below slide up into the deleted row's place while it fades; a
// click there copies the row the pointer is over, not the one on its way out.
TEST_F(ToolPanelsViewTest, AClickOnARowSlidingIntoADeletedOnesPlaceCopiesThatRow)
{
    ASSERT_NE(open(DockWidget::snippets), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().snippets()->hasLoaded(); }, 5000));
    const auto row = [&](const QString& text) -> QQuickItem* {
        for (QQuickItem* item : itemsNamed(view, "snippet"))
            if (item->property("text").toString() == text)
                return item;
        return nullptr;
    };
    // Added one by one, as a user adds them: the newer row is made after (and so above) the older
    // one, and goes on top of the list. Each settles before the next comes (the animations run on
    // the clock, so a second is enough however busy the machine is).
    const auto add = [&](const char* snippet) {
        tools().snippets()->add(snippet);
        const bool shown = QTest::qWaitFor([&] { return row(snippet) && row(snippet)->opacity() == 1; }, 5000);
        // A second between additions, as said above.
        QTest::qWait(1000);
        return shown;
    };
    ASSERT_TRUE(add("Oldest")) << "Oldest";
    QPointer<QQuickItem> oldest = row("Oldest");
    QPointer<QQuickItem> middle;
    // The moment sought lasts about a tenth of a second of the clock; a test scheduled late on a
    // busy machine sees the row already faded, and then deletes a newly added one again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_TRUE(add("Middle")) << "Middle";
        middle = row("Middle");
        ASSERT_TRUE(oldest && middle);
        ASSERT_NEAR(oldest->y(), middle->y() + middle->height() + 5, 0.5);
        tools().snippets()->remove(tools().snippets()->items().at(0).id);
        // Once the sliding row reaches into the fading row's place, the click lands where both are.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !middle || oldest->y() < middle->y() + middle->height() - 6; }, 5000));
        if (middle && middle->opacity() > 0.2)
            break;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !middle; }, 5000)) << "the deleted row stayed";
    }
    ASSERT_FALSE(middle.isNull()) << "the deleted row had already gone";
    ASSERT_LT(oldest->y(), middle->y() + middle->height() - 6);
    ASSERT_GT(middle->opacity(), 0.2) << "the deleted row has all but faded";
    toasts.clear();
    clickAt(oldest, QPointF(oldest->width() - 40, 3));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0][1], "Oldest");
    expectQuiet();
}

// Snippets added in quick succession, each while the one before is still coming in: once the
// list is still, every row sits in its own place, newest first, and a click on each copies it.
TEST_F(ToolPanelsViewTest, RowsAddedInQuickSuccessionEndInTheirOwnPlaces)
{
    ASSERT_NE(open(DockWidget::snippets), nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().snippets()->hasLoaded(); }, 5000));
    const QStringList added{"First", "Second", "Third"};
    for (const QString& snippet : added) {
        tools().snippets()->add(snippet);
        // Each snippet is added a moment after the last, as a quick hand does.
        QTest::qWait(60);
    }
    // Newest first, 5 apart, each whole: the rows' places once nothing moves any more.
    const auto rows = [&] {
        QList<QQuickItem*> ordered;
        for (const QString& snippet : QStringList{"Third", "Second", "First"})
            for (QQuickItem* item : itemsNamed(view, "snippet"))
                if (item->property("text").toString() == snippet)
                    ordered.append(item);
        return ordered;
    };
    const auto inPlace = [&] {
        const QList<QQuickItem*> ordered = rows();
        if (ordered.size() != 3)
            return false;
        qreal y = 0;
        for (QQuickItem* row : ordered) {
            if (std::abs(row->y() - y) > 0.5 || row->opacity() != 1 || row->scale() != 1)
                return false;
            y += row->height() + 5;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(inPlace, 5000)) << [&] {
        std::string places;
        for (QQuickItem* row : rows())
            places += row->property("text").toString().toStdString() + " at " + std::to_string(row->y()) + "; ";
        return places;
    }();
    shoot("tool-panel-snippets-quick");
    // A screen reader reads the rows (and Tab reaches their controls) in the order of the list's
    // children: the order they are drawn, newest first, not the order they were made.
    const auto readOrder = [&] {
        QStringList read;
        QQuickItem* content = rows().value(0) ? rows().value(0)->parentItem() : nullptr;
        for (QQuickItem* child : content ? content->childItems() : QList<QQuickItem*>())
            if (child->objectName() == QLatin1String("snippet"))
                read.append(child->property("text").toString());
        return read;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return readOrder() == QStringList({"Third", "Second", "First"}); }, 5000))
        << readOrder().join(", ").toStdString();
    for (QQuickItem* row : rows()) {
        toasts.clear();
        clickAt(row, QPointF(row->width() - 40, row->height() / 2));
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts[0][1], row->property("text").toString());
    }
    expectQuiet();
}

// A repository of our own with `changed` new files, on branch "main" without an upstream.
QString toolPanelsRepository(const QString& root, int changed)
{
    QDir().mkpath(root);
    QProcess git;
    git.setWorkingDirectory(root);
    git.start("git", {"init", "-q", "-b", "main"});
    git.waitForFinished();
    for (int i = 0; i < changed; ++i) {
        QFile file(QDir(root).filePath(QStringLiteral("notes-%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    }
    return root;
}

TEST_F(ToolPanelsViewTest, GitUnsetCleanAndTwelveFiles)
{
    QQuickItem* panel = open(DockWidget::gitStatus);
    ASSERT_NE(panel, nullptr) << harness.messages().join('\n').toStdString();
    CommandProbe* probe = tools().git();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->state().kind != ProbeState::Kind::loading && !probe->isRunning(); }, 20000));
    EXPECT_EQ(text("folder"), "No folder chosen");
    EXPECT_TRUE(visible("messageTitle"));
    shoot("tool-panel-git-unset");

    const QString clean = toolPanelsRepository(home.home() + "/src/clean", 0);
    const auto lastRun = probe->lastRun();
    // A moment later: a forced check runs even so soon after the last.
    fakes.clock().advance(1);
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QUrl, QUrl::fromLocalFile(clean))));
    EXPECT_EQ(tools().settings()->gitStatusFolder(), clean);
    EXPECT_EQ(text("folder"), ToolPanelFigures::gitFolder(clean, QDir::homePath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->state().kind == ProbeState::Kind::ready && !probe->isRunning(); }, 20000));
    EXPECT_NE(probe->lastRun(), lastRun);
    EXPECT_EQ(text("branch"), "main");
    EXPECT_EQ(text("summary"), "Clean · no upstream");
    shoot("tool-panel-git-clean");

    const QString busy = toolPanelsRepository(home.home() + "/src/busy", 12);
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QUrl, QUrl::fromLocalFile(busy))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemsNamed(view, "file").size() == 9; }, 20000));
    EXPECT_EQ(text("summary"), "12 changed · no upstream");
    EXPECT_EQ(text("more"), "and 3 more");
    shoot("tool-panel-git-twelve");

    // A folder deleted while shown becomes the probe's message on the next check.
    QDir(busy).removeRecursively();
    probe->refresh(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->state().kind == ProbeState::Kind::message && !probe->isRunning(); }, 20000));
    EXPECT_TRUE(visible("messageTitle"));
    // Anything but a local folder changes nothing.
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QUrl, QUrl("https://example.org/repo"))));
    EXPECT_EQ(tools().settings()->gitStatusFolder(), busy);
    expectQuiet();
}

TEST_F(ToolPanelsViewTest, PasswordChipsAndConcealedCopy)
{
    ASSERT_NE(open(DockWidget::password), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_TRUE(REQUIRED(itemNamed(view, "length-20"))->property("isSelected").toBool());
    shoot("tool-panel-password");
    click("length-32");
    EXPECT_EQ(tools().settings()->passwordLength(), 32);
    EXPECT_TRUE(REQUIRED(itemNamed(view, "length-32"))->property("isSelected").toBool());
    EXPECT_FALSE(REQUIRED(itemNamed(view, "length-20"))->property("isSelected").toBool());

    const int clips = clipboard.clipCount();
    QTest::keyClick(view->window(), Qt::Key_Return);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], (QStringList{"Copied a 32-character password", "Hidden from the clipboard history", "key.fill"}));
    EXPECT_EQ(fakes.pasteboard().text().size(), 32);
    clipboard.pollPasteboard();
    EXPECT_EQ(clipboard.clipCount(), clips);

    // Lengths no chip offers select none; the copy keeps to what the generator makes.
    for (const qint64 stored : {qint64(0), qint64(10'000)}) {
        tools().settings()->setPasswordLength(stored);
        for (const char* chip : {"length-12", "length-16", "length-20", "length-24", "length-32"})
            EXPECT_FALSE(REQUIRED(itemNamed(view, chip))->property("isSelected").toBool());
        click("copyPassword");
    }
    ASSERT_EQ(toasts.size(), 3);
    EXPECT_EQ(toasts[1][0], "Copied a 4-character password");
    EXPECT_EQ(toasts[2][0], "Copied a 256-character password");
    expectQuiet();
}

TEST_F(ToolPanelsViewTest, OtherKindsShowNoToolPanel)
{
    // Only the tool kinds with a panel are declared with the tools' pane: another kind, with a pane
    // of its own room (the alarm's, absent from this context) or none (the clock), shows no tool
    // panel.
    for (const DockWidget kind : {DockWidget(DockWidget::alarm), DockWidget(DockWidget::clock)}) {
        open(kind);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        QQuickItem* pane = view->property("pane").value<QQuickItem*>();
        EXPECT_TRUE(pane == nullptr || pane->property("panel").value<QQuickItem*>() == nullptr)
            << kind.rawValue().toStdString();
    }
    expectQuiet();
}

} // namespace
