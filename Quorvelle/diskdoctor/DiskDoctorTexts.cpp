/*
 * Produces the texts and value maps that the Disk Doctor's window shows: explanations of findings,
 * the answer about the picked item, and the cards for both. Each explanation or answer is first
 * worked out by fixed rules; when the language model is available it is asked as well, and the
 * rule text stays as the fallback. Model answers arrive later through m_modelQueue, so the
 * callbacks compare the scan generation, and for questions the pick count too, with the values
 * captured when asking, and drop a text that no longer belongs to what is shown.
 */
#include "DiskDoctor.h"

#include "platform/Clock.h"

#include <PellandrineCore/assistant/ModelText.h>
#include <PellandrineCore/disk/CleanupRisk.h>
#include <PellandrineCore/disk/FindingRule.h>
#include <PellandrineCore/store/PathName.h>
#include <PellandrineCore/time/RelativeAge.h>

namespace quorvelle {

using pellandrine::CleanupItem;
using pellandrine::DiskFinding;
using pellandrine::DiskItem;
using pellandrine::DiskItemPtr;

namespace disk_doctor_detail {

// The risk by its case name, as the risk badge takes it.
QString riskName(pellandrine::CleanupRisk risk)
{
    // With no default label, the compiler can warn here when a new risk case is added without a
    // name.
    switch (risk) {
    case pellandrine::CleanupRisk::safe:
        return QStringLiteral("safe");
    case pellandrine::CleanupRisk::review:
        return QStringLiteral("review");
    case pellandrine::CleanupRisk::careful:
        return QStringLiteral("careful");
    }
    // Reached only for a value outside the listed cases, which is then shown as "review".
    return QStringLiteral("review");
}

} // namespace disk_doctor_detail

// Explanations.

void DiskDoctor::explain(const DiskFinding& finding)
{
    const QString key = finding.id();
    // An empty entry counts as present too, so a finding whose model answer is still pending is
    // not asked about twice.
    if (m_explanations.contains(key))
        return;
    const QString ruleText = pellandrine::DiskAdvice::explanation(finding);
    if (!isModelAvailable()) {
        setExplanation(key, ruleText);
        return;
    }
    // The empty entry marks the request as pending and must be stored before asking; the check
    // above relies on it.
    setExplanation(key, QString());
    const int generation = m_generation;
    m_modelQueue.ask(
        pellandrine::DiskDoctorFacts::explanationPrompt(pellandrine::DiskDoctorFacts::findingFacts(finding)),
        [this, generation, key, ruleText](const std::optional<QString>& text) {
            // Done before the generation check, because a failed request says something about the
            // model whichever scan it came from.
            if (!text)
                refreshAvailability();
            // The entry belongs to the scan it was asked for; a newer scan asks again.
            if (generation != m_generation)
                return;
            setExplanation(key, text ? pellandrine::modelPlainText(*text) : ruleText);
        });
}

void DiskDoctor::explain(const QString& findingID)
{
    // An id that matches no current finding, such as one from an earlier scan, does nothing.
    for (const DiskFinding& finding : m_findings) {
        if (finding.id() == findingID) {
            explain(finding);
            return;
        }
    }
}

void DiskDoctor::explainGroup(pellandrine::FindingGroup group)
{
    // Findings that already have an entry return early in explain(), so calling this again for the
    // same group sends no second request.
    for (const DiskFinding& finding : m_findings) {
        if (finding.rule.group() == group)
            explain(finding);
    }
}

void DiskDoctor::explainGroup(const QString& group)
{
    // A string that names no group is ignored.
    if (const auto value = pellandrine::FindingGroup::fromRawValue(group))
        explainGroup(*value);
}

void DiskDoctor::ask()
{
    // One question at a time: the flag stays set until the model's callback clears it.
    if (!m_picked || m_isAnswering)
        return;
    const DiskItemPtr item = m_picked;
    // Used twice: as the text to show without the model, and as part of the facts the model is
    // given.
    const QString ruleAnswer = pellandrine::DiskAdvice::answer(*item, m_findings, m_home, m_services.clock.now());
    if (!isModelAvailable()) {
        setAnswer(ruleAnswer);
        return;
    }
    setAnswering(true);
    const QString facts = pellandrine::DiskDoctorFacts::itemFacts(*item, ruleAnswer, m_services.formatDate);
    const int generation = m_generation;
    // Tells two picks apart within one scan, where the generation alone would not change.
    const int pickCount = m_pickCount;
    m_modelQueue.ask(pellandrine::DiskDoctorFacts::questionPrompt(m_question, facts),
                     [this, generation, pickCount, ruleAnswer](const std::optional<QString>& text) {
                         // Cleared before the stale check: if a dropped answer returned first, the
                         // flag would stay set and ask() would refuse further questions.
                         setAnswering(false);
                         if (!text)
                             refreshAvailability();
                         if (generation != m_generation || pickCount != m_pickCount || !m_picked)
                             return;
                         // The second argument is true only when the text came from the model.
                         setAnswer(text ? pellandrine::modelPlainText(*text) : ruleAnswer, text.has_value());
                     });
}

// What the suggestions column and the ask card show.

QVariantList DiskDoctor::findingCards() const
{
    // Read once, so that the ages on all cards are measured from the same moment.
    const QDateTime now = m_services.clock.now();
    QVariantList cards;
    cards.reserve(m_findings.size());
    for (const DiskFinding& finding : m_findings) {
        QStringList paths;
        paths.reserve(finding.items.size());
        QVariantList items;
        for (const CleanupItem& item : finding.items) {
            // Added before the limit check: "paths" covers the whole finding, while "items" stops
            // at cardItemLimit.
            paths.append(item.url);
            if (items.size() >= cardItemLimit)
                continue;
            items.append(QVariantMap{
                {QStringLiteral("path"), item.url},
                {QStringLiteral("title"), pellandrine::shownName(item.title)},
                {QStringLiteral("bytes"), item.bytes},
                {QStringLiteral("age"), item.modified ? pellandrine::relativeAge(*item.modified, now)
                                                      : QString()},
            });
        }
        // "moreCount" is what the item list left out. If the limit were 5, 12 items would give 7,
        // and 3 items would give 0 instead of -2.
        cards.append(QVariantMap{
            {QStringLiteral("id"), finding.id()},
            {QStringLiteral("title"), finding.rule.title()},
            {QStringLiteral("symbol"), finding.rule.symbol()},
            {QStringLiteral("risk"), disk_doctor_detail::riskName(finding.rule.risk())},
            {QStringLiteral("allowsTrash"), finding.rule.allowsTrash()},
            {QStringLiteral("bytes"), finding.bytes()},
            {QStringLiteral("reason"), finding.reason},
            {QStringLiteral("paths"), paths},
            {QStringLiteral("items"), items},
            {QStringLiteral("moreCount"), std::max<qsizetype>(0, finding.items.size() - cardItemLimit)},
        });
    }
    return cards;
}

qint64 DiskDoctor::freeableBytes() const
{
    return pellandrine::DiskAdvice::freeableBytes(m_findings);
}

QVariant DiskDoctor::pickedCard() const
{
    // The invalid variant lets the reader tell "nothing picked" from a card with empty fields.
    if (!m_picked)
        return {};
    return QVariantMap{
        {QStringLiteral("id"), m_picked->id},
        {QStringLiteral("name"), pellandrine::shownName(m_picked->name)},
        {QStringLiteral("path"), m_picked->url},
        {QStringLiteral("isFold"), m_picked->kind == DiskItem::Kind::smallItems},
        // A path whose name had to be mended may name another file.
        {QStringLiteral("canShow"), m_picked->kind != DiskItem::Kind::smallItems && m_picked->exactPath},
        {QStringLiteral("size"), m_picked->size},
        // A fold node, or an item whose date could not be read, has no date to tell.
        {QStringLiteral("changed"), m_picked->modified.isValid()
                                            && m_picked->modified != pellandrine::DiskItem::distantPast()
                                        ? pellandrine::relativeAge(m_picked->modified, m_services.clock.now())
                                        : QString()},
    };
}

} // namespace quorvelle
