/*
 * Translates between the Disk Doctor model and the details screen: reads turn the model's path,
 * source and picked item into plain lists and strings, and clicks and hovers become calls on the
 * model. The path runs from the root to the current folder, so its last element supplies the rows
 * and its size tells how far up one can go. Nothing is cached; the model's signals are passed on,
 * and the getters compute afresh when read.
 */
#include "DiskExplorer.h"

#include "DiskDoctor.h"

#include <PellandrineCore/disk/DiskDoctorFacts.h>
#include <PellandrineCore/disk/SunburstLayout.h>
#include <PellandrineCore/store/PathName.h>

#include <QtCore/QVariantMap>

#include <algorithm>

namespace quorvelle {

using pellandrine::DiskItem;
using pellandrine::DiskItemPtr;

DiskExplorer::DiskExplorer(QObject* parent)
    : QObject(parent)
{
}

void DiskExplorer::setDoctor(DiskDoctor* doctor)
{
    if (m_doctor == doctor)
        return;
    // Without this, the former model would go on triggering this object's signals.
    if (m_doctor)
        disconnect(m_doctor, nullptr, this, nullptr);
    m_doctor = doctor;
    if (m_doctor) {
        connect(m_doctor, &DiskDoctor::pathChanged, this, &DiskExplorer::pathChanged);
        // The source supplies the title of the first crumb, so a new source changes the crumbs
        // even when the path stays the same.
        connect(m_doctor, &DiskDoctor::sourceChanged, this, &DiskExplorer::pathChanged);
        connect(m_doctor, &DiskDoctor::pickedChanged, this, &DiskExplorer::pickedChanged);
    }
    // All three are sent because each property reads through the model that was just replaced.
    emit doctorChanged();
    emit pathChanged();
    emit pickedChanged();
}

DiskItemPtr DiskExplorer::current() const
{
    if (!m_doctor || m_doctor->path().isEmpty())
        return nullptr;
    return m_doctor->path().last();
}

QVariantList DiskExplorer::crumbs() const
{
    QVariantList result;
    if (!m_doctor)
        return result;
    const QList<DiskItemPtr>& path = m_doctor->path();
    for (qsizetype offset = 0; offset < path.size(); ++offset) {
        // The root goes by its source's title when there is a source; deeper folders go by their
        // own names.
        const QString title
            = offset == 0 && m_doctor->source() ? m_doctor->source()->title : pellandrine::shownName(path[offset]->name);
        result.append(QVariantMap{{QStringLiteral("id"), path[offset]->id},
                                  {QStringLiteral("title"), title},
                                  {QStringLiteral("offset"), int(offset)},
                                  {QStringLiteral("isLast"), offset == path.size() - 1}});
    }
    return result;
}

QString DiskExplorer::largestTitle() const
{
    const DiskItemPtr folder = current();
    if (!folder)
        return {};
    if (m_doctor->path().size() == 1 && m_doctor->source())
        return m_doctor->source()->title;
    return pellandrine::shownName(folder->name);
}

QString DiskExplorer::tintName(qsizetype position, DiskItem::Kind kind)
{
    static const char* names[] = {"blue", "purple", "pink", "orange", "yellow", "green", "teal", "indigo", "gray"};
    // The tint's numeric value is the index, so the order of the names must follow the order of
    // the tint values.
    return QString::fromLatin1(names[int(pellandrine::SunburstLayout::tint(position, kind))]);
}

QString DiskExplorer::kindName(DiskItem::Kind kind)
{
    return pellandrine::DiskDoctorFacts::kindName(kind);
}

QVariantList DiskExplorer::rows() const
{
    QVariantList result;
    const DiskItemPtr folder = current();
    if (!folder)
        return result;
    // At least 1, so a folder of size 0 does not divide by zero. A child of 25 in a folder of 200
    // gets the share 0.125.
    const double divisor = double(std::max<qint64>(folder->size, 1));
    const size_t count = std::min(folder->children.size(), size_t(rowLimit));
    for (size_t i = 0; i < count; ++i) {
        const DiskItemPtr& child = folder->children[i];
        result.append(QVariantMap{{QStringLiteral("id"), child->id},
                                  {QStringLiteral("name"), pellandrine::shownName(child->name)},
                                  {QStringLiteral("kind"), kindName(child->kind)},
                                  {QStringLiteral("size"), double(child->size)},
                                  {QStringLiteral("share"), double(child->size) / divisor},
                                  {QStringLiteral("tint"), tintName(qsizetype(i), child->kind)}});
    }
    return result;
}

bool DiskExplorer::hasPath() const
{
    return m_doctor && !m_doctor->path().isEmpty();
}

QVariant DiskExplorer::pickedID() const
{
    if (!m_doctor || !m_doctor->picked())
        return {};
    return m_doctor->picked()->id;
}

void DiskExplorer::hover(const QVariant& id)
{
    if (m_doctor)
        m_doctor->setHoveredIDValue(id);
}

void DiskExplorer::openRow(int index)
{
    const DiskItemPtr folder = current();
    // The same bound as in rows(), so an index that has no visible row is refused.
    if (!folder || index < 0 || index >= std::min(int(folder->children.size()), rowLimit))
        return;
    // Held here: opening may replace the path that holds the folder.
    const DiskItemPtr item = folder->children[size_t(index)];
    m_doctor->open(item);
}

void DiskExplorer::goBackTo(int offset)
{
    // This also covers an empty path, where no offset is in range.
    if (!m_doctor || offset < 0 || offset >= m_doctor->path().size())
        return;
    m_doctor->goBack(offset);
    m_doctor->pick(nullptr);
}

void DiskExplorer::goUp()
{
    if (!m_doctor)
        return;
    // The index of the parent: with three path elements it is 1, and with only the root it is -1,
    // which ends the call.
    const int target = int(m_doctor->path().size()) - 2;
    if (target < 0)
        return;
    m_doctor->goBack(target);
    m_doctor->pick(nullptr);
}

} // namespace quorvelle
