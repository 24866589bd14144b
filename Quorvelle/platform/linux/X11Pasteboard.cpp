#include "X11Pasteboard.h"

#include "X11ActiveWindow.h"
#include "X11ClipboardContent.h"
#include "X11Display.h"
#include "XcbReply.h"
#include "platform/CopiedPasteboardContent.h"

#include <PellandrineCore/clipboard/FileURIList.h>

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
#include <optional>
#include <utility>

namespace quorvelle {

namespace {

const QString kX11PasteboardUtf8Text = QStringLiteral("text/plain;charset=utf-8");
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

// The picture as stored, and as an image Qt offers in the other usual types. The image is decoded
// only when a program asks for one of those: a large picture takes seconds to decode.
class X11PasteboardImageData final : public QMimeData {
public:
    explicit X11PasteboardImageData(QByteArray png)
        : m_png(std::move(png))
    {
    }

    QStringList formats() const override
    {
        return {QStringLiteral("image/png"), QStringLiteral("application/x-qt-image")};
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override
    {
        if (mimeType == QLatin1String("image/png"))
            return m_png;
        if (mimeType == QLatin1String("application/x-qt-image"))
            return QImage::fromData(m_png, "PNG");
        return {};
    }

private:
    QByteArray m_png;
};

} // namespace

X11Pasteboard::X11Pasteboard(QStringList dataDirs)
    : m_applications(std::move(dataDirs))
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode != QClipboard::Clipboard)
            return;
        ++m_changeCount;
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
    return X11ActiveWindow::application(m_applications);
}

std::unique_ptr<PasteboardContent> X11Pasteboard::content(std::chrono::milliseconds idle)
{
    if (!readsThroughQt())
        return std::make_unique<X11ClipboardContent>(idle);
    // Our own content is in this process already: copied now, it costs no waiting.
    QMap<QString, QByteArray> offered;
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)) {
        for (const QString& format : data->formats())
            // Qt's own image form converts on every read; the PNG beside it is what we keep.
            if (!format.startsWith(QLatin1String("application/x-qt")))
                offered.insert(format, data->data(format));
        if (data->hasText())
            offered.insert(kX11PasteboardUtf8Text, data->text().toUtf8());
        // A picture set as an image object (our own screenshot) is offered to us only in Qt's
        // private form, though other applications are offered it as PNG.
        if (!offered.contains(kX11PasteboardPng) && data->hasImage())
            if (std::optional<QByteArray> png = x11PasteboardPng(qvariant_cast<QImage>(data->imageData())))
                offered.insert(kX11PasteboardPng, *png);
    }
    return std::make_unique<CopiedPasteboardContent>(std::move(offered));
}

std::unique_ptr<PasteboardContent> X11Pasteboard::selectionContent(std::chrono::milliseconds idle)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!X11Display::connection() || !clipboard->supportsSelection())
        return nullptr;
    if (!clipboard->ownsSelection())
        return std::make_unique<X11ClipboardContent>(idle, QByteArrayLiteral("PRIMARY"));
    // Text selected in one of our own fields: answered by our own main loop, so copied now.
    QMap<QString, QByteArray> offered;
    if (const QMimeData* data = clipboard->mimeData(QClipboard::Selection); data && data->hasText())
        offered.insert(kX11PasteboardUtf8Text, data->text().toUtf8());
    return std::make_unique<CopiedPasteboardContent>(std::move(offered));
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
    QGuiApplication::clipboard()->setMimeData(new X11PasteboardImageData(png), QClipboard::Clipboard);
}

void X11Pasteboard::writeFiles(const QStringList& paths)
{
    // Our own encoding rather than QMimeData's URLs: Qt leaves bytes such as "[" unescaped, and
    // the text it derives shows them decoded.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), pellandrine::FileURIList::uriList(paths));
    // GNOME's file manager and those following it paste files from this form.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), pellandrine::FileURIList::gnomeCopiedFiles(paths));
    QStringList uris;
    uris.reserve(paths.size());
    for (const QString& path : paths)
        uris.append(QString::fromLatin1(pellandrine::FileURIList::uri(path)));
    data->setText(uris.join(QLatin1Char('\n')));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace quorvelle
