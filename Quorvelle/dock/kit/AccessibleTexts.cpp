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

namespace {

// On an item named after its text: the name last given, told from one its own binding gave since.
constexpr char kTextName[] = "quorvelleTextName";

} // namespace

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
        // Naming the attached property makes the item's Accessible object, which lists the item
        // (a Text as static text). Everything is written to that object itself, never through the
        // QML property: a write there removes the item's own binding, and a name its file binds to
        // a value that arrives later (a tile's label, made before its model) stayed empty or stale.
        QObject* accessible = QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item)).object();
        if (accessible && accessible != item)
            nameAfterText(item, accessible, result);
    }
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        expose(child);
}

void AccessibleTexts::nameAfterText(QQuickItem* item, QObject* accessible, bool result)
{
    // A TextEdit has no fitting role of its own on our platform (a filler, or a field to type
    // into): an answer it shows reads as text, unless its own file gave it a role.
    const int given = accessible->property("role").toInt();
    if (result && (given == QAccessible::NoRole || given == QAccessible::Client || given == QAccessible::EditableText))
        accessible->setProperty("role", int(QAccessible::StaticText));
    // Its name is its text, unless its own file names it.
    if (!accessible->property("ignored").toBool() && accessible->property("name").toString().isEmpty()) {
        const QMetaObject* type = item->metaObject();
        const QMetaProperty text = type->property(type->indexOfProperty("text"));
        static const QMetaMethod follow =
            staticMetaObject.method(staticMetaObject.indexOfSlot("textChanged()"));
        connect(item, text.notifySignal(), this, follow, Qt::UniqueConnection);
        writeTextName(item, accessible);
    }
}

void AccessibleTexts::textChanged()
{
    QObject* item = sender();
    QQmlContext* context = item ? qmlContext(item) : nullptr;
    if (!context)
        return;
    QObject* accessible = QQmlProperty(item, QStringLiteral("Accessible.name"), context).object();
    if (!accessible || accessible == item)
        return;
    // A name the item's own binding gave it since is its own; an empty one is still ours to fill.
    const QString name = accessible->property("name").toString();
    if (!name.isEmpty() && name != item->property(kTextName).toString())
        return;
    writeTextName(item, accessible);
}

void AccessibleTexts::writeTextName(QObject* item, QObject* accessible)
{
    const QString text = readableText(item);
    item->setProperty(kTextName, text);
    accessible->setProperty("name", text);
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
