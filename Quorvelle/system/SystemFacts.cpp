/*
 * Answers questions about the machine and formats the answers as text. The boot time is kept for
 * the life of the process, while the address is asked for on each call, from a replaceable
 * process-wide source.
 */
#include "SystemFacts.h"

#include "time/TimeOfDay.h"

#include <PellandrineCore/system/BootTime.h>
#include <PellandrineCore/system/LocalIPv4Address.h>
#include <PellandrineCore/time/CompactDuration.h>

#include <QtCore/QTimeZone>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <PellandrineCore/time/DateNames.h>

namespace quorvelle {

namespace {

// A static inside the function is built on first use, so it is ready however early it is called.
SystemFacts::AddressSource& systemFactsAddressSource()
{
    static SystemFacts::AddressSource source;
    return source;
}

} // namespace

QDateTime SystemFacts::bootTime() const
{
    // Computed once, on first use, safely whichever thread comes first.
    static const QDateTime boot
        = pellandrine::BootTime::read(QStringLiteral("/proc/stat"), QDateTime::currentDateTimeUtc());
    return boot;
}

QString SystemFacts::localIPv4Address() const
{
    const AddressSource& source = systemFactsAddressSource();
    // An unset source tests false and falls through to the system lookup.
    return (source ? source() : pellandrine::LocalIPv4Address::current()).value_or(QString());
}

QString SystemFacts::compactDuration(double seconds) const
{
    return pellandrine::compactDuration(seconds);
}

void SystemFacts::copy(const QString& text) const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
}

QString SystemFacts::since(const QDateTime& moment, const QLocale& locale)
{
    // The weekday must come from local time: Monday 23:30 UTC is already Tuesday at UTC+1.
    const QDateTime local = moment.toLocalTime();
    return QStringLiteral("since ") + pellandrine::DateNames::english().dayName(local.date().dayOfWeek(), QLocale::ShortFormat)
        + QLatin1Char(' ') + TimeOfDay::shortTime(moment, locale, QTimeZone::systemTimeZone());
}

void SystemFacts::setAddressSource(AddressSource source)
{
    systemFactsAddressSource() = std::move(source);
}

} // namespace quorvelle
