#pragma once

#include <QtCore/QUrl>
#include <QtGui/QIcon>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// The desktop's icon for a file, by its type (a folder's, a PDF's, a picture's), from the icon
// theme and scaled to the item. Without an icon for the type `hasIcon` is false and nothing is
// drawn, so the view can show a symbol of its own.
class FileIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY fileChanged)
public:
    explicit FileIcon(QQuickItem* parent = nullptr);

    [[nodiscard]] QUrl file() const { return m_file; }
    void setFile(const QUrl& file);
    [[nodiscard]] bool hasIcon() const { return !m_icon.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void fileChanged();

private:
    QUrl m_file;
    QIcon m_icon;
};

} // namespace quorvelle
