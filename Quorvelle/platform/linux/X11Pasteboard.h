#pragma once

#include "DesktopApplicationIDs.h"
#include "X11SelectionReader.h"
#include "platform/Pasteboard.h"

#include <QtCore/QObject>

#include <chrono>

namespace quorvelle {

// The desktop's clipboard (the X11 CLIPBOARD selection) through QClipboard, whose change signal
// moves our counter; another program's content is read over a connection of our own with a
// deadline, our own content and that of a display without X11 (offscreen) through QClipboard.
// The application in front is read from the window manager at each change.
class X11Pasteboard final : public QObject, public Pasteboard {
public:
    static constexpr std::chrono::milliseconds kReadTimeout{1000};

    // `dataDirs`: where desktop entries are looked for (DesktopEntryIcons::dataDirs).
    explicit X11Pasteboard(QStringList dataDirs);
    ~X11Pasteboard() override;

    [[nodiscard]] qint64 changeCount() const override { return m_changeCount; }
    [[nodiscard]] std::optional<QString> frontmostApplication() const override { return m_frontmost; }
    [[nodiscard]] std::optional<QStringList> types() override;
    [[nodiscard]] std::optional<QByteArray> data(const QString& type) override;
    void clear() override;
    void writeText(const QString& text) override;
    void writeMarkedText(const QString& text, const QMap<QString, QByteArray>& markers) override;
    void writeImage(const QByteArray& png) override;
    void writeFileURLs(const QList<QUrl>& urls) override;

private:
    [[nodiscard]] bool readsThroughQt() const;
    [[nodiscard]] std::optional<QString> activeApplication() const;

    DesktopApplicationIDs m_applications;
    X11SelectionReader m_reader;
    qint64 m_changeCount = 0;
    std::optional<QString> m_frontmost;
    // What the owner of the current content offers, by target name, as last asked.
    QByteArrayList m_targets;
};

} // namespace quorvelle
