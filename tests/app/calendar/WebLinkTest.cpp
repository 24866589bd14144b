#include "calendar/WebLink.h"

#include "support/FakeOpener.h"

#include <algorithm>

#include <gtest/gtest.h>

using quorvelle::WebLink;

namespace {

TEST(WebLinkTest, OnlyHttpAndHttpsWithAHostAreOpened)
{
    testing_support::FakeOpener links;
    const WebLink web;
    EXPECT_TRUE(web.open(QUrl("https://us02web.zoom.us/j/1?pwd=x")));
    EXPECT_TRUE(web.open(QUrl("HTTP://meet.google.com/abc")));
    for (const char* refused :
        { "javascript:alert(1)", "file:///etc/passwd", "file://zoom.us/j/1", "zoommtg://zoom.us/join?confno=1",
            "mailto:ann@zoom.us", "ftp://zoom.us/x", "https:///no-host", "", "https://" }) {
        EXPECT_FALSE(web.open(QUrl(refused))) << refused;
    }
    QList<QUrl> opened = links.opened(2);
    // Detached openers may finish in any order.
    std::sort(opened.begin(), opened.end());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].host(), "meet.google.com");
    EXPECT_EQ(opened[1], QUrl("https://us02web.zoom.us/j/1?pwd=x"));
}

} // namespace

