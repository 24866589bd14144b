#pragma once

#include "clipboard/ClipboardModel.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QUuid>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace quorvelle {

class ClipboardModel;
class ClipboardPreferences;
class InstalledApplications;
class Scheduler;

// The Clipboard pane's state beyond the plain switches (which the pane binds to the clipboard's
// settings directly): the kept-clips stepper, the age choice, the ignored applications with their names,
// the chooser over the installed ones, the collections and whether we may read the clipboard.
// Collection names arrive per keystroke; they show at once and reach the library file once the
// typing pauses.
class ClipboardSettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    // The stored limit brought into 50 to 2000 for showing; the stored value stays until a step.
    Q_PROPERTY(int limitShown READ limitShown NOTIFY limitShownChanged)
    // 0 Never, 1 one day, 2 seven days, 3 thirty days; -1 for a count set elsewhere.
    Q_PROPERTY(int maxAgeIndex READ maxAgeIndex NOTIFY maxAgeIndexChanged)
    // One {id, name} per ignored application, in the stored order.
    Q_PROPERTY(QVariantList ignoredApps READ ignoredApps NOTIFY ignoredAppsChanged)
    // The collections' ids in the library's order; announced only when they change, so a name
    // field keeps the keyboard while its name is written.
    Q_PROPERTY(QStringList collectionIDs READ collectionIDs NOTIFY collectionIDsChanged)
    // Id to name, a name being typed shown as typed.
    Q_PROPERTY(QVariantMap collectionNames READ collectionNames NOTIFY collectionNamesChanged)
    Q_PROPERTY(QString clipboardAccess READ clipboardAccess CONSTANT)

public:
    static constexpr int limitMinimum = ClipboardModel::kSmallestLimit;
    static constexpr int limitMaximum = ClipboardModel::kLargestLimit;
    static constexpr int limitStep = 50;
    static constexpr std::chrono::milliseconds nameWriteDelay{300};

    struct Services {
        ClipboardPreferences& settings;
        ClipboardModel& clipboard;
        const InstalledApplications& applications;
        Scheduler& scheduler;
        // What the "Clipboard access" row reads.
        QString clipboardAccess;
    };

    explicit ClipboardSettingsState(const Services& services, QObject* parent = nullptr);
    ~ClipboardSettingsState() override;

    [[nodiscard]] int limitShown() const;
    // One step up (+1) or down (-1) from the shown value, stored at once; nothing at the ends.
    Q_INVOKABLE void stepLimit(int direction);

    [[nodiscard]] int maxAgeIndex() const;
    Q_INVOKABLE void chooseMaxAge(int index);

    [[nodiscard]] QVariantList ignoredApps() const;
    // Appends the id unless the list holds it already.
    Q_INVOKABLE void addIgnored(const QString& desktopID);
    // Removes every entry equal to the id.
    Q_INVOKABLE void removeIgnored(const QString& desktopID);
    // The chooser's rows: {id, name} of the installed applications whose name or id contains the
    // query (any case); all of them for an empty query.
    Q_INVOKABLE QVariantList installedApplications(const QString& query) const;

    [[nodiscard]] QStringList collectionIDs() const { return m_collectionIDs; }
    [[nodiscard]] QVariantMap collectionNames() const;
    Q_INVOKABLE void renameCollection(const QString& id, const QString& name);
    Q_INVOKABLE void deleteCollection(const QString& id);
    Q_INVOKABLE void clearHistory();

    [[nodiscard]] QString clipboardAccess() const { return m_clipboardAccess; }

    // Writes the names still waiting; the window calls it when it closes and the application quits.
    void flush();

signals:
    void limitShownChanged();
    void maxAgeIndexChanged();
    void ignoredAppsChanged();
    void collectionIDsChanged();
    void collectionNamesChanged();

private:
    ClipboardPreferences& m_settings;
    ClipboardModel& m_clipboard;
    const InstalledApplications& m_applications;
    Scheduler& m_scheduler;
    QString m_clipboardAccess;
    void libraryChanged();

    QStringList m_collectionIDs;
    QHash<QUuid, QString> m_pendingNames;
    quint64 m_pendingGeneration = 0;
};

} // namespace quorvelle
