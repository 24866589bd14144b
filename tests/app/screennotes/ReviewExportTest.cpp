/*
 * Checks how a screen review turns into PNG images and into a PDF. A test builds a snapshot
 * through the shared fixture, hands it to the exporter with a target inside a temporary folder,
 * and then compares two things that must agree: the outcome the exporter returns and the files
 * that are really on disk. The images are read back with QImage. The PDF is read back with the
 * poppler command line tools, so its page count, page width and text are checked just where those
 * tools are installed.
 */
#include "screennotes/ReviewExport.h"

#include "screennotes/ReviewRenderer.h"
#include "support/ViewHarness.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using pellandrine::ScreenReview;
using quorvelle::ReviewExport;

namespace {

// A review of `pages` pages, each with a plain picture of `size` and one noted pin at its centre;
// the pages listed in `withoutPicture` keep no picture.
ReviewExport::Snapshot reviewExportFixture(int pages, QSize size, const QList<int>& withoutPicture = {})
{
    // A page without a picture has no entry in `images` at all, rather than a null image under its
    // id. The notes count from 1, so index 1 carries "note on page 2".
    ReviewExport::Snapshot snapshot;
    snapshot.title = QStringLiteral("Screen review · 13 Dec 2026, 09:41");
    for (int i = 0; i < pages; ++i) {
        const QUuid id = QUuid::createUuid();
        snapshot.review.addPage(id);
        const std::optional<QUuid> pin = snapshot.review.addPin(id, {0.5, 0.5});
        snapshot.review.setText(QStringLiteral("note on page %1").arg(i + 1), *pin);
        if (!withoutPicture.contains(i)) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(QColor(30, 90, 200));
            snapshot.images.insert(id, image);
        }
    }
    return snapshot;
}

// Empty when the tool is not on the PATH, which the PDF test uses to decide whether to go on.
QString reviewExportTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Gives back standard output alone; the exit code is not looked at. A program that cannot start or
// takes longer than 60 seconds yields an empty string, so the caller's check of the text fails
// rather than hangs.
QString reviewExportRun(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ReviewExportTest, ImageNamesAreTheChosenNameForOnePageAndNumberedBesideItForMore)
{
    struct Case {
        QString chosen;
        int pages;
        QStringList names;
    };
    // One page keeps the chosen name and gains ".png" if it has no extension. From two pages on, a
    // space and the number go in front of the extension, counted from 1. No pages give no names.
    const Case cases[] = {
        {"/d/Screen Review.png", 1, {"/d/Screen Review.png"}},
        {"/d/Report.png", 3, {"/d/Report 1.png", "/d/Report 2.png", "/d/Report 3.png"}},
        // Only the last extension goes.
        {"/d/v1.2 notes.png", 2, {"/d/v1.2 notes 1.png", "/d/v1.2 notes 2.png"}},
        {"/d/Report", 1, {"/d/Report.png"}},
        {"/d/Report.png", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReviewExport::pngTargets(c.chosen, c.pages), c.names) << c.chosen.toStdString() << " " << c.pages;
    // A single image lands under the very name the user chose, so there is nothing to explain.
    EXPECT_TRUE(ReviewExport::pngMessage(1).isEmpty());
    EXPECT_EQ(ReviewExport::pngMessage(2),
              "Each capture is one image: Screen Review 1.png, Screen Review 2.png, and so on.");
}

TEST(ReviewExportTest, ImagesAreWrittenAtThePixelSizeWithTheirMarksAndAPageWithoutPictureKeepsItsNumberFree)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The second page has no picture. The third must still become "Report 3.png", so that a file's
    // number matches its page in the review.
    const ReviewExport::Snapshot snapshot = reviewExportFixture(3, QSize(1000, 600), {1});
    const QString chosen = folder.filePath("Report.png");
    // Replaced: the user agreed to it before.
    QFile old(folder.filePath("Report 3.png"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The names looked for are the numbered ones. With three pages "Report.png" itself is not a
    // target, and of the three that are, just the third exists yet.
    EXPECT_EQ(ReviewExport::existingPngTargets(chosen, 3), QStringList{folder.filePath("Report 3.png")});

    const ReviewExport::Outcome outcome = ReviewExport::writePNGs(snapshot, chosen);

    EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.written, (QStringList{folder.filePath("Report 1.png"), folder.filePath("Report 3.png")}));
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Report 2.png")));
    // The word "old" is no image, so loading the file at all shows that its former content was
    // replaced.
    const QImage third(folder.filePath("Report 3.png"));
    ASSERT_FALSE(third.isNull());
    EXPECT_EQ(third.size(), QSize(1000, 600));
    // The picture at a corner, the pin's badge (28 pixels at this width) over the centre.
    EXPECT_EQ(third.pixelColor(5, 5), QColor(30, 90, 200));
    // The pin at (0.5, 0.5) of 1000 x 600 falls on (500, 300). A badge 28 pixels wide reaches 14
    // to either side, so 10 pixels to the left is still on it, while (5, 5) is plain picture.
    const QColor badge = third.pixelColor(500 - 10, 300);
    EXPECT_NEAR(badge.redF(), quorvelle::ReviewRenderer::pinColor().redF(), 0.05);
    EXPECT_NEAR(badge.greenF(), quorvelle::ReviewRenderer::pinColor().greenF(), 0.05);
}

TEST(ReviewExportTest, AFileThatCannotBeWrittenIsReportedAndTheOthersAreStillWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder under the second image's name makes that one write fail whatever the permissions of
    // the user running the test.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Report 2.png"));
    const ReviewExport::Snapshot snapshot = reviewExportFixture(3, QSize(400, 300));

    const ReviewExport::Outcome images = ReviewExport::writePNGs(snapshot, folder.filePath("Report.png"));
    EXPECT_FALSE(images.ok());
    EXPECT_TRUE(images.error.contains("Report 2.png")) << images.error.toStdString();
    // The third image comes after the failed one, so its presence shows that the loop does not
    // stop at the first error.
    EXPECT_EQ(images.written, (QStringList{folder.filePath("Report 1.png"), folder.filePath("Report 3.png")}));

    // A folder in place of the file, a folder that is gone: nothing is claimed written.
    for (const QString& target : {folder.filePath("Report 2.png"), folder.filePath("gone/Review.pdf")}) {
        const ReviewExport::Outcome pdf = ReviewExport::writePDF(snapshot, target);
        EXPECT_FALSE(pdf.ok()) << target.toStdString();
        EXPECT_TRUE(pdf.written.isEmpty());
    }
    const ReviewExport::Outcome gone = ReviewExport::writePNGs(snapshot, folder.filePath("gone/Review.png"));
    EXPECT_FALSE(gone.ok());
    EXPECT_TRUE(gone.written.isEmpty());
}

TEST(ReviewExportTest, APdfHasAPagePerPictured842PointsWideWithItsNotesAndNoneWithoutAnyPicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Three pages with the middle one lacking a picture give two PDF pages, whose captions still
    // count the whole review: "Capture 1 of 3" and then "Capture 3 of 3".
    ReviewExport::Snapshot snapshot = reviewExportFixture(3, QSize(1920, 1080), {1});
    // Plain text as typed, whatever it looks like.
    snapshot.review.setText(QStringLiteral("**not bold** שלום"), snapshot.review.pages[2].pins[0].id);
    const QString path = folder.filePath("Screen Review.pdf");

    const ReviewExport::Outcome outcome = ReviewExport::writePDF(snapshot, path);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.written, QStringList{path});

    // With no picture on either page there is nothing to put on paper: the export fails and must
    // not leave an empty file behind.
    const ReviewExport::Outcome empty = ReviewExport::writePDF(reviewExportFixture(2, QSize(10, 10), {0, 1}),
                                                               folder.filePath("empty.pdf"));
    EXPECT_FALSE(empty.ok());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("empty.pdf")));

    const QString pdfinfo = reviewExportTool("pdfinfo");
    const QString pdftotext = reviewExportTool("pdftotext");
    // The checks above have run by now. Skipping here also leaves out the sample pictures at the
    // end.
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/bootstrap)";
    const QString info = reviewExportRun(pdfinfo, {path});
    // pdfinfo pads its columns, hence the run of blanks. The line break after the 2 keeps a count
    // such as 20 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x "))) << info.toStdString();
    // The "-" sends the text to standard output, which is what the helper returns.
    const QString text = reviewExportRun(pdftotext, {path, "-"});
    EXPECT_TRUE(text.contains("Capture 1 of 3")) << text.toStdString();
    EXPECT_TRUE(text.contains("Capture 3 of 3"));
    EXPECT_TRUE(text.contains("note on page 1"));
    EXPECT_TRUE(text.contains("**not bold**"));
    EXPECT_FALSE(text.contains("note on page 2"));

    // For a look: a two-page review as images and as PDF pages.
    ReviewExport::Snapshot shown = reviewExportFixture(2, QSize(1280, 720));
    shown.review.addHighlight(shown.review.pages[0].id, {0.1, 0.1, 0.3, 0.25});
    shown.review.addPin(shown.review.pages[1].id, {0.9, 0.9});
    const QString images = testing_support::ViewHarness::screenshotPath("screen-notes-export.png");
    EXPECT_TRUE(ReviewExport::writePNGs(shown, images).ok());
    const QString shownPdf = folder.filePath("shown.pdf");
    ASSERT_TRUE(ReviewExport::writePDF(shown, shownPdf).ok());
    const QString pdftoppm = reviewExportTool("pdftoppm");
    if (!pdftoppm.isEmpty()) {
        // At 72 dots per inch a point is a pixel, so the 842 point page comes out 842 pixels wide.
        // The result is for the eye and is not checked.
        reviewExportRun(pdftoppm, {"-r", "72", "-png", shownPdf,
                                   testing_support::ViewHarness::screenshotPath("screen-notes-export-pdf")});
    }
}

} // namespace
