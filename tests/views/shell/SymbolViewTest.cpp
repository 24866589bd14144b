/*
 * Draws every name in the symbol table side by side in one Flow, and requires a font family, a
 * picture and no messages from the harness.
 */
#include "support/ViewHarness.h"

#include "dock/kit/SymbolTable.h"

#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

using testing_support::ViewHarness;

namespace {

TEST(SymbolView, DrawsKnownSymbolsFromTheIconFont)
{
    ASSERT_FALSE(quorvelle::SymbolTable::fontFamily().isEmpty());
    ViewHarness harness;
    QString rows;
    for (const QString& name : quorvelle::SymbolTable::names())
        rows += QStringLiteral("Symbol { name: \"%1\"; size: 28 }\n").arg(name);
    // All symbols share one QML document, so a single declaration that doesn't compile fails the
    // whole load.
    QQuickItem* grid = harness.load(QStringLiteral("Flow { width: 480; spacing: 8; padding: 12\n%1}").arg(rows));
    ASSERT_NE(grid, nullptr) << harness.messages().join('\n').toStdString();
    const QString png = harness.render(grid, QStringLiteral("symbols"), QSize(480, 420));
    EXPECT_FALSE(png.isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
