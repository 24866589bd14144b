#pragma once

#include "BookmarkStore.h"
#include "HabitStore.h"
#include "MoodLog.h"
#include "TodoStore.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvelle {

// The sample lists the gallery shows in the tiles of the user's own lists, so they look filled
// on a first run without reading (or making) the user's stores. Each is built at its first read,
// around that moment, and then kept; none of them ever saves.
class ExtraPreviews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quorvelle::HabitStore* habits READ habits CONSTANT)
    Q_PROPERTY(quorvelle::MoodLog* mood READ mood CONSTANT)
    Q_PROPERTY(quorvelle::TodoStore* todos READ todos CONSTANT)
    // As RemindersModel.due lists them: one overdue since yesterday, one due this evening.
    Q_PROPERTY(QVariantList reminders READ reminders CONSTANT)
    // Five sites on example hosts, with an icon cache that never loads: letter tiles only.
    Q_PROPERTY(quorvelle::BookmarkStore* bookmarks READ bookmarks CONSTANT)
public:
    using QObject::QObject;
    ~ExtraPreviews() override;

    [[nodiscard]] HabitStore* habits();
    [[nodiscard]] MoodLog* mood();
    [[nodiscard]] TodoStore* todos();
    [[nodiscard]] QVariantList reminders();
    [[nodiscard]] BookmarkStore* bookmarks();

private:
    std::unique_ptr<HabitStore> m_habits;
    std::unique_ptr<MoodLog> m_mood;
    std::unique_ptr<TodoStore> m_todos;
    QVariantList m_reminders;
    std::unique_ptr<BookmarkStore> m_bookmarks;
};

} // namespace quorvelle
