#!/usr/bin/env python3
"""Lists the hooks of the program that still run on an empty body.

A hook is a virtual member function of a class in src/. Its body is empty
when it does nothing, only answers a constant, or only writes a log line.
Such a hook counts as left open when no class in src/ that derives from its
class overrides it: the program then runs the empty body. The hooks in
BEWUST_LEEG are left empty on purpose and are not counted.

Usage (from the project root, or give the root as the argument):
  python3 scripts/lege-haken.py [--lijst] [root]
Exits 1 while any hook is left open; with --lijst it only prints the list and
the count and exits 0.
"""
import re
import sys
from pathlib import Path

# Hooks whose empty body is right for the program, each with the reason.
BEWUST_LEEG = {
    "OpenHelpOnderwerp": "the help file is not shipped: the request is logged with its topic",
    "SchrijfTestLog": "writing the log line is all the hook has to do",
    "LogLeesEvents": "writing the log line is all the hook has to do",
    "ToonInformatie": "message box seam that tests override; the program shows the box",
    "ToonMeldingBox": "message box seam that tests override; the program shows the box",
    "ToonNetwerkBox": "message box seam that tests override; the program shows the box",
    "ToonKruisingBox": "message box seam that tests override; the program shows the box",
    "VrijgevenVirtueelPunt": "a virtual detector point keeps no owner to forget",
    "DinamoNoodstop": "DINAMO has no stop message: its block cards send step 0 while the stop is on",
    "HccmBezigWissen": "the HCCM transfers end within their call: no busy mark outlives one",
    "HccmPoortBezig": "nothing sets the HCCM busy mark, so the port never counts as busy",
    "IsBlokReserverend": "no locomotive is said to reserve whole blocks: one with a next block keeps the run busy",
    "IBResetBewaking": "nothing switches the Intellibox reset watch on: a quiet layout gives no events, which is no reset",
}

# Calls that only write a log line.
LOGROEP = re.compile(r"^(?:[\w:]+(?:::|\.|->))?(?:LogRegel|SchrijfLog|SchrijfTestLog|CommLogging|Aanvullen|"
                     r"qDebug|qInfo|qWarning)\s*\(")
# Answers that are constants: literals, {}, nullptr, std::nullopt, kNaam, a
# value of an enumeration or class scope (Soort::Geen), and an empty object
# such as std::string() or TLijst{}.
CONSTANTE = re.compile(r"^(?:true|false|nullptr|std::nullopt|\{\}|-?[\d.]+[fFuUlL]*|'(?:[^'\\]|\\.)*'|"
                       r"\"(?:[^\"\\]|\\.)*\"|(?:\w+::)*k[A-Z]\w*|(?:[A-Z]\w*::)+\w+|"
                       r"(?:std::[\w:<>, ]+|[QT][A-Z]\w*(?:<[\w:<>, ]*>)?)(?:\(\s*\)|\{\s*\}))$")


def zonder_commentaar(tekst):
    """The source with comments blanked out (line breaks kept), strings kept."""
    uit, i, n = [], 0, len(tekst)
    while i < n:
        c = tekst[i]
        if tekst.startswith("//", i):
            j = tekst.find("\n", i)
            j = n if j < 0 else j
            uit.append(" " * (j - i))
            i = j
        elif tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            uit.append(re.sub(r"[^\n]", " ", tekst[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and tekst[j] != c:
                j += 2 if tekst[j] == "\\" else 1
            uit.append(tekst[i:j + 1])
            i = j + 1
        else:
            uit.append(c)
            i += 1
    return "".join(uit)


def sluitend(tekst, open_pos, open_t="{", sluit_t="}"):
    """Index of the bracket that closes the one at open_pos (strings skipped)."""
    diepte, i, n = 0, open_pos, len(tekst)
    while i < n:
        c = tekst[i]
        if c in "\"'":
            j = i + 1
            while j < n and tekst[j] != c:
                j += 2 if tekst[j] == "\\" else 1
            i = j + 1
            continue
        if c == open_t:
            diepte += 1
        elif c == sluit_t:
            diepte -= 1
            if diepte == 0:
                return i
        i += 1
    return n - 1


def opdrachten(romp):
    """The statements of a body, split at ';' outside brackets."""
    delen, diepte, begin = [], 0, 0
    for i, c in enumerate(romp):
        if c in "([{":
            diepte += 1
        elif c in ")]}":
            diepte -= 1
        elif c == ";" and diepte == 0:
            delen.append(romp[begin:i].strip())
            begin = i + 1
    rest = romp[begin:].strip()
    if rest:
        delen.append(rest)
    return [d for d in delen if d]


def soort_leeg(romp):
    """Why a body counts as empty, or None when it does real work."""
    delen = [d for d in opdrachten(romp) if not re.match(r"^\(void\)\s*\w+$", d)]
    if not delen:
        return "doet niets"
    antwoord = None
    if delen[-1].startswith("return"):
        waarde = delen[-1][len("return"):].strip()
        if not CONSTANTE.match(waarde):
            return None
        antwoord = delen.pop()
    if any(not LOGROEP.match(d) for d in delen):
        return None
    if delen:
        return "logt alleen"
    return "antwoordt een constante" if antwoord else "doet niets"


def telkomma(params):
    """The number of parameters in a parameter list."""
    params = params.strip()
    if not params or params == "void":
        return 0
    diepte, aantal = 0, 1
    for c in params:
        if c in "(<[{":
            diepte += 1
        elif c in ")>]}":
            diepte -= 1
        elif c == "," and diepte == 0:
            aantal += 1
    return aantal


KLASSE = re.compile(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::\s*([^{;()]*))?\{")


def lees_klassen(bestanden):
    """Every class: its bases, its virtual members and the names it overrides."""
    klassen = []
    for pad, tekst in bestanden.items():
        for m in KLASSE.finditer(tekst):
            open_pos = m.end() - 1
            eind = sluitend(tekst, open_pos)
            basen = [re.sub(r"<.*", "", b.split()[-1]).split("::")[-1]
                     for b in (m.group(2) or "").split(",") if b.strip()]
            virtueel, overschreven, leden = [], set(), set()
            i = open_pos + 1
            while i < eind:
                c = tekst[i]
                if c == "{":  # a nested body: skipped here, found on its own
                    i = sluitend(tekst, i) + 1
                    continue
                if tekst.startswith("virtual", i) and not re.match(r"\w", tekst[i - 1]) and \
                        not re.match(r"\w", tekst[i + 7]):
                    decl = re.match(r"virtual\s+[^;{]*?(~?\w+)\s*\(", tekst[i:])
                    if decl:
                        haak = i + decl.end() - 1
                        sluit = sluitend(tekst, haak, "(", ")")
                        j = sluit + 1
                        while j < eind and tekst[j] not in ";{":
                            j += 1
                        staart = tekst[sluit + 1:j]
                        regel = tekst.count("\n", 0, i) + 1
                        lid = {"naam": decl.group(1), "pad": pad, "regel": regel,
                               "params": telkomma(tekst[haak + 1:sluit]), "romp": None,
                               "puur": re.search(r"=\s*(0|default|delete)\b", staart) is not None}
                        if re.search(r"\b(override|final)\b", staart):
                            overschreven.add(decl.group(1))
                        if j < eind and tekst[j] == "{":
                            k = sluitend(tekst, j)
                            lid["romp"] = tekst[j + 1:k]
                            j = k
                        virtueel.append(lid)
                        i = j + 1
                        continue
                om = re.match(r"(~?\w+)\s*\(", tekst[i:]) if re.match(r"[A-Za-z_~]", c) and \
                    not re.match(r"\w", tekst[i - 1]) else None
                if om:
                    haak = i + om.end() - 1
                    sluit = sluitend(tekst, haak, "(", ")")
                    j = sluit + 1
                    while j < eind and tekst[j] not in ";{":
                        j += 1
                    if re.search(r"\b(override|final)\b", tekst[sluit + 1:j]):
                        overschreven.add(om.group(1))
                    elif not re.search(r"\bstatic\s[^;{}()]*$", tekst[max(open_pos + 1, i - 200):i]):
                        # Without the keyword a member of the same name and
                        # parameter count still overrides a base's virtual.
                        leden.add((om.group(1), telkomma(tekst[haak + 1:sluit])))
                    i = j if j < eind and tekst[j] == "{" else j + 1
                    continue
                i += 1
            klassen.append({"naam": m.group(1), "basen": basen, "virtueel": virtueel,
                            "overschreven": overschreven, "leden": leden})
    return klassen


DEFINITIE = re.compile(r"\b(\w+)::(~?\w+)\s*\(")


def definities(bestanden):
    """The bodies of members defined outside their class, by (class, name),
    each with its number of parameters."""
    index = {}
    for tekst in bestanden.values():
        for m in DEFINITIE.finditer(tekst):
            haak = m.end() - 1
            sluit = sluitend(tekst, haak, "(", ")")
            j = sluit + 1
            while j < len(tekst) and tekst[j] not in ";{}":
                j += 1
            if j < len(tekst) and tekst[j] == "{":
                index.setdefault((m.group(1), m.group(2)), []).append(
                    (telkomma(tekst[haak + 1:sluit]), tekst[j + 1:sluitend(tekst, j)]))
    return index


def open_haken(root):
    src = root / "src"
    bestanden = {p.relative_to(root): zonder_commentaar(p.read_text(encoding="utf-8", errors="replace"))
                 for p in sorted(src.rglob("*")) if p.suffix in (".h", ".cpp")}
    klassen = lees_klassen(bestanden)
    buiten = definities(bestanden)
    afgeleid = {}
    for k in klassen:
        for b in k["basen"]:
            afgeleid.setdefault(b, set()).add(k["naam"])
    # What a class overrides; a derived class's own "virtual" of the same
    # name overrides as well.
    overschreven, leden = {}, {}
    for k in klassen:
        overschreven.setdefault(k["naam"], set()).update(k["overschreven"], (v["naam"] for v in k["virtueel"]))
        leden.setdefault(k["naam"], set()).update(k["leden"])

    def afstammelingen(naam):
        gezien, rij = set(), [naam]
        while rij:
            for d in afgeleid.get(rij.pop(), ()):
                if d not in gezien:
                    gezien.add(d)
                    rij.append(d)
        return gezien

    open_lijst = []
    for k in klassen:
        for lid in k["virtueel"]:
            if lid["puur"] or lid["naam"].startswith("~") or lid["naam"] in BEWUST_LEEG:
                continue
            if lid["naam"] in k["overschreven"]:
                continue  # an override itself, not a hook of this class
            rompen = [lid["romp"]] if lid["romp"] is not None else \
                [r for n, r in buiten.get((k["naam"], lid["naam"]), []) if n == lid["params"]]
            soorten = [soort_leeg(r) for r in rompen]
            if not soorten or any(s is None for s in soorten):
                continue
            if any(lid["naam"] in overschreven.get(d, ()) or (lid["naam"], lid["params"]) in leden.get(d, ())
                   for d in afstammelingen(k["naam"])):
                continue
            open_lijst.append((str(lid["pad"]), lid["regel"], k["naam"], lid["naam"], soorten[0]))
    return sorted(set(open_lijst))


def main(args):
    alleen_lijst = "--lijst" in args
    rest = [a for a in args if a != "--lijst"]
    root = Path(rest[0]) if rest else Path.cwd()
    if not (root / "src").is_dir():
        print(f"geen src/ in {root}", file=sys.stderr)
        return 2
    haken = open_haken(root)
    for pad, regel, klasse, naam, soort in haken:
        print(f"{pad}:{regel} {klasse}::{naam} ({soort})")
    print(f"{len(haken)} haken zonder eigen invulling")
    return 0 if alleen_lijst or not haken else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
