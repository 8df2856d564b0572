#!/usr/bin/env python3
"""Writes the finished translations of a Qt Linguist file as a gettext .po.

    ts-to-po.py IN.ts OUT.po

The windows' texts are translated once, in the .ts files; the Windows window
reads them through the core's .mo reader. Each text keeps its Qt context as
its msgctxt; a numerus text becomes a plural entry whose two English forms
are the one source text, as Qt has it.
"""
import sys
import xml.etree.ElementTree as ElementTree


def quoted(text):
    text = text.replace("\\", "\\\\").replace('"', '\\"')
    text = text.replace("\n", "\\n").replace("\t", "\\t")
    return '"' + text + '"'


def entries(root):
    for context in root.iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                continue
            source = message.findtext("source", "")
            forms = [form.text or "" for form in translation.iter("numerusform")]
            if message.get("numerus") == "yes":
                if forms and all(forms):
                    yield name, source, forms
            elif translation.text:
                yield name, source, [translation.text]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: ts-to-po.py IN.ts OUT.po")
    root = ElementTree.parse(sys.argv[1]).getroot()
    language = root.get("language", "").split("_")[0]
    # The plural rule of the languages we have: German one form for 1, French for 0 and 1.
    rules = {"de": "nplurals=2; plural=(n != 1);", "fr": "nplurals=2; plural=(n > 1);"}
    if language not in rules:
        sys.exit(f"ts-to-po.py: no plural rule for the language '{language}' of {sys.argv[1]}")
    lines = ['msgid ""', 'msgstr ""',
             quoted("Project-Id-Version: karbules\n"),
             quoted("PO-Revision-Date: 2026-12-19 00:00+0000\n"),
             quoted("Last-Translator: the Karbules authors\n"),
             quoted("Language-Team: the Karbules authors\n"),
             quoted("MIME-Version: 1.0\n"),
             quoted("Content-Type: text/plain; charset=UTF-8\n"),
             quoted("Content-Transfer-Encoding: 8bit\n"),
             quoted(f"Language: {language}\n"),
             quoted(f"Plural-Forms: {rules[language]}\n"), ""]
    for context, source, forms in entries(root):
        lines.append("msgctxt " + quoted(context))
        lines.append("msgid " + quoted(source))
        if len(forms) == 1 and "%n" not in source and "%Ln" not in source:
            lines.append("msgstr " + quoted(forms[0]))
        else:
            lines.append("msgid_plural " + quoted(source))
            for index, form in enumerate(forms):
                lines.append(f"msgstr[{index}] " + quoted(form))
        lines.append("")
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
