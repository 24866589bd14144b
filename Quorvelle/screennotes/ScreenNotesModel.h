#pragma once

#include <PellandrineCore/screennotes/ScreenReview.h>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// The review of the Screen Notes window, with the picture of each page kept beside it under the
// page's id, the current page and the editor's tool. A new review is a new model; the controller
// keeps the open one on disk between runs (ReviewKeeper).
class ScreenNotesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Screen Notes controller")
    Q_PROPERTY(int pageCount READ pageCount NOTIFY reviewChanged)
    Q_PROPERTY(int pinCount READ pinCount NOTIFY reviewChanged)
    // The current page's position, from 0; -1 without one.
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageIDChanged)
    Q_PROPERTY(Tool tool READ tool WRITE setTool NOTIFY toolChanged)
    // The tool by name for the views, "pin" or "highlight"; another name changes nothing.
    Q_PROPERTY(QString toolName READ toolName WRITE setToolName NOTIFY toolChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The current page's id; empty without one.
    Q_PROPERTY(QString pageId READ pageIdText NOTIFY pageIDChanged)
    // The current page has a picture to show.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY pageIDChanged)
public:
    enum class Tool { pin, highlight };
    Q_ENUM(Tool)

    // `started` is when the review began; it names the review.
    explicit ScreenNotesModel(const QDateTime& started, QObject* parent = nullptr);

    [[nodiscard]] const pellandrine::ScreenReview& review() const { return m_review; }
    void setReview(const pellandrine::ScreenReview& review);
    // A review kept from an earlier run, with the pictures found for its pages and the page on show.
    void restore(const pellandrine::ScreenReview& review, const QHash<QUuid, QImage>& images,
        const std::optional<QUuid>& pageID);
    [[nodiscard]] const QHash<QUuid, QImage>& images() const { return m_images; }
    [[nodiscard]] std::optional<QUuid> pageID() const { return m_pageID; }
    void setPageID(const std::optional<QUuid>& id);
    [[nodiscard]] Tool tool() const { return m_tool; }
    void setTool(Tool tool);
    [[nodiscard]] QString toolName() const;
    void setToolName(const QString& name);
    [[nodiscard]] QDateTime started() const { return m_started; }

    // The current page; nothing when none is chosen or it is gone.
    [[nodiscard]] std::optional<pellandrine::ReviewPage> page() const;
    [[nodiscard]] int pageIndex() const;
    [[nodiscard]] int pageCount() const { return int(m_review.pages.size()); }
    [[nodiscard]] int pinCount() const { return m_review.pinCount(); }
    // "Screen review · " and the start's abbreviated date and short time, in the user's locale.
    [[nodiscard]] QString title() const;

    [[nodiscard]] QString pageIdText() const;
    [[nodiscard]] bool hasImage() const;

    // The picture becomes a new last page, and the current one.
    void addCapture(const QImage& image);
    // Drops the current page and its picture; the page that followed becomes current, else the
    // new last page. The only page left is kept.
    Q_INVOKABLE void removeCurrentPage();

    // The editor's edits. Locations are in the coordinates of the shown picture, `size` its size;
    // they are stored as fractions of it, clamped onto the picture. Ids are the text form of a
    // QUuid; one that names nothing changes nothing.
    // The page with that id becomes current.
    Q_INVOKABLE void showPage(const QString& pageId);
    // The page before (-1) or after (+1) the current one, without wrapping around.
    Q_INVOKABLE void step(int delta);
    // The page holding the pin becomes current.
    Q_INVOKABLE void showPageOfPin(const QString& pinId);
    // A new pin on the current page; its id, or empty when there is no current page.
    Q_INVOKABLE QString addPin(QPointF location, QSizeF size);
    Q_INVOKABLE void movePin(const QString& pinId, QPointF location, QSizeF size);
    Q_INVOKABLE void setText(const QString& pinId, const QString& text);
    Q_INVOKABLE void deletePin(const QString& pinId);
    // The rectangle a drag from `from` to `to` spans, as fractions of the picture.
    Q_INVOKABLE QRectF spanning(QPointF from, QPointF to, QSizeF size) const;
    // Keeps `rect` (fractions) on the current page unless a side is under the minimum.
    Q_INVOKABLE void addHighlight(QRectF rect);
    Q_INVOKABLE void deleteHighlight(int index);

signals:
    void reviewChanged();
    void imagesChanged();
    void pageIDChanged();
    void toolChanged();

private:
    template <typename Edit>
    void edit(Edit change);

    pellandrine::ScreenReview m_review;
    QHash<QUuid, QImage> m_images;
    std::optional<QUuid> m_pageID;
    Tool m_tool = Tool::pin;
    QDateTime m_started;
};

} // namespace quorvelle
