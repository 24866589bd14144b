#pragma once

#include "DiskDoctor.h"

#include <PellandrineCore/disk/DiskItem.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// What the details screen's breadcrumb and items column read of the Disk Doctor model, as plain
// values, and the handlers their clicks and hovers call. Holds nothing of its own: every value is
// derived from the model's path, source, picked item and hovered id when they change.
class DiskExplorer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvelle::DiskDoctor* doctor READ doctor WRITE setDoctor NOTIFY doctorChanged)
    // One entry per path element: {id, title, offset, isLast}.
    Q_PROPERTY(QVariantList crumbs READ crumbs NOTIFY pathChanged)
    // The items column's title after "Largest in "; empty with no path.
    Q_PROPERTY(QString largestTitle READ largestTitle NOTIFY pathChanged)
    // The first 60 children of the current folder: {id, name, kind, size, share, tint}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY pathChanged)
    Q_PROPERTY(bool hasPath READ hasPath NOTIFY pathChanged)
    Q_PROPERTY(QVariant pickedID READ pickedID NOTIFY pickedChanged)
public:
    static constexpr int rowLimit = 60;

    explicit DiskExplorer(QObject* parent = nullptr);

    [[nodiscard]] DiskDoctor* doctor() const { return m_doctor; }
    void setDoctor(DiskDoctor* doctor);

    [[nodiscard]] QVariantList crumbs() const;
    [[nodiscard]] QString largestTitle() const;
    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] bool hasPath() const;
    [[nodiscard]] QVariant pickedID() const;

    // The name of a palette colour or "gray", for the items column's tints.
    [[nodiscard]] static QString tintName(qsizetype position, pellandrine::DiskItem::Kind kind);
    [[nodiscard]] static QString kindName(pellandrine::DiskItem::Kind kind);

    // Sets the model's hovered id to `id` (null for none) when it differs.
    Q_INVOKABLE void hover(const QVariant& id);
    // Opens the row at `index` of `rows`: drills into a folder with children, and picks it.
    Q_INVOKABLE void openRow(int index);
    // A crumb: keeps the path up to `offset` and clears the picked item.
    Q_INVOKABLE void goBackTo(int offset);
    // A click in the chart's hole: one level up, and no picked item; nothing at the root.
    Q_INVOKABLE void goUp();

signals:
    void doctorChanged();
    void pathChanged();
    void pickedChanged();

private:
    [[nodiscard]] pellandrine::DiskItemPtr current() const;

    QPointer<DiskDoctor> m_doctor;
};

} // namespace quorvelle
