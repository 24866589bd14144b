/*
 * Checks loading shared libraries at run time and looking up their functions by name. One test
 * uses a table type generated by a macro, the others drive SystemLibrary directly: open, resolve
 * each function, then ask whether all were found before calling any.
 */
#include <PellandrineCore/utilities/SystemLibrary.h>

#include <QtCore/QFile>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// The slash anchors the start of the file name but its end stays open, so a mapped
// "libqrencode.so.4.1" would match "libqrencode.so.4" too. An unreadable map also gives false.
bool isMapped(const char* soname)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray("/") + soname);
}

// Each name listed here becomes a member of the table type, called below as libc->strlen and
// libc->atoi.
#define SYSTEM_LIBRARY_TEST_CALLS(call) call(strlen) call(atoi)
PELLANDRINE_SYSTEM_LIBRARY(SystemLibraryTestLibc, "libc.so.6", "The test", SYSTEM_LIBRARY_TEST_CALLS)

TEST(SystemLibrary, ATableOfFunctionsIsOpenedOnceAndCallsTheLibrary)
{
    const SystemLibraryTestLibc* libc = SystemLibraryTestLibc::get();
    ASSERT_NE(libc, nullptr);
    EXPECT_EQ(libc->strlen("four"), 4u);
    EXPECT_EQ(libc->atoi("42"), 42);
    EXPECT_EQ(SystemLibraryTestLibc::get(), libc);
}

TEST(SystemLibrary, ALibraryIsLoadedWhenOpenedAndNotBefore)
{
    // A library of the system that nothing in this program links or opens before.
    constexpr const char* soname = "libqrencode.so.4";
    // Holds only while nothing else in this process has loaded the library; another test using it
    // first would break this one.
    ASSERT_FALSE(isMapped(soname));
    SystemLibrary library(soname);
    const char* (*version)() = nullptr;
    library.resolve(version, "QRcode_APIVersionString");
    // Stops the test here if the lookup failed, before `version` is called.
    ASSERT_TRUE(library.isComplete()) << qPrintable(library.problem());
    EXPECT_TRUE(isMapped(soname));
    EXPECT_GT(std::strlen(version()), 0u);
}

TEST(SystemLibrary, WhatIsMissingIsNamed)
{
    struct Case {
        const char* soname;
        std::vector<const char*> functions;
        QString problem;
    };
    const std::vector<Case> cases = {
        { "libquorvelle-no-such-library.so.1", { "strlen" }, QStringLiteral("libquorvelle-no-such-library.so.1") },
        { "libc.so.6", { "strlen", "quorvelle_no_such_function" },
            QStringLiteral("libc.so.6 lacks quorvelle_no_such_function") },
        { "libc.so.6", { "quorvelle_first", "strlen", "quorvelle_second" },
            QStringLiteral("libc.so.6 lacks quorvelle_first, quorvelle_second") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        SystemLibrary library(c.soname);
        // Sized in advance so that each resolve() has its own slot to write to. The pointers have
        // a placeholder type and are not called.
        std::vector<void (*)()> functions(c.functions.size());
        for (std::size_t i = 0; i < c.functions.size(); ++i)
            library.resolve(functions[i], c.functions[i]);
        EXPECT_FALSE(library.isComplete());
        // Missing functions are named in the order they were asked for, and found ones such as
        // strlen are left out.
        EXPECT_TRUE(library.problem().contains(c.problem)) << qPrintable(library.problem());
    }
}

} // namespace
