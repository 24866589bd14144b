#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace pellandrine {

// One sample of the primary display, as the user sees it.
struct DisplayInfo {
    Q_GADGET
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString pointSize READ pointSize)
    Q_PROPERTY(QString scaleText READ scaleText)
    Q_PROPERTY(QString caption READ caption)
public:
    // The monitor's model, else the output's name.
    QString name;
    int pointWidth = 0;
    int pointHeight = 0;
    // 0 × 0 when the mode is unknown.
    int pixelWidth = 0;
    int pixelHeight = 0;
    double hertz = 0;
    double scale = 1;
    int count = 1;

    // The name, with " · +1" for one more screen.
    [[nodiscard]] QString title() const;
    // "1512 × 982".
    [[nodiscard]] QString pointSize() const;
    // "@2x".
    [[nodiscard]] QString scaleText() const;
    // "120 Hz · 3024 × 1964 pixels".
    [[nodiscard]] QString caption() const;

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

} // namespace pellandrine
