#pragma once

#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// Symbol names ("cloud.sun", "hand.raised.fill") to glyphs of the bundled icon font. The one place
// that knows the mapping; views draw through Symbol.qml.
class SymbolTable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
public:
    explicit SymbolTable(QObject* parent = nullptr);

    // The glyph text for a name; unknown names give a neutral fallback glyph and are logged once.
    Q_INVOKABLE QString glyph(const QString& name) const;
    Q_INVOKABLE bool has(const QString& name) const { return codePoint(name).has_value(); }

    [[nodiscard]] static std::optional<char32_t> codePoint(const QString& name);
    [[nodiscard]] static QStringList names();
    // Loads the bundled font once; returns its family name (empty when it could not be loaded).
    [[nodiscard]] static QString fontFamily();
    // Where "unknown symbol" lines go; the composition root points it at the system log.
    static void setFailureLog(pellandrine::FailureLog log);
};

} // namespace quorvelle
