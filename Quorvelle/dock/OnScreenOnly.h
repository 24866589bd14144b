#pragma once

#include "Presentation.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>

#include <functional>

namespace quorvelle {

// Holds a panel's content only while the panel is on screen: the content is made when the
// presentation's isOnScreen turns true, with `presentation` and `contentProperties` as its initial
// properties, and destroyed when it turns false. A closed panel so runs no timers and observes no
// models; it is built fresh each time it opens.
class OnScreenOnly : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvelle::Presentation* presentation READ presentation WRITE setPresentation NOTIFY presentationChanged)
    Q_PROPERTY(QQmlComponent* content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(
        QVariantMap contentProperties READ contentProperties WRITE setContentProperties NOTIFY contentPropertiesChanged)
    Q_PROPERTY(QQuickItem* contentItem READ contentItem NOTIFY contentItemChanged)
public:
    explicit OnScreenOnly(QQuickItem* parent = nullptr);
    ~OnScreenOnly() override;

    [[nodiscard]] Presentation* presentation() const { return m_presentation; }
    void setPresentation(Presentation* presentation);
    [[nodiscard]] QQmlComponent* content() const { return m_component; }
    void setContent(QQmlComponent* component);
    [[nodiscard]] QVariantMap contentProperties() const { return m_contentProperties; }
    void setContentProperties(const QVariantMap& properties);
    [[nodiscard]] QQuickItem* contentItem() const { return m_contentItem; }
    // Run once, before the content is first made: loads the component's types then, not when the
    // panel is set up, so that a panel never opened costs no type loading.
    void setPrepareContent(std::function<void()> prepare) { m_prepareContent = std::move(prepare); }

signals:
    void presentationChanged();
    void contentChanged();
    void contentPropertiesChanged();
    void contentItemChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void sync();
    void build();
    void drop();

    QPointer<Presentation> m_presentation;
    QPointer<QQmlComponent> m_component;
    QVariantMap m_contentProperties;
    QPointer<QQuickItem> m_contentItem;
    QMetaObject::Connection m_onScreenConnection;
    std::function<void()> m_prepareContent;
};

} // namespace quorvelle
