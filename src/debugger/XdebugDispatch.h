#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"
#include "debugger/uXdebugRequest.h"
#include "debugger/uXdebugTypes.h"

#include <QString>

#include <optional>

// What one packet of the engine means to its session, by the root element's name:
// - "response": first offered to the request it answers (the sent request with the response's
//   transaction id is taken out of the queue and its reply handler runs), then its status is
//   read: the state it names, and for a break with the engine's message child the place and
//   the exception;
// - "stream": the script's output when its type is exactly "stdout";
// - any other root: ignored.
struct TXdebugDispatch
{
    enum Kind
    {
        Ignored,
        Response,
        Stream
    };
    Kind PacketKind = Ignored;

    // Response: the request it answered (its reply handler has run), null when no sent request
    // has its id.
    TXdebugRequestPtr Answered;
    // Response: the engine's error element (code and message); absent when the command went well.
    bool HasError = false;
    int ErrorCode = 0;
    QString ErrorMessage;
    // The reply handler could not read the reply: why. Only that request has failed.
    QString ReplyFailure;
    // Response: the state the status names (compared without regard to case); none when it
    // names none or is empty.
    std::optional<TXdebugSessionState> State;
    // A break whose response holds the message child: where it stopped and why.
    bool HasBreakPlace = false;
    QString BreakFilename; // the file URI as the engine sent it
    int BreakLineno = 0;
    QString ExceptionType; // empty for a line break
    QString ExceptionMessage;

    // Stream: true for "stdout", with the output (base64-decoded when so encoded; empty when it
    // cannot be read). Other streams are not passed on.
    bool IsStdout = false;
    QString Output;
};

// Dispatches one parsed packet against the session's request queue. A conversion error of the
// packet itself (a transaction id or break line that is no number) goes on to the caller as
// EXdebugConvertError; one inside the reply handler ends that request only (ReplyFailure).
TXdebugDispatch XdebugDispatchPacket(TXdebugRequestQueue &queue, const TXdebugDocument &document);
