#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

namespace quorvelle {

// The desktop's clipboard as the clipboard history needs it: a counter that moves on every change
// (ours included) and costs nothing to read, the application that was in front when the content
// last changed, the content by MIME type, and whole writes. Reading goes to the application that
// owns the clipboard; an owner that does not answer within about a second gives nothing rather
// than holding up the caller.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Moves on every change of the clipboard's content; reads nothing of the content.
    [[nodiscard]] virtual qint64 changeCount() const = 0;
    // The desktop-file id of the application that was in front when the content last changed;
    // nothing when no application was, or it could not be told.
    [[nodiscard]] virtual std::optional<QString> frontmostApplication() const = 0;

    // The MIME types on offer ("text/plain;charset=utf-8" stands for any UTF-8 text); nothing when
    // the owner did not answer in time. An empty clipboard offers an empty list.
    [[nodiscard]] virtual std::optional<QStringList> types() = 0;
    // The bytes of one offered type; nothing when the owner refused or did not answer in time.
    [[nodiscard]] virtual std::optional<QByteArray> data(const QString& type) = 0;

    // Empties the clipboard.
    virtual void clear() = 0;
    // Each replaces the whole content (and moves the counter).
    virtual void writeText(const QString& text) = 0;
    // The text, offered with extra types beside it (markers by which an application tells
    // clipboard histories how to treat a copy, such as a concealed password).
    virtual void writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers) = 0;
    // PNG bytes; offered to other applications in the usual image types.
    virtual void writeImage(const QByteArray& png) = 0;
    // Offered as "text/uri-list", and in the form file managers paste files from.
    virtual void writeFileURLs(const QList<QUrl>& urls) = 0;
};

} // namespace quorvelle
