#pragma once

#include <QtCore/QString>

#include <sys/resource.h>

namespace testing_support {

// A folder on a file system of its own that a test fills to the last byte or makes read-only, so a
// save meets what it meets on a full disk: a small tmpfs mounted on the folder when the test runs as
// root (as CI does). Where nothing can be mounted, "full" is a file-size limit of zero bytes for the
// process (RLIMIT_FSIZE: every write into a regular file fails) and "read-only" is mode 0555 on
// the folder and every folder in it.
class SmallFileSystem {
public:
    // Mounts on `folder` (made when missing); what the folder held is hidden until the end.
    explicit SmallFileSystem(const QString& folder);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    [[nodiscard]] bool isMounted() const { return m_mounted; }
    [[nodiscard]] const QString& folder() const { return m_folder; }

    // Not one byte more fits.
    void fill();
    void makeRoom();
    // Nothing in the folder can be created, replaced or removed.
    void makeReadOnly();
    void makeWritable();

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    struct rlimit m_limit{};
};

} // namespace testing_support
