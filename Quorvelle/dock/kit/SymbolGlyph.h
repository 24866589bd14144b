#pragma once

namespace quorvelle {

// One row of the generated table from symbol names to Material Design Icons code points.
struct SymbolGlyph {
    const char16_t* name;
    char32_t codePoint;
};

extern const SymbolGlyph kSymbolGlyphs[];
extern const int kSymbolGlyphCount;

} // namespace quorvelle
