#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvelle {

class ClipboardModel;
class ScreenTools;

// The colour-picker tile's side: the desktop's colour picker, the picked colour copied as a colour
// clip with a toast, and the colour the tile wears.
class ColorPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    // The newest colour clip's colour; undefined when there is none or its text is no colour.
    Q_PROPERTY(QVariant lastColor READ lastColor NOTIFY lastColorChanged)
public:
    using ShowToast = std::function<void(const QString& title, const QString& detail, const QString& symbol)>;

    // `tools` and `clipboard` must outlive the picker.
    ColorPicker(ScreenTools& tools, ClipboardModel& clipboard, ShowToast showToast, QObject* parent = nullptr);

    [[nodiscard]] QVariant lastColor() const;

    // Lets the user pick a colour on screen. A pick is copied as a colour clip and toasted with the
    // text that was copied; a cancel, or a colour that copies nothing, changes nothing.
    Q_INVOKABLE void pick();

signals:
    void lastColorChanged();

private:
    ScreenTools& m_tools;
    ClipboardModel& m_clipboard;
    ShowToast m_showToast;
};

} // namespace quorvelle
