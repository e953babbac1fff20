// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/IntakeSummary.h"

namespace talvir::intake {

std::size_t completeReports(const ReportBatch& batch)
{
    std::size_t complete = 0;
    while (complete < batch.records.size() && !batch.records[complete][Field::HasResearch].empty())
        ++complete;
    return complete;
}

std::string foundStatus(std::size_t found, std::size_t complete)
{
    if (found == 0)
        return "Докладов не найдено";
    std::string text = "Найдено докладов: " + std::to_string(found);
    if (complete < found)
        text += ", из них полных: " + std::to_string(complete);
    return text;
}

std::string completeQuestion(std::size_t complete)
{
    return "Сохранить " + std::to_string(complete) + " полных докладов?";
}

std::string savedMessage(const SaveCounts& counts)
{
    std::string text = "Новые докдады добавлены [ " + std::to_string(counts.stored) + " ]";
    if (counts.skipped > 0)
        text += "\nУже были в базе: " + std::to_string(counts.skipped);
    return text;
}

std::string savedStatus(const SaveCounts& counts)
{
    std::string text = "Сохранено докладов: " + std::to_string(counts.stored);
    if (counts.skipped > 0)
        text += ", уже были в базе: " + std::to_string(counts.skipped);
    return text;
}

std::string leftOutLine(std::size_t leftOut)
{
    return "Не сохранено неполных докладов: " + std::to_string(leftOut);
}

std::string parseFailureMessage(bool tooMany)
{
    std::string text = "Не удалось обработать доклад.";
    if (tooMany)
        text += "\nНа странице больше 32767 докладов; разделите её на части.";
    return text;
}

} // namespace talvir::intake
