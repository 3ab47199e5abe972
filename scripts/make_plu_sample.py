#!/usr/bin/env python3
"""Writes examples/plu_sample.txt: a realistic PLU import file (UTF-8 with byte-order mark, CR LF).

Every value is already in the form an upload writes it back (the 48 export columns, prices in their
shortest form, date-times as "YYYY-MM-DD HH:MM:01", tax rates with two decimals, protocolVarietas 0),
and the rows are in PLU-number order, so a download followed by an upload reproduces the file byte for
byte. Usage: scripts/make_plu_sample.py [rows] [output]
"""
import random
import sys

COLUMNS = ["LFCode", "ItemCode", "Department", "Name1", "Name2", "Name3", "Label1", "Label2",
           "BarcodeType1", "BarcodeType2", "UnitPrice", "WeightUnit", "TareWeight", "ProducedDateTime",
           "PackageDate", "PackageTime", "ValidDays", "FreshDays", "ValidDateCountF", "ProducedDateF",
           "PackageDateF", "ValidDateF", "FreshDateF", "DiscountFlag", "DiscountUnitPrice",
           "DiscountStartDateTime", "DiscountEndDateTime", "ChangePriceFlag", "ChangePriceMax",
           "ChangePriceMin", "YHMsgNo", "YHMsgDept", "LotNumber", "MaxWeight", "MinWeight", "OncePcs",
           "VipPrice", "TaxRate", "discountRate", "IceRate", "customPcs", "datePrintFlag",
           "aiShowPriority", "protocolVarietas", "trayID", "PackageHeight", "PcsPrice", "SpeedCode"]

LATIN = ["Apples Gala", "Bananas", "Pears Conference", "Oranges Navel", "Lemons", "Kiwi Gold",
         "Tomatoes Vine", "Cucumber", "Carrots", "Potatoes Yukon", "Onions Red", "Garlic",
         "Beef Mince", "Chicken Breast", "Pork Loin", "Lamb Chops", "Salmon Fillet", "Cod Loin",
         "Prawns King", "Cheddar Mature", "Gouda Young", "Brie", "Emmental", "Parmesan",
         "Ham Smoked", "Salami Milano", "Chorizo", "Olives Green", "Feta", "Sourdough Loaf",
         "Croissant", "Baguette", "Rye Bread", "Walnuts", "Almonds", "Cashews", "Dates Medjool",
         "Caf\u00e9 Beans Arabica", "M\u00fcsli Crunchy", "Pur\u00e9e Apple"]
CJK = ["\u82f9\u679c", "\u9999\u8549", "\u6a59\u5b50", "\u8461\u8404", "\u897f\u74dc",
       "\u8349\u8393", "\u725b\u8089", "\u732a\u8089", "\u9e21\u80f8\u8089", "\u4e09\u6587\u9c7c",
       "\u5927\u867e", "\u8c46\u8150", "\u767d\u83dc", "\u571f\u8c46", "\u897f\u7ea2\u67ff",
       "\u9762\u5305", "\u5976\u916a", "\u706b\u817f", "\u5927\u7c73", "\u7eff\u8336"]
ORIGINS = ["\u5c71\u4e1c\u70df\u53f0", "\u65b0\u7586\u963f\u514b\u82cf", "\u4e91\u5357\u6606\u660e",
           "Spain", "New Zealand", "Chile", "Netherlands", "\u798f\u5efa\u6f33\u5dde"]
GRADES = ["\u7279\u7ea7", "\u4e00\u7ea7", "Grade A", "Organic", "\u7cbe\u9009"]


def price(rng, low, high):
    cents = rng.randint(low, high)
    text = f"{cents // 100}.{cents % 100:02d}".rstrip("0").rstrip(".")
    return text


def date_time(rng):
    return (f"{rng.randint(2023, 2026):04d}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d} "
            f"{rng.randint(0, 23):02d}:{rng.randint(0, 59):02d}:01")


def name1(rng, i):
    kind = i % 5
    if kind == 0:
        return f"{rng.choice(CJK)} {rng.choice(GRADES)}"
    if kind == 1:
        return rng.choice(LATIN)
    if kind == 2:
        # long enough to continue in NameExpand (more than 40 bytes in code page 936)
        return (f"{rng.choice(CJK)}{rng.choice(ORIGINS)}{rng.choice(GRADES)}"
                f"\u65b0\u9c9c\u76f4\u4f9b\u6bcf\u65e5\u5230\u8d27\u7cbe\u54c1\u793c\u76d2\u88c5")
    if kind == 3:
        return f"{rng.choice(LATIN)} - {rng.choice(ORIGINS)} {rng.choice(GRADES)} selection, per kg"
    return f"{rng.choice(LATIN)}{{$09}}{rng.choice(CJK)}"


def row(rng, i, lf_code):
    discount = rng.random() < 0.3
    return [
        str(lf_code),
        str(rng.randint(1, 9999999999999)),
        str(rng.randint(1, 99)),
        name1(rng, i),
        rng.choice(ORIGINS),
        rng.choice(["", rng.choice(GRADES), "Keep cool"]),
        str(rng.randint(0, 16)),
        str(rng.randint(0, 16)),
        str(rng.randint(0, 20)),
        str(rng.randint(0, 20)),
        price(rng, 50, 99999),
        str(rng.randint(0, 4)),
        str(rng.choice([0, 0, 5, 10, 25, 120])),
        date_time(rng),
        str(rng.randint(0, 365)),
        str(rng.randint(0, 23)),
        str(rng.choice([0, 3, 7, 14, 30, 180, 365])),
        str(rng.choice([0, 1, 2, 3, 5])),
        str(rng.randint(0, 1)),
        str(rng.randint(0, 3)),
        str(rng.randint(0, 3)),
        str(rng.randint(0, 3)),
        str(rng.randint(0, 3)),
        "1" if discount else "0",
        price(rng, 40, 80000) if discount else "0",
        date_time(rng) if discount else "1899-12-30 00:00:01",
        date_time(rng) if discount else "1899-12-30 00:00:01",
        str(rng.randint(0, 1)),
        str(rng.choice([0, 9999, 50000])),
        str(rng.choice([0, 10, 100])),
        str(rng.randint(0, 500)),
        str(rng.randint(0, 99)),
        f"LOT{rng.randint(2023, 2026)}-{rng.randint(1, 99999):05d}",
        str(rng.choice([0, 15000, 30000])),
        str(rng.choice([0, 20, 40])),
        str(rng.randint(0, 12)),
        price(rng, 0, 90000),
        f"{rng.choice([0, 6, 9, 13, 17])}.00",
        str(rng.choice([0, 5, 10, 20])),
        str(rng.choice([0, 1, 2])),
        rng.choice(["", "pcs", "box", "\u76d2", "\u888b"]),
        str(rng.randint(0, 1)),
        str(rng.randint(0, 9)),
        "0",
        str(rng.choice([0, 1, 2, 3, 1001])),
        str(rng.choice([0, 120, 250])),
        price(rng, 0, 5000),
        rng.choice(["", f"{rng.randint(1, 999)}", f"K{rng.randint(10, 99)}"]),
    ]


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 300
    out = sys.argv[2] if len(sys.argv) > 2 else "examples/plu_sample.txt"
    rng = random.Random(20240305)
    codes = sorted(rng.sample(range(1, 99999999), rows))
    lines = ["\t".join(COLUMNS)] + ["\t".join(row(rng, i, code)) for i, code in enumerate(codes)]
    limits = {"Name1": 100, "Name2": 40, "Name3": 40, "LotNumber": 20, "customPcs": 10, "SpeedCode": 40}
    for line in lines[1:]:
        values = line.split("\t")
        assert len(values) == len(COLUMNS)
        for column, limit in limits.items():
            value = values[COLUMNS.index(column)].replace("{$09}", "\t")
            assert len(value.encode("gbk")) <= limit, (column, value)
    with open(out, "wb") as f:
        f.write(b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in lines).encode("utf-8"))


if __name__ == "__main__":
    main()
