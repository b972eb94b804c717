// The text form of the records: consecutive records of one list and pass
// form a block, printed as a table aligned for a terminal (a CJK character
// takes two columns) once the block is complete.
#ifndef TAVRINK_HOST_OUTPUT_TEXT_TABLE_H_
#define TAVRINK_HOST_OUTPUT_TEXT_TABLE_H_

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "host/output/record_writer.h"

// Terminal columns of a UTF-8 text: East Asian wide and full-width
// characters take two, combining marks none, everything else one.
size_t DisplayWidth(const std::string& strUtf8);

// strUtf8 when it takes at most nWidth columns; otherwise its longest
// start of whole characters that leaves room for strMark, and strMark
// (the result at most nWidth columns wide).
std::string CutToWidth(const std::string& strUtf8, size_t nWidth,
                       const std::string& strMark);

// A block is printed when the list, the pass or the fields change, when
// nMaxRows records are held (so memory stays bounded on long runs; the
// next rows form a block of their own), and at Finish().
std::unique_ptr<IRecordWriter> MakeTextTable(std::ostream& out,
                                             size_t nMaxRows = 1000);

#endif  // TAVRINK_HOST_OUTPUT_TEXT_TABLE_H_
