#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

namespace testing_support {

// A home folder of its own for one test: HOME and the XDG data, config, cache and runtime folders
// point into a temporary folder for the lifetime of this object, then back to what they were.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    [[nodiscard]] QString root() const { return m_dir.path(); }
    [[nodiscard]] QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    [[nodiscard]] QString dataHome() const { return home() + QStringLiteral("/.local/share"); }
    [[nodiscard]] QString configHome() const { return home() + QStringLiteral("/.config"); }
    [[nodiscard]] QString cacheHome() const { return home() + QStringLiteral("/.cache"); }
    [[nodiscard]] QString runtimeDir() const { return m_dir.path() + QStringLiteral("/run"); }
    // A path under the home folder.
    [[nodiscard]] QString path(const QString& relative) const { return home() + QLatin1Char('/') + relative; }

    // Writes a file (making its folders) and returns its path.
    QString write(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    QHash<QByteArray, QByteArray> m_saved;
};

// Points the whole test process at a throw-away home before any test runs.
void isolateProcessHome();

} // namespace testing_support
