/*
 * Checks the language model section of the settings: the address and model name, their way into
 * the defaults, and the text about whether a model answers. An address goes to the defaults when
 * it may be used; otherwise it stays in the field with a problem text. refresh() takes up what
 * others have stored and starts a check, which the fake model holds until answerChecks() is
 * called, so a test decides when an answer arrives.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "settings/LanguageModelSettings.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvelle;
using namespace testing_support;
using AvailabilityState = LanguageModel::Availability::State;

namespace {

class LanguageModelSettingsTest : public ::testing::Test {
protected:
    TempHome home;
    FakePlatform fakes{home};
};

TEST_F(LanguageModelSettingsTest, OnlyAnAddressTheModelMayUseIsStored)
{
    const struct {
        const char* typed;
        // Nothing: the earlier address stays stored.
        const char* stored;
        bool problem;
    } table[] = {
        {"https://models.example.com/v1", "https://models.example.com/v1", false},
        {"http://127.0.0.1:11434/v1", "http://127.0.0.1:11434/v1", false},
        {" http://localhost:8080/v1 ", "http://localhost:8080/v1", false},
        // Questions would cross the network in clear text.
        {"http://10.0.0.5:8080", nullptr, true},
        {"ftp://x", nullptr, true},
        {"models.example.com", nullptr, true},
        {"https://user:pw@example.com/v1", nullptr, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        // Every row starts with a usable address in place, so a refusal shows as that address
        // still being stored.
        fakes.defaults().setString("assistantEndpoint", "https://earlier.example/v1");
        LanguageModelSettings settings({fakes.defaults(), fakes.languageModel()});
        settings.editEndpoint(QString::fromLatin1(row.typed));
        EXPECT_EQ(fakes.defaults().string("assistantEndpoint"),
                  row.stored ? QString::fromLatin1(row.stored) : QStringLiteral("https://earlier.example/v1"));
        EXPECT_EQ(settings.endpoint(), QString::fromLatin1(row.typed));
        EXPECT_EQ(!settings.endpointProblem().isEmpty(), row.problem);
    }
    LanguageModelSettings settings({fakes.defaults(), fakes.languageModel()});
    settings.editEndpoint("http://10.0.0.5:8080");
    EXPECT_EQ(settings.endpointProblem(), "A server on another machine needs an https address.");
    // An empty field goes back to the default server.
    settings.editEndpoint("  ");
    // Blank text removes the key instead of storing an empty string, and that is no problem to
    // report.
    EXPECT_FALSE(fakes.defaults().contains("assistantEndpoint"));
    EXPECT_EQ(settings.endpointProblem(), QString());

    // Unlike the address, the model name reads back trimmed, since the property follows the
    // defaults rather than the typed text.
    settings.editModel(" qwen2.5:7b ");
    EXPECT_EQ(fakes.defaults().string("assistantModel"), "qwen2.5:7b");
    EXPECT_EQ(settings.model(), "qwen2.5:7b");
    settings.editModel("");
    EXPECT_FALSE(fakes.defaults().contains("assistantModel"));
}

TEST_F(LanguageModelSettingsTest, AHandEditedAddressIsShownWithItsProblem)
{
    // Stored before the object is made: the problem must be known from the first look, with no
    // edit to bring it up.
    fakes.defaults().setString("assistantEndpoint", "ftp://x");
    LanguageModelSettings settings({fakes.defaults(), fakes.languageModel()});
    EXPECT_EQ(settings.endpoint(), "ftp://x");
    EXPECT_FALSE(settings.endpointProblem().isEmpty());
}

// Another writer (a second settings window's row, the user's editor) changes the address under the
// field: the field shows it the next time the pane shows, unless it holds typing that could not be
// stored; the model follows at once.
TEST_F(LanguageModelSettingsTest, WhatAnotherWriterStoresShowsAtTheNextRefresh)
{
    UserDefaults& defaults = fakes.defaults();
    LanguageModelSettings settings({defaults, fakes.languageModel()});
    LanguageModelSettings other({defaults, fakes.languageModel()});
    QSignalSpy endpointChanges(&settings, &LanguageModelSettings::endpointChanged);
    QSignalSpy modelChanges(&settings, &LanguageModelSettings::modelChanged);

    // The steps build on one another and must run in this order. `field` is the text expected
    // after the step and `endpointChanges` the signals sent during that step alone.
    const struct {
        const char* name;
        std::function<void()> step;
        const char* field;
        int endpointChanges;
    } steps[] = {
        {"stored by the other row", [&] { other.editEndpoint("http://localhost:8080/v1"); }, "", 0},
        {"shown on refresh", [&] { settings.refresh(); }, "http://localhost:8080/v1", 1},
        {"written to the domain", [&] { defaults.setString("assistantEndpoint", "https://b.example/v1"); },
         "http://localhost:8080/v1", 0},
        {"shown on refresh again", [&] { settings.refresh(); }, "https://b.example/v1", 1},
        {"typing that cannot be stored", [&] { settings.editEndpoint("http://10.0.0.5"); }, "http://10.0.0.5", 1},
        {"stored meanwhile", [&] { other.editEndpoint("https://c.example/v1"); }, "http://10.0.0.5", 0},
        {"the typing stays", [&] { settings.refresh(); }, "http://10.0.0.5", 0},
        {"mended", [&] { settings.editEndpoint(""); }, "", 1},
        {"removed under a stored field", [&] {
             // Two signals: the edit puts d.example into the field, and the refresh empties it as
             // the key is gone. No refused typing is held here, so the field may follow the
             // defaults.
             settings.editEndpoint("https://d.example/v1");
             defaults.remove("assistantEndpoint");
             settings.refresh();
         }, "", 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        endpointChanges.clear();
        step.step();
        EXPECT_EQ(settings.endpoint(), QString::fromLatin1(step.field));
        EXPECT_EQ(endpointChanges.size(), step.endpointChanges);
    }

    // The model name is read without a refresh. A number under its key is no name and reads as
    // empty, which makes the second change.
    other.editModel("llama3");
    EXPECT_EQ(settings.model(), "llama3");
    defaults.setInteger("assistantModel", 3);
    EXPECT_EQ(settings.model(), QString());
    EXPECT_EQ(modelChanges.size(), 2);
}

TEST_F(LanguageModelSettingsTest, AvailabilityIsToldInAskBuddysWords)
{
    LanguageModelSettings settings({fakes.defaults(), fakes.languageModel()});
    EXPECT_EQ(settings.availability(), QString());
    const struct {
        LanguageModel::Availability availability;
        const char* text;
        bool available;
    } table[] = {
        {{AvailabilityState::available, "127.0.0.1:8080"}, "A language model answers at 127.0.0.1:8080.", true},
        {{AvailabilityState::unreachable, "127.0.0.1:8080"}, "No language model answers at 127.0.0.1:8080.", false},
        {{AvailabilityState::loading, "127.0.0.1:8080"}, "The language model is still loading.", false},
        {{AvailabilityState::notConfigured, ""}, "Set up a language model for Ask Buddy in Settings.", false},
    };
    for (const auto& row : table) {
        // One object serves all rows, so each answer has to replace the text and the flag left by
        // the one before.
        settings.refresh();
        EXPECT_TRUE(settings.isChecking());
        fakes.languageModel().answerChecks(row.availability);
        EXPECT_FALSE(settings.isChecking());
        EXPECT_EQ(settings.availability(), QString::fromLatin1(row.text));
        EXPECT_EQ(settings.isAvailable(), row.available);
    }
}

TEST_F(LanguageModelSettingsTest, OnlyTheLatestCheckCounts)
{
    LanguageModelSettings settings({fakes.defaults(), fakes.languageModel()});
    // The first check belongs to the address before the edit. The edit itself starts no check, so
    // two are held in all.
    settings.refresh();
    settings.editEndpoint("http://127.0.0.1:9999/v1");
    settings.refresh();
    // The two held checks are answered in order; the first answer is stale by then.
    QSignalSpy changes(&settings, &LanguageModelSettings::availabilityChanged);
    fakes.languageModel().answerChecks({AvailabilityState::available, "127.0.0.1:9999"});
    // The stale answer passes without a signal; the second sets the text.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(settings.availability(), "A language model answers at 127.0.0.1:9999.");
    EXPECT_EQ(fakes.languageModel().checks, 2);
}

} // namespace
