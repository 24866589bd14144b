#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// A long text shown a page at a time, and edited as one text. Qt's text editor lays out and keeps
// scene nodes for all of its text: a note of a megabyte of short lines holds the main thread for
// seconds as it comes in, and every frame after (a blinking cursor is enough) walks all of it again.
// The editor holds one page; the whole text stays here, every edit of the page goes into it, and
// the undo history is kept here too, over the whole text: the editor's own history ends whenever it
// is given another page, so it must never be used.
//
//     TextPages { id: pages; text: note.text; onEdited: note.text = text
//                 onPlaceCursor: position => editor.cursorPosition = position }
//     TextArea { text: pages.pageText; onTextChanged: pages.editPage(text); PasteGuard.pages: pages }
//
// "Select all" chooses the whole text, not the page: while `allSelected`, replaceAll() (typing,
// deleting or pasting over the choice) replaces the whole text, and copyAll() copies it.
//
// The text keeps its own line ends (CR LF, a lone CR): the editor is given every line end as a line
// feed, and a line end the user adds is written the way the text's first one is.
//
// Pages end after a line where one ends in their second half, and never inside a character as the
// user sees it (a flag, a letter and its accents). They are cut again only when the text comes in
// from outside or a change larger than typing goes in: a page being typed in keeps its place, and
// may grow past kPageSize.
class TextPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(bool allSelected READ allSelected WRITE setAllSelected NOTIFY allSelectedChanged)
    // The most the text may take in UTF-8 bytes (0: no bound); an edit past it is cut back.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
public:
    // UTF-16 units. A page of short lines this long comes into the editor in tens of milliseconds
    // on a quiet machine.
    static constexpr qsizetype kPageSize = 32 * 1024;
    // The removed and inserted text the undo history keeps at most, in UTF-16 units; the oldest
    // changes go first, the latest is always kept.
    static constexpr qsizetype kHistoryUnits = 32 * 1024 * 1024;

    explicit TextPages(QObject* parent = nullptr);

    [[nodiscard]] const QString& text() const { return m_text; }
    // The whole text, from outside (a file read): cut into pages anew, the page shown kept where
    // there still is one. The undo history starts again.
    void setText(const QString& text);

    // The page as the editor is given it.
    [[nodiscard]] QString pageText() const;
    [[nodiscard]] int page() const { return m_page; }
    void setPage(int page);
    [[nodiscard]] int pageCount() const { return int(m_starts.size()); }

    [[nodiscard]] bool allSelected() const { return m_allSelected; }
    void setAllSelected(bool all);
    [[nodiscard]] int limit() const { return m_limit; }
    void setLimit(int limit);
    // Puts the whole text on the clipboard.
    Q_INVOKABLE void copyAll() const;

    // What the editor holds after the user changed it: the change goes into the whole text.
    Q_INVOKABLE void editPage(const QString& pageText);
    // Puts `inserted` in place of [start, end) of the page shown (of the whole text while all is
    // selected), cuts the text into pages anew when the page grows past its size and shows the page
    // where the inserted text ends; returns where that is in the page (for the cursor). A paste
    // goes in here, never whole into the editor.
    Q_INVOKABLE int replace(int start, int end, const QString& inserted);
    // The same over the whole text.
    Q_INVOKABLE int replaceAll(const QString& inserted);
    // Undoes the latest change not undone, or does again the latest undone; false when there is
    // none. The page where it is shows, the cursor placed after it.
    Q_INVOKABLE bool undo();
    Q_INVOKABLE bool redo();

    // `text` with its line ends written as this text writes them.
    [[nodiscard]] QString withOwnLineEnds(const QString& text) const;
    // What the text would take (units or, with `utf8`, UTF-8 bytes) without [start, end) of the
    // page shown, or without all of it while all is selected: the room a paste there may fill.
    [[nodiscard]] qsizetype sizeWithout(int start, int end, bool utf8) const;
    // The units (or, with `utf8`, the UTF-8 bytes) of the text that are not in the editor: the
    // pages not shown and the line ends it is given shorter (none while all is selected: the next
    // edit replaces them).
    [[nodiscard]] qsizetype sizeOutsidePage(bool utf8) const;

    // Where each page starts in `text` (the first at 0; one page for an empty text).
    [[nodiscard]] static QList<qsizetype> pageStarts(QStringView text, qsizetype pageSize = kPageSize);
    // `text` as Qt's editor gives it back: line ends and paragraph and line separators as line
    // feeds, a no-break space as a space. Position for position the editor's text, except that a
    // CR LF is one line feed.
    [[nodiscard]] static QString editorForm(QStringView text);

signals:
    void textChanged();
    // The user's edit changed the whole text (not a setText from outside).
    void edited();
    void pageChanged();
    void pageCountChanged();
    void allSelectedChanged();
    void limitChanged();
    // After a change made here rather than in the editor: where the editor's cursor goes.
    void placeCursor(int position);

private:
    // One change of the whole text: `removed` at `at` gave way to `inserted`.
    struct Change {
        qsizetype at = 0;
        QString removed;
        QString inserted;
        // Typed in the editor: the next keystroke may join it.
        bool typed = false;
    };

    [[nodiscard]] qsizetype pageStart() const { return m_starts.at(m_page); }
    [[nodiscard]] qsizetype pageEnd() const;
    // Where the editor's position `shown` on the page is in the text, and back.
    [[nodiscard]] qsizetype textPosition(qsizetype shown) const;
    [[nodiscard]] qsizetype shownPosition(qsizetype position) const;
    // Writes a change made here and shows where it ends.
    int apply(qsizetype at, qsizetype length, const QString& inserted);
    void record(Change change);
    void dropHistoryOver();
    // `inserted` cut so that the text stays within the limit once [at, at + length) is gone.
    [[nodiscard]] QString fitted(qsizetype at, qsizetype length, const QString& inserted) const;
    void cut();
    void countOutside();
    void detectLineEnd();

    QString m_text;
    QList<qsizetype> m_starts{0};
    int m_page = 0;
    bool m_allSelected = false;
    int m_limit = 0;
    qsizetype m_outsideUnits = 0;
    qsizetype m_outsideBytes = 0;
    QString m_lineEnd = QStringLiteral("\n");
    QList<Change> m_undo;
    QList<Change> m_redo;
    qsizetype m_historyUnits = 0;
    // The latest change may take the next keystroke.
    bool m_joinable = false;
};

} // namespace quorvelle
