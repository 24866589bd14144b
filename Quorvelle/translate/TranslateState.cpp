/*
 * Stores the values the panel and translator share; each setter goes through one helper, so slots
 * run inside the setter call on a real change only.
 */
#include "TranslateState.h"

namespace quorvelle {

namespace {

// The member is set before the signal, so slots read the new value. An absent text and an empty
// one differ, so going from one to the other notifies.
template <typename T>
void translateStateAssign(T& member, const T& value, TranslateState* state, void (TranslateState::*changed)())
{
    if (member == value)
        return;
    member = value;
    emit(state->*changed)();
}

} // namespace

void TranslateState::setText(const std::optional<QString>& text)
{
    translateStateAssign(m_text, text, this, &TranslateState::textChanged);
}

void TranslateState::setInput(const QString& input)
{
    translateStateAssign(m_input, input, this, &TranslateState::inputChanged);
}

void TranslateState::setTranslation(const std::optional<QString>& translation)
{
    translateStateAssign(m_translation, translation, this, &TranslateState::translationChanged);
}

void TranslateState::setFailure(const std::optional<QString>& failure)
{
    translateStateAssign(m_failure, failure, this, &TranslateState::failureChanged);
}

void TranslateState::setTranslating(bool translating)
{
    translateStateAssign(m_isTranslating, translating, this, &TranslateState::isTranslatingChanged);
}

} // namespace quorvelle
