/*
 * Looks up the outcome for a text, tool and mode, and exposes its figures and result as
 * properties. Each setter that changes an input ends in refresh(), which asks the shared outcomes
 * object. If the answer is not there yet, the object shows as working until the finished signal
 * leads to another refresh().
 */
#include "ClipTextOutcome.h"

#include "ClipTextOutcomes.h"

namespace quorvelle {

ClipTextOutcome::ClipTextOutcome(QObject* parent)
    : QObject(parent)
{
}

void ClipTextOutcome::setOutcomes(ClipTextOutcomes* outcomes)
{
    if (m_outcomes == outcomes)
        return;
    // Drops the old source's connections, or its finished signals would go on triggering refresh()
    // here.
    if (m_outcomes)
        disconnect(m_outcomes, nullptr, this, nullptr);
    m_outcomes = outcomes;
    if (m_outcomes)
        connect(m_outcomes, &ClipTextOutcomes::finished, this, &ClipTextOutcome::refresh);
    emit outcomesChanged();
    refresh();
}

QVariant ClipTextOutcome::text() const
{
    return m_text ? QVariant(*m_text) : QVariant();
}

void ClipTextOutcome::setText(const QVariant& text)
{
    std::optional<QString> next;
    if (text.isValid() && !text.isNull())
        next = text.toString();
    // Two absent texts are equal, and an absent one differs from an empty string. Sizes are
    // compared first, then buffers, so a long text sharing its storage is not compared character
    // by character.
    if (next.has_value() == m_text.has_value()
        && (!next || (next->size() == m_text->size() && (next->constData() == m_text->constData() || *next == *m_text))))
        return;
    m_text = std::move(next);
    emit textChanged();
    refresh();
}

void ClipTextOutcome::setTool(const QString& tool)
{
    if (m_tool == tool)
        return;
    m_tool = tool;
    emit toolChanged();
    refresh();
}

void ClipTextOutcome::setMode(int mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
    refresh();
}

QVariant ClipTextOutcome::result() const
{
    return m_result ? QVariant(m_result->text()) : QVariant();
}

void ClipTextOutcome::classBegin()
{
    // Holds back refresh() while QML sets the initial properties, so one lookup with all of them
    // replaces a lookup per setter.
    m_complete = false;
}

void ClipTextOutcome::componentComplete()
{
    m_complete = true;
    refresh();
}

void ClipTextOutcome::refresh()
{
    if (!m_complete)
        return;
    if (!m_text || !m_outcomes || m_tool.isEmpty()) {
        setWorking(false);
        show({}, std::nullopt);
        return;
    }
    const auto outcome = m_outcomes->outcome(*m_text, m_tool, m_mode);
    if (!outcome) {
        // The last outcome belongs to another clip or mode: nothing shows and nothing is copied
        // until the worker's is in.
        show({}, std::nullopt);
        // Comes after the clearing, so a workingChanged handler finds no result left from earlier
        // inputs.
        setWorking(true);
        return;
    }
    setWorking(false);
    show(outcome->figures, outcome->result);
}

void ClipTextOutcome::show(const QVariantMap& figures, const std::optional<pellandrine::TextToolResult>& result)
{
    // Results are matched with sharesDataWith rather than by comparing their texts; two absent
    // results count as the same.
    const bool sameResult = result.has_value() == m_result.has_value() && (!result || result->sharesDataWith(*m_result));
    if (figures == m_figures && sameResult)
        return;
    m_figures = figures;
    m_result = result;
    emit outcomeChanged();
}

void ClipTextOutcome::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    emit workingChanged();
}

} // namespace quorvelle
