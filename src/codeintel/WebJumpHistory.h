#pragma once

#include "syntax/SynTokenMatch.h"

#include <QString>

// Where the main window records the jumps of its go-to-file-and-line service: the place the
// caret left is set as the origin before a jump, and the place reached is added after it. The
// navigation history implements it; without one nothing is recorded.
class IWebJumpHistory
{
public:
    virtual ~IWebJumpHistory() = default;
    virtual void SetJumpOrigin(const QString &fileName, TBufferCoord caret) = 0;
    virtual void ClearJumpOrigin() = 0;
    virtual void AddJump(const QString &fileName, TBufferCoord caret) = 0;
};
