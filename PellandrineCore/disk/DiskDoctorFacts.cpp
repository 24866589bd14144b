/*
 * Builds the text sent to a language model with functions that keep no state and only return
 * strings. One group turns a scan, a finding or an item into lines of facts; the other puts a task
 * or question in front of facts that the caller has already built. scanFacts() goes with
 * headlinePrompt(), findingFacts() with explanationPrompt() and itemFacts() with questionPrompt().
 */
#include "DiskDoctorFacts.h"

#include "CleanupRisk.h"
#include "FindingRule.h"

#include <PellandrineCore/system/ByteCount.h>
#include <PellandrineCore/system/CountText.h>

#include <QtCore/QStringList>

#include <algorithm>

namespace pellandrine {

QString DiskDoctorFacts::instructions()
{
    // Each list entry becomes one line. Neighbouring literals inside one entry join into a single
    // sentence, so a stray comma between them would split it.
    return QStringList{
        QStringLiteral("You are Buddy, the helper in Disk Doctor, a disk cleanup tool in Quorvelle for Linux."),
        QStringLiteral("You only get metadata: names, paths, sizes, dates and the app's own rules. You never see file "
                       "contents."),
        QStringLiteral("Answer in plain words, in two or three short sentences, without lists or markdown."),
        QStringLiteral("You never delete, move or select files, and you never say that you will. The user decides "
                       "and confirms."),
        QStringLiteral("When you are not sure, tell the user to check the item in Files first."),
    }
        .join(QLatin1Char('\n'));
}

QString DiskDoctorFacts::findingLine(const DiskFinding& finding)
{
    QString line = QStringLiteral("- ") + finding.rule.title() + QStringLiteral(": ") + ByteCount::format(finding.bytes())
        + QStringLiteral(", risk ") + finding.rule.risk().label();
    if (!finding.rule.allowsTrash())
        line += QStringLiteral(", shown only");
    return line;
}

QString DiskDoctorFacts::scanFacts(const DiskItem& root, const QList<DiskFinding>& findings)
{
    QStringList lines;
    lines << QStringLiteral("Scanned ") + root.url + QStringLiteral(": ") + ByteCount::format(root.size)
            + QStringLiteral(", ") + countText(root.fileCount, u"file", u"files") + QLatin1Char('.');
    lines << QStringLiteral("Largest:");
    // Takes the first children in tree order without sorting, so the "Largest" heading depends on
    // the tree holding them by size. Nine children give six lines, two give two.
    const size_t shown = std::min(root.children.size(), size_t(largestShown));
    for (size_t i = 0; i < shown; ++i) {
        const DiskItem& child = *root.children[i];
        lines << QStringLiteral("- ") + child.name + QStringLiteral(": ") + ByteCount::format(child.size);
    }
    // Written even when there are no findings; the text then ends with this heading.
    lines << QStringLiteral("Findings:");
    for (const DiskFinding& finding : findings)
        lines << findingLine(finding);
    return lines.join(QLatin1Char('\n'));
}

QString DiskDoctorFacts::findingFacts(const DiskFinding& finding)
{
    QStringList lines;
    lines << finding.rule.title() + QStringLiteral(", risk ") + finding.rule.risk().label() + QStringLiteral(". Rule: ")
            + finding.reason;
    // addFinding() sorts items by size, so for its findings these are the largest. Further items
    // are dropped without a note.
    const qsizetype shown = std::min(finding.items.size(), qsizetype(itemsShown));
    for (qsizetype i = 0; i < shown; ++i) {
        const CleanupItem& item = finding.items[i];
        lines << QStringLiteral("- ") + item.url + QStringLiteral(": ") + ByteCount::format(item.bytes);
    }
    return lines.join(QLatin1Char('\n'));
}

QString DiskDoctorFacts::kindName(DiskItem::Kind kind)
{
    switch (kind) {
    case DiskItem::Kind::file:
        return QStringLiteral("file");
    case DiskItem::Kind::folder:
        return QStringLiteral("folder");
    case DiskItem::Kind::package:
        return QStringLiteral("package");
    case DiskItem::Kind::smallItems:
        return QStringLiteral("smallItems");
    }
    // Reached only by a value outside the kinds above. With no default case, compilers can warn
    // when a new kind is not handled.
    return QStringLiteral("file");
}

// formatDate must hold a function, because calling an empty std::function throws.
QString DiskDoctorFacts::itemFacts(const DiskItem& item, const QString& ruleAnswer, const DateFormat& formatDate)
{
    QString text = QStringLiteral("Path: ") + item.url;
    text += QStringLiteral("\nKind: ") + kindName(item.kind) + QStringLiteral(", ") + ByteCount::format(item.size)
        + QStringLiteral(", ") + countText(item.fileCount, u"file", u"files") + QStringLiteral("\nLast changed: ")
        + formatDate(item.modified) + QLatin1Char('\n');
    // The line feed before this part and the one after it are written in any case, so an item
    // without an access time leaves an empty line here.
    if (item.accessed)
        text += QStringLiteral("Last opened: ") + formatDate(*item.accessed);
    text += QStringLiteral("\nThe app's rule-based view: ") + ruleAnswer;
    return text;
}

QString DiskDoctorFacts::headlinePrompt(const QString& scanFacts)
{
    // The facts follow the task unchanged, so any limit on their length has to be applied by
    // scanFacts().
    return QStringLiteral("Write one short sentence, at most 15 words, about what this disk scan can free.\n") + scanFacts;
}

QString DiskDoctorFacts::explanationPrompt(const QString& findingFacts)
{
    return QStringLiteral("Explain to a non-technical user what these items are and whether removing them is safe.\n")
        + findingFacts;
}

QString DiskDoctorFacts::questionPrompt(const QString& question, const QString& itemFacts)
{
    // Trimmed before the test, so a question of spaces or line breaks alone also gets the default.
    const QString trimmed = question.trimmed();
    const QString asked = trimmed.isEmpty() ? QStringLiteral("Is it safe to delete this?") : trimmed;
    return QStringLiteral("Question: ") + asked + QStringLiteral("\nThe item:\n") + itemFacts;
}

} // namespace pellandrine
