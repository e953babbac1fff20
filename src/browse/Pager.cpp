// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/Pager.h"

#include "common/Numbers.h"

#include <algorithm>

namespace talvir::browse {

std::int64_t Pager::pageSizeFor(int areaHeight, int rowHeight)
{
    if (rowHeight <= 0)
        return -3; // no row fits: the page shows nothing
    const double rows = roundHalfEven(static_cast<double>(areaHeight) / rowHeight);
    return std::min(static_cast<std::int64_t>(rows) - 3, kRowCapacity);
}

void Pager::run(std::int64_t resultCount)
{
    m_resultCount = std::max<std::int64_t>(resultCount, 0);
    m_pageStart = 0;
    m_nextRow = 0;
    m_enablePreviousAfterLayout = false;
    m_enableNextAfterLayout = false;
    m_lastSlot = m_resultCount - 1 < m_pageSize + m_nextRow ? m_resultCount - m_nextRow - 1 : m_pageSize;
}

void Pager::next()
{
    m_lastSlot = m_resultCount - 1 < m_pageSize + m_nextRow ? m_resultCount - m_nextRow - 1 : m_pageSize;
    m_enablePreviousAfterLayout = true;
}

void Pager::previous()
{
    if (m_pageStart - m_pageSize < 0) {
        m_nextRow = 0;
        m_lastSlot = m_pageStart - 1;
    } else {
        m_nextRow = std::max<std::int64_t>(m_pageStart - m_pageSize - 1, 0);
        m_lastSlot = m_pageSize;
    }
    m_enableNextAfterLayout = true;
}

void Pager::layout(std::int64_t pageSize)
{
    m_pageSize = std::min(pageSize, kRowCapacity);
    if (m_nextRow > m_resultCount)
        m_nextRow = m_resultCount;
    if (m_pageStart <= 0) {
        m_previousEnabled = false;
        m_nextEnabled = true;
        m_pageStart = 0;
    }
    if (m_nextRow == m_resultCount)
        m_nextEnabled = false;
    if (m_enablePreviousAfterLayout)
        m_previousEnabled = true;
    if (m_enableNextAfterLayout)
        m_nextEnabled = true;
    m_enablePreviousAfterLayout = false;
    m_enableNextAfterLayout = false;
}

std::vector<std::int64_t> Pager::render()
{
    m_pageStart = m_nextRow;
    std::vector<std::int64_t> rows;
    // The slots end at the list's capacity and the rows at the end of the result, whatever the page
    // arithmetic gave (a negative page size can point past the last row).
    for (std::int64_t slot = 0; slot <= m_lastSlot && slot <= kRowCapacity && m_nextRow < m_resultCount; ++slot)
        rows.push_back(m_nextRow++);
    m_lastSlot = static_cast<std::int64_t>(rows.size()) - 1;
    return rows;
}

std::string Pager::firstShownText() const
{
    return std::to_string(m_pageStart + 1);
}

std::string Pager::lastShownText() const
{
    return std::to_string(m_nextRow);
}

} // namespace talvir::browse
