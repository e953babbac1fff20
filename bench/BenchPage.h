// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message page the parse benchmarks read: every report in its message, a fleet return between reports
// and now and then the notice that someone spied on the user, as a browser copies the page.
#include <string>

namespace talvir::bench {

inline std::string number(int value)
{
    // Thousands separators as the game writes them: 1.250.000.
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += '.';
        grouped += digits[i];
    }
    return grouped;
}

// Reports first .. first + kReports - 1 (the planet name carries the number, so pages of other ranges hold
// other reports).
inline std::string generatePage(int kReports, int first = 0)
{
    std::string page = "Сообщения\r\nДата\tОт\tТема\r\n";
    for (int i = first; i < first + kReports; ++i) {
        const std::string coords =
            std::to_string(1 + i % 9) + ":" + std::to_string(1 + i % 499) + ":" + std::to_string(1 + i % 15);
        const std::string when = "10-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28) +
                                 " 12:" + std::to_string(10 + i % 50) + ":07";
        page += when + "\tКомандование флотом\tРазведданные с Колония " + std::to_string(i) + " [" + coords + "]\r\n";
        page += "Сырьё на Колония " + std::to_string(i) + " [" + coords + "] (Игрок 'Игрок на " + std::to_string(i) +
                "')\r\nна " + when + "\r\n";
        page += "металла:\t" + number(125000 + 17 * i) + "\tкристалла:\t" + number(60432 + 11 * i) + "\r\n";
        page += "дейтерия:\t" + number(9810 + i) + "\tэнергии:\t" + number(2450 + i) + "\r\n";
        page += "Флоты\r\nМалый транспорт\t" + std::to_string(i % 40) + "\tБольшой транспорт\t" +
                std::to_string(i % 7) + "\r\nЛёгкий истребитель\t" + number(150 * (i % 11)) + "\tЛинкор\t" +
                std::to_string(i % 5) + "\r\n";
        page += "Оборона\r\nРакетная установка\t" + std::to_string(i % 300) + "\tЛёгкий лазер\t" +
                std::to_string(i % 200) + "\r\nПушка Гаусса\t" + std::to_string(i % 9) + "\tМалый щитовой купол\t1\r\n";
        page += "Постройки\r\nРудник по добыче металла\t24\tРудник по добыче кристалла\t21\r\n"
                "Синтезатор дейтерия\t18\tСолнечная электростанция\t22\r\nФабрика роботов\t10\tВерфь\t8\r\n";
        page += "Исследования\r\nШпионаж\t9\tКомпьютерная технология\t10\r\nОружейная технология\t8\t"
                "Щитовая технология\t7\r\n";
        page += "Шанс на защиту от шпионажа: " + std::to_string(i % 60) + " %\r\nАтака\r\n";
        page += when + "\tКомандование флотом\tВозвращение флота\r\nВаш флот возвращается с планеты Колония [" +
                coords + "] на планету Родина [1:1:1].\r\n";
        if (i % 10 == 0)
            page += when + "\tКосмическое наблюдение\tШпионаж\r\nЧужой флот с планеты Застава [1:2:3] был "
                           "обнаружен вблизи от планеты Родина [1:1:1]. Шанс на защиту от шпионажа: 55 %\r\n";
    }
    return page;
}

} // namespace talvir::bench
