#pragma once

#include <QtCore/QObject>
#include <QtCore/QUuid>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace quorvelle {

class AppModel;
class Scheduler;

// The Profiles pane's state: which profile is selected, and the edits of that profile. The
// selection is the profile's id, never its place in the list, and every read and write looks the
// profile up again, so a profile removed or reordered elsewhere (the status menu, the bar) can
// never make the pane edit another one. Name edits arrive per keystroke; they show at once and
// reach the profile file once the typing pauses.
class ProfilesEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window")
    // The profiles' ids in the model's order; announced only when they change, so a list showing
    // them keeps its place while names are typed.
    Q_PROPERTY(QStringList profileIDs READ profileIDs NOTIFY profileIDsChanged)
    // Id to name, with a name being typed shown as typed.
    Q_PROPERTY(QVariantMap names READ names NOTIFY namesChanged)
    // The selected profile's id as text, empty for none.
    Q_PROPERTY(QString selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY detailChanged)
    Q_PROPERTY(QString detailName READ detailName NOTIFY detailChanged)
    // 0 built-in display only, 1 external display connected, 2 never.
    Q_PROPERTY(int detailTrigger READ detailTrigger NOTIFY detailChanged)
    // One {id, widget} per entry of the selected profile; widget is empty for an application.
    Q_PROPERTY(QVariantList detailItems READ detailItems NOTIFY detailChanged)

public:
    static constexpr std::chrono::milliseconds nameWriteDelay{300};

    ProfilesEditor(AppModel& model, Scheduler& scheduler, QObject* parent = nullptr);
    ~ProfilesEditor() override;

    [[nodiscard]] QStringList profileIDs() const { return m_profileIDs; }
    [[nodiscard]] QVariantMap names() const;
    [[nodiscard]] QString selection() const;
    [[nodiscard]] QUuid selectedID() const { return m_selection; }
    [[nodiscard]] bool hasDetail() const;
    [[nodiscard]] bool canRemove() const;
    [[nodiscard]] QString detailName() const;
    [[nodiscard]] int detailTrigger() const;
    [[nodiscard]] QVariantList detailItems() const;

    // The pane came on screen: selects the profile in use when none is selected.
    Q_INVOKABLE void appear();
    // Any text; one that names no profile leaves the detail showing "Select a profile".
    Q_INVOKABLE void select(const QString& id);
    // Appends "New Profile" and selects it.
    Q_INVOKABLE void add();
    // Removes the selected profile while two or more exist, then selects the first.
    Q_INVOKABLE void remove();
    // Shown at once, written after a pause in typing (or at flush).
    Q_INVOKABLE void setName(const QString& name);
    Q_INVOKABLE void setTrigger(int option);
    // Moves entry `from` to `destination`, a place counted in the list before the move (0 to count).
    Q_INVOKABLE void moveItem(int from, int destination);
    Q_INVOKABLE void deleteItem(const QString& itemID);

    // Writes a name still waiting; the window calls it when it closes and the application quits.
    void flush();

signals:
    void profileIDsChanged();
    void namesChanged();
    void selectionChanged();
    void detailChanged();

private:
    void setSelection(const QUuid& id);
    [[nodiscard]] qsizetype indexOf(const QUuid& id) const;
    void profilesChanged();

    AppModel& m_model;
    Scheduler& m_scheduler;
    QStringList m_profileIDs;
    QUuid m_selection;
    // A name typed but not yet written, and the profile it belongs to.
    QUuid m_pendingProfile;
    std::optional<QString> m_pendingName;
    quint64 m_pendingGeneration = 0;
};

} // namespace quorvelle
