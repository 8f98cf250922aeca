// The result pane's text: a notice line above the list the look-up worker
// published, and the notices that say how the field's text was answered.

#include <string>

#include "pm/messages.h"
#include "pm/window.h"
#include "ui/main_window.h"
#include "ui/result_display.h"

namespace quildo::ui {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFirstPlace = "%1";
constexpr std::string_view kSecondPlace = "%2";

void FillPlace(std::string& text, std::string_view place, std::string_view value) {
  if (const std::size_t at = text.find(place); at != std::string::npos) text.replace(at, place.size(), value);
}

std::string Filled(resources::TextId id, std::string_view first, std::string_view second = {}) {
  std::string text(resources::GetText(id));
  // The second first, so that a first value holding "%2" stays as typed.
  FillPlace(text, kSecondPlace, second);
  FillPlace(text, kFirstPlace, first);
  return text;
}

std::string AnswerNotice(const search::LookupAnswer& answer) {
  using resources::TextId;
  switch (answer.Kind) {
    case search::AnswerKind::BaseForm:
      return Filled(TextId::BaseFormNotice, answer.Term.view(), answer.Form.view());
    case search::AnswerKind::Pattern:
      return Filled(TextId::PatternCountNotice, std::to_string(answer.Matches));
    case search::AnswerKind::BadPattern:
      return Filled(TextId::BadPatternNotice, answer.Problem);
    case search::AnswerKind::Suggested:
      return Filled(TextId::SuggestionsNotice, answer.Term.view());
    case search::AnswerKind::Prefix:
      break;
  }
  return AnswersTheTerm(answer) ? std::string() : Filled(TextId::NotFoundNotice, answer.Term.view());
}

}  // namespace

void MainWindow::SetNotice(std::string text) {
  if (text == notice_) return;
  notice_ = std::move(text);
  ShowPane();
}

// The engine keeps the list it showed when nothing begins with the term or
// the pattern is bad; the notice keeps that list from looking like the
// answer.
void MainWindow::OnLookupAnswered() { SetNotice(AnswerNotice(workers_->LatestAnswer())); }

void MainWindow::ShowPane() {
  paneText_.clear();
  if (!notice_.empty()) {
    paneText_ = notice_;
    paneText_ += kLineEnd;
  }
  paneListStart_ = paneText_.size();
  paneList_.clear();
  paneLineEnds_.clear();
  if (shown_) {
    WriteSourcedList(shown_->List, shown_->ListText, sourceNames_, paneList_, paneLineEnds_);
  }
  paneText_ += paneList_;
  paneBold_.clear();
  if (shown_) HeadwordRuns(shown_->List, paneLineEnds_, paneListStart_, paneBold_);
  pm::WinSetDlgItemText(frame_, kResultPaneId, "");
  pm::WinSendDlgItemMsg(frame_, kResultPaneId, pm::MLM_SETIMPORTEXPORT, reinterpret_cast<pm::MPARAM>(paneText_.data()),
                        static_cast<pm::MPARAM>(paneText_.size()));
  pm::WinSendDlgItemMsg(frame_, kResultPaneId, pm::MLM_SETIMPORTBOLD, reinterpret_cast<pm::MPARAM>(paneBold_.data()),
                        static_cast<pm::MPARAM>(paneBold_.size()));
  pm::WinSendDlgItemMsg(frame_, kResultPaneId, pm::MLM_IMPORT, reinterpret_cast<pm::MPARAM>(&importPos_),
                        static_cast<pm::MPARAM>(paneText_.size()));
}

}  // namespace quildo::ui
