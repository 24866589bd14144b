#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

class QQmlComponent;

namespace quorvelle {

// A view of one of the application's QML modules, named by its module and its type
// ({"Quorvelle.Dock", "DockView"}): the file is found as the type loader finds it, through the
// module's qmldir among the application's resources, so no caller names a file or writes QML, and
// each module is imported only by what names it.
struct ModuleView {
    const char* module;
    const char* type;

    // The view's file; empty when the module is not among the resources or declares no file type
    // of that name.
    [[nodiscard]] QUrl url() const;
    // Loads the view into `component`. A view that is not there leaves the component in error,
    // saying which module or type is missing.
    void load(QQmlComponent& component) const;
};

} // namespace quorvelle
