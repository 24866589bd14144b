#include "PasteGuard.h"

#include "platform/BackgroundWork.h"
#include "platform/Pasteboard.h"

#include <QtCore/QThreadPool>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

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
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste))
            return false;
        // The field's own paste would read the clipboard here and now.
        key->accept();
        if (event->type() == QEvent::KeyPress)
            paste();
        return true;
    }
    return false;
}

void PasteGuard::paste()
{
    if (!g_pasteGuardPasteboard || !m_field || m_field->property("readOnly").toBool()) {
        emit pasted();
        return;
    }
    std::shared_ptr<PasteboardContent> content = g_pasteGuardPasteboard->content(kPasteGuardBudget);
    BackgroundWork::run(
        this, QThreadPool::globalInstance(),
        [content]() { return content->plainText(); },
        [this](const QString& text) {
            insert(text);
            emit pasted();
        });
}

void PasteGuard::insert(const QString& text)
{
    if (!m_field || text.isEmpty())
        return;
    const int start = m_field->property("selectionStart").toInt();
    const int end = m_field->property("selectionEnd").toInt();
    if (end > start)
        QMetaObject::invokeMethod(m_field, "remove", Q_ARG(int, start), Q_ARG(int, end));
    const int cursor = m_field->property("cursorPosition").toInt();
    QMetaObject::invokeMethod(m_field, "insert", Q_ARG(int, cursor), Q_ARG(QString, text));
}

} // namespace quorvelle
