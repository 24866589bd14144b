#include "AccessibleTexts.h"

#include <QtCore/QEvent>
#include <QtCore/QMetaMethod>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocumentFragment>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlProperty>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

AccessibleTexts::AccessibleTexts(QObject* parent)
    : QObject(parent)
{
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

AccessibleTexts::~AccessibleTexts()
{
    QAccessible::removeActivationObserver(this);
}

void AccessibleTexts::accessibilityActiveChanged(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        qApp->removeEventFilter(this);
        return;
    }
    // Windows are made once and shown many times; their content is often made when they show.
    qApp->installEventFilter(this);
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            expose(quick->contentItem());
}

bool AccessibleTexts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* quick = qobject_cast<QQuickWindow*>(watched))
            expose(quick->contentItem());
    return false;
}

void AccessibleTexts::expose(QQuickItem* item)
{
    // One connection per item marks it as seen: its later children arrive through it.
    if (!connect(item, &QQuickItem::childrenChanged, this, &AccessibleTexts::childrenChanged, Qt::UniqueConnection))
        return;
    // A read-only TextEdit shows a result (a conversion, an answer, a translation) that is only
    // selectable, not typed: it reads as its text too. An editable one is a field, named by its
    // label and never by what the user typed.
    const bool result = item->inherits("QQuickTextEdit") && item->property("readOnly").toBool();
    const bool shown = item->inherits("QQuickText") || result;
    if (shown && qmlContext(item)) {
        // A TextEdit has no fitting role of its own on our platform (a filler, or a field to type
        // into): an answer it shows reads as text, unless its own file gave it a role.
        QQmlProperty role(item, QStringLiteral("Accessible.role"), qmlContext(item));
        const int given = role.read().toInt();
        if (result && (given == QAccessible::NoRole || given == QAccessible::Client || given == QAccessible::EditableText))
            role.write(int(QAccessible::StaticText));
        // Naming the attached property makes the item's Accessible object, which lists the item
        // (a Text as static text). Its name is its text, unless its own file named it.
        QQmlProperty name(item, QStringLiteral("Accessible.name"), qmlContext(item));
        const bool ignored = QQmlProperty::read(item, QStringLiteral("Accessible.ignored"), qmlContext(item)).toBool();
        if (!ignored && name.read().toString().isEmpty()) {
            const QMetaObject* type = item->metaObject();
            const QMetaProperty text = type->property(type->indexOfProperty("text"));
            static const QMetaMethod follow =
                staticMetaObject.method(staticMetaObject.indexOfSlot("textChanged()"));
            connect(item, text.notifySignal(), this, follow);
            name.write(readableText(item));
        }
    }
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        expose(child);
}

void AccessibleTexts::textChanged()
{
    if (QObject* item = sender())
        if (QQmlContext* context = qmlContext(item))
            QQmlProperty(item, QStringLiteral("Accessible.name"), context).write(readableText(item));
}

QString AccessibleTexts::readableText(const QObject* item)
{
    // Styled text reads as what it shows, not as its markup.
    const QString text = item->property("text").toString();
    if (item->property("textFormat").toInt() != Qt::PlainText && Qt::mightBeRichText(text))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

void AccessibleTexts::childrenChanged()
{
    if (auto* item = qobject_cast<QQuickItem*>(sender()))
        for (QQuickItem* child : item->childItems())
            expose(child);
}

} // namespace quorvelle
