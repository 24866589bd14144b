#pragma once

#include "ClipTextOutcomes.h"
#include "dock/kit/CommandProbe.h"
#include "CurrencyModel.h"
#include "QuickNote.h"
#include "SnippetStore.h"
#include "ToolSettings.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QThreadPool;

namespace quorvelle {

class Clock;
class Pasteboard;
class Paths;
class Scheduler;
class SystemLog;
class UserDefaults;

// Every model of the developer and text tools, made once at launch and kept for the life of the
// process: the five developer probes (which run only when a tile or panel asks), the exchange
// rates, the quick note and the snippets.
class ToolModels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application")
    Q_PROPERTY(quorvelle::CommandProbe* git READ git CONSTANT)
    Q_PROPERTY(quorvelle::CommandProbe* ports READ ports CONSTANT)
    Q_PROPERTY(quorvelle::CommandProbe* docker READ docker CONSTANT)
    Q_PROPERTY(quorvelle::CommandProbe* homebrew READ homebrew CONSTANT)
    Q_PROPERTY(quorvelle::CommandProbe* simulators READ simulators CONSTANT)
    Q_PROPERTY(quorvelle::CurrencyModel* currency READ currency CONSTANT)
    Q_PROPERTY(quorvelle::QuickNote* note READ note CONSTANT)
    Q_PROPERTY(quorvelle::SnippetStore* snippets READ snippets CONSTANT)
    Q_PROPERTY(quorvelle::ToolSettings* settings READ settings CONSTANT)
    Q_PROPERTY(quorvelle::ClipTextOutcomes* outcomes READ outcomes CONSTANT)
    // The text of the clip on the clipboard when it is a text, link or colour clip; else undefined.
    Q_PROPERTY(QVariant clipboardText READ clipboardTextValue NOTIFY clipboardTextChanged)
    // Whether the text tiles preview in the bar what they would make of that text (a setting of
    // the clipboard's).
    Q_PROPERTY(bool clipboardPreviewInBar READ clipboardPreviewInBar NOTIFY clipboardPreviewInBarChanged)
public:
    struct Services {
        Paths& paths;
        UserDefaults& defaults;
        Clock& clock;
        Scheduler& scheduler;
        SystemLog& log;
        Pasteboard& pasteboard;
    };

    // Where the ports probe reads the kernel's tables.
    static constexpr auto procRoot = "/proc";
    // Long enough for a probe stuck in its tool's time-out not to hold the others up.
    static constexpr int kWorkerThreads = 6;

    explicit ToolModels(const Services& services, QObject* parent = nullptr);
    ~ToolModels() override;

    [[nodiscard]] CommandProbe* git() const { return m_git; }
    [[nodiscard]] CommandProbe* ports() const { return m_ports; }
    [[nodiscard]] CommandProbe* docker() const { return m_docker; }
    [[nodiscard]] CommandProbe* homebrew() const { return m_homebrew; }
    [[nodiscard]] CommandProbe* simulators() const { return m_simulators; }
    [[nodiscard]] CurrencyModel* currency() const { return m_currency; }
    [[nodiscard]] QuickNote* note() const { return m_note; }
    [[nodiscard]] SnippetStore* snippets() const { return m_snippets; }
    [[nodiscard]] ToolSettings* settings() const { return m_settings; }
    [[nodiscard]] ClipTextOutcomes* outcomes() const { return m_outcomes; }

    using ShowToast = std::function<void(const QString& title, const QString& detail, const QString& symbol)>;
    using CopyText = std::function<bool(const QString& text)>;
    // The toast and the copy through the clipboard history that the tiles' actions use; no toast
    // and nothing copied until the widget context installs them.
    void setShowToast(ShowToast showToast) { m_showToast = std::move(showToast); }
    void setCopyText(CopyText copyText) { m_copyText = std::move(copyText); }
    void showToast(const QString& title, const QString& detail, const QString& symbol) const
    {
        m_showToast(title, detail, symbol);
    }
    // False when nothing was recorded (blank text, or no clipboard history).
    [[nodiscard]] bool copyText(const QString& text) const { return m_copyText(text); }

    using ClipboardText = std::function<std::optional<QString>()>;
    using PreviewInBar = std::function<bool()>;
    // Where the tiles read the clipboard's text and its preview setting: the clipboard history is
    // another room's, so the widget context hands them over, and tells clipboardTextChanged and
    // clipboardPreviewInBarChanged as they change. No text and no preview until then.
    void setClipboard(ClipboardText text, PreviewInBar previewInBar);
    [[nodiscard]] std::optional<QString> clipboardText() const { return m_clipboardText(); }
    [[nodiscard]] bool clipboardPreviewInBar() const { return m_previewInBar(); }

    // Puts a generated password on the clipboard, kept out of clipboard histories.
    Q_INVOKABLE void copyConcealed(const QString& text) const;
    // Replaces the whole clipboard with the image, as PNG.
    void copyImage(const QImage& image) const;

signals:
    void clipboardTextChanged();
    void clipboardPreviewInBarChanged();

private:
    [[nodiscard]] QVariant clipboardTextValue() const;

    Pasteboard& m_pasteboard;
    ShowToast m_showToast = [](const QString&, const QString&, const QString&) {};
    CopyText m_copyText = [](const QString&) { return false; };
    ClipboardText m_clipboardText = [] { return std::optional<QString>(); };
    PreviewInBar m_previewInBar = [] { return false; };
    // First made, last gone: the models below hand it work and must be gone before it.
    std::unique_ptr<QThreadPool> m_pool;
    CommandProbe* m_git;
    CommandProbe* m_ports;
    CommandProbe* m_docker;
    CommandProbe* m_homebrew;
    CommandProbe* m_simulators;
    CurrencyModel* m_currency;
    QuickNote* m_note;
    SnippetStore* m_snippets;
    ToolSettings* m_settings;
    ClipTextOutcomes* m_outcomes;
};

} // namespace quorvelle
