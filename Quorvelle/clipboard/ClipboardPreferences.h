#pragma once

#include "storage/StoredSetting.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace quorvelle {

class UserDefaults;

// The clipboard history's settings, the shelf's and the clipboard tile's among them. Each is kept
// in user defaults under its own property name, read here at creation and whenever the key changes,
// and written on every assignment; observers hear only of real changes. A stored value of the wrong
// kind reads as the default and stays stored until the next assignment.
class ClipboardPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shelfOpensOnHover READ shelfOpensOnHover WRITE setShelfOpensOnHover NOTIFY shelfOpensOnHoverChanged)
    Q_PROPERTY(bool clipboardPreviewInBar READ clipboardPreviewInBar WRITE setClipboardPreviewInBar NOTIFY
                   clipboardPreviewInBarChanged)
    Q_PROPERTY(bool clipboardEnabled READ clipboardEnabled WRITE setClipboardEnabled NOTIFY clipboardEnabledChanged)
    Q_PROPERTY(qint64 clipboardLimit READ clipboardLimit WRITE setClipboardLimit NOTIFY clipboardLimitChanged)
    Q_PROPERTY(qint64 clipboardMaxAgeDays READ clipboardMaxAgeDays WRITE setClipboardMaxAgeDays NOTIFY
                   clipboardMaxAgeDaysChanged)
    Q_PROPERTY(bool clipboardForgetSensitive READ clipboardForgetSensitive WRITE setClipboardForgetSensitive NOTIFY
                   clipboardForgetSensitiveChanged)
    Q_PROPERTY(QStringList ignoredBundleIDs READ ignoredBundleIDs WRITE setIgnoredBundleIDs NOTIFY
                   ignoredBundleIDsChanged)

public:
    // Reads every setting; writes nothing, so a key never assigned stays missing.
    explicit ClipboardPreferences(UserDefaults& defaults, QObject* parent = nullptr);

    // Password managers and the keychain tool, whose copies the clipboard history never records.
    [[nodiscard]] static QStringList defaultIgnoredBundleIDs();

    [[nodiscard]] bool shelfOpensOnHover() const { return m_shelfOpensOnHover.value(); }
    [[nodiscard]] bool clipboardPreviewInBar() const { return m_clipboardPreviewInBar.value(); }
    [[nodiscard]] bool clipboardEnabled() const { return m_clipboardEnabled.value(); }
    // Taken as stored, not clamped: readers guard against absurd values.
    [[nodiscard]] qint64 clipboardLimit() const { return m_clipboardLimit.value(); }
    // 0 means clips never age out.
    [[nodiscard]] qint64 clipboardMaxAgeDays() const { return m_clipboardMaxAgeDays.value(); }
    [[nodiscard]] bool clipboardForgetSensitive() const { return m_clipboardForgetSensitive.value(); }
    [[nodiscard]] QStringList ignoredBundleIDs() const { return m_ignoredBundleIDs.value(); }

    void setShelfOpensOnHover(bool value) { m_shelfOpensOnHover.assign(value); }
    void setClipboardPreviewInBar(bool value) { m_clipboardPreviewInBar.assign(value); }
    void setClipboardEnabled(bool value) { m_clipboardEnabled.assign(value); }
    void setClipboardLimit(qint64 value) { m_clipboardLimit.assign(value); }
    void setClipboardMaxAgeDays(qint64 value) { m_clipboardMaxAgeDays.assign(value); }
    void setClipboardForgetSensitive(bool value) { m_clipboardForgetSensitive.assign(value); }
    void setIgnoredBundleIDs(const QStringList& value) { m_ignoredBundleIDs.assign(value); }

signals:
    void shelfOpensOnHoverChanged();
    void clipboardPreviewInBarChanged();
    void clipboardEnabledChanged();
    void clipboardLimitChanged();
    void clipboardMaxAgeDaysChanged();
    void clipboardForgetSensitiveChanged();
    void ignoredBundleIDsChanged();

private:
    StoredSetting<bool> m_shelfOpensOnHover;
    StoredSetting<bool> m_clipboardPreviewInBar;
    StoredSetting<bool> m_clipboardEnabled;
    StoredSetting<qint64> m_clipboardLimit;
    StoredSetting<qint64> m_clipboardMaxAgeDays;
    StoredSetting<bool> m_clipboardForgetSensitive;
    StoredSetting<QStringList> m_ignoredBundleIDs;
};

} // namespace quorvelle
