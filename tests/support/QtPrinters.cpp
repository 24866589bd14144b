/*
 * Turns Qt values into readable text for GoogleTest's failure messages. GoogleTest calls the
 * PrintTo() overload that matches the value's type, and the overloads hand it on to the
 * printDebug() template. That streams the value through QDebug into a string and copies it out as
 * UTF-8.
 */
#include "QtPrinters.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtCore/QVariant>

namespace {

// What qDebug() writes for the value: texts quoted with their escapes, a variant with its type.
template <typename Value> void printDebug(const Value& value, std::ostream* out)
{
    QString text;
    // The temporary QDebug ends with this statement, so `text` is complete before it is read;
    // nospace() keeps out QDebug's automatic blank.
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

} // namespace

// Argument-dependent lookup searches the namespace of the value's type, so the overloads must sit
// in Qt's own when Qt is built with one.
QT_BEGIN_NAMESPACE

void PrintTo(const QString& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(QStringView value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QByteArray& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QStringList& value, std::ostream* out)
{
    printDebug(value, out);
}
// The printed type tells lookalikes apart: QVariant(int, 1) against QVariant(QString, "1").
void PrintTo(const QVariant& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QVariantMap& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QUrl& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QUuid& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QDate& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QTime& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QDateTime& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QJsonValue& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QJsonObject& value, std::ostream* out)
{
    printDebug(value, out);
}
void PrintTo(const QJsonArray& value, std::ostream* out)
{
    printDebug(value, out);
}

QT_END_NAMESPACE
