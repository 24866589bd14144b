/*
 * Stores the toast's texts and symbol name; each setter ignores an equal value and emits only
 * after storing, so a handler reads the new one.
 */
#include "ToastState.h"

namespace quorvelle {

void ToastState::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void ToastState::setDetail(const std::optional<QString>& detail)
{
    if (m_detail == detail)
        return;
    m_detail = detail;
    emit detailChanged();
}

void ToastState::setSystemImage(const QString& name)
{
    if (m_systemImage == name)
        return;
    m_systemImage = name;
    emit systemImageChanged();
}

} // namespace quorvelle
