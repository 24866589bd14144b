/*
 * Builds made-up habits, moods, to-dos, reminders and bookmarks for display, each at its first
 * request. Every accessor tests its own member, fills it if it is still empty and returns it, so
 * the order of calls does not matter. Habits, moods and reminders take the clock and system zone
 * at that first request, and their dates do not move on afterwards.
 */
#include "ExtraPreviews.h"

#include "RemindersModel.h"

#include <PellandrineCore/extras/DueReminder.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

namespace quorvelle {

ExtraPreviews::~ExtraPreviews() = default;

HabitStore* ExtraPreviews::habits()
{
    if (!m_habits) {
        const QList<HabitStore::PreviewSample> samples{
            {QStringLiteral("💧 Water"), {0, 1, 2, 3, 4}},
            {QStringLiteral("Read"), {1, 2, 3}},
            {QStringLiteral("🏃 Run"), {0, 2, 4}},
            {QStringLiteral("Meditate"), {0, 1}},
            {QStringLiteral("Stretch"), {3}},
        };
        m_habits = std::make_unique<HabitStore>(samples, QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
    }
    // The pointer is lent: the object lives as long as this one. QML reads it as a property, which
    // does not hand ownership to the engine.
    return m_habits.get();
}

MoodLog* ExtraPreviews::mood()
{
    // With today last, the empty fifth level falls two days before today and leaves a gap in the
    // week.
    if (!m_mood) {
        // Oldest first, today last.
        const QList<std::optional<qint64>> levels{3, 1, 3, 4, std::nullopt, 2, 3};
        m_mood = std::make_unique<MoodLog>(levels, QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
    }
    return m_mood.get();
}

TodoStore* ExtraPreviews::todos()
{
    if (!m_todos) {
        m_todos = std::make_unique<TodoStore>(QList<TodoStore::PreviewSample>{
            {QStringLiteral("Send the invoice to Acme"), false},
            {QStringLiteral("Book the dentist"), false},
            {QStringLiteral("Renew the passport"), false},
            {QStringLiteral("Water the plants"), true},
        });
    }
    return m_todos.get();
}

QVariantList ExtraPreviews::reminders()
{
    // The list doubles as its own "already built" mark, which works because building it always
    // adds two entries.
    if (m_reminders.isEmpty()) {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDateTime now = QDateTime::currentDateTime().toTimeZone(zone);
        const QDateTime startOfToday = now.date().startOfDay(zone);
        // 86,400 seconds before today began, so it is in the past at whatever hour this runs.
        const pellandrine::DueReminder bill{QStringLiteral("Pay the electricity bill"), startOfToday.addSecs(-86'400), true};
        const pellandrine::DueReminder call{QStringLiteral("Call Mum"), QDateTime(now.date(), QTime(18, 30), zone), false};
        m_reminders = {RemindersModel::itemView(bill, zone), RemindersModel::itemView(call, zone)};
    }
    return m_reminders;
}

BookmarkStore* ExtraPreviews::bookmarks()
{
    // Bare host names, as a user types them; hosts reserved for examples, so the gallery names no
    // real site.
    if (!m_bookmarks)
        m_bookmarks = std::make_unique<BookmarkStore>(QStringList{
            QStringLiteral("example.com"),
            QStringLiteral("docs.example.org"),
            QStringLiteral("news.example"),
            QStringLiteral("mail.example.net"),
            QStringLiteral("www.example.org"),
        });
    return m_bookmarks.get();
}

} // namespace quorvelle
