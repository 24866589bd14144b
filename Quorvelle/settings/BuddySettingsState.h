#pragma once

#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class BuddyPreferences;
class Clock;

// The Buddy pane's view of the settings it edits that QML cannot bind as they are: the level as a
// segment, the categories as switches, the quiet hours as picker entries labelled in the user's
// locale, and the token budget as text with the locale's grouping. Everything is read from Buddy's
// settings on every call and written to them at once; no value is clamped, so a stored value the
// controls do not offer stays until the user picks another.
class BuddySettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    Q_PROPERTY(QStringList levelTitles READ levelTitles CONSTANT)
    // 0 All, 1 Important only, 2 Off.
    Q_PROPERTY(int levelIndex READ levelIndex WRITE setLevelIndex NOTIFY levelIndexChanged)
    Q_PROPERTY(bool isOff READ isOff NOTIFY levelIndexChanged)
    // One {id, title, caption} per category, in the categories' order.
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    // The raw values of the categories switched on.
    Q_PROPERTY(QStringList chosenCategories READ chosenCategories NOTIFY chosenCategoriesChanged)
    // The 24 entries of the quiet-hours pickers, hour 0 first.
    Q_PROPERTY(QStringList hourLabels READ hourLabels NOTIFY hourLabelsChanged)
    // The stored hour as an entry, or -1 for one outside 0 to 23.
    Q_PROPERTY(int quietStartIndex READ quietStartIndex NOTIFY quietStartChanged)
    Q_PROPERTY(int quietEndIndex READ quietEndIndex NOTIFY quietEndChanged)
    // The stored hour's label, also for an hour no entry offers.
    Q_PROPERTY(QString quietStartText READ quietStartText NOTIFY quietStartChanged)
    Q_PROPERTY(QString quietEndText READ quietEndText NOTIFY quietEndChanged)
    Q_PROPERTY(QString budgetText READ budgetText NOTIFY budgetTextChanged)

public:
    struct Services {
        BuddyPreferences& settings;
        const Clock& clock;
        QTimeZone zone;
        // The quiet hours' labels are written in `locale`, the token budget in `numbers`: a user
        // may set the two apart (LC_TIME and LC_NUMERIC).
        QLocale locale;
        QLocale numbers = locale;
    };

    explicit BuddySettingsState(const Services& services, QObject* parent = nullptr);

    [[nodiscard]] static QStringList levelTitles();
    [[nodiscard]] int levelIndex() const;
    void setLevelIndex(int index);
    [[nodiscard]] bool isOff() const;

    [[nodiscard]] QVariantList categories() const;
    [[nodiscard]] QStringList chosenCategories() const;
    // Adds or takes away one category; an unknown id changes nothing.
    Q_INVOKABLE void setCategory(const QString& id, bool on);

    [[nodiscard]] QStringList hourLabels() const;
    [[nodiscard]] int quietStartIndex() const;
    [[nodiscard]] int quietEndIndex() const;
    [[nodiscard]] QString quietStartText() const;
    [[nodiscard]] QString quietEndText() const;
    Q_INVOKABLE void chooseQuietStart(int hour);
    Q_INVOKABLE void chooseQuietEnd(int hour);

    [[nodiscard]] QString budgetText() const;
    // Stores the budget when the text reads as a whole number in the locale (grouping allowed)
    // or in plain digits; other text changes nothing. True when it was stored.
    Q_INVOKABLE bool editBudget(const QString& text);

    // When the pane is made: the labels are made again for today (and the locale's clock).
    Q_INVOKABLE void refresh();

signals:
    void levelIndexChanged();
    void chosenCategoriesChanged();
    void hourLabelsChanged();
    void quietStartChanged();
    void quietEndChanged();
    void budgetTextChanged();

private:
    [[nodiscard]] QString hourLabel(qint64 hour) const;

    BuddyPreferences& m_settings;
    const Clock& m_clock;
    const QTimeZone m_zone;
    const QLocale m_locale;
    const QLocale m_numbers;
};

} // namespace quorvelle
