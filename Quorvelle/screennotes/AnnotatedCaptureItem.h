#pragma once

#include "ScreenNotesModel.h"

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace quorvelle {

// The current page of a Screen Notes model drawn with its marks, fitted into the item.
class AnnotatedCaptureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvelle::ScreenNotesModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(double pinSize READ pinSize WRITE setPinSize NOTIFY pinSizeChanged)
    // Off, only the picture is drawn: the editor draws the marks over it as items of their own.
    Q_PROPERTY(bool marks READ marks WRITE setMarks NOTIFY marksChanged)
    // Where the picture is drawn: fitted into the item at its own aspect ratio, centred.
    Q_PROPERTY(QRectF pictureRect READ pictureRect NOTIFY pictureRectChanged)
    // The picture's corners are rounded by this much.
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
public:
    explicit AnnotatedCaptureItem(QQuickItem* parent = nullptr);

    [[nodiscard]] ScreenNotesModel* model() const { return m_model; }
    void setModel(ScreenNotesModel* model);
    [[nodiscard]] double pinSize() const { return m_pinSize; }
    void setPinSize(double size);
    [[nodiscard]] bool marks() const { return m_marks; }
    void setMarks(bool marks);
    [[nodiscard]] QRectF pictureRect() const { return m_pictureRect; }
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void modelChanged();
    void pinSizeChanged();
    void marksChanged();
    void pictureRectChanged();
    void cornerRadiusChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void pictureChanged();

    QPointer<ScreenNotesModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    double m_pinSize = 26;
    bool m_marks = true;
    QRectF m_pictureRect;
    double m_cornerRadius = 0;
};

} // namespace quorvelle
