/*
 * Flattens a review into the rows a QML view shows and keeps them in step with it. A change of the
 * source model, its review, its current page or the kind ends in refresh(), which has makeRows()
 * build the whole list anew and compares it with the stored one. Matching keys lead to updates in
 * place, anything else to a reset. data() and rowOfPin() read only the stored rows, never the
 * review, so a view sees changes together with the signals that announce them.
 */
#include "ReviewRowsModel.h"

#include <QtCore/QUuid>

namespace quorvelle {

namespace {

QString reviewRowsModelId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

ReviewRowsModel::ReviewRowsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ReviewRowsModel::setModel(ScreenNotesModel* model)
{
    if (model == m_model)
        return;
    // Without this the former model would go on refreshing a list that no longer shows it.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_model = model;
    if (model) {
        m_connections << connect(model, &ScreenNotesModel::reviewChanged, this, &ReviewRowsModel::refresh)
                      << connect(model, &ScreenNotesModel::pageIDChanged, this, &ReviewRowsModel::refresh)
                      << connect(model, &QObject::destroyed, this, [this] {
                             // The model is already being destroyed and its review must not be
                             // read; with no model, refresh() empties the list.
                             m_model = nullptr;
                             refresh();
                         });
    }
    // Sent before the refresh, so a directly connected listener still finds the old rows.
    emit modelChanged();
    refresh();
}

void ReviewRowsModel::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
    refresh();
}

QString ReviewRowsModel::kindName() const
{
    switch (m_kind) {
    case Kind::pins:
        return QStringLiteral("pins");
    case Kind::highlights:
        return QStringLiteral("highlights");
    case Kind::notes:
        return QStringLiteral("notes");
    case Kind::none:
        break;
    }
    return {};
}

// An unknown name selects no rows, and kindName() then returns an empty string, not the name
// given.
void ReviewRowsModel::setKindName(const QString& name)
{
    if (name == QLatin1String("pins"))
        setKind(Kind::pins);
    else if (name == QLatin1String("highlights"))
        setKind(Kind::highlights);
    else if (name == QLatin1String("notes"))
        setKind(Kind::notes);
    else
        setKind(Kind::none);
}

QList<ReviewRowsModel::Row> ReviewRowsModel::makeRows() const
{
    QList<Row> rows;
    if (!m_model || m_kind == Kind::none)
        return rows;
    const pellandrine::ScreenReview& review = m_model->review();
    const std::optional<QUuid> current = m_model->pageID();
    // Runs on across pages, also over pins that get no row: with 2 pins on the first page and 3 on
    // the second, the second page's marks are numbered 3, 4 and 5.
    int number = 0;
    for (qsizetype p = 0; p < review.pages.size(); ++p) {
        const pellandrine::ReviewPage& page = review.pages.at(p);
        // Without a current page no row is current, and the pins and highlights kinds stay empty.
        const bool isCurrent = current && *current == page.id;
        const QString pageId = reviewRowsModelId(page.id);
        if (m_kind == Kind::notes) {
            Row header;
            header.key = QStringLiteral("header ") + pageId;
            header.rowKind = QStringLiteral("header");
            header.pageId = pageId;
            header.pageNumber = int(p) + 1;
            header.isCurrent = isCurrent;
            rows << header;
            if (page.pins.isEmpty()) {
                Row hint;
                // The prefixes keep a page's header and hint apart. A first pin replaces the hint
                // by a note: the count stays the same but the key differs, so the list is reset.
                hint.key = QStringLiteral("hint ") + pageId;
                hint.rowKind = QStringLiteral("hint");
                hint.pageId = pageId;
                rows << hint;
            }
        }
        for (const pellandrine::ReviewPin& pin : page.pins) {
            // Counted here rather than asked per pin: the same numbers, without a search per row.
            ++number;
            if (m_kind == Kind::highlights || (m_kind == Kind::pins && !isCurrent))
                continue;
            Row row;
            row.pinId = reviewRowsModelId(pin.id);
            row.key = row.pinId;
            row.rowKind = m_kind == Kind::pins ? QStringLiteral("pin") : QStringLiteral("note");
            row.pageId = pageId;
            row.number = number;
            // The canvas shows no text and the list no places: typing a note leaves the marks
            // alone, and dragging a pin the list.
            if (m_kind == Kind::notes) {
                row.text = pin.text;
            } else {
                row.x = pin.point.x;
                row.y = pin.point.y;
            }
            row.isCurrent = isCurrent;
            rows << row;
        }
        if (m_kind == Kind::highlights && isCurrent) {
            // Index keys repeat from page to page: moving between two pages with two highlights
            // each updates both rows in place, without a reset.
            for (qsizetype h = 0; h < page.highlights.size(); ++h) {
                const pellandrine::NormalizedRect& rect = page.highlights.at(h);
                Row row;
                // By index: a highlight has no identity of its own.
                row.key = QString::number(h);
                row.rowKind = QStringLiteral("highlight");
                row.pageId = pageId;
                row.index = int(h);
                row.x = rect.x;
                row.y = rect.y;
                row.width = rect.width;
                row.height = rect.height;
                rows << row;
            }
        }
    }
    return rows;
}

void ReviewRowsModel::refresh()
{
    QList<Row> rows = makeRows();
    // Keys are compared position by position, so the same rows in another order also count as
    // different.
    bool sameKeys = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameKeys && i < rows.size(); ++i)
        sameKeys = rows.at(i).key == m_rows.at(i).key;
    if (!sameKeys) {
        const int before = count();
        // Views must not read the rows while they are swapped, so the swap stays between these two
        // calls.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (count() != before)
            emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        // Stored before the signal, since views answer it by calling data(). No roles are named,
        // so all of the row's roles count as changed.
        m_rows[i] = rows.at(i);
        emit dataChanged(index(int(i)), index(int(i)));
    }
}

int ReviewRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant ReviewRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    // Roles that don't apply to a row's kind give the defaults, such as 0 or an empty string;
    // rowKind tells which ones matter.
    switch (role) {
    case rowKindRole:
        return row.rowKind;
    case pinIdRole:
        return row.pinId;
    case pageIdRole:
        return row.pageId;
    case numberRole:
        return row.number;
    case textRole:
        return row.text;
    case xRole:
        return row.x;
    case yRole:
        return row.y;
    case widthRole:
        return row.width;
    case heightRole:
        return row.height;
    case indexRole:
        return row.index;
    case pageNumberRole:
        return row.pageNumber;
    case isCurrentRole:
        return row.isCurrent;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReviewRowsModel::roleNames() const
{
    return {
        // Not "x", "text" or "index": a delegate's own properties would hide them.
        {rowKindRole, "rowKind"},     {pinIdRole, "pinId"},           {pageIdRole, "pageId"},
        {numberRole, "number"},       {textRole, "note"},             {xRole, "normX"},
        {yRole, "normY"},             {widthRole, "normWidth"},       {heightRole, "normHeight"},
        {indexRole, "highlightIndex"}, {pageNumberRole, "pageNumber"}, {isCurrentRole, "isCurrent"},
    };
}

int ReviewRowsModel::rowOfPin(const QString& pinId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Headers, hints and highlights have no pin id, so without the first test an empty `pinId`
        // would match one of them.
        if (!m_rows.at(i).pinId.isEmpty() && m_rows.at(i).pinId == pinId)
            return int(i);
    }
    return -1;
}

} // namespace quorvelle
