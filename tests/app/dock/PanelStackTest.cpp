/*
 * Orders windows front in a stack and records which ones get raised, and in what order. The window
 * asked for is raised first, then the open windows of higher levels, from low to high, so that
 * they end up above it again. Windows on its own level or below, and closed ones, are left alone.
 */
#include "dock/PanelStack.h"
#include "dock/StackedWindow.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using quorvelle::PanelStack;
using quorvelle::StackedWindow;

namespace {

class FakeStacked final : public StackedWindow {
public:
    FakeStacked(QString name, int level, bool orderedIn, QStringList& raises)
        : m_name(std::move(name))
        , m_level(level)
        , m_orderedIn(orderedIn)
        , m_raises(raises)
    {
    }
    [[nodiscard]] int level() const override { return m_level; }
    [[nodiscard]] bool isOrderedIn() const override { return m_orderedIn; }
    void raise() override { m_raises.append(m_name); }

private:
    QString m_name;
    int m_level;
    bool m_orderedIn;
    // Shared by all the fakes of a test, so it shows the order across windows. It must outlive
    // them.
    QStringList& m_raises;
};

TEST(PanelStack, WindowsOfHigherLevelsStayAboveTheOneOrderedFront)
{
    QStringList raises;
    FakeStacked shelf("shelf", StackedWindow::shelfLevel, true, raises);
    FakeStacked toast("toast", StackedWindow::toastLevel, true, raises);
    FakeStacked sensor("sensor", StackedWindow::statusLevel, true, raises);
    FakeStacked bar("bar", StackedWindow::floatingLevel, true, raises);
    FakeStacked gallery("gallery", StackedWindow::floatingLevel, true, raises);
    // Its level does not matter, since it is not ordered in: it appears in none of the lists
    // below.
    FakeStacked closed("closed", 30, false, raises);
    PanelStack stack;
    for (StackedWindow* w : std::initializer_list<StackedWindow*> { &shelf, &toast, &sensor, &bar, &gallery, &closed })
        stack.add(*w);

    // The sensor was added after the shelf but is raised before it, so the level decides and not
    // the order of adding. The bar shares the gallery's level and is not raised.
    stack.orderFront(gallery);
    EXPECT_EQ(raises, (QStringList { "gallery", "sensor", "shelf", "toast" }));
    raises.clear();
    stack.orderFront(toast);
    EXPECT_EQ(raises, (QStringList { "toast" }));
    raises.clear();
    // The shelf ordered front keeps the toast that confirms its pick above it.
    stack.orderFront(shelf);
    EXPECT_EQ(raises, (QStringList { "shelf", "toast" }));

    raises.clear();
    // A removed window is no longer raised, though it is still ordered in.
    stack.remove(shelf);
    stack.orderFront(bar);
    EXPECT_EQ(raises, (QStringList { "bar", "sensor", "toast" }));
}

} // namespace
