/*
 * Carries one update from check to swap as a chain of callbacks: check() fetches the feed into
 * memory, readFeed() picks a newer release, download() writes it to a staged file,
 * finishDownload() tests its length and signature, and install() hands it to UpdateTree. m_status
 * decides which step may follow, while m_offer and m_stagedPath carry the release and its file
 * between steps. start() has to run before automatic checks are planned or a waiting update is
 * installed at quit. A check the user did not ask for stays quiet unless it ends with something to
 * offer.
 */
#include "Updater.h"

#include "UpdateTransfer.h"
#include "UpdateTree.h"
#include "UpdatesLog.h"
#include "platform/WebTransfer.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/updates/Appcast.h>
#include <PellandrineCore/updates/UpdateInstaller.h>
#include <PellandrineCore/updates/UpdateSignature.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>

#include <algorithm>
#include <utility>

namespace quorvelle {

using pellandrine::Appcast;
using pellandrine::AppcastItem;
using pellandrine::UpdateInstaller;

namespace {

// Kept outside the Updater object, so the path set by installAndRelaunch() survives that object's
// destruction during the quit.
std::optional<QString>& updaterRelaunchProgram()
{
    static std::optional<QString> program;
    return program;
}

// install() compares its error with this text to choose the headline, so the wording is part of
// the logic.
const QString updaterNotVerified = QStringLiteral("The update could not be verified.");
const QString updaterNothingInstalled = QStringLiteral("Nothing was installed.");
// Shared by download(), which names its files with it, and start(), which sweeps by it; with two
// different prefixes, old downloads would pile up.
const QString updaterStagedPrefix = QStringLiteral("update-");

} // namespace

Updater::Updater(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_feedAddress(m_services.defaults, feedKey, QString(), this, &Updater::usableChanged)
    , m_automatic(m_services.defaults, automaticKey, true, this, &Updater::automaticallyChecksForUpdatesChanged)
    , m_lastCheck(m_services.defaults, lastCheckKey, QDateTime())
{
    // readFeed() and installAndRelaunch() call these two without testing them, so both are filled
    // in here when the caller left them empty.
    if (!m_services.refusal)
        m_services.refusal = &UpdateTree::refusal;
    if (!m_services.quit)
        m_services.quit = [] { QCoreApplication::quit(); };
}

Updater::~Updater()
{
    dropTransfer();
}

void Updater::start()
{
    // A second call would connect installOnQuit() to the quit signal again and sweep away a
    // download this run is still using.
    if (m_started)
        return;
    m_started = true;
    // A download of an earlier run that was never installed is not trusted now: it is fetched again.
    const QDir folder(m_services.downloadFolder);
    for (const QString& name : folder.entryList({updaterStagedPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
    // An update ended between its swap and its clean-up (or while unpacking) left a folder beside
    // ours: what it installed goes now, anything else in it stays where it is.
    for (const QString& kept : UpdateTree::clearLeftovers(m_services.executable))
        m_services.log.write(QStringLiteral("clearing an earlier update"),
                             QStringLiteral("kept %1: it holds files the update did not install").arg(kept));
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &Updater::installOnQuit);
    emit usableChanged();
    planNextCheck();
}

bool Updater::isConfigured() const
{
    // A missing key callback counts as an empty key, the same as in setupProblem(),
    // finishDownload() and install().
    const QByteArray key = m_services.publicKey ? m_services.publicKey() : QByteArray();
    return pellandrine::UpdateSignature::publicKey(key)
        && Appcast::isAllowedAddress(QUrl(m_feedAddress.value(), QUrl::StrictMode));
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    // Stored on every choice, the same one too, so a value of another kind under the key gives way.
    m_automatic.assign(on);
    // Planning again also retires the check already scheduled, so switching the setting off takes
    // effect at once.
    planNextCheck();
}

// Makes the same two tests as isConfigured(), key before address, and returns an empty text when
// both pass. The two must change together, or the notSetUp status could appear with no reason
// under it.
QString Updater::setupProblem() const
{
    const QByteArray key = m_services.publicKey ? m_services.publicKey() : QByteArray();
    if (!pellandrine::UpdateSignature::publicKey(key))
        // How a build gets its key is the builder's business (README.md); the user learns
        // where new versions come from instead.
        return QStringLiteral("This copy of Quorvelle was built without updates. Get new versions from where you got "
                              "it: your distribution's packages, or the site you downloaded it from.");
    if (!Appcast::isAllowedAddress(QUrl(m_feedAddress.value(), QUrl::StrictMode)))
        return QStringLiteral("No update site is set: the setting \"%1\" needs an https address (or one on this "
                              "computer).")
            .arg(feedKey);
    return {};
}

QString Updater::version() const
{
    return m_services.version.isEmpty() ? QStringLiteral("–") : m_services.version;
}

QString Updater::message() const
{
    switch (m_status) {
    case Status::idle:
        return {};
    case Status::checking:
        return QStringLiteral("Checking for updates…");
    case Status::available:
    case Status::packageManaged:
        // Both values go into one arg() call, which fills the places in a single pass: a "%2"
        // inside the feed's version text is not replaced by our own version.
        return QStringLiteral("Quorvelle %1 is available. You have %2.")
            .arg(m_offer ? m_offer->shownVersion() : QString(), version());
    case Status::upToDate:
        return QStringLiteral("You're up to date.");
    case Status::failed:
        return m_failure;
    case Status::notSetUp:
        return QStringLiteral("This copy of Quorvelle does not look for updates.");
    }
    return {};
}

QString Updater::detail() const
{
    switch (m_status) {
    case Status::packageManaged:
        return m_refusal;
    case Status::notSetUp:
        return setupProblem();
    case Status::failed:
        return m_failureDetail;
    default:
        return {};
    }
}

void Updater::checkForUpdates()
{
    check(true);
}

void Updater::check(bool byUser)
{
    if (!isConfigured()) {
        if (byUser) {
            setStatus(Status::notSetUp);
            emit presentRequested();
        }
        return;
    }
    // A user who asks while an automatic check is running makes it theirs, so settle() shows the
    // outcome even when it is a failure or no news.
    if (m_status == Status::checking || m_status == Status::available) {
        // One check at a time; a download already waiting is offered again rather than fetched twice.
        m_byUser = m_byUser || byUser;
        if (byUser)
            emit presentRequested();
        return;
    }
    m_byUser = byUser;
    m_offer.reset();
    // Stamped before the result is known, so a failed check also waits a full interval instead of
    // being retried at once. planNextCheck() reads this value and must come after it.
    m_lastCheck.assign(m_services.clock.now());
    planNextCheck();
    setStatus(Status::checking);
    if (byUser)
        emit presentRequested();
    m_feed = std::make_unique<QBuffer>();
    m_feed->open(QIODevice::WriteOnly);
    m_reply = UpdateTransfer::get(this, QUrl(m_feedAddress.value(), QUrl::StrictMode),
                                  {Appcast::maxBytes, m_services.transferTimeout, m_services.feedDeadline}, *m_feed,
                                  [this](const std::optional<QString>& failure) {
                                      // Cleared before readFeed(), which may start the download
                                      // and store that transfer in m_reply; clearing it afterwards
                                      // would lose the new one. The buffer goes last, because
                                      // readFeed() is given its bytes.
                                      m_reply = nullptr;
                                      if (failure)
                                          settle(Status::failed, *failure);
                                      else
                                          readFeed(m_feed->data());
                                      m_feed.reset();
                                  });
}

void Updater::readFeed(const QByteArray& feed)
{
    const std::optional<QList<AppcastItem>> items = Appcast::parse(feed);
    if (!items) {
        settle(Status::failed, pellandrine::WebAttempt{pellandrine::WebOutcome::unreadable, 200, {}}.sentence(
                                   UpdateTransfer::service));
        return;
    }
    m_offer = Appcast::newest(*items, version());
    qCDebug(lcUpdates).noquote() << "update check:" << items->size() << "releases in" << feed.size() << "bytes,"
                                 << (m_offer ? QStringLiteral("newer one offered: ") + m_offer->version
                                             : QStringLiteral("up to date at ") + version());
    if (!m_offer) {
        settle(Status::upToDate);
        return;
    }
    // Asked before the download, so nothing is fetched for a folder that may not be replaced; the
    // reason is kept for detail() to show.
    if (const std::optional<QString> refusal = m_services.refusal(m_services.executable)) {
        m_refusal = *refusal;
        settle(Status::packageManaged);
        return;
    }
    download(*m_offer);
}

void Updater::download(const AppcastItem& item)
{
    if (item.length > maxDownloadBytes) {
        settle(Status::failed, QStringLiteral("The update is larger than any release."), updaterNothingInstalled);
        return;
    }
    if (const auto error = pellandrine::makeFolder(m_services.downloadFolder)) {
        settle(Status::failed, QStringLiteral("The update could not be saved: ") + error->describe(),
               updaterNothingInstalled);
        return;
    }
    m_stagedPath = QDir(m_services.downloadFolder)
                       .filePath(updaterStagedPrefix + QString::number(QRandomGenerator::global()->generate64(), 16));
    m_file = std::make_unique<QFile>(m_stagedPath);
    // NewOnly makes the open fail when the name is already taken, so an existing file is not
    // overwritten, and only the owner gets access to the new one.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
        const QString reason = m_file->errorString();
        m_file.reset();
        m_stagedPath.clear();
        settle(Status::failed, QStringLiteral("The update could not be saved: ") + reason, updaterNothingInstalled);
        return;
    }
    // Time grows with size: a release of ten times slowestDownloadRate gets feedDeadline plus 10
    // seconds. The whole-number division drops any part of a second.
    const std::chrono::milliseconds deadline =
        m_services.feedDeadline + std::chrono::seconds(item.length / slowestDownloadRate);
    m_reply = UpdateTransfer::get(this, item.url, {item.length, m_services.transferTimeout, deadline}, *m_file,
                                  [this](const std::optional<QString>& failure) { finishDownload(failure); });
}

void Updater::finishDownload(const std::optional<QString>& failure)
{
    m_reply = nullptr;
    // Closing writes out what is still buffered; the size and signature below are read from the
    // path and would otherwise miss the tail.
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    // A download that never came whole was never checked: what became of it comes first.
    if (failure) {
        discardDownload();
        settle(Status::failed, *failure, updaterNothingInstalled);
        return;
    }
    // A site that ends the file early answers in whole all the same; the length it announced
    // tells a short download from a forged one.
    const qint64 received = QFile(m_stagedPath).size();
    if (m_offer && received < m_offer->length) {
        discardDownload();
        const QLocale locale;
        settle(Status::failed, QStringLiteral("The update did not download whole."),
               QStringLiteral("The update site sent %1 of %2. Nothing was installed.")
                   .arg(locale.formattedDataSize(received, 1, QLocale::DataSizeSIFormat),
                        locale.formattedDataSize(m_offer->length, 1, QLocale::DataSizeSIFormat)));
        return;
    }
    const QByteArray key = m_services.publicKey ? m_services.publicKey() : QByteArray();
    // With 1000 bytes announced, 600 received ends in the branch above, while 1000 with a wrong
    // signature ends here. UpdateTree::install() checks again at the swap, since the file may wait
    // on disk for a long time.
    if (!m_offer || !UpdateInstaller::verifiedBytes(m_stagedPath, m_offer->length, m_offer->signature, key)) {
        discardDownload();
        settle(Status::failed, updaterNotVerified,
               QStringLiteral("Its signature or its length does not match what the update site said."));
        return;
    }
    settle(Status::available);
}

// The texts are stored before setStatus(), because its signal makes listeners read message() and
// detail(). m_byUser is cleared last, once it has decided whether to present the result.
void Updater::settle(Status status, const QString& failure, const QString& detail)
{
    m_failure = failure;
    m_failureDetail = detail;
    if (status == Status::failed)
        m_services.log.write(QStringLiteral("update check"), detail.isEmpty() ? failure : failure + u' ' + detail);
    setStatus(status);
    const bool offer = status == Status::available || status == Status::packageManaged;
    if (m_byUser || offer)
        emit presentRequested();
    m_byUser = false;
}

void Updater::setStatus(Status status)
{
    m_status = status;
    // Texts change with the same status too (another failure, another offer).
    emit statusChanged();
}

void Updater::installAndRelaunch()
{
    if (m_status != Status::available)
        return;
    // install() leaves the status idle on success, so the quit that follows finds nothing more to
    // do in installOnQuit(). The relaunch path is set only after the swap succeeded; a failure
    // keeps the program running and shows why.
    if (!install()) {
        emit presentRequested();
        return;
    }
    updaterRelaunchProgram() = m_services.executable;
    m_services.quit();
}

// The status stays available and the staged file stays in place, so a postponed update is still
// installed when the program quits.
void Updater::later()
{
    emit dismissed();
}

void Updater::installOnQuit()
{
    // The result is dropped because the program is already ending; install() has logged a failure
    // by then.
    if (m_status == Status::available)
        (void)install();
}

bool Updater::install()
{
    const QByteArray key = m_services.publicKey ? m_services.publicKey() : QByteArray();
    const std::optional<QString> error = m_offer
        ? UpdateTree::install(m_stagedPath, m_offer->length, m_offer->signature, key, m_services.executable)
        : std::optional<QString>(updaterNotVerified);
    // The staged file goes on success and failure alike. After a failure the status is failed,
    // which lets check() start over and fetch the release again.
    discardDownload();
    if (error) {
        m_services.log.write(QStringLiteral("installing the update"), *error);
        // A failed verification is its own headline with no detail; another error, such as a full
        // disk, goes into the detail under a general headline.
        m_failure = updaterNotVerified == *error ? *error : QStringLiteral("The update could not be installed.");
        m_failureDetail = updaterNotVerified == *error ? QString() : *error;
        setStatus(Status::failed);
        return false;
    }
    m_offer.reset();
    setStatus(Status::idle);
    return true;
}

std::optional<QString> Updater::takeRelaunch()
{
    // Reading empties the slot, so one install leads to one relaunch at most.
    return std::exchange(updaterRelaunchProgram(), std::nullopt);
}

void Updater::planNextCheck()
{
    // Scheduled calls are not cancelled but outdated: each remembers its generation and does
    // nothing once the number has moved on. Counting before the early return lets a switched-off
    // setting retire the pending check too.
    ++m_planGeneration;
    if (!m_started || !isConfigured() || !automaticallyChecksForUpdates())
        return;
    const QDateTime now = m_services.clock.now();
    const QDateTime last = m_lastCheck.value();
    const qint64 interval = std::chrono::duration_cast<std::chrono::milliseconds>(checkInterval).count();
    // Overdue (or never checked) runs now; a last check in the future (a clock set back) waits no
    // longer than one interval.
    const qint64 delay = last.isValid() ? std::clamp<qint64>(now.msecsTo(last.addMSecs(interval)), 0, interval) : 0;
    const quint64 generation = m_planGeneration;
    m_services.scheduler.after(std::chrono::milliseconds(delay), this, [this, generation] {
        if (generation == m_planGeneration)
            check(false);
    });
}

void Updater::dropTransfer()
{
    // The transfer was given the file or the buffer to write into, so it is deleted before either
    // of them.
    if (m_reply) {
        WebTransfer* transfer = m_reply;
        m_reply = nullptr;
        delete transfer;
    }
    // m_file is set only while a download is unfinished. A complete one has no open file and stays
    // on disk, where start() removes it in the next run if it was not installed.
    if (m_file) {
        m_file->close();
        m_file.reset();
        discardDownload();
    }
    m_feed.reset();
}

void Updater::discardDownload()
{
    // An empty path means nothing is staged; clearing it below makes a second call harmless.
    if (!m_stagedPath.isEmpty())
        QFile::remove(m_stagedPath);
    m_stagedPath.clear();
}

} // namespace quorvelle
