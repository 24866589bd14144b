#pragma once

#include "TranslateState.h"
#include "storage/StoredSetting.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvelle {

class LanguageRecognizer;
class LiveTranslator;
class Scheduler;
class TranslationEngine;

// What the translate panel shows and does, apart from its layout: the two language settings, the
// languages in force (recognised from the input, or chosen for the user), the result the panel
// shows, and the user's actions. It owns the live translator and keeps its request in step.
class TranslatePanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once at start-up")
    Q_PROPERTY(TranslateState* state READ state CONSTANT)
    Q_PROPERTY(QString source READ source NOTIFY resolutionChanged)
    Q_PROPERTY(QString storedTarget READ storedTarget NOTIFY resolutionChanged)
    Q_PROPERTY(QVariant detectedLanguage READ detectedLanguageValue NOTIFY resolutionChanged)
    Q_PROPERTY(QString target READ target NOTIFY resolutionChanged)
    Q_PROPERTY(bool isSameLanguage READ isSameLanguage NOTIFY resolutionChanged)
    Q_PROPERTY(QString sourceTitle READ sourceTitle NOTIFY resolutionChanged)
    Q_PROPERTY(QString targetTitle READ targetTitle NOTIFY resolutionChanged)
    Q_PROPERTY(bool canSwap READ canSwap NOTIFY resolutionChanged)
    Q_PROPERTY(int characterCount READ characterCount NOTIFY resolutionChanged)
    // Which of the result area's cases applies: "same", "failure", "translation", "translating" or "idle".
    Q_PROPERTY(QString result READ result NOTIFY resultChanged)
    Q_PROPERTY(QString sameLanguageText READ sameLanguageText NOTIFY resolutionChanged)
    Q_PROPERTY(bool canCopy READ canCopy NOTIFY resultChanged)
    // Something answers at the service's address. Only while nothing does is the way to Settings
    // offered: a service that answers, even badly, is where it was set.
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY isAvailableChanged)
    // What became of the last question for the service's languages, when it brought none: the
    // sentence every web client uses, and with nothing answering where to set the address. Empty
    // while the languages come, and the part the result area already shows is not said twice.
    Q_PROPERTY(QString serviceNotice READ serviceNotice NOTIFY serviceNoticeChanged)
    // The engine's languages for the menus, as {identifier, name} in menu order.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languagesChanged)
    // The most of a text the service is sent, and so the most a paste puts in the field.
    Q_PROPERTY(int maxInput READ maxInput CONSTANT)
public:
    static constexpr char sourceKey[] = "translate.source";
    // While the panel shows and the service does not give its languages, it is asked again this
    // often; the first answer translates the text.
    static constexpr std::chrono::seconds recheckInterval{3};
    static constexpr char targetKey[] = "translate.target";

    struct Services {
        UserDefaults& defaults;
        TranslationEngine& engine;
        const LanguageRecognizer& recognizer;
        Scheduler& scheduler;
        // The user's languages, most preferred first.
        std::function<QStringList()> preferredLanguages;
        // The locale whose language names languages ("de_DE").
        QString displayLocale;
        // Opens the settings where the service's address is set.
        std::function<void()> openSettings;
    };
    using Copy = std::function<void(const QString& translation)>;

    TranslatePanel(TranslateState& state, Services services, Copy copy, QObject* parent = nullptr);
    ~TranslatePanel() override;

    [[nodiscard]] TranslateState* state() const { return &m_state; }
    [[nodiscard]] QString source() const;
    [[nodiscard]] QString storedTarget() const;
    [[nodiscard]] std::optional<QString> detectedLanguage() const;
    // The stored source, or with "auto" the recognised language (which may be none).
    [[nodiscard]] std::optional<QString> effectiveSource() const;
    [[nodiscard]] QString target() const;
    [[nodiscard]] bool isSameLanguage() const;
    [[nodiscard]] QString sourceTitle() const;
    [[nodiscard]] QString targetTitle() const;
    [[nodiscard]] bool canSwap() const { return effectiveSource().has_value(); }
    // User-perceived characters of the trimmed input.
    [[nodiscard]] int characterCount() const;
    [[nodiscard]] QString result() const;
    [[nodiscard]] QString sameLanguageText() const;
    [[nodiscard]] bool canCopy() const;
    [[nodiscard]] bool isAvailable() const { return m_isAvailable; }
    [[nodiscard]] QString serviceNotice() const;
    [[nodiscard]] QVariantList languages() const { return m_languages; }
    [[nodiscard]] const LiveTranslator& translator() const { return *m_translator; }

    Q_INVOKABLE [[nodiscard]] QString displayName(const QString& identifier) const;

    // The most of a handed-in or pasted text the panel takes: a clip of megabytes would stall the
    // editor, the recognition and the translation on every change. (Pastes, from the paste key or
    // the Paste button, go through the editor's PasteGuard, which says what it left out.)
    static constexpr qsizetype maxInputLength = 10'000;
    [[nodiscard]] static int maxInput() { return int(maxInputLength); }
    // `text` cut to maxInputLength, never in the middle of a surrogate pair.
    [[nodiscard]] static QString boundedInput(const QString& text);

    // When the panel is shown: takes over the handed-in text (at most maxInputLength of it), asks
    // the engine whether it is there, and translates the text again unless its translation is
    // shown. A new text takes the old one's result with it.
    Q_INVOKABLE void takeOver();
    // "Try Again": asks whether the service is there and translates the text again.
    Q_INVOKABLE void retry();
    // Asks the engine for its languages again (each time a menu opens).
    Q_INVOKABLE void loadLanguages();
    Q_INVOKABLE void chooseSource(const QString& identifier);
    Q_INVOKABLE void chooseTarget(const QString& identifier);
    Q_INVOKABLE void swap();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void copy();
    // Copies the translation when there is one to copy; true when it did, so the view closes.
    Q_INVOKABLE bool replaceClipboard();
    // The panel closed: a translation on its way is cancelled.
    void panelClosed();
    Q_INVOKABLE void openSettings() const;

signals:
    void resolutionChanged();
    void resultChanged();
    void isAvailableChanged();
    void serviceNoticeChanged();
    void languagesChanged();

private:
    [[nodiscard]] QVariant detectedLanguageValue() const;
    // The stored language when it is the fallback or can be an identifier; else the fallback.
    [[nodiscard]] static QString language(const StoredSetting<QString>& setting, const QString& fallback);
    void update();
    void setAvailable(bool available, const QString& failure);
    void addressChanged();
    void recheckLater();

    TranslateState& m_state;
    Services m_services;
    // As stored; source() and storedTarget() judge them.
    StoredSetting<QString> m_source;
    StoredSetting<QString> m_target;
    // The engine's address setting, when it has one: a new address asks the service again.
    std::optional<StoredSetting<QString>> m_engineAddress;
    Copy m_copy;
    LiveTranslator* m_translator;
    // Recognition is asked for several times per keystroke; the answer is kept for the input it was for.
    mutable std::optional<QString> m_detectedInput;
    mutable std::optional<QString> m_detected;
    bool m_isAvailable = true;
    // Why the last question for the languages brought none; empty when they came.
    QString m_languagesFailure;
    bool m_isShown = false;
    // Whether a recheck waits; moves with each new address, so a wait for an older one ends.
    bool m_recheckWaits = false;
    quint64 m_addressGeneration = 0;
    QVariantList m_languages;
};

} // namespace quorvelle
