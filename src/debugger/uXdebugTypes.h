#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Namespaces of the packets the Xdebug engine sends.
inline constexpr QStringView DbgpNamespace = u"urn:debugger_protocol_v1";
// Xdebug 3 publishes its extension elements under https; older engines used http.
inline constexpr std::array<QStringView, 2> XdebugNamespaces = {
    QStringView(u"https://xdebug.org/dbgp/xdebug"), QStringView(u"http://xdebug.org/dbgp/xdebug")};
bool IsXdebugNamespace(QStringView uri);

// One process-wide sequence, starting at 1, numbers transaction ids, session ids and the
// local ids of breakpoints and watches, so no two of them share a value. Any thread.
int NextTransactionId();

enum class TXdebugSessionState
{
    Initializing,
    Starting,
    Running,
    Break,
    Stopping,
    Stopped
};
inline constexpr int XdebugSessionStateCount = 6;
QString XdebugSessionStateName(TXdebugSessionState state);
// The engine's status attribute compared without regard to case with the state names;
// nothing when it matches none (or is empty).
std::optional<TXdebugSessionState> XdebugSessionStateFromName(QStringView name);

// Local path <-> DBGp file URI: "file://" followed by the absolute path, each byte of a path
// segment outside letters, digits and ! $ ' ( ) * , - . written as %XX, "/" kept literal.
QString PathToFileUri(const QString &path);
// Percent-decodes the text (bytes as UTF-8); a "file:" URI gives its absolute path, any other
// text is returned decoded. No "\" turning and no symlink resolution.
QString FileUriToPath(const QString &uri);

// Standard base64. Decoding skips characters outside the alphabet and gives nothing when what
// is left is not valid base64.
QByteArray EncodeBase64(const QByteArray &bytes);
std::optional<QByteArray> DecodeBase64(QStringView text);
// The decoded bytes read as UTF-8; empty when the text cannot be decoded.
QString DecodeBase64Text(QStringView text);
