/*
 * Recolours the editor's document from one ColorLines pass over its whole UTF-8 text. Each byte
 * run is mapped onto the lines it overlaps. Formats are rewritten only on lines whose wanted
 * spans, generation or revision differ from what was recorded on the line. Each line carries a
 * LineColors record holding the spans it was given, the colourer's generation at that time, and
 * the block revision after formatting; Invalidate bumps the generation so every record goes stale.
 * FormatAsColourStep wraps a formatting callback so that it becomes a single undo step, or stays
 * off the undo stack when that stack is empty.
 */
#include "window/syntax_colorer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#include "window/color_lines.h"

namespace tolle {
namespace {

// A span in QString (UTF-16) units, not bytes, so it can be used directly as a cursor offset.
struct LineSpan {
  int start = 0;  // in the line's characters
  int length = 0;
  ColorClass kind = ColorClass::kComment;
  friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// What a line was last given, kept on the line itself.
class LineColors : public QTextBlockUserData {
 public:
  std::vector<LineSpan> spans;
  // Block revision recorded after the formats were applied; a different current revision means the
  // line was edited since.
  int revision = -1;
  // Colourer generation when these spans were applied; a mismatch forces a rewrite.
  int generation = 0;
};

// Character index in the line for each byte offset of its UTF-8 form (one past the end too).
std::vector<int> ByteToChar(const QString& line, const QByteArray& utf8) {
  std::vector<int> map(static_cast<size_t>(utf8.size()) + 1, 0);
  int byte = 0;
  for (int ch = 0; ch < line.size(); ++ch) {
    const char32_t code = line.at(ch).unicode();
    // UTF-8 length per UTF-16 unit. 'é' takes 2 bytes, so for "aé" the map is {0,1,1,2}. A
    // surrogate pair counts 4 bytes on its high half and none on its low half.
    int bytes = code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
    if (line.at(ch).isHighSurrogate()) bytes = 4;
    if (line.at(ch).isLowSurrogate()) bytes = 0;
    for (int k = 0; k < bytes && byte < utf8.size(); ++k) map[static_cast<size_t>(byte++)] = ch;
  }
  // Remaining entries, including the one-past-end slot, point at the line's end.
  for (size_t b = static_cast<size_t>(byte); b < map.size(); ++b)
    map[b] = static_cast<int>(line.size());
  return map;
}

}  // namespace

void SyntaxColorer::SetColors(const ColorSet& colors) {
  // Unchanged colours keep every line's record valid and avoid a full rewrite.
  if (colors == colors_) return;
  colors_ = colors;
  Invalidate();
}

int SyntaxColorer::Recolour() {
  // Run offsets are bytes into this joined text, where one '\n' byte follows each line; lineByte
  // walks the same layout.
  const QByteArray whole = document_.toPlainText().toUtf8();
  const std::vector<ColorRun> runs =
      ColorLines(std::string_view(whole.constData(), static_cast<size_t>(whole.size())));
  size_t next = 0;  // first run that may reach the current line
  size_t lineByte = 0;
  int rewritten = 0;
  QTextCursor cursor(&document_);
  bool editing = false;
  for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
    const QString line = block.text();
    const QByteArray utf8 = line.toUtf8();
    const size_t lineEnd = lineByte + static_cast<size_t>(utf8.size());
    std::vector<LineSpan> spans;
    // Equal byte and unit counts happen only for pure ASCII, where byte offsets are character
    // offsets and no map is needed.
    const bool ascii = utf8.size() == line.size();
    std::vector<int> map;
    while (next < runs.size() && runs[next].begin + runs[next].length <= lineByte) ++next;
    // A run that spans line breaks is clipped to each line it covers. A run over bytes 5..20 on a
    // line at bytes 10..15 yields the span 0..5 of that line.
    for (size_t r = next; r < runs.size() && runs[r].begin < lineEnd; ++r) {
      // Classes without a colour produce no span and keep the plain format.
      if (!colors_.classes[static_cast<size_t>(runs[r].kind)]) continue;
      const size_t from = std::max(runs[r].begin, lineByte) - lineByte;
      const size_t to = std::min(runs[r].begin + runs[r].length, lineEnd) - lineByte;
      if (to <= from) continue;
      if (!ascii && map.empty()) map = ByteToChar(line, utf8);
      const int start = ascii ? static_cast<int>(from) : map[from];
      const int end = ascii ? static_cast<int>(to) : map[to];
      spans.push_back({start, end - start, runs[r].kind});
    }
    auto* given = static_cast<LineColors*>(block.userData());
    // A line is left untouched only when its record is from this generation, the block is
    // unchanged since its formats were recorded, and the wanted spans match.
    const bool same = given && given->generation == generation_ &&
                      given->revision == block.revision() && given->spans == spans;
    if (!same) {
      // The edit block is opened on the first rewrite, so a pass that changes nothing opens none.
      if (!editing) {
        cursor.beginEditBlock();
        editing = true;
      }
      // The whole line is reset first, so spans that have disappeared since last time lose their
      // colour.
      QTextCharFormat plain;
      if (colors_.text) plain.setForeground(*colors_.text);
      cursor.setPosition(block.position());
      cursor.setPosition(block.position() + line.size(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(plain);
      for (const LineSpan& span : spans) {
        QTextCharFormat format;
        // The optional is set here, because spans come only from classes whose colour is set.
        format.setForeground(*colors_.classes[static_cast<size_t>(span.kind)]);
        cursor.setPosition(block.position() + span.start);
        cursor.setPosition(block.position() + span.start + span.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
      }
      if (!given) {
        // The block takes ownership of the record.
        given = new LineColors;
        block.setUserData(given);
      }
      given->spans = std::move(spans);
      given->generation = generation_;
      ++rewritten;
    }
    lineByte = lineEnd + 1;  // past the line break
  }
  if (editing) cursor.endEditBlock();
  // Revisions move when formats are set; record them once the edit block is closed.
  if (rewritten > 0) {
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      if (auto* given = static_cast<LineColors*>(block.userData())) {
        // Records from other generations keep their old revision, so they still count as stale.
        if (given->generation == generation_) given->revision = block.revision();
      }
    }
  }
  return rewritten;
}

void FormatAsColourStep(QTextDocument& document, const std::function<void()>& format) {
  if (document.isUndoRedoEnabled() && !document.isUndoAvailable() && !document.isRedoAvailable()) {
    document.setUndoRedoEnabled(false);  // drops nothing: there is nothing to undo or redo
    format();
    // Turning undo back on leaves both stacks empty, just as they were before.
    document.setUndoRedoEnabled(true);
    return;
  }
  QTextCursor step(&document);
  step.beginEditBlock();
  format();
  step.endEditBlock();
}

}  // namespace tolle
