/*
 * Prints records as aligned text tables and measures text in terminal columns. Rows gather in
 * m_vecRows until a record of another shape, an undecodable message, a full block or Finish makes
 * Flush size the columns over the whole block and print it. Finish has to be called at the end, or
 * rows still held are lost. Measuring and cutting both step through text with NextCharacter, so
 * they agree on where a character ends and how wide it is.
 */
#include "host/output/text_table.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/records/list_facts.h"

namespace {

// Ranges of code points that a terminal shows two columns wide.
bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
         (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
         (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Characters that take no column of their own: combining marks, and the zero-width characters and
// direction marks from U+200B on.
bool IsCombining(uint32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0xFE20 && cp <= 0xFE2F);
}

// The columns of the character at *pi, which moves past it (a cut
// sequence at the end counts as one character).
size_t NextCharacter(const std::string& strUtf8, size_t* pi) {
  const unsigned char* p =
      reinterpret_cast<const unsigned char*>(strUtf8.data());
  const size_t n = strUtf8.size();
  // *pi must be below the size of the text, as the byte there is read without a check.
  const size_t i = *pi;
  const unsigned char b = p[i];
  size_t nBytes = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  if (i + nBytes > n) nBytes = n - i;
  // The mask strips the length bits of the lead byte. For E4 B8 AD, nBytes is 3, the mask 0x0F
  // leaves 4, and the next two bytes make it 0x138 and then 0x4E2D, a wide character of 2 columns.
  uint32_t cp = nBytes == 1 ? b : b & (0x3F >> (nBytes - 1));
  for (size_t k = 1; k < nBytes; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
  *pi = i + nBytes;
  if (IsCombining(cp)) return 0;
  return IsWide(cp) ? 2 : 1;
}

std::string PadTo(const std::string& strText, size_t nWidth) {
  const size_t nHave = DisplayWidth(strText);
  // The comparison also keeps the unsigned subtraction from wrapping when the text is already
  // wider than nWidth.
  return nHave >= nWidth ? strText : strText + std::string(nWidth - nHave, ' ');
}

class CTextTable : public IRecordWriter {
 public:
  // A maximum of 0 is taken as 1, which prints each record as a block of its own.
  CTextTable(std::ostream& out, size_t nMaxRows)
      : m_out(out), m_nMaxRows(nMaxRows == 0 ? 1 : nMaxRows) {}

  void Write(const RecordView& view) override {
    if (!view.bDecoded) {
      // Rows held so far go out first, so that the output keeps the order of the messages.
      Flush();
      m_out << "seq " << view.nSeq;
      if (view.nPass > 0) m_out << " (pass " << view.nPass << ")";
      m_out << ": undecodable message of " << view.nLength
            << " bytes: " << view.strError << "\n\n";
      return;
    }
    // The test for empty has to come first, since SameBlock reads the front row.
    if (!m_vecRows.empty() && !SameBlock(view)) Flush();
    m_vecRows.push_back(view);
    if (m_vecRows.size() >= m_nMaxRows) Flush();
  }

  void Finish() override {
    Flush();
    m_out.flush();
  }

 private:
  bool SameBlock(const RecordView& view) const {
    const RecordView& first = m_vecRows.front();
    if (view.iFunctionNo != first.iFunctionNo || view.nPass != first.nPass ||
        view.vecFields.size() != first.vecFields.size())
      return false;
    for (size_t i = 0; i < view.vecFields.size(); ++i)
      if (view.vecFields[i].strName != first.vecFields[i].strName) return false;
    return true;
  }

  void Flush() {
    if (m_vecRows.empty()) return;
    // Refers into m_vecRows, so the rows may be cleared only once the block is printed.
    const RecordView& first = m_vecRows.front();
    const char* pList = ListNameOf(first.iFunctionNo);
    m_out << (pList != nullptr ? std::string(pList) + " records"
                               : std::string("records"))
          << " (function " << first.iFunctionNo << ", kind " << first.iKind
          << ")";
    if (first.nPass > 0) m_out << ", pass " << first.nPass;
    m_out << '\n';

    std::vector<std::vector<std::string>> vecCells;
    std::vector<std::string> vecHead = {"seq"};
    for (const FieldView& field : first.vecFields)
      vecHead.push_back(field.strName);
    bool bAnyInvalid = false;
    for (const RecordView& row : m_vecRows)
      bAnyInvalid = bAnyInvalid || !row.InvalidFields().empty();
    // One row with invalid fields gives the whole block the column; rows without any get an empty
    // note, so that all lines have as many cells as the header.
    if (bAnyInvalid) vecHead.push_back("note");
    vecCells.push_back(vecHead);
    for (const RecordView& row : m_vecRows) {
      std::vector<std::string> vecLine = {std::to_string(row.nSeq)};
      for (const FieldView& field : row.vecFields)
        vecLine.push_back(EscapeControls(field.stValue.strUtf8));
      if (bAnyInvalid) {
        std::string strNote;
        for (const std::string& strName : row.InvalidFields())
          strNote += (strNote.empty() ? "invalid GBK in " : ", ") + strName;
        vecLine.push_back(strNote);
      }
      vecCells.push_back(vecLine);
    }

    // Sized by the header alone. This holds for every row because SameBlock admits only records
    // with the same number of fields.
    std::vector<size_t> vecWidths(vecHead.size(), 0);
    for (const auto& vecLine : vecCells)
      for (size_t i = 0; i < vecLine.size(); ++i)
        vecWidths[i] = std::max(vecWidths[i], DisplayWidth(vecLine[i]));
    for (const auto& vecLine : vecCells) {
      std::string strLine = "  ";
      for (size_t i = 0; i < vecLine.size(); ++i) {
        const bool bLast = i + 1 == vecLine.size();
        strLine += bLast ? vecLine[i] : PadTo(vecLine[i], vecWidths[i]) + "  ";
      }
      while (!strLine.empty() && strLine.back() == ' ') strLine.pop_back();
      m_out << strLine << '\n';
    }
    m_out << '\n';
    m_vecRows.clear();
  }

  std::ostream& m_out;
  size_t m_nMaxRows;
  std::vector<RecordView> m_vecRows;
};

}  // namespace

size_t DisplayWidth(const std::string& strUtf8) {
  size_t nWidth = 0;
  size_t i = 0;
  while (i < strUtf8.size()) nWidth += NextCharacter(strUtf8, &i);
  return nWidth;
}

std::string CutToWidth(const std::string& strUtf8, size_t nWidth,
                       const std::string& strMark) {
  if (DisplayWidth(strUtf8) <= nWidth) return strUtf8;
  const size_t nMark = DisplayWidth(strMark);
  // The mark's columns are set aside first. Four wide characters (8 columns) cut to 6 with "..."
  // leave room for 3: the first takes 2, the second would make 4, so the result is one character
  // and the mark, 5 columns. A mark as wide as nWidth or wider is returned alone.
  const size_t nRoom = nWidth > nMark ? nWidth - nMark : 0;
  size_t nUsed = 0, i = 0;
  while (i < strUtf8.size()) {
    size_t iNext = i;
    const size_t nChar = NextCharacter(strUtf8, &iNext);
    if (nUsed + nChar > nRoom) break;
    nUsed += nChar;
    i = iNext;
  }
  return strUtf8.substr(0, i) + strMark;
}

std::unique_ptr<IRecordWriter> MakeTextTable(std::ostream& out,
                                             size_t nMaxRows) {
  return std::make_unique<CTextTable>(out, nMaxRows);
}
