#pragma once

#include "codeintel/insight/uCodeInsight.h"
#include "syntax/WebTypes.h"

#include <QString>

// A code template of the markup list: its text (lines broken by CR LF) and where the caret ends,
// counted back from the end of the text with CR LF as two characters.
struct TCodeHtmlTemplate
{
    const char *Text;
    int CaretOffset;
};

// The markup list provider: entities, opening and closing tags, the attributes of one tag and the
// code templates, by the markup version of the editor's highlighter.
class TCodeInsightHtml : public TCodeInsight
{
public:
    static constexpr int TemplateCount = 7;
    static const TCodeHtmlTemplate Templates[TemplateCount];

    TCodeInsightHtml();

    // The markup version the typing aids ask NeedsClosingTag about (Prepare takes the editor's).
    void SetHtmlVersion(TWebHtmlVersion version) { FMLVersion = int(version); }
    int MLVersion() const { return FMLVersion; }

    // True when the tag (any case) is in the current tag list and is not an empty element, so a
    // typed start tag wants its closing tag; false for an empty element or an unknown name.
    bool NeedsClosingTag(const QString &tagName) const;

    bool Prepare(ICodeInsightEditor *editor, int trigger) override;
    bool IsWordBreakChar(QChar c) override;
    TCodeCharAction CharAction(QChar &c) override;
    QString GetItemText(int itemIndex) const override;
    QString GetInsertText(int shownIndex) const override;
    QString GetDescription(int shownIndex) const override;
    QString GetDisplayText(int shownIndex) const override;
    TCodeCompletionImage GetImage(int shownIndex) const override;

    // The list fillers (the popup's tests and the document window use them directly too).
    void FillEntities();
    void FillTags(bool closing);
    void FillAttributes(int tagId);
    void FillTemplates();

protected:
    void Accept(int shownIndex) override;

private:
    QString nameOf(quintptr item) const;
    bool isEmptyElement(quintptr item) const;
    // Fills the tag list by the tag direction at the scan position; false outside markup.
    bool fillTagsByDirection();

    int FMLVersion = int(shvXHtml10Transitional);
};
