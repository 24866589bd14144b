#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvelle {

class Workspace;

// The newest files of the user's download folder, for the downloads tile: at most 3, newest first,
// hidden ones left out. Listed in the background on each load().
class RecentDownloads : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the widget context")
    Q_PROPERTY(QList<QUrl> files READ files NOTIFY filesChanged)
    // False until the first listing has finished.
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    static constexpr int count = 3;
    // title, detail, symbol name
    using ShowToast = std::function<void(const QString&, const QString&, const QString&)>;

    // Files open through `workspace`; a file nothing opens is told through `showToast`.
    RecentDownloads(QString folder, Workspace& workspace, ShowToast showToast = {}, QObject* parent = nullptr);

    [[nodiscard]] const QList<QUrl>& files() const { return m_files; }
    [[nodiscard]] bool hasLoaded() const { return m_hasLoaded; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    // Lists the folder anew; ignored while a listing runs. A folder that cannot be read lists empty.
    Q_INVOKABLE void load();
    // Opens one of the listed files with the desktop's default application, and says so when no
    // application opens it or it could not be handed over; false for anything else (only what the
    // folder listing gave can be opened from the tile).
    Q_INVOKABLE bool open(const QUrl& file);
    // The name of a file as it is shown (its tooltip, what a screen reader reads): a name from
    // outside may hold characters that hide or reorder its extension.
    Q_INVOKABLE [[nodiscard]] QString fileName(const QUrl& file) const;

signals:
    void filesChanged();
    void hasLoadedChanged();
    void isLoadingChanged();

private:
    void setLoading(bool loading);

    QString m_folder;
    Workspace& m_workspace;
    ShowToast m_showToast;
    QList<QUrl> m_files;
    bool m_hasLoaded = false;
    bool m_isLoading = false;
};

} // namespace quorvelle
