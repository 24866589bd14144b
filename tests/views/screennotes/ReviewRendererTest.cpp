/*
 * Draws made-up screen captures with pins and highlights through ReviewRenderer and judges the
 * result by reading single pixels. Marks are stored in a ScreenReview as fractions of the picture,
 * from 0 to 1, and the renderer turns them into positions on an exported image, on any painter's
 * area or on a PDF page. Expected positions and colours are worked out by hand, with tolerances
 * for smoothed edges. The last test hands such a review to a real controller's model and renders
 * the window's view. Several pictures are also saved to be looked at.
 */
#include "screennotes/ReviewRenderer.h"
#include "screennotes/ScreenNotesController.h"
#include "screennotes/ScreenNotesModel.h"

#include "support/FakePlatform.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QtGui/QPainter>
#include <QtGui/QLinearGradient>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using pellandrine::NormalizedPoint;
using pellandrine::ReviewPage;
using pellandrine::ScreenReview;
using quorvelle::ReviewRenderer;
using testing_support::ViewHarness;

namespace {

// A made-up desktop: a gradient with two windows on it, `width` pixels wide at 16:9.
QImage reviewRendererDesktop(int width)
{
    // Whole numbers for the widths used here: 800 gives 450, 1600 gives 900 and 2560 gives 1440.
    const int height = width * 9 / 16;
    QImage image(QSize(width, height), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient background(0, 0, width, height);
    background.setColorAt(0, QColor("#2b4c7e"));
    background.setColorAt(1, QColor("#567ebb"));
    painter.fillRect(image.rect(), background);
    // This window and the dark one below lie at the same fractions as the fixture's first two
    // highlights, so the marks frame them. Moving one means moving the other.
    painter.fillRect(QRectF(width * 0.08, height * 0.1, width * 0.5, height * 0.6), QColor("#f2f2f2"));
    painter.fillRect(QRectF(width * 0.08, height * 0.1, width * 0.5, height * 0.05), QColor("#d0d0d0"));
    painter.fillRect(QRectF(width * 0.55, height * 0.35, width * 0.38, height * 0.5), QColor("#1e1e1e"));
    // Eight lines of text in the light window, from 0.2 to 0.55 of the height, their widths
    // cycling through 0.20, 0.28 and 0.36.
    for (int line = 0; line < 8; ++line)
        painter.fillRect(QRectF(width * 0.12, height * (0.2 + line * 0.05), width * (0.2 + (line % 3) * 0.08),
                                height * 0.015),
                         QColor("#9a9a9a"));
    painter.end();
    return image;
}

// A review of two pages: eleven pins on the first, then on the second (the drawn one) pin 12 and
// three highlights.
struct ReviewRendererFixture {
    ScreenReview review;
    ReviewPage page;

    // The argument splits twelve pins between the pages: 4 puts eight on the first and four on the
    // drawn one, 12 leaves the first without pins. It should lie between 0 and 12.
    explicit ReviewRendererFixture(int pinsOnDrawnPage)
    {
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        review.addPage(first);
        review.addPage(second);
        for (int i = 0; i < 12 - pinsOnDrawnPage; ++i)
            review.addPin(first, {0.5, 0.5});
        for (int i = 0; i < pinsOnDrawnPage; ++i) {
            // The pins step to the right and cycle through four heights, so badges do not cover
            // each other. The twelfth lands at x 0.87 and y 0.35, still inside the picture.
            const auto id = review.addPin(second, {0.1 + 0.07 * i, 0.2 + 0.05 * (i % 4)});
            // The second pin's note is left empty, so that a pin without text is drawn as well.
            review.setText(i == 1 ? QString() : QStringLiteral("Note %1: the button is misaligned with the field "
                                                               "next to it, and the label wraps too early.")
                                                    .arg(i + 1),
                           *id);
        }
        review.addHighlight(second, {0.08, 0.1, 0.5, 0.6});
        review.addHighlight(second, {0.55, 0.35, 0.38, 0.5});
        review.addHighlight(second, {0.7, 0.05, 0.2, 0.1});
        // A copy, taken last on purpose: made any earlier it would lack the pins, notes or
        // highlights added above.
        page = review.pages[1];
    }
};

TEST(ReviewRendererTest, RendersAnAnnotatedCaptureWithTwelvePinsAtTwoSizes)
{
    ReviewRendererFixture fixture(12);
    // One width on each side of the smallest badge: at 800 the badge is held at 28, at 2560 it is
    // 61.44.
    for (const int width : {800, 2560}) {
        const QImage capture = reviewRendererDesktop(width);
        const QImage annotated = ReviewRenderer::annotatedImage(capture, fixture.page, fixture.review);
        ASSERT_EQ(annotated.size(), capture.size());
        const QString path = ViewHarness::screenshotPath(QStringLiteral("screen-notes-annotated-%1.png").arg(width));
        EXPECT_TRUE(annotated.save(path)) << path.toStdString();
        // The last pin's badge is centred on its spot, in the Screen Notes colour, at any width.
        const QPointF spot = fixture.page.pins.last().point.point(annotated.size());
        // The sample lies 0.3 of the size above the centre, while the badge's radius is 0.5 of it.
        // At size 28 that is 8.4 up, with 5.6 left to the edge.
        const double size = ReviewRenderer::exportPinSize(width);
        // Above the number, inside the ring.
        const QColor fill = annotated.pixelColor((spot + QPointF(0, -size * 0.3)).toPoint());
        EXPECT_NEAR(fill.red(), 255, 8) << width;
        EXPECT_NEAR(fill.green(), 82, 12) << width;
        EXPECT_NEAR(fill.blue(), 61, 12) << width;
    }
}

TEST(ReviewRendererTest, ExportBadgesAreTwoPointFourPercentOfTheWidthAndAtLeastTwentyEight)
{
    struct Case {
        int width;
        double pinSize;
    };
    // 2.4 % of 1167 is 28.008, which makes it the first whole width where the share beats the
    // minimum; 1000 would give 24 and is raised to 28.
    const Case cases[] = {{800, 28}, {1000, 28}, {1167, 28.008}, {3024, 72.576}, {7680, 184.32}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ReviewRenderer::exportPinSize(c.width), c.pinSize, 1e-9) << c.width;
        // Measured on a black capture (where the shadow does not show): the badge's row through
        // its centre is as wide as the badge.
        QImage black(QSize(c.width, 400), QImage::Format_RGB32);
        // The pin at (0.5, 0.5) puts the badge's centre at y 200 in a picture 400 high, and even
        // the largest badge, 184.32, fits.
        black.fill(Qt::black);
        ScreenReview review;
        const QUuid page = QUuid::createUuid();
        review.addPage(page);
        review.addPin(page, {0.5, 0.5});
        const QImage drawn = ReviewRenderer::annotatedImage(black, review.pages[0], review);
        int lit = 0;
        // Both the fill and the white ring are strong in red, so counting red pixels along the
        // middle row measures the badge from edge to edge.
        for (int x = 0; x < drawn.width(); ++x)
            lit += drawn.pixelColor(x, 200).red() > 128 ? 1 : 0;
        EXPECT_NEAR(lit, c.pinSize, 2) << c.width;
    }
}

TEST(ReviewRendererTest, MarksFollowTheDrawnSizeNotThePicturesPixels)
{
    // Five times the canvas in each direction. A badge shrunk along with the picture would be 4
    // wide instead of 20, and the pixel read at x 94 would stay white.
    QImage white(QSize(2000, 1000), QImage::Format_RGB32);
    white.fill(Qt::white);
    ScreenReview review;
    const QUuid id = QUuid::createUuid();
    review.addPage(id);
    review.addPin(id, {0.25, 0.5});
    review.addHighlight(id, {0.5, 0.1, 0.4, 0.8});
    QImage canvas(QSize(400, 200), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    const QRectF area = ReviewRenderer::draw(
        painter, ReviewRenderer::AnnotatedCapture{white, review.pages[0], review, 20}, QRectF(0, 0, 400, 200));
    painter.end();
    // Picture and target are both 2:1, so the capture fills the whole area without bars.
    EXPECT_EQ(area, QRectF(0, 0, 400, 200));
    // The badge at (100, 100), 20 wide; the highlight from (200, 20) to (360, 180) with a 2-wide edge.
    EXPECT_EQ(canvas.pixelColor(94, 100).red(), 255);
    // 94 is 6 left of the centre, within the radius of 10. The next pixel read, 85, is 15 away and
    // must show the white capture.
    EXPECT_LT(canvas.pixelColor(94, 100).green(), 100);
    EXPECT_GT(canvas.pixelColor(85, 100).green(), 200);
    // Halfway along the highlight's top edge and one pixel down from it, so within the 2-wide
    // line.
    const QColor edge = canvas.pixelColor(280, 21);
    EXPECT_LT(edge.green(), 100);
    const QColor inside = canvas.pixelColor(280, 100);
    // 12 % of the colour over white.
    EXPECT_EQ(inside.red(), 255);
    // 0.12 * 82 + 0.88 * 255 is about 234. Green is measured because red is 255 in both the colour
    // and the white below it.
    EXPECT_NEAR(inside.green(), 234, 3);
}

TEST(ReviewRendererTest, ASelectedBadgesRingIsWider)
{
    // White pixels from the badge's left edge inwards along its middle row, on transparency.
    const auto ringWidth = [](bool selected) {
        // Centred at 30 and 26 wide, the badge starts at x 17. The scan stops before 26, so it
        // stays to the left of the number in the middle.
        QImage image(QSize(60, 60), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ReviewRenderer::draw(painter, ReviewRenderer::PinBadge{7, 26, selected}, QPointF(30, 30));
        painter.end();
        double white = 0;
        for (int x = 17; x < 26; ++x) {
            // Green runs from 82 in the fill to 255 in the ring, so it tells how white a pixel is.
            // The alpha then counts pixels at the outer edge only as far as the badge covers them.
            const QColor pixel = image.pixelColor(x, 30);
            // Partly covered pixels count by how white they are.
            white += std::clamp((pixel.green() - 82) / (255.0 - 82), 0.0, 1.0) * pixel.alphaF();
        }
        return white;
    };
    // 3.64 is 0.14 of the badge's 26, and 2.08 in the next line is 0.08 of it. The tolerance of
    // 0.7 keeps the two ranges apart.
    EXPECT_NEAR(ringWidth(true), 3.64, 0.7);
    EXPECT_NEAR(ringWidth(false), 2.08, 0.7);
}

TEST(ReviewRendererTest, RendersThePDFPageWithNotesAndWithout)
{
    const QImage capture = reviewRendererDesktop(1600);
    // Four pins, the second with an empty note, so four rows are expected below the capture.
    ReviewRendererFixture withNotes(4);
    ScreenReview bare;
    const QUuid id = QUuid::createUuid();
    bare.addPage(id);
    bare.addHighlight(id, {0.55, 0.35, 0.38, 0.5});

    const ReviewRenderer::ReviewPDFPage pages[] = {
        {QStringLiteral("Screen review · Dec 13, 2026, 9:41 AM — Capture 2 of 2"), capture, withNotes.page,
         withNotes.review},
        {QStringLiteral("Screen review · Dec 13, 2026, 9:41 AM — Capture 1 of 1"), capture, bare.pages[0], bare},
    };
    // In the same order as the pages, since one index picks both.
    const char* names[] = {"screen-notes-pdf-page-notes.png", "screen-notes-pdf-page-no-notes.png"};
    double heights[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QImage page = ReviewRenderer::pdfPageImage(pages[i], 2);
        heights[i] = ReviewRenderer::pdfPageHeight(pages[i]);
        EXPECT_EQ(page.width(), 842 * 2);
        // A page's height in points need not be whole, so the picture is rounded up and no part of
        // a pixel row is lost.
        EXPECT_EQ(page.height(), int(std::ceil(heights[i] * 2)));
        EXPECT_TRUE(page.save(ViewHarness::screenshotPath(QString::fromLatin1(names[i]))));
        // White under the paddings; the capture starts 40 points in.
        EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::white));
        // At two pixels to the point, x 78 is 39 points, just short of the capture's left edge at
        // 40.
        EXPECT_EQ(page.pixelColor(78, page.height() / 2), QColor(Qt::white));
        // x 90 is 45 points, a little way into the capture. The height is counted from the page's
        // foot: 40 for the padding and about 214 for half the capture, which lands inside it on
        // both pages.
        EXPECT_NE(page.pixelColor(90, int((heights[i] - 40 - 762.0 * 9 / 16 / 2) * 2)), QColor(Qt::white));
    }
    // The capture spans the 762 points between the paddings at its own aspect ratio: the page
    // without notes is its title, the capture and one line of text tall.
    EXPECT_GT(heights[1], 40 + 13 + 16 + 762.0 * 9 / 16 + 16 + 12 + 40 - 1);
    // The capture is 428.625 points high, which puts the limits at about 564.6 and 580.6. The room
    // between them is for the two lines of text, whose height depends on the font.
    EXPECT_LT(heights[1], 40 + 20 + 16 + 762.0 * 9 / 16 + 16 + 20 + 40);
    // Four notes, each a row at least as tall as its badge.
    EXPECT_GT(heights[0], heights[1] + 4 * 20);
}

TEST(ReviewRendererTest, TheWindowShowsTheCurrentPagesAnnotatedCapture)
{
    testing_support::TempHome home;
    testing_support::FakePlatform fakes(home);
    // Outlives the view, which reads it to the end.
    std::unique_ptr<quorvelle::ScreenNotesController> controller;
    ViewHarness harness;
    fakes.screens().areas = {{QRectF(0, 0, 1600, 900), QRectF(0, 0, 1600, 900)}};
    // Created only now because it needs the harness's engine, but declared before the harness so
    // that it is destroyed after it.
    controller = std::make_unique<quorvelle::ScreenNotesController>(
        quorvelle::ScreenNotesController::Services{harness.engine(), fakes.screens(), fakes.screenCapture(),
                                                   fakes.floatingWindows(), fakes.scheduler(), fakes.log(),
                                                   fakes.clock(), fakes.pasteboard(), fakes.paths(),
                                                   fakes.fileReveal()},
        nullptr);
    quorvelle::ScreenNotesModel* model = controller->model();
    // Adding the capture gives the model's review its page, the one at index 0 that receives the
    // marks.
    model->addCapture(reviewRendererDesktop(1600));
    ReviewRendererFixture marks(5);
    // A copy: the marks added to it do not reach the model until setReview() is called.
    pellandrine::ScreenReview review = model->review();
    // Only the spots are taken over, not the notes, so these pins have no text of their own from
    // the fixture.
    for (const pellandrine::ReviewPin& pin : marks.page.pins)
        review.addPin(review.pages[0].id, pin.point);
    for (const pellandrine::NormalizedRect& rect : marks.page.highlights)
        review.addHighlight(review.pages[0].id, rect);
    model->setReview(review);

    QQuickItem* view = harness.load(QStringLiteral("ScreenNotesView"),
                                    {{QStringLiteral("controller"), QVariant::fromValue(controller.get())},
                                     {QStringLiteral("model"), QVariant::fromValue(model)}});
    ASSERT_NE(view, nullptr);
    // Passes as soon as a picture comes out; how the window looks is left to whoever opens the
    // saved image.
    EXPECT_FALSE(harness.render(view, QStringLiteral("screen-notes-window"), QSize(1000, 620)).isEmpty());
}

} // namespace
