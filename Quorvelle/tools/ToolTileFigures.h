#pragma once

#include "SnippetStore.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvelle {

// What the tool tiles write, from the probes' states, the settings and the models: the rules of
// the tiles, kept out of QML. Tiles of one value get {title, value, unit, hasUnit, caption,
// tooltip}; `hasUnit` tells an empty unit (a calculator's) from none.
class ToolTileFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Joined names beyond this many characters could never show on a tile's one line.
    static constexpr qsizetype kCaptionCharacters = 300;
    // A tooltip lists no more lines than a screen can hold.
    static constexpr qsizetype kTooltipLines = 40;

    using QObject::QObject;

    // The git, Docker, Homebrew and simulators tiles, by kind, from a probe's phase ("loading",
    // "ready", "message"), message texts and ready value (as CommandProbe hands them to views).
    // `folderName` is the git folder's name or undefined.
    Q_INVOKABLE QVariantMap probe(const QString& kind, const QString& phase, const QString& title,
                                  const QString& detail, const QVariant& value, const QVariant& folderName) const;
    // "N changed" or "Clean", then " · no upstream", " · ↑A ↓B" or " · up to date".
    [[nodiscard]] static QString gitCaption(const QVariantMap& status);
    // The ports tile: {title, headline, detail, ports (the first three), tooltip}.
    Q_INVOKABLE QVariantMap ports(const QString& phase, const QString& title, const QString& detail,
                                  const QVariant& value) const;
    // A port's button: {port, label, process, tooltip, url}; url is empty when no address can be formed.
    Q_INVOKABLE QVariantMap port(const QVariant& port) const;
    // "http://localhost:<port>" for a port from 1 to 65535; nothing otherwise.
    [[nodiscard]] static std::optional<QString> portAddress(qint64 port);

    Q_INVOKABLE QVariantMap calculator(const QString& expression) const;
    // The decimal point of the calculator's results and key: the user's numbers' when it is "."
    // or ",", else ".".
    [[nodiscard]] static QString calculatorPoint();
    // A value tile's figures, and `shorter`: the figure with 4 significant digits down to 1, each
    // only where it reads differently, for the tile to fall back on where 5 do not fit.
    Q_INVOKABLE QVariantMap unitConverter(const QString& value, const QString& category, const QString& from,
                                          const QString& to) const;
    [[nodiscard]] static QVariantMap unitConverter(const QString& value, const QString& category, const QString& from,
                                                   const QString& to, const QLocale& locale);
    // 1 `from` in `to` with 4 significant digits, grouped; "—" when either has no rate. `rates` as
    // CurrencyModel hands it to views ({base, date, rates}) or undefined.
    Q_INVOKABLE QString currencyValue(const QVariant& rates, const QString& from, const QString& to) const;
    Q_INVOKABLE QVariantMap snippets(SnippetStore* store, int count) const;
    // "Copied: " and the day, month and time of a Unix time on the clipboard, else "Click to copy".
    Q_INVOKABLE QString unixTimeCaption(const QVariant& clipboardText) const;
    // Whole seconds since 1970 at `date`, in decimal.
    Q_INVOKABLE QString unixSeconds(const QDateTime& date) const;

    // A text tool's tile by its raw value (or its bar kind, "jsonFormatter"...) and stored mode: {tool (raw value), title, titleWord,
    // symbol, tint (a system colour's name), modes, mode (clamped), shortLabel, modeKey}; empty
    // for an unknown tool.
    Q_INVOKABLE QVariantMap textTool(const QString& raw, int storedMode) const;
    // A mode button's {tooltip, next}: "<shown mode>. Click for <next mode>", and the selection a
    // click stores, (selection + 1) modulo the count. A negative selection (edited from outside)
    // counts as 0.
    Q_INVOKABLE QVariantMap modeButton(const QStringList& modes, int selection) const;

    // `value` with `digits` significant digits at most (trailing zeros dropped), never in exponent
    // form, in the locale's digits and decimal point; negative zero is "0".
    [[nodiscard]] static QString significant(double value, int digits, bool grouped, const QLocale& locale);
    // The newest snippet's first 200 characters on one line: runs of white space become one space.
    // It reads no further than the character after those.
    [[nodiscard]] static QString snippetLine(const QString& text);
    static constexpr qsizetype kSnippetCharacters = 200;
};

} // namespace quorvelle
