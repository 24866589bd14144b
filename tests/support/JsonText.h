#pragma once

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace testing_support {

// The object a JSON text holds (empty when it holds none): fixtures written inline as text.
inline QJsonObject jsonObject(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace testing_support
