/*
 * Turns the stored languages and the shared input into a translation request, and the shared
 * outcome into what the view shows. A changed setting or input runs update(), which hands the
 * translator a new request and tells the view to read again; the languages in force and the result
 * are worked out on each read. A second path asks the engine for its languages, which fills the
 * menus, decides the service notice and repeats on a timer while the shown panel gets none.
 * takeOver() begins a showing and panelClosed() ends it, after which late answers and timers ask
 * nothing more.
 */
#include "TranslatePanel.h"

#include "LanguageNames.h"
#include "platform/LanguageRecognizer.h"
#include "LiveTranslator.h"
#include "TranslateState.h"
#include "platform/TranslationEngine.h"

#include <PellandrineCore/tools/TextStats.h>
#include <PellandrineCore/translate/TranslationTarget.h>
#include <PellandrineCore/web/WebOutcome.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QVariantMap>

#include <utility>

namespace quorvelle {

using namespace pellandrine;

namespace {

// A stored language that cannot be an identifier (text a hand edit left behind) counts as no choice.
bool translatePanelIsIdentifier(const QString& text)
{
    // "en", "zh-Hans" and "pt_BR" match; "e", "en-" and the empty text do not.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,8}([-_][A-Za-z0-9]{1,8})*$"));
    return tag.match(text).hasMatch();
}

} // namespace

// The initialisers read m_services, not the moved-from parameter, so m_services must stay declared
// before the settings and the translator in the class.
TranslatePanel::TranslatePanel(TranslateState& state, Services services, Copy copy, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_services(std::move(services))
    , m_source(m_services.defaults, QLatin1String(sourceKey), QStringLiteral("auto"), this, &TranslatePanel::update)
    , m_target(m_services.defaults, QLatin1String(targetKey), QString(), this, &TranslatePanel::update)
    , m_copy(std::move(copy))
    , m_translator(new LiveTranslator(state, m_services.engine, m_services.scheduler, this))
{
    connect(&m_state, &TranslateState::inputChanged, this, &TranslatePanel::update);
    // An engine without an address setting leaves m_engineAddress empty, and addressChanged() then
    // never runs.
    if (const QString address = m_services.engine.addressKey(); !address.isEmpty())
        m_engineAddress.emplace(m_services.defaults, address, QString(), this, &TranslatePanel::addressChanged);
    for (auto signal : {&TranslateState::translationChanged, &TranslateState::failureChanged,
                        &TranslateState::isTranslatingChanged})
        connect(&m_state, signal, this, &TranslatePanel::resultChanged);
    // The notice leaves out a sentence the translation's failure already shows, so its text can
    // change with that failure alone.
    connect(&m_state, &TranslateState::failureChanged, this, &TranslatePanel::serviceNoticeChanged);
    // A failed translation may be the service gone: asking for its languages tells, and while it
    // does not answer it is asked again until it does, which translates the text anew.
    connect(&m_state, &TranslateState::failureChanged, this, [this] {
        // The signal also comes when a failure is cleared, which is no reason to ask.
        if (m_isShown && m_state.failure())
            loadLanguages();
    });
    // Gives the translator its first request from the stored values, before anything has changed.
    update();
}

TranslatePanel::~TranslatePanel() = default;

void TranslatePanel::update()
{
    const std::optional<QString> from = source() == QLatin1String("auto") ? std::nullopt : std::optional(source());
    // With "auto" the source goes out as none even when a language was recognised; recognition
    // here serves only the target, the titles and the same-language check, which switches the
    // request off.
    m_translator->setRequest({m_state.input(), from, target(), !isSameLanguage()});
    emit resolutionChanged();
    emit resultChanged();
}

QString TranslatePanel::language(const StoredSetting<QString>& setting, const QString& fallback)
{
    const QString& value = setting.value();
    // The fallback is compared first because the target's empty fallback would fail the pattern.
    return value == fallback || translatePanelIsIdentifier(value) ? value : fallback;
}

QString TranslatePanel::source() const
{
    return language(m_source, QStringLiteral("auto"));
}

QString TranslatePanel::storedTarget() const
{
    return language(m_target, QString());
}

std::optional<QString> TranslatePanel::detectedLanguage() const
{
    const QString trimmed = m_state.input().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The trimmed text is the key, so a space typed at the end asks nothing new. "No language
    // found" is kept as an answer too.
    if (m_detectedInput != trimmed) {
        m_detected = m_services.recognizer.dominantLanguage(trimmed);
        m_detectedInput = trimmed;
    }
    return m_detected;
}

QVariant TranslatePanel::detectedLanguageValue() const
{
    const auto detected = detectedLanguage();
    return detected ? QVariant(*detected) : QVariant();
}

std::optional<QString> TranslatePanel::effectiveSource() const
{
    const QString stored = source();
    if (stored == QLatin1String("auto"))
        return detectedLanguage();
    return stored;
}

QString TranslatePanel::target() const
{
    const QString stored = storedTarget();
    if (!stored.isEmpty())
        return stored;
    // No stored target means one is chosen from the recognised language and the user's own, so it
    // can change as the input does.
    const QString chosen = TranslationTarget::choose(
        detectedLanguage(), TranslationTarget::languagesOnly(m_services.preferredLanguages()));
    return LanguageNames::minimalLanguage(chosen).value_or(chosen);
}

bool TranslatePanel::isSameLanguage() const
{
    const auto from = effectiveSource();
    // An unknown source counts as different, so text whose language is not recognised is still
    // sent.
    return from && TranslationTarget::isSameLanguage(*from, target());
}

QString TranslatePanel::displayName(const QString& identifier) const
{
    return LanguageNames::displayName(identifier, m_services.displayLocale);
}

QString TranslatePanel::sourceTitle() const
{
    if (source() != QLatin1String("auto"))
        return displayName(source());
    if (const auto detected = detectedLanguage())
        return QStringLiteral("Detect · ") + displayName(*detected);
    return QStringLiteral("Detect language");
}

QString TranslatePanel::targetTitle() const
{
    return displayName(target());
}

int TranslatePanel::characterCount() const
{
    return static_cast<int>(TextStats(m_state.input().trimmed()).characters);
}

QString TranslatePanel::result() const
{
    // The order decides: the same language hides any outcome, a failure hides a translation, and
    // an earlier translation stays in view while the next one is on its way.
    if (isSameLanguage())
        return QStringLiteral("same");
    if (m_state.failure())
        return QStringLiteral("failure");
    if (m_state.translation() && !m_state.input().trimmed().isEmpty())
        return QStringLiteral("translation");
    if (m_state.isTranslating())
        return QStringLiteral("translating");
    return QStringLiteral("idle");
}

QString TranslatePanel::sameLanguageText() const
{
    const auto from = effectiveSource();
    if (!from)
        return QString();
    return QStringLiteral("The text is already in ") + displayName(*from)
        + QStringLiteral(". Choose another language above.");
}

bool TranslatePanel::canCopy() const
{
    return m_state.translation() && !m_state.input().trimmed().isEmpty() && !isSameLanguage();
}

QString TranslatePanel::serviceNotice() const
{
    if (m_languagesFailure.isEmpty())
        return {};
    // The result area says it already when the translation ended alike.
    QString notice = m_state.failure() == m_languagesFailure ? QString() : m_languagesFailure;
    if (!notice.isEmpty() && !notice.endsWith(u'.'))
        notice += u'.';
    if (m_isAvailable)
        return notice;
    // With the failure "Timed out" this gives "Timed out. Nothing answers at …"; when the result
    // area already shows that failure, only the second sentence is left.
    return (notice.isEmpty() ? notice : notice + u' ') + QStringLiteral("Nothing answers at ")
        + m_services.engine.location() + QStringLiteral(": set the service's address in Settings, on the Buddy tab.");
}

void TranslatePanel::setAvailable(bool available, const QString& failure)
{
    // The notice is built from both members set below, so it is taken before and compared after,
    // and one signal covers either change.
    const QString noticeBefore = serviceNotice();
    const bool availableBefore = std::exchange(m_isAvailable, available);
    m_languagesFailure = failure;
    if (availableBefore != available)
        emit isAvailableChanged();
    if (serviceNotice() != noticeBefore)
        emit serviceNoticeChanged();
}

QString TranslatePanel::boundedInput(const QString& text)
{
    if (text.size() <= maxInputLength)
        return text;
    qsizetype length = maxInputLength;
    // If the 10,000th unit is the first half of a pair, 9,999 units are kept.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

void TranslatePanel::takeOver()
{
    if (const auto& text = m_state.text()) {
        // Leading space does not count against the bound.
        qsizetype start = 0;
        while (start < text->size() && text->at(start).isSpace())
            ++start;
        // One unit more than the bound is taken so that boundedInput() still sees a text that is
        // too long; with exactly the bound it would return it unchanged, perhaps ending in half a
        // pair.
        const QString trimmed = boundedInput(QStringView(*text).mid(start).left(maxInputLength + 1).toString()).trimmed();
        if (!trimmed.isEmpty() && trimmed != m_state.input()) {
            // What was shown belongs to the text being replaced: the new one's own result follows
            // once the translator has run, and a moment of the old failure or translation beside a
            // new clip reads as that clip's.
            m_translator->cancel();
            // The outcome is cleared before setInput(), whose signal runs update() at once with
            // the new text.
            m_state.setTranslation(std::nullopt);
            m_state.setFailure(std::nullopt);
            m_state.setInput(trimmed);
        }
    }
    // Set before the question, since the answer retries and rechecks only while the panel is
    // shown.
    m_isShown = true;
    loadLanguages();
    // What failed, or was cut short by the last closing, is asked again; a translation shown stays.
    m_translator->retry();
}

void TranslatePanel::retry()
{
    loadLanguages();
    m_translator->retry();
}

void TranslatePanel::addressChanged()
{
    // An address is stored as it is typed: only the one left standing for a moment is asked.
    const quint64 generation = ++m_addressGeneration;
    m_services.scheduler.after(LiveTranslator::quietPeriod, this, [this, generation] {
        // Three quick edits make generations 1, 2 and 3; the first two waits find 3 and do
        // nothing. A closed panel asks when it is next shown.
        if (generation == m_addressGeneration && m_isShown)
            retry();
    });
}

void TranslatePanel::recheckLater()
{
    // One wait at a time, however many questions fail meanwhile. The flag drops before asking
    // again, so that another failure can start the next wait.
    if (m_recheckWaits)
        return;
    m_recheckWaits = true;
    m_services.scheduler.after(recheckInterval, this, [this] {
        m_recheckWaits = false;
        if (m_isShown && !m_languagesFailure.isEmpty())
            loadLanguages();
    });
}

void TranslatePanel::loadLanguages()
{
    m_services.engine.supportedLanguages(this, [this](TranslationEngine::Languages answer) {
        const std::optional<QStringList>& codes = answer.codes;
        // Read before setAvailable() overwrites the old failure.
        const bool cameBack = codes && !m_languagesFailure.isEmpty();
        // A failure always has its words, so the panel never takes a failure for languages come.
        const QString failure = codes || !answer.failure.isEmpty()
            ? answer.failure
            : WebAttempt{answer.unanswered ? WebOutcome::unreachable : WebOutcome::unreadable, 0, {}}.sentence(
                  QStringLiteral("The translation service"));
        // A service that answers badly still counts as available: its failure is shown, but
        // without the advice to set the address.
        setAvailable(codes || !answer.unanswered, codes ? QString() : failure);
        if (!codes) {
            if (m_isShown)
                recheckLater();
            // The menus keep the languages they had.
            return;
        }
        // The service answers again: a failure from while it did not is not kept.
        if (cameBack && m_isShown)
            m_translator->retry();
        QVariantList languages;
        for (const QString& identifier : LanguageNames::menuLanguages(*codes, m_services.displayLocale))
            languages.append(QVariantMap{{QStringLiteral("identifier"), identifier},
                                         {QStringLiteral("name"), displayName(identifier)}});
        if (languages != m_languages) {
            m_languages = std::move(languages);
            emit languagesChanged();
        }
    });
}

void TranslatePanel::chooseSource(const QString& identifier)
{
    m_source.assign(identifier);
}

void TranslatePanel::chooseTarget(const QString& identifier)
{
    m_target.assign(identifier);
}

void TranslatePanel::swap()
{
    const auto from = effectiveSource();
    if (!from)
        return;
    // Both languages are read before the input changes, because recognising the new input can
    // change them. From "de" to "en", the translation becomes the input, the target "de" and the
    // source "en".
    const QString to = target();
    const bool wasAuto = source() == QLatin1String("auto");
    if (m_state.translation() && !isSameLanguage())
        m_state.setInput(*m_state.translation());
    chooseTarget(*from);
    // With detection on it stays on: the new input's language is found again.
    if (!wasAuto)
        chooseSource(to);
}

void TranslatePanel::clear()
{
    // The empty input reaches the translator through update() before the outcome is cleared. The
    // handed-in text stays, so the next takeOver() puts it back.
    m_state.setInput(QString());
    m_state.setTranslation(std::nullopt);
    m_state.setFailure(std::nullopt);
    m_state.setTranslating(false);
}

void TranslatePanel::copy()
{
    if (canCopy())
        m_copy(*m_state.translation());
}

bool TranslatePanel::replaceClipboard()
{
    if (!canCopy())
        return false;
    m_copy(*m_state.translation());
    return true;
}

void TranslatePanel::panelClosed()
{
    // Waiting rechecks and address timers see this and do nothing.
    m_isShown = false;
    m_translator->cancel();
}

void TranslatePanel::openSettings() const
{
    // Calling an empty std::function would throw.
    if (m_services.openSettings)
        m_services.openSettings();
}

} // namespace quorvelle
