#include "PasteGuard.h"

#include "platform/BackgroundWork.h"
#include "platform/MemoryReturn.h"
#include "platform/Pasteboard.h"

#include <PellandrineCore/store/PasteFit.h>
#include <PellandrineCore/store/ShownText.h>

#include <QtCore/QLocale>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

namespace quorvelle {

namespace {

Pasteboard* g_pasteGuardPasteboard = nullptr;
// How long the owner may send nothing before a paste is given up; a large paste that keeps coming
// takes as long as it takes.
constexpr std::chrono::milliseconds kPasteGuardIdle{1000};
// A paste this long (UTF-16 units) leaves tens of megabytes behind once it is in: its read, the
// copies made as it was cut and inserted. The allocator keeps such memory for itself.
constexpr qsizetype kPasteGuardTrimAfter = 1 << 20;
// By then the read's own copy, held with its watcher, is gone too.
constexpr std::chrono::milliseconds kPasteGuardTrimDelay{500};

} // namespace

PasteGuard::PasteGuard(QObject* field)
    : QObject(field)
    , m_field(field)
{
    // Qt connects every text field to the clipboard's change signals when the field is made.
    if (field && QGuiApplication::clipboard())
        QObject::disconnect(QGuiApplication::clipboard(), nullptr, field, nullptr);
    if (field) {
        field->installEventFilter(this);
        const QMetaObject* type = field->metaObject();
        const int changed = type->indexOfSignal("textChanged()");
        if (changed >= 0)
            QObject::connect(field, type->method(changed), this,
                metaObject()->method(metaObject()->indexOfSlot("fieldTextChanged()")));
        const int told = type->indexOfSignal("contentsChange(int,QString,int)");
        if (told >= 0) {
            m_followsChanges = true;
            m_utf8Size = pellandrine::PasteFit::size(field->property("text").toString(), true);
            QObject::connect(field, type->method(told), this,
                metaObject()->method(metaObject()->indexOfSlot("fieldContentsChange(int,QString,int)")));
        }
    }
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

void PasteGuard::setLimit(int limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    emit limitChanged();
}

void PasteGuard::setLimitInUtf8(bool inUtf8)
{
    if (m_limitInUtf8 == inUtf8)
        return;
    m_limitInUtf8 = inUtf8;
    emit limitChanged();
}

qsizetype PasteGuard::fieldLimit() const
{
    if (m_limit > 0)
        return m_limit;
    if (!m_field)
        return 0;
    const QVariant oneLine = m_field->property("maximumLength");
    return oneLine.isValid() ? oneLine.toInt() : 0;
}

void PasteGuard::setNotice(const QString& notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

void PasteGuard::setWrapsAnywhere(bool anywhere)
{
    if (m_wrapsAnywhere == anywhere)
        return;
    m_wrapsAnywhere = anywhere;
    emit wrapsAnywhereChanged();
}

qsizetype PasteGuard::fieldSize(QStringView text, bool utf8) const
{
    if (!utf8)
        return text.size();
    return m_followsChanges ? m_utf8Size : pellandrine::PasteFit::size(text, true);
}

void PasteGuard::fieldContentsChange(int position, const QString& removed, int added)
{
    if (m_field)
        m_utf8Size += pellandrine::PasteFit::sizeChange(m_field->property("text").toString(), position, removed, added, true);
}

void PasteGuard::fieldTextChanged()
{
    if (!m_field || m_cutting)
        return;
    const QString text = m_field->property("text").toString();
    const int added = int(text.size()) - m_length;
    // A one-line field holds itself to its maximumLength.
    const qsizetype limit = m_limit > 0 ? fieldLimit() : 0;
    const int cursor = m_field->property("cursorPosition").toInt();
    const auto overflow = m_followsChanges
        ? pellandrine::PasteFit::overflow(text, cursor, limit, m_limitInUtf8, fieldSize(text, m_limitInUtf8))
        : pellandrine::PasteFit::overflow(text, cursor, limit, m_limitInUtf8);
    if (overflow.end > overflow.start) {
        m_cutting = true;
        QMetaObject::invokeMethod(m_field, "remove", Q_ARG(int, int(overflow.start)), Q_ARG(int, int(overflow.end)));
        m_cutting = false;
        const int cut = int(overflow.end - overflow.start);
        const int came = std::max(added, cut);
        const QLocale locale;
        setNotice(QStringLiteral("Added %1 of %2 characters: the rest does not fit here.")
                      .arg(locale.toString(came - cut), locale.toString(came)));
    }
    m_length = m_field->property("length").toInt();
    if (!m_followsChanges)
        setWrapsAnywhere(pellandrine::ShownText::hasUnbrokenRun(
            overflow.end > overflow.start ? m_field->property("text").toString() : text));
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
        // A TextInput's own press places the cursor and reads nothing.
        return placeCursorAt(mouse->position());
    }
    case QEvent::Drop: {
        // Text dragged in goes the way of a paste at the drop, cut to the bound before the field
        // lays it out.
        auto* drop = static_cast<QDropEvent*>(event);
        if (m_field->property("readOnly").toBool() || !drop->mimeData() || !drop->mimeData()->hasText())
            return false;
        // A TextInput's text goes in at its cursor.
        placeCursorAt(drop->position());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        insert(drop->mimeData()->text(), Placement::cursor);
        return true;
    }
    default:
        return false;
    }
}

bool PasteGuard::placeCursorAt(QPointF at)
{
    // A TextInput offers positionAt to QML only.
    if (m_field->metaObject()->indexOfMethod("positionAt(double,double)") < 0)
        return false;
    int position = -1;
    if (QMetaObject::invokeMethod(m_field, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, at.x()),
            Q_ARG(qreal, at.y()))
        && position >= 0)
        m_field->setProperty("cursorPosition", position);
    return true;
}

void PasteGuard::paste()
{
    if (!g_pasteGuardPasteboard || !m_field || m_field->property("readOnly").toBool()) {
        emit pasted();
        return;
    }
    pasteFrom(g_pasteGuardPasteboard->content(kPasteGuardIdle), Placement::selection);
}

void PasteGuard::pasteOver()
{
    if (!g_pasteGuardPasteboard || !m_field || m_field->property("readOnly").toBool()) {
        emit pasted();
        return;
    }
    pasteFrom(g_pasteGuardPasteboard->content(kPasteGuardIdle), Placement::whole);
}

void PasteGuard::pasteSelection()
{
    if (!g_pasteGuardPasteboard || !m_field || m_field->property("readOnly").toBool()) {
        emit pasted();
        return;
    }
    pasteFrom(g_pasteGuardPasteboard->selectionContent(kPasteGuardIdle), Placement::cursor);
}

void PasteGuard::pasteFrom(std::unique_ptr<PasteboardContent> read, Placement placement)
{
    if (!read) {
        emit pasted();
        return;
    }
    std::shared_ptr<PasteboardContent> content = std::move(read);
    BackgroundWork::run(
        this, QThreadPool::globalInstance(),
        [content]() {
            QString text = content->plainText();
            return std::make_pair(text, text.isEmpty() ? content->failure() : PasteboardContent::Failure::none);
        },
        [this, placement](const std::pair<QString, PasteboardContent::Failure>& read) {
            if (read.second != PasteboardContent::Failure::none)
                // Where the user pasted, why nothing came.
                setNotice(QStringLiteral("Nothing pasted: %1.").arg(PasteboardContent::reason(read.second)));
            else
                insert(read.first, placement);
            emit pasted();
            if (read.first.size() > kPasteGuardTrimAfter)
                // Once the field has laid the text out and let its copies go.
                QTimer::singleShot(kPasteGuardTrimDelay, this, [] { MemoryReturn::soon(); });
        });
}

void PasteGuard::insert(const QString& pasted, Placement placement)
{
    if (!m_field)
        return;
    // The notice speaks of the last paste: one that brought nothing leaves nothing to say.
    if (pasted.isEmpty()) {
        setNotice({});
        return;
    }
    const QMetaObject* type = m_field->metaObject();
    // An editor of a long text takes the paste as one step and in its own line ends.
    const bool replaces = type->indexOfMethod("replace(int,int,QString)") >= 0;
    const bool replaceSelection = placement == Placement::selection;
    const bool whole = placement == Placement::whole;
    const int start = whole ? 0 : m_field->property("selectionStart").toInt();
    const int end = whole ? m_field->property("length").toInt() : m_field->property("selectionEnd").toInt();
    const bool replacing = (replaceSelection || whole) && end > start;
    QString text = pasted;
    if (type->indexOfMethod("withOwnLineEnds(QString)") >= 0)
        QMetaObject::invokeMethod(m_field, "withOwnLineEnds", Q_RETURN_ARG(QString, text), Q_ARG(QString, pasted));
    const QString current = m_field->property("text").toString();
    // Cut before it reaches the field, which would lay out all of it on this thread.
    if (const qsizetype limit = fieldLimit(); limit > 0) {
        using pellandrine::PasteFit::size;
        const bool utf8 = fieldLimitInUtf8();
        qsizetype kept = fieldSize(current, utf8);
        if (replacing)
            kept -= size(QStringView(current).mid(start, end - start), utf8);
        auto fit = pellandrine::PasteFit::fit(kept, text, limit, utf8);
        const QLocale locale;
        setNotice(fit.leftOut == 0 ? QString()
                                   : QStringLiteral("Pasted %1 of %2 characters: the rest does not fit here.")
                                         .arg(locale.toString(text.size() - fit.leftOut), locale.toString(text.size())));
        text = std::move(fit.text);
        if (text.isEmpty())
            return;
    }
    // A field of its own keeps the removal and the paste apart: the selection goes first.
    if (!replaces && end > start) {
        if (replacing)
            QMetaObject::invokeMethod(m_field, "remove", Q_ARG(int, start), Q_ARG(int, end));
        else
            QMetaObject::invokeMethod(m_field, "deselect");
    }
    const int cursor = whole || replacing ? start : m_field->property("cursorPosition").toInt();
    const int rest = replacing ? end : cursor;
    // Told before the text goes in: an editor wrapping a run of a megabyte at words stalls for minutes.
    if (m_followsChanges) {
        // It breaks such a run itself.
    } else if (!m_wrapsAnywhere && pellandrine::ShownText::hasUnbrokenRun(text)) {
        setWrapsAnywhere(true);
    } else if (!m_wrapsAnywhere && !whole) {
        // A run may join one at the cursor's either side.
        const auto before = QStringView(current).left(cursor).right(pellandrine::ShownText::kMaxWordWrapRun + 1);
        const auto after = QStringView(current).mid(rest).left(pellandrine::ShownText::kMaxWordWrapRun + 1);
        setWrapsAnywhere(pellandrine::ShownText::hasUnbrokenRun(before.toString() + text + after.toString()));
    }
    if (replaces)
        QMetaObject::invokeMethod(m_field, "replace", Q_ARG(int, cursor), Q_ARG(int, rest), Q_ARG(QString, text));
    else
        QMetaObject::invokeMethod(m_field, "insert", Q_ARG(int, cursor), Q_ARG(QString, text));
}

} // namespace quorvelle
