// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the report detail tab "Статистика", shared by the tab and by `talvir-cli detail`: the frame
// titles, the caption beside every value cell, the row and column captions of the two grids, and the label
// each field carries in the simulator text (every label ends in a blank; "Сенсорная фаланга  " in two).
//
//   fieldCaption(14) == "Малый транспорт"   simLabel(14) == "Малый транспорт "   simLabel(10) == "металла: "
//   fieldCaption(56) == "Полная стоимость флота" (shown in the frame "Общие данные")
#include "intake/FieldCaptions.h"

#include <array>
#include <string_view>

namespace talvir::fleet {

inline constexpr int kFirstValueField = 10; // the value cells show fields 10..73
inline constexpr int kLastValueField = 73;
inline constexpr int kValueCount = kLastValueField - kFirstValueField + 1;

// The nine cells of "Общие данные", in the order ReportDetail::general holds them.
inline constexpr std::array<std::string_view, 9> kGeneralCaptions{"Дата",
                                                                  "Тип",
                                                                  "Координаты",
                                                                  "Расстояние",
                                                                  "Название",
                                                                  "Ник",
                                                                  "Метка",
                                                                  "Полная стоимость флота",
                                                                  "Полная стоимость обороны"};

inline constexpr std::string_view kDebrisTitle = "Теоритическое поле обломков";
inline constexpr std::array<std::string_view, 2> kDebrisRows{"Флот", "Оборона (ОВО)"};
inline constexpr std::array<std::string_view, 3> kDebrisColumns{"Металл", "Кристалл", "Всего"};
inline constexpr std::string_view kResourcesTitle = "Ресурсы на планете";
inline constexpr std::string_view kProductionTitle = "Производство ресурсов";
inline constexpr std::array<std::string_view, 3> kProductionRows{"Металл", "Кристалл", "Деитерей"};
inline constexpr std::array<std::string_view, 3> kProductionColumns{"1 час", "12 часов", "24 часа"};
inline constexpr std::string_view kClipCaption =
    "Копировать доклад в буфер обмена. Для дальнейшей обработки в СпидСиме";

// The frames of the tab; the last four are shown or hidden by the report's section flags 74..77.
struct DetailFrame
{
    std::string_view title;
    int firstField, lastField; // the value cells the frame holds (none for "Общие данные")
};
inline constexpr std::array<DetailFrame, 6> kDetailFrames{{{"Общие данные", 0, -1},
                                                           {"Ресурсы", 10, 13},
                                                           {"Флот", 14, 27},
                                                           {"Оборона", 28, 37},
                                                           {"Постройки", 38, 55},
                                                           {"Исследования", 58, 73}}};

namespace detail {

inline constexpr std::array<std::string_view, kValueCount> kSimLabels{
    "металла: ", "кристалла: ", "дейтерия: ", "энергии: ",
    // 14..27
    "Малый транспорт ", "Большой транспорт ", "Лёгкий истребитель. ", "Тяжёлый истребитель ", "Крейсер ", "Линкор ",
    "Переработчик ", "Шпионский зонд ", "Бомбардировщик. ", "Колонизатор ", "Линейный крейсер ", "Уничтожитель ",
    "Звезда смерти ", "Солнечный спутник ",
    // 28..37
    "Ракетная установка ", "Лёгкий лазер ", "Тяжёлый лазер ", "Пушка Гаусса ", "Ионное орудие ", "Плазменное орудие ",
    "Малый щитовой купол ", "Большой щитовой купол ", "Ракета-перехватчик ", "Межпланетная ракета ",
    // 38..55
    "Лунная база ", "Сенсорная фаланга  ", "Ворота ", "Рудник по добыче металла ", "Рудник по добыче кристалла ",
    "Синтезатор дейтерия ", "Солнечная электростанция ", "Термоядерная электростанция ", "Фабрика роботов ",
    "Фабрика нанитов ", "Верфь ", "Хранилище металла ", "Хранилище кристалла ", "Ёмкость для дейтерия ",
    "Исследовательская лаборатория ", "Склад альянса ", "Ракетная шахта ", "Терраформер ",
    // 56, 57
    "Сила атаки ", "Сила обороны ",
    // 58..73
    "Шпионаж ", "Компьютерная технология ", "Оружейная технология ", "Щитовая технология ",
    "Броня космических кораблей ", "Энергетическая технология ", "Гиперпространственная технология ",
    "Реактивный двигатель ", "Импульсный двигатель ", "Гиперпространственный двигатель ", "Лазерная технология ",
    "Ионная технология ", "Плазменная технология ", "Гравитационная технология ",
    "Межгалактическая исследовательская сеть ", "Экспедиционная технология "};

} // namespace detail

// Field 10..73; empty for any other field. The captions are the record's own (intake::fieldCaption), which
// the parse log names too.
constexpr std::string_view fieldCaption(int field)
{
    return field >= kFirstValueField && field <= kLastValueField ? intake::fieldCaption(field) : std::string_view{};
}
constexpr std::string_view simLabel(int field)
{
    return field >= kFirstValueField && field <= kLastValueField ? detail::kSimLabels[field - kFirstValueField]
                                                                 : std::string_view{};
}

} // namespace talvir::fleet
