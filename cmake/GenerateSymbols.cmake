# Reads the symbol table (one "symbol.name  mdi-glyph-name" pair a line, "#" comments) and the
# glyph names and code points of the installed Material Design Icons font, and writes a C++ table.
# A table entry whose glyph the font does not have stops the build.
file(STRINGS ${SVG} svg_lines REGEX "glyph-name=|unicode=")
set(current_name "")
foreach(line IN LISTS svg_lines)
  if(line MATCHES "glyph-name=\"([^\"]+)\"")
    set(current_name ${CMAKE_MATCH_1})
  endif()
  if(line MATCHES "unicode=\"&#x([0-9A-Fa-f]+);\"" AND NOT current_name STREQUAL "")
    set(glyph_${current_name} ${CMAKE_MATCH_1})
    set(current_name "")
  endif()
endforeach()

file(STRINGS ${TABLE} table_lines)
set(entries "")
set(missing "")
set(count 0)
foreach(line IN LISTS table_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 symbol)
  list(GET fields 1 glyph)
  if(NOT DEFINED glyph_${glyph})
    list(APPEND missing "${symbol} -> ${glyph}")
    continue()
  endif()
  string(APPEND entries "    {u\"${symbol}\", 0x${glyph_${glyph}}},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(missing)
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR "symbols.table names glyphs the font does not have:\n  ${missing_text}")
endif()

file(WRITE ${OUTPUT}.tmp "// Generated from symbols.table and the Material Design Icons font; do not edit.\n"
  "#include \"dock/kit/SymbolGlyph.h\"\n\nnamespace quorvelle {\n\n"
  "const SymbolGlyph kSymbolGlyphs[] = {\n${entries}};\n"
  "const int kSymbolGlyphCount = ${count};\n\n} // namespace quorvelle\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
