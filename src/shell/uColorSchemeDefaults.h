#pragma once

#include "shell/uColorScheme.h"

// The built-in colour schemes a highlighter is reset to, each in its attribute order (sorted by
// name without regard to case).
enum class TSchemeDefaults
{
    Web, // all attributes of the web syntax engine
    CSharp,
    Java,
    VBScript,
    Perl,
    Python,
    Ruby,
    Sql,
    Uri,
};

QList<TColorSchemeEntry> DefaultColorScheme(TSchemeDefaults which);

// The slices of the web engine's attribute list, by position.
struct TWebSchemeSlice
{
    int First;
    int Last;
    const char *Prefix; // of the stored names
};
inline constexpr TWebSchemeSlice WebSliceCss{0, 15, "Css: "};
inline constexpr TWebSchemeSlice WebSliceEs{16, 23, "Es: "};
inline constexpr TWebSchemeSlice WebSliceGlobal{24, 24, "Global: "};
inline constexpr TWebSchemeSlice WebSliceMarkup{25, 37, "ML: "};
inline constexpr TWebSchemeSlice WebSlicePhp{38, 53, "PHP: "};

// The inactive-language section a reset writes: white background, the intelligent-highlighting
// colour in name form, no style; four lines with its section line.
QString InactiveSchemeSection(qint32 intelligentColor);

// The text of a web scheme reset: the 54 sections of `current` in their order, the sections of
// `slice` taken from the defaults and the inactive section from its template.
QString WebSchemeResetText(const QList<TColorSchemeEntry> &current, TWebSchemeSlice slice,
                           qint32 intelligentColor);
