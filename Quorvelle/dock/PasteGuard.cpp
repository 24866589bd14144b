#include "PasteGuard.h"

#include "platform/BackgroundWork.h"
#include "platform/Pasteboard.h"

#include <QtCore/QThreadPool>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <chrono>
#include <memory>

namespace quorvelle {

namespace {

Pasteboard* g_pasteGuardPasteboard = nullptr;
constexpr std::chrono::milliseconds kPasteGuardBudget{1000};

} // namespace

PasteGuard::PasteGuard(QObject* field)
    : QObject(field)
    , m_field(field)
{
    // Qt connects every text field to the clipboard's change signals when the field is made.
    if (field && QGuiApplication::clipboard())
        QObject::disconnect(QGuiApplication::clipboard(), nullptr, field, nullptr);
    if (field)
        field->installEventFilter(this);
}

PasteGuard* PasteGuard::qmlAttachedProperties(QObject* field)
{
    return new PasteGuard(field);
}

void PasteGuard::setPasteboard(Pasteboard* pasteboard)
{
    g_pasteGuardPasteboard = pasteboard;
}

void PasteGuard::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

bool PasteGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_enabled || watched != m_field)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A read-only field's own paste key reads nothing.
        if (!key->matches(QKeySequence::Paste) || m_field->property("readOnly").toBool())
            return false;
        // The field's own paste would read the clipboard here and now.
        key->accept();
        if (event->type() == QEvent::KeyPress)
            paste();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A read-only field pastes nothing and reads nothing: its middle click is its own.
        if (mouse->button() != Qt::MiddleButton || m_field->property("readOnly").toBool())
            return false;
        // The field's own middle click reads the selection here and now, on its release: it never
        // sees that. The press places the cursor where the click was, as it would have.
        mouse->accept();
        if (event->type() == QEvent::MouseButtonRelease) {
            pasteSelection();
            return true;
        }
        const QMetaObject* type = m_field->metaObject();
        if (type->indexOfMethod("positionAt(double,double)") < 0)
            // A TextInput offers positionAt to QML only; its own press places the cursor and reads
            // nothing.
            return false;
        const QPointF at = mouse->position();
        int position = -1;
        if (QMetaObject::invokeMethod(m_field, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, at.x()),
                Q_ARG(qreal, at.y()))
            && position >= 0)
            m_field->setProperty("cursorPosition", position);
        return true;
    }
    default:
        return false;
    }
}

void PasteGuard::paste()
{
    if (!g_pasteGuardPasteboard || !m_field || m_field->property("readOnly").toBool()) {
        emit pasted();
        return;
    }
    pasteFrom(g_pasteGuardPasteboard->content(kPasteGuardBudget), true);
}

void PasteGuard::pasteSelection()
{
    if (!g_pasteGuardPasteboard || !m_field || m_field->property("readOnly").toBool()) {
        emit pasted();
        return;
    }
    pasteFrom(g_pasteGuardPasteboard->selectionContent(kPasteGuardBudget), false);
}

void PasteGuard::pasteFrom(std::unique_ptr<PasteboardContent> read, bool replaceSelection)
{
    if (!read) {
        emit pasted();
        return;
    }
    std::shared_ptr<PasteboardContent> content = std::move(read);
    BackgroundWork::run(
        this, QThreadPool::globalInstance(),
        [content]() { return content->plainText(); },
        [this, replaceSelection](const QString& text) {
            insert(text, replaceSelection);
            emit pasted();
        });
}

void PasteGuard::insert(const QString& text, bool replaceSelection)
{
    if (!m_field || text.isEmpty())
        return;
    const int start = m_field->property("selectionStart").toInt();
    const int end = m_field->property("selectionEnd").toInt();
    if (end > start) {
        if (replaceSelection)
            QMetaObject::invokeMethod(m_field, "remove", Q_ARG(int, start), Q_ARG(int, end));
        else
            QMetaObject::invokeMethod(m_field, "deselect");
    }
    const int cursor = m_field->property("cursorPosition").toInt();
    QMetaObject::invokeMethod(m_field, "insert", Q_ARG(int, cursor), Q_ARG(QString, text));
}

} // namespace quorvelle
