// One keystroke in the clipboard shelf's search field: filtering the largest history the settings
// allow (2,000 clips) of realistic clipboard texts. The shelf filters as the user types, so this
// must stay well under one frame (16 ms).
#include <PellandrineCore/clipboard/ClipFilter.h>
#include <PellandrineCore/clipboard/ClipItem.h>
#include <PellandrineCore/clipboard/SearchFold.h>

#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <benchmark/benchmark.h>

namespace {

using pellandrine::ClipFilter;
using pellandrine::ClipItem;
using pellandrine::ClipKind;

const QStringList kWords{
    "the",     "meeting", "notes",    "deploy",  "config",  "server", "release", "branch", "review", "please",
    "invoice", "payment", "schedule", "tomorrow", "function", "return", "const",   "import", "error",  "warning",
    "café",    "résumé",  "naïve",    "Straße",  "Ärger",   "señor",  "garçon",  "façade", "crème",  "déjà",
    "build",   "test",    "thanks",   "link",    "project", "update", "version", "docs",   "issue",  "merge"};

QString sentence(QRandomGenerator& random, int words)
{
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts.append(kWords.at(random.bounded(int(kWords.size()))));
    QString text = parts.join(QLatin1Char(' '));
    text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

// A history like a developer's: short phrases, paragraphs, code, addresses, paths, a few long
// pastes and some text in other scripts.
QList<ClipItem> makeHistory(int count)
{
    QRandomGenerator random(20260501);
    QList<ClipItem> clips;
    const QDateTime now(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc());
    for (int i = 0; i < count; ++i) {
        ClipItem item;
        item.id = QUuid::createUuid();
        item.createdAt = now.addSecs(-60 * i);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
            item.text = sentence(random, 3 + random.bounded(10));
            break;
        case 3:
        case 4: {
            QStringList paragraph;
            for (int s = 0; s < 4 + random.bounded(8); ++s)
                paragraph.append(sentence(random, 8 + random.bounded(12)));
            item.text = paragraph.join(QLatin1Char(' '));
            break;
        }
        case 5:
            item.kind = ClipKind::link;
            item.text = QStringLiteral("https://github.com/example/project/pull/%1/files#diff-%2")
                            .arg(random.bounded(9999))
                            .arg(random.generate64(), 0, 16);
            break;
        case 6:
            item.text = QStringLiteral("const %1 = await fetch(`/api/v1/%2?page=%3`);\nif (!%1.ok) throw new Error(\"%4\");")
                            .arg(kWords.at(random.bounded(20)), kWords.at(random.bounded(40)))
                            .arg(random.bounded(50))
                            .arg(sentence(random, 4));
            break;
        case 7:
            item.kind = ClipKind::file;
            item.text = QStringLiteral("/home/ana/Projects/%1/src/%2.cpp").arg(kWords.at(random.bounded(40)), kWords.at(random.bounded(40)));
            break;
        case 8:
            if (i % 40 == 8) {
                // A long paste: a log excerpt or a document of several kilobytes.
                QStringList lines;
                for (int l = 0; l < 60; ++l)
                    lines.append(QStringLiteral("2026-05-01 12:%1:%2 INFO ").arg(l % 60).arg(l) + sentence(random, 10));
                item.text = lines.join(QLatin1Char('\n'));
            } else {
                item.text = QString::fromUtf8("東京の会議は明日です。Привет, как дела? Ελληνικά κείμενα. ") + sentence(random, 5);
            }
            break;
        default:
            item.kind = ClipKind::image;
            item.imageFileName = QStringLiteral("%1.png").arg(random.generate64(), 16, 16, QLatin1Char('0'));
            break;
        }
        clips.append(item);
    }
    return clips;
}

const QList<ClipItem>& history()
{
    static const QList<ClipItem> clips = makeHistory(2000);
    return clips;
}

// Queries as they grow while typing, one matching often, one rarely, one never, one with an accent.
const char* const kQueries[] = {"c", "con", "config", "cafe", "résumé", "zzqx"};

void BM_SearchKeystroke(benchmark::State& state)
{
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    const QList<ClipItem>& clips = history();
    (void)ClipFilter::all().apply(clips, query); // the shelf has searched before
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<ClipItem> shown = ClipFilter::all().apply(clips, query);
        found = shown.size();
        benchmark::DoNotOptimize(found);
    }
    qsizetype characters = 0;
    for (const ClipItem& clip : clips)
        characters += clip.text ? clip.text->size() : 0;
    state.SetLabel(QStringLiteral("\"%1\": %2 of %3 clips, %4 characters")
                       .arg(query)
                       .arg(found)
                       .arg(clips.size())
                       .arg(characters)
                       .toStdString());
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The first search after launch also learns every character the history uses.
void BM_SearchFirstKeystroke(benchmark::State& state)
{
    const QList<ClipItem>& clips = history();
    for (auto _ : state) {
        pellandrine::SearchFold fold{QLocale()};
        qsizetype found = 0;
        for (const ClipItem& clip : clips)
            found += clip.text && fold.contains(*clip.text, u"c") ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchFirstKeystroke)->Unit(benchmark::kMillisecond);

// The worst first search: one clip that uses every CJK ideograph and Hangul syllable once, so
// every character is new to the fold.
void BM_SearchWideAlphabetFirstTime(benchmark::State& state)
{
    QString wide;
    for (char32_t cp = 0x4E00; cp <= 0x9FFF; ++cp)
        wide += QChar(char16_t(cp));
    for (char32_t cp = 0xAC00; cp <= 0xD7A3; ++cp)
        wide += QChar(char16_t(cp));
    for (auto _ : state) {
        pellandrine::SearchFold fold{QLocale(QStringLiteral("zh_CN"))};
        benchmark::DoNotOptimize(fold.contains(wide, u"c"));
    }
    state.SetLabel(QStringLiteral("%1 distinct characters").arg(wide.size()).toStdString());
}
BENCHMARK(BM_SearchWideAlphabetFirstTime)->Unit(benchmark::kMillisecond)->Iterations(3);

// A keystroke with a clip of 10 MB of short lines in the history: searched with the others (0), or
// left to the search worker, which answers later (1); and that worker's own search of it (2).
void BM_SearchKeystrokeWithLongClip(benchmark::State& state)
{
    static const QList<ClipItem> clips = [] {
        QList<ClipItem> all = history();
        ClipItem item;
        item.id = QUuid::createUuid();
        QString lines;
        for (int i = 0; lines.size() < 10'000'000; ++i)
            lines += QStringLiteral("line %1\n").arg(i, 7, 10, QLatin1Char('0'));
        item.text = lines;
        all.prepend(item);
        return all;
    }();
    const QString query = QStringLiteral("config");
    const QSet<QUuid> answered;
    const int mode = int(state.range(0));
    for (auto _ : state) {
        if (mode == 2)
            benchmark::DoNotOptimize(ClipFilter::matches(*clips.first().text, query));
        else
            benchmark::DoNotOptimize(ClipFilter::all().apply(clips, query, QLocale(), mode == 1 ? &answered : nullptr));
    }
    state.SetLabel(mode == 0 ? "searched on the keystroke" : mode == 1 ? "long clip left to the worker" : "the worker's search");
}
BENCHMARK(BM_SearchKeystrokeWithLongClip)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
