/*
 * Feeds a TSV source into the imported entries line by line, noting each line it cannot take and
 * going on. A read error ends the loop just like the end of the source, so the caller must ask
 * input.Error() afterwards.
 */
#include "tools/import/tsv_source.h"

namespace quildo::sources {

void ReadTsvSource(SourceInput& input, const std::string& name, tsv::SourceEncoding encoding,
                   ImportedEntries& entries) {
  const std::uint32_t file = entries.AddFile(name, true);
  tsv::TsvLineReader reader(encoding);
  tsv::TsvFields fields;
  LineInput lines(input);
  std::string_view line;
  while (lines.Next(line)) {
    const SourcePosition at{file, lines.LineNumber()};
    // Removed before the skip test, so that a '#' right after the mark still makes a comment.
    if (at.Number == 1 && encoding == tsv::SourceEncoding::Utf8 && line.starts_with(tsv::kByteOrderMark)) {
      line.remove_prefix(tsv::kByteOrderMark.size());
    }
    // The line holds only its start here, which could pass for a whole entry.
    if (lines.TooLong()) {
      entries.Note(at, NoteKind::LeftOut, "a line longer than 1 MiB",
                   "the line is longer than " + std::to_string(LineInput::kMaxLineBytes) + " bytes");
      continue;
    }
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (tsv::TsvLineReader::IsSkipped(line)) continue;
    if (auto problem = reader.Read(line, fields)) {
      entries.Note(at, NoteKind::LeftOut, tsv::ProblemKind(*problem), tsv::DescribeProblem(*problem));
      continue;
    }
    entries.Add(at, fields.Word, fields.Translation, fields.Example);
  }
}

}  // namespace quildo::sources
