#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
"""The common way to scrape the same pages, for scripts/bench.sh to measure the agent against:
a spider written with parsel (Scrapy's selectors) over results pages that curl has saved. For
each page in turn it takes every ad's fields with CSS selectors, writes them as JSON Lines to
stdout, and reads the next-page link as a spider that follows it would. Prints the number of
ads on stderr.

    parsel_spider.py PAGE-FILE...
"""
import json
import sys

from parsel import Selector


def main(files):
    ads = 0
    out = sys.stdout
    for name in files:
        with open(name, encoding="utf-8") as page:
            selector = Selector(text=page.read())
        for ad in selector.css("div.srl-item-cont"):
            record = {
                "id": ad.attrib.get("data-id"),
                "url": ad.css("meta[itemprop=url]::attr(content)").get(),
                "title": ad.css("meta[itemprop=name]::attr(content)").get(),
                "description": ad.css("meta[itemprop=description]::attr(content)").get(),
                "imageUrl": ad.css("meta[itemprop=image]::attr(content)").get(),
                "location": ad.css("p.srl-item-loc span::text").get(),
                "price": ad.css("meta[itemprop=price]::attr(content)").get(),
            }
            out.write(json.dumps(record, ensure_ascii=False) + "\n")
            ads += 1
        # Where a spider would go next.
        selector.xpath('//a[i[contains(@class, "icon-angle-right")]]/@href').get()
    print(ads, file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
