/*
 * Drives ColorPicker and EmojiPalette against fake platform services and checks what reaches the
 * pasteboard, the clipboard history and the toasts. The fixture builds a ClipboardPreferences and
 * a ClipboardModel over those fakes and hands the model to the picker, so clips seeded through
 * add() show up in the picker's last colour, and a picked colour lands in the same history. Both
 * tools report through the callback from recordToast(), which appends to one shared list. A pick
 * has two halves: pick() starts it, and answer() on the fake screen tools then delivers a colour
 * or a cancel.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipboardPreferences.h"
#include "utilities/ColorPicker.h"
#include "utilities/EmojiPalette.h"

#include <QtGui/QColor>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::ClipItem;
using pellandrine::ClipKind;

namespace color_and_emoji_test {

// The fields stand in the order of the toast callback's arguments, because recordToast() fills
// them by position.
struct Toast {
    QString title;
    QString detail;
    QString symbol;
};

class ColorAndEmojiTest : public testing::Test {
protected:
    ColorAndEmojiTest()
    {
        // The model is built from *settings and the picker from *clipboard, so each pointer has to
        // be filled before the next statement dereferences it.
        settings = std::make_unique<ClipboardPreferences>(*fakes.platform.defaults);
        clipboard = std::make_unique<ClipboardModel>(
            ClipboardModel::Services{*fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                                     fakes.pasteboard(), "quorvelle"},
            *settings);
        picker = std::make_unique<ColorPicker>(fakes.screenTools(), *clipboard, recordToast());
    }
    ColorPicker::ShowToast recordToast()
    {
        // The lambda captures the fixture, so the object that keeps it must not call it after the
        // test object is gone.
        return [this](const QString& title, const QString& detail, const QString& symbol) {
            toasts.append({title, detail, symbol});
        };
    }
    // A clip added to the history, newest first.
    void add(ClipKind kind, const QString& text)
    {
        ClipItem item;
        item.id = QUuid::createUuid();
        item.kind = kind;
        item.text = text;
        item.createdAt = fakes.clock().current;
        clipboard->insert(item);
    }
    std::unique_ptr<EmojiPalette> palette()
    {
        // A palette is built on each call and so meets the fakes as the test has set them by then.
        // The character picker test makes one before and one after it fills in the installed
        // applications.
        return std::make_unique<EmojiPalette>(
            EmojiPalette::Services{fakes.pasteboard(), fakes.installedApplications(), fakes.workspace()}, recordToast());
    }

    // Declared before fakes, which is initialised from it. Members are destroyed in reverse, so
    // the home directory outlives the fakes.
    TempHome home;
    FakePlatform fakes{home};
    // Destruction runs backwards through these three: the picker goes before the model, and the
    // model before the settings it was given.
    std::unique_ptr<ClipboardPreferences> settings;
    std::unique_ptr<ClipboardModel> clipboard;
    std::unique_ptr<ColorPicker> picker;
    QList<Toast> toasts;
};

TEST_F(ColorAndEmojiTest, TheEyedropperWearsTheNewestColourClipsColourOrNone)
{
    EXPECT_FALSE(picker->lastColor().isValid()) << "an empty history: none (the tile's pink)";
    struct Case {
        const char* what;
        ClipKind kind;
        const char* text;
        QColor expected; // invalid: none
    };
    // Each row adds one clip in front of those before it.
    const Case cases[] = {
        {"a valid colour clip", ClipKind::color, "#336699", QColor(0x33, 0x66, 0x99)},
        {"a newer text clip leaves it", ClipKind::text, "hello", QColor(0x33, 0x66, 0x99)},
        {"three digits", ClipKind::color, "#f80", QColor(0xff, 0x88, 0x00)},
        // The newest colour clip decides even though an older one is valid.
        {"a colour clip whose text is no hex colour", ClipKind::color, "rgb(1, 2, 3)", QColor()},
        {"then a valid one again", ClipKind::color, "#00FF0080", QColor(0, 255, 0, 128)},
    };
    QSignalSpy changes(picker.get(), &ColorPicker::lastColorChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        add(c.kind, QString::fromLatin1(c.text));
        // An invalid QVariant stands for no colour. A variant that wraps an invalid QColor would
        // count as valid and fail the rgb(1, 2, 3) row.
        const QVariant color = picker->lastColor();
        EXPECT_EQ(color.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            // rgba() includes alpha, so the last row pins the digit order: #00FF0080 is green with
            // alpha 0x80 = 128. Read alpha first, as QColor parses eight digits, it would be a
            // fully transparent pink.
            EXPECT_EQ(color.value<QColor>().rgba(), c.expected.rgba());
        }
    }
    // The bound equals the number of rows, the text row included, although that one leaves the
    // colour as it was. Extra signals are accepted.
    EXPECT_GE(changes.count(), 5);
}

TEST_F(ColorAndEmojiTest, APickIsCopiedAndToastedWithTheTextItCopiedACancelDoesNothing)
{
    // An older clip that must never show in a toast.
    add(ClipKind::text, QStringLiteral("hunter2-secret"));

    picker->pick();
    fakes.screenTools().answer(std::nullopt);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(clipboard->library().items.size(), 1);

    // A colour that copies nothing: no toast, rather than one naming the older clip.
    picker->pick();
    fakes.screenTools().answer(QColor());
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(clipboard->library().items.size(), 1);

    picker->pick();
    // 136 is 0x88, so the copied text is #FF8800, with upper-case digits. Title, pasteboard and
    // history must all agree on this one colour.
    fakes.screenTools().answer(QColor(255, 136, 0));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().title, "Copied #FF8800");
    EXPECT_EQ(toasts.first().detail, "Colour picked");
    EXPECT_EQ(toasts.first().symbol, "eyedropper.halffull");
    EXPECT_EQ(fakes.pasteboard().text(), "#FF8800");
    EXPECT_EQ(clipboard->library().items.first().kind, ClipKind::color);
    EXPECT_EQ(picker->lastColor().value<QColor>(), QColor(255, 136, 0));
}

TEST_F(ColorAndEmojiTest, EachEmojiCopiesExactlyItsTextWithAToast)
{
    const auto emoji = palette();
    // Compared as code points, so the last entry must keep both of its values: the heart and the
    // variation selector 0xFE0F after it.
    const QList<QList<uint>> expected = {{0x1F602}, {0x2728},  {0x2705},  {0x1F525},
                                             {0x1F64F}, {0x1F4A1}, {0x1F680}, {0x2764, 0xFE0F}};
    ASSERT_EQ(EmojiPalette::emoji().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        toasts.clear();
        emoji->copy(i);
        EXPECT_EQ(fakes.pasteboard().text().toUcs4(), expected[i]);
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.first().title, QStringLiteral("Copied ") + QString::fromUcs4(reinterpret_cast<const char32_t*>(expected[i].data()), expected[i].size()));
        EXPECT_EQ(toasts.first().detail, "Paste it anywhere");
        EXPECT_EQ(toasts.first().symbol, "face.smiling");
    }
    // Outside the eight: nothing.
    toasts.clear();
    const QString before = fakes.pasteboard().text();
    // 8 and -1 are the nearest indexes on either side of the valid range 0 to 7.
    emoji->copy(8);
    emoji->copy(-1);
    EXPECT_EQ(fakes.pasteboard().text(), before);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ColorAndEmojiTest, PlusStartsTheFirstInstalledCharacterPickerOrIsUnavailable)
{
    {
        const auto none = palette();
        EXPECT_FALSE(none->canOpenPicker());
        none->openPicker();
        EXPECT_TRUE(fakes.workspace().launched.isEmpty());
    }
    // Installed in the other order than the list's: the list's order wins.
    fakes.installedApplications().installed = {{"gucharmap", "Character Map"}, {"org.kde.plasma.emojier", "Emoji Selector"},
                                               {"org.gnome.Maps", "Maps"}};
    // The workspace fake has a list of its own, set here to the two character pickers from the
    // application list.
    fakes.workspace().installed = {"gucharmap", "org.kde.plasma.emojier"};
    const auto some = palette();
    EXPECT_TRUE(some->canOpenPicker());
    EXPECT_EQ(some->picker(), "org.kde.plasma.emojier");
    some->openPicker();
    EXPECT_EQ(fakes.workspace().launched, QStringList{"org.kde.plasma.emojier"});
}

} // namespace color_and_emoji_test
