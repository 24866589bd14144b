/*
 * Checks how a meeting link is picked out of an event's texts. The detector turns a text into web
 * links in reading order, and the finder returns the first one whose host belongs to a known
 * service, going through the texts in the order given. Most cases are rows of one parameterised
 * test, grouped into real services, look-alike hosts and things that are no web link. The rest
 * cover order, exact spelling, markup and very long input.
 */
#include <PellandrineCore/weather/LinkDetector.h>
#include <PellandrineCore/weather/MeetingLink.h>

#include <QtCore/QElapsedTimer>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

using Texts = QList<std::optional<QString>>;

// Turns the result into a plain string so that a missing link can stand in the same tables as a
// found one.
std::string found(const Texts& texts)
{
    const auto url = MeetingLink::find(texts);
    return url ? url->toString().toStdString() : std::string("(none)");
}

TEST(MeetingLinkTest, TheSevenServicesInOrder)
{
    // Compares the whole list in order, so adding, removing or moving a service has to be repeated
    // here.
    EXPECT_EQ(MeetingLink::hosts(),
        (QStringList { "zoom.us", "meet.google.com", "teams.microsoft.com", "teams.live.com", "webex.com",
            "whereby.com", "around.co" }));
}

struct HostCase {
    const char* text;
    const char* expected; // "(none)" when no meeting link
};

// Needs no state of its own; it only ties the three groups of rows below to the one test body.
class MeetingLinkHosts : public ::testing::TestWithParam<HostCase> { };

TEST_P(MeetingLinkHosts, OnlyTheServiceOrItsSubHostsMatch)
{
    EXPECT_EQ(found({ QString::fromUtf8(GetParam().text) }), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Services, MeetingLinkHosts,
    ::testing::Values(HostCase { "https://zoom.us/j/123456789", "https://zoom.us/j/123456789" },
        HostCase { "Join: https://us02web.zoom.us/j/86?pwd=Ab1", "https://us02web.zoom.us/j/86?pwd=Ab1" },
        HostCase { "https://meet.google.com/abc-defg-hij", "https://meet.google.com/abc-defg-hij" },
        HostCase { "https://teams.microsoft.com/l/meetup-join/19%3Ameeting_x%40thread.v2/0",
            "https://teams.microsoft.com/l/meetup-join/19%3Ameeting_x%40thread.v2/0" },
        HostCase { "https://teams.live.com/meet/9312", "https://teams.live.com/meet/9312" },
        HostCase { "https://acme.webex.com/meet/ann", "https://acme.webex.com/meet/ann" },
        HostCase { "https://whereby.com/standup", "https://whereby.com/standup" },
        HostCase { "https://around.co/r/team", "https://around.co/r/team" },
        // Capitals in the host match the same entry; the link comes back as QUrl reads it.
        HostCase { "HTTPS://US02WEB.ZOOM.US/j/1", "https://us02web.zoom.us/j/1" },
        // Written without a scheme, as in many location fields: detected as an http link.
        HostCase { "Room 4 / meet.google.com/xyz-abcd-efg", "http://meet.google.com/xyz-abcd-efg" }));

// A host matches when it equals an entry or ends with a dot followed by it. "us02web.zoom.us"
// passes, "notzoom.us" has no dot before the entry, and "zoom.us.attacker.example" has the entry
// at the wrong end.
INSTANTIATE_TEST_SUITE_P(LookAlikes, MeetingLinkHosts,
    ::testing::Values(HostCase { "https://notzoom.us/j/1", "(none)" }, HostCase { "https://evilzoom.us/j/1", "(none)" },
        HostCase { "https://zoom.us.attacker.example/j/1", "(none)" }, HostCase { "https://zoom.usa/j/1", "(none)" },
        HostCase { "https://meet.google.com.evil.io/abc", "(none)" }, HostCase { "https://google.com/meet", "(none)" },
        HostCase { "https://myteams.microsoft.com.example/x", "(none)" },
        HostCase { "https://xwebex.com/meet", "(none)" }, HostCase { "https://around.com/r/1", "(none)" },
        // Only the host decides: a user name that looks like the service is not the host.
        HostCase { "https://zoom.us@attacker.example/j/1", "(none)" },
        HostCase { "https://attacker.example/?next=https%3A%2F%2Fzoom.us%2Fj%2F1", "(none)" },
        HostCase { "https://attacker.example/zoom.us/j/1", "(none)" }));

// The service's name is present in nearly all of these, but in a mail address, in a local path or
// behind a scheme other than http and https. Such links must not be offered even when their host
// would match.
INSTANTIATE_TEST_SUITE_P(NotWebLinks, MeetingLinkHosts,
    ::testing::Values(HostCase { "Mail ann@zoom.us for the link", "(none)" },
        HostCase { "mailto:ann@meet.google.com", "(none)" },
        HostCase { "javascript:alert(document.cookie)//zoom.us/j/1", "(none)" },
        HostCase { "javascript://zoom.us/%0aalert(1)", "(none)" }, HostCase { "file://zoom.us/etc/passwd", "(none)" },
        HostCase { "file:///home/ann/zoom.us/j/1", "(none)" }, HostCase { "ftp://zoom.us/j/1", "(none)" },
        HostCase { "zoommtg://zoom.us/join?confno=1", "(none)" }, HostCase { "no links here at all", "(none)" }));

TEST(MeetingLinkTest, AbsentAndEmptyListsGiveNone)
{
    EXPECT_FALSE(MeetingLink::find({}));
    // A text that is absent and one that is present but empty are treated alike: both are passed
    // over.
    EXPECT_FALSE(MeetingLink::find({ std::nullopt, std::nullopt, std::nullopt }));
    EXPECT_FALSE(MeetingLink::find({ QString(), QString() }));
}

// The order of the services plays no part in the choice: zoom.us comes first in hosts(), yet it
// loses below to whereby.com in an earlier text and to teams.live.com earlier in the same text.
TEST(MeetingLinkTest, EarlierTextThenEarlierLinkWins)
{
    // An ordinary page as the event's URL, the meeting in its location.
    EXPECT_EQ(found({ QStringLiteral("https://intranet.example.com/page"),
                  QStringLiteral("https://meet.google.com/a-b-c"), std::nullopt }),
        "https://meet.google.com/a-b-c");
    // An ordinary link before a Webex link in the notes.
    EXPECT_EQ(found({ std::nullopt, std::nullopt,
                  QStringLiteral("Agenda: https://docs.example.com/x\nJoin https://acme.webex.com/meet/ann") }),
        "https://acme.webex.com/meet/ann");
    // Two meeting links in different texts: the earlier text's.
    EXPECT_EQ(
        found({ std::nullopt, QStringLiteral("https://whereby.com/room"), QStringLiteral("https://zoom.us/j/1") }),
        "https://whereby.com/room");
    // Two in one text: the earlier one.
    EXPECT_EQ(found({ QStringLiteral("https://teams.live.com/meet/2 or https://zoom.us/j/1") }),
        "https://teams.live.com/meet/2");
    // A skipped absent text does not stop the search.
    EXPECT_EQ(found({ std::nullopt, QStringLiteral("https://around.co/r/x") }), "https://around.co/r/x");
}

TEST(MeetingLinkTest, KeepsPathQueryAndFragmentAsWritten)
{
    // The opening parenthesis and the closing ")." belong to the sentence around the link and have
    // to be cut off, while the dot inside "Zx9.1" has to stay.
    const auto url
        = MeetingLink::find({ QStringLiteral("(https://us06web.zoom.us/j/8123?pwd=Zx9.1&uname=a#success).") });
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(), QByteArray("https://us06web.zoom.us/j/8123?pwd=Zx9.1&uname=a#success"));
    EXPECT_EQ(url->path(), QStringLiteral("/j/8123"));
    EXPECT_EQ(url->query(), QStringLiteral("pwd=Zx9.1&uname=a"));
}

TEST(MeetingLinkTest, LinksInMarkupAndAfterPunctuation)
{
    // The quote that closes the attribute ends the link, so neither it nor the markup behind it is
    // taken in.
    EXPECT_EQ(found({ QStringLiteral(R"(<a href="https://zoom.us/j/42">Join</a>)") }), "https://zoom.us/j/42");
    EXPECT_EQ(found({ QStringLiteral("<https://meet.google.com/q-r-s>") }), "https://meet.google.com/q-r-s");
    // "Link:" directly before the address must not be read as its scheme, and the comma after it
    // is not part of the path.
    EXPECT_EQ(found({ QStringLiteral("Link:https://zoom.us/j/7, see you") }), "https://zoom.us/j/7");
}

TEST(MeetingLinkTest, DetectorGivesOnlyWebLinksInReadingOrder)
{
    // Five candidates, two results: the mailto and file links and the bare mail address are left
    // out, and the www address gets an http scheme.
    const auto links = LinkDetector::links(
        QStringLiteral("a www.example.com/x b mailto:x@y.com c https://a.example/p d file:///etc e ann@b.com"));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].toString(), QStringLiteral("http://www.example.com/x"));
    EXPECT_EQ(links[1].toString(), QStringLiteral("https://a.example/p"));
}

TEST(MeetingLinkTest, FoundAtTheEndOfLongNotes)
{
    // A long invitation (markup, many ordinary links and addresses) with the meeting at its end.
    const QString filler = QStringLiteral("<p>See https://docs.example.com/a.b?c=d or mail ann.lee@example.org, "
                                          "notes at www.example.net/x-y.</p>\n")
                               .repeated(8000);
    // The filler is 103 characters repeated 8000 times, so the meeting starts after about 824,000
    // characters and 16,000 ordinary web links. The scanned length must stay above that for this
    // to pass.
    EXPECT_EQ(found({ filler + QStringLiteral("Join https://us02web.zoom.us/j/99") }), "https://us02web.zoom.us/j/99");
}

TEST(MeetingLinkTest, HostileTextsStayQuick)
{
    // Long runs that invite backtracking, and a meeting link past the scanned length.
    const QString dotted = QStringLiteral("a.").repeated(400000);
    const QString letters = QString(900000, QLatin1Char('a'));
    const QString schemes = QStringLiteral("https://").repeated(100000);
    // The spaces fill the scanned length exactly, so this valid link begins just beyond it and
    // must not be found.
    const QString late
        = QString(LinkDetector::kMaxScannedLength, QLatin1Char(' ')) + QStringLiteral("https://zoom.us/j/1");
    // Started after the texts are built, so only the search is measured.
    QElapsedTimer timer;
    timer.start();
    // None of the four texts gives a link, so the search cannot stop early and the time covers
    // them all.
    EXPECT_FALSE(MeetingLink::find({ dotted, letters, schemes, late }));
    // Ten seconds is a wide margin for slow machines; it is meant to catch time that grows much
    // faster than the length of the text.
    EXPECT_LT(timer.elapsed(), 10000);
}

} // namespace
