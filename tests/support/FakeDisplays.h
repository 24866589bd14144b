/*
 * Stands in for the platform's display list with screens held in a public field, so a test decides
 * what is connected.
 */
#pragma once

#include "platform/Displays.h"

#include <PellandrineCore/profiles/DisplaySnapshot.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace testing_support {

// Screens a test sets; change() plays the platform's screen-change notice.
class FakeDisplays final : public quorvelle::Displays {
    Q_OBJECT
public:
    // Without an argument the fake starts with one screen, "Built-in", so a test that ignores
    // displays needs no setup.
    explicit FakeDisplays(QList<pellandrine::DisplaySnapshot> initial = {{QStringLiteral("Built-in"), true}});

    [[nodiscard]] QList<pellandrine::DisplaySnapshot> snapshots() const override;

    void change(QList<pellandrine::DisplaySnapshot> next);

    QList<pellandrine::DisplaySnapshot> screens;
};

} // namespace testing_support
