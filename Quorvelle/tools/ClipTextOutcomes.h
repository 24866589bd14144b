#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <PellandrineCore/tools/TextToolOutcome.h>

#include <chrono>
#include <memory>
#include <optional>

class QThreadPool;

namespace quorvelle {

// What the clipboard tiles make of the clip text, kept per (clip, tool, mode) so a redraw of the
// bar never works a clip out again. Tools are the text tools' raw values, "counter" and "color".
// A clip up to kWorkerThreshold characters is worked out at once on the caller's thread; a longer
// one on a worker, and `finished` says when its outcome is in.
class ClipTextOutcomes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the tool models")
public:
    // 256 KB of text and more would stall the bar while every tile works it out.
    static constexpr qsizetype kWorkerThreshold = 256 * 1024;
    // Outcomes kept; past this many, or results past kKeptCharacters in all, the oldest of other
    // clips than the newest go first (a clip has at most 18 outcomes: one per tool and mode).
    static constexpr qsizetype kKeptOutcomes = 24;
    static constexpr qsizetype kKeptCharacters = 64 * 1024 * 1024;

    // One outcome. `figures` is what the tile shows; `result` what a click copies.
    struct Outcome {
        QVariantMap figures;
        std::optional<pellandrine::TextToolResult> result;
    };

    explicit ClipTextOutcomes(QObject* parent = nullptr);
    ~ClipTextOutcomes() override;

    // The outcome when it is known or the clip is short (then it is worked out now); nothing while
    // a worker has it, which this call starts when none does.
    [[nodiscard]] std::optional<Outcome> outcome(const QString& clip, const QString& tool, int mode);

    // The outcome of a tool's mode on a text, worked out on the calling thread. Text tools give
    // {note, preview, hasResult}; "counter" {characters, words, lines} (grouped by `locale`);
    // "color" {hasColor, red, green, blue, text}. An unknown tool gives empty figures.
    [[nodiscard]] static Outcome compute(const QString& tool, int mode, const QString& clip, const QLocale& locale);

    // Outcomes worked out in all, on this thread and on workers (for the benchmark and tests).
    [[nodiscard]] int computations() const { return m_computations; }
    // Waits for the workers, at most `timeout` (a test's tidy ending).
    bool waitForWorkers(std::chrono::milliseconds timeout);

signals:
    // A worker's outcome is in.
    void finished();

private:
    struct Entry {
        QString clip;
        QString tool;
        int mode = 0;
        Outcome outcome;
    };
    struct Pending {
        QString clip;
        QString tool;
        int mode = 0;
    };

    void keep(Entry entry);

    std::unique_ptr<QThreadPool> m_pool;
    // Newest last.
    QList<Entry> m_entries;
    QList<Pending> m_pending;
    int m_computations = 0;
};

} // namespace quorvelle
