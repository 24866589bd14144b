#include "ServiceAddressSettings.h"

#include <PellandrineCore/web/ServiceEndpoint.h>

#include <QtCore/QPointer>
#include <QtCore/QUrl>

namespace quorvelle {

ServiceAddressSettings::ServiceAddressSettings(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_stored(m_services.defaults, m_services.key, QString(), textOrNoneFormat())
    , m_endpoint(m_stored.value())
{
}

QString ServiceAddressSettings::problemWith(const QString& text, const QString& example)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || pellandrine::ServiceEndpoint::usable(trimmed))
        return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    // What is sent carries the user's projects, notes and clips: in clear text it stays on this machine.
    if (url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty() && url.userInfo().isEmpty()
        && !url.hasQuery() && !url.hasFragment())
        return QStringLiteral("A server on another machine needs an https address.");
    return QStringLiteral("Not a server address. Use one like ") + example + QStringLiteral(".");
}

QString ServiceAddressSettings::endpointProblem() const
{
    return problemWith(m_endpoint, m_services.defaultEndpoint);
}

void ServiceAddressSettings::editEndpoint(const QString& text)
{
    // An empty field removes the address, so the default one is used.
    const QString trimmed = text.trimmed();
    if (problemWith(trimmed, m_services.defaultEndpoint).isEmpty())
        m_stored.assign(trimmed);
    if (m_endpoint != text) {
        m_endpoint = text;
        emit endpointChanged();
    }
}

void ServiceAddressSettings::refresh()
{
    const QString& stored = m_stored.value();
    // Typing that could not be stored stays in the field with its reason until it is mended.
    if (m_endpoint.trimmed() != stored && endpointProblem().isEmpty()) {
        m_endpoint = stored;
        emit endpointChanged();
    }
    const quint64 generation = ++m_checkGeneration;
    setChecking(true);
    m_services.check(this, [self = QPointer<ServiceAddressSettings>(this), generation](Answer answer) {
        if (!self || generation != self->m_checkGeneration)
            return;
        if (self->m_availability != answer.text || self->m_isAvailable != answer.available) {
            self->m_availability = answer.text;
            self->m_isAvailable = answer.available;
            emit self->availabilityChanged();
        }
        self->setChecking(false);
    });
}

void ServiceAddressSettings::setChecking(bool checking)
{
    if (m_isChecking == checking)
        return;
    m_isChecking = checking;
    emit isCheckingChanged();
}

} // namespace quorvelle
