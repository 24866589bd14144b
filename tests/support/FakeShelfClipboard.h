#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace testing_support {

// A stand-in for what the shelf's views read of the clipboard: plain properties the test sets, and
// a record of every call ("copy:<id>", "delete:<id>", ...) in `calls`.
inline constexpr const char* kFakeShelfClipboardQml = R"(
import QtQuick
QtObject {
    property var items: []
    property var collections: []
    property var filteredItems: items
    // The strip's rows as the real one gives them: each with the creation time of the clip before it.
    property var filteredModel: filteredItems.map((item, i) => i > 0
        ? Object.assign({ previousCreatedAt: filteredItems[i - 1].createdAt }, item) : item)
    property string filterKey: "all"
    property string currentItemID: ""
    property string focusedItemID: ""
    property int undoableCount: 0
    property string skippedNotice: ""
    property string query: ""
    property string imageFolder: ""
    property int clipCount: items.length
    property var peekSources: []
    property bool canPickColor: true
    property string clearKindTitle: ""
    property var counts: ({})
    property var pinNumbers: ({})
    property var calls: []
    property date now: new Date()
    signal colorPicked(var clip)

    function record(call) { calls = calls.concat([call]); }
    function selectFilter(key) { record("filter:" + key); filterKey = key; }
    function filteredIndex(id) { return filteredItems.findIndex(item => item.id === id); }
    function focusClip(id) { record("focus:" + id); focusedItemID = id; }
    function copy(id) { record("copy:" + id); }
    function togglePin(id) { record("pin:" + id); }
    function toggleCollection(id, collectionID) { record("collection:" + id + ":" + collectionID); }
    function deleteClip(id) { record("delete:" + id); }
    function undoDelete() { record("undo"); undoableCount = 0; }
    function createCollection(name) { record("createCollection:" + name); }
    function deleteCollection(id) { record("deleteCollection:" + id); }
    function copyText(text) {
        record("copyText:" + text);
        return { id: "made", kind: "text", text: text.trim(), createdAt: new Date(), isPinned: false, collectionIDs: [] };
    }
    function pickColor() { record("pickColor"); }
    function openScreenshot() { record("screenshot"); }
    function clear(rule) { record("clear:" + rule); }
}
)";

// A new stand-in, owned by `parent`.
QObject* makeFakeShelfClipboard(QQmlEngine& engine, QObject* parent);

// A clip as the views take it.
QVariantMap fakeClip(const QString& id, const QString& kind, const QVariant& text,
    const QDateTime& createdAt = QDateTime::currentDateTime());

} // namespace testing_support
