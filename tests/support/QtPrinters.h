#pragma once

// How a failed comparison shows Qt's values: as their text, the way qDebug() writes them, instead
// of GoogleTest's dump of their bytes or of each QChar. GoogleTest finds a printer by the value's
// namespace, in the file that compares, so every test file is compiled with this one first (see
// tests/CMakeLists.txt); a list or map of these prints its elements through them.

#include <QtCore/qcontainerfwd.h>
#include <QtCore/qglobal.h>

#include <ostream>

QT_BEGIN_NAMESPACE
class QByteArray;
class QDate;
class QDateTime;
class QJsonArray;
class QJsonObject;
class QJsonValue;
class QString;
class QStringView;
class QTime;
class QUrl;
class QUuid;
class QVariant;

void PrintTo(const QString& value, std::ostream* out);
void PrintTo(QStringView value, std::ostream* out);
void PrintTo(const QByteArray& value, std::ostream* out);
void PrintTo(const QStringList& value, std::ostream* out);
void PrintTo(const QVariant& value, std::ostream* out);
void PrintTo(const QVariantMap& value, std::ostream* out);
void PrintTo(const QUrl& value, std::ostream* out);
void PrintTo(const QUuid& value, std::ostream* out);
void PrintTo(const QDate& value, std::ostream* out);
void PrintTo(const QTime& value, std::ostream* out);
void PrintTo(const QDateTime& value, std::ostream* out);
void PrintTo(const QJsonValue& value, std::ostream* out);
void PrintTo(const QJsonObject& value, std::ostream* out);
void PrintTo(const QJsonArray& value, std::ostream* out);
QT_END_NAMESPACE
