#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a message page of N classic reports, as the parse benchmark builds it, for whole-process timings:

    bench/make_page.py 10000 > /tmp/page.txt
    time build/ci/app/talvir-cli parse /tmp/page.txt > /tmp/parse.out;  time grep -c 'Сырьё на ' /tmp/page.txt > /tmp/grep.out
    (output to files: with its output on /dev/null grep stops at the first match)
"""
import sys


def number(value):
    digits = str(value)
    out = ""
    for i, d in enumerate(digits):
        if i > 0 and (len(digits) - i) % 3 == 0:
            out += "."
        out += d
    return out


def page(reports):
    parts = ["Сообщения\r\nДата\tОт\tТема\r\n"]
    for i in range(reports):
        coords = f"{1 + i % 9}:{1 + i % 499}:{1 + i % 15}"
        when = f"10-{'0' if i % 28 < 9 else ''}{1 + i % 28} 12:{10 + i % 50}:07"
        parts.append(f"{when}\tКомандование флотом\tРазведданные с Колония {i} [{coords}]\r\n")
        parts.append(f"Сырьё на Колония {i} [{coords}] (Игрок 'Игрок на {i}')\r\nна {when}\r\n")
        parts.append(f"металла:\t{number(125000 + 17 * i)}\tкристалла:\t{number(60432 + 11 * i)}\r\n")
        parts.append(f"дейтерия:\t{number(9810 + i)}\tэнергии:\t{number(2450 + i)}\r\n")
        parts.append(f"Флоты\r\nМалый транспорт\t{i % 40}\tБольшой транспорт\t{i % 7}\r\n"
                     f"Лёгкий истребитель\t{number(150 * (i % 11))}\tЛинкор\t{i % 5}\r\n")
        parts.append(f"Оборона\r\nРакетная установка\t{i % 300}\tЛёгкий лазер\t{i % 200}\r\n"
                     f"Пушка Гаусса\t{i % 9}\tМалый щитовой купол\t1\r\n")
        parts.append("Постройки\r\nРудник по добыче металла\t24\tРудник по добыче кристалла\t21\r\n"
                     "Синтезатор дейтерия\t18\tСолнечная электростанция\t22\r\nФабрика роботов\t10\tВерфь\t8\r\n")
        parts.append("Исследования\r\nШпионаж\t9\tКомпьютерная технология\t10\r\nОружейная технология\t8\t"
                     "Щитовая технология\t7\r\n")
        parts.append(f"Шанс на защиту от шпионажа: {i % 60} %\r\nАтака\r\n")
        parts.append(f"{when}\tКомандование флотом\tВозвращение флота\r\nВаш флот возвращается с планеты "
                     f"Колония [{coords}] на планету Родина [1:1:1].\r\n")
        if i % 10 == 0:
            parts.append(f"{when}\tКосмическое наблюдение\tШпионаж\r\nЧужой флот с планеты Застава [1:2:3] был "
                         "обнаружен вблизи от планеты Родина [1:1:1]. Шанс на защиту от шпионажа: 55 %\r\n")
    return "".join(parts)


if __name__ == "__main__":
    sys.stdout.buffer.write(page(int(sys.argv[1]) if len(sys.argv) > 1 else 10000).encode("utf-8"))
