/*
 * Keeps the screen list in memory; change() replaces it before emitting changed(), so a listener
 * that calls snapshots() gets the new list.
 */
#include "FakeDisplays.h"

#include <utility>

namespace testing_support {

FakeDisplays::FakeDisplays(QList<pellandrine::DisplaySnapshot> initial)
    : screens(std::move(initial))
{
}

QList<pellandrine::DisplaySnapshot> FakeDisplays::snapshots() const
{
    return screens;
}

void FakeDisplays::change(QList<pellandrine::DisplaySnapshot> next)
{
    screens = std::move(next);
    emit changed();
}

} // namespace testing_support
