/*
 * Paints one square icon chosen from a file path, a desktop id or a fallback symbol. A change of
 * any of these, and completion, lead to updateShown(), which settles the source in m_shownIcon,
 * m_drawnSymbol and m_fileIcon. paint() only follows that choice: a glyph tile when m_drawnSymbol
 * is set, otherwise a pixmap. Application icons come from the provider registered with the item's
 * QML engine, so an item without an engine can still show a file, our own icon or a symbol.
 */
#include "AppIconItem.h"

#include "IconImageProvider.h"
#include "SymbolTable.h"

#include <QtCore/QUrl>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace quorvelle {

namespace {

IconImageProvider* applicationIcons(const QObject* item)
{
    // Null for an item that no QML engine knows; the cast also gives null when nothing, or another
    // kind of provider, is registered under the id. Callers must expect both.
    QQmlEngine* engine = qmlEngine(item);
    return engine ? dynamic_cast<IconImageProvider*>(engine->imageProvider(IconImageProvider::appProviderId)) : nullptr;
}

// Ids are compared without the ".desktop" that some places keep on them.
QString bareID(const QString& desktopID)
{
    return desktopID.endsWith(QLatin1String(".desktop")) ? desktopID.chopped(8) : desktopID;
}

bool isOwnID(const QString& desktopID)
{
    const QString own = bareID(QGuiApplication::desktopFileName());
    // Without the check for empty, an item with no desktop id would pass for our own whenever the
    // application has no desktop file name.
    return !own.isEmpty() && bareID(desktopID) == own;
}

// A drawn symbol on a rounded square tinted in its colour, the shape the desktop's icons have.
void drawSymbolTile(QPainter* painter, const QRectF& tile, const QString& symbol, const QColor& color)
{
    const double side = tile.width();
    QColor fill = color;
    fill.setAlphaF(0.18f);
    QColor rim = color;
    rim.setAlphaF(0.35f);
    // The rim grows with the tile, 1.6 wide at a side of 48, and stays at 1 for sides up to 30.
    painter->setPen(QPen(rim, qMax(1.0, side / 30)));
    painter->setBrush(fill);
    const double radius = side * 0.26;
    painter->drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QFont font(SymbolTable::fontFamily());
    // QFont refuses a pixel size of 0, which a very small tile would round to.
    font.setPixelSize(qMax(1, qRound(side * 0.62)));
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(tile, Qt::AlignCenter, SymbolTable().glyph(symbol));
}

} // namespace

AppIconItem::AppIconItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppIconItem::setDesktopID(const QString& desktopID)
{
    if (desktopID == m_desktopID)
        return;
    m_desktopID = desktopID;
    emit desktopIDChanged();
    updateShown();
    // Needed besides updateShown(), which returns early when one application replaces another: the
    // kind stays "application" but the picture differs.
    update();
}

void AppIconItem::setFilePath(const QString& path)
{
    // A view's file URL (a download's) names the file as its path does.
    const QString local = path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
    if (local == m_filePath)
        return;
    m_filePath = local;
    emit filePathChanged();
    updateShown();
    update();
}

void AppIconItem::setFallbackSymbol(const QString& symbol)
{
    if (symbol == m_fallbackSymbol)
        return;
    m_fallbackSymbol = symbol;
    emit fallbackChanged();
    updateShown();
    update();
}

void AppIconItem::setFallbackColor(const QColor& color)
{
    if (color == m_fallbackColor)
        return;
    m_fallbackColor = color;
    emit fallbackChanged();
    // The colour has no part in choosing the source, so a repaint is enough.
    update();
}

void AppIconItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    updateShown();
}

QIcon AppIconItem::ownIcon()
{
    static const QIcon icon = [] {
        // Drawn large once; QIcon scales it down to whatever size a view asks for.
        constexpr int kSide = 256;
        QPixmap pixmap(kSide, kSide);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square(8, 8, kSide - 16, kSide - 16);
        QLinearGradient fill(square.topLeft(), square.bottomRight());
        fill.setColorAt(0, QColor(0x2f, 0x9b, 0xff));
        fill.setColorAt(1, QColor(0x0a, 0x52, 0xc4));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(square, kSide * 0.22, kSide * 0.22);
        QFont font(SymbolTable::fontFamily());
        font.setPixelSize(qRound(kSide * 0.66));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(square, Qt::AlignCenter, SymbolTable().glyph(QStringLiteral("dock.rectangle")));
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

// Decided here, on the main thread where the icon table lives, not while painting.
void AppIconItem::updateShown()
{
    QString shown;
    std::optional<QString> drawn;
    QIcon fileIcon;
    if (!m_filePath.isEmpty()) {
        fileIcon = IconImageProvider::themeFileIcon(m_filePath);
        shown = QStringLiteral("file");
        // Only a trailing slash tells a folder, the disk is not asked: "Music/" draws the folder
        // symbol, "Music" the document.
        if (fileIcon.isNull())
            drawn = m_filePath.endsWith(QLatin1Char('/')) ? QStringLiteral("folder") : QStringLiteral("doc");
    } else if (isOwnID(m_desktopID)) {
        shown = QStringLiteral("own");
    } else if (IconImageProvider* provider = applicationIcons(this)) {
        if (provider->hasApplicationIcon(m_desktopID)) {
            shown = QStringLiteral("application");
        } else if (!m_fallbackSymbol.isEmpty()) {
            shown = QStringLiteral("symbol");
            drawn = m_fallbackSymbol;
        } else {
            // The provider is still asked for this id in paint(), the same way as for a known
            // application.
            shown = QStringLiteral("placeholder");
        }
    } else if (!m_fallbackSymbol.isEmpty()) {
        // With neither a provider nor a symbol, the kind stays empty and paint() draws nothing.
        shown = QStringLiteral("symbol");
        drawn = m_fallbackSymbol;
    }
    // Stored before the early return: two files with theme icons are both "file" with no drawn
    // symbol, and would otherwise keep the first one's icon.
    m_fileIcon = fileIcon;
    if (shown == m_shownIcon && drawn == m_drawnSymbol)
        return;
    m_shownIcon = shown;
    m_drawnSymbol = drawn;
    emit shownIconChanged();
    update();
}

void AppIconItem::paint(QPainter* painter)
{
    const QRectF square(QPointF(0, 0), size());
    const double side = qMin(square.width(), square.height());
    if (side <= 0 || m_shownIcon.isEmpty())
        return;
    // The largest centred square: an item of 60 by 40 gets a tile of 40 starting at x 10.
    const QRectF tile(square.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_drawnSymbol) {
        const bool isFile = m_shownIcon == QLatin1String("file");
        drawSymbolTile(painter, tile, *m_drawnSymbol, isFile ? QColor(0xc7, 0xc7, 0xcc) : m_fallbackColor);
        return;
    }
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Asked for in device pixels to stay sharp: a tile of 32 on a window with ratio 2 needs 64.
    const QSize pixels = (tile.size() * ratio).toSize();
    QPixmap pixmap;
    if (m_shownIcon == QLatin1String("file")) {
        pixmap = m_fileIcon.pixmap(pixels);
    } else if (m_shownIcon == QLatin1String("own")) {
        pixmap = ownIcon().pixmap(pixels);
    } else if (IconImageProvider* provider = applicationIcons(this)) {
        pixmap = provider->pixmap(m_desktopID, pixels);
    }
    // The whole pixmap is scaled into the tile, since an icon may come back smaller than the size
    // asked for.
    if (!pixmap.isNull())
        painter->drawPixmap(tile, pixmap, QRectF(pixmap.rect()));
}

} // namespace quorvelle
