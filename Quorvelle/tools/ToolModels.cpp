/*
 * Builds the tool models around one shared thread pool and takes them down in an order that lets
 * running work end. The settings come first because the git probe is built from them, and the
 * probes and the currency model are given the pool. Clipboard text and the preview setting are not
 * stored here: setClipboard() installs functions that are called at each read. Passwords and
 * images go straight to the pasteboard.
 */
#include "ToolModels.h"

#include "ConcealedCopy.h"
#include "DeveloperProbes.h"
#include "platform/BackgroundWork.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"

#include <QtCore/QBuffer>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>

#include <chrono>

namespace quorvelle {

namespace {

using namespace std::chrono_literals;

// Probes still in their tools at quit are let go after this.
constexpr std::chrono::milliseconds kToolModelsQuitGrace{1000};

} // namespace

ToolModels::ToolModels(const Services& services, QObject* parent)
    : QObject(parent)
    , m_pasteboard(services.pasteboard)
    , m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(kWorkerThreads);
    const DeveloperProbes::Tools tools = DeveloperProbes::standardTools(services.paths.home());
    // Made first: the git figure reads its folder from them.
    m_settings = new ToolSettings(services.defaults, this);
    m_git = new CommandProbe(5s, DeveloperProbes::git(*m_settings, tools.git), &DeveloperProbes::gitView,
                             services.clock, *m_pool, this);
    m_ports = new CommandProbe(5s, DeveloperProbes::ports(QLatin1String(procRoot)), &DeveloperProbes::portsView,
                               services.clock, *m_pool, this);
    m_docker = new CommandProbe(10s, DeveloperProbes::docker(tools.docker), {}, services.clock, *m_pool, this);
    m_homebrew = new CommandProbe(60s, DeveloperProbes::homebrew(services.defaults, services.clock, tools.brew), {},
                                  services.clock, *m_pool, this);
    m_simulators = new CommandProbe(10s, DeveloperProbes::simulators(tools.adb), &DeveloperProbes::simulatorsView,
                                    services.clock, *m_pool, this);
    m_currency = new CurrencyModel({services.paths, services.defaults, services.clock, services.scheduler, services.log, *m_pool}, this);
    m_note = new QuickNote({services.paths, services.clock, services.scheduler, services.log}, this);
    m_snippets = new SnippetStore({services.paths, services.clock, services.log}, this);
    m_outcomes = new ClipTextOutcomes(this);
}

// The models are deleted by hand because QObject deletes its children only after the members, and
// so m_pool, are gone. The settings are not in the list: they stay a child and outlive the git
// probe made from them. The pool is finished last, when no model that uses it is left.
ToolModels::~ToolModels()
{
    // The answers of work still running go nowhere once the models are gone.
    delete m_git;
    delete m_ports;
    delete m_docker;
    delete m_homebrew;
    delete m_simulators;
    delete m_currency;
    delete m_note;
    delete m_snippets;
    delete m_outcomes;
    BackgroundWork::finish(m_pool, kToolModelsQuitGrace);
}

void ToolModels::setClipboard(ClipboardText text, PreviewInBar previewInBar)
{
    // Both functions are replaced before either signal goes out, so a binding that reads both
    // values on the first signal gets the new pair.
    m_clipboardText = std::move(text);
    m_previewInBar = std::move(previewInBar);
    emit clipboardTextChanged();
    emit clipboardPreviewInBarChanged();
}

QVariant ToolModels::clipboardTextValue() const
{
    const std::optional<QString> text = clipboardText();
    // An invalid QVariant reaches QML as undefined, which keeps no text apart from an empty text.
    return text ? QVariant(*text) : QVariant();
}

void ToolModels::copyConcealed(const QString& text) const
{
    ConcealedCopy::copyConcealed(m_pasteboard, text);
}

void ToolModels::copyImage(const QImage& image) const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded before the clipboard is cleared, so an image that cannot be written as PNG leaves
    // the old content in place.
    if (!image.save(&buffer, "PNG"))
        return;
    m_pasteboard.clear();
    m_pasteboard.writeImage(png);
}

} // namespace quorvelle
