#pragma once

#include <PellandrineCore/screennotes/ScreenReview.h>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QUuid>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// The review of the Screen Notes window, with the picture of each page kept beside it under the
// page's id, the current page and the editor's tool. In memory only: a new review is a new model.
class ScreenNotesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Screen Notes controller")
    Q_PROPERTY(int pageCount READ pageCount NOTIFY reviewChanged)
    Q_PROPERTY(int pinCount READ pinCount NOTIFY reviewChanged)
    // The current page's position, from 0; -1 without one.
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageIDChanged)
    Q_PROPERTY(Tool tool READ tool WRITE setTool NOTIFY toolChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    enum class Tool { pin, highlight };
    Q_ENUM(Tool)

    // `started` is when the review began; it names the review.
    explicit ScreenNotesModel(const QDateTime& started, QObject* parent = nullptr);

    [[nodiscard]] const pellandrine::ScreenReview& review() const { return m_review; }
    void setReview(const pellandrine::ScreenReview& review);
    [[nodiscard]] const QHash<QUuid, QImage>& images() const { return m_images; }
    [[nodiscard]] std::optional<QUuid> pageID() const { return m_pageID; }
    void setPageID(const std::optional<QUuid>& id);
    [[nodiscard]] Tool tool() const { return m_tool; }
    void setTool(Tool tool);
    [[nodiscard]] QDateTime started() const { return m_started; }

    // The current page; nothing when none is chosen or it is gone.
    [[nodiscard]] std::optional<pellandrine::ReviewPage> page() const;
    [[nodiscard]] int pageIndex() const;
    [[nodiscard]] int pageCount() const { return int(m_review.pages.size()); }
    [[nodiscard]] int pinCount() const { return m_review.pinCount(); }
    // "Screen review · " and the start's abbreviated date and short time, in the user's locale.
    [[nodiscard]] QString title() const;

    // The picture becomes a new last page, and the current one.
    void addCapture(const QImage& image);
    // Drops the current page and its picture; the page that followed becomes current, else the
    // new last page, else none.
    void removeCurrentPage();

signals:
    void reviewChanged();
    void imagesChanged();
    void pageIDChanged();
    void toolChanged();

private:
    pellandrine::ScreenReview m_review;
    QHash<QUuid, QImage> m_images;
    std::optional<QUuid> m_pageID;
    Tool m_tool = Tool::pin;
    QDateTime m_started;
};

} // namespace quorvelle
