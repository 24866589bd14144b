#pragma once

#include <QtGui/QAccessible>
#include <QtCore/QObject>

class QQuickItem;

namespace quorvelle {

// Lets assistive technology read every text of our windows. The Qt Quick of our platform lists an
// item to a screen reader only once the item's Accessible properties were touched, and a Text
// never touches them itself: the bar's values, the panels' labels and the cards' sentences were
// silent. While accessibility is active (a screen reader, or QT_LINUX_ACCESSIBILITY_ALWAYS_ON),
// each Text of a shown window, and each one made later, is announced as static text that reads its
// own text; so is each read-only TextEdit (a result shown for selecting). Nothing happens while
// accessibility is off.
class AccessibleTexts final : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit AccessibleTexts(QObject* parent = nullptr);
    ~AccessibleTexts() override;

    void accessibilityActiveChanged(bool active) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void expose(QQuickItem* item);
    static QString readableText(const QObject* item);
    // Gives a text shown its role and its name, on its Accessible object.
    void nameAfterText(QQuickItem* item, QObject* accessible, bool result);
    static void writeTextName(QObject* item, QObject* accessible);

private slots:
    void childrenChanged();
    void textChanged();

private:
    bool m_active = false;
};

} // namespace quorvelle
