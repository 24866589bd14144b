/*
 * Checks the geometry of a review, the edits on its pages and pins, and the Markdown it is written
 * as. Points and rectangles are fractions of a capture, converted from and to real sizes. Edits
 * find their page or pin by id and do nothing when the id is unknown. Pin numbers follow from the
 * current order of pages and pins, so they change after a deletion. Note text is stored untouched
 * and is tidied only when the Markdown is written.
 */
#include <PellandrineCore/screennotes/ScreenReview.h>

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using pellandrine::NormalizedPoint;
using pellandrine::NormalizedRect;
using pellandrine::ScreenReview;

namespace {

TEST(NormalizedPointTest, ClampsIntoTheUnitSquare)
{
    struct Case {
        double x, y;
        double wantX, wantY;
    };
    // Each axis is clamped by itself, and the bounds 0 and 1 are valid values.
    const Case cases[] = {
        {0.25, 0.75, 0.25, 0.75}, {-0.1, 0, 0, 0}, {1, 1.0001, 1, 1}, {-1e300, 1e300, 0, 1},
    };
    for (const Case& c : cases) {
        const NormalizedPoint point(c.x, c.y);
        EXPECT_EQ(point.x, c.wantX) << c.x;
        EXPECT_EQ(point.y, c.wantY) << c.y;
    }
}

TEST(NormalizedPointTest, FromALocationInAnAreaAndBack)
{
    struct Case {
        QPointF location;
        QSizeF area;
        double wantX, wantY;
    };
    // A side of length zero gives 0 on that axis instead of a division by zero, while the other
    // axis still counts: 10 in an area of 0 by 40 gives 0 and 0.25. A location outside the area is
    // clamped, so 300 of 100 becomes 1.
    const Case cases[] = {
        {{50, 25}, {200, 100}, 0.25, 0.25},
        {{-5, 300}, {200, 100}, 0, 1},
        {{10, 10}, {0, 0}, 0, 0},
        {{10, 10}, {0, 40}, 0, 0.25},
    };
    for (const Case& c : cases) {
        const NormalizedPoint point = NormalizedPoint::inArea(c.location, c.area);
        EXPECT_DOUBLE_EQ(point.x, c.wantX);
        EXPECT_DOUBLE_EQ(point.y, c.wantY);
    }
    // The way back multiplies by the size: 0.25 of 800 is 200 and 0.5 of 600 is 300.
    EXPECT_EQ(NormalizedPoint(0.25, 0.5).point({800, 600}), QPointF(200, 300));
}

TEST(NormalizedRectTest, SpansTwoCornersInAnyOrderAndScales)
{
    // The same two corners in both orders; each is the left one in one axis and the lower one in
    // the other, so the smaller x and y must be picked separately.
    for (const auto& [from, to] : {std::pair{NormalizedPoint(0.6, 0.2), NormalizedPoint(0.1, 0.5)},
                                   std::pair{NormalizedPoint(0.1, 0.5), NormalizedPoint(0.6, 0.2)}}) {
        const NormalizedRect rect = NormalizedRect::spanning(from, to);
        EXPECT_DOUBLE_EQ(rect.x, 0.1);
        EXPECT_DOUBLE_EQ(rect.y, 0.2);
        EXPECT_DOUBLE_EQ(rect.width, 0.5);
        EXPECT_DOUBLE_EQ(rect.height, 0.3);
    }
    EXPECT_EQ((NormalizedRect{0.5, 0.25, 0.25, 0.5}.rect({400, 200})), QRectF(200, 50, 100, 100));
}

// Pages A (two pins) and B (one pin), and the ids of the pins.
struct TwoPages {
    // The pages are added before their pins, because adding a pin to an unknown page returns no id
    // and there would be nothing to dereference.
    ScreenReview review;
    QUuid a = QUuid::createUuid();
    QUuid b = QUuid::createUuid();
    QUuid a1, a2, b1;

    TwoPages()
    {
        review.addPage(a);
        review.addPage(b);
        a1 = *review.addPin(a, {0.1, 0.1});
        a2 = *review.addPin(a, {0.2, 0.2});
        b1 = *review.addPin(b, {0.3, 0.3});
    }
};

TEST(ScreenReviewTest, NumbersPinsAcrossPagesAndRenumbersAfterEdits)
{
    TwoPages f;
    EXPECT_EQ(f.review.number(f.a1), 1);
    EXPECT_EQ(f.review.number(f.a2), 2);
    EXPECT_EQ(f.review.number(f.b1), 3);
    EXPECT_EQ(f.review.pinCount(), 3);
    EXPECT_EQ(f.review.number(QUuid::createUuid()), std::nullopt);

    // With the first pin gone, the second page's pin moves from 3 to 2; removing the whole first
    // page then makes it 1.
    f.review.deletePin(f.a1);
    EXPECT_EQ(f.review.number(f.b1), 2);
    f.review.removePage(f.a);
    EXPECT_EQ(f.review.number(f.b1), 1);
    EXPECT_EQ(f.review.number(f.a2), std::nullopt);
    EXPECT_EQ(f.review.pinCount(), 1);
}

TEST(ScreenReviewTest, EditsNamingNothingLeaveTheReviewAsItWas)
{
    TwoPages f;
    // One highlight is needed so that the indexes -1 and 1 lie just outside a list that is not
    // empty.
    f.review.addHighlight(f.a, {0.1, 0.1, 0.2, 0.2});
    // A full copy, so the comparison after all the calls notices a change anywhere in the review.
    const ScreenReview before = f.review;
    const QUuid nobody = QUuid::createUuid();

    EXPECT_EQ(f.review.addPin(nobody, {0.5, 0.5}), std::nullopt);
    f.review.movePin(nobody, {0.9, 0.9});
    f.review.setText(QStringLiteral("lost"), nobody);
    f.review.deletePin(nobody);
    f.review.removePage(nobody);
    f.review.addHighlight(nobody, {0.1, 0.1, 0.2, 0.2});
    f.review.deleteHighlight(0, nobody);
    f.review.deleteHighlight(-1, f.a);
    f.review.deleteHighlight(1, f.a);
    EXPECT_EQ(f.review, before);

    // The one valid index does delete, which shows that the calls above failed because of their
    // arguments.
    f.review.deleteHighlight(0, f.a);
    EXPECT_TRUE(f.review.pages[0].highlights.isEmpty());
}

TEST(ScreenReviewTest, PinEditsStoreExactlyWhatTheyAreGiven)
{
    TwoPages f;
    const QString text = QStringLiteral("  keep\nthis \r\n");
    f.review.setText(text, f.b1);
    // The ordinary constructor would clamp this point. Moving a pin adds no clamping of its own,
    // so a point outside the capture is stored as given.
    f.review.movePin(f.b1, NormalizedPoint::unclamped(1.5, -0.5));
    const pellandrine::ReviewPin& pin = f.review.pages[1].pins[0];
    EXPECT_EQ(pin.text, text);
    EXPECT_EQ(pin.point.x, 1.5);
    EXPECT_EQ(pin.point.y, -0.5);
}

// Two pages may share an id. A new pin goes to the first of them alone, but removing the id takes
// out both.
TEST(ScreenReviewTest, AddPageDoesNotCheckForAUsedIdAndEditsActOnTheFirstPage)
{
    ScreenReview review;
    const QUuid id = QUuid::createUuid();
    review.addPage(id);
    review.addPage(id);
    ASSERT_EQ(review.pages.size(), 2);
    ASSERT_TRUE(review.addPin(id, {0.5, 0.5}));
    EXPECT_EQ(review.pages[0].pins.size(), 1);
    EXPECT_TRUE(review.pages[1].pins.isEmpty());
    review.removePage(id);
    EXPECT_TRUE(review.pages.isEmpty());
}

TEST(ScreenReviewTest, HighlightsBelowTheMinimumOrNotANumberAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double width, height;
        bool kept;
    };
    // A side of 0.005 is kept and one of 0.004 is refused, whichever side it is. Comparisons with
    // NaN are false, so a test for "too small" would let it pass; a side has to prove that it is
    // large enough.
    const Case cases[] = {
        {0.005, 0.005, true}, {0.004, 0.5, false}, {0.5, 0.004, false}, {nan, 0.5, false}, {0.5, nan, false},
        {-0.5, 0.5, false},   {1, 1, true},
    };
    for (const Case& c : cases) {
        ScreenReview review;
        const QUuid page = QUuid::createUuid();
        review.addPage(page);
        review.addHighlight(page, {0.1, 0.1, c.width, c.height});
        EXPECT_EQ(review.pages[0].highlights.size(), c.kept ? 1 : 0) << c.width << " x " << c.height;
    }
}

TEST(ScreenReviewTest, MarkdownOfTheExampleReview)
{
    ScreenReview review;
    const QUuid first = QUuid::createUuid();
    review.addPage(first);
    review.addPage(QUuid::createUuid());
    // The run of two line breaks becomes one space and the space at the end goes, but the double
    // space inside the note stays.
    review.setText(QStringLiteral("Fix  this\n\nnow "), *review.addPin(first, {0.1, 0.1}));
    review.addPin(first, {0.2, 0.2});
    // Highlights are never written.
    review.addHighlight(review.pages[1].id, {0.1, 0.1, 0.2, 0.2});

    // A page without pins says so even if it has a highlight, and a pin without text still takes
    // its number.
    EXPECT_EQ(review.markdown(QStringLiteral("T")),
              QStringLiteral("# T\n\n## Capture 1\n\n1. Fix  this now\n2. (no text)\n\n## Capture 2\n\nNo notes.\n"));
    // A review without pages is just the heading. The title is written as given, its asterisks
    // included.
    EXPECT_EQ(ScreenReview().markdown(QStringLiteral("Screen review · *x*")), QStringLiteral("# Screen review · *x*\n"));
}

TEST(ScreenReviewTest, MarkdownCleansEveryKindOfLineBreak)
{
    struct Case {
        const char16_t* text;
        const char16_t* line;
    };
    // A run of different breaks gives a single space, not one for each. Trimming at the ends also
    // takes the no-break space and the ideographic space, and a note of nothing but space counts
    // as having no text. Markdown signs in a note are passed on without escaping.
    const Case cases[] = {
        {u"a\nb", u"1. a b"},
        {u"a\vb", u"1. a b"},
        {u"a\fb", u"1. a b"},
        {u"a\rb", u"1. a b"},
        {u"a\r\nb", u"1. a b"},
        {u"a\u0085b", u"1. a b"},
        {u"a\u2028b", u"1. a b"},
        {u"a\u2029b", u"1. a b"},
        {u"a\n\r\n\u2029b", u"1. a b"},
        {u"\t a  b\u00A0\u3000", u"1. a  b"},
        {u" \n\t\r\n\u2028 ", u"1. (no text)"},
        {u"", u"1. (no text)"},
        {u"**bold** # not a heading", u"1. **bold** # not a heading"},
    };
    for (const Case& c : cases) {
        // A new review for each row keeps the pin's number at 1, which the expected lines rely on.
        ScreenReview review;
        const QUuid page = QUuid::createUuid();
        review.addPage(page);
        review.setText(QString::fromUtf16(c.text), *review.addPin(page, {0.5, 0.5}));
        const QString want = QStringLiteral("# T\n\n## Capture 1\n\n") + QString::fromUtf16(c.line) + QLatin1Char('\n');
        EXPECT_EQ(review.markdown(QStringLiteral("T")), want) << QString::fromUtf16(c.text).toStdString();
    }
}

} // namespace
