#include "pm/hooks.h"

#include <utility>

namespace quildo::pm {

namespace {

MessageBoxHook& TheMessageBoxHook() {
  static MessageBoxHook hook;
  return hook;
}

DialogHook& TheDialogHook() {
  static DialogHook hook;
  return hook;
}

FontDialogHook& TheFontDialogHook() {
  static FontDialogHook hook;
  return hook;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { TheMessageBoxHook() = std::move(hook); }
void SetDialogHook(DialogHook hook) { TheDialogHook() = std::move(hook); }
const MessageBoxHook& CurrentMessageBoxHook() { return TheMessageBoxHook(); }
const DialogHook& CurrentDialogHook() { return TheDialogHook(); }
void SetFontDialogHook(FontDialogHook hook) { TheFontDialogHook() = std::move(hook); }
const FontDialogHook& CurrentFontDialogHook() { return TheFontDialogHook(); }

}  // namespace quildo::pm
