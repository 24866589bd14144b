#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// What the translate panel and its live translator share: the text handed in with a clip, the
// editor's input and the outcome of the last translation. One lives as long as the process; each
// property notifies only when its value changes. The optional texts read as undefined in QML.
class TranslateState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once at start-up")
    Q_PROPERTY(QVariant text READ textValue NOTIFY textChanged)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(QVariant translation READ translationValue NOTIFY translationChanged)
    Q_PROPERTY(QVariant failure READ failureValue NOTIFY failureChanged)
    Q_PROPERTY(bool isTranslating READ isTranslating NOTIFY isTranslatingChanged)
public:
    using QObject::QObject;

    [[nodiscard]] const std::optional<QString>& text() const { return m_text; }
    [[nodiscard]] const QString& input() const { return m_input; }
    [[nodiscard]] const std::optional<QString>& translation() const { return m_translation; }
    [[nodiscard]] const std::optional<QString>& failure() const { return m_failure; }
    [[nodiscard]] bool isTranslating() const { return m_isTranslating; }

    void setText(const std::optional<QString>& text);
    void setInput(const QString& input);
    void setTranslation(const std::optional<QString>& translation);
    void setFailure(const std::optional<QString>& failure);
    void setTranslating(bool translating);

signals:
    void textChanged();
    void inputChanged();
    void translationChanged();
    void failureChanged();
    void isTranslatingChanged();

private:
    [[nodiscard]] QVariant textValue() const { return m_text ? QVariant(*m_text) : QVariant(); }
    [[nodiscard]] QVariant translationValue() const { return m_translation ? QVariant(*m_translation) : QVariant(); }
    [[nodiscard]] QVariant failureValue() const { return m_failure ? QVariant(*m_failure) : QVariant(); }

    std::optional<QString> m_text;
    QString m_input;
    std::optional<QString> m_translation;
    std::optional<QString> m_failure;
    bool m_isTranslating = false;
};

} // namespace quorvelle
