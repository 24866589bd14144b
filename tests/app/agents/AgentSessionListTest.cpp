/*
 * Fills an AgentSessionList with one list of sessions, applies a second, and counts the model
 * signals the second one causes. Short id strings stand for sessions: sessions() builds the values
 * for apply(), and rows() reads the model back in the same notation, so the outcome compares
 * directly with the input. A model tester checks each list meanwhile, and its warnings are
 * gathered and checked at the end.
 */
#include "agents/AgentSessionList.h"

#include <QtCore/QTimeZone>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace quorvelle;
using pellandrine::AgentKind;
using pellandrine::AgentSession;
using pellandrine::AgentStatus;

namespace {

// "a" is a working session; "a!" is the same session needing input.
QList<AgentSession> sessions(const QStringList& ids)
{
    QList<AgentSession> list;
    for (QString id : ids) {
        // The mark is cut off the id, so "c!" and "c" are one session that differs only in status.
        const bool needsInput = id.endsWith('!');
        if (needsInput)
            id.chop(1);
        list.append(AgentSession{id, AgentKind::codex, "Task " + id, std::nullopt, std::nullopt,
                                 needsInput ? AgentStatus::needsInput : AgentStatus::working,
                                 QDateTime(QDate(2026, 12, 12), QTime(9, 0), QTimeZone::utc())});
    }
    return list;
}

// The status role gives 0 for needsInput, which is written back as "!".
QStringList rows(const AgentSessionList& list)
{
    QStringList out;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QModelIndex index = list.index(row);
        out.append(index.data(AgentSessionList::IdRole).toString()
                   + (index.data(AgentSessionList::StatusRole).toInt() == 0 ? "!" : ""));
    }
    return out;
}

struct Case {
    const char* what;
    QStringList before;
    QStringList after;
    int inserted, removed, moved, changed;
};

// At namespace scope because a Qt message handler is a plain function pointer, so the lambda can
// capture nothing.
QStringList testerWarnings;

TEST(AgentSessionListTest, ARefreshChangesOnlyTheRowsThatChanged)
{
    // The model tester reports a broken signal sequence as a warning.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                testerWarnings.append(message);
        });
    // In "all at once", b and c go (2 removals), d moves ahead of a (1) and changes status (1),
    // and e and f come in (2).
    const Case cases[] = {
        {"nothing changes", {"a", "b"}, {"a", "b"}, 0, 0, 0, 0},
        {"one comes first", {"a", "b"}, {"c", "a", "b"}, 1, 0, 0, 0},
        {"one goes", {"a", "b", "c"}, {"a", "c"}, 0, 1, 0, 0},
        {"one turns to needs input and moves to the front", {"a", "b", "c"}, {"c!", "a", "b"}, 0, 0, 1, 1},
        {"reversed", {"a", "b", "c", "d"}, {"d", "c", "b", "a"}, 0, 0, 3, 0},
        {"all at once", {"a", "b", "c", "d"}, {"e", "d!", "a", "f"}, 2, 2, 1, 1},
        {"emptied", {"a", "b"}, {}, 0, 2, 0, 0},
        {"from empty", {}, {"a", "b"}, 2, 0, 0, 0},
        {"a repeated id", {"a"}, {"a", "a"}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AgentSessionList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Warning);
        list.apply(sessions(c.before));
        // The spies come after the first apply(), so filling the list is not counted.
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&list, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        QSignalSpy count(&list, &AgentSessionList::countChanged);
        list.apply(sessions(c.after));
        EXPECT_EQ(rows(list), c.after) << c.what;
        EXPECT_EQ(reset.count(), 0) << c.what;
        EXPECT_EQ(inserted.count(), c.inserted) << c.what;
        EXPECT_EQ(removed.count(), c.removed) << c.what;
        EXPECT_EQ(moved.count(), c.moved) << c.what;
        EXPECT_EQ(changed.count(), c.changed) << c.what;
        // One signal however many rows came or went; "all at once" goes from 4 rows to 4 and gives
        // none.
        EXPECT_EQ(count.count(), c.before.size() == c.after.size() ? 0 : 1) << c.what;
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(testerWarnings.isEmpty()) << testerWarnings.join('\n').toStdString();
}

} // namespace
