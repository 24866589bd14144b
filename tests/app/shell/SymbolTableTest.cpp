/*
 * Checks that every catalogue widget's symbol has a code point, and that an unknown name gets the
 * same fallback glyph each time with one log entry.
 */
#include "dock/kit/SymbolTable.h"

#include <PellandrineCore/dock/DockWidget.h>

#include <gtest/gtest.h>

using pellandrine::DockWidget;
using quorvelle::SymbolTable;

namespace {

TEST(SymbolTableTest, EveryCatalogueSymbolResolves)
{
    for (const DockWidget widget : DockWidget::allCases())
        EXPECT_TRUE(SymbolTable::codePoint(widget.symbol()).has_value())
            << widget.rawValue().toStdString() << ": " << widget.symbol().toStdString();
}

TEST(SymbolTableTest, UnknownNameDrawsFallbackAndLogsOnce)
{
    QStringList lines;
    SymbolTable::setFailureLog([&](const QString& what, const QString&) { lines << what; });
    SymbolTable table;
    const QString fallback = table.glyph("no.such.symbol");
    EXPECT_FALSE(fallback.isEmpty());
    EXPECT_EQ(table.glyph("no.such.symbol"), fallback);
    EXPECT_NE(table.glyph("cloud.sun"), fallback);
    EXPECT_TRUE(table.glyph("").isEmpty());
    // One line for five glyph calls: the repeat of the unknown name, the known name and the empty
    // name add none.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("no.such.symbol"));
    SymbolTable::setFailureLog({});
}

} // namespace
