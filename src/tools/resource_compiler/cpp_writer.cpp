#include "cpp_writer.h"

#include <cstdio>
#include <map>

namespace quildo::rc {

namespace {

const std::map<std::string, std::string> kFrameFlags = {
    {"TITLEBAR", "pm::kFrameTitleBar"},     {"SYSMENU", "pm::kFrameSysMenu"},
    {"MINBUTTON", "pm::kFrameMinButton"},   {"MAXBUTTON", "pm::kFrameMaxButton"},
    {"SIZEBORDER", "pm::kFrameSizeBorder"}, {"DLGBORDER", "pm::kFrameDialogBorder"},
};
const std::map<std::string, std::string> kControlFlags = {
    {"MARGIN", "pm::kStyleMargin"},     {"AUTOSCROLL", "pm::kStyleAutoScroll"},
    {"TABSTOP", "pm::kStyleTabStop"},   {"GROUP", "pm::kStyleGroup"},
    {"DEFAULT", "pm::kStyleDefault"},   {"READONLY", "pm::kStyleReadOnly"},
    {"WORDWRAP", "pm::kStyleWordWrap"}, {"VSCROLL", "pm::kStyleVScroll"},
    {"BORDER", "pm::kStyleBorder"},     {"AUTOCHECKBOX", "pm::kStyleAutoCheckBox"},
    {"CENTER", "pm::kStyleCentered"},
};
const std::map<std::string, std::string> kControlKinds = {
    {"ENTRYFIELD", "EntryField"}, {"PUSHBUTTON", "PushButton"}, {"CHECKBOX", "CheckBox"},
    {"MLE", "MultiLineEdit"},     {"STATIC", "StaticText"},
};
const std::map<std::string, std::string> kMenuKinds = {
    {"SUBMENU", "Submenu"}, {"COMMAND", "Command"}, {"CLOSE", "SystemClose"}};

// Every byte as a hex escape, so that the bytes are exactly the CP932 ones.
std::string Bytes(const std::string& bytes) {
  std::string out = "std::string(\"";
  char hex[5];
  for (const unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
  }
  return out + "\", " + std::to_string(bytes.size()) + ")";
}

std::string Flags(const std::vector<std::string>& flags, const std::map<std::string, std::string>& names) {
  std::string out = "0u";
  for (const std::string& flag : flags) {
    const auto it = names.find(flag);
    out += " | " + (it != names.end() ? it->second : "UNKNOWN_FLAG_" + flag);
  }
  return out;
}

std::string Box(long id, long x, long y, long cx, long cy) {
  return std::to_string(id) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(cx) + ", " +
         std::to_string(cy);
}

void WriteItems(std::string& out, const std::vector<MenuItem>& items, const std::string& indent) {
  for (const MenuItem& item : items) {
    out += indent + "{" + std::to_string(item.Id) + ", " + Bytes(item.Bytes) +
           ", pm::MenuItemKind::" + kMenuKinds.at(item.Kind) + ", {\n";
    WriteItems(out, item.Items, indent + "  ");
    out += indent + "}},\n";
  }
}

}  // namespace

std::string HeaderFor(const Script& script) {
  std::string out =
      "// Made by the build from src/ui/resources/quildo.rc; do not edit.\n#pragma once\n\n"
      "#include <cstdint>\n#include <string_view>\n\n#include \"pm/templates.h\"\n\n"
      "namespace quildo::ui {\n\n// The ids that the templates use, by the script's names.\n";
  for (const NamedId& id : script.Ids) {
    out += "inline constexpr std::uint16_t k" + id.Name + " = " + std::to_string(id.Value) + ";\n";
  }
  out += "\n}  // namespace quildo::ui\n\nnamespace quildo::ui::resources {\n\nenum class TextId : std::uint16_t {\n";
  for (const Text& text : script.Texts) out += "  " + text.Name + ",\n";
  out +=
      "};\n\n// The text's CP932 bytes.\nstd::string_view GetText(TextId id);\n"
      "// The template of that id, or none.\nconst pm::MenuTemplate* FindMenu(std::uint16_t id);\n"
      "const pm::DialogTemplate* FindDialog(std::uint16_t id);\n\n}  // namespace quildo::ui::resources\n";
  return out;
}

std::string SourceFor(const Script& script, const std::string& headerName) {
  std::string out = "// Made by the build from src/ui/resources/quildo.rc; do not edit.\n#include \"" + headerName +
                    "\"\n\n#include <string>\n#include <vector>\n\nnamespace quildo::ui::resources {\n\n"
                    "std::string_view GetText(TextId id) {\n  static const std::string texts[] = {\n";
  for (const Text& text : script.Texts) out += "      " + Bytes(text.Bytes) + ",\n";
  out += "  };\n  return texts[static_cast<std::size_t>(id)];\n}\n\n";
  out +=
      "const pm::MenuTemplate* FindMenu(std::uint16_t id) {\n  static const std::vector<pm::MenuTemplate> menus = {\n";
  for (const Menu& menu : script.Menus) {
    out += "    {" + std::to_string(menu.Id) + ", {\n";
    WriteItems(out, menu.Items, "      ");
    out += "    }},\n";
  }
  out +=
      "  };\n  for (const pm::MenuTemplate& m : menus) {\n    if (m.Id == id) return &m;\n  }\n  return "
      "nullptr;\n}\n\n";
  out +=
      "const pm::DialogTemplate* FindDialog(std::uint16_t id) {\n  static const std::vector<pm::DialogTemplate> "
      "dialogs = {\n";
  for (const Dialog& d : script.Dialogs) {
    out += "    {" + Box(d.Id, d.X, d.Y, d.Cx, d.Cy) + ", " + Flags(d.Flags, kFrameFlags) + ", " + Bytes(d.Title) +
           ", {\n";
    for (const Control& c : d.Controls) {
      out += "      {pm::ControlKind::" + kControlKinds.at(c.Kind) + ", " + Box(c.Id, c.X, c.Y, c.Cx, c.Cy) + ", " +
             Flags(c.Flags, kControlFlags) + ", " + Bytes(c.Bytes) + "},\n";
    }
    out += "    }},\n";
  }
  out +=
      "  };\n  for (const pm::DialogTemplate& d : dialogs) {\n    if (d.Id == id) return &d;\n  }\n  return "
      "nullptr;\n}\n\n";
  out += "}  // namespace quildo::ui::resources\n";
  return out;
}

}  // namespace quildo::rc
