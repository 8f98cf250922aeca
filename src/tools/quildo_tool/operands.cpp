#include "tools/quildo_tool/operands.h"

#include "dict/journal_files.h"

#include "tools/quildo_tool/argument_text.h"

namespace quildo::tool {

namespace {

// Writes text only on success; after a refusal it keeps what it held before.
bool TakeConverted(const ArgumentText& converted, const Terminal& terminal, Text& text) {
  if (!converted.ok) {
    terminal.Complain(converted.problem);
    return false;
  }
  text = converted.text;
  return true;
}

}  // namespace

bool ReadWordOperand(const std::string& argument, bool raw, const Terminal& terminal, Text& word) {
  return TakeConverted(WordFromArgument(argument, raw), terminal, word);
}

bool ReadFieldOperand(const std::string& argument, bool raw, std::string_view field, const Terminal& terminal,
                      Text& text) {
  return TakeConverted(FieldFromArgument(argument, raw, field), terminal, text);
}

bool CheckFileNameOperand(const std::string& path, const Terminal& terminal) {
  // The file name is held as a Text; a longer one would name another file.
  if (path.size() <= Text::kCapacity) return true;
  terminal.Complain(path + ": the file name is longer than " + std::to_string(Text::kCapacity) + " bytes");
  return false;
}

namespace {

void NoteRefusedEdits(const std::string& name, const std::string& journal, const Terminal& terminal) {
  terminal.Complain(name + ": edits are refused while " + journal + " stands beside it; " + StaleJournalRemedy(name));
}

}  // namespace

void NoteInterruptedEdit(const Dictionary& dict, const Terminal& terminal) {
  const std::string name = dict.Name().str();
  if (dict.InterruptedEdit()) {
    terminal.Complain(
        name + ": an edit of this file was cut short; it is read as it was before that edit (an edit rolls it back)");
  }
  const JournalNote& note = dict.UnappliedJournal();
  if (note.Finding != JournalFinding::None) {
    terminal.Complain(name + ": the journal " + note.Journal +
                      " does not belong to the file as it is, so it was not applied: " + note.Reason +
                      (note.Finding == JournalFinding::SetAside ? "; it was moved to " + note.MovedTo : ""));
  }
  // One moved aside was moved by an open for editing, which tells why it refuses.
  if (note.Finding == JournalFinding::LeftInPlace) NoteRefusedEdits(name, note.Journal, terminal);
}

void NoteStaleJournals(const Dictionary& dict, const Terminal& terminal) {
  if (dict.UnappliedJournal().Finding != JournalFinding::None) return;  // told already
  const std::vector<std::string> stale = StaleJournalsOf(dict.ResolvedName());
  if (!stale.empty()) NoteRefusedEdits(dict.Name().str(), stale.front(), terminal);
}

bool OpenDictionaryOperand(const std::string& path, const Terminal& terminal, Dictionary& dict) {
  if (!CheckFileNameOperand(path, terminal)) return false;
  dict.Init(Text(path));
  // Told before the status is judged, so the note also appears when the opening fails. With an ok
  // status the note is printed and the result is still true.
  NoteInterruptedEdit(dict, terminal);
  if (dict.Status().Ok()) return true;
  terminal.Complain(path + ": " + DescribeStatus(dict.Status()));
  return false;
}

}  // namespace quildo::tool
