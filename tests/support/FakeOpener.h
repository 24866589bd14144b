#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

namespace testing_support {

// The desktop's opener (xdg-open) as a test has it: a script of that name put first on PATH for
// the fixture's life, which writes down each address it is given and what its input and outputs
// are. The application starts openers detached, so they are read as they come.
class FakeOpener {
public:
    FakeOpener();
    ~FakeOpener();
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The addresses the opener was given so far (since the last clear), in the order they came;
    // waits (up to a time only a fault reaches) until there are at least `atLeast`.
    [[nodiscard]] QList<QUrl> opened(qsizetype atLeast = 0) const;
    // What was given until now is read no more.
    void clear() { m_cleared += opened().size(); }
    // What each start had as its input, output and error output, one line a start.
    [[nodiscard]] QList<QByteArray> standardFiles() const;

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
    qsizetype m_cleared = 0;
};

} // namespace testing_support
