#include "calendar/WebLink.h"

#include <QtGui/QDesktopServices>

#include <gtest/gtest.h>

using quorvelle::WebLink;

namespace {

// Takes what the desktop would have opened, for every scheme a link might carry.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    OpenedLinks()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedLinks() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    static constexpr const char* kSchemes[] = { "http", "https", "file", "javascript", "zoommtg", "mailto", "ftp" };
};

TEST(WebLinkTest, OnlyHttpAndHttpsWithAHostAreOpened)
{
    OpenedLinks links;
    const WebLink web;
    EXPECT_TRUE(web.open(QUrl("https://us02web.zoom.us/j/1?pwd=x")));
    EXPECT_TRUE(web.open(QUrl("HTTP://meet.google.com/abc")));
    for (const char* refused :
        { "javascript:alert(1)", "file:///etc/passwd", "file://zoom.us/j/1", "zoommtg://zoom.us/join?confno=1",
            "mailto:ann@zoom.us", "ftp://zoom.us/x", "https:///no-host", "", "https://" }) {
        EXPECT_FALSE(web.open(QUrl(refused))) << refused;
    }
    ASSERT_EQ(links.opened.size(), 2);
    EXPECT_EQ(links.opened[0], QUrl("https://us02web.zoom.us/j/1?pwd=x"));
    EXPECT_EQ(links.opened[1].host(), "meet.google.com");
}

} // namespace

#include "WebLinkTest.moc"
