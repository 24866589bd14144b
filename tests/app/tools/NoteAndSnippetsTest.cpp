#include "support/FakeClock.h"
#include "support/FakePaths.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemLog.h"
#include "support/TempHome.h"

#include "tools/QuickNote.h"
#include "tools/SnippetStore.h"

#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/ShownText.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using pellandrine::Snippet;

namespace {

QByteArray noteAndSnippetsRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

unsigned noteAndSnippetsMode(const QString& path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class NoteAndSnippetsTest : public testing::Test {
protected:
    QString folder() const { return home.dataHome() + "/Pellandrine"; }
    QString notePath() const { return folder() + "/QuickNote.txt"; }
    QString snippetsPath() const { return folder() + "/snippets.json"; }
    QStringList setAside(const QString& name) const
    {
        return QDir(folder()).entryList({name + ".unreadable-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QuickNote> note(bool waitForLoad = true)
    {
        auto made = std::make_unique<QuickNote>(QuickNote::Services{paths, clock, scheduler, log});
        if (waitForLoad) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return made->hasLoaded(); }, 5000));
        }
        return made;
    }
    std::unique_ptr<SnippetStore> snippets(bool waitForLoad = true)
    {
        auto made = std::make_unique<SnippetStore>(SnippetStore::Services{paths, clock, log});
        if (waitForLoad) {
            // Generous: a list of a hundred thousand loads slowly on a loaded machine with the
            // sanitizers.
            EXPECT_TRUE(QTest::qWaitFor([&] { return made->hasLoaded(); }, 60000));
        }
        return made;
    }
    // Lets the debounce pass and waits for the writes it hands over.
    static void settle(QuickNote& n, FakeScheduler& s)
    {
        s.advance(500ms);
        n.waitForWrites();
        QCoreApplication::processEvents();
    }
    QStringList texts(const SnippetStore& store) const
    {
        QStringList out;
        for (const Snippet& s : store.items())
            out.append(s.text);
        return out;
    }
    QStringList storedTexts() const
    {
        QStringList out;
        for (const auto& v : QJsonDocument::fromJson(noteAndSnippetsRead(snippetsPath())).array())
            out.append(v.toObject().value("text").toString());
        return out;
    }

    TempHome home;
    FakePaths paths{home};
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    FakeSystemLog log;
};

TEST_F(NoteAndSnippetsTest, TypingWritesTheNoteOnceHalfASecondAfterTheLastKeyAsTyped)
{
    auto n = note();
    EXPECT_EQ(n->text(), "");
    EXPECT_FALSE(QFile::exists(notePath()));

    QSignalSpy written(n.get(), &QuickNote::written);
    for (const char* typed : {"h", "hé", "hél", "héll", "héllo 🙂"}) {
        n->setText(QString::fromUtf8(typed));
        scheduler.advance(50ms);
    }
    scheduler.advance(400ms);
    n->waitForWrites();
    QCoreApplication::processEvents();
    EXPECT_TRUE(written.isEmpty());
    settle(*n, scheduler);
    EXPECT_EQ(written.size(), 1);
    EXPECT_EQ(noteAndSnippetsRead(notePath()), QString("héllo 🙂").toUtf8());
    EXPECT_EQ(noteAndSnippetsMode(notePath()), 0600u);

    // Saves in order: the file ends with the latest text.
    n->setText("first");
    settle(*n, scheduler);
    n->setText("second");
    settle(*n, scheduler);
    EXPECT_EQ(noteAndSnippetsRead(notePath()), "second");

    auto again = note();
    EXPECT_EQ(again->text(), "second");
}

// Whatever stands in the note's place that is no note it can show is set aside and logged before
// the next edit writes a note file of its own, so neither it nor the typed text is lost; none of
// it holds the load up (a FIFO would block it, a link to an endless device would fill the memory).
TEST_F(NoteAndSnippetsTest, WhatIsNoReadableNoteIsSetAsideAndTheTypedTextIsWritten)
{
    const QByteArray latin1 = "caf\xe9 notes";
    const QByteArray tooLarge = QByteArray(QuickNote::kMaxFileBytes + 1, 'n');
    const struct {
        const char* label;
        std::function<void(const QString&)> place;
        mode_t type;
        const QByteArray* bytes;
    } cases[] = {
        {"not UTF-8", [&](const QString&) { home.write(".local/share/Pellandrine/QuickNote.txt", latin1); }, S_IFREG,
         &latin1},
        {"larger than a note", [&](const QString&) { home.write(".local/share/Pellandrine/QuickNote.txt", tooLarge); },
         S_IFREG, &tooLarge},
        {"a FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         S_IFIFO, nullptr},
        {"a link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }, S_IFLNK,
         nullptr},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, S_IFDIR, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        log.lines.clear();
        c.place(notePath());
        auto n = note();
        EXPECT_EQ(n->text(), "");
        n->setText("typed");
        settle(*n, scheduler);
        EXPECT_EQ(noteAndSnippetsRead(notePath()), "typed");
        const QStringList aside = setAside("QuickNote.txt");
        ASSERT_EQ(aside.size(), 1);
        struct stat status{};
        ASSERT_EQ(::lstat(QFile::encodeName(folder() + "/" + aside.first()).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, c.type);
        if (c.bytes) {
            EXPECT_TRUE(noteAndSnippetsRead(folder() + "/" + aside.first()) == *c.bytes);
        }
        EXPECT_TRUE(log.contains("cannot read QuickNote.txt, kept it as " + aside.first()))
            << log.lines.join('\n').toStdString();
        // Said where the user looks, with where it went.
        EXPECT_TRUE(n->notice().contains(folder() + "/" + aside.first())) << n->notice().toStdString();
    }
}

// Another program changes the note, by appending to it or by putting a new file in its place (a
// sync tool's rename), while no edit of ours waits: the note takes the change in. One that meets an
// edit still waiting to be saved is kept beside the note, whole, the edit saved, and the user told.
TEST_F(NoteAndSnippetsTest, ChangesMadeElsewhereAreTakenInOrKeptBesideAnEditOfOurs)
{
    const auto appended = [this] {
        QFile file(notePath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("added elsewhere\n");
    };
    const auto replaced = [this] {
        home.write(".local/share/Pellandrine/new-note.tmp", "replaced elsewhere\n");
        ASSERT_EQ(::rename(QFile::encodeName(folder() + "/new-note.tmp").constData(),
                           QFile::encodeName(notePath()).constData()), 0);
    };
    const struct {
        const char* label;
        std::function<void()> change;
        bool typedFirst;
        QByteArray file;
        QByteArray keptBeside;
    } cases[] = {
        {"appended", appended, false, "ours\nadded elsewhere\n", ""},
        {"replaced", replaced, false, "replaced elsewhere\n", ""},
        {"appended while an edit waits", appended, true, "ours\ntyped", "ours\nadded elsewhere\n"},
        {"replaced while an edit waits", replaced, true, "ours\ntyped", "replaced elsewhere\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(folder()).removeRecursively();
        home.write(".local/share/Pellandrine/QuickNote.txt", "ours\n");
        auto n = note();
        if (c.typedFirst)
            n->setText("ours\ntyped");
        c.change();
        if (c.typedFirst) {
            settle(*n, scheduler);
        } else {
            // The watch sees it; the note takes it in once it has settled.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                scheduler.advance(QuickNote::kWatchDelay);
                n->waitForWrites();
                return n->text() == QString::fromUtf8(c.file);
            }, 10000)) << n->text().toStdString();
            // The note's own next save is no other program's change.
            settle(*n, scheduler);
        }
        EXPECT_EQ(n->text(), QString::fromUtf8(c.file));
        EXPECT_EQ(noteAndSnippetsRead(notePath()), c.file);
        const QStringList kept = QDir(folder()).entryList({"QuickNote.txt.changed-*"}, QDir::Files);
        if (c.keptBeside.isEmpty()) {
            EXPECT_TRUE(kept.isEmpty()) << kept.join(' ').toStdString();
            EXPECT_EQ(n->notice(), "");
        } else {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(noteAndSnippetsRead(folder() + "/" + kept.first()), c.keptBeside);
            EXPECT_EQ(noteAndSnippetsMode(folder() + "/" + kept.first()), 0600u);
            EXPECT_TRUE(n->notice().contains(folder() + "/" + kept.first())) << n->notice().toStdString();
        }
        // Another save of ours keeps nothing more beside it.
        n->setText(n->text() + "more");
        settle(*n, scheduler);
        EXPECT_EQ(QDir(folder()).entryList({"QuickNote.txt.changed-*"}, QDir::Files).size(), kept.size());
    }
}

// A note that is a link to a file not made yet (a fresh set of dotfiles) is followed: nothing is set
// aside, and the first save makes the file where the link points, the link kept.
TEST_F(NoteAndSnippetsTest, ALinkToANoteNotMadeYetIsFollowed)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(QDir().mkpath(home.path("dotfiles")));
    ASSERT_TRUE(QFile::link(home.path("dotfiles/note.txt"), notePath()));
    auto n = note();
    EXPECT_EQ(n->text(), "");
    EXPECT_EQ(n->notice(), "");
    n->setText("typed");
    settle(*n, scheduler);
    EXPECT_TRUE(setAside("QuickNote.txt").isEmpty());
    EXPECT_TRUE(QFileInfo(notePath()).isSymLink());
    EXPECT_EQ(noteAndSnippetsRead(home.path("dotfiles/note.txt")), "typed");
}

// A note the user made read-only takes no saves; what was typed is not lost at quit: it is kept beside
// the note, and the next start says where.
TEST_F(NoteAndSnippetsTest, TextANoteMadeReadOnlyCouldNotSaveIsKeptBesideItAtQuit)
{
    home.write(".local/share/Pellandrine/QuickNote.txt", "stored");
    ASSERT_TRUE(QFile::setPermissions(notePath(), QFileDevice::ReadOwner));
    auto n = note();
    n->setText("stored and typed");
    settle(*n, scheduler);
    EXPECT_EQ(n->saveFailure(), "the file is read-only");
    n.reset();
    const QStringList kept = QDir(folder()).entryList({"QuickNote.txt.unsaved-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(noteAndSnippetsRead(folder() + "/" + kept.first()), "stored and typed");
    EXPECT_EQ(noteAndSnippetsRead(notePath()), "stored");
    EXPECT_TRUE(log.contains("kept its text as " + folder() + "/" + kept.first())) << log.lines.join('\n').toStdString();
    auto again = note();
    EXPECT_EQ(again->text(), "stored");
    EXPECT_TRUE(again->notice().contains(folder() + "/" + kept.first())) << again->notice().toStdString();
}

TEST_F(NoteAndSnippetsTest, TextTypedBeforeTheNoteLoadedIsKeptAfterTheStoredNote)
{
    home.write(".local/share/Pellandrine/QuickNote.txt", "stored line");
    auto n = note(false);
    // The panel was open before the file had been read.
    n->setText("typed early");
    ASSERT_TRUE(QTest::qWaitFor([&] { return n->hasLoaded(); }, 5000));
    EXPECT_EQ(n->text(), "stored line\ntyped early");
    settle(*n, scheduler);
    EXPECT_EQ(noteAndSnippetsRead(notePath()), "stored line\ntyped early");
}

TEST_F(NoteAndSnippetsTest, WhatWasTypedInTheLastHalfSecondIsWrittenWhenThePanelClosesOrTheAppQuits)
{
    for (const bool quits : {false, true}) {
        SCOPED_TRACE(quits ? "quit" : "panel closed");
        auto n = note();
        n->setText("first words");
        settle(*n, scheduler);
        n->setText("first words then more");
        // Well inside the delay: the delayed save has not run.
        scheduler.advance(100ms);
        if (quits) {
            n.reset();
        } else {
            QSignalSpy written(n.get(), &QuickNote::written);
            n->flush();
            ASSERT_TRUE(QTest::qWaitFor([&] { return written.size() == 1; }, 5000));
            // The delayed save finds nothing left to do, and a flush with nothing waiting writes nothing.
            settle(*n, scheduler);
            n->flush();
            n->waitForWrites();
            QCoreApplication::processEvents();
            EXPECT_EQ(written.size(), 1);
        }
        EXPECT_EQ(noteAndSnippetsRead(notePath()), "first words then more");
        QFile::remove(notePath());
    }
}

TEST_F(NoteAndSnippetsTest, FirstLineIsTheFirstLineThatIsNotBlank)
{
    const QString full(pellandrine::ShownText::kMaxLength, QLatin1Char('w'));
    const struct {
        QString text;
        std::optional<QString> expected;
    } cases[] = {
        {"\n   \n  word here\nlast", QString("  word here")},
        {"   ", std::nullopt},
        {"\t \n\n", std::nullopt},
        {"", std::nullopt},
        {"one", QString("one")},
        // A huge first line reaches the tile as the start of it.
        {"\n" + QString(5'000'000, QLatin1Char('w')) + "\nnext", QString(511, QLatin1Char('w')) + QChar(0x2026)},
        // One that just fits, whole; blanks as long as a line can show, then words, are a line.
        {full + "\nnext", full},
        {" \n" + QString(600, QLatin1Char(' ')) + "words\nnext", QString(511, QLatin1Char(' ')) + QChar(0x2026)},
    };
    auto n = note();
    for (const auto& c : cases) {
        const QString& text = c.text;
        n->setText(text);
        EXPECT_EQ(n->firstLine(), c.expected) << text.left(40).toStdString();
    }
    n->waitForWrites();
}

TEST_F(NoteAndSnippetsTest, SnippetsAreTrimmedNewestFirstAndEveryChangeIsWritten)
{
    auto s = snippets();
    QSignalSpy written(s.get(), &SnippetStore::written);
    s->add(" \n\t ");
    EXPECT_EQ(s->count(), 0);
    s->add("  first  ");
    s->add("second\n");
    EXPECT_EQ(texts(*s), (QStringList{"second", "first"}));
    s->waitForWrites();
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.size() == 2; }, 5000));
    EXPECT_EQ(storedTexts(), (QStringList{"second", "first"}));
    EXPECT_EQ(noteAndSnippetsMode(snippetsPath()), 0600u);

    s->remove(s->items().last().id);
    s->remove(QUuid::createUuid()); // not there: still written
    s->waitForWrites();
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.size() == 4; }, 5000));
    EXPECT_EQ(storedTexts(), QStringList{"second"});
    EXPECT_EQ(s->data(s->index(0), SnippetStore::TextRole).toString(), "second");
}

TEST_F(NoteAndSnippetsTest, SnippetsAddedBeforeTheFileLoadedStayInFrontAndAreWrittenWithIt)
{
    ASSERT_FALSE(pellandrine::JSONFileStore(snippetsPath()).save(QList<Snippet>{{QUuid::createUuid(), "stored"}}));
    auto s = snippets(false);
    s->add("early");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->hasLoaded(); }, 5000));
    EXPECT_EQ(texts(*s), (QStringList{"early", "stored"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedTexts() == QStringList{"early", "stored"}; }, 5000));
}

TEST_F(NoteAndSnippetsTest, AnUnreadableSnippetsFileIsSetAsideAndTheFirstAddWritesAListOfOne)
{
    const QByteArray broken = R"([{"id": "not a uuid", "text": "kept"}])";
    home.write(".local/share/Pellandrine/snippets.json", broken);
    auto s = snippets();
    EXPECT_EQ(s->count(), 0);
    s->add("new");
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedTexts() == QStringList{"new"}; }, 5000));
    const QStringList aside = setAside("snippets.json");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(noteAndSnippetsRead(folder() + "/" + aside.first()), broken);
}

TEST_F(NoteAndSnippetsTest, AHundredThousandSnippetsLoadAndDuplicateIdsBecomeSeparateSnippets)
{
    QList<Snippet> many;
    many.reserve(100'000);
    const QUuid shared = QUuid::createUuid();
    many.append({shared, "one"});
    many.append({shared, "two"});
    for (int i = 2; i < 100'000; ++i)
        many.append({QUuid::createUuid(), QString::number(i)});
    ASSERT_FALSE(pellandrine::JSONFileStore(snippetsPath()).save(many));

    auto s = snippets();
    ASSERT_EQ(s->count(), 100'000);
    EXPECT_EQ(s->items().at(0).id, shared);
    EXPECT_NE(s->items().at(1).id, shared);
    // Removing one leaves the other.
    s->remove(shared);
    EXPECT_EQ(s->count(), 99'999);
    EXPECT_EQ(s->items().first().text, "two");
    s->waitForWrites();
}

} // namespace
