/*
 * Carries out the clicks on the tool tiles, most of them through the tool models in m_tools.
 * copyUUID() and copyLorem() make a text and hand it to copy(), which goes through the clipboard
 * history. copyPassword() and copyQRCode() go round copy(), put their content on the clipboard
 * through the models and show a toast of their own. openPort() needs no models.
 */
#include "ToolActions.h"

#include "QRCodeImage.h"
#include "ToolModels.h"
#include "ToolTileFigures.h"
#include "ToolSettings.h"

#include <PellandrineCore/tools/PasswordGenerator.h>

#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include "platform/DetachedStart.h"

namespace quorvelle {

ToolActions::ToolActions(QObject* parent)
    : QObject(parent)
{
}

void ToolActions::setTools(ToolModels* tools)
{
    if (m_tools == tools)
        return;
    // A QPointer, so it turns null when the models are destroyed; that is why the actions test it
    // at each click.
    m_tools = tools;
    emit toolsChanged();
}

bool ToolActions::copy(const QString& text, const QString& symbol) const
{
    // The toast comes after copyText() has said yes, so a refused text is not announced as copied.
    if (!m_tools || !m_tools->copyText(text))
        return false;
    m_tools->showToast(QStringLiteral("Copied"), text, symbol);
    return true;
}

bool ToolActions::copyUUID() const
{
    // QUuid writes lower case; the tile copies the upper-case form.
    return copy(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("number"));
}

bool ToolActions::copyLorem() const
{
    // Tested here as well as in copy(), because settings() is called before copy() is reached.
    if (!m_tools)
        return false;
    return copy(m_tools->settings()->takeLoremParagraph(), QStringLiteral("text.alignleft"));
}

bool ToolActions::copyPassword() const
{
    if (!m_tools)
        return false;
    const int length = m_tools->settings()->passwordLength();
    const auto password = pellandrine::PasswordGenerator::generate(length, &pellandrine::PasswordGenerator::randomBytes);
    // Generation comes before any clipboard call, so a failure leaves the clipboard as it was.
    if (!password)
        return false;
    m_tools->copyConcealed(*password);
    m_tools->showToast(QStringLiteral("Copied a %1-character password").arg(password->size()),
                         QStringLiteral("Hidden from the clipboard history"), QStringLiteral("key.fill"));
    return true;
}

bool ToolActions::copyQRCode(const QString& text) const
{
    if (!m_tools)
        return false;
    const auto image = QRCodeImage::makeQRImage(text, 512);
    if (!image)
        return false;
    m_tools->copyImage(*image);
    m_tools->showToast(QStringLiteral("Copied the QR code"), QStringLiteral("Paste it as an image"),
                         QStringLiteral("qrcode"));
    return true;
}

bool ToolActions::openPort(qint64 port) const
{
    const auto address = ToolTileFigures::portAddress(port);
    // The address is read only when there is one; otherwise the && stops and the click answers
    // false.
    return address && DetachedStart::openUrl(QUrl(*address));
}

} // namespace quorvelle
