#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "clipboard/ClipboardModel.h"
#include "clipboard/ClipThumbnailProvider.h"
#include "platform/linux/FileUserDefaults.h"
#include "clipboard/ClipboardPreferences.h"

#include <PellandrineCore/clipboard/ClipFiles.h>
#include <PellandrineCore/clipboard/ClipboardLibrary.h>
#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/JsonFields.h>

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include <sys/stat.h>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::ClipboardLibrary;
namespace ClipFiles = pellandrine::ClipFiles;
using pellandrine::ClipFilter;
using pellandrine::ClipItem;
using pellandrine::ClipKind;

namespace {

const QString kText = QStringLiteral("text/plain;charset=utf-8");

QByteArray imageBytes(const char* format, QColor color = Qt::red)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The permission bits, as in 0600.
unsigned mode(const QString& path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

QString digestName(const QByteArray& png)
{
    return QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex()) + ".png";
}

class ClipboardModelTest : public ::testing::Test {
protected:
    ClipboardModelTest() { fakes.pasteboard().copyText("on the clipboard before start"); }

    ClipboardModel& model()
    {
        if (!m_model)
            m_model = std::make_unique<ClipboardModel>(
                ClipboardModel::Services{*fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(),
                                         fakes.pasteboard(), "quorvelle", maxLibraryBytes},
                settings);
        return *m_model;
    }
    FakePasteboard& pasteboard() { return fakes.pasteboard(); }

    // One poll, and the reading of the copy it started (on the worker) to its end.
    void poll()
    {
        model().pollPasteboard();
        QDeadlineTimer deadline(5000);
        while (model().isCapturing() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(model().isCapturing());
    }

    // Another application copies; the model's next poll sees it.
    void copied(const QString& text, std::optional<QString> app = std::nullopt)
    {
        model();
        pasteboard().copyText(text, std::move(app));
        poll();
    }
    [[nodiscard]] QStringList texts() const
    {
        QStringList out;
        for (const ClipItem& item : m_model->library().items)
            out.append(item.text.value_or("<" + item.imageFileName.value_or("none") + ">"));
        return out;
    }
    [[nodiscard]] ClipboardLibrary stored() const
    {
        // Saves run on the model's worker.
        m_model->finishSaving();
        auto loaded = pellandrine::JSONFileStore(m_model->libraryPath()).load<ClipboardLibrary>([] {
            return ClipboardLibrary{};
        });
        EXPECT_TRUE(loaded.ok());
        return loaded.ok() ? loaded.value() : ClipboardLibrary{};
    }
    [[nodiscard]] const ClipItem& item(qsizetype i) const { return m_model->library().items.at(i); }
    // The application quits: the model goes without anyone waiting for its saves.
    void quit() { m_model.reset(); }

    TempHome home;
    FakePlatform fakes{home};
    ClipboardPreferences settings{fakes.defaults()};
    qint64 maxLibraryBytes = ClipboardModel::kMaxLibraryBytes;

private:
    std::unique_ptr<ClipboardModel> m_model;
};

TEST_F(ClipboardModelTest, RecordsOnlyCopiesMadeAfterStartAndAPollWithoutChangeReadsOnlyTheCounter)
{
    poll();
    EXPECT_TRUE(model().library().items.isEmpty());
    EXPECT_EQ(pasteboard().contentReads(), 0);

    copied("  hello  ", "org.gnome.TextEditor");
    ASSERT_EQ(model().library().items.size(), 1);
    // Kept exactly as copied.
    EXPECT_EQ(item(0).text, "  hello  ");
    EXPECT_EQ(item(0).kind, ClipKind::text);
    EXPECT_EQ(item(0).sourceBundleID, "org.gnome.TextEditor");
    EXPECT_EQ(item(0).createdAt, fakes.clock().now());
    EXPECT_EQ(model().currentItemID(), item(0).id);
    EXPECT_EQ(stored(), model().library());

    const int reads = pasteboard().contentReads();
    const int counterReads = pasteboard().changeCountReads;
    poll();
    EXPECT_EQ(pasteboard().contentReads(), reads);
    EXPECT_EQ(pasteboard().changeCountReads, counterReads + 1);

    // The same text again: one clip, its first identity, at the front.
    const QUuid first = item(0).id;
    copied("https://example.org/a");
    copied("  hello  ");
    EXPECT_EQ(texts(), QStringList({"  hello  ", "https://example.org/a"}));
    EXPECT_EQ(item(0).id, first);
    EXPECT_EQ(item(1).kind, ClipKind::link);
}

TEST_F(ClipboardModelTest, CapturePaths)
{
    const QByteArray png = imageBytes("PNG");
    const QByteArray bmp = imageBytes("BMP", Qt::blue);
    QImage converted = QImage::fromData(bmp);
    QByteArray convertedPng;
    QBuffer buffer(&convertedPng);
    buffer.open(QIODevice::WriteOnly);
    converted.save(&buffer, "PNG");

    struct Case {
        const char* name;
        QMap<QString, QByteArray> offered;
        std::optional<QString> app;
        std::optional<ClipKind> kind; // nothing: no clip
        QString textOrImage;
    };
    const QList<Case> cases = {
        {"ignored application", {{kText, "secret"}}, "org.keepassxc.KeePassXC", {}, {}},
        {"other application", {{kText, "fine"}}, "org.gnome.Nautilus", ClipKind::text, "fine"},
        {"concealed marker", {{kText, "x"}, {"org.nspasteboard.ConcealedType", ""}}, {}, {}, {}},
        {"transient marker", {{kText, "x"}, {"org.nspasteboard.TransientType", ""}}, {}, {}, {}},
        {"generated marker", {{kText, "x"}, {"org.nspasteboard.AutoGeneratedType", ""}}, {}, {}, {}},
        {"password manager hint", {{kText, "hunter2"}, {"x-kde-passwordManagerHint", "secret"}}, {}, {}, {}},
        {"another hint", {{kText, "plain"}, {"x-kde-passwordManagerHint", "other"}}, {}, ClipKind::text, "plain"},
        {"files with icon and names",
         {{"text/uri-list", "file:///home/u/a%20b.txt\r\nhttps://example.org/\r\nfile:///home/u/dir\r\n"},
          {"image/png", png},
          {kText, "a b.txt\ndir"}},
         {}, ClipKind::file, "/home/u/a b.txt\n/home/u/dir"},
        {"web address list", {{"text/uri-list", "https://example.org/\r\n"}, {kText, "https://example.org/"}}, {},
         ClipKind::link, "https://example.org/"},
        {"image with a string", {{"image/png", png}, {kText, "caption"}}, {}, ClipKind::image, digestName(png)},
        {"image alone", {{"image/png", png}}, {}, ClipKind::image, digestName(png)},
        {"other image type", {{"image/bmp", bmp}}, {}, ClipKind::image, digestName(convertedPng)},
        {"blank text", {{kText, " \n\t "}}, {}, {}, {}},
        {"plain text type", {{"text/plain", "#abc"}}, {}, ClipKind::color, "#abc"},
        {"nothing usable", {{"application/x-thing", "x"}}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = model().library().items.size();
        pasteboard().copy(c.offered, c.app);
        poll();
        if (!c.kind) {
            EXPECT_EQ(model().library().items.size(), before);
            EXPECT_TRUE(model().currentItemID().isNull());
            continue;
        }
        ASSERT_EQ(model().library().items.size(), before + 1);
        EXPECT_EQ(item(0).kind, *c.kind);
        if (*c.kind == ClipKind::image) {
            EXPECT_EQ(item(0).text, std::nullopt);
            EXPECT_EQ(item(0).imageFileName, c.textOrImage);
            QFile file(model().imagePath(c.textOrImage));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(digestName(file.readAll()), c.textOrImage);
            EXPECT_EQ(mode(file.fileName()), 0600u);
            // The next image case is the same picture: folded into this clip, so drop it.
            model().deleteItems(QList<ClipItem>{item(0)}, false);
            EXPECT_FALSE(QFileInfo::exists(model().imagePath(c.textOrImage)));
        } else {
            EXPECT_EQ(item(0).text, c.textOrImage);
        }
    }
    EXPECT_TRUE(fakes.log().lines.isEmpty()) << fakes.log().lines.join('\n').toStdString();
}

// A folder "x" + line feed whose sub-folders spell the path of a private key: copied, stored, read
// again at the next start and taken back, it is the one folder it was, never the key. A name with
// a line feed pastes back as the one file it is.
TEST_F(ClipboardModelTest, AFileWhoseNameHoldsALineFeedStaysOneFileFromCopyToPaste)
{
    const QByteArray list = "file:///home/u/x%0A/home/u/.ssh/id_rsa\r\nfile:///home/u/b%5B1%5D%20c\r\n";
    const QStringList paths{"/home/u/x\n/home/u/.ssh/id_rsa", "/home/u/b[1] c"};
    model();
    pasteboard().copy({{"text/uri-list", list},
                       {"x-special/gnome-copied-files", "copy\nfile:///home/u/x%0A/home/u/.ssh/id_rsa"},
                       {kText, "x\n/home/u/.ssh/id_rsa\nb[1] c"}});
    poll();
    ASSERT_EQ(model().library().items.size(), 1);
    EXPECT_EQ(item(0).kind, ClipKind::file);
    EXPECT_EQ(item(0).filePaths, paths);

    model().finishSaving();
    quit();
    model();
    QDeadlineTimer deadline(60'000);
    while (model().isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(model().library().items.size(), 1);
    EXPECT_EQ(item(0).filePaths, paths);

    model().copy(item(0));
    EXPECT_EQ(pasteboard().offered.value("text/uri-list"), list);
    EXPECT_EQ(pasteboard().offered.value("x-special/gnome-copied-files"),
              "copy\nfile:///home/u/x%0A/home/u/.ssh/id_rsa\nfile:///home/u/b%5B1%5D%20c");
    // Our own write: not recorded again.
    poll();
    EXPECT_EQ(model().library().items.size(), 1);
}

// A picture that cannot be written is not lost: its clip names the file it is to go to, taking it
// back pastes the picture, and the file is written once the folder takes it.
TEST_F(ClipboardModelTest, AnImageThatCannotBeStoredWaitsInMemoryUntilItCanBe)
{
    // A file where the image folder belongs.
    const QString blocker = home.write(".local/share/Pellandrine/Clipboard/Images", "not a folder");
    model();
    const QByteArray png = imageBytes("PNG");
    pasteboard().copy({{"image/png", png}, {kText, "caption"}});
    poll();
    ASSERT_EQ(model().library().items.size(), 1);
    EXPECT_EQ(item(0).kind, ClipKind::image);
    EXPECT_EQ(item(0).imageFileName, digestName(png));
    EXPECT_EQ(model().unsavedImageCount(), 1);
    EXPECT_TRUE(fakes.log().contains("Pellandrine: cannot save clipboard image: "));

    model().copy(item(0));
    EXPECT_EQ(pasteboard().offered.value("image/png"), png);

    // The folder can be made again: the next attempt writes the picture and lets it go.
    ASSERT_TRUE(QFile::remove(blocker));
    model().writeUnsavedImages();
    model().finishSaving();
    QCoreApplication::processEvents();
    QFile file(model().imagePath(digestName(png)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
    EXPECT_EQ(model().unsavedImageCount(), 0);

    // A picture whose clip goes before there is room is never written.
    const QByteArray other = imageBytes("PNG", Qt::blue);
    ASSERT_TRUE(QDir(model().imageFolder()).removeRecursively());
    home.write(".local/share/Pellandrine/Clipboard/Images", "not a folder");
    pasteboard().copy({{"image/png", other}});
    poll();
    ASSERT_EQ(model().unsavedImageCount(), 1);
    model().deleteItems(QList<ClipItem>{item(0)}, false);
    EXPECT_EQ(model().unsavedImageCount(), 0);
}

// While the disk stays full, what waits in memory is bounded: a picture beyond the bound is not
// recorded, the shelf says why, the log says it once, and once a picture is written there is room
// again.
TEST_F(ClipboardModelTest, PicturesWaitingForRoomAreBoundedAndTheRestSaidOnce)
{
    const QString blocker = home.write(".local/share/Pellandrine/Clipboard/Images", "not a folder");
    model();
    const auto copyPicture = [&](int n) {
        pasteboard().copy({{"image/png", imageBytes("PNG", QColor::fromRgb(n * 7, 0, 255 - n))}});
        poll();
    };
    for (int n = 0; n < int(ClipboardModel::kMaxUnsavedImages); ++n)
        copyPicture(n);
    ASSERT_EQ(model().unsavedImageCount(), ClipboardModel::kMaxUnsavedImages);
    ASSERT_EQ(model().library().items.size(), ClipboardModel::kMaxUnsavedImages);
    EXPECT_TRUE(model().skippedNotice().isEmpty());

    for (int n = 100; n < 103; ++n)
        copyPicture(n);
    EXPECT_EQ(model().unsavedImageCount(), ClipboardModel::kMaxUnsavedImages);
    EXPECT_EQ(model().library().items.size(), ClipboardModel::kMaxUnsavedImages);
    EXPECT_EQ(model().skippedNotice(),
              QStringLiteral("Skipped a picture: 8 copied pictures already wait for room on the disk."));
    EXPECT_EQ(fakes.log().lines.filter("cannot keep a copied picture").size(), 1);
    // A picture already waiting, copied again, is the same clip and needs no more room.
    copyPicture(0);
    EXPECT_EQ(model().library().items.size(), ClipboardModel::kMaxUnsavedImages);
    EXPECT_EQ(model().library().items.first().imageFileName,
              digestName(imageBytes("PNG", QColor::fromRgb(0, 0, 255))));
    // Text is recorded all along.
    pasteboard().copy({{kText, "still here"}});
    poll();
    EXPECT_EQ(item(0).text, QStringLiteral("still here"));
    EXPECT_TRUE(model().skippedNotice().isEmpty());

    // Room again: the pictures are written, and the next one waits as before.
    ASSERT_TRUE(QFile::remove(blocker));
    model().writeUnsavedImages();
    model().finishSaving();
    QCoreApplication::processEvents();
    EXPECT_EQ(model().unsavedImageCount(), 0);
    copyPicture(200);
    EXPECT_EQ(item(0).kind, ClipKind::image);
}

// A copy that cannot be read is skipped, and the shelf is told why until a later copy is read.
TEST_F(ClipboardModelTest, ASkippedCopyLeavesTheChangeSeenNothingRecordedAndSaysWhy)
{
    const QString silent = QStringLiteral("Skipped a copy: the program stopped sending it.");
    const QString large = QStringLiteral("Skipped a copy larger than 64 MB.");
    const struct {
        const char* name;
        bool unanswered;
        QStringList unansweredTypes;
        QStringList tooLargeTypes;
        QString notice;
    } cases[] = {
        {"silent from the start", true, {}, {}, silent},
        {"silent before the text", false, {kText}, {}, silent},
        {"too large", false, {}, {kText}, large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pasteboard().unanswered = c.unanswered;
        pasteboard().unansweredTypes = c.unansweredTypes;
        pasteboard().tooLargeTypes = c.tooLargeTypes;
        QSignalSpy noticeChanged(&model(), &ClipboardModel::skippedNoticeChanged);
        copied("not read");
        EXPECT_TRUE(model().library().items.isEmpty());
        EXPECT_TRUE(model().currentItemID().isNull());
        EXPECT_EQ(model().skippedNotice(), c.notice);
        EXPECT_EQ(noticeChanged.size(), 1);
        // Seen: the owner answering later does not bring the change back.
        pasteboard().unanswered = false;
        pasteboard().unansweredTypes.clear();
        pasteboard().tooLargeTypes.clear();
        const int reads = pasteboard().contentReads();
        poll();
        EXPECT_EQ(pasteboard().contentReads(), reads);
        EXPECT_TRUE(model().library().items.isEmpty());
        EXPECT_EQ(model().skippedNotice(), c.notice);
        // The next copy read takes the notice away.
        copied("read");
        EXPECT_EQ(texts(), QStringList({"read"}));
        EXPECT_TRUE(model().skippedNotice().isEmpty());
        model().deleteItems(QList<QUuid>{item(0).id}, false);
    }
}

// The owner is asked on a worker: the poll returns at once however slowly it answers, and a copy
// it does not answer within the budget is skipped and logged once for that owner.
TEST_F(ClipboardModelTest, ReadingHoldsUpOnlyTheWorkerAndASilentOwnerIsLoggedOnce)
{
    model();
    pasteboard().answerDelay = std::chrono::milliseconds(300);
    pasteboard().copyText("slowly answered");
    QElapsedTimer elapsed;
    elapsed.start();
    model().pollPasteboard();
    EXPECT_LT(elapsed.elapsed(), 150);
    EXPECT_TRUE(model().isCapturing());
    // A change while the copy is read waits for the next poll: nothing is read twice at a time.
    pasteboard().copyText("meanwhile");
    model().pollPasteboard();
    poll();
    EXPECT_EQ(texts(), QStringList({"slowly answered"}));
    poll();
    EXPECT_EQ(texts(), QStringList({"meanwhile", "slowly answered"}));
    pasteboard().answerDelay = {};

    const auto skipped = [this] {
        return fakes.log().lines.filter("cannot read the clipboard, skipped a copy").size();
    };
    pasteboard().unanswered = true;
    for (const char* owner : {"window 0x1", "window 0x1", "window 0x2", "window 0x1"}) {
        pasteboard().owner = owner;
        copied("never answered");
    }
    EXPECT_EQ(skipped(), 2);
    EXPECT_TRUE(fakes.log().contains("Pellandrine: cannot read the clipboard, skipped a copy: window 0x2 sent "
                                     "nothing for 1000 ms"));
    EXPECT_EQ(texts(), QStringList({"meanwhile", "slowly answered"}));
}

TEST_F(ClipboardModelTest, WithCaptureOffNothingIsRecordedButOldClipsStillAgeOut)
{
    copied("old");
    settings.setClipboardEnabled(false);
    settings.setClipboardMaxAgeDays(1);
    fakes.clock().advance(86'401);
    copied("while off");
    EXPECT_TRUE(model().library().items.isEmpty());
    EXPECT_TRUE(model().currentItemID().isNull());
}

TEST_F(ClipboardModelTest, OwnWritesAreNotRecordedAgain)
{
    copied("one");
    copied("two");
    model().copy(item(1));
    EXPECT_EQ(pasteboard().text(), "one");
    EXPECT_EQ(model().currentItemID(), item(1).id);
    poll();
    EXPECT_EQ(texts(), QStringList({"two", "one"}));

    model().copyText("  three\n");
    EXPECT_EQ(texts(), QStringList({"three", "two", "one"}));
    EXPECT_EQ(item(0).sourceBundleID, "quorvelle");
    EXPECT_EQ(pasteboard().text(), "three");
    EXPECT_EQ(model().focusedItemID(), item(0).id);
    poll();
    EXPECT_EQ(model().library().items.size(), 3);
}

// A limit below the smallest the settings offer ("-1" typed for "no limit", 0, a huge negative
// number) is that smallest: the copy is kept, and so is every clip the smallest history holds.
TEST_F(ClipboardModelTest, ALimitBelowTheSmallestOfferedKeepsTheSmallestHistory)
{
    copied("pinned");
    model().togglePin(item(0).id);
    for (const char* limit : {"0", "-1", "-1e19", "-9223372036854775808", "49"}) {
        SCOPED_TRACE(limit);
        model().clearHistory();
        model().finishSaving();
        const QString path = home.write(".config/Pellandrine/hand-edited.json",
                                        QByteArray(R"({"clipboardLimit": {"kind": "integer", "value": )") + limit
                                            + "}}");
        FileUserDefaults defaults(path, fakes.log());
        ClipboardPreferences handEdited(defaults);
        ClipboardModel model({*fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(), pasteboard(), {}},
                             handEdited);
        for (int i = 0; i < ClipboardModel::kSmallestLimit + 3; ++i) {
            fakes.clock().current = fakes.clock().current.addSecs(1);
            ASSERT_TRUE(model.copyText(QStringLiteral("copy %1").arg(i)).has_value());
        }
        model.finishSaving();
        // The pinned clip and the smallest history of unpinned ones, the newest first and current.
        ASSERT_EQ(model.library().items.size(), ClipboardModel::kSmallestLimit + 1);
        EXPECT_EQ(model.library().items.first().text, QStringLiteral("copy %1").arg(ClipboardModel::kSmallestLimit + 2));
        EXPECT_EQ(model.currentItemID(), model.library().items.first().id);
        EXPECT_TRUE(std::any_of(model.library().items.begin(), model.library().items.end(),
                                [](const ClipItem& clip) { return clip.text == QStringLiteral("pinned"); }));
        EXPECT_EQ(stored().items.size(), ClipboardModel::kSmallestLimit + 1);
    }
}

TEST_F(ClipboardModelTest, CopyColourIsKeptAsAColourClip)
{
    model().copyColor(QColor::fromRgbF(1, 0.5f, 0));
    EXPECT_EQ(item(0).kind, ClipKind::color);
    EXPECT_EQ(pasteboard().text(), "#FF8000");
    model().copyColor(QColor());
    EXPECT_EQ(model().library().items.size(), 1);
}

TEST_F(ClipboardModelTest, CopyWritesEachKind)
{
    const QByteArray png = imageBytes("PNG");
    model();
    pasteboard().copy({{"image/png", png}});
    poll();
    const ClipItem image = item(0);
    model().copy(image);
    EXPECT_EQ(pasteboard().offered.value("image/png"), png);

    ClipItem files = image;
    files.kind = ClipKind::file;
    files.filePaths = {"/tmp/a b", "", "relative/c", "/tmp/c"};
    model().copy(files);
    EXPECT_EQ(pasteboard().offered.value("text/uri-list"), "file:///tmp/a%20b\r\nfile:///tmp/c\r\n");

    // A missing picture leaves the clipboard empty, and the clip still counts as current.
    QFile::remove(model().imagePath(*image.imageFileName));
    model().copy(image);
    EXPECT_TRUE(pasteboard().offered.isEmpty());
    EXPECT_EQ(model().currentItemID(), image.id);

    // Neither can a FIFO or a device in the picture's place hold the copy (or a thumbnail's
    // decode) up: each waits for a writer for ever when opened as a file. Nothing is offered and
    // the refusal is logged.
    const QString place = model().imagePath(*image.imageFileName);
    ASSERT_EQ(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
    model().copy(image);
    EXPECT_TRUE(pasteboard().offered.isEmpty());
    EXPECT_TRUE(fakes.log().contains("cannot copy the picture of a clip: " + place + ": not a regular file"))
        << fakes.log().lines.join('\n').toStdString();
    EXPECT_TRUE(ClipThumbnailProvider::decode(place).isNull());
    ASSERT_TRUE(QFile::remove(place));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), place));
    model().copy(image);
    EXPECT_TRUE(pasteboard().offered.isEmpty());
    EXPECT_TRUE(ClipThumbnailProvider::decode(place).isNull());
}

TEST_F(ClipboardModelTest, PinNumbersAndCopyPinned)
{
    for (int i = 12; i >= 1; --i)
        copied(QString::number(i) + " apples");
    copied("unpinned");
    for (qsizetype i = 1; i <= 12; ++i)
        model().togglePin(item(i).id);
    EXPECT_EQ(model().pinNumber(item(1)), 1);
    EXPECT_EQ(model().pinNumber(item(9)), 9);
    EXPECT_EQ(model().pinNumber(item(10)), std::nullopt);
    EXPECT_EQ(model().pinNumber(item(0)), std::nullopt);

    for (const int n : {0, 10, -1})
        EXPECT_EQ(model().copyPinned(n), std::nullopt) << n;
    const auto third = model().copyPinned(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->text, "3 apples");
    EXPECT_EQ(pasteboard().text(), "3 apples");

    // Pinning a clip before all pinned ones makes it number 1.
    model().togglePin(item(0).id);
    EXPECT_EQ(model().pinNumber(item(0)), 1);
    EXPECT_EQ(model().pinNumber(item(1)), 2);
}

TEST_F(ClipboardModelTest, UndoWindow)
{
    for (const char* text : {"a", "b", "c", "d"}) {
        copied(text);
        fakes.clock().advance(10);
    }
    QSignalSpy counts(&model(), &ClipboardModel::undoableCountChanged);
    model().setFocusedItemID(item(1).id);
    model().deleteItems(QList<QUuid>{item(0).id, item(1).id}, true);
    EXPECT_EQ(texts(), QStringList({"b", "a"}));
    EXPECT_EQ(model().undoableCount(), 2);
    EXPECT_TRUE(model().currentItemID().isNull());
    EXPECT_TRUE(model().focusedItemID().isNull());
    EXPECT_EQ(stored().items.size(), 2);

    fakes.scheduler().advance(std::chrono::milliseconds(5900));
    model().undoDelete();
    EXPECT_EQ(texts(), QStringList({"d", "c", "b", "a"}));
    EXPECT_EQ(model().undoableCount(), 0);
    EXPECT_EQ(stored(), model().library());
    EXPECT_EQ(counts.count(), 2);

    // A second deletion closes the first window; the timer closes the second.
    model().deleteItems(QList<QUuid>{item(0).id}, true);
    model().deleteItems(QList<QUuid>{item(0).id}, true);
    EXPECT_EQ(model().undoableCount(), 1);
    fakes.scheduler().advance(std::chrono::milliseconds(6000));
    EXPECT_EQ(model().undoableCount(), 0);
    model().undoDelete();
    EXPECT_EQ(texts(), QStringList({"b", "a"}));
}

// The mark of the clip on the clipboard says what the clipboard holds: an undone deletion puts it
// back on that clip only while nothing else was put on the clipboard meanwhile.
TEST_F(ClipboardModelTest, UndoMarksTheClipOnTheClipboardAgainWhileItStillIsThere)
{
    struct Case {
        const char* name;
        // Deletes the newest clip only ("first") or every clip.
        bool deleteAll;
        // What happens while the deletion can be undone.
        std::function<void()> meanwhile;
        // The text of the clip marked current after the undo; empty for none.
        QString current;
    };
    const QList<Case> cases{
        {"Clear All, then Undo", true, nullptr, "first"},
        {"the current clip alone, then Undo", false, nullptr, "first"},
        {"another program copied meanwhile", true,
         [this] { copied("newer"); }, "newer"},
        {"a program we ignore copied meanwhile", true,
         [this] {
             settings.setIgnoredBundleIDs({"org.keepassxc.KeePassXC"});
             copied("secret", QStringLiteral("org.keepassxc.KeePassXC"));
         },
         ""},
        {"a clip kept by a tool, copied meanwhile", true,
         [this] { model().copyText("from a tool"); }, "from a tool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().clearHistory();
        model().commitDelete();
        settings.setIgnoredBundleIDs({});
        copied("second");
        fakes.clock().advance(10);
        copied("first");
        ASSERT_EQ(model().currentItemID(), item(0).id);

        if (c.deleteAll)
            model().deleteItems(model().library().items, true);
        else
            model().deleteItems(QList<QUuid>{item(0).id}, true);
        EXPECT_TRUE(model().currentItemID().isNull());
        if (c.meanwhile)
            c.meanwhile();
        model().undoDelete();

        QString current;
        for (const ClipItem& clip : model().library().items)
            if (clip.id == model().currentItemID())
                current = clip.text.value_or(QString());
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(model().currentItemID().isNull(), c.current.isEmpty());
    }
}

TEST_F(ClipboardModelTest, APictureStaysWhileAClipInTheUndoWindowNamesIt)
{
    const QByteArray png = imageBytes("PNG");
    const QString path = [&] {
        model();
        pasteboard().copy({{"image/png", png}});
        poll();
        return model().imagePath(*item(0).imageFileName);
    }();
    model().deleteItems(QList<ClipItem>{item(0)}, true);
    EXPECT_TRUE(QFileInfo::exists(path));
    // Copied again while the first clip waits in the undo window, then deleted too.
    pasteboard().copy({{"image/png", png}});
    poll();
    model().deleteItems(QList<ClipItem>{item(0)}, true);
    EXPECT_TRUE(QFileInfo::exists(path));
    model().undoDelete();
    ASSERT_EQ(model().library().items.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(path));

    // The retention rule deleting while a window is open spares the window's picture too.
    fakes.clock().advance(8 * 86'400);
    settings.setClipboardMaxAgeDays(7);
    model().deleteItems(QList<ClipItem>{item(0)}, true);
    pasteboard().copy({{"image/png", png}});
    poll();
    fakes.clock().advance(8 * 86'400);
    model().applyRetentionIfDue();
    EXPECT_TRUE(model().library().items.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
    model().commitDelete();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ClipboardModelTest, RetentionRunsAtMostEveryFiveMinutes)
{
    copied("123456");
    copied("654321");
    model().togglePin(item(0).id);
    fakes.clock().advance(3'599);
    poll(); // runs: the code is not old enough yet
    fakes.clock().advance(2);
    poll(); // within 300 s of the last run
    fakes.clock().advance(298);
    poll();
    EXPECT_EQ(model().library().items.size(), 2);
    fakes.clock().advance(1);
    poll();
    EXPECT_EQ(texts(), QStringList({"654321"}));

    settings.setClipboardForgetSensitive(false);
    copied("111111");
    fakes.clock().advance(100'000);
    poll();
    EXPECT_EQ(model().library().items.size(), 2);
}

TEST_F(ClipboardModelTest, SecretsStayInMemoryWhileTheyAreToBeForgotten)
{
    copied("ghp_abcdefghijklmnopqrstuvwxyz0123456789");
    copied("4111 1111 1111 1111");
    copied("ordinary");
    EXPECT_EQ(model().library().items.size(), 3);
    EXPECT_EQ(stored().items.size(), 1);
    // Even pinned, a secret never reaches the file while secrets are to be forgotten.
    model().togglePin(item(2).id);
    EXPECT_EQ(stored().items.size(), 1);
    EXPECT_TRUE(item(2).isPinned);

    settings.setClipboardForgetSensitive(false);
    model().save();
    EXPECT_EQ(stored().items.size(), 3);

    EXPECT_EQ(mode(model().libraryPath()), 0600u);
    EXPECT_EQ(mode(QFileInfo(model().libraryPath()).path()), 0700u);
}

TEST_F(ClipboardModelTest, AnUnreadableLibraryIsSetAsideBeforeAnythingIsSaved)
{
    const QString path = home.write(".local/share/Pellandrine/Clipboard/library.json", "{\"items\": [oops");
    QDir().mkpath(QFileInfo(path).path() + "/Images");
    QFile::setPermissions(QFileInfo(path).path(), QFile::permissions(QFileInfo(path).path()) | QFileDevice::ReadOther
                                                      | QFileDevice::ExeOther);
    copied("new");
    // The file is read on the model's worker; on a busy machine the copy can be taken first.
    model().finishSaving();
    // Folders made before are closed to others, too.
    EXPECT_EQ(mode(QFileInfo(path).path()), 0700u);
    EXPECT_EQ(mode(QFileInfo(path).path() + "/Images"), 0700u);
    EXPECT_TRUE(fakes.log().contains("Pellandrine: cannot read clipboard library: "));
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({"library.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).path() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{\"items\": [oops");
    EXPECT_EQ(stored().items.size(), 1);
}

// The shelf says the history could not be read and where its file was kept, until the next copy.
TEST_F(ClipboardModelTest, AnUnreadableLibraryIsToldOnTheShelfUntilTheNextCopy)
{
    const QString path = home.write(".local/share/Pellandrine/Clipboard/library.json", "{\"items\": [oops");
    model().finishSaving();
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({"library.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(model().skippedNotice().contains("could not be read")) << model().skippedNotice().toStdString();
    EXPECT_TRUE(model().skippedNotice().contains(aside.first())) << model().skippedNotice().toStdString();
    copied("new");
    EXPECT_EQ(model().skippedNotice(), QString());
}

// A copy made while a long history loads survives a quit at once: joined to the history when the
// load ends in time, else kept beside it and joined by the next start, which then lets that go.
TEST_F(ClipboardModelTest, ACopyMadeWhileTheLibraryLoadsSurvivesAQuitAtOnce)
{
    ClipboardLibrary library;
    for (int i = 0; i < ClipboardModel::kLargestLimit; ++i) {
        ClipItem clip;
        clip.id = QUuid::createUuid();
        clip.kind = ClipKind::text;
        clip.text = QStringLiteral("old %1 ").arg(i) + QString(20'000, QLatin1Char('x'));
        clip.createdAt = fakes.clock().current.addSecs(-1 - i);
        library.items.append(clip);
    }
    const QString path = fakes.platform.paths->applicationSupportFile(ClipboardLibrary::relativeFilePath());
    const QString pending = QFileInfo(path).path() + "/pending.json";
    ASSERT_EQ(pellandrine::makeFolder(QFileInfo(path).path()), std::nullopt);
    ASSERT_EQ(pellandrine::JSONFileStore(path).save(library), std::nullopt);
    library = {};
    settings.setClipboardLimit(ClipboardModel::kLargestLimit);

    copied("copied while loading");
    ASSERT_TRUE(texts().contains("copied while loading") || model().isLoading());
    quit();
    // Either way, the copy is on the disk: in the history's file, or beside it.
    if (QFileInfo::exists(pending)) {
        auto kept = pellandrine::JSONFileStore(pending).load<ClipboardLibrary>([] { return ClipboardLibrary{}; });
        ASSERT_TRUE(kept.ok());
        ASSERT_EQ(kept.value().items.size(), 1);
        EXPECT_EQ(kept.value().items.first().text, QStringLiteral("copied while loading"));
    }

    copied("copied after the restart");
    model().finishSaving();
    ASSERT_EQ(texts().size(), ClipboardModel::kLargestLimit);
    EXPECT_EQ(texts().mid(0, 2), (QStringList{"copied after the restart", "copied while loading"}));
    EXPECT_EQ(stored().items.at(1).text, QStringLiteral("copied while loading"));
    EXPECT_FALSE(QFileInfo::exists(pending));
}

// What a quit kept beside the history joins it at the next start, older than this run's copies;
// a damaged one is set aside like any file of ours.
TEST_F(ClipboardModelTest, TheClipsKeptAtTheLastQuitJoinTheHistoryOnce)
{
    const QString folder = home.dataHome() + "/Pellandrine/Clipboard";
    const QByteArray clip = R"({"id": "%1", "kind": "text", "text": "%2", "createdAt": "2026-12-01T10:00:00Z", "isPinned": false, "collectionIDs": []})";
    const auto file = [&](const QList<QPair<QByteArray, QByteArray>>& clips) {
        QByteArray items;
        for (const auto& [id, text] : clips)
            items += (items.isEmpty() ? "" : ",") + QByteArray(clip).replace("%1", id).replace("%2", text);
        return "{\"collections\": [], \"items\": [" + items + "]}";
    };
    home.write(".local/share/Pellandrine/Clipboard/library.json",
               file({{"11111111-1111-4111-8111-111111111111", "in the history"}}));
    home.write(".local/share/Pellandrine/Clipboard/pending.json",
               file({{"22222222-2222-4222-8222-222222222222", "kept at the last quit"}}));
    model().finishSaving();
    EXPECT_EQ(texts(), (QStringList{"kept at the last quit", "in the history"}));
    EXPECT_EQ(stored().items.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(folder + "/pending.json"));
    quit();
    model().finishSaving();
    EXPECT_EQ(texts(), (QStringList{"kept at the last quit", "in the history"}));
    quit();

    home.write(".local/share/Pellandrine/Clipboard/pending.json", "{\"items\": [oops");
    model().finishSaving();
    EXPECT_EQ(texts(), (QStringList{"kept at the last quit", "in the history"}));
    EXPECT_EQ(QDir(folder).entryList({"pending.json.unreadable-*"}).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + "/pending.json"));
}

TEST_F(ClipboardModelTest, ALinkWhoseTargetIsGoneIsSetAsideAndTheHistoryIsKeptAgain)
{
    const QString path = home.dataHome() + "/Pellandrine/Clipboard/library.json";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(QFile::link(home.dataHome() + "/gone/library.json", path));
    copied("new");
    model().finishSaving();
    EXPECT_TRUE(fakes.log().contains("Pellandrine: cannot read clipboard library: "));
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({"library.json.unreadable-*"}, QDir::System);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(QFileInfo(path).path() + "/" + aside.first()).symLinkTarget(),
              home.dataHome() + "/gone/library.json");
    EXPECT_TRUE(fakes.log().contains("kept it as " + aside.first()));
    // The saves of this run reach a file of their own.
    EXPECT_FALSE(fakes.log().contains("cannot save clipboard library"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(stored().items.size(), 1);
}

TEST_F(ClipboardModelTest, AHandEditedHugeLimitIsReadWithoutOverflow)
{
    copied("one");
    copied("two");
    // Each model below loads the library as saved so far.
    model().finishSaving();
    qsizetype expected = 2;
    // Numbers past the 64-bit range, as a person may type them into the settings file.
    for (const char* limit : {"1e19", "9223372036854775807", "1e300"}) {
        const QString path = home.write(".config/Pellandrine/hand-edited.json",
                                        QByteArray(R"({"clipboardLimit": {"kind": "integer", "value": )") + limit
                                            + "}}");
        FileUserDefaults defaults(path, fakes.log());
        ClipboardPreferences handEdited(defaults);
        EXPECT_EQ(handEdited.clipboardLimit(), std::numeric_limits<qint64>::max()) << limit;
        ClipboardModel model({*fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(), pasteboard(), {}},
                             handEdited);
        pasteboard().copyText(QString::fromLatin1(limit));
        model.pollPasteboard();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isCapturing(); }, 5000));
        model.finishSaving();
        ++expected;
        EXPECT_EQ(model.library().items.size(), expected) << limit;
        EXPECT_EQ(stored().items.size(), expected) << limit;
    }
}

// A limit set by hand far above what the settings offer (100,000) counts as the largest offered:
// a library that holds more is cut down as it is read, and the cut is logged with its count.
TEST_F(ClipboardModelTest, ALimitAboveTheLargestOfferedKeepsTheLargestHistoryAndLogsTheCut)
{
    ClipboardLibrary library;
    for (int i = 0; i < ClipboardModel::kLargestLimit + 100; ++i) {
        ClipItem clip;
        clip.id = QUuid::createUuid();
        clip.kind = ClipKind::text;
        clip.text = QStringLiteral("old %1").arg(i);
        clip.createdAt = fakes.clock().current.addSecs(-1 - i);
        library.items.append(clip);
    }
    const QString path = fakes.platform.paths->applicationSupportFile(ClipboardLibrary::relativeFilePath());
    ASSERT_EQ(pellandrine::makeFolder(QFileInfo(path).path()), std::nullopt);
    ASSERT_EQ(pellandrine::JSONFileStore(path).save(library), std::nullopt);
    const QString settingsPath = home.write(".config/Pellandrine/hand-edited.json",
                                            R"({"clipboardLimit": {"kind": "integer", "value": 100000}})");
    FileUserDefaults defaults(settingsPath, fakes.log());
    ClipboardPreferences handEdited(defaults);
    ClipboardModel model({*fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(), pasteboard(), {}},
                         handEdited);
    // The file is read on the worker.
    model.finishSaving();
    EXPECT_EQ(model.library().items.size(), ClipboardModel::kLargestLimit);
    ASSERT_TRUE(model.copyText("new").has_value());
    model.finishSaving();
    EXPECT_EQ(model.library().items.size(), ClipboardModel::kLargestLimit);
    EXPECT_EQ(model.library().items.first().text, QStringLiteral("new"));
    EXPECT_EQ(fakes.log().lines.filter(QStringLiteral("removed 100 clips beyond the history limit of %1")
                                           .arg(ClipboardModel::kLargestLimit))
                  .size(),
              1)
        << fakes.log().lines.join('\n').toStdString();
    // One clip pushed out by the next copy is the history at work: nothing more is logged.
    ASSERT_TRUE(model.copyText("newer").has_value());
    EXPECT_EQ(fakes.log().lines.filter(QStringLiteral("beyond the history limit")).size(), 1);
}

// Changes made faster than the file is written end in the file as the last of them, whether the
// saves are waited for or the application quits at once.
TEST_F(ClipboardModelTest, ABurstOfChangesReachesTheFileAsItsLastState)
{
    for (const bool quitAtOnce : {false, true}) {
        SCOPED_TRACE(quitAtOnce);
        model().clearHistory();
        const QString path = model().libraryPath();
        for (int i = 0; i < 40; ++i) {
            ClipItem clip;
            clip.id = QUuid::createUuid();
            clip.kind = ClipKind::text;
            clip.text = QString(20'000, QLatin1Char('a' + i % 26)) + QString::number(i);
            clip.createdAt = fakes.clock().now().addSecs(i);
            model().insert(clip);
        }
        const QStringList expected = texts();
        if (quitAtOnce)
            quit();
        else
            model().finishSaving();
        const auto loaded = pellandrine::JSONFileStore(path).load<ClipboardLibrary>([] { return ClipboardLibrary{}; });
        ASSERT_TRUE(loaded.ok());
        // Each text whole, from its own file where it is kept in one.
        QStringList saved;
        for (const ClipItem& clip : loaded.value().items) {
            QFile whole(QFileInfo(path).path() + "/Texts/" + clip.textFileName.value_or("none"));
            saved.append(clip.textFileName && whole.open(QIODevice::ReadOnly) ? QString::fromUtf8(whole.readAll())
                                                                             : clip.text.value_or(QString()));
        }
        EXPECT_EQ(saved, expected);
    }
}

TEST_F(ClipboardModelTest, LoadsTheLibraryAndMarksItsFirstClipCurrent)
{
    copied("older");
    copied("newer");
    model().finishSaving();
    ClipboardModel reloaded({*fakes.platform.paths, fakes.log(), fakes.clock(), fakes.scheduler(), pasteboard(), {}},
                            settings);
    EXPECT_TRUE(reloaded.library().items.isEmpty());
    reloaded.finishSaving();
    EXPECT_EQ(reloaded.library(), stored());
    EXPECT_EQ(reloaded.currentItemID(), item(0).id);
}

TEST_F(ClipboardModelTest, ClearHistoryKeepsPinnedAndCollectedClips)
{
    model().createCollection(" \tWork\n ");
    model().createCollection(" \t ");
    ASSERT_EQ(model().library().collections.size(), 1);
    EXPECT_EQ(model().library().collections.first().name, "Work\n");
    const QUuid work = model().library().collections.first().id;
    for (const char* text : {"a", "b", "c"})
        copied(text);
    model().togglePin(item(0).id);
    model().toggleCollection(item(1).id, work);
    model().clearHistory();
    EXPECT_EQ(texts(), QStringList({"c", "b"}));
    EXPECT_EQ(model().currentItemID(), item(0).id);
    EXPECT_EQ(stored(), model().library());
}

TEST_F(ClipboardModelTest, Collections)
{
    model().createCollection("Work");
    model().createCollection("Work");
    ASSERT_EQ(model().library().collections.size(), 2);
    const QUuid work = model().library().collections.first().id;
    copied("only in work");
    model().toggleCollection(item(0).id, work);
    model().setFilter(ClipFilter::collection(work));
    EXPECT_EQ(model().filteredItems().size(), 1);

    model().renameCollection(work, "");
    EXPECT_EQ(model().library().collections.first().name, "");
    QSignalSpy filters(&model(), &ClipboardModel::filterChanged);
    model().deleteCollection(work);
    EXPECT_EQ(model().library().collections.size(), 1);
    EXPECT_TRUE(item(0).collectionIDs.isEmpty());
    EXPECT_EQ(model().filter(), ClipFilter::all());
    EXPECT_EQ(filters.count(), 1);
    EXPECT_EQ(stored(), model().library());

    // Unknown identifiers change and save nothing.
    QSignalSpy libraries(&model(), &ClipboardModel::libraryChanged);
    model().togglePin(QUuid::createUuid());
    model().renameCollection(QUuid::createUuid(), "x");
    EXPECT_EQ(libraries.count(), 0);
}

TEST_F(ClipboardModelTest, KeyboardFocus)
{
    model().moveFocus(1);
    EXPECT_TRUE(model().focusedItemID().isNull());
    for (const char* text : {"d", "c", "b", "a"})
        copied(text);
    struct Step {
        int by;
        const char* expected;
    };
    const auto focused = [&] { return model().focusedItem() ? *model().focusedItem()->text : QString("none"); };
    for (const Step& step : {Step{1, "a"}, Step{-1, "a"}, Step{2, "c"}, Step{5, "d"}, Step{1, "d"}}) {
        model().moveFocus(step.by);
        EXPECT_EQ(focused(), step.expected) << step.by;
    }
    model().setFocusedItemID({});
    model().moveFocus(-1);
    EXPECT_EQ(focused(), "d");

    QSignalSpy queries(&model(), &ClipboardModel::queryChanged);
    model().setQuery("B");
    model().setQuery("B");
    EXPECT_EQ(queries.count(), 1);
    EXPECT_EQ(focused(), "none");
    model().moveFocus(-1);
    EXPECT_EQ(focused(), "b");
}

// A text too long to search at each keystroke is searched on a worker: its clip is listed once that
// search is done, for its own query only, and a long text copied while the search stands is searched too.
TEST_F(ClipboardModelTest, LongTextsAreSearchedOnAWorker)
{
    const QString longText = QString(pellandrine::ClipFilter::kLongText, u'x') + " Café au lait";
    copied(longText);
    copied("short cafe");
    QSignalSpy searched(&model(), &ClipboardModel::longTextsSearched);
    const auto listed = [&] {
        QStringList out;
        for (const ClipItem& item : model().filteredItems())
            out.append(item.text->size() > 20 ? "long" : *item.text);
        return out;
    };
    model().setQuery("CAFE ");
    EXPECT_EQ(listed(), QStringList{"short cafe"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return searched.count() == 1; }, 10000));
    EXPECT_EQ(listed(), QStringList({"short cafe", "long"}));

    model().setQuery("tea");
    EXPECT_TRUE(listed().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return searched.count() == 2; }, 10000));
    EXPECT_TRUE(listed().isEmpty());

    copied(QString(pellandrine::ClipFilter::kLongText, u'y') + " green tea");
    ASSERT_TRUE(QTest::qWaitFor([&] { return searched.count() == 3; }, 10000));
    EXPECT_EQ(listed(), QStringList{"long"});
}

// A text the history cannot hold at its length (a copied log) is kept in a file of its own beside
// the library, whether it was just copied or sits in a library an older version wrote: memory and
// the library's file hold its head, and a paste, a restart and a copy of it again give it back
// whole, byte for byte, as the one clip it is.
TEST_F(ClipboardModelTest, ALongTextIsKeptInItsOwnFileAndComesBackWhole)
{
    const QString longText = QStringLiteral("log \"start\"\n\tcaf\u00e9 \U0001F600 ")
                             + QString(3 * ClipItem::kInlineTextChars, u'x') + QStringLiteral("\nend");
    const QString library = fakes.platform.paths->applicationSupportFile(ClipboardLibrary::relativeFilePath());
    const QString texts = QFileInfo(library).path() + "/Texts/";
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "in a library an older version wrote" : "copied now");
        if (older) {
            quit();
            QDir(QFileInfo(library).path()).removeRecursively();
            ClipboardLibrary written;
            ClipItem clip;
            clip.id = QUuid::createUuid();
            clip.text = longText;
            clip.createdAt = fakes.clock().current;
            written.items.append(clip);
            ASSERT_EQ(pellandrine::makeFolder(QFileInfo(library).path()), std::nullopt);
            ASSERT_EQ(pellandrine::JSONFileStore(library).save(written), std::nullopt);
            model().finishSaving();
        } else {
            copied(longText);
            model().finishSaving();
        }
        ASSERT_EQ(model().library().items.size(), 1);
        ASSERT_TRUE(item(0).textFileName);
        EXPECT_EQ(item(0).text, ClipItem::head(QStringView(longText)));
        QFile file(texts + *item(0).textFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), longText.toUtf8());
        EXPECT_LT(QFileInfo(library).size(), 4 * ClipItem::kHeadChars + 1024);

        copied("something else");
        model().copy(item(1));
        EXPECT_EQ(pasteboard().text(), longText);

        // Read again at the next start, and copied again by another program: still one clip.
        quit();
        model().finishSaving();
        ASSERT_EQ(model().library().items.size(), 2);
        EXPECT_EQ(item(1).textFileName, ClipFiles::digestName(longText.toUtf8(), ClipFiles::kTextSuffix));
        copied(longText);
        model().finishSaving();
        ASSERT_EQ(model().library().items.size(), 2);
        EXPECT_EQ(*model().wholeText(item(0)), longText);
        EXPECT_EQ(stored().items.size(), 2);

        // Its file goes with the clip.
        model().deleteItems(QList<QUuid>{item(0).id}, false);
        model().finishSaving();
        EXPECT_TRUE(QDir(texts).isEmpty());
    }
}

// A long text's file that is gone, cut short or changed by hand is never pasted as the clip: the
// clipboard keeps what it had, and the shelf and the log say why.
TEST_F(ClipboardModelTest, ALongTextWhoseFileWasChangedIsNotPasted)
{
    const QString longText = QString(2 * ClipItem::kInlineTextChars, u'y');
    const QString texts = QFileInfo(model().libraryPath()).path() + "/Texts/";
    const struct {
        const char* name;
        std::function<void(const QString&)> damage;
    } cases[] = {
        {"removed", [](const QString& path) { QFile::remove(path); }},
        {"cut short", [](const QString& path) { QFile::resize(path, 100); }},
        {"changed, the same size",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.seek(10);
             file.write("z");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        copied(longText);
        model().finishSaving();
        ASSERT_TRUE(item(0).textFileName);
        const ClipItem clip = item(0);
        c.damage(texts + *clip.textFileName);
        copied("on the clipboard");
        const QUuid current = model().currentItemID();
        model().copy(clip);
        EXPECT_EQ(pasteboard().text(), "on the clipboard");
        EXPECT_EQ(model().currentItemID(), current);
        EXPECT_TRUE(model().skippedNotice().contains("could not be read")) << model().skippedNotice().toStdString();
        EXPECT_TRUE(fakes.log().contains("Pellandrine: cannot copy the text of a clip: "));
        model().deleteItems(QList<QUuid>{clip.id}, false);
    }
}

// A library larger than the history may weigh is set aside whole, never read in part, and the
// shelf says so and where it went; the history starts anew.
TEST_F(ClipboardModelTest, ALibraryBeyondWhatCanBeHeldIsSetAsideWholeAndToldOnTheShelf)
{
    QByteArray bytes = "{\"collections\": [], \"items\": [";
    for (int i = 0; i < 40; ++i)
        bytes += QStringLiteral("%1{\"collectionIDs\": [], \"createdAt\": \"2026-01-01T00:00:00Z\", \"id\": \"%2\", "
                                "\"isPinned\": false, \"kind\": \"text\", \"text\": \"clip %3\"}")
                     .arg(QLatin1String(i ? "," : ""), pellandrine::JsonFields::uuidText(QUuid::createUuid()))
                     .arg(i)
                     .toUtf8();
    bytes += "]}";
    const QString path = home.write(".local/share/Pellandrine/Clipboard/library.json", bytes);
    maxLibraryBytes = bytes.size() - 1;
    model().finishSaving();
    EXPECT_EQ(model().clipCount(), 0);
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({"library.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).path() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    EXPECT_TRUE(model().skippedNotice().startsWith("The clipboard history is too large to read; it was kept as "))
        << model().skippedNotice().toStdString();
    EXPECT_TRUE(model().skippedNotice().contains(aside.first()));
    copied("new");
    EXPECT_EQ(stored().items.size(), 1);
}

// The clipboard's debug trace, caught as a user turning it on would read it.
QMutex clipboardTraceMutex;
QStringList clipboardTrace;

void catchClipboardTrace(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) != QLatin1String("quorvelle.clipboard"))
        return;
    const QMutexLocker lock(&clipboardTraceMutex);
    clipboardTrace.append(message);
}

QStringList takeClipboardTrace()
{
    const QMutexLocker lock(&clipboardTraceMutex);
    return std::exchange(clipboardTrace, {});
}

TEST_F(ClipboardModelTest, TheDebugTraceIsSilentUntilTurnedOnAndTellsSizesNeverTheText)
{
    const QtMessageHandler previous = qInstallMessageHandler(catchClipboardTrace);
    const std::shared_ptr<void> restore(nullptr, [previous](void*) {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
    });
    const QString secret = QStringLiteral("my bank pin is 4711");
    const QString other = QStringLiteral("https://example.org/reset?token=abc");

    copied(secret);
    model().finishSaving();
    ASSERT_EQ(model().library().items.size(), 1);
    EXPECT_EQ(takeClipboardTrace(), QStringList());

    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.clipboard.debug=true"));
    copied(other);
    pasteboard().copy({{kText, secret.toUtf8()}}, QStringLiteral("org.keepassxc.KeePassXC"));
    poll();
    pasteboard().copy({{kText, "x"}, {"org.nspasteboard.ConcealedType", ""}});
    poll();
    // The save's outcome reaches the main thread after the worker is done.
    const QRegularExpression saved(QStringLiteral("history saved: 2 clips, \\d+ ms"));
    QStringList trace;
    QDeadlineTimer deadline(5000);
    while (!trace.join('\n').contains(saved) && !deadline.hasExpired()) {
        model().finishSaving();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        trace += takeClipboardTrace();
    }
    const QString all = trace.join('\n');
    // The kind and the byte size of what was read, its time, the skips and why, the save.
    EXPECT_TRUE(trace.filter(QRegularExpression(QStringLiteral("^copy read: link, %1 bytes, \\d+ ms$")
                                                    .arg(other.toUtf8().size())))
                    .size()
                == 1)
        << all.toStdString();
    EXPECT_TRUE(all.contains("copy not recorded: its application is on the ignore list")) << all.toStdString();
    EXPECT_TRUE(all.contains("copy not recorded: concealed, empty or of no readable type")) << all.toStdString();
    EXPECT_TRUE(all.contains(saved)) << all.toStdString();
    for (const QString& copiedText : {secret, other, QStringLiteral("4711"), QStringLiteral("token")})
        EXPECT_FALSE(all.contains(copiedText)) << all.toStdString();
}

} // namespace
