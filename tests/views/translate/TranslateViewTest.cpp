#include "support/FakeLanguageRecognizer.h"
#include "support/FakePasteboard.h"
#include "support/FakeScheduler.h"
#include "support/FakeTranslationEngine.h"
#include "support/FakeUserDefaults.h"
#include "support/FocusRound.h"
#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "dock/DockPopoverController.h"
#include "dock/kit/PasteGuard.h"
#include "platform/linux/Cld2LanguageRecognizer.h"
#include "translate/TranslatePanel.h"
#include "translate/TranslateState.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtCore/QLocale>
#include <QtQml/qqml.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

class TranslateViewTest : public testing::Test {
protected:
    TranslateViewTest()
    {
        defaults.setString("translate.target", "en");
        panel = std::make_unique<TranslatePanel>(
            state,
            TranslatePanel::Services{defaults, engine, recognizer, scheduler,
                                     [] { return QStringList{"en-US"}; }, QStringLiteral("en_US"), [] {}},
            [this](const QString& text) { copied.append(text); });
    }

    // The translate popover as the bar makes and opens it.
    QQuickItem* show()
    {
        view = harness.loadPopover("TranslateView", {{"panel", QVariant::fromValue(panel.get())}}, QSize(480, 452),
                                   scheduler);
        if (!view)
            return nullptr;
        scheduler.advance(100ms);
        engine.answerLanguages(QStringList{"en", "de", "fr", "es", "it", "ja", "zh"});
        return view;
    }

    // The first picture lays the view out in its window; later ones take that window as it is now.
    QString render(const QString& name)
    {
        const QString file = QStringLiteral("translate-%1").arg(name);
        if (!rendered) {
            rendered = true;
            return harness.render(view, file, QSize(480, 452), "#3a3a3c", 900);
        }
        // The panel's animations settle before the picture.
        QTest::qWait(900);
        return harness.grab(file);
    }

    bool shows(const char* name) const
    {
        auto* item = view->findChild<QQuickItem*>(QString::fromLatin1(name));
        return item && item->isVisible();
    }

    // German typed, then the quiet period.
    void typeGerman()
    {
        state.setInput(QStringLiteral("Ich habe heute Morgen einen langen Spaziergang durch den Park gemacht."));
        scheduler.advance(450ms);
    }

    TranslateState state;
    FakeUserDefaults defaults;
    FakeTranslationEngine engine;
    Cld2LanguageRecognizer recognizer;
    FakePasteboard pasteboard;
    FakeScheduler scheduler;
    QStringList copied;
    std::unique_ptr<TranslatePanel> panel;
    ViewHarness harness;
    QQuickItem* view = nullptr;
    bool rendered = false;
};

TEST_F(TranslateViewTest, EmptyAndUnavailable)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(render("empty").isEmpty());
    EXPECT_TRUE(shows("placeholder"));
    EXPECT_TRUE(shows("idle"));
    EXPECT_FALSE(shows("clearButton"));
    EXPECT_FALSE(REQUIRED(view->findChild<QQuickItem*>("swapButton"))->isEnabled());
    EXPECT_FALSE(REQUIRED(view->findChild<QQuickItem*>("replaceButton"))->isEnabled());

    // Closed until it has left the screen, and opened again: a view made afresh.
    harness.popover()->hide();
    scheduler.advance(500ms);
    view = harness.showPopover();
    ASSERT_NE(view, nullptr);
    scheduler.advance(100ms);
    state.setInput(QStringLiteral("Guten Mor"));
    engine.answerLanguages(std::nullopt);
    ASSERT_FALSE(render("unavailable").isEmpty());
    EXPECT_TRUE(shows("serviceNotice"));
    EXPECT_TRUE(shows("openSettingsButton"));
    // The editor stays, with the text and the keyboard: nothing typed goes anywhere else.
    EXPECT_TRUE(shows("editor"));
    auto* editor = view->findChild<QQuickItem*>("editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("text").toString(), "Guten Mor");
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->hasActiveFocus(); }, 5000));
    // The header and the note stay at the top of the card, under its 16-point margin, and the
    // output card still fits the panel below them.
    auto* close = view->findChild<QQuickItem*>("closeButton");
    auto* note = view->findChild<QQuickItem*>("serviceNotice");
    auto* replace = view->findChild<QQuickItem*>("replaceButton");
    ASSERT_TRUE(close && note && replace);
    EXPECT_LE(close->mapToItem(view, QPointF(0, 0)).y(), 24);
    EXPECT_LE(note->mapToItem(view, QPointF(0, 0)).y(), 16 + 28 + 12 + 2);
    EXPECT_LE(replace->mapToItem(view, QPointF(0, replace->height())).y(), 452 - 16 + 1);

    // A service that answered badly: said as it is, with no way to Settings, the editor kept.
    harness.popover()->hide();
    scheduler.advance(500ms);
    view = harness.showPopover();
    ASSERT_NE(view, nullptr);
    scheduler.advance(100ms);
    engine.answerLanguages("The translation service had a server error (HTTP 500).", false);
    ASSERT_FALSE(render("service-error").isEmpty());
    EXPECT_TRUE(shows("serviceNotice"));
    EXPECT_FALSE(shows("openSettingsButton"));
    EXPECT_TRUE(shows("editor"));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The window lets the pointer through wherever its view does not take it: a control outside that
// region looks as it should and answers no click.
TEST_F(TranslateViewTest, EveryControlTakesThePointer)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    state.setInput(QStringLiteral("Guten Morgen"));
    ASSERT_FALSE(render("pointer").isEmpty());
    const auto takesPointer = [this](const char* name) {
        auto* item = view->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item || !item->isVisible())
            return false;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRegion region = harness.popoverInputRegion();
        return region.contains(box.topLeft().toPoint() + QPoint(1, 1))
            && region.contains(box.bottomRight().toPoint() - QPoint(1, 1));
    };
    for (const char* control : {"closeButton", "sourceMenu", "swapButton", "targetMenu", "editor", "pasteButton",
                                "clearButton", "copyButton", "replaceButton"})
        EXPECT_TRUE(takesPointer(control)) << control;

    harness.popover()->hide();
    scheduler.advance(500ms);
    view = harness.showPopover();
    ASSERT_NE(view, nullptr);
    scheduler.advance(100ms);
    engine.answerLanguages(std::nullopt);
    (void)QTest::qWaitFor([&] { return takesPointer("closeButton") && takesPointer("openSettingsButton"); }, 5000);
    EXPECT_TRUE(takesPointer("closeButton"));
    EXPECT_TRUE(takesPointer("openSettingsButton"));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Only the source menu offers detection; the target menu's entries are the languages alone, so the
// keys cannot reach a detection entry there either.
TEST_F(TranslateViewTest, OnlyTheSourceMenuOffersDetection)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    const auto entries = [this](const char* menuName) {
        QStringList texts;
        auto* menu = REQUIRED(view->findChild<QQuickItem*>(QString::fromLatin1(menuName)))
                         ->findChild<QObject*>("languageMenu");
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            texts.append(item ? item->property("text").toString() : QStringLiteral("<none>"));
        }
        return texts;
    };
    QStringList names;
    for (const QVariant& language : panel->languages())
        names.append(language.toMap().value("name").toString());
    ASSERT_EQ(names.size(), 7);
    // The languages came after the menus were made; opened again, the menus are made with them.
    for (const char* when : {"languages after", "languages before"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(entries("targetMenu"), names);
        EXPECT_EQ(entries("sourceMenu"), QStringList({"Detect Language", ""}) + names);
        harness.popover()->hide();
        scheduler.advance(500ms);
        view = harness.showPopover();
        ASSERT_NE(view, nullptr);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(TranslateViewTest, DetectingTranslatingTranslatedAndCopied)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    state.setInput(QStringLiteral("Ich habe heute Morgen einen langen Spaziergang durch den Park gemacht."));
    ASSERT_FALSE(render("detecting-german").isEmpty());
    EXPECT_EQ(panel->sourceTitle(), "Detect · German");
    EXPECT_EQ(REQUIRED(view->findChild<QQuickItem*>("count"))->property("text").toString(), "70 characters");

    scheduler.advance(450ms);
    ASSERT_EQ(engine.translations.size(), 1);
    ASSERT_FALSE(render("translating").isEmpty());
    EXPECT_TRUE(shows("translating"));

    engine.answer(0, QStringLiteral("I took a long walk through the park this morning."));
    ASSERT_FALSE(render("translated").isEmpty());
    EXPECT_TRUE(shows("translation"));
    EXPECT_TRUE(REQUIRED(view->findChild<QQuickItem*>("replaceButton"))->isEnabled());

    QTest::keyClick(view->window(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(copied, QStringList{"I took a long walk through the park this morning."});
    EXPECT_FALSE(harness.popover()->presentation().isShown());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(TranslateViewTest, SameLanguageFailedAndTheMenu)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    state.setInput(QStringLiteral("I took a long walk through the park this morning and it was lovely."));
    ASSERT_FALSE(render("same-language").isEmpty());
    EXPECT_TRUE(shows("sameLanguage"));
    EXPECT_FALSE(REQUIRED(view->findChild<QQuickItem*>("copyButton"))->isEnabled());

    defaults.setString("translate.target", "fr");
    typeGerman();
    engine.answer(0, TranslationEngine::Failure{"fr is not supported by this service"});
    ASSERT_FALSE(render("failed").isEmpty());
    EXPECT_TRUE(shows("failure"));
    EXPECT_FALSE(state.input().isEmpty()) << "nothing lost from the editor";
    // The failure offers to send the text again, and a click does.
    auto* tryAgain = view->findChild<QQuickItem*>("tryAgainButton");
    ASSERT_TRUE(tryAgain && tryAgain->isVisible());
    const int sent = engine.translateCalls;
    QTest::mouseClick(view->window(), Qt::LeftButton, Qt::NoModifier,
                      tryAgain->mapToScene(QPointF(tryAgain->width() / 2, tryAgain->height() / 2)).toPoint());
    ASSERT_EQ(engine.translateCalls, sent + 1);
    EXPECT_EQ(panel->result(), "translating");
    engine.answer(engine.translations.size() - 1, TranslationEngine::Failure{"fr is not supported by this service"});

    auto* menu = view->findChild<QQuickItem*>("sourceMenu");
    ASSERT_TRUE(menu);
    const QPointF centre = menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2));
    QTest::mouseClick(view->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    engine.answerLanguages(QStringList{"en", "de", "fr", "es", "it", "ja", "zh", "de-DE"});
    ASSERT_FALSE(render("menu-open").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The Paste button puts the clipboard's text in place of the input, cut to what the service is
// sent with the same notice as the paste key, and leaves the input as it was when there is no text;
// when the owner fell silent or offered too much, the notice says why nothing came.
TEST_F(TranslateViewTest, ThePasteButtonReplacesTheInputAndSaysWhatItCut)
{
    PasteGuard::setPasteboard(&pasteboard);
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(render("before-paste").isEmpty());
    const qsizetype limit = TranslatePanel::maxInputLength;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x91\x8D");
    const QLocale locale;
    const auto cut = [&](qsizetype kept, qsizetype of) {
        return QStringLiteral("Pasted %1 of %2 characters: the rest does not fit here.")
            .arg(locale.toString(kept), locale.toString(of));
    };
    const QMap<QString, QByteArray> text{{"text/plain;charset=utf-8", "pasted"}};
    const struct {
        const char* name;
        QMap<QString, QByteArray> clipboard;
        QString input;
        // What the notice says; nothing when it is hidden.
        QString notice;
        bool silent = false;
        bool tooLarge = false;
    } cases[] = {
        {"as is", {{"text/plain;charset=utf-8", "  pasted as is "}}, "  pasted as is ", {}},
        {"too long", {{"text/plain;charset=utf-8", QByteArray(limit, 'e') + "more"}}, QString(limit, u'e'),
         cut(limit, limit + 4)},
        {"a pair across the limit", {{"text/plain;charset=utf-8", QByteArray(limit - 1, 'c') + emoji.toUtf8()}},
         QString(limit - 1, u'c'), cut(limit - 1, limit + 1)},
        {"no text", {{"image/png", "png"}}, "typed", {}},
        {"a silent owner", text, "typed", "Nothing pasted: the program stopped sending it.", true},
        {"too much offered", text, "typed", "Nothing pasted: it is larger than 64 MB.", false, true},
    };
    auto* button = view->findChild<QQuickItem*>("pasteButton");
    auto* notice = view->findChild<QQuickItem*>("pasteNotice");
    ASSERT_TRUE(button && notice);
    auto* editor = view->findChild<QQuickItem*>("editor");
    PasteGuard* guard = qobject_cast<PasteGuard*>(qmlAttachedPropertiesObject<PasteGuard>(editor, false));
    ASSERT_NE(guard, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.setInput(QStringLiteral("typed"));
        pasteboard.copy(c.clipboard);
        pasteboard.unanswered = c.silent;
        pasteboard.tooLargeTypes = c.tooLarge ? c.clipboard.keys() : QStringList{};
        QSignalSpy pasted(guard, &PasteGuard::pasted);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(view->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return pasted.count() == 1; }, 5000));
        EXPECT_EQ(state.input(), c.input);
        EXPECT_EQ(notice->property("text").toString(), c.notice);
        EXPECT_EQ(notice->isVisible(), !c.notice.isEmpty());
        if (c.input.size() == limit) {
            ASSERT_FALSE(render("pasted-too-long").isEmpty());
        }
        if (c.silent) {
            ASSERT_FALSE(render("pasted-from-a-silent-owner").isEmpty());
        }
    }
    pasteboard.unanswered = false;
    pasteboard.tooLargeTypes.clear();
    PasteGuard::setPasteboard(nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

// The keyboard goes round every control of the panel, in the order they show, both ways, and
// leaves the text to translate by Tab, Shift+Tab and Ctrl+Tab without typing a tab into it or
// sending it to the service again. Without the service, the way to set it up has the keyboard;
// after a failure, the way to send it again is in the round.
TEST_F(TranslateViewTest, TabGoesRoundEveryControlAndTypesNothing)
{
    ASSERT_TRUE(show()) << harness.messages().join('\n').toStdString();
    ASSERT_FALSE(render("keyboard").isEmpty());
    const struct {
        const char* name;
        std::function<void()> reach;
        // The name of the control with the keyboard at the start.
        QString start;
        // The round from there, forward, the start last.
        std::function<QStringList()> round;
    } cases[] = {
        {"translated",
         [&] {
             engine.answerLanguages(QStringList{"en", "de", "fr"});
             typeGerman();
             engine.answer(engine.translations.size() - 1, QStringLiteral("I took a long walk."));
         },
         "Text to translate",
         [&] {
             return QStringList{"Paste", "Clear", "Copy", "Replace Clipboard", "Close", panel->sourceTitle(),
                                "Swap languages", panel->targetTitle(), "Text to translate"};
         }},
        {"failed",
         [&] {
             engine.answerLanguages(QStringList{"en", "de", "fr"});
             state.setInput(QStringLiteral("Guten Morgen, wie geht es dir heute?"));
             scheduler.advance(450ms);
             engine.answer(engine.translations.size() - 1, TranslationEngine::Failure{"the service is down"});
         },
         "Text to translate",
         [&] {
             return QStringList{"Paste", "Clear", "Try Again", "Close", panel->sourceTitle(), "Swap languages",
                                panel->targetTitle(), "Text to translate"};
         }},
        // Nothing answers: the keyboard stays in the text, and Settings is one stop on the round.
        {"unavailable",
         [&] {
             state.setInput(QString());
             engine.answerLanguages(std::nullopt);
         },
         "Text to translate",
         [&] {
             return QStringList{"Paste", "Close", "Open Settings…", panel->sourceTitle(), panel->targetTitle(),
                                "Text to translate"};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.popover()->hide();
        scheduler.advance(500ms);
        view = harness.showPopover();
        ASSERT_NE(view, nullptr);
        scheduler.advance(100ms);
        c.reach();
        render(QStringLiteral("keyboard-%1").arg(c.name));
        QQuickWindow* window = view->window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return accessibleName(window->activeFocusItem()) == c.start; }, 20000))
            << accessibleName(window->activeFocusItem()).toStdString();
        const QString input = state.input();
        const int sent = engine.translateCalls;
        const QStringList round = c.round();
        EXPECT_EQ(focusRound(window).join(" | "), round.join(" | "));
        QStringList back = round;
        std::reverse(back.begin(), back.end());
        back.append(back.takeFirst());
        EXPECT_EQ(focusRound(window, false).join(" | "), back.join(" | "));
        // Ctrl+Tab and Ctrl+Shift+Tab leave the field too, as in a terminal's neighbours.
        if (c.start == "Text to translate") {
            QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(accessibleName(window->activeFocusItem()), round.first());
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(accessibleName(window->activeFocusItem()), back.first());
        }
        scheduler.advance(450ms);
        EXPECT_EQ(state.input(), input);
        EXPECT_EQ(engine.translateCalls, sent);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}
