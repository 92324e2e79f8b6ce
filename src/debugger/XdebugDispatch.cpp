/*
 * Turns one parsed packet into a TXdebugDispatch, with the root element's name deciding which
 * fields are filled. A response takes its request from the queue, notes the error, runs the reply
 * handler and then reads the state and break place, in that order. Fields that are not reached
 * keep their defaults.
 */
#include "debugger/XdebugDispatch.h"

#include "debugger/dbgp/xmlXdebug_eval.h"
#include "debugger/dbgp/xmlXdebug_response.h"
#include "debugger/dbgp/xmlXdebug_stream.h"
#include "shell/document/uFileNames.h"

TXdebugDispatch XdebugDispatchPacket(TXdebugRequestQueue &queue, const TXdebugDocument &document)
{
    TXdebugDispatch result;
    const XdebugXmlNode root = XdebugRootElement(document);
    if (root.IsNull())
        return result;
    const QString name = root.NodeName();
    if (name == QLatin1String("response")) {
        result.PacketKind = TXdebugDispatch::Response;
        const TXMLResponseType response(root);
        // An id that does not convert throws before the queue is touched.
        result.Answered = queue.TakeSent(response.Transaction_id());
        const IXMLErrorType error = GetEvalResponse(document).Error();
        if (!error.IsNull()) {
            result.HasError = true;
            result.ErrorMessage = ShownFileName(error.Message());
            try {
                // The message is stored first, so a code that does not convert leaves ErrorCode at
                // 0 beside it.
                result.ErrorCode = error.Code();
            } catch (const EXdebugConvertError &) {
                // The message says enough.
            }
        }
        if (result.Answered) {
            try {
                result.Answered->DoResponse(document);
            } catch (const EXdebugConvertError &e) {
                // The exception stops here so that the state below is still read after a handler
                // failed.
                result.ReplyFailure = QString::fromUtf8(e.what());
            }
        }
        result.State = response.State();
        // State may be empty, which compares unequal to Break.
        if (result.State == TXdebugSessionState::Break) {
            const TXMLMessageType message = response.Message();
            if (!message.IsNull()) {
                result.HasBreakPlace = true;
                result.BreakFilename = message.Filename();
                result.BreakLineno = message.Lineno();
                result.ExceptionType = message.Exception();
                // PHP's bytes: those that are not UTF-8 are shown as "\xE9".
                result.ExceptionMessage = ShownFileName(message.Text());
            }
        }
    } else if (name == QLatin1String("stream")) {
        result.PacketKind = TXdebugDispatch::Stream;
        const TXMLStreamType stream(root);
        if (stream.Type() == QLatin1String("stdout")) {
            result.IsStdout = true;
            result.Output = stream.Text();
        }
    }
    return result;
}
