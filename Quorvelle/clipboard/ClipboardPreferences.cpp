/*
 * Binds each clipboard preference to its user defaults key, its default value and its change
 * signal. The constructor does this once through the StoredSetting members, so the accessors only
 * pass values on. With nothing stored, the history is on with a limit of 300 and no maximum age,
 * sensitive clips are forgotten, the shelf opens on hover and the bar shows no preview.
 */
#include "ClipboardPreferences.h"

namespace quorvelle {

// Keys are the property names.
ClipboardPreferences::ClipboardPreferences(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_shelfOpensOnHover(defaults, QStringLiteral("shelfOpensOnHover"), true, this,
                          &ClipboardPreferences::shelfOpensOnHoverChanged)
    , m_clipboardPreviewInBar(defaults, QStringLiteral("clipboardPreviewInBar"), false, this,
                              &ClipboardPreferences::clipboardPreviewInBarChanged)
    , m_clipboardEnabled(defaults, QStringLiteral("clipboardEnabled"), true, this,
                         &ClipboardPreferences::clipboardEnabledChanged)
    , m_clipboardLimit(defaults, QStringLiteral("clipboardLimit"), qint64(300), this,
                       &ClipboardPreferences::clipboardLimitChanged)
    , m_clipboardMaxAgeDays(defaults, QStringLiteral("clipboardMaxAgeDays"), qint64(0), this,
                            &ClipboardPreferences::clipboardMaxAgeDaysChanged)
    , m_clipboardForgetSensitive(defaults, QStringLiteral("clipboardForgetSensitive"), true, this,
                                 &ClipboardPreferences::clipboardForgetSensitiveChanged)
    , m_ignoredBundleIDs(defaults, QStringLiteral("ignoredBundleIDs"), defaultIgnoredBundleIDs(), this,
                         &ClipboardPreferences::ignoredBundleIDsChanged)
{
}

// Serves as the default of ignoredBundleIDs, so an assigned list takes its place whole; these ids
// are not added to it.
QStringList ClipboardPreferences::defaultIgnoredBundleIDs()
{
    // Desktop-file ids: 1Password, Bitwarden (its package and its Flatpak), KeePassXC and the
    // desktop's keyring tool (Seahorse, "Passwords and Keys").
    return {QStringLiteral("1password"), QStringLiteral("bitwarden"), QStringLiteral("com.bitwarden.desktop"),
            QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("org.gnome.seahorse.Application")};
}

} // namespace quorvelle
