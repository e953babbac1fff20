// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The caption of each number a report holds (fields 10..73), as the program names the field wherever it
// shows it: beside its value on the detail tab, and in the parse log's message about a number it cannot keep.
//
//   fieldCaption(10) == "Металл"   fieldCaption(19) == "Линкор"   fieldCaption(9) == ""   (not a number read)
#include <array>
#include <string_view>

namespace talvir::intake {

namespace detail {

inline constexpr std::array<std::string_view, 73 - 10 + 1> kCaptions{
    "Металл", "Кристалл", "Деитерей", "Энергия",
    // fleet 14..27
    "Малый транспорт", "Большой транспорт", "Легкий истребитель", "Тяжелый истребитель", "Крейсер", "Линкор",
    "Переработчик", "Шпионский зонд", "Бомбандировщик", "Колонизатор", "Линейный крейсер", "Уничтожитель",
    "Звезда смерти", "Солнечные батареи",
    // defence 28..37
    "Ракетные установки", "Малый лазер", "Большой лазер", "Пушка Гауса", "Ионное орудие", "Плазменное орудие",
    "Малый щит", "Большой щит", "Ракеты ПР", "Ракеты МП",
    // buildings 38..55
    "Лунная база", "Сенсорная фаланга", "Ворота", "Шахта металла", "Шахта кристалла", "Синтезатор деитерия",
    "Солнечная станция", "Термоядерная станция", "Фабрика роботов", "Фабрика нанитов", "Верфь", "Хранилище металла",
    "Хранилище кристалла", "Емкость деитерия", "Ис. лаборатория", "Склад альянса", "Ракетная шахта", "Тераформер",
    // the two full costs 56, 57
    "Полная стоимость флота", "Полная стоимость обороны",
    // research 58..73
    "Шпионаж", "Компьютерная техн.", "Оружейная техн.", "Щитовая техн.", "Броня", "Энергетическая техн.",
    "Гипер. технология", "Реактивный двигатель", "Импульсный двигатель", "Гипер. двигатель", "Лазерная техн.",
    "Ионная техн.", "Плазменная техн.", "Гравитационная техн.", "М.Г.И.С.", "Исслед. технология"};

} // namespace detail

// Field 10..73; empty for any other field.
constexpr std::string_view fieldCaption(int field)
{
    return field >= 10 && field <= 73 ? detail::kCaptions[static_cast<std::size_t>(field - 10)] : std::string_view{};
}

} // namespace talvir::intake
