#pragma once

#include "codeintel/insight/uCodeInsight.h"

// The style sheet list provider: tag names as selectors, the properties and the values of one
// property, by the CSS version of the editor's highlighter.
class TCodeInsightCss : public TCodeInsight
{
public:
    TCodeInsightCss();

    bool Prepare(ICodeInsightEditor *editor, int trigger) override;
    bool IsWordBreakChar(QChar c) override;
    TCodeCharAction CharAction(QChar &c) override;
    QString GetItemText(int itemIndex) const override;
    QString GetInsertText(int shownIndex) const override;
    QString GetDisplayText(int shownIndex) const override;
    TCodeCompletionImage GetImage(int shownIndex) const override;

    void FillSelectors(int mlVersion);
    void FillProperties(int cssVersion);
    void FillValues(int propertyId, int cssVersion);

protected:
    void Accept(int shownIndex) override;

private:
    QString nameOf(quintptr item) const;
};
