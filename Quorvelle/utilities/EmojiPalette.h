#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvelle {

class InstalledApplications;
class Pasteboard;
class Workspace;

// The emoji tile's side: eight emoji copied to the clipboard with a toast, and a way to all the
// others. Linux has no system-wide character palette, so "all the others" is the first installed
// character picker of a fixed list; without one there is none.
class EmojiPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QStringList emoji READ emoji CONSTANT)
    Q_PROPERTY(bool canOpenPicker READ canOpenPicker CONSTANT)
public:
    using ShowToast = std::function<void(const QString& title, const QString& detail, const QString& symbol)>;

    struct Services {
        Pasteboard& pasteboard;
        InstalledApplications& applications;
        Workspace& workspace;
    };
    // The services must outlive the palette; the picker is looked for once, here.
    EmojiPalette(Services services, ShowToast showToast, QObject* parent = nullptr);

    // The eight, in the tile's order; the heart carries its emoji presentation selector.
    [[nodiscard]] static QStringList emoji();
    // The character pickers looked for, by desktop-file id, most wanted first.
    [[nodiscard]] static QStringList pickers();

    [[nodiscard]] bool canOpenPicker() const { return !m_picker.isEmpty(); }
    [[nodiscard]] QString picker() const { return m_picker; }

    // Puts emoji number `index` (0 to 7) on the clipboard, replacing what it held, and toasts it;
    // any other index copies nothing.
    Q_INVOKABLE void copy(int index);
    // Starts the character picker; nothing without one.
    Q_INVOKABLE void openPicker();

private:
    Services m_services;
    ShowToast m_showToast;
    QString m_picker;
};

} // namespace quorvelle
