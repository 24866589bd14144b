/*
 * Offers one tile's content to QML as read-only properties driven by three inputs: the usage
 * model, the choice of Codex and the moment. update() replaces m_content as a whole, so the
 * content getters give parts of one and the same computation.
 */
#pragma once

#include <PellandrineCore/agents/UsageTileContent.h>
#include <PellandrineCore/agents/UsageTileFormats.h>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// Enough for the pointers here; Q_MOC_INCLUDE gives the code moc generates the full type for the
// `usage` property.
class AIUsageModel;

// What the Claude usage tile (or, with `isCodex`, the Codex limits tile) shows at its timeline's
// moment: worked out again whenever the usage model publishes a change or `now` moves on.
//     AIUsageTile { id: content; usage: root.usage; now: timeline.date }
class AIUsageTile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("agents/AIUsageModel.h")
    Q_PROPERTY(quorvelle::AIUsageModel* usage READ usage WRITE setUsage NOTIFY usageChanged)
    Q_PROPERTY(bool isCodex READ isCodex WRITE setCodex NOTIFY contentChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY contentChanged)
    // "percentages", "tokens" or "empty".
    Q_PROPERTY(QString kind READ kind NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString figure READ figure NOTIFY contentChanged)
    Q_PROPERTY(QString figureNote READ figureNote NOTIFY contentChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY contentChanged)
    Q_PROPERTY(bool isAlert READ isAlert NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QString footnote READ footnote NOTIFY contentChanged)
    Q_PROPERTY(QString help READ help NOTIFY contentChanged)
public:
    explicit AIUsageTile(QObject* parent = nullptr);

    // Null when none is set, and again once the model has been destroyed.
    [[nodiscard]] AIUsageModel* usage() const { return m_usage; }
    // Takes null too: the tile then lets go of its former model and shows the content for none.
    void setUsage(AIUsageModel* usage);
    [[nodiscard]] bool isCodex() const { return m_isCodex; }
    void setCodex(bool codex);
    [[nodiscard]] QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);

    // Refers to the tile's own member, which the next update() may overwrite; copy it to keep it.
    [[nodiscard]] const pellandrine::UsageTileContent& content() const { return m_content; }
    [[nodiscard]] QString kind() const;
    [[nodiscard]] QString title() const { return m_content.title; }
    [[nodiscard]] QString figure() const { return m_content.figure; }
    [[nodiscard]] QString figureNote() const { return m_content.figureNote; }
    [[nodiscard]] double fraction() const { return m_content.fraction; }
    [[nodiscard]] bool isAlert() const { return m_content.isAlert; }
    [[nodiscard]] QString message() const { return m_content.message; }
    [[nodiscard]] QString footnote() const { return m_content.footnote; }
    [[nodiscard]] QString help() const { return m_content.help; }

    // The user's locale and time zone.
    [[nodiscard]] static pellandrine::UsageTileFormats userFormats();

signals:
    // Sent before the content follows: setUsage() emits it first and then calls update().
    void usageChanged();
    // Sent once for a new m_content, however many of its parts differ.
    void contentChanged();

private:
    void update();

    // Not owned; the pointer clears itself when the model goes.
    QPointer<AIUsageModel> m_usage;
    bool m_isCodex = false;
    // Starts at the time of creation, so the first update() in the constructor has a valid moment.
    QDateTime m_now = QDateTime::currentDateTime();
    pellandrine::UsageTileContent m_content;
};

} // namespace quorvelle
