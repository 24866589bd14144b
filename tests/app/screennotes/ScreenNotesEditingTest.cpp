/*
 * Exercises the editing side of a notes model together with the row models that present it. The
 * tests add captures, then move between pages, place and drag pins, draw highlights and type text,
 * and read the outcome from both the stored review and the rows. Positions go in as canvas
 * coordinates with the canvas size and are stored as fractions from 0 to 1. A row model needs a
 * kind name and a source model; after that it follows edits by itself, so the tests never refresh
 * it. Signal spies tell a change to one row from a rebuild of the list.
 */
#include "screennotes/ReviewRowsModel.h"
#include "screennotes/ScreenNotesModel.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using quorvelle::ReviewRowsModel;
using quorvelle::ScreenNotesModel;

namespace {

// A model with `pages` plain captures; the last one is current.
struct ScreenNotesEditingFixture {
    ScreenNotesModel model{QDateTime::currentDateTimeUtc()};

    explicit ScreenNotesEditingFixture(int pages)
    {
        // The pixels stay uninitialised, which is fine because no test here looks at them. With
        // zero pages the loop adds nothing and the model has no current page.
        for (int i = 0; i < pages; ++i)
            model.addCapture(QImage(QSize(160, 90), QImage::Format_RGB32));
    }
    [[nodiscard]] QString pageId(int index) const
    {
        // The model's calls take ids as text without braces, so the stored QUuid is converted the
        // same way here. The index must be an existing page, since at() does not accept one out of
        // range.
        return model.review().pages.at(index).id.toString(QUuid::WithoutBraces);
    }
    // A pin on page `index` at (x, y) of a 100 x 100 canvas.
    QString pinOn(int index, double x = 50, double y = 50)
    {
        // Pins go to the current page, so the page is switched first and stays switched
        // afterwards. Tests that care which page is showing must allow for this.
        model.showPage(pageId(index));
        return model.addPin(QPointF(x, y), QSizeF(100, 100));
    }
    [[nodiscard]] QStringList column(const ReviewRowsModel& rows, int role) const
    {
        QStringList values;
        // One string per row, in row order, lets a test compare a whole column at once. Booleans
        // come out as "true" or "false" and numbers as decimal text.
        for (int i = 0; i < rows.rowCount(); ++i)
            values << rows.data(rows.index(i), role).toString();
        return values;
    }
};

TEST(ScreenNotesEditingTest, StepsMoveOnePageWithoutWrappingAround)
{
    struct Case {
        int from;
        int delta;
        int to;
    };
    // Covers both ends of three pages: from 0 by -1 stays at 0 and from 2 by 1 stays at 2, while
    // the steps between move by one.
    for (const Case& c : {Case{0, -1, 0}, Case{0, 1, 1}, Case{1, 1, 2}, Case{2, 1, 2}, Case{2, -1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.delta);
        ScreenNotesEditingFixture fixture(3);
        // Needed because a new fixture has its last capture as the current page, which would make
        // each case start at 2.
        fixture.model.showPage(fixture.pageId(c.from));
        fixture.model.step(c.delta);
        EXPECT_EQ(fixture.model.pageIndex(), c.to);
    }
    ScreenNotesEditingFixture empty(0);
    empty.model.step(1);
    // An index of -1 stands for no current page, and stepping must not turn it into a valid one.
    EXPECT_EQ(empty.model.pageIndex(), -1);
}

TEST(ScreenNotesEditingTest, CanvasLocationsBecomeClampedFractionsOfThePicture)
{
    struct Case {
        const char* name;
        QPointF at;
        QSizeF size;
        QPointF stored;
    };
    // Each coordinate is divided by the canvas size and held within 0 to 1: 400/800 gives 0.5 and
    // 150/600 gives 0.25, while -30 becomes 0 and 900/600 becomes 1. A canvas of size zero stores
    // 0 rather than dividing by it.
    const QList<Case> cases{
        {"a quarter down the middle", {400, 150}, {800, 600}, {0.5, 0.25}},
        {"the far corner", {800, 600}, {800, 600}, {1, 1}},
        {"outside on the left and below", {-30, 900}, {800, 600}, {0, 1}},
        {"a canvas not laid out yet", {12, 12}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenNotesEditingFixture fixture(1);
        const QString id = fixture.model.addPin(c.at, c.size);
        ASSERT_FALSE(id.isEmpty());
        const pellandrine::ReviewPin pin = fixture.model.review().pages[0].pins.last();
        EXPECT_EQ(pin.id, QUuid(id));
        EXPECT_DOUBLE_EQ(pin.point.x, c.stored.x());
        EXPECT_DOUBLE_EQ(pin.point.y, c.stored.y());
        // A drag beyond the picture leaves the pin on its edge.
        fixture.model.movePin(id, QPointF(c.size.width() * 2, -5), c.size);
        // Twice the width would be fraction 2 and is held at 1, and the y of -5 is held at 0. For
        // the zero-sized canvas both stay 0.
        EXPECT_DOUBLE_EQ(fixture.model.review().pages[0].pins.last().point.x, c.size.width() > 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(fixture.model.review().pages[0].pins.last().point.y, 0);
    }
    ScreenNotesEditingFixture empty(0);
    // Without a page there is nothing to attach a pin to, and the empty id is how the caller
    // learns of it.
    EXPECT_TRUE(empty.model.addPin(QPointF(1, 1), QSizeF(10, 10)).isEmpty());
}

TEST(ScreenNotesEditingTest, AHighlightIsTheSameWhicheverWayItIsDrawnAndAThinOneIsNotKept)
{
    ScreenNotesEditingFixture fixture(1);
    const QSizeF size(1000, 500);
    // Worked through on a 1000 x 500 canvas: the corner lands at 100/1000 and 50/500, both 0.1,
    // the width is 300/1000 = 0.3 and the height 250/500 = 0.5. Swapping the two corners must give
    // the same rectangle.
    const QRectF down = fixture.model.spanning({100, 50}, {400, 300}, size);
    EXPECT_EQ(fixture.model.spanning({400, 300}, {100, 50}, size), down);
    EXPECT_EQ(down, QRectF(0.1, 0.1, 0.3, 0.5));
    // Leaving the picture on the right ends the rectangle at its edge.
    const QRectF beyond = fixture.model.spanning({800, 100}, {1300, 200}, size);
    EXPECT_DOUBLE_EQ(beyond.x() + beyond.width(), 1.0);

    fixture.model.addHighlight(down);
    // Only 4 of 1000 units wide, a fraction of 0.004, so this one is dropped although it is tall
    // enough. That is why four calls leave three highlights.
    fixture.model.addHighlight(fixture.model.spanning({100, 50}, {104, 300}, size));
    fixture.model.addHighlight(beyond);
    fixture.model.addHighlight(QRectF(0.2, 0.2, 0.2, 0.2));
    ASSERT_EQ(fixture.model.review().pages[0].highlights.size(), 3);
    // Index 1 is the rectangle that ran to the right edge, as the thin one never took a place.
    // Index 7 does not exist and must change nothing, leaving the ones starting at 0.1 and 0.2.
    fixture.model.deleteHighlight(1);
    fixture.model.deleteHighlight(7);
    const auto& highlights = fixture.model.review().pages[0].highlights;
    ASSERT_EQ(highlights.size(), 2);
    EXPECT_DOUBLE_EQ(highlights[0].x, 0.1);
    EXPECT_DOUBLE_EQ(highlights[1].x, 0.2);
}

TEST(ScreenNotesEditingTest, TheNotesListHasASectionPerCaptureAndNumbersAcrossThem)
{
    ScreenNotesEditingFixture fixture(2);
    ReviewRowsModel notes;
    notes.setKindName(QStringLiteral("notes"));
    notes.setModel(&fixture.model);
    // A capture without notes still takes two rows, its header and a hint. Only the header of the
    // current capture reports being current, here the second one, since it was added last.
    EXPECT_EQ(fixture.column(notes, ReviewRowsModel::rowKindRole), (QStringList{"header", "hint", "header", "hint"}));
    EXPECT_EQ(fixture.column(notes, ReviewRowsModel::isCurrentRole), (QStringList{"false", "false", "true", "false"}));

    const QString first = fixture.pinOn(0);
    fixture.pinOn(0);
    const QString third = fixture.pinOn(1);
    EXPECT_EQ(fixture.column(notes, ReviewRowsModel::rowKindRole),
              (QStringList{"header", "note", "note", "header", "note"}));
    // Headers report 0, and notes count on from one capture to the next, so the first note of the
    // second capture is 3. Its row is 4, because rows count the headers too.
    EXPECT_EQ(fixture.column(notes, ReviewRowsModel::numberRole), (QStringList{"0", "1", "2", "0", "3"}));
    EXPECT_EQ(notes.rowOfPin(third), 4);

    // Deleting the first note renumbers every later one.
    fixture.model.deletePin(first);
    EXPECT_EQ(fixture.column(notes, ReviewRowsModel::numberRole), (QStringList{"0", "1", "0", "2"}));
    // A note keeps its text exactly as typed.
    const QString typed = QStringLiteral("  two\nlines **not bold** \u05e9\u05dc\u05d5\u05dd  ");
    fixture.model.setText(third, typed);
    EXPECT_EQ(notes.data(notes.index(notes.rowOfPin(third)), ReviewRowsModel::textRole).toString(), typed);
    EXPECT_EQ(fixture.model.review().pages[1].pins[0].text, typed);

    // Focusing a note of another capture shows that capture; a header click likewise.
    fixture.model.showPage(fixture.pageId(1));
    // Page 1 is shown first so that the jump to page 0 is visible. An id that matches no pin then
    // leaves the page as it was.
    fixture.model.showPageOfPin(fixture.model.review().pages[0].pins[0].id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(fixture.model.pageIndex(), 0);
    fixture.model.showPageOfPin(QStringLiteral("not a pin"));
    EXPECT_EQ(fixture.model.pageIndex(), 0);
}

TEST(ScreenNotesEditingTest, DraggingAPinOrTypingANoteChangesOneRowAndRebuildsNothing)
{
    ScreenNotesEditingFixture fixture(2);
    // Enough pins that rebuilding the list on each drag step would matter. They all sit on page 1,
    // which is also the page the canvas rows show.
    for (int i = 0; i < 500; ++i)
        fixture.pinOn(1, i % 100, i / 5);
    const QString dragged = fixture.model.review().pages[1].pins[250].id.toString(QUuid::WithoutBraces);
    ReviewRowsModel pins;
    pins.setKindName(QStringLiteral("pins"));
    pins.setModel(&fixture.model);
    ReviewRowsModel notes;
    notes.setKindName(QStringLiteral("notes"));
    notes.setModel(&fixture.model);
    ASSERT_EQ(pins.count(), 500);

    QSignalSpy pinResets(&pins, &QAbstractItemModel::modelReset);
    QSignalSpy pinChanges(&pins, &QAbstractItemModel::dataChanged);
    QSignalSpy noteResets(&notes, &QAbstractItemModel::modelReset);
    QSignalSpy noteChanges(&notes, &QAbstractItemModel::dataChanged);
    // Each step gives a new x, from 0.04 up to 0.8, so twenty moves must give exactly twenty
    // single-row changes. The notes rows stay silent, as they do not depend on a pin's position.
    for (int step = 1; step <= 20; ++step)
        fixture.model.movePin(dragged, QPointF(step * 4, 30), QSizeF(100, 100));
    EXPECT_EQ(pinResets.count(), 0);
    ASSERT_EQ(pinChanges.count(), 20);
    EXPECT_EQ(pinChanges.last().at(0).value<QModelIndex>().row(), 250);
    EXPECT_DOUBLE_EQ(pins.data(pins.index(250), ReviewRowsModel::xRole).toDouble(), 0.8);
    EXPECT_EQ(noteResets.count(), 0);
    EXPECT_EQ(noteChanges.count(), 0);

    fixture.model.setText(dragged, QStringLiteral("a"));
    fixture.model.setText(dragged, QStringLiteral("ab"));
    EXPECT_EQ(noteResets.count(), 0);
    ASSERT_EQ(noteChanges.count(), 2);
    // The row differs from the pin's index: the first capture's header and hint and the second's
    // header come before it, which puts pin 250 at row 253.
    EXPECT_EQ(noteChanges.last().at(0).value<QModelIndex>().row(), notes.rowOfPin(dragged));
    // The canvas shows no text: typing leaves its marks alone.
    EXPECT_EQ(pinChanges.count(), 20);

    // Another page on the canvas, or a pin added, is a new list.
    fixture.model.step(-1);
    EXPECT_EQ(pinResets.count(), 1);
    EXPECT_EQ(pins.count(), 0);
    fixture.pinOn(0);
    EXPECT_EQ(pins.count(), 1);
    // The new pin is number 1 despite the 500 on the later page, because numbering follows page
    // order and not the order of adding.
    EXPECT_EQ(pins.data(pins.index(0), ReviewRowsModel::numberRole).toInt(), 1);
}

TEST(ScreenNotesEditingTest, RowsGoWithTheirModel)
{
    // Declared outside the inner block so that it outlives the model it shows. Once that model is
    // destroyed, the rows must drop their pointer and report no rows instead of reading freed
    // memory.
    ReviewRowsModel notes;
    notes.setKindName(QStringLiteral("notes"));
    {
        ScreenNotesEditingFixture fixture(3);
        notes.setModel(&fixture.model);
        EXPECT_EQ(notes.count(), 6);
    }
    EXPECT_EQ(notes.model(), nullptr);
    EXPECT_EQ(notes.count(), 0);
}

} // namespace
