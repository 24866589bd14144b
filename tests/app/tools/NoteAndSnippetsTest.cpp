#include "support/FakeClock.h"
#include "support/FakePaths.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemLog.h"
#include "support/TempHome.h"

#include "tools/QuickNote.h"
#include "tools/SnippetStore.h"

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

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
    QStringList setAside(const QString& name) const { return QDir(folder()).entryList({name + ".unreadable-*"}); }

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

TEST_F(NoteAndSnippetsTest, ANoteThatIsNotUtf8IsSetAsideBeforeTheNextEditReplacesIt)
{
    const QByteArray latin1 = "caf\xe9 notes";
    home.write(".local/share/Pellandrine/QuickNote.txt", latin1);
    auto n = note();
    EXPECT_EQ(n->text(), "");
    n->setText("new");
    settle(*n, scheduler);
    EXPECT_EQ(noteAndSnippetsRead(notePath()), "new");
    const QStringList aside = setAside("QuickNote.txt");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(noteAndSnippetsRead(folder() + "/" + aside.first()), latin1);
    EXPECT_TRUE(log.contains("QuickNote.txt"));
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
    const struct {
        const char* text;
        std::optional<QString> expected;
    } cases[] = {
        {"\n   \n  word here\nlast", QString("  word here")},
        {"   ", std::nullopt},
        {"\t \n\n", std::nullopt},
        {"", std::nullopt},
        {"one", QString("one")},
    };
    auto n = note();
    for (const auto& c : cases) {
        n->setText(c.text);
        EXPECT_EQ(n->firstLine(), c.expected) << c.text;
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
