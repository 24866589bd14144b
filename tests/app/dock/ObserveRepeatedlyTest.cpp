/*
 * Checks a helper that runs a function at once and again after any of the listed signals. A signal
 * does not run the function directly: the re-run waits for the event loop, so several changes in a
 * row end in one run that reads the final values. The tests therefore process events before they
 * look for a re-run. The owner object bounds the observation, and re-runs happen on the main
 * thread wherever the change was made.
 */
#include "dock/kit/ObserveRepeatedly.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using quorvelle::changeOf;
using quorvelle::observeRepeatedly;

namespace {

// Stands in for a model with two observable properties.
class Model : public QObject {
    Q_OBJECT
public:
    void setEdge(int edge)
    {
        m_edge = edge;
        emit edgeChanged(edge);
    }
    void setVisible(bool visible)
    {
        m_visible = visible;
        emit visibleChanged();
    }
    [[nodiscard]] int edge() const { return m_edge; }
    [[nodiscard]] bool visible() const { return m_visible; }

signals:
    // One signal carries a value and the other does not; both kinds can be observed.
    void edgeChanged(int edge);
    void visibleChanged();
    void unrelatedChanged();

private:
    int m_edge = 0;
    bool m_visible = false;
};

TEST(ObserveRepeatedly, RunsNowAndOncePerBurstOfChangesWithTheFinalValues)
{
    Model model;
    QObject owner;
    QList<int> seen;
    observeRepeatedly(&owner, { changeOf(&model, &Model::edgeChanged), changeOf(&model, &Model::visibleChanged) },
        [&] { seen.append(model.edge()); });
    EXPECT_EQ(seen, QList<int> { 0 });

    model.setEdge(1);
    model.setEdge(2);
    model.setVisible(true);
    EXPECT_EQ(seen.size(), 1); // not during the change: afterwards, on the main loop
    QCoreApplication::processEvents();
    // Three changes gave one re-run, which read edge 2; the value 1 in between is never seen.
    EXPECT_EQ(seen, (QList<int> { 0, 2 }));

    emit model.unrelatedChanged();
    QCoreApplication::processEvents();
    model.setVisible(false);
    QCoreApplication::processEvents();
    // The unlisted signal added nothing. The second 2 comes from the visibility change, with the
    // edge as it was.
    EXPECT_EQ(seen, (QList<int> { 0, 2, 2 }));
}

TEST(ObserveRepeatedly, EndsWithItsOwner)
{
    Model model;
    int runs = 0;
    {
        QObject owner;
        observeRepeatedly(&owner, { changeOf(&model, &Model::edgeChanged) }, [&] { ++runs; });
        model.setEdge(1); // a re-run pending when the owner goes
    }
    QCoreApplication::processEvents();
    model.setEdge(2);
    QCoreApplication::processEvents();
    // The one run is the immediate one: neither the pending re-run nor the later change reaches
    // the function once its owner is gone.
    EXPECT_EQ(runs, 1);
}

TEST(ObserveRepeatedly, AChangeOnAnotherThreadRerunsOnTheMainThread)
{
    Model model;
    QObject owner;
    QList<QThread*> threads;
    observeRepeatedly(
        &owner, { changeOf(&model, &Model::edgeChanged) }, [&] { threads.append(QThread::currentThread()); });
    // The lambda runs on the worker, so the signal is emitted there. Waiting for the thread to end
    // first means the model is not used from two threads at once.
    std::unique_ptr<QThread> worker(QThread::create([&] { model.setEdge(7); }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(QTest::qWaitFor([&] { return threads.size() == 2; }, 2000));
    // Gives null instead of reading out of range if the re-run never came.
    EXPECT_EQ(threads.value(1), QThread::currentThread());
}

} // namespace

#include "ObserveRepeatedlyTest.moc"
