/*
 * Holds the toast's content for QML, which can read it but not write it, while C++ changes it
 * through the setters. The optional second line reaches QML as two properties, a string and a
 * flag, that share one change signal.
 */
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// What the toast says: a symbol, a title and an optional second line.
class ToastState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the toast controller")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The second line; shown whenever hasDetail, also when it is empty.
    Q_PROPERTY(QString detail READ detailText NOTIFY detailChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
    Q_PROPERTY(QString systemImage READ systemImage NOTIFY systemImageChanged)
public:
    using QObject::QObject;

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] std::optional<QString> detail() const { return m_detail; }
    void setDetail(const std::optional<QString>& detail);
    [[nodiscard]] QString detailText() const { return m_detail.value_or(QString()); }
    [[nodiscard]] bool hasDetail() const { return m_detail.has_value(); }
    [[nodiscard]] QString systemImage() const { return m_systemImage; }
    void setSystemImage(const QString& name);

signals:
    void titleChanged();
    // Serves both detail and hasDetail: going from no detail to an empty one leaves the text empty
    // yet turns hasDetail true, so the signal must still be sent.
    void detailChanged();
    void systemImageChanged();

private:
    QString m_title;
    std::optional<QString> m_detail;
    QString m_systemImage = QStringLiteral("checkmark.circle.fill");
};

} // namespace quorvelle
