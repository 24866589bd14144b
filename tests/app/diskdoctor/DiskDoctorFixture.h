/*
 * Builds a Disk Doctor whose scan results are set by hand and whose effects are read back from
 * plain lists. The constructor makes the objects in the order they need each other, and make()
 * puts the doctor on top. completeHomeScan() then starts a scan, hands over the small tree from
 * outcomeFor() with the findings a test chose, and returns once the doctor is done. What comes
 * back through the callbacks is collected as text or numbers in events, opened, toasts and
 * finished, so a test can compare content and order.
 */
#pragma once

#include "support/FakeAgentReader.h"
#include "support/FakeDiskScan.h"
#include "support/FakeFileReveal.h"
#include "support/FakePlatform.h"
#include "support/FakeTrash.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "dock/kit/AnimationPlayer.h"
#include "buddy/Buddy.h"
#include "diskdoctor/DiskCleaner.h"
#include "diskdoctor/DiskDoctor.h"
#include "agents/AgentsPreferences.h"

#include <PellandrineCore/disk/DiskFinding.h>
#include <PellandrineCore/disk/DiskItem.h>
#include <PellandrineCore/system/ByteCount.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// Disk Doctor over fakes of the walk, the analysis, the Trash, the clock, the scheduler and the
// language model, with the real cleaner and Buddy. The scanned home holds a cache folder and a
// big download; the findings name real files in the temp home, so the move works on them.
class DiskDoctorFixture : public testing::Test {
protected:
    using Phase = quorvelle::DiskDoctor::Phase;
    using Availability = quorvelle::LanguageModel::Availability;

    // The order is fixed by what each step takes: agents needs settings, Buddy needs agents, and
    // the doctor needs both the cleaner and Buddy.
    DiskDoctorFixture()
    {
        settings = std::make_unique<quorvelle::AgentsPreferences>(fakes.defaults());
        agents = std::make_unique<quorvelle::AgentsModel>(
            *settings,
            quorvelle::AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(),
                                             fakes.workspace()},
            pellandrine::AgentReaderList{reader});
        buddy = std::make_unique<quorvelle::Buddy>(
            *agents, quorvelle::Buddy::Services{fakes.clock(), fakes.scheduler(), fakes.screens()});
        cleaner = std::make_unique<quorvelle::DiskCleaner>(quorvelle::DiskCleaner::Services{home.home(), trash.move()});
        // The suffix is added when the cleaner still reports a move at the time of the call, so
        // comparing with the bare text also checks that the move had ended by then.
        cleaner->onFinish = [this](const QString& title, const QString& message) {
            events << "finish:" + title + " | " + message + (cleaner->isTrashing() ? " (trashing)" : "");
        };
        cleaner->onOutcome = [this](bool moved) { events << QStringLiteral("outcome:") + (moved ? "moved" : "none"); };
        firedSpy = std::make_unique<QSignalSpy>(buddy->player(), &quorvelle::AnimationPlayer::fired);
        make();
    }

    // Puts a new doctor over the same cleaner, Buddy and fakes; another call replaces the doctor
    // and leaves the rest as it is.
    void make()
    {
        doctor = std::make_unique<quorvelle::DiskDoctor>(
            home.home(), cleaner.get(), buddy.get(),
            quorvelle::DiskDoctor::Services{.model = languageModel,
                                            .clock = fakes.clock(),
                                            .scheduler = fakes.scheduler(),
                                            .dataHome = home.dataHome(),
                                            .openURL = [this](const QUrl& url) {
                                                // The address is noted before the verdict, so a
                                                // refused one is listed as well. With
                                                // acceptsTrashURL false only the trash scheme is
                                                // refused; a file URL still returns true. The flag
                                                // is read at each call, so a test can change it
                                                // later.
                                                opened << url.toString();
                                                return acceptsTrashURL || url.scheme() != "trash";
                                            },
                                            .walk = scan.walk(),
                                            .analyze = scan.analyze(),
                                            .formatDate = [](const QDateTime& d) { return d.toString("yyyy-MM-dd"); },
                                            .reveal = &reveal,
                                            .showToast = [this](const QString& title, const QString& detail,
                                                                const QString&) { toasts << title + " | " + detail; }});
        doctor->onScanFinished = [this](qint64 bytes) { finished << bytes; };
    }

    // A file of the temp home, made on disk, and its node.
    QString file(const QString& relative, qint64 bytes = 1)
    {
        // At most 16 bytes are written whatever size is asked for. The sizes the tests add up come
        // from item(), not from the disk.
        return home.write(relative, QByteArray(int(std::min<qint64>(bytes, 16)), 'x'));
    }
    static pellandrine::DiskItemPtr node(const QString& path, qint64 size,
                                         std::vector<pellandrine::DiskItemPtr> children = {})
    {
        // Decided before the children are moved away below. A node without children is a file, so
        // this helper can't make an empty folder.
        const auto kind = children.empty() ? pellandrine::DiskItem::Kind::file : pellandrine::DiskItem::Kind::folder;
        return std::make_shared<pellandrine::DiskItem>(path, kind, size, 1, QDateTime(QDate(2026, 1, 2), QTime(), Qt::UTC),
                                                       std::nullopt, std::move(children));
    }
    pellandrine::DiskScanOutcome outcomeFor(const QString& rootPath)
    {
        // The nodes are kept in members so tests can compare them by pointer with what the doctor
        // holds; a second call replaces all four. Children are made before their parents, and the
        // sizes add up: 40'000'000 and 3'000'000'000 give the root's 3'040'000'000.
        cacheFile = node(rootPath + "/.cache/tool/blob", 40'000'000);
        cacheFolder = node(rootPath + "/.cache", 40'000'000, {cacheFile});
        download = node(rootPath + "/big.iso", 3'000'000'000);
        root = node(rootPath, 3'040'000'000, {download, cacheFolder});
        return pellandrine::DiskScanOutcome{pellandrine::DiskScanResult{root, {rootPath + "/locked"}}, false, {}};
    }
    static pellandrine::CleanupItem item(const QString& path, qint64 bytes)
    {
        return pellandrine::CleanupItem{path, QFileInfo(path).fileName(), bytes, std::nullopt, false, {}, false};
    }
    // Developer caches (two items, safe), a duplicate, a large old file and the Trash.
    QList<pellandrine::DiskFinding> standardFindings()
    {
        using pellandrine::FindingRule;
        // The caches (30 MB and 10 MB) and the duplicate (5 MB) make the 45 MB the tests expect as
        // freeable; the old file and the Trash stay outside that figure.
        return {
            {FindingRule::developerCaches, {item(file(".cache/tool/a"), 30'000'000), item(file(".cache/tool/b"), 10'000'000)},
             "Caches."},
            {FindingRule::duplicates, {item(file("Documents/copy.pdf"), 5'000'000)}, "Copies."},
            {FindingRule::largeOldFiles, {item(file("big.iso"), 3'000'000'000)}, "Old."},
            {FindingRule::trash, {item(home.dataHome() + "/Trash", 7'000'000)}, "Trash."},
        };
    }

    // Starts a scan of the home folder and brings it to its results.
    void completeHomeScan(const QList<pellandrine::DiskFinding>& findings)
    {
        scan.setFindings(findings);
        // Walks are numbered from 0, so the number of walks so far is the index of the one
        // scanHome() is about to start. Keeping the count lets a test scan more than once.
        const int walks = walksStarted;
        doctor->scanHome();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(scan.waitForWalks(walks + 1));
        scan.finish(walks, outcomeFor(home.home()));
        walksStarted = walks + 1;
        ASSERT_TRUE(QTest::qWaitFor([this] { return doctor->phase() == Phase::done; }, 20000));
    }
    void makeModelAvailable()
    {
        languageModel.availability = Availability{Availability::State::available, "127.0.0.1:8080"};
    }

    QStringList fired() const
    {
        QStringList names;
        for (const QList<QVariant>& call : *firedSpy)
            names.append(call.at(0).toString());
        return names;
    }

    // Members are destroyed from the last to the first, so the doctor goes before the cleaner and
    // Buddy it was given, and the temp home goes last.
    TempHome home;
    FakePlatform fakes{home};
    FakeLanguageModel languageModel;
    // The fakes the workers call go before the objects that own the workers.
    FakeDiskScan scan;
    FakeTrash trash;
    FakeFileReveal reveal;
    // "title | detail" of each toast the model asked for.
    QStringList toasts;
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    std::unique_ptr<quorvelle::AgentsPreferences> settings;
    std::unique_ptr<quorvelle::AgentsModel> agents;
    std::unique_ptr<quorvelle::Buddy> buddy;
    std::unique_ptr<quorvelle::DiskCleaner> cleaner;
    std::unique_ptr<quorvelle::DiskDoctor> doctor;
    std::unique_ptr<QSignalSpy> firedSpy;
    QStringList events;
    QStringList opened;
    QList<qint64> finished;
    bool acceptsTrashURL = true;
    int walksStarted = 0;
    pellandrine::DiskItemPtr root, cacheFolder, cacheFile, download;
};

} // namespace testing_support
