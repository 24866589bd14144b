#pragma once

#include "storage/StoredSetting.h"

#include <PellandrineCore/profiles/DockEdge.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

namespace quorvelle {

class ScreenLayout;
class UserNotifications;

// What the welcome guide shows of this desktop: whether the clipboard can be read in the background,
// whether notices can be shown, and whether the desktop's panel takes the bottom edge. The guide's
// view calls begin() each time it is made (it is made anew at every showing) and end() when it goes,
// so every showing starts from nothing and a late answer for an earlier showing is dropped. Between
// showings nothing runs.
class WelcomeGuide : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(bool clipboardAllowed READ clipboardAllowed NOTIFY clipboardAllowedChanged)
    Q_PROPERTY(bool notificationsAllowed READ notificationsAllowed NOTIFY notificationsAllowedChanged)
    // The desktop answered this showing's question about notices (so not allowed means it has no
    // notification service running, not that it has not answered yet).
    Q_PROPERTY(bool notificationsChecked READ notificationsChecked NOTIFY notificationsCheckedChanged)
    // The desktop's panel takes room at the edge the bar sits at (the bottom: only there does a
    // panel shorten the bar's reach).
    Q_PROPERTY(bool panelTakesSpace READ panelTakesSpace NOTIFY panelTakesSpaceChanged)
    // The edge the bar comes out of, as the guide names it: "bottom", "left" or "right".
    Q_PROPERTY(QString barEdge READ barEdge NOTIFY panelTakesSpaceChanged)
public:
    static inline const QString doneKey = QStringLiteral("welcomeDone");
    static constexpr std::chrono::milliseconds launchDelay{600};

    struct Services {
        UserDefaults& defaults;
        UserNotifications& notifications;
        const ScreenLayout& screens;
        // The clipboard-access test the settings window shows too, so the two agree.
        std::function<bool()> clipboardAllowed;
        // The edge the bar sits at now; the bottom without one.
        std::function<pellandrine::DockEdge()> barEdge = {};
    };

    explicit WelcomeGuide(Services services, QObject* parent = nullptr);

    // Whether the guide is done with, by this guide or by anyone writing the key: only a stored
    // true counts (a text "true" or a 1 does not).
    [[nodiscard]] bool isDone() const { return m_done.value(); }

    [[nodiscard]] bool clipboardAllowed() const { return m_clipboardAllowed; }
    [[nodiscard]] bool notificationsAllowed() const { return m_notificationsAllowed; }
    [[nodiscard]] bool notificationsChecked() const { return m_notificationsChecked; }
    [[nodiscard]] bool panelTakesSpace() const { return m_panelTakesSpace; }
    [[nodiscard]] QString barEdge() const { return pellandrine::rawValue(m_barEdge); }

    // A new showing: notices count as not allowed until the desktop answers; the clipboard and the
    // panel are worked out now.
    Q_INVOKABLE void begin();
    // The showing is over: an answer still on its way is dropped.
    Q_INVOKABLE void end();
    // Asks the desktop again whether notices can be shown (a notification service started since).
    Q_INVOKABLE void checkNotifications();
    // Marks the guide as done, so it no longer opens at launch.
    Q_INVOKABLE void getStarted();

signals:
    void clipboardAllowedChanged();
    void notificationsAllowedChanged();
    void notificationsCheckedChanged();
    void panelTakesSpaceChanged();

private:
    void setClipboardAllowed(bool value);
    void setNotificationsAllowed(bool value);
    void setNotificationsChecked(bool value);
    void setPanelTakesSpace(bool value);

    Services m_services;
    StoredSetting<bool> m_done;
    int m_showing = 0;
    bool m_clipboardAllowed = false;
    bool m_notificationsAllowed = false;
    bool m_notificationsChecked = false;
    bool m_panelTakesSpace = false;
    pellandrine::DockEdge m_barEdge = pellandrine::DockEdge::bottom;
};

} // namespace quorvelle
