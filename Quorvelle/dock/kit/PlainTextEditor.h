#pragma once

#include <QtCore/QFutureWatcher>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QTextLayout;

namespace quorvelle {

// An editor of plain text of any length up to a megabyte and more, that costs what it shows. Qt's
// text editors keep the text in a document of blocks (a megabyte of short lines takes a second to
// go in) and lay out and draw all of it; this one keeps the text as one string, exactly as given
// (its line ends, a no-break space, a line separator), and lays out only the lines on screen, each
// the first time it shows. Its cursor, selection, undo history, keys, mouse and input method act on
// the whole text.
//
//     PlainTextEditor { id: editor; font.pixelSize: 13; color: "white"
//                       onEdited: note.text = editor.text }
//
// A line is shown in runs of at most kRunUnits (or kRunFlags flags, which Qt's emoji font lays out
// slowly): a line longer than that goes on on a line of its own, so that a keystroke in a minified
// file of a megabyte lays out one run, not the line. The text itself is never cut.
//
// A long text opens on its last screen at once: only the runs of its last kTailLines lines (or
// kTailUnits units) are made then, the runs before them off the main thread, taken in when ready
// or, should the user reach for the text before them sooner, made there and then.
//
// A line end typed or pasted is written the way the text's first line end is (LF, CR LF or CR).
class PlainTextEditor : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int length READ length NOTIFY textChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor selectedTextColor READ selectedTextColor WRITE setSelectedTextColor NOTIFY colorsChanged)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY paddingChanged)
    // Where the caret goes, in the editor's coordinates (off the editor while it is out of view).
    Q_PROPERTY(QRectF cursorRectangle READ cursorRectangle NOTIFY cursorRectangleChanged)
    // The part of the text shown, as a scroll bar reads it: its size and start as shares of the
    // whole, estimated from the lines laid out so far (every line not yet shown counts as one).
    Q_PROPERTY(qreal visibleShare READ visibleShare NOTIFY scrolled)
    Q_PROPERTY(qreal scrollShare READ scrollShare WRITE setScrollShare NOTIFY scrolled)
public:
    // The most UTF-16 units of a line laid out as one run.
    static constexpr qsizetype kRunUnits = 1024;
    // The most flags (pairs of regional indicators) in one run: Qt's emoji font takes a long time
    // over each.
    static constexpr int kRunFlags = 16;
    // The removed and inserted text the undo history keeps at most, in UTF-16 units; the oldest
    // changes go first, the latest is always kept.
    static constexpr qsizetype kHistoryUnits = 32 * 1024 * 1024;
    // What a text opens with at most: the runs of its last lines; the rest are made in the
    // background.
    static constexpr qsizetype kTailLines = 1024;
    static constexpr qsizetype kTailUnits = 64 * 1024;

    explicit PlainTextEditor(QQuickItem* parent = nullptr);
    ~PlainTextEditor() override;

    [[nodiscard]] const QString& text() const { return m_text; }
    // A change from outside (the file changed): only what differs is replaced, as one step the user
    // can undo. Nothing when the text is the same.
    void setText(const QString& text);
    // A text to start from: the history starts again and the caret goes to its end.
    Q_INVOKABLE void load(const QString& text);
    // load() and setText() with the "text" property of `holder`, and the text written into that
    // property: read and written here, not handed through the QML engine, for which each string
    // counts as memory of its own: a megabyte handed over at every key soon brings on its garbage
    // collection of every view's objects, key after key.
    Q_INVOKABLE void loadTextOf(QObject* holder);
    Q_INVOKABLE void setTextOf(QObject* holder);
    Q_INVOKABLE void writeTextTo(QObject* holder) const;
    [[nodiscard]] int length() const { return int(m_text.size()); }
    [[nodiscard]] int cursorPosition() const { return int(m_cursor); }
    void setCursorPosition(int position);
    [[nodiscard]] int selectionStart() const { return int(std::min(m_cursor, m_anchor)); }
    [[nodiscard]] int selectionEnd() const { return int(std::max(m_cursor, m_anchor)); }
    [[nodiscard]] QString selectedText() const;
    [[nodiscard]] const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor& color);
    [[nodiscard]] QColor selectedTextColor() const { return m_selectedTextColor; }
    void setSelectedTextColor(const QColor& color);
    [[nodiscard]] qreal padding() const { return m_padding; }
    void setPadding(qreal padding);
    [[nodiscard]] QRectF cursorRectangle() const;
    [[nodiscard]] qreal visibleShare() const;
    [[nodiscard]] qreal scrollShare() const;
    void setScrollShare(qreal share);

    // Puts `inserted` in place of [start, end), as one step of the history, in the text's own line
    // ends; the caret goes after it. A paste goes in here.
    Q_INVOKABLE void replace(int start, int end, const QString& inserted);
    Q_INVOKABLE void insert(int position, const QString& inserted);
    // Takes [start, end) out. Taking back part of what the latest step just put in (a guard holding
    // the text to its bound) amends that step rather than making another.
    Q_INVOKABLE void remove(int start, int end);
    Q_INVOKABLE void select(int start, int end);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deselect();
    Q_INVOKABLE bool undo();
    Q_INVOKABLE bool redo();
    Q_INVOKABLE void copy() const;
    Q_INVOKABLE void cut();
    // The position of the character at (x, y) in the editor's coordinates.
    Q_INVOKABLE int positionAt(qreal x, qreal y);
    // `text` with its line ends written as this text writes them.
    Q_INVOKABLE QString withOwnLineEnds(const QString& text) const;

    void paint(QPainter* painter) override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged();
    // The user (or undo) changed the text; not sent for a text given by setText() or load().
    void edited();
    void cursorPositionChanged();
    void selectionChanged();
    void fontChanged();
    void colorsChanged();
    void paddingChanged();
    void cursorRectangleChanged();
    void scrolled();
    // Every change of the text, as it is made: `removed` went at `position` and `added` units came.
    void contentsChange(int position, const QString& removed, int added);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // What a run shown keeps: its layout, and the run as last drawn with the part of it chosen
    // then (a keystroke draws its run again, not the screen: a flag takes Qt's emoji font a long
    // time to draw).
    struct Shown {
        std::unique_ptr<QTextLayout> layout;
        QImage picture;
        qsizetype picturedFrom = -1;
        qsizetype picturedTo = -1;
    };
    // A run of one line: [start, end) of the text is shown on lines of its own; a line end (or
    // nothing, for a run a long line goes on after) follows up to the next run's start. A megabyte
    // of short lines is tens of thousands of runs: only those shown hold more than their place.
    struct Run {
        qsizetype start = 0;
        qsizetype end = 0;
        // The lines it takes on screen: 1 until it is laid out.
        int lines = 1;
        std::unique_ptr<Shown> shown;
    };
    // A line on screen: a run and a line of its layout.
    struct Place {
        qsizetype run = 0;
        int line = 0;
    };
    struct Change {
        qsizetype at = 0;
        QString removed;
        QString inserted;
        // Typed: the next keystroke may join it.
        bool typed = false;
    };
    enum class Boundary { character, word };

    // Edits: every change of the text goes through apply().
    // Replaces [start, end) as one step of the history (joined with the last when typed and
    // `typed`), the caret after it; `byUser` sends edited().
    void edit(qsizetype start, qsizetype end, const QString& inserted, bool typed, bool byUser = true);
    void apply(qsizetype at, qsizetype length, const QString& inserted);
    void record(Change change);
    void typeText(const QString& typed);
    void deleteTo(qsizetype to);

    // The runs of a change: those it touched are made again, up to where a run that follows it
    // starts, and every other run keeps its layout and picture.
    void rebuildRuns(qsizetype at, qsizetype removed, qsizetype inserted);
    // The runs of [from, to) of `text`, `from` a line's start or a place where a run may start;
    // room is kept for `more` runs after them. Runs off the main thread too.
    [[nodiscard]] static std::vector<Run> runsOf(QStringView text, qsizetype from, qsizetype to, qsizetype more = 0);
    // Where the runs a text opens with start: the start of a line (or of a character, in a long
    // line) no more than kTailLines lines or kTailUnits units before its end; 0 for a short text.
    [[nodiscard]] qsizetype tailStart() const;
    // Every entry that may reach the text before the runs made so far calls this first: the runs
    // before them are made now unless the background has made them already.
    void completeRuns();
    // Puts the runs made before m_runsFrom in front of those there are.
    void takeRunsBefore(std::vector<Run> before);
    void setRunLines(Run& run, int lines);
    [[nodiscard]] qsizetype runAt(qsizetype position) const;
    [[nodiscard]] qsizetype runCount() const { return qsizetype(m_runs.size()); }
    QTextLayout* layoutOf(qsizetype run);
    void dropLayouts();
    [[nodiscard]] Place placeOf(qsizetype position);
    // `place` moved by `lines` lines on screen (clamped to the text's first and last).
    Place moved(Place place, qsizetype lines);
    [[nodiscard]] qsizetype visibleLines() const;
    [[nodiscard]] qreal lineHeight() const;
    [[nodiscard]] qreal textWidth() const;

    // Cursor moves.
    [[nodiscard]] qsizetype boundary(qsizetype position, bool forward, Boundary kind) const;
    // The next (or previous) place where a word starts (or, with `end`, ends), or a line ends.
    [[nodiscard]] qsizetype wordEdge(qsizetype position, bool forward, bool end) const;
    qsizetype verticalMove(qsizetype lines);
    [[nodiscard]] qsizetype lineEdge(bool end);
    void moveCursor(qsizetype position, bool select);
    void setCursorAndAnchor(qsizetype cursor, qsizetype anchor);
    void showCursor();
    void setTop(Place top);
    void setColorOf(QColor& member, const QColor& color);
    void changed();
    void tellAccessibility(qsizetype at, const QString& removed, const QString& inserted);

    QString m_text;
    // The text as it was before the last change that could not be made in place: its block is used
    // again once no one else holds it.
    QString m_spare;
    // A block for the first change of a long text loaded, made in the background (see load()).
    QFutureWatcher<QString> m_spareMade;
    std::vector<Run> m_runs;
    // Where the runs start: 0 once they cover the text; until then, the text before is not edited
    // (every entry that could completes the runs first) and its runs are being made in
    // m_runsBefore, its lines guessed in m_linesBefore.
    qsizetype m_runsFrom = 0;
    qsizetype m_linesBefore = 0;
    QFutureWatcher<std::vector<Run>> m_runsBefore;
    // The lines of all runs made, as far as they are known (a run not laid out counts as one).
    qsizetype m_lines = 1;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0;
    // Up and Down keep to the column they started from.
    qreal m_column = -1;
    Place m_top;
    QString m_preedit;
    int m_preeditCursor = 0;
    // Runs holding a layout; past a bound, those far from the screen let theirs go.
    qsizetype m_layouts = 0;
    // The runs drawn last: those no longer on the screen let their pictures go.
    qsizetype m_paintedFrom = 0;
    qsizetype m_paintedTo = -1;

    QList<Change> m_undo;
    QList<Change> m_redo;
    qsizetype m_historyUnits = 0;
    bool m_joinable = false;

    QFont m_font;
    QColor m_color = Qt::black;
    QColor m_selectionColor = QColor(0x33, 0x66, 0xcc);
    QColor m_selectedTextColor = Qt::white;
    qreal m_padding = 0;
    bool m_selectingByMouse = false;
};

} // namespace quorvelle
