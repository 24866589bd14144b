#pragma once

#include "DesktopApplicationIDs.h"
#include "platform/Pasteboard.h"

#include <QtCore/QObject>

#include <chrono>
#include <memory>

namespace quorvelle {

// The desktop's clipboard (the X11 CLIPBOARD selection) through QClipboard, whose change signal
// moves our counter; another program's content is read on the worker over a connection of its own
// with a deadline (Qt's own reading waits seconds on the main thread), our own content and that of
// a display without X11 (offscreen) is copied out of QClipboard.
// The application in front is read from the window manager at each change.
class X11Pasteboard final : public QObject, public Pasteboard {
public:
    // `dataDirs`: where desktop entries are looked for (DesktopEntryIcons::dataDirs).
    explicit X11Pasteboard(QStringList dataDirs);
    ~X11Pasteboard() override;

    [[nodiscard]] qint64 changeCount() const override { return m_changeCount; }
    [[nodiscard]] std::optional<QString> frontmostApplication() const override { return m_frontmost; }
    [[nodiscard]] std::unique_ptr<PasteboardContent> content(std::chrono::milliseconds idle) override;
    [[nodiscard]] std::unique_ptr<PasteboardContent> selectionContent(std::chrono::milliseconds idle) override;
    void clear() override;
    void writeText(const QString& text) override;
    void writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers) override;
    void writeImage(const QByteArray& png) override;
    void writeFiles(const QStringList& paths) override;

private:
    [[nodiscard]] bool readsThroughQt() const;
    [[nodiscard]] std::optional<QString> activeApplication() const;

    DesktopApplicationIDs m_applications;
    qint64 m_changeCount = 0;
    std::optional<QString> m_frontmost;
};

} // namespace quorvelle
