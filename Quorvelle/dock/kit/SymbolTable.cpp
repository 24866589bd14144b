/*
 * Turns symbol names into text for the bundled icon font. glyph() looks a name up through
 * codePoint() in a hash filled from the generated rows on first use, and draws the fallback row
 * when there is no match. The hash, the log and the font family are function-local statics, shared
 * by all instances.
 */
#include "SymbolTable.h"

#include "SymbolGlyph.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtGui/QFontDatabase>

#include <cstdio>

namespace quorvelle {

namespace {

const QHash<QString, char32_t>& table()
{
    static const QHash<QString, char32_t> glyphs = [] {
        QHash<QString, char32_t> result;
        result.reserve(kSymbolGlyphCount);
        // Of two rows with the same name, the later one wins.
        for (int i = 0; i < kSymbolGlyphCount; ++i)
            result.insert(QString::fromUtf16(kSymbolGlyphs[i].name), kSymbolGlyphs[i].codePoint);
        return result;
    }();
    return glyphs;
}

pellandrine::FailureLog& failureLog()
{
    static pellandrine::FailureLog log = [](const QString& what, const QString& error) {
        std::fprintf(stderr, "Pellandrine: %s: %s\n", qPrintable(what), qPrintable(error));
    };
    return log;
}

QString glyphText(char32_t codePoint)
{
    // A code point above U+FFFF takes two UTF-16 units: U+F0001 becomes 0xDB80 0xDC01.
    return QString::fromUcs4(&codePoint, 1);
}

} // namespace

SymbolTable::SymbolTable(QObject* parent)
    : QObject(parent)
{
}

std::optional<char32_t> SymbolTable::codePoint(const QString& name)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

QStringList SymbolTable::names()
{
    return table().keys();
}

QString SymbolTable::glyph(const QString& name) const
{
    if (name.isEmpty())
        return {};
    if (auto found = codePoint(name))
        return glyphText(*found);
    static QSet<QString> reported;
    if (!reported.contains(name)) {
        // Marked before the log is tested, so a name first met while the log is empty is not
        // reported later.
        reported.insert(name);
        if (failureLog())
            failureLog()(QStringLiteral("unknown symbol \"%1\"").arg(name),
                         QStringLiteral("drawing the fallback glyph"));
    }
    // The table's "_fallback" row: reads as "something should be here" without meaning anything.
    return glyphText(codePoint(QStringLiteral("_fallback")).value_or(U'?'));
}

QString SymbolTable::fontFamily()
{
    static const QString family = [] {
        // A failed load gives -1, which has no families; the empty name is then kept without
        // another try.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/materialdesignicons.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

void SymbolTable::setFailureLog(pellandrine::FailureLog log)
{
    // An empty log silences the lines, as glyph() tests it before calling.
    failureLog() = std::move(log);
}

} // namespace quorvelle
