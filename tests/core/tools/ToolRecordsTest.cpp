#include <PellandrineCore/tools/CurrencyCache.h>
#include <PellandrineCore/tools/CurrencyRates.h>
#include <PellandrineCore/tools/ListeningPort.h>
#include <PellandrineCore/tools/ProcListeningPorts.h>
#include <PellandrineCore/tools/Snippet.h>

#include "support/OtherUser.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QJsonArray>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace pellandrine;

namespace {

// The kernel's table as /proc/net/tcp6 and tcp print it: a header, listeners on 127.0.0.1:5432,
// [::]:8080 and 0.0.0.0:2024, an established connection and lines of other forms.
const char kToolRecordsTcpTable[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:1538 00000000:0000 0A 00000000:00000000 00:00000000 00000000   107        0 31337 1 0 100 0 0 10 0\n"
    "   1: 00000000000000000000000000000000:1F90 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000  1000        0 4242 1 0 100 0 0 10 0\n"
    "   2: 0100007F:A1B2 0100007F:1538 01 00000000:00000000 00:00000000 00000000  1000        0 777 1\n"
    "   3: 00000000:07E8 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 99 1\n"
    "   4: garbage\n"
    "   5: 00000000:ZZZZ 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 98 1\n"
    "   6: 00000000:0050 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 -5 1\n";

TEST(ProcListeningPortsTest, ReadsTheListenersOfAKernelTable)
{
    const QList<ProcListeningPorts::Socket> expected{{5432, 31337, 107}, {8080, 4242, 1000}, {2024, 99, 0}};
    EXPECT_EQ(ProcListeningPorts::parseTable(kToolRecordsTcpTable), expected);
    EXPECT_TRUE(ProcListeningPorts::parseTable("").isEmpty());
    EXPECT_TRUE(ProcListeningPorts::parseTable("no table here\n\n").isEmpty());
}

TEST(ProcListeningPortsTest, FindsOurOwnListenerWithOurProcessName)
{
    // An ordinary user reads only its own processes' descriptors and asks for its own sockets; root
    // reads everyone's: the check runs as an ordinary user.
    QUORVELLE_AS_UNPRIVILEGED_USER();
    // A listener of this process on a free port below the ephemeral range, which the rule keeps.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    int port = 0;
    for (int attempt = 0; attempt < 200 && !port; ++attempt) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int candidate = 20000 + (int(::getpid()) * 7 + attempt * 131) % 20000;
        address.sin_port = htons(uint16_t(candidate));
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            port = candidate;
    }
    ASSERT_NE(port, 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{listener};
    QString ours = QString::fromUtf8([] {
        QFile comm(QStringLiteral("/proc/self/comm"));
        return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
    }());
    const QList<ListeningPort> found = ProcListeningPorts::read(QStringLiteral("/proc"), ::geteuid());
    EXPECT_TRUE(found.contains(ListeningPort{port, ours})) << port;
    // Sockets of another user are not looked for.
    const QList<ListeningPort> others = ProcListeningPorts::read(QStringLiteral("/proc"), ::geteuid() + 1);
    EXPECT_FALSE(others.contains(ListeningPort{port, ours}));
    EXPECT_TRUE(std::is_sorted(found.cbegin(), found.cend(),
                               [](const ListeningPort& a, const ListeningPort& b) { return a.port < b.port; }));
}

// A /proc of its own: the socket table and processes whose descriptors are links to sockets.
class ProcListeningPortsTree {
public:
    void table(const QList<ProcListeningPorts::Socket>& sockets)
    {
        QByteArray text = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
        for (const auto& s : sockets)
            text += QStringLiteral("   0: 0100007F:%1 00000000:0000 0A 00000000:00000000 00:00000000 00000000 %2 0 %3 1\n")
                        .arg(s.port, 4, 16, QLatin1Char('0'))
                        .arg(s.uid)
                        .arg(s.inode)
                        .toUpper()
                        .toLatin1();
        QDir().mkpath(m_root.path() + "/net");
        QFile file(m_root.path() + "/net/tcp");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void process(int pid, const QByteArray& name, const QList<quint64>& sockets)
    {
        const QString folder = m_root.path() + "/" + QString::number(pid);
        QDir(folder + "/fd").removeRecursively();
        QDir().mkpath(folder + "/fd");
        QFile comm(folder + "/comm");
        EXPECT_TRUE(comm.open(QIODevice::WriteOnly | QIODevice::Truncate));
        comm.write(name + "\n");
        int fd = 3;
        for (const quint64 inode : sockets)
            EXPECT_TRUE(QFile::link(QStringLiteral("socket:[%1]").arg(inode), folder + "/fd/" + QString::number(fd++)));
        // Descriptors of other kinds.
        EXPECT_TRUE(QFile::link("/dev/null", folder + "/fd/0"));
        EXPECT_TRUE(QFile::link("pipe:[5]", folder + "/fd/1"));
    }
    void gone(int pid) { QDir(m_root.path() + "/" + QString::number(pid)).removeRecursively(); }
    [[nodiscard]] QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};

TEST(ProcListeningPortsTest, NamesEachSocketByTheLowestProcessHoldingItAndOnlyTheUsersOwn)
{
    ProcListeningPortsTree proc;
    proc.table({{8080, 11, 1000}, {5432, 12, 1000}, {22, 13, 0}, {3000, 14, 1000}});
    // A forked server: parent and worker hold the same socket.
    proc.process(900, "nginx", {11});
    proc.process(901, "nginx-worker", {11});
    proc.process(40, "postgres", {12});
    proc.process(1, "sshd", {13});
    // Socket 14 is held by a process we cannot see.
    const QList<ListeningPort> expected{{5432, "postgres"}, {8080, "nginx"}};
    EXPECT_EQ(ProcListeningPorts::read(proc.root(), 1000), expected);
    const QList<ListeningPort> asRoot{{22, "sshd"}, {5432, "postgres"}, {8080, "nginx"}};
    EXPECT_EQ(ProcListeningPorts::read(proc.root(), 0), asRoot);
}

TEST(ProcListeningPortsTest, RemembersOwnersUntilTheyLetGoAndLooksForHiddenOnesAgainLater)
{
    ProcListeningPortsTree proc;
    proc.table({{8080, 11, 0}, {3000, 14, 0}});
    proc.process(900, "server", {11});
    ProcListeningPorts::Owners owners;
    EXPECT_EQ(ProcListeningPorts::read(proc.root(), 0, &owners), (QList<ListeningPort>{{8080, "server"}}));

    // Nothing changed for the owner: another process that appears holding the hidden socket is not
    // looked for at once.
    proc.process(950, "late", {14});
    EXPECT_EQ(ProcListeningPorts::read(proc.root(), 0, &owners), (QList<ListeningPort>{{8080, "server"}}));

    // The owner daemonised: its child holds the socket now.
    proc.gone(900);
    proc.process(901, "server-child", {11});
    EXPECT_EQ(ProcListeningPorts::read(proc.root(), 0, &owners), (QList<ListeningPort>{{8080, "server-child"}}));

    for (int i = 0; i < ProcListeningPorts::Owners::kRecheckReads; ++i)
        (void)ProcListeningPorts::read(proc.root(), 0, &owners);
    EXPECT_EQ(ProcListeningPorts::read(proc.root(), 0, &owners),
              (QList<ListeningPort>{{3000, "late"}, {8080, "server-child"}}));

    // A socket that closed is forgotten.
    proc.table({{3000, 14, 0}});
    EXPECT_EQ(ProcListeningPorts::read(proc.root(), 0, &owners), (QList<ListeningPort>{{3000, "late"}}));
    EXPECT_EQ(owners.sockets.size(), 1);
}

TEST(ProcListeningPortsTest, ATreeWithoutTablesOrProcessesGivesNothing)
{
    QTemporaryDir root;
    EXPECT_TRUE(ProcListeningPorts::read(root.path(), 0).isEmpty());
    EXPECT_TRUE(ProcListeningPorts::read(root.path() + QStringLiteral("/missing"), 0).isEmpty());
}

TEST(ListeningPortSelectTest, SelectAppliesTheSameRuleAsTheLsofReading)
{
    const QList<ListeningPort> seen{{8080, "node"}, {5432, "postgres"}, {8080, "other"}, {50000, "ephemeral"},
                                    {631, "launchd"}, {22, ""}};
    const QList<ListeningPort> expected{{22, ""}, {5432, "postgres"}, {8080, "node"}};
    EXPECT_EQ(ListeningPort::select(seen), expected);
}

TEST(CurrencyRatesFilterTest, PositiveOnlyDropsRatesThatWouldConvertWrongly)
{
    const CurrencyRates answer{"EUR", "2026-12-11", {{"USD", 1.08}, {"ZERO", 0}, {"NEG", -2}, {"GBP", 0.85}}};
    const CurrencyRates kept = answer.positiveOnly();
    EXPECT_EQ(kept.rates.keys(), (QStringList{"GBP", "USD"}));
    EXPECT_EQ(kept.base, "EUR");
    EXPECT_EQ(kept.date, "2026-12-11");
    EXPECT_FALSE(kept.convert(10, "USD", "NEG"));
    EXPECT_NEAR(*kept.convert(10, "EUR", "USD"), 10.8, 1e-9);
}

TEST(CurrencyCacheTest, RoundTripsAndRejectsRecordsOfOtherShapes)
{
    const CurrencyCache cache{{"EUR", "2026-12-11", {{"USD", 1.08}}},
                              QDateTime(QDate(2026, 12, 12), QTime(8, 0), QTimeZone::utc())};
    const QJsonObject json = cache.toJson().toObject();
    EXPECT_EQ(json.value("fetchedAt").toString(), "2026-12-12T08:00:00Z");
    EXPECT_EQ(json.keys(), (QStringList{"fetchedAt", "rates"}));
    EXPECT_EQ(CurrencyCache::fromJson(json, nullptr), cache);

    const struct {
        const char* name;
        const char* json;
    } broken[] = {
        {"not an object", "[]"},
        {"no date", R"({"rates": {"base": "EUR", "date": "d", "rates": {}}})"},
        {"date of another form", R"({"fetchedAt": "yesterday", "rates": {"base": "EUR", "date": "d", "rates": {}}})"},
        {"rate as text", R"({"fetchedAt": "2026-12-12T08:00:00Z", "rates": {"base": "EUR", "date": "d", "rates": {"USD": "1.1"}}})"},
        {"no rates", R"({"fetchedAt": "2026-12-12T08:00:00Z"})"},
    };
    for (const auto& c : broken) {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + c.json + "]");
        QString why;
        EXPECT_FALSE(CurrencyCache::fromJson(document.array().first(), &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
}

TEST(SnippetTest, RoundTripsAndRequiresAnIdAndAText)
{
    const Snippet snippet{QUuid::createUuid(), "  kept as it is \n"};
    EXPECT_EQ(Snippet::fromJson(snippet.toJson(), nullptr), snippet);
    EXPECT_FALSE(Snippet::fromJson(QJsonObject{{"text", "no id"}}, nullptr));
    EXPECT_FALSE(Snippet::fromJson(QJsonObject{{"id", "not-a-uuid"}, {"text", "x"}}, nullptr));
    EXPECT_FALSE(Snippet::fromJson(QJsonObject{{"id", snippet.toJson()["id"]}, {"text", 3}}, nullptr));

    // Keys it does not know go back into the file as they were, and never over its own.
    const QJsonObject stored{{"id", snippet.toJson()["id"]}, {"text", "t"}, {"pinned", true}, {"title", "Reply"},
                             {"future", QJsonObject{{"a", 1}}}};
    const auto read = Snippet::fromJson(stored, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJson(), stored);
    Snippet changed = *read;
    changed.text = "new";
    EXPECT_EQ(changed.toJson()["text"], "new");
    EXPECT_EQ(changed.toJson()["title"], "Reply");
}

} // namespace
