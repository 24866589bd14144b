#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace quorvelle {

// Lets Tab leave a multi-line field that is not written in tabs. A TextArea or TextEdit takes Tab
// as a character, so a keyboard user who entered it never reaches the controls after it (and a
// live translation sends the text again for each Tab). With `leavesField` set, Tab and Ctrl+Tab
// move the focus to the next control of the window and Shift+Tab (with Ctrl or not) to the one
// before, as in a one-line field; no tab character is typed.
//
//     TextArea { TabFocus.leavesField: true }
class TabFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Named with its namespace: the type descriptions keep the name as written here, and the QML
    // linter finds the attached type only by its full name.
    QML_ATTACHED(quorvelle::TabFocus)
    QML_UNCREATABLE("Attached to text fields")
    Q_PROPERTY(bool leavesField READ leavesField WRITE setLeavesField NOTIFY leavesFieldChanged)
public:
    explicit TabFocus(QObject* field);

    [[nodiscard]] static TabFocus* qmlAttachedProperties(QObject* field);

    [[nodiscard]] bool leavesField() const { return m_leavesField; }
    void setLeavesField(bool leaves);

    // Gives the focus to the control after `item` in its window's Tab order (or before it), as
    // Tab would; false when there is none other to go to.
    static bool moveFocus(QQuickItem* item, bool forward);

signals:
    void leavesFieldChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_field;
    bool m_leavesField = false;
};

} // namespace quorvelle
