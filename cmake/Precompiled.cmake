# Precompiled headers: the standard, Qt and GoogleTest headers most of our files include, parsed
# once per kind of target instead of once per unity batch. Four sets, each a superset of the one
# before: the core library, the application library, the core tests, the application tests. The
# test executables of each kind reuse one set, built by an empty executable of that kind (a
# library's set is built position-independent for a library, which GCC will not use in a program).
# Off until a full build and test run with them has passed; a plain build (QUORVELLE_UNITY=OFF)
# should leave them out in any case, so it still shows a file that does not include what it uses.
option(QUORVELLE_PCH "Precompile the common standard, Qt and GoogleTest headers" OFF)

set(_quorvelle_pch_core
  <algorithm> <array> <chrono> <cmath> <functional> <limits> <memory> <optional> <utility> <vector>
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile>
  <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QJsonObject>
  <QtCore/QJsonValue> <QtCore/QList> <QtCore/QLocale> <QtCore/QObject> <QtCore/QPointer>
  <QtCore/QSet> <QtCore/QString> <QtCore/QStringList> <QtCore/QTimeZone> <QtCore/QTimer>
  <QtCore/QUrl> <QtCore/QVariant> <QtCore/QVariantMap>)
# The application's set also holds what the C++ written from each QML file includes: those files
# are a few lines of their own under these headers, so without the set each costs seconds.
set(_quorvelle_pch_app ${_quorvelle_pch_core}
  <type_traits> <QtGui/QColor> <QtGui/QGuiApplication> <QtGui/QImage>
  <QtQml/QJSEngine> <QtQml/QJSPrimitiveValue> <QtQml/QJSValue> <QtQml/QQmlComponent>
  <QtQml/QQmlContext> <QtQml/QQmlEngine> <QtQml/qqmlprivate.h> <QtQml/qqmlregistration.h>
  <QtQuick/QQuickItem> <QtQuick/QQuickWindow>)
set(_quorvelle_pch_test <gtest/gtest.h> <QtTest/QSignalSpy> <QtTest/QTest>
  ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
set(_quorvelle_pch_core_test ${_quorvelle_pch_core} ${_quorvelle_pch_test})
set(_quorvelle_pch_app_test ${_quorvelle_pch_app} ${_quorvelle_pch_test})

# quorvelle_precompile(<target> core|app|core_test|app_test): the target builds that set.
# quorvelle_precompile(<target> REUSE <other>): the target uses the set <other> built; both must
# be compiled with the same flags (the same kind: library or executable).
function(quorvelle_precompile target kind)
  if(NOT QUORVELLE_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  if(kind STREQUAL "REUSE")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${_quorvelle_pch_${kind}})
  endif()
endfunction()
