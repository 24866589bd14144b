#include "LanguageModelSettings.h"

#include "assistant/Assistant.h"
#include "platform/LanguageModel.h"
#include "platform/UserDefaults.h"
#include "platform/linux/OpenAICompatibleModel.h"

#include <PellandrineCore/assistant/ChatCompletions.h>

#include <QtCore/QPointer>
#include <QtCore/QUrl>

namespace quorvelle {

namespace {

const QString kLanguageModelSettingsEndpointKey = QLatin1String(OpenAICompatibleModel::endpointKey);
const QString kLanguageModelSettingsModelKey = QLatin1String(OpenAICompatibleModel::modelKey);

} // namespace

LanguageModelSettings::LanguageModelSettings(const Services& services, QObject* parent)
    : QObject(parent)
    , m_defaults(services.defaults)
    , m_model(services.model)
    , m_endpoint(storedEndpoint())
{
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == kLanguageModelSettingsModelKey)
            emit modelChanged();
    });
}

QString LanguageModelSettings::defaultEndpoint()
{
    return QLatin1String(pellandrine::ChatCompletions::defaultEndpoint);
}

QString LanguageModelSettings::storedEndpoint() const
{
    return m_defaults.string(kLanguageModelSettingsEndpointKey);
}

QString LanguageModelSettings::model() const
{
    return m_defaults.string(kLanguageModelSettingsModelKey);
}

QString LanguageModelSettings::problemWith(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || pellandrine::ChatCompletions::endpoint(trimmed))
        return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    // Questions carry the user's projects and notes: in clear text they stay on this machine.
    if (url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty() && url.userInfo().isEmpty()
        && !url.hasQuery() && !url.hasFragment())
        return QStringLiteral("A server on another machine needs an https address.");
    return QStringLiteral("Not a server address. Use one like ") + defaultEndpoint() + QStringLiteral(".");
}

QString LanguageModelSettings::endpointProblem() const
{
    return problemWith(m_endpoint);
}

void LanguageModelSettings::editEndpoint(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        m_defaults.remove(kLanguageModelSettingsEndpointKey);
    else if (problemWith(trimmed).isEmpty())
        m_defaults.setString(kLanguageModelSettingsEndpointKey, trimmed);
    if (m_endpoint != text) {
        m_endpoint = text;
        emit endpointChanged();
    }
}

void LanguageModelSettings::editModel(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        m_defaults.remove(kLanguageModelSettingsModelKey);
    else
        m_defaults.setString(kLanguageModelSettingsModelKey, trimmed);
}

void LanguageModelSettings::refresh()
{
    const QString stored = storedEndpoint();
    // Typing that could not be stored stays in the field with its reason until it is mended.
    if (m_endpoint.trimmed() != stored && problemWith(m_endpoint).isEmpty()) {
        m_endpoint = stored;
        emit endpointChanged();
    }
    const quint64 generation = ++m_checkGeneration;
    setChecking(true);
    m_model.checkAvailability(this, [self = QPointer<LanguageModelSettings>(this),
                                     generation](LanguageModel::Availability availability) {
        if (!self || generation != self->m_checkGeneration)
            return;
        const std::optional<QString> reason = Assistant::unavailableReason(availability);
        const QString text = reason.value_or(QStringLiteral("A language model answers at ") + availability.location
                                             + QStringLiteral("."));
        if (self->m_availability != text || self->m_isAvailable != !reason) {
            self->m_availability = text;
            self->m_isAvailable = !reason;
            emit self->availabilityChanged();
        }
        self->setChecking(false);
    });
}

void LanguageModelSettings::setChecking(bool checking)
{
    if (m_isChecking == checking)
        return;
    m_isChecking = checking;
    emit isCheckingChanged();
}

} // namespace quorvelle
