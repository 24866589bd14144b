/*
 * Wires the objects behind Ask Buddy to fake platform services in a temporary home. The
 * constructor builds everything except the assistant; a derived fixture then calls make() with its
 * own language model, and the helpers read back the bar and the answers.
 */
#pragma once

#include "support/FakeAgentReader.h"
#include "support/FakePlatform.h"
#include "support/TempHome.h"

#include "agents/AgentsModel.h"
#include "assistant/Assistant.h"
#include "buddy/Buddy.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "agents/AgentsPreferences.h"

#include <PellandrineCore/profiles/Profile.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// Ask Buddy over the real application model (two profiles, Laptop pinned, holding the clock and
// an application entry), the agents model, Buddy, and a language model the test picks.
class AssistantFixture : public testing::Test {
protected:
    // The order matters: the agents model takes the settings, the context takes both models, and
    // Buddy takes the agents model.
    AssistantFixture()
    {
        settings = std::make_unique<quorvelle::AgentsPreferences>(fakes.defaults());
        agents = std::make_unique<quorvelle::AgentsModel>(
            *settings,
            quorvelle::AgentsModel::Services{*fakes.platform.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(),
                                             fakes.workspace()},
            pellandrine::AgentReaderList{reader});
        const quorvelle::Platform& p = fakes.platform;
        model = std::make_unique<quorvelle::AppModel>(
            quorvelle::AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        pellandrine::Profile laptop{QUuid::createUuid(), QStringLiteral("Laptop"), std::nullopt, {}};
        laptop.items.append(pellandrine::DockItem::makeWidget(QStringLiteral("clock")));
        // This entry has no widget kind, which is why widgets() lists it as "app".
        laptop.items.append(pellandrine::DockItem{QUuid::createUuid(), QStringLiteral("org.gnome.Nautilus"), std::nullopt});
        pellandrine::Profile desk{QUuid::createUuid(), QStringLiteral("Desk"), std::nullopt, {}};
        // The list receives copies, so the items have to be appended to laptop before this call.
        model->setProfiles({laptop, desk});
        model->setPinnedProfileID(laptop.id);
        context = std::make_unique<quorvelle::WidgetContext>(*model);
        context->setAgents(agents.get());
        buddy = std::make_unique<quorvelle::Buddy>(
            *agents, quorvelle::Buddy::Services{fakes.clock(), fakes.scheduler(), fakes.screens()});
    }

    // Kept out of the constructor because the language model belongs to the derived fixture, whose
    // members do not exist yet while the base is built. Until this runs, assistant is null and
    // answer() must not be called.
    quorvelle::Assistant& make(quorvelle::LanguageModel& languageModel)
    {
        assistant = std::make_unique<quorvelle::Assistant>(
            *model, agents.get(), *buddy,
            quorvelle::Assistant::Services{languageModel, fakes.clock(), [this] { ++settingsOpened; },
                                           [this](const QString& text) { copied.append(text); }});
        return *assistant;
    }

    // Needs an active profile: after setProfiles({}) there is none to dereference.
    [[nodiscard]] pellandrine::Profile active() const { return *model->activeProfile(); }
    [[nodiscard]] QStringList widgets() const
    {
        QStringList result;
        // active() returns a temporary. Looping over its data member keeps the whole profile alive
        // until the loop ends.
        for (const pellandrine::DockItem& item : active().items)
            result.append(item.widget.value_or(QStringLiteral("app")));
        return result;
    }
    [[nodiscard]] QString answer(int index) const
    {
        const auto& turns = assistant->turns().turns();
        return index < turns.size() ? turns[index].answer.value_or(QStringLiteral("<none>")) : QStringLiteral("<no turn>");
    }

    // Members are destroyed in reverse order, so the assistant goes first and the fakes and the
    // home they were built on go last.
    TempHome home;
    FakePlatform fakes{home};
    // Shared with the agents model, so a test can set the reader's answer after the model is
    // built.
    std::shared_ptr<FakeAgentReader> reader = std::make_shared<FakeAgentReader>();
    std::unique_ptr<quorvelle::AgentsPreferences> settings;
    std::unique_ptr<quorvelle::AgentsModel> agents;
    std::unique_ptr<quorvelle::AppModel> model;
    std::unique_ptr<quorvelle::WidgetContext> context;
    std::unique_ptr<quorvelle::Buddy> buddy;
    std::unique_ptr<quorvelle::Assistant> assistant;
    int settingsOpened = 0;
    QStringList copied;
};

} // namespace testing_support
