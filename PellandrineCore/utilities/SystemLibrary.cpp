#include "SystemLibrary.h"

#include <QtCore/QtGlobal>

#include <dlfcn.h>

namespace pellandrine {

SystemLibrary::SystemLibrary(const char* soname)
    : m_soname(QString::fromUtf8(soname))
{
    // Local: the library's names do not join the ones every later lookup searches. Lazy: a function
    // the program never calls is never bound.
    m_handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_problem = why ? QString::fromLocal8Bit(why) : QStringLiteral("%1 could not be opened").arg(m_soname);
    }
}

void* SystemLibrary::symbol(const char* name)
{
    if (!m_handle)
        return nullptr;
    void* found = dlsym(m_handle, name);
    if (!found) {
        m_problem += m_problem.isEmpty() ? QStringLiteral("%1 lacks %2").arg(m_soname, QLatin1String(name))
                                         : QStringLiteral(", %1").arg(QLatin1String(name));
    }
    return found;
}

void SystemLibrary::warn(const char* feature) const
{
    qWarning("%s: %s", feature, qPrintable(m_problem));
}

} // namespace pellandrine
