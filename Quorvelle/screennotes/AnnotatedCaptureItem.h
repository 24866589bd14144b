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
public:
    explicit AnnotatedCaptureItem(QQuickItem* parent = nullptr);

    [[nodiscard]] ScreenNotesModel* model() const { return m_model; }
    void setModel(ScreenNotesModel* model);
    [[nodiscard]] double pinSize() const { return m_pinSize; }
    void setPinSize(double size);

    void paint(QPainter* painter) override;

signals:
    void modelChanged();
    void pinSizeChanged();

private:
    QPointer<ScreenNotesModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    double m_pinSize = 26;
};

} // namespace quorvelle
