#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <PellandrineCore/tools/TextToolOutcome.h>

#include <optional>

namespace quorvelle {

class ClipTextOutcomes;

// What one clipboard tile shows of the clip text: the outcome of its tool and mode, through the
// shared outcomes. While a worker has a long clip, the tile has no outcome (and a click copies
// nothing): an outcome is only ever that of the text, tool and mode now set.
//     ClipTextOutcome { id: work; outcomes: tools.outcomes; text: clipboardText; tool: "json"; mode: 0 }
//     Text { text: work.figures.note ?? "" }
class ClipTextOutcome : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_MOC_INCLUDE("tools/ClipTextOutcomes.h")
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(quorvelle::ClipTextOutcomes* outcomes READ outcomes WRITE setOutcomes NOTIFY outcomesChanged)
    // The clip text, or undefined for none.
    Q_PROPERTY(QVariant text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString tool READ tool WRITE setTool NOTIFY toolChanged)
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    // The figures on show; empty without text and while a worker has the outcome.
    Q_PROPERTY(QVariantMap figures READ figures NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY textChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY outcomeChanged)
    // A worker is working out the outcome of the current text.
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
public:
    explicit ClipTextOutcome(QObject* parent = nullptr);

    [[nodiscard]] ClipTextOutcomes* outcomes() const { return m_outcomes; }
    void setOutcomes(ClipTextOutcomes* outcomes);
    [[nodiscard]] QVariant text() const;
    void setText(const QVariant& text);
    [[nodiscard]] QString tool() const { return m_tool; }
    void setTool(const QString& tool);
    [[nodiscard]] int mode() const { return m_mode; }
    void setMode(int mode);
    [[nodiscard]] QVariantMap figures() const { return m_figures; }
    [[nodiscard]] bool hasText() const { return m_text.has_value(); }
    [[nodiscard]] bool hasResult() const { return m_result.has_value(); }
    [[nodiscard]] bool working() const { return m_working; }

    // What a click copies: the result on show, or undefined.
    Q_INVOKABLE QVariant result() const;

    // Nothing is worked out before every property is set.
    void classBegin() override;
    void componentComplete() override;

signals:
    void outcomesChanged();
    void textChanged();
    void toolChanged();
    void modeChanged();
    void outcomeChanged();
    void workingChanged();

private:
    void refresh();
    void show(const QVariantMap& figures, const std::optional<pellandrine::TextToolResult>& result);
    void setWorking(bool working);

    QPointer<ClipTextOutcomes> m_outcomes;
    std::optional<QString> m_text;
    QString m_tool;
    int m_mode = 0;
    QVariantMap m_figures;
    std::optional<pellandrine::TextToolResult> m_result;
    bool m_working = false;
    bool m_complete = true;
};

} // namespace quorvelle
