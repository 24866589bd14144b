#pragma once

#include "support/FakeUserDefaults.h"

#include "platform/UserDefaults.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

namespace testing_support {

// One value stored under a key, and what the setting of that name reads from it.
struct StoredRead {
    const char* key;
    QVariant stored;
    QVariant expected;
};

// Each case on a domain of its own: a `Settings` made over it reads the setting as expected, and
// reading leaves the stored value as it was, one of the wrong kind too.
template <typename Settings>
void expectStoredReads(std::initializer_list<StoredRead> cases)
{
    for (const StoredRead& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + c.stored.toString().toStdString());
        FakeUserDefaults defaults;
        ASSERT_TRUE(defaults.setValue(QString::fromLatin1(c.key), c.stored));
        const Settings settings(defaults);
        EXPECT_EQ(settings.property(c.key), c.expected);
        EXPECT_EQ(defaults.value(QString::fromLatin1(c.key)), c.stored);
    }
}

// What every settings object over user defaults promises, checked on each property its own class
// declares (kept under the property's name): assigning the value it holds writes the key and tells
// nobody; assigning another one (a switch flipped, `other` for the rest) is told once through the
// property's own change signal and reads back; and another object made by `reread` over the same
// domain reads back every value written. Returns how many properties were checked.
inline int expectStoredProperties(QObject& settings, const quorvelle::UserDefaults& defaults,
                                  const std::function<QVariant(const QMetaProperty&)>& other,
                                  const std::function<std::unique_ptr<QObject>()>& reread)
{
    const QMetaObject* meta = settings.metaObject();
    int checked = 0;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString key = QString::fromLatin1(property.name());
        SCOPED_TRACE(key.toStdString());
        QSignalSpy spy(&settings, property.notifySignal());

        EXPECT_TRUE(property.write(&settings, property.read(&settings)));
        EXPECT_EQ(spy.count(), 0);
        EXPECT_TRUE(defaults.contains(key));

        const QVariant next = property.metaType() == QMetaType::fromType<bool>()
            ? QVariant(!property.read(&settings).toBool())
            : other(property);
        EXPECT_NE(next, property.read(&settings)) << "no other value to assign";
        EXPECT_TRUE(property.write(&settings, next));
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(property.read(&settings), next);
        ++checked;
    }
    const std::unique_ptr<QObject> again = reread();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        EXPECT_EQ(meta->property(i).read(again.get()), meta->property(i).read(&settings)) << meta->property(i).name();
    return checked;
}

} // namespace testing_support
