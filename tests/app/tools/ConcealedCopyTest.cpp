/*
 * Checks that a secret copied from a tool can be pasted but never enters the clipboard history,
 * first over a fake pasteboard and then over the X11 one. The copy carries its text along with
 * marker types, and ClipboardModel skips it when a poll finds them. The other tests follow an
 * ordinary clip from the pasteboard through the history to the text the tool tiles read, and check
 * that command probes stay idle after the models are built. Reading happens on a worker, so a test
 * polls and waits before it looks at the history.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "tools/ConcealedCopy.h"
#include "tools/ToolModels.h"
#include "platform/linux/X11Pasteboard.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::ClipItem;
using pellandrine::ClipKind;

namespace {

// Members are built in the order they are declared and destroyed in reverse. The home comes first
// because the fakes work inside it, and the context last, so it is gone before the clipboard and
// app it refers to.
class ConcealedCopyTest : public testing::Test {
protected:
    ConcealedCopyTest()
    {
        clipboard.start();
        context.setClipboard(clipboard);
        // The context takes ownership of the tool models, which is why the tests reach them
        // through context.tools().
        context.adoptTools(std::make_unique<ToolModels>(
            ToolModels::Services{*fakes.platform.paths, fakes.defaults(), fakes.clock(), fakes.scheduler(),
                                 fakes.log(), fakes.pasteboard()}));
    }

    TempHome home;
    FakePlatform fakes{home};
    ClipboardPreferences settings{fakes.defaults()};
    AppModel app{AppModel::Services{*fakes.platform.paths, fakes.defaults(), fakes.log(), fakes.clock(),
                                    fakes.displays(), fakes.loginItem()}};
    ClipboardModel clipboard{ClipboardModel::Services{*fakes.platform.paths, fakes.log(), fakes.clock(),
                                                      fakes.scheduler(), fakes.pasteboard(), "quorvelle"},
                             settings};
    WidgetContext context{app};
};

// One poll, and the reading of the copy it started (on the worker) to its end.
void pollToTheEnd(ClipboardModel& history)
{
    history.pollPasteboard();
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // the call still run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history.isCapturing(); }, 5000));
}

TEST_F(ConcealedCopyTest, AConcealedCopyCanBePastedButStaysOutOfTheHistory)
{
    // The empty password is tried too: it must be offered with the same types and markers as a
    // real one.
    for (const QString& password : {QString("Xk4#pq9Lm2@vR7tz8Wn!"), QString()}) {
        const qsizetype before = clipboard.library().items.size();
        context.tools()->copyConcealed(password);
        const auto& content = fakes.pasteboard().offered;
        EXPECT_EQ(content.keys(), (QStringList{"org.nspasteboard.ConcealedType", "text/plain;charset=utf-8",
                                               "x-kde-passwordManagerHint"}));
        EXPECT_EQ(fakes.pasteboard().text(), password);
        EXPECT_EQ(content.value("x-kde-passwordManagerHint"), "secret");
        // This marker works by being present and carries no data, unlike the other, whose value
        // has to be "secret".
        EXPECT_TRUE(content.value("org.nspasteboard.ConcealedType").isEmpty());
        pollToTheEnd(clipboard);
        EXPECT_EQ(clipboard.library().items.size(), before);
        // The tool tiles read this text, so the password must not reach them either.
        EXPECT_FALSE(clipboard.currentText());
    }
}

TEST_F(ConcealedCopyTest, TheDesktopClipboardOffersTheTextWithBothMarkersAndTheHistorySkipsIt)
{
    // A second history over the real pasteboard class, sharing the fixture's paths, clock and
    // settings. It is never started; the test polls it by hand.
    X11Pasteboard desktop({});
    ClipboardModel history{ClipboardModel::Services{*fakes.platform.paths, fakes.log(), fakes.clock(),
                                                    fakes.scheduler(), desktop, "quorvelle"},
                           settings};
    // Taken before the copy, because the wait below recognises the new content only by a changed
    // count.
    const qint64 before = desktop.changeCount();
    ConcealedCopy::copyConcealed(desktop, "Xk4#pq9Lm2@vR7tz8Wn!");
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.changeCount() != before; }, 2000));
    const std::unique_ptr<PasteboardContent> offered = desktop.content(std::chrono::seconds(1));
    const auto types = offered->types();
    ASSERT_TRUE(types);
    EXPECT_TRUE(types->contains("x-kde-passwordManagerHint"));
    EXPECT_TRUE(types->contains("org.nspasteboard.ConcealedType"));
    EXPECT_EQ(offered->data("text/plain;charset=utf-8"), QByteArray("Xk4#pq9Lm2@vR7tz8Wn!"));
    EXPECT_EQ(offered->data("x-kde-passwordManagerHint"), QByteArray("secret"));
    pollToTheEnd(history);
    EXPECT_TRUE(history.library().items.isEmpty());
}

TEST_F(ConcealedCopyTest, ClipboardTextIsTheCurrentTextLinkOrColourClip)
{
    // The clipboard's own, and as the tool tiles read it through their models.
    ToolModels& tools = *context.tools();
    QSignalSpy changed(&tools, &ToolModels::clipboardTextChanged);
    const struct {
        const char* name;
        QMap<QString, QByteArray> copied;
        // No value means that the current clip is not text a tool could use, as with a copied
        // file.
        std::optional<QString> expected;
    } cases[] = {
        {"text", {{"text/plain;charset=utf-8", "1733990400"}}, QString("1733990400")},
        {"link", {{"text/plain;charset=utf-8", "https://example.org/a"}}, QString("https://example.org/a")},
        {"colour", {{"text/plain;charset=utf-8", "#FFAA00"}}, QString("#FFAA00")},
        {"file", {{"text/uri-list", "file:///tmp/x.txt\r\n"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        fakes.pasteboard().copy(c.copied);
        pollToTheEnd(clipboard);
        EXPECT_EQ(clipboard.currentText(), c.expected) << c.name;
        // Through the property system a missing text shows up as an invalid QVariant, not as an
        // empty string.
        EXPECT_EQ(tools.property("clipboardText"), c.expected ? QVariant(*c.expected) : QVariant()) << c.name;
    }
    // Each of the four copies changes the text, the last one from a colour to nothing. Extra
    // signals are allowed.
    EXPECT_GE(changed.size(), 4);

    // The current clip deleted from the history: nothing.
    fakes.pasteboard().copyText("to delete");
    pollToTheEnd(clipboard);
    ASSERT_EQ(tools.clipboardText(), QString("to delete"));
    // Nothing new is copied here, so the text has to vanish because of the deletion alone, without
    // another poll.
    clipboard.deleteItems(QList<QUuid>{clipboard.currentItemID()}, false);
    EXPECT_FALSE(tools.clipboardText());
    EXPECT_FALSE(clipboard.currentText());
}

TEST_F(ConcealedCopyTest, ToolModelsStartNoProbeUntilAsked)
{
    ToolModels& tools = *context.tools();
    for (CommandProbe* probe : {tools.git(), tools.ports(), tools.docker(), tools.homebrew(), tools.simulators()}) {
        // Still loading and without a last run: building the models must not launch git, docker or
        // the other commands.
        EXPECT_EQ(probe->state(), ProbeState::loading());
        EXPECT_FALSE(probe->lastRun());
    }
    EXPECT_EQ(tools.git()->interval(), std::chrono::seconds(5));
    EXPECT_EQ(tools.homebrew()->interval(), std::chrono::seconds(60));
    // The note and snippets load without a refresh being requested, unlike the probes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools.note()->hasLoaded() && tools.snippets()->hasLoaded(); }, 5000));
}

} // namespace
