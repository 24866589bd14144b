#pragma once

#include "storage/ListFile.h"

#include <PellandrineCore/tools/Snippet.h>

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QUuid>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

// The saved text snippets, newest first, as a list model (roles "snippetID", "text" and "shownText",
// the text cut to what a row can lay out) and in
// snippets.json. Loaded in the background when made; every change is written in the background,
// in the order of the changes. Snippets added before the file has loaded stay in front of the
// loaded ones. A file that cannot be read or decoded is moved aside before anything replaces it.
// The file is a ListFile like the other personal lists'; the list is its own rather than
// ListItems', which replaces the whole list where a list model announces each row.
class SnippetStore : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the tool models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Snippet = pellandrine::Snippet;
    enum Role { IdRole = Qt::UserRole + 1, TextRole, ShownTextRole };

    using Services = ListFile<Snippet>::Services;

    // Starts loading the snippets file.
    explicit SnippetStore(const Services& services, QObject* parent = nullptr);
    ~SnippetStore() override;

    [[nodiscard]] const QList<Snippet>& items() const { return m_items; }
    [[nodiscard]] int count() const { return int(m_items.size()); }
    [[nodiscard]] bool hasLoaded() const { return m_file.hasLoaded(); }
    [[nodiscard]] QString path() const { return m_file.path(); }

    // Adds the text, trimmed of white space at both ends, as the newest snippet; nothing when blank.
    Q_INVOKABLE void add(const QString& text);
    // Removes every snippet with this identifier, and writes the list (also when none was removed).
    void remove(const QUuid& id);
    // From a view: an identifier that does not parse removes nothing (and still writes).
    Q_INVOKABLE void remove(const QString& id);
    // Hands a copy of the list to the writer, once loaded.
    void save();

    // Waits for the writes already handed to the writer, and delivers their answers (tests).
    void waitForWrites();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void hasLoadedChanged();
    // After each write of the file (tests wait on it).
    void written();

private:
    void loaded(QList<Snippet> stored);

    QList<Snippet> m_items;
    ListFile<Snippet> m_file;
};

} // namespace quorvelle
