#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace pellandrine {

// An item reached from a folder held open, one name at a time, never through a link. Every
// folder on the way stays open while the item is used, so a folder swapped for a link after the
// walk changes nothing: what is done to the item happens in the folders that were walked, wherever
// they are now. Move-only; closes its folders when it goes.
class HeldPath {
public:
    // One folder on the way, outermost first.
    struct Level {
        int fd = -1;
        // The path the folder was reached by.
        QString path;
        dev_t device = 0;
    };

    // Walks from `anchor` (opened as written: the user's own folder, or "/") down to the folder
    // that holds `path`, which must lie below the anchor. Nothing when any folder on the way is
    // missing, not a folder or a link.
    [[nodiscard]] static std::optional<HeldPath> walk(const QString& path, const QString& anchor);

    HeldPath(HeldPath&& other) noexcept;
    HeldPath& operator=(HeldPath&& other) noexcept;
    HeldPath(const HeldPath&) = delete;
    HeldPath& operator=(const HeldPath&) = delete;
    ~HeldPath();

    // The folder that holds the item, and the item's name in it.
    [[nodiscard]] int folder() const { return m_levels.back().fd; }
    [[nodiscard]] const QByteArray& name() const { return m_name; }
    // The path the item was chosen by.
    [[nodiscard]] QString path() const;
    [[nodiscard]] const std::vector<Level>& levels() const { return m_levels; }

    // Goes into the item, a folder, which then holds the items named next; false when it is no
    // folder (or a link).
    [[nodiscard]] bool enter();
    // Names another item in the innermost folder.
    void setName(const QByteArray& name) { m_name = name; }

private:
    HeldPath() = default;
    void close();

    std::vector<Level> m_levels;
    QByteArray m_name;
};

} // namespace pellandrine
