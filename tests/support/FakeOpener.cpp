/*
 * Puts a shell script named xdg-open at the front of PATH, so a start by that name runs it instead
 * of the desktop's opener. Each run appends to two logs in a temporary folder, which the readers
 * here parse. PATH is changed for the whole process until the destructor restores it.
 */
#include "FakeOpener.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

namespace testing_support {

FakeOpener::FakeOpener()
    : m_path(qgetenv("PATH"))
{
    const QString folder = m_folder.path();
    QFile script(folder + QStringLiteral("/xdg-open"));
    if (script.open(QIODevice::WriteOnly)) {
        // One line each, written whole, so two openers at once keep their lines apart; the files first,
        // so they are written down once the address is.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s %s %s\\n' \"$(readlink /proc/$$/fd/0)\" \"$(readlink /proc/$$/fd/1)\" "
                                    "\"$(readlink /proc/$$/fd/2)\" >> '%1/files'\n"
                                    "printf '%s\\n' \"$1\" >> '%1/opened'\n")
                         .arg(folder)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The earlier PATH stays behind the folder, since the script itself needs to find readlink.
    qputenv("PATH", folder.toUtf8() + ':' + m_path);
}

FakeOpener::~FakeOpener()
{
    qputenv("PATH", m_path);
}

namespace {

QList<QByteArray> linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    // The closing newline leaves an empty last piece: "a\nb\n" splits into a, b and "", and the
    // last is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QList<QUrl> FakeOpener::opened(qsizetype atLeast) const
{
    const QString log = m_folder.path() + QStringLiteral("/opened");
    // Cleared lines count towards the target: with 2 cleared and `atLeast` 1 it waits for 3. The
    // result is ignored, so after 20 seconds the caller may get fewer than it asked for.
    static_cast<void>(QTest::qWaitFor([&] { return linesOf(log).size() >= m_cleared + atLeast; }, 20'000));
    QList<QUrl> urls;
    for (const QByteArray& line : linesOf(log).mid(m_cleared))
        urls.append(QUrl::fromEncoded(line));
    return urls;
}

QList<QByteArray> FakeOpener::standardFiles() const
{
    return linesOf(m_folder.path() + QStringLiteral("/files"));
}

} // namespace testing_support
