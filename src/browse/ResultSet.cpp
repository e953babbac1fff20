// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ResultSet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace talvir::browse {

namespace {

constexpr std::size_t kFirstBlockBytes = 16 * 1024;
constexpr std::size_t kLargestBlockBytes = 4 * 1024 * 1024;

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

std::string_view ResultSet::field(std::size_t row, int j) const
{
    if (row >= m_rows.size() || j < 0 || j >= kFieldCount)
        throw std::out_of_range("ResultSet::field");
    const RowRef ref = m_rows[row];
    const char* base = m_blocks[ref.block].data() + ref.offset;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    if (j > 0)
        std::memcpy(&begin, base + (j - 1) * sizeof(std::uint32_t), sizeof begin);
    std::memcpy(&end, base + j * sizeof(std::uint32_t), sizeof end);
    return std::string_view(base + kHeaderBytes + begin, end - begin);
}

std::size_t ResultSet::maxTextLength(int j) const
{
    if (j < 0 || j >= kFieldCount)
        return 0;
    return m_maxLength[static_cast<std::size_t>(j)];
}

void ResultSet::raiseMaxTextLength(int j, std::size_t n)
{
    if (j >= 0 && j < kFieldCount)
        m_maxLength[static_cast<std::size_t>(j)] = std::max(m_maxLength[static_cast<std::size_t>(j)], n);
}

std::size_t ResultSet::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + m_rows.capacity() * sizeof(RowRef) +
                        m_blocks.capacity() * sizeof(std::vector<char>) + m_scratch.capacity();
    for (const auto& block : m_blocks)
        bytes += block.capacity();
    return bytes;
}

void ResultSet::beginRow()
{
    m_scratch.clear();
    m_fieldInRow = 0;
}

void ResultSet::appendField(std::string_view text)
{
    if (m_fieldInRow >= kFieldCount)
        throw std::logic_error("ResultSet::appendField: row already has every field");
    m_scratch.append(text);
    const auto j = static_cast<std::size_t>(m_fieldInRow++);
    m_scratchEnds[j] = static_cast<std::uint32_t>(m_scratch.size());
    // Most fields are short ASCII digit runs: their length in characters is their length in bytes.
    std::size_t length = text.size();
    if (length > m_maxLength[j])
        length = characterCount(text);
    m_maxLength[j] = std::max(m_maxLength[j], length);
}

void ResultSet::endRow()
{
    while (m_fieldInRow < kFieldCount)
        appendField({});
    const std::size_t rowBytes = kHeaderBytes + m_scratch.size();
    if (m_blocks.empty() || m_blocks.back().size() - m_blockUsed < rowBytes) {
        const std::size_t previous = m_blocks.empty() ? 0 : m_blocks.back().size();
        const std::size_t grown = std::clamp(previous * 2, kFirstBlockBytes, kLargestBlockBytes);
        m_blocks.emplace_back(std::max(grown, rowBytes));
        m_blockUsed = 0;
    }
    char* base = m_blocks.back().data() + m_blockUsed;
    std::memcpy(base, m_scratchEnds.data(), kHeaderBytes);
    std::memcpy(base + kHeaderBytes, m_scratch.data(), m_scratch.size());
    m_rows.push_back(RowRef{static_cast<std::uint32_t>(m_blocks.size() - 1), static_cast<std::uint32_t>(m_blockUsed)});
    // Keep the next header four-byte aligned.
    m_blockUsed += (rowBytes + 3) & ~std::size_t{3};
    m_blockUsed = std::min(m_blockUsed, m_blocks.back().size());
    m_fieldInRow = 0;
    m_scratch.clear();
}

void ResultSet::reorder(const std::vector<std::size_t>& order)
{
    if (order.size() != m_rows.size())
        throw std::invalid_argument("ResultSet::reorder: not a permutation of the rows");
    std::vector<RowRef> rows;
    rows.reserve(m_rows.size());
    for (const std::size_t i : order)
        rows.push_back(m_rows.at(i));
    m_rows = std::move(rows);
}

void ResultSet::shrinkToFit()
{
    if (!m_blocks.empty() && m_blockUsed < m_blocks.back().size()) {
        m_blocks.back().resize(m_blockUsed);
        m_blocks.back().shrink_to_fit();
    }
    m_rows.shrink_to_fit();
    m_blocks.shrink_to_fit();
    m_scratch.clear();
    m_scratch.shrink_to_fit();
}

RowCopy ResultSet::copyRow(std::size_t row) const
{
    RowCopy copy;
    for (int j = 0; j < kFieldCount; ++j)
        copy[static_cast<std::size_t>(j)] = std::string(field(row, j));
    return copy;
}

} // namespace talvir::browse
