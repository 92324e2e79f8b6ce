#pragma once

#include <QDomDocument>
#include <QString>

#include <memory>
#include <stdexcept>

// The beautifier's options in file order: X(property, element, type, default). The same order is
// the order of the option elements in a profile, of TCodeFormatOptions' fields and of the copies.
#define CODE_FORMAT_OPTIONS(X)                                                                     \
    X(IndentAsTabs, indentAsTabs, bool, false)                                                     \
    X(IndentLen, indentLen, int, 4)                                                                \
    X(InitialIndentComments, initialIndentComments, bool, true)                                    \
    X(InitialIndent, initialIndent, int, 0)                                                        \
    X(InitialIndentAsTabs, initialIndentAsTabs, bool, false)                                       \
    X(NewLineAfterPhpStart, newLineAfterPhpStart, int, -1)                                         \
    X(NewLineBeforePhpEnd, newLineBeforePhpEnd, int, -1)                                           \
    X(MaxEmpytLines, maxEmpytLines, int, 2)                                                        \
    X(RemoveComments, removeComments, bool, false)                                                 \
    X(RemoveDocComments, removeDocComments, bool, false)                                           \
    X(AddNewLineBeforeBrace, addNewLineBeforeBrace, bool, true)                                    \
    X(AddNewLineBeforeElse, addNewLineBeforeElse, bool, false)                                     \
    X(AddNewLineBeforeElseIf, addNewLineBeforeElseIf, bool, false)                                 \
    X(AddStarInMultiLineComment, addStarInMultiLineComment, bool, false)                           \
    X(AddStarInMultiLineDocComment, addStarInMultiLineDocComment, bool, true)                      \
    X(LowerCaseKeywords, lowerCaseKeywords, bool, true)                                            \
    X(SpaceAfterIf, spaceAfterIf, bool, true)                                                      \
    X(SpaceAfterElseIf, spaceAfterElseIf, bool, true)                                              \
    X(SpaceAfterElse, spaceAfterElse, bool, true)                                                  \
    X(SpaceAfterWhile, spaceAfterWhile, bool, true)                                                \
    X(SpaceAfterDo, spaceAfterDo, bool, true)                                                      \
    X(SpaceAfterFor, spaceAfterFor, bool, true)                                                    \
    X(SpaceAfterForeach, spaceAfterForeach, bool, true)                                            \
    X(SpaceAfterSwitch, spaceAfterSwitch, bool, true)                                              \
    X(SpaceAfterExclamation, spaceAfterExclamation, bool, false)                                   \
    X(SpaceAfterOpenParentheses, spaceAfterOpenParentheses, bool, false)                           \
    X(SpaceBeforeCloseParentheses, spaceBeforeCloseParentheses, bool, false)                       \
    X(SpaceBeforeSemiColon, spaceBeforeSemiColon, bool, false)                                     \
    X(SpaceAfterComma, spaceAfterComma, bool, true)                                                \
    X(SpaceAroundQuestionMark, spaceAroundQuestionMark, bool, true)                                \
    X(SpaceAroundColon, spaceAroundColon, bool, true)                                              \
    X(SpaceAroundPeriod, spaceAroundPeriod, bool, true)                                            \
    X(WordwrapStart, wordwrapStart, int, 20)                                                       \
    X(WordwrapAfter, wordwrapAfter, int, 80)                                                       \
    X(WordwrapIndentCount, wordwrapIndentCount, bool, false)                                       \
    X(WordwrapObjectMethods, wordwrapObjectMethods, bool, true)                                    \
    X(KeepSingleIfInstrInSingleLine, keepSingleIfInstrInSingleLine, bool, false)                   \
    X(OneTrueBrace, oneTrueBrace, bool, true)

// A profile value that is missing, empty or not a number or truth word.
class EXMLCodeFormatValue : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One "codeFormatProfile" element: its name and its 38 option elements, typed. Readers find the
// elements by name; a value that cannot be read throws EXMLCodeFormatValue and adds nothing.
class IXMLCodeFormatProfileType
{
public:
    explicit IXMLCodeFormatProfileType(QDomElement element = {}) : FElement(element) {}

    bool IsNull() const { return FElement.isNull(); }
    QDomElement Element() const { return FElement; }
    QString ProfileName() const;
    void SetProfileName(const QString &name);

#define CODE_FORMAT_PROFILE_ACCESSORS(prop, element, type, def)                                    \
    type prop() const                                                                              \
    {                                                                                              \
        return Read(#element, type());                                                             \
    }                                                                                              \
    void Set##prop(type value)                                                                     \
    {                                                                                              \
        Write(#element, value);                                                                    \
    }
    CODE_FORMAT_OPTIONS(CODE_FORMAT_PROFILE_ACCESSORS)
#undef CODE_FORMAT_PROFILE_ACCESSORS

    // The text of an option element by its name (empty when it is missing).
    QString Text(const QString &element) const;
    void SetText(const QString &element, const QString &text);

private:
    // The value of an option element; the second argument only picks the type.
    bool Read(const char *element, bool) const;
    int Read(const char *element, int) const;
    void Write(const char *element, bool value);
    void Write(const char *element, int value);

    QDomElement FElement;
};

// The "codeFormatProfiles" element: the profiles in the user's order.
class IXMLCodeFormatProfilesType
{
public:
    explicit IXMLCodeFormatProfilesType(QDomElement element) : FElement(element) {}

    int Count() const;
    IXMLCodeFormatProfileType Get(int index) const;
    IXMLCodeFormatProfileType Add();
    IXMLCodeFormatProfileType Insert(int index);
    void Delete(int index);

private:
    QDomElement FElement;
};

// The beautifier's profiles file ("phpCodeBeautifer.xml"), held in memory as one document with
// the root "codeFormat": the last used profile's name and the profiles.
class IXMLCodeFormatType
{
public:
    IXMLCodeFormatType();

    QDomDocument &Document() { return FDocument; }
    QDomElement Root() const { return FDocument.documentElement(); }
    QString LastProfileName() const;
    void SetLastProfileName(const QString &name);
    // The profiles element, made when the document has none yet.
    IXMLCodeFormatProfilesType CodeFormatProfiles() const;
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

private:
    friend std::unique_ptr<IXMLCodeFormatType> LoadCodeFormat(const QString &, QString *);
    QDomDocument FDocument;
};

// A new, empty profiles document (XML version "1.0").
std::unique_ptr<IXMLCodeFormatType> NewCodeFormat();
// The profiles document read from the file; null and the reason for a file that is no profiles
// document, including one of the older layout with "profile" elements directly under the root
// (the file is then kept beside as it was with the extension ".bak").
std::unique_ptr<IXMLCodeFormatType> LoadCodeFormat(const QString &fileName,
                                                   QString *error = nullptr);
// Appends a profile named "Default" with the default option values; the last profile's name is
// left as it is.
void AddDefaultCodeFormatProfile(IXMLCodeFormatType &document);
// Writes the 38 default values, in element order, into one profile.
void WriteDefaultCodeFormatProfile(IXMLCodeFormatProfileType &profile);
