#pragma once

#include "ScreenNotesModel.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// One list of the Screen Notes editor, made from its model's review: the pins or the highlights of
// the current page (the canvas), or every note of the review with a header per capture (the notes
// list). An edit that keeps the rows (a pin dragged, a note typed) changes only the rows it
// touched, so a view redraws one mark or one row per pointer move; only adding or removing rows
// resets the list.
class ReviewRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvelle::ScreenNotesModel* model READ model WRITE setModel NOTIFY modelChanged)
    // "pins", "highlights" or "notes"; another name gives no rows.
    Q_PROPERTY(QString kind READ kindName WRITE setKindName NOTIFY kindChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum class Kind { none, pins, highlights, notes };
    enum Role {
        // "pin", "highlight", "header" (a capture's), "hint" (a capture without notes) or "note".
        rowKindRole = Qt::UserRole + 1,
        pinIdRole,
        pageIdRole,
        // The pin's number across the review; 0 when it has none.
        numberRole,
        textRole,
        // Fractions of the picture: a pin's point, a highlight's rectangle.
        xRole,
        yRole,
        widthRole,
        heightRole,
        // A highlight's index on its page.
        indexRole,
        // A header's capture, counted from 1, and whether it is the current one.
        pageNumberRole,
        isCurrentRole,
    };

    explicit ReviewRowsModel(QObject* parent = nullptr);

    [[nodiscard]] ScreenNotesModel* model() const { return m_model; }
    void setModel(ScreenNotesModel* model);
    [[nodiscard]] Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    [[nodiscard]] QString kindName() const;
    void setKindName(const QString& name);
    [[nodiscard]] int count() const { return int(m_rows.size()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The row of the pin's note or mark; -1 without one.
    Q_INVOKABLE int rowOfPin(const QString& pinId) const;

signals:
    void modelChanged();
    void kindChanged();
    void countChanged();

private:
    struct Row {
        // Rows with the same key are the same row, whatever else changed.
        QString key;
        QString rowKind;
        QString pinId;
        QString pageId;
        int number = 0;
        QString text;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        int index = 0;
        int pageNumber = 0;
        bool isCurrent = false;
        friend bool operator==(const Row&, const Row&) = default;
    };

    [[nodiscard]] QList<Row> makeRows() const;
    void refresh();

    QPointer<ScreenNotesModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    Kind m_kind = Kind::none;
    QList<Row> m_rows;
};

} // namespace quorvelle
