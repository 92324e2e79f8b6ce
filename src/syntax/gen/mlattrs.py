#!/usr/bin/env python3
"""Derives the markup attribute availability (which attribute is allowed on which tag in which
markup version) from the W3C DTDs of HTML 4.01 and XHTML 1.0 (Debian package w3c-sgml-lib,
unpacked with `apt-get download w3c-sgml-lib && dpkg-deb -x`), plus the WML 1.1-1.3 attribute
lists written out below. Prints the C++ rows of WebMLTablesAttr.inc.

usage: mlattrs.py DTD_ROOT > WebMLTablesAttr.inc
  DTD_ROOT: .../usr/share/xml/w3c-sgml-lib/schema/dtd
"""
import os
import re
import sys

TAGS = """a abbr access acronym address anchor applet area b base basefont bdo big blockquote body
br button caption card center cite code col colgroup dd del dfn dir div dl do dt em fieldset font
form frame frameset go h1 h2 h3 h4 h5 h6 head hr html i iframe img input ins isindex kbd label
legend li link map menu meta noframes noop noscript object ol onevent optgroup option p param
postfield pre prev q refresh s samp script select setvar small span strike strong style sub sup
table tbody td template textarea tfoot th thead timer title tr tt u ul var wml xml""".split()

ATTRS = """abbr accept accept-charset accesskey action align alink alt archive axis background
bgcolor border cache-control cellpadding cellspacing char charoff charset checked cite class
classid clear code codebase codetype color cols colspan columns compact content coords data
datafld dataformatas datapagesize datasrc datetime declare defer dir disabled domain emptyok
encoding enctype event face for format forua frame frameborder headers height href hreflang
hspace http-equiv id iname ismap ivalue label lang language link localsrc longdesc marginheight
marginwidth maxlength media method mode multiple name newcontext nohref noresize noshade nowrap
object onblur onchange onclick ondblclick onenterbackward onenterforward onfocus onkeydown
onkeypress onkeyup onload onmousedown onmousemove onmouseout onmouseover onmouseup onpick onreset
onselect onsubmit ontimer onunload optional ordered path profile prompt readonly rel rev rows
rowspan rules scheme scope scrolling selected sendreferer shape size span src standby start style
summary tabindex target text title type usemap valign value valuetype version vlink vspace width
xml:lang xml:space xmlns""".split()

assert len(TAGS) == 106 and TAGS == sorted(TAGS), len(TAGS)
assert len(ATTRS) == 147 and ATTRS == sorted(ATTRS), len(ATTRS)

HTML_FILES = [
    ("REC-html401-19991224", "strict.dtd"),
    ("REC-html401-19991224", "loose.dtd"),
    ("REC-html401-19991224", "frameset.dtd"),
    ("REC-xhtml1-20020801", "xhtml1-strict.dtd"),
    ("REC-xhtml1-20020801", "xhtml1-transitional.dtd"),
    ("REC-xhtml1-20020801", "xhtml1-frameset.dtd"),
]
PUBLIC_FILES = {"-//W3C//DTD HTML 4.01 Transitional//EN": "loose.dtd"}


class Dtd:
    def __init__(self, folder):
        self.folder = folder
        self.pe = {}
        self.attlists = []  # (element names, attribute names)

    def expand(self, text, depth=0):
        def ref(m):
            v = self.pe.get(m.group(1))
            if v is None or isinstance(v, tuple):
                return ""
            return self.expand(v, depth + 1)
        return re.sub(r"%([\w.\-]+);?", ref, text)

    def run_file(self, name):
        with open(os.path.join(self.folder, name), encoding="latin-1") as f:
            self.run(f.read())

    def run(self, text):
        i = 0
        n = len(text)
        while i < n:
            if text.startswith("<!--", i):
                j = text.find("-->", i + 4)
                i = n if j < 0 else j + 3
            elif text.startswith("<![", i):
                j = text.index("[", i + 3)
                keyword = self.expand(text[i + 3:j]).strip()
                end = self.section_end(text, j + 1)
                if keyword == "INCLUDE":
                    self.run(text[j + 1:end])
                i = end + 3
            elif text.startswith("<!", i):
                j = self.decl_end(text, i)
                self.declaration(text[i + 2:j])
                i = j + 1
            elif text[i] == "%":
                m = re.match(r"%([\w.\-]+);?", text[i:])
                if m:
                    v = self.pe.get(m.group(1))
                    if isinstance(v, tuple):
                        if v[0].endswith(".dtd"):
                            self.run_file(v[0])
                    elif v is not None:
                        self.run(v)
                    i += m.end()
                else:
                    i += 1
            else:
                i += 1

    @staticmethod
    def section_end(text, i):
        depth = 1
        while True:
            a = text.find("<![", i)
            b = text.find("]]>", i)
            if a >= 0 and a < b:
                depth += 1
                i = a + 3
            else:
                depth -= 1
                if depth == 0:
                    return b
                i = b + 3

    @staticmethod
    def decl_end(text, i):
        q = None
        j = i + 2
        while j < len(text):
            c = text[j]
            if q:
                if c == q:
                    q = None
            elif c in "\"'":
                q = c
            elif text.startswith("--", j):
                k = text.find("--", j + 2)
                j = len(text) if k < 0 else k + 2
                continue
            elif c == ">":
                return j
            j += 1
        return j

    def declaration(self, body):
        body = re.sub(r"--.*?--", " ", body, flags=re.S)  # SGML comments inside declarations
        m = re.match(r"ENTITY\s+%\s+([\w.\-]+)\s+(.*)$", body, re.S)
        if m:
            name, rest = m.group(1), m.group(2).strip()
            if name in self.pe:
                return
            lit = re.match(r"(['\"])(.*?)\1", rest, re.S)
            if rest.startswith("PUBLIC") or rest.startswith("SYSTEM"):
                lits = re.findall(r"\"([^\"]*)\"", rest)
                sysid = lits[1] if rest.startswith("PUBLIC") and len(lits) > 1 else (
                    lits[0] if rest.startswith("SYSTEM") else None)
                if sysid is None:
                    sysid = PUBLIC_FILES.get(lits[0], "")
                self.pe[name] = (os.path.basename(sysid),)
            elif lit:
                self.pe[name] = lit.group(2)
            return
        m = re.match(r"ATTLIST\s+(.*)$", body, re.S)
        if m:
            self.attlist(self.expand(m.group(1)))

    def attlist(self, text):
        toks = re.findall(r"\([^)]*\)|\"[^\"]*\"|'[^']*'|[^\s()\"']+", text)
        if not toks:
            return
        head = toks[0]
        elements = [e.strip().lower() for e in head.strip("()").split("|")]
        attrs = []
        k = 1
        while k < len(toks):
            name = toks[k]
            k += 1
            if k < len(toks) and toks[k] == "NOTATION":
                k += 1
            k += 1  # type
            if k < len(toks) and toks[k] == "#FIXED":
                k += 2
            else:
                k += 1  # #REQUIRED, #IMPLIED or a default value
            attrs.append(name.lower() if name.lower() in ATTRS else name)
        self.attlists.append((elements, attrs))


# WML 1.1, 1.2 and 1.3 attribute lists (id and class are on every element; xml:lang where noted).
WML_COMMON = ["id", "class"]
WML = {
    "wml": ["xml:lang"],
    "card": ["title", "newcontext", "ordered", "xml:lang", "onenterforward", "onenterbackward",
             "ontimer"],
    "do": ["type", "label", "name", "optional", "xml:lang"],
    "onevent": ["type"],
    "head": [],
    "template": ["onenterforward", "onenterbackward", "ontimer"],
    "access": ["domain", "path"],
    "meta": ["http-equiv", "name", "forua", "content", "scheme"],
    "go": ["href", "sendreferer", "method", "accept-charset", "enctype@12", "cache-control@13"],
    "prev": [],
    "refresh": [],
    "noop": [],
    "postfield": ["name", "value"],
    "setvar": ["name", "value"],
    "select": ["title", "name", "value", "iname", "ivalue", "multiple", "tabindex", "xml:lang"],
    "optgroup": ["title", "xml:lang"],
    "option": ["value", "title", "onpick", "xml:lang"],
    "input": ["name", "type", "value", "format", "emptyok", "size", "maxlength", "tabindex",
              "title", "accesskey@12", "xml:lang"],
    "fieldset": ["title", "xml:lang"],
    "timer": ["name", "value"],
    "img": ["alt", "src", "localsrc", "vspace", "hspace", "align", "height", "width", "xml:lang"],
    "anchor": ["title", "accesskey@12", "xml:lang"],
    "a": ["href", "title", "accesskey@12", "xml:lang"],
    "table": ["title", "align", "columns", "xml:lang"],
    "tr": [],
    "td": ["xml:lang"],
    "em": ["xml:lang"], "strong": ["xml:lang"], "b": ["xml:lang"], "i": ["xml:lang"],
    "u": ["xml:lang"], "big": ["xml:lang"], "small": ["xml:lang"],
    "p": ["align", "mode", "xml:lang"],
    "br": [],
    "pre@12": ["xml:space"],
}


def main():
    root = sys.argv[1]
    sets = {(a, v): set() for a in ATTRS for v in range(9)}
    unknown = set()
    for v, (folder, name) in enumerate(HTML_FILES):
        d = Dtd(os.path.join(root, folder))
        d.run_file(name)
        for elements, attrs in d.attlists:
            for e in elements:
                if e not in TAGS:
                    unknown.add(e)
                    continue
                for a in attrs:
                    if a in ATTRS:
                        sets[(a, v)].add(e)
                    else:
                        unknown.add(a)
    for v in range(6, 9):
        wml_minor = v - 5  # 1, 2, 3
        for tag, attrs in WML.items():
            tag, _, since = tag.partition("@")
            if since and wml_minor < int(since) - 10:
                continue
            for a in WML_COMMON + attrs:
                a, _, since = a.partition("@")
                if since and wml_minor < int(since) - 10:
                    continue
                sets[(a, v)].add(tag)
    for v in range(3, 9):
        sets[("version", v)].add("xml")
        sets[("encoding", v)].add("xml")
    if unknown:
        print("// names in the DTDs outside the tables: " + " ".join(sorted(unknown)))
    print("// Generated by gen/mlattrs.py: for each attribute id and markup version 0-8, the tags")
    print("// (as two 64-bit words of tag-id bits) on which the attribute is allowed.")
    for a in ATTRS:
        row = []
        for v in range(9):
            bits = 0
            for t in sets[(a, v)]:
                bits |= 1 << TAGS.index(t)
            row.append("{0x%016xull, 0x%016xull}" % (bits & (2**64 - 1), bits >> 64))
        print("    {{%s}}, // %s" % (", ".join(row), a))


main()
