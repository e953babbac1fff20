// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work cut into parts that run side by side, one thread each; the calling thread takes part 0.
//
//   const std::size_t parts = partsFor(pageBytes, 1 << 20);     // 1 for a small page: no thread is started
//   runInParts(parts, [&](std::size_t part) { check(piece(part)); });
#include <cstddef>
#include <functional>

namespace talvir {

// How many parts `work` units are worth cutting into when a part should hold at least `leastPerPart` of them:
// never more than the computer has cores (and at most `most`), and 1 when the work is small.
std::size_t partsFor(std::size_t work, std::size_t leastPerPart, std::size_t most = 16);

// Calls fn(part) for every part in 0..parts-1 and returns when all have returned. An exception thrown by any
// part is thrown again here (the first part's first), after every thread has ended.
void runInParts(std::size_t parts, const std::function<void(std::size_t)>& fn);

// The half-open piece [begin, end) of `count` items that part `part` of `parts` takes: near-equal pieces in order.
struct Piece
{
    std::size_t begin;
    std::size_t end;
};
inline Piece pieceOf(std::size_t count, std::size_t parts, std::size_t part)
{
    return Piece{count * part / parts, count * (part + 1) / parts};
}

} // namespace talvir
