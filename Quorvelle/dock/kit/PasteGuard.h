#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QStringView>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QEvent;

namespace quorvelle {

class Pasteboard;
class PasteboardContent;


// Keeps a text field (TextInput, TextEdit and the controls built on them) from asking the clipboard
// on the main thread. Qt's text fields re-check whether they could paste on every change of the
// clipboard, even while hidden, and paste by reading it; both wait up to seconds for the owner, and
// an owner that never answers would freeze the application each time; so does their paste of the
// selection on a middle click. The guarded field no longer listens to the clipboard; its paste key
// reads the clipboard's text, and a middle click the selection's, on a worker, within a second, and
// inserts it at the cursor (placed where the middle click was) once read.
//
//     TextInput { PasteGuard.enabled: true }
//
// A multi-line field gives the most it may hold (`limit`, in characters or, with `limitInUtf8`, in
// the bytes of a file): a paste is cut to what fits, and `notice` says what was left out, until
// the next paste. Text dropped on the field goes in as a paste at the drop. Text that comes in by a
// route no guard sees (an input method) is cut back to the bound as it arrives, and `notice` says so.
//
// A field that offers `replace(start, end, text)` (an editor of a long text) takes a paste in its
// place of the selection in one step of its history, and one that offers `withOwnLineEnds(text)`
// is given the paste in its text's own line ends.
//
// A field that tells each change it makes (`contentsChange(position, removed, added)`, an editor of
// a long text) is held to its bound by what each change brought, not by counting its whole text at
// every keystroke.
//
// A one-line field's own `maximumLength` bounds a paste the same way, before the field sees it.
//
// `wrapsAnywhere` tells a wrapping editor to wrap anywhere rather than at words: its text holds a
// run with nowhere to break that Qt would take minutes to wrap at words. A paste that brings one
// says so before it is inserted, so the editor never lays it out at words. A field that tells its
// changes lays out its own text and breaks such a run itself: it is not followed there.
//
// Attached where the field is declared, the guard cuts the field off from the clipboard as it is
// made, before any change of the clipboard can reach it. Every editable field of ours carries it:
// tests/scripts/paste-guard.py fails on one that does not.
class PasteGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Named with its namespace: the type descriptions keep the name as written here, and the QML
    // linter finds the attached type only by its full name.
    QML_ATTACHED(quorvelle::PasteGuard)
    QML_UNCREATABLE("Attached to text fields")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(bool limitInUtf8 READ limitInUtf8 WRITE setLimitInUtf8 NOTIFY limitChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool wrapsAnywhere READ wrapsAnywhere NOTIFY wrapsAnywhereChanged)
public:
    explicit PasteGuard(QObject* field);

    [[nodiscard]] static PasteGuard* qmlAttachedProperties(QObject* field);
    // Where pastes read from; the composition root sets it once (nothing: the paste key does nothing).
    static void setPasteboard(Pasteboard* pasteboard);

    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    [[nodiscard]] int limit() const { return m_limit; }
    void setLimit(int limit);
    [[nodiscard]] bool limitInUtf8() const { return m_limitInUtf8; }
    void setLimitInUtf8(bool inUtf8);
    [[nodiscard]] const QString& notice() const { return m_notice; }
    [[nodiscard]] bool wrapsAnywhere() const { return m_wrapsAnywhere; }

    // Reads the clipboard's text on a worker and puts it in place of the selection, or at the
    // cursor; `pasted` follows, also when there was nothing to paste.
    Q_INVOKABLE void paste();
    // The same for the selection a middle click pastes, inserted at the cursor; the field's own
    // selection stays as it was, only deselected. `pasted` follows.
    Q_INVOKABLE void pasteSelection();
    // The clipboard's text in place of all the field's text (a panel's Paste button); nothing
    // changes when there is none. `pasted` follows.
    Q_INVOKABLE void pasteOver();

signals:
    void enabledChanged();
    void limitChanged();
    void noticeChanged();
    void wrapsAnywhereChanged();
    void pasted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Holds the field to its bound, whatever brought the text in, and follows its runs.
    void fieldTextChanged();
    // A field that tells its changes: its size follows them.
    void fieldContentsChange(int position, const QString& removed, int added);

private:
    // What a paste takes the place of.
    enum class Placement { selection, cursor, whole };
    void insert(const QString& text, Placement placement);
    // Reads the text of `content` on a worker, then inserts it; `pasted` follows in any case.
    void pasteFrom(std::unique_ptr<PasteboardContent> content, Placement placement);

    // The most the field's own text may hold (0: no bound), and whether in UTF-8 bytes.
    [[nodiscard]] qsizetype fieldLimit() const;
    [[nodiscard]] bool fieldLimitInUtf8() const { return m_limit > 0 && m_limitInUtf8; }
    // What `text`, the field's text, takes against a bound: known without counting for a field that
    // tells its changes.
    [[nodiscard]] qsizetype fieldSize(QStringView text, bool utf8) const;
    // Puts the cursor where `at` is in the field; false for a field that cannot tell (a TextInput).
    bool placeCursorAt(QPointF at);
    void setNotice(const QString& notice);
    void setWrapsAnywhere(bool anywhere);

    QPointer<QObject> m_field;
    bool m_enabled = true;
    int m_limit = 0;
    bool m_limitInUtf8 = false;
    QString m_notice;
    bool m_wrapsAnywhere = false;
    // The field's length after its last change: what a change added.
    int m_length = 0;
    // The guard is taking an overflow out: the change that makes is its own.
    bool m_cutting = false;
    // The field tells its changes, and the UTF-8 bytes its text takes, followed through them.
    bool m_followsChanges = false;
    qsizetype m_utf8Size = 0;
};

} // namespace quorvelle
