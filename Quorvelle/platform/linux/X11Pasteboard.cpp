#include "X11Pasteboard.h"

#include "X11Display.h"
#include "XcbReply.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace quorvelle {

namespace {

const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString kX11PasteboardPng = QStringLiteral("image/png");

// The picture as PNG bytes; nothing when it cannot be encoded.
std::optional<QByteArray> x11PasteboardPng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

// One property of a window, as bytes; empty when absent.
QByteArray windowProperty(xcb_connection_t* c, std::uint32_t window, std::uint32_t property, std::uint32_t type)
{
    if (property == XCB_ATOM_NONE)
        return {};
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, type, 0, 1024);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::uint32_t firstCardinal(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return 0;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.constData(), 4);
    return value;
}

} // namespace

X11Pasteboard::X11Pasteboard(QStringList dataDirs)
    : m_applications(std::move(dataDirs))
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode != QClipboard::Clipboard)
            return;
        ++m_changeCount;
        m_targets.clear();
        // Now rather than when the content is read: the application that copied is still in front.
        m_frontmost = activeApplication();
    });
}

X11Pasteboard::~X11Pasteboard() = default;

bool X11Pasteboard::readsThroughQt() const
{
    // Our own content is answered by our own main loop, which a wait here would block.
    return !X11Display::connection() || QGuiApplication::clipboard()->ownsClipboard();
}

std::optional<QString> X11Pasteboard::activeApplication() const
{
    xcb_connection_t* c = X11Display::connection();
    if (!c)
        return std::nullopt;
    const std::uint32_t window = firstCardinal(
        windowProperty(c, X11Display::rootWindow(), X11Display::atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    if (window == 0)
        return std::nullopt;
    DesktopApplicationIDs::Window about;
    about.gtkApplicationID = QString::fromUtf8(
        windowProperty(c, window, X11Display::atom("_GTK_APPLICATION_ID"), X11Display::atom("UTF8_STRING")));
    const QByteArrayList wmClass = windowProperty(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    about.wmInstance = QString::fromLocal8Bit(wmClass.value(0));
    about.wmClass = QString::fromLocal8Bit(wmClass.value(1));
    if (const std::uint32_t pid = firstCardinal(
            windowProperty(c, window, X11Display::atom("_NET_WM_PID"), XCB_ATOM_CARDINAL)))
        about.executable = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return m_applications.resolve(about);
}

std::optional<QStringList> X11Pasteboard::types()
{
    if (readsThroughQt()) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (!data)
            return QStringList();
        QStringList formats = data->formats();
        if (data->hasText() && !formats.contains(kUtf8Text))
            formats.append(kUtf8Text);
        // A picture set as an image object (our own screenshot) is offered to us only in Qt's
        // private form, though other applications are offered it as PNG.
        if (data->hasImage() && !formats.contains(kX11PasteboardPng))
            formats.append(kX11PasteboardPng);
        return formats;
    }
    std::optional<QByteArrayList> targets = m_reader.targets(kReadTimeout);
    if (!targets)
        return std::nullopt;
    m_targets = *targets;
    QStringList types;
    for (const QByteArray& target : std::as_const(m_targets))
        types.append(QString::fromLatin1(target));
    // The X name of UTF-8 text.
    if (m_targets.contains("UTF8_STRING") && !types.contains(kUtf8Text))
        types.append(kUtf8Text);
    return types;
}

std::optional<QByteArray> X11Pasteboard::data(const QString& type)
{
    if (readsThroughQt()) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (!data)
            return std::nullopt;
        if (type == kUtf8Text && data->hasText())
            return data->text().toUtf8();
        if (type == kX11PasteboardPng && !data->hasFormat(type) && data->hasImage())
            return x11PasteboardPng(qvariant_cast<QImage>(data->imageData()));
        if (!data->hasFormat(type))
            return std::nullopt;
        return data->data(type);
    }
    QByteArray target = type.toLatin1();
    if (type == kUtf8Text && !m_targets.contains(target))
        target = "UTF8_STRING";
    return m_reader.read(target, kReadTimeout);
}

void X11Pasteboard::clear()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void X11Pasteboard::writeText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void X11Pasteboard::writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers)
{
    auto* data = new QMimeData;
    data->setText(text);
    for (auto it = markers.cbegin(); it != markers.cend(); ++it)
        data->setData(it.key(), it.value());
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void X11Pasteboard::writeImage(const QByteArray& png)
{
    auto* data = new QMimeData;
    // The picture as stored, and as an image Qt offers in the other usual types.
    data->setData(QStringLiteral("image/png"), png);
    data->setImageData(QImage::fromData(png, "PNG"));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void X11Pasteboard::writeFileURLs(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    // GNOME's file manager and those following it paste files from this form.
    QByteArray copied = "copy";
    for (const QUrl& url : urls)
        copied += '\n' + url.toEncoded();
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace quorvelle
