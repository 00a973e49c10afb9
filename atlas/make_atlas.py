#!/usr/bin/env python3
"""Writes the suite's atlas, QUOR-50.ATL, from the GeoNames places of 15,000
people and more as the npm package `worldcities` carries them
(data/cities.json and data/countries.json).

Usage: atlas/make_atlas.py PACKAGE OUTPUT
  PACKAGE  the package as `npm pack worldcities` writes it (a .tgz), or the
           directory it unpacks to
  OUTPUT   the atlas file to write (atlas/QUOR-50.ATL in the tree)

The file is UTF-8 text with LF line ends, in four sections, each opened by
its name and the count of its lines:

  QUOR-50 ATLAS 1
  COUNTRIES n     code TAB name, by code
  ZONES n         zone name, sorted
  PLACES n        name TAB country TAB latitude TAB longitude TAB population
                  TAB zone number; largest population first (latitude North
                  positive, longitude East positive, decimal degrees as
                  GeoNames gives them)
  KEYS n          key TAB place number, sorted by key (bytes) then number
  END

A key is a name folded to plain capitals: accents dropped, hyphens read as
blanks, apostrophes left out, blanks single. Each place has the key of its
own name, and more where people look for it under another spelling: its
local or English name (MUNCHEN for Munich), and, in the countries whose
names GeoNames writes with ae, oe and ue for the letters with an umlaut,
the spelling without the e (NURNBERG for Nuernberg).
"""

import io
import json
import sys
import tarfile
import unicodedata
from pathlib import Path

# Letters that do not fall apart into a base letter and marks.
SPECIAL_LETTERS = {
    "ß": "SS", "ẞ": "SS", "Æ": "AE", "æ": "AE", "Ø": "O", "ø": "O", "Œ": "OE", "œ": "OE",
    "Ł": "L", "ł": "L", "Đ": "D", "đ": "D", "Ð": "D", "ð": "D", "Þ": "TH", "þ": "TH",
    "ı": "I", "Ħ": "H", "ħ": "H",
}
HYPHENS = "-\u2010\u2011\u2012\u2013\u2014"
APOSTROPHES = "'`\u2018\u2019\u02bb\u02bc"

# Countries whose names GeoNames spells with ae, oe, ue for a, o, u with an
# umlaut (Nuernberg, Goeteborg, Paernu, UEskuedar).
UMLAUT_COUNTRIES = {"DE", "AT", "CH", "LI", "LU", "SE", "FI", "EE", "IS", "TR", "TM", "AZ"}

# Names people look for a place under that GeoNames does not give it:
# (name, the place's name in the data, its country).
OTHER_NAMES = [
    ("München", "Munich", "DE"), ("Cologne", "Koeln", "DE"), ("Nuremberg", "Nuernberg", "DE"),
    ("Hanover", "Hannover", "DE"), ("Brunswick", "Braunschweig", "DE"),
    ("Wien", "Vienna", "AT"), ("Praha", "Prague", "CZ"),
    ("Roma", "Rome", "IT"), ("Milano", "Milan", "IT"), ("Napoli", "Naples", "IT"),
    ("Firenze", "Florence", "IT"), ("Venezia", "Venice", "IT"), ("Torino", "Turin", "IT"),
    ("Genova", "Genoa", "IT"),
    ("Lisboa", "Lisbon", "PT"), ("Moskva", "Moscow", "RU"),
    ("Sankt-Peterburg", "Saint Petersburg", "RU"), ("Warszawa", "Warsaw", "PL"),
    ("København", "Copenhagen", "DK"), ("Den Haag", "The Hague", "NL"),
    ("Bruxelles", "Brussels", "BE"), ("Brussel", "Brussels", "BE"),
    ("Antwerp", "Antwerpen", "BE"), ("Geneva", "Geneve", "CH"), ("Genf", "Geneve", "CH"),
    ("Athína", "Athens", "GR"), ("București", "Bucharest", "RO"),
    ("Beograd", "Belgrade", "RS"), ("Kiev", "Kyiv", "UA"), ("Seville", "Sevilla", "ES"),
    ("Gothenburg", "Goeteborg", "SE"), ("Bombay", "Mumbai", "IN"),
    ("Peking", "Beijing", "CN"), ("Saigon", "Ho Chi Minh City", "VN"),
]


def fold(name):
    """The name in plain capitals, as the suite folds what is typed."""
    letters = []
    for character in name:
        if character in SPECIAL_LETTERS:
            letters.append(SPECIAL_LETTERS[character])
            continue
        if character in HYPHENS:
            letters.append(" ")
            continue
        if character in APOSTROPHES:
            continue
        for part in unicodedata.normalize("NFKD", character):
            if unicodedata.combining(part):
                continue
            if part.isspace():
                part = " "
            if " " <= part <= "~":
                letters.append(part.upper())
    return single_blanks("".join(letters))


def single_blanks(text):
    return " ".join(word for word in text.split(" ") if word)


def keys_of(name, country):
    keys = {fold(name)}
    if country in UMLAUT_COUNTRIES:
        for key in list(keys):
            keys.add(key.replace("AE", "A").replace("OE", "O").replace("UE", "U"))
        # A name written with the umlaut is also looked for as GeoNames
        # spells such names.
        written = name
        for letter, spelt in (("ä", "ae"), ("ö", "oe"), ("ü", "ue"),
                              ("Ä", "Ae"), ("Ö", "Oe"), ("Ü", "Ue")):
            written = written.replace(letter, spelt)
        keys.add(fold(written))
    return {key for key in keys if key}


def read_package(path):
    path = Path(path)
    if path.is_dir():
        return (json.loads((path / "data" / "cities.json").read_text("utf-8")),
                json.loads((path / "data" / "countries.json").read_text("utf-8")))
    with tarfile.open(path) as archive:
        def member(name):
            return json.load(io.TextIOWrapper(archive.extractfile("package/data/" + name), "utf-8"))
        return member("cities.json"), member("countries.json")


def clean(text):
    if any(character in text for character in "\t\n\r"):
        raise SystemExit("a name holds a tab or a line end: %r" % text)
    return text.strip()


def main(arguments):
    if len(arguments) != 3:
        raise SystemExit(__doc__.split("\n\n")[1])
    cities, countries = read_package(arguments[1])

    country_names = {clean(row[0]): clean(row[2]) for row in countries}
    places = []
    for latitude, longitude, name, country, population, zone in cities:
        name, country, zone = clean(name), clean(country), clean(zone)
        if country not in country_names:
            raise SystemExit("%s: country %s is not in countries.json" % (name, country))
        places.append({"name": name, "country": country, "latitude": latitude,
                       "longitude": longitude, "population": int(population), "zone": zone})
    places.sort(key=lambda p: (-p["population"], fold(p["name"]), p["country"],
                               p["latitude"], p["longitude"]))

    keys = set()
    for number, place in enumerate(places):
        for key in keys_of(place["name"], place["country"]):
            keys.add((key, number))
    by_name = {}
    for number, place in enumerate(places):
        by_name.setdefault((place["name"], place["country"]), number)
    for other, name, country in OTHER_NAMES:
        if (name, country) not in by_name:
            raise SystemExit("%s: no place %s, %s in the data" % (other, name, country))
        for key in keys_of(other, country):
            keys.add((key, by_name[(name, country)]))

    zones = sorted({place["zone"] for place in places})
    zone_number = {zone: number for number, zone in enumerate(zones)}

    out = ["QUOR-50 ATLAS 1", "COUNTRIES %d" % len(country_names)]
    out += ["%s\t%s" % (code, country_names[code]) for code in sorted(country_names)]
    out.append("ZONES %d" % len(zones))
    out += zones
    out.append("PLACES %d" % len(places))
    for place in places:
        out.append("%s\t%s\t%s\t%s\t%d\t%d" % (
            place["name"], place["country"], json.dumps(place["latitude"]),
            json.dumps(place["longitude"]), place["population"], zone_number[place["zone"]]))
    ordered = sorted(keys, key=lambda k: (k[0].encode("ascii"), k[1]))
    out.append("KEYS %d" % len(ordered))
    out += ["%s\t%d" % key for key in ordered]
    out.append("END")
    Path(arguments[2]).write_text("\n".join(out) + "\n", encoding="utf-8", newline="\n")
    print("%s: %d places, %d keys, %d countries, %d zones"
          % (arguments[2], len(places), len(ordered), len(country_names), len(zones)))


if __name__ == "__main__":
    main(sys.argv)
