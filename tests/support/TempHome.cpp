/*
 * Moves the process's home and XDG folders into a temporary folder by changing environment
 * variables. The constructor saves the old values before it sets new ones, and the destructor puts
 * them back before the temporary folder is removed. Nested objects must therefore end in reverse
 * order of their making.
 */
#include "TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstdlib>

namespace testing_support {

namespace {

// A variable the constructor sets has to be listed here too, or the destructor would not restore
// it.
const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};

} // namespace

TempHome::TempHome()
{
    for (const char* name : kVariables)
        m_saved.insert(name, qgetenv(name));
    QDir().mkpath(dataHome());
    QDir().mkpath(configHome());
    QDir().mkpath(cacheHome());
    QDir().mkpath(runtimeDir());
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_CACHE_HOME", cacheHome().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toUtf8());
}

TempHome::~TempHome()
{
    for (auto it = m_saved.constBegin(); it != m_saved.constEnd(); ++it) {
        // qgetenv() gives a null array for an unset variable but an empty one for a variable set
        // to nothing, so each gets its former state back.
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

QString TempHome::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return target;
}

// The static makes a second call do nothing; a TempHome made later restores to this home when it
// ends.
void isolateProcessHome()
{
    // Lives for the whole process on purpose: nothing a test does may reach the real home.
    static TempHome* processHome = new TempHome;
    (void)processHome;
}

} // namespace testing_support
