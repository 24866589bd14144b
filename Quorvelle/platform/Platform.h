#pragma once

#include "AppIconSource.h"
#include "AudioDevices.h"
#include "CalendarStore.h"
#include "Clock.h"
#include "Displays.h"
#include "FileReveal.h"
#include "FloatingWindows.h"
#include "FolderWatch.h"
#include "FrontApplication.h"
#include "GlobalHotKeys.h"
#include "IdleInhibitor.h"
#include "InstalledApplications.h"
#include "LanguageModel.h"
#include "LanguageRecognizer.h"
#include "LoginItem.h"
#include "MediaPlayers.h"
#include "Pasteboard.h"
#include "Paths.h"
#include "PointerMotion.h"
#include "ProcessApplications.h"
#include "Scheduler.h"
#include "ScreenCapture.h"
#include "ScreenLayout.h"
#include "ScreenTools.h"
#include "StatusTrays.h"
#include "SystemCounters.h"
#include "SystemLog.h"
#include "SystemReaders.h"
#include "SystemSound.h"
#include "TranslationEngine.h"
#include "UserDefaults.h"
#include "UserNotifications.h"
#include "WakeTimer.h"
#include "Workspace.h"

#include <QtCore/QString>

#include <memory>

namespace quorvelle {

// The platform services the application is built on. The composition root makes one set with
// createLinux(); tests assemble one from fakes.
struct Platform {
    std::unique_ptr<Paths> paths;
    std::unique_ptr<SystemLog> log;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<Displays> displays;
    std::unique_ptr<LoginItem> loginItem;
    std::unique_ptr<AppIconSource> appIconSource;
    std::unique_ptr<InstalledApplications> installedApplications;
    std::unique_ptr<Scheduler> scheduler;
    // Waits that count the time the machine sleeps.
    std::unique_ptr<WakeTimers> wakeTimers;
    std::unique_ptr<SystemSound> sounds;
    std::unique_ptr<ScreenLayout> screens;
    std::unique_ptr<FloatingWindows> floatingWindows;
    // Optional: without it, whoever follows the pointer asks where it is from time to time.
    std::unique_ptr<PointerMotion> pointerMotion;
    std::unique_ptr<GlobalHotKeys> hotKeys;
    std::unique_ptr<CalendarStore> calendars;
    std::unique_ptr<ScreenTools> screenTools;
    // Screen Notes' picture of one screen.
    std::unique_ptr<ScreenCapture> screenCapture;
    std::unique_ptr<Pasteboard> pasteboard;
    // What shows a notice at once, when `notifications` is built on it; optional.
    std::unique_ptr<UserNotifications> notificationService;
    // Every caller posts here: at once or after a delay.
    std::unique_ptr<UserNotifications> notifications;
    std::unique_ptr<Workspace> workspace;
    // "Show in Files".
    std::unique_ptr<FileReveal> fileReveal;
    std::unique_ptr<SystemCounters> systemCounters;
    // Shared with the reads in flight, which may outlast their samplers when the process quits.
    std::shared_ptr<SystemReaders> systemReaders;
    // Optional: without it the agents list every log folder on every refresh.
    std::unique_ptr<FolderWatch> folderWatch;
    // Optional, the AI usage's own: without it the usage refresh lists every log folder each minute.
    std::unique_ptr<FolderWatch> usageFolderWatch;
    // The sound server; asked only while a tile that needs it is shown.
    std::unique_ptr<AudioDevices> audio;
    // Keep-awake: the screen saver's and logind's inhibits.
    std::unique_ptr<IdleInhibitor> idleInhibitor;
    // The music players on the session bus.
    std::unique_ptr<MediaPlayers> mediaPlayers;
    // The translate panel's service and the recognition of the language it is given.
    std::unique_ptr<TranslationEngine> translationEngine;
    std::unique_ptr<LanguageRecognizer> languageRecognizer;
    // Ask Buddy's language model.
    std::unique_ptr<LanguageModel> languageModel;
    // Optional: without it the top-apps tile shows every process with the stand-in icon.
    std::unique_ptr<ProcessApplications> processApplications;
    // Optional: without it no application is ever in front, so Buddy never sums up an absence.
    std::unique_ptr<FrontApplication> frontApplication;
    // Optional: without it no tray is ever there, and the status item stays out of sight.
    std::unique_ptr<StatusTrays> statusTrays;

    [[nodiscard]] static Platform createLinux();
    // Where the single-instance lock and socket live; reads no file.
    [[nodiscard]] static QString linuxRuntimeDir();
};

} // namespace quorvelle
