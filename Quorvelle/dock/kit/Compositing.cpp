/*
 * Keeps one process-wide flag and a list of the live objects that announce it; constructor and
 * destructor maintain the list.
 */
#include "Compositing.h"

#include <QtCore/QList>

namespace quorvelle {

namespace {

bool compositingActive = true;

QList<Compositing*>& compositingReaders()
{
    static QList<Compositing*> readers;
    return readers;
}

} // namespace

Compositing::Compositing(QObject* parent)
    : QObject(parent)
{
    compositingReaders().append(this);
}

Compositing::~Compositing()
{
    // Without this, setActive() would emit through a dangling pointer.
    compositingReaders().removeOne(this);
}

bool Compositing::isActive()
{
    return compositingActive;
}

void Compositing::setActive(bool active)
{
    if (compositingActive == active)
        return;
    // Stored before the signals, so handlers calling isActive() read the new value.
    compositingActive = active;
    for (Compositing* reader : std::as_const(compositingReaders()))
        emit reader->activeChanged();
}

} // namespace quorvelle
