#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// A long text shown a page at a time. Qt's text editor lays out and keeps scene nodes for all of
// its text: a note of a megabyte of short lines holds the main thread for seconds as it comes in,
// and every frame after (a blinking cursor is enough) walks all of it again. The editor holds one
// page; the whole text stays here, and an edit of the page goes into it.
//
//     TextPages { id: pages; text: note.text; onEdited: note.text = text }
//     TextArea { text: pages.pageText; onTextChanged: pages.editPage(text); PasteGuard.pages: pages }
//
// "Select all" chooses the whole text, not the page: while `allSelected`, the editor's next edit of
// its (all chosen) page replaces the whole text, and copyAll() copies it.
//
// Pages end after a line where one ends in their second half, so a page seldom cuts a line. They
// are cut again only when the text comes in from outside or a paste goes in through replace(): a
// page being typed in keeps its place, and may grow past kPageSize.
class TextPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(bool allSelected READ allSelected WRITE setAllSelected NOTIFY allSelectedChanged)
public:
    // UTF-16 units. A page of short lines this long comes into the editor in tens of milliseconds
    // on a quiet machine.
    static constexpr qsizetype kPageSize = 32 * 1024;

    explicit TextPages(QObject* parent = nullptr);

    [[nodiscard]] const QString& text() const { return m_text; }
    // The whole text, from outside (a file read): cut into pages anew, the page shown kept where
    // there still is one.
    void setText(const QString& text);

    [[nodiscard]] QString pageText() const;
    [[nodiscard]] int page() const { return m_page; }
    void setPage(int page);
    [[nodiscard]] int pageCount() const { return int(m_starts.size()); }

    [[nodiscard]] bool allSelected() const { return m_allSelected; }
    void setAllSelected(bool all);
    // Puts the whole text on the clipboard.
    Q_INVOKABLE void copyAll() const;

    // What the editor holds after the user changed it: it replaces the page in the whole text.
    Q_INVOKABLE void editPage(const QString& pageText);
    // Puts `inserted` in place of [start, end) of the page shown, cuts the text into pages anew and
    // shows the page where the inserted text ends; returns where that is in the page (for the
    // cursor). A paste longer than a page goes in here, never whole into the editor.
    int replace(int start, int end, const QString& inserted);
    // The units (or, with `utf8`, the UTF-8 bytes) of the text that are not on the page shown (none
    // while all is selected: the next edit replaces them).
    [[nodiscard]] qsizetype sizeOutsidePage(bool utf8) const;

    // Where each page starts in `text` (the first at 0; one page for an empty text).
    [[nodiscard]] static QList<qsizetype> pageStarts(QStringView text, qsizetype pageSize = kPageSize);

signals:
    void textChanged();
    // The user's edit changed the whole text (not a setText from outside).
    void edited();
    void pageChanged();
    void pageCountChanged();
    void allSelectedChanged();

private:
    [[nodiscard]] qsizetype pageStart() const { return m_starts.at(m_page); }
    [[nodiscard]] qsizetype pageEnd() const;
    void cut();
    void countOutside();

    QString m_text;
    QList<qsizetype> m_starts{0};
    int m_page = 0;
    bool m_allSelected = false;
    qsizetype m_outsideUnits = 0;
    qsizetype m_outsideBytes = 0;
};

} // namespace quorvelle
