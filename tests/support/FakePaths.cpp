/*
 * Passes path queries on to the TempHome given at construction and stores no paths itself.
 */
#include "FakePaths.h"

namespace testing_support {

FakePaths::FakePaths(const TempHome& home)
    : m_home(home)
{
}

QString FakePaths::home() const
{
    return m_home.home();
}

QString FakePaths::dataHome() const
{
    return m_home.dataHome();
}

QString FakePaths::configHome() const
{
    return m_home.configHome();
}

QString FakePaths::cacheHome() const
{
    return m_home.cacheHome();
}

QString FakePaths::runtimeDir() const
{
    return m_home.runtimeDir();
}

QString FakePaths::downloads() const
{
    // Joined here from the home path; this only builds the string and does not create the folder.
    return m_home.home() + QStringLiteral("/Downloads");
}

} // namespace testing_support
