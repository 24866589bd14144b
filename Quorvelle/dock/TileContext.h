#pragma once

#include "dock/BarLimits.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QUuid>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvelle {

class AppModel;

// What the bar and its tiles ask of the application, naming no feature: the bar's own services (a
// toast, a widget's settings, the bar's menu), the features' actions by name, the frames of the
// bar's tiles and the bar's length limit. The application's context
// derives from it and adds the features' models, which the bar hands each tile by the names its
// room declares (TileViews). The bar's services do nothing until the application installs the real
// ones at start-up; a feature's action exists once its wiring registers it.
class TileContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(quorvelle::BarLimits* barLimits READ barLimitsObject CONSTANT)
public:
    using ShowToast = std::function<void(const QString& title, const QString& detail, const QString& symbol)>;
    // A feature's answer to a tile, given what the tile hands over (its bar entry, a question): the
    // feature reads what it needs from the list and ignores what it does not understand.
    using Action = std::function<void(const QVariantList& arguments)>;
    using OpenSettings = std::function<void(pellandrine::DockWidget widget, const QUuid& itemID)>;
    // Shows the application's menu for the bar (a null identifier) or one of its entries, and
    // answers true; false leaves the bar's own menu to show. It opens at the pointer, or beside
    // `tile` (in screen coordinates) when one is given: the keyboard's, opened on the tile it is on.
    using ShowBarMenu = std::function<bool(const QUuid& itemID, const QRect& tile)>;

    explicit TileContext(AppModel& model, QObject* parent = nullptr);

    [[nodiscard]] AppModel& model() { return m_model; }
    [[nodiscard]] BarLimits& barLimits() { return m_barLimits; }

    // The bar's own services, which every room's tiles use alike; installed once at start-up.
    void setShowToast(ShowToast action) { m_showToast = std::move(action); }
    void setOpenSettings(OpenSettings action) { m_openSettings = std::move(action); }
    void setShowBarMenu(ShowBarMenu action) { m_showBarMenu = std::move(action); }

    // A feature's action, installed once at start-up by the wiring of the feature that answers,
    // under a name "<room>.<verb>" ("clipboard.toggle"), so a feature with a tile adds its action
    // without editing the bar. A name already taken, or no action, is a wiring fault: refused with a
    // warning and false, and the first stays, so no second feature silently takes a tile's press.
    bool registerAction(const QString& name, Action action);
    [[nodiscard]] bool hasAction(const QString& name) const { return m_actions.contains(name); }

    // What tiles call. Item identifiers are those of the bar entry whose tile asks; the receiver
    // anchors its popover over that tile's frame.
    Q_INVOKABLE void showToast(const QString& title, const QString& detail, const QString& symbol) const;
    // Runs the feature's action registered under `name` with `arguments`: true when one ran. A
    // name nobody registered (misspelt, or its feature not made) warns, naming it, and answers
    // false rather than leaving a tile's press to do nothing unnoticed.
    Q_INVOKABLE bool act(const QString& name, const QVariantList& arguments = {}) const;
    void openSettings(pellandrine::DockWidget widget, const QUuid& itemID) const;
    // From a view: a raw value that names no kind, or an identifier that does not parse, asks for
    // nothing.
    Q_INVOKABLE void openSettings(const QString& widget, const QString& itemID) const;
    // The bar's right-click, for the entry `itemID` or (empty) the bar itself: true when the
    // application showed its own menu there. At the pointer, or beside `tile` (the item's rectangle
    // on the screen) when the keyboard asked.
    Q_INVOKABLE bool showBarMenu(const QString& itemID, const QRectF& tile = QRectF()) const;

    // Where each tile of the bar is drawn, by bar-entry identifier, in the coordinates of the bar's
    // row of entries as drawn (8 points inside the visible bar): a scaled bar's tiles are recorded
    // scaled, so popovers anchored to them sit over them.
    [[nodiscard]] const QHash<QUuid, QRectF>& tileFrames() const { return m_tileFrames; }
    void setTileFrames(const QHash<QUuid, QRectF>& frames) { m_tileFrames = frames; }
    // The bar view's report after each layout pass: the frames of its entries as laid out, by
    // identifier (in text), and the factor the bar is drawn at. Replaces every frame.
    Q_INVOKABLE void recordTileFrames(const QVariantMap& laidOut, double scale);

protected:
    AppModel& m_model;
    QHash<QUuid, QRectF> m_tileFrames;

private:
    [[nodiscard]] BarLimits* barLimitsObject() { return &m_barLimits; }

    BarLimits m_barLimits;
    ShowToast m_showToast = [](const QString&, const QString&, const QString&) {};
    QHash<QString, Action> m_actions;
    OpenSettings m_openSettings = [](pellandrine::DockWidget, const QUuid&) {};
    ShowBarMenu m_showBarMenu = [](const QUuid&, const QRect&) { return false; };
};

} // namespace quorvelle
