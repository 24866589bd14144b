#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class ToolModels;

// What the tool tiles do when clicked, on the tool models and the clipboard history and toast they
// were given. Every copy says "Copied" only when something was copied.
//     ToolActions { id: actions; tools: root.tools }
//     onClicked: actions.copy(text, "curlybraces")
class ToolActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("tools/ToolModels.h")
    Q_PROPERTY(quorvelle::ToolModels* tools READ tools WRITE setTools NOTIFY toolsChanged)
public:
    explicit ToolActions(QObject* parent = nullptr);

    [[nodiscard]] ToolModels* tools() const { return m_tools; }
    void setTools(ToolModels* tools);

    // Records the text in the clipboard history and puts it on the clipboard, then the toast
    // "Copied" with the text and the symbol. False, and no toast, for blank text or without a
    // clipboard history.
    Q_INVOKABLE bool copy(const QString& text, const QString& symbol) const;
    // A new random UUID in upper case, copied with the symbol "number".
    Q_INVOKABLE bool copyUUID() const;
    // The placeholder paragraph of the stored index, copied; the index moves on.
    Q_INVOKABLE bool copyLorem() const;
    // A new password of the stored length on the clipboard, kept out of the clipboard history,
    // then its toast. False, with nothing copied, when the system gives no random bytes.
    Q_INVOKABLE bool copyPassword() const;
    // The text's QR code at 512 points as the clipboard's only content, then the toast "Copied the
    // QR code". False, with nothing copied, for a text no QR code holds.
    Q_INVOKABLE bool copyQRCode(const QString& text) const;
    // Opens http://localhost:<port> in the browser; nothing for a port that is no port.
    Q_INVOKABLE bool openPort(qint64 port) const;

signals:
    void toolsChanged();

private:
    QPointer<ToolModels> m_tools;
};

} // namespace quorvelle
